/*
 * Holds received messages in a bounded queue and delivers them, one per call, to the handlers that
 * want their id. PushMessage relies on the caller's lock, while DispatchOne, ClearQueue and the
 * size queries lock the mutex themselves and so must not be called by a thread that already holds
 * it. queuedBytes_ changes together with the queue on push, pop and clear.
 */
#include "core/message_dispatcher.h"

#include "platform/intake.h"
#include "platform/log.h"

namespace GamePlay {

MessageDispatcher* MessageDispatcher::GetInstance() {
  // Never deleted, so the pointer stays valid even while static objects are destroyed at exit.
  static MessageDispatcher* instance = new MessageDispatcher();
  return instance;
}

void MessageDispatcher::RegisterHandler(MsgHander* handler) { handlers_.Add(handler); }

void MessageDispatcher::UnregisterHandler(MsgHander* handler) { handlers_.Remove(handler); }

bool MessageDispatcher::PushMessage(int32_t msgId, std::shared_ptr<const MessageRecord> record, size_t bytes,
                                    StageMove move) {
  Entry e{msgId, std::move(record), sizeof(Entry) + bytes, move};
  if (m_recvQueue.size() >= kMaxQueuedMessages || queuedBytes_ + e.bytes > kMaxQueuedBytes) return false;
  queuedBytes_ += e.bytes;
  m_recvQueue.push_back(std::move(e));
  return true;
}

void MessageDispatcher::DispatchOne() {
  Entry entry;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (m_recvQueue.empty()) return;
    // Moving the entry out keeps its record alive through delivery, even when a handler clears the
    // queue.
    entry = std::move(m_recvQueue.front());
    m_recvQueue.pop_front();
    queuedBytes_ -= entry.bytes;
  }
  LB_FAIL_IF(!entry.record, , "MessageDispatcher::DispatchOne message %d has no record, dropped", entry.msgId);
  lb::NoteIntake();
  if (IsRepeatedMove(entry.move)) {
    LB_LOG("MessageDispatcher: a second copy of message %d, whose move to stage %d was made: ignored",
           entry.move.key, entry.move.stage);
    return;
  }
  // Handlers run without the lock: logging in and reconnecting open or
  // close the connection from a handler, which empties the queue.
  // Handlers may register others (who then get this message too) or
  // remove themselves.
  handlers_.ForEach([&](MsgHander* handler) {
    if (handler->WantsMessage(entry.msgId)) handler->HanderMessage(entry.record.get());
  });
}

bool MessageDispatcher::IsRepeatedMove(const StageMove& move) {
  if (move.stage < 0) return false;
  // try_emplace stores the print only for a new key, so a changed one is written below. Prints A,
  // A, B, A under one key deliver the first, third and fourth message.
  auto [last, fresh] = lastMoves_.try_emplace(move.key, move.print);
  if (fresh || last->second != move.print) {
    last->second = move.print;
    return false;
  }
  return true;
}

void MessageDispatcher::ClearQueue() {
  std::lock_guard<std::mutex> lock(mutex_);
  LB_LOG("m_recvQueue.clear()....size=%d", static_cast<int>(m_recvQueue.size()));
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
