// The screen a stage shows while its feature is not built yet: the top
// bar's back button, the title and the line, and back to where the player
// came from.
#include <gtest/gtest.h>

#include "shop/quest_stage.h"
#include "shop/shopping_stage.h"
#include "screens/kit/not_built_screen.h"
#include "screens/kit/not_built_ui.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "support/screen_test.h"

namespace {

namespace StageId = GamePlay::StageId;

class NotBuiltTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kSelectMode}) AddStage(id);
    game->AddStage(new GamePlay::ShoppingStage(game.get()));
    game->AddStage(new GamePlay::QuestStage(game.get()));
  }
};

TEST_F(NotBuiltTest, ShowsWhereItIsAndBackLeadsWhereThePlayerCameFrom) {
  struct Case {
    int from, stage;
    const wchar_t* title;
  } cases[] = {
      {StageId::kMainPage, StageId::kShopping, L"Shop"},
      {StageId::kSelectMode, StageId::kShopping, L"Shop"},
      // A stage whose own back target the top bar knows keeps it.
      {StageId::kSelectMode, StageId::kQuest, L"Quests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    game->ChangeStage(c.from);
    game->ChangeStage(c.stage);
    Frames(2);
    NotBuiltUIImpl* screen = ScreenKit::NotBuiltWindow();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Visible);
    EXPECT_EQ(screen->lblTitle->Text, c.title);
    EXPECT_NE(screen->lblLine->Text.find(L"not built yet"), std::wstring::npos);
    EXPECT_TRUE(DrawnApart(GamePlay::TopBarStage::GetInstance()->GetWindow(), {"btnBack"}));
    EXPECT_TRUE(DrawnApart(screen, {"lblTitle", "lblLine"}));
    if (c.from == StageId::kMainPage) SaveScreen("not_built");
    ClearRecords();
    ASSERT_TRUE(Press("btnBack"));
    const int back = c.stage == StageId::kQuest ? StageId::kMainPage : c.from;
    EXPECT_EQ(game->GetCurrentStageId(), back);
    EXPECT_FALSE(screen->Visible) << "left with its stage";
    EXPECT_FALSE(GamePlay::TopBarStage::GetInstance()->GetWindow()->Visible);
    EXPECT_EQ(ScreenKit::NotBuiltBackTarget(), -1);
  }
}

}  // namespace
