// The screens around a key-mode song's end through their real layouts, art
// and touches: the revive offer, the game-over screen and the result
// screen's layout class.
#include <gtest/gtest.h>

#include "core/native_alert.h"
#include "fakes/recording_presenter.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/screens/game_over_ui.h"
#include "gameplay/screens/revive_ui.h"
#include "gameplay/screens/summarize_ui.h"
#include "gameplay/summarize_stage.h"
#include "net/protocol/subs_349_390.h"
#include "support/rolled_score.h"
#include "support/screen_test.h"
#include "tools/chartpack/chart_text.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

// Changes only the first match and returns the text unchanged when there is none.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Reads the shipped layout from the bundle directory. The tests that edit it first assert that it
// is not empty.
std::string BundleLayout(const std::string& name) {
  return lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/" + name + ".uilayout");
}

// Stands in for the player's purse and privileges. The fields are public so that a test can change
// a balance between two presses on the same popup.
class Shop : public GamePlay::PlayShopView {
 public:
  int32_t GetEnergy() const override { return energy; }
  int32_t GetGold() const override { return gold; }
  int32_t GetDiamonds() const override { return diamonds; }
  bool HasNobleLevelTwo() const override { return nobleTwo; }
  // Only type 7 has a value. Its 3 is what the noble's revive label is expected to show.
  int32_t GetMaxPrivilegeValue(int32_t type) const override { return type == 7 ? 3 : 0; }
  int32_t energy = 0, gold = 0, diamonds = 0;
  bool nobleTwo = false;
};

// No match ever runs here. Only the kind varies, and it decides where the game-over screen's back
// button leads.
class Match : public GamePlay::VersusMatchView {
 public:
  bool IsMatchRunning() const override { return false; }
  int32_t GetMatchKind() const override { return kind; }
  int32_t kind = 0;
};

// Installs the alert recorder, shop and match behind the screens, so a test drives a popup by
// touch and then reads its controls, the alerts, the sounds and the queued requests.
class PlayPopups : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked again
    // here. TearDown makes the same check and undoes nothing that was not set up.
    if (IsSkipped()) return;
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    GamePlay::SetPlayShopView(&shop_);
    GamePlay::SetVersusMatchView(&match_);
    // The flag is set by hand and no connection is opened here. Requests made by a popup are then
    // read back from the manager's queue.
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::MessageManager* mgr = GamePlay::MessageManager::GetInstance();
      mgr->m_bConnected = false;
      mgr->CloseConnect(0);
      // The views and the presenter point at members of this fixture, so they are detached while
      // those members still exist.
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetVersusMatchView(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  static std::wstring W(const char* s) { return Utf8ToWString(s); }
  // Looks at the control's own flag, not its parents', and takes a null control as not shown.
  static bool Shown(const MYUI::Control* c) { return c && c->Visible; }
  // The revive requests queued so far: (song id, free revives).
  std::vector<std::pair<int, int>> Revives() {
    // Reading does not empty the queue, so the result is cumulative over a test. Other requests
    // are passed over by their sub id.
    std::vector<std::pair<int, int>> out;
    for (const MessageRecord& r : GamePlay::MessageManager::GetInstance()->QueuedRequests())
      if (r.subId == 385)
        if (const auto* b = r.Body<ReviveRequest>()) out.emplace_back(b->songId, b->flag);
    return out;
  }

  lbtest::RecordingPresenter alerts_;
  Shop shop_;
  Match match_;
};

// --- the revive offer ---

