// The small URL requests: what goes on the wire, and the answer handed to
// a display-list object as a notice event while it is being dispatched.
#include "app/url_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "http_peer.h"
#include "platform/log.h"

namespace {

// Sends requests to a peer in the test process and collects the notice events that come back. A
// request is made for a receiver, connect starts it, and pumping the transfer layer carries it to
// its end, when the answer reaches the receiver's listeners and NoticeReader stores it. The tests
// compare that with what the peer saw on the wire, and check who may let go of what while a
// request is under way. The fixture registers its reader by plain pointer, so the two are parted
// before either is destroyed.
class NoticeReader : public Flash::EventListener {
 public:
  void HandleEvent(Flash::Event* event) override {
    if (!NoticeEvent::IsNotice(event)) return;  // a movie clip's end shares the type
    const NoticeAnswer* a = static_cast<NoticeEvent*>(event)->answer;
    // Copied by count, as the text need not end in a zero and the answer is lent for the dispatch.
    answers.emplace_back(reinterpret_cast<const char*>(a->bytes), a->count);
  }
  std::vector<std::string> answers;
};

class UrlRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    // POST and GET answer with different texts, so the stored answers show which handler replied.
    peer.server().Post("/notice", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("posted answer", "text/plain");
    });
    peer.server().Get("/notice", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("got answer", "text/plain");
    });
    ASSERT_TRUE(peer.Start());
    receiver = std::make_unique<Flash::Object>();
    receiver->listeners.AddListener(Flash::kEventNotice, &reader);
  }
  void TearDown() override {
    // The receiver may be null here: one test destroys it itself, and TearDown also runs when
    // SetUp stopped at a failed start.
    if (receiver) receiver->listeners.RemoveListener(Flash::kEventNotice, &reader);
    receiver.reset();
    peer.Stop();
    lb::SetLogMuted(false);
  }
  // Waits on IsRunning rather than on an answer, because a failed request brings none. The ASSERT
  // leaves this helper but not the calling test.
  void Run(const std::shared_ptr<URLRequest>& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (request->IsRunning() && std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(request->IsRunning());
  }

  lbtest::HttpPeer peer;
  std::unique_ptr<Flash::Object> receiver;
  NoticeReader reader;
};

TEST_F(UrlRequestTest, PostSendsItsFormBodyAndGetSendsNone) {
  auto post = URLRequest::getRequestWithParams("0123456789", 10, "POST", peer.Url("/notice").c_str(), receiver.get());
  ASSERT_TRUE(post->connect());
  Run(post);
  auto get = URLRequest::getRequestWithParams(nullptr, 0, "GET", peer.Url("/notice").c_str(), receiver.get());
  ASSERT_TRUE(get->connect());
  Run(get);
  auto seen = peer.seen();
  // Checked first, since the lines below index both entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].contentLength, "10");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].body, "0123456789");
  EXPECT_EQ(seen[1].method, "GET");
  // The peer records an absent header as an empty string, so a GET must carry neither a length nor
  // a type.
  EXPECT_EQ(seen[1].contentLength, "");
  EXPECT_EQ(seen[1].contentType, "");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(reader.answers, (std::vector<std::string>{"posted answer", "got answer"}));
}

TEST_F(UrlRequestTest, FailuresAndGoneReceiversHearNothing) {
  auto refused = URLRequest::getRequestWithParams(
      nullptr, 0, "GET", ("http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/notice").c_str(),
      receiver.get());
  ASSERT_TRUE(refused->connect());
  Run(refused);
  // A failure sends no notice at all, not one with an empty answer.
  EXPECT_TRUE(reader.answers.empty());

  auto late = URLRequest::getRequestWithParams(nullptr, 0, "GET", peer.Url("/notice").c_str(), receiver.get());
  ASSERT_TRUE(late->connect());
  // No Pump runs between connect and this point, so the receiver goes while the request is still
  // open. The request was given a plain pointer to it and must notice the loss before delivering.
  receiver->listeners.RemoveListener(Flash::kEventNotice, &reader);
  receiver.reset();  // the receiver is gone before the answer
  Run(late);
  EXPECT_TRUE(reader.answers.empty());

  auto ftp = URLRequest::getRequestWithParams(nullptr, 0, "GET", "ftp://127.0.0.1/notice", nullptr);
  // An unsupported scheme is refused by connect itself, so there is nothing to run.
  EXPECT_FALSE(ftp->connect());
}

TEST_F(UrlRequestTest, TheRequestKeepsItselfAliveWhileItRuns) {
  // Watches the request without owning it; a shared pointer here would hide whether the request
  // holds itself.
  std::weak_ptr<URLRequest> weak;
  {
    auto request = URLRequest::getRequestWithParams(nullptr, 0, "GET", peer.Url("/notice").c_str(), receiver.get());
    ASSERT_TRUE(request->connect());
    weak = request;
  }
  ASSERT_FALSE(weak.expired()) << "the caller let go; the request runs on";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Expiry is the end to wait for: the request has to drop its hold on itself when it finishes, or
  // it would leak.
  while (!weak.expired() && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(reader.answers, (std::vector<std::string>{"got answer"}));
}

}  // namespace
