// A recording double of the SDK server client: one line per request the
// SDK chose, and the URL-login checks it was asked for, whose verdicts the
// test gives. Installed while it lives.
#pragma once

#include <string>
#include <vector>

#include "sdk/game/openapi_http.h"

namespace lbtest {

// Replaces the HTTP client of the SDK by installing itself as the OpenApiHttp instance for its
// lifetime, and turns each request into a line of text. Social and location requests go through
// Record, which logs them and returns the shared answer field. A URL-login check is kept open
// instead: checkUrlLoginToken stores its callback and returns, and the test later calls Answer to
// run it. This lets a test act between request and verdict.
class RecordingOpenApiHttp : public OpenApiHttp {
 public:
  RecordingOpenApiHttp() { OpenApiHttp::SetInstanceForTesting(this); }
  ~RecordingOpenApiHttp() override { OpenApiHttp::SetInstanceForTesting(nullptr); }

  void sendQueryLumoLoginInfo() override { calls.push_back("sendQueryLumoLoginInfo"); }
  void sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>& code) override {
    // "(none)" keeps a missing code apart from an empty one, which would leave nothing after the
    // space.
    calls.push_back("sendQueryNRFirstLoginInfoWithNRCode " + code.value_or("(none)"));
  }
  void sendQueryNRExpiredLoginInfo() override { calls.push_back("sendQueryNRExpiredLoginInfo"); }
  void updateNRTokenWithRefresh(int tag) override { calls.push_back("updateNRTokenWithRefresh " + std::to_string(tag)); }
  void sendUpdatePfAndPfKeyQuery() override { calls.push_back("sendUpdatePfAndPfKeyQuery"); }
  // Returns true whatever the answer field says; that field steers only the requests that go
  // through Record.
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
    // The line is already logged here, so a refused check is still visible in calls. The verdict
    // callback is not kept and will not be run, so the caller has only the false return to go by.
    if (!canCheck) return false;
    // Takes over the callback and copies the login. The check stays open until Answer reaches it.
    checks.push_back({login, std::move(verdict)});
    return true;
  }

  bool sendRelationLumoProfileQuery() override { return Record("sendRelationLumoProfileQuery"); }
  bool sendRelationLumoFriendsQuery() override { return Record("sendRelationLumoFriendsQuery"); }
  bool sendRelationNRProfileQuery() override { return Record("sendRelationNRProfileQuery"); }
  bool sendRelationNRFriendsQuery() override { return Record("sendRelationNRFriendsQuery"); }
  bool sendShareToLumoQuery(const std::string& title, const std::string&, const std::string&, const std::string&,
                            const std::vector<std::string>& openids, const std::optional<std::string>&,
                            const std::optional<std::string>&, int act,
                            const std::optional<std::string>& extInfo) override {
    // Records the title, the number of recipients, act and extInfo. Title "Hi" to two openids with
    // act 1 and no extInfo gives "sendShareToLumoQuery Hi 2 1 (none)"; the remaining arguments are
    // dropped, so a test cannot check them here.
    return Record("sendShareToLumoQuery " + title + " " + std::to_string(openids.size()) + " " +
                  std::to_string(act) + " " + extInfo.value_or("(none)"));
  }
  bool sendShareToNRQuery(const std::string& title, const std::string&, const std::optional<std::string>&,
                          const std::string& fopenid, const std::string&, const std::optional<std::string>&,
                          const std::optional<std::string>& ext) override {
    // Here the single recipient is written out, not a count; a missing ext becomes "(none)".
    return Record("sendShareToNRQuery " + title + " " + fopenid + " " + ext.value_or("(none)"));
  }
  bool SendMessageToNRPlayhall(const std::string& fopenid, const std::string&, const std::string&,
                               const std::optional<std::string>& type, const std::optional<std::string>& typeInfo,
                               const std::optional<std::string>& action, const std::optional<std::string>&) override {
    return Record("SendMessageToNRPlayhall " + fopenid + " " + type.value_or("(none)") + " " +
                  typeInfo.value_or("(none)") + " " + action.value_or("(none)"));
  }
  bool sendFeedBack(const std::optional<std::string>&, const std::string& text) override {
    return Record("sendFeedBack " + text);
  }
  bool sendNearbyFriendsQuery(const std::string& location) override {
    return Record("sendNearbyFriendsQuery " + location);
  }
  bool sendSetLocationQuery(const std::string& locInfo) override { return Record("sendSetLocationQuery " + locInfo); }
  bool clearLocationInfo() override { return Record("clearLocationInfo"); }
  void cleanAPNSBadgeNumber(const nlohmann::json* dict) override {
    // A null pointer gives "(none)", while a JSON null value is dumped as "null", so the two stay
    // distinct.
    calls.push_back("cleanAPNSBadgeNumber " + (dict ? dict->dump() : std::string("(none)")));
  }
  void reportReceivedMsg(const nlohmann::json* dict) override {
    calls.push_back("reportReceivedMsg " + (dict ? dict->dump() : std::string("(none)")));
  }

  // Gives the oldest open check its verdict.
  void Answer(bool accepted) {
    // Needs at least one open check, as front on an empty vector is undefined; a test can look at
    // checks first. With checks for A and then B open, the first call answers A and the second B.
    Check check = std::move(checks.front());
    // Removed before the verdict runs, because the callback may start another check. That would
    // append to the vector and could move its elements.
    checks.erase(checks.begin());
    check.verdict(accepted);
  }

  // One open URL-login check: the login it was asked about, and the callback that waits for the
  // result.
  struct Check {
    LoginRet login;
    UrlLoginVerdict verdict;
  };
  // What the social and location builders answer.
  bool answer = true;
  // False makes checkUrlLoginToken refuse, as when a check cannot be started.
  bool canCheck = true;
  std::vector<Check> checks;
  std::vector<std::string> calls;

 private:
  // Returns the same answer for each request that uses it, so setting answer to false makes all of
  // these builders fail together.
  bool Record(std::string call) {
    calls.push_back(std::move(call));
    return answer;
  }
};

}  // namespace lbtest
