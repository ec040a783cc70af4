/*
 * Checks how the task message manager passes a message to the receivers registered for its type.
 * Receivers write their name and the message type into one log shared by the test, so a single
 * comparison covers who was called, how often and in what order. The manager is a singleton shared
 * by the tests, so receivers must leave it before they are destroyed.
 */
#include "core/task_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GamePlay::IMsgReciever;
using GamePlay::TaskMsg;
using GamePlay::TaskMsgManager;

class Receiver : public IMsgReciever {
 public:
  Receiver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  ~Receiver() override { TaskMsgManager::GetInstance()->UnregisterAll(this); }
  void OnTaskMsg(TaskMsg* msg) override {
    log_.push_back(name_ + ":" + msg->GetType());
    // The pointer is cleared after use, so the extra receiver is registered from the first call
    // only.
    if (subscribeOnCall) {
      TaskMsgManager::GetInstance()->Register(msg->GetType(), subscribeOnCall);
      subscribeOnCall = nullptr;
    }
  }
  IMsgReciever* subscribeOnCall = nullptr;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(TaskMsgManager, DeliversBySubscriptionOrderOncePerReceiver) {
  TaskMsgManager* m = TaskMsgManager::GetInstance();
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log), c("c", log);
  m->Register("TaskMsgGuildApplyProc", &b);
  m->Register("TaskMsgGuildApplyProc", &a);
  // The repeated registration neither moves b behind a nor earns it a second call.
  m->Register("TaskMsgGuildApplyProc", &b);
  b.subscribeOnCall = &c;  // subscribed during the send: called in it

  TaskMsg msg("TaskMsgGuildApplyProc");
  m->Send(&msg);
  EXPECT_EQ(log, (std::vector<std::string>{"b:TaskMsgGuildApplyProc", "a:TaskMsgGuildApplyProc",
                                           "c:TaskMsgGuildApplyProc"}));

  log.clear();
  TaskMsg nobody("TaskMsgGetGuildBasicInfo");
  m->Send(&nobody);
  EXPECT_TRUE(log.empty());
}

TEST(TaskMsgManager, UnregisterAllSilencesOneReceiverOnly) {
  TaskMsgManager* m = TaskMsgManager::GetInstance();
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log);
  // Two types are used because UnregisterAll has to remove a from both lists while b stays in
  // each.
  for (const char* type : {"TaskMsgGuildBasicInfoChanged", "TaskMsgGuildUpdateBasicInfoFrmSvr"}) {
    m->Register(type, &a);
    m->Register(type, &b);
  }
  m->UnregisterAll(&a);
  TaskMsg one("TaskMsgGuildBasicInfoChanged"), two("TaskMsgGuildUpdateBasicInfoFrmSvr");
  m->Send(&one);
  m->Send(&two);
  EXPECT_EQ(log, (std::vector<std::string>{"b:TaskMsgGuildBasicInfoChanged",
                                           "b:TaskMsgGuildUpdateBasicInfoFrmSvr"}));
  m->Unregister("TaskMsgGuildBasicInfoChanged", &b);
  log.clear();
  m->Send(&one);
  EXPECT_TRUE(log.empty());
}

}  // namespace