TEST_F(PlayPopups, ReviveOfferFreeOrPriced) {
  ReviveUIImpl* popup = ReviveUI::Create();
  ASSERT_NE(popup, nullptr);
  popup->LoadSpriteSets();
  // Two free revives: the count and "Free", no currency.
  popup->Show(0, ReviveUIImpl::kGold, 2);
  // Gold is passed as the currency, but with a price of 0 and free revives left no currency
  // control may show.
  EXPECT_EQ(popup->price, 0);
  EXPECT_EQ(popup->btnFreeTimes->Text, L"2");
  EXPECT_EQ(popup->LabelFree->Text, W("Free"));
  EXPECT_TRUE(Shown(popup->LabelFree));
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(popup->picGold1), static_cast<MYUI::Control*>(popup->picDiamond1),
                           static_cast<MYUI::Control*>(popup->Label2)})
    EXPECT_FALSE(Shown(c));
  EXPECT_EQ(popup->Label1->Text, W("Out of life!"));
  EXPECT_EQ(popup->Button1->Text, W("Give up"));
  EXPECT_EQ(popup->Button2->Text, W("Revive"));
  Frames(2);
  ClearRecords();
  ASSERT_TRUE(Press("Button2"));
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(Revives(), (std::vector<std::pair<int, int>>{{0, 2}})) << "two presses, one request";
  // Both presses sound, so the second one does reach the button and is held back only from sending
  // another request.
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));

  // Thirty diamonds: a price, and 29 diamonds are not enough.
  popup->Show(30, ReviveUIImpl::kDiamonds, 0);
  // Showing the popup again also makes it ready to send: the request from the first offer does not
  // block the one made below.
  EXPECT_EQ(popup->Label2->Text, L"X30");
  EXPECT_TRUE(Shown(popup->picDiamond1) && Shown(popup->picDiamond2));
  EXPECT_FALSE(Shown(popup->picGold1) || Shown(popup->picGold2) || Shown(popup->btnFreeTimes));
  Frames(2);
  SaveScreen("revive_price");
  // One short of the price. The press raises the alert and the request count stays at 1.
  shop_.diamonds = 29;
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(alerts_.shown, std::vector<std::string>{"[] You do not have enough diamonds. Get some more? <Cancel> <OK>"});
  EXPECT_EQ(Revives().size(), 1u);
  // A balance equal to the price is enough, and the refused press before it does not stop this one
  // from sending.
  shop_.diamonds = 30;
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(Revives().size(), 2u);

  // A negative count is none.
  popup->Show(10, ReviveUIImpl::kGold, -3);
  // With -3 taken as 0 the offer falls back to its price, so the gold picture must show.
  EXPECT_EQ(popup->freeRevives, 0);
  EXPECT_TRUE(Shown(popup->picGold1));
}

TEST_F(PlayPopups, ReviveOfferNobleParts) {
  // With the noble feature off (parameter 191 is 1): no noble part.
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  ReviveUIImpl* popup = ReviveUI::Create();
  popup->LoadSpriteSets();
  popup->Show(0, ReviveUIImpl::kGold, 1);
  // One free revive is on offer, yet even its count button stays hidden while the feature is off.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(popup->PanelNobleTips),
                           static_cast<MYUI::Control*>(popup->MPicNoble),
                           static_cast<MYUI::Control*>(popup->LblReviveTimes2),
                           static_cast<MYUI::Control*>(popup->btnFreeTimes)})
    EXPECT_FALSE(Shown(c)) << c->name;
  // Switched on: the tip with the level-2 value of key 7, filled by the
  // formatter from the downloaded text.
  SetTableRows("vireo_SysParam_client", {{"191", "0"}});
  // The popup is the same one as before, so the parameter has to be read on each Show and not once
  // at creation.
  popup->Show(20, ReviveUIImpl::kGold, 0);
  EXPECT_TRUE(Shown(popup->PanelNobleTips));
  // The 2 differs from the 3 that Shop returns for type 7, so a mix-up of the two sources would be
  // noticed.
  EXPECT_EQ(popup->LabelNobleTips3->Text, W("Free revives a day: 2"));
  EXPECT_FALSE(Shown(popup->MPicNoble));
  Frames(2);
  SaveScreen("revive_noble_tip");
  // A level-2 noble sees his count.
  shop_.nobleTwo = true;
  popup->Show(0, ReviveUIImpl::kGold, 1);
  // The tip is only for players without level 2. Once nobleTwo is set, the picture and the count
  // take its place.
  EXPECT_FALSE(Shown(popup->PanelNobleTips));
  EXPECT_TRUE(Shown(popup->MPicNoble) && Shown(popup->btnFreeTimes));
  EXPECT_EQ(popup->LblReviveTimes2->Text, L"3");
  Frames(2);
  SaveScreen("revive_free");
}

