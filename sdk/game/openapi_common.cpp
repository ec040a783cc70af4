/*
 * Turns settings from the information file into signed server addresses, and enciphers the bodies
 * sent to them. An action path goes through createUrlByAction to getCommonUrlStringByUrl, which
 * looks up the platform's key and id, hashes key plus time and appends the query; the notice
 * address takes its id and key as arguments instead. A missing application key travels as an empty
 * optional, and no address is built without one. The builders don't call IsSafeServerUrl, so
 * whoever sends a body has to. State shared between calls is the replaceable clock and the lock
 * inside cryptData.
 */
#include "sdk/game/openapi_common.h"

#include <openssl/evp.h>

#include <chrono>
#include <cinttypes>
#include <mutex>

#include "platform/app_info.h"
#include "platform/strings.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/sdk_tea.h"

namespace {

// An empty function means the system clock. Nothing locks this object, so replace it only while no
// other thread is reading the time.
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}

// A text value of the information file; an empty text counts as present.
std::optional<std::string> Info(const char* key) { return lb::AppInfo::String(key); }

// The activity page when "FETE_URL" is not set.
constexpr const char* kDefaultFeteUrl = "https://game.lumo.example/fete/?returntype=html";
constexpr const char* kDefaultNoticeAppId = "qiccpk725440";
constexpr const char* kDefaultNoticeKey = "promptTagmmnnoopp";

}  // namespace

