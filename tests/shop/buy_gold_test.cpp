// The top-up window through its shipped layout, art and buy list: the
// exchange offers it lists, the balances every opening asks for, the
// confirmation or the diamonds prompt an offer raises, the exchange sent
// only by the copy that asked, and the header buttons.
#include "shop/buy_gold.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

constexpr char kPayToken[] = "top-up-pay-token";

class BuyGoldTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    std::memcpy(game->payToken, kPayToken, sizeof kPayToken - 1);
    game->payTokenLength = static_cast<int32_t>(sizeof kPayToken - 1);
    SetConnected(true);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId != kSubMessageId) return;
      if (r.subId == 351) balanceKinds.push_back(r.Body<FetchBalanceRequest>()->balanceKind);
      if (r.subId == 322) {
        bought.push_back(*r.Body<BuyGoodsRequest>());
        serials.push_back(r.head.word0);
      }
    });
    EventManager::GetInstance()->ClearQueueForTesting();
    GamePlay::PlayerBalance::GetInstance()->diamond = 20;
    window = static_cast<BuyGoldImpl*>(BuyGold::Create());
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) GamePlay::PlayerBalance::GetInstance()->diamond = 0;
    ScreenTest::TearDown();
  }

  std::vector<MYUI::Control*> Offers() const { return window->lstExchange->Items; }
  static std::wstring TextOf(MYUI::Control* offer, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(offer ? offer->FindControlByName(name) : nullptr);
    return label ? label->Text : L"<none>";
  }
  static MYUI::Control* Buy(MYUI::Control* offer) { return offer ? offer->FindControlByName("btnBuy") : nullptr; }
  void Click(MYUI::Control* c) {
    ASSERT_NE(c, nullptr);
    MYUI::UIEventArgs args;
    args.Sender = c;
    window->OnClick(&args);
  }
  void Answer(int32_t id, int eventId) {
    game->currentAlertId = id;
    EventManager::GetInstance()->PostEvent(eventId);
    EventManager::GetInstance()->Update();
  }
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  static std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // A buy-list row: id, kind, gold given, diamond price.
  static std::vector<std::string> Row(int id, int kind, uint32_t gold, uint32_t diamonds) {
    std::string block;
    for (uint32_t v : {gold, 0u, 0u, diamonds})
      for (int b = 0; b < 4; ++b) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", (v >> (8 * b)) & 0xFFu);
        block += hex;
      }
    return {std::to_string(id), std::to_string(kind), "0", "offer", block, "", "0", std::string(24, '0')};
  }

  BuyGoldImpl* window = nullptr;
  std::vector<uint8_t> balanceKinds;
  std::vector<BuyGoodsRequest> bought;
  std::vector<uint32_t> serials;  // each exchange's head word0
};

// [SECTION] opening and the offers

TEST_F(BuyGoldTest, TheExchangeTabListsTheShippedOffersAndAsksForBothBalances) {
  window->Open(BuyGoldImpl::kExchangeTab);
  Frames(3);
  EXPECT_EQ(balanceKinds, (std::vector<uint8_t>{0, 1})) << "gold first, then diamonds";
  EXPECT_TRUE(window->Visible);
  EXPECT_FALSE(window->pnlBuyTitle->Visible);
  EXPECT_TRUE(window->pnlExchangeTitle->Visible);
  EXPECT_FALSE(window->lstBuyGold->Visible);
  EXPECT_FALSE(window->m_pnlSelect->Visible);

  const struct {
    const wchar_t* gold;
    const wchar_t* diamonds;
    int32_t key;
  } want[] = {{L"600", L"6", 51}, {L"2000", L"20", 52}, {L"3600", L"36", 53}, {L"10000", L"100", 54},
              {L"65000", L"350", 55}};
  const std::vector<MYUI::Control*> offers = Offers();
  ASSERT_EQ(offers.size(), std::size(want)) << "only the kind-1 rows";
  for (size_t i = 0; i < offers.size(); ++i) {
    EXPECT_EQ(TextOf(offers[i], "lblCount"), want[i].gold) << i;
    EXPECT_EQ(TextOf(offers[i], "lblCoin"), want[i].diamonds) << i;
    EXPECT_EQ(TextOf(offers[i], "btnBuy"), GamePlay::GameConfig::GetInstance()->GetTableTextW(1024)) << i;
    EXPECT_EQ(Buy(offers[i])->UserValue, want[i].key) << i;
    EXPECT_FALSE(offers[i]->FindControlByName("picDiamond")->Visible) << "parts of other offers stay hidden";
    EXPECT_FALSE(offers[i]->FindControlByName("LabelDesc")->Visible);
  }
  // The header: exchange first, the mark centred under it.
  EXPECT_EQ(window->btnExchange->Position.x, 0);
  EXPECT_EQ(window->btnBuy->Position.x, window->btnExchange->CurrentSize.width);
  EXPECT_EQ(window->picSelect->Position.x,
            (window->btnExchange->CurrentSize.width - window->picSelect->CurrentSize.width) / 2);
  EXPECT_EQ(window->btnExchange->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(783));

  EXPECT_TRUE(DrawnApart(window, {"btnClose", "btnExchange", "btnBuy", "lstExchange", "btnClose2"}));
  const MYUI::Point listAt = window->lstExchange->GetScreenPosition();
  for (size_t i = 0; i < offers.size(); ++i) {
    const MYUI::Point at = offers[i]->GetScreenPosition();
    EXPECT_LE(at.x + offers[i]->CurrentSize.width, listAt.x + window->lstExchange->CurrentSize.width)
        << "offer " << i << " is whole in view";
    EXPECT_GT(InkInside(at.x, at.y, at.x + offers[i]->CurrentSize.width, at.y + offers[i]->CurrentSize.height), 500)
        << "offer " << i << " is drawn";
  }
  SaveScreen("top_up");

  // Any copy asks again on every opening.
  auto* other = static_cast<BuyGoldImpl*>(BuyGold::Create());
  other->Open(3);
  window->Open(BuyGoldImpl::kExchangeTab);
  EXPECT_EQ(balanceKinds, (std::vector<uint8_t>{0, 1, 0, 1, 0, 1}));
}

