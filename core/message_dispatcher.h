// The road of received messages from the network thread to the main thread.
//
// The network side unpacks each message once and pushes the record under
// the dispatcher's mutex; the frame loop takes the oldest one off the queue under the mutex
// once per frame and hands it, with the mutex released, to every
// registered handler whose id list holds its id. Handlers may therefore
// open or close the connection, which empties the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/msg_hander.h"
#include "platform/delivery_list.h"

namespace GamePlay {

// A message the server sends unasked that moves the player to a stage (a
// match found): the stage, the message's key and a print of its bytes. The
// network side, which knows the ids, fills it in; -1 for every other
// message. (Answers to a request that move the player are let through once
// per request by the connection's answer ledger.)
struct StageMove {
  int32_t stage = -1;
  int32_t key = 0;
  uint64_t print = 0;
};

class MessageDispatcher {
 public:
  static MessageDispatcher* GetInstance();

  // Main thread only; a handler is kept once however often it registers.
  void RegisterHandler(MsgHander* handler);
  // Main thread only; removes the first occurrence, if any.
  void UnregisterHandler(MsgHander* handler);

  // The queue's bounds: a peer that floods faster than one message per
  // frame is cut off rather than let take the memory.
  static constexpr size_t kMaxQueuedMessages = 4096;
  static constexpr size_t kMaxQueuedBytes = size_t{16} << 20;

  // Appends a received message, decoded. The caller holds GetMutex() (the
  // network pump does, so that a burst of messages keeps its order with the
  // clear of an open operation). The record's head id and the bytes it
  // takes in memory are passed because the dispatcher never looks inside a
  // record. False, with nothing queued, when the queue is at one of its
  // bounds.
  bool PushMessage(int32_t msgId, std::shared_ptr<const MessageRecord> record, size_t bytes, StageMove move = {});

  // Main thread, once per frame: delivers the oldest message, if any. A
  // stage-moving message that repeats the last one of its key is a copy (a
  // server or a line that repeats itself): the move it asked for was made
  // when the first came, so the copy is logged and dropped, also after the
  // player has left that stage again.
  void DispatchOne();

  // Takes the mutex itself and drops every queued message.
  void ClearQueue();

  // Number of queued messages and the room they take; take the mutex.
  size_t QueueSize();
  size_t QueuedBytes();
  std::mutex& GetMutex() { return mutex_; }
  size_t HandlerCount() const { return handlers_.size(); }

 private:
  struct Entry {
    int32_t msgId = 0;
    std::shared_ptr<const MessageRecord> record;
    size_t bytes = 0;  // counted against kMaxQueuedBytes
    StageMove move;
  };

  MessageDispatcher() = default;
  bool IsRepeatedMove(const StageMove& move);

  std::mutex mutex_;
  lb::DeliveryList<MsgHander> handlers_;
  std::deque<Entry> m_recvQueue;
  size_t queuedBytes_ = 0;
  // The print of the last stage-moving answer delivered, by key; main
  // thread only.
  std::map<int32_t, uint64_t> lastMoves_;
};

}  // namespace GamePlay
