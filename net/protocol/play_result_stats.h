// The block of play statistics that every result request carries (the
// game score 214 and the sub-messages 310, 320, 391 and 454). One struct;
// each carrying message names a profile that says which of its fields are
// on the wire from which version. The play statistics fillers write it.
#pragma once

#include <cstdint>

#include "net/protocol/codec.h"

enum class StatsProfile : uint8_t {
  Full,           // every field at every version
  GameScore,      // 214: no itemSaveCount; second counters from 50, frame gaps from 52
  FloorResult,    // 310: second counters from 50, frame gaps from 52
  RaceResult,     // 320: as 310 (the block itself comes later, from 49)
  PaPaResult,     // 391: the whole block at once
  SurviveResult,  // 454: itemSaveCount from 97, the rest always
};

struct PlayResultStats {
  uint32_t timeStamp = 0;       // seconds since 1970 when the request is built
  uint32_t pauseTime = 0;       // ms paused
  uint32_t clockStallTime = 0;  // pause time measured while the clock did not move forward
  uint16_t missCount = 0;
  uint16_t damageCount = 0;
  uint32_t damageTotal = 0;
  uint32_t damageMax = 0;
  uint32_t damageMin = 0;  // 0 when there was no damage
  uint32_t itemEffectTime = 0;  // ms
  uint32_t hitCount = 0;
  uint32_t regenCount = 0;
  uint32_t regenTotal = 0;
  uint32_t regenMax = 0;
  uint32_t regenMin = 0;  // 0 when there was no regeneration
  uint32_t startHp = 0;
  uint32_t endHp = 0;
  uint32_t itemSaveCount = 0;
  uint16_t hitOffsetBuckets[10] = {};  // |offset| up to 10 ms, 20 ms, ... 100 ms
  uint32_t itemSaveCount2 = 0;
  uint32_t zeroHpCount = 0;
  uint32_t longestFrameGap = 0;  // ms
  uint32_t totalFrameGap = 0;    // ms

  LB_PROTO_STRUCT;  // the Full profile
  // The description a carrying message nests, by its profile.
  static proto::DescFn DescFor(StatsProfile profile);
};
