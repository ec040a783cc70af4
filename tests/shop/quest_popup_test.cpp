// The quest popup through its shipped layout and card template: cards for
// the stage's slots, a quest's kind, progress or prize state, its reward
// mark and the noble bonus on it, and the prize request through the real
// touch path.
#include "shop/quest_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "fakes/fake_platform_downloader.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_418_450.h"
#include "shop/noble_data_manager.h"
#include "shop/quest_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"

namespace {

using GamePlay::QuestStage;

// Packs one quest as the server's list carries it: value1 holds the id, value2 the progress and
// flag3 whether the prize was taken. The remaining fields keep their defaults.
QuestStateInfo Quest(uint32_t id, uint32_t progress, uint8_t taken = 0) {
  QuestStateInfo q;
  q.value1 = id;
  q.value2 = progress;
  q.flag3 = taken;
  return q;
}

// Each test gives the stage a quest list through Open, then reads the cards the popup built from
// it. The noble level and the row 191 switch must be set before Open, or be followed by Refresh,
// because the panels and cards take their state when they are built.
class QuestPopupTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to check for it
    // before it touches the game.
    if (IsSkipped()) return;
    // questId, name, description, two unread values, target, three more,
    // reward type, item and amount.
    SetTableRows("vireo_questconfig_client",
                 {{"9999", "Warm-up", "Play 3 songs today", "0", "0", "3", "0", "0", "0", "1", "0", "150"},
                  {"10000", "Star Chaser", "A floor at full combo", "0", "0", "1", "0", "0", "0", "7", "0", "15"},
                  {"50", "Free Gift", "Nothing to do", "0", "0", "0", "0", "0", "0", "3", "0", "4"}});
    // Row 191 is the switch over the noble panels: "0" lets them show, and "1" hides them whatever
    // level is held.
    SetTableRows("vireo_SysParam_client", {{"191", "0"}});
    // The manager is a singleton that outlives the test while the fake is a member of the fixture,
    // so TearDown has to unhook it again.
    GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloader_);
    // Noble levels also live in a singleton, and a level left by an earlier test would change
    // which panel and which amounts show.
    GamePlay::NobleDataManager::GetInstance()->Clear();
    SetConnected(true);
    AddStage(GamePlay::StageId::kMainPage);
    stage_ = new QuestStage(game.get());
    game->AddStage(stage_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::NobleDataManager::GetInstance()->Clear();
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      // Without this the manager would keep a pointer to downloader_ after the fixture is
      // destroyed.
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    }
    ScreenTest::TearDown();
  }
  // The quest list the server sends, then the popup as the stage opens it.
  QuestUIImpl* Open(std::vector<QuestStateInfo> first, std::vector<QuestStateInfo> second = {}) {
    // Sends both lists through the stage's own message handler, so the slots are filled the way a
    // real answer fills them, before the popup first shows. The result is also kept in popup_,
    // which Card relies on; tests assert that it is not null before going on.
    FetchQuestsResponse b;
    b.questCount1 = static_cast<int32_t>(first.size());
    b.quests1 = first;
    b.questCount2 = static_cast<int32_t>(second.size());
    b.quests2 = second;
    const MessageRecord r = SubMessage(FetchQuestsResponse::kId, b);
    stage_->HanderMessage(&r);
    // A second call while the stage is already current only delivers new lists and does not enter
    // the stage again.
    if (game->GetCurrentStageId() != QuestStage::kStageId) game->ChangeStage(QuestStage::kStageId);
    Frames(2);
    popup_ = stage_->Popup();
    return popup_;
  }
  // Hands the manager a notice with one noble entry, whose second value is the largest uint32_t,
  // 4294967295. The popup is not told, so a test that changes the level after Open must call
  // Refresh itself.
  void HoldNobleLevel(uint8_t level) {
    NobleListNotify levels;
    levels.nobleCount = 1;
    levels.nobles[0] = {level, static_cast<uint32_t>(-1)};
    const MessageRecord held = SubMessage(NobleListNotify::kId, levels);
    GamePlay::NobleDataManager::GetInstance()->HanderMessage(&held);
  }
  // Usable only after Open has set popup_. An index past the last card throws from at() instead of
  // reading beyond the list.
  MYUI::Control* Card(size_t i) const { return popup_->ListBoxAdv1->Items.at(i); }
  static MYUI::Control* Part(MYUI::Control* card, const char* name) { return card->FindControlByName(name); }
  // A missing control counts as hidden, so a false result does not prove that the template has the
  // part. Only the control's own flag is read, not whether its parents are visible.
  static bool Shown(MYUI::Control* card, const char* name) {
    MYUI::Control* c = Part(card, name);
    return c != nullptr && c->Visible;
  }
  // Buttons can be read this way too, as the "Claim" check does. A missing part gives "(none)",
  // which fails a text comparison instead of crashing.
  static std::wstring TextOf(MYUI::Control* card, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(Part(card, name));
    return label ? label->Text : L"(none)";
  }
  // Collects every visible mark in a fixed order, so comparing the whole list also proves that no
  // second mark is showing.
  std::vector<std::string> Marks(MYUI::Control* card) const {
    std::vector<std::string> shown;
    for (const char* mark : {"picGold", "picEnergy", "picItem", "picExp", "PicDiamond"})
      if (Shown(card, mark)) shown.push_back(mark);
    return shown;
  }
  // Taps the centre of the control on the screen, so the control must already be laid out; the
  // frames run in Open see to that. A failed assertion here leaves this helper only, and the
  // calling test carries on.
  void Touch(MYUI::Control* control) {
    ASSERT_NE(control, nullptr);
    const MYUI::Point at = MYUI::ScreenCentreOf(control);
    Tap(at.x, at.y);
  }

  lbtest::FakePlatformDownloader downloader_;
  QuestStage* stage_ = nullptr;
  QuestUIImpl* popup_ = nullptr;
};

