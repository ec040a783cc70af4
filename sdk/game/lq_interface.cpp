/*
 * Keeps one adapter per login platform and turns an opened URL into a wake-up for the game.
 * HandleOpenURL bounds the URL, picks an adapter and calls its doHandleOpenURL, whose base version
 * has parseUrl compare the URL's login with the stored one. A login worth storing is parked in
 * Pending() while the SDK server checks it, and the wake-up waits there too, so verdict and
 * wake-up may come in either order. DeliverOrParkWakeup then hands the wake-up to the observer or
 * writes it to the defaults for LQSetObserver. The slots and the pending login are process-wide
 * statics without a lock.
 */
#include "sdk/game/lq_interface.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/timers.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/crash/crash_reporter.h"
#include "sdk/game/advertisement_helper.h"
#include "sdk/game/ana_devices_util.h"
#include "sdk/game/guest_interface.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/lumo_interface.h"
#include "sdk/game/nr_interface.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"

using nlohmann::json;

namespace {

// [SECTION] the adapters' slots

struct Slots {
  std::unique_ptr<LQInterfaceImpl> nr, lumo, guest;
  // The test pointers are borrowed, unlike the unique_ptr slots above, and SlotOf prefers them
  // while they are set.
  LQInterfaceImpl* testNr = nullptr;
  LQInterfaceImpl* testLumo = nullptr;
  LQInterfaceImpl* testGuest = nullptr;
  // Written by getLoginInstance(int), which a share goes through as well as a login; the overload
  // without arguments falls back on it while no login is stored.
  int lastAsked = ePlatform_None;
};

Slots& S() {
  static Slots slots;
  return slots;
}

// Creates nothing: before createAllInstance has run, a known platform gives null unless a test
// adapter is set. An unknown number gives null too, so callers test the result.
LQInterfaceImpl* SlotOf(int platform) {
  switch (platform) {
    case ePlatform_NR:
      return S().testNr ? S().testNr : S().nr.get();
    case ePlatform_Lumo:
      return S().testLumo ? S().testLumo : S().lumo.get();
    case ePlatform_Guest:
      return S().testGuest ? S().testGuest : S().guest.get();
    default:
      return nullptr;
  }
}

// [SECTION] the URL login waiting for the SDK server's verdict

struct PendingUrlLogin {
  // Compared with the id the verdict callback carries, so that the answer to a replaced check is
  // recognised.
  uint64_t id = 0;
  // Borrowed, so the entry must not outlive the adapter; ResetForTesting clears both together.
  LQInterfaceImpl* adapter = nullptr;
  int acceptedFlag = 0;  // 3002 or 3004
  // For a first login this is the URL's login itself; for the same account it is the stored record
  // with the URL's tokens merged in.
  LoginRet toSave;
  std::optional<WakeupRet> wakeup;  // held until the verdict
  std::optional<int> decided;       // a verdict that came before the wake-up
  const char* codeKey = "LumoShareCode";  // where a parked wake-up's open id goes
};

// Holds one login at most: a new URL login overwrites the parked one, together with a wake-up
// still waiting in it.
std::optional<PendingUrlLogin>& Pending() {
  static std::optional<PendingUrlLogin> pending;
  return pending;
}

uint64_t gNextCheckId = 1;

// Runs when the SDK server has answered. With the wake-up already held it is delivered at once;
// otherwise the flag is left in `decided` for HoldWakeupForUrlLoginCheck to pick up.
void OnUrlLoginVerdict(uint64_t id, bool accepted) {
  std::optional<PendingUrlLogin>& pending = Pending();
  // A later URL took this one's place: its verdict counts for nothing.
  if (!pending || pending->id != id) return;
  int flag = eFlag_UrlNeedLogin;
  if (accepted) {
    // A copy, since saveLoginInfo takes a pointer it may write through. Saving comes before the
    // wake-up goes out, so an observer that reads the record in its callback meets the new login.
    LoginRet record = pending->toSave;
    pending->adapter->saveLoginInfo(&record);
    flag = pending->acceptedFlag;
  }
  OrvikLogf("%s*** URL login %s by the SDK server, wake-up flag %d", "+[LQInterfaceImpl urlLoginChecked:]",
            accepted ? "accepted" : "refused", flag);
  if (!pending->wakeup) {
    pending->decided = flag;
    return;
  }
  // Copied out because the entry is cleared next. It is cleared before the delivery, so that an
  // observer opening another URL from its callback can park a new login without having it wiped
  // here.
  WakeupRet wakeup = *pending->wakeup;
  wakeup.flag = flag;
  const char* codeKey = pending->codeKey;
  pending.reset();
  LQInterfaceImpl::DeliverOrParkWakeup(wakeup, codeKey);
}

// Parks the URL login with the SDK server's check; 3001 when the check
// cannot be asked for.
int StartUrlLoginCheck(LQInterfaceImpl* adapter, int acceptedFlag, const LoginRet& urlLogin, LoginRet toSave) {
  const uint64_t id = gNextCheckId++;
  // Parked before the request is made, so that a verdict given during the call itself would still
  // find its entry.
  Pending() = PendingUrlLogin{id, adapter, acceptedFlag, std::move(toSave), std::nullopt, std::nullopt};
  const bool sent = OpenApiHttp::sharedInstance()->checkUrlLoginToken(
      urlLogin, [id](bool accepted) { OnUrlLoginVerdict(id, accepted); });
  if (sent) return LQInterfaceImpl::kUrlLoginChecking;
  if (Pending() && Pending()->id == id) Pending().reset();
  OrvikLogf("%s*** the URL login cannot be checked by the SDK server: refused", "-[LQInterfaceImpl parseUrl:]");
  return eFlag_UrlNeedLogin;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// [SECTION] reading a handed-over URL

constexpr const char* kLumoMarker = "lumo_m";
constexpr const char* kNRMarker = "natter";

// A URL taken apart, so that a platform is recognised by what stands in
// its scheme, host and parameters, never by a word met anywhere in the
// text (an address of another site may carry any word in its query).
struct UrlParts {
  std::string scheme;  // as written
  std::string host;    // without user information and port
  json query;          // the parameters, as the wake-up reads them
  int platform = ePlatform_None;

  static UrlParts Of(const std::string& url) {
    UrlParts p;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return p;
    const std::string scheme = url.substr(0, colon);
    auto schemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])) || !std::all_of(scheme.begin(), scheme.end(), schemeChar))
      return p;
    p.scheme = scheme;
    // Asked with the scheme alone, so a platform's name in the host or the query has no say.
    p.platform = LQAuthRecord::PlatformOfUrl(scheme);
    if (url.compare(colon + 1, 2, "//") == 0) {
      const size_t from = colon + 3;
      // The authority ends at the first slash, question mark or hash. When none follows,
      // find_first_of gives npos and min turns that into the end of the URL.
      const size_t end = std::min(url.find_first_of("/?#", from), url.size());
      std::string authority = url.substr(from, end - from);
      // User information goes first because it may hold a colon itself: cutting the port first
      // would shorten me:pw@play:80 to me.
      if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
      if (const size_t port = authority.find(':'); port != std::string::npos) authority.resize(port);
      p.host = authority;
    }
    // No readable query becomes an empty object, so the loop in HasMarker needs no special case.
    p.query = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(json::object());
    return p;
  }

  // The Lumo app answers on "karvane" or "Lumo" followed by the app id.
  bool IsLumoAppScheme(const std::string& lumoId) const {
    return !lumoId.empty() && (scheme == "karvane" + lumoId || scheme == "Lumo" + lumoId);
  }
  // The NR app answers on the game's NR app id itself.
  bool IsNRAppScheme(const std::string& nrId) const { return !nrId.empty() && scheme == nrId; }

  // A platform's marker counts only on a URL of that platform's scheme,
  // as its host or as a whole parameter name or value.
  bool HasMarker(const std::string& marker) const {
    const int owner = marker == kLumoMarker ? ePlatform_Lumo : ePlatform_NR;
    if (platform != owner) return false;
    if (host == marker) return true;
    for (auto it = query.begin(); it != query.end(); ++it)
      if (it.key() == marker || (it.value().is_string() && it.value().get_ref<const std::string&>() == marker))
        return true;
    return false;
  }
};

