// Stars: the tasks and chests built at the first login and reset at later
// ones, the answers that fill them, the star mall's period, and the
// requests with their loading indicator.
#include "shop/star_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/table_reader.h"
#include "fakes/recording_presenter.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_526_562.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace {

using GamePlay::StarManager;

// Packs each value as eight hex digits, low byte first: 3 becomes "03000000" and -2 becomes
// "feffffff". The cast to unsigned comes before the shifts so that a negative value splits into
// plain bytes.
std::string Le(std::initializer_list<int32_t> values) {
  std::string hex;
  for (int32_t v : values) {
    const uint32_t u = static_cast<uint32_t>(v);
    char b[9];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24);
    hex += b;
  }
  return hex;
}

// A table-41 row: id, name, target, stars, honour, goto action.
std::vector<std::string> TaskRow(int id, const char* name, int target, int stars, int honour, int action) {
  // Target and stars are integers 0 and 3 of the fourth cell, honour and the goto action integers
  // 1 and 2 of the fifth. The zeros hold the other places, so moving a value changes which field
  // it lands in.
  return {std::to_string(id), name, "1", Le({target, 0, 0, stars}), Le({0, honour, action, 0}), "0"};
}

struct RecordCounter : EventManagerHandler {
  void OnEventRecord(int id, const void* record) override {
    // An event without a record is not counted, so the tests also prove that the chest event
    // carries its data.
    if (id == GameEvent::kStarManager && record) ++chestEvents;
  }
  int chestEvents = 0;
};

class StarManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four rows, of which only ids 3 and 5 may become tasks. Their values differ in each column,
    // so a mixed-up field is noticed.
    Table("vireo_dailyactive_client", {TaskRow(3, "Play", 3, 5, 10, 2), TaskRow(0, "Zero", 1, 1, 1, 1),
                                       TaskRow(-2, "Negative", 1, 1, 1, 1), TaskRow(5, "Quests", 1, 7, 2, 13)});
    // The four parameters become the chest thresholds in this order; the last, 100, is checked
    // through GetStep(3).
    Table("vireo_SysParam_client", {{"197", "20"}, {"198", "40"}, {"199", "70"}, {"200", "100"}});
    Table("vireo_txt_client", {{"549", "Taken"}, {"1731", "Exchanged"}, {"1062", "OK"}});
    Table("errno_main_client", {{"7", "ERR_STAR", "Not now"}});
    SetAlertPresenter(&alerts);
    stars->Init();
    stars->Stars = 0;
    manager->m_bConnected = true;
    // The observer writes into this fixture while the message manager is a singleton that outlives
    // it, so TearDown has to take it off again.
    manager->SetSendObserver([this](const MessageRecord& r) { sent.push_back(r); });
    EventManager::GetInstance()->AddHandler(&events);
  }
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&events);
    manager->SetSendObserver(nullptr);
    manager->m_bConnected = false;
    while (IsLoadingShown()) HideLoading();
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    stars->Init();
  }
  void Table(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    const int32_t index = tablepack::TableIndexOf(name);
    ASSERT_GE(index, 0) << name;
    std::string bytes, error;
    ASSERT_TRUE(tablepack::PackTable(index, rows, bytes, error)) << error;
    const std::string path = reader.TablePath(index);
    // TablePath gives a full path but the temp folder takes a relative one, so the folder's own
    // path and the slash after it are cut off.
    dir.Write(path.substr(dir.path().size() + 1), bytes);
    reader.LoadTable(index);
  }
  // Hands the login straight to the star manager, without the message manager. The star value of
  // the login becomes the mall's period.
  void Login(uint32_t period = 4) {
    MessageRecord r;
    r.head.msgId = MsgId::kLoginResponse;
    r.SetBody<LoginResponse>().starValue = period;
    stars->HanderMessage(&r);
  }
  template <class Body>
  void Answer(const Body& body) {
    // The sub id comes from the body type itself, so an answer cannot be sent under another
    // message's id.
    MessageRecord r;
    r.head.msgId = kSubMessageId;
    r.subId = Body::kId;
    r.SetBody<Body>() = body;
    stars->HanderMessage(&r);
  }
  static FetchStarDailyResponse Daily(std::vector<StarTaskInfo> tasks, std::array<uint32_t, 4> chests = {}) {
    FetchStarDailyResponse a;
    a.taskList.tasks = std::move(tasks);
    // The count has to agree with the list, and it is one byte wide, so a list here may hold at
    // most 255 tasks.
    a.taskList.taskCount = static_cast<uint8_t>(a.taskList.tasks.size());
    std::copy(chests.begin(), chests.end(), a.taskList.values);
    return a;
  }
  std::vector<int32_t> SentSubs() const {
    std::vector<int32_t> ids;
    for (const MessageRecord& r : sent) ids.push_back(r.subId);
    return ids;
  }

  lbtest::TempDir dir;
  lbtest::ScopedFolders folders{dir.path(), dir.path()};
  GamePlay::TableReader reader;
  StarManager* stars = StarManager::GetInstance();
  GamePlay::MessageManager* manager = GamePlay::MessageManager::GetInstance();
  lbtest::RecordingPresenter alerts;
  RecordCounter events;
  std::vector<MessageRecord> sent;
};

