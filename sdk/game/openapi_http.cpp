#include "sdk/game/openapi_http.h"

#include "platform/log.h"

namespace {
OpenApiHttp* gTestInstance = nullptr;

void NotSent(const char* request) {
  LB_LOG("OpenApiHttp::%s: not sent (the SDK server client is not built)", request);
}
}  // namespace

OpenApiHttp* OpenApiHttp::sharedInstance() {
  if (gTestInstance != nullptr) return gTestInstance;
  static OpenApiHttp* instance = new OpenApiHttp();
  return instance;
}

void OpenApiHttp::SetInstanceForTesting(OpenApiHttp* client) { gTestInstance = client; }

OpenApiHttp::~OpenApiHttp() = default;

void OpenApiHttp::sendQueryLumoLoginInfo() { NotSent("sendQueryLumoLoginInfo"); }
void OpenApiHttp::sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>&) {
  NotSent("sendQueryNRFirstLoginInfoWithNRCode");
}
void OpenApiHttp::sendQueryNRExpiredLoginInfo() { NotSent("sendQueryNRExpiredLoginInfo"); }
void OpenApiHttp::updateNRTokenWithRefresh(int tag) {
  LB_LOG("OpenApiHttp::updateNRTokenWithRefresh %d: not sent (the SDK server client is not built)", tag);
}
void OpenApiHttp::sendUpdatePfAndPfKeyQuery() { NotSent("sendUpdatePfAndPfKeyQuery"); }
void OpenApiHttp::checkOrvikToken() { NotSent("checkOrvikToken"); }

bool OpenApiHttp::checkUrlLoginToken(const LoginRet&, UrlLoginVerdict) {
  NotSent("checkUrlLoginToken");
  return false;
}
