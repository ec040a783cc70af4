// Tabs switched by their toggles, the tree view's rows, signs and
// selection, and the progress bar stepping frame by frame.
#include <gtest/gtest.h>

#include <map>

#include "engine/sprite_instances.h"
#include "fakes/recording_renderer.h"
#include "scroll_fixture.h"
#include "support/scoped_state.h"
#include "ui/button.h"
#include "ui/layout_values.h"
#include "ui/progress_bar.h"
#include "ui/tab.h"
#include "ui/tree_view.h"

namespace {

using namespace MYUI;
namespace E = MYUI::UIEvent;

// ---------------------------------------------------------------- tabs

class Tabs : public lbtest::ScrollFixture {
 protected:
  // The argument is spliced into P2's ToggleName. The default pairs each page with its own toggle;
  // passing "T3" makes P2 and P3 name the same toggle and leaves T2 without a page. P2 and P3 load
  // hidden and T1 loads pushed, so a test starts on the first page.
  Tab* ThreeTabs(const char* secondPageToggle = "T2") {
    return Load<Tab>(std::string("<Tab Name='Tab'><Position>100,100</Position><Size>600,400</Size><Children>"
                                 "<Toggle Name='T1'><Size>100,40</Size><Pushed>true</Pushed></Toggle>"
                                 "<Toggle Name='T2'><Position>100,0</Position><Size>100,40</Size></Toggle>"
                                 "<Toggle Name='T3'><Position>200,0</Position><Size>100,40</Size></Toggle>"
                                 "<TabPage Name='P1'><Position>0,40</Position><Size>600,360</Size>"
                                 "<ToggleName>T1</ToggleName></TabPage>"
                                 "<TabPage Name='P2'><Position>0,40</Position><Size>600,360</Size>"
                                 "<ToggleName>") +
                     secondPageToggle +
                     "</ToggleName><Visible>false</Visible></TabPage>"
                     "<TabPage Name='P3'><Position>0,40</Position><Size>600,360</Size>"
                     "<ToggleName>T3</ToggleName><Visible>false</Visible></TabPage>"
                     "</Children></Tab>");
  }
  // Takes screen coordinates. The tab sits at 100,100, so T2 (at 100,0 and 100 x 40 inside it)
  // covers x 200..300, y 100..140, and 250,120 is its middle.
  void Tap(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
};

TEST_F(Tabs, PushingAToggleShowsItsPageAloneAndAgainChangesNothing) {
  Tab* tab = ThreeTabs();
  ASSERT_EQ(tab->GetPages().size(), 3u);
  Control* pages[] = {tab->FindControlByName("P1"), tab->FindControlByName("P2"), tab->FindControlByName("P3")};
  Toggle* toggles[] = {ControlAs<Toggle>(tab->FindControlByName("T1")), ControlAs<Toggle>(tab->FindControlByName("T2")),
                       ControlAs<Toggle>(tab->FindControlByName("T3"))};
  // Two characters per page, first the page's visibility and then its toggle's check. "--PT--"
  // means that only the second page shows and only the second toggle is pushed.
  auto state = [&] {
    std::string s;
    for (int i = 0; i < 3; ++i) s += std::string(pages[i]->Visible ? "P" : "-") + (toggles[i]->IsChecked() ? "T" : "-");
    return s;
  };
  Tap(250, 120);  // the second toggle
  EXPECT_EQ(state(), "--PT--");
  EXPECT_EQ(window->SendersOf(E::kTabPageEvent), (std::vector<Control*>{pages[1]}));
  Tap(250, 120);  // it flips to un-pushed and the tab pushes it again
  EXPECT_EQ(state(), "--PT--");
  // The count covers both taps, so pushing the current toggle again raises no second page event.
  EXPECT_EQ(window->SendersOf(E::kTabPageEvent).size(), 1u);
  // A page pushed from code with notification switches the same way.
  toggles[2]->SetChecked(true, 1);
  EXPECT_EQ(state(), "----PT");
}

TEST_F(Tabs, TwoPagesNamingOneToggleShowTheLaterOne) {
  Tab* tab = ThreeTabs("T3");
  Tap(350, 120);  // T3, named by P2 and P3
  EXPECT_TRUE(tab->FindControlByName("P3")->Visible);
  EXPECT_FALSE(tab->FindControlByName("P2")->Visible);
  EXPECT_FALSE(tab->FindControlByName("P1")->Visible);
  // T2 belongs to no page now: pushing it changes nothing.
  Tap(250, 120);
  EXPECT_TRUE(tab->FindControlByName("P3")->Visible);
}

// ---------------------------------------------------------------- tree

// Sign images 16 x 16 and a small image 8 wide, served without a sprite
// container.
SpriteKFrameIns* FakeFrame(int w, int h) {
  // The two frames made here are kept in function statics below, so they are built once and shared
  // by the tree tests; a test must neither change nor delete them.
  auto* f = new SpriteKFrameIns(nullptr);
  f->bounds = {0, 0, int16_t(w), int16_t(h)};
  return f;
}
// Index 2 gives the 8 x 8 frame and other indexes the 16 x 16 one, while a container other than
// "Fake" gives null. The markup in Tree uses indexes 0 and 1, so its signs and highlight are 16 x
// 16.
const SpriteKFrameIns* FakeFrames(const std::string& container, uint16_t index) {
  static SpriteKFrameIns* sign = FakeFrame(16, 16);
  static SpriteKFrameIns* small = FakeFrame(8, 8);
  if (container != "Fake") return nullptr;
  return index == 2 ? small : sign;
}

class Trees : public lbtest::ScrollFixture {
 protected:
  void SetUp() override {
    lbtest::ScrollFixture::SetUp();
    // The resolver is shared beyond this fixture, so it is set before a tree is loaded and reset
    // in TearDown, where later tests would otherwise still get the fake frames.
    SetImageFrameResolver(&FakeFrames);
  }
  void TearDown() override {
    SetImageFrameResolver(nullptr);
    lbtest::ScrollFixture::TearDown();
  }
  // With the tree at 100,100 and a line height of 30, visible row n covers screen y from 100 + 30n
  // to 130 + 30n. Taps use these screen values, whereas RowRect and FindNodeAt work relative to
  // the tree, hence the "100 +" in the taps.
  TreeView* Tree(const std::string& nodes, const std::string& styles = "") {
    return Load<TreeView>("<TreeView Name='Tree'><Position>100,100</Position><Size>300,200</Size>"
                          "<LineHeight>30</LineHeight><Indent>20</Indent><TextFont>0,16,false</TextFont>"
                          "<PSignImage>Fake,plus,0</PSignImage><MSignImage>Fake,minus,1</MSignImage>"
                          "<HLImageA>Fake,hl,1</HLImageA><TextDetails>" +
                          styles + "</TextDetails><Nodes>" + nodes + "</Nodes></TreeView>");
  }
  void Tap(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
};

// One root with two children: a single row while collapsed, three rows once expanded.
constexpr const char* kFamily =
    "<Node><PrevTextKey>root</PrevTextKey><Nodes>"
    "<Node><PrevTextKey>one</PrevTextKey></Node>"
    "<Node><PrevTextKey>two</PrevTextKey><SuffTextKey>2</SuffTextKey></Node>"
    "</Nodes></Node>";

TEST_F(Trees, TheSignExpandsAndAClickSelectsOnce) {
  auto* tree = Tree(kFamily);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->RootNodes.size(), 1u);
  TreeNode* root = tree->RootNodes[0];
  ASSERT_EQ(root->ChildNodes.size(), 2u);
  EXPECT_EQ(tree->PSignSize, (Size{16, 16}));
  EXPECT_EQ(root->GetHeight(), 30) << "collapsed: one row";
  EXPECT_EQ(root->RowRect, (Rect{0, 0, 300, 30}));
  // y 45 lies in 30..60, the row that the first child takes only once the root is expanded.
  EXPECT_EQ(tree->FindNodeAt({50, 45}), nullptr) << "collapsed rows are not hit";

