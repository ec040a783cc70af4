/*
 * Turns a hold's chart data into a path with two vertex strips, once when it is read, and then
 * picks the part to show in each frame. Update expresses the head and the tail end as fractions of
 * the path's length, looks up their points and path indices, and turns the indices into vertex
 * ranges. The strips are not rebuilt per frame; only the flow strip's v coordinates are shifted.
 * Timing has to be mended before the path is built, because the judge marks depend on the judge
 * count.
 */
#include "gameplay/papa/note_hold.h"

#include <algorithm>
#include <cmath>

#include "app/sound/sound_manager.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

constexpr float kCircleStep = 20.0f;
constexpr float kSplineSpan = 0.5f;  // parameter step times (control points - 1)
constexpr float kFlowPerMs = 0.001f;

// Shared by all hold slides. The flag tells whether the stamp holds a time yet, as any tick, 0
// included, may be a real one.
bool gFlowStampSet = false;
int32_t gFlowStamp = 0;

int32_t Quads(const NoteVertexList& strip) { return static_cast<int32_t>(strip.size() / kVerticesPerQuad); }

}  // namespace

// [SECTION] reading

void NoteHoldBase::ReadProperties(const TiXmlElement* element) {
  NoteBase::ReadProperties(element);
  ChartXml::ReadFloat(element, "mTailLength", pathLength);
  ChartXml::ReadInt(element, "mEndTick", mEndTick);
  ReadOwnProperties(element);
  ChartXml::ReadInt(element, "mJudgeCnt", mJudgeCnt);
  ReadXmlVector2List(element, "mPoints", mPoints);
  ChartXml::ReadBool(element, "mIsCircleTail", mIsCircleTail);
  ChartXml::ReadBool(element, "mIsCircleClockwise", mIsCircleClockwise);
  // Stands only when no path gets built; otherwise BuildPath replaces it with the measured length.
  if (!std::isfinite(pathLength)) pathLength = 0.0f;
  // GetPosition answers headPos, so it needs a value before the first Update.
  headPos = tailEndPos = mPos;
  // Must be noted before MendTiming, which moves such an end tick.
  endedBeforeItsTick = mEndTick < mTick;
  MendTiming();
  BuildPath();
}

void NoteLong::ReadOwnProperties(const TiXmlElement* element) {
  ChartXml::ReadBool(element, "mIsHeadFollowType", mIsHeadFollowType);
}

void NoteHoldBase::MendTiming() {
  ClampTick(mEndTick, "mEndTick");
  // The judge index divides by the span per judge point and the fractions
  // by the span: a chart that leaves either at 0 would divide by zero.
  if (mEndTick - mTick < 1) {
    LB_LOG("NoteHoldBase::ReadProperties...note %d: mEndTick %d not after mTick %d, read as %d", mIdx, mEndTick,
           mTick, mTick + 1);
    mEndTick = mTick + 1;
  }
  // The span is at least 1 by now, so this is at least 2 and the clamp's bounds are in order. At
  // most one point per millisecond keeps GetJudgeIndex's step at 1 or more: a 100 ms hold asking
  // for 500 points gets 101.
  const int32_t most = std::min(mEndTick - mTick + 1, kMaxJudgePoints);
  const int32_t kept = std::clamp(mJudgeCnt, 2, most);
  if (kept != mJudgeCnt) {
    LB_LOG("NoteHoldBase::ReadProperties...note %d: mJudgeCnt %d over %d ms, read as %d", mIdx, mJudgeCnt,
           mEndTick - mTick, kept);
    mJudgeCnt = kept;
  }
}

// [SECTION] the path

void NoteHoldBase::DropPath() {
  pathPoints.clear();
  pathLengths.assign(1, 0.0f);
  tailStrip.clear();
  sideStrip.clear();
  // The ranges go with the strips, or the renderer could be left with a range into vertices that
  // are gone.
  tailRange = sideRange = StripRange{};
}

void NoteHoldBase::BuildPath() {
  // Starts from nothing, so a rebuild never mixes old and new samples.
  DropPath();
  const size_t n = mPoints.size();
  if (n < 2) return;
  bool built = false;
  if (mIsCircleTail)
    built = CircleTailPath(mPoints, kCircleStep, mIsCircleClockwise, pathPoints);
  else if (n == 2)
    built = SampleLine(mPoints[0], mPoints[1], LineStep(), pathPoints);
  else
    built = SampleBSpline(mPoints, kSplineSpan / static_cast<float>(n - 1), pathPoints);
  if (!built) {
    LB_LOG("NoteHoldBase::BuildPath...note %d: its %zu points are not finite or make more than %zu samples; no tail",
           mIdx, n, kMaxPathPoints);
    // Clears whatever samples were made before the failure.
    DropPath();
    return;
  }
  pathLength = BuildPathLengths(pathPoints, pathLengths);
  BuildTailStrip(pathPoints, pathLengths, HalfWidth(), VPerUnit(), tailStrip);
  // Comes last: one kind makes its marks from the path and its lengths, the other copies the
  // finished tail strip.
  BuildSideStrip();
}

void NoteLong::BuildSideStrip() { BuildJudgeMarks(pathPoints, pathLengths, mJudgeCnt, sideStrip); }

Vector2 NoteHoldBase::PointAtLength(float fraction, int32_t& index) const {
  index = 0;
  if (pathPoints.empty() || pathLengths.size() != pathPoints.size()) return mPos;
  const float b = fraction * pathLength;
  // Binary search over the running lengths. For lengths 0, 20, 40 and fraction 0.75, b is 30 and d
  // is 2, so the point lies (30 - 20) / 20 = 0.5 of the way from point 1 to point 2.
  const auto at = std::lower_bound(pathLengths.begin(), pathLengths.end(), b);
  const size_t d = static_cast<size_t>(at - pathLengths.begin());
  index = static_cast<int32_t>(d);
  if (d == 0) return pathPoints.front();
  if (d >= pathPoints.size()) return pathPoints.back();
  const float span = pathLengths[d] - pathLengths[d - 1];
  return LerpPoint(pathPoints[d - 1], pathPoints[d], span > 0.0f ? (b - pathLengths[d - 1]) / span : 0.0f);
}

