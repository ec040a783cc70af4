// The crash reporting SDK as the game SDK sets it up. No crash capture or
// upload exists here: the reporter keeps what it is given (its key, the
// user id, the text for the next report) and logs that it was installed,
// so a run shows the set-up. The extra-text hook is kept for whoever saves
// a crash record.
#pragma once

#include <string>

class CrashReporter {
 public:
  // Asked for extra text while a crash record is saved; answers 1.
  using ExtraTextHook = int (*)();

  static CrashReporter* sharedInstance();

  void setAppKey(const std::string& key);
  void install(bool enable, bool uploadAutomatic);
  void uninstall();
  void setUserId(const std::string& userId);
  void setAttachLog(const std::string& text);

  // One hook for the process; null removes it.
  static void SetExtraTextHook(ExtraTextHook hook);
  static ExtraTextHook GetExtraTextHook();

  const std::string& appKey() const { return appKey_; }
  const std::string& userId() const { return userId_; }
  const std::string& attachLog() const { return attachLog_; }
  bool installed() const { return installed_; }

  void ResetForTesting();

 private:
  CrashReporter() = default;
  std::string appKey_;
  std::string userId_;
  std::string attachLog_;
  bool installed_ = false;
};