  // The sign sits left of the text: x 4..20, centred in the row.
  Tap(100 + 10, 100 + 15);
  ASSERT_TRUE(root->Expanded);
  Frame();
  // The root's height includes its expanded subtree: its own 30 plus 30 for each of two children.
  EXPECT_EQ(root->GetHeight(), 90);
  // A row's rectangle spans the full tree width whatever the depth; the indent moves only the
  // text, as the glyph check below shows.
  EXPECT_EQ(root->ChildNodes[1]->RowRect, (Rect{0, 60, 300, 90}));
  EXPECT_EQ(tree->SelectedNode, nullptr) << "the sign selects nothing";

  // Texts start at the depth offset: 20 for the root, 40 for its children.
  lbtest::RecordingRenderer rec;
  // The caches are dropped once the recorder exists, so what it receives does not depend on what
  // earlier frames drew.
  tree->ResetDrawCaches();
  manager->Render();
  std::map<int32_t, int32_t> firstGlyphLeftByRow;  // screen top of a row -> left of its first glyph
  for (const auto& g : rec.Of("glyph")) {
    const int32_t row = (g.rect.top - 100) / 30;
    // Only the first glyph recorded for a row is kept, since later letters of the same word lie
    // further right. A glyph with its top at 137 falls in row (137 - 100) / 30 = 1.
    if (!firstGlyphLeftByRow.count(row)) firstGlyphLeftByRow[row] = g.rect.left - 100;
  }
  // A row without glyphs would read as 0 here, because operator[] inserts a zero, and so fail the
  // comparison rather than pass unnoticed.
  EXPECT_EQ(firstGlyphLeftByRow[0], 20);
  EXPECT_EQ(firstGlyphLeftByRow[1], 40);
  EXPECT_EQ(firstGlyphLeftByRow[2], 40);

