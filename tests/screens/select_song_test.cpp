// The song selection screen and stage through the shipped layout: entry,
// buttons, the type drop-down, search, the unlock panel, the stage's
// messages and alert answers, and the picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/score_calculator.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_349_390.h"
#include "screens/messages/player_messages_stage.h"
#include "screens/song_select/select_song_stage.h"
#include "screens/song_select/select_song_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/ui_manager.h"

namespace {

using GamePlay::SelectSongStage;
using GamePlay::SelectSongUIImpl;
using GamePlay::SongCatalog;
namespace StageId = GamePlay::StageId;

// The fixture runs a real SelectSongStage on the shipped layout, and registers the stages around
// it only so that stage changes have somewhere to go. A test normally calls EnterReady, presses
// controls by name or delivers server messages, and then reads the screen, the stage and the
// sounds, requests, alerts and log lines that the base fixture records. The chart, the message
// count, the pending message values and the game configuration are singletons or statics that
// outlive a test, so set-up and tear-down both put them back.
class SelectSongTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    // The first use makes the catalogue the loader of the song table, so it has to come before the
    // base set-up.
    SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    // A skip raised in the base returns only from the base function; without this test the lines
    // below would still run.
    if (IsSkipped()) return;
    for (int id : {StageId::kSelectMode, StageId::kMusicInfo, StageId::kShopping, StageId::kMsgBox, StageId::kFloorSum,
                   StageId::kLogin})
      AddStage(id);
    stage = AddRealStage<SelectSongStage>();
    chart()->keyMode = 0;
    chart()->difficulty = 0;
    SelectSongStage::messageCount = 0;
    // -1 stands for nothing pending. A value left here would be taken over by the next entry that
    // comes from the message stage.
    GamePlay::MsgBoxStage::pendingKeyMode = -1;
    GamePlay::MsgBoxStage::pendingDifficulty = -1;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // -1 is no song, so a choice made by one test does not reach the next.
      GamePlay::ShareChosenSong(-1);
      chart()->keyMode = 0;
      chart()->difficulty = 0;
      SelectSongStage::messageCount = 0;
      // The unlock panel test writes grades and prices into this shared record.
      GamePlay::GameConfig::GetInstance()->info.SetStartValues();
    }
    lbtest::SongScreensTest::TearDown();
  }
  static GamePlay::SongChart* chart() { return GamePlay::SongChart::GetInstance(); }
  SelectSongUIImpl* Screen() { return stage->GetWindow(); }
  // Entered and through its first frame, as the player finds it.
  void EnterReady() {
    // The order matters: the stage answers no button until its own Update has run once, and
    // ClearRecords comes last so that the sounds and requests of entering are not counted as the
    // test's.
    game->ChangeStage(SelectSongStage::kStageId);
    stage->Update(16);
    Frames(1);
    ClearRecords();
  }
  // Builds the server's answer to an unlock request. The key counts charts from 1 while
  // IsSongLevelLocked counts from 0, so key 2 opens what that method calls chart 1.
  MessageRecord UnlockAnswer(uint16_t code, uint16_t songId, uint8_t key) {
    BuySongLevelResponse a;
    a.result = code;
    a.songId = songId;
    a.levelKey = key;
    return SubMessage(360, a);
  }
  // The record holds a pointer to its row only while the list is built, and leaving empties the
  // list, so fetch the row anew instead of keeping it. The song must be in the table, as the
  // result of FindSong is used unchecked.
  MYUI::Control* catalogRow(int32_t songId) {
    return static_cast<MYUI::Control*>(SongCatalog::GetInstance()->FindSong(songId)->listItem);
  }
  // Ordered by difficulty 0, 1, 2. The current difficulty is the one whose button is disabled, so
  // difficulty 1 reads true, false, true.
  std::vector<bool> DifficultyEnabled() {
    return {Screen()->Button8->Enable, Screen()->Button7->Enable, Screen()->Button3->Enable};
  }

  SelectSongStage* stage = nullptr;
};

// [SECTION] screen