// Strings are taken over as they are because dump() would wrap them in quotes; other values become
// their JSON text, so the number 3 becomes the text 3.
AnalyticsInterface::Params ToParams(const json& dict) {
  AnalyticsInterface::Params params;
  for (auto it = dict.begin(); it != dict.end(); ++it)
    params[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  return params;
}

}  // namespace

// [SECTION] LQInterfaceImpl

LQInterfaceImpl::~LQInterfaceImpl() { appID.clear(); }

// May be called repeatedly: a filled slot is left alone, so adapter pointers handed out earlier
// stay valid.
void LQInterfaceImpl::createAllInstance() {
  if (!S().nr) S().nr.reset(new NRInterface());
  if (!S().lumo) S().lumo.reset(new LumoInterface());
  if (!S().guest) S().guest.reset(new GuestInterface());
}

LQInterfaceImpl* LQInterfaceImpl::getLoginInstance(int platform) {
  createAllInstance();
  S().lastAsked = platform;
  OrvikLogf("%s*** g_instanceCreated:, platformID: %d", "+[LQInterfaceImpl getLoginInstance:]", platform);
  return SlotOf(platform);
}

// The stored login decides first. With platform None in the record and NR asked for last, the NR
// adapter answers; with nothing asked for either, the result is null.
LQInterfaceImpl* LQInterfaceImpl::getLoginInstance() {
  createAllInstance();
  LoginRet record;
  LQAuthRecord::LoadLoginRecord(record);
  OrvikLogf("%s*** g_instanceCreated recordPlatform: %d, platformID: %d", "+[LQInterfaceImpl getLoginInstance]",
            record.platform, S().lastAsked);
  int platform = record.platform;
  if (platform == ePlatform_None && S().lastAsked != ePlatform_None) platform = S().lastAsked;
  return SlotOf(platform);
}

