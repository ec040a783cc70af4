// The live-note entries of one song and the boards that draw them, made
// when the song is entered and handed out and taken back while it plays,
// so spawning a note never allocates and retiring one never frees.
//
// The pool is sized from the chart: for each kind of picture, the most that
// can be alive at once, a note living from its spawn (a chain's members
// with their head) until it is retired (its end, or its chain's, plus the
// travel time and the second after). A frame longer than the sizing allows
// for may still need more: the pool then grows, with one log line a song.
//
// Boards are attached to the display list once, in the order they are
// made, above every board of the play field made before them; a free board
// is hidden.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace GamePlay {

class GameBoard;
class SongChart;
struct ChartNote;
struct LiveNote;

class NotePool {
 public:
  // The pictures a note can have, each kind from its own free list.
  enum Kind { kHead, kBody, kTail, kArrow, kMark, kKindCount };

  NotePool() = default;
  ~NotePool();
  NotePool(const NotePool&) = delete;
  NotePool& operator=(const NotePool&) = delete;

  // Which pictures `note` gets when it spawns on `laneCount` lanes.
  static void PicturesOf(const ChartNote& note, int laneCount, bool needs[kKindCount]);

  // Empties the pool and fills it for `chart` played on `laneCount` lanes
  // with notes living `lifeMs` past their end; boards of sprite `uid`.
  void Prepare(const SongChart& chart, int laneCount, float lifeMs, int32_t uid);
  // An entry for `note` with the boards its pictures need, each hidden and
  // showing `images[kind]`; the entry is otherwise fresh (state live).
  LiveNote* Take(ChartNote* note, int laneCount, const int images[kKindCount]);
  // The entry and its boards go back, hidden.
  void Give(LiveNote* live);
  // Detaches and destroys every board; entries handed out are void.
  void Release();

  // What the pool holds of each kind (free and handed out).
  int Capacity(Kind kind) const { return static_cast<int>(boards_[kind].size()); }
  int Entries() const { return static_cast<int>(entries_.size()); }
  int Grown() const { return grown_; }

 private:
  GameBoard* Board(Kind kind);
  void AddBoards(Kind kind, int count);
  void AddEntries(int count);

  int32_t uid_ = 0;
  std::deque<LiveNote> entries_;  // a deque: entries never move
  std::vector<LiveNote*> freeEntries_;
  std::vector<GameBoard*> boards_[kKindCount];
  std::vector<GameBoard*> free_[kKindCount];
  int grown_ = 0;
};

}  // namespace GamePlay
