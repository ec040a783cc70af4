// The first analytics SDK as the game SDK calls it. No collector exists
// here: app-log lines are kept in their file and an upload is only logged;
// the key, the user and the events are kept in memory and logged (names
// and counts, never parameter values).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class AnalyticsInterface {
 public:
  using Params = std::map<std::string, std::string>;

  static void setAppKey(const std::string& key);
  static void enableAnalytics(const std::optional<std::string>& userId, const std::optional<std::string>& gateway);
  static void setUserId(const std::string& userId);
  static std::string getSDKVersion();

  // Appends `line` to `savePath` (created 0600); when `isRealTime`, logs
  // that an upload of the collected log was asked. False when the line
  // could not be written.
  static bool onAppLogUploadAction(const std::string& line, bool isRealTime, const std::string& savePath);
  // An event of the player, batched (onUserAction) or sent at once
  // (onDirectUserAction): kept and logged; false (and nothing kept)
  // without a name.
  static bool onUserAction(const std::string& name, bool isSucceed, long long elapse, long long size,
                           const Params& params);
  static bool onDirectUserAction(const std::string& name, bool isSucceed, long long elapse, long long size,
                                 const Params& params, bool isRealTime);
  static bool onLogin(bool isSucceed, long long elapse, long long size, const Params& params);
  static void doUploadAppLogRecords();

  // What was handed over, for tests: the last events in order (kinds
  // "user", "direct", "login") with their parameters.
  struct Event {
    std::string kind;
    std::string name;
    Params params;
  };
  static std::string AppKey();
  static std::string UserId();
  static bool Enabled();
  static const std::vector<Event>& Events();
  static void ResetForTesting();
};
