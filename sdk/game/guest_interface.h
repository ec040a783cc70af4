// The guest login adapter: a player without a platform account. Its login
// registers a guest id at the SDK server (or logs the stored one in), keeps
// the id and token in the keychain and the record in GUESTLOGININFO, and
// asks for the pf values, whose answer tells the game (once per login).
//
// LoginInfo is a snapshot of the stored login for applications.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_records.h"

class GuestInterface : public LQInterfaceImpl {
 public:
  GuestInterface();
  ~GuestInterface() override;
  // The guest adapter of LQInterfaceImpl::getLoginInstance(5).
  static GuestInterface* Instance();

  void doInit();
  void doAuth(int permission) override;
  bool doHandleOpenURL(const std::string& url) override;
  // A usable registration or login answer: stores the login (nothing is
  // told to the game before the pf answer).
  void guestDidLogin(const std::string& guestId, const std::string& token, int64_t expiration);
  void saveLoginInfo(LoginRet* ret) override;
  void karvaneDidNotLogin(bool cancelled);
  void karvaneDidNotNetWork();
  void karvaneDidLogout() {}
};

class LoginInfo {
 public:
  LoginInfo() { getLoginInfo(); }
  void getLoginInfo();
  void clanData();
  // One "name:value" line per property, in declaration order.
  std::string description() const;

  std::string appId;
  std::string openId;
  int32_t platform = 0;
  std::string accessToken;
  double accessTokenExpireTime = 0;
  std::string refreshToken;
  double refreshTokenExpireTime = 0;
  std::string payToken;
  double payTokenExpireTime = 0;
};
