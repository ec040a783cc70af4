#include "modes/papa/papa_autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_base.h"
#include "modes/papa/papa_game_stage.h"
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
}

void PaPaAutoplay::Lift(TouchScreen& screen, const Finger& f) {
  screen.HandleTouch(f.x, f.y, lb::kPhaseEnded, kTouchIdBase + f.slot);
}

bool PaPaAutoplay::Press(PaPaGameStage& stage, TouchScreen& screen, NoteBase* note) {
  int slot = -1;
  for (int i = 0; i < TouchScreen::kSlots && slot < 0; ++i)
    if (!screen.GetSlot(i).active) slot = i;
  if (slot < 0) return false;
  const Vector2 at = note->GetPosition();
  float sx = 0, sy = 0;
  stage.scene.ProjectToScreen(at.x, at.y, sx, sy);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  Finger f;
  f.slot = slot;
  f.note = note;
  f.downAt = stage.playClock;
  f.x = ClampShort(sx);
  f.y = ClampShort(sy);
  screen.HandleTouch(f.x, f.y, lb::kPhaseBegan, kTouchIdBase + slot);
  fingers_.push_back(f);
  pressed_.insert(note);
  return true;
}

void PaPaAutoplay::Feed(PaPaGameStage& stage, TouchScreen& screen) {
  if (!NotesRun(stage)) return;
  const int32_t now = stage.playClock;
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
      Lift(screen, f);
      fingers_[i] = fingers_.back();
      fingers_.pop_back();
      continue;
    }
    const int32_t kind = f.note->GetKind();
    if (kind == kNoteSlide && !f.moved && now - f.downAt >= PaPaGameStage::kMinSwipeMs) {
      int dx = 0, dy = 0;
      SwipeStep(static_cast<const NoteSlide*>(f.note)->mSlideDirection, dx, dy);
      f.x = ClampShort(static_cast<float>(f.x + dx));
      f.y = ClampShort(static_cast<float>(f.y + dy));
      f.moved = true;
      screen.HandleTouch(f.x, f.y, lb::kPhaseMoved, kTouchIdBase + f.slot);
    } else if ((kind == kNoteLong || kind == kNoteLongSlide) && record->note == f.note) {
      const Vector2 head = f.note->GetPosition();
      float sx = 0, sy = 0;
      stage.scene.ProjectToScreen(head.x, head.y, sx, sy);
      if (std::isfinite(sx) && std::isfinite(sy)) {
        f.x = ClampShort(sx);
        f.y = ClampShort(sy);
        screen.HandleTouch(f.x, f.y, lb::kPhaseMoved, kTouchIdBase + f.slot);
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
      if (int64_t{note->mTick} - now > kPressLeadMs || int64_t{now} - note->mTick > NoteBase::kLateWindow) continue;
      Press(stage, screen, note);
    }
  }
}

}  // namespace GamePlay
