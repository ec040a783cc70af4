// The login screen: the guest login, the first social platform (Lumo,
// platform 2) and the second (Natter, platform 1, only when its app is
// installed), each greyed out while the front login control locks it; a
// waiting text in place of the buttons while a login runs; a two-phase
// intro; the version and copyright; the event panel with the banner.
//
// [SECTION] index: LoginUI (layout class, 32 controls) | LoginUIImpl:
// entry state and tick, buttons and waiting text, intro, platform panels
// and locks, touches, version, banner and event panel
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/down_result_handler.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

// Layout class of "Tap/Login.uilayout".
class LoginUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* pnlLoginButton = nullptr;
  MYUI::Panel* PanelGuest = nullptr;
  MYUI::Button* BtnGuestMask = nullptr;
  MYUI::Picture* PictureGuest = nullptr;
  MYUI::Panel* PanelLumo = nullptr;
  MYUI::Picture* PicLumoIconGray = nullptr;
  MYUI::Picture* PicLumoButtonHighlight = nullptr;
  MYUI::Picture* PicLumoText = nullptr;
  MYUI::Picture* PicLumoIcon = nullptr;
  MYUI::Button* BtnLumoLogin = nullptr;
  MYUI::Button* BtnLumoLoginMask = nullptr;
  MYUI::Panel* PanelNatter = nullptr;
  MYUI::Picture* PicPalaverIconGray = nullptr;
  MYUI::Picture* PicPalaverButtonHighlight = nullptr;
  MYUI::Picture* PicPalaverText = nullptr;
  MYUI::Picture* PicPalaverIcon = nullptr;
  MYUI::Button* BtnPalaverLogin = nullptr;
  MYUI::Button* BtnPalaverLoginMask = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* LabelCopyRight = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* ButtonRace = nullptr;
  MYUI::Button* Button38 = nullptr;
  MYUI::Button* Button39 = nullptr;
  MYUI::Picture* Picture39 = nullptr;
  MYUI::Picture* Picture311 = nullptr;
  MYUI::Picture* Picture38 = nullptr;
  MYUI::Picture* Picture310 = nullptr;
  MYUI::Picture* Picture37 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture2 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<LoginUI>> Bindings();
  static MYUI::Window* Create();
};

class LoginUIImpl : public LoginUI, public GamePlay::DownResultHandler {
 public:
  static constexpr int32_t kWaitingStepMs = 1000;
  static constexpr int32_t kLumoPanelX = 657;   // three panels side by side
  static constexpr int32_t kGuestPanelX = 30;

  static LoginUIImpl* Create();
  LoginUIImpl();

  // [SECTION] Entry state and tick
  void Reset();
  void Tick();
  // The buttons while no login runs, the waiting text while one does.
  void ShowLoginButtons(bool show);
  // Mode 1: the next waiting text once 1,000 ms have passed; other modes
  // start the cycle again.
  void AnimateWaitingText(int32_t mode);
  void ResetTimers();

  // [SECTION] Intro
  void StartIntro();
  void SwitchIntro();

  // [SECTION] Platform panels and locks
  void LayoutPlatformPanels(bool secondInstalled);
  void RefreshLoginButtons();

  // [SECTION] Version, banner and event panel
  void ShowVersion();
  // The second number of a refused login answer goes into the version text.
  void SetVersionText(int32_t first, int32_t second);
  void ShowBanner(const std::string& fileName);
  void HideEventPanel();
  enum EventPanelState { kAfterEntry, kExpanded, kCollapsed };
  void SetEventPanelState(EventPanelState state);

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // Every result of a download takes the loading indicator down.
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  int32_t WaitingIndex() const { return waitingIndex_; }

 private:
  std::string VersionText() const;
  int32_t waitingIndex_ = 0;
  uint32_t lastStep_ = 0;
};
