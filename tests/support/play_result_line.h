// The play's own account of a finished song, as its log line gives it
// ("PlayResult score=S maxScore=M grades=g0,g1,g2,g3"): what a road test
// holds the server's answer and the result screen to.
#pragma once

#include <cstdio>
#include <string>

namespace lbtest {

struct PlayResultLine {
  int score = -1;
  int maxScore = -2;
  int grades[4] = {-1, -1, -1, -1};  // best to miss
  std::string Grades() const {
    return std::to_string(grades[0]) + "," + std::to_string(grades[1]) + "," + std::to_string(grades[2]) + "," +
           std::to_string(grades[3]);
  }
};

// The first such line of a game's output; false when there is none or it
// does not read whole.
inline bool ReadPlayResultLine(const std::string& out, PlayResultLine* line) {
  const size_t at = out.find("PlayResult score=");
  if (at == std::string::npos) return false;
  int* g = line->grades;
  return std::sscanf(out.c_str() + at, "PlayResult score=%d maxScore=%d grades=%d,%d,%d,%d", &line->score,
                     &line->maxScore, &g[0], &g[1], &g[2], &g[3]) == 6;
}

}  // namespace lbtest
