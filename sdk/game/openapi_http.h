// The game SDK's client of its own server: one instance, whose request
// builders each ask the SDK server one thing and report the answer later,
// on the main thread, through the observer.
//
// The client is not built yet: every builder logs that its request was not
// sent, and nothing is ever answered. The builders are virtual so that
// tests see which request the SDK chose (tests/fakes).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/game/lq_records.h"

class OpenApiHttp {
 public:
  // Tags of the login and token requests.
  static constexpr int kTagRenewFirst = 6015;
  static constexpr int kTagRenewSecond = 6016;

  static OpenApiHttp* sharedInstance();
  // A double answers sharedInstance while set; null restores the client.
  static void SetInstanceForTesting(OpenApiHttp* client);

  virtual ~OpenApiHttp();

  // Login information of the stored Lumo login (pf, pf key, permissions).
  virtual void sendQueryLumoLoginInfo();
  // The first NR login from the code the NR app handed back.
  virtual void sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>& code);
  // A new NR access token from the stored refresh token.
  virtual void sendQueryNRExpiredLoginInfo();
  // The same, as a renewal of the stored login (tag 6015, or 6016 when
  // retried).
  virtual void updateNRTokenWithRefresh(int tag);
  virtual void sendUpdatePfAndPfKeyQuery();
  // Has the SDK server verify the stored login's tokens.
  virtual void checkOrvikToken();

  // The SDK server's verdict on a login handed over in a URL: accepted
  // when its token check answered "ret" 0.
  using UrlLoginVerdict = std::function<void(bool accepted)>;
  // The token check of the stored login, made for `login` instead. False
  // when the request cannot be sent: the login then counts as refused and
  // `verdict` is never called; otherwise it is called once, later.
  virtual bool checkUrlLoginToken(const LoginRet& login, UrlLoginVerdict verdict);

 protected:
  OpenApiHttp() = default;
};
