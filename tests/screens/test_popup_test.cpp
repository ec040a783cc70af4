// The test stage (42) and its popup: 60 entries however often it is
// entered, "btnBuy" keeps it, anything else goes to the main page and stops
// "btnBuy"'s tweens.
#include <gtest/gtest.h>

#include <string>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "screens/test_popup/test_stage.h"
#include "screens/test_popup/test_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;

// Enters the test stage through real stage changes and presses its buttons by name. Enter passes
// through the main page first, so each call is a true entry even if the popup is already open, and
// then runs two frames before handing back the stage's window. Both tests work on that window
// directly.
class TestPopup : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    AddStage(StageId::kMainPage);
    stage = new GamePlay::TestStage(game.get());
    game->AddStage(stage);
  }
  TestUIImpl* Enter() {
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(StageId::kTest);
    Frames(2);
    return stage->GetWindow();
  }
  GamePlay::TestStage* stage = nullptr;
};

TEST_F(TestPopup, TwoEntriesLeaveSixtyNumberedEntries) {
  TestUIImpl* first = Enter();
  TestUIImpl* w = Enter();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w, first) << "made once";
  EXPECT_TRUE(w->Visible);
  ASSERT_EQ(w->lst->Items.size(), 60u);
  const std::wstring caption = GamePlay::GameConfig::GetInstance()->GetTableTextW(153);
  // Each row holds a control of the same name, so the lookup starts from the row itself. The
  // caption carries the row's index from 0 to 59; a list filled twice would fail the size check
  // above.
  for (size_t i = 0; i < w->lst->Items.size(); ++i) {
    auto* button = MYUI::ControlAs<MYUI::Label>(w->lst->Items[i]->FindControlByName("btnItem"));
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->Text, caption + std::to_wstring(i)) << i;
  }
  EXPECT_TRUE(lbtest::Near(PixelAt(140, 140), 0x1d2b45, 25)) << "the panel";
  SaveScreen("test_popup");
}

TEST_F(TestPopup, OnlyBtnBuyKeepsThePopup) {
  TestUIImpl* w = Enter();
  ASSERT_NE(w, nullptr);
  TweenManager* tweens = TweenManager::GetInstance();
  // The tween lasts 5,000 ms so that it is still running at the second press; the count of 0 at
  // the end then means it was stopped, not that it ran out.
  tweens->TweenPosition(1, 0, w->btnBuy, 5000, 10.0f, 10.0f, 0);
  ASSERT_TRUE(Press("btnBuy"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kTest);
  EXPECT_TRUE(w->Visible);
  EXPECT_EQ(tweens->Count(), 1u);

  ASSERT_TRUE(Press("btnItem"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_FALSE(w->Visible);
  EXPECT_EQ(tweens->Count(), 0u);
}

}  // namespace
