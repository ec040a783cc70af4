// Scrolling through real touches: the elastic ends and the five-frame
// spring, inertia frame by frame, offsets and their events, scroll bars
// (arrows, held arrows, track, thumb, hover), the paged slide, and bar
// templates that are missing or wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fakes/recording_renderer.h"
#include "scroll_fixture.h"
#include "support/scoped_state.h"
#include "ui/button.h"

namespace {

using namespace MYUI;
namespace E = MYUI::UIEvent;

// The tests below share TrackY, which lists the offset frame by frame after a release, so a whole
// spring or glide can be compared with one vector.
class Scrolling : public lbtest::ScrollFixture {
 protected:
  // The offset after the current frame and each of the next frames.
  std::vector<int32_t> TrackY(Scrollable* p, int frames) {
    // The first value is read before any further frame, because the release has already run one:
    // the list starts with the first step, not with the offset under the finger. A count of 6
    // therefore runs only five more frames.
    std::vector<int32_t> out{p->ScrollY};
    for (int i = 1; i < frames; ++i) {
      Frame();
      out.push_back(p->ScrollY);
    }
    return out;
  }
};

TEST_F(Scrolling, ElasticEndsFollowAtTwoFifthsAndSpringBackInFiveFrames) {
  // The finger moves 21 times by 25 pixels, 525 in all, so the panel stands low for the upward
  // drag (595 to 70) and high for the downward one (105 to 630). That keeps the finger on the
  // 640-high screen, though it leaves the panel on the way and must go on dragging it.
  struct Case {
    const char* what;
    int32_t start;
    int panelY, fingerY, fingerStep;
    int32_t stop;
    std::vector<int32_t> afterRelease;
  } cases[] = {
      {"past the end", 500, 300, 595, -25, 700, {660, 640, 611, 566, 500, 500}},
      // 0.802, 0.704, 0.556 and 0.333 of -200, truncated, then 0.
      {"before the start", 0, 100, 105, 25, -200, {-160, -140, -111, -66, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* p = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 800, "", {100, c.panelY}));
    ASSERT_EQ(p->MaxScrollY, 500);
    // The content overhangs the view by 800 - 300 = 500, and the elastic range reaches 200 further
    // at both ends. Only a drag should rest in that extra range, and the release must bring it
    // back.
    EXPECT_EQ(p->ElasticMaxY, 700);
    EXPECT_EQ(p->ElasticMinY, -200);
    p->SetScrollY(c.start);
    int y = c.fingerY;
    Down(200, y);
    std::vector<int32_t> seen, expected;
    // Twenty moves of 10 reach the limit, for example 500 + 20 * 10 = 700. The twenty-first would
    // give 710 and shows that the offset is held there.
    for (int i = 1; i <= 21; ++i) {
      y += c.fingerStep;
      Move(200, y);
      seen.push_back(p->ScrollY);
      // Two fifths of each 25-pixel move, up to the elastic limit.
      const int32_t follow = c.start - i * (2 * c.fingerStep) / 5;
      expected.push_back(c.stop > c.start ? std::min(follow, c.stop) : std::max(follow, c.stop));
    }
    EXPECT_EQ(seen, expected);
    Up(200, y);
    // The spring keeps a shrinking share of the overshoot of 200 and truncates the resulting
    // offset toward zero: 500 + 0.802 * 200 = 660.4 gives 660, while -160.4 gives -160. The
    // repeated last value shows that the list stays at its end once the fifth frame has reached
    // it.
    EXPECT_EQ(TrackY(p, 6), c.afterRelease);
    EXPECT_FALSE(p->PastEndY || p->BeforeStartY);
    // The next case loads its panel over much the same place, so the old one has to go or it could
    // take part in the touches.
    window->RemoveChild(p, 1);
  }
}

TEST_F(Scrolling, InertiaNeedsALastMoveAbove30AndRunsTenFrames) {
  // The glide starts from the offset the drag left, here 800 - 31 = 769. The first step of 60
  // comes with the release and gives 709; each later step is 6 shorter, ending at 769 - 330 = 439.
  // Eleven values cover the ten steps and one frame at rest. In the last two rows the drag itself
  // ends exactly on a limit (31 - 31 = 0 and 1669 + 31 = 1700), and a fast last move must not
  // carry the list past it.
  struct Case {
    const char* what;
    int32_t start;
    int lastMove;
    std::vector<int32_t> afterRelease;
  } cases[] = {
      {"30 px: none", 800, 30, std::vector<int32_t>(11, 770)},
      // 60, 54, ..., 6: 330 in all.
      {"31 px: speed 10", 800, 31, {709, 655, 607, 565, 529, 499, 475, 457, 445, 439, 439}},
      {"-31 px: the other way", 800, -31, {891, 945, 993, 1035, 1071, 1101, 1125, 1143, 1155, 1161, 1161}},
      {"released at 0", 31, 31, std::vector<int32_t>(11, 0)},
      {"released at the maximum", 1669, -31, std::vector<int32_t>(11, 1700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* p = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 2000));
    ASSERT_EQ(p->MaxScrollY, 1700);
    p->SetScrollY(c.start);
    Down(200, 250);
    Move(200, 250 + c.lastMove);
    Up(200, 250 + c.lastMove);
    EXPECT_EQ(TrackY(p, 11), c.afterRelease);
    window->RemoveChild(p, 1);
  }
}

TEST_F(Scrolling, ATouchStopsAGlideAndInertiaFollowsItsFactor) {
  auto* p = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 2000));
  p->SetScrollY(800);
  Down(200, 250);
  Move(200, 290);
  Up(200, 290);  // 760, then the first step of 60
  Frame();
  // 800 less the drag of 40, the release's step of 60 and the next frame's 54 is 646.
  EXPECT_EQ(p->ScrollY, 646);
  Down(200, 290);
  // The press alone ends the glide. The five frames that follow, with the finger still down, prove
  // that nothing resumes it.
  EXPECT_FALSE(p->InertiaY);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(p->ScrollY, 646);
  Up(200, 290);
  EXPECT_EQ(p->ScrollY, 646) << "a release without a move glides nowhere";

  p->SetInertiaY(2.0f);
  Down(200, 250);
  Move(200, 290);
  Up(200, 290);
  // The drag takes 646 to 606, and the factor of 2 doubles the first step from 60 to 120.
  EXPECT_EQ(p->ScrollY, 606 - 120);
}

