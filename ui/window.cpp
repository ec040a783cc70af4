#include "ui/window.h"

#include <tinyxml.h>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "ui/button.h"
#include "ui/factory.h"
#include "ui/layout.h"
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

void Window::ReadAttributes(const TiXmlElement* e) {
  Control::ReadAttributes(e);
  ReadString(e, "AcceptButton", AcceptButton);
  ReadString(e, "CancelButton", CancelButton);
  ReadString(e, "ShowSE", ShowSE);
}

void Window::CopyAttributes(const Control* other) {
  Control::CopyAttributes(other);
  const Window* o = ControlAs<Window>(other);
  if (!o) return;
  AcceptButton = o->AcceptButton;
  CancelButton = o->CancelButton;
  ShowSE = o->ShowSE;
}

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
  destroyedToken_ = AddControlDestroyedListener([this](Control* c) {
    if (c == linkedToggle) linkedToggle = nullptr;
    if (c == closeButton) closeButton = nullptr;
    if (c == captionLabel) captionLabel = nullptr;
    if (c == contentLabel) contentLabel = nullptr;
  });
}

PopupWindow::~PopupWindow() {
  RemoveControlDestroyedListener(destroyedToken_);
  AnimQueue.remove(MinimumAnim);
  if (CurrentAnim == MinimumAnim) CurrentAnim = nullptr;
  ZRGL::Release(MinimumAnim);
  ZRGL::Release(MaximumAnim);
}

void PopupWindow::ReadAttributes(const TiXmlElement* e) {
  Window::ReadAttributes(e);
  ReadBool(e, "Modal", Modal);
  ReadShort(e, "LimitGroup", LimitGroup);
  ReadString(e, "SwitchWindow", SwitchWindow);
  ReadString(e, "SwitchToggle", SwitchToggle);
  ReadString(e, "Close", Close_);
  ReadString(e, "Caption", Caption);
  ReadString(e, "Content", Content);
  ReadAnimation(e, "MaximumAnim", *MaximumAnim);
  ReadAnimation(e, "MinimumAnim", *MinimumAnim);
}

void PopupWindow::CopyAttributes(const Control* other) {
  Window::CopyAttributes(other);
  const PopupWindow* o = ControlAs<PopupWindow>(other);
  if (!o) return;
  Modal = o->Modal;
  LimitGroup = o->LimitGroup;
  Close_ = o->Close_;
  Caption = o->Caption;
  Content = o->Content;
  MaximumAnim->CopyFrom(*o->MaximumAnim);
  MinimumAnim->CopyFrom(*o->MinimumAnim);
}

void PopupWindow::OnLoaded() {
  Window::OnLoaded();
  closeButton = ControlAs<Button>(FindControlByName(Close_));
  captionLabel = ControlAs<Label>(FindControlByName(Caption));
  contentLabel = ControlAs<Label>(FindControlByName(Content));
}

void PopupWindow::Update(float seconds) {
  Control::Update(seconds);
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
    std::vector<Control*> siblings = m->Children;
    for (Control* c : siblings) {
      PopupWindow* p = ControlAs<PopupWindow>(c);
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
  if (closeButton && a && a->Sender == closeButton) Close();
}

void PopupWindow::Close() {
  if (closeState == 1 || !Visible) return;
  closeState = 1;
  if (MinimumAnim->HasPlayer()) AnimQueue.push_back(MinimumAnim);
}

Toggle* PopupWindow::GetSwitchToggle() {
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
  delete acceptCallback;
  delete cancelCallback;
  for (auto& [id, cb] : callbacks) delete cb;
}

void Dialog::SendEvent(int32_t id, UIEventArgs* args) {
  PopupWindow::SendEvent(id, args);
  auto it = callbacks.find(uint32_t(id));
  if (it != callbacks.end() && it->second) it->second->Invoke(args);
}

void Dialog::OnButtonClick(UIEventArgs* a) {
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

}  // namespace MYUI
