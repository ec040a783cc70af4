/*
 * Gives the game one object for login, sharing, notices, pages and analytics, and hands the work
 * to the adapters, the server client and the managers. GetInstance builds it on first use, and
 * Create restores the platform and starts the crash and analytics services. Login results reach
 * the game through the observer, not as return values. State is split between a few members and
 * the defaults, where URL handling also leaves wake-ups and logins that LQSetObserver and
 * LQLoginWithUrlInfo pick up. Notices and page windows are put off to a main-thread timer.
 */
#include "sdk/game/lq_platform.h"

#include <unistd.h>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/crash/crash_reporter.h"
#include "sdk/game/advertisement_alert_view.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_game_web_view_controller.h"
#include "sdk/game/location_manager.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/nr_message_parts.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"
#include "sdk/social1/lumo_sdk.h"
#include "sdk/social2/nr_api.h"

using nlohmann::json;

namespace {

// Takes precedence in GetInstance and is not owned here: ResetForTesting deletes gInstance and
// leaves this pointer set.
LQPlatform* gTestInstance = nullptr;
LQPlatform* gInstance = nullptr;

constexpr const char* kZedaVersion = "1.4.2";
// LQInterfaceImpl::parseUrl writes the same key as a literal, so the two must change together.
constexpr const char* kUrlLoginKey = "kUrlLoginInfo";

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// A required argument of a server share is missing: logged, no request.
bool Missing(std::initializer_list<const char*> required, const char* line) {
  // Null alone counts as missing; an empty string passes. The first null ends the search, so one
  // line is logged per call.
  for (const char* r : required) {
    if (r == nullptr) {
      OrvikLogf("%s", line);
      return true;
    }
  }
  return false;
}

// Taken by value, so that the observer gets a record of its own. Without an observer the result is
// dropped, not kept for later.
void Notify(LoginRet ret) {
  if (LQPlatformObserver* o = LQPlatform::GetInstance()->LQGetObserver()) o->OnLoginNotify(ret);
}

// The shape of a failed login in these methods. The platform tells the game which login failed,
// and is None when there was no record at all.
LoginRet Refused(int platform) {
  LoginRet ret;
  ret.flag = eFlag_LocalNoRecord;
  ret.desc = "授权失败";
  ret.platform = platform;
  return ret;
}

}  // namespace

// [SECTION] creation

int ExtCrashMessage() {
  // Installed by LQEnableCrashReport as the crash reporter's hook. The answer is 1 on each path,
  // with or without an observer, and an empty text leaves the attached log as it was.
  LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver();
  if (observer == nullptr) return 1;
  const std::string text = observer->OnExtCrashMessageNotify();
  if (!text.empty()) {
    OrvikLogf("%s*** reportString = %s", "int ExtCrashMessage()", text.c_str());
    CrashReporter::sharedInstance()->setAttachLog(text);
  }
  return 1;
}

LQPlatform* LQPlatform::GetInstance() {
  if (gTestInstance != nullptr) return gTestInstance;
  if (gInstance == nullptr) {
    // Kept before the creation steps run, so that a step asking for the
    // facade finds this one.
    gInstance = new LQPlatform();
    gInstance->Create();
  }
  return gInstance;
}

void LQPlatform::SetInstanceForTesting(LQPlatform* platform) { gTestInstance = platform; }

// The next GetInstance builds a new object and runs Create again, including its clearing of the
// defaults. The observers and the permission mask held by the old object are lost with it.
void LQPlatform::ResetForTesting() {
  delete gInstance;
  gInstance = nullptr;
}

LQPlatform::LQPlatform() = default;
LQPlatform::~LQPlatform() = default;

// Runs once per object. Crash reporting is set up first, so the steps after it run with the
// reporter already installed.
void LQPlatform::Create() {
  LQEnableCrashReport(true, false);
  lb::Defaults& defaults = lb::Defaults::Standard();
  // LQLogout writes 0 to this entry, so a player who logged out comes back as logged out.
  currentPlatform_ = defaults.GetInt("currentPlatformType");
  // These entries hold for one run. Without LQ_PF and LQ_PfKey, LQGetPf and LQGetPfKey answer from
  // the login record; without LQ_PlatformId, the first URL with a platform marker counts as a
  // change of platform; without currentReportOpenId, the account's device information is sent
  // again.
  for (const char* key : {"LQ_PF", "LQ_PlatformId", "LQ_PfKey", "currentReportOpenId"}) defaults.Remove(key);
  defaults.SetBool("LQLocalLogReport", false);
  defaults.SetInt("backgroundTime", 0);
  defaults.Synchronize();
  PushHelper::sharedInstance()->alertMessage();
  LQAuthRecord::MigrateGuestKeychain();
  PushHelper::sharedInstance()->sendDeviceAndUserInfo(std::nullopt);
  OrvikJobManger::sharedInstance()->registerJobManger();
  LQCommonMethods::registerBackgroundEvent();
  OrvikLogf("%s*** ORVIK INSTANCE", "static LQPlatform *LQPlatform::GetInstance()");
}