TEST_F(Scrolling, ListsSpringBackEachFromItsOwnStart) {
  // The two panels lie side by side, so the tap at x 500 reaches B and leaves A's spring alone.
  auto* a = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 800, "", {100, 300}));
  auto* b = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 800, "", {400, 100}));
  a->SetScrollY(500);
  Down(200, 595);
  for (int y = 570; y >= 95; y -= 25) Move(200, y);
  ASSERT_EQ(a->ScrollY, 700);
  Up(200, 95);
  // B is let go in its elastic zone while A's spring still runs; a tap on
  // it is a release there.
  b->SetScrollY(620);
  Down(500, 200);
  Up(500, 200);
  // A's release ran one frame (660), and the tap's press and release two more (640, 611), so A is
  // recorded from its third step. B is at its first: 500 + 0.802 * 120 = 596.24, cut to 596. If
  // the springs shared a start or a frame count, one of the two lists would come out wrong.
  std::vector<int32_t> seenA{a->ScrollY}, seenB{b->ScrollY};
  for (int i = 0; i < 4; ++i) {
    Frame();
    seenA.push_back(a->ScrollY);
    seenB.push_back(b->ScrollY);
  }
  EXPECT_EQ(seenA, (std::vector<int32_t>{611, 566, 500, 500, 500}));
  EXPECT_EQ(seenB, (std::vector<int32_t>{596, 584, 566, 540, 500}));
}

