// The transfer layer's answer head and the kinds of its failures, which
// callers act on (the SDK server client retries a refused connection but
// not a time-out).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/http_head.h"
#include "platform/late_start.h"
#include "support/scoped_state.h"
#include "tests/net/loopback_peer.h"

namespace {

// Runs requests against an HTTP peer inside the test process and checks what a listener is told,
// then feeds the head parsers plain strings. RunToEnd starts one request and pumps the transfer
// layer until OnDone sets the recorder's flag; the test of the held start does its own pumping,
// because it has to look at the state in between. Recorder's fields carry no lock, so the tests
// rely on callbacks arriving on the thread that pumps. The peer's handlers run on the server's
// threads, and what they share with a test is a future or an atomic.
class Recorder : public lb::http::Listener {
 public:
  void OnResponse(int, const lb::http::Response& r) override { response = r; }
  void OnFailure(int, lb::http::Failure f) override { failure = f; }
  void OnDone(int, bool ok_, const std::string&) override {
    done = true;
    ok = ok_;
  }
  std::optional<lb::http::Response> response;
  std::optional<lb::http::Failure> failure;
  bool done = false, ok = false;
};

// A transfer still unfinished after 30 seconds comes back with done false, so the caller's checks
// fail instead of the run hanging.
Recorder RunToEnd(lb::http::Request request) {
  Recorder r;
  EXPECT_GT(lb::http::Start(request, &r), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!r.done && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return r;
}

TEST(HttpTransfer, TheAnswersHeadersAreReadByAnyCase) {
  lbtest::HttpPeer peer;
  peer.server().Post("/a", [](const httplib::Request&, httplib::Response& res) {
    // The spaces around the value must be gone by the time Header returns it.
    res.set_header("Content-Encrypt", "  orviktea ");
    res.set_content("x", "text/plain");
  });
  ASSERT_TRUE(peer.Start());
  lb::http::Request request;
  request.url = peer.Url("/a");
  request.method = "POST";
  Recorder r = RunToEnd(request);
  // Stops here without a response, since the lines below dereference the optional.
  ASSERT_TRUE(r.ok && r.response);
  EXPECT_EQ(r.response->Header("content-encrypt"), "orviktea");
  EXPECT_EQ(r.response->Header("CONTENT-ENCRYPT"), "orviktea");
  // A missing header reads as an empty string, not as an error.
  EXPECT_EQ(r.response->Header("X-None"), "");
  EXPECT_FALSE(r.failure);
}

TEST(HttpTransfer, FailuresTellTheirKind) {
  lbtest::ScopedLogMute mute;
  lbtest::HttpPeer peer;
  // The slow answer comes only once the client has given up, however late
  // a loaded machine lets it notice the silence.
  std::promise<void> givenUp;
  // Shared because the handler is stored as a copyable function, and a plain future can't be
  // copied into its capture.
  std::shared_future<void> answer = givenUp.get_future().share();
  peer.server().Get("/slow", [answer](const httplib::Request&, httplib::Response& res) {
    // The cap outlasts RunToEnd's 30 seconds, yet still frees the server's thread if the promise
    // is never kept.
    answer.wait_for(std::chrono::seconds(60));
    res.set_content("late", "text/plain");
  });
  peer.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'b'), "text/plain");
  });
  ASSERT_TRUE(peer.Start());
  lb::http::Request refused, slow, big;
  refused.url = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
  slow.url = peer.Url("/slow");
  slow.idleTimeoutSeconds = 1;
  big.url = peer.Url("/big");
  // The peer sends 5000 bytes, so the limit of 100 is passed and the transfer has to fail although
  // the connection is good.
  big.maxBodyBytes = 100;
  EXPECT_EQ(RunToEnd(refused).failure, lb::http::Failure::kConnect);
  EXPECT_EQ(RunToEnd(slow).failure, lb::http::Failure::kTimeout);
  // Must follow the slow run: set earlier, the answer could arrive within the second and succeed.
  // Left out, the handler would sit in its wait while the peer shuts down.
  givenUp.set_value();
  // An oversized body has no kind of its own and counts as kOther.
  EXPECT_EQ(RunToEnd(big).failure, lb::http::Failure::kOther);
}

