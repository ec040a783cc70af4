#include "sdk/social2/nr_api.h"

#include "platform/log.h"

bool NRApi::registerApp(const std::string& appId) {
  LB_LOG("NRApi: registerApp %s (no NR SDK on this system)", appId.c_str());
  return false;
}
bool NRApi::isNRAppInstalled() { return false; }
bool NRApi::isNRAppSupportApi() { return false; }
std::string NRApi::getApiVersion() { return "0"; }
bool NRApi::handleOpenURL(const std::string&) { return false; }
