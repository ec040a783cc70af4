// The SDK server's answers: deciphering, routing by tag, the login and
// token answers that complete the stored login and tell the game, and the
// relation, share, location and feedback answers.
#include <cinttypes>

#include "platform/defaults.h"
#include "platform/timers.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/game/advertisement_helper.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/guest_interface.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/sdk_tea.h"

using Json = nlohmann::json;

namespace {

// Both limits count bytes, not characters, and are tested with ">": an id of 64 bytes is taken,
// one of 65 is refused.
constexpr size_t kMaxOpenIdBytes = 64;
constexpr size_t kMaxTokenBytes = 256;
constexpr const char* kFailureDesc = kSdkServerFailureDesc;

// Parsed without exceptions; anything but an object counts as none.
Json ParseObject(const std::string& data) {
  // With exceptions off, malformed text parses to a discarded value, which is not an object. Bad
  // JSON, arrays and bare numbers therefore all come out as null.
  Json parsed = Json::parse(data, nullptr, false);
  return parsed.is_object() ? parsed : Json();
}

// A key's value when it is a text (typed getters give "" otherwise).
std::optional<std::string> TextOrNone(const Json& dict, const char* key) {
  // The key must be known to exist before it is indexed, because operator[] on a const object is
  // undefined for a missing key.
  if (!dict.is_object() || !dict.contains(key) || !dict[key].is_string()) return std::nullopt;
  return dict[key].get<std::string>();
}

// The platform a server share went to, for its result.
int SharePlatform(int tag) { return tag == 6011 ? ePlatform_Lumo : tag == 6012 || tag == 6019 ? ePlatform_NR : 0; }

// Login and pf answers are judged by this exact text, while the token checks look at "ret"
// instead.
bool IsSuccess(const Json& answer) { return StringValue(answer, "msg", "", 2) == "success"; }

LQPlatformObserver* Observer() { return LQPlatform::GetInstance()->LQGetObserver(); }

// Without an observer the result is dropped; it is not kept for one that registers later.
void Deliver(LoginRet& ret) {
  if (LQPlatformObserver* observer = Observer()) observer->OnLoginNotify(ret);
}

// The answer asks for the local log: kept, and its upload asked.
void LocalLogRequest(const Json& answer) {
  const Json other = DictionaryValue(answer, "otherFuncs", Json::object());
  // A missing or false value leaves an earlier stored request for the log in place, since nothing
  // here clears it.
  if (!BoolValue(other, "LQLocalLogReport", false)) return;
  lb::Defaults::Standard().SetBool("LQLocalLogReport", true);
  lb::Defaults::Standard().Synchronize();
  AnalyticsInterface::doUploadAppLogRecords();
}

}  // namespace

// [SECTION] routing

