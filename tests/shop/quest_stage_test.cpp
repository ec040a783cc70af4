// The quest stage's four slots as the server's quest lists fill them, and
// the two questions the quest popup asks before a prize is claimed.
#include "shop/quest_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/protocol/subs_418_450.h"
#include "support/screen_test.h"
#include "ui/list_box.h"

namespace {

using GamePlay::QuestEntry;
using GamePlay::QuestStage;

// The stage stores value1, value2 and flag3 as a QuestEntry's questId, progress and prizeTaken,
// which the slot checks below read back.
QuestStateInfo Quest(uint32_t id, uint32_t progress, uint8_t taken = 0) {
  QuestStateInfo q;
  q.value1 = id;
  q.value2 = progress;
  q.flag3 = taken;
  return q;
}

// The quest table has rows for 101 and 102 only. The slot tests use other ids freely because
// filling a slot does not consult the table; completeness and the popup's cards do.
class QuestStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    // questId, name, description, four unread values, target, three more,
    // reward type, item and amount.
    SetTableRows("vireo_questconfig_client", {{"101", "Warm Up", "Play 3 songs", "0", "0", "3", "0", "0", "0", "1", "0", "200"},
                                              {"102", "Combo", "No miss", "0", "0", "1", "0", "0", "0", "7", "0", "5"}});
    stage_ = new QuestStage(game.get());
    game->AddStage(stage_);
  }
  // Wraps the same two lists in either message, so a test can show that the full answer and the
  // later update fill the slots alike. The record lives on this stack frame and is good for the
  // length of the handler call.
  void Handle(int32_t subId, std::vector<QuestStateInfo> first, std::vector<QuestStateInfo> second) {
    MessageRecord r;
    if (subId == SubId::kFetchQuestsResponse) {
      FetchQuestsResponse b;
      b.questCount1 = static_cast<int32_t>(first.size());
      b.quests1 = first;
      b.questCount2 = static_cast<int32_t>(second.size());
      b.quests2 = second;
      r = SubMessage(subId, b);
    } else {
      QuestUpdateNotify b;
      b.questCount1 = static_cast<int32_t>(first.size());
      b.quests1 = first;
      b.questCount2 = static_cast<int32_t>(second.size());
      b.quests2 = second;
      r = SubMessage(subId, b);
    }
    stage_->HanderMessage(&r);
  }
  // Lists every slot, the empty ones as 0, which is why the expected lists have four entries even
  // when fewer quests were sent.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const QuestEntry& q : stage_->Quests()) ids.push_back(q.questId);
    return ids;
  }
  QuestStage* stage_ = nullptr;
};

TEST_F(QuestStageTest, ListsFillTheSlotsFromTheFrontAndEmptyTheRest) {
  Handle(SubId::kFetchQuestsResponse, {Quest(101, 1), Quest(102, 0)}, {Quest(103, 4), Quest(104, 9, 1)});
  EXPECT_EQ(Ids(), (std::vector<int32_t>{101, 102, 103, 104}));
  // The last quest of the second list lands in slot 3 and keeps its taken flag.
  EXPECT_EQ(stage_->Quests()[3].prizeTaken, 1);

  // Two quests replace four: 105 and 106 move into slots 0 and 1, and slots 2 and 3 are reset
  // instead of keeping 103 and 104.
  Handle(SubId::kQuestUpdateNotify, {Quest(105, 2)}, {Quest(106, 3)});
  EXPECT_EQ(Ids(), (std::vector<int32_t>{105, 106, 0, 0})) << "a withdrawn quest must not stay claimable";

  Handle(SubId::kFetchQuestsResponse, {}, {Quest(107, 1), Quest(108, 2)});
  EXPECT_EQ(Ids(), (std::vector<int32_t>{107, 108, 0, 0})) << "the second list alone starts at slot 0";
  EXPECT_EQ(stage_->Quests()[1].progress, 2);
}

TEST_F(QuestStageTest, FindsTheFirstSlotOfAQuest) {
  // Quest 101 arrives in both lists, so it stands in slots 0 and 2 with progress 1 and 3. The
  // search runs from the front and must return the first.
  Handle(SubId::kQuestUpdateNotify, {Quest(101, 1), Quest(102, 0)}, {Quest(101, 3)});
  const QuestEntry* found = stage_->FindQuest(101);
  ASSERT_NE(found, nullptr);
  // Comparing addresses shows that the result points into the stage's own slots and is no copy, so
  // its contents follow the next list that arrives.
  EXPECT_EQ(found, &stage_->Quests()[0]);
  EXPECT_EQ(stage_->FindQuest(999), nullptr);
}

TEST_F(QuestStageTest, AQuestIsCompleteAtItsTarget) {
  // Each entry is id, progress and prize taken. Quest 101 has a target of 3, so 2 falls short
  // while 3 and 40 are complete. An id without a row has no target to meet, however high its
  // progress.
  const struct {
    QuestEntry entry;
    bool complete;
  } cases[] = {
      {{101, 2, 0}, false},
      {{101, 3, 0}, true},   // progress equal to the target
      {{101, 40, 1}, true},  // past it, prize taken or not
      {{999, 50, 0}, false}, // no table-19 row: never
      {{0, 0, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuestStage::IsQuestComplete(&c.entry), c.complete) << c.entry.questId << " at " << c.entry.progress;
  EXPECT_FALSE(QuestStage::IsQuestComplete(nullptr));
}

TEST_F(QuestStageTest, ThePopupShowsTheQuestsUnderTheTopBar) {
  // The back button returns to the main page, so that stage must exist before the quest stage is
  // entered.
  AddStage(GamePlay::StageId::kMainPage);
  // The lists arrive before the stage is entered, so the popup has to build its first cards from
  // the slots already stored.
  Handle(SubId::kFetchQuestsResponse, {Quest(101, 2)}, {Quest(102, 1)});
  game->ChangeStage(QuestStage::kStageId);
  Frames(3);
  MYUI::Control* list = MYUI::FindVisibleControl("ListBoxAdv1");
  ASSERT_NE(list, nullptr);
  // The popup root is two levels above the list. The check needs that root because Label1 is not
  // inside the list.
  MYUI::Control* popup = list->Parent->Parent;
  EXPECT_TRUE(DrawnApart(popup, {"Label1", "lblQuestName", "lblDesc", "lblProgress"}));
  SaveScreen("quests");
  // Two quests, so two cards: the empty slots and a quest the table lacks
  // show no blank card.
  auto* cards = MYUI::ControlAs<MYUI::ListBoxAdv>(list);
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->Items.size(), 2u);
  // The popup stays open here, so the cards must follow a new list without the stage being entered
  // again. Both quests take a slot, but 999 gets no card.
  Handle(SubId::kFetchQuestsResponse, {Quest(101, 2), Quest(999, 1)}, {});
  Frames(1);
  ASSERT_EQ(cards->Items.size(), 1u) << "quest 999 has no table row";
  EXPECT_EQ(cards->Items[0]->UserValue, 101);
  // The update notice reaches the open popup as well, now with 101 at its target of 3.
  Handle(SubId::kQuestUpdateNotify, {Quest(101, 3)}, {});
  Frames(1);
  ASSERT_TRUE(Press("btnBack"));
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kMainPage);
  EXPECT_EQ(MYUI::FindVisibleControl("ListBoxAdv1"), nullptr) << "the popup goes with the stage";
}

}  // namespace
