// The shell: the bridges every layer calls (app/shell_bridge.h) and the
// action router, implemented over the glue object MyLQ and installed at
// start-up; and the launch steps the application runs before the game
// object is made.
#pragma once

#include <functional>
#include <string>

#include "app/shell_bridge.h"

namespace shell {

class ShellServices : public ShellBridge {
 public:
  bool AutoLogin() override;
  void LoginPlatform(int platform) override;
  void LogoutAll() override;
  std::string GetSdkAppId(int platform) override;
  void ShotScreen() override;
  void ShareWithPhoto(int shareId, int target) override;
  void ShareWithContent(int shareId, int target, const std::string& content) override;
  int GetLoginPlatform() override;
  bool IsPlatformInstalled(int platform) override;
  std::string GetCurrentDateText() override;
  void RefreshNatterToken() override;
  void OpenSdkUrl(const std::string& url) override;
  void ShowSdkNotice(int noticeType, const std::string& scene) override;
  void ResetGuestId() override;
  void HideLogo() override;
  void ShowFrame() override;
  void ShowNovice() override;
  void PlayStartMovie() override;
  void StopStartMovie() override;
  void ScheduleLocalNotification(int seconds, const std::string& text) override;
  void ClearLocalNotifications() override;
};

// Installs the bridges and the router; the same objects every time.
void Install();
// The SDK's notices are asked for by the main page; those still waiting
// behind an open one when the player leaves it are let go, so that none
// comes up over a later screen at the next dismissal. Installed by
// Install(); once however often called.
void InstallNoticeScope();

// The platform (1 or 2) whose app counts as installed whatever the SDK
// finds (lanebeat --dev-platform); 0: none.
void SetDevInstalledPlatform(int platform);
// Once per frame: the answers of the shares made on that platform, each a
// frame after its share.
void DeliverDevShareAnswers();

// The push service's application key for a bundle identifier: the
// information file's "PushAppKey", else the key that identifier ships
// with; empty for an identifier the push service does not know.
std::string PushAppKeyFor(const std::string& bundleId);

// The launch steps before the game object exists: the application path
// line, the decorative frame, the launch logo ("Default.png", drawn and
// shown through `present` until the first frame of the game); the push
// service and the game SDK wait for the frames after the first. The caller
// then launches the lifecycle.
void LaunchSteps(const std::string& appPath, const std::function<void()>& present);
// Starts the push service once (its late step, or its first use), logged
// with its cost.
void EnsurePushStarted();

}  // namespace shell