void OpenApiHttp::requestStarted(const OrvikRequest& request) {
  OrvikLogf("%s*** ~~~~requestStarted request.url =%s", "-[OpenApiHttp requestStarted:]",
            request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
}

// Works in three steps whose order matters: decipher a marked body in place, answer a URL login's
// token check, then route by tag. An answer is usable only with status 200 and, when marked, a
// body that deciphers; the other cases take the tag's failure road, or just end for tags that have
// none.
void OpenApiHttp::requestFinished(OrvikRequest& request) {
  static const char* kName = "-[OpenApiHttp requestFinished:]";
  bool usable = request.status == 200;
  auto marked = request.responseHeaders.find("content-encrypt");
  if (marked != request.responseHeaders.end() && marked->second == "orviktea") {
    const std::string key = SdkBodyKey();
    std::string plain(request.responseBody.size(), '\0');
    // Goes in as the size of the buffer and comes back as the length of the plain text, to which
    // the buffer is then cut.
    size_t length = plain.size();
    if (TeaDecrypt(reinterpret_cast<const uint8_t*>(request.responseBody.data()), request.responseBody.size(),
                   reinterpret_cast<const uint8_t*>(key.data()), reinterpret_cast<uint8_t*>(plain.data()),
                   &length) == 1) {
      plain.resize(length);
      request.responseBody = std::move(plain);
      OrvikLogf("%s*** outputoi1 =%zu bytes", kName, request.responseBody.size());
    } else {
      // An answer that cannot be read is not used, whatever its status.
      OrvikLogf("%s*** the answer of tag %d does not decipher: taken as failed", kName, request.tag);
      // Emptied so that the push cases, which log without asking whether the answer is usable, do
      // not parse cipher text.
      request.responseBody.clear();
      usable = false;
    }
  }
  const std::string& data = request.responseBody;
  const int tag = request.tag;
  // Must come before the switch: such a request reports to its own callback, and its tag must not
  // start a normal login answer as well. A missing "ret" reads as -1 and so refuses.
  if (request.urlVerdict) {
    const bool accepted = usable && IntValue(ParseObject(data), "ret", -1) == 0;
    OrvikLogf("%s*** the token check of a login from a URL: %s", kName, accepted ? "accepted" : "refused");
    return request.urlVerdict(accepted);
  }
  switch (tag) {
    case 5990:
      OrvikLogf("%s*** push push push orvikpush2_device dict ==%s", kName, DescribeKeysForLog(ParseObject(data)).c_str());
      return;
    case 6020:
      OrvikLogf("%s*** push push push clean_badge_number dict =%s", kName, DescribeKeysForLog(ParseObject(data)).c_str());
      return;
    case 6021:
      OrvikLogf("%s*** push report dict =%s", kName, DescribeKeysForLog(ParseObject(data)).c_str());
      return;
    case 6001:
      if (usable) return setLumoInfoWith(data);
      OrvikLogf("%s*** lumologin success but requestcode not 200", kName);
      return faileNotifyWithPlatform(ePlatform_Lumo, eFlag_LoginFailed);
    case 6002:
      // The same parser serves first login, refresh and renewal; the flag passed along is the one
      // the game receives on success.
      if (usable) return setPalaverInfoWith(data, eFlag_Succ);
      // The first login of an NR code: a refusal ends that login. Nothing
      // was stored, so there is no stored login to forget.
      OrvikLogf("%s*** palaver login failed", kName);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRLoginFailed);
    case 6003:
      if (usable) return setPalaverInfoWith(data, eFlag_NRRefreshSucc);
      OrvikLogf("%s*** palaver refresh failed", kName);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRRefreshFailed);
    case 6004:
      if (usable) return parserMSGDataWithData(data);
      return;
    case 6005:
      if (usable) return updatePfPfkeyAndRegisiterChannel(data);
      OrvikLogf("%s*** update PfPfkey failed", kName);
      // The failure reaches the game only if it is waiting for a guest login. The mark is cleared
      // first, so one request gets one failure.
      if (guestLoginAsked_) {
        guestLoginAsked_ = false;
        faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
      }
      return;
    case 6015:
    case 6016:
      // Reported before the status is looked at: code 0 means that an answer came back, even one
      // with status 500.
      ReportRenewalTime(tag, 0);
      if (usable) return setPalaverInfoWith(data, eFlag_Succ);
      OrvikLogf("%s*** palaver refresh failed", kName);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_LocalNoRecord);
    case 6022:
      if (usable) return parseGuestRegisterResultWithDict(ParseObject(data));
      // A failed registration drops the guest kept locally, whereas a failed guest login (6023)
      // leaves it, so that the login can be tried again with the same guest.
      LQAuthRecord::ResetGuest();
      return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestRegisterFailed);
    case 6023:
      if (usable) return parseGuestLoginResultWithDict(ParseObject(data));
      return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
    case 6031:
      if (usable) return setCheckNRTokenInfo(data);
      OrvikLogf("%s*** palaver refresh failed", kName);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_LocalNoRecord);
    case 6032:
      if (usable) return setCheckLumoTokenInfo(data);
      OrvikLogf("%s*** Lumo refresh failed", kName);
      return faileNotifyWithPlatform(ePlatform_Lumo, eFlag_LocalNoRecord);
    case 6035:
      if (!usable) return;
      // The old data goes only once a usable answer is there, so a failed request keeps the
      // advertisements already held.
      AdvertisementHelper::sharedInstance()->cleanAdData();
      return AdvertisementHelper::sharedInstance()->parserAdvertiseData(ParseObject(data));
    case 6006: case 6007: case 6008: case 6009:
      if (usable) return parserRelationResultWithDict(ParseObject(data));
      return relationFailedCallBack();
    case 6036:
      if (usable) return parserNRUserInfoInfoWithDict(ParseObject(data));
      return relationFailedCallBack();
    case 6010: case 6011: case 6012: case 6019:
      // The tag is the only trace of where the share went: 6011 gives Lumo, 6012 and 6019 give NR,
      // and 6010 gives 0.
      if (usable) return parserShareResultWithData(data, SharePlatform(tag));
      return shareFailedCallBack(SharePlatform(tag));
    case 6014:
      if (usable) return parserLocationResultWithDict(ParseObject(data));
      return locationFailedCallBack(-5, "定位接口调用失败");
    case 6017:
      if (usable) return parserLocationResultWithDict(ParseObject(data));
      return locationFailedCallBack(-1, "清除位置信息失败");
    case 6018:
      if (usable) return parseFeedbackResultWithDict(ParseObject(data));
      return feedbackFailedCallBack("反馈消息接口失败");
    case 6025:
      if (usable) {
        OrvikLogf("%s*** SET_LOCATION dict = %s", kName, DescribeKeysForLog(ParseObject(data)).c_str());
        return;
      }
      return locationFailedCallBack(-5, "定位接口调用失败");
    default:
      OrvikLogf("%s*** requestFinished ~~~~~responseString error =%s", kName, request.error.c_str());
      return;
  }
}

