// The playable key-mode songs, built from data tables 12 (the songs) and 16
// (further songs in the same row format), with the run-time state the
// server and the screens attach to a song: a granted hidden song, a running
// limit-time period, and the list rows the selection screens bind.
//
// Records live behind stable pointers, but a load of table 12 destroys them
// all: the display lists are emptied then, and whoever keeps a song keeps
// its id and looks it up again, so nothing points into a rebuilt list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay {

struct SongRecord {
  int32_t extraId = 0;
  int32_t songId = 0;  // the row's 16-bit id
  std::wstring wideName;
  std::string name;
  std::string resName;
  std::wstring artist;
  std::string extraText;
  float realValue = 0.0f;
  int32_t code1 = 0;
  int32_t code2 = 0;
  int32_t code3 = 0;
  bool mark1 = false;
  bool mark2 = false;
  bool mark3 = false;
  bool hidden1 = false;
  bool hidden2 = false;
  bool hidden3 = false;
  bool unlocked = false;  // granted to the player as a hidden song
  int32_t number = 0;
  // Per key mode (4, 5, 6 lanes) the easy, normal and hard ratings; the
  // last two of each group stay 0.
  int32_t levels[3][5] = {};
  std::string chartValues;
  bool mark4 = false;
  int32_t slotCode = 0;
  uint8_t mark5 = 0;
  uint8_t mark6 = 0;
  // The race songs' mark: the one-byte column after the listed flag, which
  // nothing else reads. Only a flagged song can be a race song.
  bool raceFlag = false;
  int32_t extraValue = 0;
  std::string text1;
  std::string text2;
  // The song shop's columns, after the race mark in the table sources:
  // sold in the shop, the currency (0 not for sale, 1 gold, 7 diamonds),
  // the price and a second price.
  bool shopFlag = false;
  uint8_t costKind = 0;
  int32_t price = 0;
  int32_t secondPrice = 0;
  uint32_t limitSeconds = 0;
  uint32_t limitStart = 0;  // GetTimeMs at the start of the period
  int32_t rowId1 = 0;
  int32_t rowId2 = 0;
  int32_t uiValue = 0;
  void* listItem = nullptr;     // UI objects of the screens; not owned
  void* listControl = nullptr;

  bool IsHidden() const { return hidden1 || hidden2 || hidden3; }
  // The difficulty lock's tag: normal and hard of a tagged song unlock by
  // the grade of the difficulty below. The row's one text without another
  // role carries it; empty means no lock.
  bool HasLockTag() const { return !extraText.empty(); }

  // [SECTION] The song list's view of a record
  //
  // The song selection list reads a few properties the table carries in
  // fields the catalogue otherwise only stores. This is the one mapping:
  //   first, second, third mark   mark1, mark2, mark3
  //   limit flags 1, 2, 3         hidden1, hidden2, hidden3
  //   unlimited                   unlocked (granted for good)
  //   active                      code1 not 0 (SongCatalog::IsSongActive)
  //   listed                      mark4
  //   order key                   extraValue, compared as unsigned 32 bits
  //   bought-only                 mark5 not 0
  //   privilege kind              mark6: 0 none, 1 or 2
  //   free window                 text1 (from) and text2 (until), dates
  //                               "YYYY-MM-DD hh:mm:ss" in the game's time zone
  //   race song                   raceFlag (the byte at 410, the table
  //                               source's last column "race")
  bool IsListed() const { return mark4; }
  uint32_t OrderKey() const { return static_cast<uint32_t>(extraValue); }
  bool IsBoughtOnly() const { return mark5 != 0; }
  int32_t PrivilegeKind() const { return mark6; }
  // Both dates parse, "from" lies before now and "until" does not; a date
  // that does not parse keeps the window closed.
  bool IsFreeWindowRunning() const;

  // The song information's view: the song's length in whole seconds is
  // the row's number.
  int32_t DurationSeconds() const { return number; }
};

// The connection manager's marked-song list as it stores it: a count and a
// fixed array of ids.
struct MarkedSongList {
  uint16_t* count = nullptr;
  uint16_t* ids = nullptr;
  uint16_t capacity = 0;
};

class SongCatalog;

// What the catalogue needs of the connection manager, a higher layer that
// installs itself.
class SongCatalogHost {
 public:
  virtual ~SongCatalogHost() = default;
  // Clears the limit states, then sets the stored limit times and hidden
  // songs again.
  virtual void ApplyHiddenSongs(SongCatalog& catalog) = 0;
  // The marked-song list; false when there is none.
  virtual bool GetSongRecords(MarkedSongList& out) = 0;
};

