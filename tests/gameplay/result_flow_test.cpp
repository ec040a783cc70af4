// The result of a key-mode song: the rolling score, the result stage with
// scripted answers, the result screen's fill and buttons, the game-over
// stage's fade and bar; drawn with the real layouts and art.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "gameplay/play/play_start.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/play_views.h"
#include "fakes/recording_presenter.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_over_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/game_over_ui.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "gameplay/screens/summarize_ui.h"
#include "gameplay/summarize_stage.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "platform/utf8.h"
#include "support/longest_texts.h"
#include "support/screen_test.h"
#include "support/started_play.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::RollingScore;
using GamePlay::ScrollScoreManager;
using GamePlay::SummarizeStage;

class Shop : public GamePlay::PlayShopView {
 public:
  int32_t GetEnergy() const override { return energy; }
  int32_t energy = 5;
};

class Finished : public GamePlay::IScrollScoreHandler {
 public:
  void OnScrollScoreFinished() override { ++calls; }
  int calls = 0;
};

// The digit each column shows (-1: none), and the frame of that board.
std::vector<int> ShownDigits(const RollingScore& r) {
  std::vector<int> out;
  for (const auto& column : r.columns) {
    int shown = -1;
    for (int d = 0; d < static_cast<int>(column.size()); ++d)
      if (column[d]->visible) shown = d;
    out.push_back(shown);
  }
  return out;
}

