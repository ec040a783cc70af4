// A PaPa player made of touches for development runs. The notes fly and the
// camera moves, so no script can be built ahead: before each frame it looks
// at the play stage and touches every due note where the scene shows it,
// at the frame closest to the note's tick. Taps lift on the next frame,
// slides are moved their way once the stage takes a swipe, holds follow
// their head until the stage lets go of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class TouchScreen;

namespace GamePlay {

class Game;
class NoteBase;
class PaPaGameStage;

class PaPaAutoplay {
 public:
  // A finger goes down on a note when the clock the frame judges at lies
  // at most this far before the note's tick: with frames of up to twice
  // this, one of them lands in the best window.
  static constexpr int32_t kPressLeadMs = 8;
  // How far a slide's finger travels in its direction.
  static constexpr int kSwipePixels = 120;

  // A new play on the PaPa play stage of `game`: every finger and note
  // forgotten, every judgement logged.
  void Begin(Game& game);
  // Before the game's frame, while the PaPa play stage is current.
  void Feed(Game& game, TouchScreen& screen);
  void Feed(PaPaGameStage& stage, TouchScreen& screen);
  // A new play: forgets every finger and note.
  void Reset();
  size_t FingersDown() const { return fingers_.size(); }

 private:
  struct Finger {
    int slot = 0;
    NoteBase* note = nullptr;
    int32_t downAt = 0;
    bool moved = false;
    short x = 0, y = 0;
  };
  bool Press(PaPaGameStage& stage, TouchScreen& screen, NoteBase* note);
  static void Lift(TouchScreen& screen, const Finger& f);

  std::vector<Finger> fingers_;
  std::set<const NoteBase*> pressed_;
};

}  // namespace GamePlay