TEST_F(PlayPopups, ReviveLayoutWithoutAControlOrWithAnotherClass) {
  // Documents/Upgrade is read before the bundle.
  const std::string layout = BundleLayout("Revive");
  ASSERT_FALSE(layout.empty());
  // Turns Label2 into a Picture. Both tags must change for the layout to stay well formed, and the
  // closing one is found by the btnFreeTimes button after it, since a bare closing Label tag could
  // match an earlier label.
  const std::string moved = ReplaceFirst(
      ReplaceFirst(layout, "<Label Name=\"Label2\">", "<Picture Name=\"Label2\">"),
      "</Label>\n          <Button Name=\"btnFreeTimes\">", "</Picture>\n          <Button Name=\"btnFreeTimes\">");
  const std::string lacking = ReplaceFirst(moved, "Name=\"LabelFree\"", "Name=\"LabelGone\"");
  // Written before Create, which loads the layout.
  data_.Write("Documents/Upgrade/ui/Tap/Revive.uilayout", lacking);
  ReviveUIImpl* popup = ReviveUI::Create();
  // LabelFree is missing by name. Label2 still exists under its name but has the wrong class, and
  // that leaves it unbound as well.
  EXPECT_EQ(MYUI::UnboundNames<ReviveUI>(*popup, ReviveUI::Bindings()), (std::vector<std::string>{"LabelFree", "Label2"}));
  // The priced offer uses Label2 and the free one LabelFree, so the two calls together meet both
  // null controls.
  popup->Show(5, ReviveUIImpl::kGold, 0);  // skips what is missing
  popup->Show(0, ReviveUIImpl::kGold, 3);
  EXPECT_EQ(popup->btnFreeTimes->Text, L"3");
}

// --- the game-over screen ---

void LoadTaps(int n) {
  chartpack::Chart c;
  std::string text = "lanes 4\nlength 60000\ntempo 0 120\n", error;
  // One tap every 500 ms in a single lane, so ten taps run from 1000 to 5500 ms and give ten
  // points to judge.
  for (int i = 0; i < n; ++i) text += std::to_string(1000 + 500 * i) + " 0 tap\n";
  ASSERT_TRUE(chartpack::ParseChartText(text, c, error)) << error;
  const std::vector<uint8_t> bytes = chartpack::EncodeImd(c);
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  // The key mode stays on the shared chart, and the accuracy test changes it to 1, so it is set
  // again for each load.
  chart->keyMode = 0;
  ASSERT_TRUE(chart->LoadFromMemory(bytes.data(), bytes.size(), "taps"));
}

// Hits of `hits` in ten judgements.
void Judged(int hits) {
  GamePlay::PlayResult* r = GamePlay::PlayResult::GetInstance();
  r->judgements.clear();
  // The first `hits` records get grade 0 and the rest grade 5, a miss. On the ten-tap chart each
  // hit is worth ten percent: 4 hits make an accuracy of 40%.
  for (int i = 0; i < 10; ++i) r->AddJudgement({i < hits ? 0 : 5, 0, 0, i});
}

