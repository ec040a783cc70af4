// Mode selection through its real layout, art, touches and messages.
#include <gtest/gtest.h>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/subs_418_450.h"
#include "platform/utf8.h"
#include "screens/main_page/new_flag_manager.h"
#include "screens/song_select/select_mode.h"
#include "screens/song_select/select_mode_stage.h"
#include "support/gl_fixture.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using GamePlay::SelectModeStage;
namespace StageId = GamePlay::StageId;

// Starts with mode selection already entered and drawn, and with the records of that entry
// cleared, so a test sees only the sounds and requests it causes itself.
class SelectModeTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kSelectSong, StageId::kPaPaSelectSong, StageId::kShortFloorMode})
      AddStage(id);
    stage = AddRealStage<SelectModeStage>();
    // A level 1 player below the entry level of 5 finds the PaPa card locked, which the unlock
    // tests rely on. Tests that need the card open raise the level or set the server's flag.
    links.level = 1;
    GamePlay::GameConfig::GetInstance()->info.PaPaModeEnterLevel = 5;
    game->ChangeStage(SelectModeStage::kStageId);
    Frames(1);
    ClearRecords();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::GameConfig::GetInstance()->info.SetStartValues();
      // The markers live in a singleton, so a marker left at new would show up on the cards of the
      // next test.
      for (int m = 0; m < GamePlay::NewFlagManager::kMarkerCount; ++m) GamePlay::NewFlagManager::GetInstance()->SetMarkerForTesting(m, GamePlay::NewFlagManager::kNone);
    }
    lbtest::SongScreensTest::TearDown();
  }
  SelectModeUIImpl* Screen() { return stage->GetWindow(); }
  // The stage's frame step with the frame's time, then a drawn frame.
  void StageFrame(int ms) {
    // The stage is stepped by hand with a chosen time, which lets a test advance timers by exact
    // amounts.
    stage->Update(ms);
    GameFrame();
  }
  // Code 0 grants the unlock, and other codes are refusals that pick which alert appears.
  MessageRecord UnlockAnswer(uint16_t code) {
    SelectModeQueryResponse answer;
    answer.result = code;
    return SubMessage(421, answer);
  }

  SelectModeStage* stage = nullptr;
};

TEST_F(SelectModeTest, TheTextScrollsAcrossInThirtySeconds) {
  MYUI::Label* text = Screen()->ShowText;
  const struct {
    int step;  // ms added this frame
    int32_t x;
  } frames[] = {{0, 900}, {15000, 0}, {14999, -899}, {1, -899}, {10, 899}};
  // The text moves 1800 units in 30000 ms, from 900 to the left: at 15000 ms it is at 900 - 900 =
  // 0, and at 29999 ms at -899.94, cut to -899. Reaching 30000 resets the time but leaves the text
  // for that frame, and 10 ms later 900 - 0.6 is cut to 899.
  for (const auto& f : frames) {
    stage->Update(f.step);
    EXPECT_EQ(text->Position.x, f.x) << "after " << Screen()->ScrollTime() << " ms";
  }
  EXPECT_EQ(Screen()->ScrollTime(), 10) << "the frame at 30000 restarts the loop without moving the text";
  EXPECT_EQ(text->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(1201));
  // The whole line fits its strip's label, so it leaves the screen whole
  // before the loop brings it back.
  EXPECT_LE(TextUtil::GetInstance()->MeasureText(text, WStringToUtf8(text->Text).c_str()), text->CurrentSize.width);
  // Brings the loop to 10000 ms, where the text stands at 900 - 600 = 300, well inside the screen
  // for the picture.
  stage->Update(9990);
  Frames(2);
  SaveScreen("select_mode_ticker");
}

TEST_F(SelectModeTest, AChoiceEntersItsModeAfterTheDelayAndRefusesASecond) {
  ASSERT_TRUE(Press("ModeFace1")) << "a child of the 5-key card";
  EXPECT_EQ(Screen()->PendingMode(), 1);
  EXPECT_TRUE(Screen()->PanelRect1->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{5}));
  // Drops the first choice's sound, so that the refusal's sound 13 is the only one left to
  // compare.
  ClearRecords();
  ASSERT_TRUE(Press("ModeFace2"));
  EXPECT_EQ(Sounds(), (std::vector<int>{13})) << "one choice at a time";
  EXPECT_FALSE(Screen()->PanelRect2->Visible);
  EXPECT_EQ(Screen()->PendingMode(), 1);

  // Set to another mode than the one chosen, so the 1 found below must have been written by the
  // stage change.
  GamePlay::SongChart::GetInstance()->keyMode = 0;
  // Thirty steps of 30 ms make 900, and at exactly 900 the choice still waits. The next step
  // brings it to 930 and the stage changes.
  for (int frame = 1; frame <= 30; ++frame) {
    stage->Update(30);
    ASSERT_EQ(game->GetCurrentStageId(), StageId::kSelectMode) << "frame " << frame;
  }
  EXPECT_EQ(Screen()->PendingTime(), 900);
  stage->Update(30);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong) << "the 31st frame";
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 1);
  EXPECT_EQ(links.songSelectionKind, GamePlay::kGameKeyMode);
  EXPECT_FALSE(Screen()->Visible);
  EXPECT_EQ(Screen()->PendingMode(), -1);
}

