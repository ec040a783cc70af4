/*
 * Checks the display tree, its event dispatch, the object registry, the layers and the timers by
 * comparing a log of calls with the expected one. Listeners and drawn objects append to a log
 * owned by the test, so both who was called and in what order are compared. Events reach their
 * listeners in two ways: Post followed by DispatchAll, or SendNow, which delivers before it
 * returns. The stage, queue, registry, layer manager and timer list are singletons shared by the
 * tests, so a test has to take back what it leaves in them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/flash_display.h"
#include "platform/clock.h"
#include "support/scoped_state.h"

namespace {

using Flash::DisplayObjectContainer;
using Flash::Event;

using Log = std::vector<std::string>;

// Logs "name:phase" for each call. The expected logs show the phases: 1 is the capture visit of an
// ancestor on the way down, 2 the target itself, 3 an ancestor on the way up. The log is borrowed
// and must outlive the recorder.
struct Recorder : Flash::EventListener {
  Recorder(Log* l, std::string n, std::function<void(Event*)> a = nullptr) : log(l), name(std::move(n)), action(std::move(a)) {}
  void HandleEvent(Event* e) override {
    log->push_back(name + ":" + std::to_string(e->phase));
    // Runs after the entry is written, so an action that changes listener lists or posts events
    // cannot disturb this listener's own place in the log.
    if (action) action(e);
  }
  Log* log;
  std::string name;
  // Left open to assignment after construction: a listener whose action refers to itself needs its
  // own address first.
  std::function<void(Event*)> action;
};

// stage > a > b > c, attached for the test and deleted afterwards.
class Tree : public ::testing::Test {
 protected:
  // Positions are relative to the parent, which the globalX checks below depend on: c at 1 inside
  // b at 5 inside a at 10.
  void SetUp() override {
    a = new DisplayObjectContainer(10, 10, 100, 100);
    b = new DisplayObjectContainer(5, 5, 50, 50);
    c = new DisplayObjectContainer(1, 1, 10, 10);
    Flash::Stage::GetInstance()->AddChild(a);
    a->AddChild(b);
    b->AddChild(c);
  }
  // The queue is emptied before the nodes go, since an event still waiting could be aimed at one
  // of them. Deleting a also takes it out of the stage's child list.
  void TearDown() override {
    Flash::EventQueue::GetInstance()->Clear();
    delete a;
  }
  // One listener per level, so the log spells out the route an event took. A test that calls this
  // must also call UnlistenStage with the same type, because rs dies with the fixture and the
  // stage does not.
  void ListenAll(int type) {
    Flash::Stage::GetInstance()->AddEventListener(type, &rs);
    a->AddEventListener(type, &ra);
    b->AddEventListener(type, &rb);
    c->AddEventListener(type, &rc);
  }
  // The stage outlives the test's listeners: drop the entry, not just mark it.
  void UnlistenStage(int type) {
    Flash::Stage::GetInstance()->RemoveEventListener(type, &rs);
    Flash::Stage::GetInstance()->listeners.PurgeRemoved(type);
  }

  DisplayObjectContainer *a, *b, *c;
  Log log;
  // These hold the address of log, which is declared before them and therefore destroyed after
  // them.
  Recorder rs{&log, "stage"}, ra{&log, "a"}, rb{&log, "b"}, rc{&log, "c"};
};

// A bubbling event starts at the target and climbs; one that does not bubble comes down from the
// stage and ends at the target. No event makes both trips, so each listener is called at most once
// per event.
TEST_F(Tree, CaptureOnlyWithoutBubblingBubbleOnlyWithIt) {
  struct Case {
    bool bubbles;
    bool hideB;
    Log want;
  };
  const Case cases[] = {
      {true, false, {"c:2", "b:3", "a:3", "stage:3"}},
      {false, false, {"stage:1", "a:1", "b:1", "c:2"}},
      // An ancestor that does not accept the event is passed over; the
      // target is always called.
      {false, true, {"stage:1", "a:1", "c:2"}},
      {true, true, {"c:2", "a:3", "stage:3"}},
  };
  ListenAll(50);
  for (const auto& cs : cases) {
    log.clear();
    // Set from the row each time, so a row that hides b does not affect the next one.
    b->visible = cs.hideB ? 0 : 1;
    // Post answers 1 when it takes the event. The test keeps no pointer to it afterwards.
    ASSERT_EQ(Flash::EventQueue::GetInstance()->Post(new Event(c, 50, cs.bubbles, false)), 1);
    Flash::EventQueue::GetInstance()->DispatchAll();
    EXPECT_EQ(log, cs.want) << "bubbles=" << cs.bubbles << " hideB=" << cs.hideB;
  }
  UnlistenStage(50);
}

// The flag is set at a in both directions. Going down, b is skipped but the target c is still
// called; going up, c and b have already run and only the stage is left out.
TEST_F(Tree, StopFlagEndsTheWalkButNotTheTarget) {
  Recorder stopper(&log, "a-stop", [](Event* e) { e->stopPropagation = 1; });
  Flash::Stage::GetInstance()->AddEventListener(51, &rs);
  a->AddEventListener(51, &stopper);
  b->AddEventListener(51, &rb);
  c->AddEventListener(51, &rc);
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 51, false, false));
  EXPECT_EQ(log, (Log{"stage:1", "a-stop:1", "c:2"}));
  log.clear();
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 51, true, false));
  EXPECT_EQ(log, (Log{"c:2", "b:3", "a-stop:3"}));
  UnlistenStage(51);
}

// The target has no parent and was never attached to the stage, so there are no ancestors to
// capture or bubble through. The log says "c" because rc writes its own name, not the target's.
TEST_F(Tree, OffListTargetGetsOnlyTheTargetPhase) {
  DisplayObjectContainer loose(0, 0, 1, 1);
  loose.AddEventListener(52, &rc);
  Flash::EventQueue::GetInstance()->SendNow(new Event(&loose, 52, false, false));
  Flash::EventQueue::GetInstance()->SendNow(new Event(&loose, 52, true, false));
  EXPECT_EQ(log, (Log{"c:2", "c:2"}));
}

// An event already in the queue can be neither posted again nor sent directly; both attempts leave
// the single queued delivery intact. An event posted by the handler of the last queued one stays
// for the next DispatchAll, so a handler that keeps posting cannot hold one call in a loop.
TEST_F(Tree, QueuedEventsPostOnceAndWaitWhenPostedByTheLast) {
  auto* q = Flash::EventQueue::GetInstance();
  Event* e = new Event(c, 53, false, false);
  EXPECT_EQ(q->Post(e), 1);
  EXPECT_EQ(q->Post(e), 0);
  q->SendNow(e);  // queued: ignored, not deleted
  EXPECT_EQ(q->Post(nullptr), 0);
  // Logs under the name "c" like rc does, so the two deliveries look alike. The type check keeps
  // it from posting for anything but the first event.
  Recorder poster(&log, "c", [&](Event* ev) {
    if (ev->type == 53) q->Post(new Event(c, 54, false, false));
  });
  c->AddEventListener(53, &poster);
  c->AddEventListener(54, &rc);
  q->DispatchAll();
  EXPECT_EQ(log, (Log{"c:2"}));
  // The type-54 event was posted during the pass above and has not been delivered yet.
  EXPECT_EQ(q->PendingCount(), 1u);
  q->DispatchAll();
  EXPECT_EQ(log, (Log{"c:2", "c:2"}));
}

// Changes a listener list from inside its own dispatch. A removal takes effect at once, even for a
// listener not yet reached, while an addition counts from the next event on.
TEST_F(Tree, ListenersRemovedOrAddedDuringDispatch) {
  Recorder second(&log, "second");
  Recorder late(&log, "late");
  // Must be registered ahead of second, as below: it has to run while second is still waiting for
  // its turn.
  Recorder first(&log, "first", [&](Event*) {
    c->RemoveEventListener(55, &second);
    c->AddEventListener(55, &late);
  });
  c->AddEventListener(55, &first);
  c->AddEventListener(55, &second);
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 55, false, false));
  // The removed one is not called; the one added meanwhile waits for the
  // next event.
  EXPECT_EQ(log, (Log{"first:2"}));
  log.clear();
  c->RemoveEventListener(55, &first);
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 55, false, false));
  EXPECT_EQ(log, (Log{"late:2"}));

  // A listener that removes itself.
  Recorder self(&log, "self");
  // Assigned here because the lambda needs the address of self. Of the two events sent below, just
  // the first may reach it.
  self.action = [&](Event*) { c->RemoveEventListener(56, &self); };
  c->AddEventListener(56, &self);
  for (int i = 0; i < 2; ++i) Flash::EventQueue::GetInstance()->SendNow(new Event(c, 56, false, false));
  EXPECT_EQ(log, (Log{"late:2", "self:2"}));
}

// The limit that keeps new listeners out of a running dispatch must belong to that dispatch. Here
// `other` joins the type-61 list while type 60 is being dispatched, so it is an old listener by
// the time a type-61 event arrives, and only newcomer has to wait.
TEST_F(Tree, ListenerAddedDuringAnotherTypesDispatchIsNotSkippedLater) {
  Recorder other(&log, "other"), newcomer(&log, "newcomer");
  Recorder grower(&log, "grower", [&](Event*) { c->AddEventListener(61, &newcomer); });
  Recorder adder(&log, "adder", [&](Event*) { c->AddEventListener(61, &other); });
  c->AddEventListener(61, &grower);
  c->AddEventListener(60, &adder);
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 60, false, false));
  // A type-61 dispatch whose list grows before `other` is reached.
  log.clear();
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 61, false, false));
  EXPECT_EQ(log, (Log{"grower:2", "other:2"}));
}

// Listeners that compare equal by name, as a listener wrapping a callback
// would.
struct Named : Recorder {
  using Recorder::Recorder;
  // A listener of another class gives a null cast and counts as different. Among Named ones the
  // name alone decides, so the three "x" objects of the next test are interchangeable to the list.
  int IsSame(Flash::EventListener* other) override {
    auto* n = dynamic_cast<Named*>(other);
    return n && n->name == name ? 1 : 0;
  }
};

// Removing a listener only marks its entry; the marked entries are dropped later, by every 62nd
// DispatchAll. A marked entry no longer counts as a live duplicate, so an equal listener can be
// added beside it.
TEST_F(Tree, SameListenerOnceUntilRemovedThenCompactedOnThe62ndCall) {
  auto* q = Flash::EventQueue::GetInstance();
  Named first(&log, "x"), twin(&log, "x"), third(&log, "x");
  // Line the compaction counter up: one compaction per 62 calls.
  c->AddEventListener(57, &first);
  c->RemoveEventListener(57, &first);
  // The counter's position depends on the tests that ran before. Dispatching until the marked
  // entry vanishes stops right after a compaction, so the next one is exactly 62 calls away.
  for (int i = 0; i < 62 && c->listeners.EntryCount(57) != 0; ++i) q->DispatchAll();
  ASSERT_EQ(c->listeners.EntryCount(57), 0);

  c->AddEventListener(57, &twin);
  c->AddEventListener(57, &third);  // same as a live one: no entry
  EXPECT_EQ(c->listeners.EntryCount(57), 1);
  c->RemoveEventListener(57, &third);  // marks the live twin
  c->AddEventListener(57, &third);
  // The marked twin plus the newly added third. The event sent next reaches only the live one,
  // hence a single "x:2".
  EXPECT_EQ(c->listeners.EntryCount(57), 2);
  Flash::EventQueue::GetInstance()->SendNow(new Event(c, 57, false, false));
  EXPECT_EQ(log, (Log{"x:2"}));
  c->RemoveEventListener(57, &third);
  // Both entries are marked now. The SendNow above did not move the counter, so 61 calls must
  // leave them in place and the 62nd must drop them.
  for (int i = 0; i < 61; ++i) q->DispatchAll();
  EXPECT_EQ(c->listeners.EntryCount(57), 2) << "the 61st call must not compact";
  q->DispatchAll();
  EXPECT_EQ(c->listeners.EntryCount(57), 0);
  EXPECT_EQ(c->HasEventListener(57), 1) << "the type's empty list stays";
  c->listeners.Clear();
  EXPECT_EQ(c->HasEventListener(57), 0);
}

// Tries to put null, c itself, its parent and its grandparent under c. Each would be no child at
// all or would close a loop in the tree, so AddChild returns null and leaves the existing parents
// as they were.
TEST_F(Tree, AddChildRefusesCyclesAndMovesChildren) {
  DisplayObjectContainer* refused[] = {nullptr, c, b, a};
  for (DisplayObjectContainer* child : refused) EXPECT_EQ(c->AddChild(child), nullptr);
  EXPECT_EQ(c->GetChildCount(), 0);
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(a->parent, Flash::Stage::GetInstance());

  // Moving c under a: it leaves b and the added event arrives at once,
  // with a capture visit of its new ancestors.
  ListenAll(Flash::kEventAdded);
  EXPECT_EQ(a->AddChild(c), c);
  EXPECT_EQ(b->GetChildCount(), 0);
  // b keeps index 0, so the moved child is appended at 1. An index past the end or below zero
  // gives null.
  EXPECT_EQ(a->GetChildAt(1), c);
  EXPECT_EQ(a->GetChildAt(2), nullptr);
  EXPECT_EQ(a->GetChildAt(-1), nullptr);
  // a's 10 plus c's own 1; b's 5 no longer counts. The global position is already right when
  // AddChild returns, without an update.
  EXPECT_EQ(c->globalX, 11 + 0 * 5);
  EXPECT_EQ(log, (Log{"a:1", "c:2"})) << "the stage has no parent, so it does not accept 35";
  UnlistenStage(Flash::kEventAdded);
}

// Counts its updates in a vector owned by the test, so the count can still be read after the
// object is deleted.
struct Counting : DisplayObjectContainer {
  Counting(std::vector<int>* u, int n) : DisplayObjectContainer(0, 0, 1, 1), updates(u), index(n) {}
  void Update(int ms) override {
    (*updates)[index]++;
    // Runs while the parent is still walking its children, which lets a test change that list in
    // the middle of the walk.
    if (onUpdate) onUpdate();
    DisplayObjectContainer::Update(ms);
  }
  std::vector<int>* updates;
  int index;
  std::function<void()> onUpdate;
};

// A child list that changes during Update must not make the walk skip a surviving child or update
// one twice. The deleted child is never reached and keeps 0; the one added during the walk still
// gets its update in the same call.
TEST_F(Tree, UpdateRestartsWhenChildrenChange) {
  std::vector<int> updates(4, 0);
  Counting* kids[4];
  for (int i = 0; i < 4; ++i) b->AddChild(kids[i] = new Counting(&updates, i));
  // The second child deletes the third and adds a fifth.
  Counting* fifth = nullptr;
  std::vector<int> fifthUpdates(1, 0);
  kids[1]->onUpdate = [&] {
    // The change happens once: a second run, in the next Update, would delete the same child
    // again.
    if (!fifth) {
      delete kids[2];
      b->AddChild(fifth = new Counting(&fifthUpdates, 0));
    }
  };
  b->Update(16);
  EXPECT_EQ(updates, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(fifthUpdates[0], 1);
  b->Update(16);
  EXPECT_EQ(updates, (std::vector<int>{2, 2, 0, 2}));
}

// Children are held by pointer: one destroyed anywhere, even by its own
// update, has left its parent's list before the walk goes on.
struct SelfDestroying : DisplayObjectContainer {
  // Must be created with new, since Update deletes the object. The parent may not touch it after
  // that call returns.
  SelfDestroying() : DisplayObjectContainer(0, 0, 1, 1) {}
  void Update(int) override { delete this; }
};

TEST_F(Tree, AChildDestroyedAnywhereLeavesItsParent) {
  auto* gone = new DisplayObjectContainer(0, 0, 1, 1);
  b->AddChild(gone);
  ASSERT_EQ(b->GetChildCount(), 2);
  delete gone;
  EXPECT_EQ(b->GetChildCount(), 1);
  EXPECT_EQ(b->GetChildAt(0), c);
  std::vector<int> updates(1, 0);
  b->AddChild(new SelfDestroying());
  b->AddChild(new Counting(&updates, 0));
  b->Update(16);
  // Left are c and the counting child. The latter stood behind the one that destroyed itself and
  // was still updated exactly once.
  EXPECT_EQ(b->GetChildCount(), 2);
  EXPECT_EQ(updates[0], 1);
  b->UpdateGlobalPositions(0, 0);
  EXPECT_EQ(c->globalX, b->globalX + 1);
}

// Writes its name instead of drawing, so the log is the drawing order.
struct Drawn : DisplayObjectContainer {
  Drawn(Log* l, std::string n, int x, int y, int w, int h) : DisplayObjectContainer(x, y, w, h), log(l), name(std::move(n)) {}
  void Draw() override { log->push_back(name); }
  Log* log;
  std::string name;
};

// Follows one small layer through both render passes, the hit list and the hit test. Children come
// after their parent and later siblings after earlier ones; hit testing relies on that order to
// find the topmost object.
TEST(FlashDisplay, RenderPassesHitListAndHitTest) {
  Log drawn;
  auto* root = new Drawn(&drawn, "root", 0, 0, 500, 500);
  auto* under = new Drawn(&drawn, "under", 10, 10, 100, 100);
  auto* over = new Drawn(&drawn, "over", 50, 50, 100, 100);
  auto* overlay = new Drawn(&drawn, "overlay", 0, 0, 10, 10);
  auto* hidden = new Drawn(&drawn, "hidden", 0, 0, 500, 500);
  auto* hiddenKid = new Drawn(&drawn, "hiddenKid", 0, 0, 500, 500);
  // Moves this object from the first render pass to the second, so it is drawn above the rest. It
  // remains an ordinary entry of the hit list.
  overlay->overlay = 1;
  // Takes the whole branch out: hiddenKid is visible itself, yet appears in neither the render
  // passes nor the hit list.
  hidden->visible = 0;
  FlashLayerManager::GetInstance()->AddLayer(root);
  root->AddChild(under);
  root->AddChild(over);
  root->AddChild(overlay);
  root->AddChild(hidden);
  hidden->AddChild(hiddenKid);

  FlashLayerManager::GetInstance()->Update(16);
  FlashLayerManager::GetInstance()->BeginRender();
  EXPECT_EQ(drawn, (Log{"root", "under", "over"}));
  drawn.clear();
  FlashLayerManager::GetInstance()->EndRender();
  EXPECT_EQ(drawn, (Log{"overlay"}));

  Flash::Stage* stage = Flash::Stage::GetInstance();
  // The hit list is a snapshot. It has to be built again after the tree changes, as is done below
  // once the layer is removed.
  stage->BuildRenderList();
  std::vector<Flash::DisplayObject*> list = stage->HitList();
  std::vector<Flash::DisplayObject*> want = {stage, root, under, over, overlay};
  EXPECT_EQ(list, want);
  struct Case {
    int x, y;
    Flash::DisplayObject* want;
  };
  const Case cases[] = {
      {60, 60, over},    // both overlap: the later one is above
      {20, 20, under},   // global (10,10) .. (110,110)
      {150, 150, over},  // edge included
      {400, 400, root},
      {900, 600, stage},  // nothing hit: the first entry
  };
  // For (60, 60), under covers 10 to 110 and over covers 50 to 150, so both match and over wins.
  // At (400, 400) the hidden object would match too, but it is not in the list, which leaves root.
  for (const auto& cs : cases) EXPECT_EQ(stage->HitTest(cs.x, cs.y), cs.want) << cs.x << "," << cs.y;

  // Mouse checks: a parent without mouse children shields its children.
  root->mouseChildren = 0;
  // The last argument chooses whether the parent's mouseChildren flag is respected. The same point
  // misses with 1 and hits with 0.
  EXPECT_EQ(under->HitTest(20, 20, 1), 0);
  EXPECT_EQ(under->HitTest(20, 20, 0), 1);
  root->mouseChildren = 1;
  // The alpha reaches hidden objects as well. It becomes the top byte of the tint: 0x80 over white
  // gives 0x80FFFFFF.
  root->SetAlphaTree(0x80);
  EXPECT_EQ(hiddenKid->tint, 0x80FFFFFFu);

  FlashLayerManager::GetInstance()->RemoveLayer(root);
  EXPECT_EQ(FlashLayerManager::GetInstance()->LayerCount(), 0u);
  stage->BuildRenderList();
  EXPECT_EQ(stage->HitList(), (std::vector<Flash::DisplayObject*>{stage}));
}

// A handle refers to its object by id, not by pointer, so a second handle to an object already
// destroyed finds nothing and answers 0. Deletes put in the queue leave the object findable until
// they are flushed.
TEST(FlashObject, HandlesAndDeferredDeletes) {
  auto* reg = Flash::ObjectRegistry::GetInstance();
  auto* obj = new DisplayObjectContainer(0, 0, 1, 1);
  Flash::ObjectHandle h(obj), stale(obj);
  EXPECT_EQ(reg->Find(obj->id), obj);
  EXPECT_EQ(h.DestroyObject(), 1);
  EXPECT_EQ(h.id, -1);
  EXPECT_EQ(stale.DestroyObject(), 0);

  auto* later = new DisplayObjectContainer(0, 0, 1, 1);
  int id = later->id;
  reg->QueueDelete(id);
  EXPECT_EQ(reg->Find(id), later);
  reg->FlushPendingDeletes();
  EXPECT_EQ(reg->Find(id), nullptr);
  EXPECT_EQ(reg->DeleteObject(id), 0);
  // An event aimed at a deleted object is dropped.
  Flash::EventQueue::GetInstance()->Post(new Event(nullptr, 60, true, false));
  Flash::EventQueue::GetInstance()->DispatchAll();
}

// Time comes from a variable, so the test decides what each frame sees. Started at 1000 with a
// delay of 250, an interval of 100 and two repeats, the timer ticks at 1250, is not due at 1300,
// and at 1400 ticks for the last time and completes.
TEST(FlashTimer, TicksThenCompletes) {
  uint32_t now = 1000;
  lbtest::ScopedTimeSource clock([&] { return now; });
  Log log;
  DisplayObjectContainer target(0, 0, 1, 1);
  Recorder tick(&log, "tick"), done(&log, "done");
  target.AddEventListener(Flash::kEventTimer, &tick);
  target.AddEventListener(Flash::kEventTimerComplete, &done);
  {
    Flash::Timer timer(100, 2, target.id);
    timer.Start(250);
    // Ticking puts timer events in the queue and the dispatch delivers them, so the clock must be
    // set first and the log is current when the frame returns.
    auto frame = [&](uint32_t t) {
      now = t;
      Flash::TimerList::GetInstance()->TickAll();
      Flash::EventQueue::GetInstance()->DispatchAll();
    };
    frame(1200);  // held by the delay
    EXPECT_TRUE(log.empty());
    frame(1250);  // the delay ends: first tick
    frame(1300);
    EXPECT_EQ(log, (Log{"tick:2"}));
    frame(1400);
    EXPECT_EQ(log, (Log{"tick:2", "tick:2", "done:2"}));
    EXPECT_EQ(timer.running, 0);
    frame(2000);
    EXPECT_EQ(log.size(), 3u);
  }
  // The timer has left its scope and must not remain in the shared list.
  EXPECT_EQ(Flash::TimerList::GetInstance()->Size(), 0u);
}

}  // namespace
