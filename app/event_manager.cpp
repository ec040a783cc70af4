/*
 * Delivers event ids to the registered handlers along two paths. PostEvent appends to a queue
 * under the mutex and Update drains it, while SendEvent skips the queue. Both walk the handlers
 * through ForEachHandler, which lists its position in walks_ so that RemoveHandler can correct it.
 */
#include "app/event_manager.h"

#include <algorithm>

EventManager* EventManager::GetInstance() {
  static EventManager* instance = new EventManager();
  return instance;
}

void EventManager::AddHandler(EventManagerHandler* handler) {
  if (handler == nullptr) return;
  if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
  handlers_.push_back(handler);
}

void EventManager::RemoveHandler(EventManagerHandler* handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return;
  long index = static_cast<long>(it - handlers_.begin());
  handlers_.erase(it);
  for (long* pos : walks_) {
    // With a walk at position 2, removing index 1 or 2 moves it to 1, and the loop's increment
    // then lands on the next unvisited handler; removing index 3 changes nothing.
    if (index <= *pos) --*pos;
  }
}

template <typename Call>
void EventManager::ForEachHandler(Call call) {
  long pos = 0;
  walks_.push_back(&pos);
  for (; pos < static_cast<long>(handlers_.size()); ++pos) {
    call(handlers_[static_cast<size_t>(pos)]);
  }
  walks_.pop_back();
}

void EventManager::PostEvent(int eventId) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(eventId);
}

void EventManager::SendEvent(int eventId, int param) {
  ForEachHandler([&](EventManagerHandler* h) { h->OnEventParam(eventId, param); });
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
      id = queue_[next++];
    }
    // Runs without the lock, so a handler can post further ids.
    ForEachHandler([&](EventManagerHandler* h) { h->OnEvent(id); });
  }
}

size_t EventManager::QueuedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}
