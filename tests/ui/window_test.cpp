// Popups over the UI manager: modal stacking, closing with and without a
// close animation, the linked toggle of a switch window, dialogs, and the
// manager's key, wheel and command handling.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <map>

#include "engine/sprite_animation.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/button.h"
#include "ui/in_front.h"
#include "ui_fixture.h"

namespace {

using MYUI::Button;
using MYUI::Control;
using MYUI::PopupWindow;
using MYUI::Toggle;
using MYUI::UIEventArgs;
namespace E = MYUI::UIEvent;

class Popups : public lbtest::UiFixture {
 protected:
  PopupWindow* AddPopup(bool modal, MYUI::Point pos = {300, 200}) {
    auto* p = new PopupWindow();
    p->Modal = modal;
    p->Position = pos;
    p->PreferredSize = p->CurrentSize = {300, 200};
    p->Visible = false;
    manager->AddChild(p, 1);
    return p;
  }
};

TEST_F(Popups, StackedModalsAndAnEmptyModalList) {
  manager->ShowModal(nullptr);  // nothing to drop
  EXPECT_TRUE(manager->modalList.empty());

  auto* w = AddWindow();
  PopupWindow* lower = AddPopup(true);
  PopupWindow* upper = AddPopup(true);
  lower->LimitGroup = 1;
  upper->LimitGroup = 2;
  lower->SetVisible(true);
  upper->SetVisible(true);
  Frame();
  EXPECT_EQ(manager->modalList, (std::vector<Control*>{lower, upper}));
  EXPECT_EQ(manager->focus, upper) << "the focus command ran after the update";

  // Hiding the upper one drops its own entry and then the last remaining
  // one: the lower popup stays shown but no longer holds the touches.
  upper->SetVisible(false);
  EXPECT_TRUE(manager->modalList.empty());
  EXPECT_TRUE(lower->Visible);
  Button* below = Add<MYUI::Button>(w, "below", {0, 0}, {100, 100});
  Frame();
  Down(50, 50);
  EXPECT_EQ(MYUI::UIManager::GetPressedControl(), below);
}

TEST_F(Popups, AModalKeptInFrontTakesTheTouchesOfAModalShownAfterIt) {
  // An alert (kept in front) raised before a screen's full-screen modal
  // stays drawn on top; its button must get the press, not the modal.
  PopupWindow* alert = AddPopup(true, {300, 200});
  alert->KeepFront = true;
  alert->LimitGroup = -1;
  Button* answer = Add<MYUI::Button>(alert, "answer", {0, 0}, {300, 200});
  PopupWindow* book = AddPopup(true, {0, 0});
  book->PreferredSize = book->CurrentSize = {960, 640};
  Button* page = Add<MYUI::Button>(book, "page", {0, 0}, {960, 640});
  alert->SetVisible(true);
  book->SetVisible(true);
  Frame();
  ASSERT_EQ(manager->modalList, (std::vector<Control*>{alert, book}));
  Down(400, 300);
  EXPECT_EQ(MYUI::UIManager::GetPressedControl(), answer);
  Up(400, 300);

  // Without a modal kept in front, the last one shown holds the touches.
  alert->KeepFront = false;
  Down(400, 300);
  EXPECT_EQ(MYUI::UIManager::GetPressedControl(), page);
  Up(400, 300);
}

TEST_F(Popups, CloseHidesAfterTheCloseAnimation) {
  lbtest::TempDir dir;
  dir.Write("PopupClose.xml",
            "<AnimList><Anim Name='out'><Loop>false</Loop><LayerList><Layer>"
            "<Key><Time>0</Time><Alpha>1</Alpha></Key><Key><Time>10</Time><Alpha>0</Alpha></Key>"
            "</Layer></LayerList></Anim></AnimList>");
  lbtest::ScopedValue<std::string> root(SpriteAnimationMgr::GetInstance()->rootPath, dir.path() + "/");

  PopupWindow* plain = AddPopup(false);
  PopupWindow* animated = AddPopup(false);
  animated->LimitGroup = 1;
  TiXmlDocument doc;
  doc.Parse("<P><MinimumAnim><AnimFile>PopupClose.xml</AnimFile><AnimName>out</AnimName><Modifier>2</Modifier>"
            "</MinimumAnim></P>");
  animated->MinimumAnim->Load(doc.RootElement()->FirstChildElement());
  ASSERT_TRUE(animated->MinimumAnim->HasPlayer());

  plain->Close();  // hidden: nothing
  EXPECT_EQ(plain->closeState, 0);

  plain->SetVisible(true);
  animated->SetVisible(true);
  plain->Close();
  animated->Close();
  EXPECT_EQ(plain->closeState, 1);
  animated->Close();  // already closing
  EXPECT_EQ(animated->AnimQueue.size(), 1u);
  Frame();
  EXPECT_FALSE(plain->Visible) << "no close animation: hidden at the first update";
  EXPECT_EQ(plain->closeState, 0);
  EXPECT_TRUE(animated->Visible);
  int frames = 1;
  while (animated->Visible && frames < 100) {
    manager->Update(0.05f);
    ++frames;
  }
  EXPECT_FALSE(animated->Visible);
  EXPECT_GE(frames, 5) << "stays up while the 300 ms animation plays";
  EXPECT_EQ(animated->closeState, 0);
}

TEST_F(Popups, LinkedToggleFollowsThePopupSilently) {
  auto* home = AddWindow();
  home->name = "Home";
  Toggle* sw = Add<Toggle>(home, "Switch", {0, 0}, {50, 50});

  PopupWindow* lost = AddPopup(false);
  lost->SwitchWindow = "Nowhere";
  lost->SwitchToggle = "Switch";
  lost->SetVisible(true);
  EXPECT_FALSE(sw->IsChecked());
  EXPECT_EQ(lost->linkedToggle, nullptr);
  lost->SetVisible(false);

  PopupWindow* linked = AddPopup(false);
  linked->LimitGroup = 1;
  linked->SwitchWindow = "Home";
  linked->SwitchToggle = "Switch";
  linked->SetVisible(true);
  EXPECT_TRUE(sw->IsChecked());
  EXPECT_EQ(linked->GetSwitchToggle(), sw);
  linked->SetVisible(false);
  EXPECT_FALSE(sw->IsChecked());
  EXPECT_TRUE(home->SendersOf(E::kToggleChanged).empty()) << "checked without notification";

  // A named control that is not a toggle is not linked.
  lost->SwitchWindow = "Home";
  lost->SwitchToggle = "Home";
  EXPECT_EQ(lost->GetSwitchToggle(), nullptr);
}

struct CountingCallback : MYUI::DialogCallback {
  explicit CountingCallback(std::vector<std::string>& log, const char* tag) : log(log), tag(tag) {}
  void Invoke(UIEventArgs*) override { log.push_back(tag); }
  std::vector<std::string>& log;
  const char* tag;
};

TEST_F(Popups, DialogDispatchesToItsCallbacksAndEndsWhenHidden) {
  std::vector<std::string> log;
  auto* d = new MYUI::Dialog();
  d->PreferredSize = d->CurrentSize = {400, 300};
  d->Visible = false;
  manager->AddChild(d, 1);
  Button* ok = Add<MYUI::Button>(d, "ok", {0, 0}, {100, 50});
  Button* no = Add<MYUI::Button>(d, "no", {200, 0}, {100, 50});
  d->acceptButton = ok;
  d->cancelButton = no;
  d->acceptCallback = new CountingCallback(log, "accept");
  d->cancelCallback = new CountingCallback(log, "cancel");
  d->callbacks[E::kTouchUp] = new CountingCallback(log, "up");
  d->SetVisible(true);
  Frame();
  Down(50, 20);
  Up(50, 20);
  Down(250, 20);
  Up(250, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "accept", "up", "cancel"}));

  bool gone = false;
  int32_t token = MYUI::AddControlDestroyedListener([&](Control* c) { gone |= c == d; });
  ok->SetVisible(false);  // a control inside hiding does not end it
  Frame();
  EXPECT_FALSE(gone);
  d->SetVisible(false);
  EXPECT_FALSE(gone) << "deleted by the command pass";
  Frame();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(manager->Children.empty());
  MYUI::RemoveControlDestroyedListener(token);
}

