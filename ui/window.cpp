/*
 * Carries windows from layout loading through showing, closing and hiding, and passes dialog
 * events on to callbacks. A popup's close request sets closeState and may queue an animation;
 * Update hands the hide to the UI manager once no animation is left. Show and Hide keep the modal
 * window, the popups sharing a LimitGroup and the linked toggle in step with visibility. Popups
 * cache pointers to controls they do not own, so a destroyed-control listener clears them. Sprite
 * sets must be added before LoadLayout for its preload to include them.
 */
#include "ui/window.h"

#include <tinyxml.h>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "ui/button.h"
#include "ui/factory.h"
#include "ui/in_front.h"
#include "ui/layout.h"
#include "ui/attributes.h"
#include "ui/layout_values.h"
#include "ui/ui_manager.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(Window, "Window", Panel);
ZRGL_DEFINE_CLASS(FixedWindow, "FixedWindow", Window);
ZRGL_DEFINE_CLASS(PopupWindow, "PopupWindow", Window);
ZRGL_DEFINE_CLASS(Dialog, "Dialog", PopupWindow);

namespace {
const char* const kCommonContainers[] = {"NewCommon_1", "NewCommon_2", "NewCommon_3", "NewCommon_4"};
}

// ---------------------------------------------------------------- Window

LB_CONTROL_ATTRIBUTES(Window, Control,
    Attr<&Window::AcceptButton>("AcceptButton"),
    Attr<&Window::CancelButton>("CancelButton"),
    Attr<&Window::ShowSE>("ShowSE"))

void Window::LoadLayout(const std::string& layoutName, int32_t preload) {
  if (preload == 1) {
    SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
    for (const std::string& set : spriteSets) mgr->GetContainer(set, 1, "", "", 0);
    for (const char* common : kCommonContainers) mgr->GetContainer(common, 1, "", "", 0);
  }
  LoadLayoutInto(this, layoutName);
}

void Window::AddSpriteSet(const std::string& container) { spriteSets.push_back(container); }

void Window::LoadSpriteSets() {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  // A set without a container is skipped, so one missing set does not stop the others from
  // loading.
  for (const std::string& set : spriteSets)
    if (SpriteContainer* c = mgr->GetContainer(set, 0, "", "", 0)) c->LoadTextures();
  // The old caches hold the released textures.
  ResetDrawCaches();
}

void Window::ReleaseSpriteSets() {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  for (const std::string& set : spriteSets)
    if (SpriteContainer* c = mgr->GetContainer(set, 0, "", "", 0)) c->ReleaseTextures();
}

// ---------------------------------------------------------------- PopupWindow

PopupWindow::PopupWindow() : MinimumAnim(new AnimationRef()), MaximumAnim(new AnimationRef()) {
  // A cached control can be destroyed before the popup, and linkedToggle can even sit in another
  // window. Clearing the matching pointer keeps later calls off a dead control.
  destroyedToken_ = AddControlDestroyedListener([this](Control* c) {
    if (c == linkedToggle) linkedToggle = nullptr;
    if (c == closeButton) closeButton = nullptr;
    if (c == captionLabel) captionLabel = nullptr;
    if (c == contentLabel) contentLabel = nullptr;
  });
}

PopupWindow::~PopupWindow() {
  // The listener captures this, so it goes first. A popup destroyed in mid-close may still have
  // MinimumAnim queued or current, so both references are dropped before the release.
  RemoveControlDestroyedListener(destroyedToken_);
  AnimQueue.remove(MinimumAnim);
  if (CurrentAnim == MinimumAnim) CurrentAnim = nullptr;
  ZRGL::Release(MinimumAnim);
  ZRGL::Release(MaximumAnim);
}

LB_CONTROL_ATTRIBUTES(PopupWindow, Window,
    Attr<&PopupWindow::Modal>("Modal"),
    Attr<&PopupWindow::LimitGroup>("LimitGroup"),
    // The switch names stay with the popup the layout made: its toggle
    // shows whether that popup is open, and a copy shown or hidden must
    // not flip it.
    ReadOnly<&PopupWindow::SwitchWindow>("SwitchWindow"),
    ReadOnly<&PopupWindow::SwitchToggle>("SwitchToggle"),
    Attr<&PopupWindow::Close_>("Close"),
    Attr<&PopupWindow::Caption>("Caption"),
    Attr<&PopupWindow::Content>("Content"),
    Attr<&PopupWindow::MaximumAnim>("MaximumAnim"),
    Attr<&PopupWindow::MinimumAnim>("MinimumAnim"))

void PopupWindow::OnLoaded() {
  Window::OnLoaded();
  closeButton = ControlAs<Button>(FindControlByName(Close_));
  captionLabel = ControlAs<Label>(FindControlByName(Caption));
  contentLabel = ControlAs<Label>(FindControlByName(Content));
}

