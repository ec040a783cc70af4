/*
 * Samples control points into a list of path points and builds triangles along that list. A
 * sampler fills the points, BuildPathLengths measures them, and BuildTailStrip and BuildJudgeMarks
 * combine the two, giving nothing when the table and the points differ in size. No state is kept
 * between calls. Finite coordinates are checked while sampling; the strip builders do not test for
 * them again.
 */
#include "gameplay/papa/note_path.h"

#include <cmath>
#include <numbers>

namespace GamePlay {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kMarkHalfSize = 14.0f;

bool Finite(const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float Length(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }

Vector2 Unit(const Vector2& v) {
  const float l = Length(v);
  // The negated test also catches a NaN length. Repeated path points have length 0 and rely on the
  // zero vector returned here.
  if (!(l > 0.0f)) return {};
  return {v.x / l, v.y / l};
}

// The left-hand perpendicular of a direction.
Vector2 Side(const Vector2& d) { return {-d.y, d.x}; }

// Counter-clockwise in scene coordinates (y up) for a positive angle.
Vector2 Turn(const Vector2& v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Whether `samples` more points fit: also false for NaN.
bool Fits(double samples, size_t already = 0) {
  return samples >= 0.0 && samples <= static_cast<double>(kMaxPathPoints - already);
}

// Points centre + v turned by 0, sweep / divisions, ... (the angle added up
// in single precision) while below `sweep`, the sense given by `sign`.
void AppendTurns(const Vector2& centre, const Vector2& v, float sweep, int divisions, float sign, Vector2List& out) {
  // With 0 divisions and a positive sweep the step is infinite, so the loop writes the point at
  // angle 0 and ends. With 4 divisions of a full turn it writes quarter turns 0 to 3, and a fifth
  // point if the rounded sum lands just under `sweep`; callers keep a place for it.
  const float step = sweep / static_cast<float>(divisions);
  size_t guard = 0;
  for (float theta = 0.0f; theta < sweep && guard <= kMaxPathPoints; theta += step, ++guard) {
    const Vector2 r = Turn(v, sign * theta);
    out.push_back({centre.x + r.x, centre.y + r.y});
  }
}

void PutQuad(NoteVertexList& out, size_t at, const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d,
             float v0, float v1) {
  const auto vertex = [](const Vector2& p, float u, float v) {
    NoteVertex n;
    n.x = p.x;
    n.y = -p.y;
    n.u = u;
    n.v = v;
    return n;
  };
  const NoteVertex va = vertex(a, 0.0f, v0), vb = vertex(b, 1.0f, v0), vc = vertex(c, 0.0f, v1),
                   vd = vertex(d, 1.0f, v1);
  out[at + 0] = va;
  out[at + 1] = vb;
  out[at + 2] = vc;
  out[at + 3] = vb;
  out[at + 4] = vd;
  out[at + 5] = vc;
}

}  // namespace

Vector2 LerpPoint(const Vector2& a, const Vector2& b, float f) { return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)}; }

bool SampleLine(const Vector2& a, const Vector2& b, float step, Vector2List& out) {
  out.clear();
  if (!Finite(a) || !Finite(b) || !(step > 0.0f)) return false;
  // Cutting the count to a whole number stretches the spacing: a distance of 10 with step 3 gives
  // k = 3 and points at 0, 3.33 and 6.67. A line shorter than `step` gives no points and still
  // succeeds.
  const float samples = Length(Sub(b, a)) / step;
  if (!Fits(samples)) return false;
  const int k = static_cast<int>(samples);
  for (int i = 0; i < k; ++i) out.push_back(LerpPoint(a, b, static_cast<float>(i) / static_cast<float>(k)));
  return true;
}

// [SECTION] B-spline