// A window that keeps the Value of each vertical scroll event.
class ValueWindow : public lbtest::EventLogWindow {
 public:
  // The values recorded here are changes, not offsets: going from 120 to 100 arrives as -20.
  void OnScrollY(UIEventArgs* a) override { values.push_back(a->Value); }
  std::vector<intptr_t> values;
};

TEST_F(Scrolling, OffsetsClampAndRaiseTheirChangeOnce) {
  // The window must be replaced before the panel is loaded, because Load adds the control to
  // whichever window is current.
  auto* w = ReplaceWindow(new ValueWindow());
  auto* p = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 800));
  Control* content = p->FindControlByName("C");
  p->SetScrollY(120);
  p->SetScrollY(120);
  p->SetScrollY(100);
  EXPECT_EQ(w->values, (std::vector<intptr_t>{120, -20}));
  EXPECT_EQ(content->Position.y, -100) << "the children follow the offset";

  // Without drag scrolling the elastic range no longer applies, and SetScrollY clamps to
  // 0..MaxScrollY.
  p->SetDragScrollY(false);
  w->values.clear();
  struct Case {
    int32_t max, request, expected;
  } cases[] = {{500, 600, 500}, {500, 250, 250}, {500, -5, 0}, {500, 1, 1}, {500, 0, 0}, {-20, 10, 0}};
  for (const Case& c : cases) {
    p->MaxScrollY = c.max;
    p->SetScrollY(c.request);
    EXPECT_EQ(p->ScrollY, c.expected) << c.max << " " << c.request;
  }
  // The cases run on from the offset 100 left above, so 600 clamped to 500 is a change of 400. Six
  // requests give five events: with a maximum of -20 the offset stays at 0, and an unchanged
  // offset raises nothing.
  EXPECT_EQ(w->values, (std::vector<intptr_t>{400, -250, -250, 1, -1}));

  // ScrollToY ignores the elastic range even with drag scrolling.
  p->MaxScrollY = 500;
  p->SetDragScrollY(true);
  p->ScrollToY(900);
  EXPECT_EQ(p->ScrollY, 500);
  p->ScrollToY(-50);
  EXPECT_EQ(p->ScrollY, 0);

  // Content that fits: nothing to scroll, nothing raised.
  auto* fits = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 200, 100, "", {400, 100}));
  w->values.clear();
  fits->ScrollToBottom();
  EXPECT_EQ(fits->ScrollY, 0);
  EXPECT_TRUE(w->values.empty());
}

TEST_F(Scrolling, AnAlwaysShownBarWaitsDisabledWithItsThumbHidden) {
  auto* p = Load<ScrollPanel>(lbtest::PanelXml(
      200, 300, 150, 100, "<VScrollBarTemplate>VBar</VScrollBarTemplate><AlwaysShowVScrollBar>true</AlwaysShowVScrollBar>"));
  ASSERT_NE(p->VScrollBar, nullptr);
  VScrollBar* bar = p->VScrollBar;
  EXPECT_FALSE(bar->Enable);
  EXPECT_FALSE(bar->MidBtn->Visible);
  // The bar sits at the panel's right edge, 200 - 16 = 184, in the panel's own coordinates. It
  // takes the panel's height of 300 in place of the template's 100.
  EXPECT_EQ(bar->Position, (Point{184, 0}));
  EXPECT_EQ(bar->CurrentSize.height, 300);
  // Content that outgrows the view: the same bar, enabled, with its thumb.
  Control* content = p->FindControlByName("C");
  // The size is written straight to the field, so the test reports the layout change itself, with
  // the content as sender. Settle then gives the panel frames in which to work out its range
  // again, 900 - 300 = 600.
  content->CurrentSize.height = 900;
  UIEventArgs self;
  self.Sender = content;
  content->NotifyLayoutChanged(&self);
  Settle();
  EXPECT_EQ(p->VScrollBar, bar);
  EXPECT_TRUE(bar->Enable);
  EXPECT_TRUE(bar->MidBtn->Visible);
  EXPECT_EQ(bar->Maximum, 600);

  // Without AlwaysShow the bar comes and goes with the content.
  auto* q = Load<ScrollPanel>(
      lbtest::PanelXml(200, 300, 150, 900, "<VScrollBarTemplate>VBar</VScrollBarTemplate>", {400, 100}));
  ASSERT_NE(q->VScrollBar, nullptr);
  EXPECT_TRUE(q->VScrollBar->Enable);
  Control* more = q->FindControlByName("C");
  more->CurrentSize.height = 100;
  self.Sender = more;
  more->NotifyLayoutChanged(&self);
  Settle();
  EXPECT_EQ(q->VScrollBar, nullptr);
  // Only the content is left, so the bar has been taken out of the children as well as out of the
  // VScrollBar field.
  EXPECT_EQ(q->Children.size(), 1u);

  // A clone makes its own bar.
  auto* copy = ControlAs<ScrollPanel>(p->Clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->VScrollBar, nullptr);
  EXPECT_NE(copy->VScrollBar, bar);
  // Exactly one bar among the children shows that the clone did not also receive a copy of the
  // source's bar. The clone was never added to a window, so the test releases it.
  EXPECT_EQ(std::count_if(copy->Children.begin(), copy->Children.end(),
                          [](Control* c) { return ControlAs<ScrollBar>(c) != nullptr; }),
            1);
  copy->Release();
}

