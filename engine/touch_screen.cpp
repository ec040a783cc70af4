/*
 * Turns raw touches into slot records and passes each one along two paths: to the listeners inside
 * the call, and through a pending list that DispatchPending later empties into the touch processor
 * and the mouse-move queue. The stamped entry points wrap the plain HandleTouch and raise a flag
 * around it, so a time or moment can be read only while that input is handled. Press, move and
 * lift all change the slot first, then record the input, then tell the listeners, who therefore
 * see the new state. UpdateHoverTarget uses the point DispatchPending leaves behind, so it runs
 * after it.
 */
#include "engine/touch_screen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/flash_display.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/touch_phase.h"

TouchScreen* gTouchScreen = nullptr;

TouchScreen::TouchScreen() {
  pending_.reserve(64);
  if (!gTouchScreen) gTouchScreen = this;
}

TouchScreen::~TouchScreen() {
  ClearTouches();
  if (gTouchScreen == this) gTouchScreen = nullptr;
}

TouchScreen::Slot* TouchScreen::SlotAt(int slot) { return slot >= 0 && slot < kSlots ? &slots_[slot] : nullptr; }

// Free slots are skipped whatever id they hold. Id -1 finds the first active slot of a made-up
// touch.
int TouchScreen::ActiveSlotOf(int touchId) const {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].active && slots_[i].touchId == touchId) return i;
  return -1;
}

namespace {
// The rectangle is left, top, right, bottom with all edges inside: {0, 0, 10, 10} holds the point
// (10, 10).
bool InRect(const short p[2], const float r[4]) { return p[0] >= r[0] && p[0] <= r[2] && p[1] >= r[1] && p[1] <= r[3]; }
}  // namespace

int TouchScreen::IsTouchInRect(const float rect[4]) { return FindTouchInRect(rect) >= 0 ? 1 : 0; }

// Tests where the finger went down, so one that has slid out of the rectangle still counts and one
// that slid in does not.
int TouchScreen::FindTouchStartedInRect(const float rect[4]) {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].active && InRect(slots_[i].start, rect)) return i;
  return -1;
}

int TouchScreen::FindTouchInRect(const float rect[4]) {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].active && InRect(slots_[i].current, rect)) return i;
  return -1;
}

// The point getters return a pointer into the slot, not a copy: the next input in that slot
// changes what it shows. A free slot still gives the points of its last touch.
const short* TouchScreen::GetCurrentPoint(int slot) {
  Slot* s = SlotAt(slot);
  return s ? s->current : nullptr;
}
const short* TouchScreen::GetPreviousPoint(int slot) {
  Slot* s = SlotAt(slot);
  return s ? s->previous : nullptr;
}
const short* TouchScreen::GetMarkPoint(int slot) {
  Slot* s = SlotAt(slot);
  return s ? s->mark : nullptr;
}
const short* TouchScreen::GetStartPoint(int slot) {
  Slot* s = SlotAt(slot);
  return s ? s->start : nullptr;
}

void TouchScreen::SetMarkPoint(int slot, const short point[2]) {
  if (Slot* s = SlotAt(slot); s && point) {
    s->mark[0] = point[0];
    s->mark[1] = point[1];
  }
}

TouchPoint TouchScreen::GetMoveDelta(int slot) {
  Slot* s = SlotAt(slot);
  if (!s || !s->active || (s->current[0] == s->start[0] && s->current[1] == s->start[1])) return {};
  // The step since the input before, not the way from the start: start x 100, previous 130 and
  // current 142 give 12.
  return {static_cast<short>(s->current[0] - s->previous[0]), static_cast<short>(s->current[1] - s->previous[1])};
}

int TouchScreen::GetSwipeDirection(int slot) {
  Slot* s = SlotAt(slot);
  return s && s->active ? s->swipe : kSwipeNone;
}

void TouchScreen::GetActiveSlots(std::vector<int>& out) {
  out.clear();
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].active) out.push_back(i);
}

int TouchScreen::GetTouchTime(int slot) {
  Slot* s = SlotAt(slot);
  return s && s->active ? s->time : 0;
}

int TouchScreen::WasSlotUsed(int slot) {
  Slot* s = SlotAt(slot);
  if (!s) return 0;
  if (s->active) return 1;
  // Only records written so far count: the ring starts zeroed, and a zero
  // record would otherwise name slot 0.
  for (int i = 0; i < historyFilled_; ++i)
    if (history_[i].slot == slot) return 1;
  return 0;
}