class ResultFlow : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    GamePlay::SetPlayShopView(&shop_);
    SetConnected(true);
    for (int id : {StageId::kGame, StageId::kSelectSong, StageId::kSummarizeShare, StageId::kLevelUp,
                   StageId::kMusicInfo, StageId::kRankChange, StageId::kPvpState})
      AddStage(id);
    stage_ = new SummarizeStage(game.get());
    game->AddStage(stage_);
    over_ = new GamePlay::GameOverStage(game.get());
    game->AddStage(over_);
    GamePlay::PlayResult::GetInstance()->Reset();
    // No chart: a chart an earlier suite left would bound the answers' scores
    // and count its notes into the accuracy.
    GamePlay::SongChart::GetInstance()->Reset();
    GamePlay::ScoreCalculator::GetInstance()->ComputeMaxScore();
    GamePlay::SongChart::GetInstance()->keyMode = 2;
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    game->playMode = GamePlay::kPlayNormal;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    // First Light on six lanes, normal.
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .keyMode = 2, .difficulty = 1});
    ASSERT_NE(GamePlay::StartedSong(), nullptr) << "First Light";
  }
  void TearDown() override {
    if (!IsSkipped()) {
      played.reset();
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      ScrollScoreManager::GetInstance()->Clear();
      GamePlay::MessageManager::GetInstance()->CloseConnect(0);
      GamePlay::SetPlayShopView(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  // A frame as the game draws it: the stage, the UI, the boards over it.
  void StageFrame(int ms) {
    GameFrame();
    if (game->currentStage) game->currentStage->Update(ms);
    FlashLayerManager* layers = FlashLayerManager::GetInstance();
    layers->Update(ms);
    RenderWithBoards();
  }
  void Judged(int n) {
    auto* play = GamePlay::PlayResult::GetInstance();
    for (int i = 0; i < n; ++i) play->AddJudgement({0, 0, 0, i});
  }
  // From the play to the result: stage 2, then 6.
  void FromPlay() {
    game->ChangeStage(StageId::kGame);
    ClearRecords();
    game->ChangeStage(StageId::kSummarize);
  }
  static MessageRecord Answer(int result, int score, int best, int grade) {
    GameScoreResponse a;
    a.result = static_cast<uint16_t>(result);
    a.score = score;
    a.bestScore = best;
    a.grade = static_cast<uint8_t>(grade);
    a.perfectCount = 500;
    a.greatCount = 3;
    a.missCount = 1;
    a.maxCombo = 420;
    a.rankValue = 0;
    a.expPart1 = 10;
    a.expPart2 = 5;
    return Message(215, a);
  }
  GamePlay::SummarizeUIImpl* Screen() const { return stage_->GetWindow(); }
  std::wstring TextOf(const MYUI::Label* l) const { return l ? l->Text : L"<none>"; }
  std::vector<int32_t> Sent() const { return RequestIds(); }
  int Count(int id) const {
    const std::vector<int32_t> ids = RequestIds();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }

  lbtest::RecordingPresenter alerts_;
  Shop shop_;
  SummarizeStage* stage_ = nullptr;
  GamePlay::GameOverStage* over_ = nullptr;
  std::optional<lbtest::ScopedStartedPlay> played;
};

// [SECTION] Rolling

TEST_F(ResultFlow, RollingColumnsLayoutAndTiming) {
  ScrollScoreManager* roll = ScrollScoreManager::GetInstance();
  Finished done;
  // Score 0: one column that never counts, 0 at the end.
  roll->Start(&done, 0, 583, 306, true);
  ASSERT_EQ(roll->Rolling().columns.size(), 1u);
  for (int t = 0; t < 1700; t += 100) {
    roll->Update(100);
    EXPECT_EQ(ShownDigits(roll->Rolling()), std::vector<int>{-1}) << t;
  }
  roll->Update(100);
  EXPECT_EQ(ShownDigits(roll->Rolling()), std::vector<int>{0});
  EXPECT_EQ(done.calls, 1);
  roll->Update(100);
  EXPECT_EQ(done.calls, 1) << "told once";
  // 7 ends on frame 48.
  roll->Start(&done, 7, 583, 306, false);
  roll->Update(16);
  EXPECT_EQ(roll->Rolling().columns[0][7]->frameIndex, 48);
  EXPECT_EQ(done.calls, 2) << "without rolling, the first update ends it";
  // Eight digits: even layout; seven: shifted by half a step.
  struct Layout {
    int score;
    float firstX;
  };
  for (const Layout& l : {Layout{12345678, 583 - 4 * 48.0f}, Layout{1234567, 583 - 24 - 3 * 48.0f}}) {
    roll->Start(&done, l.score, 583, 306, true);
    const auto& cols = roll->Rolling().columns;
    for (size_t i = 0; i < cols.size(); ++i)
      EXPECT_EQ(cols[i][0]->localX, static_cast<int>(l.firstX + 48 * i)) << l.score << " column " << i;
  }
  // Nine digits keep a column each.
  roll->Start(&done, 123456789, 583, 306, false);
  roll->Update(16);
  EXPECT_EQ(ShownDigits(roll->Rolling()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The re-roll waits for more than 40 ms.
  for (auto [step, ticks] : {std::pair{40, 0}, std::pair{41, 1}}) {
    roll->Start(&done, 4321, 583, 306, true);
    ClearRecords();
    roll->Update(step);
    EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), 11), ticks) << step;
  }
  // The number goes with a box and comes back whole after the end.
  roll->Start(&done, 4321, 583, 306, false);
  roll->Update(16);
  roll->Setup(0);
  EXPECT_TRUE(roll->Rolling().columns.empty());
  roll->Setup(1);
  EXPECT_EQ(ShownDigits(roll->Rolling()), (std::vector<int>{4, 3, 2, 1}));
  roll->Clear();
}

// [SECTION] The result stage

TEST_F(ResultFlow, ReportsAgainOnlyWhenOneWasLost) {
  game->ChangeStage(StageId::kGame);
  game->ChangeStage(StageId::kSummarize);
  for (auto [notes, reports] : {std::pair{0, 0}, std::pair{1000, 2}, std::pair{1001, 3}}) {
    GamePlay::PlayResult::GetInstance()->Reset();
    Judged(notes);
    ClearRecords();
    stage_->SendResult(true);
    EXPECT_EQ(Count(109), reports) << notes;
    EXPECT_EQ(Count(214), 1) << notes;
  }
  // Modes without a result send only the reports and wait for nothing.
  game->playMode = GamePlay::kPlayFloor;
  ClearRecords();
  stage_->SendResult(false);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(stage_->resultAwaited);

  // The song selection moved on since the play: the result still names
  // the song played.
  GamePlay::ShareChosenSong(4);
  game->playMode = GamePlay::kPlayNormal;
  std::vector<uint16_t> resultSongs;
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&](const MessageRecord& r) {
    if (const auto* b = r.Body<GameScoreRequest>()) resultSongs.push_back(b->songId);
  });
  stage_->SendResult(false);
  EXPECT_EQ(resultSongs, std::vector<uint16_t>{1});
}

