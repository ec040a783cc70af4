// The versus score exchange through the shipped layouts and tables: the
// stage's entries and answers, the score digits, the tickets and the
// reward box button, the exchange rows with their confirmations, the
// covers on disk, downloaded and broken, and the score offers' popup with
// its purchases; the downloaded texts that are no formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "modes/floor/reward_box_stage.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "platform/utf8.h"
#include "pvp/pvp_score_buy_ui.h"
#include "pvp/pvp_score_stage.h"
#include "pvp/pvp_score_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tween.h"

namespace {

using GamePlay::PvpScoreStage;
namespace StageId = GamePlay::StageId;

// Relative to the test's data folder. WriteCover appends the song key straight after it, so the
// trailing slash must stay: key first_light gives Library/Caches/res/song/first_light/ plus the
// file name.
constexpr const char* kCoverDir = "Library/Caches/res/song/";

// Runs the real score stage against a faked server. A test sets what the player owns in links,
// opens the window with Enter, feeds answers in with Deliver or Items, and then reads the
// controls, the recorded requests and sounds, and alerts.shown.
class PvpScoreTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp only leaves that function, so it has to be asked for again here
    // before anything below uses the game.
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kMainPage, StageId::kPvpMain}) AddStage(id);
    // The reward box is the real stage, because the tests read the boxType that the score stage
    // leaves in it; the main page and the versus home only serve as places to be.
    AddRealStage<GamePlay::RewardBoxStage>();
    stage = AddRealStage<PvpScoreStage>();
    // The timed role behind exchange row 4: its name and level come out in the row as "Wren" and
    // "Lv3".
    links.timeLimitRoles[101] = {"Wren", 3};
    SetScore(1500);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The score stage is left before the base takes the game down. The score lives in a
      // singleton that outlasts the test, so it goes back to 0 for the next one.
      game->ChangeStage(StageId::kMainPage);
      SetScore(0);
      lb::SetLogMuted(true);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // [SECTION] helpers
  static void SetScore(int32_t score) { GamePlay::PlayerDataUpdater::GetInstance()->SetValueFive(score); }
  // Goes through the main page first, so that a test already on the score stage, or sent to the
  // reward box, really enters again. The request and sounds of the entry itself are then wiped,
  // and tests count from zero.
  void Enter() {
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(PvpScoreStage::kStageId);
    Frames(2);
    ClearRecords();
    // ClearRecords leaves the alerts alone, so they are emptied separately; the purchase test
    // relies on this when it counts two alerts across a ClearRecords.
    alerts.shown.clear();
  }
  PvpScoreUIImpl* Screen() { return stage->Screen(); }
  // The list item of an exchange id.
  MYUI::Control* Row(int32_t exchangeId) {
    // Finds the first row with this id, or null. Rows without an exchange id carry UserValue 0, so
    // they have to be reached by their index instead.
    for (MYUI::Control* item : Screen()->ListBoxAdvExchange->Children)
      if (item->UserValue == exchangeId) return item;
    return nullptr;
  }
  // A missing item passes through as null, so a lookup such as Child(Row(1), "BtnScore") can go
  // straight to TapControl, which fails the test on null.
  static MYUI::Control* Child(MYUI::Control* item, const char* name) {
    return item ? item->FindControlByName(name) : nullptr;
  }
  static std::wstring TextOf(MYUI::Control* c) {
    auto* label = MYUI::ControlAs<MYUI::Label>(c);
    return label ? label->Text : L"<none>";
  }
  // The frame comes before the centre is worked out, so the tap uses the position after pending
  // changes. The assertion leaves only this helper; the calling test runs on.
  void TapControl(MYUI::Control* c) {
    ASSERT_NE(c, nullptr);
    Frames(1);
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    Tap(at.x, at.y);
  }
  std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  // The 419 answer is delivered empty: the count that the window shows comes from links, and the
  // message is just the signal to read it again. It therefore serves as a plain refresh too.
  void Items(int32_t tickets) {
    links.ownedItems[PvpScoreUIImpl::kLotteryItem] = tickets;
    FetchItemsResponse list;
    Deliver(SubMessage(419, list));
  }
  // What `run` logs, muted lines included.
  template <class Run>
  std::string Logged(Run run) {
    // Unmuting has to come before the run, or the lines looked for would never reach the captured
    // output. The log is muted again afterwards whatever was found.
    lb::SetLogMuted(false);
    ::testing::internal::CaptureStdout();
    run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    lb::SetLogMuted(true);
    return out;
  }
  void Confirm() { AnswerAlert(1); }
  // The download manager's requests, one round each, finished or not.
  void RunDownloads(bool finish) {
    auto* manager = GamePlay::DownloadManager::GetInstance();
    // The fixed number of rounds keeps a request that never ends from hanging the test. With
    // finish false no request is reported done, so no cover arrives and only downloads.log tells
    // what was asked for.
    for (int i = 0; i < 8; ++i) {
      manager->Update();
      if (finish && manager->IsBusy()) manager->OnFinished(manager->Running().fileName.c_str());
    }
  }
  std::string WriteCover(const std::string& key, const std::string& name, const std::string& bytes) {
    return data_.Write(kCoverDir + key + "/" + name, bytes);
  }
  // Works on the score window, so the stage must be entered first. The result is null when the tap
  // did not create a popup.
  PvpScoreBuyUIImpl* OpenBuy() {
    TapControl(Screen()->ButtonGetScore);
    Frames(1);
    return stage->BuyPopup();
  }
  // Reads the popup's list directly, so OpenBuy must have run before. Null means that the offer is
  // not listed.
  MYUI::Control* Offer(int32_t id) {
    for (MYUI::Control* item : stage->BuyPopup()->ListBoxAdvPvpScoreBuy->Children)
      if (item->UserValue == id) return item;
    return nullptr;
  }

  PvpScoreStage* stage = nullptr;
};

