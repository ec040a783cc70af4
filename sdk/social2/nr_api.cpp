#include "sdk/social2/nr_api.h"

#include "platform/log.h"

namespace {
NRAppLink* gApp = nullptr;
}  // namespace

void SetNRAppLink(NRAppLink* app) { gApp = app; }
NRAppLink* GetNRAppLink() { return gApp; }

bool NRApi::registerApp(const std::string& appId) {
  if (gApp == nullptr) {
    LB_LOG("NRApi: registerApp %s (no NR app on this system)", appId.c_str());
    return false;
  }
  return true;
}

bool NRApi::isNRAppInstalled() { return gApp != nullptr && gApp->installed(); }
bool NRApi::isNRAppSupportApi() { return isNRAppInstalled() && gApp->supportsApi(); }
std::string NRApi::getApiVersion() { return gApp != nullptr ? gApp->apiVersion() : "0"; }

bool NRApi::sendReq(const NRBaseReq& request) {
  if (!isNRAppInstalled()) {
    LB_LOG("NRApi::sendReq: no NR app on this system, nothing sent");
    return false;
  }
  return gApp->send(request);
}

bool NRApi::handleOpenURL(const std::string& url, NRApiDelegate* delegate) {
  return gApp != nullptr && gApp->handleOpenURL(url, delegate);
}