class ScrollBars : public lbtest::ScrollFixture {
 protected:
  // A panel at (100, 100), 200 x 300, whose content is `contentH` high;
  // its vertical bar covers x 284..300 of the screen.
  ScrollPanel* WithBar(int contentH) {
    // The content is 150 wide in a panel of 200, which leaves the strip under the bar free. A
    // touch or an image found there belongs to the bar.
    return Load<ScrollPanel>(
        lbtest::PanelXml(200, 300, 150, contentH, "<VScrollBarTemplate>VBar</VScrollBarTemplate>"));
  }
  void Tap(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
};

TEST_F(ScrollBars, ArrowsStepAndHeldArrowsRepeatAfterHalfASecond) {
  ScrollPanel* p = WithBar(325);
  VScrollBar* bar = p->VScrollBar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Maximum, 25);
  std::vector<int32_t> values;
  for (int i = 0; i < 3; ++i) {
    // The bar spans y 100..400 on the screen with arrows 16 high, so 392 is the middle of the
    // lower arrow and 108 of the upper. The third step would reach 30 and is cut to the maximum of
    // 25.
    Tap(292, 392);  // the increment arrow at the bar's bottom
    values.push_back(bar->Value);
  }
  EXPECT_EQ(values, (std::vector<int32_t>{10, 20, 25}));
  Tap(292, 108);  // the decrement arrow
  EXPECT_EQ(bar->Value, 15);
  EXPECT_EQ(p->FindControlByName("C")->Position.y, -15) << "the bar's events move the content";

  // Held: four frames of 0.125 s are not above half a second; the fifth is.
  bar->SetValue(0);
  // The touch is queued directly and delivered by a frame of zero length, so the press itself adds
  // no hold time. 0.125 is exact in binary: four frames sum to exactly 0.5, which is not above the
  // limit. After the fifth, each frame makes a step.
  screen.HandleTouch(292, 392, 0, 1);
  FrameOf(0.0f);
  values.clear();
  for (int i = 0; i < 7; ++i) {
    FrameOf(0.125f);
    values.push_back(bar->Value);
  }
  EXPECT_EQ(values, (std::vector<int32_t>{0, 0, 0, 0, 10, 20, 25}));
  screen.HandleTouch(292, 392, 2, 1);
  FrameOf(0.0f);
  // The release clears the hold time, so it does not count towards a later press.
  EXPECT_EQ(bar->IncHoldTime, 0.0f);
}