// [SECTION] the stage

TEST_F(PvpScoreTest, EveryEntryAsksForTheItemsAndReusesTheWindow) {
  Items(1);  // before the first entry: no window, nothing happens
  game->ChangeStage(PvpScoreStage::kStageId);
  // One request in all: the item answer delivered before the entry sent nothing, and the entry
  // asks once.
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{418});
  PvpScoreUIImpl* first = Screen();
  ASSERT_NE(first, nullptr);
  const size_t rows = first->ListBoxAdvExchange->Children.size();
  Enter();
  game->ChangeStage(StageId::kMainPage);
  ClearRecords();
  game->ChangeStage(PvpScoreStage::kStageId);
  // The same pointer proves that leaving only hides the window; a second entry shows it again and
  // still asks for the items.
  EXPECT_EQ(Screen(), first);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{418});
  EXPECT_EQ(first->ListBoxAdvExchange->Children.size(), rows) << "the list is never rebuilt";

  // An item list while the window is hidden leaves the window alone.
  game->ChangeStage(StageId::kMainPage);
  Items(0);
  // Still the badge of the single ticket given at the top. The new count of 0 takes effect at the
  // next entry, which reads links again.
  EXPECT_TRUE(first->ButtonLotteryNum->Visible);
  Enter();
  EXPECT_FALSE(first->ButtonLotteryNum->Visible);
  Items(2);
  EXPECT_TRUE(first->ButtonLotteryNum->Visible);
  EXPECT_EQ(TextOf(first->ButtonLotteryNum), L"2");
}

