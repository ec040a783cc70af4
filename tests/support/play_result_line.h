// The play's own account of a finished song, as its log line gives it
// ("PlayResult score=S maxScore=M grades=g0,...,gN points=P": key mode
// counts six grades, best to miss, PaPa four; points is the chart's judge
// points): what a road test holds the server's answer and the result screen
// to.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lbtest {

struct PlayResultLine {
  static constexpr int kMaxGrades = 6;
  long long score = -1;
  long long maxScore = -2;
  int grades[kMaxGrades] = {-1, -1, -1, -1, -1, -1};  // best to miss
  int gradeCount = 0;
  int points = -1;  // -1 when the line does not say

  // Every judgement the play counted, whatever its grade.
  int Judged() const {
    int n = 0;
    for (int i = 0; i < gradeCount; ++i) n += grades[i];
    return n;
  }
  // The misses: the last grade counted.
  int Misses() const { return gradeCount > 0 ? grades[gradeCount - 1] : -1; }
  std::string Grades() const {
    std::string s;
    for (int i = 0; i < gradeCount; ++i) s += (i ? "," : "") + std::to_string(grades[i]);
    return s;
  }
};

// The line that begins at `at` ("PlayResult score=..."); false when it does
// not read whole.
inline bool ReadPlayResultAt(const std::string& out, size_t at, PlayResultLine* line) {
  *line = PlayResultLine();
  int used = 0;
  if (std::sscanf(out.c_str() + at, "PlayResult score=%lld maxScore=%lld grades=%n", &line->score, &line->maxScore,
                  &used) != 2 ||
      used == 0)
    return false;
  const char* p = out.c_str() + at + used;
  while (line->gradeCount < PlayResultLine::kMaxGrades) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) break;
    line->grades[line->gradeCount++] = static_cast<int>(v);
    p = end;
    if (*p != ',') break;
    ++p;
  }
  if (line->gradeCount < 4) return false;
  int points = 0;
  if (std::sscanf(p, " points=%d", &points) == 1) line->points = points;
  return true;
}

// The first such line of a game's output; false when there is none or it
// does not read whole.
inline bool ReadPlayResultLine(const std::string& out, PlayResultLine* line) {
  const size_t at = out.find("PlayResult score=");
  return at != std::string::npos && ReadPlayResultAt(out, at, line);
}

// Every such line that reads whole, in order.
inline std::vector<PlayResultLine> ReadPlayResultLines(const std::string& out) {
  std::vector<PlayResultLine> lines;
  for (size_t at = out.find("PlayResult score="); at != std::string::npos; at = out.find("PlayResult score=", at + 1)) {
    PlayResultLine line;
    if (ReadPlayResultAt(out, at, &line)) lines.push_back(line);
  }
  return lines;
}

// The judgement lines of a game's log (key mode's "judge ...", PaPa's
// "papa judge ...") that were not best, each with the lines before it.
inline std::string NotBestJudgements(const std::string& out) {
  std::string found;
  size_t from = 0;
  for (size_t at = out.find("judge "); at != std::string::npos; at = out.find("judge ", at + 1)) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    if (line.find(" grade=") == std::string::npos || line.find(" grade=0 ") != std::string::npos) continue;
    const size_t before = out.rfind('\n', at > 600 ? at - 600 : 0);
    found += out.substr(std::max(before, from), end - std::max(before, from)) + "\n---\n";
    from = end;
  }
  return found;
}

}  // namespace lbtest
