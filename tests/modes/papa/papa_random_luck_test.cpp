// The random-luck window after a won PaPa song and its manager, as the
// player meets them: the means a draw needs, the light round the ring, the
// countdown, the draw's exchange with the server, and the answers that come
// late, twice or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_file.h"
#include "data/table_records.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_request_sources.h"
#include "fakes/play_views.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_random_luck_manager.h"
#include "modes/papa/papa_random_lucky.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/recon_process.h"
#include "platform/utf8.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::PaPaRandomLuckManager;

// Fixture that stands a player at the window just after a song. It drives the manager singleton by
// hand: Tick moves the clock, Press works the buttons of w_, Deliver feeds in server answers, and
// sent_ keeps each message that goes out, in order. Tests then read the window, the sent messages,
// the alerts and the current stage against one another.
class PaPaRandomLuck : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base set-up may skip the test. TearDown asks the same question, so it never touches
    // manager_ when it was not set.
    if (IsSkipped()) return;
    for (int id : {StageId::kPaPaGame, StageId::kPaPaSummarize, StageId::kPvpState, StageId::kMainPage}) AddStage(id);
    game->ChangeStage(StageId::kPaPaGame);
    GamePlay::SetVersusMatchView(&match_);
    GamePlay::SetRequestSources(&sources_);
    // The play is the one started; the list's choice names another song.
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    selection->SelectPaPaSong(2, 3, GamePlay::kGamePaPa);
    GamePlay::SetSongSelectionView(selection);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 1, -1));
    SetConnected(true);
    // More than the 300 gold a draw costs, so a test can press draw without first giving the
    // player a charm.
    GamePlay::PlayerBalance::GetInstance()->coin = 1200;
    // A report carries up to 200 notes, so 450 judgements make three of them, starting at notes 0,
    // 200 and 400. The tests rely on these offsets throughout.
    Judgements(450);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) { sent_.push_back(r); });
    manager_ = PaPaRandomLuckManager::GetInstance();
    // No chart of an earlier play bounds these results.
    manager_->playedJudgePoints = 0;
    // Begin(false) opens the window, while Begin(true) would send the results at once. The window
    // is fetched only afterwards, and the assertion stops the set-up before a null pointer is
    // used.
    manager_->Begin(false);
    w_ = manager_->PeekWindow();
    ASSERT_NE(w_, nullptr);
    // The first tick makes the top bar's window (the bar reads its top-up
    // window); the UI lays it out on the next frame.
    Tick(0);
    Frames(1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The manager, balance, selection and play state are singletons that outlive the test, so
      // whatever SetUp or a test changed is put back here. The view pointers must go too, because
      // match_ and sources_ die with the fixture.
      manager_->Close();
      GamePlay::SetVersusMatchView(nullptr);
      GamePlay::SetRequestSources(nullptr);
      GamePlay::SetSongSelectionView(nullptr);
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      GamePlay::ForgetStartedPlay();
      GamePlay::PaPaPlayState::GetInstance()->judgements.clear();
      GamePlay::PlayerBalance::GetInstance()->coin = 0;
      // Some tests end with a draw or a result still unanswered. Their timeouts would stay in the
      // shared process and make a later HasResponseTimeout check read wrongly.
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(PaPaRandomLuckManager::kLuckTimeoutId, 0);
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0);
    }
    lbtest::ScreenTest::TearDown();
  }

  // The entries keep their default values, since only their number decides how the reports are
  // split.
  static void Judgements(int n) {
    auto& list = GamePlay::PaPaPlayState::GetInstance()->judgements;
    list.assign(static_cast<size_t>(n), GamePlay::PaPaJudgement{});
  }
  std::vector<int32_t> SentSubs() const {
    std::vector<int32_t> subs;
    for (const MessageRecord& r : sent_) subs.push_back(r.subId);
    return subs;
  }
  // The first note index of each report sent.
  std::vector<int> ReportOffsets() const {
    // Messages of other kinds are passed over. A report without notes gives -1, so it still shows
    // up in a comparison with the expected offsets instead of vanishing.
    std::vector<int> offsets;
    for (const MessageRecord& r : sent_)
      if (const auto* b = r.Body<PaPaReportRequest>(); b && r.subId == SubId::kPaPaReportRequest)
        offsets.push_back(b->notes.empty() ? -1 : b->notes.front().noteIndex);
    return offsets;
  }
  void Tick(int ms) { manager_->Tick(ms); }
  // The lucky value travels in the answer's songId field. A result of 0 grants the draw, any other
  // refuses it.
  static MessageRecord LuckAnswer(uint16_t value, uint16_t result) {
    PaPaRandomLuckResponse a;
    a.songId = value;
    a.result = result;
    return SubMessage(SubId::kPaPaRandomLuckResponse, a);
  }
  // The score goes into value1, the field the tests read back from the kept record to see that an
  // answer was taken in.
  static MessageRecord ResultAnswer(int16_t result, uint32_t score = 0) {
    PaPaResultResponse a;
    a.result = static_cast<uint16_t>(result);
    a.value1 = score;
    return SubMessage(SubId::kPaPaResultResponse, a);
  }
  // Draws and takes the reward `value` (lucky value).
  void DrawAndAccept(uint16_t value) {
    // A failed assertion here leaves only this helper and the calling test runs on, so a caller
    // that depends on the draw should check resultReceived itself.
    ASSERT_TRUE(Press("btnShare"));
    Deliver(LuckAnswer(value, 0));
  }
  static std::string NoMeansLine() {
    const GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    // The presenter lists the cancel button first.
    return "[] " + config->GetTableText(TextId::kNotEnoughGold) + " <" + config->GetTableText(TextId::kConfirmCancel) +
           "> <" + config->GetTableText(TextId::kConfirmOk) + ">";
  }
  // Confirms the alert on top; the id it was raised with.
  int ConfirmAlert() {
    // Button 1 is the OK button, as cancel comes first at 0. The id is read after the click, which
    // lets a test check which alert it has just confirmed.
    NativeAlert::OnMsgBoxClick(1);
    return game->currentAlertId;
  }
  // A missing label yields a question mark, so a comparison fails with a readable text instead of
  // crashing the run.
  std::wstring Label14() const { return w_->Label14 ? w_->Label14->Text : L"?"; }

  lbtest::FakeMatchState match_;
  lbtest::FakeRequestSources sources_;
  std::vector<MessageRecord> sent_;
  PaPaRandomLuckManager* manager_ = nullptr;
  PaPaRandomLuckyImpl* w_ = nullptr;
};

