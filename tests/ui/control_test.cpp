#include "ui/control.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <set>

#include "fakes/recording_renderer.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "ui/factory.h"
#include "ui/label.h"

namespace {

using MYUI::Control;
using MYUI::Point;
using MYUI::Rect;
using MYUI::Size;
using MYUI::UIEventArgs;

// A control that writes down every event it sees (its own and bubbled ones)
// and the handler slots that were reached.
class Probe : public Control {
 public:
  explicit Probe(const char* n = "") { name = n; }
  // Logs first and forwards second, so an event is on record before any handler or ancestor sees
  // it. Without the forward call no handler slot would run and nothing would reach the parent.
  // Null args are logged with a null sender.
  void SendEvent(int32_t id, UIEventArgs* a) override {
    seen.push_back({id, a ? a->Sender : nullptr});
    Control::SendEvent(id, a);
  }
  // The numbers pushed by these overrides are the slots HandlerSlotOf returns, which lets a test
  // compare the handler that ran with the table. Event3 belongs to 137 and Event2 to 138, so the
  // higher name has the lower slot.
  void OnTreeNodeEvent3(UIEventArgs*) override { slots.push_back(137); }
  void OnTreeNodeEvent2(UIEventArgs*) override { slots.push_back(138); }
  void OnEvent1710(UIEventArgs*) override { slots.push_back(141); }
  void OnComboSelectionChanged(UIEventArgs*) override { slots.push_back(142); }
  void OnTouchUp(UIEventArgs*) override { slots.push_back(102); }
  void OnClick(UIEventArgs*) override { slots.push_back(108); }
  void OnButtonClick(UIEventArgs*) override { slots.push_back(116); }
  void OnScrollY(UIEventArgs*) override { slots.push_back(128); }

  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const auto& s : seen) ids.push_back(s.first);
    return ids;
  }
  std::vector<std::pair<int32_t, Control*>> seen;
  std::vector<int32_t> slots;
};

// Sets both sizes, so the control has usable bounds before any layout pass has run. The callers
// hand the result to AddChild and do not delete it themselves.
Probe* Make(const char* n, Point pos, Size size) {
  auto* p = new Probe(n);
  p->Position = pos;
  p->PreferredSize = p->CurrentSize = size;
  return p;
}

std::vector<std::string> Names(const std::vector<Control*>& list) {
  std::vector<std::string> out;
  for (Control* c : list) out.push_back(c->name);
  return out;
}

TEST(ControlTree, ZOrderHonoursKeepFlags) {
  struct Step {
    const char* name;
    bool front, back;
    // Mode 1 appends to Children and mode 0 inserts at the front. ZOrder, whose first entry is the
    // topmost, follows the same rule until a keep flag interferes.
    int32_t mode;
  };
  struct Case {
    std::vector<Step> steps;
    std::vector<std::string> zorder;
    std::vector<std::string> children;
  } cases[] = {
      {{{"a", 0, 0, 1}, {"b", 0, 0, 1}, {"c", 0, 0, 0}}, {"c", "a", "b"}, {"c", "a", "b"}},
      {{{"back", 0, 1, 1}, {"a", 0, 0, 1}, {"b", 0, 0, 1}}, {"a", "b", "back"}, {"back", "a", "b"}},
      {{{"front", 1, 0, 1}, {"a", 0, 0, 0}, {"b", 0, 0, 1}}, {"front", "a", "b"}, {"a", "front", "b"}},
      {{{"f1", 1, 0, 1}, {"f2", 1, 0, 1}, {"a", 0, 0, 0}, {"f3", 1, 0, 0}}, {"f3", "f2", "f1", "a"}, {"f3", "a", "f1", "f2"}},
      {{{"a", 0, 0, 1}, {"back", 0, 1, 0}}, {"back", "a"}, {"back", "a"}},  // mode 0 ignores KeepBack
  };
  // In the fourth case f2 is appended but lands ahead of f1, because a KeepFront child goes to the
  // very top. The plain child a, although added with mode 0, stops behind that group, and f3 then
  // goes on top, which gives f3, f2, f1, a. Children ignores the flags and ends as f3, a, f1, f2.
  for (const auto& c : cases) {
    Control root;
    for (const auto& s : c.steps) {
      auto* child = new Probe(s.name);
      // Both flags have to be set before AddChild, which picks the place in ZOrder at that moment.
      child->KeepFront = s.front;
      child->KeepBack = s.back;
      root.AddChild(child, s.mode);
    }
    EXPECT_EQ(Names(root.ZOrder), c.zorder);
    EXPECT_EQ(Names(root.Children), c.children);
  }
}

