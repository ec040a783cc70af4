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
  if (calls.size() >= kKeptCalls) calls.erase(calls.begin());
  calls.push_back(call);
}

}  // namespace

bool Zeda::startWithAppkey(const std::string& key) {
  S().appKey = key;
  Keep("start");
  LB_LOG("Zeda: started with a key of %zu bytes (no collector here)", key.size());
  return !key.empty();
}

bool Zeda::startWithAppkey(const std::string& key, const std::string& checkedSdkVersion) {
  S().appKey = key;
  Keep("start " + checkedSdkVersion);
  LB_LOG("Zeda: started for version %s with a key of %zu bytes", checkedSdkVersion.c_str(), key.size());
  return !key.empty();
}

void Zeda::trackCustomKeyValueEvent(const std::string& name, const Props& props) {
  Keep("event " + name);
  LB_LOG("Zeda: event %s with %zu properties", name.c_str(), props.size());
}

void Zeda::reportLumo(const std::string& openId) {
  Keep("reportLumo " + openId);
  LB_LOG("Zeda: account reported (%zu bytes)", openId.size());
}

void Zeda::reportAppMonitorStat(const ZedaAppMonitorStat& stat) {
  Keep("monitor " + stat.interface);
  LB_LOG("Zeda: interface %s took %lld ms, code %d", stat.interface.c_str(),
         static_cast<long long>(stat.consumedMilliseconds), stat.returnCode);
}

const std::vector<std::string>& Zeda::Calls() { return S().calls; }
const std::string& Zeda::AppKey() { return S().appKey; }

void Zeda::ResetForTesting() {
  S() = State{};
  *ZedaConfig::getInstance() = ZedaConfig{};
}

ZedaConfig* ZedaConfig::getInstance() {
  static ZedaConfig* instance = new ZedaConfig();
  return instance;
}