// [SECTION] set-up and information

void LQPlatform::LQSetObserver(LQPlatformObserver* observer) {
  // Set before the parked wake-up is looked for, so code that asks for the observer during the
  // callback already finds it. Null unregisters and leaves the parked data alone.
  observer_ = observer;
  if (observer == nullptr) return;
  LQInterfaceImpl::createAllInstance();
  LoginRet record;
  const int platform = LQAuthRecord::LoadLoginRecord(record);
  lb::Defaults& defaults = lb::Defaults::Standard();
  const json parked = defaults.GetValue("WakeupShareData");
  // The whole wake-up is preferred to the bare open id, and delivering it ends the call.
  if (parked.is_object()) {
    WakeupRet wakeup = LQCommonMethods::getWakeUpRetFromDict(parked);
    observer->OnWakeupNotify(wakeup);
    defaults.Remove("WakeupShareData");
    defaults.Synchronize();
    return;
  }
  // A value of another kind cannot be turned into a wake-up. It is removed so that it is not met
  // again, and the bare code below still gets its turn.
  if (!parked.is_null()) {
    OrvikLogf("%s*** WakeupShareData is not a dictionary: removed", "void LQPlatform::LQSetObserver(LQPlatformObserver *)");
    defaults.Remove("WakeupShareData");
    defaults.Synchronize();
  }
  // For a guest, or without a stored login, no share code is read or removed; it stays for a later
  // registration.
  if (platform != ePlatform_NR && platform != ePlatform_Lumo) return;
  const char* key = platform == ePlatform_NR ? "NRShareCode" : "LumoShareCode";
  const std::string code = defaults.GetString(key).value_or("");
  if (!code.empty()) {
    // A bare code brings nothing more than the platform and the open id; the other fields keep
    // their defaults.
    WakeupRet wakeup;
    wakeup.platform = platform;
    wakeup.open_id = code;
    observer->OnWakeupNotify(wakeup);
  }
  defaults.Remove(key);
  defaults.Synchronize();
}

LQPlatformObserver* LQPlatform::LQGetObserver() { return observer_; }
void LQPlatform::LQSetADObserver(LQADObserver* observer) { adObserver_ = observer; }
LQADObserver* LQPlatform::LQGetADObserver() { return adObserver_; }

// Create makes the first call with crash reports on. The first argument governs the crash reporter
// alone: analytics and Zeda are started either way.
void LQPlatform::LQEnableCrashReport(bool crashEnable, bool autoExceptionEnable) {
  CrashReporter::SetExtraTextHook(ExtCrashMessage);
  const std::string lumoId = OpenApiCommon::getAppIdByPlatform(ePlatform_Lumo).value_or("");
  // With the Lumo id 123 the key is i123. Without an id it stays empty instead of becoming a lone
  // i.
  const std::string key = lumoId.empty() ? std::string() : "i" + lumoId;
  AnalyticsInterface::setAppKey(key);
  AnalyticsInterface::enableAnalytics(lb::Defaults::Standard().GetString("current_openid"), std::nullopt);
  CrashReporter* crash = CrashReporter::sharedInstance();
  if (crashEnable) {
    crash->setAppKey(key);
    crash->install(true, true);
  } else {
    crash->uninstall();
  }
  ZedaConfig* config = ZedaConfig::getInstance();
  config->setAutoExceptionCaught(autoExceptionEnable);
  const std::string channel = LQGetChannelId();
  config->setChannel(channel);
  config->setDebugEnable(true);
  // The platform marks are the SDK's own: "LM" Lumo, "NR" NR.
  const std::string lumoApp = lb::AppInfo::StringOr("LumoAppID", "");
  // The Lumo id decides when there is one: 123 gives ILM123. Otherwise an NR id of 77 gives INR77.
  const std::string zedaKey =
      lumoApp.empty() ? "INR" + lb::AppInfo::StringOr("NRAppID", "") : "ILM" + lumoApp;
  Zeda::startWithAppkey(zedaKey);
  config->setChannel(channel);
  // The outcome of this start is the one that is looked at. A failure is logged, and nothing set
  // up before it is undone.
  if (!Zeda::startWithAppkey(zedaKey, kZedaVersion)) {
    OrvikLogf("%s*** Zeda 注册失败", "virtual void LQPlatform::LQEnableCrashReport(bool, bool)");
  }
}

