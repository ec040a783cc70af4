// The rules every key-mode judgement goes through, apart from what the
// play stage shows: the final grade after skills, items and super time,
// the counts, score, combo, HP, item use, statistics and the judgement
// list. The stage's ApplyJudgement calls this first, then shows the
// judgement text of the final grade and shakes the lanes on a miss.
#pragma once

#include <cstdint>

namespace GamePlay {

struct ChartNote;

// Item ids the miss rules use up.
enum PlayItem : int32_t {
  kItemLowHpGuard = 2,  // used when a miss leaves HP below 20 %
  kItemLastStand = 4,   // a miss at 10 % HP or less costs nothing
  kItemMissGuard = 70,  // a miss costs nothing
};

struct JudgementOutcome {
  int finalGrade = -1;
  int hitOffset = -1;  // kept only when the final grade is the widened one
};

// `note` is the judged note or null (hold ticks and other judgements
// without one); `ordinal` is the note ordinal stored with the judgement.
JudgementOutcome ApplyJudgementRules(const ChartNote* note, int grade, int strictGrade, int kind, int hitOffset,
                                     int lane, int touchTime, int ordinal);

}  // namespace GamePlay
