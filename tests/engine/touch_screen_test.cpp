/*
 * Drives the touch screen with made-up fingers and checks both ways out. Listeners hear a touch at
 * once, while the touch processor and the display list get it only when the pending inputs are
 * dispatched. Between the two lie the slots, which hold each finger's points, swipe and time, and
 * a ring of recent inputs. The tests feed touches either by phase number or through the began,
 * moved and ended calls, then read the slots back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/flash_display.h"
#include "engine/touch_screen.h"
#include "fakes/recording_touch.h"

namespace {

using Calls = std::vector<std::string>;

TEST(TouchScreen, SlotsFillFreeAndRefuseASeventh) {
  TouchScreen ts;
  lbtest::RecordingTouchListener l;
  ts.AddListener(&l);
  ts.AddListener(&l);  // registered once
  // Phase 0 puts a finger down; ids 100 to 105 take slots 0 to 5 in order, so id 102 holds slot 2
  // below.
  for (int id = 100; id < 106; ++id) EXPECT_EQ(ts.HandleTouch(id, 1, 0, id), 1);
  EXPECT_EQ(l.calls.size(), 6u);
  ts.HandleTouch(7, 7, 0, 106);  // no slot: no input, no call
  EXPECT_EQ(l.calls.size(), 6u);
  EXPECT_EQ(ts.PendingCount(), 6u);

  // Clears the flag by hand first, so the 1 seen later can only come from the finger's end.
  ts.ClearTouchFlag(2);
  EXPECT_EQ(ts.GetSlot(2).released, 0);
  ts.HandleTouch(9, 9, 2, 102);  // frees slot 2
  std::vector<int> active;
  ts.GetActiveSlots(active);
  EXPECT_EQ(active, (std::vector<int>{0, 1, 3, 4, 5}));
  EXPECT_EQ(ts.GetSlot(2).released, 1);
  EXPECT_EQ(ts.GetTouchTime(2), 0);
  ts.HandleTouch(50, 60, 0, 200);  // the freed slot is taken again
  EXPECT_EQ(l.calls.back(), "began 2 (50,60)");
  ts.HandleTouch(1, 1, 4, 999);  // unknown id: ignored
  ts.HandleTouch(1, 1, 2, 999);
  // Six begins, the end of 102 and the begin of 200 make 8; the unknown id added nothing.
  EXPECT_EQ(l.calls.size(), 8u);
  // Finger 100 is still down, so these phases are turned away for what they are and not for an
  // unknown id.
  for (int phase : {1, 3}) EXPECT_EQ(ts.HandleTouch(1, 1, phase, 100), 0);
  EXPECT_EQ(l.calls.size(), 8u);

  ts.ClearTouches();
  EXPECT_EQ(ts.HasActiveTouch(), 0);
  EXPECT_EQ(ts.PendingCount(), 0u);
}

TEST(TouchScreen, SwipeThresholds) {
  struct Case {
    int dx, dy;
    int want;
  };
  // Each pair sits on a limit: 12 across with 4 down still counts, 5 down is too steep and 11
  // across is too short.
  const Case cases[] = {
      {12, 4, TouchScreen::kSwipeRight}, {12, -4, TouchScreen::kSwipeRight}, {-12, 0, TouchScreen::kSwipeLeft},
      {12, 5, TouchScreen::kSwipeNone},  {11, 0, TouchScreen::kSwipeNone},
  };
  for (const auto& c : cases) {
    TouchScreen ts;
    const short start[2] = {100, 100}, to[2] = {static_cast<short>(100 + c.dx), static_cast<short>(100 + c.dy)};
    ts.TouchBegan(start, 1);
    ts.TouchMoved(to, 1);
    EXPECT_EQ(ts.GetSwipeDirection(0), c.want) << c.dx << "," << c.dy;
  }
  // Once set, a later drift does not change it; the end clears it.
  TouchScreen ts;
  const short a[2] = {100, 100}, b[2] = {80, 100}, c[2] = {200, 150};
  ts.TouchBegan(a, 1);
  ts.TouchMoved(b, 1);
  // From the start this is 100 to the right, yet the direction stays left as set by the first move
  // of -20.
  ts.TouchMoved(c, 1);
  EXPECT_EQ(ts.GetSwipeDirection(0), TouchScreen::kSwipeLeft);
  ts.TouchEnded(c, 1);
  EXPECT_EQ(ts.GetSwipeDirection(0), TouchScreen::kSwipeNone);
}

TEST(TouchScreen, PointsDeltasAndRects) {
  TouchScreen ts;
  ts.SetTime(500);
  const short a[2] = {10, 10}, b[2] = {30, 15}, back[2] = {10, 10};
  ts.TouchBegan(a, 7);
  ts.TouchMoved(b, 7);
  EXPECT_EQ(ts.GetMoveDelta(0).x, 20);
  EXPECT_EQ(ts.GetMoveDelta(0).y, 5);
  // The delta is taken from the start point, so it is 0 here; measured from the previous point it
  // would be -20.
  ts.TouchMoved(back, 7);
  EXPECT_EQ(ts.GetMoveDelta(0).x, 0) << "back at the start point";
  EXPECT_EQ(ts.GetTouchTime(0), 500);
  EXPECT_EQ(ts.GetCurrentPoint(-1), nullptr);
  EXPECT_EQ(ts.GetStartPoint(0)[0], 10);
  // The finger is at (10,10), the very corner of the first rectangle; the second begins one unit
  // further right.
  const float hit[4] = {10, 10, 20, 20}, miss[4] = {11, 10, 20, 20};
  EXPECT_EQ(ts.IsTouchInRect(hit), 1);  // edges included
  EXPECT_EQ(ts.FindTouchInRect(miss), -1);
  const short mark[2] = {3, 4};
  ts.SetMarkPoint(0, mark);
  // A negative slot is ignored, and slot 0 keeps its mark.
  ts.SetMarkPoint(-1, mark);
  EXPECT_EQ(ts.GetMarkPoint(0)[1], 4);
}

TEST(TouchScreen, RingOfTheLast32Wraps) {
  TouchScreen ts;
  EXPECT_EQ(ts.WasSlotUsed(0), 0) << "an untouched screen used no slot";
  const short p[2] = {1, 2};
  ts.TouchBegan(p, 1);  // slot 0
  ts.TouchBegan(p, 2);  // slot 1
  ts.TouchEnded(p, 2);
  EXPECT_EQ(ts.WasSlotUsed(1), 1);
  // Three inputs came before, so the last three moves wrap onto records 0 to 2. Records 1 and 2
  // were slot 1's begin and end, which is why that slot no longer counts as used.
  for (int i = 0; i < 32; ++i) ts.TouchMoved(p, 1);  // 35 inputs in all
  EXPECT_EQ(ts.HistoryIndex(), 35 % 32);
  EXPECT_EQ(ts.HistoryAt(0).kind, TouchScreen::kMove) << "the first record was overwritten";
  EXPECT_EQ(ts.WasSlotUsed(1), 0) << "slot 1's inputs fell out of the ring";
  EXPECT_EQ(ts.WasSlotUsed(0), 1);
  EXPECT_EQ(ts.WasSlotUsed(-1), 0);
}

TEST(TouchScreen, BlockedPlayStageSwallowsTouches) {
  TouchScreen ts;
  bool blocked = true;
  ts.SetInputBlockCheck([&] { return blocked; });
  // A swallowed touch still returns 1, so the result does not tell whether a slot was taken.
  EXPECT_EQ(ts.HandleTouch(1, 1, 0, 1), 1);
  EXPECT_EQ(ts.HasActiveTouch(), 0);
  blocked = false;
  ts.HandleTouch(1, 1, 0, 1);
  EXPECT_EQ(ts.HasActiveTouch(), 1);
}

struct MoveSpy : Flash::EventListener {
  void HandleEvent(Flash::Event* e) override {
    // The cast holds because the spy is registered for mouse moves only.
    auto* m = static_cast<Flash::MouseEvent*>(e);
    seen.push_back(std::to_string(m->stageX) + "," + std::to_string(m->stageY) + " from " + std::to_string(m->prevX) +
                   "," + std::to_string(m->prevY));
  }
  std::vector<std::string> seen;
};

TEST(TouchScreen, FrameHandOverToProcessorAndDisplayList) {
  TouchScreen ts;
  lbtest::RecordingTouchProcessor proc;
  ts.SetTouchProcessor(&proc);
  auto* layer = new Flash::DisplayObjectContainer(0, 0, 200, 200);
  FlashLayerManager::GetInstance()->AddLayer(layer);
  MoveSpy spy;
  layer->AddEventListener(Flash::kEventMouseMove, &spy);

  const short a[2] = {20, 20}, b[2] = {40, 30};
  ts.TouchBegan(a, 1);
  // The press has to be dispatched and the render list built before the hover update can find the
  // layer under the finger.
  ts.DispatchPending();
  Flash::Stage::GetInstance()->BuildRenderList();
  ts.UpdateHoverTarget();
  EXPECT_EQ(ts.PressedTargetId(), layer->id);

  ts.TouchMoved(b, 1);
  ts.TouchMoved(b, 1);  // the same point twice: the second is dropped
  ts.TouchEnded(b, 1);
  ts.DispatchPending();
  // Dispatching the touches only queues the display list's events; the spy hears them here.
  Flash::EventQueue::GetInstance()->DispatchAll();
  EXPECT_EQ(proc.calls, (Calls{"began 0 (20,20)", "moved 0 (40,30)", "ended 0 (40,30)"}));
  // The origin is the press point, and the repeated move brings no second event.
  EXPECT_EQ(spy.seen, (std::vector<std::string>{"40,30 from 20,20"}));

  // The layer manager is a singleton that outlives the test, while the spy is a local the layer
  // still points to.
  FlashLayerManager::GetInstance()->RemoveLayer(layer);
}

TEST(TouchScreen, ASlotLeftByAFingerEndsTheNextPressWhateverItsId) {
  // The mouse and the touches a play stage makes up carry no id of their
  // own; each must end in the slot a finger just left.
  for (int nextId : {-1, static_cast<int>(INT_MIN), 7, 8}) {
    SCOPED_TRACE(nextId);
    TouchScreen ts;
    lbtest::RecordingTouchProcessor proc;
    ts.SetTouchProcessor(&proc);
    const short finger[2] = {10, 10}, press[2] = {30, 40};
    ts.TouchBegan(finger, 7);
    ts.TouchEnded(finger, 7);
    ts.TouchBegan(press, nextId);
    ts.TouchEnded(press, nextId);
    ts.DispatchPending();
    EXPECT_EQ(ts.HasActiveTouch(), 0);
    EXPECT_EQ(proc.calls, (Calls{"began 0 (10,10)", "ended 0 (10,10)", "began 0 (30,40)", "ended 0 (30,40)"}));
  }
  // The same after the play stage cleared every slot.
  TouchScreen ts;
  const short p[2] = {5, 5};
  ts.TouchBegan(p, 9);
  ts.ClearTouches();
  // Clearing must also forget id 9, or the end below might not find this press.
  ts.TouchBegan(p, -1);
  ts.TouchEnded(p, -1);
  EXPECT_EQ(ts.HasActiveTouch(), 0);
}

}  // namespace