TEST_F(SelectModeTest, ModesLeadToTheirStagesAndTheEmptyCardNowhere) {
  const struct {
    const char* touched;
    int stage;
  } cases[] = {
      {"ModeFace0", StageId::kSelectSong},  {"PanelMode2", StageId::kSelectSong},
      {"ModeFace4", StageId::kShortFloorMode}, {"ModeFace5", StageId::kSelectMode},
      {"PanelMode5", StageId::kSelectMode},
  };
  for (const auto& c : cases) {
    // Each case begins with a fresh entry, because the one before it has usually left for another
    // stage.
    game->ChangeStage(SelectModeStage::kStageId);
    Frames(1);
    ASSERT_TRUE(Press(c.touched)) << c.touched;
    // 40 steps of 30 ms are 1200 ms, past the 900 ms delay. For the empty card this shows that no
    // late change comes either.
    for (int i = 0; i < 40; ++i) stage->Update(30);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.touched;
  }
}

TEST_F(SelectModeTest, ThePaPaCardIsLockedBelowItsLevelUntilUnlocked) {
  const struct {
    int32_t level;
    bool serverFlag;
    // The entry level itself is enough: 4 is locked, 5 is open. The last case shows that the
    // server's flag opens the card even at level 1.
    bool locked;
  } cases[] = {{4, false, true}, {5, false, false}, {9, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    links.level = c.level;
    GivePlayerSongs({.modeUnlocked = c.serverFlag});
    game->ChangeStage(SelectModeStage::kStageId);
    Frames(1);
    EXPECT_EQ(Screen()->Panel1Lock3->Visible, c.locked) << c.level;
    ClearRecords();
    ASSERT_TRUE(Press(c.locked ? "LockIcon3" : "ModeFace3")) << c.level;
    // The first case leaves the unlock panel open, so the second also checks that entering the
    // stage again closes it.
    EXPECT_EQ(Screen()->PanelUnLock->Visible, c.locked) << c.level;
    EXPECT_EQ(Screen()->PendingMode(), c.locked ? -1 : 3) << c.level;
    EXPECT_EQ(Sounds(), (std::vector<int>{c.locked ? 2 : 5})) << c.level;
    if (!c.locked) {
      // 31 steps of 30 ms are the fewest that pass the delay: 930 against 900.
      for (int i = 0; i < 31; ++i) stage->Update(30);
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong) << c.level;
    }
  }
}

TEST_F(SelectModeTest, TheUnlockPanelAsksOnceAndAnswersByCode) {
  // The price is set before the panel opens, since the panel's text is put together from it.
  GamePlay::GameConfig::GetInstance()->info.LockCoinPapaMode = 1500;
  ASSERT_TRUE(Press("PanelMode3"));
  ASSERT_TRUE(Screen()->PanelUnLock->Visible);
  EXPECT_EQ(Screen()->Label5->Text, L"Unlock for 1500 gold");
  EXPECT_FALSE(Screen()->Label9->Visible);
  EXPECT_EQ(Screen()->btnReceiveEnergy->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(180));
  // Pressed twice before any answer, yet only one request may leave, because each one is a
  // purchase. An answer, even a refusal, allows the next.
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{300, 420}})) << "every 420 buys: one until the answer";
  EXPECT_NE(RequestSerials()[0], 0u) << "its serial: the server answers it once";
  EXPECT_TRUE(IsLoadingShown());

  // This refusal gets its own alert about the missing gold, whereas 1160 below falls back to the
  // general error text in a plain box whose id is 0.
  Deliver(UnlockAnswer(1008));
  // Declined: confirming opens the top bar's exchange over the screen.
  EXPECT_EQ(AnswerAlert(0), SelectModeStage::kNoGoldAlertId);
  Frames(1);  // the wait box's blocker goes with the frame after the answer
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  EXPECT_EQ(Requests().size(), 2u) << "asked again after the answer";
  Deliver(UnlockAnswer(1160));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(1160) + " <OK>");
  EXPECT_EQ(AnswerAlert(1), 0) << "a plain message box";
  EXPECT_FALSE(GamePlay::MessageManager::GetInstance()->IsModeUnlocked());

  Frames(1);
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  EXPECT_EQ(Requests().size(), 3u);
  Deliver(UnlockAnswer(0));
  // The mode counts as unlocked as soon as the answer arrives, while the panel and the lock icon
  // wait for the alert to be confirmed.
  EXPECT_TRUE(GamePlay::MessageManager::GetInstance()->IsModeUnlocked());
  EXPECT_TRUE(Screen()->PanelUnLock->Visible) << "open until the alert is confirmed";
  EXPECT_EQ(AnswerAlert(1), SelectModeStage::kUnlockedAlertId);
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_FALSE(Screen()->PanelUnLock->Visible);
  EXPECT_FALSE(Screen()->Panel1Lock3->Visible) << "the lock goes with the panel";
  Frames(1);
  ASSERT_TRUE(Press("ModeFace3"));
  EXPECT_EQ(Screen()->PendingMode(), 3);
  SaveScreen("select_mode_unlocked");

  // Another stage's answer and an unlock text of the wrong shape.
  game->ChangeStage(StageId::kMainPage);
  // The count is taken after leaving, so an alert raised by the late answer would show as a
  // difference.
  const size_t shown = alerts.shown.size();
  Deliver(UnlockAnswer(0));
  EXPECT_EQ(alerts.shown.size(), shown) << "answered only while stage 4 is current";
}

