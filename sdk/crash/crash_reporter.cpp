/*
 * Keeps the set-up of crash reporting in one process-wide object and logs installing and
 * uninstalling. Set the key before install, since the log line there reports its length.
 */
#include "sdk/crash/crash_reporter.h"

#include "platform/log.h"

namespace {
// Held outside the instance because the hook's setter and getter are static; null means none.
CrashReporter::ExtraTextHook gHook = nullptr;
}  // namespace

CrashReporter* CrashReporter::sharedInstance() {
  static CrashReporter* instance = new CrashReporter();
  return instance;
}

void CrashReporter::setAppKey(const std::string& key) { appKey_ = key; }

void CrashReporter::install(bool enable, bool uploadAutomatic) {
  // Calling install with false marks the reporter as not installed, as uninstall does.
  installed_ = enable;
  LB_LOG("CrashReporter: installed=%d automatic upload=%d, key of %zu bytes (no crash capture on this system)",
         enable ? 1 : 0, uploadAutomatic ? 1 : 0, appKey_.size());
}

void CrashReporter::uninstall() {
  installed_ = false;
  LB_LOG("CrashReporter: uninstalled");
}

void CrashReporter::setUserId(const std::string& userId) { userId_ = userId; }

void CrashReporter::setAttachLog(const std::string& text) { attachLog_ = text; }

void CrashReporter::SetExtraTextHook(ExtraTextHook hook) { gHook = hook; }
CrashReporter::ExtraTextHook CrashReporter::GetExtraTextHook() { return gHook; }

void CrashReporter::ResetForTesting() {
  appKey_.clear();
  userId_.clear();
  attachLog_.clear();
  installed_ = false;
  gHook = nullptr;
}