void LQPlatform::LQSetLogDisenabled(bool disabled) {
  // Kept in the defaults and not in the object, so the choice outlasts a new LQPlatform.
  lb::Defaults::Standard().SetBool("orvikLogDisenabled", disabled);
  lb::Defaults::Standard().Synchronize();
}

// LQLogin reads the mask when it calls doAuth, so it has to be set before the login it is meant
// for.
void LQPlatform::LQSetPermission(int mask) { permission_ = mask; }

std::string LQPlatform::LQGetVersion() { return kVersion; }

std::string LQPlatform::LQGetChannelId() {
  // A missing entry and an empty one are treated alike: both are logged and give the default
  // channel.
  const std::string channel = lb::AppInfo::StringOr("CHANNEL_KELPIE", "");
  if (!channel.empty()) return channel;
  OrvikLogf("%s*** 没有在配置项plist填写 CHANNEL_KELPIE 渠道项", "virtual std::string LQPlatform::LQGetChannelId()");
  return kDefaultChannelId;
}

// The answer is the second dash-separated piece of the pf, provided there are at least three:
// a-b-c gives b, while a-b gives nothing. a-b- also gives b, because the empty piece after the
// last dash counts.
std::string LQPlatform::LQGetRegisterChannelId() {
  const std::string pf = LQGetPf();
  if (pf.empty()) return std::string();
  OrvikLogf("%s*** pfString = %s", "virtual std::string LQPlatform::LQGetRegisterChannelId()", pf.c_str());
  std::vector<std::string> parts;
  size_t at = 0;
  while (true) {
    const size_t dash = pf.find('-', at);
    // With no further dash the length is npos, which takes the rest of the text, so the last piece
    // is stored before the loop ends.
    parts.push_back(pf.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
    if (dash == std::string::npos) break;
    at = dash + 1;
  }
  return parts.size() >= 3 ? parts[1] : std::string();
}

void LQPlatform::LQLogPlatformSDKVersion() {
  const char* self = "virtual void LQPlatform::LQLogPlatformSDKVersion()";
  OrvikLogf("%s*** NR version =%s", self, NRApi::getApiVersion().c_str());
  OrvikLogf("%s*** Zeda version =%s", self, kZedaVersion);
  OrvikLogf("%s*** Kelpie version = %s", self, AnalyticsInterface::getSDKVersion().c_str());
  OrvikLogf("%s*** lumo sdk version =%s", self, KarvaneOAuth::sdkVersion().c_str());
  OrvikLogf("%s*** lumo sdkSubVersion =%s", self, KarvaneOAuth::sdkSubVersion().c_str());
  OrvikLogf("%s*** lumo version =%d", self, KarvaneOAuth::phoneLumoVersion());
  OrvikLogf("%s*** Orvik version =%s", self, kVersion);
}

int LQPlatform::LQGetPhoneLumoVersion() { return KarvaneOAuth::phoneLumoVersion(); }

bool LQPlatform::LQIsPlatformInstalled(int platform) {
  // The id is registered on each call, whichever platform is asked about, so the NR question below
  // finds it set.
  NRApi::registerApp(lb::AppInfo::StringOr("NRAppID", ""));
  switch (platform) {
    case ePlatform_NR:
      return NRApi::isNRAppInstalled();
    case ePlatform_Lumo:
      return LumoApi::isLumoInstalled();
    case ePlatform_Guest:
      return true;
    default:
      return false;
  }
}

// Unlike LQIsPlatformInstalled, this registers nothing first. Guest needs no app and is supported
// in both.
bool LQPlatform::LQIsPlatformSupportApi(int platform) {
  switch (platform) {
    case ePlatform_NR:
      return NRApi::isNRAppSupportApi();
    case ePlatform_Lumo:
      return LumoApi::isLumoSupportApi();
    case ePlatform_Guest:
      return true;
    default:
      return false;
  }
}

int LQPlatform::LQGetPaytokenExpiredTime() {
  const int64_t seconds = lb::Defaults::Standard().GetInt64("paytokenExpiredTime");
  // A stored 0 counts as not set and gives the default, so a lifetime of zero cannot be expressed.
  return seconds == 0 ? kDefaultPaytokenLifetime : static_cast<int>(seconds);
}

// [SECTION] login

void LQPlatform::LQLogin(int platform) {
  LB_LOG("LQPlatform::LQLogin platform=%d", platform);
  LQInterfaceImpl::createAllInstance();
  lb::Defaults& defaults = lb::Defaults::Standard();
  // With this gone, the next URL with a platform marker counts as a change of platform and asks
  // for pf and pf_key again.
  defaults.Remove("LQ_PlatformId");
  // Set before the authorisation has an outcome, so from here on it names the platform being
  // tried, not one whose login has succeeded.
  currentPlatform_ = platform;
  // Lets UploadDeviceInfo report the account once more, even when the same player logs in again.
  defaults.Remove("currentReportOpenId");
  defaults.Synchronize();
  // The last step, after the old session's entries are gone, because the adapter may start work
  // that writes them anew. A platform without an adapter starts nothing.
  if (LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance(platform)) adapter->doAuth(permission_);
}

int LQPlatform::LQLogout() {
  // The answer is 1 here as well as below; a second logout in a row touches neither the defaults
  // nor the file.
  if (currentPlatform_ == ePlatform_None) return 1;
  currentPlatform_ = ePlatform_None;
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", 0);
  defaults.Remove("currentReportOpenId");
  defaults.Synchronize();
  // Put off to the timer as in LQHideNotice, so a notice may still be up when this returns.
  lb::Timers::Main().After(0, [] { AnnouncementManager::sharedInstance()->hideAlert(1); });
  const std::string auth = GetDocumentsPath() + "/QuoinSDKAuth.dat";
  // Having no such file is an ordinary case and not an error, so it is looked for before it is
  // removed.
  if (::access(auth.c_str(), R_OK) == 0) ::unlink(auth.c_str());
  return 1;
}

// The record is checked right after loading, and LQLoginWithLocalRecord branches on the flag it
// then carries. The return value is the platform, so None means that no login is stored.
int LQPlatform::LQGetLoginRecord(LoginRet& ret) {
  LQAuthRecord::LoadLoginRecord(ret);
  LQAuthRecord::CheckAndReport(ret);
  return ret.platform;
}

// Chooses a route from the record's platform and flag. No record and an unusable one are refused
// at once, a guest is confirmed at once, and the other two routes go on to the SDK server.
void LQPlatform::LQLoginWithLocalRecord() {
  LoginRet record;
  const int platform = LQGetLoginRecord(record);
  if (platform == ePlatform_None) {
    Notify(Refused(ePlatform_None));
  } else if (platform == ePlatform_Guest) {
    // A guest record goes out with whatever flag it carries; no server is asked.
    Notify(record);
  } else if (record.flag == eFlag_NRAccessTokenExpired) {
    // An expired NR access token is not a failed login yet: the refresh token is tried first.
    OpenApiHttp::sharedInstance()->updateNRTokenWithRefresh(OpenApiHttp::kTagRenewFirst);
  } else if (record.flag == eFlag_NRRefreshSucc || record.flag == eFlag_Succ) {
    // Passing the local check is not reported as a success here; the SDK server is asked about the
    // token first.
    OpenApiHttp::sharedInstance()->checkOrvikToken();
  } else {
    // The remaining flags offer no way to renew the login, so it is refused. The platform is kept,
    // and the game can offer a new login for it.
    Notify(Refused(record.platform));
  }
}

// With switchUser set, true says that the check was sent, not that the login worked; the outcome
// comes through the observer. Each false there means that no check is under way.
bool LQPlatform::LQLoginWithUrlInfo(bool switchUser) {
  lb::Defaults& defaults = lb::Defaults::Standard();
  // The player stays with the present account, so the parked login is dropped and cannot be taken
  // up later.
  if (!switchUser) {
    defaults.Remove(kUrlLoginKey);
    defaults.Synchronize();
    return true;
  }
  const json parked = defaults.GetValue(kUrlLoginKey);
  if (!parked.is_object()) {
    if (!parked.is_null()) {
      OrvikLogf("%s*** kUrlLoginInfo is not a dictionary: removed", "virtual bool LQPlatform::LQLoginWithUrlInfo(bool)");
      defaults.Remove(kUrlLoginKey);
      defaults.Synchronize();
    }
    return false;
  }
  LoginRet ret;
  LQAuthRecord::FillLoginRetFromDict(parked, ret);
  if (ret.platform == ePlatform_None) return false;
  // Time may have passed since the URL was parked, so its tokens go through the local check again
  // before a request is spent on them.
  if (!LQInterfaceImpl::isRetCorrect(&ret)) return false;
  // The URL's word is not enough: the SDK server checks the tokens before
  // the login is stored.
  const bool sent = OpenApiHttp::sharedInstance()->checkUrlLoginToken(ret, [ret](bool accepted) {
    // The lambda holds its own copy because the function may have returned when the answer comes.
    // A captured value is const inside it, hence this second copy for saveLoginInfo and the
    // observer.
    LoginRet login = ret;
    if (!accepted) {
      Notify(Refused(login.platform));
      return;
    }
    // Saved before the observer hears of it, so a game that reads the record in its callback finds
    // the new login.
    if (LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance(login.platform)) adapter->saveLoginInfo(&login);
    Notify(login);
  });
  // The parked login is still in the defaults here, so the call can be repeated. It is removed
  // only once the request has gone out.
  if (!sent) return false;
  defaults.Remove(kUrlLoginKey);
  defaults.Synchronize();
  return true;
}

void LQPlatform::LQRefreshNRToken() {
  if (!LQAuthRecord::CheckPermission("LQRefreshNRToken")) return;
  LoginRet record;
  // Only the platform is tested and not the flag, so an NR login whose access token has expired
  // still gets its request.
  if (LQGetLoginRecord(record) == ePlatform_NR) {
    OpenApiHttp::sharedInstance()->sendQueryNRExpiredLoginInfo();
  } else {
    OrvikLogf("%s*** 续票接口只支持帕拉登录方式,请检查是否登录", "virtual void LQPlatform::LQRefreshNRToken()");
  }
}

std::string LQPlatform::LQGetPf() {
  // The entry's presence is what counts, so an empty string stored there overrides the record too.
  // Create removes it, and a new object therefore starts from the record.
  if (std::optional<std::string> pf = lb::Defaults::Standard().GetString("LQ_PF")) return *pf;
  LoginRet record;
  LQAuthRecord::LoadLoginRecord(record);
  return record.pf;
}

std::string LQPlatform::LQGetPfKey() {
  // Looks in the same order as LQGetPf, since a pf and its key belong together.
  if (std::optional<std::string> key = lb::Defaults::Standard().GetString("LQ_PfKey")) return *key;
  LoginRet record;
  LQAuthRecord::LoadLoginRecord(record);
  return record.pf_key;
}

std::string LQPlatform::LQGetGuestID() { return LQAuthRecord::GetGuestID(); }
void LQPlatform::LQResetGuestID() { LQAuthRecord::ResetGuest(); }

// [SECTION] shares through the platform apps

void LQPlatform::LQSendToPalaverWithUrl(int& scene, const char* title, const char* desc, const char* url,
                                        const char* mediaTagName, const unsigned char* imgData, int& imgDataLen,
                                        const char* messageExt) {
  if (!LQAuthRecord::CheckPermission("LQSendToPalaver")) return;
  // getLoginInstance also records NR as the last asked platform, which the overload without
  // arguments uses while no login is stored. The same holds for the calls below that fetch an
  // adapter by number.
  if (LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR))
    nr->sendAppContent(scene, title, desc, url, mediaTagName, imgData, imgDataLen, messageExt);
}