std::vector<int> BSplineKnots(int count, int order) {
  // Five points at order 3 give 0 0 0 1 2 3 3 3. The repeated first knots make the curve start at
  // the first control point.
  std::vector<int> knots;
  if (count < 0 || order < 1) return knots;
  knots.reserve(static_cast<size_t>(count + order));
  for (int i = 0; i < order; ++i) knots.push_back(0);
  for (int i = 1; i <= count - order; ++i) knots.push_back(i);
  while (static_cast<int>(knots.size()) < count + order) knots.push_back(count - order + 1);
  return knots;
}

// Reads knots[i] to knots[i + order], which the caller must supply. Order 1 is a half-open
// interval, so a `t` lying on a knot belongs to one span alone; at the last knot every weight is
// 0, which is why sampling stops short of it.
float BSplineBasis(int i, int order, float t, const std::vector<int>& knots) {
  const float ki = static_cast<float>(knots[static_cast<size_t>(i)]);
  const float ki1 = static_cast<float>(knots[static_cast<size_t>(i + 1)]);
  if (order == 1) return ki <= t && t < ki1 ? 1.0f : 0.0f;
  const float kik1 = static_cast<float>(knots[static_cast<size_t>(i + order - 1)]);
  const float kik = static_cast<float>(knots[static_cast<size_t>(i + order)]);
  float value = 0.0f;
  if (kik1 - ki != 0.0f) value += (t - ki) / (kik1 - ki) * BSplineBasis(i, order - 1, t, knots);
  if (kik - ki1 != 0.0f) value += (kik - t) / (kik - ki1) * BSplineBasis(i + 1, order - 1, t, knots);
  return value;
}

void EvaluateBSpline(const Vector2List& control, int order, float step, Vector2List& out,
                     const std::vector<int>& knots) {
  out.clear();
  const int n = static_cast<int>(control.size());
  if (order < 1 || n < 1 || !(step > 0.0f) || knots.size() != static_cast<size_t>(n + order)) return;
  const float end = static_cast<float>(knots[static_cast<size_t>(n)]);
  size_t guard = 0;
  // Five points at order 3 run `t` from 0 to 3: step 0.5 gives six points, 0 to 2.5. The guard
  // ends the loop when the step is too small to change `t` in single precision.
  for (float t = static_cast<float>(knots[static_cast<size_t>(order - 1)]); t < end && guard <= kMaxPathPoints;
       t += step, ++guard) {
    Vector2 p;
    for (int i = 0; i < n; ++i) {
      const float w = BSplineBasis(i, order, t, knots);
      p.x += w * control[static_cast<size_t>(i)].x;
      p.y += w * control[static_cast<size_t>(i)].y;
    }
    out.push_back(p);
  }
}

// `out` is emptied before `control` is read, so a direct caller must pass two different lists.
bool SampleBSplineOrder(const Vector2List& control, int order, float step, Vector2List& out) {
  out.clear();
  const int n = static_cast<int>(control.size());
  if (order < 1 || !(step > 0.0f)) return false;
  for (const Vector2& p : control)
    if (!Finite(p)) return false;
  const std::vector<int> knots = BSplineKnots(n, order);
  if (n < order) return true;
  const double range = knots[static_cast<size_t>(n)] - knots[static_cast<size_t>(order - 1)];
  if (!Fits(range / step)) return false;
  EvaluateBSpline(control, order, step, out, knots);
  return true;
}

bool SampleBSpline(const Vector2List& control, float step, Vector2List& out) {
  // A copy: the caller's points may be the list being replaced.
  const Vector2List points = control;
  return SampleBSplineOrder(points, 3, step, out);
}

// [SECTION] circles and arcs

bool SampleCircle(const Vector2& first, const Vector2& second, float step, bool clockwise, Vector2List& out) {
  out.clear();
  if (!Finite(first) || !Finite(second) || !(step > 0.0f)) return false;
  const Vector2 centre{(first.x + second.x) * 0.5f, (first.y + second.y) * 0.5f};
  const Vector2 v = Sub(first, centre);
  // Circumference over step: radius 10 and step 1 give 62.8, cut to 62 divisions. Coinciding
  // points give radius 0, and the result is that same point twice.
  const float divisions = Length(v) * kTwoPi / step;
  // One point more than the divisions, then the closing one.
  if (!Fits(divisions, 2)) return false;
  AppendTurns(centre, v, kTwoPi, static_cast<int>(divisions), clockwise ? -1.0f : 1.0f, out);
  out.push_back(first);
  return true;
}