TEST_F(ScrollBars, TheTrackStepsByLargeChangeAndTheThumbStaysOnIt) {
  ScrollPanel* p = WithBar(800);
  VScrollBar* bar = p->VScrollBar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Maximum, 500);
  // The track runs from 16 to 284; with a thumb 20 high it travels 248.
  EXPECT_EQ(bar->MidBtn->Position.y, 16);
  Tap(292, 300);  // below the thumb
  EXPECT_EQ(bar->Value, 50);
  // 50 of 500 over a travel of 248 is 24.8, truncated to 24.
  EXPECT_EQ(bar->MidBtn->Position.y, 16 + 24);
  Tap(292, 120);  // above it
  EXPECT_EQ(bar->Value, 0);

  Down(292, 120);  // on the thumb
  Move(292, 1100);
  EXPECT_EQ(bar->MidBtn->Position.y, 284 - 20);
  EXPECT_EQ(bar->Value, 500);
  Move(292, -900);
  EXPECT_EQ(bar->MidBtn->Position.y, 16);
  EXPECT_EQ(bar->Value, 0);
  // The thumb follows the change since the last move, not the distance from the press. Although
  // the finger is still far above the track, 124 pixels down from its last place moves the thumb
  // by 124, and 124 / 248 * 500 = 250.
  Move(292, -900 + 124);  // half the travel
  EXPECT_EQ(bar->Value, 250);
  Up(292, -900 + 124);
  EXPECT_EQ(p->ScrollY, 0) << "dragging the thumb is not dragging the content";
  EXPECT_FALSE(p->InertiaY);
  // The bar keeps its own offset: the content has moved by Value while ScrollY is still 0.
  EXPECT_EQ(p->FindControlByName("C")->Position.y, -250);
}

TEST_F(ScrollBars, AThumbThatFillsItsTrackGivesValueZero) {
  ClearScrollBarTemplates();
  // The track of a 300-high bar is 268 long: a thumb of 268 cannot move.
  bundle.Write("ui/Template/VScrollBar.uitmp",
               "<Template><VScrollBar Name='VBar'><Size>16,100</Size><AutoSize>true</AutoSize>"
               "<AcceptClipInnerRect>false</AcceptClipInnerRect><Children>"
               "<Button Name='ScrollBar_DecBtn'><Size>16,16</Size></Button>"
               "<Button Name='ScrollBar_IncBtn'><Size>16,16</Size></Button>"
               "<Button Name='ScrollBar_MidBtn'><Size>16,268</Size></Button>"
               "</Children></VScrollBar></Template>");
  ScrollPanel* p = WithBar(800);
  VScrollBar* bar = p->VScrollBar;
  ASSERT_NE(bar, nullptr);
  bar->SetValue(300);
  EXPECT_EQ(bar->MidBtn->Position.y, 16);
  // The drag makes the bar derive its Value from the thumb's place. With 268 - 268 = 0 pixels of
  // travel that place says nothing, so the 300 set before is replaced by 0.
  Down(292, 200);
  Move(292, 250);
  Up(292, 250);
  EXPECT_EQ(bar->MidBtn->Position.y, 16);
  EXPECT_EQ(bar->Value, 0) << "read back from a thumb with no travel";
}

TEST_F(ScrollBars, HoverScrollsTheInnermostListOnly) {
  // Both panels overflow and have bars (900 over 300 outside, 900 over 200 inside), so either
  // could answer the wheel.
  auto* outer = Load<ScrollPanel>(
      "<ScrollPanel Name='Outer'><Position>100,100</Position><Size>300,300</Size>"
      "<VScrollBarTemplate>VBar</VScrollBarTemplate><Children>"
      "<ScrollPanel Name='Inner'><Size>200,200</Size><VScrollBarTemplate>VBar</VScrollBarTemplate><Children>"
      "<Picture Name='C'><Size>150,900</Size></Picture></Children></ScrollPanel>"
      "<Picture Name='Below'><Position>0,200</Position><Size>200,700</Size></Picture>"
      "</Children></ScrollPanel>");
  auto* inner = ControlAs<ScrollPanel>(outer->FindControlByName("Inner"));
  ASSERT_TRUE(outer->VScrollBar && inner && inner->VScrollBar);
  // The finger comes to rest over the inner content.
  Down(150, 150);
  Move(151, 150);
  Up(151, 150);
  ASSERT_EQ(manager->hover, inner->FindControlByName("C"));
  // The wheel distance sits in the high 16 bits of the argument, hence the factor 65536. One notch
  // moves the bar by one SmallChange of 10.
  manager->Hover(0, -120 * 65536);  // one notch: +1
  EXPECT_EQ(inner->VScrollBar->Value, 10);
  EXPECT_EQ(outer->VScrollBar->Value, 0);
}

