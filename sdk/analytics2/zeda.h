// The second analytics SDK as the game SDK and the Lumo SDK call it. No
// collector exists here: the calls are logged (names and counts, never
// values) and kept for tests. Starting succeeds for any non-empty key.
//
// The statistics switch (ZedaConfig::setStatEnable) gates starting,
// custom events and account reports: while it is off they do nothing.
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

  // A second key is kept after the first, joined by "|"; an empty key is
  // refused with an error line.
  static bool startWithAppkey(const std::string& key);
  // Whether the SDK started with that version: true for a non-empty key.
  static bool startWithAppkey(const std::string& key, const std::string& checkedSdkVersion);
  static void trackCustomKeyValueEvent(const std::string& name, const Props& props);
  static void reportLumo(const std::string& openId);
  // A custom event under the running session (sent with the periodic
  // report, not at once). An empty id is refused with an error line.
  static void trackCustomEvent(const std::string& eventId, const std::vector<std::string>& args);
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
  void setSendPeriodMinutes(unsigned minutes) { sendPeriodMinutes = minutes; }
  // 5: stored events go out once the send period has passed since the last send.
  void setReportStrategy(int strategy) { reportStrategy = strategy; }
  void setStatEnable(bool on);

  static constexpr int kPeriodicStrategy = 5;

  bool autoExceptionCaught = false;
  std::string channel;
  bool debugEnable = false;
  unsigned sendPeriodMinutes = 0;
  int reportStrategy = 0;
  bool statEnable = true;
};
