#include "shell/shell.h"

#include <ctime>

#include "app/game.h"
#include "app/game_services.h"
#include "app/stage_id.h"
#include "platform/app_info.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "ui/ui_manager.h"
#include "screens/kit/screen_kit.h"
#include "screens/login/logo_ui.h"
#include "sdk/game/lq_platform.h"
#include "sdk/push/hv_push.h"
#include "shell/my_lq.h"
#include "shell/shell_action_router.h"

namespace shell {

namespace {
bool gLogoShown = false;
int gDevInstalledPlatform = 0;
MYUI::Window* gMovie = nullptr;  // the logo window, kept for the process
}  // namespace

bool ShellServices::AutoLogin() { return MyLQ::Instance()->AutoLogin(); }
void ShellServices::LoginPlatform(int platform) { MyLQ::Instance()->LQLoginPlatform(platform); }
void ShellServices::LogoutAll() {
  if (gGame) {
    gGame->Logout();
    gGame->ChangeStage(GamePlay::StageId::kLogin);
  }
  MyLQ::Instance()->Logout();
}
std::string ShellServices::GetSdkAppId(int platform) { return MyLQ::Instance()->GetAppID(platform); }
void ShellServices::ShotScreen() { MyLQ::Instance()->GetShotScreen(); }
void ShellServices::ShareWithPhoto(int shareId, int target) { MyLQ::Instance()->ShareWithPhoto(shareId, target == 0); }
void ShellServices::ShareWithContent(int shareId, int target, const std::string& content) {
  MyLQ::Instance()->ShareWithContent(shareId, target == 0, content);
}
int ShellServices::GetLoginPlatform() {
  if (gGame && gGame->loginPlatform != 0) return gGame->loginPlatform;
  return MyLQ::Instance()->GetLoginPlat();
}
bool ShellServices::IsPlatformInstalled(int platform) {
  if (platform != 0 && platform == gDevInstalledPlatform) return true;
  return MyLQ::Instance()->IsPlatformInstalled(platform);
}

void SetDevInstalledPlatform(int platform) {
  gDevInstalledPlatform = platform;
  if (platform != 0) LB_LOG("shell: the app of platform %d counts as installed", platform);
}
std::string ShellServices::GetCurrentDateText() { return MyLQ::Instance()->GetCurrDate(); }
void ShellServices::RefreshNatterToken() { MyLQ::Instance()->RefreshNRToken(); }
void ShellServices::OpenSdkUrl(const std::string& url) { LQPlatform::GetInstance()->LQOpenUrl(url.c_str()); }
void ShellServices::ShowSdkNotice(int noticeType, const std::string& scene) {
  LQPlatform::GetInstance()->LQShowNotice(noticeType, scene.c_str());
}
void ShellServices::ResetGuestId() { LQPlatform::GetInstance()->LQResetGuestID(); }

// The logo was drawn once before the game; the game's first frame has now
// drawn over it.
void ShellServices::HideLogo() {
  if (!gLogoShown) return;
  gLogoShown = false;
  LB_LOG("hideLogo");
}
// The desktop window is the game area itself: no frame around it.
void ShellServices::ShowFrame() {}
void ShellServices::ShowNovice() {
  if (gGame) gGame->Services().ShowNovice();
}
// The start-up movie is the logo screen here: shown while the start-up
// stage runs, hidden when it leaves.
void ShellServices::PlayStartMovie() {
  if (MYUI::UIManager::GetInstance() == nullptr) {
    LB_LOG("PlayStartMovie: no UI to show the logo on");
    return;
  }
  static const int32_t forget = MYUI::AddControlDestroyedListener([](MYUI::Control* c) {
    if (c == gMovie) gMovie = nullptr;
  });
  (void)forget;
  ScreenKit::EnterScreen(gMovie, &LogoUI::Create);
}
void ShellServices::StopStartMovie() { ScreenKit::LeaveScreen(gMovie); }
void ShellServices::ScheduleLocalNotification(int seconds, const std::string& text) {
  HVPush::localNotification(static_cast<int64_t>(std::time(nullptr)) + seconds, text, -1, "", "");
}
void ShellServices::ClearLocalNotifications() { HVPush::clearLocalNotifications(); }

void Install() {
  static ShellServices services;
  static GamePlay::ShellActionRouter router;
  SetShellBridge(&services);
  GamePlay::ActionRouter::SetInstance(&router);
}

std::string PushAppKeyFor(const std::string& bundleId) {
  if (std::optional<std::string> key = lb::AppInfo::String("PushAppKey")) return *key;
  if (bundleId == "com.foxglove.corvetta") return "QM4R7ZKW2PEH";
  if (bundleId == "com.karvane.game.cadenzo") return "HX9TB3MV6RQA";
  return std::string();
}

void LaunchSteps(const std::string& appPath, const std::function<void()>& present) {
  LB_LOG("application path = %s", appPath.c_str());
  ::ShowFrame();
  lb::FrameImage logo;
  if (lb::ReadPng(lb::BundleDir() + "/Default.png", &logo)) {
    lb::DrawImageCentred(logo);
    if (present) present();
    gLogoShown = true;
  }
  const std::string bundleId = lb::AppInfo::StringOr("CFBundleIdentifier", "");
  const std::string appKey = PushAppKeyFor(bundleId);
  if (!appKey.empty()) {
    const long long accessId = lb::AppInfo::Integer("PushAccessId").value_or(0);
    HVPush::startApp(static_cast<uint32_t>(accessId), appKey);
  }
  HVPush::initForReregister([] {
    if (!HVPush::isUnRegisterStatus()) LB_LOG("registerPushForIOS8: no remote notifications on this system");
  });
  HVPush::handleLaunching({}, [] { LB_LOG("[HVPush]handleLaunching's successBlock"); },
                         [] { LB_LOG("[HVPush]handleLaunching's errorBlock"); });
}

}  // namespace shell
