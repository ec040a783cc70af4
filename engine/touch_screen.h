// The one object through which touches enter the game.
//
// Touches in the 960 x 640 design space fill six slots; the raw-touch
// listeners (the play stages) hear each at once, inside the platform
// callback, so judging is not delayed a frame. Every input also goes to a
// pending list that the frame loop hands, once per frame, to the UI
// toolkit's touch processor and (moves only) to the display list, and to a
// ring of the last 32 inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/touch_event_handler.h"

// Where the per-frame inputs go: the UI toolkit's touch processor
// implements it (the engine cannot call up into the toolkit).
class ITouchProcessor {
 public:
  virtual ~ITouchProcessor() = default;
  virtual void TouchBegan(int slot, int x, int y, int x2, int y2) = 0;
  virtual void TouchMoved(int slot, int x, int y, int x2, int y2) = 0;
  virtual void TouchEnded(int slot, int x, int y, int x2, int y2) = 0;
  // The screen under the touch is going: forget the touch in hand without
  // acting on it (no touch-up reaches what comes next).
  virtual void CancelTouches() {}
};

struct TouchPoint {
  short x = 0, y = 0;
};

class TouchScreen {
 public:
  static constexpr int kSlots = 6;
  static constexpr int kHistory = 32;
  // A slot's record of its last change (not the entry's phase codes, which
  // are lb::TouchPhase).
  enum SlotPhase : int { kSlotBegan = 0, kSlotMoved = 1, kSlotEnded = 2 };
  enum InputKind : int { kPress = 0, kMove = 1, kRelease = 2 };
  enum Swipe : int { kSwipeNone = 0, kSwipeLeft = 1, kSwipeRight = 2 };

  struct Slot {
    int32_t touchId = -1;
    uint8_t active = 0;
    short start[2] = {0, 0};
    short previous[2] = {0, 0};
    short mark[2] = {0, 0};
    short current[2] = {0, 0};
    int32_t swipe = kSwipeNone;
    int32_t time = 0;
    int32_t phase = kSlotBegan;
    uint8_t released = 1;
    uint8_t listenersOnly = 0;  // a key's finger: the UI never hears it
  };
  struct Input {
    int32_t kind = 0;
    short x = 0, y = 0;
    int32_t slot = 0;
    int32_t extra[3] = {0, 0, 0};
  };

  // The first touch screen made becomes gTouchScreen until destroyed.
  TouchScreen();
  virtual ~TouchScreen();
  TouchScreen(const TouchScreen&) = delete;
  TouchScreen& operator=(const TouchScreen&) = delete;

  virtual TouchPoint GetPoint() { return {}; }
  virtual int GetPointInto(short point[2]) {
    point[0] = point[1] = 0;
    return 0;
  }
  virtual int IsTouchInRect(const float rect[4]);
  virtual int FindTouchStartedInRect(const float rect[4]);
  virtual int FindTouchInRect(const float rect[4]);
  virtual const short* GetCurrentPoint(int slot);
  virtual const short* GetPreviousPoint(int slot);
  virtual const short* GetMarkPoint(int slot);
  virtual void SetMarkPoint(int slot, const short point[2]);
  virtual const short* GetStartPoint(int slot);
  virtual TouchPoint GetMoveDelta(int slot);
  virtual int GetSwipeDirection(int slot);
  virtual void GetActiveSlots(std::vector<int>& slots);
  virtual int GetTouchTime(int slot);
  virtual int WasSlotUsed(int slot);

