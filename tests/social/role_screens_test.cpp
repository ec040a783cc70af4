// The role list (stage 50), the role detail (stage 51) and the profile
// card through their shipped layouts: what each row and control shows,
// what a touch sends or opens, the answers taken, and the bad inputs (a
// maximum of 0, a hostile table text, an icon name that is a path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/shared_structs.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_updater.h"
#include "social/personal_information_stage.h"
#include "social/personal_information_ui.h"
#include "social/player_level.h"
#include "social/role_data_manager.h"
#include "social/role_info_stage.h"
#include "social/role_info_ui.h"
#include "social/role_main_stage.h"
#include "social/role_main_ui.h"
#include "social/role_picture_loader.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/text_util.h"

namespace {

using GamePlay::RoleDetailInfo;
using GamePlay::RolePropertyInfo;
using GamePlay::RolePtr;
namespace StageId = GamePlay::StageId;

// The tests fill this by position: id, level, maximum, then cost type and price for buying, then
// the same pair for upgrading. {5, 2, 10, 2, 0, 2, 1000} is role 5 at level 2 of 10 whose upgrade
// costs 1000 of type 2. Level 0 stands for a role not owned.
struct RoleSpec {
  int32_t id, level, max;
  int32_t buyType = 2, price = 100, upType = 2, upCost = 100;
  bool unopened = false, limited = false;
  uint32_t leftMs = 0;
};

// Builds the record directly, without a server entry or the catalogue, so a test decides each
// value it checks. The picture id equals the role id, which makes the expected file names
// predictable.
RolePtr MakeRole(const RoleSpec& s) {
  auto r = std::make_shared<RoleDetailInfo>();
  r->RoleId = s.id;
  r->PictureId = s.id;
  r->Level = s.level;
  r->MaxLevel = s.max;
  r->BuyCostType = s.buyType;
  // Both prices are the same, so a role made here is for sale without a discount of its own.
  r->BuyPrice = r->DiscountedPrice = s.price;
  r->UpgradeCostType = s.upType;
  r->UpgradeCost = s.upCost;
  r->Unopened = s.unopened;
  r->IsTimeLimited = s.limited;
  r->TimeLimitMs = s.leftMs;
  // The time limit counts from this moment, so leftMs is what remains when the role is made.
  r->ReceivedAt = GetTimeMs();
  r->Name = "Role " + std::to_string(s.id);
  r->Filled = true;
  return r;
}

// Group 1 properties go to the base rows and group 2 to the skills. A maximum of 0 is allowed and
// must draw an empty bar.
std::shared_ptr<RolePropertyInfo> Prop(int32_t type, int32_t group, int32_t value, int32_t next, int32_t max) {
  auto p = std::make_shared<RolePropertyInfo>();
  p->Type = type;
  p->Group = group;
  p->Value = value;
  p->NextValue = next;
  p->MaxValue = max;
  p->Name = "Prop " + std::to_string(type);
  return p;
}

// A property as the server sends it: its name and value texts are the
// shipped table's.
std::shared_ptr<RolePropertyInfo> ShippedProp(uint16_t type, uint8_t group, uint32_t value, uint32_t next,
                                              uint32_t max) {
  RolePropertyEntry e;
  e.propertyId = type;
  e.flag = group;
  e.value1 = value;
  e.value2 = next;
  e.value3 = max;
  auto p = std::make_shared<RolePropertyInfo>();
  p->SetInfo(e);
  return p;
}

// Expected texts are read from the same table the screens use, so rewording a table entry does not
// break the comparison.
std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// A null row gives null, so Shown and LabelText can take the result of Row without a check. Code
// that dereferences the result at once relies on the layout having that control.
template <class T = MYUI::Control>
T* Child(MYUI::Control* row, const char* name) {
  return row ? MYUI::ControlAs<T>(row->FindControlByName(name)) : nullptr;
}

// Looks at the control's own flag, not at its parents'. A missing control counts as not shown, so
// a name used in an EXPECT_FALSE has to match the layout to prove anything.
bool Shown(MYUI::Control* row, const char* name) {
  MYUI::Control* c = Child(row, name);
  return c != nullptr && c->Visible;
}

// "(none)" keeps a missing label distinct from one whose text is empty, which is itself an
// expected result.
std::string LabelText(MYUI::Control* row, const char* name) {
  auto* l = Child<MYUI::Label>(row, name);
  return l ? WStringToUtf8(l->Text) : "(none)";
}

class RoleScreensTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip inside the base SetUp returns from that function alone. Without this check the lines
    // below would go on with a fixture that was not fully prepared.
    if (IsSkipped()) return;
    std::strcpy(game->openId, "me");
    // The main page and the score exchange serve as places to go to. The two role stages are the
    // real ones, since their screens are what the tests read.
    AddStage(StageId::kMainPage);
    AddStage(StageId::kPvpScore);
    listStage = AddRealStage<GamePlay::RoleMainStage>();
    infoStage = AddRealStage<GamePlay::RoleInfoStage>();
    // The three balances start far above the prices in most tests, so a purchase fails for lack of
    // funds where a test lowers them on purpose.
    GamePlay::PlayerBalance::GetInstance()->coin = 10000;
    GamePlay::PlayerBalance::GetInstance()->diamond = 10000;
    GamePlay::PlayerDataUpdater::GetInstance()->versusValue = 10000;
  }
  // The role screens are left before the role data is reset, so neither is on display while its
  // roles go away. The balances are shared by the whole process and return to 0 for the next test.
  // The base comes last because the game is still needed until then.
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kMainPage);
      GamePlay::RoleDataManager::GetInstance()->ResetForTesting();
      GamePlay::PlayerBalance::GetInstance()->coin = 0;
      GamePlay::PlayerBalance::GetInstance()->diamond = 0;
      GamePlay::PlayerDataUpdater::GetInstance()->versusValue = 0;
    }
    lbtest::SongScreensTest::TearDown();
  }
  // Puts the list in place without any message. A current id of 0 means that none is chosen.
  void Roles(std::vector<RolePtr> roles, int32_t current) {
    GamePlay::RoleDataManager::GetInstance()->SetRolesForTesting(std::move(roles), current);
  }
  void OpenList() {
    game->ChangeStage(StageId::kRoleMain);
    Frames(2);
  }
  void OpenDetail(const RolePtr& role) {
    // The role is set before the change of stage, so that it is already there when the detail
    // opens.
    infoStage->ShownRole = role;
    game->ChangeStage(StageId::kRoleInfo);
    Frames(2);
  }
  RoleMainUIImpl* List() { return listStage->Screen(); }
  RoleInfoUIImpl* Detail() { return infoStage->Screen(); }
  // The list has one more item than there are roles, the closing card. An index past the end gives
  // null rather than reading outside the list.
  MYUI::Control* Row(size_t i) {
    const auto& items = List()->ListBoxAdvRole->Items;
    return i < items.size() ? items[i] : nullptr;
  }
  // A touch released on a control of a row, as the list delivers it.
  void TouchUp(MYUI::Control* sender) {
    MYUI::UIEventArgs args;
    args.Sender = sender;
    List()->OnTouchUp(&args);
  }
  // Calls the handler directly, without a hit test. A hidden or disabled button can thus be
  // touched too, and the handler itself has to turn the touch down.
  void TouchDetail(MYUI::Control* sender) {
    MYUI::UIEventArgs args;
    args.Sender = sender;
    Detail()->OnTouchUp(&args);
  }

  GamePlay::RoleMainStage* listStage = nullptr;
  GamePlay::RoleInfoStage* infoStage = nullptr;
};

