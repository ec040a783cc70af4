// The main page's popups take turns through the popup queue.
#include "screens/popup_queue.h"

#include <gtest/gtest.h>

#include "core/stage_id.h"
#include "fakes/fake_popup_owner.h"
#include "fakes/recording_game.h"

namespace {

namespace StageId = GamePlay::StageId;
using lbtest::FakePopupOwner;
using Shown = std::vector<std::string>;

// Drives the popup queue with fake owners that write their names into shown when asked to show.
// The second argument of each owner is its priority, and the lowest number goes first.
class PopupQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.SetFrameSteps(&steps);
    game.SetServices(&services);
    for (int id : {StageId::kMainPage, StageId::kMap}) game.AddStage(new lbtest::RecordingStage(&game, id, log));
    // The queue is a singleton holding plain pointers to owners that live in this fixture, so it
    // is emptied before a test and again before those owners are destroyed.
    queue->ResetForTesting();
  }
  void TearDown() override { queue->ResetForTesting(); }
  // What the main page's entry does.
  void EnterMainPage() {
    game.ChangeStage(StageId::kMainPage);
    queue->ShowNext();
  }
  void Frame() { queue->Update(16); }

  // Members are built in declaration order: log must precede the steps and services that receive
  // it, and shown must precede the owners.
  lbtest::CallLog log;
  lbtest::RecordingSteps steps{log};
  lbtest::RecordingServices services{log};
  GamePlay::Game game;
  PopupQueue* queue = PopupQueue::GetInstance();
  Shown shown;
  FakePopupOwner rewards{"rewards", 0, shown}, notices{"notices", 1, shown}, wheel{"wheel", 2, shown},
      lastWeek{"lastWeek", 3, shown};
};

TEST_F(PopupQueueTest, FourPopupsShowInPriorityOrderOneFrameApart) {
  // The owners are added out of order and the wheel twice, so the result can come only from
  // priority and the duplicate check.
  for (IMutex* p : std::initializer_list<IMutex*>{&lastWeek, &wheel, &rewards, &notices, &wheel}) queue->Add(p);
  EXPECT_EQ(queue->Entries().size(), 4u) << "adding twice keeps one";
  EXPECT_TRUE(shown.empty()) << "adding shows nothing";
  EnterMainPage();
  EXPECT_EQ(shown, (Shown{"rewards"}));
  rewards.Close();
  EXPECT_EQ(shown, (Shown{"rewards"})) << "the next one waits for the next frame";
  Frame();
  EXPECT_EQ(shown, (Shown{"rewards", "notices"}));
  // With notices still open a frame shows nothing, because only a closing popup requests the next
  // turn.
  Frame();
  EXPECT_EQ(shown.size(), 2u);
  notices.Close();
  Frame();
  wheel.Close();
  Frame();
  lastWeek.Close();
  Frame();
  EXPECT_EQ(shown, (Shown{"rewards", "notices", "wheel", "lastWeek"}));
  EXPECT_TRUE(queue->Entries().empty());
}

TEST_F(PopupQueueTest, ATurnDuringAnotherStageWaitsForTheMainPage) {
  queue->Add(&rewards);
  queue->Add(&notices);
  EnterMainPage();
  game.ChangeStage(StageId::kMap);
  rewards.Close();
  Frame();
  EXPECT_EQ(shown, (Shown{"rewards"})) << "not on the map";
  // The frame on the map used up the request without showing anything. Notices stays in front, so
  // the next entry to the main page brings it up.
  EXPECT_FALSE(queue->IsShowNextPending());
  EnterMainPage();
  EXPECT_EQ(shown, (Shown{"rewards", "notices"}));
  EnterMainPage();
  EXPECT_EQ(shown, (Shown{"rewards", "notices", "notices"})) << "a re-entry asks the front popup again";
}

// An owner pops its own entry only: the wheel opened by hand while the
// login rewards wait must not drop them.
TEST_F(PopupQueueTest, PopRemovesTheCallersEntryOnly) {
  queue->Add(&rewards);
  queue->Add(&lastWeek);
  EnterMainPage();
  wheel.Close();  // opened outside the queue
  EXPECT_EQ(queue->Entries().size(), 2u);
  // Closing the wheel removes nothing but still requests a turn, so the next frame asks rewards,
  // still in front, a second time.
  EXPECT_TRUE(queue->IsShowNextPending());
  Frame();
  EXPECT_EQ(shown, (Shown{"rewards", "rewards"}));
  lastWeek.Close();  // not in front: leaves, nothing new shows
  EXPECT_FALSE(queue->IsShowNextPending());
  EXPECT_EQ(queue->Entries(), (std::vector<IMutex*>{&rewards}));
  queue->PopFront(&rewards);
  queue->PopFront(&rewards);  // an empty queue: only the next frame's check
  Frame();
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
