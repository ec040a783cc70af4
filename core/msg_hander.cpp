/*
 * Matches a message id against the handler's list by linear search.
 */
#include "core/msg_hander.h"

#include <algorithm>

namespace GamePlay {

bool MsgHander::WantsMessage(int32_t msgId) const {
  return std::find(m_msgIds.begin(), m_msgIds.end(), msgId) != m_msgIds.end();
}

}  // namespace GamePlay
