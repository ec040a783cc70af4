// The two hold kinds of PaPa notes. A hold is grabbed at mTick and held to
// mEndTick, judged at mJudgeCnt evenly spaced judge points; its tail is a
// path built from mPoints when the note is read (note_path.h). NoteLong
// draws judge marks along the tail and may keep its head in place;
// NoteLongSlide's head always follows the path and a flow strip scrolls
// along it.
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/papa/note_base.h"
#include "gameplay/papa/note_path.h"

namespace GamePlay {

// A visible part of a strip, in vertices.
struct StripRange {
  int32_t first = 0;
  int32_t count = 0;
};

class NoteHoldBase : public NoteBase {
 public:
  // More judge points than this on one hold are cut to it (with a log line):
  // a hold of 1024 points 100 ms apart lasts 100 s.
  static constexpr int32_t kMaxJudgePoints = 1024;

  void Update(int32_t t) override;
  void Hide() override;
  bool IsJudgeable(int32_t t) const override { return t >= mShowNoteTick && t <= mEndTick; }
  bool IsMissed(int32_t t) const override { return t > mEndTick; }
  void StopSound() override;
  int32_t GetEndTick() const override { return mEndTick; }
  Vector2 GetPosition() const override { return headPos; }
  void ReadProperties(const TiXmlElement* element) override;

  // The judge point a tick falls on: 1 at mTick, mJudgeCnt at mEndTick.
  int GetJudgeIndex(int32_t tick) const;
  // The point at `fraction` of the path's length and, in `index`, the first
  // path index at or beyond it (the point count when beyond the end). A
  // note without a path answers mPos and 0.
  Vector2 PointAtLength(float fraction, int32_t& index) const;
  // The path and both strips from mPoints; none for fewer than two points,
  // and none (with a log line) for points that are not finite or a path
  // too long to sample.
  void BuildPath();
  // Forgets the path and the strips (the chart's budget ran out).
  void DropPath();
  size_t VertexCount() const { return tailStrip.size() + sideStrip.size(); }

  StripRange tailRange;
  // The judge marks' range (NoteLong) or the flow strip's (NoteLongSlide).
  StripRange sideRange;
  Vector2List pathPoints;
  std::vector<float> pathLengths;
  NoteVertexList tailStrip;
  // NoteLong: the judge marks; NoteLongSlide: the flow strip.
  NoteVertexList sideStrip;
  Vector2 headPos;
  Vector2 tailEndPos;
  bool mIsCircleTail = false;
  bool mIsCircleClockwise = false;
  Vector2List mPoints;
  // Read as mTailLength; the computed length once the path is built.
  float pathLength = 0.0f;
  int32_t mEndTick = 0;
  int32_t mJudgeCnt = 0;
  int32_t judgedPoints = 0;
  // The chart had it end before its tick (mEndTick is mended all the same).
  bool endedBeforeItsTick = false;

 protected:
  int32_t MarkerEndTick() const override { return mEndTick; }
  virtual bool HeadFollows() const = 0;
  virtual float LineStep() const = 0;     // scene units between samples of a straight tail
  virtual float HalfWidth() const = 0;    // of the tail strip
  virtual float VPerUnit() const = 0;     // 0: each quad maps v 0 to 1
  virtual void BuildSideStrip() = 0;
  virtual void UpdateSideRange(float head, float tail) = 0;
  // Before the drawing of each update.
  virtual void ScrollSide(int32_t t) { (void)t; }
  // The hold's own children (besides those every hold has).
  virtual void ReadOwnProperties(const TiXmlElement* element) { (void)element; }

 private:
  // Where a fraction lands for the strip ranges: 0 is mPos, 1 the path's
  // last point.
  Vector2 PointAtFraction(float fraction, int32_t& index) const;
  // Keeps mEndTick after mTick and the judge points where the judge index
  // and the fractions stay defined.
  void MendTiming();
};

class NoteLong : public NoteHoldBase {
 public:
  NoteLong() { renderer = std::make_unique<NoteLongRenderer>(); }
  int32_t GetKind() const override { return kNoteLong; }
  int GetHitSoundId(int value) const override {
    (void)value;
    return 24;
  }

  bool mIsHeadFollowType = false;

 protected:
  bool HeadFollows() const override { return mIsHeadFollowType; }
  float LineStep() const override { return 20.0f; }
  float HalfWidth() const override { return 10.0f; }
  float VPerUnit() const override { return 0.0f; }
  void BuildSideStrip() override;
  void UpdateSideRange(float head, float tail) override;
  void ReadOwnProperties(const TiXmlElement* element) override;
};

class NoteLongSlide : public NoteHoldBase {
 public:
  NoteLongSlide() { renderer = std::make_unique<NoteLongSlideRenderer>(); }
  int32_t GetKind() const override { return kNoteLongSlide; }
  int GetHitSoundId(int value) const override {
    (void)value;
    return 25;
  }
  // The flow strips of all hold slides scroll from one time stamp, which
  // starts at the show tick of the first one updated; this starts it
  // afresh.
  static void ResetFlowClock();

 protected:
  bool HeadFollows() const override { return true; }
  float LineStep() const override { return 5.0f; }
  float HalfWidth() const override { return 36.0f; }
  float VPerUnit() const override { return 1.0f / 64.0f; }
  void BuildSideStrip() override { sideStrip = tailStrip; }
  void UpdateSideRange(float, float) override { sideRange = tailRange; }
  void ScrollSide(int32_t t) override;
};

}  // namespace GamePlay