TEST_F(PvpScoreTest, AnExchangeAnswerOpensTheBoxOrReportsWhatFailed) {
  Enter();
  OpenPvpBoxResponse answer;
  answer.exchangeId = 1;
  Deliver(SubMessage(439, answer));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox) << "the row goes to the box at once";
  EXPECT_FALSE(Screen()->Visible);
  auto* box = dynamic_cast<GamePlay::RewardBoxStage*>(game->FindStage(StageId::kRewardBox));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->boxType, GamePlay::RewardBoxStage::kVersusBox);

  // The first answer moved the game to the reward box, so the stage has to be entered again for
  // the two failing answers.
  Enter();
  answer.exchangeId = 7;  // dropped at load: it asks a newer client
  const std::string out = Logged([&] { Deliver(SubMessage(439, answer)); });
  EXPECT_NE(out.find("PvpScoreStage::HanderMessage.Can't find ScoreExchangeConfig."), std::string::npos) << out;
  EXPECT_EQ(game->GetCurrentStageId(), PvpScoreStage::kStageId);

  // The exchange id is valid again here, so the error result alone must keep the box shut.
  answer.result = 5;
  answer.exchangeId = 1;
  Deliver(SubMessage(439, answer));
  EXPECT_EQ(game->GetCurrentStageId(), PvpScoreStage::kStageId);
  // Exactly one alert, from the error result: the unknown exchange id before it was only logged.
  ASSERT_EQ(alerts.shown.size(), 1u);
}

TEST_F(PvpScoreTest, OnlyItsOwnAlertsAreAnsweredAndAnEmptyConfirmationSendsNothing) {
  Enter();
  // Both of the stage's own alerts are taken off, with currentAlertId back at 0, even though no
  // exchange or offer is waiting to be sent.
  for (int32_t id : {PvpScoreStage::kExchangeAlert, PvpScoreStage::kBuyAlert}) {
    game->currentAlertId = id;
    EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
    Frames(1);
    EXPECT_EQ(game->currentAlertId, 0) << id;
  }
  EXPECT_TRUE(RequestIds().empty()) << "nothing was pending";
  // An id that belongs to neither of the stage's alerts: it must stay set for whoever raised it,
  // and the test clears it by hand afterwards.
  game->currentAlertId = 49;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  Frames(1);
  EXPECT_EQ(game->currentAlertId, 49);
  game->currentAlertId = 0;
  // A purchase answer while the popup was never opened changes nothing.
  PvpScoreQueryResponse bought;
  bought.value1 = 1;
  Deliver(SubMessage(471, bought));
  EXPECT_EQ(stage->BuyPopup(), nullptr);
  EXPECT_TRUE(Sounds().empty());
}

// [SECTION] score and tickets

TEST_F(PvpScoreTest, TheScoreShowsInUpToSevenDigits) {
  Enter();
  EXPECT_EQ(Screen()->MultiPicScore0->CurrentSize.width, 28) << "70 % of 40";
  struct Case {
    int32_t score;
    std::string shown;
  };
  // The limits on both sides: eight digits show as 9999999 and not as the first or last seven, and
  // a negative score shows as a single 0.
  for (const Case& c : std::vector<Case>{{0, "0"}, {1234567, "1234567"}, {12345678, "9999999"}, {-5, "0"}}) {
    SetScore(c.score);
    Frames(1);  // the changed score's event
    std::string shown;
    for (int i = 0; i < PvpScoreUI::kDigits; ++i) {
      MYUI::MultiPicture* d = Screen()->Digit(i);
      // Only visible digits are joined, in index order, so a leading zero left visible would show
      // up as a longer text, such as "01" for "1".
      if (d->Visible) shown += static_cast<char>('0' + d->State);
    }
    EXPECT_EQ(shown, c.shown) << c.score;
  }
}

