/*
 * Queues incoming messages within a count limit and a byte limit, then hands them to the
 * registered handlers one at a time in arrival order. PushMessage takes a finished record, while
 * PushPacked takes raw bytes and a decoder that runs only when DispatchOne reaches the entry. The
 * queue and queuedBytes_ must change together, as Push decides from both.
 */
#include "app/message_dispatcher.h"

#include "platform/log.h"

namespace GamePlay {

MessageDispatcher* MessageDispatcher::GetInstance() {
  static MessageDispatcher* instance = new MessageDispatcher();
  return instance;
}

void MessageDispatcher::RegisterHandler(MsgHander* handler) { handlers_.Add(handler); }

void MessageDispatcher::UnregisterHandler(MsgHander* handler) { handlers_.Remove(handler); }

// False means the message was refused; older entries are not dropped to make room. A ready record
// counts as sizeof(Entry) only, whatever the record itself holds.
bool MessageDispatcher::Push(Entry entry) {
  entry.bytes = sizeof(Entry) + entry.packed.size();
  if (m_recvQueue.size() >= kMaxQueuedMessages || queuedBytes_ + entry.bytes > kMaxQueuedBytes) return false;
  queuedBytes_ += entry.bytes;
  m_recvQueue.push_back(std::move(entry));
  return true;
}

bool MessageDispatcher::PushMessage(int32_t msgId, std::shared_ptr<const MessageRecord> record) {
  Entry e;
  e.msgId = msgId;
  e.record = std::move(record);
  return Push(std::move(e));
}

bool MessageDispatcher::PushPacked(int32_t msgId, std::vector<uint8_t> bytes, Decoder decode) {
  Entry e;
  e.msgId = msgId;
  e.packed = std::move(bytes);
  // The budget counts size(), so spare capacity would be memory it does not see.
  e.packed.shrink_to_fit();
  e.decode = decode;
  return Push(std::move(e));
}

void MessageDispatcher::DispatchOne() {
  Entry entry;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (m_recvQueue.empty()) return;
    entry = std::move(m_recvQueue.front());
    m_recvQueue.pop_front();
    queuedBytes_ -= entry.bytes;
  }
  if (!entry.record && entry.decode) entry.record = entry.decode(entry.packed.data(), entry.packed.size());
  // The local entry owns the record while the handlers run, so a handler should not keep the raw
  // pointer after it returns.
  LB_FAIL_IF(!entry.record, , "MessageDispatcher::DispatchOne message %d does not unpack, dropped", entry.msgId);
  // Handlers run without the lock: logging in and reconnecting open or
  // close the connection from a handler, which empties the queue.
  // Handlers may register others (who then get this message too) or
  // remove themselves.
  handlers_.ForEach([&](MsgHander* handler) {
    if (handler->WantsMessage(entry.msgId)) handler->HanderMessage(entry.record.get());
  });
}

void MessageDispatcher::ClearQueue() {
  std::lock_guard<std::mutex> lock(mutex_);
  LB_LOG("m_recvQueue.clear()....size=%d", static_cast<int>(m_recvQueue.size()));
  // An entry DispatchOne has already taken out is still delivered.
  m_recvQueue.clear();
  queuedBytes_ = 0;
}

size_t MessageDispatcher::QueueSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return m_recvQueue.size();
}

size_t MessageDispatcher::QueuedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queuedBytes_;
}

}  // namespace GamePlay