// Uses the same adapter method as LQSendToPalaverWithUrl, with scene 0 and no URL.
void LQPlatform::LQSendToPalaver(const char* title, const char* desc, const char* mediaTagName,
                                 const unsigned char* imgData, int& imgDataLen, const char* messageExt) {
  if (LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR))
    nr->sendAppContent(0, title, desc, nullptr, mediaTagName, imgData, imgDataLen, messageExt);
}

// The two nulls select the six-argument sendPhotoContent, the one
// LQSendToPalaverWithPhotoAndAction uses. The four-argument overload is what LQSendToLumoWithPhoto
// calls.
void LQPlatform::LQSendToPalaverWithPhoto(int& scene, const char* mediaTagName, const unsigned char* imgData,
                                          int& imgDataLen) {
  if (LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR))
    nr->sendPhotoContent(scene, mediaTagName, imgData, imgDataLen, nullptr, nullptr);
}

void LQPlatform::LQSendToPalaverWithPhotoAndAction(int& scene, const char* mediaTagName,
                                                   const unsigned char* imgData, int& imgDataLen,
                                                   const char* messageExt, const char* messageAction) {
  if (LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR))
    nr->sendPhotoContent(scene, mediaTagName, imgData, imgDataLen, messageExt, messageAction);
}

void LQPlatform::LQSendToPalaverWithMusic(int& scene, const char* title, const char* desc, const char* musicUrl,
                                          const char* musicDataUrl, const char* mediaTagName,
                                          const unsigned char* imgData, int& imgDataLen, const char* messageExt) {
  // The adapter takes the picture before the media tag, the other way round from this method's own
  // parameters.
  if (LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR))
    nr->sendAudioContent(scene, title, desc, musicUrl, musicDataUrl, imgData, imgDataLen, mediaTagName, messageExt);
}

