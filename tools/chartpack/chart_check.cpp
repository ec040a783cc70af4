/*
 * Turns the song tables into a list of charts, boils each parsed chart down to plain facts, and
 * tests those facts against the chart rules. ReadListedCharts supplies the entries, an overload of
 * FactsOf joins each with its chart, and CheckCharts takes the whole set at once, since some rules
 * compare charts of one song. Both kinds of chart end in the same ChartFacts shape; a lane count
 * of 0 marks PaPa and decides which rules apply. A bad table stops the reading with an error,
 * while broken rules are collected so that one run reports them together.
 */
#include "tools/chartpack/chart_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include "tools/tablepack/csv_cells.h"

namespace chartpack {
namespace {

constexpr int kMaxLevel = 10;  // the song list shows one to ten stars

// A table's rows by column name; quoted cells keep their commas, "#" lines
// are comments.
bool ReadCsv(const std::string& path, std::vector<std::pair<int, std::map<std::string, std::string>>>& rows,
             std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::vector<std::string> header;
  std::string line;
  // Counts comment and blank lines too, so the number kept with a row is its real line in the
  // file.
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    // A row shorter than the header leaves its last columns out of the map, which Number refuses;
    // a cell that is there but empty reads as 0.
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back({n, std::move(row)});
  }
  return true;
}

// Leaves `out` alone on failure. Trailing characters ("12a") and negatives fail, and the upper
// bound keeps a length in seconds, times 1000, within 32 bits.
bool Number(const std::map<std::string, std::string>& row, const std::string& key, int& out) {
  auto it = row.find(key);
  if (it == row.end()) return false;
  if (it->second.empty()) {
    out = 0;
    return true;
  }
  char* end = nullptr;
  const long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// The arguments arrive as doubles, so `fmt` may hold only floating conversions: a whole number
// needs %.0f, never %d. Text past 159 characters is cut.
std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

// The last tempo at or before `time` wins, so the list must be in time order; a time before the
// first entry takes the first. The result is cut to whole ms: 160 bpm gives 93, not 93.75. 0 means
// no usable tempo.
int SixteenthAt(const Chart& chart, int32_t time) {
  double bpm = chart.tempos.empty() ? 0.0 : chart.tempos.front().bpm;
  for (const Tempo& t : chart.tempos)
    if (t.time <= time) bpm = t.bpm;
  return bpm > 0 ? static_cast<int>(60000.0 / bpm * 0.25) : 0;
}

std::string NoteName(const ChartFacts& c, size_t i) {
  std::string name = "note " + std::to_string(i);
  if (i < c.lines.size() && c.lines[i] > 0) name += " (line " + std::to_string(c.lines[i]) + ")";
  return name + " at " + std::to_string(c.starts[i]) + " ms";
}

// The notes and tempo changes off the beat grid, one line each.
std::vector<std::string> CheckGrid(const ChartFacts& c) {
  std::vector<std::string> broken;
  for (size_t i = 1; i < c.tempos.size(); ++i) {
    // Only the earlier tempos go in: with the change itself among them, it would be measured from
    // its own start and always come out as 0.
    const std::vector<Tempo> before(c.tempos.begin(), c.tempos.begin() + static_cast<std::ptrdiff_t>(i));
    const double off = OffGridMs(before, c.tempos[i].time);
    if (off > kGridSlackMs)
      broken.push_back(Format("the tempo change at %.0f ms lies %.1f ms off the beat grid of %g bpm before it",
                              c.tempos[i].time, off, before.back().bpm));
  }
  auto check = [&](size_t i, int32_t t, const char* what) {
    double bpm = 0;
    int32_t from = 0;
    const double off = OffGridMs(c.tempos, t, &bpm, &from);
    if (off > kGridSlackMs)
      broken.push_back(NoteName(c, i) + what + Format(" %.1f ms off the beat grid (%g bpm from %.0f ms): a step that "
                                                      "rounds a beat fraction",
                                                      off, bpm, from));
  };
  for (size_t i = 0; i < c.starts.size(); ++i) check(i, c.starts[i], " lies");
  for (const ChartFacts::Hold& h : c.holds) {
    // NoteName reads `starts` without a bounds check, so a hold that points at no note has to be
    // dropped here.
    if (h.index < 0 || static_cast<size_t>(h.index) >= c.starts.size()) continue;
    std::string what = ": its hold ends at " + std::to_string(h.to) + " ms,";
    check(static_cast<size_t>(h.index), h.to, what.c_str());
  }
  return broken;
}

}  // namespace

// Appends to `out`, so after a failure it may already hold the charts of earlier rows.
bool ReadListedCharts(const std::string& songsCsv, const std::string& papaCsv, std::vector<ListedChart>& out,
                      std::string& error) {
  std::vector<std::pair<int, std::map<std::string, std::string>>> rows;
  if (!ReadCsv(songsCsv, rows, error)) return false;
  static const char* const kDiff[] = {"e", "n", "h"};
  static const char* const kSuffix[] = {"ez", "nm", "hd"};
  for (const auto& [line, row] : rows) {
    int seconds = 0;
    auto res = row.find("resName");
    if (res == row.end() || !Number(row, "number", seconds)) {
      error = songsCsv + ":" + std::to_string(line) + ": no resName or length (number)";
      return false;
    }
    for (int lanes = 4; lanes <= 6; ++lanes) {
      for (int d = 0; d < 3; ++d) {
        int level = 0;
        // For 4 lanes and d = 0 the column is "level4e" and the stem ends in "_4k_ez".
        const std::string column = "level" + std::to_string(lanes) + kDiff[d];
        if (!Number(row, column, level)) {
          error = songsCsv + ":" + std::to_string(line) + ": bad " + column;
          return false;
        }
        // A 0 or an empty cell means the song has no such chart; a missing column was refused
        // above.
        if (level == 0) continue;
        out.push_back({res->second + "_" + std::to_string(lanes) + "k_" + kSuffix[d], res->second, lanes, d, level,
                       seconds * 1000});
      }
    }
  }
  // ReadCsv only appends, so without this the key songs would be read again as PaPa rows.
  rows.clear();
  if (!ReadCsv(papaCsv, rows, error)) return false;
  static const char* const kPaPa[] = {"Easy", "Normal", "Hard"};
  for (const auto& [line, row] : rows) {
    int seconds = 0, difficulty = 0, level = 0;
    auto res = row.find("resName");
    // Difficulty counts from 1 here and from 0 in ListedChart. An empty cell reads as 0 and is
    // refused, but an empty level passes and is left to CheckCharts.
    if (res == row.end() || !Number(row, "seconds", seconds) || !Number(row, "difficulty", difficulty) ||
        !Number(row, "level", level) || difficulty < 1 || difficulty > 3) {
      error = papaCsv + ":" + std::to_string(line) + ": no resName, or a bad length, difficulty or level";
      return false;
    }
    out.push_back({res->second + "_Papa_" + kPaPa[difficulty - 1], res->second, 0, difficulty - 1, level,
                   seconds * 1000});
  }
  return true;
}

int64_t KeyJudgePoints(const Chart& chart) {
  int64_t total = 0;
  for (const Note& n : chart.notes) {
    if (n.flags == 0) {
      total += 1;
    } else if (n.flags & 0x02) {
      const int six = SixteenthAt(chart, n.time);
      // The tempo at the hold's start counts for its whole length: 1000 ms at 120 bpm is 1000 /
      // 125 + 1 = 9 points. Without a tempo the hold is worth one.
      total += six > 0 ? n.value / six + 1 : 1;
    } else if ((n.flags & 0x21) == 0x01 || (n.flags & 0x81) == 0x81) {
      total += 1;
    }
  }
  return total;
}

int ChartFacts::Moments() const {
  // Sorted as a copy, because `starts` must stay in step with `lines` and the hold indexes. Times
  // 0, 500, 500, 1000 make 3 moments.
  std::vector<int32_t> t = starts;
  std::sort(t.begin(), t.end());
  return static_cast<int>(std::unique(t.begin(), t.end()) - t.begin());
}

double OffGridMs(const std::vector<Tempo>& tempos, int32_t t, double* bpm, int32_t* from) {
  const Tempo* at = nullptr;
  for (const Tempo& tempo : tempos)
    if (!at || tempo.time <= t) at = &tempo;
  // With no usable tempo nothing counts as off the grid, and `bpm` and `from` keep what the caller
  // put there.
  if (!at || !(at->bpm > 0)) return 0.0;
  if (bpm) *bpm = at->bpm;
  if (from) *from = at->time;
  // At 160 bpm a step is 15.625 ms. A note at 187 lies 0.5 ms from 187.5 and passes the slack; the
  // third such step, at 561, lies 1.5 ms from 562.5 and does not.
  const double step = 60000.0 / at->bpm / kGridStepsPerBeat;
  const double steps = (static_cast<double>(t) - at->time) / step;
  return std::fabs(steps - std::round(steps)) * step;
}

ChartFacts FactsOf(const ListedChart& listed, const Chart& chart) {
  ChartFacts f;
  f.listed = listed;
  f.chartMs = chart.length;
  f.tempos = chart.tempos;
  // Stable, so of two changes at one time the later in the text stays last and is the one
  // OffGridMs picks.
  std::stable_sort(f.tempos.begin(), f.tempos.end(), [](const Tempo& a, const Tempo& b) { return a.time < b.time; });
  f.notes = static_cast<int>(chart.notes.size());
  f.judgePoints = KeyJudgePoints(chart);
  // Sized before counting, so that a lane without notes shows up as a 0 for CheckCharts to find.
  f.perLane.assign(static_cast<size_t>(std::max(chart.lanes, 0)), 0);
  for (size_t i = 0; i < chart.notes.size(); ++i) {
    const Note& n = chart.notes[i];
    if (n.lane < f.perLane.size()) ++f.perLane[n.lane];
    f.starts.push_back(n.time);
    f.lines.push_back(n.line);
    if (n.flags & 0x02) f.holds.push_back({static_cast<int>(i), n.time, n.time + n.value});
  }
  return f;
}

ChartFacts FactsOf(const ListedChart& listed, const PaPaChart& chart) {
  ChartFacts f;
  f.listed = listed;
  // Rounded, not cut: the length is compared exactly with the table's, and a float just under a
  // whole millisecond would miss by one.
  f.chartMs = static_cast<int32_t>(chart.length * 1000.0f + 0.5f);
  f.notes = static_cast<int>(chart.notes.size());
  // The chart's own tempo holds until its first entry.
  if (chart.tempos.empty() || chart.tempos.front().tick > 0) f.tempos.push_back({0, chart.bpm});
  for (const PaPaTempo& t : chart.tempos) f.tempos.push_back({t.tick, t.bpm});
  std::stable_sort(f.tempos.begin(), f.tempos.end(), [](const Tempo& a, const Tempo& b) { return a.time < b.time; });
  for (size_t i = 0; i < chart.notes.size(); ++i) {
    const PaPaNote& n = chart.notes[i];
    // A PaPa hold brings its own count, where a key hold's is worked out from its length.
    // `perLane` stays empty, so the lane rule has nothing to test.
    f.judgePoints += n.IsHold() ? n.judgeCount : 1;
    f.starts.push_back(n.tick);
    f.lines.push_back(n.line);
    if (n.IsHold()) f.holds.push_back({static_cast<int>(i), n.tick, n.endTick});
  }
  return f;
}

Band DensityBand(bool papa, int level) {
  const double l = level;
  // Level 5 gives 2.7 to 3.8 for a key chart and 1.1 to 2.4 for PaPa. Neighbouring bands overlap
  // (key level 6 starts at 3.3), so the band alone does not put a song's levels in order.
  return papa ? Band{0.22 * l, 0.38 * l + 0.5} : Band{0.6 * l - 0.3, 0.7 * l + 0.3};
}

std::vector<std::string> CheckCharts(const std::vector<ChartFacts>& charts) {
  std::vector<std::string> broken;
  for (const ChartFacts& c : charts) {
    const ListedChart& l = c.listed;
    const std::string name = l.stem + ": ";
    if (c.chartMs != l.songMs)
      broken.push_back(name + "its length " + std::to_string(c.chartMs) + " ms is not its song's " +
                       std::to_string(l.songMs) + " ms: a chart of another song or of none");
    if (l.level < 1 || l.level > kMaxLevel) {
      broken.push_back(name + "level " + std::to_string(l.level) + " is not one the song list shows (1 to 10)");
      // Such a level has no band to test, so the chart's remaining single rules are skipped; it
      // still takes part in the pairs below.
      continue;
    }
    const Band band = DensityBand(l.lanes == 0, l.level);
    const double rate = c.NotesPerSecond();
    if (rate < band.low || rate > band.high)
      broken.push_back(name + Format("%.2f notes a second lies outside level %.0f's band, %.2f", rate, l.level, band.low) +
                       Format(" to %.2f", band.high));
    for (size_t lane = 0; lane < c.perLane.size(); ++lane)
      if (c.perLane[lane] == 0) broken.push_back(name + "lane " + std::to_string(lane) + " holds no note");
    for (const std::string& b : CheckGrid(c)) broken.push_back(name + b);
    if (l.lanes > 0 && !c.starts.empty()) {
      // Notes stand in text order, so the earliest is searched for, and only that one is reported.
      const auto first = std::min_element(c.starts.begin(), c.starts.end()) - c.starts.begin();
      if (c.starts[first] < kIntroEndsMs)
        broken.push_back(name + NoteName(c, static_cast<size_t>(first)) + " comes during the intro, before " +
                         std::to_string(kIntroEndsMs) + " ms");
    }
  }
  // Within a song and lane count, by level.
  for (const ChartFacts& high : charts) {
    for (const ChartFacts& low : charts) {
      const ListedChart &h = high.listed, &l = low.listed;
      // Both orders of a pair come by; this keeps the one where `high` has the higher level, or
      // both orders when the levels are equal.
      if (&high == &low || h.res != l.res || h.lanes != l.lanes || h.level < l.level) continue;
      const std::string pair = h.stem + " (level " + std::to_string(h.level) + ") against " + l.stem + " (level " +
                               std::to_string(l.level) + "): ";
      if (h.level == l.level) {
        // Equal levels meet twice, and comparing the stems reports them once.
        if (h.stem < l.stem) broken.push_back(pair + "two charts of one song and lane count share a level");
        continue;
      }
      // Multiplying crosswise compares notes / length without rounding, so equal rates are caught
      // as not rising. It needs 64 bits, as a length may reach 1000000000 ms.
      if (high.notes * int64_t{l.songMs} <= low.notes * int64_t{h.songMs})
        broken.push_back(pair + Format("%.2f notes a second, not more than %.2f", high.NotesPerSecond(),
                                       low.NotesPerSecond()));
      // 200 chords of two against 200 single notes over the same length pass the rule above with
      // 400 to 200, but fail here with 200 moments each.
      if (high.Moments() * int64_t{l.songMs} <= low.Moments() * int64_t{h.songMs})
        broken.push_back(pair + Format("%.2f distinct moments a second, not more than %.2f: harder in chords only",
                                       high.MomentsPerSecond(), low.MomentsPerSecond()));
      if (high.judgePoints <= low.judgePoints)
        broken.push_back(pair + std::to_string(high.judgePoints) + " judge points, not more than " +
                         std::to_string(low.judgePoints));
      for (const ChartFacts::Hold& hold : high.holds) {
        auto within = [&](const std::vector<int32_t>& starts) {
          return std::count_if(starts.begin(), starts.end(), [&](int32_t t) { return t >= hold.from && t <= hold.to; });
        };
        // Counts starts with both ends included, so the hold's own start is one of `mine`. A lone
        // hold from 1000 to 2000 against notes at 1000, 1500 and 2000 is 1 to 3 and is reported;
        // equal counts pass.
        const auto mine = within(high.starts), theirs = within(low.starts);
        if (mine < theirs)
          broken.push_back(pair + "the hold of note " + std::to_string(hold.index) + " (" + std::to_string(hold.from) +
                           " to " + std::to_string(hold.to) + " ms) blanks notes: " + std::to_string(mine) +
                           " notes over it against " + std::to_string(theirs));
      }
    }
  }
  return broken;
}

}  // namespace chartpack