// [SECTION] the role list

TEST_F(RoleScreensTest, NoRolesLeavesOnlyTheClosingCard) {
  Roles({}, 0);
  OpenList();
  ASSERT_EQ(List()->ListBoxAdvRole->Items.size(), 1u);
  MYUI::Control* row = Row(0);
  EXPECT_EQ(LabelText(row, "LabelName"), Text(TextId::kRoleMoreName));
  EXPECT_EQ(LabelText(row, "LabelUnopen"), Text(TextId::kRoleMoreSoon));
  EXPECT_TRUE(Shown(row, "PictureUnopen"));
  for (const char* hidden : {"ButtonBuy", "ButtonUpgrade", "ButtonMaxLevel", "PanelBar", "PictureRole"})
    EXPECT_FALSE(Shown(row, hidden)) << hidden;
}

// Seven roles, each in a different state, fill rows 0 to 6 in the order they are given, and the
// closing card makes the eighth. Role 11 in row 1 is the current one.
TEST_F(RoleScreensTest, EachKindOfRoleShowsItsCard) {
  RoleSpec forSale{10, 0, 8, 3, 30};
  RoleSpec owned{11, 3, 10};
  RoleSpec unopened{12, 0, 10};
  unopened.unopened = true;
  RoleSpec limitedMax{13, 5, 5};
  limitedMax.limited = true;
  // One hour, one minute and one second. The time is rounded up in its largest unit, so the card
  // says 2 hours.
  limitedMax.leftMs = 3661000;
  RoleSpec zeroMax{14, 2, 0};
  RoleSpec scorePrice{15, 0, 5, 4, 400};
  RoleSpec freeRole{16, 0, 5, 1, 0};
  Roles({MakeRole(forSale), MakeRole(owned), MakeRole(unopened), MakeRole(limitedMax), MakeRole(zeroMax),
         MakeRole(scorePrice), MakeRole(freeRole)},
        11);
  OpenList();
  ASSERT_EQ(List()->ListBoxAdvRole->Items.size(), 8u);

  MYUI::Control* sale = Row(0);
  EXPECT_EQ(LabelText(sale, "LabelLevel"), lb::FormatText(Text(TextId::kRoleMaxLevelOf), {8}));
  // A card for sale and an owned one align the level line differently (4 here, 3 below), so
  // filling a card has to set the alignment for either kind.
  EXPECT_EQ(Child<MYUI::Label>(sale, "LabelLevel")->TextAlign, 4);
  EXPECT_TRUE(Shown(sale, "ButtonBuy"));
  EXPECT_FALSE(Shown(sale, "PanelBar"));
  EXPECT_EQ(LabelText(sale, "LabelCostValue"), "30");

  MYUI::Control* mine = Row(1);
  EXPECT_EQ(LabelText(mine, "LabelLevel"), "Lv 3");
  EXPECT_EQ(Child<MYUI::Label>(mine, "LabelLevel")->TextAlign, 3);
  EXPECT_TRUE(Shown(mine, "ButtonUpgrade"));
  EXPECT_TRUE(Shown(mine, "PictureSelect"));
  EXPECT_TRUE(Shown(mine, "PictureBG1"));
  EXPECT_FALSE(Shown(mine, "PictureBG0"));
  // Level 3 of 10.
  EXPECT_FLOAT_EQ(Child<MYUI::ProgressBar>(mine, "ProgressBarLevel")->Progress, 0.3f);

  MYUI::Control* closed = Row(2);
  EXPECT_EQ(LabelText(closed, "LabelLevel"), "");
  for (const char* hidden : {"ButtonBuy", "ButtonUpgrade", "ButtonMaxLevel", "PanelBar"})
    EXPECT_FALSE(Shown(closed, hidden)) << hidden;
  auto* loader = List()->GetLoader(2);
  ASSERT_NE(loader, nullptr);
  // The name is made of the picture id, here equal to the role id, and an ending that marks a role
  // not yet opened.
  EXPECT_EQ(loader->FileName(), "12_hd_unopen.png");

  MYUI::Control* limited = Row(3);
  for (const char* hidden : {"ButtonBuy", "ButtonUpgrade", "ButtonMaxLevel"}) EXPECT_FALSE(Shown(limited, hidden));
  EXPECT_TRUE(Shown(limited, "LabelMaxLevel"));
  EXPECT_TRUE(Shown(limited, "PanelTimeLimit"));
  EXPECT_EQ(LabelText(limited, "LabelTimeDesc"), "2" + Text(TextId::kHours));
  // Its maximum-level mark and its time left both show, apart: the mark at
  // the end of the level line, clear of the level.
  EXPECT_TRUE(DrawnApart(limited, {"LabelMaxLevel", "PanelTimeLimit", "PanelBar"}));
  auto* levelText = Child<MYUI::Label>(limited, "LabelLevel");
  auto* mark = Child<MYUI::Label>(limited, "LabelMaxLevel");
  TextUtil* text = TextUtil::GetInstance();
  EXPECT_EQ(mark->Position.y, levelText->Position.y);
  // The mark's text sits at the right end of its box, so it starts at the box's right edge less
  // the text's width. The level text has to end to the left of that point, or the two would touch.
  EXPECT_LT(levelText->Position.x + text->MeasureText(levelText, "Lv 5"),
            mark->Position.x + mark->CurrentSize.width - text->MeasureText(mark, WStringToUtf8(mark->Text).c_str()));

  // A maximum of 0 draws an empty bar, never a division by zero.
  EXPECT_FLOAT_EQ(Child<MYUI::ProgressBar>(Row(4), "ProgressBarLevel")->Progress, 0.0f);

  // Price icons: diamonds (3), score (4), neither (1).
  EXPECT_TRUE(Shown(sale, "MultiPicCostType"));
  EXPECT_EQ(Child<MYUI::MultiPicture>(sale, "MultiPicCostType")->State, 0u);
  EXPECT_FALSE(Shown(sale, "PictureScore"));
  EXPECT_TRUE(Shown(Row(5), "PictureScore"));
  EXPECT_FALSE(Shown(Row(5), "MultiPicCostType"));
  EXPECT_FALSE(Shown(Row(6), "PictureScore"));
  EXPECT_FALSE(Shown(Row(6), "MultiPicCostType"));
  SaveScreen("role_list_kinds");
  // Refilled once its time limit is gone, the mark is back in the buttons'
  // place.
  GamePlay::RoleDataManager::GetInstance()->FindRole(13)->IsTimeLimited = false;
  // FindRole hands out the very record the row was filled from, so the refill sees the changed
  // flag. The row and mark pointers taken earlier are used again below, which relies on Refresh
  // refilling the rows and not building new ones.
  List()->Refresh();
  EXPECT_TRUE(Shown(limited, "ButtonMaxLevel"));
  // The list's prototype still has the place from the layout file, which makes it the measure for
  // whether the mark was put back.
  auto* original = Child<MYUI::Label>(List()->ListBoxAdvRole->ItemPrototype, "LabelMaxLevel");
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(mark->Position.x, original->Position.x);
  EXPECT_EQ(mark->Position.y, original->Position.y);
  EXPECT_EQ(mark->CurrentSize.width, original->CurrentSize.width);
  EXPECT_EQ(mark->TextAlign, original->TextAlign);
}

