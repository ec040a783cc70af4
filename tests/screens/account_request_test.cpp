// The serial an account request carries in its head (word0), so that the
// server answers a request once: sent again after its wait timed out it
// keeps its serial; any other request, or the same one after an answer,
// gets a new one, never 0.
#include <gtest/gtest.h>

#include "core/native_alert.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "screens/kit/account_request.h"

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

}  // namespace
