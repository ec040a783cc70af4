// The song pack the player tries songs of from the shop, and whether the
// shop opens on it again when the player comes back: from the trial's game
// over, or from a trial that never began (its song did not download, or the
// player backed out of the loading). The trial's clock is the trial's own
// (modes/trial/test_bag_song_manager.h).
#pragma once

#include <cstdint>

namespace GamePlay {

class TriedSongPack {
 public:
  static TriedSongPack* GetInstance();

  // The song pack being tried.
  int32_t trialPackageId = 0;
  // Set on the way back from a trial: the shop opens on that pack.
  int32_t gotoShopRequest = 0;

 private:
  TriedSongPack() = default;
};

}  // namespace GamePlay