TEST_F(ResultFlow, EvaluationAnswersByCode) {
  // The song's title picture is stored: the strip above the song's name
  // shows it.
  {
    std::ifstream in(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_title_ipad.jpg",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_GT(bytes.str().size(), 100u);
    data_.Write("Library/Caches/res/song/first_light/first_light_title_ipad.png", bytes.str());
  }
  Judged(3);
  FromPlay();
  EXPECT_EQ(Sent(), std::vector<int32_t>{214});
  EXPECT_TRUE(Screen()->Button2->Visible) << "back while waiting";
  EXPECT_EQ(TextOf(Screen()->Label14), L"6KEY    NORMAL");
  // A retry code sends everything again; other codes show their text.
  ClearRecords();
  Deliver(Answer(1185, 0, 0, 0));
  EXPECT_EQ(Sent(), (std::vector<int32_t>{109, 214}));
  EXPECT_FALSE(stage_->resultShown);
  Deliver(Answer(5060, 0, 0, 0));
  Deliver(Answer(1234, 0, 0, 0));
  ASSERT_EQ(alerts_.shown.size(), 2u);
  EXPECT_FALSE(stage_->resultShown);
  // A negative score rolls 0; a best equal to the score is no new best.
  Deliver(Answer(0, -5, -6, 6));
  EXPECT_TRUE(stage_->resultShown);
  EXPECT_TRUE(stage_->newBest) << "best below the clamped 0";
  {
    // The new-best badge, drawn up to 1.1 times its size by its loop,
    // keeps clear of the player's name.
    MYUI::Control* badge = Screen()->Picture33;
    MYUI::Control* name = Screen()->Label12;
    ASSERT_TRUE(badge && name);
    EXPECT_TRUE(lbtest::KeepsClearWhileGrowing(*badge, *name));
  }
  EXPECT_EQ(stage_->rolling.digits, std::vector<int32_t>{0});
  stage_->resultShown = false;
  Deliver(Answer(0, 90000, 90000, 6));
  EXPECT_FALSE(stage_->newBest);
  EXPECT_EQ(TextOf(Screen()->Label3), L"500");
  EXPECT_EQ(TextOf(Screen()->Label10), L"--") << "no rank position yet";
  EXPECT_EQ(TextOf(Screen()->lblExp), L"+15");
  // A duplicate answer is dropped.
  Deliver(Answer(0, 1, 0, 1));
  EXPECT_EQ(stage_->score, 90000);
  // The rolling, then the grade with its sound.
  ClearRecords();
  for (int i = 0; i < 20; ++i) StageFrame(100);
  EXPECT_EQ(ShownDigits(stage_->rolling), (std::vector<int>{9, 0, 0, 0, 0}));
  EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), 9), 1);
  EXPECT_TRUE(Screen()->Picture4->Visible) << "grade 6 is index 1";
  SaveScreen("result");
  {
    // The strip keeps the picture's aspect and shows its picture area: the
    // title band (the picture's bottom 28%) lies below the strip's edge,
    // never cut through.
    MYUI::Control* strip = Screen()->Picture22;
    ASSERT_FALSE(strip->BackImageA.IsEmpty());
    EXPECT_EQ(strip->BackImageFit, MYUI::Control::kFitCrop);
    const MYUI::Size picture = strip->BackImageA.FrameSize();
    const MYUI::Rect box = strip->GetRect();
    const MYUI::Rect placed = MYUI::Control::PlaceCropped(box, picture, strip->BackImageArea);
    const double scale = double(placed.Width()) / picture.width;
    EXPECT_NEAR(scale, double(placed.Height()) / picture.height, 0.02) << "squeezed";
    EXPECT_GE(placed.top + 0.72 * picture.height * scale, box.bottom - 1.0) << "the title band is cut";
  }
  // The digits lie in their columns at (583, 306), step 48.
  lb::FrameImage image;
  lbtest::DrawPendingFrame();
  ASSERT_TRUE(lb::ReadFrame(0, 0, lbtest::kGlWidth, lbtest::kGlHeight, &image));
  auto bright = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0 - 20; y < y0 + 20; ++y)
      for (int x = x0 - 14; x < x0 + 14; ++x) {
        const size_t at = (static_cast<size_t>(y) * lbtest::kGlWidth + x) * 4;
        if (image.rgba[at] > 200 && image.rgba[at + 1] > 200 && image.rgba[at + 2] > 200) ++n;
      }
    return n;
  };
  for (int i = 0; i < 5; ++i) EXPECT_GT(bright(583 - 24 + (i - 2) * 48 + 24, 306), 20) << "column " << i;
  EXPECT_LT(bright(583 + 4 * 48, 306), 5) << "no sixth column";
}

