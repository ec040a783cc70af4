// The shared song selection: which kind of song the next play takes (1 a
// key-mode song of the catalogue, 2 a PaPa song), and for a PaPa song its
// id and difficulty, naming a row of the PaPa song table (17). Written by
// the song selection screens, the action router and versus matching, read
// by the play rules through SongSelectionView and by the PaPa stages.
#pragma once

#include <cstdint>
#include <string>

#include "data/table_records.h"
#include "gameplay/play/play_context.h"

namespace GamePlay::PaPaGaming {

class SelectSongInfo : public SongSelectionView {
 public:
  static SelectSongInfo* GetInstance();

  int GetGameKind() const override { return songKind; }
  void SetGameKind(int kind) override { songKind = kind; }

  // The table 17 row of that song and difficulty; null when there is none
  // (ids below 1 never match).
  const PapaSongRow* FindSongRow(int32_t id, int32_t difficultyOfRow) const;
  // FindSongRow of the selection's own song and difficulty, whatever kind
  // of song is selected.
  const PapaSongRow* GetSelectedSongRow() const { return FindSongRow(songId, difficulty); }
  // "_Papa_Easy", "_Papa_Normal" or "_Papa_Hard" for difficulty 1, 2 or 3
  // appended to `text` (a resource name, making a chart's file stem);
  // nothing for any other difficulty.
  void AppendDifficultySuffix(std::string& text) const;

  int32_t songKind = kGameKeyMode;  // the selection's source
  int32_t songId = 0;               // PaPa song id, the key of table 17
  int32_t difficulty = 0;           // PaPa difficulty: 1 easy, 2 normal, 3 hard

 private:
  SelectSongInfo() = default;
};

}  // namespace GamePlay::PaPaGaming
