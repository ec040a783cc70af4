// The tails of PaPa holds: the path builders (line, B-spline, circle,
// arcs), the length table, the strips and their visible ranges, and the
// tails a chart cannot be trusted with.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/note_path.h"
#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

using GamePlay::NoteHoldBase;
using GamePlay::NoteVertex;
using GamePlay::Vector2;
using GamePlay::Vector2List;

// The parts of a chart entry that the tests vary. Designated initialisers must follow the order of
// declaration, so moving a field breaks the lists below. The defaults make a hold from 1000 to
// 2000 with a judge point every 250.
struct Hold {
  const char* type = "CNoteLong";
  int32_t tick = 1000, end = 2000, judges = 5;
  std::string points;  // "x,y x,y ..."
  bool circle = false, clockwise = false, follow = false;
  int32_t idx = 7;
};

// Writes the hold as the XML element a chart would contain. The show tick is always 1000 before
// the tick, so a default hold is shown at 0, and mPos is the origin. Coordinates are copied as
// text and not parsed, which lets "nan" and "inf" reach the reader.
std::string HoldXml(const Hold& h) {
  std::string xml = std::string("<CNoteBase xsi:type=\"") + h.type + "\"><mIdx>" + std::to_string(h.idx) +
                    "</mIdx><mTick>" + std::to_string(h.tick) + "</mTick><mShowNoteTick>" +
                    std::to_string(h.tick - 1000) + "</mShowNoteTick><mPos><x>0</x><y>0</y></mPos><mEndTick>" +
                    std::to_string(h.end) + "</mEndTick><mJudgeCnt>" + std::to_string(h.judges) + "</mJudgeCnt>" +
                    "<mIsHeadFollowType>" + (h.follow ? "true" : "false") + "</mIsHeadFollowType><mPoints>";
  size_t at = 0;
  while (at < h.points.size()) {
    size_t space = h.points.find(' ', at);
    // The last point has no space after it and runs to the end of the string. The step to space +
    // 1 then ends the loop.
    if (space == std::string::npos) space = h.points.size();
    const std::string p = h.points.substr(at, space - at);
    const size_t comma = p.find(',');
    xml += "<Vector2><x>" + p.substr(0, comma) + "</x><y>" + p.substr(comma + 1) + "</y></Vector2>";
    at = space + 1;
  }
  xml += std::string("</mPoints><mIsCircleTail>") + (h.circle ? "1" : "0") + "</mIsCircleTail><mIsCircleClockwise>" +
         (h.clockwise ? "1" : "0") + "</mIsCircleClockwise></CNoteBase>";
  return xml;
}

// Takes the same way as a chart: CreateNote picks the class by its type name, and ReadProperties
// fills the note and builds the path and strips. Gives null if the XML has no CNoteBase at its
// root.
std::unique_ptr<NoteHoldBase> ReadHold(const Hold& h) {
  TiXmlDocument doc;
  doc.Parse(HoldXml(h).c_str());
  const TiXmlElement* e = doc.FirstChildElement("CNoteBase");
  if (!e) return nullptr;
  std::unique_ptr<GamePlay::NoteBase> note = GamePlay::PaPaGaming::SongData::CreateNote(h.type);
  note->ReadProperties(e);
  // The cast is not checked, so h.type must name one of the hold classes. Ownership passes from
  // the base pointer to the new one without a gap.
  return std::unique_ptr<NoteHoldBase>(static_cast<NoteHoldBase*>(note.release()));
}

// Gives the centre in path coordinates, with y turned back. Each quad takes six vertices, so
// `quad` must be below strip.size() / 6. Vertices 3 and 5 repeat B and C and are left out of the
// mean.
Vector2 QuadCentre(const GamePlay::NoteVertexList& strip, size_t quad) {
  const NoteVertex* v = &strip[quad * 6];
  // A, B, C and D are vertices 0, 1, 2 and 4; y is stored negated.
  return {(v[0].x + v[1].x + v[2].x + v[4].x) / 4, -(v[0].y + v[1].y + v[2].y + v[4].y) / 4};
}