// The count catches a control added or dropped, the empty list of unbound names catches one the
// layout does not supply, and the first and last names pin the two ends of the order.
TEST_F(PaPaRandomLuck, TheLayoutBindsItsThirtyControlsInOrder) {
  ASSERT_EQ(PaPaRandomLucky::Bindings().size(), 30u);
  EXPECT_EQ(MYUI::UnboundNames<PaPaRandomLucky>(*w_, PaPaRandomLucky::Bindings()), std::vector<std::string>{});
  EXPECT_EQ(std::string(PaPaRandomLucky::Bindings().front().name), "pnlButton2");
  EXPECT_EQ(std::string(PaPaRandomLucky::Bindings().back().name), "picMask");
}

TEST_F(PaPaRandomLuck, StartShowsTheTipTheDrawAndSkipAndADarkRing) {
  EXPECT_TRUE(w_->Visible);
  EXPECT_FALSE(w_->Button1->Visible);
  EXPECT_TRUE(w_->btnShare->Visible);
  EXPECT_TRUE(w_->btnOpenEx->Visible);
  EXPECT_TRUE(w_->pnlExp->Visible);
  EXPECT_FALSE(w_->lblExp->Visible);
  EXPECT_TRUE(w_->Picture3->Visible) << "the waiting glow";
  EXPECT_EQ(w_->LitSlot(), -1);
  // The ring counts its tiles from 0, Picture5 being slot 0 and Picture19 slot 14. The reward
  // table counts them from 1, so the reward on tile 5 lights slot 4.
  EXPECT_EQ(w_->ring[0], w_->Picture5);
  EXPECT_EQ(w_->ring[14], w_->Picture19);
  EXPECT_FALSE(w_->Button10->Visible) << "no luck charm owned";
  // Which tip appears is not fixed, so any text from the tip range is accepted.
  bool isTip = false;
  for (int i = 0; i < TextId::kLuckTipCount; ++i)
    isTip = isTip || Label14() == GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kLuckTipFirst + i);
  EXPECT_TRUE(isTip) << "one of the four tips";
  Frames(2);
  SaveScreen("papa_random_luck_wait");
  EXPECT_TRUE(DrawnApart(w_, {"lblTitle", "Label14", "pnlExp", "btnShare", "btnOpenEx"}));

  // The badge counts owned charms.
  links.ownedItems[PaPaRandomLuckyImpl::kLuckItem] = 3;
  // The number of charms changed after the window opened, so Start is called again to have the
  // badge reflect it.
  w_->Start();
  EXPECT_TRUE(w_->Button10->Visible);
  EXPECT_EQ(w_->Button10->Text, L"3");
}

