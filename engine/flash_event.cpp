/*
 * Delivers events to objects through per-type listener tables, a global queue, an id registry and
 * interval timers. Objects register themselves on construction, and events carry target ids, so
 * delivery to an object no longer registered does nothing. TimerList::TickAll lets timers post
 * events; their listeners run later, when DispatchAll works through the queue, while SendNow
 * delivers at once. Removing a listener only marks it, and DispatchAll purges the marked ones from
 * time to time.
 */
#include "engine/flash_event.h"

#include <algorithm>

#include "engine/flash_display.h"
#include "platform/clock.h"

namespace Flash {

// ---------------------------------------------------------------------------
// Listener tables

EventDispatcherEx::EventDispatcherEx() : alive_(std::make_shared<bool>(true)) {}

// A Dispatch still on the stack holds its own reference to this flag and reads it after the table
// is gone.
EventDispatcherEx::~EventDispatcherEx() { *alive_ = false; }

void EventDispatcherEx::AddListener(int type, EventListener* listener) {
  if (!listener) return;
  auto it = lists_.find(type);
  if (it == lists_.end()) {
    lists_[type].push_back(std::make_shared<EventListener*>(listener));
    return;
  }
  for (const Ref& ref : it->second)
    if ((*ref)->IsSame(listener) == 1 && !(*ref)->removed) return;
  // Only a dispatch of this very type can meet the new entry; a flag set
  // for another type would linger and later skip a live listener.
  if (std::find(dispatchingTypes_.begin(), dispatchingTypes_.end(), type) != dispatchingTypes_.end())
    listener->skipOnce = 1;
  it->second.push_back(std::make_shared<EventListener*>(listener));
}

// Only marks, so the positions a running Dispatch counts by do not shift.
void EventDispatcherEx::RemoveListener(int type, EventListener* listener) {
  auto it = lists_.find(type);
  if (it == lists_.end()) return;
  for (const Ref& ref : it->second)
    if ((*ref)->IsSame(listener) == 1) (*ref)->removed = 1;
}

// Looks the list up afresh at each step, because a listener may add, purge or clear entries. With
// 2 entries at the start, a third added by the first listener makes `now` 3; its skipOnce is
// cleared and it waits for the next dispatch. If a purge shrinks the list below `start`, the
// remaining entries are passed over this time.
void EventDispatcherEx::Dispatch(Event* event) {
  if (!event) return;
  const int type = event->type;
  const size_t start = static_cast<size_t>(EntryCount(type));
  std::shared_ptr<bool> alive = alive_;
  dispatchingTypes_.push_back(type);
  for (size_t i = 0;; ++i) {
    auto it = lists_.find(type);
    if (it == lists_.end() || i >= it->second.size()) break;
    Ref ref = it->second[i];  // keeps the holder while the listener runs
    EventListener* l = *ref;
    if (l->removed) continue;
    size_t now = it->second.size();
    if (now < start) continue;
    if (now > start && l->skipOnce) {
      l->skipOnce = 0;
      continue;
    }
    l->HandleEvent(event);
    if (!*alive) return;  // a listener destroyed the owner of this table
  }
  dispatchingTypes_.pop_back();
}

int EventDispatcherEx::HasListener(int type) const { return lists_.count(type) ? 1 : 0; }

// Returns 1 when nothing is left, a missing list included; CompactTypeIndex then drops the index
// entry. The emptied list stays in the map, so HasListener still says 1.
int EventDispatcherEx::PurgeRemoved(int type) {
  auto it = lists_.find(type);
  if (it == lists_.end()) return 1;
  auto& v = it->second;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref& r) { return (*r)->removed != 0; }), v.end());
  return v.empty() ? 1 : 0;
}

void EventDispatcherEx::Clear() { lists_.clear(); }

int EventDispatcherEx::EntryCount(int type) const {
  auto it = lists_.find(type);
  return it == lists_.end() ? 0 : static_cast<int>(it->second.size());
}

// ---------------------------------------------------------------------------
// Events

