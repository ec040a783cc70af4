// The play screen's own edge cases through its real layout: the pause
// button by play mode, the learning tips, the passing friend's drift, the
// super-time button's edges and the life effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/game_config.h"
#include "gameplay/play/play_context.h"
#include "gameplay/screens/gaming_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

class PlayHudScreen : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    AddStage(StageId::kGame);
    game->ChangeStage(StageId::kGame);
    hud_ = GamingUI::Create();
    hud_->LoadSpriteSets();
    hud_->SetVisible(true);
  }
  void TearDown() override {
    if (!IsSkipped()) game->currentStage = nullptr;
    lbtest::ScreenTest::TearDown();
  }
  int Pauses() const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("PausePlay", 0) == 0; }));
  }
  GamePlay::GamingUIImpl* hud_ = nullptr;
};

TEST_F(PlayHudScreen, PauseButtonByMode) {
  game->playMode = GamePlay::kPlayTrial;
  hud_->ResetForPlay();
  Frames(2);
  ASSERT_TRUE(Press("ButtonPause"));
  EXPECT_EQ(Pauses(), 0) << "a trial song cannot be paused";
  game->playMode = GamePlay::kPlayNormal;
  ASSERT_TRUE(Press("ButtonPause"));
  EXPECT_EQ(Pauses(), 1);
  // Survival hides it and shows the seconds' text.
  game->playMode = GamePlay::kPlaySurvival;
  hud_->ResetForPlay();
  EXPECT_FALSE(hud_->ButtonPause->Visible);
  hud_->ShowPlayControls();
  EXPECT_FALSE(hud_->ButtonPause->Visible);
  EXPECT_EQ(hud_->LabelTimeTxt->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(812));
}

TEST_F(PlayHudScreen, LearnTipsFriendDriftSuperTimeEdgesAndLifeEffects) {
  hud_->ShowLearnTip(true, 3, 0.5f);
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(hud_->LabelLearnTip1->Text, config->GetTableTextW(934));
  EXPECT_EQ(hud_->LabelLearnTip2->Text, config->GetTableTextW(935));
  EXPECT_FLOAT_EQ(hud_->LabelLearnTip1->Alpha, 0.5f);
  // A new friend at (630, 20), then two 10 ms steps.
  const GamePlay::PassingFriend f{"friend-1", "Friend", 30};
  hud_->UpdatePassingFriend(f, 0);
  hud_->UpdatePassingFriend(f, 10);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.x, 630);
  EXPECT_NEAR(hud_->friendDriftX, 0.62f, 1e-5);
  EXPECT_NEAR(hud_->friendDriftY, 0.92f, 1e-5);
  hud_->UpdatePassingFriend(f, 10);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.x, 631);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.y, 21);
  EXPECT_NEAR(hud_->friendDriftX, 0.24f, 1e-5);
  EXPECT_NEAR(hud_->friendDriftY, 0.84f, 1e-5);
  // The super-time button's edges are outside it.
  MYUI::Button* super = hud_->ButtonUseSuperTime;
  super->SetVisible(true);
  Frames(1);
  const MYUI::Point at = super->GetScreenPosition();
  const float w = static_cast<float>(super->CurrentSize.width), h = static_cast<float>(super->CurrentSize.height);
  EXPECT_FALSE(hud_->IsInSuperTimeButton(static_cast<float>(at.x), at.y + h / 2));
  EXPECT_TRUE(hud_->IsInSuperTimeButton(at.x + 0.5f, at.y + h / 2));
  EXPECT_FALSE(hud_->IsInSuperTimeButton(at.x + w, at.y + h / 2));
  // An unknown recovery kind shows only the two base pictures.
  hud_->PlayLifeRecoverEffect(4);
  EXPECT_TRUE(hud_->PicEffectAddLife->Visible);
  EXPECT_TRUE(hud_->PicEffectBaseLife->Visible);
  for (MYUI::Picture* p : {hud_->PictureEffectLife50, hud_->PictureEffectLife100, hud_->PictureEffectLife150})
    EXPECT_FALSE(p->Visible);
}

}  // namespace
