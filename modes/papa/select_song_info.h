// The shared song selection: which kind of song the next play takes (the
// source: 1 a key-mode song of the catalogue, 2 a PaPa song), and for a
// PaPa song the id and difficulty last chosen, naming a row of the PaPa
// song table (17); and the PaPa song list with the player's results as the
// server reports them. Written by the song selection screens, the action
// router and versus matching; read by the play rules through
// SongSelectionView, by the PaPa song information and the screens that
// show the chosen song (ranks, sharing, versus), and by the rank pages'
// requests; its song operations answer for both sources.
//
// A PaPa play does not take its song from here: its start hands a
// PlayIntent on (StartPaPaPlay), and the loading, the play, its requests,
// the result and the game over read the started play.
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
  // from easy to hard. A negative key is never placed before another row,
  // nor another before it, so this is no strict weak order: only the
  // list's own merge may sort by it.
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
  // Sources of the selected song.
  static constexpr int32_t kSourceKeyMode = kGameKeyMode;
  static constexpr int32_t kSourcePaPa = kGamePaPa;
  // What the short song name keeps, in bytes, before its "...".
  static constexpr size_t kShortNameBytes = 12;

  // Made on first use, with the list built from table 17 as loaded then.
  static SelectSongInfo* GetInstance();

  // The play rules see a key-mode song only in source 1; anything else,
  // even the 0 nobody has written yet, is a PaPa song.
  int GetGameKind() const override { return source == kSourceKeyMode ? kGameKeyMode : kGamePaPa; }
  void SetGameKind(int kind) override { source = kind; }
  const PapaSongRow* GetSelectedPaPaRow() const override { return GetSelectedSongRow(); }
  const PapaSongRow* FindPaPaRow(int32_t songId, int32_t difficulty) const override {
    return FindSongRow(songId, difficulty);
  }
  void SelectPaPaSong(int32_t id, int32_t chartDifficulty, int kind) override {
    songId = id;
    difficulty = chartDifficulty;
    source = kind;
  }

  // One item per row of table 17, sorted. Every item pointer handed out
  // before is invalid afterwards.
  void BuildSongList();
  // The first item of the list of that song id and difficulty; null for an
  // id below 1. The id is compared whole: the list's ids are 16-bit, and a
  // wider id must not fall onto another song.
  PaPaSongItem* FindItem(int32_t id, int32_t chartDifficulty);
  const PaPaSongItem* FindItem(int32_t id, int32_t chartDifficulty) const;
  // FindItem of the selection's own song and difficulty, whatever the source.
  PaPaSongItem* GetSelectedItem() { return FindItem(songId, difficulty); }
  // The table 17 row of that song and difficulty; null when there is none
  // (ids below 1 never match). The table is read as it stands, so a row
  // is found even before the list is next rebuilt.
  const PapaSongRow* FindSongRow(int32_t id, int32_t difficultyOfRow) const;
  // FindSongRow of the selection's own song and difficulty, whatever the
  // source.
  const PapaSongRow* GetSelectedSongRow() const { return FindSongRow(songId, difficulty); }

  // The selected song, in either source: source 1 reads the
  // key-mode song chosen last (ChosenSongId) and the chart settings; any other source the
  // selection's own id and difficulty and their table 17 row. None gives 0
  // or an empty text.

  int32_t GetSongId() const;
  // Source 1: key mode x 5 + level + 1 (4 keys easy 1, 6 keys hard 13).
  int32_t GetDifficulty() const;
  std::string GetSongName() const;
  // The song name within 12 bytes, cut between whole UTF-8 characters and
  // then followed by "...".
  std::string GetShortSongName() const;
  std::wstring GetSongNameW() const;
  std::wstring GetSingerNameW() const;
  std::string GetSongResName() const;
  // Source 1: "4", "5" or "6" and the keys word, then the level's word;
  // otherwise the difficulty's word. Parts out of range are left out.
  std::string GetDifficultyText() const;

  // `name` cut as GetShortSongName cuts the song's name.
  static std::string ShortName(const std::string& name);

  int32_t source = 0;      // 1 key-mode song, 2 PaPa song; 0 before any writer
  int32_t songId = 0;      // PaPa song id last chosen, the key of table 17
  int32_t difficulty = 0;  // its difficulty: 1 easy, 2 normal, 3 hard
  std::vector<PaPaSongItem> songList;

 private:
  SelectSongInfo() = default;
};

// The difficulty (1-3) as the PaPa result and game over print it, "EASY",
// "NORMAL" or "HARD"; empty for any other.
const wchar_t* ResultDifficultyWord(int32_t difficulty);

}  // namespace GamePlay::PaPaGaming
