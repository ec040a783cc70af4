// The star mall window: the current group's rewards three to a row, a
// list rebuilt only when the group changes, songs shown by their cover,
// and taps that ask for an exchange unless it was made. Also the layout
// classes of the star daily and key-buy popups with damaged layouts.
#include "shop/star_mall/star_mall_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_dispatcher.h"
#include "data/download_manager.h"
#include "fakes/fake_platform_downloader.h"
#include "net/protocol/subs_526_562.h"
#include "screenbase/icon_manager.h"
#include "shop/key_buy_ui.h"
#include "shop/star_daily_ui.h"
#include "shop/star_mall_stage.h"
#include "shop/star_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::StarManager;

// id, mall group, exchange id, reward type, reward id, name, unread value,
// star price, minimum version.
std::vector<std::string> MallRow(int id, int group, int exchangeId, int type, int rewardId, int price) {
  return {std::to_string(id), std::to_string(group), std::to_string(exchangeId), std::to_string(type),
          std::to_string(rewardId), "Reward " + std::to_string(exchangeId), "0", std::to_string(price), "0"};
}

class StarMallTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();  // built from the tables the test loads
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    // Group 1: gold, diamonds, an item, a song, a role, a song for a time
    // and a reward of a type nothing knows; group 2 has one reward.
    SetTableRows("vireo_starmall_exchange_client",
                 {MallRow(1, 1, 11, 1, 0, 10), MallRow(2, 1, 12, 7, 0, 30), MallRow(3, 2, 31, 1, 0, 5),
                  MallRow(4, 1, 13, 5, 7, 15), MallRow(5, 1, 14, 3, 1, 40), MallRow(6, 1, 15, 9, 3, 60),
                  MallRow(7, 1, 16, 8, 2, 20), MallRow(8, 1, 17, 77, 4, 5)});
    DownloadManager::GetInstance()->SetPlatformForTesting(&downloader_);
    DownloadManager::GetInstance()->ResetForTesting();
    stars_->Period = 1;
    stars_->Stars = 12;
    stars_->Exchanged = {12};
    SetConnected(true);
    AddStage(GamePlay::StageId::kMainPage);
    window_ = StarMallUI::Create();
    ASSERT_NE(window_, nullptr);
    window_->SetStaticTexts();
    window_->Show();
    Frames(2);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      stars_->Period = 0;
      stars_->Stars = 0;
      stars_->Exchanged.clear();
      DownloadManager::GetInstance()->ResetForTesting();
      DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    }
    ScreenTest::TearDown();
  }
  MYUI::Control* Item(size_t i) const { return window_->ListBoxAdvMall->Items.at(i); }
  static MYUI::Control* Part(MYUI::Control* item, const std::string& name) { return item->FindControlByName(name); }
  static bool Shown(MYUI::Control* item, const std::string& name) {
    MYUI::Control* c = Part(item, name);
    return c != nullptr && c->Visible;
  }

  lbtest::FakePlatformDownloader downloader_;
  StarManager* stars_ = StarManager::GetInstance();
  StarMallUIImpl* window_ = nullptr;
};

TEST_F(StarMallTest, SevenRewardsFillRowsOfThreeThreeAndOne) {
  ASSERT_EQ(window_->ListBoxAdvMall->Items.size(), 3u);
  std::vector<int32_t> values;
  for (size_t i = 0; i < 3; ++i)
    for (int slot = 0; slot < 3; ++slot) values.push_back(Part(Item(i), "BtnItem" + std::to_string(slot))->UserValue);
  EXPECT_EQ(values, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 0, 0})) << "group 2's reward is not offered";
  EXPECT_TRUE(Shown(Item(2), "BtnItem0"));
  EXPECT_FALSE(Shown(Item(2), "BtnItem1"));
  EXPECT_FALSE(Shown(Item(2), "BtnItem2"));
  auto* price = MYUI::ControlAs<MYUI::Label>(Part(Item(0), "LabelStarValue1"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->Text, L"X30");
  EXPECT_EQ(window_->LabelStarValue->Text, L"X12");
  // The exchanged reward is masked and locked; the others are not.
  EXPECT_TRUE(Shown(Item(0), "PictureMask1") && Shown(Item(0), "PictureLock1"));
  EXPECT_FALSE(Shown(Item(0), "PictureMask0") || Shown(Item(0), "PictureLock0"));
  EXPECT_TRUE(DrawnApart(window_, {"LabelTile", "ButtonClose", "LabelStarDesc", "LabelStarValue", "LabelTimeDesc",
                                   "LabelTime"}));
  SaveScreen("star_mall");
}