  Tap(200, 100 + 45);  // the first child's row
  EXPECT_EQ(tree->SelectedNode, root->ChildNodes[0]);
  EXPECT_EQ(window->SendersOf(E::kTreeNodeEvent), (std::vector<Control*>{tree}));
  Tap(200, 100 + 45);
  EXPECT_EQ(window->SendersOf(E::kTreeNodeEvent).size(), 1u) << "already selected";

  // Collapsed again: the children are neither hit nor drawn.
  Tap(100 + 10, 100 + 15);
  Frame();
  EXPECT_FALSE(root->Expanded);
  EXPECT_EQ(tree->FindNodeAt({200, 45}), nullptr);
  // The recorder still holds the glyphs of the expanded tree, which would fail the check below.
  rec.calls.clear();
  tree->ResetDrawCaches();
  manager->Render();
  for (const auto& g : rec.Of("glyph")) EXPECT_LT(g.rect.top, 130) << "only the root's row is drawn";
}

TEST_F(Trees, RefreshEmptiesTheTreeAndTheSelectionGoesWithItsSubtree) {
  auto* tree = Tree(kFamily + std::string("<Node><PrevTextKey>other</PrevTextKey></Node>"));
  TreeNode* root = tree->RootNodes[0];
  root->Expanded = true;
  // Setting Expanded from code is followed by an explicit layout request and a frame, so that the
  // child rows have their places before the tap. "two" is then row 2, at y 60..90 in the tree.
  tree->InvalidateLayout();
  Frame();
  Tap(200, 100 + 75);  // "two"
  ASSERT_EQ(tree->SelectedNode, root->ChildNodes[1]);
  tree->RemoveNode(root->ChildNodes[0]);  // not a root: nothing
  EXPECT_EQ(root->ChildNodes.size(), 2u);
  tree->RemoveNode(root);
  EXPECT_EQ(tree->SelectedNode, nullptr) << "the selected child went with its root";
  EXPECT_EQ(tree->RootNodes.size(), 1u);
  Frame();  // a tree that needs layout is not hit
  // With the first root gone, "other" moves up to row 0, so y 110 (10 inside the tree) hits it.
  Tap(200, 110);  // "other"
  ASSERT_NE(tree->SelectedNode, nullptr);
  tree->Refresh();
  EXPECT_TRUE(tree->RootNodes.empty());
  EXPECT_EQ(tree->SelectedNode, nullptr);
}

TEST_F(Trees, AStyleIndexOutsideTheListUsesTheDefaultStyle) {
  // One red style; the second node asks for index 5.
  auto* tree = Tree("<Node><PrevTextKey>a</PrevTextKey><PrevTextDetail>0</PrevTextDetail></Node>"
                    "<Node><PrevTextKey>b</PrevTextKey><PrevTextDetail>5</PrevTextDetail></Node>",
                    "<TextDetail>0,1,-65536,-16777216,-16777216</TextDetail>");
  ASSERT_EQ(tree->TextDetails.size(), 1u);
  // A root's text starts at 20, so a greater width shows that the text was measured even though
  // its style index is out of range.
  EXPECT_GT(tree->RootNodes[1]->GetWidth(), 20);
  lbtest::RecordingRenderer rec;
  tree->ResetDrawCaches();
  manager->Render();
  const auto glyphs = rec.Of("glyph");
  // Each node has a one-letter text, so there is one glyph per node, in node order.
  ASSERT_EQ(glyphs.size(), 2u);
  // The style's colour is written as a signed number: -65536 is 0xFFFF0000, opaque red.
  EXPECT_EQ(glyphs[0].colour, 0xFFFF0000u);
  EXPECT_EQ(glyphs[1].colour, DefaultTextStyle().textColor);
}

// ---------------------------------------------------------------- progress

class Progress : public lbtest::ScrollFixture {
 protected:
  // The extra markup goes in unchanged; whatever it leaves out keeps the bar's own default, which
  // the tests use for mode 2 and speed 1.
  ProgressBar* Bar(const std::string& extra) {
    return Load<ProgressBar>("<ProgressBar Name='Bar'><Position>100,100</Position><Size>200,20</Size>" + extra +
                             "</ProgressBar>");
  }
  // Current after each of `frames` frames and the frames that raised 0x2202.
  std::pair<std::vector<float>, std::vector<int>> Run(ProgressBar* bar, int frames) {
    std::vector<float> values;
    std::vector<int> done;
    for (int i = 0; i < frames; ++i) {
      // The sender list keeps growing, so a frame counts as done when the list is longer after it.
      // Senders are not told apart: an arrival of another bar in the window would count too. Frame
      // numbers start at 1.
      const size_t before = window->SendersOf(E::kProgressDone).size();
      Frame();
      values.push_back(bar->Current);
      if (window->SendersOf(E::kProgressDone).size() > before) done.push_back(i + 1);
    }
    return {values, done};
  }
};

TEST_F(Progress, CurrentStepsOncePerFrameAndReportsItsArrival) {
  // Loaded with a target, the bar starts moving at once: take it from 0.
  ProgressBar* bar = Bar("<Mode>0</Mode><Speed>0.1</Speed>");
  bar->Current = 0.0f;
  bar->Progress = 0.35f;
  auto [values, done] = Run(bar, 5);
  ASSERT_EQ(values.size(), 5u);
  // A full fourth step would reach 0.4, past the target, so Current stops at 0.35. That frame
  // raises the event, and the fifth, already at the target, raises none.
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.35f, 0.35f};
  // Repeated float additions of 0.1 are not exact, hence the tolerance.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << i;
  EXPECT_EQ(done, (std::vector<int>{4}));