int TouchScreen::HandleTouch(int x, int y, int phase, int touchId) {
  // A swallowed input changes no slot and reaches no listener, yet returns 1 so the caller takes
  // it as handled.
  if (inputBlocked_ && inputBlocked_()) return 1;
  const short p[2] = {static_cast<short>(x), static_cast<short>(y)};
  switch (phase) {
    case lb::kPhaseBegan: TouchBegan(p, touchId); return 1;
    case lb::kPhaseMoved: TouchMoved(p, touchId); return 1;
    case lb::kPhaseEnded: TouchEnded(p, touchId); return 1;
    default: return 0;
  }
}

bool TouchScreen::AcceptStamp(int phase, int touchId, uint32_t atMs) {
  // The judges take a refused stamp's input at their frame's clock: the
  // input itself still counts once, as any other.
  if (lb::TimeAfter(atMs, GetTimeMs())) {
    LB_LOG("touch screen: touch %d stamped %u ms ahead of the clock; judged at the frame's clock", touchId,
           atMs - GetTimeMs());
    return false;
  }
  const int slot = ActiveSlotOf(touchId);
  // Such a press first lifts the held touch, and with the stamp in force the listeners would hear
  // that lift at the time of the new press.
  if (phase == lb::kPhaseBegan && touchId != -1 && slot >= 0) {
    LB_LOG("touch screen: a second touch-down of touch %d; judged at the frame's clock", touchId);
    return false;
  }
  // Equal stamps pass: after an input at 5000, one at 5000 is accepted and one at 4999 is refused.
  if (phase != lb::kPhaseBegan && slot >= 0 && slotStamped_[slot] && lb::TimeAfter(slotStampMs_[slot], atMs)) {
    LB_LOG("touch screen: touch %d stamped %u ms before its input ahead; judged at the frame's clock", touchId,
           slotStampMs_[slot] - atMs);
    return false;
  }
  return true;
}

namespace {

// What an input carries (its time, its moment, that it is a listener
// touch) holds for that input only, however the listeners return.
class ForThisInput {
 public:
  explicit ForThisInput(bool& flag) : flag_(flag) { flag_ = true; }
  template <class T>
  ForThisInput(bool& flag, T& value, T v) : flag_(flag) {
    flag_ = true;
    value = v;
  }
  // Only the flag is reset. The value keeps its old content, so readers must test the flag first,
  // as InputTime and InputMoment do.
  ~ForThisInput() { flag_ = false; }
  ForThisInput(const ForThisInput&) = delete;
  ForThisInput& operator=(const ForThisInput&) = delete;

 private:
  bool& flag_;
};

}  // namespace

int TouchScreen::HandleTouch(int x, int y, int phase, int touchId, uint32_t atMs) {
  // Must come before AcceptStamp, which refuses any second touch-down of a held id; the repeat
  // would then go on without a stamp and lift the finger.
  if (IsRepeatedPress(phase, touchId, true, atMs)) return 1;
  if (!AcceptStamp(phase, touchId, atMs)) return HandleTouch(x, y, phase, touchId);
  const ForThisInput stamp(stamped_, stampMs_, atMs);
  const int handled = HandleTouch(x, y, phase, touchId);
  // Stored after the handling because TouchBegan clears the slot's stamp. After a lift the id has
  // no active slot, so nothing is stored.
  if (const int slot = ActiveSlotOf(touchId); slot >= 0) {
    slotStamped_[slot] = true;
    slotStampMs_[slot] = atMs;
  }
  return handled;
}

int TouchScreen::HandleListenerTouch(int x, int y, int phase, int touchId, uint32_t atMs) {
  // The flag matters at touch-down, when TouchBegan copies it into the slot. Later moves and the
  // lift follow the slot's copy.
  const ForThisInput only(listenersOnly_);
  return HandleTouch(x, y, phase, touchId, atMs);
}

int TouchScreen::HandleTouchAtMoment(int x, int y, int phase, int touchId, int32_t moment) {
  if (IsRepeatedPress(phase, touchId, false, static_cast<uint32_t>(moment))) return 1;
  // Moments are not checked against the game's clock or for order, unlike the times that pass
  // through AcceptStamp.
  const ForThisInput stamp(momentStamped_, moment_, moment);
  const int handled = HandleTouch(x, y, phase, touchId);
  if (const int slot = ActiveSlotOf(touchId); slot >= 0) {
    slotMomentStamped_[slot] = true;
    slotMoment_[slot] = moment;
  }
  return handled;
}

