/*
 * Stands in memory for an analytics service: the calls store the key, the user and recent events
 * in one process-wide state and write a log line. The event calls share Keep, which bounds the
 * list, and the accessors read the same state back. App-log lines take another path, straight to
 * their file. Events are kept whether or not analytics was enabled, so the calls need no set
 * order.
 */
#include "sdk/analytics1/analytics_interface.h"

#include "platform/log.h"
#include "platform/log_limits.h"

namespace {

struct State {
  std::string appKey;
  std::string userId;
  bool enabled = false;
  std::vector<AnalyticsInterface::Event> events;
};

State& S() {
  // A local static is built on first use, so a call made during start-up of other globals finds it
  // ready.
  static State state;
  return state;
}

// Enough to look back at a run; older events are dropped first.
constexpr size_t kKeptEvents = 256;

void Keep(const char* kind, const std::string& name, const AnalyticsInterface::Params& params) {
  auto& events = S().events;
  // At 256 kept events the first is dropped before the new one is added, so the order stays oldest
  // first.
  if (events.size() >= kKeptEvents) events.erase(events.begin());
  events.push_back({kind, name, params});
}

}  // namespace

void AnalyticsInterface::setAppKey(const std::string& key) { S().appKey = key; }

void AnalyticsInterface::enableAnalytics(const std::optional<std::string>& userId,
                                         const std::optional<std::string>&) {
  S().enabled = true;
  // Without a user id, one set earlier stays.
  if (userId) S().userId = *userId;
  // The log shows the length of the key, not the key, so set the key first for a meaningful count.
  LB_LOG("AnalyticsInterface: enabled with a key of %zu bytes (no collector here)", S().appKey.size());
}

void AnalyticsInterface::setUserId(const std::string& userId) { S().userId = userId; }

std::string AnalyticsInterface::getSDKVersion() { return "0"; }

bool AnalyticsInterface::onAppLogUploadAction(const std::string& line, bool isRealTime, const std::string& savePath) {
  // Held to its cap with one older file beside it (platform/log_limits.h).
  const bool whole = lb::LogFiles::Get().Append(savePath, line);
  if (isRealTime) LB_LOG("AnalyticsInterface: upload of the app log asked (no collector here)");
  return whole;
}

bool AnalyticsInterface::onUserAction(const std::string& name, bool isSucceed, long long elapse, long long size,
                                      const Params& params) {
  if (name.empty()) return false;
  Keep("user", name, params);
  LB_LOG("AnalyticsInterface: event %s succeed=%d elapse=%lld size=%lld params=%zu", name.c_str(), isSucceed ? 1 : 0,
         elapse, size, params.size());
  return true;
}

bool AnalyticsInterface::onDirectUserAction(const std::string& name, bool isSucceed, long long elapse,
                                            long long size, const Params& params, bool) {
  // Refused before Keep, so a nameless event leaves no trace. The unnamed last flag is not read.
  if (name.empty()) return false;
  Keep("direct", name, params);
  LB_LOG("AnalyticsInterface: direct event %s succeed=%d elapse=%lld size=%lld params=%zu", name.c_str(),
         isSucceed ? 1 : 0, elapse, size, params.size());
  return true;
}

bool AnalyticsInterface::onLogin(bool isSucceed, long long elapse, long long size, const Params& params) {
  // A login has no name of its own and is kept with an empty one, so tell it apart by its kind.
  Keep("login", "", params);
  LB_LOG("AnalyticsInterface: login event succeed=%d elapse=%lld size=%lld params=%zu", isSucceed ? 1 : 0, elapse,
         size, params.size());
  return true;
}

void AnalyticsInterface::doUploadAppLogRecords() {
  LB_LOG("AnalyticsInterface: upload of the stored app log asked (no collector here)");
}

std::string AnalyticsInterface::AppKey() { return S().appKey; }
std::string AnalyticsInterface::UserId() { return S().userId; }
bool AnalyticsInterface::Enabled() { return S().enabled; }
// A reference to the live list: the next kept event can move or drop its elements.
const std::vector<AnalyticsInterface::Event>& AnalyticsInterface::Events() { return S().events; }
void AnalyticsInterface::ResetForTesting() { S() = State{}; }