// The result's answer lost or late: its time-out brings the reconnect
// prompt, a late answer is dropped under it (nothing rolls, the prompt
// stays), and after Retry the reports and the result go again; the answer
// the server sends then (the first one's figures) is shown once.
TEST_F(ResultFlow, ALateResultAnswerIsDroppedAndRetryAsksAgain) {
  Judged(3);
  FromPlay();
  EXPECT_EQ(Sent(), std::vector<int32_t>{214});
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  // A report of the song that the lost line took with it.
  recon->AddResponseTimeout(GamePlay::MessageManager::kReportTimeoutId, nullptr, 9, 60000);
  for (int i = 0; i < 7; ++i) recon->Update(1000);
  EXPECT_FALSE(recon->HasResponseTimeout(0, 0));
  Deliver(Answer(0, 1234, 1000, 6));
  EXPECT_FALSE(stage_->resultShown) << "late: dropped";
  ClearRecords();
  stage_->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(Sent(), (std::vector<int32_t>{109, 214}));
  EXPECT_TRUE(recon->HasResponseTimeout(0, 0));
  EXPECT_FALSE(recon->HasResponseTimeout(GamePlay::MessageManager::kReportTimeoutId, 9)) << "sent again: over";
  // A report's lost answer handed on by the play stage asks for the
  // reports again, but the result's answer is still welcome.
  stage_->OnResponseTimeout(GamePlay::MessageManager::kReportTimeoutId, 10);
  Deliver(Answer(0, 1234, 1000, 6));
  EXPECT_TRUE(stage_->resultShown);
  EXPECT_TRUE(stage_->newBest);
  EXPECT_EQ(stage_->score, 1234);
  Deliver(Answer(0, 99, 0, 1));  // a copy
  EXPECT_EQ(stage_->score, 1234);
  recon->RemoveResponseTimeouts(GamePlay::MessageManager::kReportTimeoutId);
}

// A song's name and artist come with the song table the server updates:
// the longest its fields carry (with an emoji, right-to-left letters and a
// combining accent) end in an ellipsis inside their boxes, over nothing
// else, and the font code draws them.
TEST_F(ResultFlow, TheLongestSongNameAndArtistStayInTheirBoxes) {
  GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(1);
  ASSERT_NE(song, nullptr);
  const std::vector<std::string> names = lbtest::LongestNames(63);
  outsideTexts_ = lbtest::AsShown(names);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    song->wideName = Utf8ToWString(names[i]);
    song->artist = Utf8ToWString(names[1 - i]);
    Judged(2);
    FromPlay();
    Deliver(Answer(0, 1234, 99999, 6));
    for (int f = 0; f < 20; ++f) StageFrame(100);
    for (MYUI::Label* label : {Screen()->Label1, Screen()->Label2}) {
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->Text.ends_with(L"...")) << WStringToUtf8(label->Text);
      EXPECT_LE(MYUI::FontImpl::GetInstance()->GetTextWidth(label->Text, label->TextFont, label->BackTextDetail),
                label->CurrentSize.width)
          << label->name;
    }
    SaveScreen("long_names_result_" + std::to_string(i));
  }
}

