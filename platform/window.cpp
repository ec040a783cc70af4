/*
 * Gives the game a GL surface and its input, either through an SDL window or through an offscreen
 * EGL context when there is no window. Open sets up one of the two, and MakeCurrent, Present and
 * Close act on whichever exists. PollEvents drains SDL's queue into HandleEvent, which turns mouse
 * and finger events into touches, passes keys and text on, and reports focus and quit through the
 * callbacks. The held mouse button is remembered between events, so that each touch it begins can
 * be ended, by its release or by the loss of focus.
 */
#include "platform/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/clock.h"
#include "platform/egl_surfaceless.h"
#include "platform/key_input.h"
#include "platform/log.h"
#include "platform/text_input.h"

namespace lb {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

Window::Window() = default;

Window::~Window() { Close(); }

bool Window::Open(bool headless, int width, int height, const std::string& title) {
  // Opening again first lets go of the earlier window or context, so the two forms never exist
  // side by side.
  Close();
  width_ = width;
  height_ = height;
  quit_ = false;
  if (!headless) {
    // A failed window is not a failed Open: it goes on to the offscreen context, and only when
    // that fails too is the result false.
    if (OpenSdl(width, height, title)) return true;
    LB_LOG("Window::Open no display window, running headless");
  }
  headless_ = true;
  vsync_ = false;
  refreshHz_ = 0;
  egl_ = std::make_unique<EglSurfaceless>();
  if (!egl_->Create(width, height)) {
    LB_LOG("Window::Open headless context failed: %s", egl_->Error().c_str());
    // Dropping the object keeps IsOpen false after the failure.
    egl_.reset();
    return false;
  }
  return true;
}

bool Window::OpenSdl(int width, int height, const std::string& title) {
  // SDL counts these starts, so each one needs its own SDL_QuitSubSystem: the failure paths below
  // do it at once, and Close does it for a window that opened.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LB_LOG("Window::OpenSdl SDL_Init: %s", SDL_GetError());
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    LB_LOG("Window::OpenSdl SDL_CreateWindow: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    LB_LOG("Window::OpenSdl SDL_GL_CreateContext: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // The members are set only once window and context both exist, so a failure above leaves nothing
  // behind for Close.
  sdlWindow_ = window;
  sdlContext_ = context;
  headless_ = false;
  // Needs a current context, which SDL_GL_CreateContext has just provided. A result of 0 means
  // that the interval was accepted.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode;
  // A rate of 0 stands for unknown, as it does in headless mode.
  refreshHz_ = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
  // SDL starts with text input on; the input method belongs to an edit box
  // only while it has the keyboard.
  StopTextInput();
  return true;
}

void Window::Close() {
  if (egl_) {
    egl_->Destroy();
    egl_.reset();
  }
  // The context goes before the window it was made for. The pointers are cleared at the end, so a
  // second Close, such as the destructor's, finds nothing to do.
  if (sdlContext_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
  if (sdlWindow_ != nullptr) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  sdlContext_ = nullptr;
  sdlWindow_ = nullptr;
}

bool Window::IsOpen() const { return egl_ != nullptr || sdlWindow_ != nullptr; }

void Window::MakeCurrent() {
  if (egl_) {
    egl_->MakeCurrent();
  } else if (sdlWindow_ != nullptr) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow_), static_cast<SDL_GLContext>(sdlContext_));
  }
}

void Window::Present() {
  if (egl_) {
    egl_->SwapBuffers();
  } else if (sdlWindow_ != nullptr) {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdlWindow_));
  }
}

bool Window::PollEvents() {
  // Without an SDL window there is no queue to read, so only the stored flag is answered.
  if (sdlWindow_ == nullptr) return !quit_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !quit_;
}

namespace {

// When an event happened on the game's clock: now, less the time the event
// waited in the queue (its stamp and SDL's clock share their origin).
uint32_t EventTimeMs(uint32_t stamp) {
  const uint32_t waited = ElapsedMs(stamp, SDL_GetTicks());
  // For an event that waited 16 ms, with the game's clock at 5000, the result is 4984.
  return GetTimeMs() - waited;
}

}  // namespace

void Window::LetGo(uint32_t atMs) {
  // Another window has the keyboard and the mouse now: no release of what
  // is held here will come, so nothing may stay down.
  ReleaseAllKeys(atMs);
  // An end is sent only for a touch that began, so losing focus with the button up reports no
  // touch.
  if (!mouseDown_) return;
  mouseDown_ = false;
  int x = 0, y = 0;
  // The focus event carries no position, so the touch ends where SDL last saw the mouse.
  SDL_GetMouseState(&x, &y);
  if (onTouch_) onTouch_(kPhaseEnded, kMouseTouchId, static_cast<float>(x), static_cast<float>(y), atMs);
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // The flag stays set until the next Open, so every later PollEvents returns false as well.
      quit_ = true;
      if (onEvent_) onEvent_(WindowEvent::kQuit);
      break;
    case SDL_WINDOWEVENT:
      // Keys and the touch are released before the focus callback runs, so its handler finds
      // nothing still held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGo(EventTimeMs(e.window.timestamp));
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onEvent_) onEvent_(WindowEvent::kFocusLost);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onEvent_) onEvent_(WindowEvent::kFocusGained);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onEvent_) onEvent_(WindowEvent::kMinimised);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED && onEvent_) onEvent_(WindowEvent::kRestored);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of finger touches. They are skipped here and below,
      // because the finger events already report them and each touch would arrive twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Set even when no touch callback is there, so the button's state stays right if one is
      // added later.
      mouseDown_ = true;
      if (onTouch_)
        onTouch_(kPhaseBegan, kMouseTouchId, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                 EventTimeMs(e.button.timestamp));
      break;
    case SDL_MOUSEMOTION:
      // Movement counts only while the button is held; hovering is not a touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      if (onTouch_)
        onTouch_(kPhaseMoved, kMouseTouchId, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                 EventTimeMs(e.motion.timestamp));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release that comes after LetGo has ended the touch is dropped, so no touch ends twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      if (onTouch_)
        onTouch_(kPhaseEnded, kMouseTouchId, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                 EventTimeMs(e.button.timestamp));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0 || !onWheel_) break;
      // With a flipped wheel direction SDL reports the opposite sign, so it is turned back: a y of
      // 1 is passed on as -1.
      onWheel_(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = e.type == SDL_FINGERDOWN     ? kPhaseBegan
                               : e.type == SDL_FINGERMOTION ? kPhaseMoved
                                                            : kPhaseEnded;
      if (onTouch_) {
        // SDL gives finger positions as fractions of the window, so they are scaled by the size
        // passed to Open: 0.5 across a width of 960 becomes 480.
        onTouch_(phase, static_cast<long>(e.tfinger.fingerId), e.tfinger.x * static_cast<float>(width_),
                 e.tfinger.y * static_cast<float>(height_), EventTimeMs(e.tfinger.timestamp));
      }
      break;
    }
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
      HandleTextInputEvent(e);
      break;
    case SDL_KEYDOWN:
      // An open text box keeps its editing keys (Escape closes it).
      if (HandleTextInputEvent(e)) break;
      DeliverKeyEvent(e.key.keysym.scancode, true, e.key.repeat != 0, EventTimeMs(e.key.timestamp));
      break;
    case SDL_KEYUP:
      // Releases are delivered without asking the text box, so a key pressed before the box opened
      // does not stay down.
      DeliverKeyEvent(e.key.keysym.scancode, false, false, EventTimeMs(e.key.timestamp));
      break;
    default:
      break;
  }
}

}  // namespace lb
