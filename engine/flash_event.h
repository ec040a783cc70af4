// Display-list objects, events, listener tables, the global event queue
// and the display list's timers.
//
// Events name their targets by id through the registry, so an object
// deleted during a dispatch is simply not found. A container holds its
// children by pointer: a child takes itself out of its parent's list when
// it is destroyed.
// Removed listeners are only marked while a dispatch may be running and
// erased later in bulk.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Flash {

class Object;
class Event;

// Event type numbers.
enum EventType : int {
  kEventMouseDown = 3,
  kEventMouseMove = 4,
  kEventMouseOut = 6,
  kEventMouseOver = 7,
  kEventRollOut = 8,
  kEventRollOver = 9,
  kEventTimer = 17,
  kEventTimerComplete = 21,
  kEventAdded = 35,
  kEventNotice = 39,
};

// kClassNotice: an HTTP answer (app/url_request.h), whose type 39 is also
// the movie clips' event.
enum EventClass : int { kClassEvent = 1, kClassMouse = 2, kClassTimer = 3, kClassNotice = 4 };
enum EventPhase : int { kPhaseCapture = 1, kPhaseTarget = 2, kPhaseBubble = 3 };

class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void HandleEvent(Event* event) = 0;
  virtual int IsSame(EventListener* other) { return other == this ? 1 : 0; }

  uint8_t removed = 0;
  // Set on a listener added while its own type is being dispatched by the
  // same table: that dispatch passes it over once.
  uint8_t skipOnce = 0;
};

class EventDispatcherEx {
 public:
  EventDispatcherEx();
  virtual ~EventDispatcherEx();
  EventDispatcherEx(const EventDispatcherEx&) = delete;
  EventDispatcherEx& operator=(const EventDispatcherEx&) = delete;

  void AddListener(int type, EventListener* listener);
  void RemoveListener(int type, EventListener* listener);
  void Dispatch(Event* event);
  int HasListener(int type) const;
  int PurgeRemoved(int type);
  void Clear();
  // Entries of the type, removed ones included (0 without a list).
  int EntryCount(int type) const;

 private:
  using Ref = std::shared_ptr<EventListener*>;
  std::map<int, std::vector<Ref>> lists_;
  // Types this table is dispatching right now (nested dispatches stack).
  std::vector<int> dispatchingTypes_;
  // Lets a dispatch notice that a listener destroyed this table.
  std::shared_ptr<bool> alive_;
};

class Event {
 public:
  Event(Object* target, int type, bool bubbles, bool cancelable);
  virtual ~Event() = default;

  void SetTarget(Object* obj);
  void SetCurrentTarget(Object* obj);
  Object* GetTarget() const;

  uint8_t bubbles;
  uint8_t cancelable;
  uint8_t queued = 0;
  uint8_t stopPropagation = 0;
  int32_t targetId;
  int32_t currentTargetId = -1;
  int32_t eventClass = kClassEvent;
  int32_t type;
  int32_t phase = kPhaseCapture;
};

class MouseEvent : public Event {
 public:
  MouseEvent(Object* target, int type, bool bubbles, bool cancelable);
  uint8_t flag = 0;
  int32_t localX = 0, localY = 0;
  int32_t stageX = 0, stageY = 0;
  int32_t prevX = 0, prevY = 0;
  int32_t relatedId = -1;
};

class TimerEvent : public Event {
 public:
  TimerEvent(Object* target, int type, bool bubbles, bool cancelable);
  int32_t relatedId = 0;
};

class ObjectRegistry {
 public:
  static ObjectRegistry* GetInstance();
  int Register(Object* obj);
  int Unregister(int id);
  Object* Find(int id) const;
  int DeleteObject(int id);
  // Deletes the objects queued with QueueDelete; once per frame.
  void FlushPendingDeletes();
  void QueueDelete(int id) { pending_.push_back(id); }
  size_t Size() const { return objects_.size(); }

 private:
  // Events' targets, timers' targets and the stage's hit list are looked
  // up here; the display list's walks are not.
  std::unordered_map<int, Object*> objects_;
  std::vector<int> pending_;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual int GetListenOrder() { return 0; }
  virtual void Hook() {}
  virtual void AddEventListener(int type, EventListener* listener);
  virtual int HasEventListener(int type);
  virtual void RemoveEventListener(int type, EventListener* listener);
  virtual int WillTrigger(Event* event);
  virtual int DispatchEvent(Event* event);
  virtual int AcceptsEvent(Event* event);

  int32_t kind = 0;
  int32_t id;
  EventDispatcherEx listeners;
  ObjectRegistry* registry;
  class Stage* stage = nullptr;
};

// A reference that outlives the object's lifetime safely (the stage's hit
// list): deletes the object only while it is still registered.
class ObjectHandle {
 public:
  explicit ObjectHandle(Object* obj = nullptr);
  int DestroyObject();
  Object* object;
  int32_t id;
};

class EventQueue {
 public:
  static EventQueue* GetInstance();
  ~EventQueue();

  int Post(Event* event);
  void SendNow(Event* event);
  void Dispatch(Event* event);
  void DispatchAll();
  void Clear();

  void IndexListener(Object* obj, int type);
  void RemoveObject(Object* obj);
  void CompactTypeIndex();

  size_t PendingCount() const { return pending_.size(); }
  // False when no object has ever listened to `type`: an event of it would
  // reach no one, so it need not be made at all.
  bool HasListenersFor(int type) const;
  // Entries of the listened-type index for a type (tests, diagnostics).
  size_t IndexedCount(int type) const;

 private:
  void Propagate(Object* target, Event* event);

  std::deque<Event*> pending_;
  std::map<int, std::set<std::pair<int, int>>> index_;
  int compactCounter_ = 0;
};

class Timer : public Object {
 public:
  // Adds itself to the timer list; removes itself when destroyed.
  Timer(uint32_t intervalMs, int repeatCount, int targetId, int eventType = 0);
  ~Timer() override;

  // Starts counting from now; a delay postpones the first tick.
  void Start(uint32_t delayMs = 0);
  void Stop();
  void Tick();

  uint8_t running = 0;
  uint8_t paused = 0;
  int32_t targetId;
  int32_t repeatCount;
  int32_t ticksDone = 0;
  int32_t eventType;
  uint32_t interval;
  uint32_t lastTick = 0;
  uint32_t delayStart = 0;
  uint32_t delay = 0;

 private:
  void PostTimerEvent(int type);
};

class TimerList {
 public:
  static TimerList* GetInstance();
  void Add(Timer* timer);
  void Remove(Timer* timer);
  void TickAll();
  size_t Size() const { return timers_.size(); }

 private:
  std::vector<Timer*> timers_;
  bool ticking_ = false;
};

}  // namespace Flash