Vector2 NoteHoldBase::PointAtFraction(float fraction, int32_t& index) const {
  index = 0;
  if (fraction == 0.0f || pathPoints.empty()) return mPos;
  // The exact end is answered directly, so rounding in the length search cannot push the index
  // past the last point.
  if (fraction == 1.0f) {
    index = static_cast<int32_t>(pathPoints.size()) - 1;
    return pathPoints.back();
  }
  return PointAtLength(fraction, index);
}

int NoteHoldBase::GetJudgeIndex(int32_t tick) const {
  const int32_t perPoint = mJudgeCnt > 1 ? (mEndTick - mTick) / (mJudgeCnt - 1) : 0;
  if (perPoint <= 0) return 0;
  // For a hold from 1000 to 2000 with 5 judge points the step is 250, so tick 1600 gives 600 / 250
  // + 1 = 3.4, cut to 3.
  return static_cast<int>(static_cast<float>(int64_t{tick} - mTick) / static_cast<float>(perPoint) + 1.0f);
}

// [SECTION] the frame

void NoteHoldBase::Update(int32_t t) {
  if (!UpdateMotion(t)) return;
  // Replaces the alpha from UpdateMotion, which would hide a hold as soon as it is grabbed.
  alpha = t <= mShowNoteTick || (t > mEndTick && touchState != kNoteUntouched) ? 0.0f : 1.0f;
  const float span = static_cast<float>(mEndTick - mTick);
  float head = 0.0f, tail = 0.0f;
  // With show tick 1000, mTick 2000 and mEndTick 2500, a following head has its tail end run out
  // from 1000 to 1500 and the head chase it from 2000 to 2500. Otherwise the head stays at 0 while
  // the tail grows until 2000 and shrinks back, being 0.75 at 2125.
  if (HeadFollows()) {
    head = t <= mTick ? 0.0f : t > mEndTick ? 1.0f : static_cast<float>(t - mTick) / span;
    tail = int64_t{t} < int64_t{mShowNoteTick} + (mEndTick - mTick) ? static_cast<float>(t - mShowNoteTick) / span
                                                                      : 1.0f;
  } else if (t <= mShowNoteTick) {
    tail = 0.0f;
  } else if (t <= mTick) {
    tail = static_cast<float>(t - mShowNoteTick) / static_cast<float>(mTick - mShowNoteTick);
  } else if (t <= mEndTick) {
    tail = 1.0f - static_cast<float>(t - mTick) / span;
  }
  int32_t headIndex = 0, tailIndex = 0;
  headPos = PointAtFraction(head, headIndex);
  tailEndPos = PointAtFraction(tail, tailIndex);
  // The renderer reads these ranges: they never leave the strip.
  const int32_t quads = Quads(tailStrip);
  const int32_t first = std::clamp(headIndex, 0, quads);
  tailRange.first = first * static_cast<int32_t>(kVerticesPerQuad);
  // A tail end at or behind the head gives an empty range, not a negative count.
  tailRange.count = std::clamp(tailIndex - headIndex, 0, quads - first) * static_cast<int32_t>(kVerticesPerQuad);
  UpdateSideRange(head, tail);
  // Until mTick the note is still travelling, so curPos keeps the value from UpdateMotion.
  if (HeadFollows() && t > mTick) curPos = headPos;
  hitPos = headPos;
  ScrollSide(t);
  Draw();
}

void NoteLong::UpdateSideRange(float head, float tail) {
  const int32_t marks = Quads(sideStrip);
  const float n = static_cast<float>(sideStrip.size());
  // The 6 must agree with kVerticesPerQuad. With 60 vertices, head 0.25 and tail 1, from is 2 and
  // to is 10, so 10 - 2 - 1 = 7 quads show.
  const int32_t from = std::clamp(static_cast<int32_t>(head * n / 6.0f), 0, marks);
  const int32_t to = static_cast<int32_t>(tail * n / 6.0f);
  // The last quad is never drawn: the end of the tail shows its own board.
  sideRange.first = from * static_cast<int32_t>(kVerticesPerQuad);
  sideRange.count = std::clamp(to - from - 1, 0, marks - from) * static_cast<int32_t>(kVerticesPerQuad);
}

// The next hold slide updated seeds the stamp from its own show tick. Without this, a restarted
// song would shift its first strip by the whole jump in time.
void NoteLongSlide::ResetFlowClock() { gFlowStampSet = false; }

void NoteLongSlide::ScrollSide(int32_t t) {
  if (!gFlowStampSet) {
    gFlowStamp = mShowNoteTick;
    gFlowStampSet = true;
  }
  const float shift = static_cast<float>(int64_t{t} - gFlowStamp) * kFlowPerMs;
  // Shifts add up in the strip itself, so each covers just the time since the stamp: 16 ms moves v
  // by 0.016.
  for (NoteVertex& v : sideStrip) v.v -= shift;
  gFlowStamp = t;
}

void NoteHoldBase::Hide() {
  alpha = 0.0f;
  if (renderer) renderer->Hide();
}

void NoteHoldBase::StopSound() {
  // The channel is -1 when no hit sound was started, and there is nothing to mute.
  if (soundChannel >= 0) SoundManager::GetInstance()->MuteChannel(soundChannel);
}

}  // namespace GamePlay