TEST_F(StarMallTest, SongsShowTheirCoverAndOtherRewardsTheirIcon) {
  const struct {
    size_t item;
    int slot;
    bool song;
  } cases[] = {
      {0, 0, false},  // gold
      {1, 0, true},   // a song
      {1, 2, true},   // a song for a time
      {2, 0, false},  // a type nothing knows still asks for its icon
  };
  for (const auto& c : cases) {
    const std::string i = std::to_string(c.slot);
    MYUI::Control* item = Item(c.item);
    EXPECT_EQ(Shown(item, "PictureIcon" + i), !c.song) << c.item << "/" << c.slot;
    EXPECT_EQ(Shown(item, "PicSongRect" + i), c.song) << c.item << "/" << c.slot;
    EXPECT_EQ(Shown(item, "PicSongCover" + i), c.song) << c.item << "/" << c.slot;
  }
  EXPECT_TRUE(GamePlay::IconManager::GetInstance()->HasTask(77, 4)) << "the unknown type's icon is asked for";
}

TEST_F(StarMallTest, AnUnchangedGroupKeepsItsRowsAndOnlyTheMarksFollow) {
  MYUI::Control* first = Item(0);
  stars_->Exchanged = {11};
  window_->Refresh();
  EXPECT_EQ(Item(0), first) << "not rebuilt";
  EXPECT_TRUE(Shown(first, "PictureMask0"));
  EXPECT_FALSE(Shown(first, "PictureMask1"));

  stars_->Period = 2;
  stars_->Exchanged.clear();
  window_->Refresh();
  ASSERT_EQ(window_->ListBoxAdvMall->Items.size(), 1u) << "a new group rebuilds the list";
  EXPECT_EQ(Part(Item(0), "BtnItem0")->UserValue, 31);

  stars_->Period = 3;
  window_->Refresh();
  EXPECT_TRUE(window_->ListBoxAdvMall->Items.empty()) << "a group without rewards";
}

TEST_F(StarMallTest, TapsAskForRewardsNotYetExchangedWhateverTheStars) {
  stars_->Stars = 0;
  ASSERT_TRUE(Press("BtnItem1"));  // exchanged
  EXPECT_TRUE(Requests().empty());
  ASSERT_TRUE(Press("BtnItem0"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kStarMallExchangeRequest}));
  ClearRecords();
  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kMainPage);
}

// [SECTION] The stage