// Handles requests that ended without an answer, so there is no body to read and each case only
// picks the failure to report. Tags without a case, such as 6004 and 6035, end with the log line.
void OpenApiHttp::requestFailed(const OrvikRequest& request) {
  static const char* kName = "-[OpenApiHttp requestFailed:]";
  OrvikLogf("%s*** requestFailed ~~~~~responseString =%s (code %d)", kName, request.error.c_str(), request.errorCode);
  // No answer counts as a refusal, so a login from a URL is never accepted merely because the
  // check could not be made.
  if (request.urlVerdict) return request.urlVerdict(false);
  LoginRet unused;
  switch (request.tag) {
    case 6001: return faileNotifyWithPlatform(ePlatform_Lumo, eFlag_LoginFailed);
    case 6002: return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRLoginFailed);
    case 6003: return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRRefreshFailed);
    case 6005:
      // Same rule as for an unusable 6005 answer: only a waiting guest login hears of it.
      if (guestLoginAsked_) {
        guestLoginAsked_ = false;
        faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
      }
      return;
    case 6015:
      // A connection error earns one more try, sent as 6016 after the delay; a failure of 6016 is
      // final, so there is at most one retry and the game hears nothing before its outcome. The
      // callback holds a bare this, so the client must still exist when the timer fires.
      if (request.errorCode == kErrorConnection) {
        lb::Timers::Main().After(kRetryDelayMs, [this] { updateNRTokenWithRefresh(6016); });
        return;
      }
      // Code 2 marks a first renewal that timed out; other errors of 6015 send no time report.
      if (request.errorCode == kErrorTimeout) ReportRenewalTime(6015, 2);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_LocalNoRecord);
    case 6016:
      StoredLogin(unused);
      // Code 1 marks a second renewal that failed, for whatever reason.
      ReportRenewalTime(6016, 1);
      StoredLogin(unused);
      return faileNotifyWithPlatform(ePlatform_NR, eFlag_LocalNoRecord);
    case 6022:
      LQAuthRecord::ResetGuest();
      return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestRegisterFailed);
    case 6023: return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
    case 6031: return faileNotifyWithPlatform(ePlatform_NR, eFlag_LocalNoRecord);
    case 6032: return faileNotifyWithPlatform(ePlatform_Lumo, eFlag_LocalNoRecord);
    case 6006: case 6007: case 6008: case 6009: case 6014: case 6036:
      return relationFailedCallBack();
    case 6010: case 6011: case 6012: case 6019:
      return shareFailedCallBack(SharePlatform(request.tag));
    case 6017: return locationFailedCallBack(-1, "清除位置信息调用接口网络错误");
    case 6018: return feedbackFailedCallBack("反馈接口返回的数据错误");
    case 6020: OrvikLogf("%s*** failed", kName); return;
    default: return;
  }
}

// Reports how long a token renewal took and clears its start time. The codes used are 0 for an
// answer, 1 for a failed second try and 2 for a first try that timed out. With a start of 1000 and
// a clock of 1003, 3000 milliseconds are reported.
void OpenApiHttp::ReportRenewalTime(int tag, int returnCode) {
  // A reference, so that the assignment of 0 below resets the member of the renewal concerned and
  // not a copy.
  int64_t& start = tag == 6015 ? firstRenewalStart_ : secondRenewalStart_;
  const int64_t consumed = OpenApiCommon::Now() - start;
  start = 0;
  ZedaAppMonitorStat stat;
  stat.setInterface(tag == 6015 ? "lqFirstRefreshTime" : "lqSecondRefreshTime");
  stat.setConsumedMilliseconds(consumed * 1000);  // whole seconds
  stat.setReturnCode(returnCode);
  Zeda::reportAppMonitorStat(stat);
}

// [SECTION] login and token answers

void OpenApiHttp::faileNotifyWithPlatform(int platform, int flag) {
  // A failed guest login ends what the game asked for.
  if (platform == ePlatform_Guest) guestLoginAsked_ = false;
  LQPlatform* facade = LQPlatform::GetInstance();
  // eFlag_LocalNoRecord keeps the current platform; other flags clear it. This happens before the
  // delivery, so an observer that asks from its callback already sees the new state.
  if (flag != eFlag_LocalNoRecord) facade->SetCurrentPlatform(ePlatform_None);
  LoginRet unused;
  facade->LQGetLoginRecord(unused);
  // A fresh result with no tokens or open id: the game gets only the flag, the text and the
  // platform.
  LoginRet ret;
  ret.flag = flag;
  ret.desc = kFailureDesc;
  ret.platform = platform;
  Deliver(ret);
}

