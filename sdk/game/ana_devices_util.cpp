/*
 * Gathers device and app facts and packs them into one JSON object for the launch event.
 * createAppLaunchEventParam calls the getters one after another; no state is kept between calls. A
 * getter reports an unknown value as nullopt, 0 or -1, and the packing step leaves out absent or
 * empty texts.
 */
#include "sdk/game/ana_devices_util.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cinttypes>
#include <cstdio>

#include "platform/app_info.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "sdk/game/lq_common_methods.h"

using nlohmann::json;

std::string AnaDevicesUtil::model() { return GetMachineName(); }

int64_t AnaDevicesUtil::getRamSize() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes, so the product is taken in 64 bits before the shift:
  // 2097152 units of 4096 bytes are 8589934592 bytes, and >> 20 gives 8192.
  return static_cast<int64_t>((static_cast<uint64_t>(info.totalram) * info.mem_unit) >> 20);
}

double AnaDevicesUtil::getTotalSpace() {
  struct statvfs fs {};
  if (statvfs(GetDocumentsPath().c_str(), &fs) != 0) return -1.0;
  return static_cast<double>(fs.f_blocks) * static_cast<double>(fs.f_frsize);
}

int64_t AnaDevicesUtil::getRomSize() {
  const double total = getTotalSpace();
  // Catches the -1 that getTotalSpace returns on failure. The cast below cuts the fraction off, so
  // 63.9 becomes 63.
  if (total <= 0) return 0;
  return static_cast<int64_t>(total / 1024 / 1024 / 1024);
}

std::optional<std::string> AnaDevicesUtil::getCpuTypeStr() { return std::nullopt; }

std::string AnaDevicesUtil::getRosultion() {
  return std::to_string(GetScreenWidth()) + "*" + std::to_string(GetScreenHeight());
}

std::optional<std::string> AnaDevicesUtil::localWiFiMac() {
  const std::string mac = GetMacAddress();
  if (mac.empty()) return std::nullopt;
  return mac;
}

uint64_t AnaDevicesUtil::getWifiMacAddress() { return 0; }

std::string AnaDevicesUtil::getAPN() { return LQCommonMethods::getAPN(); }

std::optional<std::string> AnaDevicesUtil::getChannelId() { return lb::AppInfo::String("CHANNEL_KELPIE"); }

json AnaDevicesUtil::createAppLaunchEventParam(const std::optional<std::string>& a8) {
  json p = json::object();
  auto put = [&p](const char* key, const std::optional<std::string>& value) {
    if (value && !value->empty()) p[key] = *value;
  };
  put("A6", localWiFiMac());
  put("A8", a8);
  // The system's own name stands for the maker of the device.
  utsname u{};
  if (uname(&u) == 0) put("A9", std::string(u.sysname));
  put("A10", model());
  // The two sizes bypass put, so they are written even when they are 0.
  p["A14"] = getRomSize();
  p["A15"] = getRamSize();
  put("A16", getCpuTypeStr());
  put("A17", getRosultion());
  put("A19", getAPN());
  if (const uint64_t bssid = getWifiMacAddress(); bssid != 0) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, bssid);
    put("A20", std::string(text));
  }
  put("A23", getChannelId());
  put("A24", lb::AppInfo::String("CFBundleVersion"));
  return p;
}
