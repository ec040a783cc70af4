// What the game SDK uses of the first social platform's SDK: the login
// object, the app-to-app message interface and the message objects.
//
// The SDK talks to the Lumo app, which does not exist on this system. The
// app is reached through LumoAppLink, and until one is installed the SDK
// answers as on a phone without the app: not installed, version 0, every
// send "not installed", every authorisation not granted (not cancelled),
// no URL a Lumo reply. A stand-in app installs itself as the link; the
// link also reads its own reply URLs, whose form is the app's business.
//
// Main thread only.
//
// [SECTION] message objects
// [SECTION] the Lumo app
// [SECTION] KarvaneOAuth
// [SECTION] LumoApi, LumoApiInterface
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// [SECTION] message objects

// A share object of any kind; the message interface hands it to the app.
class LumoApiObject {
 public:
  virtual ~LumoApiObject() = default;
  // "news", "image", "audio", "addFriend" or "bindGroup".
  virtual const char* kind() const = 0;
};

// News and audio share the same fields: a page, its texts and a preview
// given as bytes or as an address.
class LumoApiURLObject : public LumoApiObject {
 public:
  std::string url, title, description;
  std::vector<uint8_t> previewImageData;
  std::string previewImageURL;
  int64_t cflag = 0;
  void setCflag(int64_t flag) { cflag = flag; }
};

class LumoApiNewsObject : public LumoApiURLObject {
 public:
  static std::unique_ptr<LumoApiNewsObject> objectWithURL(const std::string& url, const std::string& title,
                                                          const std::string& description,
                                                          const std::vector<uint8_t>& previewImageData);
  const char* kind() const override { return "news"; }
};

class LumoApiAudioObject : public LumoApiURLObject {
 public:
  static std::unique_ptr<LumoApiAudioObject> objectWithURL(const std::string& url, const std::string& title,
                                                           const std::string& description,
                                                           const std::vector<uint8_t>& previewImageData);
  static std::unique_ptr<LumoApiAudioObject> objectWithPreviewURL(const std::string& url, const std::string& title,
                                                                  const std::string& description,
                                                                  const std::string& previewImageURL);
  const char* kind() const override { return "audio"; }
  std::string flashURL;
  void setFlashURL(const std::string& url) { flashURL = url; }
};

class LumoApiImageObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiImageObject> objectWithData(const std::vector<uint8_t>& data,
                                                            const std::vector<uint8_t>& previewImageData,
                                                            const std::string& title, const std::string& description);
  const char* kind() const override { return "image"; }
  std::vector<uint8_t> data, previewImageData;
  std::string title, description;
  int64_t cflag = 0;
  void setCflag(int64_t flag) { cflag = flag; }
};

class LumoApiAddFriendObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiAddFriendObject> objecWithOpenID(const std::string& openId);
  const char* kind() const override { return "addFriend"; }
  void setRemark(const std::string& text) { remark = text; }
  void setDescription(const std::string& text) { description = text; }
  void setSubID(const std::string& text) { subId = text; }
  std::string openId, remark, description, subId;
};

class LumoApiGameBindingGroupObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiGameBindingGroupObject> objectWithGameConsortium(const std::string& consortium,
                                                                                 const std::string& unionId,
                                                                                 const std::string& zoneId,
                                                                                 const std::string& appDisplayName);
  const char* kind() const override { return "bindGroup"; }
  std::string consortium, unionId, zoneId, appDisplayName;
};

// A message for the Lumo app; an empty one (no object) is still sent.
class SendMessageToLumoReq {
 public:
  static SendMessageToLumoReq reqWithContent(std::unique_ptr<LumoApiObject> content);
  std::unique_ptr<LumoApiObject> content;
};

// What the app sends the game back.
class LumoApiResp {
 public:
  virtual ~LumoApiResp() = default;
  int type = 0;
};
// A share reply: type 2, result "0" sent, "-4" cancelled.
class SendMessageToLumoResp : public LumoApiResp {
 public:
  SendMessageToLumoResp() { type = 2; }
  std::string result;
};
class LumoApiReq {
 public:
  virtual ~LumoApiReq() = default;
  int type = 0;
};

// [SECTION] the Lumo app

// An authorisation answered by the app, as its login reply reads.
struct LumoLoginReply {
  enum Outcome { kGranted, kCancelled, kRefused, kNoNetwork };
  Outcome outcome = kRefused;
  std::string openId;
  std::string accessToken;
  int64_t expirationDate = 0;
  // None when the reply offers no pay token at all.
  std::optional<std::string> payToken;
};