// Completes a Lumo login whose tokens are already in the stored record: the answer adds the pay
// token's lifetime, permissions, channel and pf values, and the record is then read back for the
// game.
void OpenApiHttp::setLumoInfoWith(const std::string& data) {
  static const char* kName = "-[OpenApiHttp setLumoInfoWith:]";
  const Json answer = ParseObject(data);
  OrvikLogf("%s*** lumo login dict = %s", kName, DescribeKeysForLog(answer).c_str());
  // Done before the success check, so a refused answer can still ask for the local log.
  LocalLogRequest(answer);
  if (!IsSuccess(answer)) {
    OrvikLogf("%s*** lumologin success but msg not success", kName);
    return faileNotifyWithPlatform(ePlatform_Lumo, eFlag_LoginFailed);
  }
  setPaytokenExpiredTime(LongLongValue(answer, "15004", 0));
  setPermissionWithDict(getPermission(answer));
  setRegisterChannelIdWithString(TextOrNone(answer, "regChannel"));
  setPlatform(ePlatform_Lumo, TextOrNone(answer, "pf"), TextOrNone(answer, "pfKey"));
  // Everything is stored by now; without an observer only the loading for the delivery is saved.
  if (Observer() == nullptr) return;
  LoginRet ret;
  // Loaded after the setters, because setPaytokenExpiredTime may have rewritten the record. Only
  // the text is set here; flag and tokens are those of the record.
  LQAuthRecord::LoadLoginRecord(ret);
  ret.desc = "Lumo授权成功";
  Deliver(ret);
}

// Builds a whole NR login from the answer, unlike the Lumo road, which completes a stored one. The
// order is check, store, start the renewal job, tell the game.
void OpenApiHttp::setPalaverInfoWith(const std::string& data, int flag) {
  static const char* kName = "-[OpenApiHttp setPalaverInfoWith:andFlag:]";
  // A refusal below takes this back, since faileNotifyWithPlatform clears the platform for
  // eFlag_NRLoginFailed.
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_NR);
  const Json answer = ParseObject(data);
  OrvikLogf("%s*** nr login dict = %s", kName, DescribeKeysForLog(answer).c_str());
  LocalLogRequest(answer);
  const std::string openId = StringValue(answer, "openid", "", 2);
  const std::string access = StringValue(answer, "accessToken", "", 2);
  const std::string refresh = StringValue(answer, "refreshToken", "", 2);
  if (!IsSuccess(answer)) {
    OrvikLogf("%s*** palaver login msg not success", kName);
    return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRLoginFailed);
  }
  // Checked before permissions, channel or login are written, so an oversized answer changes none
  // of them. It is refused whole, because a shortened token would be worthless.
  if (openId.size() > kMaxOpenIdBytes || access.size() > kMaxTokenBytes || refresh.size() > kMaxTokenBytes) {
    OrvikLogf("%s*** refused: an open id over %zu bytes or a token over %zu", kName, kMaxOpenIdBytes,
              kMaxTokenBytes);
    return faileNotifyWithPlatform(ePlatform_NR, eFlag_NRLoginFailed);
  }
  setPermissionWithDict(getPermission(answer));
  setRegisterChannelIdWithString(TextOrNone(answer, "regChannel"));
  // Read once, so that both expiry times count from the same moment.
  const double now = OpenApiCommon::NowWithFraction();
  LoginRet ret;
  ret.flag = flag;
  ret.desc = flag == eFlag_NRRefreshSucc ? "NR刷新成功" : "NR授权成功";
  ret.platform = ePlatform_NR;
  ret.open_id = openId;
  // The access token is taken to end half an hour early: with a clock of 1000000 and "expired"
  // 7200 it ends at 1005400. A missing "expired" counts as 0, which puts the end 1800 seconds in
  // the past.
  ret.token.push_back({eToken_NRAccess, access,
                       static_cast<int64_t>(now + static_cast<double>(LongLongValue(answer, "expired", 0)) - 1800)});
  // The answer gives no lifetime for this token; 2505600 seconds are 29 days (29 * 86400), the
  // same figure as NRInterface::kRefreshTokenLifetime, and the two must stay equal.
  ret.token.push_back({eToken_NRRefresh, refresh, static_cast<int64_t>(now + 2505600)});
  ret.pf = StringValue(answer, "pf", "", 2);
  ret.pf_key = StringValue(answer, "pfKey", "", 2);
  // Saved before the job starts and the game is told, so that both find the new login in place.
  // Without an adapter the login is delivered but not saved here.
  if (LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance(ePlatform_NR)) adapter->saveLoginInfo(&ret);
  if (LQCommonMethods::shouldStartAutoRefreshJob())
    OrvikJobManger::sharedInstance()->addJob(std::make_shared<OrvikTokenJobs>());
  Deliver(ret);
}

void OpenApiHttp::setCheckLumoTokenInfo(const std::string& data) {
  CheckedTokenAnswer(data, ePlatform_Lumo, "-[OpenApiHttp setCheckLumoTokenInfo:]");
}

void OpenApiHttp::setCheckNRTokenInfo(const std::string& data) {
  // Stays set even if the check fails, because that failure is reported with eFlag_LocalNoRecord.
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_NR);
  CheckedTokenAnswer(data, ePlatform_NR, "-[OpenApiHttp setCheckNRTokenInfo:]");
}

