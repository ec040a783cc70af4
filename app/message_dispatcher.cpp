#include "app/message_dispatcher.h"

#include <algorithm>

#include "platform/log.h"

namespace GamePlay {

MessageDispatcher* MessageDispatcher::GetInstance() {
  static MessageDispatcher* instance = new MessageDispatcher();
  return instance;
}

void MessageDispatcher::RegisterHandler(MsgHander* handler) {
  if (handler == nullptr) return;
  if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
  handlers_.push_back(handler);
}

void MessageDispatcher::UnregisterHandler(MsgHander* handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return;
  long index = static_cast<long>(it - handlers_.begin());
  handlers_.erase(it);
  if (cursor_ >= 0 && index <= cursor_) --cursor_;
}

void MessageDispatcher::PushMessage(int32_t msgId, std::shared_ptr<const MessageRecord> record) {
  m_recvQueue.push_back(Entry{msgId, std::move(record)});
}

void MessageDispatcher::DispatchOne() {
  Entry entry;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (m_recvQueue.empty()) return;
    entry = std::move(m_recvQueue.front());
    m_recvQueue.pop_front();
  }
  // Handlers run without the lock: logging in and reconnecting open or
  // close the connection from a handler, which empties the queue.
  // The list is read afresh at every step: handlers may register others
  // (who then get this message too) or remove themselves.
  for (cursor_ = 0; cursor_ < static_cast<long>(handlers_.size()); ++cursor_) {
    MsgHander* handler = handlers_[static_cast<size_t>(cursor_)];
    if (handler->WantsMessage(entry.msgId)) handler->HanderMessage(entry.record.get());
  }
  cursor_ = -1;
}

void MessageDispatcher::ClearQueue() {
  std::lock_guard<std::mutex> lock(mutex_);
  LB_LOG("m_recvQueue.clear()....size=%d", static_cast<int>(m_recvQueue.size()));
  m_recvQueue.clear();
}

size_t MessageDispatcher::QueueSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return m_recvQueue.size();
}

}  // namespace GamePlay
