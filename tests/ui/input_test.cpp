// Touches through the touch screen, the touch processor and the UI
// manager into buttons, check, radio and toggle boxes and popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/clock.h"
#include "platform/window.h"
#include "ui/button.h"
#include "ui_fixture.h"

namespace {

using MYUI::Button;
using MYUI::CheckBox;
using MYUI::Control;
using MYUI::RadioBox;
using MYUI::Toggle;
namespace E = MYUI::UIEvent;

// Feeds touches into the UI and compares the events that reach the controls, in order, with exact
// lists. Most tests build a window that logs its children's events, run a frame, send touches
// through the fixture's helpers and filter the log by sender and by these ids. Other cases check
// what happens when controls are removed while pressed, since the UI manager keeps pointers to the
// pressed and the focused control. Two tests hand SDL events to a window object that was not
// opened, to cover the step from SDL to touches.
const std::vector<int32_t> kTouchIds = {E::kTouchDown, E::kTouchUp,    E::kTouchMove,   E::kDrag,
                                        E::kTouchEnter, E::kTouchLeave, E::kClick,      E::kButtonClick,
                                        E::kCheckChanged};

class UiInput : public lbtest::UiFixture {};

TEST_F(UiInput, PressReleaseAndClickSequences) {
  struct Step {
    // In the table below phase 0 puts the finger down, 4 moves it and 2 lifts it.
    int phase, x, y;
  };
  struct Case {
    const char* what;
    bool checkBox;
    std::vector<Step> steps;
    // The complete expected order, not a subset. A move of one pixel, from 150 to 151, is enough
    // to drop both click events although the release is still over the button.
    std::vector<int32_t> ids;
  } cases[] = {
      {"release inside", false, {{0, 150, 120}, {2, 150, 120}},
       {E::kTouchDown, E::kTouchUp, E::kClick, E::kButtonClick}},
      {"drag off and release",
       false,
       {{0, 150, 120}, {4, 155, 120}, {4, 500, 400}, {2, 500, 400}},
       {E::kTouchDown, E::kTouchEnter, E::kTouchMove, E::kDrag, E::kTouchLeave, E::kTouchMove, E::kDrag,
        E::kTouchUp}},
      {"any move cancels the click", false, {{0, 150, 120}, {4, 151, 120}, {2, 151, 120}},
       {E::kTouchDown, E::kTouchEnter, E::kTouchMove, E::kDrag, E::kTouchUp}},
      {"check box", true, {{0, 150, 120}, {2, 150, 120}},
       {E::kTouchDown, E::kTouchUp, E::kClick, E::kCheckChanged}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* w = AddWindow();
    // The control covers x 100 to 220 and y 100 to 144, so (150, 120) and (155, 120) are on it and
    // (500, 400) is off it.
    Button* b = c.checkBox ? Add<CheckBox>(w, "b", {100, 100}, {120, 44}) : Add<Button>(w, "b", {100, 100}, {120, 44});
    Frame();
    for (const Step& s : c.steps) {
      Touch(s.x, s.y, s.phase, 1);
      if (s.phase == 0) {
        EXPECT_EQ(b->GetDrawState(), 2) << "pressed look while held";
      }
    }
    EXPECT_EQ(w->IdsOf(b, kTouchIds), c.ids);
    // Back to the normal look in every case, also when the finger was lifted away from the button.
    EXPECT_EQ(b->GetDrawState(), 0);
    if (c.checkBox) {
      EXPECT_TRUE(static_cast<CheckBox*>(b)->Checked);
    }
    // The next case puts its control at the same place, so this window has to go first.
    manager->RemoveChild(w, 1);
  }
}

TEST_F(UiInput, OneTouchAtATimeEvenWhenTheFirstIsSlotZero) {
  auto* w = AddWindow();
  Button* first = Add<Button>(w, "first", {0, 0}, {100, 100});
  Button* second = Add<Button>(w, "second", {200, 0}, {100, 100});
  Frame();
  Down(50, 50, 7);    // takes touch slot 0
  Down(250, 50, 8);   // slot 1: must reach nothing
  Move(260, 60, 8);
  Up(260, 60, 8);
  EXPECT_TRUE(w->IdsOf(second, kTouchIds).empty());
  // The second finger's move and release must not be credited to the button that the first finger
  // still holds.
  EXPECT_EQ(w->IdsOf(first, kTouchIds), (std::vector<int32_t>{E::kTouchDown}));
  Up(50, 50, 7);
  EXPECT_EQ(w->IdsOf(first, kTouchIds),
            (std::vector<int32_t>{E::kTouchDown, E::kTouchUp, E::kClick, E::kButtonClick}));
  // With the first finger gone the next touch is admitted.
  Down(250, 50, 9);
  EXPECT_EQ(w->IdsOf(second, kTouchIds), (std::vector<int32_t>{E::kTouchDown}));
}

TEST_F(UiInput, ModalPopupBlocksTouchesBelowUntilHidden) {
  auto* w = AddWindow();
  Button* below = Add<Button>(w, "below", {0, 0}, {200, 200});
  auto* popup = new MYUI::PopupWindow();
  popup->Modal = true;
  popup->Position = {300, 200};
  popup->PreferredSize = popup->CurrentSize = {300, 200};
  manager->AddChild(popup, 1);
  Button* inside = Add<Button>(popup, "inside", {10, 10}, {100, 50});
  // Hidden through the field first, so that SetVisible(true) is a real change from hidden to shown
  // and enters the popup in the modal list.
  popup->Visible = false;
  popup->SetVisible(true);
  Frame();
  ASSERT_EQ(manager->modalList, (std::vector<Control*>{popup}));

  // Inside the button below, which covers 0 to 200, but outside the popup, which starts at (300,
  // 200).
  Down(100, 100);
  Up(100, 100);
  EXPECT_TRUE(w->IdsOf(below, kTouchIds).empty()) << "outside the modal popup nothing is hit";
  // Relative to the popup this is (20, 20), on the button that starts at (10, 10) there.
  Down(320, 220);
  Up(320, 220);
  EXPECT_EQ(inside->Focused, true);
  EXPECT_EQ(manager->focus, inside);

  popup->SetVisible(false);
  Frame();
  EXPECT_TRUE(manager->modalList.empty());
  // The same point that was blocked before.
  Down(100, 100);
  EXPECT_EQ(w->IdsOf(below, kTouchIds), (std::vector<int32_t>{E::kTouchDown}));
}

TEST_F(UiInput, RadioBoxesUncheckTheirGroupAmongSiblingsOnly) {
  auto* w = AddWindow();
  Control* row = Add<MYUI::Panel>(w, "row", {0, 0}, {960, 100});
  RadioBox* r[3];
  for (int i = 0; i < 3; ++i) {
    // The boxes cover x 0 to 80, 100 to 180 and 200 to 280, so the tap at x 210 lands on r[2].
    r[i] = Add<RadioBox>(row, "r", {i * 100, 0}, {80, 40});
    r[i]->Group = 1;
  }
  RadioBox* otherGroup = Add<RadioBox>(row, "g2", {400, 0}, {80, 40});
  otherGroup->Group = 2;
  Control* elsewhere = Add<MYUI::Panel>(w, "elsewhere", {0, 200}, {960, 100});
  RadioBox* cousin = Add<RadioBox>(elsewhere, "cousin", {0, 0}, {80, 40});
  cousin->Group = 1;
  // Set through the fields, which raises no event; the sender list below would otherwise hold more
  // than the click's three entries.
  r[0]->Checked = otherGroup->Checked = cousin->Checked = true;
  Frame();

  Down(210, 10);
  Up(210, 10);
  // Each other member reports first (checked or not), then the clicked one.
  EXPECT_EQ(w->SendersOf(E::kRadioChecked), (std::vector<Control*>{r[0], r[1], r[2]}));
  EXPECT_FALSE(r[0]->Checked);
  EXPECT_FALSE(r[1]->Checked);
  EXPECT_TRUE(r[2]->Checked);
  EXPECT_TRUE(otherGroup->Checked);
  // Same group number but another parent: a group ends at its siblings.
  EXPECT_TRUE(cousin->Checked);
  EXPECT_TRUE(w->SendersOf(E::kButtonClick).empty()) << "radio boxes raise no button click";

  w->log.clear();
  Down(210, 10);
  Up(210, 10);
  EXPECT_TRUE(w->SendersOf(E::kRadioChecked).empty()) << "clicking a checked radio box changes nothing";
}

TEST_F(UiInput, ToggleFlipsWhenTheTouchGoesDown) {
  auto* w = AddWindow();
  Toggle* t = Add<Toggle>(w, "t", {0, 0}, {100, 50});
  Frame();
  Down(50, 25);
  EXPECT_TRUE(t->IsChecked());
  EXPECT_EQ(w->SendersOf(E::kToggleChanged), (std::vector<Control*>{t}));
  Move(500, 500);  // dragged away: still flipped
  Up(500, 500);
  EXPECT_TRUE(t->IsChecked());
  // The finger is already up, so state 2 here shows that the toggle is on, not that it is being
  // touched.
  EXPECT_EQ(t->GetDrawState(), 2) << "a pushed toggle keeps the pressed look";
  t->Enable = false;
  EXPECT_EQ(t->GetDrawState(), 2) << "even when disabled";
  t->Enable = true;
  // The second press flips it back, which makes two change events in total; the release adds none.
  Down(50, 25);
  Up(50, 25);
  EXPECT_FALSE(t->IsChecked());
  EXPECT_EQ(w->SendersOf(E::kToggleChanged).size(), 2u);
  EXPECT_EQ(t->SetChecked(false, 1), 0) << "no change, no event";
  EXPECT_EQ(w->SendersOf(E::kToggleChanged).size(), 2u);
}

TEST_F(UiInput, TouchWhileTheKeyboardIsOpenOnlyClosesIt) {
  bool open = true;
  int closed = 0;
  // The first hook says whether the keyboard is open and the second closes it. The second must
  // also turn the flag off, or the later press would be taken for the keyboard too.
  MYUI::TouchProc::GetInstance()->SetKeyboardHooks([&] { return open; }, [&] {
    ++closed;
    open = false;
  });
  auto* w = AddWindow();
  Button* b = Add<Button>(w, "b", {0, 0}, {100, 100});
  Frame();
  Down(50, 50);
  // By now the flag is already false, yet the rest of this gesture still has to stay away from the
  // button: the press that closed the keyboard owns its move and release as well.
  Move(55, 50);
  Up(55, 50);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(w->IdsOf(b, kTouchIds).empty());
  Down(50, 50);
  EXPECT_EQ(w->IdsOf(b, kTouchIds), (std::vector<int32_t>{E::kTouchDown}));
}

TEST_F(UiInput, DestroyingThePressedControlIsDeferredAndForgotten) {
  auto* w = AddWindow();
  Button* b = Add<Button>(w, "b", {0, 0}, {100, 100});
  Frame();
  Down(50, 50);
  ASSERT_EQ(MYUI::UIManager::GetPressedControl(), b);
  bool gone = false;
  // The listener hears of other controls too, hence the comparison with b; the |= keeps a hit from
  // being overwritten by a later deletion. The pointer is compared, not followed, so this works on
  // a control that is going away.
  int32_t token = MYUI::AddControlDestroyedListener([&](Control* c) { gone |= c == b; });
  b->Destroy();
  EXPECT_FALSE(gone) << "still pressed: deleted after the update";
  Frame();
  EXPECT_TRUE(gone);
  // Both pointers must be cleared with the control, or the release below would follow one into
  // freed memory.
  EXPECT_EQ(MYUI::UIManager::GetPressedControl(), nullptr);
  EXPECT_EQ(manager->focus, nullptr);
  Up(50, 50);  // the release reaches nothing and does not crash
  // The listener refers to the local flag, so it has to be removed before the test returns.
  MYUI::RemoveControlDestroyedListener(token);
}

// Refreshing lists, self-deleting mail rows and close buttons remove the
// row or window that holds the control whose handler is running.
class RemovingWindow : public lbtest::EventLogWindow {
 public:
  // These handlers run while the button's event is still being delivered, so whatever the action
  // removes is still in use further up the call stack.
  void OnTouchDown(MYUI::UIEventArgs*) override { Act(E::kTouchDown); }
  void OnTouchUp(MYUI::UIEventArgs*) override { Act(E::kTouchUp); }
  void OnButtonClick(MYUI::UIEventArgs*) override { Act(E::kButtonClick); }
  void Act(int32_t id) {
    // Runs the action once, for the chosen event; later events find it empty.
    if (id != onEvent || !action) return;
    // Moved into a local so that the running function does not live in a window it may remove. A
    // moved-from std::function has no guaranteed content, so the member is set to null explicitly
    // before the call.
    auto run = std::move(action);
    action = nullptr;
    run();  // may delete this window's children, or mark it for deletion
  }
  int32_t onEvent = 0;
  std::function<void()> action;
};

TEST_F(UiInput, HandlersMayRemoveTheRowOrWindowHoldingThePressedButton) {
  struct Case {
    const char* what;
    int32_t onEvent;
    int which;  // 0 the row, 1 the button itself, 2 the window
  } cases[] = {
      {"click removes the row", E::kButtonClick, 0},
      {"touch-up removes the row", E::kTouchUp, 0},
      {"touch-down removes the row", E::kTouchDown, 0},
      {"click removes the button", E::kButtonClick, 1},
      {"close button removes its window", E::kButtonClick, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* w = new RemovingWindow();
    w->PreferredSize = w->CurrentSize = {960, 640};
    manager->AddChild(w, 1);
    Control* row = Add<MYUI::Panel>(w, "row", {0, 0}, {960, 100});
    Button* b = Add<Button>(row, "b", {10, 10}, {100, 50});
    Frame();
    // The cast gives the inner choice a common type, since a Button pointer and a RemovingWindow
    // pointer have none of their own.
    Control* victim = c.which == 0 ? row : c.which == 1 ? static_cast<Control*>(b) : w;
    bool gone = false, ran = false, goneInHandler = false;
    int32_t token = MYUI::AddControlDestroyedListener([&](Control* d) { gone |= d == b; });
    w->onEvent = c.onEvent;
    w->action = [&] {
      // For the window case the parent is what the window was added to, so one call serves a row,
      // a button and a window. The flag is sampled right after it, while the handler is still
      // running.
      victim->Parent->RemoveChild(victim, 1);
      ran = true;
      goneInHandler = gone;
    };
    Down(50, 30);
    Up(50, 30);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(goneInHandler) << "deletion waits until the handlers have returned";
    // No Frame() stands between the touches and this check, so it counts on the touch helpers
    // running an update themselves.
    EXPECT_TRUE(gone) << "and happens at the next update";
    EXPECT_EQ(MYUI::UIManager::GetPressedControl(), nullptr);
    Down(50, 30);  // reaches nothing of what was removed
    Up(50, 30);
    MYUI::RemoveControlDestroyedListener(token);
    // In the window case the action has already removed it, and w must not be used again.
    if (c.which != 2) manager->RemoveChild(w, 1);
  }
}

TEST_F(UiInput, TheMouseWorksAfterAFingerHasUsedTheFirstSlot) {
  auto* w = AddWindow();
  Button* b = Add<Button>(w, "b", {0, 0}, {200, 200});
  Frame();
  lb::Window window;  // not opened: events are fed by hand
  // Joins the window to the fixture's touch screen, so SDL events travel the whole way to the
  // controls.
  window.SetTouchCallback([&](lb::TouchPhase phase, long id, float x, float y, uint32_t atMs) {
    screen.HandleTouch(int(x), int(y), phase, static_cast<int>(id), atMs);
  });
  // One frame per event, so each is processed before the next arrives.
  auto feed = [&](SDL_Event e) {
    window.HandleEvent(e);
    Frame();
  };
  SDL_Event finger{};
  finger.tfinger.fingerId = 7;
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    finger.type = type;
    feed(finger);
  }
  // Drops whatever the finger caused; from here the log holds the mouse's events alone.
  w->log.clear();
  SDL_Event mouse{};
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = mouse.button.y = 50;
  mouse.type = SDL_MOUSEBUTTONDOWN;
  feed(mouse);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 60;
  motion.motion.y = 50;
  feed(motion);
  mouse.type = SDL_MOUSEBUTTONUP;
  mouse.button.x = 60;
  feed(mouse);
  EXPECT_EQ(w->IdsOf(b, {E::kTouchDown, E::kDrag, E::kTouchUp}),
            (std::vector<int32_t>{E::kTouchDown, E::kDrag, E::kTouchUp}));
  // Touches are admitted one at a time, so a slot left occupied by the mouse would shut out the
  // next press.
  EXPECT_EQ(screen.HasActiveTouch(), 0) << "the mouse's slot is free again";
  w->log.clear();
  mouse.type = SDL_MOUSEBUTTONDOWN;
  feed(mouse);
  EXPECT_EQ(w->IdsOf(b, kTouchIds), (std::vector<int32_t>{E::kTouchDown})) << "the next press is admitted";
}

}  // namespace

// A window event carries the moment it happened on the game's clock: the
// time it waited in the queue is taken off, so a touch is judged when the
// finger went down, not when the frame got round to it.
TEST(WindowTouches, EventsCarryTheirOwnMomentOnTheGameClock) {
  // With the game clock fixed at 50000, the reported moment depends on the waiting time alone: an
  // event that waited 20 ms should report 49980, one that waited 120 ms 49880.
  lb::SetTimeSourceForTesting([] { return 50000u; });
  lb::Window window;  // not opened: events are fed by hand
  std::vector<std::pair<lb::TouchPhase, uint32_t>> seen;
  window.SetTouchCallback([&](lb::TouchPhase phase, long, float, float, uint32_t atMs) {
    seen.push_back({phase, atMs});
  });
  const struct {
    Uint32 type;
    lb::TouchPhase phase;
    Uint32 waited;
  } cases[] = {{SDL_FINGERDOWN, lb::kPhaseBegan, 20},
               {SDL_FINGERMOTION, lb::kPhaseMoved, 0},
               {SDL_FINGERUP, lb::kPhaseEnded, 120}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.tfinger.fingerId = 3;
    // Read once, so that the timestamp and the expected value start from the same tick.
    const Uint32 ticks = SDL_GetTicks();
    // Unsigned subtraction would wrap if SDL has run for less than the wait. With ticks at 80 and
    // a wait of 120 the timestamp becomes 0, and the min below then expects 50000 - 80 = 49920.
    e.tfinger.timestamp = ticks > c.waited ? ticks - c.waited : 0;
    window.HandleEvent(e);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, c.phase);
    // SDL's clock may tick on while the event is handled.
    const uint32_t expected = 50000u - std::min(ticks, c.waited);
    // A later SDL tick makes the wait look longer and the moment earlier, so the result may fall a
    // few milliseconds below the expected value but not rise above it.
    EXPECT_LE(seen.back().second, expected) << c.waited;
    EXPECT_GE(seen.back().second, expected - 5) << c.waited;
  }
  // The time source is shared by the whole program, so it is put back for the tests that follow.
  lb::SetTimeSourceForTesting(nullptr);
}
