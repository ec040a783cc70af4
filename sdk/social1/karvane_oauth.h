// The Lumo login object: one per application, through which a player logs
// in with the Lumo platform and whose tokens the open-API calls carry.
//
// A login goes through the Lumo app when one answers (open_api.h), else
// through the platform's web page (RWLoginViewKit). Outcomes reach the
// session delegate, which the object only points at.
//
// Making one converts the app id (an id in neither form leaves the object
// unconfigured: no app id, no delegate, no registration), registers it as
// the login object of the single sign-on road, asks the platform for its
// policy settings and starts the usage statistics.
//
// Tokens, pay tokens and encrypted tokens never reach a log line.
//
// Main thread only.
//
// [SECTION] KarvaneOAuth
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/picture_codec.h"
#include "sdk/social1/karvane_delegates.h"
#include "sdk/social1/karvane_request.h"
#include "sdk/social1/rw_login_view_kit.h"
#include "sdk/social1/rw_web_view_kit.h"
#include "sdk/social1/set_head_image.h"

// [SECTION] KarvaneOAuth

// A head picture to set: the picture (none when the caller has none) and
// its file name.
struct KarvaneHeadpic {
  std::optional<lb::picture::Rgba> pic;
  std::string filename;
};

class KarvaneOAuth : public KarvaneSessionDelegate,
                     public KarvaneRequestDelegate,
                     public RWLoginViewDelegate,
                     public setHeadImageDelegate,
                     public APIBaseDelegate {
 public:
  static constexpr const char* kLaunchReportAction = "10786";
  static constexpr const char* kIncrAuthReportAction = "10788";

  KarvaneOAuth(const std::string& appId, KarvaneSessionDelegate* delegate);  // initWithAppId:andDelegate:
  ~KarvaneOAuth() override;
  KarvaneOAuth(const KarvaneOAuth&) = delete;
  KarvaneOAuth& operator=(const KarvaneOAuth&) = delete;

  static std::string sdkVersion() { return "2.51"; }
  static std::string sdkSubVersion() { return "1"; }
  // The installed Lumo app's version level, 0 without one.
  static int phoneLumoVersion();
  static int authorizeState();
  // Whether `url` was a reply of the Lumo app (or of the web road).
  static bool HandleOpenURL(const std::string& url);
  // The web road's replies; NO without a login kit.
  bool handleOpenURL(const std::string& url);

  void setSessionDelegate(KarvaneSessionDelegate* delegate);
  KarvaneSessionDelegate* sessionDelegate() const { return sessionDelegate_.get(); }

  // [authorisation]
  // `inBrowser` is not passed on: the Lumo app is tried first, then the
  // in-app web page.
  bool authorize(const std::vector<std::string>& permissions, bool inBrowser);
  bool authorize(const std::vector<std::string>& permissions, const std::string& localAppId, bool inBrowser);
  // More permissions for a logged-in player; NO for an empty list or
  // without a token.
  bool incrAuthWithPermissions(const std::vector<std::string>& permissions);
  bool reauthorizeWithPermissions(const std::vector<std::string>& permissions);
  // The core: always YES; the outcome reaches `delegate`. `keep` holds a
  // delegate nobody else owns until its outcome.
  bool authorizeWithPermissions(const std::vector<std::string>& permissions, const nlohmann::json& extraParams,
                                KarvaneLoginDelegate* delegate, bool inBrowser,
                                std::shared_ptr<KarvaneLoginDelegate> keep = nullptr);
  // The web road.
  bool authorizeWithKarvaneAppAuthInBrowser(bool inBrowser, const std::vector<std::string>& permissions,
                                            const nlohmann::json& extraParams, KarvaneLoginDelegate* delegate,
                                            std::shared_ptr<KarvaneLoginDelegate> keep = nullptr);
  // Stores the token and its expiry, then asks the platform whose it is.
  void karvaneDialogLogin(const std::string& token, int64_t expirationDate);

  // [tokens and session]
  const std::string& accessToken() const { return accessToken_; }
  void setAccessToken(const std::string& v) { accessToken_ = v; }
  // Seconds since 1970; 0 when there is none.
  int64_t expirationDate() const { return expirationDate_; }
  void setExpirationDate(int64_t v) { expirationDate_ = v; }
  const std::string& openId() const { return openId_; }
  void setOpenId(const std::string& v);
  const std::string& payToken() const { return payToken_; }
  void setPayToken(const std::string& v) { payToken_ = v; }
  const std::string& encryToken() const { return encryToken_; }
  // A token also goes to the platform's web site (RWWebViewLoadJs).
  void setEncryToken(const std::string& v);
  const std::string& uin() const { return uin_; }
  void setUin(const std::string& v);
  const std::string& skey() const { return skey_; }
  void setSkey(const std::string& v) { skey_ = v; }
  const nlohmann::json& passData() const { return passData_; }
  void setPassData(nlohmann::json v) { passData_ = std::move(v); }
  const std::vector<std::string>& permissions() const { return permissions_; }
  const std::string& localAppId() const { return localAppId_; }
  const std::string& redirectURI() const { return redirectURI_; }
  const std::string& appId() const { return appId_; }
  const std::string& userNick() const { return userNick_; }
  bool userGetUserInfo() const { return userGetUserInfo_; }
  RWLoginViewKit* loginViewKit() const { return loginViewKit_.get(); }

  bool isSessionValid() const;
  bool isOpenIdValid() const;
  void logout(KarvaneSessionDelegate* delegate);
  // "karvane<app id>://<redirect URI>".
  std::string getOwnBaseUrl() const;

  // [requests the login builds on]
  std::shared_ptr<KarvaneRequest> openUrl(const std::string& url, KarvaneParams params, const std::string& httpMethod,
                                          KarvaneRequestDelegate* delegate);
  std::shared_ptr<KarvaneRequest> requestWithGraphPath(const std::string& path, KarvaneParams params,
                                                       KarvaneRequestDelegate* delegate,
                                                       const std::string& httpMethod = "GET");
  // None without "method"; otherwise that method of the open API, "GET".
  std::shared_ptr<KarvaneRequest> requestWithParams(KarvaneParams params, KarvaneRequestDelegate* delegate);
  std::shared_ptr<KarvaneRequest> requestWithMethodName(const std::string& method, KarvaneParams params,
                                                        const std::string& httpMethod,
                                                        KarvaneRequestDelegate* delegate);
  // The JSON reader's value of a text; none for none or for no JSON.
  static std::optional<nlohmann::json> JSONValue(const std::optional<std::string>& text);
  // The few escapes the platform's texts carry: "\n", "&#92;", "&#39;",
  // "&quot;", "&lt;", "&gt;", in that order ("&amp;" stays).
  static std::optional<std::string> stringByRWOSDKReplacingHtmlEscapes(const std::optional<std::string>& text);
  // The platform's "who owns this token" answer, "callback( {...} );"
  // unwrapped; none when it is neither that nor a JSON object.
  static std::optional<nlohmann::json> ParseOpenIdAnswer(const std::string& text);

  // [open API] (karvane_open_api.cpp). Each call answers NO, sending
  // nothing, without a valid session and open id; its answer reaches the
  // session delegate's method of the same name.
  bool getUserInfo();
  bool getListAlbum();
  bool getListPhotoWithParams(const KarvaneParams& params);
  bool addShareWithParams(const KarvaneParams& params);
  bool uploadPicWithParams(const KarvaneParams& params);
  bool addAlbumWithParams(const KarvaneParams& params);
  bool addOneBlogWithParams(const KarvaneParams& params);
  bool checkPageFansWithParams(const KarvaneParams& params);
  bool addTopicWithParams(const KarvaneParams& params);
  bool getVipInfo();
  bool getVipRichInfo();
  bool matchNickTips(const KarvaneParams& params);
  bool getIntimateFriends(const KarvaneParams& params);
  // Stops the call in flight tagged `userData` (its "userData" parameter);
  // it answers nothing. NO when none is.
  bool cancel(const nlohmann::json& userData);
  void deleteAPIRequestBySeq(const std::string& seq);
  size_t apiRequestCount() const { return apiRequests_.size(); }

  // The story page in the SDK's page window; `story` holds texts ("title"
  // required), `friendList` the open ids to address (texts only are taken).
  bool sendStory(const nlohmann::json& story, const nlohmann::json& friendList);
  bool checkSendStoryParam(const nlohmann::json& story, const nlohmann::json& friendList);
  // The story page's result address, caught before it loads; true when
  // it was the result (the window is then closed).
  bool catchStoryResult(const std::string& url);
  // The story page closed without a result: nothing is delivered.
  void storyPageClosed();

  // The head-picture screen in a window of its own, or (with `controller`)
  // handed to the caller. A picture over kMaxHeadpicPixels, or none, is
  // answered at once with detail code 65536.
  static constexpr uint64_t kMaxHeadpicPixels = 7990272;
  static constexpr size_t kMaxPngUploadBytes = 102400;
  bool setUserHeadpic(const KarvaneHeadpic& request);
  // What the upload sends: the PNG encoding, or the JPEG one at quality 0.5
  // when the PNG is over kMaxPngUploadBytes; none when either is missing.
  static std::optional<KarvaneData> HeadpicUploadData(const lb::picture::Rgba& image,
                                                      std::optional<std::vector<uint8_t>> png);
  bool setUserHeadpic(const KarvaneHeadpic& request, SetHeadImageViewController** controller);
  RWUiKit* tcUiKit() const { return tcUiKit_.get(); }

  // setHeadImageDelegate
  int didFinishedSetUserLocalPic(SetHeadImageViewController* screen, const lb::picture::Rgba& image,
                                 const std::string& fileName) override;
  bool didCancelled(int seq) override;
  void onTimerCloseTcWindow();
  // APIBaseDelegate: upload progress.
  void apiBaseDidSendBodyData(APIBase* base, int bytesWritten, int totalWritten, int totalExpected) override;

  // [as its own login delegate]
  void karvaneDidLogin() override;
  void karvaneDidNotLogin(bool cancelled) override;
  void karvaneDidNotNetWork() override;
  void karvaneDidUpdate(KarvaneOAuth* login) override;
  void karvaneFailedUpdate(int reason) override;
  std::optional<bool> karvaneNeedPerformIncrAuth(KarvaneOAuth* login,
                                                 const std::vector<std::string>& permissions) override;
  std::optional<bool> karvaneNeedPerformReAuth(KarvaneOAuth* login) override;

  // [the web login's outcomes]
  void loginViewKitDidSucceedLogin(RWLoginViewKit* kit, const std::string& serial) override;
  void loginViewKitDidFailuredWithError(RWLoginViewKit* kit, const KarvaneError* error,
                                        const std::string& serial) override;
  // Asks the platform whose the web login's token is; false without a
  // valid session or with serial 0.
  bool getOpenId(const std::string& serial);
  void getOpenIdResponse(const APIResponse& response, const std::string& serial);
  // The web logins under way, by serial.
  bool HasPendingWebLogin(const std::string& serial) const { return loginDict_.count(serial) != 0; }
  // The alert when there is no network, in the locale's language.
  static void ShowNetworkAlert();

  // KarvaneRequestDelegate: the "m_me" answer of karvaneDialogLogin.
  void requestDidLoad(KarvaneRequest* request, const nlohmann::json* result, const std::string& data) override;
  void requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) override;

 private:
  bool StartNotifyNetWork();
  void StopNotifyNetWork();
  void onTimer();
  void appBecomeActive();

  // A web login under way: its delegate, and the one nobody else owns.
  struct WebLogin {
    KarvaneWeak<KarvaneLoginDelegate> delegate;
    std::shared_ptr<KarvaneLoginDelegate> keep;
  };
  std::map<std::string, WebLogin> loginDict_;
  std::map<std::string, std::unique_ptr<APIBase>> openIdRequests_;
  int netTimer_ = 0;
  bool netAlertShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  KarvaneWeak<KarvaneSessionDelegate> sessionDelegate_;
  std::string appId_;
  std::string localAppId_;
  std::string redirectURI_;
  std::string accessToken_, openId_, payToken_, encryToken_, uin_, skey_;
  int64_t expirationDate_ = 0;
  nlohmann::json passData_ = nlohmann::json::object();
  std::vector<std::string> permissions_;
  std::string userNick_;
  bool userGetUserInfo_ = true;
  std::unique_ptr<RWLoginViewKit> loginViewKit_;
  std::shared_ptr<KarvaneRequest> request_;
  int activeObserver_ = 0;

  // The open API's state (karvane_open_api.cpp).
  int SendOpenApi(size_t call, KarvaneParams params);
  void OnOpenApiResponse(size_t call, APIResponse response);
  int SendApi(const std::string& path, const std::string& httpMethod, KarvaneParams params,
              APIBase::Selector selector, bool progress);
  void getUserInfoNotUserResponse(const APIResponse& response);
  void setUserHeadpicResponse(const APIResponse& response);
  bool SetUserHeadpic(const KarvaneHeadpic& request, SetHeadImageViewController** controller);
  RWUiKit* UiKit();
  std::map<std::string, std::shared_ptr<APIBase>> apiRequests_;
  std::unique_ptr<RWUiKit> tcUiKit_;
  int closeTimer_ = 0;
  // Set while the story page is open and its result not yet taken.
  bool storyPending_ = false;
  // Watches the story page's navigations for its result address.
  std::unique_ptr<RWWebViewKitDelegate> storyWatch_;
};