// One charm or 300 gold is enough by itself. The pair 299 and 300 pins the price's limit, and 2
// charms with 299 gold shows that a charm makes up for gold that falls short.
TEST_F(PaPaRandomLuck, TheDrawNeedsACharmOrThreeHundredGold) {
  const struct {
    int32_t charms, gold;
    bool draws;
  } cases[] = {{1, 0, true}, {0, 299, false}, {0, 300, true}, {2, 299, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.charms << " charms, " << c.gold << " gold");
    links.ownedItems[PaPaRandomLuckyImpl::kLuckItem] = c.charms;
    GamePlay::PlayerBalance::GetInstance()->coin = c.gold;
    // Each round begins afresh, so a draw asked for in the round before does not block this one
    // and the bar counts from 0 again.
    manager_->Begin(false);
    Frames(1);
    sent_.clear();
    alerts.shown.clear();
    ClearRecords();
    // Half a second on the bar tells a bar that runs on from one that was reset: after the refused
    // press, 100 ms more must give 600, not 100.
    Tick(500);
    ASSERT_TRUE(Press("btnShare"));
    if (c.draws) {
      EXPECT_EQ(manager_->drawRequested, 1);
      EXPECT_EQ(SentSubs().back(), SubId::kPaPaRandomLuckRequest);
      EXPECT_FALSE(w_->btnShare->Visible);
      EXPECT_EQ(w_->countdownRunning, 0);
      EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), PaPaRandomLuckyImpl::kDrawSound), Sounds().end());
    } else {
      EXPECT_TRUE(sent_.empty());
      EXPECT_EQ(alerts.shown, std::vector<std::string>{NoMeansLine()});
      EXPECT_EQ(manager_->drawRequested, 0);
      EXPECT_EQ(w_->countdownRunning, 1) << "the bar keeps running";
      Tick(100);
      EXPECT_EQ(w_->countdown, 600);
      // Confirming opens the top-up window, which holds the bar.
      EXPECT_EQ(ConfirmAlert(), PaPaRandomLuckyImpl::kNoMeansAlert);
      Frames(1);
      Tick(100);
      EXPECT_EQ(w_->countdown, 600);
      // It is the visible top-up window that holds the bar. The 100 ms spent under it are lost,
      // and once it is hidden the next 100 ms take the bar from 600 to 700.
      GamePlay::TopBarStage::GetInstance()->GetWindow()->GetBuyGold()->SetVisible(false);
      Tick(100);
      EXPECT_EQ(w_->countdown, 700);
    }
  }
}

