// A PaPa player made of touches for development runs. The notes fly and the
// camera moves, so no script can be built ahead: before each frame it looks
// at the chart and touches every note due by then where the scene shows it,
// each touch carrying the note's tick as its moment, so the stage judges it
// there however long the frames or a stall were. Its inputs go in time
// order, and before each the stage judges up to its moment, as a frame that
// ended then would: a finger the stage is done with lifts before the next
// press, slides are moved their way at the moment the stage judges the
// swipe, holds follow their head until the stage lets go of them. For a
// play with misses, it can be told to leave every so many notes untouched.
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
  // Notes whose chart index + 1 is a multiple of `every` are never touched
  // (0: every note is played). Kept across plays.
  void SkipEvery(int every) { skipEvery_ = every; }
  size_t NotesSkipped() const { return skipped_; }
  size_t FingersDown() const { return fingers_.size(); }

 private:
  struct Finger {
    int slot = 0;
    NoteBase* note = nullptr;
    int32_t downAt = 0;
    bool moved = false;
    short x = 0, y = 0;
  };
  // One input of a finger at play clock `at` (carried with the input while
  // the clock runs); with `judgeFirst`,
  // the stage judges up to `at` before it hears the input.
  static void Send(PaPaGameStage& stage, TouchScreen& screen, const Finger& f, int phase, int32_t at,
                   bool judgeFirst = true);
  bool Press(PaPaGameStage& stage, TouchScreen& screen, NoteBase* note, int32_t at);
  // Lifts at `at` every finger the stage is done with.
  void LiftDone(PaPaGameStage& stage, TouchScreen& screen, int32_t at);
  // The finger whose swipe is due first, or null.
  Finger* NextSwipe();
  // The notes due by `now` that no finger touched yet, by tick, slides
  // first at one tick.
  void CollectDue(const PaPaGameStage& stage, int32_t now);

  std::vector<Finger> fingers_;
  std::set<const NoteBase*> pressed_;
  std::vector<NoteBase*> due_;
  size_t firstOpen_ = 0;  // chart notes before it are all pressed or gone
  int skipEvery_ = 0;
  size_t skipped_ = 0;
};

}  // namespace GamePlay
