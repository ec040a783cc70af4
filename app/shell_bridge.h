// The plain bridge functions through which every layer reaches the shell:
// the game SDK's glue (logins, shares, the platform asked about), the
// launch views and the local notifications.
//
// They are declared here, below every caller, and implemented by the top
// library shell/, which installs its ShellBridge at start-up as bootstrap
// installs the game object's services. Until one is installed (tests of the
// lower layers) each call logs once that it is not wired and answers
// nothing.
#pragma once

#include <string>

class ShellBridge {
 public:
  virtual ~ShellBridge() = default;

  virtual bool AutoLogin();
  // 1 NR, 2 Lumo, 5 guest.
  virtual void LoginPlatform(int platform);
  virtual void LogoutAll();
  virtual std::string GetSdkAppId(int platform);
  virtual void ShotScreen();
  virtual void ShareWithPhoto(int shareId, int target);
  virtual void ShareWithContent(int shareId, int target, const std::string& content);
  virtual int GetLoginPlatform();
  virtual bool IsPlatformInstalled(int platform);
  virtual std::string GetCurrentDateText();
  virtual void RefreshNatterToken();
  virtual void OpenSdkUrl(const std::string& url);
  virtual void ShowSdkNotice(int noticeType, const std::string& scene);
  virtual void ResetGuestId();

  virtual void HideLogo();
  virtual void ShowFrame();
  virtual void ShowNovice();
  virtual void PlayStartMovie();
  virtual void StopStartMovie();
  virtual void ScheduleLocalNotification(int seconds, const std::string& text);
  virtual void ClearLocalNotifications();
};

// The bridge stays owned by the caller; null goes back to the defaults.
void SetShellBridge(ShellBridge* bridge);

bool AutoLogin();
void LoginNatter();
void LoginLumo();
void LoginGuest();
// Logs the game object out, returns to the login stage and logs the SDK out.
void LogoutAll();
// Empty for the guest platform (5).
std::string GetSdkAppId(int platform);
void ShotScreen();
// Target 0: to a friend; otherwise to everyone.
void ShareWithPhoto(int shareId, int target);
void ShareWithContent(int shareId, int target, const std::string& content);
// The platform the SDK glue reports (the stored login's). The game asks
// GamePlay::GetLoginPlatform (core/login_platform.h), which prefers the game
// object's platform and reaches this one through the game's services.
int GetSdkLoginPlatform();
// False for the guest platform (5).
bool IsPlatformInstalled(int platform);
bool IsPlatformAppInstalled(int platform);
// The local date and hour, "yyyy-MM-dd HH".
std::string GetCurrentDateText();
void RefreshNatterToken();
// The SDK's web view on an http or https address.
void OpenSdkUrl(const char* url);
void ShowSdkNotice(int noticeType, const char* scene);
// Forgets the stored guest account.
void LQResetGuestID();

void HideLogo();
void ShowFrame();
void ShowNovice();
void PlayStartMovie();
void StopStartMovie();
void ScheduleLocalNotification(int seconds, const char* text);
void ClearLocalNotifications();
