// The energy packages' popup through its shipped layout, art and table:
// the rows it builds (and where a damaged template or table stops them),
// the confirmation a buy button raises, closing by the button and the
// mask; and the energy monitor's refusal box with the shipped texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "net/protocol/subs_308_348.h"
#include "shop/buy_energy/buy_energy.h"
#include "shop/energy_monitor.h"
#include "shop/item_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

class BuyEnergyTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::PlayerBalance::GetInstance()->coin = 1200;
    popup = BuyEnergy::Create();
    ASSERT_NE(popup, nullptr);
    popup->Refresh();
    popup->LoadSpriteSets();
    popup->SetVisible(true);
    Frames(2);
    ClearRecords();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::PlayerBalance::GetInstance()->coin = 0;
      GamePlay::ItemManager::GetInstance()->energyPriceRate = 100;
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }

  std::vector<MYUI::Control*> Rows() const { return popup->lstBuyEnergy->Children; }
  static std::wstring TextOf(MYUI::Control* item, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(item ? item->FindControlByName(name) : nullptr);
    return label ? label->Text : L"<none>";
  }
  static MYUI::Control* Buy(MYUI::Control* item) { return item ? item->FindControlByName("btnBuy") : nullptr; }
  void TapControl(MYUI::Control* c) {
    ASSERT_NE(c, nullptr);
    Frames(1);
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    Tap(at.x, at.y);
  }
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  // Packages of the buy list as table rows: id, kind, energy, price.
  static std::vector<std::string> Row(int id, int kind, uint32_t energy, uint32_t price) {
    std::string block;  // four little-endian words: energy, price, 0, 0
    for (uint32_t v : {energy, price, 0u, 0u})
      for (int b = 0; b < 4; ++b) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", (v >> (8 * b)) & 0xFFu);
        block += hex;
      }
    return {std::to_string(id), std::to_string(kind), "0", "pack", block, "", "0", std::string(24, '0')};
  }

  BuyEnergyUIImpl* popup = nullptr;
};

// [SECTION] the rows

// The shipped packages in table order: energy in green, the price in gold,
// the buy button with its goods id; the player's gold beside the title.
TEST_F(BuyEnergyTest, TheShippedPackagesAndThePicture) {
  const std::vector<MYUI::Control*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const struct {
    const wchar_t* count;
    const wchar_t* price;
    int32_t goods;
  } want[] = {{L"1", L"100", 101}, {L"5", L"450", 102}, {L"10", L"800", 103}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(TextOf(rows[i], "lblCount"), want[i].count) << i;
    EXPECT_EQ(TextOf(rows[i], "lblCoin"), want[i].price) << i;
    EXPECT_EQ(TextOf(rows[i], "btnBuy"), L"Buy") << i;
    EXPECT_EQ(Buy(rows[i])->UserValue, want[i].goods) << i;
  }
  EXPECT_EQ(popup->lblTitle->Text, L"Buy energy") << "the title names what is bought";
  EXPECT_EQ(popup->lblCoin->Text, L"1200");
  GamePlay::PlayerBalance::GetInstance()->coin = 950;
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kGold);
  EXPECT_EQ(popup->lblCoin->Text, L"950") << "the balance stays current";

  Frames(2);
  EXPECT_TRUE(DrawnApart(popup, {"lblTitle", "btnClose", "lblCoin", "lstBuyEnergy"}));
  for (MYUI::Control* row : rows) {
    const MYUI::Point at = row->GetScreenPosition();
    EXPECT_GT(InkInside(at.x, at.y, at.x + row->CurrentSize.width, at.y + row->CurrentSize.height), 500);
  }
  SaveScreen("buy_energy_popup");
}

// Rebuilt from the table each refresh: only kind-2 rows, in table order;
// none gives an empty list; a price out of all measure shows a number.
TEST_F(BuyEnergyTest, TheListFollowsTheTable) {
  SetTableRows("vireo_buynew_client", {Row(6, 1, 0, 50), Row(7, 1, 0, 70)});
  popup->Refresh();
  EXPECT_TRUE(Rows().empty()) << "no energy packages";

  SetTableRows("vireo_buynew_client",
               {Row(40, 2, 2, 55), Row(6, 1, 0, 50), Row(41, 2, 9, static_cast<uint32_t>(-30)),
                Row(42, 2, 1, 0x7FFFFFFF)});
  popup->Refresh();
  const std::vector<MYUI::Control*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Buy(rows[0])->UserValue, 40);
  EXPECT_EQ(TextOf(rows[0], "lblCoin"), L"55");
  EXPECT_EQ(TextOf(rows[1], "lblCount"), L"9");
  EXPECT_EQ(TextOf(rows[1], "lblCoin"), L"-30") << "the server decides the purchase";
  EXPECT_EQ(TextOf(rows[2], "lblCoin"), L"2147483647");

  // The server's energy price rate, as each refresh finds it.
  SetTableRows("vireo_buynew_client", {Row(40, 2, 1, 30)});
  for (const auto& [rate, shown] : {std::pair{100, L"30"}, {85, L"25"}, {0, L"0"}}) {
    GamePlay::ItemManager::GetInstance()->energyPriceRate = rate;
    popup->Refresh();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextOf(Rows()[0], "lblCoin"), shown) << rate;
  }
}

