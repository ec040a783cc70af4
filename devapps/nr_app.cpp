#include "devapps/dev_apps.h"

#include "platform/log.h"

namespace devapps {

std::unique_ptr<StandInApp> MakeNRApp(const std::string&) {
  LB_LOG("DevApps: the stand-in NR app is not built yet");
  return nullptr;
}

}  // namespace devapps
