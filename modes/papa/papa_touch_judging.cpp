// The judging half of the PaPa play stage: tap records from the touch
// screen, notes brought on and off the field, each touch judged against the
// note it lands on or holds, holds completed by role skills, and the
// tutorial's own touches.
//
// Every input is kept at the play clock of its own moment (a move or a lift
// with judging run on to it first: JudgingClock, gameplay/play/touch_clock.h),
// and a touch is judged at the moment it did what it is judged for, never
// at the clock of the frame that judges it: a tap at the first moment, while fresh, that it lies on its note
// with the note's window open (its touch-down, the window's opening, or a
// move onto the note); a slide's grab likewise anywhere on the screen, its
// swipe at the grab + 40 ms from the point the finger had then; a hold's
// release at the lift. A moment after what the stage knows of the finger
// (its last input, or where judging stands: every touch up to there is
// heard) waits for judging to come there or the lift, so the grade
// depends on the stamps only, whatever the frames.
#include <algorithm>
#include <limits>

#include "app/game.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/play/touch_clock.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "gameplay/papa/papa_guide_pointer.h"
#include "platform/log.h"

namespace GamePlay {
namespace {

bool IsHold(const NoteBase* note) {
  const int32_t kind = note->GetKind();
  return kind == kNoteLong || kind == kNoteLongSlide;
}

NoteHoldBase* AsHold(NoteBase* note) { return IsHold(note) ? static_cast<NoteHoldBase*>(note) : nullptr; }

bool FirstHolder(const NoteBase* note, int32_t touchId) {
  return !note->holdingTouches.empty() && note->holdingTouches.front() == touchId;
}

// A record's current point as the notes' hit tests take it.
void PointOf(const PaPaTouchRecord& r, short out[2]) {
  out[0] = r.x;
  out[1] = r.y;
}

// The earliest touch that is not too early for `note`: its widest window
// before its tick.
int32_t WindowOpensAt(const NoteBase* note) {
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  int32_t widest = 0;
  for (int g = 0; g < 3; ++g) widest = std::max(widest, skills->GetJudgeWindow(g, kGamePaPa));
  return note->mTick - widest;
}

}  // namespace

bool PaPaGameStage::TouchesAccepted() const {
  return game && game->GetCurrentStageId() == kStageId && clock_.InPlay();
}

int32_t PaPaGameStage::KnownUntil(const PaPaTouchRecord& r) const {
  return r.lifted ? r.upTime : std::max(judgeClock, r.lastAt);
}

bool PaPaGameStage::TapMoment(const PaPaTouchRecord& r, const NoteBase* note, int32_t& at) const {
  if (r.note || !r.live) return false;
  const int32_t opens = WindowOpensAt(note);
  // An untouched note is given up as missed once its late window has
  // passed: a finger landing after that, heard in the same long frame,
  // finds it gone, as it would have between short frames.
  const int64_t closes = note->touchState == kNoteUntouched ? int64_t{note->mTick} + NoteBase::kLateWindow
                                                            : std::numeric_limits<int64_t>::max();
  const int64_t lastFresh = int64_t{r.downTime} + PaPaTouchRecord::kNewTapMs - 1;
  const int32_t known = KnownUntil(r);
  const bool anywhere = note->GetKind() == kNoteSlide;
  // The finger stands on each step of its path until the next one.
  for (int i = 0; i < r.pathCount; ++i) {
    const PaPaTouchRecord::Step& step = r.path[i];
    const int32_t t = std::max(step.at, opens);
    if (i + 1 < r.pathCount && r.path[i + 1].at <= t) continue;
    if (t > lastFresh || t > known || t > closes) return false;
    const short point[2] = {step.x, step.y};
    if (anywhere || note->HitTest(point)) {
      at = t;
      return true;
    }
  }
  return false;
}

PaPaTouchRecord* PaPaGameStage::FindRecord(int32_t touchId, bool synthetic) {
  for (PaPaTouchRecord& r : tapRecords)
    if (r.touchId == touchId && r.synthetic == synthetic) return &r;
  return nullptr;
}

void PaPaGameStage::AddTapRecord(int32_t touchId, const short point[2], bool synthetic, int32_t at) {
  if (FindRecord(touchId, synthetic)) return;
  PaPaTouchRecord& r = tapRecords.emplace_back(touchId, at, point[0], point[1]);
  r.synthetic = synthetic;
}

void PaPaGameStage::RemoveTapRecords(int32_t touchId, bool synthetic) {
  for (size_t i = 0; i < tapRecords.size();) {
    if (tapRecords[i].touchId == touchId && tapRecords[i].synthetic == synthetic) {
      // The order of records means nothing: the last one fills the gap.
      tapRecords[i] = tapRecords.back();
      tapRecords.pop_back();
    } else {
      ++i;
    }
  }
}

void PaPaGameStage::OnTouchBegan(int slot, const short point[2]) {
  if (!TouchesAccepted()) return;
  const JudgingClock::Moment at = clock_.TouchMoment();
  if (at.ofThePlay) AddTapRecord(slot, point, false, at.at);
}

void PaPaGameStage::OnTouchMoved(int slot, const short point[2]) {
  if (!TouchesAccepted() || !FindRecord(slot, false)) return;
  const int32_t at = clock_.JudgeToTouch().at;
  for (PaPaTouchRecord& r : tapRecords) {
    if (r.touchId != slot || r.synthetic) continue;
    // A swipe is judged where the finger was at its moment: a move past
    // that moment comes after the judgement.
    if (r.note && r.note->GetKind() == kNoteSlide && r.live && at > r.grab + kMinSwipeMs) JudgeSwipe(r);
    r.MoveAt(at, point[0], point[1]);
    r.held = r.lastAt - r.downTime;
  }
}

void PaPaGameStage::OnTouchEnded(int slot, const short point[2]) {
  (void)point;
  if (!TouchesAccepted() || !FindRecord(slot, false)) return;
  // Judging runs on to the lift: a hold's points up to it count.
  const int32_t at = clock_.JudgeToTouch().at;
  if (PaPaTouchRecord* r = FindRecord(slot, false)) {
    r->lifted = true;
    r->upTime = std::max(at, r->lastAt);
    // Down and up at one moment: the finger is judged for what it touched
    // while it was down before its lift counts.
    if (r->live && !r->note) JudgeRecord(*r);
  }
  ReleaseRecord(slot, false, at);
  RemoveTapRecords(slot, false);
}

void PaPaGameStage::ReleaseRecord(int32_t touchId, bool synthetic, int32_t at) {
  PaPaTouchRecord* r = FindRecord(touchId, synthetic);
  if (!r || !r->note) return;
  NoteBase* note = r->note;
  if (NoteHoldBase* hold = AsHold(note)) {
    if (FirstHolder(note, r->touchId)) {
      // The points held up to the lift count before it, however long ago
      // the last frame judged them.
      short last[2];
      PointOf(*r, last);
      if (note->HitTest(last)) CreditHeldPoints(*r, hold, at);
      const int a = hold->GetJudgeIndex(at);
      const int c = hold->mJudgeCnt;
      if (a < c - 3) {
        if (SkillEffectState::GetInstance()->UseAutoHit()) {
          EnterAutoHold(hold, kAutoHoldHit);
        } else {
          ApplyJudgement(r->touchId, note, kPaPaMissGrade, kPaPaMissGrade, 0, 0);
        }
      } else if (a <= c - 2 && HasHoldSaveCharge()) {
        note->autoHoldMode = kAutoHoldSave;
      }
    }
    ReleaseTouch(*r);
    return;
  }
  if (note->GetKind() == kNoteSlide) {
    if (at - r->grab < kMinSwipeMs) {
      ApplyJudgement(r->touchId, note, kPaPaMissGrade, kPaPaMissGrade, 1, 0);
      ReleaseTouch(*r);
    } else {
      JudgeSwipe(*r);
    }
  }
}

bool PaPaGameStage::HasHoldSaveCharge() const {
  const SkillEffectState* s = SkillEffectState::GetInstance();
  return s->GetSkillCharges(kSkillMissToGreatLate) > 0 || s->GetSkillCharges(kSkillMissToPerfect) > 0;
}

void PaPaGameStage::EnterAutoHold(NoteHoldBase* hold, int mode) { hold->autoHoldMode = mode; }

void PaPaGameStage::SpawnNotes() {
  const auto& notes = songData.mNotes;
  bool waitingFound = false;
  for (size_t i = nextSpawnIndex; i < notes.size(); ++i) {
    NoteBase* note = notes[i].get();
    if (!note || !note->HasShowTick()) continue;
    if (note->touchState == kNoteFinished) continue;
    if (std::find(activeNotes.begin(), activeNotes.end(), note) != activeNotes.end()) continue;
    if (judgeClock >= note->mShowNoteTick) {
      // A note whose whole window went by in one long frame (a stalled
      // machine) still comes in, to be judged like any other: a finger
      // stamped within its window takes it, else it is missed. Only what
      // still shows is put on the field.
      activeNotes.push_back(note);
      if (int64_t{judgeClock} <= int64_t{note->GetEndTick()} + NoteBase::kLateWindow) note->AttachRenderer();
    } else if (!waitingFound) {
      waitingFound = true;
      nextSpawnIndex = i;
    }
  }
  if (!waitingFound) nextSpawnIndex = notes.size();
}

void PaPaGameStage::RetireExpiredNote() {
  for (auto it = activeNotes.begin(); it != activeNotes.end(); ++it) {
    NoteBase* note = *it;
    // A hold stays on the field until its tail has passed, not its head.
    if (note->mShowNoteTick <= judgeClock && int64_t{note->GetEndTick()} + NoteBase::kLateWindow < judgeClock) {
      // A hold the skill still plays leaves once the skill has judged its
      // last point (this frame's auto-hold step), however long the frame;
      // a note a finger holds, once the finger lets go of it.
      if (note->autoHoldMode != kAutoHoldNone && note->touchState != kNoteFinished) continue;
      if (note->touchState == kNoteHeld && !(game && game->tutorialRunning)) continue;
      note->Hide();
      note->touchState = kNoteFinished;
      activeNotes.erase(it);
      if (game && game->tutorialRunning) DropGuidedTouch(note);
      return;
    }
  }
}

void PaPaGameStage::MissUntouchedNotes() {
  for (NoteBase* note : activeNotes) {
    if (note->mShowNoteTick > judgeClock || note->touchState != kNoteUntouched) continue;
    // A hold the skill already plays spent its charge once.
    if (note->autoHoldMode != kAutoHoldNone) continue;
    if (int64_t{note->mTick} + NoteBase::kLateWindow >= judgeClock) continue;
    if (NoteHoldBase* hold = AsHold(note)) {
      if (SkillEffectState::GetInstance()->UseAutoHit()) {
        // Nothing of it was judged: the skill plays it from its first
        // point, and the auto-hold step finishes it; finished now, the step
        // would pass it by and the spent charge would judge nothing.
        EnterAutoHold(hold, kAutoHoldHit);
        hold->judgedPoints = -1;
        continue;
      }
    }
    note->touchState = kNoteFinished;
    ApplyJudgement(-1, note, kPaPaMissGrade, kPaPaMissGrade, 1, 0);
  }
}

void PaPaGameStage::GrabNote(PaPaTouchRecord& r, NoteBase* note, int32_t at) {
  r.note = note;
  r.grab = at;
  short point[2];
  r.PointAt(at, point);
  r.grabX = point[0];
  r.grabY = point[1];
  note->touchState = kNoteHeld;
  note->AddHoldingTouch(r.touchId);
  if (FirstHolder(note, r.touchId)) note->PlayHitSound(0);
}

void PaPaGameStage::ReleaseTouch(PaPaTouchRecord& r) {
  if (NoteBase* note = r.note) {
    note->RemoveHoldingTouch(r.touchId);
    if (note->holdingTouches.empty() && note->autoHoldMode == kAutoHoldNone) note->touchState = kNoteFinished;
  }
  r.note = nullptr;
  r.live = 0;
}

void PaPaGameStage::JudgeSwipe(PaPaTouchRecord& r) {
  NoteBase* note = r.note;
  short current[2];
  r.PointAt(r.grab + kMinSwipeMs, current);
  const short grabbed[2] = {r.grabX, r.grabY};
  if (note->CheckSwipe(current, grabbed)) {
    ApplyJudgement(r.touchId, note, note->JudgeWidened(r.grab), note->JudgeStrict(r.grab), 1, r.grab - note->mTick);
  } else {
    ApplyJudgement(r.touchId, note, kPaPaMissGrade, kPaPaMissGrade, 1, 0);
  }
  ReleaseTouch(r);
}

void PaPaGameStage::JudgeTouches() {
  // Indexing, not iterators: a judgement never adds or removes records, but
  // keep the loop safe should one ever do.
  for (size_t i = 0; i < tapRecords.size(); ++i) {
    if (!tapRecords[i].live && !tapRecords[i].note) continue;
    JudgeRecord(tapRecords[i]);
  }
}

void PaPaGameStage::JudgeRecord(PaPaTouchRecord& r) {
  // A fresh finger joins a hold another finger holds only when no note
  // that waits for a touch lies under it: a tap beside a held hold is the
  // tap's, not a second finger on the hold.
  for (const bool joinHeld : {false, true}) {
    for (size_t k = 0; k < activeNotes.size() && r.live; ++k) {
      NoteBase* note = activeNotes[k];
      if (note->autoHoldMode != kAutoHoldNone || judgeClock < note->mShowNoteTick) continue;
      if (note->touchState == kNoteFinished) continue;
      const bool heldByAnother = note->touchState == kNoteHeld && r.note != note;
      if (heldByAnother != joinHeld) continue;
      JudgeByKind(r, note);
    }
    if (r.note || !r.live) return;
  }
}

void PaPaGameStage::JudgeByKind(PaPaTouchRecord& r, NoteBase* note) {
  short at[2];
  PointOf(r, at);
  int32_t m = 0;
  switch (note->GetKind()) {
    case kNoteSingle: {
      if (note->touchState != kNoteUntouched || !TapMoment(r, note, m)) return;
      const int a = note->JudgeWidened(m);
      if (a == kPaPaTooEarly) return;
      GrabNote(r, note, m);
      ApplyJudgement(r.touchId, note, a, note->JudgeStrict(m), 1, m - note->mTick);
      ReleaseTouch(r);
      return;
    }
    case kNoteSlide: {
      if (r.note == note) {
        if (int64_t{r.grab} + kMinSwipeMs <= KnownUntil(r)) JudgeSwipe(r);
        return;
      }
      // A slide takes any fresh touch while its window is open, wherever it lands.
      if (note->touchState == kNoteUntouched && TapMoment(r, note, m) && note->JudgeWidened(m) != kPaPaTooEarly)
        GrabNote(r, note, m);
      return;
    }
    case kNoteLong:
    case kNoteLongSlide: {
      NoteHoldBase* hold = static_cast<NoteHoldBase*>(note);
      if (note->touchState != kNoteFinished && TapMoment(r, note, m)) {
        if (note->touchState == kNoteHeld) {
          GrabNote(r, note, m);
        } else if (note->touchState == kNoteUntouched) {
          const int a = note->JudgeWidened(m);
          if (a == kPaPaTooEarly) return;
          GrabNote(r, note, m);
          ApplyJudgement(r.touchId, note, a, note->JudgeStrict(m), 1, m - note->mTick);
        }
        return;
      }
      if (r.note != note || !FirstHolder(note, r.touchId)) return;
      const int a = hold->GetJudgeIndex(judgeClock);
      const int c = hold->mJudgeCnt;
      if (note->HitTest(at)) {
        CreditHeldPoints(r, hold, judgeClock);
        // Held past its last judge point: the hold is over, finger or not.
        if (a > c - 1) ReleaseTouch(r);
        return;
      }
      if (a >= c - 3) return;
      if (SkillEffectState::GetInstance()->UseAutoHit()) {
        EnterAutoHold(hold, kAutoHoldHit);
      } else {
        ApplyJudgement(r.touchId, note, kPaPaMissGrade, kPaPaMissGrade, 0, 0);
      }
      ReleaseTouch(r);
      return;
    }
    default: return;
  }
}

void PaPaGameStage::CreditHeldPoints(PaPaTouchRecord& r, NoteHoldBase* hold, int32_t upTo) {
  // A long frame may carry the clock past the last judge point at once:
  // the points the finger held through count all the same.
  const int passed = std::min(hold->GetJudgeIndex(upTo), hold->mJudgeCnt - 1);
  if (passed <= 0 || passed <= hold->judgedPoints) return;
  const int grade = hold->JudgeWidened(r.grab);
  const int strict = hold->JudgeStrict(r.grab);
  for (int idx = std::max(hold->judgedPoints, 0); idx < passed; ++idx)
    ApplyJudgement(r.touchId, hold, grade, strict, 0, r.grab - hold->mTick);
  hold->judgedPoints = passed;
}

void PaPaGameStage::AutoHoldStep() {
  for (NoteBase* note : activeNotes) {
    NoteHoldBase* hold = AsHold(note);
    if (!hold || hold->autoHoldMode == kAutoHoldNone || hold->touchState == kNoteFinished) continue;
    const int c = hold->mJudgeCnt;
    // The points a long frame carries the clock past all count.
    const int a = std::min(hold->GetJudgeIndex(judgeClock), c - 1);
    if (a < 1 || a <= hold->judgedPoints) continue;
    // From the last point judged: a hold nobody touched (-1) has all its
    // points to play, its head among them.
    for (int idx = hold->judgedPoints; idx < a; ++idx) {
      if (hold->autoHoldMode == kAutoHoldSave && !SkillEffectState::GetInstance()->UseHoldSave()) continue;
      ApplyJudgement(-1, note, 1, 2, 0, judgeClock - note->mTick);
    }
    hold->judgedPoints = a;
    if (a == c - 1) hold->touchState = kNoteFinished;
  }
}

void PaPaGameStage::ApplyJudgement(int32_t touchId, NoteBase* note, int grade, int strictGrade, int first,
                                   int32_t offset) {
  if (!note) return;
  if (grade != kPaPaTooEarly && grade != kPaPaMissGrade) PlayStatistics::GetInstance()->AddHitOffset(offset);
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  int finalGrade = grade;
  if (play->invincibleTime >= 1 && play->invincibleDuration >= 1) {
    if (grade == 2) {
      finalGrade = 1;
      ++PlayStatistics::GetInstance()->saveCount;
    }
  } else {
    finalGrade = SkillEffectState::GetInstance()->ResolveJudgement(grade, strictGrade, 255);
  }
  if (game && game->tutorialRunning) finalGrade = 0;
  play->AssignLane(touchId, note, finalGrade, grade);
  play->ApplyJudgement(note->GetKind(), finalGrade, note->randomMark ? 1 : 0, static_cast<uint8_t>(first));
  if (judgementLog)
    LB_LOG("papa judge index=%d kind=%d grade=%d final=%d offset=%d", note->mIdx, note->GetKind(), grade, finalGrade,
           offset);
}

// --- the tutorial's own touches ---

int32_t PaPaGameStage::NextSyntheticId() {
  // Ids only ever grow, and one still held by a live record is skipped: a
  // guided note never shares its touch with another.
  for (;;) {
    const int32_t id = syntheticCounter++;
    if (!FindRecord(id, true)) return id;
  }
}

void PaPaGameStage::DropGuidedTouch(NoteBase* note) {
  auto it = guidedNotes.find(note);
  if (it == guidedNotes.end()) return;
  if (PaPaTouchRecord* r = FindRecord(it->second, true)) {
    if (r->note) ReleaseTouch(*r);
  }
  RemoveTapRecords(it->second, true);
  guidedNotes.erase(it);
  if (PaPaGuidePointer* pointer = GuidePointer()) pointer->Release(judgeClock, note->side);
}

void PaPaGameStage::GuideNote(NoteBase* note) {
  const int32_t kind = note->GetKind();
  if (kind < kNoteSingle || kind > kNoteLongSlide) return;
  PaPaGuidePointer* pointer = GuidePointer();
  auto it = guidedNotes.find(note);
  if (it == guidedNotes.end()) {
    if (note->touchState != kNoteUntouched) return;
    float sx = 0, sy = 0;
    const Vector2 pos = note->GetPosition();
    scene.ProjectToScreen(pos.x, pos.y, sx, sy);
    const short point[2] = {static_cast<short>(sx), static_cast<short>(sy)};
    const int32_t until = note->mTick - judgeClock;
    if (until > -10 && until < 10) {
      const int32_t id = NextSyntheticId();
      AddTapRecord(id, point, true, judgeClock);
      guidedNotes[note] = id;
    } else if (until >= 11 && until <= 210) {
      if (pointer) pointer->Press(point[0], point[1], judgeClock, note->side);
    }
    return;
  }
  PaPaTouchRecord* r = FindRecord(it->second, true);
  if (!r || !r->live) {
    DropGuidedTouch(note);
    return;
  }
  if (NoteHoldBase* hold = AsHold(note)) {
    float sx = 0, sy = 0;
    const Vector2 head = hold->headPos;
    scene.ProjectToScreen(head.x, head.y, sx, sy);
    r->MoveTo(static_cast<int16_t>(sx), static_cast<int16_t>(sy));
    r->held = judgeClock - r->downTime;
    if (pointer) {
      const int32_t left = hold->mEndTick - judgeClock;
      if (kind == kNoteLongSlide) {
        pointer->Follow(r->x, r->y, judgeClock, left, note->side);
      } else {
        pointer->Follow(0, 0, judgeClock, left, note->side);
      }
    }
  } else if (kind == kNoteSlide) {
    if (pointer) pointer->Step(static_cast<NoteSlide*>(note)->mSlideDirection, judgeClock, kGuideSlideMs, note->side);
  }
}

}  // namespace GamePlay
