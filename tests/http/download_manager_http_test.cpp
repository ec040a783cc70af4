// The download manager over the real platform downloader and a cpp-httplib
// peer: what each kind of answer ends as for the requester.
#include "data/download_manager.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::DownloadManager;

// A peer that answers every request with the same bytes, written as they
// stand: heads cpp-httplib would never send.
class CannedPeer {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns: its connection waits in the backlog until Serve accepts it.
  explicit CannedPeer(std::string answer) : answer_(std::move(answer)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname reads back which, for
    // Url to use.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The socket is closed after the join because Serve still polls it until it sees the flag. With
  // no client connected that takes at most about 20 ms.
  ~CannedPeer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // The short timeout brings the loop back to look at stop_, which an endless wait for a
      // client would not.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      std::string request;
      char buf[4096];
      // The head may arrive in several pieces, so it is gathered up to its blank line. A client
      // that closes or is silent for 2 s ends the wait, and is still counted and answered. Reading
      // first matters: closing a socket with unread bytes can reset the connection and lose the
      // answer.
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd c{conn, POLLIN, 0};
        if (::poll(&c, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      // Counted before the answer goes out, so a client that has its answer is already in
      // Requests().
      ++requests_;
      ::send(conn, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      ::shutdown(conn, SHUT_RDWR);
      ::close(conn);
    }
  }
  std::string answer_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  // Atomic because the serving thread raises it while the test's thread reads it.
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// Outcomes are kept in order as kind and name, so comparing the whole list also catches a second
// outcome for one request. Percents are kept apart, as their number depends on how the body
// arrives.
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
    // The manager hears the transfers itself and passes the results on to the handler given with
    // each request.
    FileDownload::SetListener(DownloadManager::GetInstance());
    DownloadManager::GetInstance()->ResetForTesting();
    auto& s = peer.server();
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(3000, 'o'), "text/plain"); });
    // The range covers the whole file, bytes 0 to 1999 of 2000, so this 206 carries as much as a
    // 200 would.
    s.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      res.status = 206;
      res.set_header("Content-Range", "bytes 0-1999/2000");
      res.set_content(std::string(2000, 'p'), "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(40, 's'), "text/plain"); });
    // Eight parts of 500 bytes, each after 20 ms, spread the body over at least 160 ms. `offset`
    // is what was sent so far, and the minimum keeps the last part within the 4000 announced.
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
    // The manager is shared by the whole process while the requester belongs to this fixture, so
    // requests are dropped before the fixture and its peer go away.
    DownloadManager::GetInstance()->CancelAll();
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(nullptr);
    peer.Stop();
    lb::SetDataDir(saved_);
    lb::SetLogMuted(false);
  }
  // Frames until the requester heard `n` outcomes.
  void RunUntil(size_t n) {
    // Both calls are needed in each round: Pump moves the transfers on and Update lets the manager
    // act on them. The assertion leaves this helper alone, not the test that called it, and it
    // also fails if more than `n` outcomes came.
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
  // The outcomes come in the order of the requests: missing.txt is reported before small.txt
  // although it took two attempts.
  EXPECT_EQ(requester.outcomes, (std::vector<std::string>{"finish ok.txt", "finish partial.txt",
                                                          "file error missing.txt", "finish small.txt"}));
  EXPECT_EQ(lbtest::ReadFile(GetCachesPath() + "/res/partial.txt"), std::string(2000, 'p'));
  EXPECT_EQ(lbtest::ReadFile(GetCachesPath() + "/res/small.txt"), std::string(40, 's'));
  size_t missingGets = 0;
  // The comparison adds 1 for a request to /missing and 0 for another.
  for (const auto& s : peer.seen()) missingGets += s.path == "/missing";
  EXPECT_EQ(missingGets, 2u) << "two attempts";
}

TEST_F(DownloadManagerHttp, ASlowBodyReportsRisingPercents) {
  DownloadManager::GetInstance()->AddRequest(peer.Url("/slow"), "slow.txt", "res", &requester, 0, 2, 0, 0);
  RunUntil(1);
  EXPECT_EQ(requester.outcomes.back(), "finish slow.txt");
  // At least two reports, the first below 100, show that progress was told while the body was
  // still arriving and not just at its end.
  ASSERT_GE(requester.percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(requester.percents.begin(), requester.percents.end()));
  EXPECT_EQ(requester.percents.back(), 100);
  EXPECT_LT(requester.percents.front(), 100);
}

TEST_F(DownloadManagerHttp, AFolderThatCannotBeWrittenIsAnError) {
  // A plain file at this path keeps the folder of the same name from being made. The result is
  // "error", where a 404 gives "file error".
  dir_.Write("Library/Caches/res/blocked", "a file where the folder would be");
  DownloadManager::GetInstance()->AddRequest(peer.Url("/ok"), "ok.txt", "res/blocked", &requester, 1, 2, 0, 0);
  RunUntil(1);
  EXPECT_EQ(requester.outcomes, (std::vector<std::string>{"error ok.txt"}));
}

TEST_F(DownloadManagerHttp, AHeadThatLiesFailsLikeAnyFailureAndKeepsNothing) {
  // 200 bytes, the size that the range cases announce truthfully, so there the range itself is
  // what must be refused: 100-299 and 0-199 are both 200 bytes long, but neither is the whole
  // 1000.
  const std::string body(200, 'x');
  struct Case {
    const char* name;
    std::string head;
  };
  const Case cases[] = {
      {"a length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\n"},
      {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -200\r\n"},
      {"a length that is not a number", "HTTP/1.1 200 OK\r\nContent-Length: 200 bytes\r\n"},
      {"two lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 200\r\nContent-Length: 100\r\n"},
      {"a range that was not asked for",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-299/1000\r\nContent-Length: 200\r\n"},
      {"a range that stops short of the end",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-199/1000\r\nContent-Length: 200\r\n"},
      {"a range that cannot be read",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-199\r\nContent-Length: 200\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The requester serves every case; without this, RunUntil(1) would be content with the outcome
    // of the case before.
    requester.outcomes.clear();
    // A new peer for each case, so its request count starts at 0. The blank line added here ends
    // the head.
    CannedPeer canned(c.head + "Connection: close\r\n\r\n" + body);
    const unsigned before = lb::LogLineCount();
    DownloadManager::GetInstance()->AddRequest(canned.Url("/f.bin"), "f.bin", "res", &requester, 2, 2, 0, 0);
    RunUntil(1);
    EXPECT_EQ(requester.outcomes, (std::vector<std::string>{"error f.bin"}));
    EXPECT_EQ(canned.Requests(), 2) << "retried as any failed transfer";
    EXPECT_GT(lb::LogLineCount(), before) << "logged";
    EXPECT_FALSE(lb::IsRegularFile(GetCachesPath() + "/res/f.bin")) << "nothing partial kept";
  }
}

}  // namespace