TEST_F(PaPaRandomLuck, TheLightJumpsEveryFiftyMsAndStopsOnTheRewardsTile) {
  DrawAndAccept(5);  // the bundle's fifth reward: 300 gold on tile 5
  ASSERT_EQ(manager_->resultReceived, 1);
  const struct {
    int step;
    int lit;
  } steps[] = {{49, -1}, {2, 6}, {50, 11}};  // spin times 49, 51, 101
  for (const auto& s : steps) {
    Tick(s.step);
    EXPECT_EQ(w_->LitSlot(), s.lit) << "spin time " << w_->spinTime;
  }
  EXPECT_FALSE(w_->pnlExp->Visible) << "the bar goes while the light runs";
  ClearRecords();
  // The light may stop only on the first tick beyond kSpinMs. Up to then the continue button must
  // stay hidden in every round of the loop, or the player could leave before the reward is shown.
  while (w_->spinTime <= PaPaRandomLuckyImpl::kSpinMs) {
    ASSERT_TRUE(w_->Button1 && !w_->Button1->Visible);
    Tick(33);
  }
  EXPECT_EQ(w_->spinDone, 1);
  EXPECT_EQ(w_->LitSlot(), 4) << "the reward's own tile";
  EXPECT_EQ(Label14(), L"300 gold");
  EXPECT_TRUE(w_->Button1->Visible);
  EXPECT_FALSE(w_->btnShare->Visible);
  EXPECT_FALSE(w_->Picture3->Visible);
  EXPECT_TRUE(w_->Picture1->Visible && w_->Picture2->Visible && w_->Picture4->Visible);
  // The whole list is compared, so the reward sound must play exactly once and the running light
  // must add no sound of its own.
  EXPECT_EQ(Sounds(), std::vector<int>{PaPaRandomLuckyImpl::kRewardSound});
  Frames(3);
  SaveScreen("papa_random_luck");
  EXPECT_TRUE(DrawnApart(w_, {"Label14", "Button1", "lblTitle"}));
  // LitSlot tells only what the window believes. Reading a pixel at the tile's edge shows that the
  // light is really drawn there, on slot 4.
  const MYUI::Point tile = w_->ring[4]->GetScreenPosition();
  EXPECT_TRUE(lbtest::Near(PixelAt(tile.x + 1, tile.y + 44), 0x3fc1ff, 60)) << "the lit tile's edge";
}

// Every reward's words stand inside the ring drawn round them: its inner
// circle is 190 px across and its turn draws it down to 0.95 of that.
TEST_F(PaPaRandomLuck, EveryRewardsWordsStayInsideTheirRing) {
  // Whole-number arithmetic gives 18050 / 100 = 180. With the margin of 8 taken off below, a text
  // must measure less than 172 px.
  constexpr int kInnerRing = 190 * 95 / 100;
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables->Count<GamePlay::RpRewardRow>();
  // Without this check an empty or cut-down table would let the loop pass without measuring much.
  ASSERT_GT(rows, 10);
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  for (int32_t i = 0; i < rows; ++i) {
    const std::wstring words = Utf8ToWString(tables->Row<GamePlay::RpRewardRow>(i)->text.view());
    // The label's own font and text detail are used, so the width is the one the label will need
    // on screen.
    EXPECT_LT(fonts->GetTextWidth(words, w_->Label14->TextFont, w_->Label14->BackTextDetail), kInnerRing - 8)
        << WStringToUtf8(words);
  }
}

