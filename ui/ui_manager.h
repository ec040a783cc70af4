// The root of the UI tree and the road of touches into it.
//
// The UI manager is a 960 x 640 panel whose children are the top-level
// windows of every screen and popup. It turns touches and keys into the
// controls' input, keeps the focused, hovered and pressed controls and the
// modal stack, runs deferred commands (delete, focus, show or hide) after
// each update, and updates and draws the whole tree once per frame.
//
// The touch processor sits between the touch screen and the UI manager
// and admits one touch at a time. The cursor is a 32 x 32 image at the
// touch point, hidden unless something shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/touch_screen.h"
#include "ui/label.h"
#include "ui/weak_control.h"

namespace MYUI {

struct UICommand {
  Control* control = nullptr;  // a focus command may name no control
  int32_t kind = 0;            // 0 delete, 1 focus, 2 show or hide
  int32_t param = 0;
  int32_t value = 0;           // kind 2: non-zero shows
  bool gone = false;           // its control was deleted: the command is dropped
};

class UIManager : public Panel, public ManagerLink {
  ZRGL_DECLARE_CLASS();

 public:
  static constexpr int32_t kWidth = 960;
  static constexpr int32_t kHeight = 640;

  // Makes the one UI manager and installs it as the controls' manager;
  // later calls answer the same one.
  static UIManager* CreateInstance();
  // Null before CreateInstance.
  static UIManager* GetInstance();
  // Runs the pending commands and deletes the manager with its windows
  // (tests start each case from a fresh tree).
  static void DestroyInstance();
  // The control that received the last touch-down (or null).
  static Control* GetPressedControl();

  ~UIManager() override;

  void Update(float seconds) override;
  void Render() override;
  void OnDestroyed(UIEventArgs* args) override;
  void OnHidden(UIEventArgs* args) override;

  void ReleasePress(int32_t, int32_t, void* owner);
  // The manager's entry points share their names with a control's event
  // handlers, which stay callable on it.
  using Panel::Char;
  using Panel::FocusPoint;
  using Panel::Hover;
  using Panel::KeyDown;
  using Panel::KeyUp;
  void KeyDown(int32_t, int32_t key);
  void KeyUp(int32_t, int32_t key);
  void Char(int32_t, int32_t character);
  void TouchBegan(int32_t, int32_t x, int32_t y, int32_t px, int32_t py);
  void TouchEnded(int32_t, int32_t x, int32_t y, int32_t px, int32_t py);
  void TouchMoved(int32_t, int32_t x, int32_t y, int32_t px, int32_t py);
  void Hover(int32_t, int32_t wheel);
  void FocusPoint(int32_t, int32_t x, int32_t y);
  void RunCommands();

  // Focus, move to the end of the modal list and raise; null drops the
  // last entry.
  void ShowModal(Control* control);
  void QueueShow(Control* control, bool visible);

  // ManagerLink
  Control* ManagerControl() override { return this; }
  bool IsReferenced(const Control* control) override;
  void QueueCommand(Control* control, int32_t kind) override;
  void SetPressedControl(Control* control) override;
  bool IsFreeControl(const Control* control) override;

  void* host = nullptr;
  Point currentPoint, previousPoint;
  Control* previousFocus = nullptr;
  Control* focus = nullptr;
  Control* previousHover = nullptr;
  Control* hover = nullptr;
  std::vector<Control*> modalList;
  std::vector<UICommand> commands;
  std::vector<Control*> FreeControls;  // owned

 private:
  UIManager();
  // Every pointer the manager holds lets go of `control`.
  void Forget(Control* control);
  // Focus goes to `to`: the old holder hears it lose focus to `to`, then
  // `to` hears whom it took focus from.
  void MoveFocus(Control* to);
  std::pair<Control*, Point> HitRoot(Point p);