Event::Event(Object* target, int t, bool b, bool c)
    : bubbles(b ? 1 : 0), cancelable(c ? 1 : 0), targetId(target ? target->id : -1), type(t) {}

void Event::SetTarget(Object* obj) { targetId = obj ? obj->id : -1; }
void Event::SetCurrentTarget(Object* obj) { currentTargetId = obj ? obj->id : -1; }
Object* Event::GetTarget() const { return ObjectRegistry::GetInstance()->Find(targetId); }

MouseEvent::MouseEvent(Object* target, int t, bool b, bool c) : Event(target, t, b, c) { eventClass = kClassMouse; }

TimerEvent::TimerEvent(Object* target, int t, bool b, bool c) : Event(target, t, b, c) { eventClass = kClassTimer; }

// ---------------------------------------------------------------------------
// Registry and objects

ObjectRegistry* ObjectRegistry::GetInstance() {
  static ObjectRegistry* registry = new ObjectRegistry();
  return registry;
}

int ObjectRegistry::Register(Object* obj) {
  if (!obj) return 0;
  objects_.emplace(obj->id, obj);
  return 1;
}

int ObjectRegistry::Unregister(int id) { return objects_.erase(id) ? 1 : 0; }

Object* ObjectRegistry::Find(int id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

int ObjectRegistry::DeleteObject(int id) {
  Object* obj = Find(id);
  if (!obj) return 0;
  // The destructor takes the object out of the type index and the registry.
  delete obj;
  return 1;
}

void ObjectRegistry::FlushPendingDeletes() {
  std::vector<int> ids;
  // Swapped out first, since a destructor may queue further ids: those wait for the next call. An
  // id queued twice is not found the second time.
  ids.swap(pending_);
  for (int id : ids) DeleteObject(id);
}

namespace {
int32_t NextObjectId() {
  static uint32_t counter = 0;
  // Keeps 0 from being handed out: after 0xFFFFFFFF the next id is 1.
  if (counter == 0xFFFFFFFFu) counter = 0;
  return static_cast<int32_t>(++counter);
}
}  // namespace

Object::Object() : id(NextObjectId()), registry(ObjectRegistry::GetInstance()) { registry->Register(this); }

Object::~Object() {
  // RemoveObject finds the index entries by looking their ids up in the registry, so it must run
  // before Unregister.
  EventQueue::GetInstance()->RemoveObject(this);
  if (registry->Find(id) == this) registry->Unregister(id);
}

void Object::AddEventListener(int type, EventListener* listener) {
  if (!listener) return;
  listeners.AddListener(type, listener);
  EventQueue::GetInstance()->IndexListener(this, type);
}

int Object::HasEventListener(int type) { return listeners.HasListener(type); }

void Object::RemoveEventListener(int type, EventListener* listener) { listeners.RemoveListener(type, listener); }

int Object::WillTrigger(Event* event) { return event && listeners.HasListener(event->type) ? 1 : 0; }

int Object::DispatchEvent(Event* event) {
  listeners.Dispatch(event);
  return 1;
}

int Object::AcceptsEvent(Event*) { return 0; }

ObjectHandle::ObjectHandle(Object* obj) : object(obj), id(obj ? obj->id : -1) {}

int ObjectHandle::DestroyObject() {
  if (id == -1 || ObjectRegistry::GetInstance()->Find(id) != object) return 0;
  Object* obj = object;
  // Blanked before the delete, so a second call, even one made from the destructor, returns 0.
  object = nullptr;
  id = -1;
  delete obj;
  return 1;
}

// ---------------------------------------------------------------------------
// The global queue

EventQueue* EventQueue::GetInstance() {
  static EventQueue queue;
  return &queue;
}

EventQueue::~EventQueue() { Clear(); }

// On 1 the queue owns the event, and DispatchAll or Clear deletes it. Delivery does not reset
// `queued`, so posting a queued event again from its own listener gives 0.
int EventQueue::Post(Event* event) {
  if (!event || event->queued) return 0;
  if (std::find(pending_.begin(), pending_.end(), event) != pending_.end()) return 0;
  event->queued = 1;
  pending_.push_back(event);
  return 1;
}

// Needs an event made with new and deletes it after delivery, so the caller must not touch it
// again. One that is already queued is left to the queue.
void EventQueue::SendNow(Event* event) {
  if (!event || event->queued) return;
  Dispatch(event);
  delete event;
}

void EventQueue::Dispatch(Event* event) {
  Object* target = ObjectRegistry::GetInstance()->Find(event->targetId);
  if (target && target->id == event->targetId) Propagate(target, event);
}

// Off the stage, just the target is served. With stage > A > B and B the target, a non-bubbling
// event visits stage, A, B and a bubbling one B, A, stage. stopPropagation ends the ancestor walk
// but does not keep the event from the target. Ancestors are kept as ids, so one deleted on the
// way is skipped.
void EventQueue::Propagate(Object* target, Event* event) {
  ObjectRegistry* reg = ObjectRegistry::GetInstance();
  const int targetId = target->id;
  if (!target->stage) {
    event->phase = kPhaseTarget;
    event->SetCurrentTarget(target);
    target->DispatchEvent(event);
    return;
  }
  // Root first, parent last.
  std::vector<int> ancestors;
  if (target->kind >= 1) {
    for (DisplayObject* p = static_cast<DisplayObject*>(target)->parent; p; p = p->parent)
      ancestors.insert(ancestors.begin(), p->id);
  }
  auto visit = [&](int id) {
    Object* obj = reg->Find(id);
    event->SetCurrentTarget(obj);
    if (obj && obj->AcceptsEvent(event) == 1) obj->DispatchEvent(event);
  };
  if (!event->bubbles) {
    event->phase = kPhaseCapture;
    for (size_t i = 0; i < ancestors.size() && !event->stopPropagation; ++i) visit(ancestors[i]);
  }
  // A capture listener may have deleted the target: look it up again.
  if (Object* t = reg->Find(targetId)) {
    event->phase = kPhaseTarget;
    event->SetCurrentTarget(t);
    t->DispatchEvent(event);
  }
  if (event->bubbles) {
    event->phase = kPhaseBubble;
    for (size_t i = ancestors.size(); i-- > 0 && !event->stopPropagation;) visit(ancestors[i]);
  }
}

// With A and B queued, an event posted by B waits, as B was the last one taken. Posted by A
// instead, it joins behind B and still runs in this call.
void EventQueue::DispatchAll() {
  while (!pending_.empty()) {
    Event* event = pending_.front();
    pending_.pop_front();
    // Events posted while the last one is dispatched wait for the next call.
    const bool wasLast = pending_.empty();
    Dispatch(event);
    delete event;
    if (wasLast) break;
  }
  // The counter climbs to 61 over 61 calls, so every 62nd call compacts, after its own dispatches
  // have finished.
  if (compactCounter_ >= 61) {
    compactCounter_ = 0;
    CompactTypeIndex();
  } else {
    ++compactCounter_;
  }
}

void EventQueue::Clear() {
  while (!pending_.empty()) {
    delete pending_.front();
    pending_.pop_front();
  }
}

void EventQueue::IndexListener(Object* obj, int type) {
  if (!obj) return;
  index_[type].insert({obj->GetListenOrder(), obj->id});
}

void EventQueue::RemoveObject(Object* obj) {
  if (!obj || index_.empty()) return;
  obj->listeners.Clear();
  ObjectRegistry* reg = ObjectRegistry::GetInstance();
  for (auto& [type, entries] : index_) {
    for (auto it = entries.begin(); it != entries.end();) {
      // Matched by id rather than by the full key: in ~Object the virtual GetListenOrder resolves
      // to the base version and may not give the order used for indexing.
      if (reg->Find(it->second) == obj)
        it = entries.erase(it);
      else
        ++it;
    }
  }
}

// An entry goes when its object has no unmarked listener of the type left; AddEventListener
// indexes the object again.
void EventQueue::CompactTypeIndex() {
  ObjectRegistry* reg = ObjectRegistry::GetInstance();
  for (auto& [type, entries] : index_) {
    for (auto it = entries.begin(); it != entries.end();) {
      Object* obj = reg->Find(it->second);
      if (obj && obj->listeners.PurgeRemoved(type) == 1)
        it = entries.erase(it);
      else
        ++it;
    }
  }
}

// Marked listeners count until compaction, so true can still mean that no one will be called.
bool EventQueue::HasListenersFor(int type) const { return IndexedCount(type) > 0; }

size_t EventQueue::IndexedCount(int type) const {
  auto it = index_.find(type);
  return it == index_.end() ? 0 : it->second.size();
}

// ---------------------------------------------------------------------------
// Timers

Timer::Timer(uint32_t intervalMs, int repeat, int target, int type)
    : targetId(target), repeatCount(repeat), eventType(type), interval(intervalMs) {
  TimerList::GetInstance()->Add(this);
}

Timer::~Timer() { TimerList::GetInstance()->Remove(this); }

void Timer::Start(uint32_t delayMs) {
  running = 1;
  paused = 0;
  ticksDone = 0;
  lastTick = GetTimeMs();
  delay = delayMs;
  delayStart = delayMs ? lastTick : 0;
}

void Timer::Stop() {
  running = 0;
  ticksDone = 0;
}

void Timer::PostTimerEvent(int type) {
  Object* target = registry->Find(targetId);
  auto* e = new TimerEvent(target ? target : this, type, false, false);
  // Without a live target the event falls back to the timer itself. Types 24 and 99 undo that
  // fallback, so they then have no target and reach no one.
  if (type == 24 || type == 99) e->SetTarget(target);
  if (target) e->relatedId = target->id;
  EventQueue::GetInstance()->Post(e);
}

void Timer::Tick() {
  if (!running || paused) return;
  // Times are unsigned, so the interval check survives a wrap: lastTick 0xFFFFFFF0 and now 0x10
  // give 32 ms.
  const uint32_t now = GetTimeMs();
  bool delayEnded = false;
  if (delay != 0) {
    // A pending delay holds the interval ticks back until it has passed;
    // the interval then counts from this tick.
    if (lb::ElapsedMs(delayStart, now) < delay) return;
    // The first event comes as soon as the delay ends, with no interval on top: delay 500 and
    // interval 100 give ticks at 500 and 600.
    delay = 0;
    delayStart = 0;
    delayEnded = true;
  } else if (now - lastTick < interval) {
    return;
  }
  PostTimerEvent(eventType ? eventType : kEventTimer);
  if (repeatCount != 0) {
    if (++ticksDone >= repeatCount) {
      PostTimerEvent(kEventTimerComplete);
      running = 0;
      ticksDone = 0;
    }
    // A counted timer steps by the interval, so lateness does not add up: interval 100, lastTick
    // 1000 and now 1130 give 1100, and the next tick is due at 1200. An endless one (repeatCount
    // 0) counts from now, so its next is due at 1230.
    lastTick = delayEnded ? now : lastTick + interval;
  } else {
    lastTick = now;
  }
}

TimerList* TimerList::GetInstance() {
  static TimerList* list = new TimerList();
  return list;
}

void TimerList::Add(Timer* timer) {
  if (timer && std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TimerList::Remove(Timer* timer) {
  auto it = std::find(timers_.begin(), timers_.end(), timer);
  // Erasing during the walk would shift later timers down one index and TickAll would miss one; a
  // null slot keeps the places.
  if (it != timers_.end()) *it = nullptr;  // compacted after the tick walk
  if (!ticking_) timers_.erase(std::remove(timers_.begin(), timers_.end(), nullptr), timers_.end());
}

void TimerList::TickAll() {
  ticking_ = true;
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i]) timers_[i]->Tick();
  ticking_ = false;
  timers_.erase(std::remove(timers_.begin(), timers_.end(), nullptr), timers_.end());
}

}  // namespace Flash