// Records the keys, characters and wheel values that reach it.
class KeyTarget : public MYUI::Picture {
 public:
  void OnKeyDown(UIEventArgs* a) override { log.push_back({"down", a->Value}); }
  void OnChar(UIEventArgs* a) override { log.push_back({"char", a->Value}); }
  void OnHover(UIEventArgs* a) override { log.push_back({"wheel", a->Value}); }
  std::vector<std::pair<std::string, intptr_t>> log;
};

TEST_F(Popups, KeysCharactersAndWheelReachTheirTargets) {
  auto* w = AddWindow();
  KeyTarget* t = Add<KeyTarget>(w, "t", {0, 0}, {100, 100});
  Frame();
  manager->KeyDown(0, 'a');  // no focus yet
  Down(50, 50);
  Move(51, 50);  // now the hover too
  MYUI::TouchProc* proc = MYUI::TouchProc::GetInstance();
  proc->KeyDown(0, 0x141);  // one byte of the key code
  proc->Char(0, 200);
  proc->Char(0, 127);
  manager->Hover(0, 120 << 16);
  manager->Hover(0, -240 * 65536);
  EXPECT_EQ(t->log, (std::vector<std::pair<std::string, intptr_t>>{
                        {"down", 0x41}, {"char", 127}, {"wheel", -1}, {"wheel", 2}}));
}