TEST_F(PvpScoreTest, TheBoxOpensWithATicketOrEnoughScoreElseOffersScore) {
  struct Case {
    int32_t tickets, score;
    bool boxOpens;
  };
  const int32_t need = GamePlay::GameConfig::GetInstance()->info.PvpScoreRewardNeedScoreNum;
  // One ticket is enough with no score at all. Without tickets the limit itself opens the box and
  // one point less does not, which pins the comparison to "at least".
  for (const Case& c : std::vector<Case>{{1, 0, true}, {0, need - 1, false}, {0, need, true}}) {
    // Tickets and score are set before Enter, so the cost line and the effect are already right
    // when the window opens.
    links.ownedItems[PvpScoreUIImpl::kLotteryItem] = c.tickets;
    SetScore(c.score);
    Enter();
    EXPECT_EQ(TextOf(Screen()->LabelCost), Text(c.tickets ? TextId::kScoreBoxByTicket : TextId::kScoreBoxByScore));
    EXPECT_EQ(Screen()->PictureScoreEffect->Visible, c.tickets > 0);
    TapControl(Screen()->ButtonReward);
    EXPECT_EQ(Sounds(), std::vector<int>{ScreenKit::kButtonSound});
    EXPECT_EQ(game->GetCurrentStageId(), c.boxOpens ? StageId::kRewardBox : PvpScoreStage::kStageId) << c.score;
    EXPECT_EQ(alerts.shown.empty(), c.boxOpens) << c.score;
    // Only the refused case goes on: its alert says that the score is too low, and confirming it
    // leads to the offers.
    if (c.boxOpens) continue;
    EXPECT_NE(alerts.shown.back().find(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kScoreTooLow)),
              std::string::npos);
    Confirm();
    ASSERT_NE(stage->BuyPopup(), nullptr);
    EXPECT_TRUE(stage->BuyPopup()->Visible) << "the confirmation opens the score offers";
  }
}

TEST_F(PvpScoreTest, TheTicketBadgeHidesOrCapsOddCounts) {
  Enter();
  // A count below zero is treated as no ticket, so the badge hides; a count of 70000 stops at 99.
  Items(-3);
  EXPECT_FALSE(Screen()->ButtonLotteryNum->Visible);
  Items(70000);
  EXPECT_TRUE(Screen()->ButtonLotteryNum->Visible);
  EXPECT_EQ(TextOf(Screen()->ButtonLotteryNum), L"99");
}

// [SECTION] the exchange rows