TEST_F(PlayPopups, GameOverCommentsByAccuracy) {
  LoadTaps(10);
  game->playMode = GamePlay::kPlayNormal;
  GameOverUIImpl* screen = GameOverUI::Create();
  ASSERT_NE(screen, nullptr);
  screen->LoadSpriteSets();
  const struct {
    int hits;
    const char* comment;
  } cases[] = {{4, "Keep practising: the notes will come to you."},
               {5, "Getting there. Keep your eyes on the judging line."},
               {6, "Good effort! More than halfway there."},
               {8, "So close! Just a little more."},
               {9, "Nearly perfect. One more try!"},
               {10, "Nearly perfect. One more try!"}};  // full accuracy keeps the text
  // Judgements come first, then PrepareResult, then FadeInResult, which fills in and shows the
  // texts. The lowest comment still holds at 40% and changes at 50%.
  for (const auto& c : cases) {
    Judged(c.hits);
    screen->SetPvpMode(false);
    screen->SetVisible(true);
    screen->PrepareResult();
    // From the second case on, the previous fade has left these controls visible, so this also
    // checks that PrepareResult hides them again.
    EXPECT_FALSE(Shown(screen->Label4) || Shown(screen->Button3) || Shown(screen->Panel1)) << c.hits;
    screen->FadeInResult(0.5f);
    EXPECT_EQ(screen->Label1->Text, W(c.comment)) << c.hits;
    EXPECT_EQ(screen->Label4->Text, W(("Accuracy " + std::to_string(c.hits * 10) + "%").c_str()));
    EXPECT_FLOAT_EQ(screen->Button3->Alpha, 0.5f);
  }
  // No alpha, or a negative one, is full.
  screen->FadeInResult(0);
  // Zero is not transparent here: both 0 and -2 come out as 1.
  EXPECT_FLOAT_EQ(screen->Label4->Alpha, 1.0f);
  screen->FadeInResult(-2);
  EXPECT_FLOAT_EQ(screen->Panel1->Alpha, 1.0f);
  // The chart as "5KEY    HARD".
  GamePlay::SongChart::GetInstance()->keyMode = 1;
  // Both values change after the chart was loaded and with no new PrepareResult, so the label has
  // to be built from the chart during the fade.
  GamePlay::SongChart::GetInstance()->difficulty = 2;
  screen->FadeInResult(1);
  EXPECT_EQ(screen->Label5->Text, L"5KEY    HARD");
  Judged(6);
  screen->PrepareResult();
  screen->FadeInResult(1);
  Frames(2);
  SaveScreen("game_over");
}

TEST_F(PlayPopups, GameOverButtons) {
  // The stages the buttons can lead to are registered first, so that a press can really switch to
  // them.
  for (int id : {StageId::kLoading, StageId::kMusicInfo, StageId::kSurviveBegin, StageId::kSelectSong,
                 StageId::kRaceMusicList, StageId::kPvpMain, StageId::kGuildPvp})
    AddStage(id);
  LoadTaps(10);
  Judged(3);
  GameOverUIImpl* screen = GameOverUI::Create();
  screen->LoadSpriteSets();
  const struct {
    int mode;
    int32_t energy;
    bool pvp;
    int32_t kind;
    const char* button;
    int stage;
    bool alert;
  } cases[] = {
      {0, 0, false, 0, "btnOnceMore", StageId::kMusicInfo, true},
      {7, 0, false, 0, "btnOnceMore", StageId::kSurviveBegin, true},
      {0, 1, false, 0, "btnOnceMore", StageId::kLoading, false},
      {3, 0, false, 0, "btnOnceMore", StageId::kLoading, false},
      {0, 0, false, 0, "Button3", StageId::kSelectSong, false},
      {3, 0, false, 0, "Button3", StageId::kRaceMusicList, false},
      {0, 0, true, 3, "Button3", StageId::kPvpMain, false},
      {0, 0, true, 10, "Button3", StageId::kGuildPvp, false},
  };
  for (const auto& c : cases) {
    // One presenter and one screen serve all the cases, so old alerts are dropped to count only
    // those of this press.
    alerts_.shown.clear();
    game->playMode = static_cast<GamePlay::PlayMode>(c.mode);
    shop_.energy = c.energy;
    match_.kind = c.kind;
    screen->SetPvpMode(c.pvp);
    screen->SetVisible(true);
    screen->PrepareResult();
    screen->FadeInResult(1);
    // The icon shows in the same two modes where playing again needs energy, and not in a versus
    // match.
    EXPECT_EQ(Shown(screen->picEnergyIcon), !c.pvp && (c.mode == 0 || c.mode == 7));
    EXPECT_EQ(screen->Label2->Text, W(c.pvp ? "Back to the match" : "Back to songs"));
    Frames(2);
    // Clears what was recorded before the press, so the single sound expected below is the
    // button's own.
    ClearRecords();
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.mode << " " << c.button;
    // Leaving the screen must not change the play mode, whichever stage comes next.
    EXPECT_EQ(game->playMode, c.mode);
    EXPECT_EQ(alerts_.shown.size(), c.alert ? 1u : 0u);
    EXPECT_EQ(Sounds(), std::vector<int>{2});
  }
}