// Puts conversion marks into the price text of row 766. Handed to a printf-style call, %s would
// read an argument that is not there and %n would write to memory, so the text has to reach the
// label unchanged.
TEST_F(SelectModeTest, TheUnlockPriceTextIsNeverAFormat) {
  for (const char* text : {"Pay %s now", "%d and %d", "%n%n"}) {
    SetTableRows("vireo_txt_client", {{"766", text}});
    // The panel is opened anew for each text, as that is when the label is filled from the table.
    Screen()->ShowUnlockPanel(true);
    Frames(1);
    EXPECT_EQ(Screen()->Label5->Text, Utf8ToWString(text)) << text;
  }
  ASSERT_TRUE(Press("Button5"));
  EXPECT_FALSE(Screen()->PanelUnLock->Visible);
}

TEST_F(SelectModeTest, MarkersFollowTheirKindsAndAChoiceMarksThemSeen) {
  // Marker 0 stands for the hidden songs of the player's file.
  auto* markers = GamePlay::NewFlagManager::GetInstance();
  ASSERT_TRUE(GamePlay::GameConfig::GetInstance()->AddHiddenSong(3));
  markers->SetMarkerForTesting(1, GamePlay::NewFlagManager::kNew);
  // Leaving and coming back makes the stage read the markers again, as they were changed while it
  // was already showing.
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(SelectModeStage::kStageId);
  MYUI::Button* shown[] = {Screen()->ModeNew0, Screen()->ModeNew1, Screen()->ModeNew2, Screen()->ModeNew3,
                           Screen()->ModeNew4, Screen()->Button1};
  // The hidden song marks modes 0 to 2 through marker 0, and marker 1 belongs to mode 3, so four
  // badges show and the last two do not.
  const bool expected[] = {true, true, true, true, false, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i]->Visible, expected[i]) << "mode " << i;
  // Level 9 unlocks the PaPa card. Otherwise the press would open the unlock panel, and no choice
  // would be made to mark the badge as seen.
  links.level = 9;
  Frames(1);
  ASSERT_TRUE(Press("ModeFace3"));
  EXPECT_FALSE(markers->IsNew(1)) << "seen";
  EXPECT_FALSE(Screen()->ModeNew3->Visible);
  EXPECT_TRUE(Screen()->ModeNew0->Visible) << "the key modes' marker is not the PaPa one";
}

TEST_F(SelectModeTest, BackAndBecomingActive) {
  ASSERT_TRUE(Press("ModeFace0"));
  // Becoming active again resets the screen, so the choice made just before must not change the
  // stage later.
  stage->OnAppActive();  // what the shell does while stage 4 is current
  Frames(1);
  EXPECT_EQ(Screen()->PendingMode(), -1) << "a pending choice is dropped";
  EXPECT_FALSE(Screen()->PanelRect0->Visible);
  ClearRecords();
  ASSERT_TRUE(Press("btnBack"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
}

TEST_F(SelectModeTest, Picture) {
  GamePlay::NewFlagManager::GetInstance()->SetMarkerForTesting(2, GamePlay::NewFlagManager::kNew);
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(SelectModeStage::kStageId);
  Frames(2);
  SaveScreen("select_mode_plain");
  ASSERT_TRUE(Press("ModeFace1"));
  // Four steps of 100 ms stay well under the 900 ms delay, so the picture shows the chosen card's
  // frame before the stage changes.
  for (int i = 0; i < 4; ++i) StageFrame(100);
  ASSERT_EQ(game->GetCurrentStageId(), SelectModeStage::kStageId);
  // The flat inside of the card is compared closely, within 6, while the border is allowed 40.
  EXPECT_TRUE(lbtest::Near(PixelAt(40, 300), 0x161b22, 6)) << "inside the 4-key card";
  EXPECT_TRUE(lbtest::Near(PixelAt(21, 250), 0x3fc1ff, 40)) << "its border";
  SaveScreen("select_mode");
}

}  // namespace
