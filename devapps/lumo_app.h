// The stand-in Lumo app: what the game's Lumo SDK expects of the Lumo app
// on the same machine, in this process.
//
// It answers the schemes the SDK probes for (up to level 5, with the
// general board, and the share schemes "mlumo" and "mlumoapi"; "old":
// level 1 only, "mlumoOpensdkSSoLogin", no general board, no shares).
// Whatever opens it is handled at the next frame:
//   - the SSO entry "mlumoOpensdkSSoLogin://SSoLogin/<scheme>/<board>
//     ?generalpastboard=1|0": it reads and clears the request dictionary
//     (on the general board under the type <board>, or on the named board
//     <board> under "fwappDataType"), gets a token for its "app_id" and
//     "scope" from the token source (the local server's Lumo stand-in),
//     leaves the reply dictionary ("openid", "access_token", "expires_in",
//     "pay_token", "encrytoken") where the request lay, and opens
//     "<scheme>://fwapp/lumo/0?generalpastboard=1|0" through the game's
//     incoming-URL entry. When the player cancels, the reply is
//     "user_cancelled" "YES"; when it refuses ("deny"), the reply has no
//     token;
//   - a share ("mlumoapi://share/to_fri?...") goes to the share road of
//     lumo_app_share.h, which answers it (-4 when the player cancels);
//   - any other opening goes to OnOtherOpen, which logs it.
// Tokens are logged as lengths only.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devapps/dev_apps.h"
#include "devapps/form_post.h"
#include "devapps/lumo_app_share.h"

namespace devapps {

class LumoStandInApp : public StandInApp {
 public:
  enum class Mode { kGrant, kDeny, kCancel, kOld };

  // What the platform issued for one authorisation.
  struct Grant {
    std::string openId, accessToken, payToken, encryToken;
    std::string expiresIn;  // seconds, as text
  };
  // Hands a grant for the app id and scope to `done` (nullopt: none).
  using TokenSource = std::function<void(const std::string& appId, const std::string& scope,
                                         std::function<void(std::optional<Grant>)> done)>;

  // The schemes the app answers, lower case (the router's form).
  static std::vector<std::string> SchemesOf(Mode mode);

  explicit LumoStandInApp(Mode mode);
  ~LumoStandInApp() override;

  void BeforeFrame() override;
  // Where tokens come from; by default POST <origin of LumoOpenApiURL>
  // /lumo/sso/authorize.
  void SetTokenSource(TokenSource source) { tokenSource_ = std::move(source); }
  Mode mode() const { return mode_; }

  // The login requests it read, in order (tests).
  struct LoginRequest {
    std::string scheme;  // the game's: "karvane<app id>"
    std::string board;   // the general board's type or the named board
    bool general = false;
    nlohmann::json dictionary;
  };
  const std::vector<LoginRequest>& loginRequests() const { return loginRequests_; }

 protected:
  // An opening that is not the SSO entry (the share road's).
  virtual void OnOtherOpen(const std::string& url);

 private:
  void OnOpen(const std::string& url);
  void ReadLogin(const std::string& url);
  void Reply(const LoginRequest& request, const nlohmann::json& reply);
  void TokenFromServer(const std::string& appId, const std::string& scope,
                       std::function<void(std::optional<Grant>)> done);

  Mode mode_;
  LumoShareTaker shares_;
  TokenSource tokenSource_;
  std::vector<std::string> opened_;  // URLs waiting for the next frame
  std::vector<LoginRequest> loginRequests_;
  FormPost post_;
};

}  // namespace devapps