  // The controls whose input handlers are running, innermost last. A
  // handler may remove the row or window that holds the control it runs
  // for; deletion of any of their ancestors waits for the next update.
  class DispatchScope {
   public:
    DispatchScope(UIManager* m, Control* c) : m_(m) { m_->dispatching_.push_back(c); }
    ~DispatchScope() { m_->dispatching_.pop_back(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    UIManager* m_;
  };
  std::vector<Control*> dispatching_;

  // What presses opened in their windows: a panel the press showed (a
  // drop-down, a popup drawn inside its screen) and the control pressed.
  // The back key closes these first (FindBackControl). The latest last;
  // an entry goes once its panel is closed or destroyed.
  struct Opened {
    WeakControl panel, opener;
  };
  std::vector<Opened> opened_;
  // What showed under the pressed window before and after the press, and
  // the panels it opened; kept so a press allocates nothing once they
  // have grown.
  static constexpr size_t kShownRoom = 1024;
  std::vector<std::pair<Control*, bool>> shownBefore_, shownAfter_;
  std::vector<Control*> openedNow_, closedParents_;
  void NoteOpened(Control* window, Control* pressed);
  // What closes the latest thing still open that a press opened in
  // `window`; null when nothing is.
  Control* CloseOfOpenedIn(Control* window);
  friend Control* FindBackControl(bool* closesShown);

  int32_t destroyedToken_ = 0;
};

// The first visible control named `name` (itself and every ancestor
// visible), searched through the top-level windows from the front, each
// depth-first; null when none. Scripts and screen tests touch it at its
// centre through the touch screen, as a finger would.
Control* FindVisibleControl(const std::string& name);
// The centre of a control in design-space (screen) coordinates.
Point ScreenCentreOf(Control* control);
// What the back key presses: in the window a finger meets first (the modal
// in front, else each visible window from the front), what closes the
// latest thing a press opened there that is still open (a close or cancel
// inside it, else, for a drop-down beside the control that opened it,
// that control again), else the first visible of the controls its
// `CancelButton` names (comma-separated), else the first visible control
// named as the layouts name a back, close or cancel button. Null when
// there is none: a modal without a way back keeps the key, and a screen
// without one does nothing.
Control* FindBackControl();

// Between the touch screen and the UI manager: one touch at a time.
class TouchProc : public ITouchProcessor, public ZRGL::ObjectRef, public ZRGL::Singleton<TouchProc> {
 public:
  using ZRGL::Singleton<TouchProc>::GetInstance;
  static TouchProc* CreateInstance() { return GetInstance(); }

  void TouchBegan(int id, int x, int y, int px, int py) override;
  void TouchMoved(int id, int x, int y, int px, int py) override;
  void TouchEnded(int id, int x, int y, int px, int py) override;
  // The touch in hand is dropped and the pressed control cancelled, no
  // touch-up: its screen is going.
  void CancelTouches() override;
  void KeyDown(int32_t a, int32_t key);
  void KeyUp(int32_t a, int32_t key);
  void Char(int32_t a, int32_t character);
  void Reset();

  // While the keyboard is open a touch only closes it, unless it lands on
  // the keyboard's own panel (`panelTouch` answers true and acts on it).
  void SetKeyboardHooks(std::function<bool()> hasFocus, std::function<void()> closeKeyboard,
                        std::function<bool(int32_t x, int32_t y)> panelTouch = nullptr);

  static constexpr int32_t kNoTouch = -1;  // touch ids start at 0
  int32_t activeId = kNoTouch;
  Point point, previousPoint;

 private:
  friend class ZRGL::Singleton<TouchProc>;
  TouchProc() = default;
  std::function<bool()> keyboardHasFocus_;
  std::function<void()> closeKeyboard_;
  std::function<bool(int32_t, int32_t)> panelTouch_;
};

class Cursor : public ZRGL::ObjectRef, public ZRGL::Singleton<Cursor> {
 public:
  using ZRGL::Singleton<Cursor>::GetInstance;

  void Draw();
  void MarkDirty() { needsRedraw = true; }

  bool visible = false;
  bool needsRedraw = true;
  ImageRef image;
  std::unique_ptr<DrawCache> cache;

 private:
  friend class ZRGL::Singleton<Cursor>;
  Cursor() = default;
};

}  // namespace MYUI