TEST_F(PaPaRandomLuck, RewardsWithoutARowOrWithAStraySlot) {
  // The fourth column is the tile, here 0, 16 and -5, none of which lies on the ring. Such a row
  // still shows its text and falls back to slot 0, while a value without a row, such as 0, 4 or
  // 99, gives an empty text and lights nothing.
  SetTableRows("vireo_rpreward_client",
               {{"1", "1", "slot zero", "0", "1"}, {"2", "1", "slot sixteen", "16", "1"}, {"3", "1", "", "-5", "1"}});
  const struct {
    int32_t value;
    const wchar_t* text;
    int lit;
  } cases[] = {{0, L"", -1}, {4, L"", -1}, {99, L"", -1}, {1, L"slot zero", 0}, {2, L"slot sixteen", 0}, {3, L"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Starting anew for each case keeps the text and the lit tile of the case before from being
    // taken for this one's.
    w_->Start();
    w_->SetLuckyValue(c.value);
    w_->ShowResult();
    EXPECT_EQ(Label14(), c.text);
    EXPECT_EQ(w_->LitSlot(), c.lit);
  }
}

// A downloaded table whose text fills its whole field, without an end: the
// text stops at the field's end, the row's slot is read where it lies.
TEST_F(PaPaRandomLuck, ARewardTextWithoutItsEndStopsAtItsField) {
  lbtest::TableFile file;
  file.unit = 142;
  std::string row = lbtest::Row(142);
  lbtest::PutU16(row, 0, 1);
  // The text starts at byte 6 and fills 128 bytes, so it ends right where the tile number begins,
  // at byte 134. A reader looking for a terminator would run on into that number. Tile 7 must come
  // out as slot 6.
  lbtest::PutText(row, 6, std::string(128, 'A'));
  lbtest::PutI32(row, 134, 7);
  file.rows = {row};
  const std::string dir = "Library/Caches/res/";
  data_.Write(dir + "vireo_rpreward_client.bin", file.Bytes());
  const std::string idx = data_.Write(dir + "TableIdx.xml", tablepack::TableIndexXml({"vireo_rpreward_client"}, 1));
  GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  int32_t version = 0;
  // The index has to be read before the table is loaded, as it is what names the downloaded table
  // and its version.
  ASSERT_TRUE(tables->ReadTableIndex(idx, version));
  tables->LoadTable(GamePlay::RpRewardRow::kTable);
  w_->SetLuckyValue(1);
  w_->ShowResult();
  EXPECT_EQ(Label14(), std::wstring(128, L'A'));
  EXPECT_EQ(w_->LitSlot(), 6);
}

TEST_F(PaPaRandomLuck, TheCountdownSendsReportAndResultAfterTenSeconds) {
  // The bar ignores a frame of 1000 ms or more, so a long stall does not eat the player's time.
  // Five frames of 999 ms do count and make 4995, which leaves the progress at 0.5005.
  Tick(1000);
  EXPECT_EQ(w_->countdown, 0) << "a frame of a second moves nothing";
  for (int i = 0; i < 5; ++i) Tick(1000 - 1);
  EXPECT_EQ(w_->countdown, 4995) << "frames just under a second count";
  EXPECT_NEAR(w_->prgExp->Progress, 1.0f - 4995.0f / 10000.0f, 1e-4);

  // The top-up window open (the answer to alert 35) holds the bar.
  GamePlay::TopBarStage::GetInstance()->OpenBuyGold(2);
  Tick(900);
  EXPECT_EQ(w_->countdown, 4995);
  GamePlay::TopBarStage::GetInstance()->GetWindow()->GetBuyGold()->SetVisible(false);

  // Ten counted frames make 9990 ms, still short of the limit, so nothing may be sent yet. The 11
  // ms that follow bring 10001 and end the wait.
  for (int i = 0; i < 5; ++i) Tick(1000 - 1);
  EXPECT_TRUE(w_->Visible);
  EXPECT_TRUE(sent_.empty());
  Tick(11);  // 10001 ms
  EXPECT_FALSE(w_->Visible);
  EXPECT_EQ(ReportOffsets(), (std::vector<int>{0, 200, 400}));
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);
  EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0));
  // A score this high is accepted because SetUp left playedJudgePoints at 0, which sets no bound.
  Deliver(ResultAnswer(0, 412000));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->GetPaPaRecord().value1, 412000u);
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0));
}

TEST_F(PaPaRandomLuck, SkipInAMatchLeadsBackToTheRoom) {
  // The running match is the only difference from a solo play: the same accepted result now leads
  // to the room instead of the summary.
  match_.running = true;
  ASSERT_TRUE(Press("btnOpenEx"));
  EXPECT_FALSE(w_->Visible);
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);
  Deliver(ResultAnswer(0));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpState);
  EXPECT_EQ(match_.songsEnded, 1) << "the match state learns the song is over";
}

