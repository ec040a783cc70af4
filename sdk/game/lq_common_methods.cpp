/*
 * Helpers for the game SDK that turn URLs, wake-up records, settings and device facts into the
 * forms other parts need. Apart from the replaceable clock, what they remember lives in the
 * standard defaults, under "guidString" and "backgroundTime". The background time makes a round
 * trip: saveCurrentTime stores it when the application goes to the background,
 * resetRegisterBackgroundEvent drops it after a short pause, and getDeviceInfo reports a long one
 * and zeroes it. The analytics events read the stored login first, so that they can name the
 * platform and open id.
 */
#include "sdk/game/lq_common_methods.h"

#include <sys/random.h>

#include <cmath>
#include <ctime>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/json_file.h"
#include "platform/note_center.h"
#include "platform/services.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/keychain_item_wrapper.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/orvik_logger.h"

using nlohmann::json;

namespace {
// A function-local static is built on first use, so a call made during start-up finds it ready.
// While it holds no function, Now() reads the system time.
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}
int64_t Now() { return Clock() ? Clock()() : static_cast<int64_t>(std::time(nullptr)); }

// The reserved marks of a URL. None of "-", ".", "_" and "~" is among them, so escapedString lets
// those four through.
bool Always(unsigned char c) {
  static const std::string kAlways = "!*'();:@&=+$,/?%#[]";
  return kAlways.find(static_cast<char>(c)) != std::string::npos;
}
}  // namespace

void LQCommonMethods::SetClockForTesting(std::function<int64_t()> clock) { Clock() = std::move(clock); }

std::string AppIdForPlatform(int platform) {
  const std::string lumo = lb::AppInfo::StringOr("LumoAppID", "");
  const std::string nr = lb::AppInfo::StringOr("NRAppID", "");
  if (platform == ePlatform_NR) return nr;
  if (platform == ePlatform_Lumo) return lumo;
  if (platform == ePlatform_Guest) return lumo.empty() ? nr : "G_" + lumo;
  return std::string();
}

// Splits at each "&" and then at the first "=", so "x=1=2" gives the value "1=2". Pairs without
// "=", without a key or without a value are dropped, and a later duplicate replaces an earlier
// one: "p?x=1&y=&x=2" gives {"x":"2"}. Values stay percent-escaped. A text without "?" or starting
// with it gives an empty object, not nullopt.
std::optional<json> LQCommonMethods::getKeyValueDictinonaryFromUrlString(const std::string& url) {
  if (url.empty()) return std::nullopt;
  json out = json::object();
  const size_t mark = url.find('?');
  if (mark == std::string::npos || mark == 0) return out;
  const std::string query = url.substr(mark + 1);
  size_t at = 0;
  // The end counts as a position, so a trailing "&" yields one empty piece, which is dropped; end
  // + 1 then passes the size and stops the loop.
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(at, end - at);
    const size_t eq = part.find('=');
    if (eq != std::string::npos) {
      const std::string key = part.substr(0, eq), value = part.substr(eq + 1);
      if (!key.empty() && !value.empty()) out[key] = value;
    }
    at = end + 1;
  }
  return out;
}