int64_t OpenApiCommon::Now() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double OpenApiCommon::NowWithFraction() {
  if (Clock()) return static_cast<double>(Clock()());
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void OpenApiCommon::SetClockForTesting(std::function<int64_t()> clock) { Clock() = std::move(clock); }

std::optional<std::string> OpenApiCommon::getOrvikServerUrlFromInfo() {
  std::optional<std::string> url = Info("ORVIK_URL");
  if (!url)
    OrvikLogf("%s*** 没有在info里面配置orvik Server URL，不能访问", "+[OpenApiCommon getOrvikServerUrlFromInfo]");
  return url;
}

std::optional<std::string> OpenApiCommon::getPushServerUrlFromInfo() {
  std::optional<std::string> url = Info("ORVIK_PUSH_URL");
  if (!url)
    OrvikLogf("%s*** 没有在info里面配置Push Server URL，不能访问", "+[OpenApiCommon getPushServerUrlFromInfo]");
  return url;
}

std::string OpenApiCommon::getFeteServerUrlFromInfo() {
  std::optional<std::string> url = Info("FETE_URL");
  if (!url) {
    OrvikLogf("%s*** 没有在info里面配置orvik Server URL，返回默认值", "+[OpenApiCommon getFeteServerUrlFromInfo]");
    // Only a missing setting gets the default; one that is present but empty is returned as empty
    // text.
    url = kDefaultFeteUrl;
  }
  return Trim(*url);
}

std::optional<std::string> OpenApiCommon::getAppKeyByPlatform(int platform) {
  static const char* kName = "+[OpenApiCommon getAppKeyByPlatform:]";
  // An empty key counts as missing here, although Info reports it as present, because signing with
  // an empty key would otherwise go ahead.
  auto nrKey = [] {
    std::optional<std::string> key = Info("NRAppKey");
    if (!key || key->empty()) {
      OrvikLogf("%s*** 你的工程没有配置NRAppKey,这可能导致协议通讯失败", kName);
      return std::optional<std::string>();
    }
    return key;
  };
  std::optional<std::string> lumoKey = Info("LumoAppKey");
  switch (platform) {
    case 1:
      return nrKey();
    case 2:
      if (!lumoKey || lumoKey->empty()) {
        OrvikLogf("%s*** 你的工程没有配置LumoAppKey,这可能导致协议通讯失败", kName);
        return std::nullopt;
      }
      return lumoKey;
    case 5:
      // A missing Lumo key isn't logged on this path, since the NR key may still serve; nrKey logs
      // when that is absent too.
      if (lumoKey && !lumoKey->empty()) return lumoKey;
      return nrKey();
    default:
      return std::nullopt;
  }
}

// For a known platform an unset id comes back as a present but empty string, not as none, so
// callers that need an id must test for empty as well.
std::optional<std::string> OpenApiCommon::getAppIdByPlatform(int platform) {
  const std::string lumoId = lb::AppInfo::StringOr("LumoAppID", "");
  const std::string nrId = lb::AppInfo::StringOr("NRAppID", "");
  std::string id;
  switch (platform) {
    case 1: id = nrId; break;
    case 2: id = lumoId; break;
    // The prefix marks an id taken from either adapter: with Lumo id "12" and NR id "34" this
    // gives "G_12", and without the Lumo id "G_34".
    case 5: id = "G_" + (lumoId.empty() ? nrId : lumoId); break;
    default: return std::nullopt;
  }
  return id;
}

std::optional<std::string> OpenApiCommon::getInfoValueWithKey(const std::string& key) {
  if (key.empty()) {
    OrvikLogf("%s*** key == nil , error", "+[OpenApiCommon getInfoValueWithKey:]");
    return std::nullopt;
  }
  std::optional<std::string> value = lb::AppInfo::String(key);
  // Platform 2 always has a result, possibly empty, so a non-empty key never gives none. A value
  // that is present but empty is returned as it is and doesn't trigger the fallback.
  return value ? value : getAppIdByPlatform(2);
}

std::optional<std::string> OpenApiCommon::createUrlByAction(const std::string& path, int platform) {
  std::optional<std::string> base = getOrvikServerUrlFromInfo();
  // Without a base the address is the bare path, which IsSafeServerUrl later refuses because it
  // has no scheme.
  return getCommonUrlStringByUrl(base.value_or("") + path, platform, "");
}

std::optional<std::string> OpenApiCommon::getCommonUrlStringByUrl(const std::string& url, int platform,
                                                                   const std::string& algorithm) {
  const int64_t now = Now();
  OrvikLogf("%s*** timestamp == %" PRId64, "+[OpenApiCommon getCommonUrlStringByUrl:platform:algorithm:]", now);
  std::optional<std::string> key = getAppKeyByPlatform(platform);
  std::optional<std::string> appId = getAppIdByPlatform(platform);
  if (!key || !appId) return std::nullopt;
  // One reading of the clock feeds both timestamp and sig. At 1700000000 the digest covers the key
  // followed by "1700000000"; a second reading could fall in the next second, and the two fields
  // would disagree.
  const std::string time = std::to_string(now);
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "appid=" + EscapeQueryValue(*appId) +
         "&version=" + kSdkVersion + "&timestamp=" + time + "&sig=" + md5HexDigest(*key + time) +
         "&encode=1&algorithm=" + EscapeQueryValue(algorithm.empty() ? kDefaultAlgorithm : algorithm) +
         "&user-agent=" + kUserAgent;
}

std::optional<std::string> OpenApiCommon::createOrvikPushUrlByAction(const std::string& appId,
                                                                      const std::string& key) {
  const int64_t now = Now();
  OrvikLogf("%s*** timestamp == %" PRId64, "+[OpenApiCommon createOrvikPushUrlByAction:platform:]", now);
  if (appId.empty() || key.empty()) return std::nullopt;
  const std::string time = std::to_string(now);
  return getOrvikServerUrlFromInfo().value_or("") + kNoticePath + "?appid=" + EscapeQueryValue(appId) +
         "&version=" + kSdkVersion + "&timestamp=" + time + "&sig=" + md5HexDigest(key + time) +
         "&encode=1&noticeVersion=" + std::to_string(kNoticeVersion);
}

std::string OpenApiCommon::NoticeAppId() { return lb::AppInfo::StringOr("SdkNoticeAppID", kDefaultNoticeAppId); }
std::string OpenApiCommon::NoticeKey() { return lb::AppInfo::StringOr("SdkNoticeKey", kDefaultNoticeKey); }

std::string OpenApiCommon::md5HexDigest(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // MD5 fills 16 of the buffer's bytes, and only those are turned into hex. A failed digest gives
  // an empty text, not an error.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  return ToHexString(std::vector<uint8_t>(digest, digest + length));
}

std::optional<std::vector<uint8_t>> OpenApiCommon::cryptData(const std::vector<uint8_t>& data) {
  return cryptData(data, SdkBodyKey());
}

std::optional<std::vector<uint8_t>> OpenApiCommon::cryptData(const std::vector<uint8_t>& data,
                                                              const std::string& key) {
  // TeaEncrypt receives the key as a bare pointer with no length, so a shorter key has to be
  // stopped here or it would be read past its end.
  if (key.size() < 16) return std::nullopt;
  // One body at a time, as the client's own lock would have it.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  // The buffer is sized before enciphering and then cut to the length TeaEncrypt reports.
  std::vector<uint8_t> out(TeaEncryptedLength(data.size()));
  size_t length = 0;
  TeaEncrypt(data.data(), data.size(), reinterpret_cast<const uint8_t*>(key.data()), out.data(), &length);
  out.resize(length);
  return out;
}

std::string OpenApiCommon::getPlatStrByType(int platform) {
  switch (platform) {
    case 0:
      OrvikLogf("%s*** 没有登录", "+[OpenApiCommon getPlatStrByType:]");
      return "";
    case 2: return "2";
    case 5: return "3";
    default: return "1";
  }
}

std::string OpenApiCommon::EscapeQueryValue(const std::string& value) { return lb::PercentEscape(value); }

uint32_t OpenApiCommon::GuestKeyHash(const std::string& guestKey) {
  uint32_t hash = 2166136261u;
  // The unsigned char matters: a byte such as 0x80 must enter as 128, not as a sign-extended
  // negative number, or the hash would differ for non-ASCII keys. The product wraps modulo 2^32,
  // as unsigned arithmetic guarantees.
  for (unsigned char c : guestKey) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

bool OpenApiCommon::IsSafeServerUrl(const std::string& url) {
  // Only the address is lowered, so the prefix passed in must already be in lower case.
  auto startsNoCase = [&](const std::string& prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  // The scheme alone is 8 characters, so at least one more must follow it.
  if (startsNoCase("https://")) return url.size() > 8;
  if (!startsNoCase("http://")) return false;
  // The authority ends at the path, the query or the end; user
  // information ("a@b") would hide the real host, so none is taken.
  const size_t from = 7;
  const size_t end = url.find_first_of("/?#", from);
  const std::string authority = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (authority.find('@') != std::string::npos) return false;
  // A bracketed IPv6 host has colons of its own, so it is cut after "]": "[::1]:80" gives "[::1]".
  // Without a closing bracket, npos + 1 wraps to 0 and the host is empty, which the comparison
  // below refuses.
  std::string host = authority.rfind('[', 0) == 0 ? authority.substr(0, authority.find(']') + 1)
                                                  : authority.substr(0, authority.find(':'));
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The whole host must match, so "localhost.example" is refused.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
