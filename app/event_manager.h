// The game's internal events: small ids told to every registered listener.
//
// Posted events are queued (from any thread) and delivered once per frame
// on the main thread; sent events reach every listener at once, with a
// parameter, on the main thread. Listeners decide by the id whether an
// event concerns them.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class EventManagerHandler {
 public:
  virtual ~EventManagerHandler() = default;
  // A queued event, delivered by EventManager::Update.
  virtual void OnEvent(int eventId) { (void)eventId; }
  // An event sent at once with its parameter.
  virtual void OnEventParam(int eventId, int param) { (void)eventId; (void)param; }
};

class EventManager {
 public:
  static EventManager* GetInstance();

  // Main thread only. Adding twice or removing an unknown handler does
  // nothing. A handler added during a delivery receives the event being
  // delivered; one removed during a delivery makes no other handler miss it.
  void AddHandler(EventManagerHandler* handler);
  void RemoveHandler(EventManagerHandler* handler);

  // Any thread; returns at once.
  void PostEvent(int eventId);
  // Main thread; every handler's OnEventParam runs before this returns.
  void SendEvent(int eventId, int param);
  // Main thread, once per frame: delivers every queued id, including the
  // ids posted while the delivery runs, each to every handler.
  void Update();

  size_t HandlerCount() const { return handlers_.size(); }
  size_t QueuedCount();

 private:
  EventManager() = default;
  // Calls `call` on every handler by position, re-reading the list at every
  // step and keeping the position right when handlers are removed.
  template <typename Call>
  void ForEachHandler(Call call);

  std::vector<EventManagerHandler*> handlers_;
  // Positions of the walks in progress (a handler may send an event while
  // another is delivered, so walks nest).
  std::vector<long*> walks_;
  std::mutex mutex_;
  std::vector<int32_t> queue_;
};
