// What the game SDK uses of the first social platform's SDK: the login
// object here; the share interface and its objects in lumo_api.h.
//
// The SDK talks to the Lumo app, which does not exist on this system. The
// app is reached through LumoAppLink, and until one is installed the SDK
// answers as on a phone without the app: version 0, every authorisation
// not granted (not cancelled). A stand-in app installs itself as the link; the
// link also reads its own reply URLs, whose form is the app's business.
//
// Main thread only.
//
// [SECTION] the Lumo app
// [SECTION] KarvaneOAuth
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/social1/lumo_api.h"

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
  // The app's reply URLs; none for a URL that is not one.
  virtual std::optional<LumoLoginReply> readLoginReply(const std::string& url) = 0;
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
