#include "core/message_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game.h"
#include "fakes/recording_game.h"
#include "net/message_record.h"
#include "platform/log.h"

namespace {

using GamePlay::MessageDispatcher;
using GamePlay::MsgHander;

// A handler that records "<name>:<tag>" and may run an action on its call;
// the tag rides in the record's sub id.
class Handler : public MsgHander {
 public:
  Handler(std::string name, std::vector<int32_t> ids, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {
    m_msgIds = std::move(ids);
  }
  void HanderMessage(const MessageRecord* record) override {
    log_.push_back(name_ + ":" + std::to_string(record->subId));
    if (onCall) onCall();
  }
  std::function<void()> onCall;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class MessageDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { lb::SetLogMuted(true); d->ClearQueue(); }
  void TearDown() override {
    for (MsgHander* h : registered_) d->UnregisterHandler(h);
    d->ClearQueue();
    lb::SetLogMuted(false);
  }
  Handler& Make(std::string name, std::vector<int32_t> ids) {
    handlers_.push_back(std::make_unique<Handler>(std::move(name), std::move(ids), log));
    return *handlers_.back();
  }
  void Register(Handler& h) {
    d->RegisterHandler(&h);
    registered_.push_back(&h);
  }
  void Push(int32_t id, int tag) {
    std::lock_guard<std::mutex> lock(d->GetMutex());
    auto record = std::make_shared<MessageRecord>();
    record->head.msgId = static_cast<uint32_t>(id);
    record->subId = tag;
    d->PushMessage(id, std::move(record), 0);
  }

  MessageDispatcher* d = MessageDispatcher::GetInstance();
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Handler>> handlers_;
  std::vector<MsgHander*> registered_;
};

TEST_F(MessageDispatcherTest, OneMessagePerCallOldestFirstToEveryHandlerThatListsIt) {
  Handler& a = Make("a", {102, 300});
  Handler& b = Make("b", {300, 300});  // an id listed twice still means one call
  Register(a);
  Register(b);
  Register(a);  // registered twice: called once
  Push(300, 1);
  Push(999, 2);  // nobody lists it
  Push(102, 3);
  EXPECT_EQ(d->QueueSize(), 3u);

  d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
  d->DispatchOne();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(d->QueueSize(), 1u);
  d->DispatchOne();
  EXPECT_EQ(log.back(), "a:3");
  EXPECT_EQ(d->QueueSize(), 0u);
  d->DispatchOne();  // empty queue: nothing
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(MessageDispatcherTest, HandlersChangingTheListDuringDelivery) {
  Handler& a = Make("a", {7});
  Handler& b = Make("b", {7});
  Handler& c = Make("c", {7});
  Handler& late = Make("late", {7});
  Register(a);
  Register(b);
  Register(c);
  // a removes itself: b, moving into a's position, must still be called.
  a.onCall = [&] { d->UnregisterHandler(&a); };
  // b registers another handler: it is appended and gets the same message.
  b.onCall = [&] {
    Register(late);
    b.onCall = nullptr;
  };
  Push(7, 1);
  d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "c:1", "late:1"}));

  // Removing a handler that has not been called yet this walk: it is skipped.
  log.clear();
  b.onCall = [&] { d->UnregisterHandler(&c); };
  Push(7, 2);
  d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"b:2", "late:2"}));
}

TEST_F(MessageDispatcherTest, MessagesPushedFromAnotherThreadKeepTheirOrderAndClearEmpties) {
  Handler& a = Make("a", {5});
  Register(a);
  std::thread net([&] {
    for (int i = 0; i < 3; ++i) Push(5, i);
  });
  net.join();
  for (int i = 0; i < 3; ++i) d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1", "a:2"}));

  Push(5, 9);
  Push(5, 10);
  unsigned before = lb::LogLineCount();
  d->ClearQueue();
  EXPECT_EQ(lb::LogLineCount(), before + 1);
  EXPECT_EQ(d->QueueSize(), 0u);
  d->DispatchOne();
  EXPECT_EQ(log.size(), 3u);
}