TEST_F(RoleScreensTest, RemainingTimeCountsUpInItsLargestUnit) {
  // Part of a unit counts as a whole one: 3,601,000 ms is an hour and a second and reads 2 hours.
  // Past 23 hours that rounding reaches 24 and turns into 1 day, but 59 minutes and a second stays
  // in minutes as 60. Exactly two days stays 2, and half a second reads as ending soon.
  const struct {
    uint32_t ms;
    std::string text;
  } cases[] = {
      {(23 * 3600 + 30 * 60) * 1000u, "1" + Text(TextId::kDay)},
      {3601000u, "2" + Text(TextId::kHours)},
      {(59 * 60 + 1) * 1000u, "60" + Text(TextId::kMinutes)},
      {500u, Text(TextId::kEndingSoon)},
      {82801000u, "1" + Text(TextId::kDay)},
      {1000u, "1" + Text(TextId::kMinute)},
      {2 * 86400000u, "2" + Text(TextId::kDays)},
  };
  for (const auto& c : cases) EXPECT_EQ(RoleRemainingTimeText(c.ms), c.text) << c.ms;
}

TEST_F(RoleScreensTest, LevelTextFromAHostileTableShowsAsWritten) {
  // The row replaces the text for the highest level with one that has percent signs and no place
  // for a number. The screen must show these characters as they are, and the 9 of the role appears
  // nowhere.
  SetTableRows("vireo_txt_client", {{std::to_string(TextId::kRoleMaxLevelOf), "Max %s%n"}});
  Roles({MakeRole({20, 0, 9})}, 0);
  OpenList();
  EXPECT_EQ(LabelText(Row(0), "LabelLevel"), "Max %s%n");
}

TEST_F(RoleScreensTest, TouchesChooseOrOpenTheDetail) {
  Roles({MakeRole({1, 2, 10}), MakeRole({2, 3, 10}), MakeRole({3, 0, 10})}, 1);
  OpenList();
  // Drops whatever opening the list recorded, so the expectations below see the effect of the
  // touches alone.
  ClearRecords();
  // Another owned role: chosen, and the list stays.
  TouchUp(Child(Row(1), "PictureRole"));
  // 465 asks the server to choose the role. Nothing is answered in this test, so the chosen role
  // stays the same on this side.
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{465});
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRoleMain);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  // A touch that ends a drag does nothing; the next one acts.
  ClearRecords();
  // The scroll marks the touch as a drag. The next release is swallowed and clears that mark,
  // which is why the one after it sends the request.
  List()->OnScrollX(nullptr);
  TouchUp(Child(Row(1), "PictureRole"));
  EXPECT_TRUE(RequestIds().empty());
  TouchUp(Child(Row(1), "PictureRole"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{465});
  // The current role opens its detail.
  TouchUp(Child(Row(0), "PictureRole"));
  // No answer to the two requests was delivered, so role 1 is still current, and touching it opens
  // the detail instead of asking for a choice.
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRoleInfo);
  EXPECT_EQ(infoStage->ShownRole->RoleId, 1);
  // So does a role not owned, and its buy button.
  OpenList();
  TouchUp(Child(Row(2), "ButtonBuy"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRoleInfo);
  EXPECT_EQ(infoStage->ShownRole->RoleId, 3);
}

TEST_F(RoleScreensTest, ChoiceAnswersRedrawOnlyOnTheList) {
  Roles({MakeRole({1, 2, 10}), MakeRole({2, 3, 10})}, 1);
  OpenList();
  // Refused: the reason shows and the chosen mark stays.
  GamePlay::RoleDataManager::GetInstance()->SetCurrentRole(2);
  // The manager already says 2 while the rows still mark role 1. If a refusal redrew the list, the
  // mark would jump to the second row, so its staying in the first shows that nothing was redrawn.
  ChangeRoleResponse refused;
  refused.result = 1401;
  refused.roleId = 2;
  Deliver(SubMessage(SubId::kChangeRoleResponse, refused));
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(Shown(Row(0), "PictureSelect"));
  // Taken: the mark moves.
  ChangeRoleResponse taken;
  taken.roleId = 2;
  Deliver(SubMessage(SubId::kChangeRoleResponse, taken));
  EXPECT_TRUE(Shown(Row(1), "PictureSelect"));
  EXPECT_FALSE(Shown(Row(0), "PictureSelect"));
  // Elsewhere the list is left alone.
  game->ChangeStage(StageId::kMainPage);
  // Changes the current role without drawing, and then delivers an answer with the list off
  // screen. One alert in total and the mark still in the second row show that the answer was
  // ignored.
  GamePlay::RoleDataManager::GetInstance()->SetCurrentRole(1);
  Deliver(SubMessage(SubId::kChangeRoleResponse, refused));
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(Shown(Row(1), "PictureSelect"));
}

// [SECTION] the role detail

