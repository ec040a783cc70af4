/*
 * Keeps posted ids in a mutex-guarded queue that Update drains, while the two send functions walk
 * the handler list directly on the caller's stack and never touch the queue.
 */
#include "core/event_manager.h"

EventManager* EventManager::GetInstance() {
  static EventManager* instance = new EventManager();
  return instance;
}

void EventManager::AddHandler(EventManagerHandler* handler) { handlers_.Add(handler); }

void EventManager::RemoveHandler(EventManagerHandler* handler) { handlers_.Remove(handler); }

void EventManager::PostEvent(int eventId) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(eventId);
}

void EventManager::SendEvent(int eventId, int param) {
  handlers_.ForEach([&](EventManagerHandler* h) { h->OnEventParam(eventId, param); });
}

void EventManager::SendEventRecord(int eventId, const void* record) {
  handlers_.ForEach([&](EventManagerHandler* h) { h->OnEventRecord(eventId, record); });
}

void EventManager::Update() {
  size_t next = 0;
  for (;;) {
    int32_t id;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next >= queue_.size()) {
        // Emptied under the same lock that saw the end, so an id posted
        // from another thread is either delivered above or still queued.
        queue_.clear();
        return;
      }
      // The id is copied out and the lock released before handlers run, so a handler can call
      // PostEvent without locking the mutex twice. With 4 and 24 queued and a handler of 4 posting
      // 5, the order is 4, 24, 5.
      id = queue_[next++];
    }
    handlers_.ForEach([&](EventManagerHandler* h) { h->OnEvent(id); });
  }
}

size_t EventManager::QueuedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void EventManager::ClearQueueForTesting() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}
