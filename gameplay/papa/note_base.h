// The notes of the PaPa mode. A note appears at mStartPos at its show tick,
// travels to its hit position mPos by its tick and is judged by the time of
// the touch that grabs it. Four kinds: NoteSingle (tap), NoteSlide (swipe in
// a direction), NoteLong (hold along a tail) and NoteLongSlide (hold while
// following a path; note_hold.h). Ticks are milliseconds of song time,
// positions scene coordinates (y up) that the current NoteScene projects to
// the screen.
//
// The chart reader creates the notes and reads their properties; the play
// asks them, per touch and per frame, whether they are visible, judgeable,
// hit or missed and which grade a time earns, and tells them when they are
// grabbed and released; the scene updates them every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_renderer.h"

class TiXmlElement;

namespace GamePlay {

enum NoteKind : int32_t { kNoteBase = 0, kNoteSingle = 1, kNoteSlide = 2, kNoteLong = 3, kNoteLongSlide = 4 };

// Grades of a PaPa judgement: 0, 1, 2 hits from the best down, 3 a miss,
// -1 too early to judge.
enum PaPaGrade : int { kPaPaTooEarly = -1, kPaPaMissGrade = 3 };

// Touch states of a note.
enum NoteTouchState : int32_t { kNoteUntouched = 0, kNoteHeld = 1, kNoteFinished = 2 };

class NoteBase {
 public:
  // Ticks a chart may give; further ones are brought to this bound (with a
  // log line) so that no window sum or span overflows.
  static constexpr int32_t kTickLimit = 1 << 29;
  static constexpr int32_t kLateWindow = 200;  // judgeable until mTick + this
  static constexpr float kHitRadius = 150.0f;   // screen pixels

  NoteBase() = default;
  virtual ~NoteBase() = default;
  NoteBase(const NoteBase&) = delete;
  NoteBase& operator=(const NoteBase&) = delete;

  // Both go to the note's renderer, when it has one.
  virtual void CreateBoards(int pass) {
    if (renderer) renderer->CreateBoards(pass);
  }
  // The frame's motion: marker, alpha, position and scale at tick `t`.
  virtual void Update(int32_t t);
  virtual void AttachRenderer() {
    if (renderer) renderer->Attach(this);
  }
  virtual void Hide() {}
  virtual void HideLink();
  virtual int32_t GetKind() const { return kNoteBase; }
  // Whether a touch at `point` (screen pixels) lands on the note's projected
  // position; false while no scene is current.
  virtual bool HitTest(const short point[2]) const;
  virtual bool IsJudgeable(int32_t t) const;
  virtual bool IsMissed(int32_t t) const;
  virtual bool IsMissedUnjudged(int32_t t) const;
  virtual bool IsVisible(int32_t t) const { return t >= mShowNoteTick; }
  virtual bool HasShowTick() const { return mTick >= mShowNoteTick; }
  virtual bool InCentreWindow(int32_t t) const;
  virtual bool InEarlyWindow(int32_t t) const;
  virtual void PlayHitSound(int value);
  virtual void StopSound() {}
  virtual int32_t GetEndTick() const { return mTick; }
  virtual int GetHitSoundId(int value) const {
    (void)value;
    return -1;
  }
  // Whether a finger that grabbed the note at `grab` and is now at `current`
  // swipes the way the note wants; only slides test anything.
  virtual bool CheckSwipe(const short current[2], const short grab[2]) const {
    (void)current;
    (void)grab;
    return false;
  }
  virtual Vector2 GetPosition() const { return mPos; }
  // The note's children of a chart's "CNoteBase" element.
  virtual void ReadProperties(const TiXmlElement* element);
  virtual void HideMarker();

  // The grade a touch at `t` earns: widened by the role's judgement skill,
  // or strict.
  int JudgeWidened(int32_t t) const;
  int JudgeStrict(int32_t t) const;
  void AddHoldingTouch(int32_t touchId);
  void RemoveHoldingTouch(int32_t touchId);

  float alpha = 0.0f;
  float scale = 0.0f;
  Vector2 curPos;
  Vector2 mLinkPos;
  Vector2 hitPos;
  float markerAlpha = 0.0f;
  bool randomMark = false;
  bool markerHidden = false;
  int32_t mIdx = 0;
  int32_t mTick = 0;
  int32_t mShowNoteTick = 0;
  Vector2 mPos;
  Vector2 mStartPos;
  bool mDrawArrow = false;
  float mArrowRota = 0.0f;
  bool mDrawLink = false;
  int32_t mLinkNoteIdx = 0;
  int32_t mSamePosPreNoteIdx = -1;
  bool isLinkTarget = false;
  int32_t linkSourceIdx = -1;
  bool mNoteInCurve = true;
  int32_t touchState = kNoteUntouched;
  std::vector<int32_t> holdingTouches;
  int32_t soundChannel = -1;
  // Made by each kind; the base note has none and draws nothing.
  std::unique_ptr<NoteBaseRenderer> renderer;
  bool linkHidden = false;
  int32_t releaseForgiven = 0;
  // Which of the tutorial's two pointers shows this note (non-zero: the first).
  int32_t side = 0;
  // How a hold goes on without a finger: 0 it does not, 1 the auto-hit
  // skill plays it out, 2 the hold-save skill keeps it while charges last.
  int32_t autoHoldMode = 0;

 protected:
  // Steps 1 to 5 of the frame (everything but the drawing); false when the
  // note's tick lies before its show tick and nothing moves.
  bool UpdateMotion(int32_t t);
  // The tick the marker shows until: mTick, for holds their end.
  virtual int32_t MarkerEndTick() const { return mTick; }
  void Draw() {
    if (renderer) renderer->Draw();
  }
  // Brings a tick read from a chart into the tick bound.
  void ClampTick(int32_t& tick, const char* name) const;

 private:
  int Judge(int32_t t, const int32_t windows[3]) const;

 protected:
  bool HitWithin(const short point[2], float radius) const;
};

class NoteSingle : public NoteBase {
 public:
  NoteSingle() { renderer = std::make_unique<NoteSingleRenderer>(); }
  void Update(int32_t t) override;
  void Hide() override;
  int32_t GetKind() const override { return kNoteSingle; }
  // 23 for a linked tap (either end of a link), else 22.
  int GetHitSoundId(int value) const override;
  void HideMarker() override;
};

class NoteSlide : public NoteBase {
 public:
  NoteSlide() { renderer = std::make_unique<NoteSlideRenderer>(); }
  void Update(int32_t t) override;
  void Hide() override;
  int32_t GetKind() const override { return kNoteSlide; }
  int GetHitSoundId(int value) const override {
    (void)value;
    return 26;
  }
  bool HitTest(const short point[2]) const override { return HitWithin(point, 2.0f * kHitRadius); }
  bool CheckSwipe(const short current[2], const short grab[2]) const override;
  void ReadProperties(const TiXmlElement* element) override;

  // The direction (kDirUp ... kDirDownRight) of a swipe at `degrees` from
  // the screen's x axis (y down, so 90 is straight down): the four straight
  // directions take 60-degree sectors, the diagonals 30; -1 for none.
  static int32_t SwipeDirection(float degrees);

  int32_t mSlideDirection = kDirRight;
};

}  // namespace GamePlay