TEST_F(RoleScreensTest, BuyingAsksThenSends) {
  // Level 0 makes the role one to buy, for 300 of cost type 2, which is gold.
  RolePtr role = MakeRole({7, 0, 10, 2, 300});
  Roles({role}, 0);
  OpenDetail(role);
  ASSERT_TRUE(Detail()->ButtonBuy->Visible);
  ClearRecords();
  TouchDetail(Detail()->ButtonBuy);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  // The question names the price, the currency and the role in that order. It is searched for
  // inside the alert, which may hold more than this text.
  const std::string asked = lb::FormatText(Text(TextId::kRoleBuyConfirm), {300, Text(TextId::kRoleGoldName), "Role 7"});
  ASSERT_FALSE(alerts.shown.empty());
  EXPECT_NE(LastAlert().find(asked), std::string::npos) << LastAlert();
  // The id of the answered alert ties the answer to the purchase question, and exactly one request
  // 461 follows from it.
  EXPECT_EQ(AnswerAlert(1), RoleInfoUIImpl::kBuyAlert);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{461});
  EXPECT_EQ(game->currentAlertId, 0);
}

TEST_F(RoleScreensTest, AShortBalanceSendsNothingAndSaysSo) {
  // All three balances are far below the price of 500 used in the loop, so whichever currency a
  // role costs, the player cannot pay.
  GamePlay::PlayerBalance::GetInstance()->coin = 10;
  GamePlay::PlayerBalance::GetInstance()->diamond = 10;
  GamePlay::PlayerDataUpdater::GetInstance()->versusValue = 10;
  // Diamonds and gold each have an alert of their own, while type 7 is a cost type the screen has
  // no name for. It falls back to the general text with an empty name in it, and there is no alert
  // id to compare.
  const struct {
    int32_t type;
    int32_t alertId;  // -1: a message box
    std::string text;
  } cases[] = {
      {3, RoleInfoUIImpl::kNoDiamondAlert, Text(TextId::kRoleNotEnoughDiamonds)},
      {2, RoleInfoUIImpl::kNoGoldAlert, Text(TextId::kNotEnoughGold)},
      {7, -1, lb::FormatText(Text(TextId::kRoleNotEnough), {""})},
  };
  for (const auto& c : cases) {
    RolePtr role = MakeRole({8, 0, 10, c.type, 500});
    Roles({role}, 0);
    OpenDetail(role);
    ClearRecords();
    // Each round starts without the alert of the one before. Left in place, it would be counted
    // again and could answer for the new one.
    alerts.shown.clear();
    NativeAlert::ResetForTesting();
    game->currentAlertId = 0;
    TouchDetail(Detail()->ButtonBuy);
    EXPECT_TRUE(RequestIds().empty()) << c.type;
    ASSERT_EQ(alerts.shown.size(), 1u) << c.type;
    EXPECT_NE(LastAlert().find(c.text), std::string::npos) << LastAlert();
    if (c.alertId > 0) { EXPECT_EQ(AnswerAlert(1), c.alertId); }
    // Leaving the detail makes the next round enter it anew, with its own role.
    game->ChangeStage(StageId::kMainPage);
  }
  // Cost type 4 goes to the score exchange whatever the balance.
  RolePtr score = MakeRole({9, 0, 10, 4, 5000});
  // The role costs 5000 and the balance is still 10, yet the touch leads to the exchange and not
  // to a shortage alert.
  Roles({score}, 0);
  OpenDetail(score);
  TouchDetail(Detail()->ButtonBuy);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpScore);
}

class RoleNobleTest : public RoleScreensTest {
 protected:
  // Stands in for the shop and grants a percentage for privilege type 3 alone. The tests change
  // the discount while the screen is open, and the next ShowRole picks it up.
  struct Shop : GamePlay::PlayShopView {
    int32_t discount = 0;
    int32_t GetMaxPrivilegeValue(int32_t type) const override { return type == 3 ? discount : 0; }
  };
  void SetUp() override {
    RoleScreensTest::SetUp();
    if (!IsSkipped()) GamePlay::SetPlayShopView(&shop);
  }
  // The shop is a member of this fixture, so the pointer to it is withdrawn before the fixture
  // goes away.
  void TearDown() override {
    if (!IsSkipped()) GamePlay::SetPlayShopView(nullptr);
    RoleScreensTest::TearDown();
  }
  Shop shop;
};

TEST_F(RoleNobleTest, TheNobleDiscountPricesTheUpgradeAndItsPanel) {
  shop.discount = 15;
  // Level 2 of 10 with an upgrade cost of 1000, so a discount of 15 percent makes it 850.
  RolePtr role = MakeRole({5, 2, 10, 2, 0, 2, 1000});
  Roles({role}, 5);
  OpenDetail(role);
  RoleInfoUIImpl* d = Detail();
  EXPECT_EQ(WStringToUtf8(d->LabelCostValue->Text), "850");
  EXPECT_EQ(WStringToUtf8(d->LabelPrice->Text), "1000");
  EXPECT_TRUE(d->PicturePriceLine->Visible);
  // The strike line ends where the full price does.
  const int32_t priceEnd =
      d->LabelPrice->GetScreenPosition().x + TextUtil::GetInstance()->MeasureText(d->LabelPrice, "1000");
  // Two units of tolerance allow for rounding in the measured text and the scaled line.
  EXPECT_NEAR(d->PicturePriceLine->GetScreenPosition().x + d->PicturePriceLine->CurrentSize.width, priceEnd, 2);
  EXPECT_EQ(WStringToUtf8(d->LabelPriceDesc->Text), Text(TextId::kRoleNobleFullPrice));
  // 15 percent off leaves 85, which the text gives as 8 and 5 tenths. With 20 percent off the rest
  // is a whole 8, and a different text without the second number is used.
  EXPECT_EQ(WStringToUtf8(d->LabelDiscount->Text), lb::FormatText(Text(TextId::kRoleNobleDiscountPart), {8, 5}));
  // The upgrade column keeps within the noble panel's edge, its values too.
  MYUI::Control* panel = d->FindControlByName("PanelNoble");
  ASSERT_NE(panel, nullptr);
  // The panel's right edge in screen coordinates, so lists and panel can be compared whatever
  // their parents are.
  const int32_t edge = panel->GetScreenPosition().x + panel->CurrentSize.width;
  for (MYUI::ListBoxAdv* list : {d->ListUpgradeBase, d->ListUpgradeSpecial}) {
    EXPECT_LE(list->GetScreenPosition().x + list->CurrentSize.width, edge);
    for (MYUI::Control* row : list->Items) {
      EXPECT_TRUE(DrawnApart(row, {"LabelDesc", "PictureArrow", "LabelAddValue"}));
    }
  }
  SaveScreen("role_detail_noble");
  // The balance is checked against the discounted cost.
  GamePlay::PlayerBalance::GetInstance()->coin = 850;
  // The balance is now exactly 850. The full price of 1000 would be refused, so the request below
  // proves both that the discounted cost is checked and that having just enough is enough.
  ClearRecords();
  TouchDetail(d->BtnUpgrade);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{463});
  EXPECT_NE(RequestSerials()[0], 0u) << "paid for: the server answers its serial once";
  // A second tap while it waits sends nothing, however long the wait; the
  // answer frees it.
  TouchDetail(d->BtnUpgrade);
  // The second touch added nothing: the list still holds the one request from before.
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{463});
  EXPECT_FALSE(d->BtnUpgrade->Enable);
  ClearRecords();
  // The result is left at its default, which the screen takes as success.
  RoleUpgradeResponse ok;
  Deliver(SubMessage(SubId::kRoleUpgradeResponse, ok));
  EXPECT_EQ(Sounds(), std::vector<int>{RoleInfoUIImpl::kUpgradeSound});
  EXPECT_TRUE(d->PictureUpgradeEffect->Visible);
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_TRUE(d->BtnUpgrade->Enable);
  // The role event refreshes the open detail as it would after a real upgrade, and the next tap
  // must work after that too.
  EventManager::GetInstance()->PostEvent(GameEvent::kRoleDataChanged);
  EventManager::GetInstance()->Update();
  TouchDetail(d->BtnUpgrade);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{463});

  // The discount texts: whole tenths, and the offer to a player without.
  shop.discount = 20;
  // The discount is read when the role is shown, so a changed value needs another ShowRole before
  // the labels follow.
  d->ShowRole(role);
  EXPECT_EQ(WStringToUtf8(d->LabelDiscount->Text), lb::FormatText(Text(TextId::kRoleNobleDiscountWhole), {8}));
  shop.discount = 0;
  d->ShowRole(role);
  EXPECT_EQ(WStringToUtf8(d->LabelDiscountDesc->Text), lb::FormatText(Text(TextId::kRoleNobleOfferWhole), {8}));
  // Without a discount the two labels trade roles: the cost is the full 1000 the player pays, and
  // the other price is the 800 a noble would pay. Nothing is struck out, because 1000 really
  // applies.
  EXPECT_EQ(WStringToUtf8(d->LabelCostValue->Text), "1000");
  EXPECT_EQ(WStringToUtf8(d->LabelPrice->Text), "800");
  EXPECT_FALSE(d->PicturePriceLine->Visible);
}