  // From the GL view, with an lb::TouchPhase (cancelled maps to ended).
  // 1 when handled or swallowed, 0 for any other phase. With `atMs`, when
  // the touch happened on the game's clock: the listeners can ask for it
  // while they hear the touch (InputTime).
  int HandleTouch(int x, int y, int phase, int touchId);
  int HandleTouch(int x, int y, int phase, int touchId, uint32_t atMs);
  // A stamp is refused (the input goes on without one, with a log line)
  // when it lies ahead of the game's clock, before the stamp of the same
  // finger's input ahead of it, or on a touch-down of an id already down;
  // a second touch-down of an id ends the first touch, unless it carries
  // the stamp (or moment) of that finger's last input: the same press
  // twice, ignored with a log line. A lift of an id not down is ignored,
  // logged.
  // While the listeners hear an input that came with its time: that time.
  // False for inputs without one (and outside the listeners' calls).
  bool InputTime(uint32_t* atMs) const;
  // A touch of a player of the game's own (the development autoplay), which
  // acts on the song's time: stamped with the play clock's moment it stands
  // for, not with a time. A clock that follows the music moves unevenly
  // against the game's clock, so a time could not say that moment exactly;
  // the listeners ask for the moment while they hear the input.
  int HandleTouchAtMoment(int x, int y, int phase, int touchId, int32_t moment);
  // While the listeners hear such an input: its moment.
  bool InputMoment(int32_t* moment) const;
  // A touch for the raw-touch listeners alone (a lane key's finger): it
  // takes a slot and is judged as any other, but never reaches the touch
  // processor, so it presses no button that lies where the lane is.
  int HandleListenerTouch(int x, int y, int phase, int touchId, uint32_t atMs);
  void TouchBegan(const short point[2], int touchId);
  void TouchMoved(const short point[2], int touchId);
  void TouchEnded(const short point[2], int touchId);
  void EndTouchAt(const short point[2], int slot);
  void ClearTouchFlag(int slot);
  int HasActiveTouch();
  void ClearTouches();
  // A stage change or a popup over the play: every finger down is lifted
  // for the listeners (the stage that is going hears each touch-up), the
  // inputs not yet handed out are dropped and the touch processor lets go
  // of its touch, so the next screen's buttons answer the next touch.
  void ReleaseAll();
  void AddListener(ITouchEventHandler* listener);
  void SetTime(int ms) { time_ = ms; }

  // Once per frame: pending inputs to the touch processor and the display
  // list; after the hit list is rebuilt, the object under the last point.
  void DispatchPending();
  void UpdateHoverTarget();

  // Wiring done at start-up by the layers above.
  void SetTouchProcessor(ITouchProcessor* processor) { processor_ = processor; }
  // Answers true while touches must be swallowed: the current stage is a
  // play stage (2 or 33) and the game's input-block flag is set.
  void SetInputBlockCheck(std::function<bool()> check) { inputBlocked_ = std::move(check); }

  const Slot& GetSlot(int slot) const { return slots_[slot]; }
  const Input& HistoryAt(int index) const { return history_[index]; }
  int HistoryIndex() const { return historyIndex_; }
  size_t PendingCount() const { return pending_.size(); }
  int PressedTargetId() const { return pressedTargetId_; }
  // The point of the last press or move handed out by DispatchPending
  // ((0, 0) before the first); dragged stage sprites follow it.
  TouchPoint GetLastDispatchedPoint() const { return {lastPoint_[0], lastPoint_[1]}; }

 private:
  Slot* SlotAt(int slot);
  int ActiveSlotOf(int touchId) const;
  void Record(int kind, const short point[2], int slot);
  void End(int slot, const short point[2]);
  bool AcceptStamp(int phase, int touchId, uint32_t atMs);
  // A touch-down of a finger already down at the stamp (or moment) of its
  // last input.
  bool IsRepeatedPress(int phase, int touchId, bool stamped, uint32_t at) const;

  Slot slots_[kSlots];
  int32_t time_ = 0;
  Input history_[kHistory];
  int historyIndex_ = 0;
  int historyFilled_ = 0;
  std::vector<Input> pending_;
  std::vector<ITouchEventHandler*> listeners_;
  short lastPoint_[2] = {0, 0};
  short hitPoint_[2] = {0, 0};
  int32_t pressedTargetId_ = -1;
  uint8_t pressed_ = 0;
  ITouchProcessor* processor_ = nullptr;
  bool stamped_ = false;
  bool momentStamped_ = false;
  int32_t moment_ = 0;
  bool listenersOnly_ = false;  // the touch being handled is a listener touch
  uint32_t stampMs_ = 0;
  // Each finger's latest stamp: its inputs may not go back in time.
  bool slotStamped_[kSlots] = {};
  uint32_t slotStampMs_[kSlots] = {};
  bool slotMomentStamped_[kSlots] = {};
  int32_t slotMoment_[kSlots] = {};
  std::function<bool()> inputBlocked_;
};

// The game's touch screen, for the display list's dragging.
extern TouchScreen* gTouchScreen;