// Works byte by byte, so a character of several bytes becomes several escapes. "a b/c" gives
// "a%20b%2Fc".
std::string LQCommonMethods::escapedString(const std::string& text) {
  static const char kHexUpper[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || ((c == '-' || c == '.' || c == '_' || c == '~') && !Always(c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexUpper[c >> 4];
      out += kHexUpper[c & 15];
    }
  }
  return out;
}

std::optional<std::string> LQCommonMethods::makeParamtersString(const json& params) {
  if (!params.is_object() || params.empty()) return std::nullopt;
  std::string out;
  // A json object is walked in key order, so the same parameters give the same text however they
  // were inserted. Values that are not strings go in as their JSON text.
  for (auto& [k, v] : params.items()) {
    const std::string value = v.is_string() ? v.get<std::string>() : lb::DumpJson(v);
    out += escapedString(k) + "=" + escapedString(value) + "&";
  }
  // Drops the last "&". The object is not empty here, so there is at least one to drop.
  out.pop_back();
  return out;
}

// One pass only: "%2541" becomes "%41" and is not decoded again. A "%" without two hex digits
// after it is copied as it stands, and "+" does not become a space.
std::optional<std::string> LQCommonMethods::replacingCFURLPercentEscapes(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string NewUUIDText() {
  uint8_t b[16] = {};
  // A short or failed read is replaced as a whole: all sixteen bytes are drawn again from rand().
  if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
    for (uint8_t& x : b) x = static_cast<uint8_t>(std::rand());
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  static const char kHex[] = "0123456789ABCDEF";
  std::string id;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 digits and 4
    // hyphens make the 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[b[i] >> 4];
    id += kHex[b[i] & 15];
  }
  return id;
}

// The id is made on the first call and read back from the defaults afterwards; an empty stored
// value counts as none. getDeviceInfo sends it as "mid", so replacing the stored value makes the
// installation look like a new device.
std::string LQCommonMethods::stringWithUUID() {
  lb::Defaults& d = lb::Defaults::Standard();
  std::string id = d.GetString("guidString").value_or("");
  if (!id.empty()) return id;
  id = NewUUIDText();
  d.SetString("guidString", id);
  d.Synchronize();
  return id;
}

void LQCommonMethods::orvikLogWith(const std::string& name, const std::string& value) {
  if (!lb::Defaults::Standard().GetBool("orvikLogDisenabled")) return;
  OrvikLogf("+[LQCommonMethods orvikLogWith:andValue:]*** %s %s", name.c_str(), value.c_str());
}

// With an open id the current platform decides. Without one both ids go out, Lumo's first, as
// "lumo|nr", or the one that is configured when the other is empty.
std::string LQCommonMethods::getPushReqAppID(const std::optional<std::string>& openId) {
  if (openId && !openId->empty()) {
    return AppIdForPlatform(LQPlatform::GetInstance()->CurrentPlatform());
  }
  const std::string lumo = AppIdForPlatform(ePlatform_Lumo), nr = AppIdForPlatform(ePlatform_NR);
  if (!lumo.empty() && !nr.empty()) return lumo + "|" + nr;
  return lumo.empty() ? nr : lumo;
}

std::vector<KVPair> LQCommonMethods::getVectorFromDict(const json& dict) {
  std::vector<KVPair> out;
  if (!dict.is_object()) return out;
  for (auto& [k, v] : dict.items()) {
    if (!k.empty() && v.is_string() && !v.get<std::string>().empty()) out.push_back({k, v.get<std::string>()});
  }
  return out;
}

// The extra pairs are flattened to "vec0", "vec1" and so on, with their number in "vector_num".
// getWakeUpRetFromDict reads the same keys, so the two must change together.
json LQCommonMethods::getDictFromWakeUpRet(const WakeupRet& ret) {
  json d = {{"flag", ret.flag},         {"platform", ret.platform}, {"open_id", ret.open_id},
            {"media_tag_name", ret.media_tag_name}, {"desc", ret.desc}, {"lang", ret.lang},
            {"country", ret.country},   {"messageExt", ret.messageExt}, {"vector_num", ret.extInfo.size()}};
  for (size_t i = 0; i < ret.extInfo.size(); ++i) {
    d["vec" + std::to_string(i)] = KVClass(ret.extInfo[i].key.c_str(), ret.extInfo[i].value.c_str()).Archive();
  }
  return d;
}

WakeupRet LQCommonMethods::getWakeUpRetFromDict(const json& dict) {
  WakeupRet r;
  if (!dict.is_object()) return r;
  r.flag = IntValue(dict, "flag", 0);
  r.platform = IntValue(dict, "platform", 0);
  r.open_id = StringValue(dict, "open_id", "", 2);
  r.media_tag_name = StringValue(dict, "media_tag_name", "", 2);
  r.desc = StringValue(dict, "desc", "", 2);
  r.lang = StringValue(dict, "lang", "", 2);
  r.country = StringValue(dict, "country", "", 2);
  r.messageExt = StringValue(dict, "messageExt", "", 2);
  // The count is stored data: it bounds nothing beyond the entries there.
  const int64_t count = LongLongValue(dict, "vector_num", 0);
  // A count of 1000000 in a dictionary of 11 entries costs at most 11 look-ups, and a negative
  // count none.
  const int64_t limit = std::min<int64_t>(count, static_cast<int64_t>(dict.size()));
  for (int64_t i = 0; i < limit; ++i) {
    const std::string archive = StringValue(dict, "vec" + std::to_string(i), "", 2);
    // An entry that is absent or does not unarchive is skipped, so the list can come out shorter
    // than the count.
    if (std::optional<KVClass> kv = KVClass::Unarchive(archive)) r.extInfo.push_back({kv->key, kv->value});
  }
  return r;
}

bool LQCommonMethods::getNoticedFromInfo() {
  bool v = lb::AppInfo::Bool("NeedNotice").value_or(false);
  if (!v) OrvikLogf("+[LQCommonMethods getNoticedFromInfo]*** 公告未配置");
  return v;
}

int64_t LQCommonMethods::getNoticeTimeFromInfo() {
  int64_t v = lb::AppInfo::Integer("NoticeTime").value_or(0);
  if (v == 0) OrvikLogf("+[LQCommonMethods getNoticeTimeFromInfo]*** 没有在info里面配置拉取公告时间");
  return v;
}

// A missing setting means yes here, unlike the notice and ad switches, which are off until
// configured.
bool LQCommonMethods::shouldStartAutoRefreshJob() { return lb::AppInfo::Bool("AutoRefreshToken").value_or(true); }

std::string LQCommonMethods::AdConfigPath() { return "AdvertisementResources/AdvertisementConfig.plist"; }

int64_t LQCommonMethods::getAdTimeFromInfo() {
  int64_t v = lb::AppInfo::Integer("AdDataJobInternal", AdConfigPath()).value_or(0);
  // Zero and a missing entry are treated alike, so the job cannot be configured with an interval
  // of 0.
  if (v == 0) {
    OrvikLogf("+[LQCommonMethods getAdTimeFromInfo]*** No AdDataJobInternal in info.plist,default:%ld",
              static_cast<long>(kDefaultAdInterval));
    return kDefaultAdInterval;
  }
  return v;
}

bool LQCommonMethods::shouldUpdateAdOrNot() {
  bool v = lb::AppInfo::Bool("NeedUpdateAd", AdConfigPath()).value_or(false);
  if (!v) OrvikLogf("+[LQCommonMethods shouldUpdateAdOrNot]*** 广告 未配置");
  return v;
}

// Answers 1 for portrait only, 2 for landscape only, and 0 when both or neither are listed.
int LQCommonMethods::getScreenDir() {
  std::vector<std::string> o = lb::AppInfo::Array("UISupportedInterfaceOrientations").value_or(std::vector<std::string>{});
  bool portrait = false, landscape = false;
  for (const std::string& s : o) {
    portrait = portrait || s == "UIInterfaceOrientationPortrait" || s == "UIInterfaceOrientationPortraitUpsideDown";
    landscape = landscape || s == "UIInterfaceOrientationLandscapeLeft" || s == "UIInterfaceOrientationLandscapeRight";
  }
  if (portrait && !landscape) return 1;
  if (landscape && !portrait) return 2;
  return 0;
}

std::optional<std::string> LQCommonMethods::getTypeStringWith(int type) {
  switch (type) {
    case 1: return std::string("text");
    case 2: return std::string("image");
    case 3: return std::string("video");
    case 4: return std::string("link");
    default: return std::nullopt;
  }
}

// No model table: every desktop's identifier names itself.
std::string LQCommonMethods::getCurrentDeviceModel() { return GetMachineName(); }

// Any reachable network reads as "WiFi"; the kind of link is not told apart.
std::string LQCommonMethods::getAPN() { return GetReachabilityStatus() != 0 ? "WiFi" : "unknown"; }

// Not a plain getter: it uses up the stored background time, so a long pause is reported by the
// first call after it and not by the next.
json LQCommonMethods::getDeviceInfo() {
  json d = {{"mid", stringWithUUID()}, {"osSystem", "ios"}, {"osVersion", GetMachineName()},
            {"deviceName", GetMachineName()}, {"deviceTradeMark", getCurrentDeviceModel()}};
  if (std::optional<std::string> v = lb::AppInfo::String("CFBundleShortVersionString")) d["appVersion"] = *v;
  d["deviceResolution"] = std::to_string(GetScreenWidth()) + "*" + std::to_string(GetScreenHeight());
  if (std::optional<std::string> apn = replacingCFURLPercentEscapes(getAPN())) d["deviceApn"] = *apn;
  lb::Defaults& defaults = lb::Defaults::Standard();
  const int64_t background = defaults.GetInt64("backgroundTime");
  const int64_t now = Now();
  // The pause must exceed the limit: from 1000 to 1601 is 601 seconds and is reported, to 1600 is
  // not. A stored 0 means that no pause is waiting.
  if (background != 0 && now - background > kLongPauseSeconds) {
    d["isFromBackground"] = true;
    d["pausedTime"] = now - background;
    d["backgroundTime"] = background;
    d["currentTime"] = now;
  }
  defaults.SetInt("backgroundTime", 0);
  defaults.Synchronize();
  return d;
}

// The handlers capture nothing and call static methods, so no object has to outlive them.
void LQCommonMethods::registerBackgroundEvent() {
  lb::NoteCenter::Default().Add(lb::kNoteDidEnterBackground, [](const std::string&) { saveCurrentTime(); });
  lb::NoteCenter::Default().Add(lb::kNoteWillEnterForeground, [](const std::string&) { resetRegisterBackgroundEvent(); });
}

void LQCommonMethods::saveCurrentTime() {
  const int64_t now = Now();
  OrvikLogf("+[LQCommonMethods saveCurrentTime]*** currentTime = %ld", static_cast<long>(now));
  lb::Defaults::Standard().SetInt("backgroundTime", now);
  lb::Defaults::Standard().Synchronize();
}

void LQCommonMethods::resetRegisterBackgroundEvent() {
  lb::Defaults& d = lb::Defaults::Standard();
  // Pauses under 600 seconds are forgotten on return. Longer ones stay stored for getDeviceInfo to
  // report.
  if (Now() - d.GetInt64("backgroundTime") < kLongPauseSeconds) {
    d.Remove("backgroundTime");
    d.Synchronize();
  }
}

namespace {
// The type becomes part of the event's name, so a notice event of type 2 is "ORVIK_NOTICE_2". A
// missing id is logged and nothing is sent, while an empty one still goes out.
void ReportEvent(const char* prefix, const char* nilLine, const char* idKey, const char* typeKey, int type,
                 const std::optional<std::string>& id) {
  if (!id) {
    OrvikLogf("%s", nilLine);
    return;
  }
  LoginRet record;
  const int platform = LQAuthRecord::LoadLoginRecord(record);
  AnalyticsInterface::onDirectUserAction(std::string(prefix) + std::to_string(type), true, 0, 0,
                                         {{idKey, *id}, {typeKey, std::to_string(platform)}, {"openid", record.open_id}},
                                         false);
}
}  // namespace

void LQCommonMethods::reportNoticeEvent(int type, const std::optional<std::string>& msgId) {
  ReportEvent("ORVIK_NOTICE_", "+[LQCommonMethods reportNoticeEvent:msgId:]*** msgId is nil", "messageId",
              "accountType", type, msgId);
}

void LQCommonMethods::reportAdEvent(int type, const std::optional<std::string>& adId) {
  ReportEvent("ORVIK_AD_", "+[LQCommonMethods reportAdEvent:adId:]*** adId is nil", "adid", "adType", type, adId);
}

float OrientationRotationAngle(int orientation) {
  switch (orientation) {
    case 2: return static_cast<float>(M_PI);
    case 3: return static_cast<float>(M_PI / 2);
    case 4: return static_cast<float>(-M_PI / 2);
    default: return 0.0f;
  }
}

// Takes (a, c) of each transform as a vector and finds the angle between them from the dot
// product. Dividing by both lengths removes the scale. The result lies between 0 and pi and does
// not tell the direction: (1, 0) against (0, 1) has cosine 0 and gives pi/2.
float TransformRotationDelta(const AffineTransform& t1, const AffineTransform& t2) {
  const double n = std::sqrt(t1.a * t1.a + t1.c * t1.c) * std::sqrt(t2.a * t2.a + t2.c * t2.c);
  // A transform that flattens this vector to zero has no direction, and dividing by its length
  // would give no number.
  if (n == 0) return 0.0f;
  double cosine = (t1.a * t2.a + t1.c * t2.c) / n;
  // Rounding can push the quotient just past 1 or -1, where acos answers NaN.
  cosine = std::max(-1.0, std::min(1.0, cosine));
  return static_cast<float>(std::acos(cosine));
}