TEST_F(RoleScreensTest, OneSkillLeavesTwoLockedSlots) {
  RolePtr role = MakeRole({4, 10, 10});
  // Two base properties and one skill. The second has a maximum of 0, and all have a next value
  // above the present one, so only the role's level of 10 out of 10 can be what hides the arrows.
  role->Properties = {Prop(1, 1, 5, 6, 20), Prop(2, 1, 3, 4, 0), Prop(8, 2, 2, 3, 5)};
  Roles({role}, 4);
  OpenDetail(role);
  RoleInfoUIImpl* d = Detail();
  // The skill list has three slots whatever the role has, so one skill leaves two that are shown
  // as locked.
  ASSERT_EQ(d->ListBoxAdvSpecial->Items.size(), 3u);
  EXPECT_TRUE(Shown(d->ListBoxAdvSpecial->Items[1], "LabelUnopen"));
  EXPECT_EQ(LabelText(d->ListBoxAdvSpecial->Items[2], "LabelUnopen"), Text(TextId::kRoleSkillLocked));
  // At the maximum level the preview repeats the values, with no arrows.
  for (MYUI::Control* row : d->ListUpgradeBase->Items) EXPECT_FALSE(Shown(row, "PictureArrow"));
  // A property without a maximum has an empty bar.
  EXPECT_FLOAT_EQ(Child<MYUI::ProgressBar>(d->ListBoxAdvBase->Items[1], "ProgressBarProperty")->Progress, 0.0f);
}

// The shipped property names, values and upgrade lines at their widest
// kinds (seconds, times, a ratio): every text inside its own box, none
// over another, the columns inside the screen.
TEST_F(RoleScreensTest, TheDetailOfARoleWithSkillsReadsWhole) {
  const auto prop = ShippedProp;
  RolePtr role = MakeRole({7, 3, 10});
  role->Name = "Aurora";
  // Three base properties and three skills fill the columns. Type 16 goes down from 30 to 25 on
  // upgrading, so its line covers a falling value.
  role->Properties = {prop(4, 1, 15, 20, 50), prop(1, 1, 8, 10, 30), prop(7, 1, 120, 150, 300),
                      prop(16, 2, 30, 25, 60), prop(17, 2, 12, 14, 20), prop(8, 2, 100, 120, 200)};
  Roles({role}, 7);
  OpenDetail(role);
  Frames(2);
  RoleInfoUIImpl* d = Detail();
  ASSERT_EQ(d->ListBoxAdvSpecial->Items.size(), 3u);
  // Skills keep the order in which the role lists them, so type 16 comes first, with its name from
  // the shipped table.
  EXPECT_EQ(LabelText(d->ListBoxAdvSpecial->Items[0], "LabelDesc"), "Second wind");
  EXPECT_EQ(LabelText(d->ListBoxAdvSpecial->Items[0], "LabelValue"), "30" + Text(TextId::kSeconds));
  TextUtil* text = TextUtil::GetInstance();
  auto fits = [&](MYUI::Control* row, const char* name) {
    auto* l = Child<MYUI::Label>(row, name);
    // The rows of the four lists do not all have the same labels, so one that is missing, hidden
    // or empty has nothing to measure and passes.
    if (l == nullptr || !l->Visible || l->Text.empty()) return;
    // Labels with TextSL set are measured as one line against their own width. The others are
    // checked just for the position of their box.
    if (l->TextSL) {
      EXPECT_LE(text->MeasureText(l, WStringToUtf8(l->Text).c_str()), l->CurrentSize.width)
          << name << " \"" << WStringToUtf8(l->Text) << "\" is cut";
    }
    const MYUI::Point at = l->GetScreenPosition();
    EXPECT_LE(at.x + l->CurrentSize.width, 960) << name;
  };
  for (MYUI::ListBoxAdv* list : {d->ListBoxAdvBase, d->ListBoxAdvSpecial, d->ListUpgradeBase, d->ListUpgradeSpecial})
    for (MYUI::Control* row : list->Items) {
      for (const char* name : {"LabelDesc", "LabelValue", "LabelNextValue", "LabelAddValue"}) fits(row, name);
      std::vector<const char*> apart;
      for (const char* name : {"LabelDesc", "LabelValue", "PictureArrow", "LabelNextValue", "LabelAddValue"})
        if (Shown(row, name)) apart.push_back(name);
      // One visible control has nothing to overlap. Otherwise each pair is checked by itself, so a
      // failure points at two controls and not at the whole row.
      if (apart.size() > 1) {
        for (size_t i = 0; i < apart.size(); ++i)
          for (size_t j = i + 1; j < apart.size(); ++j) EXPECT_TRUE(DrawnApart(row, {apart[i], apart[j]}));
      }
    }
  SaveScreen("role_detail_skills");
}