class SongCatalog {
 public:
  static constexpr int32_t kRowSize = 830;
  // The key mode and difficulty of the chart about to be played; the chart
  // installs the source (until then both are 0).
  using ChartSelectionSource = void (*)(int32_t& keyMode, int32_t& difficulty);
  // Whether the hidden-song file holds the song for the current player.
  using HiddenSongFileQuery = bool (*)(int32_t songId);
  // A song's price for the chart about to be played and its kind (0 free,
  // 1 gold, 2 silver, 3 bought as a pack in the shop). Nothing sells a
  // single chart yet, so without a source every song is free; tests
  // install a double.
  using LevelCostSource = void (*)(const SongRecord* record, int32_t& cost, int32_t& kind);

  static SongCatalog* GetInstance();

  static void SetHost(SongCatalogHost* host);
  static void SetChartSelectionSource(ChartSelectionSource source);
  static void SetHiddenSongFileQuery(HiddenSongFileQuery query);
  static void SetLevelCostSource(LevelCostSource source);

  // Kind 1 rebuilds the main list from a table-12 file; kind 0 rebuilds
  // the second list from a table-16 file and appends its records to the
  // main list. Bindings of the screens are kept by song id.
  bool Load(const std::string& path, int kind);
  // The table reader's entry point.
  static bool LoadFromTableReader(const std::string& path, int kind);
  // The 830-byte rows of a song table file: 0 or a negative code.
  static int32_t LoadSongTable(const std::string& path, std::vector<uint8_t>& rows, int32_t& count);

  SongRecord* FindSong(int32_t songId) const;
  SongRecord* FindSongByName(const std::string& resName) const;
  SongRecord* FindSongByAltId(int32_t id) const;
  SongRecord* FindSongByControl(const void* control) const;

  bool IsSongAvailable(SongRecord* record);
  bool IsLimitTimeActive(SongRecord* record);
  bool IsLimitTimeActiveById(int32_t songId);
  bool IsSongTagged(int32_t songId) const;
  bool IsSongInactive(int32_t songId) const;
  // An activity song of the song list (see SongRecord's list view): the
  // record exists and its code1 is not 0. Not the opposite of
  // IsSongInactive, which is about hidden songs not granted.
  bool IsSongActive(int32_t songId) const;

  void SetLimitTime(int32_t songId, int32_t seconds);
  void HideSong(int32_t songId);
  void ClearLimitStates();

  int32_t GetSongLevel(const SongRecord* record) const;
  // key = key mode x 5 + difficulty + 1.
  int32_t GetSongLevelByKey(const SongRecord* record, int32_t key) const;
  // The song's chart value for the selected key mode and difficulty; 0
  // when there is none.
  int32_t GetSongArtists(const SongRecord* record) const;
  void GetLevelCost(const SongRecord* record, int32_t& cost, int32_t& kind) const;
  // The shop's price of a song: its price, currency kind (0 not for sale)
  // and second price; all 0 for none.
  void GetSongCost(const SongRecord* record, int32_t& price, int32_t& kind, int32_t& second) const;

  const std::vector<SongRecord*>& BuildFilteredList(int32_t filterKind);
  const std::vector<SongRecord*>& BuildFloorSongList();
  const std::vector<SongRecord*>& BuildFloorSongListAlt();
  const std::vector<SongRecord*>& GetDisplayList() const { return displayList_; }
  const std::vector<SongRecord*>& GetFloorDisplayList() const { return floorDisplayList_; }
  void ClearListControls();

  // Position of `code` in the slot table; -1 when absent or before a load.
  int32_t GetSongIndex(int32_t code) const;

  bool HasRecord(int32_t songId) const;
  void SetSongRecordFlag(int32_t songId, int32_t add);

  int32_t GetSongCount() const { return static_cast<int32_t>(mainList_.size()); }
  // The records of table 16 ("second list"), in file order.
  const std::vector<std::unique_ptr<SongRecord>>& GetSecondList() const { return secondList_; }
  SongRecord* GetSong(int32_t i) const;

  // Empties everything (tests; a fresh process).
  void ResetForTesting();

 private:
  SongCatalog() = default;
  void RebuildSlotTable();
  bool SelectedChart(int32_t& keyMode, int32_t& difficulty) const;

  // Table-12 records, then copies of the table-16 records.
  std::vector<std::unique_ptr<SongRecord>> mainList_;
  std::vector<std::unique_ptr<SongRecord>> secondList_;
  std::vector<SongRecord*> displayList_;
  std::vector<SongRecord*> floorDisplayList_;
  std::vector<int32_t> slotTable_;         // empty until the first load
};

}  // namespace GamePlay
