// A recording double of the SDK server client: one line per request the
// SDK chose, and the URL-login checks it was asked for, whose verdicts the
// test gives. Installed while it lives.
#pragma once

#include <string>
#include <vector>

#include "sdk/game/openapi_http.h"

namespace lbtest {

class RecordingOpenApiHttp : public OpenApiHttp {
 public:
  RecordingOpenApiHttp() { OpenApiHttp::SetInstanceForTesting(this); }
  ~RecordingOpenApiHttp() override { OpenApiHttp::SetInstanceForTesting(nullptr); }

  void sendQueryLumoLoginInfo() override { calls.push_back("sendQueryLumoLoginInfo"); }
  void sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>& code) override {
    calls.push_back("sendQueryNRFirstLoginInfoWithNRCode " + code.value_or("(none)"));
  }
  void sendQueryNRExpiredLoginInfo() override { calls.push_back("sendQueryNRExpiredLoginInfo"); }
  void updateNRTokenWithRefresh(int tag) override { calls.push_back("updateNRTokenWithRefresh " + std::to_string(tag)); }
  void sendUpdatePfAndPfKeyQuery() override { calls.push_back("sendUpdatePfAndPfKeyQuery"); }
  bool sendGuestReg() override {
    calls.push_back("sendGuestReg");
    return true;
  }
  bool sendGuestLogin() override {
    calls.push_back("sendGuestLogin");
    return true;
  }
  void checkOrvikToken() override { calls.push_back("checkOrvikToken"); }
  bool checkUrlLoginToken(const LoginRet& login, UrlLoginVerdict verdict) override {
    calls.push_back("checkUrlLoginToken " + login.open_id);
    if (!canCheck) return false;
    checks.push_back({login, std::move(verdict)});
    return true;
  }

  // Gives the oldest open check its verdict.
  void Answer(bool accepted) {
    Check check = std::move(checks.front());
    checks.erase(checks.begin());
    check.verdict(accepted);
  }

  struct Check {
    LoginRet login;
    UrlLoginVerdict verdict;
  };
  bool canCheck = true;
  std::vector<Check> checks;
  std::vector<std::string> calls;
};

}  // namespace lbtest