// The answer only confirms or rejects the token. "ret" must be 0, and a missing one reads as -1;
// on success the game receives the stored login, not values from the answer.
void OpenApiHttp::CheckedTokenAnswer(const std::string& data, int platform, const char* name) {
  const bool nr = platform == ePlatform_NR;
  const Json answer = ParseObject(data);
  OrvikLogf("%s*** %s login dict = %s", name, nr ? "nr" : "lumo", DescribeKeysForLog(answer).c_str());
  if (IntValue(answer, "ret", -1) != 0) {
    OrvikLogf("%s*** %s checkToken failed", name, nr ? "palaver" : "Lumo");
    return faileNotifyWithPlatform(platform, eFlag_LocalNoRecord);
  }
  LoginRet ret;
  LQPlatform::GetInstance()->LQGetLoginRecord(ret);
  Deliver(ret);
}

// Stores new pf values for whichever platform the stored login belongs to, and for a guest it also
// finishes the login.
void OpenApiHttp::updatePfPfkeyAndRegisiterChannel(const std::string& data) {
  static const char* kName = "-[OpenApiHttp updatePfPfkeyAndRegisiterChannel:]";
  const Json answer = ParseObject(data);
  OrvikLogf("%s*** pfpfkey request finished dict =%s", kName, DescribeKeysForLog(answer).c_str());
  // Copied before the mark is cleared, as the failure branch still has to know whether the game is
  // waiting.
  const bool askedByGame = guestLoginAsked_;
  guestLoginAsked_ = false;
  if (!IsSuccess(answer)) {
    // A guest login the game waits for hears of the failure; otherwise
    // (a token job's login again) nothing is told.
    if (askedByGame) faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
    return;
  }
  LoginRet ret;
  // Read before setPlatform because the platform picks the table to write. The record in hand
  // therefore still has the old pf values, which is why they are set again below.
  const int platform = LQPlatform::GetInstance()->LQGetLoginRecord(ret);
  setRegisterChannelIdWithString(TextOrNone(answer, "regChannel"));
  setPlatform(platform, TextOrNone(answer, "pf"), TextOrNone(answer, "pfKey"));
  // For Lumo and NR the values are stored quietly; no login result is sent.
  if (platform != ePlatform_Guest) return;
  ret.flag = eFlag_Succ;
  ret.desc = "Guest授权成功";
  ret.pf = StringValue(answer, "pf", "", 2);
  ret.pf_key = StringValue(answer, "pfKey", "", 2);
  // Saved before the delivery, so the record already holds what the game is told.
  LQAuthRecord::SaveLoginRecord(ret);
  Deliver(ret);
}

namespace {

struct GuestAnswer {
  std::string id, token;
  int64_t expiration = 0;
};

// The three values, or why the answer cannot be used.
std::optional<GuestAnswer> ReadGuestAnswer(const Json& dict, bool login, const char* name) {
  // With `login` set, a missing id may be filled in from the stored guest; a registration has to
  // bring its own.
  GuestAnswer a;
  a.id = StringValue(dict, "guestid", "", 2);
  a.token = StringValue(dict, "accessToken", "", 2);
  // Without an expiry the guest token is given one day (86400 seconds): at a clock of 1000000 it
  // ends at 1086400.
  a.expiration = LongLongValue(dict, "expiration", OpenApiCommon::Now() + 86400);
  if (!dict.contains("expiration")) a.expiration = OpenApiCommon::Now() + 86400;
  if (login && a.id.empty()) a.id = LQAuthRecord::GetGuestID();
  if (a.id.empty() || a.token.empty()) return std::nullopt;
  // Also covers an id taken from storage, since the fallback comes first.
  if (a.id.size() > kMaxOpenIdBytes || a.token.size() > kMaxTokenBytes) {
    OrvikLogf("%s*** refused: a guest id of %zu bytes or a token of %zu bytes", name, a.id.size(), a.token.size());
    return std::nullopt;
  }
  return a;
}

}  // namespace

void OpenApiHttp::parseGuestRegisterResultWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parseGuestRegisterResultWithDict:]";
  if (!dict.is_object()) {
    LQAuthRecord::ResetGuest();
    return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestRegisterFailed);
  }
  std::optional<GuestAnswer> a = ReadGuestAnswer(dict, false, kName);
  if (!a) return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestRegisterFailed);
  // On success nothing is sent to the game from here; GuestInterface carries the login on.
  GuestInterface::Instance()->guestDidLogin(a->id, a->token, a->expiration);
}

void OpenApiHttp::parseGuestLoginResultWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parseGuestLoginResultWithDict:]";
  if (!dict.is_object()) return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
  // True lets the answer leave out the guest id, which is then the stored one.
  std::optional<GuestAnswer> a = ReadGuestAnswer(dict, true, kName);
  if (!a) return faileNotifyWithPlatform(ePlatform_Guest, eFlag_GuestLoginFailed);
  GuestInterface::Instance()->guestDidLogin(a->id, a->token, a->expiration);
}

// Merges both groups into one flat object. "otherFuncs" is copied last, so it wins when a name is
// in both; with neither group the result is an empty object, not null.
Json OpenApiHttp::getPermission(const Json& answer) {
  Json permissions = Json::object();
  for (const char* group : {"funcs", "otherFuncs"}) {
    const Json g = DictionaryValue(answer, group, Json());
    if (!g.is_object()) continue;
    for (auto it = g.begin(); it != g.end(); ++it) permissions[it.key()] = *it;
  }
  return permissions;
}