TEST_F(QuestPopupTest, TwoQuestsFillTwoCardsAndTheEmptySlotsShowNone) {
  // Quest 9999 stands at 1 of 3 and is still running, while 10000 stands at 1 of 1 and is
  // complete, so one list shows both kinds of card.
  ASSERT_NE(Open({Quest(9999, 1), Quest(10000, 1)}), nullptr);
  EXPECT_EQ(popup_->Label1->Text, L"Quests");
  ASSERT_EQ(popup_->ListBoxAdv1->Items.size(), 2u) << "no blank card for an empty slot";
  EXPECT_EQ(Card(0)->UserValue, 9999);
  EXPECT_EQ(TextOf(Card(0), "lblQuestName"), L"Warm-up");
  EXPECT_EQ(TextOf(Card(0), "lblQuestType"), L"Daily");
  EXPECT_EQ(TextOf(Card(0), "lblProgress"), L"1/3");
  EXPECT_TRUE(Shown(Card(0), "pnlProgress"));
  EXPECT_FALSE(Shown(Card(0), "btnReceivePrize") || Shown(Card(0), "btnHasGotReward") || Shown(Card(0), "picDone"));
  auto* bar = MYUI::ControlAs<MYUI::ProgressBar>(Part(Card(0), "questProgressBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->Progress, 1.0f / 3.0f);
  EXPECT_EQ(Marks(Card(0)), (std::vector<std::string>{"picGold"}));
  EXPECT_EQ(TextOf(Card(0), "lblRewardNum"), L"X150");

  EXPECT_EQ(Card(1)->UserValue, 10000);
  EXPECT_EQ(TextOf(Card(1), "lblQuestType"), L"Special");
  // Progress 1 meets the target of 1, so the claim button takes the place of the progress panel.
  EXPECT_FALSE(Shown(Card(1), "pnlProgress"));
  EXPECT_TRUE(Shown(Card(1), "btnReceivePrize"));
  EXPECT_EQ(TextOf(Card(1), "btnReceivePrize"), L"Claim");
  EXPECT_FALSE(Shown(Card(1), "btnHasGotReward"));
  EXPECT_EQ(Marks(Card(1)), (std::vector<std::string>{"PicDiamond"}));

  // Without a noble level: the advert, and plain amounts on the cards.
  EXPECT_TRUE(popup_->pnlNotNoble->Visible);
  EXPECT_FALSE(popup_->pnlNoble->Visible);
  EXPECT_EQ(TextOf(popup_->pnlNotNoble, "lblNotNoble3"), L"Level-2 nobles get +20% on quest prizes");
  EXPECT_FALSE(Shown(Card(0), "pnlNoble"));

  EXPECT_TRUE(DrawnApart(popup_, {"Label1", "ListBoxAdv1", "lblNotNoble1", "lblNotNoble2", "lblNotNoble3"}));
  EXPECT_TRUE(DrawnApart(Card(0), {"lblQuestType", "lblQuestName", "lblDesc", "lblProgress", "lblRewardNum"}));
  EXPECT_TRUE(DrawnApart(Card(1), {"lblQuestType", "lblQuestName", "lblDesc", "btnReceivePrize", "lblRewardNum"}));
  {
    // Two cards stand in the middle of the panel, under the glow, and the
    // panel spans the screen (the stage has no page behind it).
    const MYUI::Point first = Card(0)->GetScreenPosition(), last = Card(1)->GetScreenPosition();
    // Halfway between the left edge of the first card and the right edge of the last. Cards 260
    // wide at x 200 and 500, for instance, give (200 + 500 + 260) / 2 = 480, the middle of a 960
    // panel.
    const int32_t middle = (first.x + last.x + Card(1)->CurrentSize.width) / 2;
    const MYUI::Control* panel = popup_->FindControlByName("pnlQuest");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrentSize.width, 960);
    // The integer division above can drop half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(middle, MYUI::ScreenCentreOf(const_cast<MYUI::Control*>(panel)).x, 1);
    EXPECT_NEAR(MYUI::ScreenCentreOf(popup_->Picture6).x, middle, 2) << "the glow behind the row's middle";
  }
  SaveScreen("quest_cards");
}

TEST_F(QuestPopupTest, APrizeIsAskedForOnlyForACompleteQuestNotYetTaken) {
  // The second list follows the first, so quest 50 becomes card 2. It is already taken, while
  // cards 0 and 1 are both complete and unclaimed.
  ASSERT_NE(Open({Quest(9999, 3), Quest(10000, 1)}, {Quest(50, 0, 1)}), nullptr);
  // Opening the popup may leave records of its own; from here on they hold just what the taps
  // cause.
  ClearRecords();
  EXPECT_EQ(TextOf(Card(2), "btnHasGotReward"), L"Claimed");
  EXPECT_TRUE(Shown(Card(2), "picDone"));
  Touch(Part(Card(2), "btnHasGotReward"));
  EXPECT_TRUE(Requests().empty()) << "a taken prize";

  Touch(Part(Card(0), "btnReceivePrize"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kReceiveQuestPrizeRequest}));
  EXPECT_EQ(lbtest::HeardSounds(), (std::vector<int>{2}));
  EXPECT_FALSE(popup_->PicEff->Visible) << "a daily quest plays no effect";
  EXPECT_TRUE(Shown(Card(0), "btnReceivePrize")) << "the card waits for the server's list";
  ClearRecords();
  // Card 1 could be claimed in its own right; the tap is ignored because the request for card 0 is
  // still unanswered.
  Touch(Part(Card(1), "btnReceivePrize"));
  EXPECT_TRUE(Requests().empty()) << "one prize on its way at a time";

  // The first prize's answer came (its wait box went).
  HideLoading();
  Frames(2);
  // The same tap now goes through. The blocked one recorded nothing after the last clear, so
  // exactly one request is expected.
  Touch(Part(Card(1), "btnReceivePrize"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kReceiveQuestPrizeRequest}));
  EXPECT_TRUE(popup_->PicEff->Visible) << "a special quest's effect";
}