TEST_F(PvpScoreTest, RowsShowWhatThePlayerOwnsAndWhatEachCosts) {
  Enter();
  // Rows 1-6; row 7 asks a newer client, row 0 is never listed; kind 5
  // keeps the template and no exchange id.
  EXPECT_EQ(Screen()->ListBoxAdvExchange->Children.size(), 6u);
  struct Case {
    int32_t id;
    bool button, owned;
    std::wstring name, singer;
  };
  // Row 1 is a song still to be had, row 5 one the player owns, row 3 a role without name texts,
  // and row 4 the timed role, whose second line joins level 3 with its 7 days.
  for (const Case& c : std::vector<Case>{{1, true, false, L"Festival Beat", L"Cinder Works"},
                                         {5, false, true, L"First Light", L"Lanebeat Studio"},
                                         {3, true, false, L"", L""},
                                         {4, true, false, L"Wren", L"Lv3 （7" + Text(TextId::kDays) + L"）"}}) {
    MYUI::Control* row = Row(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(Child(row, "BtnScore")->Visible, c.button) << c.id;
    EXPECT_EQ(Child(row, "ButtonHasGot")->Visible, c.owned) << c.id;
    EXPECT_FALSE(Child(row, "ButtonHasGot")->CanPress) << c.id;
    EXPECT_EQ(TextOf(Child(row, "LabelName")), c.name) << c.id;
    EXPECT_EQ(TextOf(Child(row, "LabelSinger")), c.singer) << c.id;
  }
  EXPECT_EQ(TextOf(Child(Row(1), "LabelScore")), L"300");
  // The sixth row is taken by index because it has no exchange id to look it up by.
  MYUI::Control* other = Screen()->ListBoxAdvExchange->Children[5];
  EXPECT_EQ(other->UserValue, 0);
  EXPECT_FALSE(Child(other, "BtnScore")->Visible);

  // Refreshed in place: owning the role turns its row.
  links.ownedRoleLevels[1] = 2;
  Items(0);
  EXPECT_TRUE(Child(Row(3), "ButtonHasGot")->Visible);
  EXPECT_FALSE(Child(Row(3), "BtnScore")->Visible);
}

TEST_F(PvpScoreTest, AnExchangeIsConfirmedOnlyWhenAffordableAndNotOwned) {
  struct Case {
    int32_t id, score;
    int32_t alert;  // 0: nothing asked
  };
  links.ownedRoleLevels[1] = 1;  // role row 3: owned, yet its button is pressed below
  // Rows 1 and 4 are tried with exactly their price, 300 and 200, and row 1 with one point less.
  // Equality must pass, and it lets the check below use the score as the price named in the alert.
  for (const Case& c : std::vector<Case>{{1, 300, PvpScoreStage::kExchangeAlert},
                                         {1, 299, PvpScoreStage::kScoreTooLowAlert},
                                         {2, 1000, 0},  // a time-limited song: nothing
                                         {4, 200, PvpScoreStage::kExchangeAlert},
                                         {3, 1000, 0}}) {
    SetScore(c.score);
    Enter();
    MYUI::Control* button = Child(Row(c.id), "BtnScore");
    // An owned row hides its button, so it is forced into sight: the refusal has to come from the
    // press itself and not just from the hidden button.
    button->SetVisible(true);
    TapControl(button);
    EXPECT_EQ(Sounds(), std::vector<int>{ScreenKit::kButtonSound}) << c.id;
    EXPECT_EQ(alerts.shown.size(), c.alert ? 1u : 0u) << c.id << " " << c.score;
    // An id is held only while its confirmation is open; the alert about too little score leaves
    // it at 0, so confirming that one cannot send an exchange.
    EXPECT_EQ(Screen()->PendingExchangeId(), c.alert == PvpScoreStage::kExchangeAlert ? c.id : 0);
    if (c.alert != PvpScoreStage::kExchangeAlert) continue;
    EXPECT_NE(alerts.shown.back().find("Spend " + std::to_string(c.score) + " score"), std::string::npos)
        << alerts.shown.back();
    Confirm();
    EXPECT_EQ(RequestIds(), std::vector<int32_t>{438});
    EXPECT_NE(RequestSerials().back(), 0u) << "paid in score: the server answers its serial once";
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_EQ(Screen()->PendingExchangeId(), 0);
    // The alert is raised by hand a second time. The first confirmation already cleared the held
    // id, so the request list stays at one 438.
    game->currentAlertId = PvpScoreStage::kExchangeAlert;
    EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
    Frames(1);
    EXPECT_EQ(RequestIds(), std::vector<int32_t>{438}) << "a second confirmation sends nothing";
    HideLoading();  // as its answer does
    Frames(1);
  }
}

// [SECTION] covers

TEST_F(PvpScoreTest, CoversOnDiskShowMissingOnesAreFetchedAndBrokenOnesAskedAgain) {
  // Written before the entry, since the window looks for the files while it fills its rows.
  WriteCover("first_light", "first_light_cover_hd.png", ServerSongPicture("first_light/first_light.jpg"));
  downloads.log.clear();
  const std::string out = Logged([&] { Enter(); });
  EXPECT_NE(out.find("PvpScoreUIImpl::SetCoverHD=first_light_cover_hd.ExistFile=True"), std::string::npos) << out;
  EXPECT_NE(out.find("PvpScoreUIImpl::SetCoverHD=festival_beat_cover_hd.ExistFile=False"), std::string::npos) << out;
  EXPECT_TRUE(Child(Row(5), "PicCover")->Visible);
  MYUI::Control* missing = Child(Row(1), "PicCover");
  EXPECT_FALSE(missing->Visible);
  RunDownloads(false);
  bool asked = false;
  for (const std::string& line : downloads.log)
    asked = asked || line.find("res/song/festival_beat/festival_beat_cover_hd.png") != std::string::npos;
  EXPECT_TRUE(asked) << ::testing::PrintToString(downloads.log);

  // The cover arrives: only the rows of that song show it.
  WriteCover("festival_beat", "festival_beat_cover_hd.png", ServerSongPicture("night_lanes/night_lanes.jpg"));
  // The listener is called directly with the bare file name, as a finished download would do, and
  // the row picked up before must change in place.
  Screen()->OnFinish("festival_beat_cover_hd.png");
  EXPECT_TRUE(missing->Visible);

  // A cover that does not decode stays hidden, is dropped and is fetched
  // again on the next opening.
  const std::string broken = WriteCover("tide_gift", "tide_gift_cover_hd.png", "not a picture");
  game->ChangeStage(StageId::kMainPage);
  Enter();
  EXPECT_FALSE(Child(Row(2), "PicCover")->Visible);
  EXPECT_FALSE(std::filesystem::exists(broken));
  game->ChangeStage(StageId::kMainPage);
  // Earlier requests are dropped so that they cannot hide the new one. The fake platform is set
  // again after the reset, so that the next requests reach downloads.log.
  GamePlay::DownloadManager::GetInstance()->ResetForTesting();
  GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloads);
  downloads.log.clear();
  Enter();
  RunDownloads(false);
  asked = false;
  for (const std::string& line : downloads.log)
    asked = asked || line.find("res/song/tide_gift/tide_gift_cover_hd.png") != std::string::npos;
  EXPECT_TRUE(asked) << ::testing::PrintToString(downloads.log);
}