// [SECTION] tasks and chests

TEST_F(StarManagerTest, TheFirstLoginBuildsTasksAndChestsAndLaterOnesReset) {
  Login(4);
  EXPECT_EQ(stars->Period, 4);
  ASSERT_EQ(stars->Tasks.size(), 2u) << "ids 0 and below are no tasks";
  const GamePlay::DailyTask& quests = stars->Tasks[1];
  EXPECT_EQ(quests.Id, 5);
  EXPECT_EQ(quests.Name, "Quests");
  EXPECT_EQ(quests.Target, 1);
  EXPECT_EQ(quests.StarReward, 7);
  EXPECT_EQ(quests.HonorReward, 2);
  EXPECT_EQ(quests.GotoAction, 13);
  ASSERT_EQ(stars->Steps.size(), 4u);
  // GetStep takes a position from 0, while Index counts from 1: position 3 is chest 4. Positions
  // outside 0 to 3 give null.
  EXPECT_EQ(stars->GetStep(3)->Index, 4);
  EXPECT_EQ(stars->GetStep(3)->Threshold, 100);
  EXPECT_EQ(stars->GetStep(4), nullptr);
  EXPECT_EQ(stars->GetStep(-1), nullptr);

  // Task 3 has progress 4 against a target of 3 and is not yet taken, so it counts as receivable.
  // Task 5 also reached its target but is already received. The second list flags chests 1 and 3.
  Answer(Daily({{3, 4, 0}, {5, 1, 1}}, {1, 0, 1, 0}));
  EXPECT_EQ(stars->FindTask(3)->Progress, 4);
  EXPECT_EQ(stars->CountReceivableTasks(), 1) << "task 3 done, task 5 taken";
  EXPECT_EQ(stars->GetStep(2)->Received, 1);

  // A table change between logins does not rebuild the rows the popup holds.
  Table("vireo_dailyactive_client", {TaskRow(9, "Other", 1, 1, 1, 1)});
  Login(5);
  ASSERT_EQ(stars->Tasks.size(), 2u);
  EXPECT_EQ(stars->Tasks[0].Id, 3);
  for (const GamePlay::DailyTask& t : stars->Tasks) EXPECT_EQ(t.Progress + t.Received, 0) << t.Id;
  for (const GamePlay::StarStep& s : stars->Steps) EXPECT_EQ(s.Received, 0) << s.Index;
  EXPECT_EQ(stars->Period, 5);
}

TEST_F(StarManagerTest, TaskListAnswersApplyInOrderToTheFirstMatch) {
  Login();
  // Both entries for task 3 land on the same row, so the later one, progress 2 and received, is
  // what stays. Id 77 has no row and adds none.
  Answer(Daily({{3, 1, 0}, {3, 2, 1}, {77, 9, 0}}));
  EXPECT_EQ(stars->FindTask(3)->Progress, 2);
  EXPECT_EQ(stars->FindTask(3)->Received, 1);
  EXPECT_EQ(stars->FindTask(77), nullptr);
}

