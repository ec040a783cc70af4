/*
 * Records analytics calls as short strings in a bounded list and logs them, with names and sizes
 * in place of values. The switch in ZedaConfig is read afresh on each gated call, so turning it
 * off takes effect at once and keeps what was recorded before. Interface-monitor records do not
 * look at the switch.
 */
#include "sdk/analytics2/zeda.h"

#include "platform/log.h"

namespace {

struct State {
  std::vector<std::string> calls;
  std::string appKey;
};

State& S() {
  static State state;
  return state;
}

constexpr size_t kKeptCalls = 256;

void Keep(const std::string& call) {
  auto& calls = S().calls;
  // The oldest call makes room, so the list holds the latest 256 in order.
  if (calls.size() >= kKeptCalls) calls.erase(calls.begin());
  calls.push_back(call);
}

bool StatsOn() { return ZedaConfig::getInstance()->statEnable; }

}  // namespace

bool Zeda::startWithAppkey(const std::string& key) {
  if (!StatsOn()) return false;
  if (key.empty()) {
    LB_LOG("[ERROR]Failed to start zeda sdk with nil/empty appkey.");
    return false;
  }
  std::string& appKey = S().appKey;
  // Starting with "a" and then "b" leaves "a|b".
  appKey = appKey.empty() ? key : appKey + "|" + key;
  Keep("start");
  LB_LOG("Zeda: started with a key of %zu bytes (no collector here)", key.size());
  return true;
}

bool Zeda::startWithAppkey(const std::string& key, const std::string& checkedSdkVersion) {
  if (!StatsOn()) return false;
  // Unlike the other overload this replaces the kept key, and an empty key is recorded too, with
  // false as the answer.
  S().appKey = key;
  Keep("start " + checkedSdkVersion);
  LB_LOG("Zeda: started for version %s with a key of %zu bytes", checkedSdkVersion.c_str(), key.size());
  return !key.empty();
}

void Zeda::trackCustomKeyValueEvent(const std::string& name, const Props& props) {
  if (!StatsOn()) return;
  Keep("event " + name);
  LB_LOG("Zeda: event %s with %zu properties", name.c_str(), props.size());
}

void Zeda::reportLumo(const std::string& openId) {
  if (!StatsOn()) return;
  // The kept call holds the id itself, while the log line gives just its length.
  Keep("reportLumo " + openId);
  LB_LOG("Zeda: account reported (%zu bytes)", openId.size());
}

void Zeda::trackCustomEvent(const std::string& eventId, const std::vector<std::string>& args) {
  if (!StatsOn()) return;
  // Checked after the switch, so with statistics off an empty id logs no error.
  if (eventId.empty()) {
    LB_LOG("[ERROR]Zeda: a custom event needs an event id.");
    return;
  }
  Keep("custom " + eventId);
  LB_LOG("Zeda: custom event %s with %zu arguments", eventId.c_str(), args.size());
}

void Zeda::reportAppMonitorStat(const ZedaAppMonitorStat& stat) {
  Keep("monitor " + stat.interface);
  LB_LOG("Zeda: interface %s took %lld ms, code %d", stat.interface.c_str(),
         static_cast<long long>(stat.consumedMilliseconds), stat.returnCode);
}

const std::vector<std::string>& Zeda::Calls() { return S().calls; }
const std::string& Zeda::AppKey() { return S().appKey; }

void Zeda::ResetForTesting() {
  // The settings are reset by assignment into the same object, so pointers from getInstance stay
  // valid.
  S() = State{};
  *ZedaConfig::getInstance() = ZedaConfig{};
}

void ZedaConfig::setStatEnable(bool on) {
  statEnable = on;
  LB_LOG("Zeda: statistics %s", on ? "on" : "off");
}

ZedaConfig* ZedaConfig::getInstance() {
  static ZedaConfig* instance = new ZedaConfig();
  return instance;
}
