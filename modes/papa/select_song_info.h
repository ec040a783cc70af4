// The shared song selection: which kind of song the next play takes (1 a
// key-mode song of the catalogue, 2 a PaPa song) and the entry it returns
// to. Written by the song selection screens, the action router and versus
// matching, read by the play rules through SongSelectionView.
#pragma once

#include <cstdint>

#include "gameplay/play/play_context.h"

namespace GamePlay::PaPaGaming {

class SelectSongInfo : public SongSelectionView {
 public:
  static SelectSongInfo* GetInstance();

  int GetGameKind() const override { return songKind; }
  void SetGameKind(int kind) override { songKind = kind; }

  int32_t songKind = kGameKeyMode;

 private:
  SelectSongInfo() = default;
};

}  // namespace GamePlay::PaPaGaming