// A missing open id overwrites the flag, so a caller that passes the record on afterwards, as
// parseUrl does, passes on that flag too.
bool LQInterfaceImpl::isRetCorrect(LoginRet* ret) {
  if (ret == nullptr) return false;
  if (ret->open_id.empty()) {
    ret->flag = eFlag_Unset;
    return false;
  }
  return LQAuthRecord::CheckTokens(*ret);
}

// The id is written before the upload, so a repeated call for the same account stops at the first
// test. LQLogin, LQLogout and the creation of LQPlatform remove the entry, after which the account
// is reported again.
void LQInterfaceImpl::UploadDeviceInfo(const std::string& openId) {
  lb::Defaults& defaults = lb::Defaults::Standard();
  if (openId.empty() || defaults.GetString("currentReportOpenId").value_or("") == openId) return;
  AnalyticsInterface::setUserId(openId);
  CrashReporter::sharedInstance()->setUserId(openId);
  defaults.SetString("currentReportOpenId", openId);
  defaults.Synchronize();
  doUploadDeviceInfo(openId);
}

// Sends one launch description to both analytics services. loginType is read from the stored
// record, so the login has to be saved before this runs.
void LQInterfaceImpl::doUploadDeviceInfo(const std::string& openId) {
  json params = AnaDevicesUtil::createAppLaunchEventParam(std::nullopt);
  LoginRet record;
  params["loginType"] = LoginTypeName(LQAuthRecord::LoadLoginRecord(record));
  params["orvikVersion"] = LQPlatform::kVersion;
  OrvikLogf("%s*** %s%s", "+[LQInterfaceImpl doUploadDeviceInfo:]", DescribeKeysForLog(params).c_str(),
            openId.c_str());
  const AnalyticsInterface::Params p = ToParams(params);
  AnalyticsInterface::onDirectUserAction("lqLogin", true, 0, 0, p, true);
  AnalyticsInterface::onLogin(true, 0, 0, p);
  Zeda::reportLumo(openId);
  Zeda::trackCustomKeyValueEvent("lqLogin", p);
}

