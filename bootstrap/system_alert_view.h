// How alerts and the loading spinner look: each alert is a modal game
// popup from "Tap/SystemAlert.uilayout", kept in front of every screen and
// across stage changes, the newest on top; the spinner is drawn over the
// whole UI while the loading count is up. Headless runs draw them the
// same way, so automation presses their buttons like a player.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "platform/activity_indicator.h"
#include "ui/window.h"

namespace ZRGL {
class Texture;
}

namespace GamePlay {

class SystemAlertWindow : public MYUI::PopupWindow {
 public:
  static constexpr const char* kLayout = "Tap/SystemAlert.uilayout";

  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* lblMessage = nullptr;
  MYUI::Button* btnConfirm = nullptr;
  MYUI::Button* btnCancel = nullptr;

  void OnLoaded() override;
  void OnButtonClick(MYUI::UIEventArgs* args) override;
  // Texts and button layout; buttons as AlertPresenter::ShowAlert has them.
  void Fill(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);

 private:
  bool single_ = true;  // one button: btnConfirm alone, answering 0
};

class SystemAlertPresenter : public AlertPresenter {
 public:
  static SystemAlertPresenter* GetInstance();

  void ShowAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons) override;
  void ShowLoadingIndicator() override;
  void HideLoadingIndicator() override;

  // After the UI: the spinner, when it is up.
  void DrawSpinner(uint32_t nowMs);

  // The window pressed its button `index`: it goes, the answer is given,
  // and the alert below it (if any) takes the touches.
  void Answer(SystemAlertWindow* window, int index);

  // The alert windows on screen, oldest first.
  const std::vector<SystemAlertWindow*>& Shown() const { return shown_; }
  const CustomActivityIndicatorController& Spinner() const { return spinner_; }
  // Forgets the windows (their UI manager is gone) and the spinner's
  // textures (their GL context is gone).
  void Reset();

 private:
  SystemAlertPresenter() = default;

  std::vector<SystemAlertWindow*> shown_;
  uint32_t nextGroup_ = 0;
  CustomActivityIndicatorController spinner_;
  std::array<ZRGL::Texture*, CustomActivityIndicatorController::kPictures> pictures_{};
};

}  // namespace GamePlay