TEST_F(PaPaRandomLuck, ADrawReportsAsksThenSendsTheResultAndWaitsForContinue) {
  // The order on the wire matters here: first the whole report, then the draw request, and the
  // result only once the draw has been answered. The timeout stands for as long as the answer is
  // awaited.
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(ReportOffsets(), (std::vector<int>{0, 200, 400}));
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaRandomLuckRequest);
  EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(PaPaRandomLuckManager::kLuckTimeoutId, 0));
  sent_.clear();
  Deliver(LuckAnswer(9, 0));
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(PaPaRandomLuckManager::kLuckTimeoutId, 0));
  EXPECT_EQ(w_->luckyValue, 9);
  EXPECT_EQ(w_->spinDone, 0) << "the light starts";
  EXPECT_EQ(SentSubs(), std::vector<int32_t>{SubId::kPaPaResultRequest});

  sent_.clear();
  // The second answer carries another value, 3 instead of 9, so accepting it would show both in
  // luckyValue and in a second result request.
  Deliver(LuckAnswer(3, 0));
  EXPECT_EQ(w_->luckyValue, 9) << "a second answer is ignored";
  EXPECT_TRUE(sent_.empty());

  // 80 ticks of 33 ms make 2640 ms, enough for the light to stop and the continue button to
  // appear.
  for (int i = 0; i < 80; ++i) Tick(33);
  Deliver(ResultAnswer(0, 530000));
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->GetPaPaRecord().value1, 530000u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame) << "the window waits for continue";
  EXPECT_TRUE(w_->Visible);
  Frames(1);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_FALSE(w_->Visible);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

// After a reconnect the play stage asks for everything again: the report,
// then the draw while it is under way, with its press's serial (the server
// answers that with the first draw, never draws again), else the result
// once it was sent. The next song's draw is a new one.
TEST_F(PaPaRandomLuck, AfterAReconnectTheReportThenTheSameDrawOrTheResult) {
  // Before any press only the three reports go out, as there is neither a draw nor a result to ask
  // for again.
  manager_->Resend();
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>(3, SubId::kPaPaReportRequest))) << "nothing else was out yet";
  ASSERT_TRUE(Press("btnShare"));
  ASSERT_EQ(SentSubs().back(), SubId::kPaPaRandomLuckRequest);
  // The serial sits in the message head's word0. It must not be 0, and it must stay the same
  // through Resend so that the repeat counts as the same draw.
  const uint32_t serial = sent_.back().head.word0;
  EXPECT_NE(serial, 0u);
  sent_.clear();
  manager_->Resend();
  EXPECT_EQ(ReportOffsets(), (std::vector<int>{0, 200, 400}));
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaRandomLuckRequest);
  EXPECT_EQ(sent_.back().head.word0, serial) << "the same draw";
  Deliver(LuckAnswer(1, 0));
  sent_.clear();
  // Once the draw is answered its request is not repeated. What is open now is the result, so that
  // follows the report.
  manager_->Resend();
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);

  manager_->Begin(false);
  Frames(1);
  sent_.clear();
  ASSERT_TRUE(Press("btnShare"));
  ASSERT_EQ(SentSubs().back(), SubId::kPaPaRandomLuckRequest);
  EXPECT_NE(sent_.back().head.word0, serial);
}

TEST_F(PaPaRandomLuck, ADrawNeedsTheConnectionAndASong) {
  // Offline, the press itself still works, but neither report nor request leaves and no timeout is
  // armed for an answer that could not come.
  SetConnected(false);
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(PaPaRandomLuckManager::kLuckTimeoutId, 0));
}