void LQInterfaceImpl::generateLoginInfoByUrl(LoginRet*, const std::string&) {}

void LQInterfaceImpl::doAuth(int) {}

// parseUrl goes first because its answer decides the route of the wake-up, and it may already have
// parked the login. The URL is then read again for the account and parameters the game is told
// about. The result is true whatever parseUrl found.
bool LQInterfaceImpl::doHandleOpenURL(const std::string& url) {
  const int flag = parseUrl(url);
  const json query = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(json::object());
  WakeupRet wakeup;
  wakeup.flag = flag;
  wakeup.platform = LQAuthRecord::PlatformOfUrl(url);
  wakeup.open_id = StringValue(query, "user_openid", "", 2);
  if (wakeup.open_id.empty()) wakeup.open_id = StringValue(query, "openid", "", 2);
  wakeup.extInfo = LQCommonMethods::getVectorFromDict(query);
  if (flag == kUrlLoginChecking) {
    HoldWakeupForUrlLoginCheck(wakeup);
  } else {
    DeliverOrParkWakeup(wakeup);
  }
  return true;
}

// The other half of OnUrlLoginVerdict. If the verdict came first, its flag sits in `decided` and
// the wake-up leaves at once with it; otherwise the wake-up is stored in the entry, with its key,
// until the verdict comes.
void LQInterfaceImpl::HoldWakeupForUrlLoginCheck(const WakeupRet& wakeup, const char* codeKey) {
  std::optional<PendingUrlLogin>& pending = Pending();
  if (!pending) {
    DeliverOrParkWakeup(wakeup, codeKey);
    return;
  }
  if (pending->decided) {
    WakeupRet decided = wakeup;
    decided.flag = *pending->decided;
    pending.reset();
    DeliverOrParkWakeup(decided, codeKey);
    return;
  }
  pending->wakeup = wakeup;
  pending->codeKey = codeKey;
}

void LQInterfaceImpl::DeliverOrParkWakeup(const WakeupRet& wakeup, const char* codeKey) {
  if (wakeup.open_id.empty()) return;
  WakeupRet copy = wakeup;
  if (LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver()) {
    observer->OnWakeupNotify(copy);
    return;
  }
  lb::Defaults& defaults = lb::Defaults::Standard();
  // Two forms are kept: the open id under codeKey and the whole wake-up under WakeupShareData.
  // LQSetObserver takes the whole one when it is there. A later wake-up parked under the same keys
  // replaces this one.
  defaults.SetString(codeKey, wakeup.open_id);
  const json dict = LQCommonMethods::getDictFromWakeUpRet(wakeup);
  if (dict.is_object()) defaults.SetValue("WakeupShareData", dict);
  defaults.Synchronize();
}

LoginRet LQInterfaceImpl::getLoginInfoByUrl(const std::string& url) {
  LoginRet ret;
  if (url.empty()) return ret;
  ret.platform = LQAuthRecord::PlatformOfUrl(url);
  // Success is the starting value; isRetCorrect may change it later.
  ret.flag = eFlag_Succ;
  if (ret.platform == ePlatform_NR || ret.platform == ePlatform_Lumo) {
    createAllInstance();
    if (LQInterfaceImpl* adapter = SlotOf(ret.platform)) adapter->generateLoginInfoByUrl(&ret, url);
  }
  const json query = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(json::object());
  // The query's open id is taken only together with an atoken: ?openid=A alone does not set it
  // here.
  if (!StringValue(query, "atoken", "", 2).empty()) ret.open_id = StringValue(query, "openid", "", 2);
  return ret;
}