TEST_F(BuyGoldTest, TheOffersFollowTheTableInRowOrder) {
  SetTableRows("vireo_buynew_client",
               {Row(9, 1, 900, 9), Row(101, 2, 5, 450), Row(3, 0, 10, 1), Row(7, 1, 70, 7), Row(8, 5, 80, 8)});
  window->Open(BuyGoldImpl::kExchangeTab);
  std::vector<int32_t> keys;
  for (MYUI::Control* offer : Offers()) keys.push_back(Buy(offer)->UserValue);
  EXPECT_EQ(keys, (std::vector<int32_t>{9, 7}));

  SetTableRows("vireo_buynew_client", {Row(101, 2, 5, 450)});
  window->Refresh();
  EXPECT_TRUE(Offers().empty()) << "a refresh rebuilds the list";
}

TEST_F(BuyGoldTest, TheDiamondViewShowsTheBalance) {
  GamePlay::PlayerBalance::GetInstance()->diamond = 77;
  window->Open(BuyGoldImpl::kDiamondTab);
  Frames(2);
  EXPECT_TRUE(window->pnlBuyTitle->Visible);
  EXPECT_FALSE(window->pnlExchangeTitle->Visible);
  EXPECT_FALSE(window->picGold->Visible);
  EXPECT_TRUE(window->picDiamond->Visible);
  EXPECT_EQ(window->lblTitle->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(1024));
  EXPECT_EQ(window->lblCoin->Text, L"77");
  EXPECT_EQ(balanceKinds, (std::vector<uint8_t>{0, 1}));
}

// [SECTION] buying

// The balance against the price: equal is enough, one short raises the
// diamonds prompt (answered by the top bar) and keeps nothing pending.
TEST_F(BuyGoldTest, AnOfferAsksForConfirmationOnlyWhenTheDiamondsSuffice) {
  window->Open(BuyGoldImpl::kExchangeTab);
  MYUI::Control* offer20 = Buy(Offers()[1]);  // 2000 gold for 20 diamonds
  // The presenter lists the cancel button first.
  const std::string buttons = " <" + Text(77) + "> <" + Text(76) + ">";
  const struct {
    int32_t diamonds;
    std::string alert;
    int32_t pending;
  } cases[] = {
      {20, "[] Exchange 20 diamonds for 2000 gold?" + buttons, 52},
      {21, "[] Exchange 20 diamonds for 2000 gold?" + buttons, 52},
      {19, "[] " + Text(791) + buttons, 0},
      {0, "[] " + Text(791) + buttons, 0},
  };
  for (const auto& c : cases) {
    GamePlay::PlayerBalance::GetInstance()->diamond = c.diamonds;
    window->Open(BuyGoldImpl::kExchangeTab);
    offer20 = Buy(Offers()[1]);
    ClearRecords();
    Click(offer20);
    EXPECT_EQ(LastAlert(), c.alert) << c.diamonds;
    EXPECT_EQ(window->GetPendingKey(), c.pending) << c.diamonds;
    EXPECT_EQ(Sounds(), std::vector<int>{2}) << c.diamonds;
    Answer(c.pending ? BuyGoldImpl::kExchangeAlert : BuyGoldImpl::kNoDiamondAlert, GameEvent::kAlertCancelled);
  }
  EXPECT_TRUE(bought.empty());
}

