#include "net/answer_ledger.h"

#include <iterator>

#include "net/protocol/message_ids.h"

namespace GamePlay {

namespace {

struct Pair {
  int32_t request, answer;
};

// One answer each, and each changes the account: handled twice, it is
// shown or applied twice.
constexpr Pair kCounted[] = {
    {SubId::kBuyGoodsRequest, SubId::kBuyGoodsResponse},
    {SubId::kCreateGuildRequest, SubId::kCreateGuildResponse},
    {SubId::kKeyBuyRequest, SubId::kKeyBuyResponse},
    {SubId::kStarMallExchangeRequest, SubId::kStarMallExchangeResponse},
    {SubId::kBuySongLevelRequest, SubId::kBuySongLevelResponse},
    {SubId::kOpenFloorBoxRequest, SubId::kOpenFloorBoxResponse},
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

}  // namespace GamePlay