// The layout has room for three base rows above the skills: a role with
// fewer shows its skills right under them, not below an empty band, the
// upgrade column beside them line for line and the sparkles over them;
// every role is placed afresh, whatever was shown before.
TEST_F(RoleScreensTest, TheSkillRowsFollowTheBaseRows) {
  // One property more than the three rows the layout has room for. The last repeats type 4 to make
  // a list that has to scroll.
  const std::shared_ptr<RolePropertyInfo> bases[] = {ShippedProp(4, 1, 15, 20, 50), ShippedProp(1, 1, 8, 10, 30),
                                                     ShippedProp(7, 1, 120, 150, 300), ShippedProp(4, 1, 5, 6, 50)};
  // Takes the first baseCount entries of the array above and the first skillCount of the skills.
  // The counts must not exceed 4 and 3, since the copies run from the start of each array without
  // a check.
  auto roleWith = [&](int32_t id, size_t baseCount, size_t skillCount) {
    RolePtr r = MakeRole({id, 3, 10});
    r->Properties.assign(bases, bases + baseCount);
    const std::shared_ptr<RolePropertyInfo> skills[] = {ShippedProp(16, 2, 30, 25, 60), ShippedProp(17, 2, 12, 14, 20),
                                                        ShippedProp(8, 2, 100, 120, 200)};
    r->Properties.insert(r->Properties.end(), skills, skills + skillCount);
    return r;
  };
  // The roles differ in just their row counts: three base rows with two skills, one with three,
  // four with two, and three with three.
  const RolePtr three = roleWith(22, 3, 2), one = roleWith(21, 1, 3), four = roleWith(23, 4, 2),
                crowded = roleWith(24, 3, 3);
  Roles({one, three, four, crowded}, 21);
  OpenDetail(three);
  RoleInfoUIImpl* d = Detail();
  // Screen coordinates, because the rows compared here sit in different lists.
  auto top = [](MYUI::Control* c) { return c->GetScreenPosition().y; };
  auto bottom = [&](MYUI::Control* c) { return top(c) + c->CurrentSize.height; };
  // Each upgrade line's middle within the row it stands beside.
  auto besideItsRow = [&](MYUI::ListBoxAdv* left, MYUI::ListBoxAdv* right, size_t i) {
    // The checked access throws when a row is missing, which fails the test instead of reading
    // past the end.
    MYUI::Control* row = left->Items.at(i);
    MYUI::Control* line = right->Items.at(i);
    const int32_t middle = (top(line) + bottom(line)) / 2;
    return top(row) <= middle && middle < bottom(row);
  };
  // Distances are kept where the block moves as a whole and absolute edges where something must
  // stay put. The sparkles are therefore measured from the first skill row.
  struct Placed {
    int32_t gap, skillTop, skillBottom, upgradeBottom, sparkleOverRow;
  };
  // `lined`: the skills their upgrade lines stand beside.
  auto placed = [&](const RolePtr& role, size_t lined) {
    // The role is replaced on the open screen, with no change of stage, so a position left over
    // from the role before would show up in the numbers.
    d->ShowRole(role);
    Frames(1);
    // At most three base rows are in view at once. A fourth is reached by scrolling and has no
    // place to compare.
    const size_t baseShown = std::min<size_t>(role->GetProperties(1).size(), 3);
    for (size_t i = 0; i < baseShown; ++i)
      EXPECT_TRUE(besideItsRow(d->ListBoxAdvBase, d->ListUpgradeBase, i)) << role->RoleId << " base " << i;
    for (size_t i = 0; i < lined; ++i)
      EXPECT_TRUE(besideItsRow(d->ListBoxAdvSpecial, d->ListUpgradeSpecial, i)) << role->RoleId << " skill " << i;
    // Each role in this test has at least two skills, so there is a first row to measure from.
    MYUI::Control* firstSkill = d->ListBoxAdvSpecial->Items.at(0);
    // Nothing of the base column lies over the skills, no upgrade line
    // beyond its list or over the noble panel.
    for (MYUI::ListBoxAdv* list : {d->ListBoxAdvBase, d->ListUpgradeBase})
      EXPECT_LE(bottom(list), top(firstSkill)) << role->RoleId;
    EXPECT_LE(bottom(d->ListUpgradeSpecial->Items.back()), bottom(d->ListUpgradeSpecial)) << role->RoleId;
    EXPECT_LE(bottom(d->ListUpgradeSpecial), top(d->PanelNoble)) << role->RoleId;
    // The gap runs from the lower edge of the last base row in view to the first skill. It is the
    // empty band that must not grow when a role has fewer base rows.
    return Placed{top(firstSkill) - bottom(d->ListBoxAdvBase->Items.at(baseShown - 1)), top(firstSkill),
                  bottom(d->ListBoxAdvSpecial), bottom(d->ListUpgradeSpecial),
                  top(d->PicturePropertyEffect0) - top(firstSkill)};
  };
  const Placed full = placed(three, 2);
  // A full base column is the reference: its skills follow without overlap and with at most 16
  // units between.
  EXPECT_GE(full.gap, 0);
  EXPECT_LE(full.gap, 16);
  const Placed single = placed(one, 3);
  // With one base row the skills move up, so the gap stays the same. The lower edges of both lists
  // do not move, which means the lists grow upward into the freed room.
  EXPECT_EQ(single.gap, full.gap);
  EXPECT_EQ(single.skillBottom, full.skillBottom);
  EXPECT_EQ(single.upgradeBottom, full.upgradeBottom);
  EXPECT_EQ(single.sparkleOverRow, full.sparkleOverRow);
  d->PlayPropertyEffects();
  Frames(1);
  SaveScreen("role_detail_one_base");
  // More base rows than the room scroll in it; the skills stay put.
  const Placed scrolled = placed(four, 2);
  // The fourth base row must not push the skills down, so both edges equal those of the role with
  // three.
  EXPECT_EQ(scrolled.skillTop, full.skillTop);
  EXPECT_EQ(scrolled.skillBottom, full.skillBottom);
  // Three skills under three base rows: the noble panel leaves their lines
  // no room to stand beside the third, they close up above it.
  EXPECT_EQ(placed(crowded, 2).skillTop, full.skillTop);
  // Shown again after one, four and crowded, the first role has to land exactly where it did
  // before. A shift applied on top of an earlier one would add up and show here.
  const Placed again = placed(three, 2);
  EXPECT_EQ(again.skillTop, full.skillTop);
  EXPECT_EQ(again.gap, full.gap);
  EXPECT_EQ(again.sparkleOverRow, full.sparkleOverRow);
}