// With no stored account, a complete URL login goes to the server check and an incomplete one
// gives 3001. For the same account, a complete one is checked as a refresh and an incomplete one
// gives 0. For another account nothing is stored: the flag asks the player to choose (3003) or to
// log in (3001), or is 0.
int LQInterfaceImpl::parseUrl(const std::string& url) {
  LoginRet urlLogin = getLoginInfoByUrl(url);
  if (urlLogin.platform == ePlatform_None) return 0;
  LoginRet stored;
  LQPlatform::GetInstance()->LQGetLoginRecord(stored);

  int flag = 0;
  int acceptedFlag = 0;  // a login that would be stored: checked first
  LoginRet toSave;
  if (stored.open_id.empty()) {
    if (isRetCorrect(&urlLogin)) {
      acceptedFlag = eFlag_UrlLogin;
      toSave = urlLogin;
    } else {
      flag = eFlag_UrlNeedLogin;
    }
  } else if (stored.open_id == urlLogin.open_id) {
    if (isRetCorrect(&urlLogin)) {
      acceptedFlag = eFlag_UrlAccountRefresh;
      // The URL's tokens are merged into a copy of the stored record, so tokens the URL does not
      // bring survive.
      toSave = stored;
      updateLogin(&toSave, &urlLogin);
    }
  } else {
    // Checked on a copy, which leaves `stored` as loaded whatever the check writes.
    LoginRet storedCopy = stored;
    const bool storedValid = LQAuthRecord::CheckTokens(storedCopy);
    const bool correct = isRetCorrect(&urlLogin);
    if (!storedValid) {
      flag = correct ? eFlag_UrlNeedSelectAccount : eFlag_UrlNeedLogin;
    } else {
      // While the stored login is good, an account named by the URL makes the player choose even
      // if its tokens fail. A URL without an open id changes nothing.
      flag = correct || !urlLogin.open_id.empty() ? eFlag_UrlNeedSelectAccount : 0;
    }
  }
  lb::Defaults& defaults = lb::Defaults::Standard();
  // Kept for LQLoginWithUrlInfo, whichever branch was taken, so that the player can still switch
  // to the URL's account.
  defaults.SetValue("kUrlLoginInfo", LQAuthRecord::LoginRetToDict(urlLogin));
  defaults.Synchronize();
  if (acceptedFlag != 0) return StartUrlLoginCheck(this, acceptedFlag, urlLogin, std::move(toSave));
  return flag;
}

// Renews tokens the stored record already has and adds none. The first token of each kind in the
// URL wins, and the access tokens of NR and Lumo count as one kind.
void LQInterfaceImpl::updateLogin(LoginRet* stored, const LoginRet* url) {
  if (stored == nullptr || url == nullptr || stored->open_id != url->open_id) return;
  const TokenRet* access = nullptr;
  const TokenRet* pay = nullptr;
  const TokenRet* refresh = nullptr;
  for (const TokenRet& t : url->token) {
    if (access == nullptr && (t.type == eToken_LumoAccess || t.type == eToken_NRAccess)) access = &t;
    if (pay == nullptr && t.type == eToken_LumoPay) pay = &t;
    if (refresh == nullptr && t.type == eToken_NRRefresh) refresh = &t;
  }
  for (TokenRet& t : stored->token) {
    const TokenRet* from = nullptr;
    if (t.type == eToken_LumoAccess || t.type == eToken_NRAccess) from = access;
    if (t.type == eToken_LumoPay) from = pay;
    if (t.type == eToken_NRRefresh) from = refresh;
    // An empty value does not replace a stored one: with a new access token and an empty pay token
    // in the URL, just the access token and its expiration change.
    if (from == nullptr || from->value.empty()) continue;
    t.value = from->value;
    t.expiration = from->expiration;
  }
  // Taken as a pair, so that a key does not end up beside a pf it did not come with.
  if (!url->pf.empty() && !url->pf_key.empty()) {
    stored->pf = url->pf;
    stored->pf_key = url->pf_key;
  }
}

