// The two pointing hands of the PaPa tutorial play, showing the player where
// and how to touch: a press shows a hand full size and shrinks it, a hold
// or slide keeps it small and lets it follow, a release grows it back and
// takes it away. Every operation but Load and Update takes a selector:
// non-zero is the first hand (the tap hand), 0 the second (the hold hand).
// Times are on the slot's own clock, which Update advances and which the
// play stage keeps level with its play clock.
#pragma once

#include <cstdint>

namespace GamePlay {

class GameBoard;

class PaPaGuidePointer {
 public:
  enum State : int32_t { kIdle = 0, kReleasing = 1, kPressing = 2, kHolding = 3 };
  // How long a hand takes to shrink on a press and to grow on a release.
  static constexpr int32_t kPhaseMs = 200;
  static constexpr float kSmallScale = 0.8f;
  // Where the hands' pictures are: the play field's container.
  static constexpr int32_t kSpriteUid = 74;
  static constexpr int kTapHandFrame = 93, kHoldHandFrame = 118;
  // The slot's clock after Load (the play clock's start).
  static constexpr int32_t kStartClock = 20;

  struct Slot {
    int32_t clock = 0;
    int32_t phaseStart = 0;
    int32_t duration = 0;
    int32_t state = kIdle;
    int16_t x = 0, y = 0;
    GameBoard* board = nullptr;
  };

  PaPaGuidePointer() = default;
  ~PaPaGuidePointer();
  PaPaGuidePointer(const PaPaGuidePointer&) = delete;
  PaPaGuidePointer& operator=(const PaPaGuidePointer&) = delete;

  // Gives each slot its board, hidden, drawn over the play field.
  void Load();
  // Shows the hand full size at the point, unless it is shown already or
  // still busy.
  void Press(float x, float y, int32_t time, int flag);
  // Holding: the hand follows the point (a 0 coordinate keeps it where it
  // is). Any other state starts holding, small, for `duration`.
  void Follow(float x, float y, int32_t time, int32_t duration, int flag);
  // Moves the hand one step (0 up, 1 down, 2 left, 3 right by 30; 4 to 7
  // the diagonals up-left, up-right, down-left, down-right by 20), then
  // follows; any other direction only follows.
  void Step(int direction, int32_t time, int32_t duration, int flag);
  // The hand grows back and goes away.
  void Release(int32_t time, int flag);
  void Update(int elapsedMs);

  const Slot& GetSlot(int flag) const { return flag != 0 ? slots_[0] : slots_[1]; }

 private:
  Slot& SlotOf(int flag) { return flag != 0 ? slots_[0] : slots_[1]; }
  static bool Shown(const Slot& s);
  static void SetScale(Slot& s, float scale);

  Slot slots_[2];
};

}  // namespace GamePlay