TEST_F(SelectSongTest, NothingAnswersBeforeTheFirstFrame) {
  game->ChangeStage(SelectSongStage::kStageId);
  // This draws the screen, so the button can be found and pressed, but it does not run the stage's
  // Update. That is why the first press has no effect and the second, after Update, opens the
  // shop.
  Frames(1);
  ASSERT_TRUE(Press("ButtonShop"));
  EXPECT_EQ(game->GetCurrentStageId(), SelectSongStage::kStageId);
  stage->Update(16);
  ASSERT_TRUE(Press("ButtonShop"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping);
}

// The speeds run from 1 to 4 and wrap. Starting at 3, the button gives 4 and a press on the mark
// itself gives 1.
TEST_F(SelectSongTest, SpeedCyclesAndIsStored) {
  game->playSpeed = 3;
  EnterReady();
  EXPECT_TRUE(Screen()->Picture3->Visible);
  ASSERT_TRUE(Press("Button6"));
  EXPECT_EQ(Screen()->GetSpeed(), 4);
  EXPECT_TRUE(Screen()->Picture4->Visible);
  EXPECT_FALSE(Screen()->Picture3->Visible);
  ASSERT_TRUE(Press("Picture4")) << "the mark cycles too";
  EXPECT_EQ(Screen()->GetSpeed(), 1);
  EXPECT_EQ(game->playSpeed, 1);
  // The whole entry is compared, so the wrapped speed must be stored exactly once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "StorePlaySpeed 1"), 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));
}

// The difficulty is set before entering because entry marks the button from the chart's value.
TEST_F(SelectSongTest, DifficultyButtonsMarkTheCurrentOneAndRebuildKeepingTheView) {
  chart()->difficulty = 1;
  EnterReady();
  EXPECT_EQ(DifficultyEnabled(), (std::vector<bool>{true, false, true}));
  const size_t rows = Screen()->RowIds().size();
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(chart()->difficulty, 2);
  EXPECT_EQ(DifficultyEnabled(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Sounds(), (std::vector<int>{7}));
  EXPECT_EQ(Screen()->RowIds().size(), rows) << "rebuilt";
  // The anchor is the song below the top row. The list is not scrolled here, so that is row 1, or
  // -1 when there are fewer than two rows.
  EXPECT_EQ(Screen()->AnchorSongId(), Screen()->RowIds().size() > 1 ? Screen()->RowIds()[1] : -1);
  ClearRecords();
  // The result is left unasserted, since the button is disabled by now; only the silence counts.
  Press("Button3");
  EXPECT_TRUE(Sounds().empty()) << "the current one is disabled";
}

TEST_F(SelectSongTest, MessageCountShowsOnItsBadge) {
  // Entry reads the static count, so it must be set before EnterReady.
  SelectSongStage::messageCount = 3;
  EnterReady();
  EXPECT_TRUE(Screen()->Label20->Visible);
  EXPECT_EQ(Screen()->Label20->Text, L"3");
  // A notice with its default count takes the badge and its backing away but leaves the message
  // button usable.
  MsgBoxCountNotify none;
  Deliver(Message(139, none));
  EXPECT_FALSE(Screen()->Label20->Visible);
  EXPECT_FALSE(Screen()->PictureMsgNumTips->Visible);
  EXPECT_TRUE(Screen()->ButtonMsgBox->Visible);
  EXPECT_EQ(Screen()->ButtonMsgBox->TouchMarginX, 50);

  // Counted while another stage is current, shown on the next entry.
  game->ChangeStage(StageId::kSelectMode);
  // The count is static, so the notice is kept although the song selection is not the current
  // stage.
  MsgBoxCountNotify two;
  two.count = 2;
  Deliver(Message(139, two));
  EXPECT_EQ(SelectSongStage::messageCount, 2);
  EnterReady();
  EXPECT_EQ(Screen()->Label20->Text, L"2");
  ASSERT_TRUE(Press("ButtonMsgBox"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMsgBox);
  // Opening the messages clears the count, so the next entry would show no badge.
  EXPECT_EQ(SelectSongStage::messageCount, 0);
}

TEST_F(SelectSongTest, TheDropDownFoldsAndOpensInTenFrames) {
  EnterReady();
  MYUI::Panel* panel = Screen()->Panel1;
  // PreferredSize holds the open height throughout, while CurrentSize is what moves from frame to
  // frame.
  const int32_t full = panel->PreferredSize.height;
  EXPECT_EQ(panel->CurrentSize.height, 0) << "folded on entry";
  ASSERT_TRUE(Press("btnSongType"));
  int frames = 0;
  // The limit of 20 ends the loop if the resizing never stops, and the check below then fails
  // instead of the test hanging.
  while (panel->ResizeActive && frames < 20) {
    GameFrame();
    ++frames;
  }
  EXPECT_LE(frames, 10);
  // The panel grows by a whole tenth each frame and the remainder is dropped: a height of 365
  // would grow by 36 and stop at 360.
  EXPECT_EQ(panel->CurrentSize.height, full / 10 * 10);
  EXPECT_EQ(Screen()->MarkedType(), 0);
  EXPECT_EQ(MYUI::FindBackControl(), Screen()->btnSongType) << "the back key folds the open list first";
  ASSERT_TRUE(Press("btnSongType"));
  // Checked before any folding frame runs: the back key changes its target on the press, not when
  // the panel has closed.
  EXPECT_EQ(MYUI::FindBackControl(), Screen()->Button1) << "folding: the back key goes back";
  // Ten steps fold the panel; two more frames show that it stays at zero.
  for (int i = 0; i < 12; ++i) GameFrame();
  EXPECT_EQ(panel->CurrentSize.height, 0);
}

TEST_F(SelectSongTest, ATypeItemNamesTheTypeFoldsAndFilters) {
  EnterReady();
  ASSERT_TRUE(Press("btnSongType"));
  // The list must be fully open before the tap, because the item's place on the screen is read
  // only once.
  for (int i = 0; i < 12; ++i) GameFrame();
  ClearRecords();
  MYUI::ListBoxAdv* types = Screen()->ListBoxAdv1;
  ASSERT_EQ(types->Items.size(), 12u);
  // In an item Picture1 takes the tap and Picture2 is the mark of the chosen type.
  MYUI::Control* second = types->Items[1]->FindControlByName("Picture1");
  const MYUI::Point at = MYUI::ScreenCentreOf(second);
  Tap(at.x, at.y);
  EXPECT_EQ(Screen()->btnSongType->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(1451));
  EXPECT_EQ(stage->GetSongType(), 1);
  EXPECT_EQ(Screen()->MarkedType(), 1);
  EXPECT_TRUE(types->Items[1]->FindControlByName("Picture2")->Visible);
  EXPECT_FALSE(types->Items[0]->FindControlByName("Picture2")->Visible);
  EXPECT_FALSE(Screen()->Panel1->ResizeGrow) << "folding";
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  // A second entry starts folded with item 0 marked until the stage marks
  // its own type, the search empty and the unlock panel closed.
  Screen()->EditBoxSearch->SetText(L"Night");
  // The search text and the open panel are left behind on purpose, so that the second entry has
  // something to reset.
  Screen()->ShowUnlockPanel(true);
  game->ChangeStage(StageId::kSelectMode);
  EnterReady();
  EXPECT_EQ(Screen()->EditBoxSearch->Text, L"");
  EXPECT_EQ(Screen()->EditBoxSearch->HintText, GamePlay::GameConfig::GetInstance()->GetTableTextW(1690));
  EXPECT_FALSE(Screen()->Panel2->Visible);
  EXPECT_EQ(Screen()->Panel1->CurrentSize.height, 0);
  EXPECT_EQ(Screen()->MarkedType(), 1) << "the stage's type";
  EXPECT_TRUE(Screen()->ListBoxAdv1->Items[1]->FindControlByName("Picture2")->Visible);
  EXPECT_FALSE(Screen()->ListBoxAdv1->Items[0]->FindControlByName("Picture2")->Visible);
}

TEST_F(SelectSongTest, SearchAndTheEndOfInput) {
  EnterReady();
  const size_t all = stage->RowSongs().size();
  // More than two songs are needed for the single hit below to prove that the search filters.
  ASSERT_GT(all, 2u);
  Screen()->EditBoxSearch->SetText(L"Night");
  ASSERT_TRUE(Press("ButtonSearch"));
  ASSERT_EQ(stage->RowSongs().size(), 1u);
  EXPECT_EQ(stage->RowSongs()[0]->name, "Night Lanes");
  Screen()->EditBoxSearch->SetText(L"");
  // The hint is emptied by hand so that only the end-of-input handler can have put it back.
  Screen()->EditBoxSearch->SetHintText(L"");
  MYUI::UIEventArgs end = MYUI::SenderRecord(Screen()->EditBoxSearch);
  Screen()->EditBoxSearch->SendEvent(MYUI::UIEvent::kInputEnd, &end);
  EXPECT_EQ(Screen()->EditBoxSearch->HintText, GamePlay::GameConfig::GetInstance()->GetTableTextW(1690));
  // Ending the input with an empty text lists every song of the type again, without a press on the
  // search button.
  EXPECT_EQ(stage->RowSongs().size(), all);
  auto* emptyLine = MYUI::ControlAs<MYUI::Label>(Screen()->FindControlByName("lblEmptyList"));
  ASSERT_NE(emptyLine, nullptr);
  EXPECT_FALSE(emptyLine->Visible) << "songs listed";
  // A text that is no valid UTF-8 as typed is only a text.
  Screen()->EditBoxSearch->SetText(std::wstring(L"%s\xDC80"));
  // The text holds a format mark and a lone low surrogate, which has no UTF-8 form. It must be
  // neither expanded nor refused, and simply match no song.
  ASSERT_TRUE(Press("ButtonSearch"));
  EXPECT_TRUE(stage->RowSongs().empty());
  // The empty list says why in one line instead of a blank box.
  Frames(2);
  EXPECT_TRUE(emptyLine->Visible);
  EXPECT_EQ(emptyLine->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kSongListEmpty));
  EXPECT_TRUE(DrawnApart(Screen(), {"lblEmptyList", "btnSongType"}));
  SaveScreen("song_select_empty");
}

TEST_F(SelectSongTest, UnlockPanelLinesAndGradeLetters) {
  auto& info = GamePlay::GameConfig::GetInstance()->info;
  // The grades are numbers from 1 for D to 7 for SSS, so 5 shows as S. Each pair of fields is the
  // grade needed on the lower difficulty and the price of opening the higher one at once.
  info.LockEasyToNormal = 5;
  info.LockCoinEasyToNormal = 300;
  info.LockNormalToHard = 7;
  info.LockCoinNormalToHard = 600;
  EnterReady();
  // The panel describes the chart's current difficulty and names the one below it, so normal asks
  // for a grade on Easy.
  chart()->difficulty = 1;
  Screen()->ShowUnlockPanel(true);
  EXPECT_EQ(Screen()->Label4->Text, L"On Easy, reach grade S to open it");
  EXPECT_EQ(Screen()->Label5->Text, L"Unlock now for 300 gold");
  chart()->difficulty = 2;
  Screen()->FillUnlockPanel();
  EXPECT_EQ(Screen()->Label4->Text, L"On Normal, reach grade SSS to open it");
  EXPECT_EQ(Screen()->Label5->Text, L"Unlock now for 600 gold");
  EXPECT_FALSE(Screen()->Label9->Visible);

  // Table texts of another shape show as written, cut to 255 bytes whole.
  info.LockCoinNormalToHard = 1000000;
  // Filled in, the second text is 7 digits, 247 letters and a two-byte character, 256 bytes in
  // all. A plain cut at 255 would split that character, so it is dropped and 254 bytes remain.
  SetTableRows("vireo_txt_client", {{"177", "%d then %s"}, {"178", "%d" + std::string(247, 'a') + "\xC3\xA9"}});
  Screen()->FillUnlockPanel();
  EXPECT_EQ(Screen()->Label4->Text, L"%d then %s");
  EXPECT_EQ(WStringToUtf8(Screen()->Label5->Text), "1000000" + std::string(247, 'a'))
      << "256 bytes: the last character goes whole";

  // Outside 1 to 7 the result is an empty string and not null, so callers can print it directly.
  for (int32_t g : {0, 8, -1}) EXPECT_STREQ(GamePlay::GradeLetter(g), "") << g;
  EXPECT_STREQ(GamePlay::GradeLetter(1), "D");
  EXPECT_STREQ(GamePlay::GradeLetter(7), "SSS");
}

// [SECTION] stage

TEST_F(SelectSongTest, TheMessageStageHandsOverItsChart) {
  chart()->keyMode = 0;
  chart()->difficulty = 1;
  // Only the key mode is pending; the difficulty stays at -1, so the chart must keep its own value
  // of 1.
  GamePlay::MsgBoxStage::pendingKeyMode = 2;
  game->ChangeStage(StageId::kSelectMode);
  EnterReady();
  EXPECT_EQ(chart()->keyMode, 0) << "only from the message stage";
  // The entry from the mode selection left the pending value alone, so it is still there to be
  // taken when the stage before is the message stage.
  game->ChangeStage(StageId::kMsgBox);
  EnterReady();
  EXPECT_EQ(chart()->keyMode, 2);
  EXPECT_EQ(chart()->difficulty, 1);
  EXPECT_EQ(GamePlay::MsgBoxStage::pendingKeyMode, -1);
  EXPECT_EQ(GamePlay::MsgBoxStage::pendingDifficulty, -1);
  EXPECT_EQ(game->playMode, 0);
  EXPECT_EQ(links.songSelectionKind, 1);
}

TEST_F(SelectSongTest, UnlockAnswersByStageAndCode) {
  // Songs 2 and 3 are lock-tagged: their normal charts wait for an easy grade.
  std::vector<std::vector<std::string>> rows;
  for (int id = 1; id <= 4; ++id) rows.push_back(lbtest::CsvRow({.id = id, .key = static_cast<uint32_t>(id),
                                                                 .lockTag = id == 2 || id == 3}));
  SetTableRows("vireo_song_client", rows);
  // Set before entering, because the rows show the lock of the chart at the current difficulty.
  chart()->difficulty = 1;
  EnterReady();
  auto* connection = GamePlay::MessageManager::GetInstance();
  // A locked row opens the panel; its request goes once until the answer.
  const MYUI::Point at = MYUI::ScreenCentreOf(catalogRow(2));
  Tap(at.x, at.y);
  ASSERT_TRUE(Screen()->Panel2->Visible);
  ASSERT_EQ(Screen()->PendingUnlockSong(), 2);
  EXPECT_EQ(MYUI::FindBackControl(), Screen()->Button5) << "the back key closes the panel by its red X";
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  ASSERT_TRUE(Press("btnReceiveEnergy"));
  // Two presses give one request, main message 300 with sub-message 359; a second one would ask to
  // pay twice.
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{300, 359}}));
  EXPECT_NE(RequestSerials()[0], 0u) << "paid for: the server answers its serial once";
  EXPECT_TRUE(IsLoadingShown());

  Deliver(UnlockAnswer(1008, 2, 2));
  // AnswerAlert returns the id of the alert it answered. Too little gold has an alert of its own,
  // while another error code, as below, shows its table text.
  EXPECT_EQ(AnswerAlert(0), SelectSongStage::kNoGoldAlertId);
  Deliver(UnlockAnswer(1160, 2, 2));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(1160) + " <OK>");
  AnswerAlert(0);
  EXPECT_TRUE(catalogRow(2)->FindControlByName("LockImg")->Visible);
  // A free song's locked level is not free to play: its FREE mark gives
  // way to the lock.
  EXPECT_TRUE(catalogRow(1)->FindControlByName("FreeImg")->Visible) << "an open free row";
  EXPECT_FALSE(catalogRow(2)->FindControlByName("FreeImg")->Visible) << "beside the lock";

  Deliver(UnlockAnswer(0, 2, 16));
  EXPECT_TRUE(connection->IsSongLevelLocked(2, 1)) << "a chart key beyond the nine charts is ignored";
  // Taken already: a first copy, whose answer was lost, bought it.
  Deliver(UnlockAnswer(1163, 2, 3));
  // Key 3 opens the hard chart only, so the normal chart on screen is still locked for the next
  // step.
  EXPECT_FALSE(connection->IsSongLevelLocked(2, 2));
  EXPECT_EQ(AnswerAlert(0), SelectSongStage::kUnlockedAlertId);

  const size_t shown = alerts.shown.size();
  Deliver(UnlockAnswer(0, 2, 2));
  EXPECT_FALSE(connection->IsSongLevelLocked(2, 1));
  EXPECT_FALSE(catalogRow(2)->FindControlByName("LockImg")->Visible) << "the row's lock goes at once";
  EXPECT_TRUE(catalogRow(2)->FindControlByName("FreeImg")->Visible) << "and the FREE mark comes back";
  ASSERT_EQ(alerts.shown.size(), shown + 1);
  EXPECT_EQ(AnswerAlert(0), SelectSongStage::kUnlockedAlertId);
  EXPECT_FALSE(Screen()->Panel2->Visible) << "alert 14 closes the panel";

  game->ChangeStage(StageId::kFloorSum);
  // Song 3 is used because song 2 is already open. The lock state belongs to the connection
  // manager, so it changes although the song list is gone.
  Deliver(UnlockAnswer(0, 3, 2));
  EXPECT_FALSE(connection->IsSongLevelLocked(3, 1));
  EXPECT_EQ(alerts.shown.size(), shown + 1) << "recorded in stage 17 without an alert";
  game->ChangeStage(StageId::kSelectMode);
  Deliver(UnlockAnswer(1008, 3, 2));
  EXPECT_EQ(alerts.shown.size(), shown + 1) << "other stages: nothing";
}