void LQPlatform::LQSendToLumo(int& scene, const char* title, const char* desc, const char* url,
                              const unsigned char* imgData, int& imgDataLen) {
  // Six arguments select the overload without a media tag and a message ext, so a Lumo adapter has
  // to override that one to receive this share.
  if (LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo))
    lumo->sendAppContent(scene, title, desc, url, imgData, imgDataLen);
}

void LQPlatform::LQSendToLumoWithPhoto(int& scene, const unsigned char* imgData, int& imgDataLen) {
  if (LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo))
    lumo->sendPhotoContent(scene, nullptr, imgData, imgDataLen);
}

void LQPlatform::LQSendToLumoWithMusic(int& scene, const char* title, const char* desc, const char* musicUrl,
                                       const char* musicDataUrl, const char* imgUrl) {
  // imgUrl is text, which selects the overload that takes the picture's address instead of its
  // bytes and length.
  if (LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo))
    lumo->sendAudioContent(scene, title, desc, musicUrl, musicDataUrl, imgUrl);
}

void LQPlatform::LQBindLumoGroup(const char* unionId, const char* appDisplayName, const char* zoneId,
                                 const char* gameConsortium) {
  // Checked under the name LQSendToLumo, which LQAddGameFriendToLumo uses as well, so one
  // permission covers both.
  if (!LQAuthRecord::CheckPermission("LQSendToLumo")) return;
  // The adapter takes the four texts in another order than this method does. They share one type,
  // so a swapped pair would compile without a word.
  if (LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo))
    lumo->bindGroup(gameConsortium, unionId, zoneId, appDisplayName);
}