bool SampleArc(const Vector2& first, const Vector2& middle, const Vector2& last, float step, Vector2List& out) {
  out.clear();
  if (!Finite(first) || !Finite(middle) || !Finite(last) || !(step > 0.0f)) return false;
  // The centre comes from differences of products of squared coordinates, so double precision
  // keeps digits that single would lose. `d` is also 0 when two of the points coincide.
  const double ax = first.x, ay = first.y, bx = middle.x, by = middle.y, cx = last.x, cy = last.y;
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (d == 0.0) return true;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const Vector2 centre{static_cast<float>((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d),
                       static_cast<float>((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d)};
  if (!Finite(centre)) return false;
  const Vector2 v0 = Sub(first, centre), v1 = Sub(middle, centre), v2 = Sub(last, centre);
  // Brings an angle into 0 up to, not including, a full turn. The order matters: a tiny negative
  // angle plus kTwoPi can round to kTwoPi itself, which the second loop takes back to 0.
  const auto wrap = [](float a) {
    while (a < 0.0f) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return a;
  };
  const float a0 = std::atan2(v0.y, v0.x);
  const float toLast = wrap(std::atan2(v2.y, v2.x) - a0);
  const float toMiddle = wrap(std::atan2(v1.y, v1.x) - a0);
  // Counter-clockwise when that way round passes the middle point,
  // otherwise the other way.
  const bool counterClockwise = toMiddle < toLast;
  // With the first point at 0 degrees and the last at 90, a middle at 45 gives a counter-clockwise
  // sweep of 90; a middle at 180 gives a clockwise one of 360 - 90 = 270.
  const float sweep = counterClockwise ? toLast : kTwoPi - toLast;
  const float divisions = Length(v0) * sweep / step;
  if (!Fits(divisions, 1)) return false;
  AppendTurns(centre, v0, sweep, static_cast<int>(divisions), counterClockwise ? 1.0f : -1.0f, out);
  return true;
}

bool CircleTailPath(const Vector2List& control, float step, bool clockwise, Vector2List& out) {
  out.clear();
  const size_t n = control.size();
  if (n < 2) return true;
  if (n == 2) return SampleCircle(control[0], control[1], step, clockwise, out);
  Vector2List piece;
  size_t i = 0;
  // Each arc leaves out its last point, which the next piece supplies as its first, so joints are
  // not doubled. Four points make one arc and a line from P2 to P3. The cap is tested on the
  // joined path too, since pieces that fit alone may not fit together.
  for (; i + 2 < n; i += 2) {
    if (!SampleArc(control[i], control[i + 1], control[i + 2], step, piece) ||
        out.size() + piece.size() > kMaxPathPoints) {
      out.clear();
      return false;
    }
    out.insert(out.end(), piece.begin(), piece.end());
  }
  if (i + 1 < n) {
    if (!SampleLine(control[i], control[i + 1], step, piece) || out.size() + piece.size() > kMaxPathPoints) {
      out.clear();
      return false;
    }
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return true;
}

// [SECTION] lengths and strips

float BuildPathLengths(const Vector2List& points, std::vector<float>& lengths) {
  // An empty point list still gets the single entry 0, so the sizes differ and the strip builders
  // decline it.
  lengths.assign(1, 0.0f);
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    total += Length(Sub(points[i], points[i - 1]));
    lengths.push_back(total);
  }
  return total;
}

void BuildTailStrip(const Vector2List& points, const std::vector<float>& lengths, float halfWidth, float vPerUnit,
                    NoteVertexList& out) {
  out.clear();
  const size_t m = points.size();
  if (m < 2 || lengths.size() != m) return;
  // The side at each point: across its segment at the ends, across the
  // mean of the two directions inside.
  std::vector<Vector2> sides(m);
  for (size_t i = 0; i < m; ++i) {
    Vector2 dir;
    if (i > 0) dir = Unit(Sub(points[i], points[i - 1]));
    if (i + 1 < m) {
      const Vector2 next = Unit(Sub(points[i + 1], points[i]));
      // Summing unit directions gives both segments equal weight whatever their length. The side
      // is not lengthened at bends: at a right angle, halfWidth 10 comes to about 7.1 measured
      // across a segment. Where a path doubles straight back the sum is zero and the strip has no
      // width.
      dir = {dir.x + next.x, dir.y + next.y};
    }
    sides[i] = Side(Unit(dir));
  }
  out.resize((m - 1) * kVerticesPerQuad);
  for (size_t i = 0; i + 1 < m; ++i) {
    // The far corners of one quad are the near corners of the next, so no gaps open at bends.
    const Vector2 &p = points[i], &q = points[i + 1], &s = sides[i], &t = sides[i + 1];
    const Vector2 a{p.x - s.x * halfWidth, p.y - s.y * halfWidth}, b{p.x + s.x * halfWidth, p.y + s.y * halfWidth};
    const Vector2 c{q.x - t.x * halfWidth, q.y - t.y * halfWidth}, d{q.x + t.x * halfWidth, q.y + t.y * halfWidth};
    const float v0 = vPerUnit == 0.0f ? 0.0f : lengths[i] * vPerUnit;
    const float v1 = vPerUnit == 0.0f ? 1.0f : lengths[i + 1] * vPerUnit;
    PutQuad(out, i * kVerticesPerQuad, a, b, c, d, v0, v1);
  }
}

void BuildJudgeMarks(const Vector2List& points, const std::vector<float>& lengths, int judgeCount,
                     NoteVertexList& out) {
  out.clear();
  const size_t m = points.size();
  if (judgeCount < 2 || m < 2 || lengths.size() != m) return;
  // Marks fill slots 0 to judgeCount - 2, since the path's start gets none. The last slot keeps
  // its default vertices, all at one point, so it covers no area.
  out.resize(static_cast<size_t>(judgeCount) * kVerticesPerQuad);
  const float total = lengths.back();
  // Total 300 with 4 judge points gives spacing 100 and marks at 100, 200 and 300.
  const float spacing = total / static_cast<float>(judgeCount - 1);
  // The last mark falls on the path's end, which the running sum of
  // single-precision steps may miss by a hair.
  const float reach = total + total * 1e-5f;
  // `at` never decreases, so `s` need not go back and one pass over the segments serves all marks.
  size_t s = 0;
  for (int j = 1; j < judgeCount; ++j) {
    const float at = std::fmin(spacing * static_cast<float>(j), total);
    if (spacing * static_cast<float>(j) > reach) break;
    while (s + 2 < m && lengths[s + 1] < at) ++s;
    const float span = lengths[s + 1] - lengths[s];
    const float f = span > 0.0f ? (at - lengths[s]) / span : 0.0f;
    const Vector2 centre = LerpPoint(points[s], points[s + 1], f);
    const Vector2 u = Unit(Sub(points[s + 1], points[s]));
    const Vector2 n = Side(u);
    const float h = kMarkHalfSize;
    const Vector2 a{centre.x - u.x * h - n.x * h, centre.y - u.y * h - n.y * h};
    const Vector2 b{centre.x - u.x * h + n.x * h, centre.y - u.y * h + n.y * h};
    const Vector2 c{centre.x + u.x * h - n.x * h, centre.y + u.y * h - n.y * h};
    const Vector2 d{centre.x + u.x * h + n.x * h, centre.y + u.y * h + n.y * h};
    PutQuad(out, static_cast<size_t>(j - 1) * kVerticesPerQuad, a, b, c, d, 0.0f, 1.0f);
  }
}

}  // namespace GamePlay
