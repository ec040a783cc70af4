// A login handed over in a URL, checked by the real SDK server client
// against a server of the test: only "ret" 0 stores it.
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>

#include "http/http_peer.h"
#include "platform/http.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/openapi_http.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using Json = nlohmann::json;

// The Lumo adapter as the platform adapters will fill a URL login: its
// "atoken" parameter is the access token.
class UrlAdapter : public LQInterfaceImpl {
 public:
  explicit UrlAdapter(int64_t expiration) : expiration_(expiration) {}
  void generateLoginInfoByUrl(LoginRet* ret, const std::string& url) override {
    const Json q = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(Json::object());
    ret->token.push_back({eToken_LumoAccess, StringValue(q, "atoken", "", 2), expiration_});
  }
  void saveLoginInfo(LoginRet* ret) override { LQAuthRecord::SaveLoginRecord(*ret); }

 private:
  int64_t expiration_;
};

TEST_F(SdkTest, AUrlLoginIsStoredOnlyWhenTheServersTokenCheckSaysRetZero) {
  // The answer of the token check, as the case sets it.
  std::atomic<int> status{200};
  std::mutex answerMutex;
  std::string answer;
  std::atomic<int> asked{0};
  lbtest::HttpPeer peer;
  peer.server().Post("/sdk/auth/getlogin_info/", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.status = status;
    std::lock_guard<std::mutex> lock(answerMutex);
    const std::optional<std::vector<uint8_t>> body =
        OpenApiCommon::cryptData(std::vector<uint8_t>(answer.begin(), answer.end()));
    res.set_content(body ? std::string(body->begin(), body->end()) : answer, "application/octet-stream");
    res.set_header("Content-Encrypt", "orviktea");
  });
  ASSERT_TRUE(peer.Start());
  Info("<key>ORVIK_URL</key><string>" + peer.Url("/sdk") + "</string><key>LumoAppKey</key><string>lumokey-0123456789</string>");
  OpenApiHttp::SetInstanceForTesting(nullptr);  // the real client
  UrlAdapter adapter(now + 1000);
  LQInterfaceImpl::SetInstanceForTesting(ePlatform_Lumo, &adapter);
  Sdk()->LQSetObserver(&observer_);

  struct Case {
    const char* name;
    int status;
    std::string answer;
    int flag;
  };
  const Case cases[] = {
      {"refused", 200, R"({"ret":1,"msg":"bad token"})", 3001},
      {"server error", 500, R"({"ret":0})", 3001},
      {"not JSON", 200, "ret 0", 3001},
      {"accepted", 200, R"({"ret":0,"msg":"ok"})", 3002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LumoDBHelper::shareInstance()->deleteWith(nullptr);
    Sdk()->SetCurrentPlatform(ePlatform_Lumo);
    observer_.wakeups.clear();
    status = c.status;
    {
      std::lock_guard<std::mutex> lock(answerMutex);
      answer = c.answer;
    }
    const int before = asked;
    LQInterface::HandleOpenURL(std::string("Lumo") + kLumoId + "://login?atoken=url-tok&openid=U1");
    EXPECT_TRUE(observer_.wakeups.empty()) << "the wake-up waits for the check";
    for (int i = 0; i < 2000 && (observer_.wakeups.empty() || lb::http::RunningCount() != 0); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      ::usleep(5000);
    }
    ASSERT_EQ(observer_.wakeups.size(), 1u);
    EXPECT_EQ(observer_.wakeups[0].flag, c.flag);
    EXPECT_EQ(asked, before + 1);
    LoginRet stored;
    LQAuthRecord::LoadLoginRecord(stored);
    EXPECT_EQ(stored.open_id, c.flag == 3002 ? "U1" : "");
  }
  OpenApiHttp::SetInstanceForTesting(&server_);
}

}  // namespace
}  // namespace sdktest
