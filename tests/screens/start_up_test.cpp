// The start-up stage's wait, update check and alerts, with the table
// reader's check marked done and the settings fetch left pending.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "platform/services.h"
#include "screens/login/zr_logo.h"
#include "support/scoped_state.h"
#include "support/screen_test.h"

namespace {

using GamePlay::GameConfig;
using GamePlay::ZRLogo;
namespace StageId = GamePlay::StageId;

// Drives the start-up stage by hand: a test enters it, feeds it 16 ms updates, and then reads the
// current stage, the pending native alerts and the recorded shell calls. The logo pointer is
// shared with the game's stage list, and the config, download, reachability and alert state is
// process-wide, so TearDown puts it back. A test that wants other update settings writes them into
// GameConfig first, then calls FreshLogo, enters the stage and runs its updates. Alert answers go
// through the event manager, as they would outside a test.
class StartUpTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the game.
    if (IsSkipped()) return;
    ASSERT_TRUE(GameConfig::GetInstance()->LoadAll());  // HttpURL to fetch from
    for (int id : {StageId::kLogin, StageId::kMainPage, StageId::kGame, StageId::kPaPaGame}) AddStage(id);
    logo = new ZRLogo(game.get());
    game->AddStage(logo);
    GamePlay::TableReader::GetInstance()->MarkUpdateCheckedForTesting();
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    SetReachabilityForTesting(1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      SetReachabilityForTesting(-1);
      NativeAlert::ResetForTesting();
      // The tests overwrite the IOSUpdate fields of the shared config, so it is loaded again to
      // keep those values from reaching later tests.
      GameConfig::GetInstance()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  // The alert id is set before the event is posted, because the handler tells by it whose answer
  // this is. Running Update here lets callers assert at once: an answer that was taken leaves
  // currentAlertId at 0, while one nobody took leaves the id standing.
  void Answer(int alertId, int eventId) {
    game->currentAlertId = alertId;
    EventManager::GetInstance()->PostEvent(eventId);
    EventManager::GetInstance()->Update();
  }
  // Updates with 16 ms frames while stage 13 stays, at most `limit`.
  int UpdatesUntilLeft(int limit) {
    int n = 0;
    // The limit ends the loop in cases where the stage stays, as it does behind an unanswered
    // prompt. The count includes the update that left, and it is 0 if another stage is already
    // current.
    while (game->GetCurrentStageId() == StageId::kStartUpLogo && n < limit) {
      logo->Update(16);
      ++n;
    }
    return n;
  }
  // A fresh start-up stage (its check and its leave are set once for the
  // object's life).
  void FreshLogo() {
    auto& stages = game->stages;
    // The list entry goes before the object, so the game never holds a dangling pointer. The logo
    // has to be in the list, since erasing end() is undefined, and callers do this only while the
    // start-up stage is not the current one.
    stages.erase(std::find(stages.begin(), stages.end(), logo));
    delete logo;
    logo = new ZRLogo(game.get());
    game->AddStage(logo);
  }
  ZRLogo* logo = nullptr;
};

TEST_F(StartUpTest, TheCheckRunsOnTheFirstUpdatePastThreeSeconds) {
  game->ChangeStage(StageId::kStartUpLogo);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"PlayStartMovie"}));
  EXPECT_TRUE(logo->IsPending()) << "the settings fetch was queued";
  // Not counted: the first update; then 188 x 16 = 3,008 > 3,000.
  EXPECT_EQ(UpdatesUntilLeft(400), 189);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLogin);
  EXPECT_TRUE(game->logoDone);
  EXPECT_EQ(shell.calls.back(), "StopStartMovie");
  size_t loginWindows = 0;
  // Adds 1 for each child named "Login", so a window built twice shows up as 2 where a plain
  // search would still succeed.
  for (MYUI::Control* w : manager_->Children) loginWindows += w->name == "Login";
  EXPECT_EQ(loginWindows, 1u) << "the login screen was built in advance, once";
  // The same stage object is entered a second time, where building the login screen again would
  // raise the count to 2.
  game->ChangeStage(StageId::kStartUpLogo);
  UpdatesUntilLeft(400);
  loginWindows = 0;
  for (MYUI::Control* w : manager_->Children) loginWindows += w->name == "Login";
  EXPECT_EQ(loginWindows, 1u);
}