// Writes twice so that a permission the answer leaves out falls to 0 instead of keeping its old
// value. With columns a and b and an answer of b and c, both true, the first write sets a and b to
// 0 and the second sets b to 1; c has no column and is ignored.
void OpenApiHttp::setPermissionWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp setPermissionWithDict:]";
  if (!dict.is_object()) {
    OrvikLogf("%s*** permisssion json error", kName);
    return;
  }
  PermissionDBHeper* table = PermissionDBHeper::shareInstance();
  Json none = Json::object(), granted = Json::object();
  for (const std::string& name : PermissionDBHeper::PermissionColumns()) {
    none[name] = 0;
    if (dict.contains(name)) granted[name] = BoolValue(dict, name, false) ? 1 : 0;
  }
  if (!table->updateWith(none)) OrvikLogf("%s*** permission before insert failed", kName);
  // Skipped when the answer names no known permission, as the zeros already say it.
  if (!granted.empty() && !table->updateWith(granted)) OrvikLogf("%s*** permission insert failed!!!", kName);
}

void OpenApiHttp::setRegisterChannelIdWithString(const std::optional<std::string>& channel) {
  // Only a missing or non-text channel is skipped; an empty text is a value and replaces the
  // stored channel.
  if (!channel) {
    OrvikLogf("%s*** register channelId == nil", "-[OpenApiHttp setRegisterChannelIdWithString:]");
    return;
  }
  LQPlatform::GetInstance()->SetRegisterChannelId(*channel);
}

void OpenApiHttp::setPlatform(int platform, const std::optional<std::string>& pf,
                              const std::optional<std::string>& pfKey) {
  // The two values belong together: if either is missing, neither is stored.
  if (!pf || !pfKey) {
    OrvikLogf("%s*** set pf and pfkey dict == nil", "-[OpenApiHttp setPlatform:withPf:andPfkey:]");
    return;
  }
  // The casts give the branches one common type; the conditional operator would not find it among
  // unrelated derived pointers.
  OrvikDBHelper* table = platform == ePlatform_NR      ? static_cast<OrvikDBHelper*>(NRDBHelper::shareInstance())
                         : platform == ePlatform_Lumo  ? static_cast<OrvikDBHelper*>(LumoDBHelper::shareInstance())
                         : platform == ePlatform_Guest ? static_cast<OrvikDBHelper*>(GuestDBHelper::shareInstance())
                                                       : nullptr;
  // A platform without a table skips this step, yet the defaults below are still written.
  if (table) table->updateWith(Json{{"pf", *pf}, {"pfKey", *pfKey}});
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetString("LQ_PF", *pf);
  defaults.SetString("LQ_PfKey", *pfKey);
  defaults.Synchronize();
}

void OpenApiHttp::setPaytokenExpiredTime(int64_t seconds) {
  lb::Defaults& defaults = lb::Defaults::Standard();
  // The stored figure less 600 seconds is both compared and subtracted. With 7800 stored, an
  // answer of 7200 changes nothing, while 9000 moves the pay token's expiry by 1800 seconds and
  // stores 9000.
  const int64_t old = defaults.GetInt64("paytokenExpiredTime") - 600;
  if (!((seconds > 0 && seconds != old) || (seconds <= 0 && old == 0))) return;
  // Two days stand in for a figure that is not positive, once the check above has let it through.
  if (seconds < 1) seconds = 172800;
  LoginRet ret;
  LQAuthRecord::LoadLoginRecord(ret);
  for (TokenRet& t : ret.token)
    if (t.type == eToken_LumoPay) t.expiration += seconds - old;
  LQAuthRecord::SaveLoginRecord(ret);
  defaults.SetInt("paytokenExpiredTime", seconds);
  defaults.Synchronize();
}

// [SECTION] relation, share, location and feedback answers

