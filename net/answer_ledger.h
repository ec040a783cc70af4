// Answers that change what the player holds (a purchase, a new guild, an
// exchange), or move the player to a stage, come once per request. A
// network or a server may repeat one, and acting on the copy shows a second
// "Purchase complete", makes a second guild, or takes the player back to a
// screen they had left. The ledger counts each such request as it is sent and lets
// one answer through per request; a copy beyond that is logged and
// dropped before any handler sees it, as is one that comes after its
// request's wait ran out.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace GamePlay {

class AnswerLedger {
 public:
  // The answer a request waits for, when its answers are counted; else 0.
  static int32_t CountedAnswerOf(int32_t requestId);

  // Called for every request handed to the connection.
  void RequestSent(int32_t requestId);
  // True when the answer may be handled: it is not counted, or a request
  // waits for it (that request's wait then ends). False for a copy.
  bool TakeAnswer(int32_t answerId);
  // The requests still waiting for an answer of this id.
  int32_t Waiting(int32_t answerId);
  // The requests waiting for this answer gave up (their wait timed out
  // and the player was told): an answer that comes after is dropped as a
  // copy is, never acted on behind the player's back.
  void WriteOff(int32_t answerId);
  // A new line: the answers the old one was waiting for will not come on it.
  void Clear();

 private:
  std::mutex mutex_;
  std::map<int32_t, int32_t> waiting_;  // by answer id
};

}  // namespace GamePlay
