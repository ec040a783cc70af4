// Alerts over the result as the player meets them: the game's own alert
// popups over the key-mode result while its score rolls, drawn with the
// result's layout and art, the digits the stage draws included, and read
// by the drawn-text check. Whatever the result raises (the unlock notices
// after a first clear, the refusals, the longest error text), and however
// many at once, nothing the stage draws lies over an alert's text.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap/system_alert_view.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "gameplay/screens/summarize_ui.h"
#include "gameplay/summarize_stage.h"
#include "net/protocol/subs_308_348.h"
#include "support/screen_test.h"
#include "support/started_play.h"
#include "ui/button.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::SystemAlertPresenter;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

std::string TableText(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// The longest message of the error table, as an alert box shows any code.
std::string LongestErrorText() {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/errno_main_client.csv");
  std::string line, longest;
  while (std::getline(in, line)) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos || line[0] == '#') continue;
    std::string text = line.substr(comma + 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

class ResultAlerts : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    NativeAlert::ResetForTesting();
    SetAlertPresenter(SystemAlertPresenter::GetInstance());
    for (int id : {StageId::kGame, StageId::kSelectSong, StageId::kMusicInfo}) AddStage(id);
    stage_ = new GamePlay::SummarizeStage(game.get());
    game->AddStage(stage_);
    GamePlay::PlayResult::GetInstance()->Reset();
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    game->playMode = GamePlay::kPlayNormal;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .keyMode = 0, .difficulty = 1});
  }
  void TearDown() override {
    if (!IsSkipped()) {
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
      SystemAlertPresenter::GetInstance()->Reset();
      played.reset();
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::ScrollScoreManager::GetInstance()->Clear();
    }
    lbtest::ScreenTest::TearDown();
  }
  // A frame as the game draws it: the stage, the UI, the boards.
  void StageFrame(int ms) {
    GameFrame();
    if (game->currentStage) game->currentStage->Update(ms);
    FlashLayerManager::GetInstance()->Update(ms);
    RenderWithBoards();
  }
  // The result of a play, evaluated: the score starts to roll.
  void ResultRolling() {
    game->ChangeStage(StageId::kGame);
    game->ChangeStage(StageId::kSummarize);
    GameScoreResponse a;
    a.score = 987654;
    a.bestScore = 0;
    a.grade = 6;
    a.perfectCount = 500;
    a.maxCombo = 420;
    Deliver(Message(215, a));
    ASSERT_TRUE(stage_->resultShown);
    for (int i = 0; i < 6; ++i) StageFrame(100);
    ASSERT_FALSE(stage_->rolling.columns.empty()) << "the score rolls";
  }
  // The check over the frame as drawn.
  MYUI::DrawnTextResult Checked() {
    lb::FrameImage image;
    lbtest::DrawPendingFrame();
    EXPECT_TRUE(lb::ReadFrame(0, 0, lbtest::kGlWidth, lbtest::kGlHeight, &image));
    return DrawnTextResultOf(&image);
  }
  GamePlay::SystemAlertWindow* Newest() {
    const auto& shown = SystemAlertPresenter::GetInstance()->Shown();
    return shown.empty() ? nullptr : shown.back();
  }
  // Every alert answered by its confirm button, as a player clears them.
  void AnswerAll() {
    for (int guard = 0; Newest() && guard < 8; ++guard) {
      ASSERT_TRUE(Press("btnConfirm"));
      StageFrame(16);
    }
  }

  GamePlay::SummarizeStage* stage_ = nullptr;
  std::optional<lbtest::ScopedStartedPlay> played;
};

// A first clear opens the next chart while the score still rolls: the
// notice's text lies whole over the digits. Drawn in the old order (the
// stage's layer after every window) the check sees the digits over it.
TEST_F(ResultAlerts, TheUnlockNoticeStandsOverTheRollingScore) {
  ResultRolling();
  stage_->GetWindow()->ShowUnlockNotice(2);
  ASSERT_NE(Newest(), nullptr);
  StageFrame(100);
  ASSERT_FALSE(stage_->rolling.columns.empty()) << "still rolling";
  SaveScreen("result_unlock_notice");
  EXPECT_EQ(Newest()->lblMessage->Text, Utf8ToWString(TableText(TextId::kHardChartOpen)));

  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  Render([this, layers] {
    layers->BeginRender();
    manager_->Render();
    layers->EndRender();
  });
  const std::vector<std::string> faults = Checked().faults;
  bool seen = false;
  for (const std::string& f : faults)
    seen = seen || (f.rfind("Stage/", 0) == 0 && f.find("is drawn over the text SystemAlert/") != std::string::npos);
  EXPECT_TRUE(seen) << "the digits over the notice" << Joined(faults);
}

// Two notices at once (both charts opened): each alert's text stays whole,
// and the roll goes on under them.
TEST_F(ResultAlerts, TwoNoticesInARowStayWholeOverTheRoll) {
  ResultRolling();
  stage_->GetWindow()->ShowUnlockNotice(1);
  stage_->GetWindow()->ShowUnlockNotice(2);
  ASSERT_EQ(SystemAlertPresenter::GetInstance()->Shown().size(), 2u);
  StageFrame(100);
  SaveScreen("result_two_notices");
  AnswerAll();
  EXPECT_EQ(Newest(), nullptr);
  for (int i = 0; i < 20; ++i) StageFrame(100);
  EXPECT_TRUE(Checked().faults.empty()) << "the final digits, no alert";
}

// Every alert the result raises, with the longest text it may carry, over
// the rolling score.
TEST_F(ResultAlerts, EveryAlertOfTheResultReadsWholeOverTheRoll) {
  using namespace TextId;
  const std::string ok = TableText(kMessageOk);
  const struct {
    const char* what;
    std::function<void()> raise;
  } alerts[] = {
      {"normal chart open", [&] { ShowMessageBox("", TableText(kNormalChartOpen), ok); }},
      {"guest rank", [&] { ShowMessageBox("", TableText(kGuestCannotRank), ok); }},
      {"share without the app", [&] { ShowMessageBox("", TableText(kNatterCannotShare), ok); }},
      {"share as a guest", [&] { ShowMessageBox("", TableText(kGuestCannotShare), ok); }},
      {"match refusal (alert 60)",
       [&] {
         ShowConfirmAlert(60, "", GamePlay::GameConfig::GetInstance()->GetErrorText(ErrorId::kMatchRefusedResult),
                          TableText(kMatchContinue), TableText(kMatchBack));
       }},
      {"no energy (alert 8)", [&] { ShowConfirmAlert(8, "", TableText(kNoEnergy), TableText(kConfirmOk), TableText(kConfirmCancel)); }},
      {"the longest error text", [&] { ShowMessageBox("", LongestErrorText(), ok); }},
  };
  ResultRolling();
  for (const auto& a : alerts) {
    SCOPED_TRACE(a.what);
    a.raise();
    ASSERT_NE(Newest(), nullptr);
    StageFrame(60);
    const MYUI::DrawnTextResult r = Checked();
    EXPECT_TRUE(r.faults.empty()) << Joined(r.faults);
    AnswerAll();
  }
}

}  // namespace
