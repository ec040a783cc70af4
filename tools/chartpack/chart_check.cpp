#include "tools/chartpack/chart_check.h"

#include <algorithm>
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
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back({n, std::move(row)});
  }
  return true;
}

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

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

int SixteenthAt(const Chart& chart, int32_t time) {
  double bpm = chart.tempos.empty() ? 0.0 : chart.tempos.front().bpm;
  for (const Tempo& t : chart.tempos)
    if (t.time <= time) bpm = t.bpm;
  return bpm > 0 ? static_cast<int>(60000.0 / bpm * 0.25) : 0;
}

}  // namespace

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
        const std::string column = "level" + std::to_string(lanes) + kDiff[d];
        if (!Number(row, column, level)) {
          error = songsCsv + ":" + std::to_string(line) + ": bad " + column;
          return false;
        }
        if (level == 0) continue;
        out.push_back({res->second + "_" + std::to_string(lanes) + "k_" + kSuffix[d], res->second, lanes, d, level,
                       seconds * 1000});
      }
    }
  }
  rows.clear();
  if (!ReadCsv(papaCsv, rows, error)) return false;
  static const char* const kPaPa[] = {"Easy", "Normal", "Hard"};
  for (const auto& [line, row] : rows) {
    int seconds = 0, difficulty = 0, level = 0;
    auto res = row.find("resName");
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
      total += six > 0 ? n.value / six + 1 : 1;
    } else if ((n.flags & 0x21) == 0x01 || (n.flags & 0x81) == 0x81) {
      total += 1;
    }
  }
  return total;
}

ChartFacts FactsOf(const ListedChart& listed, const Chart& chart) {
  ChartFacts f;
  f.listed = listed;
  f.chartMs = chart.length;
  f.notes = static_cast<int>(chart.notes.size());
  f.judgePoints = KeyJudgePoints(chart);
  f.perLane.assign(static_cast<size_t>(std::max(chart.lanes, 0)), 0);
  for (size_t i = 0; i < chart.notes.size(); ++i) {
    const Note& n = chart.notes[i];
    if (n.lane < f.perLane.size()) ++f.perLane[n.lane];
    f.starts.push_back(n.time);
    if (n.flags & 0x02) f.holds.push_back({static_cast<int>(i), n.time, n.time + n.value});
  }
  return f;
}

ChartFacts FactsOf(const ListedChart& listed, const PaPaChart& chart) {
  ChartFacts f;
  f.listed = listed;
  f.chartMs = static_cast<int32_t>(chart.length * 1000.0f + 0.5f);
  f.notes = static_cast<int>(chart.notes.size());
  for (size_t i = 0; i < chart.notes.size(); ++i) {
    const PaPaNote& n = chart.notes[i];
    f.judgePoints += n.IsHold() ? n.judgeCount : 1;
    f.starts.push_back(n.tick);
    if (n.IsHold()) f.holds.push_back({static_cast<int>(i), n.tick, n.endTick});
  }
  return f;
}

Band DensityBand(bool papa, int level) {
  const double l = level;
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
      continue;
    }
    const Band band = DensityBand(l.lanes == 0, l.level);
    const double rate = c.NotesPerSecond();
    if (rate < band.low || rate > band.high)
      broken.push_back(name + Format("%.2f notes a second lies outside level %.0f's band, %.2f", rate, l.level, band.low) +
                       Format(" to %.2f", band.high));
    for (size_t lane = 0; lane < c.perLane.size(); ++lane)
      if (c.perLane[lane] == 0) broken.push_back(name + "lane " + std::to_string(lane) + " holds no note");
  }
  // Within a song and lane count, by level.
  for (const ChartFacts& high : charts) {
    for (const ChartFacts& low : charts) {
      const ListedChart &h = high.listed, &l = low.listed;
      if (&high == &low || h.res != l.res || h.lanes != l.lanes || h.level < l.level) continue;
      const std::string pair = h.stem + " (level " + std::to_string(h.level) + ") against " + l.stem + " (level " +
                               std::to_string(l.level) + "): ";
      if (h.level == l.level) {
        if (h.stem < l.stem) broken.push_back(pair + "two charts of one song and lane count share a level");
        continue;
      }
      if (high.notes * int64_t{l.songMs} <= low.notes * int64_t{h.songMs})
        broken.push_back(pair + Format("%.2f notes a second, not more than %.2f", high.NotesPerSecond(),
                                       low.NotesPerSecond()));
      if (high.judgePoints <= low.judgePoints)
        broken.push_back(pair + std::to_string(high.judgePoints) + " judge points, not more than " +
                         std::to_string(low.judgePoints));
      for (const ChartFacts::Hold& hold : high.holds) {
        auto within = [&](const std::vector<int32_t>& starts) {
          return std::count_if(starts.begin(), starts.end(), [&](int32_t t) { return t >= hold.from && t <= hold.to; });
        };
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
