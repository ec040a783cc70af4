#include "net/answer_ledger.h"

#include <iterator>

#include "net/protocol/message_ids.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

struct Pair {
  int32_t request, answer;
};

// Every claim and spend: one answer each, and each changes what the player
// holds, so an answer handled twice is shown or applied twice; and the
// answers that move the player to a stage. Only
// answers that come to a request are counted here: one the server also
// sends unasked would be dropped.
constexpr Pair kCounted[] = {
    // purchases and spends
    {SubId::kBuyGoodsRequest, SubId::kBuyGoodsResponse},
    {SubId::kKeyBuyRequest, SubId::kKeyBuyResponse},
    {SubId::kStarMallExchangeRequest, SubId::kStarMallExchangeResponse},
    {SubId::kBuySongLevelRequest, SubId::kBuySongLevelResponse},
    {SubId::kSelectModeQueryRequest, SubId::kSelectModeQueryResponse},
    {SubId::kPvpScoreQueryRequest, SubId::kPvpScoreQueryResponse},
    {SubId::kOpenPvpBoxRequest, SubId::kOpenPvpBoxResponse},
    {SubId::kRoleInfoRequest, SubId::kRoleInfoResponse},
    {SubId::kRoleUpgradeRequest, SubId::kRoleUpgradeResponse},
    {SubId::kPaPaRandomLuckRequest, SubId::kPaPaRandomLuckResponse},
    {SubId::kEnterFloorRequest, SubId::kEnterFloorResponse},  // the floor pass
    {SubId::kReviveRequest, SubId::kReviveResponse},  // a copy would count a second revive
    {SubId::kCreateGuildRequest, SubId::kCreateGuildResponse},
    {SubId::kGuildApplyRequest, SubId::kGuildApplyResponse},
    // claims
    {MsgId::kActiveLoginRequest, MsgId::kActiveLoginResponse},
    {SubId::kMailActionRequest, SubId::kMailActionResponse},
    {SubId::kMailOperateRequest, SubId::kMailOperateResponse},
    {SubId::kReceiveRewardRequest, SubId::kReceiveRewardResponse},
    {SubId::kReceiveTaskRewardRequest, SubId::kReceiveTaskRewardResponse},
    {SubId::kReceiveListedRewardRequest, SubId::kReceiveListedRewardResponse},
    {SubId::kReceiveQuestPrizeRequest, SubId::kReceiveQuestPrizeResponse},
    {SubId::kReceiveNobleGiftRequest, SubId::kReceiveNobleGiftResponse},
    {SubId::kOpenFloorBoxRequest, SubId::kOpenFloorBoxResponse},
    // moves to a stage: a copy would take the player there again, after
    // they had gone on
    {SubId::kPvpEnterRequest, SubId::kPvpEnterResponse},
    {SubId::kFetchPvpResultRequest, SubId::kFetchPvpResultResponse},
};

bool IsCounted(int32_t answerId) {
  for (const Pair& p : kCounted)
    if (p.answer == answerId) return true;
  return false;
}

}  // namespace

int32_t AnswerLedger::CountedAnswerOf(int32_t requestId) {
  for (const Pair& p : kCounted)
    if (p.request == requestId) return p.answer;
  return 0;
}

void AnswerLedger::RequestSent(int32_t requestId) {
  const int32_t answer = CountedAnswerOf(requestId);
  if (answer == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ++waiting_[answer];
}

bool AnswerLedger::TakeAnswer(int32_t answerId) {
  if (!IsCounted(answerId)) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = waiting_.find(answerId);
  if (it == waiting_.end() || it->second <= 0) return false;
  if (--it->second == 0) waiting_.erase(it);
  return true;
}

int32_t AnswerLedger::Waiting(int32_t answerId) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = waiting_.find(answerId);
  return it == waiting_.end() ? 0 : it->second;
}

void AnswerLedger::WriteOff(int32_t answerId) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = waiting_.find(answerId);
  if (it == waiting_.end()) return;
  LB_LOG("AnswerLedger: the wait for answer %d timed out; a late one is dropped", answerId);
  waiting_.erase(it);
}

void AnswerLedger::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.clear();
}

}  // namespace GamePlay