namespace {

// A text of the answer; none when it is longer than an answer's text may
// be (the caller then takes its failure road).
std::optional<std::string> BoundedText(const Json& dict, const char* key) {
  // A missing key gives an empty text, which is fine; only an overlong one gives none. Callers
  // must therefore test the optional and not the text.
  std::string text = StringValue(dict, key, "", 2);
  if (text.size() > OpenApiHttp::kMaxAnswerText) return std::nullopt;
  return text;
}

// "ret", "msg" and "orvikExtInfo" of an answer object; none when a text
// is too long.
struct Head {
  int flag = -1;
  std::string desc, extInfo;
};
// One overlong text discards the whole head rather than being cut. A missing "ret" is no such
// failure: the head is returned with flag -1.
std::optional<Head> ReadHead(const Json& dict, const char* name) {
  Head head;
  head.flag = IntValue(dict, "ret", -1);
  std::optional<std::string> msg = BoundedText(dict, "msg");
  std::optional<std::string> ext = BoundedText(dict, "orvikExtInfo");
  if (!msg || !ext) {
    OrvikLogf("%s*** an answer text over %zu bytes: not used", name, OpenApiHttp::kMaxAnswerText);
    return std::nullopt;
  }
  head.desc = *msg;
  head.extInfo = *ext;
  return head;
}

// A non-empty text value (numbers do not count).
std::string NonEmptyText(const Json& dict, const char* key) {
  // Missing, wrongly typed and empty values look alike to the caller, so the choice of pictures
  // simply moves on to the next source.
  auto it = dict.find(key);
  return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The fields a Lumo person and an NR profile read alike; false when a
// text is too long.
bool FillPerson(const Json& dict, PersonInfo& p, const char* provinceKey) {
  // Checked together up front, so the reads further down need no check of their own. A text newly
  // read below has to be added to this list.
  static const char* kTexts[] = {"city", "language", "country", "gpsCity", "figureurl_lumo", "picture",
                                 "picture40", "picture100", "lumopicture"};
  for (const char* key : kTexts)
    if (!BoundedText(dict, key)) return false;
  // The key is a parameter because the two kinds of answer spell it differently: "provice" for a
  // person, "province" for an NR profile.
  std::optional<std::string> province = BoundedText(dict, provinceKey);
  if (!province) return false;
  p.provice = *province;
  p.city = StringValue(dict, "city", "", 2);
  // A person without this key counts as a friend.
  p.isFriend = BoolValue(dict, "is_friend", true);
  p.distance = IntValue(dict, "distance", 0);
  p.lang = StringValue(dict, "language", "", 2);
  p.country = StringValue(dict, "country", "", 2);
  p.gpsCity = StringValue(dict, "gpsCity", "", 2);
  // 2 gives "女" and any other non-zero value "男", replacing a gender the caller has set; 0 or a
  // missing value leaves that gender alone.
  const int sex = IntValue(dict, "sex", 0);
  if (sex == 2) p.gender = "女";
  if (sex != 0 && sex != 2) p.gender = "男";
  // The first source that has a text wins: "figureurl_lumo", then "picture", then the ready-made
  // sizes. The size is appended here without a slash, so "a/" becomes "a/40", and the base must
  // bring its own.
  if (const std::string lumo = NonEmptyText(dict, "figureurl_lumo"); !lumo.empty()) {
    p.pictureSmall = lumo + "40";
    p.pictureMiddle = lumo + "40";
    p.pictureLarge = lumo + "100";
  } else if (const std::string picture = NonEmptyText(dict, "picture"); !picture.empty()) {
    // This base gets the slash added: "a" becomes "a/46", "a/96" and "a/132".
    p.pictureSmall = picture + "/46";
    p.pictureMiddle = picture + "/96";
    p.pictureLarge = picture + "/132";
  } else {
    p.pictureSmall = p.pictureMiddle = StringValue(dict, "picture40", "", 2);
    p.pictureLarge = StringValue(dict, "picture100", "", 2);
  }
  // Last resort for the small picture alone; the middle and large ones may stay empty.
  if (p.pictureSmall.empty()) p.pictureSmall = StringValue(dict, "lumopicture", "", 2);
  return true;
}

}  // namespace

// Appends one person, or nothing when a text is too long, so a bad entry costs only itself and not
// the list.
void OpenApiHttp::parserPersonInfoWithDict(const Json& dict, RelationRet& ret) {
  if (!dict.is_object()) return;
  PersonInfo p;
  std::optional<std::string> nick = BoundedText(dict, "nickName");
  std::optional<std::string> openId = BoundedText(dict, "openid");
  std::optional<std::string> gender = BoundedText(dict, "gender");
  if (!nick || !openId || !gender) return;
  p.nickName = *nick;
  p.openId = *openId;
  // Set before FillPerson, which may replace it according to "sex".
  p.gender = *gender;
  if (!FillPerson(dict, p, "provice")) return;
  ret.persons.push_back(std::move(p));
}

void OpenApiHttp::parserNRUserInfoInfoWithDict(const Json& dict, RelationRet& ret) {
  if (!dict.is_object()) return;
  PersonInfo p;
  std::optional<std::string> nick = BoundedText(dict, "nickname");
  if (!nick) return;
  p.nickName = *nick;
  LoginRet record;
  // The open id comes from the stored login, not from the answer, and stays empty when that login
  // is not an NR one.
  if (LQPlatform::GetInstance()->LQGetLoginRecord(record) == ePlatform_NR) p.openId = record.open_id;
  if (!FillPerson(dict, p, "province")) return;
  ret.persons.push_back(std::move(p));
}

void OpenApiHttp::relationFailedCallBack() {
  RelationRet ret;
  ret.flag = -1;
  ret.desc = "Query失败";
  if (LQPlatformObserver* observer = Observer()) observer->OnRelationNotify(ret);
}

namespace {

// Steps shared by the relation and location answers: the head, then the
// persons of "lists" (or the answer itself) when "ret" is 0.
std::optional<RelationRet> ReadRelation(OpenApiHttp& client, const Json& dict, const char* name, bool nrProfile) {
  if (!dict.is_object()) return std::nullopt;
  std::optional<Head> head = ReadHead(dict, name);
  if (!head) return std::nullopt;
  RelationRet ret;
  ret.flag = head->flag;
  ret.desc = head->desc;
  ret.extInfo = head->extInfo;
  if (ret.flag != 0) return ret;
  if (nrProfile) {
    // The two-argument overload, which appends the profile to the result; the one with a single
    // argument is the entry point that led here.
    client.parserNRUserInfoInfoWithDict(dict, ret);
    return ret;
  }
  auto lists = dict.find("lists");
  // Without an array in "lists" the answer object itself is read as the one person.
  if (lists == dict.end() || !lists->is_array()) {
    client.parserPersonInfoWithDict(dict, ret);
    return ret;
  }
  size_t count = lists->size();
  // The rest is dropped but the flag stays 0, so the game is not told of the cut; only the log
  // line shows it.
  if (count > OpenApiHttp::kMaxPersons) {
    OrvikLogf("%s*** %zu persons in the answer: the first %zu kept", name, count, OpenApiHttp::kMaxPersons);
    count = OpenApiHttp::kMaxPersons;
  }
  for (size_t i = 0; i < count; ++i) client.parserPersonInfoWithDict((*lists)[i], ret);
  return ret;
}

}  // namespace

void OpenApiHttp::parserRelationResultWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parserRelationResultWithDict:]";
  std::optional<RelationRet> ret = ReadRelation(*this, dict, kName, false);
  if (!ret) return relationFailedCallBack();
  OrvikLogf("%s*** flag %d, %zu persons", kName, ret->flag, ret->persons.size());
  if (LQPlatformObserver* observer = Observer()) observer->OnRelationNotify(*ret);
}

