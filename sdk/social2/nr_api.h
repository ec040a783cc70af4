// The NR SDK's facade: how the game talks to the NR app on the same
// machine. Nothing goes over the network. A request is put on a pasteboard
// (AppCommunicate) and the NR app is woken by opening a URL of its scheme
// ("palaver://app/<id>/sendreq/?"); the NR app answers by opening a URL of
// the game's scheme ("<id>://"), with the answer in the URL's query
// (authorisation: "<id>://oauth?code=..&state=..") or on the pasteboard.
//
// NRApi holds the SDK's process state: the registered app id and the
// conversation account of the last message read. Every failure is a false
// or empty result with a log line; codes, tokens and accounts are logged
// as lengths only.
//
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "sdk/social2/app_communicate.h"
#include "sdk/social2/gd_api_register.h"
#include "sdk/social2/natter_api_util.h"
#include "sdk/social2/nr_objects.h"

// What the NR app sends the game (requests) and answers it (responses).
// Both are optional: the defaults do nothing.
class NRApiDelegate {
 public:
  virtual ~NRApiDelegate() = default;
  virtual void onReq(const BaseReq& request) { (void)request; }
  virtual void onResp(const BaseResp& response) { (void)response; }
};

class NRApi {
 public:
  static constexpr const char* kApiVersion = "1.4.3";
  static constexpr const char* kInstallUrl = "https://apps.natter.example/palaver";

  // An empty app id is refused and keeps the earlier one; otherwise the id
  // is kept and the registration entry written (its result).
  static bool registerApp(const std::string& appId);
  static bool registerApp(const std::string& appId, const std::string& description);
  static bool isNRAppInstalled();
  static bool isNRAppSupportApi();
  static std::string getNRAppInstallUrl() { return kInstallUrl; }
  static std::string getApiVersion() { return kApiVersion; }
  static bool openNRApp();

  // "a=b&c=d": no decoding; a later key replaces an earlier one; a piece
  // without "=" is the key with an empty value.
  static std::map<std::string, std::string> parseURLParams(const std::string& query);
  static bool handleAuthOpenUrl(const std::string& url, NRApiDelegate* delegate);
  static bool handleOpenURL(const std::string& url, NRApiDelegate* delegate);

  static std::optional<std::string> packReq(const BaseReq* request);
  static std::optional<std::string> packResp(const BaseResp* response);
  static bool auth(const SendAuthReq* request);
  static bool sendReq(const BaseReq* request);
  static bool sendResp(const BaseResp* response);
  static bool safeSendReq(const BaseReq* request);

  static const std::string& RegisteredAppId();
  static const std::optional<std::string>& ConversationAccount();
  static void ResetForTesting();
};
