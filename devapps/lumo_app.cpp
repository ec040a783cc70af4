#include "devapps/dev_apps.h"

#include "platform/log.h"

namespace devapps {

std::unique_ptr<StandInApp> MakeLumoApp(const std::string&) {
  LB_LOG("DevApps: the stand-in Lumo app is not built yet");
  return nullptr;
}

}  // namespace devapps
