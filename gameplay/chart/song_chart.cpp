#include "gameplay/chart/song_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "data/song_catalogue.h"
#include "platform/byte_reader.h"
#include "platform/log.h"

namespace GamePlay {
namespace {

constexpr size_t kTempoRecordSize = 12;
constexpr size_t kNoteRecordSize = 11;
// The longest file accepted; real charts are a few tens of kilobytes.
constexpr long kMaxChartBytes = 64L * 1024 * 1024;

// A tempo is usable when its quarter beat is at least 1 ms and fits an
// i32: anything else divides by zero in the hold judge points or overflows.
bool IsUsableTempo(double bpm) {
  if (!std::isfinite(bpm) || bpm <= 0.0) return false;
  double sixteenth = 60000.0 / bpm * 0.25;
  return sixteenth >= 1.0 && sixteenth <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

// Why the notes cannot be played as the song runs, naming the note in
// `at`; null when they can. A note past the song's end is never reached; in
// a lane, a note that starts before the one ahead of it there has ended
// would be taken by the same finger (only a chain goes on from where its
// hold ends). A chain is written whole, so each lane is taken by time.
const char* Damage(const std::vector<ChartNote>& notes, int32_t songLength, size_t& at) {
  const auto endOf = [&](size_t i) {
    const ChartNote& n = notes[i];
    return n.IsHold() ? int64_t{n.time} + n.value : int64_t{n.time};
  };
  std::vector<size_t> order(notes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return notes[a].lane != notes[b].lane ? notes[a].lane < notes[b].lane : notes[a].time < notes[b].time;
  });
  size_t longest = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t i = order[k];
    const ChartNote& n = notes[i];
    at = i;
    if (endOf(i) > songLength) return "lies past the song's end";
    if (k == 0 || notes[order[k - 1]].lane != n.lane) {
      longest = i;
      continue;
    }
    const int64_t end = endOf(longest);
    const bool chained = notes[longest].IsHold() && n.IsChainMember() && !(n.flags & kNoteChainHead) && longest + 1 == i;
    if (n.time < end || (n.time == end && !chained)) return "overlaps another note of its lane";
    if (endOf(i) >= end) longest = i;
  }
  return nullptr;
}

}  // namespace

SongChart* SongChart::GetInstance() {
  static SongChart* instance = [] {
    // The catalogue rates songs for the chart selected here.
    SongCatalog::SetChartSelectionSource([](int32_t& keyMode, int32_t& level) {
      keyMode = GetInstance()->keyMode;
      level = GetInstance()->difficulty;
    });
    return new SongChart();
  }();
  return instance;
}

void SongChart::Reset() {
  length = 0;
  tempoList_.clear();
  noteTables_.clear();
}

bool SongChart::Load(const std::string& path) {
  Reset();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  LB_FAIL_IF(!f, false, "SongChart::Load...open failed: %s", path.c_str());
  std::vector<uint8_t> bytes;
  bool readOk = std::fseek(f, 0, SEEK_END) == 0;
  long size = readOk ? std::ftell(f) : -1;
  readOk = readOk && size >= 0 && size <= kMaxChartBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (readOk) {
    bytes.resize(static_cast<size_t>(size));
    readOk = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  LB_FAIL_IF(!readOk, false, "SongChart::Load...read failed: %s", path.c_str());
  return LoadFromMemory(bytes.data(), bytes.size(), path.c_str());
}

bool SongChart::LoadFromMemory(const uint8_t* data, size_t size, const char* what) {
  Reset();
  lb::ByteReader in(data, size);
  auto refuse = [&](const char* why) {
    LB_LOG("SongChart::Load...refused %s: %s", what, why);
    Reset();
    return false;
  };

  const int32_t songLength = in.I32();
  const int32_t tempoCount = in.I32();
  if (!in.ok()) return refuse("cut short in the head");
  if (tempoCount > 0 && static_cast<size_t>(tempoCount) > in.remaining() / kTempoRecordSize)
    return refuse("tempo count larger than the file");
  std::vector<TempoEntry> tempos;
  tempos.reserve(tempoCount > 0 ? static_cast<size_t>(tempoCount) : 0);
  for (int32_t i = 0; i < tempoCount; ++i) {
    TempoEntry e;
    e.time = in.I32();
    e.tempo = in.F64();
    if (!IsUsableTempo(e.tempo)) return refuse("tempo not positive");
    tempos.push_back(e);
  }
  if (tempos.empty()) return refuse("no tempo");

  const uint8_t rows = in.U8();
  const uint8_t columns = in.U8();
  const int32_t noteCount = in.I32();
  if (!in.ok()) return refuse("cut short before the notes");
  if (rows == 0 || columns == 0) return refuse("no note table");
  if (noteCount > 0 && static_cast<size_t>(noteCount) > in.remaining() / kNoteRecordSize)
    return refuse("note count larger than the file");
  if (noteCount > kMaxNotes) return refuse("more notes than a chart may hold");

  int lanes = GetLaneCount();
  std::vector<ChartNote> notes;
  notes.reserve(noteCount > 0 ? static_cast<size_t>(noteCount) : 0);
  for (int32_t i = 0; i < noteCount; ++i) {
    ChartNote n;
    n.index = i;
    n.flags = in.U16();
    n.time = in.I32();
    n.lane = in.U8();
    n.value = in.I32();
    if (n.lane >= lanes) return refuse("note outside the lanes");
    // Its judge points could never be earned, so no play of the chart
    // could reach its maximum.
    if (n.IsHold() && n.value < 0) {
      LB_LOG("SongChart::Load...refused %s: note %d is a hold of negative length %d", what, i, n.value);
      Reset();
      return false;
    }
    if (mirror) {
      if ((n.flags & (kNoteSlide | kNoteMirrorValue)) != 0 && n.value != std::numeric_limits<int32_t>::min())
        n.value = -n.value;
      n.lane = static_cast<uint8_t>(lanes - 1 - n.lane);
    }
    notes.push_back(n);
  }
  size_t damaged = 0;
  if (const char* why = Damage(notes, songLength, damaged)) {
    LB_LOG("SongChart::Load...refused %s: note %zu at %d ms in lane %d %s", what, damaged, notes[damaged].time,
           notes[damaged].lane, why);
    Reset();
    return false;
  }

  // Chains are linked by file order; the ends of the list link nowhere.
  int64_t end = 0;
  const size_t count = notes.size();
  for (size_t k = 0; k < count; ++k) {
    ChartNote& n = notes[k];
    if (n.flags & kNoteChain) {
      bool head = (n.flags & kNoteChainHead) != 0;
      bool tail = (n.flags & kNoteChainTail) != 0;
      if (!tail && k + 1 < count) n.next = &notes[k + 1];
      if (!head && k > 0) n.prev = &notes[k - 1];
    }
    int64_t noteEnd = n.IsHold() ? int64_t{n.time} + n.value + 200 : int64_t{n.time} + 275;
    if (noteEnd > end) end = noteEnd;
  }

  length = songLength;
  tempoList_ = std::move(tempos);
  noteTables_.assign(rows, std::vector<std::vector<ChartNote>>(columns));
  noteTables_[0][0] = std::move(notes);  // moving keeps the chain pointers valid
  endTime_ = static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max()));
  return true;
}