bool TouchScreen::IsRepeatedPress(int phase, int touchId, bool stamped, uint32_t at) const {
  if (phase != lb::kPhaseBegan || touchId == -1) return false;
  const int slot = ActiveSlotOf(touchId);
  if (slot < 0) return false;
  // Compares with the finger's last input, not its press: pressed at 5000 and moved at 5016, a new
  // press at 5000 is no repeat.
  const bool same = stamped ? slotStamped_[slot] && slotStampMs_[slot] == at
                            : slotMomentStamped_[slot] && slotMoment_[slot] == static_cast<int32_t>(at);
  if (same) LB_LOG("touch screen: touch %d pressed twice at one moment; the second press ignored", touchId);
  return same;
}

bool TouchScreen::InputMoment(int32_t* moment) const {
  if (!momentStamped_) return false;
  if (moment) *moment = moment_;
  return true;
}

bool TouchScreen::InputTime(uint32_t* atMs) const {
  if (!stamped_) return false;
  if (atMs) *atMs = stampMs_;
  return true;
}

void TouchScreen::Record(int kind, const short point[2], int slot) {
  Input in;
  in.kind = kind;
  in.x = point[0];
  in.y = point[1];
  in.slot = slot;
  // A listener touch stays out of the pending list but still enters the ring, so WasSlotUsed knows
  // of it. The slot's listenersOnly must be set before this call.
  if (!slots_[slot].listenersOnly) pending_.push_back(in);
  history_[historyIndex_] = in;
  // The index runs 0 to 31 and wraps, overwriting the oldest record, while the filled count stops
  // at 32.
  historyIndex_ = (historyIndex_ + 1) % kHistory;
  historyFilled_ = std::min(historyFilled_ + 1, kHistory);
}

void TouchScreen::TouchBegan(const short point[2], int touchId) {
  // One id is one finger: a second touch-down of an id still down ends the
  // first, so no two records of one finger are ever judged.
  if (touchId != -1) {
    if (const int held = ActiveSlotOf(touchId); held >= 0) {
      // The old touch is lifted where it was last seen, not at the new press, so its lift shows no
      // movement the finger did not make.
      const short at[2] = {slots_[held].current[0], slots_[held].current[1]};
      End(held, at);
    }
  }
  int slot = -1;
  for (int i = 0; i < kSlots && slot < 0; ++i)
    if (!slots_[i].active) slot = i;
  if (slot < 0) return;  // a seventh touch
  Slot& s = slots_[slot];
  if (touchId != -1) s.touchId = touchId;
  s.active = 1;
  s.listenersOnly = listenersOnly_ ? 1 : 0;
  // The stamps belong to the finger that held the slot before; left in place, they would be
  // compared with this finger's inputs.
  slotStamped_[slot] = false;
  slotMomentStamped_[slot] = false;
  for (short* p : {s.start, s.previous, s.mark, s.current}) {
    p[0] = point[0];
    p[1] = point[1];
  }
  s.swipe = kSwipeNone;
  s.time = time_;
  s.phase = kSlotBegan;
  Record(kPress, point, slot);
  // A listener must not call AddListener from inside these calls: growing the vector would
  // invalidate the loop.
  for (ITouchEventHandler* l : listeners_) l->OnTouchBegan(slot, point);
}

void TouchScreen::TouchMoved(const short point[2], int touchId) {
  const int slot = ActiveSlotOf(touchId);
  if (slot < 0) return;
  Slot& s = slots_[slot];
  s.previous[0] = s.current[0];
  s.previous[1] = s.current[1];
  s.current[0] = point[0];
  s.current[1] = point[1];
  s.time = time_;
  s.phase = kSlotMoved;
  // Measured from the start point. From (100, 200), a move to (112, 204) is a swipe right, while
  // (111, 204) or (112, 205) is none yet. Once found, the direction stays until the lift.
  const int dx = point[0] - s.start[0], dy = point[1] - s.start[1];
  if (s.swipe == kSwipeNone && std::abs(dx) > 11 && std::abs(dy) <= 4)
    s.swipe = point[0] > s.start[0] ? kSwipeRight : kSwipeLeft;
  Record(kMove, point, slot);
  for (ITouchEventHandler* l : listeners_) l->OnTouchMoved(slot, point);
}

void TouchScreen::End(int slot, const short point[2]) {
  Slot& s = slots_[slot];
  // Cleared before the listeners are told, so during OnTouchEnded the slot already counts as free,
  // though its points can still be read.
  s.active = 0;
  // The slot is free for anyone, whoever held it: a touch made up with id
  // -1 keeps the id field as it finds it, and an id left behind here would
  // never be found again to end that touch.
  s.touchId = -1;
  s.previous[0] = s.current[0];
  s.previous[1] = s.current[1];
  s.current[0] = point[0];
  s.current[1] = point[1];
  s.swipe = kSwipeNone;
  s.time = time_;
  s.phase = kSlotEnded;
  s.released = 1;
  Record(kRelease, point, slot);
  for (ITouchEventHandler* l : listeners_) l->OnTouchEnded(slot, point);
}

