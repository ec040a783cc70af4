// Description of the play statistics block, once, and its profiles.
#include "net/protocol/play_result_stats.h"

#include "net/protocol/describe.h"

namespace {

using proto::Since;

// First version of each field group inside the block. The carrying field's
// own Since gates the block as a whole.
struct StatsGates {
  uint16_t itemSaveCount;
  uint16_t secondCounters;  // itemSaveCount2, zeroHpCount
  uint16_t frameGaps;       // longestFrameGap, totalFrameGap
};

// Rows are indexed by the value of StatsProfile and must follow its order. A 0 leaves the field
// ungated. GameScore at version 51 carries the second counters (50) but not the frame gaps (52),
// and never itemSaveCount.
constexpr StatsGates kGates[] = {
    /* Full */ {0, 0, 0},
    /* GameScore */ {proto::kNeverOnWire, 50, 52},
    /* FloorResult */ {0, 50, 52},
    /* RaceResult */ {0, 50, 52},
    /* PaPaResult */ {0, 0, 0},
    /* SurviveResult */ {97, 0, 0},
};
// Catches a missing or surplus row as long as SurviveResult stays the last profile; it does not
// notice two rows swapped.
static_assert(std::size(kGates) == static_cast<size_t>(StatsProfile::SurviveResult) + 1);

// Each profile instantiates its own static field table and description over the same struct, so
// profiles differ only in their gates. The order of the fields is shared by all of them.
template <StatsProfile P>
const proto::StructDesc& StatsDesc() {
  using Self = PlayResultStats;
  constexpr StatsGates g = kGates[static_cast<size_t>(P)];
  static const proto::FieldDesc fields[] = {
      LB_FIELD(timeStamp),
      LB_FIELD(pauseTime),
      LB_FIELD(clockStallTime),
      LB_FIELD(missCount),
      LB_FIELD(damageCount),
      LB_FIELD(damageTotal),
      LB_FIELD(damageMax),
      LB_FIELD(damageMin),
      LB_FIELD(itemEffectTime),
      LB_FIELD(hitCount),
      LB_FIELD(regenCount),
      LB_FIELD(regenTotal),
      LB_FIELD(regenMax),
      LB_FIELD(regenMin),
      LB_FIELD(startHp),
      LB_FIELD(endHp),
      LB_FIELD(itemSaveCount, Since(g.itemSaveCount)),
      LB_FIELD(hitOffsetBuckets),
      LB_FIELD(itemSaveCount2, Since(g.secondCounters)),
      LB_FIELD(zeroHpCount, Since(g.secondCounters)),
      LB_FIELD(longestFrameGap, Since(g.frameGaps)),
      LB_FIELD(totalFrameGap, Since(g.frameGaps)),
  };
  static const proto::StructDesc desc =
      proto::MakeStruct<Self>("PlayResultStats", proto::Plain(), fields, std::size(fields));
  return desc;
}

}  // namespace

// A field that nests this struct without NestAs gets the Full profile, where no field is gated.
const proto::StructDesc& PlayResultStats::Desc() { return StatsDesc<StatsProfile::Full>(); }

// Returns the function, not its result, because NestAs takes a DescFn; a profile's tables are
// built when that function is first called.
proto::DescFn PlayResultStats::DescFor(StatsProfile profile) {
  switch (profile) {
    case StatsProfile::GameScore: return &StatsDesc<StatsProfile::GameScore>;
    case StatsProfile::FloorResult: return &StatsDesc<StatsProfile::FloorResult>;
    case StatsProfile::RaceResult: return &StatsDesc<StatsProfile::RaceResult>;
    case StatsProfile::PaPaResult: return &StatsDesc<StatsProfile::PaPaResult>;
    case StatsProfile::SurviveResult: return &StatsDesc<StatsProfile::SurviveResult>;
    // Takes Full as well as any value without a case of its own.
    default: return &StatsDesc<StatsProfile::Full>;
  }
}
