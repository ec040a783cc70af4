// The single sign-on road through the Lumo app (OpenApi) and the login
// delegate of incremental authorisations (KarvaneIncrAuthLogic).
//
// The game hands an authorisation request to the Lumo app: a dictionary
// left on a pasteboard, then the app's SSO entry opened by URL
//   mlumoOpensdkSSoLogin://SSoLogin/<app scheme>/<board>?generalpastboard=1|0
// The app answers by opening "<app scheme>://fwapp/<any>/<command>?..."
// with its reply dictionary on the board the request named: the general
// board under "com.karvane.<app scheme>" (read, then cleared), or the
// named board the request went out on ("fwappDataType").
// Dictionaries travel as binary property-list dictionaries.
//
// A login reply is taken only while an authorisation through the app is
// pending (state 1), and only once: the request lies on a board any app
// can read, so a reply nobody asked for must not log the player in. A
// reply that is not whole (no open id or token, a value that is not a
// text, a lifetime that is not a number) stores nothing.
//
// Process-wide state, main thread only; nothing persists.
//
// [SECTION] OpenApi
// [SECTION] KarvaneIncrAuthLogic
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/social1/karvane_delegates.h"

namespace lb {
class Pasteboard;
}

// [SECTION] OpenApi

class OpenApi {
 public:
  static constexpr const char* kSchemePrefix = "karvane";
  static constexpr const char* kSsoScheme = "mlumoOpensdkSSoLogin";
  static constexpr const char* kSsoHost = "SSoLogin";
  static constexpr const char* kNamedBoardType = "fwappDataType";
  static constexpr const char* kGeneralTypePrefix = "com.karvane.";
  static constexpr const char* kReplyHost = "fwapp";
  // A reply of the app is bounded like every URL that reaches the game.
  static constexpr size_t kMaxUrlBytes = 4096;
  static constexpr size_t kMaxQueryPairs = 64;
  // A reply dictionary's archive larger than this is not read.
  static constexpr size_t kMaxReplyBytes = 64u << 10;
  // Lifetime of a token whose reply gives none: 30 days.
  static constexpr int64_t kDefaultLifetimeSeconds = 2592000;
  // "Never expires": 4001-01-01, seconds since 1970.
  static constexpr int64_t kDistantFuture = 64092211200;
  // Authorisation states.
  static constexpr int kStateIdle = 0;
  static constexpr int kStateLumoApp = 1;
  static constexpr int kStateWebPage = 2;

  // App scheme = "karvane" + `appId`; always true.
  static bool registerApp(const std::string& appId);
  // Also the login object that receives tokens and the delegate of logins
  // and share replies.
  static bool registerApp(const std::string& appId, KarvaneSessionDelegate* delegate, KarvaneOAuth* login);
  // Forgets the login object and the delegates (and lets go of a kept one).
  static void clearParam();
  static KarvaneOAuth* registeredLogin();

  static void setKarvaneAuthorizeState(int state);
  static int karvaneAuhorizeState();

  // Version levels of the installed apps, by the schemes they answer.
  static int lumoVersion();
  static int fenwickVersion();
  static bool isFenwickInstalled();
  static bool isSupportGeneralPastboard();
  static bool canParseURL(const std::string& url);

  // Launches the Lumo app for an authorisation; `delegate` hears of the
  // outcome. `keep` (optional) is held until the outcome arrives or
  // clearParam, for a delegate nobody else owns. `firstCall` changes
  // nothing.
  static bool authorizeWithPermission(const std::vector<std::string>& permissions, KarvaneLoginDelegate* delegate,
                                      bool firstCall, std::shared_ptr<KarvaneLoginDelegate> keep = nullptr);
  // Command 0 only; the board name is chosen here, `pasteBoardName` is
  // not used.
  static bool openLumoWithCommand(int command, const std::string& pasteBoardName, const nlohmann::json& data);

  // Every URL handed to the game; true when it was this SDK's.
  static bool handleOpenURL(const std::string& url);
  static bool processMessage(const std::string& url);

  // A new uniquely named board when `board` is null; the board's name.
  static std::string saveDictionary(const nlohmann::json& dictionary, lb::Pasteboard* board);
  // The general board's type it went under.
  static std::string saveDictionaryByGeneralPastboard(const nlohmann::json& dictionary);
  // None when the board or its data is missing or does not unarchive.
  static std::optional<nlohmann::json> getDictionaryFromPasteBoard(const std::string& name);
  // Reads, then clears that type on the general board.
  static std::optional<nlohmann::json> getDictionaryFromGeneralPasteBoard(const std::string& type);

  // The pairs after the first `separator`, percent escapes removed; a
  // later name replaces an earlier one; a piece without exactly one "=",
  // or with nothing before it, is skipped.
  static std::map<std::string, std::string> dictionaryByParseUrlFromSeparator(const std::string& text,
                                                                              const std::string& separator);

  static std::string getFenwickInstallUrl() { return ""; }
  static std::string getSupportingMaxApiVersion() { return "10.0"; }
  static std::string getApiVersion() { return "1.1"; }

  static const std::string& appScheme();
  // The board (or general-board type) last used.
  static const std::optional<std::string>& pasteboardName();

  // Seconds since 1970, the clock of every expiry of the Lumo SDK.
  static int64_t Now();
  static void SetClockForTesting(std::function<int64_t()> clock);
  static void ResetForTesting();
};

// [SECTION] KarvaneIncrAuthLogic

// Turns the outcome of an incremental or repeated authorisation into the
// login object's update outcomes.
class KarvaneIncrAuthLogic : public KarvaneLoginDelegate {
 public:
  explicit KarvaneIncrAuthLogic(KarvaneOAuth* login);

  void karvaneDidLogin() override;
  void karvaneDidNotLogin(bool cancelled) override;
  void karvaneDidNotNetWork() override;

  KarvaneOAuth* karvaneOAuth() const { return karvaneOAuth_.get(); }
  const std::optional<std::string>& reportAction() const { return reportAction_; }
  void setReportAction(std::optional<std::string> action) { reportAction_ = std::move(action); }

 private:
  KarvaneWeak<KarvaneOAuth> karvaneOAuth_;
  std::optional<std::string> reportAction_;
};
