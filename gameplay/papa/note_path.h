// The tails of PaPa hold notes: a path sampled from the note's control
// points (a straight line, a B-spline of order 3, a circle or a chain of
// arcs), its cumulative length table, and the triangle strips drawn along
// it (the tail, a hold's judge marks, a hold slide's flow).
//
// Control points come from chart files. A builder refuses (returns false,
// with its output empty) when a value is not finite or when the samples it
// would make exceed kMaxPathPoints, so no chart can make it loop or
// allocate without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/chart/chart_xml.h"

namespace GamePlay {

// One vertex of a note strip: y is stored negated (the scene's y grows
// upwards, the screen's downwards), z is 0 and the colour opaque white.
struct NoteVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  uint32_t colour = 0xFFFFFFFFu;
};
static_assert(sizeof(NoteVertex) == 24, "the renderer's mesh layout");
using NoteVertexList = std::vector<NoteVertex>;

inline constexpr size_t kVerticesPerQuad = 6;
// Far more than any tail on a 3840 x 2560 canvas needs.
inline constexpr size_t kMaxPathPoints = 4096;

// a + f * (b - a), per coordinate.
Vector2 LerpPoint(const Vector2& a, const Vector2& b, float f);

// k = (int)(|b - a| / step) points a + i / k * (b - a), i from 0 to k - 1:
// the end point itself is left to whatever follows.
bool SampleLine(const Vector2& a, const Vector2& b, float step, Vector2List& out);

// B-spline of order 3 through the control points, the parameter advancing
// by `step` in single precision.
bool SampleBSpline(const Vector2List& control, float step, Vector2List& out);
bool SampleBSplineOrder(const Vector2List& control, int order, float step, Vector2List& out);
// The clamped knot vector of n + order entries: order zeros, 1 to
// n - order, then order copies of n - order + 1.
std::vector<int> BSplineKnots(int count, int order);
// Samples t from knots[order - 1] while t < knots[count].
void EvaluateBSpline(const Vector2List& control, int order, float step, Vector2List& out,
                     const std::vector<int>& knots);
// Cox-de Boor; a term whose knot difference is 0 counts as 0.
float BSplineBasis(int i, int order, float t, const std::vector<int>& knots);

// Two points: the circle with them as diameter, closed by its first point.
// Three: the arc through them. More: arcs through (P0, P1, P2), (P2, P3,
// P4), ..., and a line to a point left over.
bool CircleTailPath(const Vector2List& control, float step, bool clockwise, Vector2List& out);
bool SampleCircle(const Vector2& first, const Vector2& second, float step, bool clockwise, Vector2List& out);
// From `first` round to (not including) `last` through `middle`; collinear
// points give nothing (and true: nothing was refused).
bool SampleArc(const Vector2& first, const Vector2& middle, const Vector2& last, float step, Vector2List& out);

// [0, then the running sum of the segment lengths]; returns the total.
float BuildPathLengths(const Vector2List& points, std::vector<float>& lengths);

// One quad per segment, `halfWidth` either side of the path. With
// `vPerUnit` 0 each quad maps v 0 to 1; otherwise v is the length along the
// path times `vPerUnit`, so the texture repeats and can scroll.
void BuildTailStrip(const Vector2List& points, const std::vector<float>& lengths, float halfWidth, float vPerUnit,
                    NoteVertexList& out);

// Room for `judgeCount` quads; squares of half-size 14 at the lengths
// d, 2d, ... (d = total / (judgeCount - 1)) that the path reaches, each
// turned to its segment. Nothing for fewer than 2 judge points or points.
void BuildJudgeMarks(const Vector2List& points, const std::vector<float>& lengths, int judgeCount,
                     NoteVertexList& out);

}  // namespace GamePlay
