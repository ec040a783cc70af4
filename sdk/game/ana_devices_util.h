// Facts about this machine for the analytics SDK's app-launch event, as
// Linux gives them: the kernel's machine name, memory and the size of the
// file system that holds Documents, the design screen, the connection
// text. Linux has no "en0" hardware address and tells no Wi-Fi network's
// BSSID to a program: those entries stay out of the event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class AnaDevicesUtil {
 public:
  static std::string model();
  // Whole mebibytes of physical memory.
  static int64_t getRamSize();
  // Bytes of the file system that holds Documents; -1 when unknown.
  static double getTotalSpace();
  // Whole gibibytes of it (0 when unknown).
  static int64_t getRomSize();
  // No processor type and subtype numbers on Linux: none.
  static std::optional<std::string> getCpuTypeStr();
  static std::string getRosultion();
  static std::optional<std::string> localWiFiMac();
  static uint64_t getWifiMacAddress();
  static std::string getAPN();
  static std::optional<std::string> getChannelId();
  // The launch event's parameters; each only when it has a value ("A8" is
  // the caller's).
  static nlohmann::json createAppLaunchEventParam(const std::optional<std::string>& a8);
};