TEST_F(SelectSongTest, RankErrorsAndAlertAnswers) {
  EnterReady();
  FetchRankResponse refused;
  // Any result other than zero is shown by its error text; the default answer further down has
  // result zero and stays silent.
  refused.result = 1160;
  Deliver(Message(112, refused));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(1160) + " <OK>");
  AnswerAlert(0);
  const size_t shown = alerts.shown.size();
  Deliver(Message(112, FetchRankResponse{}));
  EXPECT_EQ(alerts.shown.size(), shown);

  // Alert 12: the player data updater takes it when it hears it first;
  // the stage's own answer hides the screen and logs out.
  log.clear();
  game->currentAlertId = SelectSongStage::kLogoutAlertId;
  // The stage is called directly, since a posted event would reach the player data updater first.
  stage->OnEvent(GameEvent::kAlertConfirmed);
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_FALSE(Screen()->Visible);
  EXPECT_EQ(std::count(log.begin(), log.end(), "LogoutAll"), 1);
  // The logout hid the screen, and the steps below continue with it shown.
  Screen()->SetVisible(true);

  game->currentAlertId = SelectSongStage::kPrivilegeAlertId;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  // Posted events wait in a queue until this Update hands them out.
  EventManager::GetInstance()->Update();
  EXPECT_EQ(game->currentAlertId, 0);
  ASSERT_FALSE(shell.calls.empty());
  // rfind from position 0 tests only the beginning, so the rest of the address may vary.
  EXPECT_EQ(shell.calls.back().rfind("OpenSdkUrl http://127.0.0.1:39102/fete/gac/", 0), 0u) << shell.calls.back();

  game->currentAlertId = SelectSongStage::kShopAlertId;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping);
  EXPECT_EQ(game->currentAlertId, 0);
}