// A refused draw gives the buttons back and the bar goes on where it stopped.
TEST_F(PaPaRandomLuck, ARefusedDrawOffersDrawAndSkipAgain) {
  // The two codes for missing means raise the alert that offers the top-up. The plain code 1 gives
  // the buttons back without any alert.
  for (int32_t code : {ErrorId::kNoGold, ErrorId::kNoLuckMeans, 1}) {
    SCOPED_TRACE(code);
    manager_->Begin(false);
    Frames(1);
    for (int i = 0; i < 3; ++i) Tick(1000);  // long frames: nothing moves
    // The bar stands at 2997 when draw is pressed. It stops during the draw and keeps that value,
    // so the 100 ms after the refusal make 3097.
    for (int i = 0; i < 3; ++i) Tick(999);
    alerts.shown.clear();
    ASSERT_TRUE(Press("btnShare"));
    sent_.clear();
    Deliver(LuckAnswer(5, static_cast<uint16_t>(code)));
    const bool noMeans = code != 1;
    EXPECT_EQ(alerts.shown, noMeans ? std::vector<std::string>{NoMeansLine()} : std::vector<std::string>{});
    if (noMeans) {
      EXPECT_EQ(ConfirmAlert(), PaPaRandomLuckyImpl::kNoMeansAlert);
      Frames(1);
      // The top-up window opened by the confirmation has to be hidden again, or it would hold the
      // bar and the 100 ms below would not count.
      GamePlay::TopBarStage::GetInstance()->GetWindow()->GetBuyGold()->SetVisible(false);
    }
    EXPECT_TRUE(sent_.empty()) << "no result after a refusal";
    EXPECT_EQ(manager_->drawRequested, 0);
    Frames(1);
    EXPECT_TRUE(w_->btnShare->Visible);
    EXPECT_TRUE(w_->btnOpenEx->Visible);
    Tick(100);
    EXPECT_EQ(w_->countdown, 3097);
    // Half a second would be time for several jumps, so a light started by mistake would show
    // here.
    Tick(500);
    EXPECT_EQ(w_->LitSlot(), -1) << "no light runs";
  }
  ASSERT_TRUE(Press("btnOpenEx"));
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);
}

TEST_F(PaPaRandomLuck, MissingReportsAreSentAgainThreeTimesThenShownAsAnError) {
  ASSERT_TRUE(Press("btnOpenEx"));
  // Each such answer, up to the limit, makes the manager send the full report and the result
  // request again and wait anew. The one after that sends nothing, shows the error and moves on to
  // the summary, so the player is never caught in an endless exchange.
  for (int i = 0; i < PaPaRandomLuckManager::kMissingReportRetries; ++i) {
    sent_.clear();
    Deliver(ResultAnswer(ErrorId::kMissingReports));
    EXPECT_EQ(ReportOffsets(), (std::vector<int>{0, 200, 400})) << "round " << i;
    EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);
    EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  }
  sent_.clear();
  alerts.shown.clear();
  Deliver(ResultAnswer(ErrorId::kMissingReports));
  EXPECT_TRUE(sent_.empty());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find(GamePlay::GameConfig::GetInstance()->GetErrorText(ErrorId::kMissingReports)),
            std::string::npos);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