TEST_F(ResultFlow, LevelUpLeavesAfterTheGradeAndReentryShowsTheLastResultAtOnce) {
  Judged(2);
  FromPlay();
  LevelUpNotify up;
  up.value1 = 7;
  Deliver(SubMessage(384, up));
  Deliver(Answer(0, 1234, 99999, 7));
  for (int i = 0; i < 19 && game->GetCurrentStageId() == StageId::kSummarize; ++i) StageFrame(100);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLevelUp);
  // Back from the share stage: nothing sent, the final digits and the
  // static grade in the first frame.
  game->ChangeStage(StageId::kSummarizeShare);
  ClearRecords();
  game->ChangeStage(StageId::kSummarize);
  StageFrame(16);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(ShownDigits(stage_->rolling), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_NE(stage_->gradeBoard, nullptr);
  EXPECT_EQ(stage_->gradeBoard->frameIndex, 43) << "grade 7";
  // From the versus state: the stored answer, nothing sent.
  game->ChangeStage(StageId::kPvpState);
  game->ChangeStage(StageId::kSummarize);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ResultFlow, RaceAnswerAndModesWithoutAResult) {
  game->playMode = GamePlay::kPlayRace;
  FromPlay();
  EXPECT_EQ(Sent(), std::vector<int32_t>{320});
  // A score the chart played cannot give, or a grade past the last, is
  // refused with the box and rolls nothing.
  GamePlay::ScoreCalculator* chart = GamePlay::ScoreCalculator::GetInstance();
  const int32_t oldMax = chart->maxScore;
  chart->maxScore = 5000;
  RaceResultResponse race;
  race.value5 = 12;
  for (const auto& [score, grade] : {std::pair{5001u, uint8_t{5}}, std::pair{4321u, uint8_t{8}}}) {
    race.value3 = score;
    race.flag4 = grade;
    alerts_.shown.clear();
    Deliver(SubMessage(321, race));
    EXPECT_FALSE(stage_->resultShown) << score;
    EXPECT_TRUE(stage_->rolling.digits.empty()) << score;
    ASSERT_EQ(alerts_.shown.size(), 1u) << score;
    EXPECT_NE(alerts_.shown[0].find(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kAnswerMakesNoSense)),
              std::string::npos);
  }
  // The race's own best of the song (fetched by the song information)
  // decides the best shown and whether this play beat it.
  GamePlay::SongChart::GetInstance()->raceBest = 4500;
  race.value3 = 4321;
  race.flag4 = 5;
  Deliver(SubMessage(321, race));
  EXPECT_TRUE(stage_->resultShown);
  EXPECT_EQ(TextOf(Screen()->Label9), L"4500");
  EXPECT_FALSE(stage_->newBest);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->raceBest, 4500);
  FromPlay();
  race.value3 = 4800;
  Deliver(SubMessage(321, race));
  EXPECT_EQ(TextOf(Screen()->Label9), L"4800");
  EXPECT_TRUE(stage_->newBest);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->raceBest, 4800) << "play again compares with this play";
  FromPlay();
  race.value3 = 4321;
  Deliver(SubMessage(321, race));
  chart->maxScore = oldMax;
  EXPECT_TRUE(stage_->resultShown);
  EXPECT_FALSE(stage_->newBest);
  EXPECT_EQ(TextOf(Screen()->Label10), L"12");
  // The race's figure beside its mark, the experience with its badge.
  EXPECT_TRUE(Screen()->picRaceMark->Visible);
  EXPECT_FALSE(Screen()->Picture5->Visible);
  EXPECT_TRUE(Screen()->btnExp->Visible);
  EXPECT_EQ(TextOf(Screen()->lblExp), L"+0");
  EXPECT_EQ(stage_->rolling.digits, (std::vector<int32_t>{4, 3, 2, 1}));
  // A floor play sends no result and arms no time-out.
  game->playMode = GamePlay::kPlayFloor;
  FromPlay();
  EXPECT_TRUE(Sent().empty());
  log.clear();
  for (int i = 0; i < 70; ++i) GamePlay::ReconProcess::GetInstance()->Update(100);
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("ShowGameBox", 0) == 0; }))
      << "no reconnect prompt";
}

// [SECTION] The result screen

TEST_F(ResultFlow, ScreenButtons) {
  FromPlay();
  GamePlay::SummarizeUIImpl* s = Screen();
  s->SetRankValues(0, 1);
  EXPECT_EQ(TextOf(s->Label10), L"--");
  EXPECT_EQ(TextOf(s->Label13), L"1");
  EXPECT_FALSE(s->picRaceMark->Visible);
  s->SetExperience(0);
  EXPECT_TRUE(s->btnExp->Visible) << "the figure keeps the badge that says what it counts";
  EXPECT_EQ(TextOf(s->lblExp), L"+0");
  // Guest ranks: a box only.
  shell.loginPlatform = 5;
  services.loginPlatform = 5;
  StageFrame(16);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSummarize);
  ASSERT_FALSE(alerts_.shown.empty());
  EXPECT_NE(alerts_.shown.back().find("Log in with an account"), std::string::npos);
  // Play again without energy: alert 8 and the song information.
  shop_.energy = 0;
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  // Back to the song list.
  game->ChangeStage(StageId::kSummarize);
  StageFrame(16);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
}