TEST(ControlTree, AddingTwiceOrInACircleChangesNothing) {
  Control root;
  auto* a = new Probe("a");
  auto* b = new Probe("b");
  root.AddChild(a, 1);
  root.AddChild(b, 1);
  // A second add under the same parent does not even reorder: mode 0 would otherwise have put a
  // ahead of b.
  root.AddChild(a, 0);
  EXPECT_EQ(Names(root.Children), (std::vector<std::string>{"a", "b"}));
  b->AddChild(&root, 1);  // would make the root its own descendant
  EXPECT_EQ(root.Parent, nullptr);
  a->AcceptRisen = true;
  // Written by hand to put a second, so that Rise has something to change.
  root.ZOrder = {b, a};
  a->Rise();
  EXPECT_EQ(Names(root.ZOrder), (std::vector<std::string>{"a", "b"}));
  b->BringToFront();
  EXPECT_EQ(root.ZOrder.front(), b);
  // Moving to another parent leaves the first.
  Control other;
  other.AddChild(b, 1);
  EXPECT_EQ(Names(root.Children), (std::vector<std::string>{"a"}));
  EXPECT_EQ(b->Parent, &other);
}

TEST(ControlTree, FindByNameIsPreOrderAndSkipsItself) {
  Control root;
  root.name = "x";
  auto* a = new Probe("a");
  auto* deep = new Probe("x");
  auto* b = new Probe("x");
  root.AddChild(a, 1);
  a->AddChild(deep, 1);
  root.AddChild(b, 1);
  // The search goes down into a before it looks at the root's second child, so the deeper x wins
  // over the later sibling b. The root has the same name and is passed over.
  EXPECT_EQ(root.FindControlByName("x"), deep);
  EXPECT_EQ(root.FindControlByName("missing"), nullptr);
  EXPECT_TRUE(root.ContainsDescendant(deep));
  EXPECT_FALSE(a->ContainsDescendant(b));
}

TEST(ControlTree, VisibilityAndEnabling) {
  Control manager;  // stands for the UI manager: no parent
  auto* window = new Probe("w");
  auto* inner = new Probe("i");
  manager.AddChild(window, 1);
  window->AddChild(inner, 1);

  // Drops whatever was logged during setup, so the next check sees only what SetVisible sends.
  // Showing a control that is already visible sends nothing.
  inner->seen.clear();
  inner->SetVisible(true);
  EXPECT_TRUE(inner->seen.empty());
  inner->SetVisible(false);
  EXPECT_EQ(window->ZOrder.size(), 1u);  // inner controls stay in the z-order
  EXPECT_EQ(inner->Ids(), (std::vector<int32_t>{0x150}));
  window->SetVisible(false);
  // The difference lies in the parent: window hangs directly under the parentless control, so
  // hiding it takes it out of that ZOrder, while inner, one level down, kept its place when
  // hidden.
  EXPECT_TRUE(manager.ZOrder.empty());  // top-level windows leave it
  window->SetVisible(true);
  EXPECT_EQ(manager.ZOrder.back(), window);

  // Written straight to the field to skip the event SetEnabled would send.
  inner->Enable = false;
  inner->seen.clear();
  window->SetEnabled(false);
  EXPECT_TRUE(inner->seen.empty());  // already disabled: not visited again
  // Enabling passes down to inner although inner had been disabled on its own beforehand. The
  // earlier state is not remembered, so a control that must stay disabled has to be disabled again
  // after its parent is enabled.
  window->SetEnabled(true);
  EXPECT_TRUE(inner->Enable);
  EXPECT_EQ(inner->Ids(), (std::vector<int32_t>{0x147}));
}

