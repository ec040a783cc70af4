// The live-note entries of one song and the pictures that draw them, made
// when the song is entered and handed out and taken back while it plays,
// so spawning a note never allocates and retiring one never frees.
//
// The pool is sized from the chart: for each kind of picture, the most that
// can be alive at once, a note living from its spawn (a chain's members
// with their head) until it is retired (its end, or its chain's, plus the
// travel time and the second after). Retiring runs before spawning, so this
// holds for a frame of any length. Should a chart still need more, the pool
// grows, with one log line a song.
//
// The pictures are plain records, not display objects: one layer on the
// display list, attached when the pool is filled (above every board of the
// play field made before it), draws the shown pictures of the live notes
// kind by kind (heads, then bodies, tails, arrows, marks), each kind in the
// notes' spawn order, as runs of quads written straight into the sprite
// batcher. The layer is never hit by a touch.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "gameplay/play_records.h"

class SpriteContainer;

namespace GamePlay {

class SongChart;
struct ChartNote;
class NoteLayer;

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
  // with notes living `lifeMs` past their end, pictures of sprite `uid`;
  // attaches the layer that draws the pictures of `liveNotes`.
  void Prepare(const SongChart& chart, int laneCount, float lifeMs, int32_t uid,
               const std::vector<LiveNote*>* liveNotes);
  // An entry for `note` with the pictures it needs, each hidden and
  // showing `images[kind]`; the entry is otherwise fresh (state live).
  LiveNote* Take(ChartNote* note, int laneCount, const int images[kKindCount]);
  // The entry and its pictures go back, hidden.
  void Give(LiveNote* live);
  // Detaches and destroys the layer; entries handed out are void.
  void Release();

  // Shows image `image` of the note container on `picture`; one the
  // container lacks is drawn as a plain shape.
  void SetImage(NotePicture* picture, int image) const;
  // Draws the shown pictures of the live notes (the layer's drawing).
  void Draw() const;

  // What the pool holds of each kind (free and handed out).
  int Capacity(Kind kind) const { return static_cast<int>(pictures_[kind].size()); }
  int Entries() const { return static_cast<int>(entries_.size()); }
  int Grown() const { return grown_; }
  // The note container's most modules in one image (quads per picture).
  int ModulesPerPicture() const { return modulesPerPicture_; }

 private:
  NotePicture* Picture(Kind kind);
  void AddPictures(Kind kind, int count);
  void AddEntries(int count);

  SpriteContainer* container_ = nullptr;
  NoteLayer* layer_ = nullptr;  // owned by the layer manager while attached
  const std::vector<LiveNote*>* liveNotes_ = nullptr;
  std::deque<LiveNote> entries_;  // deques: entries and pictures never move
  std::vector<LiveNote*> freeEntries_;
  std::deque<NotePicture> pictures_[kKindCount];
  std::vector<NotePicture*> free_[kKindCount];
  int grown_ = 0;
  int modulesPerPicture_ = 1;
};

}  // namespace GamePlay