// The game's start: a transfer asked for before the first frame is shown
// reaches no peer until the first Pump after it, and may be cancelled
// while it waits.
TEST(HttpTransfer, TransfersBeforeTheFirstFrameWaitForIt) {
  // The hold and the late start are process-wide, so a destructor puts them back even when an
  // ASSERT leaves the test early.
  struct Hold {
    Hold() {
      lb::LateStart::Main().ResetForTesting();
      lb::http::HoldUntilFirstFrame();
    }
    ~Hold() {
      lb::http::HoldUntilFirstFrame(false);
      lb::LateStart::Main().ResetForTesting();
    }
  } hold;
  lbtest::HttpPeer peer;
  std::atomic<int> asked{0};
  peer.server().Get("/cfg", [&asked](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.set_content("cfg", "text/plain");
  });
  ASSERT_TRUE(peer.Start());
  lb::http::Request request;
  request.url = peer.Url("/cfg");
  Recorder waits, cancelled;
  const int id = lb::http::Start(request, &waits);
  const int other = lb::http::Start(request, &cancelled);
  ASSERT_GT(id, 0);
  // Ids rise from one Start to the next, for transfers that are still held too.
  ASSERT_GT(other, id);
  EXPECT_TRUE(lb::http::IsRunning(id));
  // At least 100 ms of pumping, time enough for a transfer that wrongly ignored the hold to show
  // up at the peer.
  for (int i = 0; i < 20; ++i) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(asked.load(), 0);
  EXPECT_FALSE(waits.done);
  lb::http::Cancel(other);
  // Cancelling takes effect at once, with no Pump in between.
  EXPECT_FALSE(lb::http::IsRunning(other));
  // The first frame is shown: the next Pump starts it.
  lb::LateStart::Main().FramePresented();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!waits.done && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(waits.ok);
  ASSERT_TRUE(waits.response);
  EXPECT_EQ(waits.response->status, 200);
  // Two requests were made, so a count of one shows that the cancelled one was not sent.
  EXPECT_EQ(asked.load(), 1);
  EXPECT_FALSE(cancelled.done) << "a cancelled transfer hears nothing";
}

TEST(HttpTransfer, HeadValuesAreReadWholeOrNotAtAll) {
  struct Name {
    const char* value;
    const char* name;
  };
  // The parameter's name must match whole but in any case: xfilename and filename* yield nothing,
  // FileName does. Inside quotes a semicolon belongs to the name and a backslash escapes the next
  // quote.
  const Name names[] = {
      {"attachment; filename=\"a b.png\"", "a b.png"},
      {"attachment; filename=plain.bin; size=3", "plain.bin"},
      {"attachment; filename=\"semi;colon.png\"; x=1", "semi;colon.png"},
      {"attachment; filename=\"q\\\"uote.bin\"", "q\"uote.bin"},
      {"attachment; xfilename=no.bin", ""},
      {"attachment; filename*=UTF-8''star.bin", ""},
      {"attachment; FileName=case.bin", "case.bin"},
      {"inline", ""},
  };
  for (const Name& n : names) EXPECT_EQ(lb::http::DispositionFileName(n.value), n.name) << n.value;

  int64_t length = 0;
  EXPECT_TRUE(lb::http::ParseContentLength(" 906 ", &length));
  EXPECT_EQ(length, 906);
  // The last entry has 20 digits, more than int64_t can hold, and must be refused rather than wrap
  // round.
  for (const char* bad : {"", "-1", "+5", "12abc", "1 2", "0x10", "99999999999999999999"})
    EXPECT_FALSE(lb::http::ParseContentLength(bad, &length)) << bad;

  lb::http::ContentRange range;
  ASSERT_TRUE(lb::http::ParseContentRange("bytes 0-905/906", &range));
  // The last position is inclusive: 0-905 covers 906 bytes.
  EXPECT_EQ(range.last, 905);
  ASSERT_TRUE(lb::http::ParseContentRange("bytes 10-19/*", &range));
  EXPECT_EQ(range.total, -1);
  // With an inclusive end, 0-10 needs 11 bytes and can't fit a total of 10.
  for (const char* bad : {"bytes 5-4/10", "bytes 0-10/10", "items 0-1/2", "bytes */10", "bytes 0-1/2 x", "bytes -1-2/3"})
    EXPECT_FALSE(lb::http::ParseContentRange(bad, &range)) << bad;
}

}  // namespace