// The success note is posted even for a null record; only the advertisement request needs one.
void LQInterfaceImpl::saveLoginInfo(LoginRet* ret) {
  if (ret != nullptr) AdvertisementHelper::sharedInstance()->getAdvertiseData(ret->open_id);
  lb::NoteCenter::Default().Post("kOrvikLoginSuccessed");
}

bool LQInterfaceImpl::feedBack(const std::optional<std::string>& appId, const std::string& text) {
  // The request's own answer: a feedback that did not go out is not
  // reported as sent.
  return OpenApiHttp::sharedInstance()->sendFeedBack(appId, text);
}

// Works on the stored record. A Lumo record takes access and pay tokens, an NR record just the
// refresh token; NR access and code tokens are turned away before the record is loaded. The first
// argument is ignored, and a null value is stored as empty text.
void LQInterfaceImpl::setToken(int, int type, const char* value, int64_t expiration) {
  if (type == eToken_NRAccess || type == eToken_NRCode) return;
  LoginRet record;
  const int platform = LQAuthRecord::LoadLoginRecord(record);
  if (platform == ePlatform_None) return;
  if (platform == ePlatform_Lumo && type != eToken_LumoAccess && type != eToken_LumoPay) return;
  if (platform == ePlatform_NR && type != eToken_NRRefresh) return;
  const std::string text = Text(value);
  bool found = false;
  for (TokenRet& t : record.token) {
    if (t.type != type) continue;
    t.value = text;
    t.expiration = expiration;
    found = true;
  }
  if (!found) record.token.push_back(TokenRet{type, text, expiration});
  LQAuthRecord::SaveLoginRecord(record);
}

// Null and a missing record are ignored, but an empty string is written and clears the stored open
// id.
void LQInterfaceImpl::setOpenID(const char* openId) {
  if (openId == nullptr) return;
  LoginRet record;
  if (LQAuthRecord::LoadLoginRecord(record) == ePlatform_None) return;
  record.open_id = openId;
  LQAuthRecord::SaveLoginRecord(record);
}

bool LQInterfaceImpl::isGuest() { return LQPlatform::GetInstance()->CurrentPlatform() == ePlatform_Guest; }

// True means that the share is not refused, so the default share methods below answer true outside
// guest mode although they send nothing.
bool LQInterfaceImpl::handleShareWhenGuest() {
  if (!isGuest()) return true;
  NotifyShare(ePlatform_Guest, eFlag_GuestShareRefused, "在Guest模式下不可用");
  return false;
}

void LQInterfaceImpl::NotifyShare(int platform, int flag, const char* desc) {
  LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver();
  if (observer == nullptr) return;
  ShareRet ret;
  ret.platform = platform;
  ret.flag = flag;
  ret.desc = desc;
  observer->OnShareNotify(ret);
}

bool LQInterfaceImpl::sendAppContent(int, const char*, const char*, const char*, const unsigned char*, int) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendAppContent(int, const char*, const char*, const char*, const char*, const unsigned char*,
                                     int, const char*) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendShareUrlContent(int, const char*, const char*, const char*, const char*,
                                          const unsigned char*, int, const char*) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendPhotoContent(int, const char*, const unsigned char*, int) { return handleShareWhenGuest(); }
bool LQInterfaceImpl::sendPhotoContent(int, const char*, const unsigned char*, int, const char*, const char*) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendAudioContent(int, const char*, const char*, const char*, const char*, const char*) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendAudioContent(int, const char*, const char*, const char*, const char*, const unsigned char*,
                                       int) {
  return handleShareWhenGuest();
}
bool LQInterfaceImpl::sendAudioContent(int, const char*, const char*, const char*, const char*, const unsigned char*,
                                       int, const char*, const char*) {
  return handleShareWhenGuest();
}
void LQInterfaceImpl::bindGroup(const char*, const char*, const char*, const char*) {}
void LQInterfaceImpl::addFriend(const char*, const char*, const char*, const char*) {}
bool LQInterfaceImpl::joinGroup(const char*) { return true; }

