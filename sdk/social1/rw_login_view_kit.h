// The Lumo web login: the platform's OAuth page in the SDK's page window,
// for when the Lumo app cannot take the authorisation.
//
// The kit builds the page's address, watches every address the page would
// go to for the redirect that carries the token ("auth://<redirect>"), lets
// the page hand the player to the browser (whose reply comes back through
// the game's URL scheme, its token XOR-guarded by a key only this kit
// knows) and reports to its login delegate with the login's serial.
//
// Every page and reply carries the state this kit made for the login; an
// answer with another state is refused. A reply may name a page function
// to call ("cb"): only for a login that is pending, only a plain name,
// with the reply's parameters as escaped JSON. Tokens, token keys and the
// browser's address never reach a log line.
//
// Main thread only.
//
// [SECTION] RWLoginViewDelegate
// [SECTION] RWLoginViewKit
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/social1/karvane_delegates.h"
#include "sdk/social1/rw_api_tool.h"
#include "sdk/social1/rw_web_view_kit.h"

class RWLoginViewKit;

// [SECTION] RWLoginViewDelegate

class RWLoginViewDelegate : public virtual KarvaneWeakTarget {
 public:
  virtual void loginViewKitDidSucceedLogin(RWLoginViewKit* kit, const std::string& serial) { (void)kit, (void)serial; }
  // A null error: the player cancelled.
  virtual void loginViewKitDidFailuredWithError(RWLoginViewKit* kit, const KarvaneError* error,
                                                const std::string& serial) {
    (void)kit, (void)error, (void)serial;
  }
};

// [SECTION] RWLoginViewKit

class RWLoginViewKit : public RWWebViewKit, public RWWebViewKitDelegate {
 public:
  // The host of the game's authentication callback,
  // "karvane<app id>://" kAuthHost "/...".
  static constexpr const char* kAuthHost = "lumoauth";
  // The SDK's own errors of a refused answer.
  static constexpr int kRefusedAnswer = -2;
  static constexpr size_t kMaxReplyBytes = 4096;
  static constexpr size_t kMaxStateDigits = 16;

  struct Pending {
    std::string tokenKey;
    std::string state;
    KarvaneWeak<KarvaneLoginDelegate> newLoginDel;
  };

  RWLoginViewKit();  // init
  RWLoginViewKit(const std::string& appId, const std::string& redirectURI, const std::vector<std::string>& permissions,
                 RWLoginViewDelegate* loginDelegate);  // initWithAppId:redirectURI:permissions:loginDelegate:
  ~RWLoginViewKit() override;

  bool openWithAppId(const std::string& appId, const std::string& redirectURI,
                     const std::vector<std::string>& permissions, RWLoginViewDelegate* loginDelegate);
  // The in-app page with no extra parameters.
  bool open() override;
  bool openWithExtraParams(const nlohmann::json& extraParams);
  bool openWithBrowser();
  bool openWithBrowserAndExtraParams(const nlohmann::json& extraParams);
  void loadURL(const std::string& url, const std::optional<std::string>& title,
               RWWebViewKitDelegate* delegate) override;
  // Any page shown through the kit starts from cleared tokens.
  void openWithUrl(const std::string& url, const std::optional<std::string>& title,
                   RWWebViewKitDelegate* delegate) override;

  // "karvane<app id>://<redirect>".
  std::string getOwnBaseUrl() const;
  // base "?" name=value&..., each value unescaped and escaped again; the
  // base alone without parameters.
  static std::string generateUrlString(const std::string& base, const std::optional<RwParams>& params);
  // The browser's reply; false when it is not one of a pending login.
  bool handleOpenURL(const std::string& url);
  // name=value pairs split at "&" and the first "=" (the name as it
  // stands, the value unescaped); a piece without "=" is skipped.
  static nlohmann::json parseURLParams(const std::string& query);
  // The page function call, then the window closes.
  void doJsFun(const std::string& script);
  void setAuthorData(const std::string& appId, const std::string& redirectURI,
                     const std::vector<std::string>& permissions);
  void clearData();
  void cleanUp();