void LQPlatform::LQAddGameFriendToLumo(const char* fopenid, const char* remark, const char* description) {
  if (!LQAuthRecord::CheckPermission("LQSendToLumo")) return;
  // The null stands for the adapter's subId, for which this method has no parameter.
  if (LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo))
    lumo->addFriend(fopenid, remark, description, nullptr);
}

// [SECTION] shares and relations through the SDK server, location

namespace {

// Keeps null and empty apart: null gives no value, an empty string gives a value that is empty.
// NonEmpty below folds the empty text into none.
std::optional<std::string> Optional(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

// A part's text, none when empty.
std::optional<std::string> NonEmpty(std::string text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

}  // namespace

bool LQPlatform::LQSendToLumoGameFriend(int act, const char* fopenid, const char* title, const char* summary,
                                        const char* targetUrl, const char* imgUrl, const char* previewText,
                                        const char* gameTag, const char* extInfo) {
  // These five must not be null, and the check comes before any of them is made into a string.
  // previewText, gameTag and extInfo may be null and are then passed as none.
  if (Missing({fopenid, title, summary, targetUrl, imgUrl},
              "virtual bool LQPlatform::LQSendToLumoGameFriend(...)*** LQSendToLumoGameFriend参数不能为空"))
    return false;
  return OpenApiHttp::sharedInstance()->sendShareToLumoQuery(title, summary, imgUrl, targetUrl, {fopenid},
                                                             Optional(previewText), Optional(gameTag), act,
                                                             Optional(extInfo));
}

bool LQPlatform::LQSendToLumoGameFriendNoExt(int act, const char* fopenid, const char* title, const char* summary,
                                             const char* targetUrl, const char* imgUrl, const char* previewText,
                                             const char* gameTag) {
  // The null extInfo reaches the query as none, not as empty text.
  return LQSendToLumoGameFriend(act, fopenid, title, summary, targetUrl, imgUrl, previewText, gameTag, nullptr);
}

bool LQPlatform::LQSendToNRGameFriend(const char* fopenid, const char* title, const char* description,
                                      const char* mediaId, const char* messageExt, const char* mediaTagName,
                                      const char* extInfo) {
  // The media tag, the message ext and extInfo are left out of the check because they may be
  // absent. In the query the tag stands before the receiver, unlike in the parameters here.
  if (Missing({fopenid, title, description, mediaId},
              "virtual bool LQPlatform::LQSendToNRGameFriend(...)*** LQSendToNRGameFriend参数不能为空"))
    return false;
  return OpenApiHttp::sharedInstance()->sendShareToNRQuery(title, description, Optional(mediaTagName), fopenid,
                                                           mediaId, Optional(messageExt), Optional(extInfo));
}

bool LQPlatform::LQSendToNRGameFriendNoExt(const char* fopenid, const char* title, const char* description,
                                           const char* mediaId, const char* messageExt, const char* mediaTagName) {
  return LQSendToNRGameFriend(fopenid, title, description, mediaId, messageExt, mediaTagName, nullptr);
}

bool LQPlatform::LQSendMessageToNatterPlayhall(const char* fopenid, const char* title, const char* content,
                                               NRMessageTypeInfo* typeInfo, NRMessageButton* button,
                                               const char* extInfo) {
  if (Missing({fopenid, title, content},
              "virtual bool LQPlatform::LQSendMessageToNatterPlayhall(...)*** LQSendMessageToNRPlayhall参数不能为空"))
    return false;
  // A message without typeInfo goes out as text. The parser is given `type` before the type string
  // is made from it below, and that order must stay.
  eNRMessageType type = eNRMessageType_Text;
  std::optional<std::string> typeText;
  std::optional<std::string> buttonText;
  // An empty JSON text counts as no part at all, the same as a null pointer.
  if (typeInfo != nullptr) typeText = NonEmpty(typeInfo->parserToJsonString(type));
  if (button != nullptr) buttonText = NonEmpty(button->parserToJsonString());
  return OpenApiHttp::sharedInstance()->SendMessageToNRPlayhall(fopenid, title, content,
                                                                LQCommonMethods::getTypeStringWith(type), typeText,
                                                                buttonText, Optional(extInfo));
}

bool LQPlatform::LQRequestLumoMyInfo() { return OpenApiHttp::sharedInstance()->sendRelationLumoProfileQuery(); }
bool LQPlatform::LQRequestLumoGameFriendsInfo() { return OpenApiHttp::sharedInstance()->sendRelationLumoFriendsQuery(); }
bool LQPlatform::LQRequestNRMyInfo() { return OpenApiHttp::sharedInstance()->sendRelationNRProfileQuery(); }
bool LQPlatform::LQRequestNRGameFriendsInfo() { return OpenApiHttp::sharedInstance()->sendRelationNRFriendsQuery(); }

bool LQPlatform::LQFeedback(const char* text) {
  // The stored login's adapter sends the feedback, or the last asked platform's while none is
  // stored. With neither there is no adapter and the answer is false.
  LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance();
  return adapter != nullptr && adapter->feedBack(std::nullopt, Text(text));
}

bool LQPlatform::LQFeedbackForGame(const char* appId, const char* text) {
  LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance();
  // A null appId is passed on as none, an empty one as an id that is empty. A null text becomes an
  // empty text.
  return adapter != nullptr && adapter->feedBack(appId ? std::optional<std::string>(appId) : std::nullopt, Text(text));
}

bool LQPlatform::LQGetNearbyPersonInfo() {
  // The true below says that the request was handed over; whether it led to anything does not show
  // in the return value.
  LocationManager::sharedInstance()->getNearbyPersons();
  return true;
}

bool LQPlatform::LQSetLocation() {
  LocationManager::sharedInstance()->setLocation();
  return true;
}

// Unlike the two location methods above, this gives back the client's own answer.
bool LQPlatform::LQClearLocation() { return OpenApiHttp::sharedInstance()->clearLocationInfo(); }

// [SECTION] notices, advertisements, pages

namespace {
// The stored notices of the stored login's player, of a type and scene.
std::vector<PushMessageDataModel> StoredNotices(const LoginRet& record, int noticeType, const char* scene) {
  // Without a stored player the lookup gets no open id rather than an empty one, so it can tell
  // the two apart. A null scene is passed in the same way.
  const std::optional<std::string> openId =
      record.open_id.empty() ? std::nullopt : std::optional<std::string>(record.open_id);
  const std::optional<std::string> sceneText = scene ? std::optional<std::string>(scene) : std::nullopt;
  return PushHelper::sharedInstance()->getMSGDataModelArrayWithOpenId(openId, noticeType, sceneText);
}
}  // namespace

void LQPlatform::LQShowNotice(int noticeType, const char* scene) {
  // Asked before anything is loaded: when it answers no, neither the record nor the notices are
  // read.
  if (!LQCommonMethods::getNoticedFromInfo()) return;
  LoginRet record;
  LQGetLoginRecord(record);
  static const char* kName = "virtual void LQPlatform::LQShowNotice(eMSG_NOTICETYPE, unsigned char *)";
  OrvikLogf("%s*** openidString == %s", kName, record.open_id.c_str());
  std::vector<PushMessageDataModel> notices = StoredNotices(record, noticeType, scene);
  OrvikLogf("%s*** query AnnouncementManager msgArray == %zu notices", kName, notices.size());
  LB_LOG("LQPlatform::LQShowNotice type=%d scene=%s: %zu notices", noticeType,
         scene ? DescribeIdForLog(scene).c_str() : "", notices.size());
  // Views change between frames, never inside the caller's own step.
  lb::Timers::Main().After(0, [notices = std::move(notices)] {
    AnnouncementManager::sharedInstance()->showAlertWithModelList(notices);
  });
}

void LQPlatform::LQHideNotice() {
  lb::Timers::Main().After(0, [] { AnnouncementManager::sharedInstance()->hideAlert(1); });
}

// Selects the notices as LQShowNotice does but hands them back instead of showing them. An empty
// list can mean that notices are switched off or that none is stored for this player, type and
// scene.
std::vector<NoticeInfo> LQPlatform::LQGetNoticeData(int noticeType, const char* scene) {
  std::vector<NoticeInfo> infos;
  if (!LQCommonMethods::getNoticedFromInfo()) return infos;
  LoginRet record;
  LQGetLoginRecord(record);
  for (const PushMessageDataModel& m : StoredNotices(record, noticeType, scene)) infos.push_back(m.toNoticeInfo());
  return infos;
}

void LQPlatform::LQShowAD() {
  if (!LQCommonMethods::shouldUpdateAdOrNot()) return;
  std::vector<AdvertisementInfo> ads = AdvertisementDBHelper::getPauseAdInfo();
  // Leaving here keeps the window held in `shown`, rather than replacing it by one with nothing to
  // show.
  if (ads.empty()) return;
  LB_LOG("LQPlatform::LQShowAD: %zu pause advertisements", ads.size());
  // Kept until the next one replaces it: a dismissed window must outlive
  // the button press or picture tap that closed it.
  static std::shared_ptr<AdvertisementAlertView> shown;
  shown = std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300}, ads, 1);
  shown->show();
}

