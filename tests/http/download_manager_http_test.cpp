// The download manager over the real platform downloader and a cpp-httplib
// peer: what each kind of answer ends as for the requester.
#include "data/download_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::DownloadManager;

class Requester : public GamePlay::DownResultHandler {
 public:
  void OnFinish(const std::string& n) override { outcomes.push_back("finish " + n); }
  void OnError(const std::string& n) override { outcomes.push_back("error " + n); }
  void OnFileError(const std::string& n) override { outcomes.push_back("file error " + n); }
  void OnProgress(const std::string&, int p) override { percents.push_back(p); }
  std::vector<std::string> outcomes;
  std::vector<int> percents;
};

class DownloadManagerHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    saved_ = lb::DataDir();
    lb::SetDataDir(dir_.path());
    FileDownload::SetListener(DownloadManager::GetInstance());
    DownloadManager::GetInstance()->ResetForTesting();
    auto& s = peer.server();
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(3000, 'o'), "text/plain"); });
    s.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      res.status = 206;
      res.set_header("Content-Range", "bytes 0-1999/2000");
      res.set_content(std::string(2000, 'p'), "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(40, 's'), "text/plain"); });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(4000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string part(std::min<size_t>(500, 4000 - offset), 'w');
        sink.write(part.data(), part.size());
        return true;
      });
    });
    ASSERT_TRUE(peer.Start());
  }
  void TearDown() override {
    DownloadManager::GetInstance()->CancelAll();
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(nullptr);
    peer.Stop();
    lb::SetDataDir(saved_);
    lb::SetLogMuted(false);
  }
  // Frames until the requester heard `n` outcomes.
  void RunUntil(size_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (requester.outcomes.size() < n && std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      DownloadManager::GetInstance()->Update(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(requester.outcomes.size(), n);
  }

  lbtest::TempDir dir_;
  std::string saved_;
  lbtest::HttpPeer peer;
  Requester requester;
};

TEST_F(DownloadManagerHttp, EachAnswerEndsAsTheRequesterExpects) {
  DownloadManager* m = DownloadManager::GetInstance();
  m->AddRequest(peer.Url("/ok"), "ok.txt", "res", &requester, 2, 2, 0, 0);
  m->AddRequest(peer.Url("/partial"), "partial.txt", "res", &requester, 2, 2, 0, 0);
  m->AddRequest(peer.Url("/missing"), "missing.txt", "res", &requester, 2, 2, 0, 0);
  m->AddRequest(peer.Url("/small"), "small.txt", "res", &requester, 2, 2, 0, 0);
  RunUntil(4);
  EXPECT_EQ(requester.outcomes, (std::vector<std::string>{"finish ok.txt", "finish partial.txt",
                                                          "file error missing.txt", "finish small.txt"}));
  EXPECT_EQ(lbtest::ReadFile(GetCachesPath() + "/res/partial.txt"), std::string(2000, 'p'));
  EXPECT_EQ(lbtest::ReadFile(GetCachesPath() + "/res/small.txt"), std::string(40, 's'));
  size_t missingGets = 0;
  for (const auto& s : peer.seen()) missingGets += s.path == "/missing";
  EXPECT_EQ(missingGets, 2u) << "two attempts";
}

TEST_F(DownloadManagerHttp, ASlowBodyReportsRisingPercents) {
  DownloadManager::GetInstance()->AddRequest(peer.Url("/slow"), "slow.txt", "res", &requester, 0, 2, 0, 0);
  RunUntil(1);
  EXPECT_EQ(requester.outcomes.back(), "finish slow.txt");
  ASSERT_GE(requester.percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(requester.percents.begin(), requester.percents.end()));
  EXPECT_EQ(requester.percents.back(), 100);
  EXPECT_LT(requester.percents.front(), 100);
}

TEST_F(DownloadManagerHttp, AFolderThatCannotBeWrittenIsAnError) {
  dir_.Write("Library/Caches/res/blocked", "a file where the folder would be");
  DownloadManager::GetInstance()->AddRequest(peer.Url("/ok"), "ok.txt", "res/blocked", &requester, 1, 2, 0, 0);
  RunUntil(1);
  EXPECT_EQ(requester.outcomes, (std::vector<std::string>{"error ok.txt"}));
}

}  // namespace