void TouchScreen::TouchEnded(const short point[2], int touchId) {
  const int slot = ActiveSlotOf(touchId);
  if (slot < 0) {
    LB_LOG("touch screen: touch %d lifted without being down: ignored", touchId);
    return;
  }
  End(slot, point);
}

void TouchScreen::EndTouchAt(const short point[2], int slot) {
  Slot* s = SlotAt(slot);
  if (s && s->active) End(slot, point);
}

void TouchScreen::ClearTouchFlag(int slot) {
  Slot* s = SlotAt(slot);
  if (s && s->active) s->released = 0;
}

int TouchScreen::HasActiveTouch() {
  for (const Slot& s : slots_)
    if (s.active) return 1;
  return 0;
}

// Silent, unlike ReleaseAll: the slots are freed without a lift being recorded or any listener
// told.
void TouchScreen::ClearTouches() {
  for (Slot& s : slots_) {
    s.active = 0;
    s.touchId = -1;
  }
  pending_.clear();
}

void TouchScreen::ReleaseAll() {
  int lifted = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!slots_[i].active) continue;
    const short at[2] = {slots_[i].current[0], slots_[i].current[1]};
    End(i, at);
    ++lifted;
  }
  // Said only when a finger was down: a stage that went from under a held
  // touch is what a missed later press is traced back to.
  if (lifted > 0) LB_LOG("touch screen: %d touches still down lifted", lifted);
  // Has to follow the loop, since each End has just added a lift to this list. The processor gets
  // CancelTouches in place of those lifts.
  pending_.clear();
  pressed_ = 0;
  if (processor_) processor_->CancelTouches();
}

void TouchScreen::AddListener(ITouchEventHandler* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void TouchScreen::DispatchPending() {
  // In order, also what arrives while they are handed out; the list keeps
  // its room.
  for (size_t next = 0; next < pending_.size(); ++next) {
    // A copy, because a handler may cause new inputs, and the growing list can move its storage.
    // If a handler empties the list through ReleaseAll, the size check ends the loop.
    const Input in = pending_[next];
    switch (in.kind) {
      case kPress:
        // The object under the new press is not known until UpdateHoverTarget runs, so a move
        // later in this same list looks up id -1.
        pressedTargetId_ = -1;
        lastPoint_[0] = hitPoint_[0] = in.x;
        lastPoint_[1] = hitPoint_[1] = in.y;
        pressed_ = 1;
        if (processor_) processor_->TouchBegan(in.slot, in.x, in.y, in.x, in.y);
        break;
      case kMove: {
        if (in.x == lastPoint_[0] && in.y == lastPoint_[1]) break;
        // A finger dragging a list moves every frame: a move no one
        // listens to is not made.
        Flash::EventQueue* queue = Flash::EventQueue::GetInstance();
        if (queue->HasListenersFor(Flash::kEventMouseMove)) {
          Flash::Object* target = Flash::ObjectRegistry::GetInstance()->Find(pressedTargetId_);
          auto* e = new Flash::MouseEvent(target, Flash::kEventMouseMove, true, false);
          e->localX = e->stageX = in.x;
          e->localY = e->stageY = in.y;
          e->prevX = lastPoint_[0];
          e->prevY = lastPoint_[1];
          queue->Post(e);
        }
        // Updated only after the event is filled, which needs the old point for prevX and prevY.
        lastPoint_[0] = hitPoint_[0] = in.x;
        lastPoint_[1] = hitPoint_[1] = in.y;
        if (processor_) processor_->TouchMoved(in.slot, in.x, in.y, in.x, in.y);
        break;
      }
      case kRelease:
        if (processor_) processor_->TouchEnded(in.slot, in.x, in.y, in.x, in.y);
        break;
    }
  }
  pending_.clear();
}

void TouchScreen::UpdateHoverTarget() {
  if (!pressed_) {
    pressedTargetId_ = -1;
    return;
  }
  Flash::DisplayObject* hit = Flash::Stage::GetInstance()->HitTest(hitPoint_[0], hitPoint_[1]);
  // The id is kept instead of the pointer, and the next move looks it up in the registry again, so
  // no pointer is held between frames.
  pressedTargetId_ = hit ? hit->id : -1;
}