TEST(ControlEvents, HandlerSlotsIncludingTheCrossedPairs) {
  struct Case {
    int32_t id, slot;
  } cases[] = {{0x140, 82},   {0x150, 89},   {0x156, 95},   {0x401, 96},   {0x201, 98},
               {0x302, 102},  {0x308, 108},  {0x506, 115},  {0x1101, 116}, {0x1505, 124},
               {0x1601, 126}, {0x1801, 128}, {0x2202, 133}, {0x2003, 134}, {0x2101, 136},
               {0x2103, 137}, {0x2102, 138}, {0x2402, 140}, {0x1710, 141}, {0x1701, 142},
               {0x2301, 143}, {0x144, -1},   {0x2104, -1}};
  // A slot of -1 means the id has no handler. The ids are printed in hexadecimal to match the
  // table when a row fails.
  for (const auto& c : cases) EXPECT_EQ(MYUI::HandlerSlotOf(c.id), c.slot) << std::hex << c.id;

  Probe window("w");
  auto* child = new Probe("c");
  window.AddChild(child, 1);
  // The first two ids go down while their slots go up, 0x2103 to 137 and 0x2102 to 138, so
  // swapping the pair by mistake would change the recorded order.
  for (int32_t id : {0x2103, 0x2102, 0x1710, 0x1701, 0x1801}) {
    UIEventArgs a;
    a.Sender = child;
    child->SendEvent(id, &a);
  }
  const std::vector<int32_t> slots{137, 138, 141, 142, 128};
  EXPECT_EQ(child->slots, slots);
  EXPECT_EQ(window.slots, slots);  // every ancestor's handler runs too

  window.seen.clear();
  UIEventArgs a;
  a.Sender = child;
  child->SendEvent(0x144, &a);  // outside the table: no handler, still bubbles
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_EQ(window.seen[0], (std::pair<int32_t, Control*>{0x144, child}));
}

class ControlTouch : public ::testing::Test {
 protected:
  // The window covers 0..400 by 0..300 and the button 100..150 by 100..140. Both layouts are run
  // by hand because FindControlAt returns null for a window that still needs one.
  void SetUp() override {
    window.PreferredSize = window.CurrentSize = {400, 300};
    button = Make("b", {100, 100}, {50, 40});
    window.AddChild(button, 1);
    window.UpdateLayout();
    button->UpdateLayout();
  }
  // Builds the args a manager would normally fill in. Local coordinates are taken from the
  // button's screen position at the time of the call, so a touch at 110 gives a local 10.
  UIEventArgs Touch(int32_t x, int32_t y) {
    UIEventArgs a;
    a.Sender = button;
    a.Button = 1;
    a.ScreenX = x;
    a.ScreenY = y;
    Point s = button->GetScreenPosition();
    a.LocalX = x - s.x;
    a.LocalY = y - s.y;
    return a;
  }
  Probe window{"w"};
  Probe* button = nullptr;
};

TEST_F(ControlTouch, AnyMoveCancelsTheClick) {
  struct Case {
    std::vector<Point> moves;
    Point release;
    std::vector<int32_t> ids;
  } cases[] = {
      {{}, {110, 110}, {0x301, 0x302, 0x308}},
      {{{111, 110}}, {111, 110}, {0x301, 0x303, 0x304, 0x302}},
      {{}, {10, 10}, {0x301, 0x302}},  // released outside
  };
  // A still press and release gives down, up and click (0x308). Moving a single pixel, from 110 to
  // 111, adds 0x303 and 0x304 and loses the click, even though the release is still inside. The
  // last case loses it only because 10,10 lies outside the button, as no move was delivered.
  for (const auto& c : cases) {
    button->seen.clear();
    UIEventArgs down = Touch(110, 110);
    button->TouchDown(&down);
    for (Point m : c.moves) {
      UIEventArgs move = Touch(m.x, m.y);
      button->TouchMove(&move);
    }
    UIEventArgs up = Touch(c.release.x, c.release.y);
    button->TouchUp(&up);
    EXPECT_EQ(button->Ids(), c.ids);
    // The three cases share one button, so the release must clear both flags or a gesture would
    // start with the state of the one before.
    EXPECT_FALSE(button->Moved);
    EXPECT_FALSE(button->Pressed[0]);
  }
}

