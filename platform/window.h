// The game's window and GL context.
//
// With a display: one SDL2 window with an OpenGL ES 1.1 context, mouse and
// finger input as touches, keys to the key handler (platform/key_input.h),
// focus and quit as lifecycle events; losing focus first lets go of every
// key and the mouse button held. Headless (or
// when no display can be opened and headless is allowed): an EGL pbuffer on
// Mesa's surfaceless platform, no input.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/touch_phase.h"

union SDL_Event;

namespace lb {

// The touch id the mouse presses with. The touch screen reads -1 as "keep
// the slot's id" (the play stage's made-up touches), so the mouse takes an
// id no finger is given.
constexpr long kMouseTouchId = INT_MIN;

class EglSurfaceless;

enum class WindowEvent { kQuit, kFocusLost, kFocusGained, kMinimised, kRestored };

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with a log line when no context can be had.
  bool Open(bool headless, int width, int height, const std::string& title);
  void Close();
  bool IsOpen() const;
  bool IsHeadless() const { return headless_; }
  // True when presenting waits for the display's refresh.
  bool HasVsync() const { return vsync_; }
  // The display's refresh rate in Hz; 0 when unknown (headless).
  int RefreshRate() const { return refreshHz_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void MakeCurrent();
  // Shows the frame (a finish when headless).
  void Present();

  // Touches in window pixels with their phase; `id` tells simultaneous
  // fingers apart, `atMs` is when the event happened on the game's clock
  // (GetTimeMs), which may be a little before it is handled.
  using TouchCallback = std::function<void(TouchPhase phase, long id, float x, float y, uint32_t atMs)>;
  using EventCallback = std::function<void(WindowEvent)>;
  void SetTouchCallback(TouchCallback cb) { onTouch_ = std::move(cb); }
  void SetEventCallback(EventCallback cb) { onEvent_ = std::move(cb); }
  // The mouse wheel: notches away from the player positive.
  using WheelCallback = std::function<void(float notches)>;
  void SetWheelCallback(WheelCallback cb) { onWheel_ = std::move(cb); }
  // Handles pending window events; false once quitting was asked for.
  bool PollEvents();
  // One event as PollEvents hands it on (tests feed events through it).
  void HandleEvent(const SDL_Event& e);

 private:
  bool OpenSdl(int width, int height, const std::string& title);
  void LetGo(uint32_t atMs);

  bool headless_ = false;
  bool vsync_ = false;
  bool quit_ = false;
  bool mouseDown_ = false;
  int refreshHz_ = 0;
  int width_ = 0;
  int height_ = 0;
  void* sdlWindow_ = nullptr;
  void* sdlContext_ = nullptr;
  std::unique_ptr<EglSurfaceless> egl_;
  TouchCallback onTouch_;
  EventCallback onEvent_;
  WheelCallback onWheel_;
};

// True when a display server is named in the environment.
bool HasDisplay();

}  // namespace lb
