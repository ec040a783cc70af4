// The tutorial screen and stage: the walk from the offer through the two
// pages into the tutorial game, the loading of the tutorial's own chart and
// music, the return after the game with the player's speed back, and the
// ways out of both tutorials.
#include <gtest/gtest.h>

#include <string>

#include "data/game_config.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "modes/learn/learn_stage.h"
#include "modes/learn/learn_ui.h"
#include "net/protocol/core_bodies.h"
#include "screens/loading/loading_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

namespace StageId = GamePlay::StageId;

// Fixture that runs the real LearnStage and LoadingStage; the other stages are added by id only,
// so a test can tell where a press led from GetCurrentStageId.
class LearnScreen : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base SetUp may skip the test, which returns from that call only, so the fixture has to
    // stop here itself. TearDown makes the same check.
    if (IsSkipped()) return;
    for (int id : {StageId::kGame, StageId::kMainPage, StageId::kPaPaSelectSong, StageId::kPaPaLoading}) AddStage(id);
    // learn_ is a plain pointer kept for Screen(); the game is given the stage and the fixture
    // never deletes it.
    learn_ = new GamePlay::LearnStage(game.get());
    game->AddStage(learn_);
    game->AddStage(new GamePlay::LoadingStage(game.get()));
    game->ChangeStage(StageId::kMainPage);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The stage is left by hand, and the pointer cleared, while the game and the fixture's
      // members still exist.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
    }
    lbtest::ScreenTest::TearDown();
  }
  std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  LearnUIImpl* Screen() { return learn_->GetWindow(); }
  // The login answer's mark that the PaPa mode is open whatever the level.
  static void UnlockPaPa(bool unlocked) {
    // Sets the mark by passing a whole login answer to the shared MessageManager. It outlasts the
    // call, so a test that sets it must also take it back.
    MessageRecord answer;
    answer.head.msgId = 102;
    answer.SetBody<LoginResponse>().flag10 = unlocked ? 1 : 0;
    GamePlay::MessageManager::GetInstance()->SetLoginResponse(answer);
  }
  // The step's texts of the first and second label, and what is shown.
  void ExpectStep(int step, int label1, int label2, bool pageShown) {
    // A fatal check in a helper ends only the helper; the calling test runs on after it.
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->step, step);
    EXPECT_EQ(Screen()->Label1->Text, Text(label1)) << step;
    // A label2 of 0 means the second label must be empty, not that text 0 is looked up.
    EXPECT_EQ(Screen()->Label2->Text, label2 ? Text(label2) : std::wstring()) << step;
    // The four buttons follow from the step: Start and Skip at the offer (1), Once More and Start
    // Game after the play (4), none of them on the pages (2 and 3).
    EXPECT_EQ(Screen()->btnStartLearn->Visible, step == 1) << step;
    EXPECT_EQ(Screen()->btnSkip->Visible, step == 1) << step;
    EXPECT_EQ(Screen()->btnOnceMore->Visible, step == 4) << step;
    EXPECT_EQ(Screen()->btnStartGame->Visible, step == 4) << step;
    EXPECT_EQ(Screen()->Label3->Visible, pageShown) << step;
    EXPECT_EQ(Screen()->btnGoNext->Visible, pageShown) << step;
  }

  GamePlay::LearnStage* learn_ = nullptr;
};