TEST_F(BuyGoldTest, ConfirmingSendsTheExchangeOnceCancellingSendsNothing) {
  window->Open(BuyGoldImpl::kExchangeTab);
  auto* other = static_cast<BuyGoldImpl*>(BuyGold::Create());
  other->Open(BuyGoldImpl::kExchangeTab);

  Click(Buy(Offers()[0]));
  ASSERT_EQ(window->GetPendingKey(), 51);
  Answer(BuyGoldImpl::kExchangeAlert, GameEvent::kAlertCancelled);
  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(window->GetPendingKey(), 0);

  Click(Buy(Offers()[0]));
  // An event that is no answer leaves the question open.
  Answer(BuyGoldImpl::kExchangeAlert, GameEvent::kStageEntered);
  EXPECT_EQ(window->GetPendingKey(), 51);
  Answer(BuyGoldImpl::kExchangeAlert, GameEvent::kAlertConfirmed);
  ASSERT_EQ(bought.size(), 1u) << "only the copy that asked sends";
  EXPECT_EQ(bought[0].goodsId, 51u);
  EXPECT_EQ(bought[0].value, 0);
  EXPECT_STREQ(bought[0].payToken, kPayToken);
  EXPECT_EQ(window->GetPendingKey(), 0);
  EXPECT_EQ(game->currentAlertId, 0);
  // Diamonds spent: under the wait box, with the serial the server answers
  // once; the answer takes the box down.
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_NE(serials[0], 0u);
  BuyGoodsResponse done;
  done.goodsId = 51;
  Deliver(SubMessage(SubId::kBuyGoodsResponse, done));
  EXPECT_FALSE(IsLoadingShown());

  // Another owner's alert (an id no screen uses: the top bar, which a
  // test before may leave listening, takes 35 as its own), and a
  // confirmation with nothing pending.
  Answer(777, GameEvent::kAlertConfirmed);
  EXPECT_EQ(game->currentAlertId, 777);
  Answer(BuyGoldImpl::kExchangeAlert, GameEvent::kAlertConfirmed);
  EXPECT_EQ(bought.size(), 1u);

  // Offline: the question is answered, nothing goes out.
  SetConnected(false);
  Click(Buy(Offers()[0]));
  Answer(BuyGoldImpl::kExchangeAlert, GameEvent::kAlertConfirmed);
  EXPECT_EQ(bought.size(), 1u);
  EXPECT_EQ(window->GetPendingKey(), 0);
}

// A downloaded question with other placeholders shows as written.
TEST_F(BuyGoldTest, AQuestionWithOtherPlaceholdersIsShownAsWritten) {
  SetTableRows("vireo_txt_client", {{"804", "Swap %s for %n%d?"}, {"76", "OK"}, {"77", "Cancel"}});
  window->Open(BuyGoldImpl::kExchangeTab);
  Click(Buy(Offers()[0]));
  EXPECT_EQ(LastAlert(), "[] Swap %s for %n%d? <Cancel> <OK>");
}

// The header button swaps the header's order and back; each release plays
// the click twice (once as the header, once as a buy button of key 0).
TEST_F(BuyGoldTest, TheHeaderButtonSwapsTheHeaderAndBack) {
  window->Open(BuyGoldImpl::kExchangeTab);
  const int32_t exchangeX = window->btnExchange->Position.x, buyX = window->btnBuy->Position.x,
                markX = window->picSelect->Position.x;
  ClearRecords();
  Click(window->btnBuy);
  EXPECT_EQ(window->btnBuy->Position.x, 0);
  EXPECT_EQ(window->btnExchange->Position.x, window->btnBuy->CurrentSize.width);
  EXPECT_EQ(window->btnBuy->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(783));
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));
  EXPECT_TRUE(alerts.shown.empty());
  Click(window->btnBuy);
  EXPECT_EQ(window->btnExchange->Position.x, exchangeX);
  EXPECT_EQ(window->btnBuy->Position.x, buyX);
  EXPECT_EQ(window->picSelect->Position.x, markX);
  EXPECT_EQ(Offers().size(), 5u);
  EXPECT_EQ(window->GetTab(), BuyGoldImpl::kExchangeTab);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(BuyGoldTest, TheCloseControlsHideTheWindow) {
  for (const char* name : {"btnClose", "btnClose2", "picMask"}) {
    window->Open(BuyGoldImpl::kExchangeTab);
    ClearRecords();
    Click(window->FindControlByName(name));
    EXPECT_FALSE(window->Visible) << name;
    EXPECT_EQ(Sounds().size(), std::string(name) == "picMask" ? 0u : 1u) << name;
  }
}

}  // namespace