TEST_F(ControlTouch, HitTestsWithClipMarginsAndFlags) {
  EXPECT_EQ(window.FindControlAt({110, 110}), button);
  EXPECT_EQ(window.FindControlAt({99, 110}), &window);
  button->TouchMarginX = 50;
  // Assigning TouchMarginX is a plain field write that invalidates nothing, so the cached
  // rectangle has to be marked stale by hand.
  button->ClipRectStale = true;
  EXPECT_EQ(window.FindControlAt({51, 110}), button);  // 49 pixels left of it
  EXPECT_EQ(window.FindControlAt({49, 110}), &window);
  // The margin never reaches outside what the clip shows of the control.
  button->Position = {-20, 100};
  UIEventArgs moved;
  moved.Sender = button;
  // Position was also written directly. Reporting the move lets the cached screen position and
  // clip follow it.
  button->NotifyMoved(&moved);
  // A move the control reports itself asks the parent for a layout, and until that is done the
  // window would hit nothing at all. Clearing the flag keeps the test on the margin.
  window.NeedsLayout = false;
  EXPECT_EQ(button->GetClipRect(), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(window.FindControlAt({35, 110}), button);  // visible part 0..30, plus 50 on the right: < 80
  EXPECT_EQ(window.FindControlAt({85, 110}), &window);

  button->Position = {100, 100};
  button->NotifyMoved(&moved);
  window.NeedsLayout = false;
  button->SetEnabled(false);
  EXPECT_EQ(window.FindControlAt({110, 110}), &window);
  button->SetEnabled(true);
  button->Visible = false;
  EXPECT_EQ(window.FindControlAt({110, 110}), &window);
  button->Visible = true;
  window.NeedsLayout = true;  // just loaded, not yet updated
  EXPECT_EQ(window.FindControlAt({110, 110}), nullptr);
  window.NeedsLayout = false;
  button->TouchMarginX = 0;
  button->AcceptInputInnerRect = true;
  // With the inner rectangle in use, 10 of padding shrinks the touch area from 100..150 by
  // 100..140 to 110..140 by 110..130. So 105,110 falls through to the window and 115,115 still
  // hits.
  button->Padding = {10, 10, 10, 10};
  EXPECT_EQ(window.FindControlAt({105, 110}), &window);
  EXPECT_EQ(window.FindControlAt({115, 115}), button);
}

TEST(ControlGeometry, DockingTable) {
  struct Child {
    int32_t dock;
    Size size;
    // A zero component means no bound in that direction, so width and height can be limited
    // separately.
    Size min{}, max{};
  };
  struct Case {
    std::vector<Child> children;
    std::vector<Rect> placed;  // x, y, width, height as a rectangle
  } cases[] = {
      {{{1, {30, 5}}, {2, {5, 20}}, {3, {40, 5}}, {4, {5, 10}}, {5, {1, 1}}},
       {{10, 10, 40, 100}, {40, 10, 150, 30}, {110, 30, 150, 100}, {40, 90, 110, 100}, {40, 30, 110, 90}}},
      // a fill child ends the pass; the one after keeps its place
      {{{5, {1, 1}}, {2, {7, 7}}}, {{10, 10, 150, 100}, {0, 0, 7, 7}}},
      // bounds: a maximum of (0, 50) bounds only the height
      {{{1, {30, 5}, {0, 0}, {0, 50}}, {5, {1, 1}, {0, 0}, {60, 0}}}, {{10, 10, 40, 60}, {40, 10, 100, 100}}},
      {{{2, {5, 20}, {0, 0}, {0, 0}}, {4, {5, 10}, {200, 0}, {0, 0}}}, {{10, 10, 150, 30}, {10, 90, 210, 100}}},
  };
  // In the first case the free area starts as 10..150 by 10..100. Left takes 30 and leaves x from
  // 40, top takes 20 and leaves y from 30, right takes 40 and leaves x up to 110, bottom takes 10
  // and leaves y up to 90, and the fill child gets 40..110 by 30..90. Adding the children in
  // another order would give other rectangles. In the last case the minimum of 200 wins over the
  // 140 available, so the child runs past the panel to 210.
  for (const auto& c : cases) {
    Control panel;
    panel.PreferredSize = panel.CurrentSize = {150, 100};
    panel.Padding = {10, 10, 0, 0};
    std::vector<Control*> kids;
    for (const auto& k : c.children) {
      auto* child = new Control();
      child->Dock = k.dock;
      child->PreferredSize = child->CurrentSize = k.size;
      child->MinimumSize = k.min;
      child->MaximumSize = k.max;
      panel.AddChild(child, 1);
      kids.push_back(child);
    }
    panel.DockChildrenDefault();
    for (size_t i = 0; i < kids.size(); ++i) {
      // Turns position and size into left, top, right and bottom edges, the form the expected rows
      // use.
      Rect got{kids[i]->Position.x, kids[i]->Position.y, kids[i]->Position.x + kids[i]->CurrentSize.width,
               kids[i]->Position.y + kids[i]->CurrentSize.height};
      EXPECT_EQ(got, c.placed[i]) << i;
    }
  }
}

TEST(ControlGeometry, AlignmentAndMeasureTables) {
  struct Case {
    int32_t horz, vert;
    Point at;
  } cases[] = {{1, 1, {5, 3}}, {2, 2, {9, 14}}, {3, 3, {14, 26}}, {0, 0, {77, 88}}, {9, 0, {0, 88}}};
  // With 9 spare pixels across and 23 down, centring gives 5 + 9/2 = 9 and 3 + 23/2 = 14, both
  // rounded down, and the far edge gives 5 + 9 = 14 and 3 + 23 = 26. Code 0 leaves the coordinate
  // alone. The unknown code 9 sets it to 0, not to the padding.
  for (const auto& c : cases) {
    Control panel;
    panel.PreferredSize = {30, 40};
    panel.Padding = {5, 3, 5, 3};  // inner 20 x 34
    auto* child = new Control();
    child->PreferredSize = child->CurrentSize = {11, 11};
    child->Position = {77, 88};
    child->AlignHorz = c.horz;
    child->AlignVert = c.vert;
    panel.AddChild(child, 1);
    panel.RealignTree();
    EXPECT_EQ(child->Position, c.at) << c.horz;
  }

  Control panel;
  // Only CurrentSize is set, as that is the size measuring reads.
  auto add = [&](int32_t dock, Size s, Point pos, bool visible = true) {
    auto* c = new Control();
    c->Dock = dock;
    c->CurrentSize = s;
    c->Position = pos;
    c->Visible = visible;
    panel.AddChild(c, 1);
  };
  add(1, {10, 50}, {});
  add(2, {70, 5}, {});
  add(3, {4, 60}, {});
  add(5, {20, 20}, {});
  add(0, {30, 30}, {100, 10});
  add(0, {300, 300}, {0, 0}, false);
  // From the last child back: fill (20,20), right +4 wide, top +5 high,
  // left +10 wide; the free child reaches 100 + 5 + 30.
  EXPECT_EQ(panel.MeasureDocked(), (Size{80, 65}));
  // The extra 5 counts for the free child only: its bottom edge is 10 + 30 + 5 = 45, below the
  // docked height of 65, which stays as it is. The hidden child would have reached 305 and is left
  // out.
  EXPECT_EQ(panel.MeasureContent({5, 5}), (Size{135, 65}));
}

TEST(ControlGeometry, TimedMoveAndCollapse) {
  Control c;
  c.NeedsLayout = false;
  // The move is counted in Update calls, not seconds. A third of 10 and of -7 is cut towards zero
  // to 3 and -2, and the last step lands exactly on the target, which absorbs the remainder. The
  // fourth call changes nothing.
  c.StartMove(10, -7, 3);
  std::vector<Point> path;
  for (int i = 0; i < 4; ++i) {
    c.Update(0.016f);
    path.push_back(c.Position);
  }
  EXPECT_EQ(path, (std::vector<Point>{{3, -2}, {6, -4}, {10, -7}, {10, -7}}));
  // A move over zero frames is ignored; it does not jump to the target.
  c.StartMove(50, 50, 0);
  c.Update(0.016f);
  EXPECT_EQ(c.Position, (Point{10, -7}));

  c.CurrentSize = c.PreferredSize = {20, 90};
  c.MinimumSize = {0, 10};
  c.ResizeGrow = false;
  // The resize is set up field by field, as if already started: from 90 with a step of 45, the
  // first frame gives 45 and the second would give 0, which the minimum of 10 stops.
  c.ResizeFrames = 2;
  c.ResizeCount = 0;
  c.ResizeFrom = 90;
  c.ResizeStep = 45;
  c.ResizeActive = true;
  c.Update(0.016f);
  EXPECT_EQ(c.CurrentSize.height, 45);
  c.Update(0.016f);
  EXPECT_EQ(c.CurrentSize.height, 10);  // raised to the minimum
  EXPECT_FALSE(c.ResizeActive);
}

TEST(ControlGeometry, OnlyASelfReportedMoveRelayoutsTheParent) {
  // Counts the reports that reach the parent, then runs the normal handling.
  struct Counting : Control {
    void NotifyChildMoved(UIEventArgs* a) override {
      ++childMoves;
      Control::NotifyChildMoved(a);
    }
    int childMoves = 0;
  } parent;
  auto* child = new Control();
  parent.AddChild(child, 1);
  child->Position = {5, 5};
  UIEventArgs bySelf;
  bySelf.Sender = child;
  child->NotifyMoved(&bySelf);
  UIEventArgs byParent;
  byParent.Sender = &parent;
  // With the parent as sender the report stops at the child. A parent that places its own children
  // can therefore notify them without asking itself for another layout.
  child->NotifyMoved(&byParent);
  EXPECT_EQ(parent.childMoves, 1);
  EXPECT_EQ(child->GetScreenPosition(), (Point{5, 5}));
  EXPECT_EQ(Control::PlaceCentredV({0, 10, 100, 30}, nullptr), (Rect{0, 10, 100, 30}));
  Size glyph{8, 7};
  // The free height is 20 - 7 = 13, and half of it rounded down is 6, so the glyph's top is 10 + 6
  // = 16. Its left edge stays at 4. A null size returns the box unchanged.
  EXPECT_EQ(Control::PlaceCentredV({4, 10, 100, 30}, &glyph), (Rect{4, 16, 12, 23}));
}

TEST(ControlDrawing, BackgroundCarriesTheTotalAlphaAndChildrenDrawBottomUp) {
  lbtest::RecordingRenderer rec;
  Control root;
  root.PreferredSize = root.CurrentSize = {100, 100};
  root.Alpha = 0.5f;
  root.BackColor = 0xFF112233;
  auto* top = Make("top", {10, 10}, {20, 20});
  auto* bottom = Make("bottom", {30, 30}, {20, 20});
  root.AddChild(top, 1);
  root.AddChild(bottom, 1);
  bottom->Enable = false;
  bottom->GrayColor = 0xFF445566;
  // Half of the alpha 0xFF is cut to 0x7F. The root's alpha also reaches the children, so the
  // disabled bottom control is drawn in its GrayColor with the same 0x7F.
  root.Render();
  auto images = rec.Of("image");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].colour, 0x7F112233u);
  EXPECT_EQ(images[1].rect, (Rect{30, 30, 50, 50}));  // last in z-order first
  EXPECT_EQ(images[1].colour, 0x7F445566u);
  EXPECT_EQ(images[2].rect, (Rect{10, 10, 30, 30}));
  EXPECT_EQ(rec.Of("push")[1].rect, (Rect{0, 0, 100, 100}));
  EXPECT_EQ(top->Ids(), (std::vector<int32_t>{0x154, 0x155, 0x156}));

  // Clears the first pass, so the counts below belong to the second render alone.
  rec.calls.clear();
  root.Render();  // nothing changed: caches are replayed, not recorded
  EXPECT_TRUE(rec.Of("begin").empty());
  EXPECT_EQ(rec.Of("replay").size(), 6u);
}