TEST_F(QuestPopupTest, ATargetOfZeroIsCompleteAtAnyProgressItCanHave) {
  // Progress 0 already reaches a target of 0, so the card goes straight to the claim button.
  ASSERT_NE(Open({Quest(50, 0)}), nullptr);
  EXPECT_TRUE(Shown(Card(0), "btnReceivePrize"));
  EXPECT_FALSE(Shown(Card(0), "pnlProgress"));
  EXPECT_TRUE(Marks(Card(0)).empty()) << "reward type 3 has no mark";
  EXPECT_EQ(TextOf(Card(0), "lblRewardNum"), L"X4");

  // A target of 0 cannot be divided by: progress 0 gives a full bar and -1 an empty one. With a
  // real target, negative progress stops at 0, so -2 of 3 gives 0 and not -0.67.
  const struct {
    int32_t progress, target;
    float value;
  } bars[] = {{0, 0, 1.0f}, {-1, 0, 0.0f}, {1, 3, 1.0f / 3.0f}, {-2, 3, 0.0f}, {0, 5, 0.0f}};
  for (const auto& b : bars)
    EXPECT_FLOAT_EQ(QuestUIImpl::BarValue(b.progress, b.target), b.value) << b.progress << "/" << b.target;
}

TEST_F(QuestPopupTest, TheNobleBonusShowsByLevelAndTheSwitchHidesIt) {
  HoldNobleLevel(2);
  // The quest is incomplete at 0 of 1, which shows that the bonus does not depend on the prize
  // being ready.
  ASSERT_NE(Open({Quest(10000, 0)}), nullptr);
  EXPECT_TRUE(popup_->pnlNoble->Visible);
  EXPECT_FALSE(popup_->pnlNotNoble->Visible);
  EXPECT_EQ(popup_->lblNoble2->Text, L"+20%");
  EXPECT_FALSE(Shown(Card(0), "lblRewardNum"));
  ASSERT_TRUE(Shown(Card(0), "pnlNoble"));
  // Looked up inside the card's pnlNoble, where the base amount and the bonus stand as two labels
  // in place of the single reward label.
  EXPECT_EQ(TextOf(Part(Card(0), "pnlNoble"), "lblNoble1"), L"15");
  // 20% of the 15 in the quest's row is 3.
  EXPECT_EQ(TextOf(Part(Card(0), "pnlNoble"), "lblNoble2"), L"+3");
  Frames(1);
  SaveScreen("quests_noble");

  // Level 1 gives the bonus too (90: +10%), yet only level 2 has the panel.
  GamePlay::NobleDataManager::GetInstance()->Clear();
  // The old level is cleared first, so level 1 is the only one held when the popup refreshes.
  HoldNobleLevel(1);
  popup_->Refresh();
  EXPECT_TRUE(popup_->pnlNotNoble->Visible);
  EXPECT_FALSE(popup_->pnlNoble->Visible);
  ASSERT_TRUE(Shown(Card(0), "pnlNoble"));
  // 10% of 15 is 1.5, and the label shows the whole part, 1.
  EXPECT_EQ(TextOf(Part(Card(0), "pnlNoble"), "lblNoble2"), L"+1");

  // Refresh reads the row again, so the switch takes effect on an open popup. Level 1 is still
  // held here, yet both panels go and the plain amount returns.
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  popup_->Refresh();
  EXPECT_FALSE(popup_->pnlNoble->Visible || popup_->pnlNotNoble->Visible);
  EXPECT_TRUE(Shown(Card(0), "lblRewardNum"));
  EXPECT_FALSE(Shown(Card(0), "pnlNoble"));
}

