#include "sdk/game/nr_interface.h"

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/social2/nr_api.h"

NRInterface::NRInterface() {
  appID = lb::AppInfo::StringOr("NRAppID", "");
  OrvikLogf("%s*** appid = %s", "-[NRInterface doInit]", appID.c_str());
  NRApi::registerApp(appID);
}

void NRInterface::doAuth(int) {
  const bool installed = NRApi::isNRAppInstalled();
  const bool supported = NRApi::isNRAppSupportApi();
  OrvikLogf("%s*** appid = %s, isNRAppInstalled = %d, isNRAppSupportApi = %d", "-[NRInterface doAuth:]",
            appID.c_str(), installed ? 1 : 0, supported ? 1 : 0);
  if (installed && supported) {
    NotBuilt("NRInterface::doAuth", "the authorisation request to the NR app");
    return;
  }
  if (LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver()) {
    LoginRet ret;
    ret.flag = installed ? eFlag_NRNotSupportApi : eFlag_NRNotInstalled;
    ret.platform = ePlatform_NR;
    observer->OnLoginNotify(ret);
  }
}

bool NRInterface::doHandleOpenURL(const std::string& url) {
  const nlohmann::json query = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(nlohmann::json::object());
  const std::string code = StringValue(query, "code", "", 2);
  openUrl = url;
  if (!code.empty() && code != "authdeny" && LQPlatform::GetInstance()->LQGetObserver() != nullptr) {
    OpenApiHttp::sharedInstance()->sendQueryNRFirstLoginInfoWithNRCode(code);
  }
  return NRApi::handleOpenURL(url);
}

void NRInterface::saveLoginInfo(LoginRet* ret) {
  if (ret == nullptr) return;
  LQInterfaceImpl::saveLoginInfo(ret);
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", ePlatform_NR);
  defaults.SetString("current_openid", ret->open_id);
  defaults.SetString("LQ_PF", ret->pf);
  defaults.SetString("LQ_PfKey", ret->pf_key);
  defaults.Synchronize();
  LQInterfaceImpl::UploadDeviceInfo(ret->open_id);
  LoginRet stored;
  LQPlatform::GetInstance()->LQGetLoginRecord(stored);
  const bool sameAccount = LQAuthRecord::IsSameAccount(stored, *ret);
  LQAuthRecord::SaveLoginRecord(*ret);
  NotBuilt("NRInterface::saveLoginInfo", "the push helper's device reports");
  if (ret->pf.empty() || ret->pf_key.empty() || !sameAccount) OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
}

bool NRInterface::checkNrSupportOrNot() {
  const bool installed = NRApi::isNRAppInstalled();
  if (installed && NRApi::isNRAppSupportApi()) return true;
  NotifyShare(ePlatform_NR, installed ? eFlag_NRNotSupportApi : eFlag_NRNotInstalled);
  return false;
}

bool NRInterface::sendAppContent(int, const char*, const char*, const char*, const char*, const unsigned char*, int,
                                 const char*) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaver") || !checkNrSupportOrNot())
    return false;
  NotBuilt("NRInterface::sendAppContent", "the message to the NR app");
  return false;
}

bool NRInterface::sendShareUrlContent(int, const char*, const char*, const char*, const char*, const unsigned char*,
                                      int, const char*) {
  if (!handleShareWhenGuest() || !checkNrSupportOrNot()) return false;
  NotBuilt("NRInterface::sendShareUrlContent", "the message to the NR app");
  return false;
}

bool NRInterface::sendPhotoContent(int, const char*, const unsigned char*, int, const char*, const char*) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaverWithPhoto") ||
      !checkNrSupportOrNot())
    return false;
  NotBuilt("NRInterface::sendPhotoContent", "the message to the NR app");
  return false;
}

bool NRInterface::sendAudioContent(int, const char*, const char*, const char*, const char*, const unsigned char*, int,
                                   const char*, const char*) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaver") || !checkNrSupportOrNot())
    return false;
  NotBuilt("NRInterface::sendAudioContent", "the message to the NR app");
  return false;
}
