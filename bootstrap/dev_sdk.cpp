/*
 * Turns --dev-sdk text into calls on the game's SDK and runs them from the frame loop.
 * ParseDevSdkCall splits the text and checks it against the kCalls table; BeforeFrame later takes
 * a parsed call, looks its row up again by name and runs that row's function with the argument.
 * Rows with more to check or build have a function above the table, the simpler ones a lambda
 * inside it. The bool a row gives back goes to the log and does not stop the calls after it.
 */
#include "bootstrap/dev_sdk.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/game.h"
#include "core/stage_id.h"
#include "platform/captions.h"
#include "platform/log.h"
#include "platform/notif.h"
#include "platform/paths.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/lumo_interface.h"
#include "sdk/push/hv_push.h"
#include "sdk/social1/head_image_img.h"
#include "sdk/social1/karvane_oauth.h"

namespace GamePlay {
namespace {

// takesArgument says whether a colon must be there or must not; ParseDevSdkCall enforces it, so a
// row with false is run with an empty argument.
struct CallKind {
  const char* name;
  bool takesArgument;
  const char* help;
  // The facade's answer, as the log shows it.
  bool (*run)(const std::string& argument);
};

// The platform comes back as the return value; the record is filled and dropped. Every answer
// other than ePlatform_NR sends my-info and friends down the Lumo branch.
bool StoredNr() {
  LoginRet record;
  return LQPlatform::GetInstance()->LQGetLoginRecord(record) == ePlatform_NR;
}

// "TYPE:SCENE": the stored notices the game would get, logged by id.
bool NoticeData(const std::string& argument) {
  // The first colon splits, so a scene may hold colons itself: "2:main" gives type 2 and scene
  // "main".
  const size_t colon = argument.find(':');
  const std::string type = argument.substr(0, colon);
  // The size is tested before type[0] is read, which turns away ":x" and "12:x" and keeps type[0]
  // - '0' below within 0 to 2.
  if (colon == std::string::npos || type.size() != 1 || type[0] < '0' || type[0] > '2') {
    LB_LOG("lanebeat: --dev-sdk notice-data wants TYPE:SCENE, TYPE 0, 1 or 2");
    return false;
  }
  const std::string scene = argument.substr(colon + 1);
  const std::vector<NoticeInfo> notices = LQPlatform::GetInstance()->LQGetNoticeData(type[0] - '0', scene.c_str());
  std::string ids;
  for (const NoticeInfo& n : notices)
    ids += " " + DescribeIdForLog(n.msg_id) + "(type " + std::to_string(n.msg_type) + ", content " + std::to_string(n.content_type) +
           ", pictures " + std::to_string(n.picture.size()) + ")";
  LB_LOG("lanebeat: notice data type=%c: %zu notices%s", type[0], notices.size(), ids.c_str());
  // False here also means that nothing is stored for this type and scene, not just that the
  // argument was bad.
  return !notices.empty();
}

// "TYPE:SCENE": the stored notices put on the screen as the game's own
// call would (the game asks only for alerts).
bool ShowNotices(const std::string& argument) {
  const size_t colon = argument.find(':');
  const std::string type = argument.substr(0, colon);
  if (colon == std::string::npos || type.size() != 1 || type[0] < '0' || type[0] > '2') {
    LB_LOG("lanebeat: --dev-sdk show-notices wants TYPE:SCENE, TYPE 0, 1 or 2");
    return false;
  }
  const std::string scene = argument.substr(colon + 1);
  LQPlatform::GetInstance()->LQShowNotice(type[0] - '0', scene.c_str());
  // True says that the argument was good and the call was made, not that a notice came up.
  return true;
}

// "KIND": one of the SDK's own alerts over the current screen. Their
// blocks only say that they ran.
bool ShowAlert(const std::string& kind) {
  // Builds one block per button. The block keeps the bare pointer, so callers must pass string
  // literals, which live as long as the program.
  auto said = [](const char* which) {
    return [which] { LB_LOG("lanebeat: --dev-sdk show-alert: the %s block ran", which); };
  };
  // Asked before anything is built, so an alert already on the screen stays as it is.
  if (AHAlertView::alreadyPopover()) {
    LB_LOG("lanebeat: --dev-sdk show-alert: an alert is already up");
    return false;
  }
  std::shared_ptr<AHAlertView> alert;
  if (kind == "text") {
    alert = GameAlertView::initWithTxt("This is a message from the game; confirm it to go on.", "Tip", GameAlertView::CancelTitle(),
                                       said("cancel"), GameAlertView::ConfirmTitle(), said("confirm"));
  } else if (kind == "notice") {
    PushMessageDataModel model;
    model.msgID = "dev_notice";
    model.msgTitle = "Version update";
    model.msgContent = "A new version is out: three new songs, a daily challenge and several fixes. Thank you for playing!";
    alert = AnnouncementManager::getAlertViewWithStyle(0, AnnouncementManager::CancelTitle(), said("cancel"),
                                                       AnnouncementManager::ConfirmTitle(), said("confirm"), model);
  } else if (kind == "loading") {
    alert = AHAlertView::initWithTitle(lb::CaptionText(lb::Caption::kNotice), "");
    const lb::OverlayRect content = alert->contentView->frame;
    // The overlay becomes a child of the content view, hence 0, 0 and the content's size instead
    // of the content's own x and y.
    auto overlay = std::make_shared<CustomizeLoadingView>(lb::OverlayRect{0, 0, content.width, content.height}, 0);
    overlay->needRefresh = [] { LB_LOG("lanebeat: --dev-sdk show-alert: retry tapped; no page loads here"); };
    overlay->showRefresh();
    alert->contentView->AddSubview(overlay);
    alert->setCancelButtonTitle(lb::CaptionText(lb::Caption::kClose), said("cancel"));
    alert->cancelButton->picture = AnnouncementManager::getPathByStyle(0, "alert_button_cancel.png").value_or("");
    alert->cancelButton->titleSize = 15;
    // A quarter in and half as wide centres the single button: an alert 400 wide gives x 100 and
    // width 200.
    alert->layoutButtonsWithinRect({alert->frame.width / 4, alert->bottomView->frame.y + 5, alert->frame.width / 2, 30});
  } else {
    LB_LOG("lanebeat: --dev-sdk show-alert wants KIND: text, notice or loading");
    return false;
  }
  // The text and notice branches hand their result on untested; a null one stops here, before
  // show() would go through it.
  if (!alert) {
    LB_LOG("lanebeat: --dev-sdk show-alert:%s has no layout", kind.c_str());
    return false;
  }
  alert->show();
  // Compared with the view that is up now, so true means this very alert and not another one.
  return AHAlertView::getPopedView() == alert.get();
}

// "SECONDS:TEXT": what the game's local notifications go through.
bool LocalNote(const std::string& argument) {
  const size_t colon = argument.find(':');
  char* end = nullptr;
  const long seconds = std::strtol(argument.c_str(), &end, 10);
  // strtol must stop exactly at the colon: "10:hi" passes, "10s:hi" does not. A number too big for
  // long comes back as LONG_MAX and fails the upper limit. The npos test stands first, so the
  // pointer sum is not formed without a colon.
  if (colon == std::string::npos || end != argument.c_str() + colon || seconds < 0 || seconds > 86400) {
    LB_LOG("lanebeat: --dev-sdk local-note wants SECONDS:TEXT, SECONDS 0 to 86400");
    return false;
  }
  // The delay becomes an absolute time in seconds: 10 asked for at clock 1000 is scheduled for
  // 1010.
  HVPush::localNotification(static_cast<int64_t>(std::time(nullptr)) + seconds, argument.substr(colon + 1), -1, "",
                            "");
  return true;
}

// "FILE": the Lumo head-picture screen with that PNG or JPEG picture, as
// the SDK's own call would open it for a player logged in with Lumo.
bool LumoHeadpic(const std::string& file) {
  constexpr size_t kMaxFileBytes = 32u << 20;
  std::vector<uint8_t> bytes;
  if (!lb::ReadWholeFile(file, &bytes, kMaxFileBytes)) {
    LB_LOG("lanebeat: --dev-sdk lumo-headpic: %s cannot be read (or is over %zu bytes)", file.c_str(), kMaxFileBytes);
    return false;
  }
  // The cast gives null for a missing instance and for one of another type alike, so the single
  // test of login below covers both, as well as a Lumo interface without a login object.
  auto* lumo = dynamic_cast<LumoInterface*>(LQInterfaceImpl::getLoginInstance(2));
  KarvaneOAuth* login = lumo != nullptr ? lumo->LoginObject() : nullptr;
  if (login == nullptr) {
    LB_LOG("lanebeat: --dev-sdk lumo-headpic: no Lumo login");
    return false;
  }
  // A file that is no picture goes on as none: the SDK answers that itself.
  KarvaneHeadpic request{Img::PictureOf(bytes), file.substr(file.find_last_of('/') + 1)};
  // The request carries the file name without its folders: "/tmp/a.png" becomes "a.png". With no
  // slash, npos + 1 wraps to 0 and the whole name is kept.
  return login->setUserHeadpic(request);
}

// The order here is the order of the usage text. run is a plain function pointer, so a row can
// hold a function or a lambda without captures, but not one that captures.
const CallKind kCalls[] = {
    {"feedback", true, "feedback:TEXT   send TEXT as the player's feedback",
     [](const std::string& text) { return LQPlatform::GetInstance()->LQFeedback(text.c_str()); }},
    {"set-location", false, "set-location    locate the device, report and store its position",
     [](const std::string&) { return LQPlatform::GetInstance()->LQSetLocation(); }},
    {"nearby", false, "nearby          locate the device and ask for the players near it",
     [](const std::string&) { return LQPlatform::GetInstance()->LQGetNearbyPersonInfo(); }},
    {"clear-location", false, "clear-location  remove the player's stored position",
     [](const std::string&) { return LQPlatform::GetInstance()->LQClearLocation(); }},
    {"my-info", false, "my-info         ask for the player's own profile (NR or Lumo, by the login)",
     [](const std::string&) {
       return StoredNr() ? LQPlatform::GetInstance()->LQRequestNRMyInfo()
                         : LQPlatform::GetInstance()->LQRequestLumoMyInfo();
     }},
    {"notice-data", true, "notice-data:TYPE:SCENE  log the stored notices of TYPE (0 alerts, 1 banners, 2 both) and SCENE",
     &NoticeData},
    {"show-notices", true, "show-notices:TYPE:SCENE  show the stored notices of TYPE (0 alerts, 1 banners, 2 both) and SCENE",
     &ShowNotices},
    {"show-alert", true, "show-alert:KIND  show one of the SDK's own alerts: text, notice or loading (failed)",
     &ShowAlert},
    {"friends", false, "friends         ask for the player's game friends (NR or Lumo, by the login)",
     [](const std::string&) {
       return StoredNr() ? LQPlatform::GetInstance()->LQRequestNRGameFriendsInfo()
                         : LQPlatform::GetInstance()->LQRequestLumoGameFriendsInfo();
     }},
    {"show-ad", false, "show-ad         show the stored pause advertisements",
     [](const std::string&) {
       LQPlatform::GetInstance()->LQShowAD();
       // Read from the screen after the call: any alert that is up at this moment counts as true.
       return AHAlertView::getPopedView() != nullptr;
     }},
    {"open-page", true, "open-page:URL   open URL in the SDK's page window",
     [](const std::string& url) {
       LQPlatform::GetInstance()->LQOpenUrl(url.c_str());
       return true;
     }},
    // No push service reaches this machine: the payload is handed over as
    // the system would hand over a remote notification.
    {"push-payload", true, "push-payload:JSON  a remote notification with this payload arrives",
     [](const std::string& payload) { return lb::Notif::Inject(payload); }},
    {"local-note", true, "local-note:SECONDS:TEXT  schedule a local notification as the game does", &LocalNote},
    {"lumo-headpic", true, "lumo-headpic:FILE  open the Lumo head-picture screen with FILE (PNG or JPEG)", &LumoHeadpic},
};

// The pointer leads into the static table, so it stays good for the whole run.
const CallKind* Find(const std::string& name) {
  for (const CallKind& c : kCalls)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

bool ParseDevSdkCall(const std::string& text, DevSdkCall* call, std::string* why) {
  const size_t colon = text.find(':');
  // Later colons stay in the argument: "local-note:5:hello" gives "local-note" and "5:hello",
  // which LocalNote splits again.
  DevSdkCall parsed{text.substr(0, colon), colon == std::string::npos ? std::string() : text.substr(colon + 1)};
  const CallKind* kind = Find(parsed.name);
  if (kind == nullptr) {
    *why = "unknown call '" + parsed.name + "'";
    return false;
  }
  // The colon is what counts, not the length of the argument: "feedback:" passes with an empty
  // text, while "set-location:" is refused below for its bare colon.
  if (kind->takesArgument && colon == std::string::npos) {
    *why = parsed.name + " wants " + parsed.name + ":ARGUMENT";
    return false;
  }
  if (!kind->takesArgument && colon != std::string::npos) {
    *why = parsed.name + " takes no argument";
    return false;
  }
  *call = std::move(parsed);
  return true;
}

std::string DevSdkUsage() {
  std::string text;
  for (const CallKind& c : kCalls) text += std::string("                       ") + c.help + "\n";
  return text;
}

void DevSdk::BeforeFrame() {
  if (Done()) return;
  // Remembered once seen, because a call may lead away from the main page and the remaining ones
  // must still get their turn.
  if (!mainPageSeen_) {
    if (game_.GetCurrentStageId() != StageId::kMainPage) return;
    mainPageSeen_ = true;
  }
  // next_ moves on before the call runs, so a call that answers false is not tried again. The
  // result of Find is used untested: calls_ must hold names that ParseDevSdkCall accepted.
  const DevSdkCall& call = calls_[next_++];
  const bool answer = Find(call.name)->run(call.argument);
  // The argument may be the player's text: its length only.
  LB_LOG("lanebeat: --dev-sdk %s (%zu bytes) -> %s", call.name.c_str(), call.argument.size(),
         answer ? "true" : "false");
}

}  // namespace GamePlay