// What the back key presses: the cancel of the modal a finger would meet,
// else the back of the first window from the front that has one; a
// window's own CancelButton names come first, in their order, and only
// visible controls count.
TEST_F(Popups, TheBackKeyFindsTheBackOfWhatIsInFront) {
  auto* screenWindow = AddWindow();
  Button* screenBack = Add<Button>(screenWindow, "btnBack", {10, 10}, {44, 44});
  auto* bar = AddWindow();  // a bar in front: its back is hidden here
  bar->BringToFront();
  Button* barBack = Add<Button>(bar, "btnBack", {10, 10}, {44, 44});
  barBack->Visible = false;
  EXPECT_EQ(MYUI::FindBackControl(), screenBack);
  barBack->Visible = true;
  EXPECT_EQ(MYUI::FindBackControl(), barBack) << "the front window's";

  // A popup that names its back: the first of its names that shows.
  PopupWindow* popup = AddPopup(false);
  popup->AcceptRisen = true;  // shown in front, as the game's popups are
  popup->CancelButton = "Button1,btnOK";
  Button* resume = Add<Button>(popup, "Button1", {10, 10}, {100, 40});
  Button* ok = Add<Button>(popup, "btnOK", {10, 60}, {100, 40});
  Add<Button>(popup, "btnClose", {10, 110}, {40, 40});
  popup->SetVisible(true);
  EXPECT_EQ(MYUI::FindBackControl(), resume);
  resume->Visible = false;
  EXPECT_EQ(MYUI::FindBackControl(), ok);
  popup->SetVisible(false);

  // A modal keeps the key: its cancel, or nothing at all.
  PopupWindow* modal = AddPopup(true);
  Button* cancel = Add<Button>(modal, "btnCancel", {10, 10}, {100, 40});
  modal->SetVisible(true);
  Frame();
  EXPECT_EQ(MYUI::FindBackControl(), cancel);
  cancel->Visible = false;
  EXPECT_EQ(MYUI::FindBackControl(), nullptr) << "not the back of the screen under it";
  modal->SetVisible(false);
  EXPECT_EQ(MYUI::FindBackControl(), barBack);
}

// A screen whose presses open and close its own panels, as screens do in
// their touch handlers.
class PressingWindow : public lbtest::EventLogWindow {
 public:
  void SendEvent(int32_t id, UIEventArgs* a) override {
    EventLogWindow::SendEvent(id, a);
    if (id != E::kTouchUp || !a) return;
    if (auto it = onPress.find(a->Sender); it != onPress.end()) it->second();
  }
  std::map<Control*, std::function<void()>> onPress;
};