void LQInterfaceImpl::NotifyLoginLater(const LoginRet& ret) {
  // The record is captured by value because the caller's may be gone when the timer runs. The
  // observer is looked up at that moment, so a change made in between counts.
  lb::Timers::Main().After(0, [ret] {
    LoginRet copy = ret;
    if (LQPlatformObserver* o = LQPlatform::GetInstance()->LQGetObserver()) o->OnLoginNotify(copy);
  });
}

// Passing null brings the real adapter back; other platform numbers change nothing.
void LQInterfaceImpl::SetInstanceForTesting(int platform, LQInterfaceImpl* adapter) {
  createAllInstance();
  if (platform == ePlatform_NR) S().testNr = adapter;
  if (platform == ePlatform_Lumo) S().testLumo = adapter;
  if (platform == ePlatform_Guest) S().testGuest = adapter;
}

void LQInterfaceImpl::ResetForTesting() {
  S() = Slots{};
  // The pending entry has to go as well, since it may point at an adapter the line above
  // destroyed.
  Pending().reset();
}

int LQInterfaceImpl::LastAskedPlatform() { return S().lastAsked; }

// [SECTION] LQInterface

bool LQInterface::HandleOpenURL(const std::string& url) {
  LQInterfaceImpl::createAllInstance();
  // The URL comes from outside: its size is bounded before anything reads it.
  if (url.size() > LQInterfaceImpl::kMaxUrlBytes) {
    OrvikLogf("%s*** refused: a URL of %zu bytes", "+[LQInterface HandleOpenURL:]", url.size());
    LB_LOG("LQInterface::HandleOpenURL: refused a URL of %zu bytes", url.size());
    return false;
  }
  if (const size_t q = url.find('?'); q != std::string::npos) {
    size_t parameters = 1;
    // Counts the separators after the first question mark: ?a=1&b=2 makes 2, and a bare question
    // mark makes 1. With the limit of 64, the 65th parameter refuses the URL.
    for (size_t i = q + 1; i < url.size(); ++i) parameters += url[i] == '&';
    if (parameters > LQInterfaceImpl::kMaxUrlParameters) {
      OrvikLogf("%s*** refused: a URL of %zu parameters", "+[LQInterface HandleOpenURL:]", parameters);
      LB_LOG("LQInterface::HandleOpenURL: refused a URL of %zu parameters", parameters);
      return false;
    }
  }
  const std::string lumoId = lb::AppInfo::StringOr("LumoAppID", "");
  const std::string nrId = lb::AppInfo::StringOr("NRAppID", "");
  OrvikLogf("%s*** urlPath: %s", "+[LQInterface HandleOpenURL:]", DescribeUrlForLog(url).c_str());
  const UrlParts parts = UrlParts::Of(url);
  const bool lumoHit = parts.IsLumoAppScheme(lumoId);
  const bool nrHit = parts.IsNRAppScheme(nrId);

  lb::Defaults& defaults = lb::Defaults::Standard();
  // A marker acts only when it differs from the last one stored. It is then written down and pf
  // and pf_key are asked for again; a repeated marker costs no request.
  const std::string lastPlatform = defaults.GetString("LQ_PlatformId").value_or("");
  int platform = ePlatform_Lumo;
  if (parts.HasMarker(kLumoMarker) && lastPlatform != kLumoMarker) {
    defaults.SetString("LQ_PlatformId", kLumoMarker);
    defaults.Synchronize();
    OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
  } else if (parts.HasMarker(kNRMarker) && lastPlatform != kNRMarker) {
    defaults.SetString("LQ_PlatformId", kNRMarker);
    defaults.Synchronize();
    OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
    platform = ePlatform_NR;
  } else if (!lumoHit && nrHit) {
    platform = ePlatform_NR;
  }
  // SlotOf is used rather than getLoginInstance, so opening a URL leaves the last asked platform
  // as it was.
  LQInterfaceImpl* adapter = SlotOf(platform);
  return adapter != nullptr && adapter->doHandleOpenURL(url);
}