// Another screen's download waits on: the window withdraws only its own.
TEST_F(PvpScoreTest, ARefreshLeavesOtherScreensDownloadsAlone) {
  // The listener lives on the test's stack while the manager holds its address, so its download
  // has to finish before the test ends.
  struct Listener : GamePlay::DownResultHandler {
    int finished = 0;
    void OnFinish(const std::string&) override { ++finished; }
  } other;
  Enter();
  auto* manager = GamePlay::DownloadManager::GetInstance();
  manager->AddRequest("http://127.0.0.1:1/other.png", "other.png", "res/other", &other, 0, 2, 0, 0);
  Items(0);  // a refresh: the missing covers are asked for again
  Items(0);
  bool otherStarted = false;
  // Each round finishes whatever is running, missing covers included, because the other screen's
  // request may have to wait behind them.
  for (int i = 0; i < 10; ++i) {
    manager->Update();
    if (manager->IsBusy()) {
      otherStarted = otherStarted || manager->Running().fileName == "other.png";
      manager->OnFinished(manager->Running().fileName.c_str());
    }
  }
  manager->Update();
  EXPECT_TRUE(otherStarted);
  EXPECT_EQ(other.finished, 1);
}

TEST_F(PvpScoreTest, ASongKeyThatIsNoSingleNameGetsNoCover) {
  // Song 4 is the one that exchange row 1 offers, so a cover missing from that row shows what the
  // changed key does.
  GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(4);
  ASSERT_NE(song, nullptr);
  const std::string key = song->resName;
  song->resName = "../../evil";
  downloads.log.clear();
  Enter();
  RunDownloads(false);
  // The catalogue record is shared, so the key goes back before the checks, where a failure could
  // otherwise leave it changed.
  song->resName = key;
  EXPECT_FALSE(Child(Row(1), "PicCover")->Visible);
  for (const std::string& line : downloads.log) EXPECT_EQ(line.find(".."), std::string::npos) << line;
}

// [SECTION] the score offers