TEST_F(PaPaRandomLuck, AnswersNotAwaitedChangeNothing) {
  // A result answer before this window sent its result.
  Deliver(ResultAnswer(0));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  EXPECT_TRUE(w_->Visible);
  // A draw answer without a draw.
  Deliver(LuckAnswer(5, 0));
  EXPECT_EQ(manager_->resultReceived, 0);
  EXPECT_TRUE(sent_.empty());

  // The stage was left while the draw and then the result were out.
  ASSERT_TRUE(Press("btnShare"));
  game->ChangeStage(StageId::kMainPage);
  // Closing ends the wait for the draw. Its late answer then neither counts as received nor sends
  // a result, and a result answer cannot pull the player away from the main page.
  manager_->Close();
  sent_.clear();
  Deliver(LuckAnswer(5, 0));
  EXPECT_EQ(manager_->resultReceived, 0);
  EXPECT_TRUE(sent_.empty()) << "no second result";
  Deliver(ResultAnswer(0));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

// After a draw the player may go on before the result's answer: the record
// still lands, and the summary stays where it is.
TEST_F(PaPaRandomLuck, AResultAnswerAfterContinueIsKeptWithoutAStageChange) {
  DrawAndAccept(2);
  for (int i = 0; i < 80; ++i) Tick(33);
  Frames(1);
  // Continue leads to the summary at once, although the result request sent after the draw is
  // still unanswered.
  ASSERT_TRUE(Press("Button1"));
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
  Deliver(ResultAnswer(0, 655000));
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->GetPaPaRecord().value1, 655000u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

// On a chart of 28 judging points (336 at most): what the play cannot
// have done is refused with the box, and the summary that follows shows
// nothing of it; what it can have done is kept.
TEST_F(PaPaRandomLuck, AResultThatCannotBeTrueOfTheChartIsRefused) {
  // Each case changes one thing in an answer that is otherwise possible, so a refusal has a single
  // cause. The basis has 20 + 8 = 28 judgements and a run of 28, just filling the chart; 9 more
  // would make 37, and a run of 29 is one too long.
  const struct {
    const char* what;
    void (*change)(PaPaResultResponse&);
    bool refused;
  } cases[] = {
      {"the chart's maximum", [](PaPaResultResponse& a) { a.value1 = a.bestValue = 336; }, false},
      {"above the maximum", [](PaPaResultResponse& a) { a.value1 = 5898576; }, true},
      {"a best above the maximum", [](PaPaResultResponse& a) { a.bestValue = 337; }, true},
      {"more judgements than points", [](PaPaResultResponse& a) { a.value12 = 9; }, true},
      {"a run longer than the chart", [](PaPaResultResponse& a) { a.value2 = 29; }, true},
      {"six stars", [](PaPaResultResponse& a) { a.flag1 = 6; }, true},
  };
  const std::string refusal = GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kAnswerMakesNoSense);
  for (const auto& c : cases) {
    // The round before ended on the summary, so the window is closed, the play stage brought back
    // and the window begun again before the next answer is tried.
    manager_->Close();
    game->ChangeStage(StageId::kPaPaGame);
    manager_->Begin(false);
    manager_->playedJudgePoints = 28;
    Tick(0);
    Frames(1);
    alerts.shown.clear();
    ASSERT_TRUE(Press("btnOpenEx")) << c.what;
    PaPaResultResponse a;
    a.value1 = 300;
    a.bestValue = 200;
    a.flag1 = 4;
    a.value2 = 28;
    a.value9 = 20;
    a.value10 = 8;
    c.change(a);
    Deliver(SubMessage(SubId::kPaPaResultResponse, a));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize) << c.what;
    const PaPaResultResponse& kept = GamePlay::MessageManager::GetInstance()->GetPaPaRecord();
    if (c.refused) {
      ASSERT_EQ(alerts.shown.size(), 1u) << c.what;
      EXPECT_NE(alerts.shown[0].find(refusal), std::string::npos) << alerts.shown[0];
      // A refused answer leaves a record with a nonzero result and a score of 0, so the summary
      // can tell it from a real play and has no false score to show.
      EXPECT_NE(kept.result, 0) << c.what;
      EXPECT_EQ(kept.value1, 0u) << c.what;
    } else {
      EXPECT_TRUE(alerts.shown.empty()) << c.what;
      EXPECT_EQ(kept.value1, a.value1) << c.what;
    }
  }
  // The manager is shared by all tests, and a bound of 28 points left behind would refuse the
  // large scores used elsewhere.
  manager_->playedJudgePoints = 0;
}

TEST_F(PaPaRandomLuck, ARoomWithoutSkillsSendsAtOnceWithoutTheWindow) {
  // SetUp has already opened the window, so it is closed first. Begin(true) then takes the same
  // way as a skip, with the three reports followed by the result request, but without showing
  // anything.
  manager_->Close();
  sent_.clear();
  manager_->Begin(true);
  EXPECT_FALSE(w_->Visible);
  EXPECT_EQ(ReportOffsets(), (std::vector<int>{0, 200, 400}));
  EXPECT_EQ(SentSubs().back(), SubId::kPaPaResultRequest);
  Deliver(ResultAnswer(0));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

}  // namespace
