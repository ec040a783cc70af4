// One answer per purchase-like request: a repeated answer is dropped
// before a handler can act on it twice; answers that are not counted, and
// as many answers as requests, all pass.
#include <gtest/gtest.h>

#include <vector>

#include "net/answer_ledger.h"
#include "net/protocol/message_ids.h"

namespace GamePlay {
namespace {

TEST(AnswerLedger, ACopyBeyondTheRequestsSentIsDropped) {
  const struct {
    const char* name;
    std::vector<int32_t> sent;
    int32_t answer;
    std::vector<bool> taken;  // one per arriving copy
  } cases[] = {
      {"one purchase, its answer twice", {SubId::kBuyGoodsRequest}, SubId::kBuyGoodsResponse, {true, false}},
      {"two purchases, three answers", {SubId::kBuyGoodsRequest, SubId::kBuyGoodsRequest}, SubId::kBuyGoodsResponse,
       {true, true, false}},
      {"a guild made once, told twice", {SubId::kCreateGuildRequest}, SubId::kCreateGuildResponse, {true, false}},
      {"an answer nobody asked for", {}, SubId::kStarMallExchangeResponse, {false}},
      {"another request does not open the purchase's answer", {SubId::kCreateGuildRequest},
       SubId::kBuyGoodsResponse, {false}},
      // A match's comparison asked for once, its answer late a second time:
      // the copy would take the player back to it.
      {"a comparison asked once, answered twice", {SubId::kFetchPvpResultRequest}, SubId::kFetchPvpResultResponse,
       {true, false}},
      // Notices and answers that change nothing are not counted.
      {"an uncounted answer", {}, SubId::kFetchBalanceResponse, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerLedger ledger;
    for (int32_t id : c.sent) ledger.RequestSent(id);
    std::vector<bool> taken;
    for (size_t i = 0; i < c.taken.size(); ++i) taken.push_back(ledger.TakeAnswer(c.answer));
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(ledger.Waiting(c.answer), 0);
  }
}

TEST(AnswerLedger, ARequestAfterItsAnswerWaitsAgain) {
  AnswerLedger ledger;
  ledger.RequestSent(SubId::kBuyGoodsRequest);
  EXPECT_TRUE(ledger.TakeAnswer(SubId::kBuyGoodsResponse));
  ledger.RequestSent(SubId::kBuyGoodsRequest);
  EXPECT_EQ(ledger.Waiting(SubId::kBuyGoodsResponse), 1);
  EXPECT_TRUE(ledger.TakeAnswer(SubId::kBuyGoodsResponse));
  EXPECT_FALSE(ledger.TakeAnswer(SubId::kBuyGoodsResponse));
}

// A wait that timed out (the player was told) or went with its line lets
// no late answer through; a request after it waits again.
TEST(AnswerLedger, AnAnswerAfterItsWaitEndedIsDropped) {
  for (const bool lineLost : {false, true}) {
    SCOPED_TRACE(lineLost ? "a new line" : "timed out");
    AnswerLedger ledger;
    ledger.RequestSent(SubId::kFetchPvpResultRequest);
    ledger.RequestSent(SubId::kPvpEnterRequest);
    if (lineLost) {
      ledger.Clear();
    } else {
      ledger.WriteOff(SubId::kFetchPvpResultResponse);
      EXPECT_EQ(ledger.Waiting(SubId::kPvpEnterResponse), 1) << "only the answer that timed out";
    }
    EXPECT_FALSE(ledger.TakeAnswer(SubId::kFetchPvpResultResponse));
    ledger.RequestSent(SubId::kFetchPvpResultRequest);
    EXPECT_TRUE(ledger.TakeAnswer(SubId::kFetchPvpResultResponse));
  }
}

}  // namespace
}  // namespace GamePlay
