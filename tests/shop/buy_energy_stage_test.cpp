// The energy purchase: the confirmed alerts it answers, the purchase
// request it sends (its pay token sent, never written to the log), and
// the popup it shows.
#include "shop/buy_energy_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "net/protocol/subs_308_348.h"
#include "platform/log.h"
#include "shop/buy_energy/buy_energy.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/ui_manager.h"

namespace {

using GamePlay::BuyEnergyStage;

// The test searches the captured log for this text, so it must not match anything the log prints
// for another reason.
constexpr char kPayToken[] = "pay-token-that-must-stay-secret";

class BuyEnergyStageTest : public lbtest::ScreenTest {
 protected:
  // A skip raised in the base SetUp only returns from that call, so IsSkipped() is asked again
  // here and in TearDown before the game or the popup is touched.
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    stage->SetPopupForTesting(nullptr);
    // The copy leaves out the terminating zero; the length travels separately in payTokenLength.
    std::memcpy(game->payToken, kPayToken, sizeof kPayToken - 1);
    game->payTokenLength = static_cast<int32_t>(sizeof kPayToken - 1);
    auto* messages = GamePlay::MessageManager::GetInstance();
    messages->m_bConnected = true;
    messages->m_bLoggedIn = true;
    // Keeps only sub-message 322 out of everything that is sent, and copies the body by value so a
    // test can read it after the send is over.
    messages->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId == kSubMessageId && r.subId == 322) sent.push_back(*r.Body<BuyGoodsRequest>());
    });
    // The event queue is shared between tests: an event left in it would be delivered by the first
    // Answer().
    EventManager::GetInstance()->ClearQueueForTesting();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      HideLoading();
      // The stage is a singleton that outlives the test, so it lets go of the popup before the
      // popup is deleted. A test that made no popup deletes a null pointer, which does nothing.
      stage->SetPopupForTesting(nullptr);
      delete popup;
    }
    ScreenTest::TearDown();
  }

  // A popup of the test's, with a package tapped, standing in for the one
  // the stage would create.
  // It stands on screen: a purchase goes out only from a shown popup.
  BuyEnergyUIImpl* Popup(int32_t goodsId) {
    popup = new BuyEnergyUIImpl();
    popup->selectedGoodsId = goodsId;
    // The tapped package's row: its Buy button is what the purchase spends.
    popup->lstBuyEnergy = new MYUI::ListBoxAdv();
    popup->AddChild(popup->lstBuyEnergy, 0);
    auto* buy = new MYUI::Button();
    buy->name = "btnBuy";
    buy->UserValue = goodsId;
    popup->lstBuyEnergy->AddChild(buy, 0);
    MYUI::UIManager::GetInstance()->AddChild(popup, 0);
    popup->SetVisible(true);
    stage->SetPopupForTesting(popup);
    return popup;
  }
  // The player answers alert `id` (event 1 confirms, 2 cancels).
  void Answer(int32_t id, int eventId) {
    // The id goes in first because the handler tells by it whose alert was answered. PostEvent
    // only queues; Update delivers, so the handler's effects can be checked as soon as this
    // returns.
    game->currentAlertId = id;
    EventManager::GetInstance()->PostEvent(eventId);
    EventManager::GetInstance()->Update();
  }

  BuyEnergyStage* stage = BuyEnergyStage::GetInstance();
  BuyEnergyUIImpl* popup = nullptr;
  std::vector<BuyGoodsRequest> sent;
};

TEST_F(BuyEnergyStageTest, ConfirmingAlertFiveBuysTheTappedPackageOnce) {
  Popup(102);
  testing::internal::CaptureStdout();
  // The fixture mutes the log, and a muted log would pass the token check without proving
  // anything. Finding "buying goods 102" below shows that the output really was captured.
  const bool muted = lb::SetLogMuted(false);
  Answer(BuyEnergyStage::kBuyEnergyAlert, GameEvent::kAlertConfirmed);
  lb::SetLogMuted(muted);
  const std::string out = testing::internal::GetCapturedStdout();

  // Stops the test here if nothing was sent, since sent[0] is read below.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(popup->BuyButtonOf(102)->Enable) << "the package's button is spent while the answer is on its way";
  EXPECT_TRUE(popup->Enable) << "the window itself stays drawn as it was";
  EXPECT_EQ(sent[0].value, 0) << "flag";
  EXPECT_EQ(sent[0].goodsId, 102u);
  EXPECT_STREQ(sent[0].payToken, kPayToken);
  EXPECT_EQ(sent[0].flag, 0) << "last byte";
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_NE(out.find("buying goods 102"), std::string::npos) << out;
  EXPECT_EQ(out.find(kPayToken), std::string::npos) << "the pay token is never logged";
}

TEST_F(BuyEnergyStageTest, CancelsOtherAlertsAndLoggedOutSendNothing) {
  Popup(101);
  Answer(BuyEnergyStage::kBuyEnergyAlert, GameEvent::kAlertCancelled);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game->currentAlertId, BuyEnergyStage::kBuyEnergyAlert) << "a cancel is not this handler's";

  for (int32_t other : {4, 6, 35}) {
    Answer(other, GameEvent::kAlertConfirmed);
    EXPECT_EQ(game->currentAlertId, other) << "another owner's alert keeps its id";
  }
  EXPECT_TRUE(sent.empty());

  // The connection stays up, so the missing login alone holds the request back. The alert still
  // counts as answered: its id returns to 0, unlike after a cancel.
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
  Answer(BuyEnergyStage::kBuyEnergyAlert, GameEvent::kAlertConfirmed);
  EXPECT_TRUE(sent.empty()) << "not logged in";
  EXPECT_EQ(game->currentAlertId, 0);
}

// Package 101 is selected throughout, so the empty sent list shows that this alert buys nothing.
TEST_F(BuyEnergyStageTest, AlertSevenClosesThePopupAndOpensTheBuyGoldWindowOnTabTwo) {
  BuyEnergyUIImpl* shown = Popup(101);
  shown->SetVisible(true);
  Answer(BuyEnergyStage::kNoGoldAlert, GameEvent::kAlertConfirmed);
  EXPECT_FALSE(shown->Visible);
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_EQ(links.openedTabs, (std::vector<int32_t>{BuyEnergyStage::kBuyGoldTab})) << "through the top bar";
  EXPECT_TRUE(sent.empty());
}

TEST_F(BuyEnergyStageTest, ShowingOpensAHiddenPopupAndKeepsAnOpenOneOpen) {
  BuyEnergyUIImpl* shown = Popup(0);
  shown->SetVisible(false);
  stage->ShowBuyEnergyUI();
  EXPECT_TRUE(shown->Visible);
  // The second call would hide the popup if showing were a toggle.
  stage->ShowBuyEnergyUI();
  EXPECT_TRUE(shown->Visible);
}

}  // namespace