// --- the result screen's layout ---

TEST_F(PlayPopups, SummarizeLayoutBindsByNameAndClass) {
  const std::string layout = BundleLayout("Summarize");
  ASSERT_FALSE(layout.empty());
  // Writes the text as the upgraded layout, loads it into a fresh screen and returns the names
  // that found no control. The names are copied out as strings before the screen is deleted.
  auto load = [this](const std::string& text) {
    data_.Write("Documents/Upgrade/ui/Tap/Summarize.uilayout", text);
    auto* w = new SummarizeUI();
    w->LoadLayout("Tap/Summarize.uilayout", 1);
    std::vector<std::string> unbound = MYUI::UnboundNames<SummarizeUI>(*w, SummarizeUI::Bindings());
    delete w;
    return unbound;
  };
  // The untouched layout is the baseline: nothing is unbound, so each name reported below comes
  // from the edit made there.
  EXPECT_EQ(load(layout), std::vector<std::string>{});
  // A plain list box is not the advanced one.
  EXPECT_EQ(load(ReplaceFirst(ReplaceFirst(layout, "<ListBoxAdv Name=", "<ListBox Name="),
                                      "</ListBoxAdv>", "</ListBox>")),
            std::vector<std::string>{"ListBoxAdvProperty"});
  EXPECT_EQ(load(ReplaceFirst(layout, "Name=\"picBGEffect\"", "Name=\"picOther\"")),
            std::vector<std::string>{"picBGEffect"});

  // The shipped layout as a player would see it filled.
  data_.Write("Documents/Upgrade/ui/Tap/Summarize.uilayout", layout);
  // The upgraded file holds the shipped layout again by now. The last load had left one with
  // picBGEffect renamed.
  auto* w = new SummarizeUI();
  w->AddSpriteSet("Summarize");
  w->LoadLayout("Tap/Summarize.uilayout", 1);
  // Unlike the screens made in load, this one joins the manager, so that it is part of the frames
  // drawn below.
  manager_->AddChild(w, 1);
  w->LoadSpriteSets();
  const std::pair<MYUI::Label*, const char*> texts[] = {
      {w->Label15, "Song cleared"},  {w->Label14, "4KEY    EASY"}, {w->Label1, "First Light"},
      {w->Label2, "Lanebeat"},       {w->Label12, "road-tester"},  {w->Label3, "178"},
      {w->Label4, "2"},              {w->Label5, "0"},             {w->Label6, "180"},
      {w->Label9, "107700"},         {w->Label10, "3"},            {w->Label13, "12"},
      {w->Label11, "Back to songs"}, {w->Label8, "Play again"},    {w->Label7, "Share"},
      {w->Label16, "Ranks"},         {w->lblExp, "+25"},           {w->btnLevel, "Lv 3"}};
  // Goes through wide strings, as the labels keep their text in that form.
  for (auto [label, text] : texts) label->SetText(W(text));
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{w->Picture4, w->Picture27, w->picEnergyIcon})
    c->SetVisible(true);
  // The score the stage rolls onto its band: a new best, the best shown.
  const lbtest::RolledScore score(107700, GamePlay::SummarizeStage::kRollX, GamePlay::SummarizeStage::kRollY);
  Frames(3);
  DrawWithBoards();
  SaveScreen("summary");
  const int x = static_cast<int>(GamePlay::SummarizeStage::kRollX), y = static_cast<int>(GamePlay::SummarizeStage::kRollY);
  // The box is 300 by 40 pixels around the roll position, 12000 in all. More than 200 bright ones
  // are asked for, which checks that something was drawn there without fixing the exact glyphs.
  EXPECT_GT(BrightPixels(x - 150, y - 20, x + 150, y + 20), 200) << "the score's digits on their band";
}

}  // namespace