  // Falling mode 2 (the default) with a target above Current: still.
  ProgressBar* falling = Bar("");
  EXPECT_EQ(falling->Mode, 2);
  falling->Progress = 0.8f;
  auto [still, none] = Run(falling, 3);
  EXPECT_EQ(still, (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(none.empty());

  // Speed 0: Current follows at once, and the event comes every frame.
  ProgressBar* instant = Bar("<Mode>0</Mode><Speed>0</Speed><Progress>0.6</Progress>");
  const size_t before = window->SendersOf(E::kProgressDone).size();
  auto [follow, every] = Run(instant, 3);
  EXPECT_EQ(follow, (std::vector<float>{0.6f, 0.6f, 0.6f}));
  EXPECT_EQ(every, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(window->SendersOf(E::kProgressDone).size(), before + 3);
}

TEST_F(Progress, ASpeedOrTargetThatIsNotFiniteIsRefusedAtLoad) {
  lbtest::ScopedLogMute mute;
  for (const char* bad : {"nan", "inf", "-inf"}) {
    SCOPED_TRACE(bad);
    const unsigned before = lb::LogLineCount();
    ProgressBar* bar = Bar(std::string("<Speed>") + bad + "</Speed><Progress>" + bad + "</Progress>");
    EXPECT_EQ(bar->Speed, 1.0f);
    EXPECT_EQ(bar->Progress, 0.0f);
    // One line for each refused value: the speed and the target.
    EXPECT_EQ(lb::LogLineCount(), before + 2);
    window->RemoveChild(bar, 1);
  }
}

TEST_F(Progress, EachModeClipsTheImageToItsShare) {
  // The larger of the two values gives the first box, the smaller the second. Mode 0 cuts the
  // width: 200 * 0.5 = 100, so 100..200. Mode 1 moves a full-size box right by 200 * (1 - 0.25) =
  // 150, to 250..450, of which 250..300 lies on the bar. Mode 4 cuts the height: 20 * 0.5 = 10.
  // Mode 7 moves the box down by 20 * (1 - 0.25) = 15, to 115..135. Mode 9 ignores the values.
  struct Case {
    int mode;
    float current, progress;
    // The two clip boxes (larger value at half opacity first) in screen
    // coordinates; the bar spans 100..300 x 100..120.
    Rect half, full;
  } cases[] = {
      {0, 0.25f, 0.5f, {100, 100, 200, 120}, {100, 100, 150, 120}},
      {1, 0.25f, 0.25f, {250, 100, 450, 120}, {250, 100, 450, 120}},  // the rightmost 50 show
      {4, 0.5f, 0.5f, {100, 100, 300, 110}, {100, 100, 300, 110}},
      {7, 0.25f, 1.0f, {100, 100, 300, 120}, {100, 115, 300, 135}},
      {9, 0.3f, 0.7f, {100, 100, 300, 120}, {100, 100, 300, 120}},  // the whole image, twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ProgressBar* bar = Bar("<Mode>" + std::to_string(c.mode) + "</Mode><Speed>0.01</Speed>");
    // Both values are set after loading and no Frame follows, so the render shows exactly these
    // shares.
    bar->Current = c.current;
    bar->Progress = c.progress;
    lbtest::RecordingRenderer rec;
    bar->ResetDrawCaches();
    manager->Render();
    std::vector<Rect> clips;
    std::vector<uint32_t> alphas;
    for (const auto& call : rec.calls) {
      // Keeps the bar's own clips and drops larger ones. The limits are on size and left edge, not
      // on the right edge, because moved boxes such as 250..450 reach beyond the bar.
      if (call.kind == "push" && call.rect.Width() <= 200 && call.rect.Height() <= 20 && call.rect.left >= 100)
        clips.push_back(call.rect);
      // The image is always drawn at the bar's full rectangle and only the clip changes. The top
      // byte of the colour is its alpha.
      if (call.kind == "image" && call.rect == (Rect{100, 100, 300, 120})) alphas.push_back(call.colour >> 24);
    }
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], c.half);
    EXPECT_EQ(clips[1], c.full);
    ASSERT_EQ(alphas.size(), 2u);
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(alphas[0], 127u);
    EXPECT_EQ(alphas[1], 255u);
    // A bar left in the window would be drawn again in the next case and add its own clips and
    // images to the counts.
    window->RemoveChild(bar, 1);
  }
}

}  // namespace