TEST_F(SelectSongTest, BecomingActiveDropsTheChoiceAndAnUpdateAfterLeavingRebuilds) {
  EnterReady();
  ASSERT_FALSE(Screen()->RowIds().empty());
  const MYUI::Point at = MYUI::ScreenCentreOf(catalogRow(Screen()->RowIds()[0]));
  Tap(at.x, at.y);
  ASSERT_NE(stage->ChosenSongId(), -1);
  // With a song chosen, the next Update would move on to the song information; dropping the choice
  // first keeps the stage where it is.
  stage->OnAppActive();  // what the shell does while stage 7 is current
  EXPECT_EQ(stage->ChosenSongId(), -1);
  EXPECT_EQ(Screen()->PendingRow(), nullptr);
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), SelectSongStage::kStageId) << "no song: no song information";

  // Leave is called without a stage change, so this stage stays current with an empty list, and
  // its next Update has to notice that and build the screen again.
  stage->Leave();
  EXPECT_TRUE(Screen()->SelectSongListBoxAdv->Items.empty());
  ClearRecords();
  stage->Update(16);
  EXPECT_FALSE(Screen()->SelectSongListBoxAdv->Items.empty()) << "built again";
  EXPECT_TRUE(Screen()->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{15, 6}));
}

TEST_F(SelectSongTest, Picture) {
  std::ifstream jpeg(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_title_ipad.jpg",
                     std::ios::binary);
  std::stringstream bytes;
  bytes << jpeg.rdbuf();
  // The file keeps its JPEG bytes under a png name, just as the game stores a downloaded title
  // picture.
  data_.Write("Library/Caches/res/song/first_light/first_light_title_ipad.png", bytes.str());
  SelectSongStage::messageCount = 4;
  EnterReady();
  Frames(2);
  // The colour is compared with a tolerance of 40, so shading in the button's picture does not
  // fail the test.
  EXPECT_TRUE(lbtest::Near(PixelAt(20 + 140, 220 + 28), 0x2f7dd1, 40)) << "the chosen difficulty";
  SaveScreen("song_select");
}

}  // namespace