TEST_F(BuyEnergyTest, PricesAtTheServersRate) {
  const struct {
    int32_t price, rate, shown;
  } cases[] = {
      {30, 100, 30},  {30, 85, 25},  {30, 0, 0},  {160, 85, 136}, {-30, 100, -30},
      {std::numeric_limits<int32_t>::max(), 100, std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<int32_t>::max(), 1000, std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<int32_t>::min(), 1000, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuyEnergyUIImpl::RatedPrice(c.price, c.rate), c.shown) << c.price << " at " << c.rate;
}

// A template that lacks one of the three controls (or holds the count
// deeper than the item) shows no package from there on.
TEST_F(BuyEnergyTest, ADamagedTemplateStopsTheList) {
  MYUI::Control* prototype = popup->lstBuyEnergy->ItemPrototype;
  ASSERT_NE(prototype, nullptr);
  for (const char* name : {"btnBuy", "lblCount", "lblCoin"}) {
    MYUI::Control* control = prototype->FindControlByName(name);
    ASSERT_NE(control, nullptr) << name;
    control->name = "gone";
    popup->Refresh();
    control->name = name;
    EXPECT_TRUE(Rows().empty()) << name;
  }
  MYUI::Control* price = prototype->FindControlByName("pnlPrice");
  ASSERT_NE(price, nullptr);
  price->name = "lblCount";  // a panel, and the real count after it
  MYUI::Control* count = nullptr;
  for (MYUI::Control* child : prototype->Children)
    if (child->name == "lblCount" && child != price) count = child;
  ASSERT_NE(count, nullptr);
  count->name = "lblCountMoved";
  popup->Refresh();
  count->name = "lblCount";
  price->name = "pnlPrice";
  EXPECT_TRUE(Rows().empty()) << "the count must be a label among the item's own children";
  popup->Refresh();
  EXPECT_EQ(Rows().size(), 3u);
}

// [SECTION] buying and closing

TEST_F(BuyEnergyTest, ABuyButtonAsksForConfirmationOfItsPackage) {
  ASSERT_TRUE(Press("btnBuy"));
  EXPECT_EQ(popup->selectedGoodsId, 101);
  EXPECT_EQ(LastAlert(), "[] Spend 100 gold for 1 energy? <Cancel> <OK>");
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, BuyEnergyUIImpl::kBuyAlert);
  game->currentAlertId = 0;
  EventManager::GetInstance()->Update();

  ClearRecords();
  alerts.shown.clear();
  TapControl(Buy(Rows()[2]));
  EXPECT_EQ(popup->selectedGoodsId, 103) << "the last package pressed";
  EXPECT_EQ(LastAlert(), "[] Spend 800 gold for 10 energy? <Cancel> <OK>");
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  // A button without a goods id is no package.
  ClearRecords();
  alerts.shown.clear();
  Buy(Rows()[1])->UserValue = 0;
  TapControl(Buy(Rows()[1]));
  EXPECT_EQ(popup->selectedGoodsId, 103);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(popup->BuildConfirmText(popup->btnClose), "") << "a button outside the list";
}

TEST_F(BuyEnergyTest, TheMaskClosesSilentlyTheCloseButtonWithItsSound) {
  Tap(40, 600);
  EXPECT_FALSE(popup->Visible);
  EXPECT_TRUE(Sounds().empty());

  popup->SetVisible(true);
  Frames(2);
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  // Hidden: the handlers change nothing; the button still sounds.
  ClearRecords();
  MYUI::UIEventArgs mask{.Sender = popup->picMask};
  popup->OnTouchUp(&mask);
  MYUI::UIEventArgs close{.Sender = popup->btnClose};
  popup->OnTouchUp(&close);
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

// [SECTION] the energy monitor's refusal

TEST_F(BuyEnergyTest, ARefusedEnergyAnswerShowsItsErrorText) {
  GamePlay::EnergyMonitor* monitor = GamePlay::EnergyMonitor::GetInstance();
  monitor->Init();
  const GamePlay::EnergyMonitor before = *monitor;
  FetchEnergyResponse refused;
  refused.result = 1203;
  refused.energy = 5;
  Deliver(SubMessage(SubId::kFetchEnergyResponse, refused));
  EXPECT_EQ(LastAlert(), "[] You do not have enough energy. <OK>");
  EXPECT_EQ(monitor->energy, before.energy);
  EXPECT_EQ(monitor->countdownMs, before.countdownMs);
}

}  // namespace