TEST_F(ScrollBars, ABarFindsItsButtonsByNameOrPlaceAndWithoutThemDoesNothing) {
  struct Case {
    const char* what;
    const char* children;
    bool bound;
  } cases[] = {
      {"by name, in any order",
       "<Button Name='ScrollBar_MidBtn'><Size>16,20</Size></Button>"
       "<Button Name='ScrollBar_IncBtn'><Size>16,16</Size></Button>"
       "<Button Name='ScrollBar_DecBtn'><Size>16,16</Size></Button>",
       true},
      {"by place",
       "<Button Name='a'><Size>16,16</Size></Button><Button Name='b'><Size>16,16</Size></Button>"
       "<Button Name='c'><Size>16,20</Size></Button>",
       true},
      {"a label where the thumb should be",
       "<Button Name='a'><Size>16,16</Size></Button><Button Name='b'><Size>16,16</Size></Button>"
       "<Label Name='c'><Size>16,20</Size></Label>",
       false},
      {"no children", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the template the previous case loaded, so the file written next is the one read.
    ClearScrollBarTemplates();
    bundle.Write("ui/Template/VScrollBar.uitmp",
                 std::string("<Template><VScrollBar Name='VBar'><Size>16,100</Size><AutoSize>true</AutoSize>"
                             "<AcceptClipInnerRect>false</AcceptClipInnerRect>"
                             "<SmallChange>10</SmallChange><LargeChange>50</LargeChange><Children>") +
                     c.children + "</Children></VScrollBar></Template>");
    lbtest::ScopedLogMute mute;
    ScrollPanel* p = WithBar(800);
    ASSERT_NE(p->VScrollBar, nullptr);
    VScrollBar* bar = p->VScrollBar;
    EXPECT_EQ(bar->HasButtons(), c.bound);
    {
      lbtest::RecordingRenderer rec;
      p->ResetDrawCaches();
      manager->Render();
      int drawnInBar = 0;
      // The panel's content ends at x 250, so images from x 284 on within the panel's height can
      // only be the bar's. A bar without its three buttons draws none.
      for (const auto& call : rec.Of("image"))
        if (call.rect.left >= 284 && call.rect.top >= 100 && call.rect.bottom <= 400) ++drawnInBar;
      EXPECT_EQ(drawnInBar > 0, c.bound);
    }
    p->ResetDrawCaches();
    // Taps on the bar, a drag on it, a hover: nothing breaks.
    Tap(292, 392);
    Tap(292, 300);
    Down(292, 120);
    Move(292, 300);
    Up(292, 300);
    manager->Hover(0, -120 * 65536);
    bar->SetValue(100);
    // Value belongs to the bar and can be set without a thumb to show it.
    EXPECT_EQ(bar->Value, 100);
    window->RemoveChild(p, 1);
  }
}

TEST_F(Scrolling, BadBarTemplatesGiveNoBarAndTheListStillDrags) {
  const std::string file = bundle.path() + "/ui/Template/VScrollBar.uitmp";
  struct Case {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {
      {"missing", nullptr},
      {"unparsable", "<Template><VScrollBar Name='VBar'>"},
      {"unknown type", "<Template><Slider Name='VBar'/></Template>"},
      {"wrong class", "<Template><HScrollBar Name='VBar'><Size>100,16</Size></HScrollBar></Template>"},
      {"another name", "<Template><VScrollBar Name='Other'><Size>16,100</Size></VScrollBar></Template>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearScrollBarTemplates();
    if (c.text) bundle.Write("ui/Template/VScrollBar.uitmp", c.text);
    else std::remove(file.c_str());
    lbtest::ScopedLogMute mute;
    const unsigned before = lb::LogLineCount();
    auto* p = Load<ScrollPanel>(lbtest::PanelXml(200, 300, 150, 800, "<VScrollBarTemplate>VBar</VScrollBarTemplate>"));
    // Muted lines still count, so the test can require a log entry without printing it.
    EXPECT_GT(lb::LogLineCount(), before);
    EXPECT_EQ(p->VScrollBar, nullptr);
    Down(200, 300);
    Move(200, 250);
    EXPECT_EQ(p->ScrollY, 50);
    Up(200, 250);
    window->RemoveChild(p, 1);
  }
  // A failed load is tried again on the next request.
  ClearScrollBarTemplates();
  std::remove(file.c_str());
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(FindVScrollBarTemplate("VBar"), nullptr);
  bundle.Write("ui/Template/VScrollBar.uitmp", lbtest::kBarTemplates[0]);
  // The templates are not cleared between the two requests, so the first failure cannot have been
  // remembered.
  EXPECT_NE(FindVScrollBarTemplate("VBar"), nullptr);
}

class PageSlide : public lbtest::ScrollFixture {};

TEST_F(PageSlide, AReleaseSlidesToTheNeighbouringPageAndStopsOnIt) {
  // Three pages of 300.
  auto* p = Load<ScrollPanel>(lbtest::PanelXml(300, 200, 900, 200));
  ASSERT_EQ(p->MaxScrollX, 600);
  // The cases form one walk over the pages, 0, 1, 2, 1, 0, each starting where the one before
  // stopped. Their order matters.
  struct Case {
    int page, fingerMove, target;
  } cases[] = {{0, -40, 300}, {1, -40, 600}, {2, 40, 300}, {1, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_EQ(p->ScrollX, c.page * 300);
    Down(250, 200);
    Move(250 + c.fingerMove, 200);
    Up(250 + c.fingerMove, 200);
    // The test drives the slide itself through UpdatePageSlide, which needs the inertia flag the
    // release has set.
    ASSERT_TRUE(p->InertiaX);
    int frames = 0;
    while (p->UpdatePageSlide(0.016f, p->MaxScrollX, c.page) == 0 && frames < 100) ++frames;
    EXPECT_EQ(p->ScrollX, c.target);
    // The count is of calls that returned 0, meaning still sliding: 260 / 60 rounded up is 5. The
    // limit of 100 in the loop keeps a slide that never ends from hanging the test.
    EXPECT_EQ(frames, 5) << "60 a frame over the 260 left";
    // On its target page the slide has nothing left to do and reports 1 at once.
    EXPECT_EQ(p->UpdatePageSlide(0.016f, p->MaxScrollX, c.target / 300), 1);
  }
}

TEST_F(PageSlide, AListWithoutWidthStopsItsSlide) {
  auto* p = Load<ScrollPanel>(lbtest::PanelXml(300, 200, 900, 200));
  // The flag is set by hand to stand for a running slide. The panel's width is the page length, so
  // at width 0 there are no pages to aim for; the slide must log one line, report its end and
  // clear the flag.
  p->InertiaX = true;
  p->CurrentSize.width = 0;
  lbtest::ScopedLogMute mute;
  const unsigned before = lb::LogLineCount();
  EXPECT_EQ(p->UpdatePageSlide(0.016f, 600, 0), 1);
  EXPECT_EQ(lb::LogLineCount(), before + 1);
  EXPECT_FALSE(p->InertiaX);
}

}  // namespace