TEST_F(PvpScoreTest, OffersAreListedOnceWithTheirCurrencyAndMissingSongsAreLeftOut) {
  Enter();
  PvpScoreBuyUIImpl* popup = OpenBuy();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible);
  EXPECT_NEAR(popup->PicMask->Alpha, 0.7f, 1e-6);
  ASSERT_EQ(popup->ListBoxAdvPvpScoreBuy->Children.size(), 3u) << "offer 4's song is not in the catalogue";
  EXPECT_EQ(Offer(4), nullptr);
  struct Case {
    int32_t id;
    uint32_t state;
  };
  // Gold shows state 1, diamonds 0; cost type 4 keeps the template's (0).
  for (const Case& c : std::vector<Case>{{1, 1}, {2, 0}, {3, 0}}) {
    // The picture's state stands for the currency, so offer 3 with its unknown cost type can only
    // show what the template had.
    auto* cost = MYUI::ControlAs<MYUI::MultiPicture>(Child(Offer(c.id), "MultiPicCostType"));
    EXPECT_EQ(cost->State, c.state) << c.id;
    EXPECT_FALSE(Child(Offer(c.id), "PictureBG1")->Visible) << c.id;
  }
  EXPECT_EQ(TextOf(Child(Offer(1), "LabelName")), L"Tide Gift");
  EXPECT_EQ(TextOf(Child(Offer(1), "LabelTime")), L"30 days");
  EXPECT_EQ(TextOf(Child(Offer(1), "LabelValue")), L"600 " + Text(TextId::kScoreBuyPriceSuffix));
  EXPECT_EQ(TextOf(Child(Offer(1), "LabelScore")), L"500");
  for (int32_t id : {1, 2, 3}) EXPECT_TRUE(Child(Offer(id), "BtnScore")->Visible) << id;

  // Reopened: the same rows, with a cover that arrived meanwhile.
  MYUI::Control* first = Offer(1);
  EXPECT_FALSE(Child(first, "PictureCover")->Visible);
  TapControl(popup->ButtonClose);
  // The offers look for tide_gift.png, another file than the tide_gift_cover_hd.png of the
  // exchange rows, so a cover for one does not fill the other.
  WriteCover("tide_gift", "tide_gift.png", ServerSongPicture("night_lanes/night_lanes.jpg"));
  OpenBuy();
  // The same control as before closing: the list is kept, and only its cover is looked up again.
  EXPECT_EQ(Offer(1), first);
  EXPECT_TRUE(Child(first, "PictureCover")->Visible);
}

