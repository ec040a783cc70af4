#include "sdk/game/lumo_interface.h"

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/social1/lumo_sdk.h"

LumoInterface::LumoInterface() {
  appID = lb::AppInfo::StringOr("LumoAppID", "");
  OrvikLogf("%s*** appid = %s", "-[LumoInterface doInit]", appID.c_str());
}

void LumoInterface::doAuth(int) {
  OrvikLogf("%s*** appid = %s, isLumoInstalled = %d, isLumoSupportApi = %d", "-[LumoInterface doAuth:]",
            appID.c_str(), LumoApi::isLumoInstalled() ? 1 : 0, LumoApi::isLumoSupportApi() ? 1 : 0);
  LB_LOG("LumoInterface::doAuth: the Lumo login is not built (no Lumo SDK); answered unset");
  LoginRet ret;
  ret.platform = ePlatform_Lumo;
  NotifyLoginLater(ret);
}

bool LumoInterface::doHandleOpenURL(const std::string& url) {
  LQInterfaceImpl::doHandleOpenURL(url);
  if (LumoApiInterface::handleOpenURL(url)) return true;
  return KarvaneOAuth::HandleOpenURL(url);
}

void LumoInterface::saveLoginInfo(LoginRet* ret) {
  if (ret == nullptr) return;
  LQAuthRecord::SaveLoginRecord(*ret);
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", ret->platform);
  defaults.SetString("current_openid", ret->open_id);
  defaults.Synchronize();
  LQInterfaceImpl::UploadDeviceInfo(ret->open_id);
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo();
  NotBuilt("LumoInterface::saveLoginInfo", "the push helper's device reports");
  LQInterfaceImpl::saveLoginInfo(ret);
}

bool LumoInterface::checkLumoSupportOrNot() {
  const bool installed = LumoApi::isLumoInstalled();
  if (installed && LumoApi::isLumoSupportApi()) return true;
  NotifyShare(ePlatform_Lumo, installed ? eFlag_LumoNotSupportApi : eFlag_LumoNotInstalled);
  return false;
}

bool LumoInterface::sendAppContent(int, const char*, const char*, const char*, const unsigned char*, int) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToLumo")) return false;
  NotBuilt("LumoInterface::sendAppContent", "the message to the Lumo app");
  return false;
}

bool LumoInterface::sendPhotoContent(int, const char*, const unsigned char*, int) {
  if (!handleShareWhenGuest() || !checkLumoSupportOrNot()) return false;
  NotBuilt("LumoInterface::sendPhotoContent", "the message to the Lumo app");
  return false;
}

bool LumoInterface::sendAudioContent(int, const char*, const char*, const char*, const char*, const char*) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToLumo") || !checkLumoSupportOrNot())
    return false;
  NotBuilt("LumoInterface::sendAudioContent", "the message to the Lumo app");
  return false;
}

bool LumoInterface::sendAudioContent(int, const char*, const char*, const char*, const char*, const unsigned char*,
                                     int) {
  if (!handleShareWhenGuest() || !checkLumoSupportOrNot()) return false;
  NotBuilt("LumoInterface::sendAudioContent", "the message to the Lumo app");
  return false;
}

bool LumoInterface::sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                     const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                                     const char*, const char*) {
  return sendAudioContent(scene, title, desc, musicUrl, musicDataUrl, imgData, imgDataLen);
}

void LumoInterface::bindGroup(const char*, const char*, const char*, const char*) {
  if (!checkLumoSupportOrNot()) return;
  NotBuilt("LumoInterface::bindGroup", "the message to the Lumo app");
}

void LumoInterface::addFriend(const char*, const char*, const char*, const char*) {
  if (!checkLumoSupportOrNot()) return;
  NotBuilt("LumoInterface::addFriend", "the message to the Lumo app");
}
