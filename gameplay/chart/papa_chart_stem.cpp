/*
 * Appends the difficulty's suffix to the resource name: "abc" at difficulty 2 gives
 * "abc_Papa_Normal", at 0 plain "abc".
 */
#include "gameplay/chart/papa_chart_stem.h"

namespace GamePlay::PaPaGaming {

std::string ChartStem(const std::string& resName, int32_t difficulty) {
  switch (difficulty) {
    case 1: return resName + "_Papa_Easy";
    case 2: return resName + "_Papa_Normal";
    case 3: return resName + "_Papa_Hard";
    default: return resName;
  }
}

}  // namespace GamePlay::PaPaGaming