// Differs from parserRelationResultWithDict only in the last argument, which has the answer read
// as the player's own profile.
void OpenApiHttp::parserNRUserInfoInfoWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parserNRUserInfoInfoWithDict:]";
  std::optional<RelationRet> ret = ReadRelation(*this, dict, kName, true);
  if (!ret) return relationFailedCallBack();
  OrvikLogf("%s*** flag %d, %zu persons", kName, ret->flag, ret->persons.size());
  if (LQPlatformObserver* observer = Observer()) observer->OnRelationNotify(*ret);
}

void OpenApiHttp::parserLocationResultWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parserLocationResultWithDict:]";
  // Location answers have the same form as relation answers; only the observer method and the
  // failure values differ.
  std::optional<RelationRet> ret = ReadRelation(*this, dict, kName, false);
  if (!ret) return locationFailedCallBack(-5, "定位接口返回的数据错误");
  OrvikLogf("%s*** flag %d, %zu persons", kName, ret->flag, ret->persons.size());
  if (LQPlatformObserver* observer = Observer()) observer->OnLocationNotify(*ret);
}

void OpenApiHttp::locationFailedCallBack(int flag, const std::string& desc) {
  RelationRet ret;
  ret.flag = flag;
  // An empty text leaves whatever RelationRet starts with.
  if (!desc.empty()) ret.desc = desc;
  if (LQPlatformObserver* observer = Observer()) observer->OnLocationNotify(ret);
}

void OpenApiHttp::parserShareResultWithData(const std::string& data, int platform) {
  static const char* kName = "-[OpenApiHttp parserShareResultWithData:]";
  const Json dict = ParseObject(data);
  OrvikLogf("%s*** parserShareResult dict ==%s", kName, DescribeKeysForLog(dict).c_str());
  if (!dict.is_object()) return shareFailedCallBack(platform);
  std::optional<Head> head = ReadHead(dict, kName);
  if (!head) return shareFailedCallBack(platform);
  ShareRet ret;
  ret.platform = platform;
  // A refusal by the server keeps its own flag and text; shareFailedCallBack is for answers that
  // cannot be read.
  ret.flag = head->flag;
  ret.desc = head->desc;
  ret.extInfo = head->extInfo;
  if (LQPlatformObserver* observer = Observer()) observer->OnShareNotify(ret);
}

void OpenApiHttp::shareFailedCallBack(int platform) {
  ShareRet ret;
  ret.platform = platform;
  ret.flag = -1;
  ret.desc = "分享失败";
  if (LQPlatformObserver* observer = Observer()) observer->OnShareNotify(ret);
}

void OpenApiHttp::parseFeedbackResultWithDict(const Json& dict) {
  static const char* kName = "-[OpenApiHttp parseFeedbackResultWithDict:]";
  if (!dict.is_object()) return feedbackFailedCallBack("反馈接口返回的数据错误");
  // Reads "orvikExtInfo" too, although it is not passed on, so an overlong one also turns the
  // feedback into a failure.
  std::optional<Head> head = ReadHead(dict, kName);
  if (!head) return feedbackFailedCallBack("反馈接口返回的数据错误");
  if (LQPlatformObserver* observer = Observer()) observer->OnFeedbackNotify(head->flag, head->desc);
}

void OpenApiHttp::feedbackFailedCallBack(const std::string& desc) {
  if (LQPlatformObserver* observer = Observer()) observer->OnFeedbackNotify(-1, desc);
}