// Installs itself as the process-wide link for as long as it lives and resets the link to null
// afterwards, so no later test can reach a dead object. Commands are recorded but never carried
// out, which leaves the test to do the manager's part.
class ManagerFake : public MYUI::ManagerLink {
 public:
  ManagerFake() { MYUI::SetManagerLink(this); }
  ~ManagerFake() override { MYUI::SetManagerLink(nullptr); }
  Control* ManagerControl() override { return &manager; }
  // Counts a control as in use only while it is the pressed one. That answer is what makes
  // RemoveChild queue the deletion.
  bool IsReferenced(const Control* c) override { return c == pressed; }
  void QueueCommand(Control* c, int32_t kind) override { commands.push_back({c, kind}); }
  void SetPressedControl(Control* c) override { pressed = c; }
  bool IsFreeControl(const Control*) override { return false; }
  Probe manager{"manager"};
  Control* pressed = nullptr;
  std::vector<std::pair<Control*, int32_t>> commands;
};

TEST(ControlLifetime, DestroyedControlsLeaveEveryHolder) {
  // Declared before the controls, so it is destroyed after root and the link stays valid while the
  // tree is torn down.
  ManagerFake link;
  std::set<Control*> bound;  // e.g. labels bound to a value, tweens
  int32_t token = MYUI::AddControlDestroyedListener([&](Control* c) { bound.erase(c); });

  Control root;
  auto* a = new Probe("a");
  auto* b = new Probe("b");
  auto* bChild = new Probe("bc");
  root.AddChild(a, 1);
  root.AddChild(b, 1);
  b->AddChild(bChild, 1);
  bound = {a, b, bChild};

  UIEventArgs down;
  down.Button = 1;
  a->TouchDown(&down);
  ASSERT_EQ(link.pressed, a);
  root.RemoveChild(a, 1);  // still pressed: deletion waits for the manager
  ASSERT_EQ(link.commands.size(), 1u);
  EXPECT_EQ(link.commands[0], (std::pair<Control*, int32_t>{a, 0}));
  EXPECT_EQ(link.manager.seen.back(), (std::pair<int32_t, Control*>{0x141, a}));
  EXPECT_TRUE(bound.count(a));
  // Does what the manager would do for the queued command of kind 0. Only now does the destroyed
  // listener fire and a leave the set; removing it from the parent was not enough.
  a->Release();
  EXPECT_FALSE(bound.count(a));

  b->Release();  // deleted while attached: the parent's lists forget it too
  EXPECT_TRUE(root.Children.empty());
  EXPECT_TRUE(root.ZOrder.empty());
  // Holds only if bChild was destroyed together with b and was announced to the listener as well.
  EXPECT_TRUE(bound.empty());

  auto* c = new Probe("c");
  c->RequestFocus();
  EXPECT_EQ(link.commands.back(), (std::pair<Control*, int32_t>{c, 1}));
  // The listener captures the local set by reference, so it has to be removed before the test
  // returns.
  MYUI::RemoveControlDestroyedListener(token);
  c->Destroy();
}

