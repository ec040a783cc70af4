#include "modes/papa/papa_autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_base.h"
#include "modes/papa/papa_game_stage.h"
#include "gameplay/play/touch_clock.h"
#include "platform/clock.h"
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

// A step of kSwipePixels in a slide's direction (screen y points down).
void SwipeStep(int32_t direction, int& dx, int& dy) {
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

short ClampShort(float v) { return static_cast<short>(std::clamp(v, -32000.0f, 32000.0f)); }

}  // namespace

void PaPaAutoplay::Begin(Game& game) {
  Reset();
  if (auto* stage = dynamic_cast<PaPaGameStage*>(game.FindStage(StageId::kPaPaGame))) stage->judgementLog = true;
}

void PaPaAutoplay::Feed(Game& game, TouchScreen& screen) {
  if (game.GetCurrentStageId() != StageId::kPaPaGame) return;
  if (auto* stage = dynamic_cast<PaPaGameStage*>(game.FindStage(StageId::kPaPaGame))) Feed(*stage, screen);
}

void PaPaAutoplay::Reset() {
  fingers_.clear();
  pressed_.clear();
  skipped_ = 0;
}

int32_t PaPaAutoplay::Horizon(const PaPaGameStage& stage) {
  if (!stage.clockRunning) return stage.playClock;
  const uint32_t since = lb::ElapsedMs(stage.clockMovedAt, GetTimeMs());
  return stage.playClock + static_cast<int32_t>(std::min<uint32_t>(since, kTouchStampLimitMs));
}

void PaPaAutoplay::Send(const PaPaGameStage& stage, TouchScreen& screen, const Finger& f, int phase, int32_t at) {
  const int id = kTouchIdBase + f.slot;
  if (!stage.clockRunning) {
    screen.HandleTouch(f.x, f.y, phase, id);
    return;
  }
  screen.HandleTouch(f.x, f.y, phase, id, stage.clockMovedAt + static_cast<uint32_t>(at - stage.playClock));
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

void PaPaAutoplay::Feed(PaPaGameStage& stage, TouchScreen& screen) {
  if (!NotesRun(stage)) return;
  // The play clock now, between two frames: every note due by then is
  // touched at the moment it was due, however long the frame was.
  const int32_t now = Horizon(stage);
  // Fingers first: lifting frees slots for this frame's presses.
  for (size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    const PaPaTouchRecord* record = nullptr;
    for (const PaPaTouchRecord& r : stage.tapRecords)
      if (r.touchId == f.slot && !r.synthetic) record = &r;
    // The stage is done with the finger once it consumed or let go of its
    // record; a finger that caught nothing has no use after its tap time.
    const bool done = !record || !record->live ||
                      (!record->note && now - f.downAt >= PaPaTouchRecord::kNewTapMs);
    if (done) {
      Send(stage, screen, f, lb::kPhaseEnded, std::max(now, f.downAt));
      fingers_[i] = fingers_.back();
      fingers_.pop_back();
      continue;
    }
    const int32_t kind = f.note->GetKind();
    const int32_t swipeAt = f.downAt + PaPaGameStage::kMinSwipeMs;
    if (kind == kNoteSlide && !f.moved && now >= swipeAt) {
      // The swipe is judged where the finger is 40 ms after its grab.
      int dx = 0, dy = 0;
      SwipeStep(static_cast<const NoteSlide*>(f.note)->mSlideDirection, dx, dy);
      f.x = ClampShort(static_cast<float>(f.x + dx));
      f.y = ClampShort(static_cast<float>(f.y + dy));
      f.moved = true;
      Send(stage, screen, f, lb::kPhaseMoved, swipeAt);
    } else if ((kind == kNoteLong || kind == kNoteLongSlide) && record->note == f.note) {
      const Vector2 head = f.note->GetPosition();
      float sx = 0, sy = 0;
      stage.scene.ProjectToScreen(head.x, head.y, sx, sy);
      if (std::isfinite(sx) && std::isfinite(sy)) {
        f.x = ClampShort(sx);
        f.y = ClampShort(sy);
        Send(stage, screen, f, lb::kPhaseMoved, std::max(now, f.downAt));
      }
    }
    ++i;
  }
  // Slides take any fresh touch: their own fingers go down before the
  // others of the frame so that no tap's finger takes one.
  for (const bool slides : {true, false}) {
    const std::vector<NoteBase*> notes = stage.activeNotes;
    for (NoteBase* note : notes) {
      const int32_t kind = note->GetKind();
      if ((kind == kNoteSlide) != slides || kind < kNoteSingle || kind > kNoteLongSlide) continue;
      if (note->touchState != kNoteUntouched || note->autoHoldMode != 0 || pressed_.count(note)) continue;
      // A note that fell due during a long frame is touched at its moment
      // all the same, as a finger then would have been: the stage judges
      // the touch by its stamp, heard however late within the stamp limit.
      if (note->mTick > now || int64_t{now} - note->mTick > kTouchStampLimitMs) continue;
      if (skipEvery_ > 0 && (int64_t{note->mIdx} + 1) % skipEvery_ == 0) {
        // Marked as pressed so that it is counted once; no finger goes down.
        pressed_.insert(note);
        ++skipped_;
        LB_LOG("PaPaAutoplay: note %d left untouched (%zu so far)", note->mIdx, skipped_);
        continue;
      }
      Press(stage, screen, note, note->mTick);
    }
  }
}

}  // namespace GamePlay