// The manager has applied each answer before the stage's window reads it;
// once the stage is left, the window no longer follows.
TEST_F(StarMallTest, TheStageFollowsTheStarAnswersOnlyWhileCurrent) {
  window_->Hide();
  stars_->Init();  // registered before the stage, as at start-up
  stars_->Period = 1;
  stars_->Stars = 12;
  auto* stage = new GamePlay::StarMallStage(game.get());
  game->AddStage(stage);
  GamePlay::MessageDispatcher* dispatcher = GamePlay::MessageDispatcher::GetInstance();
  const size_t handlers = dispatcher->HandlerCount();
  game->ChangeStage(GamePlay::StarMallStage::kStageId);
  EXPECT_EQ(dispatcher->HandlerCount(), handlers + 1) << "registered while current";
  Frames(1);
  StarMallUIImpl* mall = stage->Window();
  // The dispatcher's order: the manager first, then the stage while it is
  // registered.
  bool registered = true;
  auto deliver = [&](const MessageRecord& r) {
    stars_->HanderMessage(&r);
    if (registered) stage->HanderMessage(&r);
  };
  ASSERT_NE(mall, nullptr);
  ASSERT_TRUE(mall->Visible);
  ClearRecords();

  StarValuesNotify values;
  values.dailyStars = 30;
  values.mallStars = 45;
  deliver(SubMessage(StarValuesNotify::kId, values));
  EXPECT_EQ(mall->LabelStarValue->Text, L"X45");

  // A refusal naming another period: the list moves to it and the star
  // information is asked for again.
  StarMallExchangeResponse refused;
  refused.result = 7;
  refused.mallKey = 2;
  refused.entryId = 11;
  deliver(SubMessage(StarMallExchangeResponse::kId, refused));
  EXPECT_EQ(stars_->Period, 2);
  EXPECT_EQ(mall->ShownGroup(), 2);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kFetchStarInfoRequest}));
  ClearRecords();

  game->ChangeStage(GamePlay::StageId::kMainPage);
  EXPECT_FALSE(mall->Visible);
  EXPECT_EQ(dispatcher->HandlerCount(), handlers);
  registered = false;
  values.mallStars = 99;
  deliver(SubMessage(StarValuesNotify::kId, values));
  refused.mallKey = 3;
  deliver(SubMessage(StarMallExchangeResponse::kId, refused));
  EXPECT_EQ(mall->LabelStarValue->Text, L"X45");
  EXPECT_EQ(mall->ShownGroup(), 2);
  EXPECT_TRUE(Requests().empty()) << "a left stage asks for nothing";
  while (IsLoadingShown()) HideLoading();
}

// [SECTION] Layout classes of damaged layouts

class PopupLayouts : public lbtest::ScreenTest {};

TEST_F(PopupLayouts, AMissingOrMistypedControlLeavesItsMemberNull) {
  const std::string mask = "<Picture Name=\"PicMask\"><Position>0,0</Position><Size>960,640</Size></Picture>";
  // A key-buy layout without its mask, and one whose close "button" is a
  // label.
  const struct {
    const char* name;
    std::string children;
    std::vector<std::string> unbound;
  } cases[] = {
      {"no mask",
       "<Label Name=\"LabelResult\"/><ListBoxAdv Name=\"ListBoxAdvPvpScoreBuy\"><ItemTemplate>PvpScoreBuyItem</ItemTemplate></ListBoxAdv><Button Name=\"ButtonClose\"/>"
       "<Label Name=\"LabelTitle\"/>",
       {"PicMask"}},
      {"close is a label",
       "<Label Name=\"LabelResult\"/><ListBoxAdv Name=\"ListBoxAdvPvpScoreBuy\"><ItemTemplate>PvpScoreBuyItem</ItemTemplate></ListBoxAdv><Label Name=\"ButtonClose\"/>"
       "<Label Name=\"LabelTitle\"/>" + mask,
       {"ButtonClose"}},
  };
  for (const auto& c : cases) {
    data_.Write("Documents/Upgrade/ui/Tap/KeyBuy.uilayout", "<Layout><PopupWindow Name=\"KeyBuy\"><Children>" +
                                                             c.children + "</Children></PopupWindow></Layout>");
    KeyBuyUIImpl* popup = KeyBuyUI::Create();
    ASSERT_NE(popup, nullptr) << c.name;
    EXPECT_EQ(MYUI::UnboundNames<SongOfferPopupUI>(*popup, KeyBuyUI::Bindings()), c.unbound) << c.name;
  }
  data_.Write("Documents/Upgrade/ui/Tap/StarDaily.uilayout",
              "<Layout><PopupWindow Name=\"StarDaily\"><Children><Button Name=\"ButtonClose\"/>"
              "<Label Name=\"LabelTitle\"/></Children></PopupWindow></Layout>");
  StarDailyUIImpl* daily = StarDailyUI::Create();
  ASSERT_NE(daily, nullptr);
  EXPECT_NE(daily->ButtonClose, nullptr);
  EXPECT_EQ(MYUI::UnboundNames<StarDailyUI>(*daily, StarDailyUI::Bindings()).size(), 23u);
}

}  // namespace