TEST_F(ResultFlow, TheTitlePictureFromTheCachesOrItsDownloadNeverFromABadFile) {
  lbtest::FakePlatformDownloader downloads;
  GamePlay::DownloadManager* manager = GamePlay::DownloadManager::GetInstance();
  manager->ResetForTesting();
  manager->SetPlatformForTesting(&downloads);
  GamePlay::GameConfig::GetInstance()->LoadAll();
  const std::string name = "first_light_title_ipad.png";
  const std::string cached = "Library/Caches/res/song/first_light/" + name;
  FromPlay();
  manager->Update();
  ASSERT_EQ(downloads.log.size(), 1u);
  EXPECT_EQ(downloads.log[0], "start res/song/first_light/" + name + " " +
                                  GamePlay::GameConfig::GetInstance()->GetSongResUrl() +
                                  "song/first_light/first_light_title_ipad.jpg");
  MYUI::Picture* title = Screen()->Picture22;
  ASSERT_NE(title, nullptr);
  const auto* before = title->BackImageA.frame;

  // A failed download (both attempts) and a file that is no picture leave
  // the picture as it was.
  for (int attempt = 0; attempt < 2; ++attempt) {
    manager->OnFailed(name.c_str());
    manager->Update();
  }
  EXPECT_EQ(title->BackImageA.frame, before);
  data_.Write(cached, "<html>not found</html>");
  Screen()->OnFinish(name);
  EXPECT_EQ(title->BackImageA.frame, before);

  // The server's JPEG bytes under ".png" decode by content; another song's
  // picture is not this one.
  std::ifstream jpeg(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_title_ipad.jpg",
                     std::ios::binary);
  std::stringstream bytes;
  bytes << jpeg.rdbuf();
  ASSERT_GT(bytes.str().size(), 2u);
  ASSERT_EQ(static_cast<unsigned char>(bytes.str()[0]), 0xFF) << "JPEG";
  data_.Write(cached, bytes.str());
  Screen()->OnFinish("other_title_ipad.png");
  EXPECT_EQ(title->BackImageA.frame, before);
  Screen()->OnFinish(name);
  EXPECT_NE(title->BackImageA.frame, before);
  EXPECT_GT(title->BackImageA.FrameSize().width, 0);

  // Once cached it shows on entry with nothing fetched.
  title->BackImageA = MYUI::ImageRef();
  downloads.log.clear();
  FromPlay();
  manager->Update();
  EXPECT_TRUE(downloads.log.empty());
  EXPECT_FALSE(title->BackImageA.IsEmpty());

  // A resource name from a downloaded table that would leave the song
  // folder: no picture, nothing fetched.
  GamePlay::SongCatalog::GetInstance()->FindSong(1)->resName = "../../first_light";
  title->BackImageA = MYUI::ImageRef();
  FromPlay();
  manager->Update();
  EXPECT_TRUE(downloads.log.empty());
  EXPECT_TRUE(title->BackImageA.IsEmpty());
  manager->RemoveListener(Screen());
}

TEST_F(ResultFlow, TheShareBoardHidesTheButtonsWhileItIsUp) {
  FromPlay();
  Deliver(Answer(0, 1234, 0, 7));
  GamePlay::SummarizeUIImpl* s = Screen();
  const std::vector<MYUI::Control*> buttons = {s->Button2, s->Label11, s->Button1, s->Label16, s->btnOnceMore, s->Label8};
  for (MYUI::Control* c : buttons) ASSERT_NE(c, nullptr);
  s->SetButtons();
  s->Button3->SetVisible(true);
  s->OnShareBoardOpen();
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_FALSE(buttons[i]->Visible) << i;
  EXPECT_FALSE(s->Button3->Visible);
  // Closed: the buttons are back, the share button only as sharing allows
  // (these links allow none); the share's end also settles the highlight.
  s->PictureShareSfx->SetVisible(true);
  s->OnShareBoardClose();
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_TRUE(buttons[i]->Visible) << i;
  EXPECT_FALSE(s->Button3->Visible);
  EXPECT_FALSE(s->Label7->Visible);
  s->OnShareBoardOpen();
  s->OnShareEnd();
  EXPECT_TRUE(s->btnOnceMore->Visible);
  EXPECT_FALSE(s->PictureShareSfx->Visible);
}

// [SECTION] The game-over stage

