// Base of everything that receives server messages.
//
// A handler lists the message ids it wants and registers itself once with
// the MessageDispatcher; the dispatcher matches a message by its head id
// only, so a handler of a wrapping message sees every sub-message and looks
// at the sub id itself.
#pragma once

#include <cstdint>
#include <vector>

// One unpacked protocol message; defined by the protocol layer (net/).
struct MessageRecord;

namespace GamePlay {

class MsgHander {
 public:
  MsgHander() = default;
  // Frees the id list only: handlers live as long as the process, so the
  // dispatcher is never told. One that dies earlier unregisters itself.
  virtual ~MsgHander() = default;

  virtual void HanderMessage(const MessageRecord* record) = 0;

  // True when `msgId` is in the id list.
  bool WantsMessage(int32_t msgId) const;

  std::vector<int32_t> m_msgIds;
};

}  // namespace GamePlay