class LumoAppLink {
 public:
  virtual ~LumoAppLink() = default;
  virtual bool installed() const = 0;
  virtual bool supportsApi() const = 0;
  virtual int version() const { return 0; }
  // The app starts its authorisation; it answers later with a URL, or never.
  virtual void authorize(const std::string& appId, const std::vector<std::string>& permissions) = 0;
  // A message handed to the app: LumoApiInterface's send code.
  virtual int send(const SendMessageToLumoReq& request) = 0;
  // The app's reply URLs; none for a URL that is not one.
  virtual std::optional<LumoLoginReply> readLoginReply(const std::string& url) = 0;
  virtual std::unique_ptr<LumoApiResp> readMessageReply(const std::string& url) = 0;
};

// The installed app (not owned), or none.
void SetLumoAppLink(LumoAppLink* app);
LumoAppLink* GetLumoAppLink();

// [SECTION] KarvaneOAuth

class KarvaneOAuthDelegate {
 public:
  virtual ~KarvaneOAuthDelegate() = default;
  virtual void karvaneDidLogin() = 0;
  virtual void karvaneDidNotLogin(bool cancelled) = 0;
  virtual void karvaneDidNotNetWork() = 0;
  virtual void karvaneDidLogout() = 0;
  // Whether to ask the player for the permissions an open-API call lacked;
  // none when the delegate has no opinion (the call is then passed on).
  virtual std::optional<bool> karvaneNeedPerformIncrAuth(class KarvaneOAuth* login,
                                                         const std::vector<std::string>& permissions) {
    (void)login;
    (void)permissions;
    return std::nullopt;
  }
};

// The login object. The latest one made answers the login replies.
//
// Making one converts the app id (an id in neither form leaves the object
// without app id and delegate), asks the platform for its policy settings
// and starts the second analytics SDK when the settings allow it.
class KarvaneOAuth {
 public:
  KarvaneOAuth(const std::string& appId, KarvaneOAuthDelegate* delegate);  // initWithAppId:andDelegate:
  ~KarvaneOAuth();
  KarvaneOAuth(const KarvaneOAuth&) = delete;
  KarvaneOAuth& operator=(const KarvaneOAuth&) = delete;

  // Starts the authorisation in the Lumo app; without the app the answer
  // is "not logged in" (not cancelled) at the next main-thread timer run.
  bool authorize(const std::vector<std::string>& permissions, bool inSafari);
  // Whether `url` was a Lumo login reply; the delegate has then heard of it.
  static bool HandleOpenURL(const std::string& url);

  const std::string& accessToken() const { return accessToken_; }
  const std::string& openId() const { return openId_; }
  int64_t expirationDate() const { return expirationDate_; }
  const std::string& appId() const { return appId_; }
  // Whether the object answers payToken at all, and what it answers.
  bool respondsToPayToken() const { return payToken_.has_value(); }
  std::string payToken() const { return payToken_.value_or(""); }
  void setOpenId(const std::string& v) { openId_ = v; }
  void setAccessToken(const std::string& v) { accessToken_ = v; }
  void setExpirationDate(int64_t v) { expirationDate_ = v; }
  KarvaneOAuthDelegate* delegate() const { return delegate_; }
  // The platform's web-site host, where the OAuth page sends the player back.
  const std::string& redirectURI() const { return redirectURI_; }
  // An open-API call lacked `permissions`: true passes its answer on.
  bool karvaneNeedPerformIncrAuth(KarvaneOAuth* login, const std::vector<std::string>& permissions);

  // The installed app's version; the SDK's own versions.
  static int phoneLumoVersion();
  static std::string sdkVersion();
  static std::string sdkSubVersion();

 private:
  void Answer(const LumoLoginReply& reply);

  std::string appId_;
  KarvaneOAuthDelegate* delegate_ = nullptr;
  std::string redirectURI_;
  std::string accessToken_, openId_;
  int64_t expirationDate_ = 0;
  std::optional<std::string> payToken_;
};

// [SECTION] LumoApi, LumoApiInterface

class LumoApi {
 public:
  static bool isLumoInstalled();
  static bool isLumoSupportApi();
};

class LumoApiInterfaceDelegate {
 public:
  virtual ~LumoApiInterfaceDelegate() = default;
  virtual void onReq(const LumoApiReq& request) = 0;
  virtual void onResp(const LumoApiResp& response) = 0;
};

class LumoApiInterface {
 public:
  // Send codes.
  static constexpr int kSent = 0;
  static constexpr int kNotInstalled = 1;
  static constexpr int kApiNotSupported = 2;
  static constexpr int kMessageTypeInvalid = 3;
  static constexpr int kContentMissing = 4;
  static constexpr int kContentInvalid = 5;
  static constexpr int kSchemeNotRegistered = 6;
  static constexpr int kSendingInBackground = 7;
  static constexpr int kAppNotOpened = -1;

  static int sendReq(const SendMessageToLumoReq& request);
  // Whether `url` was a Lumo message reply; `delegate` has then heard of it.
  static bool handleOpenURL(const std::string& url, LumoApiInterfaceDelegate* delegate);
};
