/*
 * Logs a guest in and stores the outcome. doAuth sends a login or a registration; a usable answer
 * enters at guestDidLogin, which builds a LoginRet for saveLoginInfo to store and follow up with
 * further queries. The two failure methods instead clear the current platform and tell the
 * observer straight away. LoginInfo works in the other direction: it reads the stored record
 * through LQPlatform and sorts its tokens into access, refresh and pay fields.
 */
#include "sdk/game/guest_interface.h"

#include <cstdio>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

// [SECTION] the adapter
// [SECTION] the login snapshot

// [SECTION] the adapter

GuestInterface::GuestInterface() {
  // Set before doInit, which logs it.
  appID = AppIdForPlatform(ePlatform_Guest);
  doInit();
}

GuestInterface::~GuestInterface() { appID.clear(); }

GuestInterface* GuestInterface::Instance() {
  // The cast is unchecked, so the instance registered for ePlatform_Guest has to be a
  // GuestInterface.
  return static_cast<GuestInterface*>(LQInterfaceImpl::getLoginInstance(ePlatform_Guest));
}

void GuestInterface::doInit() { OrvikLogf("%s*** LumoappID: %s", "-[GuestInterface doInit]", appID.c_str()); }

void GuestInterface::doAuth(int) {
  // The game waits for this login's outcome, the pf answer's failure too.
  OpenApiHttp* http = OpenApiHttp::sharedInstance();
  // Marked before either request is sent, so that the mark is already in place when an answer
  // comes.
  http->SetGuestLoginAskedByGame(true);
  // A guest id kept from an earlier login decides the request: with one the guest is logged in
  // again, without one a new guest is registered.
  if (!LQAuthRecord::GetGuestID().empty()) {
    http->sendGuestLogin();
  } else {
    http->sendGuestReg();
  }
}

bool GuestInterface::doHandleOpenURL(const std::string& url) { return LQInterfaceImpl::doHandleOpenURL(url); }

void GuestInterface::guestDidLogin(const std::string& guestId, const std::string& token, int64_t expiration) {
  // The current platform is switched before saveLoginInfo runs, so the storing and the queries it
  // starts already see the guest as logged in.
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_Guest);
  LoginRet ret;
  ret.flag = eFlag_Succ;
  ret.desc = "Guest授权成功";
  ret.platform = ePlatform_Guest;
  ret.open_id = guestId;
  ret.token.push_back({eToken_GuestAccess, token, expiration});
  saveLoginInfo(&ret);
}

// Stores first and sends afterwards: the record, the guest id and token and the defaults are
// written before the device, pf and push requests go out. ret must not be null.
void GuestInterface::saveLoginInfo(LoginRet* ret) {
  LQInterfaceImpl::saveLoginInfo(ret);
  LQAuthRecord::SaveLoginRecord(*ret);
  const std::string openId = ret->open_id;
  std::string token;
  // The first guest access token counts. Without one the token stays empty, and that empty text is
  // what SetGuestToken receives.
  for (const TokenRet& t : ret->token)
    if (t.type == eToken_GuestAccess) {
      token = t.value;
      break;
    }
  LQAuthRecord::SetGuestID(openId);
  LQAuthRecord::SetGuestToken(token);
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", ret->platform);
  defaults.SetString("current_openid", openId);
  defaults.Synchronize();
  LQInterfaceImpl::UploadDeviceInfo(openId);
  OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
  PushHelper::sharedInstance()->sendDeviceAndUserInfo(openId);
  PushHelper::sharedInstance()->sendPushDeviceInfoWithopenId(openId);
  if (LQCommonMethods::shouldStartAutoRefreshJob())
    OrvikJobManger::sharedInstance()->addJob(std::make_shared<OrvikTokenJobs>());
}

void GuestInterface::karvaneDidNotLogin(bool cancelled) {
  LQPlatform* facade = LQPlatform::GetInstance();
  // The platform is cleared before the observer is told, so a game that asks for it inside the
  // callback finds no login. With no observer set, the failure is not reported.
  facade->SetCurrentPlatform(ePlatform_None);
  LoginRet ret;
  ret.platform = ePlatform_Guest;
  ret.flag = cancelled ? eFlag_LoginCancelled : eFlag_LoginFailed;
  if (LQPlatformObserver* observer = facade->LQGetObserver()) observer->OnLoginNotify(ret);
}

// Same path as karvaneDidNotLogin, with the network flag in place of the cancelled or failed one.
void GuestInterface::karvaneDidNotNetWork() {
  LQPlatform* facade = LQPlatform::GetInstance();
  facade->SetCurrentPlatform(ePlatform_None);
  LoginRet ret;
  ret.platform = ePlatform_Guest;
  ret.flag = eFlag_NetworkError;
  if (LQPlatformObserver* observer = facade->LQGetObserver()) observer->OnLoginNotify(ret);
}

// [SECTION] the login snapshot

void LoginInfo::clanData() {
  appId.clear();
  openId.clear();
  accessToken.clear();
  refreshToken.clear();
  payToken.clear();
  accessTokenExpireTime = refreshTokenExpireTime = payTokenExpireTime = 0;
  platform = 0;
}

void LoginInfo::getLoginInfo() {
  // Emptied first, because the loop below fills only the fields whose tokens it finds; a second
  // call would otherwise keep tokens of the previous login.
  clanData();
  LoginRet ret;
  const int stored = LQPlatform::GetInstance()->LQGetLoginRecord(ret);
  openId = ret.open_id;
  platform = ret.platform;
  appId = LQCommonMethods::getPushReqAppID(openId);
  for (const TokenRet& t : ret.token) {
    const double expiry = static_cast<double>(t.expiration);
    // Token types are matched against the platform the record call returned, not ret.platform. A
    // result other than these three platforms leaves all token fields empty.
    if ((stored == ePlatform_NR && t.type == eToken_NRAccess) || (stored == ePlatform_Lumo && t.type == eToken_LumoAccess) ||
        (stored == ePlatform_Guest && t.type == eToken_GuestAccess)) {
      accessToken = t.value;
      accessTokenExpireTime = expiry;
    }
    if (stored == ePlatform_NR && t.type == eToken_NRRefresh) {
      refreshToken = t.value;
      refreshTokenExpireTime = expiry;
    }
    // A guest has a single token, which therefore fills both the access and the pay fields. The NR
    // platform gets a refresh token but no pay token here.
    if ((stored == ePlatform_Lumo && t.type == eToken_LumoPay) || (stored == ePlatform_Guest && t.type == eToken_GuestAccess)) {
      payToken = t.value;
      payTokenExpireTime = expiry;
    }
  }
}

std::string LoginInfo::description() const {
  auto number = [](double v) {
    char text[32];
    // Fifteen digits keep a time in seconds whole: 1700000000 prints as such, where plain %g would
    // give 1.7e+09.
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::string(text);
  };
  return "appId:" + appId + "\nopenId:" + openId + "\nplatform:" + std::to_string(platform) +
         "\naccessToken:" + accessToken + "\naccessTokenExpireTime:" + number(accessTokenExpireTime) +
         "\nrefreshToken:" + refreshToken + "\nrefreshTokenExpireTime:" + number(refreshTokenExpireTime) +
         "\npayToken:" + payToken + "\npayTokenExpireTime:" + number(payTokenExpireTime) + "\n";
}