TEST(PaPaPath, AStraightTailAndItsStrip) {
  auto hold = ReadHold({.points = "0,0 100,0"});
  ASSERT_TRUE(hold);
  // A step of 20 puts points at 0, 20, 40, 60 and 80. The end point at 100 is not sampled, which
  // is why the length below is 80.
  ASSERT_EQ(hold->pathPoints.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(hold->pathPoints[i].x, 20.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(hold->pathPoints[i].y, 0.0f);
  }
  EXPECT_FLOAT_EQ(hold->pathLength, 80.0f);
  // Each pair of neighbouring points makes one quad, so five points give four.
  ASSERT_EQ(hold->tailStrip.size(), 4u * 6u);
  // The first quad: 10 either side of the line, u across, v along, y stored
  // negated, opaque white; two triangles (A, B, C) and (B, D, C).
  const NoteVertex* q = hold->tailStrip.data();
  EXPECT_FLOAT_EQ(q[0].x, 0.0f);
  EXPECT_FLOAT_EQ(q[0].y, 10.0f);
  EXPECT_FLOAT_EQ(q[1].y, -10.0f);
  EXPECT_FLOAT_EQ(q[2].x, 20.0f);
  EXPECT_EQ(q[0].u, 0.0f);
  EXPECT_EQ(q[1].u, 1.0f);
  EXPECT_EQ(q[0].v, 0.0f);
  EXPECT_EQ(q[2].v, 1.0f);
  EXPECT_EQ(q[3].x, q[1].x);
  EXPECT_EQ(q[5].x, q[2].x);
  EXPECT_EQ(q[4].colour, 0xFFFFFFFFu);
  EXPECT_EQ(q[4].z, 0.0f);

  int32_t index = -1;
  const Vector2 half = hold->PointAtLength(0.5f, index);
  EXPECT_FLOAT_EQ(half.x, 40.0f);
  // Half of 80 is 40, exactly the third point, so the index is 2.
  EXPECT_EQ(index, 2);
  const Vector2 beyond = hold->PointAtLength(2.0f, index);
  EXPECT_FLOAT_EQ(beyond.x, 80.0f);
  // A fraction above 1 stops at the last point, but the index becomes the number of points. It
  // must not be used to index pathPoints without a check.
  EXPECT_EQ(index, 5);
  // Shorter than one step: no points, length 0.
  auto stub = ReadHold({.points = "0,0 19,0"});
  EXPECT_TRUE(stub->pathPoints.empty());
  EXPECT_EQ(stub->pathLength, 0.0f);
  EXPECT_TRUE(stub->tailStrip.empty());
}

TEST(PaPaPath, BSplineOfFourPoints) {
  // The second argument is the order of the spline: n points need n + 3 knots. Repeating the first
  // and last knot three times ties the curve's ends to the outer control points.
  EXPECT_EQ(GamePlay::BSplineKnots(4, 3), (std::vector<int>{0, 0, 0, 1, 2, 2, 2}));
  EXPECT_EQ(GamePlay::BSplineKnots(3, 3), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  auto hold = ReadHold({.points = "0,0 100,0 100,100 200,100"});
  ASSERT_EQ(hold->pathPoints.size(), 13u);
  EXPECT_FLOAT_EQ(hold->pathPoints.front().x, 0.0f);
  EXPECT_FLOAT_EQ(hold->pathPoints.front().y, 0.0f);
  // The last sample lies just short of the last control point.
  EXPECT_NEAR(hold->pathPoints.back().x, 200.0f, 15.0f);
  EXPECT_NEAR(hold->pathPoints.back().y, 100.0f, 1.0f);
  EXPECT_GT(hold->pathLength, 0.0f);
  // The length table has one entry for each point, so the same index serves both lists.
  EXPECT_EQ(hold->pathLengths.size(), 13u);
}

TEST(PaPaPath, CirclesAndArcs) {
  // Radius 20: six divisions, seven points short of a full turn, then the
  // first again.
  auto ccw = ReadHold({.points = "0,0 40,0", .circle = true});
  // The two points span a diameter, so the centre is (20, 0). Six divisions are 60 degrees each,
  // which puts point 1 at (20 - 20 cos 60, -20 sin 60) = (10, -17.32). Clockwise only turns the
  // sign of y.
  ASSERT_EQ(ccw->pathPoints.size(), 8u);
  EXPECT_EQ(ccw->pathPoints.back().x, 0.0f);
  EXPECT_EQ(ccw->pathPoints.back().y, 0.0f);
  // Point 6 is back at the start after a full turn but comes from sine and cosine, hence the
  // tolerance. The closing point is compared exactly.
  EXPECT_NEAR(ccw->pathPoints[6].x, 0.0f, 0.01f);
  EXPECT_NEAR(ccw->pathPoints[1].x, 10.0f, 1e-3);
  EXPECT_NEAR(ccw->pathPoints[1].y, -17.3205f, 1e-3);
  auto cw = ReadHold({.points = "0,0 40,0", .circle = true, .clockwise = true});
  EXPECT_NEAR(cw->pathPoints[1].y, 17.3205f, 1e-3);

  // Three collinear points: no circle through them, no path.
  auto flat = ReadHold({.points = "0,0 10,0 20,0", .circle = true});
  EXPECT_TRUE(flat->pathPoints.empty());
  EXPECT_TRUE(flat->tailStrip.empty());

  // Through the top of the circle round (100, 0): the way that passes
  // the middle point, whichever side it lies on.
  for (const char* middle : {"100,100", "100,-100"}) {
    Vector2List arc;
    // Character 4 is the first one after the comma, so a minus there means that the middle point
    // lies below the axis.
    const float side = middle[4] == '-' ? -1.0f : 1.0f;
    ASSERT_TRUE(GamePlay::SampleArc({0, 0}, {100, 100 * side}, {200, 0}, 20.0f, arc));
    // Half a circle of radius 100 is about 314 long, which at a step of 20 makes at least 15
    // points.
    ASSERT_GE(arc.size(), 15u);
    for (const Vector2& p : arc) {
      EXPECT_NEAR(std::hypot(p.x - 100.0f, p.y), 100.0f, 0.01f);
      // Multiplying by the side makes y positive on the middle point's half for both cases. The
      // small allowance is for the ends, which lie on the axis itself.
      EXPECT_GE(p.y * side, -0.01f) << middle;
    }
  }
  // Four points: an arc, then a straight piece to the point left over.
  auto chain = ReadHold({.points = "0,0 100,100 200,0 200,-100", .circle = true});
  ASSERT_GT(chain->pathPoints.size(), 15u);
  EXPECT_NEAR(chain->pathPoints.back().x, 200.0f, 1e-3);
  // The straight piece is sampled like any line: from (200, 0) in steps of 20 it stops at -80, one
  // step short of its end.
  EXPECT_NEAR(chain->pathPoints.back().y, -80.0f, 1e-3);
}

TEST(PaPaPath, HoldSlideTextureRepeatsEvery64UnitsAndScrolls) {
  // The flow clock is shared by all hold slides, and the first one updated sets its start. It is
  // reset here so that an earlier slide cannot shift the offsets, and again at the end for the
  // tests that follow.
  GamePlay::NoteLongSlide::ResetFlowClock();
  auto slide = ReadHold({.type = "CNoteLongSlide", .points = "0,0 128,0"});
  ASSERT_EQ(slide->pathPoints.size(), 25u);  // every 5 units
  ASSERT_EQ(slide->tailStrip.size(), 24u * 6u);
  for (size_t i = 0; i < 24; ++i) {
    // v is the distance from the head divided by 64, not 0 to 1 for each quad. The far edge of one
    // quad equals the near edge of the next, so the texture runs on without a seam: 5 units along,
    // v is 0.078125.
    EXPECT_FLOAT_EQ(slide->tailStrip[i * 6].v, slide->pathLengths[i] / 64.0f);
    EXPECT_FLOAT_EQ(slide->tailStrip[i * 6 + 2].v, slide->pathLengths[i + 1] / 64.0f);
  }
  // A hold slide's tail reaches 36 to either side of the path, where a plain hold's reaches 10.
  EXPECT_FLOAT_EQ(slide->tailStrip[0].y, 36.0f);
  ASSERT_EQ(slide->sideStrip.size(), slide->tailStrip.size());
  // The flow scrolls back 0.001 a millisecond, counted from the show tick
  // (0) of the first hold slide updated.
  slide->Update(500);
  EXPECT_NEAR(slide->sideStrip[2].v, slide->tailStrip[2].v - 0.5f, 1e-5);
  slide->Update(600);
  // Each update counts again from the fixed v of tailStrip and does not add to the last result.
  // After 500 and then 600 the shift is 0.6, not 1.1.
  EXPECT_NEAR(slide->sideStrip[2].v, slide->tailStrip[2].v - 0.6f, 1e-5);
  GamePlay::NoteLongSlide::ResetFlowClock();
}

TEST(PaPaPath, JudgeMarksAlongTheTail) {
  auto hold = ReadHold({.judges = 4, .points = "0,0 200,0"});
  // Four judge points make three steps over the sampled 180, so the marks stand at 60, 120 and
  // 180. The first judge point is the head and gets no mark.
  ASSERT_FLOAT_EQ(hold->pathLength, 180.0f);
  ASSERT_EQ(hold->sideStrip.size(), 4u * 6u);
  for (size_t j = 0; j < 3; ++j) {
    const Vector2 c = QuadCentre(hold->sideStrip, j);
    EXPECT_NEAR(c.x, 60.0f * static_cast<float>(j + 1), 1e-3) << j;
    EXPECT_NEAR(c.y, 0.0f, 1e-3);
  }
  // A square of half-size 14, the whole texture.
  EXPECT_NEAR(hold->sideStrip[4].x - hold->sideStrip[0].x, 28.0f, 1e-3);
  EXPECT_EQ(hold->sideStrip[4].u, 1.0f);
  EXPECT_EQ(hold->sideStrip[4].v, 1.0f);
  // The last quad is room only.
  const Vector2 last = QuadCentre(hold->sideStrip, 3);
  EXPECT_EQ(last.x, 0.0f);
}

TEST(PaPaPath, VisibleRangesStayInsideTheStripsForAWholeHold) {
  // A bent tail, a following head, a circular slide, a tail with only two judge points, and one
  // too short to have any path, so that empty strips are covered too.
  for (const Hold& h : {Hold{.points = "0,0 300,0 300,300"}, Hold{.points = "0,0 300,0", .follow = true},
                        Hold{.type = "CNoteLongSlide", .points = "0,0 100,100", .circle = true},
                        Hold{.judges = 2, .points = "0,0 50,0"}, Hold{.points = "0,0 5,0"}}) {
    auto hold = ReadHold(h);
    // A range counts vertices, not quads. Both ends must be multiples of 6, or a draw would begin
    // or stop inside a quad, and its end must not pass the end of the strip.
    const auto within = [](const GamePlay::StripRange& r, size_t size) {
      return r.first >= 0 && r.count >= 0 && static_cast<size_t>(r.first + r.count) <= size && r.first % 6 == 0 &&
             r.count % 6 == 0;
    };
    // These holds are shown at 0 and run from 1000 to 2000, so the loop covers the time before,
    // the approach, the hold itself and what follows.
    for (int32_t t = -200; t <= 2200; t += 7) {
      hold->Update(t);
      ASSERT_TRUE(within(hold->tailRange, hold->tailStrip.size())) << h.points << " at " << t;
      ASSERT_TRUE(within(hold->sideRange, hold->sideStrip.size())) << h.points << " at " << t;
      ASSERT_TRUE(std::isfinite(hold->headPos.x) && std::isfinite(hold->tailEndPos.y));
    }
  }
  // Half way through a following hold its head is half way along the tail;
  // a hold whose head stays keeps it at mPos.
  auto follow = ReadHold({.points = "0,0 300,0", .follow = true});
  follow->Update(1500);
  EXPECT_NEAR(follow->headPos.x, 140.0f, 1e-3);  // half of the sampled 280
  EXPECT_NEAR(follow->curPos.x, 140.0f, 1e-3);
  auto stay = ReadHold({.points = "0,0 300,0"});
  stay->Update(1500);
  EXPECT_EQ(stay->headPos.x, 0.0f);
  EXPECT_GT(stay->tailRange.count, 0);
}

TEST(PaPaPath, TailsThatCannotBeSampledAreLeftOut) {
  lbtest::ScopedLogMute mute;
  std::string many;
  // A zigzag of 100 control points, (0, 0), (10, 10), (20, 0) and so on: each value is ordinary
  // and only their number is too large.
  for (int i = 0; i < 100; ++i) many += std::to_string(i * 10) + "," + std::to_string(i % 2 * 10) + " ";
  many.pop_back();
  // The arc's three points are almost in line: a rise of 1 over a half chord of 50000 gives a
  // radius of about 1.25 thousand million. The hold slide needs far less length to be refused than
  // the plain line, as its step of 5 turns 30000 units into 6000 points.
  struct Case {
    const char* what;
    Hold hold;
  } cases[] = {
      {"not a number", {.points = "0,0 nan,5"}},
      {"infinite", {.points = "0,0 inf,5"}},
      {"an enormous line", {.points = "0,0 100000000,0"}},
      {"an enormous circle", {.points = "0,0 10000000,0", .circle = true}},
      {"an arc of an enormous radius", {.points = "0,0 50000,1 100000,0", .circle = true}},
      {"a spline of too many points", {.points = many}},
      {"an enormous hold slide line", {.type = "CNoteLongSlide", .points = "0,0 30000,0"}},
  };
  for (const Case& c : cases) {
    // The count is taken anew for each case, so every refused tail has to log a line of its own.
    const unsigned before = lb::LogLineCount();
    auto hold = ReadHold(c.hold);
    ASSERT_TRUE(hold) << c.what;
    EXPECT_TRUE(hold->pathPoints.empty()) << c.what;
    EXPECT_TRUE(hold->tailStrip.empty() && hold->sideStrip.empty()) << c.what;
    EXPECT_GT(lb::LogLineCount(), before) << c.what;
    // The note itself stays in the chart without its tail, so Update has to cope with an empty
    // path and leave the head at mPos.
    hold->Update(1500);
    EXPECT_EQ(hold->headPos.x, 0.0f) << c.what;
  }
}

TEST(PaPaPath, HoldTimingsTheJudgeIndexCannotUseAreMended) {
  // The end is moved to at least one past the tick. The judge points are held between 2 and end -
  // tick + 1, so that no step is shorter than 1 ms, and never above 1024. Ten points in 3 ms
  // become 4, and 5000 in 1000 ms become 1001.
  struct Case {
    int32_t tick, end, judges;
    int32_t wantEnd, wantJudges;
  } cases[] = {
      {1000, 1000, 5, 1001, 2},   {1000, 900, 3, 1001, 2},     {1000, 2000, 0, 2000, 2},
      {1000, 2000, 1, 2000, 2},   {1000, 1003, 10, 1003, 4},   {1000, 2000, 5000, 2000, 1001},
      {0, 100000, 5000, 100000, 1024}, {1000, 2000, 5, 2000, 5},
  };
  for (const Case& c : cases) {
    // The output is captured, not muted, because the log line has to name the note. The index 42
    // marks it.
    testing::internal::CaptureStdout();
    auto hold = ReadHold({.tick = c.tick, .end = c.end, .judges = c.judges, .points = "0,0 100,0", .idx = 42});
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hold->mEndTick, c.wantEnd) << c.tick << ".." << c.end << " x" << c.judges;
    EXPECT_EQ(hold->mJudgeCnt, c.wantJudges) << c.tick << ".." << c.end << " x" << c.judges;
    const bool mended = c.wantEnd != c.end || c.wantJudges != c.judges;
    // The log must speak up exactly when something was changed: the last case is sound and has to
    // stay silent.
    EXPECT_EQ(log.find("note 42") != std::string::npos, mended) << log;
    for (int32_t t : {c.tick - 1, c.tick, c.wantEnd, c.wantEnd + 1}) {
      EXPECT_GE(hold->GetJudgeIndex(t), 0);
      hold->Update(t);
      EXPECT_TRUE(std::isfinite(hold->headPos.x) && std::isfinite(hold->tailEndPos.x));
    }
  }
  // Ticks beyond any song are brought in, so no window sum overflows.
  lbtest::ScopedLogMute mute;
  // The end lies only 47 below the largest int32_t, so adding even the 200 of the late window
  // would overflow.
  auto far = ReadHold({.tick = 2147483000, .end = 2147483600, .judges = 2, .points = "0,0 100,0"});
  EXPECT_EQ(far->mTick, NoteHoldBase::kTickLimit);
  // The tick is brought in first and the end has to follow it, or the hold would end before it
  // began.
  EXPECT_GT(far->mEndTick, far->mTick);
  EXPECT_FALSE(far->IsMissed(0));
}

}  // namespace
