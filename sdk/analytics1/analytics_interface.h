// The first analytics SDK as the game SDK calls it. No collector exists
// here: app-log lines are kept in their file and an upload is only logged;
// user actions are logged.
#pragma once

#include <map>
#include <string>

class AnalyticsInterface {
 public:
  // Appends `line` to `savePath` (created 0600); when `isRealTime`, logs
  // that an upload of the collected log was asked. False when the line
  // could not be written.
  static bool onAppLogUploadAction(const std::string& line, bool isRealTime, const std::string& savePath);
  // An event of the player: logged; false (and nothing logged) without a
  // name.
  static bool onDirectUserAction(const std::string& name, bool isSucceed, long long elapse, long long size,
                                 const std::map<std::string, std::string>& params, bool isRealTime);
};