TEST_F(RoleScreensTest, ARoleGoneFromTheListKeepsTheScreenAndItsButtonsOnlyClick) {
  RolePtr role = MakeRole({6, 2, 10});
  Roles({role}, 6);
  OpenDetail(role);
  // Keeps the text as it was, to compare once the role is gone.
  const std::wstring name = Detail()->LabelName->Text;
  Roles({}, 0);
  // The list has dropped the role already, and here the test lets go of its own pointer as well,
  // so it is not what keeps the role alive.
  role.reset();
  EventManager::GetInstance()->PostEvent(GameEvent::kRoleDataChanged);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(Detail()->LabelName->Text, name);
  ClearRecords();
  TouchDetail(Detail()->BtnUpgrade);
  TouchDetail(Detail()->ButtonBuy);
  EXPECT_TRUE(RequestIds().empty());
  // Both touches make their sound, one each, although neither sends a request.
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));
}

// [SECTION] the profile card

class ProfileTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    std::strcpy(game->openId, "me");
    // Not a guest login, so that the noble badge can show. One test switches to the guest platform
    // to see it disappear.
    game->loginPlatform = GamePlay::kPlatformLumo;
    GamePlay::PlayerLevel* level = GamePlay::PlayerLevel::GetInstance();
    // Level 4 makes 5 the next song level, and 2 of 3 experience points give a fraction that does
    // not come out even.
    level->Level = 4;
    level->Exp = 2;
    level->LevelUpExp = 3;
    // Each test meets the card as a fresh process does.
    GamePlay::PersonalInformationStage::GetInstance()->Popup = nullptr;
    PersonalInformationUIImpl::ResetForTesting();
  }
  // Null until a card has been shown for the first time in a test, so it is read after one of the
  // Show calls.
  PersonalInformationUIImpl* Card() { return GamePlay::PersonalInformationStage::GetInstance()->Popup; }
  // Counts over everything recorded so far, not since the last call: a second request would turn
  // an expected 1 into a 2.
  long Asked(int32_t subId) {
    const std::vector<int32_t> ids = RequestIds();
    return std::count(ids.begin(), ids.end(), subId);
  }
  // The numbers differ so that a value landing in the wrong label is noticed. The two zeros are
  // meant to read differently: a crown count shows 0, while a rank shows a dash.
  static FetchPersonalInfoResponse Answer(uint32_t stars) {
    FetchPersonalInfoResponse a;
    a.value1 = 3;
    a.value2 = 0;
    a.value3 = 12;
    a.value4 = 42;
    a.value5 = 6;
    a.value6 = 128;
    a.value7 = 0;
    a.value8 = 186400;
    a.value9 = 24800;
    a.value10 = stars;
    return a;
  }
};

TEST_F(ProfileTest, TheOwnCardShowsExperienceAndTheNextSongLevel) {
  GamePlay::PersonalInformationStage::GetInstance()->ShowOwnInformation();
  Frames(2);
  PersonalInformationUIImpl* c = Card();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->pnlExp->Visible);
  // 2 / 3 is 66.67 percent, and the label cuts the fraction off instead of rounding to 67.
  EXPECT_EQ(WStringToUtf8(c->lblExp->Text), "66%");
  EXPECT_EQ(WStringToUtf8(c->LabelUnlockSongCondition->Text), Text(TextId::kProfileUnlockAt) + "Lv 5");
  EXPECT_TRUE(c->PanelNextReward->Visible);
  EXPECT_EQ(Asked(382), 1);
  // The loading sign goes up once with the request, and the matching HideLoading is expected once
  // the answer is in.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ShowLoading"), 1);
  // Until the answer: empty values and no stars.
  EXPECT_EQ(WStringToUtf8(c->lblWeekFloorNum->Text), "");
  EXPECT_EQ(WStringToUtf8(c->LabelHonor->Text), Text(TextId::kProfileStars) + "0");

  Deliver(SubMessage(SubId::kFetchPersonalInfoResponse, Answer(50)));
  EXPECT_EQ(WStringToUtf8(c->LabelCrownNum1->Text), "3");
  EXPECT_EQ(WStringToUtf8(c->LabelCrownNum2->Text), "0");
  EXPECT_EQ(WStringToUtf8(c->lblWeekFloorNum->Text), "6");
  EXPECT_EQ(WStringToUtf8(c->lblWeekFloorRank->Text), "-");
  EXPECT_EQ(WStringToUtf8(c->lblTotalFloorRank->Text), "128");
  EXPECT_EQ(WStringToUtf8(c->lblWeekFloorScore->Text), "24800");
  // Fifty stars reach just the first two honours, yet the list below holds all five, so those not
  // yet earned are listed too.
  EXPECT_EQ(WStringToUtf8(c->LabelHonor->Text), Text(TextId::kProfileStars) + "50");
  // The shipped honours need 10, 50, 150, 400 and 1000 stars.
  ASSERT_EQ(c->ListBoxGuild->Items.size(), 5u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "HideLoading"), 1);
  Frames(2);
  SaveScreen("profile_own");
}

TEST_F(ProfileTest, AnotherPlayersCardHasNoExperienceAndAGuestNoNobleBadge) {
  GamePlay::PersonalInformationStage* stage = GamePlay::PersonalInformationStage::GetInstance();
  // The sixth argument is the noble level, the one the star test varies between 0 and 2.
  stage->ShowPlayerInformation("friend-01", 9, "Friend 1", 2, 3, 2, 0);
  PersonalInformationUIImpl* c = Card();
  EXPECT_FALSE(c->pnlExp->Visible);
  EXPECT_FALSE(c->PanelNextReward->Visible);
  EXPECT_TRUE(c->MultiPictureNoble->Visible);
  EXPECT_EQ(c->MPicPlayerProfileBG->State, 1u);
  EXPECT_EQ(Asked(382), 1);
  // The same player is shown a second time, so the card has to cope with being filled again while
  // it exists.
  stage->ShowPlayerInformation("friend-01", 9, "Friend 1", 2, 3, 2, 0);
  EXPECT_EQ(c->MultiPicture1->State, 2u);

  game->loginPlatform = GamePlay::kPlatformGuest;
  // The noble level is still 2 in this call. It is the guest login that hides the badge and brings
  // back the plain background.
  stage->ShowPlayerInformation("friend-02", 9, "Friend 2", 2, 0, 2, 0);
  EXPECT_FALSE(c->MultiPictureNoble->Visible);
  EXPECT_EQ(c->MPicPlayerProfileBG->State, 0u);
  EXPECT_EQ(c->MultiPicture1->State, 0u);
}

