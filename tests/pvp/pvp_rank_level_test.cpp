// The versus rank ladder (49): the marker centred over the player's level,
// levels the ladder does not have, the values read on every entry, and the
// back button's way out.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "net/message_manager.h"
#include "pvp/pvp_rank_level_stage.h"
#include "pvp/pvp_rank_level_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

class PvpRankLadder : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kLogin, StageId::kMainPage, StageId::kMap}) AddStage(id);
    stage_ = new GamePlay::PvpRankLevelStage(game.get());
    game->AddStage(stage_);
  }
  void TearDown() override {
    if (!IsSkipped()) GamePlay::MessageManager::GetInstance()->SetPvpRank(0, 0);
    lbtest::ScreenTest::TearDown();
  }
  // The ladder entered from `from` with the kept level and points.
  PvpRankLevelUIImpl* EnterWith(int32_t level, int32_t points, int from = StageId::kMainPage) {
    GamePlay::MessageManager::GetInstance()->SetPvpRank(level, points);
    game->ChangeStage(from);
    game->ChangeStage(StageId::kPvpRankLevel);
    Frames(1);
    return stage_->Screen();
  }
  static int32_t CentredX(const MYUI::Control* panel, const MYUI::Control* marker) {
    return panel->Position.x + (panel->CurrentSize.width - marker->CurrentSize.width) / 2;
  }
  GamePlay::PvpRankLevelStage* stage_ = nullptr;
};

TEST_F(PvpRankLadder, TheMarkerStandsOverTheLevelsPanel) {
  PvpRankLevelUIImpl* w = EnterWith(1, 40);
  ASSERT_NE(w, nullptr);
  // Init: the badges in ladder order, the title.
  MYUI::MultiPicture* badges[] = {w->MultiPicture1, w->MultiPicture2, w->MultiPicture3, w->MultiPicture4,
                                  w->MultiPicture5, w->MultiPicture6, w->MultiPicture7};
  for (uint32_t i = 0; i < 7; ++i) {
    ASSERT_NE(badges[i], nullptr) << i;
    EXPECT_EQ(badges[i]->State, i) << i;
  }
  EXPECT_EQ(w->Label1->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(808));
  EXPECT_EQ(w->pnlProfile->Position.x, CentredX(w->pnlLevel1, w->pnlProfile));
  EXPECT_EQ(w->Label10->Text, L"40");

  const struct {
    int32_t level;
    MYUI::Panel* panel;
  } levels[] = {{2, w->pnlLevel2}, {3, w->Panel1}, {4, w->Panel2}, {5, w->Panel3}, {6, w->Panel4}, {7, w->Panel5}};
  for (const auto& c : levels) {
    EnterWith(c.level, 0);
    EXPECT_EQ(w->pnlProfile->Position.x, CentredX(c.panel, w->pnlProfile)) << c.level;
  }
  EXPECT_TRUE(w->BgSfx->Visible);
  Frames(1);
  SaveScreen("pvp_rank_ladder");

  // The sum the layout gives: a 200 px panel at 100 and a 61 px marker;
  // a marker wider than its panel is centred rounding toward zero.
  w->pnlLevel1->Position.x = 100;
  w->pnlLevel1->CurrentSize.width = 200;
  w->pnlProfile->CurrentSize.width = 61;
  w->SetRankLevel(1, 0);
  EXPECT_EQ(w->pnlProfile->Position.x, 169);
  w->pnlLevel1->CurrentSize.width = 60;
  w->SetRankLevel(1, 0);
  EXPECT_EQ(w->pnlProfile->Position.x, 100);
}

TEST_F(PvpRankLadder, ALevelOffTheLadderKeepsMarkerAndPointsButSetsTheHead) {
  PvpRankLevelUIImpl* w = EnterWith(3, 77);
  ASSERT_NE(w, nullptr);
  const int32_t x = w->pnlProfile->Position.x;
  for (int32_t level : {0, 8, -1, INT_MAX}) {
    w->Picture17->BackImageA = MYUI::ImageRef{};
    EnterWith(level, 5);
    EXPECT_EQ(w->pnlProfile->Position.x, x) << level;
    EXPECT_EQ(w->Label10->Text, L"77") << level;
    EXPECT_FALSE(w->Picture17->BackImageA.IsEmpty()) << level;
  }
  // Points are a number whatever they hold.
  for (const auto& [points, text] : {std::pair<int32_t, const wchar_t*>{-5, L"-5"}, {INT_MAX, L"2147483647"},
                                     {INT_MIN, L"-2147483648"}}) {
    EnterWith(6, points);
    EXPECT_EQ(w->Label10->Text, text);
  }
  // A level that changed while the ladder was closed shows on the next entry.
  EnterWith(2, 9);
  EXPECT_EQ(w->pnlProfile->Position.x, CentredX(w->pnlLevel2, w->pnlProfile));
  EXPECT_EQ(w->Label10->Text, L"9");
}

TEST_F(PvpRankLadder, OnlyTheBackButtonLeavesForThePreviousStage) {
  PvpRankLevelUIImpl* w = EnterWith(4, 0, StageId::kMap);
  ASSERT_NE(w, nullptr);
  Tap(5, 630);  // the mask
  Tap(w->Panel3->Position.x + 10, w->Panel3->Position.y + 200);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpRankLevel);
  EXPECT_TRUE(Sounds().empty());
  ASSERT_TRUE(Press("btnBack"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);
  EXPECT_FALSE(w->Visible);

  // A control inside the back button counts as the button.
  EnterWith(4, 0, StageId::kMainPage);
  auto* inner = new MYUI::Label();
  w->btnBack->AddChild(inner, 1);
  MYUI::UIEventArgs args;
  args.Sender = inner;
  w->OnTouchUp(&args);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);

  // Entered with nothing before it, back leads to the main page, not to a
  // second login.
  EnterWith(4, 0, StageId::kLogin);
  ASSERT_TRUE(Press("btnBack"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

}  // namespace
