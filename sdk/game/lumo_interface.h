// The Lumo adapter: the Lumo login through the login object, the tokens
// it hands over kept in step with the stored login, shares, friend
// requests and group bindings sent to the Lumo app, and a login read from
// a URL the Lumo app woke the game with.
//
// A login goes through the Lumo app when one answers, else through the
// web page (sdk/social1); a send without the app ends "not installed",
// which this adapter turns into results as it would on a phone without
// the app.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/game/lq_interface.h"
#include "sdk/social1/lumo_sdk.h"

class LumoInterface : public LQInterfaceImpl, public KarvaneSessionDelegate, public LumoApiInterfaceDelegate {
 public:
  // 7,689,600 s (89 days): the access token's lifetime, whatever the login
  // object says.
  static constexpr int64_t kAccessTokenLifetime = 7689600;
  static constexpr int kAllPermissions = 0x00FFFFFF;
  static constexpr const char* kGroupCardScheme = "mlumoapi";

  LumoInterface();
  ~LumoInterface() override;

  // The permission names a mask asks for.
  static std::vector<std::string> PermissionsForMask(int mask);

  void doInit();
  void doAuth(int permission) override;
  bool doHandleOpenURL(const std::string& url) override;
  void saveLoginInfo(LoginRet* ret) override;
  void generateLoginInfoByUrl(LoginRet* ret, const std::string& url) override;

  // KarvaneSessionDelegate
  void karvaneDidLogin() override;
  void karvaneDidNotLogin(bool cancelled) override;
  void karvaneDidNotNetWork() override;
  void karvaneDidLogout() override {}

  // LumoApiInterfaceDelegate
  void onReq(const LumoBaseReq& request) override;
  void onResp(const LumoBaseResp& response) override;

  bool sendAppContent(int scene, const char* title, const char* desc, const char* url, const unsigned char* imgData,
                      int imgDataLen) override;
  // Lumo has no link message: refused (a failed share), never "sent".
  bool sendShareUrlContent(int scene, const char* title, const char* desc, const char* url, const char* mediaTagName,
                           const unsigned char* imgData, int imgDataLen, const char* messageExt) override;
  bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const char* imgUrl) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                        const char* mediaTagName, const char* messageExt) override;
  void bindGroup(const char* gameConsortium, const char* unionId, const char* zoneId,
                 const char* appDisplayName) override;
  void addFriend(const char* fopenid, const char* remark, const char* description, const char* subId) override;
  bool joinGroup(const char* key) override;

  // True when the Lumo app is there and speaks the API; otherwise 1004 or
  // 1005 to the observer.
  bool checkLumoSupportOrNot();
  // A send code as a result: the failures at once, the rest by the reply.
  void handleSendResult(int code);
  void updateLumoAuthInfo(const LoginRet& ret);
  void alertOpenIdToKarvaneOauth();

  KarvaneOAuth* LoginObject() { return karvaneOAuth_.get(); }

 private:
  void Send(std::unique_ptr<LumoApiObject> object);
  void NotifyLoginFailure(int flag);

  std::unique_ptr<KarvaneOAuth> karvaneOAuth_;
};