// Logging in and reconnecting open or close the connection from a
// handler, which empties the queue and lets the network thread push.
TEST_F(MessageDispatcherTest, HandlersRunOutsideTheQueueLock) {
  Handler& a = Make("a", {5});
  Register(a);
  bool lockFree = false, once = true;
  a.onCall = [&] {
    if (!std::exchange(once, false)) return;
    lockFree = d->GetMutex().try_lock();
    if (!lockFree) return;  // held: calling on would deadlock
    d->GetMutex().unlock();
    d->ClearQueue();
    std::thread net([&] { Push(5, 3); });
    net.join();
  };
  Push(5, 1);
  Push(5, 2);
  d->DispatchOne();
  ASSERT_TRUE(lockFree);
  EXPECT_EQ(d->QueueSize(), 1u) << "what came before the clear is gone, what came after stays";
  d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:3"}));
}

TEST_F(MessageDispatcherTest, QueueRefusesPastItsBoundsAndDeliversTheQueuedRecordItself) {
  Handler& a = Make("a", {5});
  Register(a);
  auto push = [&](std::shared_ptr<const MessageRecord> record, size_t bytes) {
    std::lock_guard<std::mutex> lock(d->GetMutex());
    return d->PushMessage(5, std::move(record), bytes);
  };
  size_t accepted = 0;
  while (accepted < 100 && push(std::make_shared<MessageRecord>(), 1 << 20)) ++accepted;
  EXPECT_EQ(accepted, MessageDispatcher::kMaxQueuedBytes / (1 << 20) - 1) << "bytes bound";
  d->ClearQueue();
  accepted = 0;
  while (accepted < 10000 && push(std::make_shared<MessageRecord>(), 0)) ++accepted;
  EXPECT_EQ(accepted, MessageDispatcher::kMaxQueuedMessages) << "count bound";
  d->ClearQueue();
  EXPECT_EQ(d->QueuedBytes(), 0u);

  // The handlers get the record that was queued, not a copy made again.
  auto first = std::make_shared<MessageRecord>();
  first->subId = 7;
  const MessageRecord* seen = nullptr;
  struct Watch : GamePlay::MsgHander {
    const MessageRecord** seen;
    void HanderMessage(const MessageRecord* r) override { *seen = r; }
  } watch;
  watch.seen = &seen;
  watch.m_msgIds = {5};
  d->RegisterHandler(&watch);
  EXPECT_TRUE(push(first, 100));
  EXPECT_TRUE(push(nullptr, 0));  // nothing to deliver: dropped with a log line
  d->DispatchOne();
  d->DispatchOne();
  d->UnregisterHandler(&watch);
  EXPECT_EQ(seen, first.get());
  EXPECT_EQ(log, (std::vector<std::string>{"a:7"}));
}

// A message that moves the player to a stage: its copy is dropped, while
// the stage is current and after the player has left it again; a
// different one goes through.
TEST_F(MessageDispatcherTest, ACopyOfAStageMovingMessageIsDroppedAlsoAfterTheStageWasLeft) {
  lbtest::CallLog calls;
  lbtest::RecordingSteps steps{calls};
  lbtest::RecordingServices services{calls};
  GamePlay::Game game;
  game.SetFrameSteps(&steps);
  game.SetServices(&services);
  for (int id : {44, 46}) game.AddStage(new lbtest::RecordingStage(&game, id, calls));
  game.ChangeStage(44);
  Handler& found = Make("found", {300});
  Register(found);
  auto push = [&](int tag, uint64_t print) {
    std::lock_guard<std::mutex> lock(d->GetMutex());
    auto record = std::make_shared<MessageRecord>();
    record->head.msgId = 300;
    record->subId = tag;
    d->PushMessage(300, std::move(record), 0, GamePlay::StageMove{46, 436, print});
  };
  push(1, 7);  // moves the player on 44: handled
  d->DispatchOne();
  game.ChangeStage(46);
  for (int copy = 2; copy <= 5; ++copy) push(copy, 7);
  push(6, 8);  // another match: handled
  push(7, 8);  // its copy: dropped
  for (int i = 0; i < 6; ++i) d->DispatchOne();
  game.ChangeStage(44);
  push(8, 8);  // a late copy after the player left: dropped all the same
  push(9, 9);  // a new one: handled
  d->DispatchOne();
  d->DispatchOne();
  EXPECT_EQ(log, (std::vector<std::string>{"found:1", "found:6", "found:9"}));
}

}  // namespace
