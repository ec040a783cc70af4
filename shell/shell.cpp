#include "shell/shell.h"

#include <ctime>
#include <optional>
#include <vector>

#include "app/game.h"
#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "platform/app_info.h"
#include "platform/frame_driver.h"
#include "platform/glview.h"
#include "platform/late_start.h"
#include "platform/launch_picture.h"
#include "platform/log.h"
#include "platform/notif.h"
#include "platform/paths.h"
#include "platform/remote_notifications.h"
#include "platform/timers.h"
#include "screens/kit/screen_kit.h"
#include "screens/login/logo_ui.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/lq_platform.h"
#include "sdk/push/hv_push.h"
#include "sdk/social1/lumo_api.h"
#include "shell/my_lq.h"
#include "shell/sdk_overlay.h"
#include "shell/shell_action_router.h"
#include "social/share_log.h"
#include "ui/ui_manager.h"

namespace shell {

namespace {
bool gLogoShown = false;
int gDevInstalledPlatform = 0;
MYUI::Window* gMovie = nullptr;  // the logo window, kept for the process

// Shares on the platform of --dev-platform: no social app exists on this
// machine, so the share is written where a person can look at it and the
// platform's answer comes with the next frame, as a real app's would come
// later.
struct DevAnswer {
  int platform;
  int flag;
  unsigned pump;  // the pump it was queued in; delivered by a later one
};
// What the SDK answers a share that did not go out.
constexpr int kDevShareFailed = -1;
std::vector<DevAnswer> gDevAnswers;
unsigned gDevPumps = 0;
int gDevShots = 0;

// A stand-in of the platform's app (--dev-apps) takes shares as the real
// app would, through the SDK.
bool PlatformAppRuns(int platform) { return platform == GamePlay::kPlatformLumo && LumoApi::isLumoInstalled(); }

bool OnDevPlatform() {
  return gDevInstalledPlatform != 0 && GamePlay::GetLoginPlatform() == gDevInstalledPlatform &&
         !PlatformAppRuns(gDevInstalledPlatform);
}

const char* TargetName(int target) { return target == 0 ? "session" : "zone"; }

void QueueDevAnswer(int platform, int flag) { gDevAnswers.push_back({platform, flag, gDevPumps}); }

void DevShareWithPhoto(int shareId, int target) {
  const int platform = gDevInstalledPlatform;
  MyLQ* glue = MyLQ::Instance();
  std::optional<lb::FrameImage> image = glue->m_ImgScreenShot ? glue->m_ImgScreenShot : glue->ShotScreen();
  if (!image) {
    LB_LOG("share: %d to %s on platform %d: no screenshot could be read; not shared", shareId, TargetName(target),
           platform);
    QueueDevAnswer(platform, kDevShareFailed);
    return;
  }
  const std::string dir = GetCachesPath() + "/shares";
  const std::string path = dir + "/share-" + std::to_string(shareId) + "-" + TargetName(target) + "-" +
                           std::to_string(++gDevShots) + ".png";
  if (!lb::MakeDirs(dir) || !lb::WritePng(path, *image)) {
    LB_LOG("share: %d to %s on platform %d: %s could not be written; not shared", shareId, TargetName(target),
           platform, path.c_str());
    QueueDevAnswer(platform, kDevShareFailed);
    return;
  }
  LB_LOG("share: %d to %s on platform %d: %s", shareId, TargetName(target), platform, path.c_str());
  QueueDevAnswer(platform, eFlag_Succ);
}

void DevShareWithContent(int shareId, int target, const std::string& content) {
  const int platform = gDevInstalledPlatform;
  ShareLog* log = ShareLog::GetInstance();
  LB_LOG("share: %d text to %s on platform %d: key %s, link %s, text %s", shareId, TargetName(target), platform,
         log->GetMessageKey(shareId).c_str(), log->BuildInviteLink(shareId).c_str(), content.c_str());
  QueueDevAnswer(platform, eFlag_Succ);
}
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
void ShellServices::ShareWithPhoto(int shareId, int target) {
  if (OnDevPlatform()) return DevShareWithPhoto(shareId, target);
  MyLQ::Instance()->ShareWithPhoto(shareId, target == 0);
}
void ShellServices::ShareWithContent(int shareId, int target, const std::string& content) {
  if (OnDevPlatform()) return DevShareWithContent(shareId, target, content);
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
void DeliverDevShareAnswers() {
  const unsigned pump = gDevPumps++;
  std::vector<DevAnswer> due;
  for (auto it = gDevAnswers.begin(); it != gDevAnswers.end();) {
    if (it->pump < pump) {
      due.push_back(*it);
      it = gDevAnswers.erase(it);
    } else {
      ++it;
    }
  }
  for (const DevAnswer& a : due) {
    ShareRet ret;
    ret.platform = a.platform;
    ret.flag = a.flag;
    if (MyLQObserver* observer = MyLQ::Instance()->m_Observer)
      observer->OnShareNotify(ret);
    else
      ShareLog::GetInstance()->OnShareResult(a.flag);
  }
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
  EnsurePushStarted();
  HVPush::localNotification(static_cast<int64_t>(std::time(nullptr)) + seconds, text, -1, "", "");
}
void ShellServices::ClearLocalNotifications() { HVPush::clearLocalNotifications(); }

namespace {
// Tracks the stage from the changes themselves: the one being left is the
// one the last change went to.
class NoticeScope : public EventManagerHandler {
 public:
  void OnEventParam(int eventId, int next) override {
    if (eventId != GameEvent::kStageChanging) return;
    const int leaving = current_;
    current_ = next;
    SetShownScreen(next);
    if (leaving != GamePlay::StageId::kMainPage || next == leaving) return;
    LetNoticesGo();
    // A list asked for on the main page may still be on its way to the
    // screen (it comes a frame later): it goes too.
    lb::Timers::Main().After(0, [] { LetNoticesGo(); });
  }

  // The main page's notices stay with it: the waiting ones are let go and
  // an open one closes, with no next one after it.
  static void LetNoticesGo() {
    AnnouncementManager* notices = AnnouncementManager::sharedInstance();
    if (!notices->popItemList().empty())
      LB_LOG("shell: %zu waiting notices let go on leaving the main page", notices->popItemList().size());
    notices->dropWaitingAlerts();
    std::shared_ptr<AnnouncementAlertView> open = notices->alertView();
    if (open && AHAlertView::getPopedView() == open.get()) {
      LB_LOG("shell: the open notice closes with the main page");
      notices->noShowNextAlertView();
      open->dismissWithStyle(AHAlertView::kDismissNow);
    }
  }

 private:
  int current_ = 0;
};
}  // namespace

void InstallNoticeScope() {
  SetBannerScreen(GamePlay::StageId::kMainPage);
  static NoticeScope* scope = [] {
    auto* s = new NoticeScope();
    EventManager::GetInstance()->AddHandler(s);
    return s;
  }();
  (void)scope;
}

void Install() {
  static ShellServices services;
  static GamePlay::ShellActionRouter router;
  SetShellBridge(&services);
  GamePlay::ActionRouter::SetInstance(&router);
  InstallSdkOverlay();
  InstallNoticeScope();
}

std::string PushAppKeyFor(const std::string& bundleId) {
  if (std::optional<std::string> key = lb::AppInfo::String("PushAppKey")) return *key;
  if (bundleId == "com.foxglove.corvetta") return "QM4R7ZKW2PEH";
  if (bundleId == "com.karvane.game.cadenzo") return "HX9TB3MV6RQA";
  return std::string();
}

namespace {
void StartPush();
}  // namespace

void LaunchSteps(const std::string& appPath, const std::function<void()>& present) {
  LB_LOG("application path = %s", appPath.c_str());
  ::ShowFrame();
  // The launch picture as it is drawn (Default.rgba, made from Default.png
  // at build time) spares the first frame its decoding; a bundle without
  // it shows the PNG.
  if (lb::DrawRawCentred(lb::BundleDir() + "/Default.rgba") || lb::DrawPngCentred(lb::BundleDir() + "/Default.png")) {
    if (present) present();
    gLogoShown = true;
  }
  // The push SDK (its store and its registration) and the game SDK (its
  // device report, which loads the HTTP library, its database, the
  // analytics) start after the first frame, unless the game uses them
  // first. The end of the process waits for their queued writes.
  lb::LateStart::Main().Add("push SDK", [] { EnsurePushStarted(); });
  lb::LateStart::Main().Add("game SDK", [] { MyLQ::Instance(); });
}

void EnsurePushStarted() {
  static bool started = false;
  if (started) return;
  started = true;
  const int64_t from = lb::MonotonicMicros();
  StartPush();
  LB_LOG("HVPush: the push SDK started in %lld ms", static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
}

namespace {

void StartPush() {
  const std::string bundleId = lb::AppInfo::StringOr("CFBundleIdentifier", "");
  const std::string appKey = PushAppKeyFor(bundleId);
  if (!appKey.empty()) {
    const long long accessId = lb::AppInfo::Integer("PushAccessId").value_or(0);
    HVPush::startApp(static_cast<uint32_t>(accessId), appKey);
  }
  // The system's answers: the device token (registered twice, the second
  // time with blocks that log the outcome), payloads that arrive, and
  // local notifications that fall due in front, shown as a message box.
  lb::RemoteNotifications::SetTokenHandler([](const std::vector<uint8_t>& deviceToken) {
    HVPush::registerDevice(deviceToken);
    HVPush::registerDevice(
        deviceToken, [] { LB_LOG("[HVPush]registerDevice's successBlock"); },
        [] { LB_LOG("[HVPush]registerDevice's errorBlock"); });
  });
  lb::Notif::SetReceiver([](const std::string& payload) { HVPush::handleReceiveNotification(payload); });
  lb::Notif::SetPresenter([](const std::string& title, const std::string& message, const std::string& button) {
    NativeAlert::ShowMessage(title, message, button);
  });
  lb::Notif::StartTicking();
  HVPush::initForReregister([] {
    if (!HVPush::isUnRegisterStatus()) lb::RemoteNotifications::Register(7);
  });
  HVPush::handleLaunching({}, [] { LB_LOG("[HVPush]handleLaunching's successBlock"); },
                         [] { LB_LOG("[HVPush]handleLaunching's errorBlock"); });
}

}  // namespace

}  // namespace shell
