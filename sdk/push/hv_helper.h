// The push service's small helpers: digests, device and network facts,
// local-time strings, JSON text and gzip. Instance methods through
// HVHelper::getInstance(), the others static.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The device environment the helper holds. Nothing in the push service
// reads it; it is filled once, from this machine's facts.
struct HVEnv {
  std::string platform;
  std::string os_version;
  std::string language;
  std::string resolution;
  std::string deviceid;
  std::string mccmnc;
  std::string timezone;
  std::string app_name;
  std::string app_version;
  std::string sdk_version;
  std::string devicename;
  std::string modulename;
  std::string ifa;  // UUIDs, made per process
  std::string ifv;
};
using HVMEnv = HVEnv;

class HVHelper {
 public:
  using Date = std::chrono::system_clock::time_point;

  // Decompressed bodies larger than this are refused: a few bytes of
  // deflate can claim any size.
  static constexpr size_t kMaxGunzipBytes = 16u << 20;

  static HVHelper* getInstance();

  // MD5 of the text's bytes up to the first zero byte, 32 lower-case hex.
  std::string md5(const std::string& text) const;
  // The link-level address of `interfaceName` ("en0" on the device this
  // service was made for, which Linux does not name) as
  // "%02X:%02X:%02X:%02X:%02X:%02X"; on failure the failure text, logged
  // as "Error: <text>".
  static std::string getMacAddress(const std::string& interfaceName = "en0");
  // "SSID" and "BSSID" of the current Wi-Fi network. Linux gives a
  // program no such facts without a network manager, so both are "Not
  // Found", as on a device without Wi-Fi information.
  std::map<std::string, std::string> fetchSSIDInfo() const;
  // An interface "en0" with an IPv4 address that is not loopback.
  static bool isWiFiAvailable();
  // The first preferred language: LANG's language and region ("zh_CN.UTF-8"
  // gives "zh-CN"); "en" when LANG names none.
  std::string getLanguage() const;
  // Info.xml's "CFBundleShortVersionString", else "CFBundleVersion", else
  // "unknown".
  std::string getAppVersion() const;
  // The machine name: "DeviceMachine" of the information file when set,
  // else the system's (uname -m).
  std::string DeviceTypeName() const;
  // The machine name is one of a desktop's ("x86_64", "i386", "i586"),
  // where the device token is not a phone's.
  bool IsSimulatorDevice() const;

  // Local time, "yyyy-MM-dd HH:mm:ss".
  std::string getCurrentTime() const;
  std::string timeToStr(Date date) const;
  // Nil unless the text is exactly that form.
  std::optional<Date> strToTime(const std::string& text) const;
  // Seconds from start to end, truncated toward zero.
  int32_t secondsBetweenTimes(Date start, Date end) const;

  // Compact JSON of an object or array; anything else logs "error json
  // format" and gives "".
  std::string getJson(const nlohmann::json& object) const;
  // An object or array parsed from UTF-8 text (logged); nil otherwise.
  std::optional<nlohmann::json> json2Obj(const std::string& text) const;

  // Filled on first use.
  const HVEnv& getEnv();

  // 0 success, -1 failure.
  static int GZip(const std::vector<uint8_t>& data, std::vector<uint8_t>* out);
  // gzip or zlib input; output at most kMaxGunzipBytes.
  static int GUnzip(const std::vector<uint8_t>& data, std::vector<uint8_t>* out);

 private:
  HVHelper() = default;
  std::optional<HVEnv> env_;
};
