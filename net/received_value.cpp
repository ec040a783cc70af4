/*
 * Holds numbers from the server to an inclusive range: a value inside passes silently, one outside
 * costs a log line and is either replaced by a bound or refused. The seconds conversion goes
 * through the clamping form, and no state is kept between calls.
 */
#include "net/received_value.h"

#include "platform/log.h"

namespace GamePlay {

int64_t ClampReceived(const char* who, const char* field, int64_t value, int64_t lo, int64_t hi) {
  if (value >= lo && value <= hi) return value;
  // Only an out-of-range value gets here, so one comparison picks the side: with 0..10, -5 gives 0
  // and 15 gives 10. This relies on lo <= hi.
  const int64_t bound = value < lo ? lo : hi;
  // The casts match %lld, since int64_t is plain long on some platforms.
  LB_LOG("%s: %s %lld from the server is outside %lld..%lld: %lld taken", who, field, static_cast<long long>(value),
         static_cast<long long>(lo), static_cast<long long>(hi), static_cast<long long>(bound));
  return bound;
}

// Leaves the value alone, for callers that must drop a bad number, such as an index, where the
// nearest bound would pick a wrong entry.
bool IsReceivedWithin(const char* who, const char* field, int64_t value, int64_t lo, int64_t hi) {
  if (value >= lo && value <= hi) return true;
  LB_LOG("%s: %s %lld from the server is outside %lld..%lld: refused", who, field, static_cast<long long>(value),
         static_cast<long long>(lo), static_cast<long long>(hi));
  return false;
}

int64_t ReceivedSecondsAsMs(const char* who, const char* field, int64_t seconds, int64_t maxSeconds) {
  // The clamp has to come before the multiplication, or a huge seconds value would overflow
  // int64_t. With maxSeconds 60, 90 gives 60000 and -5 gives 0. maxSeconds is not checked itself:
  // it must be at least 0 and small enough to be multiplied by 1000.
  return ClampReceived(who, field, seconds, 0, maxSeconds) * 1000;
}

}  // namespace GamePlay
