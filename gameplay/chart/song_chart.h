// The key-mode chart of the song about to be played or being played.
//
// One object for the whole process. Song selection writes the key mode and
// difficulty, the loading stage builds the file name with AppendFileSuffix,
// sets the mirror flag and calls Load; the play stage, the score and the
// result read the notes and ask the tempo lookups.
//
// The ".imd" file (little-endian, packed, no magic):
//   i32 length ms | i32 n | n x (i32 time, f64 bpm)
//   u8 rows | u8 columns | i32 m | m x (u16 flags, i32 time, u8 lane, i32 value)
// Only table row 0, column 0 ever holds notes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

// Note kind bits.
enum ChartNoteFlag : uint16_t {
  kNoteSlide = 0x01,        // value: lanes the finger moves from `lane`
  kNoteHold = 0x02,         // value: hold length in ms
  kNoteMirrorValue = 0x04,  // value is negated with the lanes when mirroring
  kNoteChain = 0x20,        // member of a chain of slides and holds
  kNoteChainHead = 0x40,    // with kNoteChain: first member
  kNoteChainTail = 0x80,    // with kNoteChain: last member (neither: middle)
};

struct TempoEntry {
  int32_t time = 0;    // ms from the song start at which the tempo begins
  double tempo = 0.0;  // beats per minute
};

struct ChartNote {
  int32_t index = 0;  // position in the file, from 0
  uint16_t flags = 0;
  uint8_t lane = 0;
  int32_t value = 0;  // hold length (ms) or slide lane offset
  int32_t time = 0;   // ms at which the note reaches the judging line
  ChartNote* next = nullptr;  // following member of its chain
  ChartNote* prev = nullptr;  // preceding member of its chain
  // Judging state owned by the play stage; zero after loading.
  int32_t autoTicks = 0;
  int32_t lastAutoTick = 0;
  int32_t active = 0;
  int32_t holdPhase = 0;

  bool IsTap() const { return flags == 0; }
  bool IsHold() const { return (flags & kNoteHold) != 0; }
  bool IsSlide() const { return (flags & kNoteSlide) != 0; }
  bool IsChainMember() const { return (flags & kNoteChain) != 0; }
};

class SongChart {
 public:
  static SongChart* GetInstance();

  // Empties length, tempo list and note tables; selection, best score, end
  // time, mirror flag and song name stay.
  void Reset();

  // The most notes a chart may hold. Charts come from the server, and the
  // play keeps an entry and pictures for every note alive at once: a chart
  // over this is refused before anything is read into memory.
  static constexpr int32_t kMaxNotes = 200000;

  // Fills the chart from an ".imd" file. A file that cannot be opened, is
  // cut short, has counts larger than what it holds or more notes than
  // kMaxNotes, has no note table or no positive tempo, or places a note
  // outside the lanes is refused: the chart is left reset, a line is
  // logged and the result is false.
  bool Load(const std::string& path);
  // The same over bytes already in memory (`what` names them in the log).
  bool LoadFromMemory(const uint8_t* data, size_t size, const char* what = "memory");

  // Appends "_4k"/"_5k"/"_6k" by key mode, then "_ez.imd"/"_nm.imd"/
  // "_hd.imd" by difficulty; an unknown value appends nothing for its part.
  void AppendFileSuffix(std::string& name) const;

  int GetLaneCount() const;
  // Notes of table row 0, column 0; null when the chart has no table.
  std::vector<ChartNote>* GetNotes();
  const std::vector<ChartNote>* GetNotes() const;
  int GetNoteCount() const;

  // Length of a quarter beat (ms, truncated) at the tempo in force at
  // `time`; 0 with no tempo list.
  int32_t GetSixteenthLength(int32_t time) const;
  // True when `time` lies strictly within 50 ms of a tempo entry.
  bool IsNearTempoChange(int32_t time) const;

  // The same lookups under the names the play stage uses.
  int GetKeyCount() const { return GetLaneCount(); }
  int32_t GetTickLength(int32_t time) const { return GetSixteenthLength(time); }
  bool IsNearTempoEntry(int32_t time) const { return IsNearTempoChange(time); }

  void SetSongName(const std::string& name) { songName_ = name; }
  std::string GetSongName() const { return songName_; }

  int32_t GetEndTime() const { return endTime_; }
  const std::vector<TempoEntry>& GetTempoList() const { return tempoList_; }
  int GetTableRows() const { return static_cast<int>(noteTables_.size()); }

  // Plain fields that the screens and stages read and write.
  int32_t length = 0;      // song length in ms
  int32_t keyMode = 0;     // 0 four lanes, 1 five, 2 six
  int32_t difficulty = 0;  // 0 easy, 1 normal, 2 hard
  int32_t raceBest = 0;    // the player's race best of the song (339)
  bool mirror = false;     // set before Load: applied while reading

 private:
  SongChart() = default;

  std::vector<std::vector<std::vector<ChartNote>>> noteTables_;
  std::vector<TempoEntry> tempoList_;
  int32_t endTime_ = 0;
  std::string songName_;
};

// Judge points of a note for the score and the rank: a tap counts 1, a
// hold its length over the sixteenth length at its time plus 1, a slide 1
// when it is alone or ends its chain; other chain members count 0.
int JudgePointsOf(const ChartNote& note, const SongChart& chart);
int CountJudgePoints(const SongChart& chart);

}  // namespace GamePlay