// The back key closes what a press opened before it leaves the screen: a
// drop-down through the button that opened it (also one that folds by
// resizing), a popup drawn inside the screen through its own close; a tab
// a press turned is no opened thing, and an opener that does not close
// what it opened is pressed once at most.
TEST_F(Popups, TheBackKeyClosesWhatAPressOpenedFirst) {
  auto* w = new PressingWindow();
  w->PreferredSize = w->CurrentSize = {960, 640};
  manager->AddChild(w, 1);
  Button* back = Add<Button>(w, "btnBack", {10, 10}, {44, 44});
  // A drop-down list under its button, toggled by it.
  Button* opener = Add<Button>(w, "btnType", {100, 100}, {200, 40});
  auto* list = Add<MYUI::Panel>(w, "PanelList", {100, 140}, {200, 300});
  list->Visible = false;
  w->onPress[opener] = [list] { list->SetVisible(!list->Visible); };
  // Two tab pages, swapped by their tab.
  Button* tab = Add<Button>(w, "btnTab", {400, 10}, {100, 40});
  auto* page1 = Add<MYUI::Panel>(w, "Page1", {400, 60}, {300, 200});
  auto* page2 = Add<MYUI::Panel>(w, "Page2", {400, 60}, {300, 200});
  page2->Visible = false;
  w->onPress[tab] = [page1, page2] {
    page1->SetVisible(!page1->Visible);
    page2->SetVisible(!page2->Visible);
  };
  // A popup over the whole screen, opened by a row, with its red X.
  Button* row = Add<Button>(w, "btnRow", {700, 500}, {200, 60});
  auto* popup = Add<MYUI::Panel>(w, "PanelPopup", {0, 0}, {960, 640});
  popup->Visible = false;
  Button* x = Add<Button>(popup, "Button5", {700, 100}, {44, 44});
  w->CancelButton = "Button5";
  w->onPress[row] = [popup] { popup->SetVisible(true); };
  w->onPress[x] = [popup] { popup->SetVisible(false); };
  popup->BringToFront();
  Frame();
  auto press = [this](Control* c) {
    const MYUI::Point p = MYUI::ScreenCentreOf(c);
    Down(p.x, p.y);
    Up(p.x, p.y);
  };

  EXPECT_EQ(MYUI::FindBackControl(), back);
  press(opener);
  ASSERT_TRUE(list->Visible);
  bool closes = false;
  EXPECT_EQ(MYUI::FindBackControl(&closes), opener);
  EXPECT_TRUE(closes);
  press(opener);
  EXPECT_FALSE(list->Visible);
  EXPECT_EQ(MYUI::FindBackControl(&closes), back);
  EXPECT_FALSE(closes);

  press(tab);
  ASSERT_TRUE(page2->Visible);
  EXPECT_EQ(MYUI::FindBackControl(), back) << "a turned page is no drop-down";

  press(row);
  ASSERT_TRUE(popup->Visible);
  EXPECT_EQ(MYUI::FindBackControl(&closes), x);
  EXPECT_TRUE(closes);
  press(x);
  EXPECT_FALSE(popup->Visible);

  // Folded by a resize: open while it grows, closed once it shrinks.
  w->onPress[opener] = [list] {
    list->SetVisible(true);
    list->ResizeGrow = !list->ResizeGrow;
    list->ResizeActive = true;
    list->ResizeFrames = 4;
    list->ResizeStep = 75;
    list->ResizeFrom = 300;
    list->ResizeCount = 0;
  };
  list->CurrentSize.height = 0;
  list->SetVisible(true);
  Frame();
  press(opener);
  EXPECT_EQ(MYUI::FindBackControl(), opener);
  press(opener);
  EXPECT_EQ(MYUI::FindBackControl(), back);

  // An opener that leaves its panel open when pressed again is no toggle.
  list->ResizeActive = false;
  list->ResizeGrow = false;
  list->CurrentSize.height = 300;
  list->SetVisible(false);
  w->onPress[opener] = [list] { list->SetVisible(true); };
  // Pressed in the frame its hiding changed the layout: the press is the
  // opener's all the same.
  press(opener);
  EXPECT_EQ(MYUI::FindBackControl(), opener);
  press(opener);
  EXPECT_EQ(MYUI::FindBackControl(), back);
}

TEST_F(Popups, DeleteCommandForARemovedControl) {
  auto* w = AddWindow();
  Button* b = Add<MYUI::Button>(w, "b", {0, 0}, {100, 100});
  Frame();
  Down(50, 50);
  b->Destroy();  // pressed: queued
  w->RemoveChild(b, 0);
  EXPECT_EQ(MYUI::UIManager::GetPressedControl(), nullptr) << "removal makes the manager forget it";
  bool gone = false;
  int32_t token = MYUI::AddControlDestroyedListener([&](Control* c) { gone |= c == b; });
  Frame();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(w->Children.empty());
  MYUI::RemoveControlDestroyedListener(token);
}

}  // namespace
