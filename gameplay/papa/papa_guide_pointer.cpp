/*
 * Runs two hand sprites through idle, pressing, holding and releasing, each with its own board and
 * clock. Load must come first, since a slot without a board shows nothing. The other calls mostly
 * set a state, a phase start and a duration; Update then turns the elapsed time into a scale or
 * hides the hand. Callers must pass times on the slot clock's base, because a phase is measured as
 * the distance between the two.
 */
#include "gameplay/papa/papa_guide_pointer.h"

#include <cmath>
#include <cstdlib>

#include "gameplay/game_board.h"

namespace GamePlay {

PaPaGuidePointer::~PaPaGuidePointer() {
  for (Slot& s : slots_) {
    GameBoard::Release(s.board);
    s.board = nullptr;
  }
}

bool PaPaGuidePointer::Shown(const Slot& s) { return s.board != nullptr && s.board->visible != 0; }

void PaPaGuidePointer::SetScale(Slot& s, float scale) {
  if (s.board) s.board->scaleX = s.board->scaleY = scale;
}

void PaPaGuidePointer::Load() {
  const int frames[2] = {kTapHandFrame, kHoldHandFrame};
  for (int i = 0; i < 2; ++i) {
    Slot& s = slots_[i];
    // A second Load replaces the boards rather than leaking them.
    GameBoard::Release(s.board);
    s = Slot{};
    s.board = GameBoard::Create(kSpriteUid, frames[i]);
    s.duration = kPhaseMs;
    s.clock = kStartClock;
    s.board->overlay = 1;
    s.board->SetVisible(0);
    SetScale(s, 1.0f);
  }
}

void PaPaGuidePointer::Press(float x, float y, int32_t time, int flag) {
  Slot& s = SlotOf(flag);
  // A hand that is still held or growing back ignores the press; Update must first hide it and set
  // it idle.
  if (s.board == nullptr || Shown(s) || s.state != kIdle) return;
  s.phaseStart = time;
  s.duration = kPhaseMs;
  s.state = kPressing;
  s.x = static_cast<int16_t>(x);
  s.y = static_cast<int16_t>(y);
  s.board->SetPosition(s.x, s.y);
  s.board->SetVisible(1);
  SetScale(s, 1.0f);
}

void PaPaGuidePointer::Follow(float x, float y, int32_t time, int32_t duration, int flag) {
  Slot& s = SlotOf(flag);
  if (!Shown(s)) return;
  if (s.state == kHolding) {
    // The tutorial passes 0 for a hold that stays where it went down.
    if (x == 0 || y == 0) return;
    s.x = static_cast<int16_t>(x);
    s.y = static_cast<int16_t>(y);
    s.board->SetPosition(s.x, s.y);
    s.board->SetVisible(1);
    return;
  }
  // The call that starts a hold leaves the hand where it was pressed; x and y count from the next
  // call on.
  s.phaseStart = time;
  s.duration = duration;
  s.state = kHolding;
  SetScale(s, kSmallScale);
}

void PaPaGuidePointer::Step(int direction, int32_t time, int32_t duration, int flag) {
  Slot& s = SlotOf(flag);
  static constexpr int16_t kMoves[8][2] = {{0, -30}, {0, 30},  {-30, 0}, {30, 0},
                                           {-20, -20}, {20, -20}, {-20, 20}, {20, 20}};
  if (direction >= 0 && direction < 8) {
    s.x = static_cast<int16_t>(s.x + kMoves[direction][0]);
    s.y = static_cast<int16_t>(s.y + kMoves[direction][1]);
  }
  Follow(s.x, s.y, time, duration, flag);
}

void PaPaGuidePointer::Release(int32_t time, int flag) {
  Slot& s = SlotOf(flag);
  if (!Shown(s)) return;
  s.phaseStart = time;
  s.duration = kPhaseMs;
  s.state = kReleasing;
  SetScale(s, kSmallScale);
}

void PaPaGuidePointer::Update(int elapsedMs) {
  for (Slot& s : slots_) {
    if (Shown(s) && s.state != kIdle) {
      // Widened to 64 bits so the difference cannot overflow.
      const int64_t e = std::llabs(int64_t{s.clock} - s.phaseStart);
      // A zero duration would divide by nothing: the phase is over at once.
      const float d = static_cast<float>(s.duration > 0 ? s.duration : 1);
      switch (s.state) {
        case kReleasing:
          if (e > s.duration) {
            s.board->SetVisible(0);
            s.state = kIdle;
            SetScale(s, 1.0f);
          } else {
            // Halfway through, at 100 of 200 ms, this gives 100 * 0.2 / 200 + 0.8 = 0.9.
            SetScale(s, static_cast<float>(e) * 0.2f / d + kSmallScale);
          }
          break;
        case kPressing:
          // Once the time is up the scale stays put, and the hand waits in this state for Follow
          // or Release.
          if (e <= s.duration) SetScale(s, 1.0f - static_cast<float>(e) * 0.2f / d);
          break;
        case kHolding: SetScale(s, kSmallScale); break;
        default: break;
      }
    }
    // Hidden hands keep counting too, so a later press finds the clock level.
    s.clock += elapsedMs;
  }
}

}  // namespace GamePlay