void PopupWindow::Update(float seconds) {
  Control::Update(seconds);
  // A close waits here while an animation plays or is queued. After Close() with an animation,
  // closeState stays 1 until the queue drains, then one hide is queued and the state returns to 0.
  // Without an animation the next idle update does this.
  if (CurrentAnim || !AnimQueue.empty()) return;
  if (closeState == 1)
    if (UIManager* m = UIManager::GetInstance()) m->QueueShow(this, false);
  if (closeState == 1 || closeState == 2) closeState = 0;
}

void PopupWindow::Show(UIEventArgs* args) {
  Window::Show(args);
  UIManager* m = UIManager::GetInstance();
  if (Modal && m) m->ShowModal(this);
  else if (!Modal) Rise();
  if (m) {
    // Iterates over a copy, because a Hide override may change the manager's child list during the
    // loop.
    std::vector<Control*> siblings = m->Children;
    for (Control* c : siblings) {
      PopupWindow* p = ControlAs<PopupWindow>(c);
      // Group 0, the default, gets no exemption: popups that set no LimitGroup also hide one
      // another.
      if (!p || p == this || p->LimitGroup != LimitGroup || !p->Visible) continue;
      p->Visible = false;
      UIEventArgs a;
      a.Sender = p;
      p->Hide(&a);
    }
  }
  if (Toggle* t = GetSwitchToggle()) t->SetChecked(true, 0);
}

void PopupWindow::Hide(UIEventArgs* args) {
  Window::Hide(args);
  if (Modal)
    if (UIManager* m = UIManager::GetInstance()) m->ShowModal(nullptr);
  if (Toggle* t = GetSwitchToggle()) t->SetChecked(false, 0);
}

void PopupWindow::OnButtonClick(UIEventArgs* a) {
  // The closeButton test matters when no close button was bound: a click without a sender would
  // otherwise match null.
  if (closeButton && a && a->Sender == closeButton) Close();
}

void PopupWindow::Close() {
  // A second request during closing stops here, so the animation is not queued twice.
  if (closeState == 1 || !Visible) return;
  closeState = 1;
  if (MinimumAnim->HasPlayer()) AnimQueue.push_back(MinimumAnim);
}

Toggle* PopupWindow::GetSwitchToggle() {
  // The toggle is looked up on first use and then cached. A failed lookup stays null and is tried
  // again on the next call, so the switch window may be added after this popup. Only the manager's
  // direct children are searched, and the first name match ends the search.
  if (linkedToggle) return linkedToggle;
  if (SwitchWindow.empty() || SwitchToggle.empty()) return nullptr;
  UIManager* m = UIManager::GetInstance();
  if (!m) return nullptr;
  for (Control* c : m->Children) {
    if (c->name != SwitchWindow) continue;
    linkedToggle = ControlAs<Toggle>(c->FindControlByName(SwitchToggle));
    break;
  }
  return linkedToggle;
}

// ---------------------------------------------------------------- Dialog

Dialog::~Dialog() {
  // Each callback is deleted through its own slot, so one object must not be stored in two of
  // them.
  delete acceptCallback;
  delete cancelCallback;
  for (auto& [id, cb] : callbacks) delete cb;
}

void Dialog::SendEvent(int32_t id, UIEventArgs* args) {
  PopupWindow::SendEvent(id, args);
  // The lookup follows the base call, so it sees callbacks registered during that call. Keys are
  // unsigned: id -1 is looked up as 4294967295.
  auto it = callbacks.find(uint32_t(id));
  if (it != callbacks.end() && it->second) it->second->Invoke(args);
}

void Dialog::OnButtonClick(UIEventArgs* a) {
  // The base only starts a close, so a button that is both close and accept still runs its
  // callback while the dialog is visible.
  PopupWindow::OnButtonClick(a);
  if (!a || !a->Sender) return;
  if (acceptButton && a->Sender == acceptButton) {
    if (acceptCallback) acceptCallback->Invoke(a);
  } else if (cancelButton && a->Sender == cancelButton) {
    if (cancelCallback) cancelCallback->Invoke(a);
  }
}

void Dialog::OnHidden(UIEventArgs* a) {
  // Only its own hiding ends a dialog, not a hidden control inside it.
  if (!a || a->Sender != this) return;
  if (UIManager* m = UIManager::GetInstance()) m->QueueCommand(this, 0);
}

DialogFactoryMgr::~DialogFactoryMgr() {
  for (auto& [key, f] : factories) ZRGL::Release(f);
}

bool IsShownModalPopup(const Control* control) {
  const auto* popup = ControlAs<PopupWindow>(control);
  return popup && popup->Visible && popup->Modal;
}

}  // namespace MYUI