// A layout whose advert lacks a line: the popup shows what it can and
// builds no card rather than writing through a missing label.
TEST_F(QuestPopupTest, AnAdvertWithoutItsThirdLineBuildsNoCards) {
  // This copy in the upgrade folder is used in place of the shipped layout. It has to be written
  // before Open, since the popup is built from it.
  data_.Write("Documents/Upgrade/ui/Tap/Quest.uilayout",
              "<Layout><PopupWindow Name=\"Quest\"><Children>"
              "<Label Name=\"Label1\"/><ListBoxAdv Name=\"ListBoxAdv1\"><ItemTemplate>QuestCard</ItemTemplate></ListBoxAdv>"
              "<Panel Name=\"pnlNoble\"/><Panel Name=\"pnlNotNoble\"><Children><Label Name=\"lblNotNoble1\"/>"
              "<Label Name=\"lblNotNoble2\"/></Children></Panel></Children></PopupWindow></Layout>");
  // With the switch at "1" a complete refresh would hide pnlNotNoble. Finding it still visible
  // below therefore shows that the refresh stopped before that step.
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  ASSERT_NE(Open({Quest(9999, 1)}), nullptr);
  EXPECT_TRUE(popup_->ListBoxAdv1->Items.empty());
  EXPECT_TRUE(popup_->pnlNotNoble->Visible) << "the switch is not reached";
  EXPECT_EQ(popup_->Label1->Text, L"Quests");
}

}  // namespace