  // The page's parameters in the order they are added (the page's address
  // with `browser` false, the browser's with it true).
  RwParams PageParams(const nlohmann::json& extraParams, bool browser, const std::string& tokenKey) const;

  // As its own window's delegate.
  void webViewKitDidFinishedWithError(RWWebViewKit* kit, const KarvaneError* error) override;
  void webViewKitDidLoadWithNetworkError(RWWebViewKit* kit, const KarvaneError& error) override;
  bool webViewKitShouldStartLoadWithRequest(RWWebViewKit* kit, const std::string& url,
                                            lb::WebNavigation type) override;

  bool isUseBrowser() const { return isUseBrowser_; }
  bool isBrowserError() const { return isBrowserError_; }
  bool isUserCancel() const { return isUserCancel_; }
  const std::string& accessToken() const { return accessToken_; }
  void setAccessToken(const std::string& v) { accessToken_ = v; }
  const std::string& openId() const { return openId_; }
  void setOpenId(const std::string& v) { openId_ = v; }
  // Seconds since 1970; 0: none.
  int64_t expirationDate() const { return expirationDate_; }
  void setExpirationDate(int64_t v) { expirationDate_ = v; }
  const std::string& appId() const { return appId_; }
  void setAppId(const std::string& v) { appId_ = v; }
  const std::string& redirectURI() const { return redirectURI_; }
  void setRedirectURI(const std::string& v) { redirectURI_ = v; }
  const std::vector<std::string>& permissions() const { return permissions_; }
  void setPermissions(const std::vector<std::string>& v) { permissions_ = v; }
  RWLoginViewDelegate* loginDelegate() const { return loginDelegate_.get(); }
  void setLoginDelegate(RWLoginViewDelegate* d) { loginDelegate_ = d; }
  const nlohmann::json& extraParams() const { return extraParams_; }
  void setExtraParams(const nlohmann::json& v) { extraParams_ = v; }
  const std::string& payToken() const { return payToken_; }
  void setPayToken(const std::string& v) { payToken_ = v; }
  const std::string& encryToken() const { return encryToken_; }
  void setEncryToken(const std::string& v) { encryToken_ = v; }
  const nlohmann::json& passData() const { return passData_; }
  void setPassData(const nlohmann::json& v) { passData_ = v; }
  KarvaneLoginDelegate* newloginDelegate() const { return newloginDelegate_.get(); }
  void setNewloginDelegate(KarvaneLoginDelegate* d) { newloginDelegate_ = d; }
  const std::string& serial() const { return serial_; }
  void setSerial(const std::string& v) { serial_ = v; }
  const std::string& errorUrl() const { return errorUrl_; }
  void setErrorUrl(const std::string& v) { errorUrl_ = v; }
  const std::map<std::string, Pending>& loginDict() const { return loginDict_; }
  // The state the page of this login carries.
  const std::string& state() const { return state_; }

 private:
  std::string StrippedRedirect();
  void ReadRedirect(const std::string& url);
  void Refuse(const char* why);
  void Later(std::function<void()> call);
  void ReportFailure(const KarvaneError* error);

  bool isUseBrowser_ = false;
  bool isBrowserError_ = false;
  bool isUserCancel_ = false;
  std::string accessToken_, openId_;
  int64_t expirationDate_ = 0;
  std::string appId_, redirectURI_;
  std::vector<std::string> permissions_;
  KarvaneWeak<RWLoginViewDelegate> loginDelegate_;
  nlohmann::json extraParams_;
  std::string payToken_, encryToken_;
  nlohmann::json passData_ = nlohmann::json::object();
  KarvaneWeak<KarvaneLoginDelegate> newloginDelegate_;
  std::string serial_, errorUrl_;
  std::map<std::string, Pending> loginDict_;
  std::string state_;
  // Set when the page's answer was refused: the window's close reports it.
  std::optional<KarvaneError> refusal_;
  // The outcome of this page was told already (a failed load).
  bool reported_ = false;
};
