/*
 * Checks how events travel from PostEvent through the queue to the handlers on Update, and how
 * SendEvent goes around that queue. Listeners write each call into one shared log, so a single
 * comparison covers both who was called and in what order. The manager is one instance shared by
 * the tests, so each test has to leave it without handlers or queued events.
 */
#include "core/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class Listener : public EventManagerHandler {
 public:
  Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnEvent(int id) override {
    log_.push_back(name_ + ":" + std::to_string(id));
    if (onEvent) onEvent(id);
  }
  void OnEventParam(int id, int param) override {
    log_.push_back(name_ + ":" + std::to_string(id) + "/" + std::to_string(param));
  }
  std::function<void(int)> onEvent;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class EventManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Handlers go before the last Update: it then drains leftovers, such as the 24 that the send
    // test leaves queued, without calling listeners whose actions refer to locals of the finished
    // test.
    for (auto& l : listeners_) em->RemoveHandler(l.get());
    em->Update();
  }
  Listener& Add(std::string name, bool registered = true) {
    // Held by pointer, so the addresses given to the manager stay valid when the vector grows.
    listeners_.push_back(std::make_unique<Listener>(std::move(name), log));
    if (registered) em->AddHandler(listeners_.back().get());
    return *listeners_.back();
  }
  EventManager* em = EventManager::GetInstance();
  // Declared before the listeners that refer to it, so it outlives them.
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Listener>> listeners_;
};

TEST_F(EventManagerTest, EventsFromAnotherThreadReachEveryHandlerNextUpdateInOrder) {
  Listener& a = Add("a");
  Add("b");
  em->AddHandler(&a);  // twice: still one delivery
  std::thread other([&] {
    em->PostEvent(3);
    em->PostEvent(4);
  });
  other.join();
  EXPECT_TRUE(log.empty());
  em->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3", "a:4", "b:4"}));
  EXPECT_EQ(em->QueuedCount(), 0u);
  log.clear();
  em->Update();
  EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, ChangesDuringDeliveryAreDeliveredInTheSameUpdate) {
  Listener& a = Add("a");
  Listener& b = Add("b");
  Listener& late = Add("late", false);
  // a posts an event and adds a listener while 1 is delivered; b removes
  // itself on 2, which must not make the listener after it miss 2.
  a.onEvent = [&](int id) {
    if (id == 1) {
      em->PostEvent(2);
      em->AddHandler(&late);
    }
  };
  b.onEvent = [&](int id) {
    if (id == 2) em->RemoveHandler(&b);
  };
  em->PostEvent(1);
  em->Update();
  // The late listener is appended during event 1 and still gets it, after b; event 2 follows in
  // the same Update.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "late:1", "a:2", "b:2", "late:2"}));
  EXPECT_EQ(em->QueuedCount(), 0u);
}

TEST_F(EventManagerTest, SendDeliversAtOnceAndLeavesTheQueue) {
  Add("a");
  Add("b");
  em->PostEvent(24);
  em->SendEvent(25, 13);
  // 25 arrives although 24 was posted earlier and is still waiting.
  EXPECT_EQ(log, (std::vector<std::string>{"a:25/13", "b:25/13"}));
  EXPECT_EQ(em->QueuedCount(), 1u);
}

TEST_F(EventManagerTest, PostsRacingWithUpdateAreDeliveredExactlyOnce) {
  int received = 0;
  Listener& counter = Add("c");
  counter.onEvent = [&](int) { ++received; };
  constexpr int kPosts = 2000;
  std::thread other([&] {
    for (int i = 0; i < kPosts; ++i) em->PostEvent(i);
  });
  while (received < kPosts) em->Update();
  other.join();
  // The loop stops at the expected count, so one more Update after the join is needed to bring out
  // any event delivered twice.
  em->Update();
  EXPECT_EQ(received, kPosts);
}

}  // namespace