void LQPlatform::LQClosePopup() {
  // Closes the one alert that getPopedView names; without one, nothing happens.
  if (AHAlertView* alert = AHAlertView::getPopedView()) alert->dismissWithStyle(AHAlertView::kDismissNow);
}

namespace {
// Views change between frames, never inside the caller's own step.
void ShowPageWindow(const std::string& url, const std::string& openId) {
  // Both strings are captured by value because the caller's may be gone when the timer runs. The
  // observer is read at that moment, not when the page was asked for.
  lb::Timers::Main().After(0, [url, openId] {
    LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver();
    // A page opened from a page gives back the game's observer, not the
    // one of the window it replaces.
    LQGameWebViewController* open = LQGameWebViewController::Shown();
    // Say the game registered G and page one put its own W in place. Opening page two reads W,
    // sees that it is page one's webViewOb and takes G from orgObserver, so page two is built with
    // G.
    if (open != nullptr && open->webViewOb && observer == open->webViewOb.get()) observer = open->orgObserver;
    LQGameWebViewController::initWithHome(url, observer, openId)->show();
  });
}
}  // namespace

void LQPlatform::LQOpenUrl(const char* url) {
  // Null has to stop here, since ShowPageWindow takes a std::string, which cannot be built from a
  // null pointer.
  if (url == nullptr) return;
  LoginRet record;
  LQGetLoginRecord(record);
  ShowPageWindow(url, record.open_id);
}

