// A PaPa player made of touches for development runs. The notes fly and the
// camera moves, so no script can be built ahead: the stage asks it, as its
// touch source, before each frame judges, and it looks at the chart and
// touches every note due by the clock that frame reaches where the scene
// shows it, each touch carrying the note's tick as its moment, so the stage
// judges it there however long the frames or a stall were. Its inputs go
// in time order, and the stage judges up to each one's moment before it
// hears it, as a frame that ended then would: a finger the stage is done
// with lifts before the next press, slides are moved their way at the
// moment the stage judges the swipe, holds follow their head until the
// stage lets go of them. For a play with misses, it can be told to leave
// every so many notes untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "gameplay/play/touch_clock.h"

class TouchScreen;

namespace GamePlay {

class Game;
class NoteBase;
class PaPaGameStage;

class PaPaAutoplay : public TouchSource {
 public:
  // How far a slide's finger travels in its direction.
  static constexpr int kSwipePixels = 120;
  // A step of kSwipePixels in a slide's direction (screen y points down).
  static void SwipeStep(int32_t direction, int& dx, int& dy);

  // A new play on the PaPa play stage of `game`, its touches going to
  // `screen`: every finger and note forgotten, every judgement logged.
  void Begin(Game& game, TouchScreen& screen);
  // The same for `stage` (its touch source until it is left).
  void Attach(PaPaGameStage& stage, TouchScreen& screen);
  // Asked by the stage before a frame judges: every note due by `upTo`.
  void FeedTo(int32_t upTo) override;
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
  // the clock runs, and judged there).
  static void Send(PaPaGameStage& stage, TouchScreen& screen, const Finger& f, int phase, int32_t at);
  bool Press(PaPaGameStage& stage, TouchScreen& screen, NoteBase* note, int32_t at);
  // Lifts at `at` every finger the stage is done with.
  void LiftDone(PaPaGameStage& stage, TouchScreen& screen, int32_t at);
  // The finger whose swipe is due first, or null.
  Finger* NextSwipe();
  // The notes due by `now` that no finger touched yet, by tick, slides
  // first at one tick.
  void CollectDue(const PaPaGameStage& stage, int32_t now);

  PaPaGameStage* stage_ = nullptr;
  TouchScreen* screen_ = nullptr;
  std::vector<Finger> fingers_;
  std::set<const NoteBase*> pressed_;
  std::vector<NoteBase*> due_;
  size_t firstOpen_ = 0;  // chart notes before it are all pressed or gone
  int skipEvery_ = 0;
  size_t skipped_ = 0;
};

// The script's player of a PaPa play (`touch-note`), a player's fingers on
// the song's time through the touch screen, stamped with the game's time.
// Whether `game` runs a PaPa play (false: none); `reached` when its song
// has reached `songMs` (the play clock is the song's time), and `atMs` the
// game's time it stood there. The play then logs its judgements.
bool PaPaSongMoment(Game& game, int32_t songMs, bool* reached, uint32_t* atMs);
// A finger on the note of index `index` of the running PaPa play, an
// lb::TouchPhase at game time `atMs`: down where the scene shows the note
// (a hold: its head), a slide's move its way, a hold's move onto its head,
// up where the finger is; each note its own finger. False when there is no
// such play, note or finger.
bool TouchPaPaNote(Game& game, TouchScreen& screen, int index, int phase, uint32_t atMs);

}  // namespace GamePlay
