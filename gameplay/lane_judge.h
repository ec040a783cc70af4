// The lanes and the judging of the key-mode play stage: fingers become
// touch records, the frame's judging runs two passes (first the notes that
// play by themselves, then every finger: taking a note, hold ticks, slides
// and chains), moves and releases act at once, and every judgement ends in
// ApplyJudgement. Also the finger effects, which follow fingers that take
// no note.
//
// A record's touch time is the judge clock at the moment the finger went
// down or entered its lane (the touch screen says when that was); the next
// judging pass takes its note by it. Before a move or a lift is handled,
// judging runs on to just before its moment (JudgingClock), so the notes,
// the other fingers and the misses stand as they did then. A finger that
// rose at the moment it went down is still judged there, the release right
// after. Judging never runs past the moment up to which every touch is
// heard, so a hold's ticks are earned only up to there and a window counts
// as gone only then.
//
// One of the three parts of GameStage, reached only through it; its
// members are the stage's to use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gameplay/play_records.h"

namespace GamePlay {

class GameStage;
struct ChartNote;

class LaneJudge {
 public:
  explicit LaneJudge(GameStage& stage) : s_(stage) {
    // Room for every finger and more: touching never allocates in play.
    touches_.reserve(32);
    spareTouches_.reserve(32);
    // Records for as many touches as are ever held at once (a long frame
    // of the autoplay holds some twenty), each with room for a long chain.
    for (int i = 0; i < 32; ++i) spareTouches_.push_back(NewRecord());
  }
  // A record whose chain queue holds the chain notes a long frame passes
  // at once, so taking them never allocates.
  static TouchRecord NewRecord() {
    TouchRecord r;
    r.chainQueue.reserve(64);
    return r;
  }
  LaneJudge(const LaneJudge&) = delete;
  LaneJudge& operator=(const LaneJudge&) = delete;

  // [SECTION] touches (the touch screen tells the stage at once)
  void OnTouchBegan(int slot, const short point[2]);
  void OnTouchMoved(int slot, const short point[2]);
  void OnTouchEnded(int slot, const short point[2]);
  // The first lane whose hit rectangle holds the point, or -1.
  int LaneAtPoint(float x, float y) const;
  // A record for a finger on `lane` down at judge clock `at`, unless the
  // finger has one.
  void AddTouch(int lane, int touchId, int32_t at);
  // The slot of the finger whose slide a finger arriving on `lane` at
  // `atMs` (the game's clock) would complete inside the slide's windows
  // (the plain slide it holds, or the chain slide it plays next), or -1. A
  // finger pressed since the last frame first takes its note, as a move of
  // it would. The keyboard asks before each lane press: a press before the
  // slide's windows open is a finger of its own.
  int SlideFingerTo(int lane, uint32_t atMs);

  // [SECTION] judging
  // Every judgement: the play rules, then the judgement text and, after a
  // miss, the lane shake.
  void ApplyJudgement(ChartNote* note, int grade, int strictGrade, int kind, int hitOffset, int lane, int touchTime,
                      int ordinal);
  // The grade of time `x` against a note at `noteTime` with one table:
  // 0-4, 5 past the lesser window, -1 before it.
  int GradeAgainst(const float table[6][2], int32_t noteTime, int32_t x) const;
  // |x - window centre| of the widened window of `grade`, -1 for no hit.
  int HitOffset(int grade, int32_t noteTime, int32_t x) const;
  // Hold ticks of a long note (length / quarter beat + 1); 0 for others.
  int GetHoldTicks(const ChartNote* note) const;
  // A note played by itself from here: `active`, `ticks` automatic ticks
  // left from `time`; the chain members after it follow.
  void SetNoteJudged(ChartNote* note, int active, int ticks, int32_t time);
  // The frame's judging, after the clocks and the skills have advanced.
  void JudgeFrame();
  // Notes past their lesser window without a finger: missed, or covered.
  void AutoMissNotes();
  // An entry no finger took, that plays not by itself and is no chain's
  // middle: the miss will judge it, and it stays on the field until then.
  static bool AwaitsJudgement(const LiveNote& live);
  void UpdateFingerEffects(int deltaMs);
  // A live entry goes away: no touch record or finger keeps it.
  void ForgetLive(const LiveNote* live);
  // Whether a finger holds the entry (the note it took, the chain element
  // it plays or has queued): it stays on the field until the finger lets
  // go or its chain ends.
  bool Holds(const LiveNote* live) const;
  // A new song: no lane lit by a hold or a chain.
  void Reset(int laneCount);

  // [SECTION] helpers of the passes
  bool AcceptsTouches() const;
  TouchRecord* RecordOf(int touchId);
  void EraseRecord(const TouchRecord* r);
  LiveNote* LiveOf(const ChartNote* note);
  void HidePictures(LiveNote* live);
  void FinishChain(const ChartNote* anyMember, bool hide);
  void ClearChainHighlights();
  static void SetLaneFlag(std::vector<uint8_t>& flags, int lane, bool on);
  int RemainingTicks(const ChartNote* note, int32_t taken) const;
  void CoverRemainingTicks(ChartNote* note, int remaining, int kind);
  // The chain element a finger plays (`inPlay`), the slide that comes next
  // and the element's ticks still to come.
  struct ChainInPlay {
    ChartNote* element = nullptr;
    ChartNote* next = nullptr;
    bool headSlide = false;
    int remaining = 0;
  };
  ChainInPlay InPlayOf(const TouchRecord& r, const LiveNote* inPlay) const;
  void MissChainSlide(TouchRecord& r, const ChainInPlay& c);
  void MoveInChain(TouchRecord& r, int lane, int32_t arrival);
  void EndChain(TouchRecord& r, bool hide);
  void HandOver(ChartNote* note);
  void PlayAutomaticNotes();
  void TakeNote(TouchRecord& r);
  // The note TakeNote would give a fresh record, or null.
  LiveNote* NoteToTake(const TouchRecord& r) const;
  // Whether a finger holding `held` with record `r` completes a slide by
  // arriving on `lane`.
  bool SlidesTo(const TouchRecord& r, const LiveNote& held, int lane, int32_t at) const;
  // A finger's judging at judge clock `now`: the frame's, or the moment of
  // the finger's move or lift (a hold's ticks up to then).
  void JudgeTouch(TouchRecord& r, int32_t now);
  // The presses not yet judged, in their order, up to and with `r`'s.
  void JudgePressesUpTo(TouchRecord& r);
  void ReleaseTouch(TouchRecord& r);
  void ReleaseChain(TouchRecord& r, ChartNote& head);
  void StartFingerEffect(const TouchRecord& r);
  void EndFingerEffect(FingerEffect& e);

  GameStage& s_;
  std::vector<TouchRecord> touches_;
  std::vector<TouchRecord> spareTouches_;  // records gone, their chain queues' room kept
  std::vector<FingerEffect> fingerEffects_;
  std::vector<uint8_t> holdGlow_;        // per lane: a hold lights it
  std::vector<uint8_t> chainHighlight_;  // per lane: a chain in play lights it
  std::function<void(const JudgementRecord&)> judgementObserver_;
  bool judgementLog_ = false;
};

}  // namespace GamePlay
