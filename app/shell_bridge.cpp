/*
 * Forwards plain global functions to one replaceable ShellBridge object. Each forwarder goes
 * through Bridge(), which picks the installed object or a built-in default at the moment of the
 * call, so the two can be swapped while the program runs. The base-class bodies are that default:
 * they log and hand back a neutral value. Some forwarders settle their arguments first, answering
 * for platform 5 themselves or dealing with null text before a std::string is made from it.
 */
#include "app/shell_bridge.h"

#include "platform/gaps.h"

namespace {
// Not owned, and null while no bridge is installed.
ShellBridge* gBridge = nullptr;
ShellBridge& Bridge() {
  // Built on the first call rather than at program start, so a forwarder called from another
  // file's static initializer still finds a complete object.
  static ShellBridge defaults;
  return gBridge ? *gBridge : defaults;
}
}  // namespace

// These bodies also serve a subclass that overrides only some methods: whatever it leaves out logs
// its name and answers false, 0 or an empty string.
bool ShellBridge::AutoLogin() {
  lb::LogUnwired("ShellBridge::AutoLogin");
  return false;
}
void ShellBridge::LoginPlatform(int) { lb::LogUnwired("ShellBridge::LoginPlatform"); }
void ShellBridge::LogoutAll() { lb::LogUnwired("ShellBridge::LogoutAll"); }
std::string ShellBridge::GetSdkAppId(int) {
  lb::LogUnwired("ShellBridge::GetSdkAppId");
  return {};
}
void ShellBridge::ShotScreen() { lb::LogUnwired("ShellBridge::ShotScreen"); }
void ShellBridge::ShareWithPhoto(int, int) { lb::LogUnwired("ShellBridge::ShareWithPhoto"); }
void ShellBridge::ShareWithContent(int, int, const std::string&) { lb::LogUnwired("ShellBridge::ShareWithContent"); }
int ShellBridge::GetLoginPlatform() {
  lb::LogUnwired("ShellBridge::GetLoginPlatform");
  return 0;
}
bool ShellBridge::IsPlatformInstalled(int) {
  lb::LogUnwired("ShellBridge::IsPlatformInstalled");
  return false;
}
std::string ShellBridge::GetCurrentDateText() {
  lb::LogUnwired("ShellBridge::GetCurrentDateText");
  return {};
}
void ShellBridge::RefreshNatterToken() { lb::LogUnwired("ShellBridge::RefreshNatterToken"); }
void ShellBridge::OpenSdkUrl(const std::string&) { lb::LogUnwired("ShellBridge::OpenSdkUrl"); }
void ShellBridge::ShowSdkNotice(int, const std::string&) { lb::LogUnwired("ShellBridge::ShowSdkNotice"); }
void ShellBridge::ResetGuestId() { lb::LogUnwired("ShellBridge::ResetGuestId"); }
void ShellBridge::HideLogo() { lb::LogUnwired("ShellBridge::HideLogo"); }
void ShellBridge::ShowFrame() { lb::LogUnwired("ShellBridge::ShowFrame"); }
void ShellBridge::ShowNovice() { lb::LogUnwired("ShellBridge::ShowNovice"); }
void ShellBridge::PlayStartMovie() { lb::LogUnwired("ShellBridge::PlayStartMovie"); }
void ShellBridge::StopStartMovie() { lb::LogUnwired("ShellBridge::StopStartMovie"); }
void ShellBridge::ScheduleLocalNotification(int, const std::string&) {
  lb::LogUnwired("ShellBridge::ScheduleLocalNotification");
}
void ShellBridge::ClearLocalNotifications() { lb::LogUnwired("ShellBridge::ClearLocalNotifications"); }

// Only the pointer is kept, so the object must outlive its installation; install null or another
// bridge before destroying it. The change takes effect with the next forwarded call.
void SetShellBridge(ShellBridge* bridge) { gBridge = bridge; }

bool AutoLogin() { return Bridge().AutoLogin(); }
// The three logins share one virtual method, so an override can tell them apart only by the number
// passed here.
void LoginNatter() { Bridge().LoginPlatform(1); }
void LoginLumo() { Bridge().LoginPlatform(2); }
void LoginGuest() { Bridge().LoginPlatform(5); }
void LogoutAll() { Bridge().LogoutAll(); }
// Platform 5 is answered before Bridge() is reached, so an override is not asked and the default
// logs nothing.
std::string GetSdkAppId(int platform) { return platform == 5 ? std::string() : Bridge().GetSdkAppId(platform); }
void ShotScreen() { Bridge().ShotScreen(); }
void ShareWithPhoto(int shareId, int target) { Bridge().ShareWithPhoto(shareId, target); }
void ShareWithContent(int shareId, int target, const std::string& content) {
  Bridge().ShareWithContent(shareId, target, content);
}
int GetSdkLoginPlatform() { return Bridge().GetLoginPlatform(); }
// The && stops at platform 5, so the answer is false whatever the installed bridge would say.
bool IsPlatformInstalled(int platform) { return platform != 5 && Bridge().IsPlatformInstalled(platform); }
// Goes through the function above, not the bridge, so the rule for platform 5 holds here too.
bool IsPlatformAppInstalled(int platform) { return IsPlatformInstalled(platform); }
std::string GetCurrentDateText() { return Bridge().GetCurrentDateText(); }
void RefreshNatterToken() { Bridge().RefreshNatterToken(); }
void OpenSdkUrl(const char* url) {
  // A null address drops the call, while an empty one is still passed on.
  if (url != nullptr) Bridge().OpenSdkUrl(url);
}
// Building a std::string from a null pointer is undefined, so null becomes empty text; unlike
// OpenSdkUrl, the bridge is still called.
void ShowSdkNotice(int noticeType, const char* scene) { Bridge().ShowSdkNotice(noticeType, scene ? scene : ""); }
void LQResetGuestID() { Bridge().ResetGuestId(); }
void HideLogo() { Bridge().HideLogo(); }
void ShowFrame() { Bridge().ShowFrame(); }
void ShowNovice() { Bridge().ShowNovice(); }
void PlayStartMovie() { Bridge().PlayStartMovie(); }
void StopStartMovie() { Bridge().StopStartMovie(); }
void ScheduleLocalNotification(int seconds, const char* text) {
  // Null text becomes empty and the call still goes out; the seconds are passed on unchecked, zero
  // and negative values included.
  Bridge().ScheduleLocalNotification(seconds, text ? text : "");
}
void ClearLocalNotifications() { Bridge().ClearLocalNotifications(); }