TEST_F(StarManagerTest, AChestAnswerSendsItsEventEvenForAnUnknownChest) {
  Login();
  ShowLoading();
  ReceiveListedRewardResponse unknown;
  unknown.entryId = 9;
  Answer(unknown);
  EXPECT_EQ(events.chestEvents, 1);
  EXPECT_FALSE(IsLoadingShown());
  for (const GamePlay::StarStep& s : stars->Steps) EXPECT_EQ(s.Received, 0);

  ReceiveListedRewardResponse second;
  // The answer names the chest by its number from 1, so entry 2 marks the step at position 1.
  second.entryId = 2;
  Answer(second);
  EXPECT_EQ(stars->GetStep(1)->Received, 1);
  EXPECT_EQ(events.chestEvents, 2);

  ReceiveListedRewardResponse refused;
  // Code 7 is the row SetUp put in the error table, which is where the text "Not now" comes from.
  refused.result = 7;
  refused.entryId = 3;
  Answer(refused);
  EXPECT_EQ(events.chestEvents, 2) << "a refusal shows its error only";
  EXPECT_EQ(stars->GetStep(2)->Received, 0);
  ASSERT_FALSE(alerts.shown.empty());
  EXPECT_EQ(alerts.shown.back(), "[] Not now <OK>");
}

TEST_F(StarManagerTest, ATaskRewardMarksTheTask) {
  Login();
  ReceiveTaskRewardResponse taken;
  taken.taskId = 5;
  Answer(taken);
  EXPECT_EQ(stars->FindTask(5)->Received, 1);
  EXPECT_EQ(alerts.shown.back(), "[] Taken <OK>");
}

// [SECTION] the star mall

TEST_F(StarManagerTest, AnExchangeFailureMovesOnlyToAnotherPeriod) {
  Login(4);
  FetchStarInfoResponse list;
  // Only the first two values count as exchanged entries. IsExchanged compares the period as well
  // as the entry, so the same entry 12 is not exchanged for period 3.
  list.valueCount = 2;
  list.values[0] = 11;
  list.values[1] = 12;
  Answer(list);
  EXPECT_TRUE(stars->IsExchanged(4, 12));
  EXPECT_FALSE(stars->IsExchanged(3, 12)) << "another period";

  // A failure that names period 0 or the current period 4 must keep both the period and the
  // exchanged entries; only a different, nonzero one, 6 below, replaces the period and empties the
  // list.
  for (uint32_t period : {0u, 4u}) {
    StarMallExchangeResponse failed;
    failed.result = 7;
    failed.mallKey = period;
    Answer(failed);
    EXPECT_EQ(stars->Period, 4) << period;
    EXPECT_EQ(stars->Exchanged.size(), 2u) << period;
  }
  StarMallExchangeResponse moved;
  moved.result = 7;
  moved.mallKey = 6;
  Answer(moved);
  EXPECT_EQ(stars->Period, 6);
  EXPECT_TRUE(stars->Exchanged.empty());
  EXPECT_EQ(alerts.shown.back(), "[] Not now <OK>");

  StarMallExchangeResponse done;
  done.mallKey = 6;
  done.entryId = 21;
  Answer(done);
  EXPECT_TRUE(stars->IsExchanged(6, 21));
  EXPECT_EQ(alerts.shown.back(), "[] Exchanged <OK>");
}

// [SECTION] requests

TEST_F(StarManagerTest, ChestRequestsOnlyForAChestAndLoadingOnlyWhenTheyCanBeAnswered) {
  Login();
  // With four chests, -1 and 4 lie just outside the valid positions 0 to 3. Nothing may be sent
  // for them, and no loading indicator may start.
  for (int position : {-1, 4, 100}) stars->SendReceiveListedReward(position);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(IsLoadingShown());

  stars->SendReceiveListedReward(2);
  ASSERT_EQ(SentSubs(), std::vector<int32_t>{SubId::kReceiveListedRewardRequest});
  // The request carries the chest's number, not its position: position 2 goes out as entry 3,
  // matching the numbering of the answer.
  EXPECT_EQ(sent[0].Body<ReceiveListedRewardRequest>()->entryId, 3u);
  EXPECT_TRUE(IsLoadingShown());
  HideLoading();

  // Queued while the connection is down, as the requests always are; a
  // loading indicator then would stay up for good.
  manager->m_bConnected = false;
  sent.clear();
  stars->SendReceiveTaskReward(3);
  stars->SendStarMallExchange(4, 11);
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kReceiveTaskRewardRequest, SubId::kStarMallExchangeRequest}));
  EXPECT_FALSE(IsLoadingShown());
}

}  // namespace
