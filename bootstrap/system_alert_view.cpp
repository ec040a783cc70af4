#include "bootstrap/system_alert_view.h"

#include <algorithm>

#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/ui_manager.h"

namespace GamePlay {

// ---------------------------------------------------------------- window

void SystemAlertWindow::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  lblTitle = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblTitle"));
  lblMessage = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblMessage"));
  btnConfirm = MYUI::ControlAs<MYUI::Button>(FindControlByName("btnConfirm"));
  btnCancel = MYUI::ControlAs<MYUI::Button>(FindControlByName("btnCancel"));
}

void SystemAlertWindow::Fill(const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons) {
  if (lblTitle) {
    lblTitle->SetText(Utf8ToWString(title));
    lblTitle->SetVisible(!title.empty());
  }
  if (lblMessage) lblMessage->SetText(Utf8ToWString(message));
  single_ = buttons.size() < 2;
  // Return confirms an alert whose one button is all it asks; where there
  // is a choice to make, the player makes it.
  AcceptButton = single_ ? "btnConfirm" : "";
  // The single button of a one-button alert is its confirm button, in the
  // middle of the panel: a player, and a script's `press btnConfirm`, find
  // the OK where every alert has it. It answers as the cancel position.
  if (btnCancel) {
    btnCancel->SetText(Utf8ToWString(buttons.empty() || single_ ? std::string() : buttons[0]));
    btnCancel->SetVisible(!single_);
  }
  if (btnConfirm) {
    btnConfirm->SetText(Utf8ToWString(buttons.empty() ? std::string() : buttons[single_ ? 0 : 1]));
    if (single_ && btnConfirm->Parent) {
      MYUI::Point p = btnConfirm->Position;
      p.x = (btnConfirm->Parent->CurrentSize.width - btnConfirm->CurrentSize.width) / 2;
      btnConfirm->Position = p;
    }
  }
}

void SystemAlertWindow::OnButtonClick(MYUI::UIEventArgs* args) {
  MYUI::PopupWindow::OnButtonClick(args);
  if (!args || !args->Sender) return;
  if (args->Sender == btnCancel)
    SystemAlertPresenter::GetInstance()->Answer(this, 0);
  else if (args->Sender == btnConfirm)
    SystemAlertPresenter::GetInstance()->Answer(this, single_ ? 0 : 1);
}

// ---------------------------------------------------------------- presenter

SystemAlertPresenter* SystemAlertPresenter::GetInstance() {
  static SystemAlertPresenter presenter;
  return &presenter;
}

void SystemAlertPresenter::ShowAlert(const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons) {
  MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
  if (manager == nullptr) return;  // no UI (yet): the log line is all
  auto* window = new SystemAlertWindow();
  window->LoadLayout(SystemAlertWindow::kLayout, 1);
  if (!window->btnCancel) {
    LB_LOG("SystemAlertPresenter::ShowAlert %s has no btnCancel; the alert is only logged",
           SystemAlertWindow::kLayout);
    window->Release();
    return;
  }
  window->KeepFront = true;
  window->Modal = true;
  // A popup hides the shown popups of its own group; every alert has a
  // group of its own so that neither a newer alert nor a screen's popup
  // takes an older one away.
  window->LimitGroup = static_cast<int16_t>(-1 - static_cast<int>(nextGroup_++ % 30000));
  window->Fill(title, message, buttons);
  window->Visible = false;
  manager->AddChild(window, 0);
  window->SetVisible(true);
  shown_.push_back(window);
}

void SystemAlertPresenter::Answer(SystemAlertWindow* window, int index) {
  auto it = std::find(shown_.begin(), shown_.end(), window);
  if (it == shown_.end()) return;
  shown_.erase(it);
  window->SetVisible(false);
  if (MYUI::UIManager* manager = MYUI::UIManager::GetInstance()) {
    // Removed and released after the manager's update: the press that
    // brought us here is still on the stack.
    manager->QueueCommand(window, 0);
    // Hiding a modal popup also takes the modal hold from the one below;
    // the next alert must keep the touches.
    if (!shown_.empty()) manager->ShowModal(shown_.back());
  }
  NativeAlert::OnMsgBoxClick(index);
}

void SystemAlertPresenter::ShowLoadingIndicator() {
  spinner_.ViewDidLoad(960, 640, 64, 64);
  spinner_.StartAnimating();
}

void SystemAlertPresenter::HideLoadingIndicator() { spinner_.StopAnimating(); }

void SystemAlertPresenter::DrawSpinner(uint32_t nowMs) {
  if (!spinner_.IsAnimating()) return;
  SpriteRenderer* renderer = SpriteRenderer::GetInstance();
  if (renderer == nullptr) return;
  const std::string name = spinner_.CurrentPicture(nowMs);
  int index = 0;
  for (int i = 0; i < CustomActivityIndicatorController::kPictures; ++i)
    if (CustomActivityIndicatorController::PictureName(i) == name) index = i;
  ZRGL::Texture*& texture = pictures_[index];
  if (texture == nullptr) {
    texture = ZRGL::SourceTexture::CreateFromFile(lb::BundleDir() + "/" + name, 0, 0);
    if (texture == nullptr) return;
  }
  const SpinnerFrame& f = spinner_.Frame();
  SpriteModuleIns module(nullptr, 0, 0, 0, static_cast<uint16_t>(f.width), static_cast<uint16_t>(f.height));
  ZRGL::Transform t = ZRGL::Transform::Translation(static_cast<float>(f.x), static_cast<float>(f.y), 0);
  const uint32_t white = 0xFFFFFFFF;
  renderer->DrawModule(&module, &t, &white, MakeDrawFlags(0, 0, 0), texture, SpriteDrawOptions{});
}

void SystemAlertPresenter::Reset() {
  shown_.clear();
  spinner_.StopAnimating();
  for (ZRGL::Texture*& t : pictures_) {
    if (t) t->Release();
    t = nullptr;
  }
}

}  // namespace GamePlay