bool LQPlatform::LQOpenFeteCenter(const char* params) {
  const std::string text = Text(params);
  // A text of exactly kFeteParamsLimit bytes still passes. A longer one opens nothing and is the
  // one case answered with false.
  if (text.size() > kFeteParamsLimit) return false;
  LoginRet record;
  LQGetLoginRecord(record);
  std::string page = OpenApiCommon::getFeteServerUrlFromInfo();
  // With the page p?x=1 and the params a=2 the result is p?x=1&a=2; with the page p it is p?a=2.
  // The params are appended as given, so they must already be encoded for a URL. Null or empty
  // params leave the page as it is.
  if (!text.empty()) page += (page.find('?') != std::string::npos ? "&" : "?") + text;
  ShowPageWindow(page, record.open_id);
  return true;
}

// [SECTION] analytics events

void LQPlatform::LQReportEvent(const char* name, std::vector<KVPair>& params, bool isRealTime) {
  AnalyticsInterface::Params dict;
  // Pairs with an empty key or an empty value are left out, and of two pairs with the same key the
  // later one counts.
  for (const KVPair& p : params)
    if (!p.key.empty() && !p.value.empty()) dict[p.key] = p.value;
  const std::string event = Text(name);
  if (isRealTime) {
    AnalyticsInterface::onDirectUserAction(event, true, 0, 0, dict, true);
  } else {
    AnalyticsInterface::onUserAction(event, true, 0, 0, dict);
  }
  LoginRet record;
  // Added after the first report, so this value reaches Zeda alone. A parameter of the caller's
  // with the same name is overwritten there.
  dict["loginType"] = LoginTypeName(LQAuthRecord::LoadLoginRecord(record));
  Zeda::trackCustomKeyValueEvent(event, dict);
}

void LQPlatform::LQReportEventWithBody(const char* name, const char* body, bool isRealTime) {
  if (body == nullptr) return;
  // LQReportEvent drops pairs with an empty value, so an empty body still sends the event, just
  // without evtBody. A null body sends nothing.
  std::vector<KVPair> params = {{"evtBody", body}};
  LQReportEvent(name, params, isRealTime);
}