TEST_F(PvpScoreTest, APurchaseIsConfirmedSentAndItsResultFades) {
  Enter();
  PvpScoreBuyUIImpl* popup = OpenBuy();
  // Drops the sound of the tap that opened the popup, so that exactly one button sound belongs to
  // the offer.
  ClearRecords();
  TapControl(Child(Offer(1), "BtnScore"));
  EXPECT_EQ(Sounds(), std::vector<int>{ScreenKit::kButtonSound});
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown.back().find("Pay 600 for Tide Gift and get 500 score?"), std::string::npos)
      << alerts.shown.back();
  Confirm();
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{470});
  EXPECT_NE(RequestSerials().back(), 0u) << "paid for: the server answers its serial once";
  EXPECT_TRUE(IsLoadingShown());

  ClearRecords();
  PvpScoreQueryResponse bought;
  bought.value1 = 99;  // no such offer: the sound only
  Deliver(SubMessage(471, bought));
  EXPECT_FALSE(IsLoadingShown()) << "the answer takes the wait box down";
  EXPECT_EQ(Sounds(), std::vector<int>{PvpScoreBuyUIImpl::kBoughtSound});
  EXPECT_FALSE(popup->LabelResult->Visible);
  bought.value1 = 1;
  Deliver(SubMessage(471, bought));
  EXPECT_TRUE(popup->LabelResult->Visible);
  EXPECT_EQ(TextOf(popup->LabelResult), L"+500 score!");
  // The line starts at 0.6 and fades evenly over about three seconds: 15 steps of 100 ms bring it
  // to 0.3, and 16 more, 3100 ms in all, take it past the end to 0.
  EXPECT_NEAR(popup->LabelResult->Alpha, 0.6f, 0.05f);
  for (int ms = 0; ms < 1500; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_NEAR(popup->LabelResult->Alpha, 0.3f, 0.05f) << "half way";
  for (int ms = 1500; ms < 3100; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_NEAR(popup->LabelResult->Alpha, 0.0f, 1e-3f);

  // A failed purchase shows its error.
  bought.result = 5;
  Deliver(SubMessage(471, bought));
  // The second alert is the error; the first is the confirmation from the start of the test.
  EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(PvpScoreTest, ACancelledPurchaseIsForgottenOnClosing) {
  Enter();
  PvpScoreBuyUIImpl* popup = OpenBuy();
  TapControl(Child(Offer(2), "BtnScore"));
  AnswerAlert(0);  // cancelled
  // Cancelling alone keeps the offer's id. Closing the popup is what drops it, so the confirmation
  // raised by hand after reopening has nothing to send.
  EXPECT_EQ(popup->PendingOfferId(), 2);
  TapControl(popup->ButtonClose);
  OpenBuy();
  ClearRecords();
  game->currentAlertId = PvpScoreStage::kBuyAlert;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  Frames(1);
  EXPECT_TRUE(RequestIds().empty());
}

// [SECTION] downloaded texts

// The confirmations fill downloaded texts: never as formats, at most 255
// bytes, cut on a character.
TEST_F(PvpScoreTest, DownloadedTextsAreFilledNotRunAndCutWhole) {
  std::string wide;
  // Each accent takes two bytes, 240 in all. With the 18 bytes of "600 Tide Gift 500 " that makes
  // 258, over the limit: 237 bytes remain, which hold 118 accents, and the odd byte must stay
  // empty.
  for (int i = 0; i < 120; ++i) wide += "é";
  // Text 697 asks for conversions that do not fit the exchange's values, so it must appear as
  // written; 833 has the expected ones and is filled, then cut.
  SetTableRows("vireo_txt_client", {{"697", "%s and %n and %d"}, {"833", "%d %s %d " + wide}, {"87", "OK"}});
  Enter();
  TapControl(Child(Row(1), "BtnScore"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown.back().find("%s and %n and %d"), std::string::npos) << alerts.shown.back();
  AnswerAlert(0);
  alerts.shown.clear();
  OpenBuy();
  TapControl(Child(Offer(1), "BtnScore"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  const std::string& shown = alerts.shown.back();
  ASSERT_NE(shown.find("600 Tide Gift 500 "), std::string::npos) << shown;
  // 18 bytes of values, then as many whole characters as fit in 255.
  size_t accents = 0;
  for (size_t at = shown.find("é"); at != std::string::npos; at = shown.find("é", at + 1)) ++accents;
  EXPECT_EQ(accents, 118u);
  // Half a character at the cut would turn into the replacement character here.
  EXPECT_EQ(Utf8ToWString(shown).find(L'\uFFFD'), std::wstring::npos);
}

// [SECTION] pictures

TEST_F(PvpScoreTest, Pictures) {
  links.ownedItems[PvpScoreUIImpl::kLotteryItem] = 2;
  WriteCover("first_light", "first_light_cover_hd.png", ServerSongPicture("first_light/first_light.jpg"));
  SetScore(1500);
  Enter();
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"LabelTitle", "LabelScore", "MultiPicScore0", "LabelTip", "ButtonReward",
                                    "LabelCost", "ButtonGetScore"}));
  // Saved before the offers open, since the popup and its mask would cover the window.
  SaveScreen("pvp_score_window");
  PvpScoreBuyUIImpl* popup = OpenBuy();
  Frames(2);
  EXPECT_TRUE(DrawnApart(popup, {"LabelTitle", "ButtonClose"}));
  SaveScreen("pvp_score_offers");
}

}  // namespace
