// The serial an account request carries in its head (word0), so that the
// server answers a request once: sent again after its wait timed out it
// keeps its serial; any other request, or the same one after an answer,
// gets a new one, never 0. A wait that ends unanswered (its time-out, or
// the line lost under it) gives the spent button back for that press.
#include <gtest/gtest.h>

#include "core/native_alert.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "screens/dialog/dialog.h"
#include "screens/kit/account_request.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

MessageRecord Purchase(uint32_t goods) {
  MessageRecord m;
  proto::PrepareBody<BuyGoodsRequest>(m).goodsId = goods;
  return m;
}

TEST(AccountRequestSerial, AResendAfterATimeOutKeepsItsSerialAndEveryOtherRequestGetsANewOne) {
  const MessageRecord item8 = Purchase(23), item9 = Purchase(22);
  const uint32_t first = ScreenKit::AccountRequestSerial(item8);
  EXPECT_NE(first, 0u);

  const uint32_t again = ScreenKit::AccountRequestSerial(item8);
  EXPECT_NE(again, first) << "the same goods bought again after an answer are a new purchase";

  NoteLoadingTimedOut();
  EXPECT_EQ(ScreenKit::AccountRequestSerial(item8), again) << "a resend after a time-out is the same request";
  NoteLoadingTimedOut();
  EXPECT_EQ(ScreenKit::AccountRequestSerial(item8), again) << "and stays it after a second time-out";

  NoteLoadingTimedOut();
  const uint32_t other = ScreenKit::AccountRequestSerial(item9);
  EXPECT_NE(other, again) << "other goods after a time-out are another request";
  EXPECT_NE(other, 0u);
  NoteLoadingTimedOut();
  EXPECT_NE(ScreenKit::AccountRequestSerial(item8), again) << "only the last request is resent";

  // A serial already carried does not make the request another one.
  MessageRecord stamped = item9;
  const uint32_t last = ScreenKit::AccountRequestSerial(stamped);
  stamped.head.word0 = last;
  NoteLoadingTimedOut();
  EXPECT_EQ(ScreenKit::AccountRequestSerial(stamped), last);
}

// A purchase pressed on a shown screen, whose wait runs out (the frame
// loop's time-out), then whose line goes under the wait box (the reconnect
// prompt), then which is answered.
class AccountRequestPress : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    ScreenKit::EnterScreen(window_, &MessageBox::Create);
    ASSERT_NE(window_, nullptr);
    button_ = static_cast<MessageBoxUIImpl*>(window_)->btnOK;
    ASSERT_NE(button_, nullptr);
    button_->SetVisible(true);
    Frames(1);
  }
  bool Buy() {
    return ScreenKit::SendAccountRequest(button_, [] { GamePlay::MessageManager::GetInstance()->SendBuyGoods(51, 0); });
  }

  MYUI::Window* window_ = nullptr;
  MYUI::Button* button_ = nullptr;
};

TEST_F(AccountRequestPress, AWaitThatEndsUnansweredGivesThePressBackForTheSameRequest) {
  ASSERT_TRUE(Buy());
  ASSERT_EQ(RequestSerials().size(), 1u);
  const uint32_t serial = RequestSerials()[0];
  EXPECT_NE(serial, 0u);
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_FALSE(button_->Enable) << "spent while it waits";
  EXPECT_FALSE(Buy()) << "a second press while it waits sends nothing";

  // As the frame loop's watchdog ends a wait.
  NoteLoadingTimedOut();
  HideLoading();
  Frames(1);
  EXPECT_TRUE(button_->Enable) << "the press may be made again";
  ASSERT_TRUE(Buy());
  EXPECT_EQ(RequestSerials().back(), serial) << "the same purchase";

  // The line goes while it waits: the reconnect prompt takes the wait
  // box's place, and Retry logs in again.
  GamePlay::MessageManager::GetInstance()->m_bConnected = false;
  HideLoading();
  Frames(1);
  EXPECT_TRUE(button_->Enable);
  GamePlay::MessageManager::GetInstance()->m_bConnected = true;
  ASSERT_TRUE(Buy());
  EXPECT_EQ(RequestSerials().back(), serial) << "still the same purchase after the reconnect";

  // Answered: the screen decides when the button answers again.
  HideLoading();
  Frames(1);
  EXPECT_FALSE(button_->Enable);
  ScreenKit::ReleaseAccountButtons(window_, "btnOK");
  NoteLoadingTimedOut();  // another wait, elsewhere, ran out meanwhile
  ASSERT_TRUE(Buy());
  EXPECT_NE(RequestSerials().back(), serial) << "bought again after an answer: a new purchase";

  // A confirmed alert's request spends no button but waits as well.
  HideLoading();
  Frames(1);
  EXPECT_TRUE(ScreenKit::SendConfirmedAccountRequest(
      [] { GamePlay::MessageManager::GetInstance()->SendKeyBuy(5); }));
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_NE(RequestSerials().back(), 0u);
  EXPECT_FALSE(ScreenKit::SendConfirmedAccountRequest([] { ADD_FAILURE() << "sent while one waits"; }));
  HideLoading();
  Frames(1);
}

}  // namespace
