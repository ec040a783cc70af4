#include "modes/papa/papa_autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "app/game.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_base.h"
#include "modes/papa/papa_game_stage.h"
#include "platform/log.h"
#include "platform/touch_phase.h"

namespace GamePlay {
namespace {

// Touch ids of the autoplay's fingers: the slot plus this, apart from the
// mouse's and the keyboard's.
constexpr int kTouchIdBase = 200;

bool NotesRun(const PaPaGameStage& stage) {
  return !stage.waiting && !stage.paused && stage.startFrames < 0 && stage.resumeCountdown <= 0 && !stage.finished;
}

}  // namespace

void PaPaAutoplay::SwipeStep(int32_t direction, int& dx, int& dy) {
  const int d = PaPaAutoplay::kSwipePixels;
  const int h = static_cast<int>(std::lround(d * 0.7071));
  switch (direction) {
    case kDirUp: dx = 0, dy = -d; return;
    case kDirDown: dx = 0, dy = d; return;
    case kDirLeft: dx = -d, dy = 0; return;
    case kDirUpLeft: dx = -h, dy = -h; return;
    case kDirUpRight: dx = h, dy = -h; return;
    case kDirDownLeft: dx = -h, dy = h; return;
    case kDirDownRight: dx = h, dy = h; return;
    default: dx = d, dy = 0; return;
  }
}

namespace {

short ClampShort(float v) { return static_cast<short>(std::clamp(v, -32000.0f, 32000.0f)); }

// The stage's record of the finger in touch slot `slot`, or null.
const PaPaTouchRecord* RecordOf(const PaPaGameStage& stage, int slot) {
  for (const PaPaTouchRecord& r : stage.tapRecords)
    if (r.touchId == slot && !r.synthetic) return &r;
  return nullptr;
}

}  // namespace

void PaPaAutoplay::Begin(Game& game, TouchScreen& screen) {
  if (auto* stage = dynamic_cast<PaPaGameStage*>(game.FindStage(StageId::kPaPaGame))) {
    Attach(*stage, screen);
    stage->judgementLog = true;
  }
}

void PaPaAutoplay::Attach(PaPaGameStage& stage, TouchScreen& screen) {
  Reset();
  stage_ = &stage;
  screen_ = &screen;
  stage.SetTouchSource(this);
}

void PaPaAutoplay::Reset() {
  fingers_.clear();
  pressed_.clear();
  due_.clear();
  firstOpen_ = 0;
  skipped_ = 0;
}

void PaPaAutoplay::Send(PaPaGameStage& stage, TouchScreen& screen, const Finger& f, int phase, int32_t at) {
  const int id = kTouchIdBase + f.slot;
  if (!stage.ClockRunning()) {
    screen.HandleTouch(f.x, f.y, phase, id);
    return;
  }
  // A perfect player acts on what is there at its moment: the stage judges
  // up to it first, as a frame that ended then would have.
  screen.HandleTouchAtMoment(f.x, f.y, phase, id, at);
}

bool PaPaAutoplay::Press(PaPaGameStage& stage, TouchScreen& screen, NoteBase* note, int32_t at) {
  int slot = -1;
  for (int i = 0; i < TouchScreen::kSlots && slot < 0; ++i)
    if (!screen.GetSlot(i).active) slot = i;
  if (slot < 0) return false;
  const Vector2 pos = note->GetPosition();
  float sx = 0, sy = 0;
  stage.scene.ProjectToScreen(pos.x, pos.y, sx, sy);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  Finger f;
  f.slot = slot;
  f.note = note;
  f.downAt = at;
  f.x = ClampShort(sx);
  f.y = ClampShort(sy);
  Send(stage, screen, f, lb::kPhaseBegan, at);
  fingers_.push_back(f);
  pressed_.insert(note);
  return true;
}

void PaPaAutoplay::LiftDone(PaPaGameStage& stage, TouchScreen& screen, int32_t at) {
  // Whether the stage is done with a finger shows once it judged up to now.
  if (stage.ClockRunning()) stage.JudgeUpTo(at);
  for (size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    const PaPaTouchRecord* record = RecordOf(stage, f.slot);
    // The stage is done with the finger once it consumed or let go of its
    // record; a finger that caught nothing has no use after its tap time.
    const bool done = !record || !record->live || (!record->note && at - f.downAt >= PaPaTouchRecord::kNewTapMs);
    if (!done) {
      ++i;
      continue;
    }
    Send(stage, screen, f, lb::kPhaseEnded, std::max(at, f.downAt));
    fingers_[i] = fingers_.back();
    fingers_.pop_back();
  }
}

PaPaAutoplay::Finger* PaPaAutoplay::NextSwipe() {
  Finger* first = nullptr;
  for (Finger& f : fingers_)
    if (f.note->GetKind() == kNoteSlide && !f.moved && (!first || f.downAt < first->downAt)) first = &f;
  return first;
}

void PaPaAutoplay::CollectDue(const PaPaGameStage& stage, int32_t now) {
  due_.clear();
  const auto& notes = stage.songData.mNotes;
  bool open = false;
  for (size_t i = firstOpen_; i < notes.size(); ++i) {
    NoteBase* note = notes[i].get();
    const int32_t kind = note ? note->GetKind() : 0;
    const bool playable = kind >= kNoteSingle && kind <= kNoteLongSlide && note->HasShowTick();
    const bool gone = !playable || pressed_.count(note) || note->touchState == kNoteFinished;
    if (gone) {
      if (!open) firstOpen_ = i + 1;
      continue;
    }
    open = true;
    if (note->mTick <= now && note->touchState == kNoteUntouched && note->autoHoldMode == 0) due_.push_back(note);
  }
  std::stable_sort(due_.begin(), due_.end(), [](const NoteBase* a, const NoteBase* b) {
    if (a->mTick != b->mTick) return a->mTick < b->mTick;
    return a->GetKind() == kNoteSlide && b->GetKind() != kNoteSlide;
  });
}

void PaPaAutoplay::FeedTo(int32_t upTo) {
  if (!stage_ || !screen_) return;
  PaPaGameStage& stage = *stage_;
  TouchScreen& screen = *screen_;
  if (!NotesRun(stage)) return;
  // Every note due by the clock the frame reaches is touched at the moment
  // it was due, however long ago that was.
  const int32_t now = upTo;
  // Holds first: each finger goes where the frame drew its head, at the
  // frame's moment, before anything is judged past it.
  for (Finger& f : fingers_) {
    const int32_t kind = f.note->GetKind();
    if (kind != kNoteLong && kind != kNoteLongSlide) continue;
    const PaPaTouchRecord* record = RecordOf(stage, f.slot);
    if (!record || record->note != f.note) continue;
    const Vector2 head = f.note->GetPosition();
    float sx = 0, sy = 0;
    stage.scene.ProjectToScreen(head.x, head.y, sx, sy);
    if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
    f.x = ClampShort(sx);
    f.y = ClampShort(sy);
    Send(stage, screen, f, lb::kPhaseMoved, std::max(stage.PlayClock(), f.downAt));
  }
  CollectDue(stage, now);
  // Every input in time order: the presses at their ticks, the swipes 40 ms
  // after their grabs, and before each the lifts of the fingers the stage
  // is done with, so a long stall never runs out of fingers.
  size_t next = 0;
  for (;;) {
    Finger* swipe = NextSwipe();
    const int32_t swipeAt = swipe ? swipe->downAt + PaPaGameStage::kMinSwipeMs : now + 1;
    const int32_t pressAt = next < due_.size() ? due_[next]->mTick : now + 1;
    const int32_t at = std::min(swipeAt, pressAt);
    if (at > now) break;
    LiftDone(stage, screen, at);
    if (swipe && swipeAt <= pressAt) {
      // The swipe is judged where the finger is 40 ms after its grab.
      int dx = 0, dy = 0;
      SwipeStep(static_cast<const NoteSlide*>(swipe->note)->mSlideDirection, dx, dy);
      swipe->x = ClampShort(static_cast<float>(swipe->x + dx));
      swipe->y = ClampShort(static_cast<float>(swipe->y + dy));
      swipe->moved = true;
      Send(stage, screen, *swipe, lb::kPhaseMoved, swipeAt);
      continue;
    }
    NoteBase* note = due_[next++];
    if (note->touchState != kNoteUntouched || note->autoHoldMode != 0) continue;
    if (skipEvery_ > 0 && (int64_t{note->mIdx} + 1) % skipEvery_ == 0) {
      // Marked as pressed so that it is counted once; no finger goes down.
      pressed_.insert(note);
      ++skipped_;
      LB_LOG("PaPaAutoplay: note %d left untouched (%zu so far)", note->mIdx, skipped_);
      continue;
    }
    // With every finger down, the note waits for the next frame.
    Press(stage, screen, note, note->mTick);
  }
  LiftDone(stage, screen, now);
}

namespace {

PaPaGameStage* RunningPaPaPlay(Game& game) {
  if (game.GetCurrentStageId() != StageId::kPaPaGame) return nullptr;
  return dynamic_cast<PaPaGameStage*>(game.FindStage(StageId::kPaPaGame));
}

// The script's fingers on PaPa notes, by note index: where each is.
std::map<int, std::array<short, 2>>& NoteFingers() {
  static std::map<int, std::array<short, 2>> fingers;
  return fingers;
}

// Touch ids of the script's note fingers: the note's index plus this.
constexpr int kNoteFingerBase = 1000000;

}  // namespace

bool PaPaSongMoment(Game& game, int32_t songMs, bool* reached, uint32_t* atMs) {
  PaPaGameStage* stage = RunningPaPaPlay(game);
  if (!stage) return false;
  stage->judgementLog = true;
  // The play clock stands until the notes run.
  *reached = NotesRun(*stage) && songMs <= stage->PlayClock();
  if (*reached && atMs) *atMs = stage->ClockMovedAt() - static_cast<uint32_t>(stage->PlayClock() - songMs);
  return true;
}

bool TouchPaPaNote(Game& game, TouchScreen& screen, int index, int phase, uint32_t atMs) {
  PaPaGameStage* stage = RunningPaPaPlay(game);
  if (!stage) return false;
  const NoteBase* note = nullptr;
  for (const auto& n : stage->songData.mNotes)
    if (n && n->mIdx == index) note = n.get();
  if (!note) return false;
  auto& fingers = NoteFingers();
  const auto held = fingers.find(index);
  std::array<short, 2> point{};
  if (phase == lb::kPhaseEnded) {
    if (held == fingers.end()) return false;
    point = held->second;
    fingers.erase(held);
  } else if (phase == lb::kPhaseMoved && note->GetKind() == kNoteSlide) {
    if (held == fingers.end()) return false;
    int dx = 0, dy = 0;
    PaPaAutoplay::SwipeStep(static_cast<const NoteSlide*>(note)->mSlideDirection, dx, dy);
    point = {ClampShort(static_cast<float>(held->second[0] + dx)), ClampShort(static_cast<float>(held->second[1] + dy))};
    held->second = point;
  } else {
    // Where the scene shows the note now (a hold: its head).
    const Vector2 p = note->GetPosition();
    float x = 0, y = 0;
    stage->scene.ProjectToScreen(p.x, p.y, x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    point = {ClampShort(x), ClampShort(y)};
    fingers[index] = point;
  }
  screen.HandleTouch(point[0], point[1], phase, kNoteFingerBase + index, atMs);
  return true;
}

}  // namespace GamePlay