TEST_F(ResultFlow, GameOverFadeBarAndFailedResult) {
  Judged(4);
  auto* play = GamePlay::PlayResult::GetInstance();
  play->judgements[3].grade = 5;
  struct Case {
    int mode;
    int firstFrame;
    float fade;
    int alpha;
    bool sent;
  };
  for (const Case& c : {Case{GamePlay::kPlayNormal, 2600, 1.0f, 255, true},
                        Case{GamePlay::kPlayFloor, 1541, 0.001f, 0, false}}) {
    game->playMode = static_cast<GamePlay::PlayMode>(c.mode);
    game->ChangeStage(StageId::kGame);
    ClearRecords();
    game->ChangeStage(StageId::kGameOver);
    EXPECT_EQ(Count(214), c.sent ? 1 : 0) << c.mode;
    ASSERT_NE(over_->fade.bar, nullptr);
    EXPECT_FALSE(over_->fade.bar->visible) << "silent at first";
    StageFrame(c.firstFrame);
    EXPECT_NEAR(over_->fade.progress, c.fade, 1e-4) << c.firstFrame;
    EXPECT_TRUE(over_->fade.bar->visible) << c.firstFrame;
    EXPECT_EQ(static_cast<int>(over_->fade.bar->tint >> 24), c.alpha) << c.firstFrame;
    EXPECT_NEAR(over_->fade.bar->scaleX, play->accuracy * 779.0f, 1e-3);
  }
  StageFrame(1000);
  SaveScreen("game_over_stage");
  // A reconnect box takes the bar for the rest of the visit; the fade
  // goes on.
  over_->OnReconnectPopup(0);
  EXPECT_EQ(over_->fade.bar, nullptr);
  over_->OnReconnectPopup(1);
  StageFrame(16);
  EXPECT_EQ(over_->fade.bar, nullptr);
  EXPECT_FLOAT_EQ(over_->fade.progress, 1.0f);
}

// [SECTION] A match's end

// A match holds its room id from the opponent found on. Its game over
// sends the notes not reported yet ahead of the failed result, leaves the
// room, keeps play-again hidden and leads back to the match screens (the
// guild's for match kind 10); outside a match the same screen offers the
// song again and the song list. The result screen of a match has no way
// back to the songs.
TEST_F(ResultFlow, AMatchsEndKeepsToTheMatchScreens) {
  lbtest::FakeMatchState match;
  GamePlay::SetVersusMatchView(&match);
  for (int id : {StageId::kPvpMain, StageId::kGuildPvp}) AddStage(id);
  const struct {
    bool running;
    int32_t kind;
    int reports;
    int back;
  } cases[] = {{true, 1, 2, StageId::kPvpMain}, {true, 10, 2, StageId::kGuildPvp}, {false, 0, 0, StageId::kSelectSong}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    match.running = c.running;
    match.kind = c.kind;
    match.roomId = 1;
    match.roomsCleared = 0;
    GamePlay::PlayResult::GetInstance()->Reset();
    Judged(700);
    game->ChangeStage(StageId::kGame);
    ClearRecords();
    game->ChangeStage(StageId::kGameOver);
    std::vector<int32_t> sent = Sent();
    std::erase_if(sent, [](int32_t id) { return id != 109 && id != 214; });
    std::vector<int32_t> expected(static_cast<size_t>(c.reports), 109);
    expected.push_back(214);
    EXPECT_EQ(sent, expected) << "the play's notes, then the failed result";
    EXPECT_EQ(match.roomsCleared, 1);
    StageFrame(2600);
    GameOverUIImpl* screen = over_->GetWindow();
    EXPECT_EQ(screen->btnOnceMore->Visible, !c.running);
    EXPECT_TRUE(screen->Button3->Visible);
    if (c.running) { EXPECT_EQ(TextOf(screen->Label2), L"Back to the match"); }
    Frames(2);
    ASSERT_TRUE(Press("Button3"));
    EXPECT_EQ(game->GetCurrentStageId(), c.back);
  }
  match.running = true;
  game->ChangeStage(StageId::kPvpState);
  game->ChangeStage(StageId::kSummarize);
  StageFrame(16);
  EXPECT_FALSE(Screen()->Button2->Visible) << "no way back to the songs";
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpState);
  GamePlay::SetVersusMatchView(nullptr);
}

}  // namespace