TEST_F(LearnScreen, FromTheOfferThroughThePagesToTheGameAndBackAfterIt) {
  // A speed other than the tutorial's 1, so that getting 3 back at step 4 proves it was kept since
  // this entry.
  game->playSpeed = 3;
  game->ChangeStage(StageId::kLearn);
  Frames(2);
  ExpectStep(1, 910, 911, false);
  EXPECT_EQ(Screen()->btnStartLearn->Text, Text(198));
  EXPECT_EQ(Screen()->btnSkip->Text, Text(197));
  // Entering sets this flag, and it is still set at the next entry, which therefore opens step 4
  // instead of the offer.
  EXPECT_TRUE(game->tutorialRunning);
  SaveScreen("learn_offer");
  ASSERT_TRUE(Press("btnStartLearn"));
  ExpectStep(2, 912, 0, true);
  EXPECT_EQ(Screen()->Label3->Text, Text(916));
  EXPECT_TRUE(Screen()->FindControlByName("Picture1")->Visible);
  EXPECT_FALSE(Screen()->FindControlByName("PicPaPa")->Visible);
  ASSERT_TRUE(Press("btnGoNext"));
  ExpectStep(3, 913, 0, true);
  EXPECT_EQ(Screen()->Label3->Text, Text(917));
  SaveScreen("learn_page2");
  ASSERT_TRUE(Press("btnGoNext"));

  // The tutorial game's loading: its own chart and music, then the play.
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayTutorial);
  EXPECT_EQ(links.songSelectionKind, 1);
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  // Both values are spoiled on purpose: the loading must put them back to 0 and false for the
  // tutorial's chart.
  chart->keyMode = 2;
  chart->mirror = true;
  game->currentStage->Update(16);
  EXPECT_EQ(chart->keyMode, 0);
  EXPECT_FALSE(chart->mirror);
  EXPECT_GT(chart->GetNoteCount(), 20);
  // This 16 is the sound's id; it has nothing to do with the 16 passed to Update.
  EXPECT_EQ(lbtest::HeardSounds().back(), 16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  // The first update loaded chart and music but stayed on the loading stage; with 16 + 84 = 100
  // passed in total, the game follows.
  game->currentStage->Update(84);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_TRUE(alerts.shown.empty());

  // Back from the game (which played at speed 1): the step after it.
  game->playSpeed = 1;
  game->ChangeStage(StageId::kLearn);
  Frames(1);
  ExpectStep(4, 914, 915, false);
  EXPECT_EQ(game->playSpeed, 3);
  // rfind with position 0 returns 0 only for a call that begins with the prefix, so no logged call
  // may start with StorePlaySpeed.
  for (const std::string& call : log) EXPECT_NE(call.rfind("StorePlaySpeed", 0), 0u) << "the settings keep the player's own";
  SaveScreen("learn_after_game");
  ASSERT_TRUE(Press("btnOnceMore"));
  ExpectStep(2, 912, 0, true);
  // Buttons of other steps change nothing.
  Screen()->step = 4;
  // The step was written from outside, so Refresh has to bring the buttons in line with it before
  // the press.
  Screen()->Refresh();
  Frames(1);
  ASSERT_TRUE(Press("btnStartGame"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_FALSE(game->tutorialRunning);
}

TEST_F(LearnScreen, ButtonsOfOtherStepsChangeNothingAndTextsAreSetOnce) {
  game->ChangeStage(StageId::kLearn);
  Frames(1);
  ASSERT_NE(Screen(), nullptr);
  // Calls the handler directly with a hand-made sender, since these buttons may be hidden and
  // Press is meant for what the player can reach.
  auto touch = [&](MYUI::Control* c) {
    MYUI::UIEventArgs args;
    args.Sender = c;
    Screen()->OnTouchUp(&args);
  };
  // Hidden or not pressable, but reached all the same: nothing moves.
  const struct {
    int step;
    MYUI::Control* button;
  } cases[] = {{1, Screen()->btnGoNext}, {2, Screen()->btnStartLearn}, {3, Screen()->btnStartLearn},
               {4, Screen()->btnGoNext}, {4, Screen()->btnStartLearn}, {1, Screen()->Label1}};
  // The step is set without a Refresh, so the handler has to judge by the step and not by what is
  // visible. The last pair sends a label, which is no button at all.
  for (const auto& c : cases) {
    Screen()->step = c.step;
    touch(c.button);
    EXPECT_EQ(Screen()->step, c.step) << c.button->name;
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kLearn) << c.button->name;
  }
  // A marker text: if the second entry set the texts again, it would be overwritten by text 197.
  Screen()->btnSkip->SetText(L"changed");
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(StageId::kLearn);
  Frames(1);
  EXPECT_EQ(Screen()->btnSkip->Text, L"changed") << "set on the first showing only";
}

TEST_F(LearnScreen, TheWaysOutOfBothTutorials) {
  struct Case {
    bool papa;
    int level;
    bool unlocked;
    const char* button;
    int stageAfter;
    bool runningAfter;
    bool lockedNotice;
  };
  // The key-mode tutorial always ends on the main page here. The PaPa one opens the song list if
  // the level reaches 5 or the login mark is set: level 1 with the mark and level 99 without it
  // both get through. Locked, Start Game stays on the screen with one notice, while Skip and Back
  // go to the main page without one, and the running flag stays set.
  const Case cases[] = {
      {false, 1, false, "btnSkip", StageId::kMainPage, false, false},
      {false, 1, false, "btnBack", StageId::kMainPage, false, false},
      {true, 1, false, "btnStartGame", StageId::kLearn, true, true},
      {true, 1, false, "btnBack", StageId::kMainPage, true, false},
      {true, 1, false, "btnSkip", StageId::kMainPage, true, false},
      {true, 1, true, "btnSkip", StageId::kPaPaSelectSong, false, false},
      {true, 99, false, "btnStartGame", StageId::kPaPaSelectSong, false, false},
  };
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  // The config is shared by the whole process, so the real level is kept and put back at the end.
  // The fixed 5 puts level 1 below and 99 above it, whatever the loaded config says.
  const int32_t enterLevel = config->info.PaPaModeEnterLevel;
  config->info.PaPaModeEnterLevel = 5;
  for (const Case& c : cases) {
    // Each case needs a fresh entry into the tutorial, and the locked Start Game case ends on that
    // very stage.
    game->ChangeStage(StageId::kMainPage);
    // Compared as a std::string because button is a char pointer, and == on two pointers would
    // compare addresses.
    game->tutorialRunning = c.button == std::string("btnStartGame");  // back after the game: step 4
    game->papaTutorial = c.papa;
    links.level = c.level;
    UnlockPaPa(c.unlocked);
    alerts.shown.clear();
    game->ChangeStage(StageId::kLearn);
    Frames(1);
    if (c.papa) {
      EXPECT_EQ(Screen()->Label1->Text, Text(c.button == std::string("btnStartGame") ? 924 : 920));
    }
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.papa << c.button << c.level;
    EXPECT_EQ(game->tutorialRunning, c.runningAfter) << c.papa << c.button << c.level;
    EXPECT_EQ(alerts.shown.size(), c.lockedNotice ? 1u : 0u) << c.papa << c.button << c.level;
  }
  UnlockPaPa(false);
  config->info.PaPaModeEnterLevel = enterLevel;
  game->papaTutorial = false;
}

TEST_F(LearnScreen, ThePaPaTutorialGameStartsOnItsOwnLoading) {
  game->papaTutorial = true;
  game->ChangeStage(StageId::kLearn);
  Frames(1);
  ASSERT_TRUE(Press("btnStartLearn"));
  // The pages show the PaPa field (its rings, the slide's orange one), not
  // the key mode's lanes.
  MYUI::Control* lanes = Screen()->FindControlByName("Picture1");
  MYUI::Control* field = Screen()->FindControlByName("PicPaPa");
  ASSERT_TRUE(lanes && field);
  EXPECT_FALSE(lanes->Visible);
  EXPECT_TRUE(field->Visible);
  SaveScreen("learn_papa_page1");
  // Counts orange pixels in a box 80 wide and 90 high, 7200 in all. Red is read from the top byte,
  // then green, then blue; the lowest byte is ignored. For example 0xFFA040FF gives 255, 160 and
  // 64 and counts.
  auto orange = [&] {
    int n = 0;
    for (int y = 230; y < 320; ++y)
      for (int x = 340; x < 420; ++x) {
        const uint32_t p = PixelAt(x, y);
        const int r = int(p >> 24), g = int((p >> 16) & 0xFF), b = int((p >> 8) & 0xFF);
        if (r > 200 && g > 120 && g < 200 && b < 90) ++n;
      }
    return n;
  };
  EXPECT_GT(orange(), 100) << "the slide's ring";
  ASSERT_TRUE(Press("btnGoNext"));
  EXPECT_EQ(Screen()->Label1->Text, Text(923));
  ASSERT_TRUE(Press("btnGoNext"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPaTutorial);
  // The key-mode tutorial sets kind 1 at the same point; the two must not be mixed up.
  EXPECT_EQ(links.songSelectionKind, 2);
  // Still set while the tutorial game loads, so that coming back opens the step after the game.
  EXPECT_TRUE(game->tutorialRunning);
  game->papaTutorial = false;
}

}  // namespace
