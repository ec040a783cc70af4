// The second analytics SDK as the game SDK calls it. No collector exists
// here: the calls are logged (names and counts, never values) and kept for
// tests. Starting succeeds for any non-empty key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One interface-monitor record: how long a call of the SDK server took.
class ZedaAppMonitorStat {
 public:
  void setInterface(const std::string& name) { interface = name; }
  void setConsumedMilliseconds(int64_t ms) { consumedMilliseconds = ms; }
  void setReturnCode(int code) { returnCode = code; }

  std::string interface;
  int64_t consumedMilliseconds = 0;
  int returnCode = 0;
};

class Zeda {
 public:
  using Props = std::map<std::string, std::string>;

  static bool startWithAppkey(const std::string& key);
  // Whether the SDK started with that version: true for a non-empty key.
  static bool startWithAppkey(const std::string& key, const std::string& checkedSdkVersion);
  static void trackCustomKeyValueEvent(const std::string& name, const Props& props);
  static void reportLumo(const std::string& openId);
  static void reportAppMonitorStat(const ZedaAppMonitorStat& stat);

  // The calls in order as "<call> <name>", for tests.
  static const std::vector<std::string>& Calls();
  static const std::string& AppKey();
  static void ResetForTesting();
};

class ZedaConfig {
 public:
  static ZedaConfig* getInstance();
  void setAutoExceptionCaught(bool on) { autoExceptionCaught = on; }
  void setChannel(const std::string& id) { channel = id; }
  void setDebugEnable(bool on) { debugEnable = on; }

  bool autoExceptionCaught = false;
  std::string channel;
  bool debugEnable = false;
};