// IOSUpdateType against the client version 1.0.11.3 (10110003).
TEST_F(StartUpTest, TheUpdateCheck) {
  struct Case {
    int type;
    const char* version;
    bool prompt;  // the prompt (alert 32) is shown instead of leaving
  } cases[] = {{0, "9.0.0.0", false}, {1, "1.0.11.3", false}, {1, "1.0.11.4", true},
               {2, "1.0.11.3", false}, {2, "1.0.12.0", true},  {7, "9.0.0.0", false}};
  for (const Case& c : cases) {
    GameConfig::GetInstance()->info.IOSUpdateType = c.type;
    GameConfig::GetInstance()->info.IOSUpdateVersion = c.version;
    NativeAlert::ResetForTesting();
    FreshLogo();
    game->ChangeStage(StageId::kStartUpLogo);
    UpdatesUntilLeft(400);
    EXPECT_EQ(game->GetCurrentStageId(), c.prompt ? StageId::kStartUpLogo : StageId::kLogin) << c.type << " " << c.version;
    EXPECT_EQ(NativeAlert::PendingCount(), c.prompt ? 1u : 0u) << c.type << " " << c.version;
    // With a prompt up, these are 100 more frames in which a second one could appear. Without a
    // prompt the stage has already left and the loop ends at once.
    UpdatesUntilLeft(100);
    EXPECT_EQ(NativeAlert::PendingCount(), c.prompt ? 1u : 0u) << "the prompt is shown once";
    // Moves off the start-up stage, so that the next FreshLogo does not delete the stage the game
    // is in.
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(StartUpTest, PromptAnswers) {
  GameConfig::GetInstance()->info.IOSUpdateVersion = "1.0.12.0";
  GameConfig::GetInstance()->info.IOSUpdateURL = "https://127.0.0.1/update/";
  // Optional: later proceeds; update opens the page and proceeds.
  for (int answer : {GameEvent::kAlertCancelled, GameEvent::kAlertConfirmed}) {
    GameConfig::GetInstance()->info.IOSUpdateType = 1;
    FreshLogo();
    game->ChangeStage(StageId::kStartUpLogo);
    UpdatesUntilLeft(400);
    Answer(ZRLogo::kUpdatePromptAlert, answer);
    EXPECT_EQ(game->currentAlertId, 0);
    // One frame after the answer is enough to leave; the three seconds are not waited for again.
    logo->Update(16);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kLogin) << answer;
  }
  // Forced: the update button opens the page and shows the prompt again.
  NativeAlert::ResetForTesting();
  GameConfig::GetInstance()->info.IOSUpdateType = 2;
  FreshLogo();
  game->ChangeStage(StageId::kStartUpLogo);
  UpdatesUntilLeft(400);
  // The check gives one prompt and each confirmation one more, so 1 + 3 = 4 are counted; answering
  // does not lower PendingCount. The 50 updates give the stage time to leave wrongly.
  for (int i = 0; i < 3; ++i) {
    Answer(ZRLogo::kUpdatePromptAlert, GameEvent::kAlertConfirmed);
    UpdatesUntilLeft(50);
  }
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kStartUpLogo) << "never leaves";
  EXPECT_EQ(NativeAlert::PendingCount(), 4u) << "the first prompt and three again";
  Answer(ZRLogo::kUpdatePromptAlert, GameEvent::kAlertCancelled);
  logo->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kStartUpLogo) << "no later for a forced update";
}

TEST_F(StartUpTest, AlertsAnsweredInAnyStage) {
  // The start-up stage is in the list but never entered in this test, so its alert handling must
  // not depend on entry.
  game->ChangeStage(StageId::kMainPage);
  Answer(ZRLogo::kOutdatedAlert, GameEvent::kAlertConfirmed);
  EXPECT_EQ(game->currentAlertId, 0) << "alert 60 opens the update page";
  EXPECT_FALSE(game->exitRequested);
  Answer(ZRLogo::kFatalAlert, GameEvent::kAlertConfirmed);
  EXPECT_TRUE(game->exitRequested);
  EXPECT_EQ(game->exitStatus, 1);
  Answer(44, GameEvent::kAlertConfirmed);
  EXPECT_EQ(game->currentAlertId, 44) << "not ours";
}

TEST_F(StartUpTest, TheSettingsRefreshWaitsForPlayAndForAPendingFetch) {
  uint32_t now = 1000;
  // The lambda reads now by reference, so assigning to now moves the clock. Being declared later,
  // the clock is also destroyed before the variable it reads.
  lbtest::ScopedTimeSource clock([&now] { return now; });
  auto* downloads = GamePlay::DownloadManager::GetInstance();
  // Counts a running transfer together with the waiting ones, so a fetch that moves from the queue
  // into transfer does not change the sum.
  auto queued = [downloads] { return downloads->QueuedCount(2) + (downloads->IsBusy() ? 1 : 0); };
  game->ChangeStage(StageId::kMainPage);
  logo->PollGameConfig(16);  // the first call starts the clock
  const size_t before = queued();
  // The setting is in minutes and the clock in milliseconds: a setting of 5 would give 300,000.
  const uint32_t refresh = uint32_t(GameConfig::GetInstance()->GetCongfigRefreshDuration()) * 60000;
  for (int stage : {StageId::kGame, StageId::kPaPaGame}) {
    game->ChangeStage(stage);
    now = 1000 + refresh + 1;
    logo->PollGameConfig(16);
    EXPECT_EQ(queued(), before) << "not during play, stage " << stage;
  }
  // The clock has not moved since the play stages, so the refresh held back there is made up at
  // the first poll outside play.
  game->ChangeStage(StageId::kMainPage);
  logo->PollGameConfig(16);
  EXPECT_EQ(queued(), before + 1);
  EXPECT_TRUE(logo->IsPending());
  // Exactly 20,000 ms is still within the limit; the single millisecond added below takes the
  // fetch over it.
  now += 20000;
  logo->PollGameConfig(16);
  EXPECT_TRUE(logo->IsPending()) << "pending, 20 s";
  EXPECT_EQ(queued(), before + 1);
  now += 1;
  logo->PollGameConfig(16);
  EXPECT_FALSE(logo->IsPending()) << "a fetch silent for over 20 s counts as over";
}

}  // namespace
