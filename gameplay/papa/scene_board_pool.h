// The PaPa scene's long-lived boards: the song's picture behind everything,
// an overlay above it, and a reusable pool of marker pairs (two boards drawn
// at a note's hit position) that the note renderers borrow by index.
//
// Boards are drawn in the order they were attached, so what Init makes lies
// beneath every note board; a pair the pool grows by during a play lies
// above every board that existed when it was made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay {

class GameBoard;

namespace PaPaGaming {

// Two boards of the play field's marker image, drawn additively so they
// brighten what lies beneath; created hidden, released with the pair.
class MarkerPair {
 public:
  MarkerPair();
  ~MarkerPair();
  MarkerPair(const MarkerPair&) = delete;
  MarkerPair& operator=(const MarkerPair&) = delete;

  GameBoard* boards[2] = {nullptr, nullptr};
};

class SceneBoardPool {
 public:
  static constexpr int kInitialPairs = 20;
  static constexpr float kOverlayScale = 200.0f;

  // Becomes the current pool.
  SceneBoardPool();
  ~SceneBoardPool();
  SceneBoardPool(const SceneBoardPool&) = delete;
  SceneBoardPool& operator=(const SceneBoardPool&) = delete;

  // At every play start: the song's picture (when the caches hold it), the
  // overlay and 20 free pairs. Whatever an earlier Init made is released
  // first.
  void Init();
  // The lowest free pair, or a new one appended when all are in use.
  int AcquirePair();
  // Indices outside the pool are ignored.
  void ReleasePair(int index);
  // The pair at `index`, or null outside the pool.
  MarkerPair* GetPair(int index) const;
  int PairCount() const { return static_cast<int>(pairs.size()); }
  bool IsPairUsed(int index) const;
  // Changes whenever the pool's pairs are made afresh (Init, Reset), across
  // every pool of the process: an index taken from an earlier epoch names
  // nothing any more.
  uint64_t Epoch() const { return epoch; }
  // Releases every board of the pool and forgets the pairs.
  void Reset();

  // "<caches>/res/song/N/N_ipad.png" for the selected song's resource name
  // N; empty when there is no selected song or N is not one safe path
  // component (it comes from a table the server replaces).
  static std::string BackgroundPath();

  // The process-wide pool the renderers use; null when none exists.
  static SceneBoardPool* Current();

  GameBoard* background = nullptr;
  std::string backgroundTexture;  // the song picture's file while it is shown
  GameBoard* overlay = nullptr;
  std::vector<bool> usedBits;
  std::vector<std::unique_ptr<MarkerPair>> pairs;

 private:
  uint64_t epoch = 0;
};

}  // namespace PaPaGaming
}  // namespace GamePlay