void SongChart::AppendFileSuffix(std::string& name) const {
  static const char* const kModes[] = {"_4k", "_5k", "_6k"};
  static const char* const kLevels[] = {"_ez.imd", "_nm.imd", "_hd.imd"};
  if (keyMode >= 0 && keyMode <= 2) name += kModes[keyMode];
  if (difficulty >= 0 && difficulty <= 2) name += kLevels[difficulty];
}

int SongChart::GetLaneCount() const {
  switch (keyMode) {
    case 1: return 5;
    case 2: return 6;
    default: return 4;
  }
}

std::vector<ChartNote>* SongChart::GetNotes() {
  return noteTables_.empty() || noteTables_[0].empty() ? nullptr : &noteTables_[0][0];
}

const std::vector<ChartNote>* SongChart::GetNotes() const {
  return noteTables_.empty() || noteTables_[0].empty() ? nullptr : &noteTables_[0][0];
}

int SongChart::GetNoteCount() const {
  const std::vector<ChartNote>* notes = GetNotes();
  return notes ? static_cast<int>(notes->size()) : 0;
}

int32_t SongChart::GetSixteenthLength(int32_t time) const {
  if (tempoList_.empty()) return 0;
  double tempo = tempoList_.back().tempo;
  for (size_t i = 0; i < tempoList_.size(); ++i) {
    if (tempoList_[i].time > time) {
      tempo = tempoList_[i == 0 ? 0 : i - 1].tempo;
      break;
    }
  }
  // Load refuses tempos whose quarter beat does not fit; keep the guard for
  // a chart filled by other means.
  if (!IsUsableTempo(tempo)) return 0;
  return static_cast<int32_t>(60000.0 / tempo * 0.25);
}

bool SongChart::IsNearTempoChange(int32_t time) const {
  float t = static_cast<float>(time);
  for (const TempoEntry& e : tempoList_) {
    float at = static_cast<float>(e.time);
    if (at - 50.0f < t && t < at + 50.0f) return true;
  }
  return false;
}

int JudgePointsOf(const ChartNote& note, const SongChart& chart) {
  if (note.flags == 0) return 1;
  if (note.flags & kNoteHold) {
    int32_t sixteenth = chart.GetSixteenthLength(note.time);
    if (sixteenth <= 0) return 1;
    // The longest hold at a 1 ms sixteenth is one past the int range.
    const int64_t points = int64_t{note.value} / sixteenth + 1;
    return static_cast<int>(std::clamp<int64_t>(points, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  if ((note.flags & 0x21) == 0x01 || (note.flags & 0x81) == 0x81) return 1;
  return 0;
}

int CountJudgePoints(const SongChart& chart) {
  const std::vector<ChartNote>* notes = chart.GetNotes();
  if (!notes) return 0;
  int64_t total = 0;
  for (const ChartNote& n : *notes) total += JudgePointsOf(n, chart);
  return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

}  // namespace GamePlay
