// The game SDK over a picture server of the test's own: it answers GET
// /pic/<name> with the bytes (and status) the test set, 404 otherwise. The
// main thread's timers run on a clock the test moves.
#pragma once

#include <openssl/evp.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/orvik_img_manger.h"
#include "sdk_fixture.h"

namespace sdktest {

using Json = nlohmann::json;

inline std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// Bytes that open like a PNG picture; `tag` makes them distinct.
inline std::string PngBytes(const std::string& tag) { return std::string("\x89PNG\r\n\x1a\n", 8) + "picture " + tag; }

class PictureTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ASSERT_TRUE(lb::EnsureDataFolders());
    peer_.server().Get(R"(/pic/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.second;
      res.set_content(it->second.first, "image/png");
    });
    ASSERT_TRUE(peer_.Start());
    lb::Timers::Main().SetClock([this] { return clockMs_; });
  }
  void TearDown() override {
    Pump([] { return lb::http::RunningCount() == 0; });
    OrvikImgManger::ResetForTesting();
    lb::Timers::Main().Clear();
    lb::Timers::Main().SetClock(nullptr);
    SdkTest::TearDown();
  }

  void Serve(const std::string& name, const std::string& bytes, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[name] = {bytes, status};
  }
  std::string PicUrl(const std::string& name) const { return peer_.Url("/pic/" + name); }
  size_t Fetches(const std::string& name) {
    size_t n = 0;
    for (const auto& s : peer_.seen()) n += s.path == "/pic/" + name;
    return n;
  }
  // The peer writes a request down once it has answered it: a moment after
  // the client has the answer.
  size_t FetchesAfterPump(const std::string& name, size_t expected) {
    Pump([&] { return Fetches(name) >= expected; });
    return Fetches(name);
  }

  template <typename Done>
  bool Pump(Done done) {
    for (int i = 0; i < 2000; ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      if (done()) return true;
      ::usleep(2000);
    }
    return false;
  }
  bool PumpTransfers() { return Pump([] { return lb::http::RunningCount() == 0; }); }
  // Past the MD5 check's delay.
  void RunChecks() {
    clockMs_ += OrvikImgManger::kCheckDelayMs;
    lb::Timers::Main().Run();
  }

  OrvikImgManger* Pictures() { return OrvikImgManger::sharedImgManger(); }
  Json Rows(const std::string& msgId) { return PicDBHelper::shareInstance()->query(Json{{"messageId", msgId}}, Json()); }
  static Json Picture(const std::string& url, const std::string& hash, int screenDir = 2) {
    return Json{{"picUrl", url}, {"hashValue", hash}, {"screenDir", screenDir}};
  }
  size_t MismatchReports() {
    size_t n = 0;
    for (const auto& e : AnalyticsInterface::Events()) n += e.name == OrvikImgManger::kMismatchEvent;
    return n;
  }

  int64_t clockMs_ = 1000;
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::map<std::string, std::pair<std::string, int>> files_;
};

}  // namespace sdktest
