// Where the game SDK's servers are and how their addresses and bodies are
// made: the server addresses, each login platform's application id and key,
// the signed query, the notice service's signed address, the body cipher.
//
// Everything is read from the information file on every call; nothing is
// kept. Query values are percent-encoded and times are 64-bit seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class OpenApiCommon {
 public:
  static constexpr const char* kSdkVersion = "2.3.5i";
  static constexpr const char* kDefaultAlgorithm = "v1";
  static constexpr const char* kUserAgent = "ios_sdk";
  static constexpr const char* kNoticePath = "/notice/gather_data/";
  static constexpr int kNoticeVersion = 190;

  // "ORVIK_URL", "ORVIK_PUSH_URL"; none (logged) when missing.
  static std::optional<std::string> getOrvikServerUrlFromInfo();
  static std::optional<std::string> getPushServerUrlFromInfo();
  // "FETE_URL" or the built-in activity page, trimmed.
  static std::string getFeteServerUrlFromInfo();
  // 1 "NRAppKey", 2 "LumoAppKey", 5 the Lumo key or else the NR key.
  static std::optional<std::string> getAppKeyByPlatform(int platform);
  // The application id of the platform's adapter; none for platform 0.
  static std::optional<std::string> getAppIdByPlatform(int platform);
  // The information file's value; a missing one gives the Lumo application
  // id; an empty key gives none.
  static std::optional<std::string> getInfoValueWithKey(const std::string& key);
  // "ORVIK_URL" + path, signed for the platform.
  static std::optional<std::string> createUrlByAction(const std::string& path, int platform);
  // The signed address: the query of appid, version, timestamp, sig,
  // encode, algorithm ("v1" when empty) and user-agent after "?" (or "&"
  // when the address has a query already); none without a key or an id.
  static std::optional<std::string> getCommonUrlStringByUrl(const std::string& url, int platform,
                                                            const std::string& algorithm);
  // The notice service's signed address for (application id, signing key).
  static std::optional<std::string> createOrvikPushUrlByAction(const std::string& appId, const std::string& key);
  // The notice service's application id and key (information file,
  // shipped defaults).
  static std::string NoticeAppId();
  static std::string NoticeKey();

  static std::string md5HexDigest(const std::string& text);
  // The SDK's chained TEA under the body key, or under `key` (its first 16
  // bytes); none for a key under 16 bytes. Enciphering twice gives other
  // bytes: the padding is random.
  static std::optional<std::vector<uint8_t>> cryptData(const std::vector<uint8_t>& data);
  static std::optional<std::vector<uint8_t>> cryptData(const std::vector<uint8_t>& data, const std::string& key);
  // 2 "2", 5 "3", 0 "" (logged), any other "1".
  static std::string getPlatStrByType(int platform);

  // Percent-encoding of a query value: unreserved bytes kept, others %XX.
  static std::string EscapeQueryValue(const std::string& value);
  // The stable 32-bit hash of the guest key that makes the guest request
  // id (FNV-1a over the UTF-8 bytes).
  static uint32_t GuestKeyHash(const std::string& guestKey);
  // Bodies travel under a key anybody can read: plain http only to this
  // machine, https elsewhere.
  static bool IsSafeServerUrl(const std::string& url);

  // Seconds since 1970; injectable for tests (null restores the clock).
  static int64_t Now();
  // The same with its fraction (a test clock has none).
  static double NowWithFraction();
  static void SetClockForTesting(std::function<int64_t()> clock);
};