// The star count never runs into the name: a word's space after it, or
// after the noble badge that follows it; a long name ends in dots inside
// its place.
TEST_F(ProfileTest, TheStarsStandApartFromTheName) {
  GamePlay::PersonalInformationStage* stage = GamePlay::PersonalInformationStage::GetInstance();
  // Wide letters, enough of them to overrun the space for the name.
  const std::string longest(36, 'w');
  for (const std::string& name : {std::string("look-w-profile"), longest}) {
    for (int32_t noble : {0, 2}) {
      // The one card is refilled for all four combinations. Its star label must therefore be
      // placed afresh each time, not moved on from where the last name left it.
      stage->ShowPlayerInformation("friend-01", 9, name, 2, 3, noble, 0);
      Deliver(SubMessage(SubId::kFetchPersonalInfoResponse, Answer(50)));
      PersonalInformationUIImpl* c = Card();
      MYUI::Label* shownName = c->lblPlayerName;
      const std::string shown = WStringToUtf8(shownName->Text);
      // Measured from the text the label really holds, after any shortening, since that is where
      // the stars may begin.
      const int32_t nameEnd = shownName->Position.x + TextUtil::GetInstance()->MeasureText(shownName, shown.c_str());
      EXPECT_LE(nameEnd, shownName->Position.x + PersonalInformationUIImpl::kNameWidth) << name;
      // The 14 letters of the first name must come through whole and the 36 of the second must
      // not, so both sides of the comparison are true for one name and false for the other.
      EXPECT_EQ(shown == name, name.size() < 20) << shown;
      EXPECT_GE(c->LabelHonor->Position.x, nameEnd + 10) << name << " noble " << noble;
      // Without a noble level there is no badge to clear, and the distance from the name checked
      // above is all that counts.
      if (noble > 0) {
        EXPECT_GE(c->LabelHonor->Position.x, c->MultiPictureNoble->Position.x + c->MultiPictureNoble->CurrentSize.width)
            << name;
      }
    }
  }
  Frames(2);
  SaveScreen("profile_long_name");
}

TEST_F(ProfileTest, NothingIsAskedWhileDisconnectedAndARefusalSaysWhy) {
  SetConnected(false);
  GamePlay::PersonalInformationStage::GetInstance()->ShowOwnInformation();
  EXPECT_EQ(Asked(382), 0);
  // A loading sign without a request behind it would have no answer to take it down.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ShowLoading"), 0);
  FetchPersonalInfoResponse refused = Answer(0);
  // A result other than 0 is a refusal. The other values are filled in all the same, so the empty
  // label below shows that they were not used.
  refused.result = 1;
  Deliver(SubMessage(SubId::kFetchPersonalInfoResponse, refused));
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(WStringToUtf8(Card()->LabelCrownNum1->Text), "");
}

TEST_F(ProfileTest, HonoursAreGreyUntilEarnedAndIconNamesStayInTheirFolder) {
  // The third column is the number of stars needed and the fourth the icon name. "a" is contained
  // in "ab" on purpose, and "Escape" needs just 5 stars, so lack of stars cannot be what hides it.
  SetTableRows("vireo_medal_client", {{"1", "A", "10", "a", "0"},
                                      {"2", "AB", "20", "ab", "0"},
                                      {"3", "Escape", "5", "../x", "0"}});
  GamePlay::PersonalInformationStage::GetInstance()->ShowOwnInformation();
  const std::string dir = GetCachesResPath() + "/icon/honor/";
  ASSERT_TRUE(lb::MakeDirs(dir));
  // Ten stars earn the first honour exactly and leave the second short of its 20.
  Deliver(SubMessage(SubId::kFetchPersonalInfoResponse, Answer(10)));
  const std::string jpeg = ServerSongPicture("first_light/first_light_title_140_90.jpg");
  ASSERT_FALSE(jpeg.empty());
  // The stream is a temporary that closes at the end of the statement, so the whole file is on
  // disk before OnFinish reads it. The bytes are a JPEG under a .png name.
  std::ofstream(dir + "a.png", std::ios::binary) << jpeg;
  std::ofstream(dir + "ab_gray.png", std::ios::binary) << jpeg;
  PersonalInformationUIImpl* c = Card();
  auto* a = Child<MYUI::Picture>(c->ListBoxGuild->Items[0], "PictureIcon");
  auto* ab = Child<MYUI::Picture>(c->ListBoxGuild->Items[1], "PictureIcon");
  auto* escape = Child<MYUI::Picture>(c->ListBoxGuild->Items[2], "PictureIcon");
  // Earned with exactly the stars needed ("a"), grey while short ("ab").
  c->OnFinish("a.png");
  EXPECT_TRUE(a->Visible);
  EXPECT_FALSE(ab->Visible);
  // Kept to show that the next finished picture leaves this one untouched.
  const auto* aFrame = a->BackImageA.frame;
  // "ab_gray" lands on "ab" only, though "a" is part of its name.
  c->OnFinish("ab_gray.png");
  EXPECT_TRUE(ab->Visible);
  EXPECT_EQ(a->BackImageA.frame, aFrame);
  EXPECT_NE(ab->BackImageA.frame, aFrame);
  // A name that is a path shows nothing.
  EXPECT_FALSE(escape->Visible);
}

TEST_F(ProfileTest, LongNicknamesAreCutOnACharacterBoundary) {
  // Twelve characters of three bytes each and ten letters make 46 bytes, so most places to cut lie
  // inside a character. The W after the last escape is not a hexadecimal digit, so the escape ends
  // where it should.
  const std::string wide = "\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2"
                           "\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97WWWWWWWWWW";
  GamePlay::PersonalInformationStage::GetInstance()->ShowPlayerInformation("p", 1, wide, 0, 0, 1, 0);
  MYUI::Label* name = Card()->lblPlayerName;
  const std::string shown = WStringToUtf8(name->Text);
  // Converting there and back gives the same text only if the name holds whole characters.
  EXPECT_EQ(Utf8ToWString(shown), name->Text);
  // Stops the test before the substr calls below, which would start before the beginning of a text
  // shorter than three bytes.
  ASSERT_GT(shown.size(), 3u);
  EXPECT_LT(shown.size(), wide.size());
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  const std::string kept = shown.substr(0, shown.size() - 3);
  // Measured without the three dots, so this bounds the part of the name that was kept.
  EXPECT_LE(TextUtil::GetInstance()->MeasureText(name, kept.c_str()), PersonalInformationUIImpl::kNameWidth);
  // The badge follows the name, so a long one may push it no further than this offset.
  EXPECT_LE(Card()->MultiPictureNoble->Position.x - name->Position.x, PersonalInformationUIImpl::kNobleBadgeMaxOffset);
}

}  // namespace