class Panelish : public Control {
  ZRGL_DECLARE_CLASS();
};
// Adds nothing to Control but its class info, which is enough for Clone to leave it out.
class ScrollBarish : public Control {
  ZRGL_DECLARE_CLASS();
};
}  // namespace
// The string is what GetClassInfo()->name returns. It has to match the name used in
// RegisterControlType, since the tests compare the two and Clone depends on a registered type.
ZRGL_DEFINE_CLASS(Panelish, "TestPanel", MYUI::Control);
ZRGL_DEFINE_CLASS(ScrollBarish, "ScrollBar", MYUI::Control);
namespace {

// The type table is global. Clearing it before and after keeps a test from depending on what
// another one registered.
class Factory : public ::testing::Test {
 protected:
  void SetUp() override {
    MYUI::ClearControlTypes();
    MYUI::RegisterControlType("TestPanel", &MYUI::CreateInstance<Panelish>);
    MYUI::RegisterControlType("ScrollBar", &MYUI::CreateInstance<ScrollBarish>);
  }
  void TearDown() override { MYUI::ClearControlTypes(); }
};

TEST_F(Factory, CreatesEveryRegisteredNameAndRefusesOthers) {
  for (const std::string& type : MYUI::RegisteredControlTypes()) {
    Control* c = MYUI::CreateControl(type);
    ASSERT_NE(c, nullptr) << type;
    EXPECT_STREQ(c->GetClassInfo()->name, type.c_str());
    // A new control comes with one reference that belongs to the caller, hence the Release.
    EXPECT_EQ(c->refCount, 1);
    c->Release();
  }
  for (const char* unknown : {"Control", "Window", "UIManager", "testpanel", ""})
    EXPECT_EQ(MYUI::CreateControl(unknown), nullptr) << unknown;
  // Registering a known name swaps its creator and adds no entry, so the table still has two
  // names.
  MYUI::RegisterControlType("TestPanel", &MYUI::CreateInstance<ScrollBarish>);  // replaces
  Control* c = MYUI::CreateControl("TestPanel");
  EXPECT_STREQ(c->GetClassInfo()->name, "ScrollBar");
  c->Release();
  EXPECT_EQ(MYUI::RegisteredControlTypes().size(), 2u);
}

// The toolkit's own table: every type name it registers makes a control of
// that class, and the names come in the toolkit's registration order (a
// type not built yet is simply absent).
TEST_F(Factory, TheToolkitsOwnTypesMakeTheirClassesInOrder) {
  const std::vector<std::string> order = {
      "Picture",   "PictureCondition", "Label",       "LabelCondition",   "ProgressBar", "Button",
      "Toggle",    "CheckBox",         "RadioBox",    "Panel",            "ScrollPanel", "ListBox",
      "ListBoxAdv", "ListBoxAdvItem",  "ComboBoxDropList", "ComboBox",    "VScrollBar",  "HScrollBar",
      "PopupMenuItem", "PopupMenu",    "TabPage",     "Tab",              "TreeView",    "RichLabel",
      "RichText",  "FixedWindow",      "PopupWindow", "Dialog",           "MultiPicture", "EditBox"};
  MYUI::ClearControlTypes();
  MYUI::RegisterToolkitControlTypes();
  const std::vector<std::string> names = MYUI::RegisteredControlTypes();
  // Index of the first name still allowed. It moves one past each match, so a type that is out of
  // order or registered twice is not found in the rest of the list, while absent types are simply
  // stepped over.
  size_t at = 0;
  for (const std::string& type : names) {
    auto pos = std::find(order.begin() + static_cast<long>(at), order.end(), type);
    ASSERT_NE(pos, order.end()) << type << " is not a toolkit type or is out of order";
    at = static_cast<size_t>(pos - order.begin()) + 1;
    Control* c = MYUI::CreateControl(type);
    ASSERT_NE(c, nullptr) << type;
    EXPECT_STREQ(c->GetClassInfo()->name, type.c_str());
    EXPECT_TRUE(c->IsA(Control::StaticClassInfo())) << type;
    EXPECT_EQ(c->refCount, 1);
    c->Release();
  }
  for (const char* built : {"Picture", "PictureCondition", "Label", "LabelCondition", "Button", "Toggle", "CheckBox",
                            "RadioBox", "Panel", "FixedWindow", "PopupWindow", "Dialog", "MultiPicture", "EditBox"})
    EXPECT_NE(std::find(names.begin(), names.end(), built), names.end()) << built;
  Control* button = MYUI::CreateControl("Button");
  EXPECT_TRUE(button->IsA(MYUI::Label::StaticClassInfo())) << "a button is a label";
  button->Release();
}

TEST_F(Factory, LoadingSkipsUnknownTypesAndCloningSkipsScrollBars) {
  TiXmlDocument doc;
  doc.Parse(
      "<TestPanel Name='root'><Size>100,50</Size><Position>3</Position><Visible>yes</Visible>"
      "<BackColor>-16777216</BackColor><Padding>1,2,3,4</Padding><Children>"
      "<TestPanel Name='first'><Dock>2</Dock><Size>10,10</Size></TestPanel>"
      "<Mystery Name='skipped'/>"
      "<ScrollBar Name='bar'/>"
      "<TestPanel Name='second'><Enable>FALSE</Enable><UserString>hi</UserString></TestPanel>"
      "</Children></TestPanel>");
  Panelish root;
  // Mystery is dropped without losing the siblings after it. The colour is read as a signed
  // decimal, so -16777216 becomes 0xFF000000, and FALSE is accepted in capitals. Children are
  // appended, which leaves the first element of the file topmost in ZOrder.
  root.Load(doc.RootElement());
  EXPECT_EQ(root.name, "root");
  EXPECT_EQ(root.PreferredSize, (Size{100, 50}));
  EXPECT_EQ(root.Position, (Point{0, 0}));  // one item: unchanged
  EXPECT_TRUE(root.Visible);
  EXPECT_EQ(root.BackColor, 0xFF000000u);
  EXPECT_EQ(root.Padding, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(Names(root.Children), (std::vector<std::string>{"first", "bar", "second"}));
  EXPECT_EQ(Names(root.ZOrder), (std::vector<std::string>{"first", "bar", "second"}));
  EXPECT_FALSE(root.FindControlByName("second")->Enable);
  EXPECT_FALSE(root.NeedsLayout);

  // Works because SetUp registered TestPanel. The copy is a separate tree with its own reference
  // and has to be released separately.
  Control* copy = root.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetClassInfo()->name, "TestPanel");
  EXPECT_EQ(Names(copy->Children), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(copy->FindControlByName("second")->UserString, "hi");
  EXPECT_EQ(copy->PreferredSize, (Size{100, 50}));
  copy->Release();

  Control plain;  // "Control" is not registered: it cannot be cloned
  EXPECT_EQ(plain.Clone(), nullptr);
}

TEST(ToolkitConfig, GlobalFileNamesFontsAndFolders) {
  MYUI::Config* config = MYUI::Config::GetInstance();
  const std::string bundleFile = std::string(LANEBEAT_SOURCE_DIR) + "/assets/bundle/UIEditor.Global.xml";
  ASSERT_TRUE(config->Load(bundleFile));
  EXPECT_EQ(config->SLNRelativePath, "ui/");
  EXPECT_EQ(config->TTFRelativePath, "fonts/");
  // The cast gives null if another kind of font creator is installed, so the assertions stop the
  // test before the names are indexed.
  auto* ft = dynamic_cast<MYUI::FontCreatorFt*>(MYUI::FontImpl::GetInstance()->GetCreator());
  ASSERT_NE(ft, nullptr);
  ASSERT_GE(ft->FontNames().size(), 2u);
  EXPECT_EQ(ft->FontNames()[0], "DejaVu Sans");
  EXPECT_FALSE(ft->ResolvedFile(0).empty());
  EXPECT_FALSE(ft->ResolvedFile(1).empty());

  // Muting starts only here, so problems with the real file above still show up in the log. Muted
  // lines are still counted, which is how the failed load is detected.
  lbtest::ScopedLogMute mute;
  unsigned before = lb::LogLineCount();
  EXPECT_FALSE(config->Load("/nonexistent/UIEditor.Global.xml"));
  EXPECT_GT(lb::LogLineCount(), before);
  EXPECT_EQ(config->SLNRelativePath, "ui/");  // values kept
}

}  // namespace
