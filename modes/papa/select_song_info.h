// The shared song selection: which kind of song the next play takes (1 a
// key-mode song of the catalogue, 2 a PaPa song), and for a PaPa song its
// id and difficulty, naming a row of the PaPa song table (17); and the PaPa
// song list with the player's results as the server reports them. Written
// by the song selection screens, the action router and versus matching,
// read by the play rules through SongSelectionView and by the PaPa stages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/table_records.h"
#include "gameplay/play/play_context.h"

namespace GamePlay::PaPaGaming {

// One song and difficulty of the PaPa list (a row of table 17) with what the
// server reported of the player's plays of it. Results only ever grow:
// whoever stores a reported value keeps the larger one.
struct PaPaSongItem {
  explicit PaPaSongItem(const PapaSongRow* songRow) : row(songRow) {}

  // The list order: rows with a positive sort key first, by key; then the
  // rows without one, the highest song id first, each song's difficulties
  // from easy to hard. A negative key is never placed before another row.
  bool operator<(const PaPaSongItem& other) const;
  // bestScore = max(bestScore, score), then topScore follows it up.
  void RaiseBestScore(int32_t score);
  // Stars, achievement and best score have all been reported.
  bool IsComplete() const { return stars != -1 && achievement != -1 && bestScore != -1; }

  const PapaSongRow* row = nullptr;  // not owned: the table's
  int32_t stars = -1;
  int32_t achievement = -1;
  int32_t bestScore = -1;
  std::string championOpenId;  // empty: nobody holds the song
  int32_t topScore = 0;
};

class SelectSongInfo : public SongSelectionView {
 public:
  // Made on first use, with the list built from table 17 as loaded then.
  static SelectSongInfo* GetInstance();

  int GetGameKind() const override { return songKind; }
  void SetGameKind(int kind) override { songKind = kind; }
  const PapaSongRow* GetSelectedPaPaRow() const override { return GetSelectedSongRow(); }

  // One item per row of table 17, sorted. Every item pointer handed out
  // before is invalid afterwards.
  void BuildSongList();
  // The first item of the list of that song id and difficulty; null for an
  // id below 1. The id is compared whole: the list's ids are 16-bit, and a
  // wider id must not fall onto another song.
  PaPaSongItem* FindItem(int32_t id, int32_t chartDifficulty);
  // FindItem of the selection's own song and difficulty.
  PaPaSongItem* GetSelectedItem() { return FindItem(songId, difficulty); }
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
  std::vector<PaPaSongItem> songList;

 private:
  SelectSongInfo() = default;
};

}  // namespace GamePlay::PaPaGaming
