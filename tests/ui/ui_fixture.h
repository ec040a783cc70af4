// A fresh UI tree fed through the real input road: touches go into a touch
// screen, which hands them once per frame to the touch processor and so to
// the UI manager; each frame then updates the tree.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/sprite_container_mgr.h"
#include "engine/touch_screen.h"
#include "fakes/fake_font_creator.h"
#include "ui/factory.h"
#include "ui/ui_manager.h"
#include "ui/window.h"

namespace lbtest {

// A window that writes down every event that reaches it.
class EventLogWindow : public MYUI::FixedWindow {
 public:
  void SendEvent(int32_t id, MYUI::UIEventArgs* a) override {
    log.push_back({id, a ? a->Sender : nullptr});
    MYUI::FixedWindow::SendEvent(id, a);
  }
  // The ids `sender` raised, in order, keeping only those in `keep`.
  std::vector<int32_t> IdsOf(const MYUI::Control* sender, const std::vector<int32_t>& keep) const {
    std::vector<int32_t> out;
    for (const auto& [id, s] : log)
      if (s == sender && std::find(keep.begin(), keep.end(), id) != keep.end()) out.push_back(id);
    return out;
  }
  std::vector<MYUI::Control*> SendersOf(int32_t id) const {
    std::vector<MYUI::Control*> out;
    for (const auto& [i, s] : log)
      if (i == id) out.push_back(s);
    return out;
  }
  std::vector<std::pair<int32_t, MYUI::Control*>> log;
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MYUI::FontImpl::GetInstance()->SetCreator(std::make_unique<FakeFontCreator>());
    MYUI::RegisterToolkitControlTypes();
    manager = MYUI::UIManager::CreateInstance();
    MYUI::TouchProc::GetInstance()->Reset();
    MYUI::TouchProc::GetInstance()->SetKeyboardHooks(nullptr, nullptr);
    screen.SetTouchProcessor(MYUI::TouchProc::GetInstance());
  }
  void TearDown() override {
    MYUI::UIManager::DestroyInstance();
    MYUI::TouchProc::GetInstance()->Reset();
    MYUI::FontImpl::GetInstance()->SetCreator(nullptr);
    // Containers a window loaded here (the keyboard's panel loads its art
    // outside the bundle's root) would stand in for the bundle's own in the
    // bundle screens that run after.
    SpriteContainerMgr::GetInstance()->Clear();
  }

  // A full-screen window added to the UI manager as screens add theirs.
  EventLogWindow* AddWindow() {
    auto* w = new EventLogWindow();
    w->PreferredSize = w->CurrentSize = {960, 640};
    manager->AddChild(w, 1);
    return w;
  }
  template <class T>
  T* Add(MYUI::Control* parent, const char* name, MYUI::Point pos, MYUI::Size size) {
    T* c = new T();
    c->name = name;
    c->Position = pos;
    c->PreferredSize = c->CurrentSize = size;
    parent->AddChild(c, 1);
    return c;
  }

  // One frame: pending touches, then the UI update.
  void Frame() {
    screen.DispatchPending();
    manager->Update(0.016f);
  }
  void Down(int x, int y, int finger = 1) { Touch(x, y, 0, finger); }
  void Move(int x, int y, int finger = 1) { Touch(x, y, 4, finger); }
  void Up(int x, int y, int finger = 1) { Touch(x, y, 2, finger); }
  // A touch down and up a few pixels inside the control's corner.
  void Tap(MYUI::Control* c) {
    MYUI::Point p = c->GetScreenPosition();
    Down(p.x + 5, p.y + 5);
    Up(p.x + 5, p.y + 5);
  }
  void Touch(int x, int y, int phase, int finger) {
    screen.HandleTouch(x, y, phase, finger);
    Frame();
  }

  MYUI::UIManager* manager = nullptr;
  TouchScreen screen;
};

}  // namespace lbtest
