// An SDK server inside the test: answers by path (the last answer given
// for a path stays) and keeps every request's path and deciphered body;
// and the client's test base that serves the game SDK from it.
#pragma once

#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/timers.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/sdk_tea.h"
#include "sdk_fixture.h"

namespace sdktest {

using Json = nlohmann::json;

constexpr const char* kLumoKey = "lumokey-0123456789";
constexpr const char* kNrKey = "nrkey-0123456789ab";

inline std::string Encipher(const std::string& plain) {
  std::optional<std::vector<uint8_t>> out = OpenApiCommon::cryptData(std::vector<uint8_t>(plain.begin(), plain.end()));
  return out ? std::string(out->begin(), out->end()) : std::string();
}

inline Json Decipher(const std::string& body) {
  const std::string key = SdkBodyKey();
  std::string plain(body.size(), '\0');
  size_t length = plain.size();
  if (TeaDecrypt(reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                 reinterpret_cast<const uint8_t*>(key.data()), reinterpret_cast<uint8_t*>(plain.data()),
                 &length) != 1)
    return Json();
  plain.resize(length);
  return Json::parse(plain, nullptr, false);
}

// What the in-test server answers on a path.
struct Reply {
  int status = 200;
  Json body;                  // enciphered and marked
  std::optional<std::string> raw;  // instead: these bytes, unmarked
  bool markRaw = false;       // mark the raw bytes as enciphered
  int delayMs = 0;
};

// An SDK server of the test: answers by path (the last answer given for a
// path stays), and keeps every request's path and deciphered body.
class SdkPeer {
 public:
  SdkPeer() {
    peer_.server().Post(R"(/sdk/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      Reply a;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string path = req.path.substr(4);
        seen_.push_back({path, Decipher(req.body), {req.params.begin(), req.params.end()}});
        auto it = answers_.find(path);
        if (it == answers_.end()) {
          res.status = 404;
          return;
        }
        a = it->second;
      }
      if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
      res.status = a.status;
      if (a.raw) {
        res.set_content(*a.raw, "application/octet-stream");
        if (a.markRaw) res.set_header("Content-Encrypt", "orviktea");
        return;
      }
      res.set_content(Encipher(a.body.dump()), "application/octet-stream");
      res.set_header("Content-Encrypt", "orviktea");
    });
  }
  bool Start() { return peer_.Start(); }
  std::string Url() const { return peer_.Url("/sdk"); }
  void Set(const std::string& path, const Reply& a) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = a;
  }
  struct Seen {
    std::string path;
    Json body;
    std::map<std::string, std::string> query;
  };
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const Seen& s : seen()) out.push_back(s.path);
    return out;
  }

 private:
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::map<std::string, Reply> answers_;
  std::vector<Seen> seen_;
};

class SdkServerTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    OpenApiHttp::SetInstanceForTesting(nullptr);  // the real client
    ASSERT_TRUE(peer_.Start());
    Served(peer_.Url());
    lb::Timers::Main().SetClock([this] { return clockMs_; });
    OrvikJobManger::sharedInstance()->ResetForTesting();
  }
  void TearDown() override {
    // Nothing of this test may reach the next one.
    Pump([] { return lb::http::RunningCount() == 0; });
    OrvikJobManger::sharedInstance()->ResetForTesting();
    lb::Timers::Main().SetClock(nullptr);
    OpenApiHttp::sharedInstance()->SetTimeoutForTesting(OpenApiHttp::kDefaultTimeoutSeconds);
    OpenApiHttp::SetInstanceForTesting(&server_);
    SdkTest::TearDown();
  }
  // The information file naming `url` as the SDK server.
  void Served(const std::string& url) {
    Info("<key>ORVIK_URL</key><string>" + url + "</string><key>LumoAppKey</key><string>" + kLumoKey +
         "</string><key>NRAppKey</key><string>" + kNrKey + "</string>");
  }
  // Frames until `done` or a bound that only a broken client reaches.
  template <typename Done>
  bool Pump(Done done) {
    for (int i = 0; i < 2000; ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      if (done()) return true;
      ::usleep(5000);
    }
    return false;
  }
  bool PumpLogins(size_t n) {
    return Pump([&] { return observer_.logins.size() >= n && lb::http::RunningCount() == 0; });
  }
  OpenApiHttp* Client() { return OpenApiHttp::sharedInstance(); }

  static Json GuestAnswer(const std::string& id, const std::string& token) {
    return Json{{"guestid", id}, {"accessToken", token}, {"expiration", 1700086400}};
  }
  static Reply Ok(Json body) {
    Reply a;
    a.body = std::move(body);
    return a;
  }
  static Reply Pf() {
    return Ok(Json{{"msg", "success"}, {"pf", "lb-9528-guest"}, {"pfKey", "pfk_1"}, {"regChannel", "9528"}});
  }

  int64_t clockMs_ = 1000;
  SdkPeer peer_;
};

}  // namespace sdktest
