// Numbers a server answer carries that the game multiplies, indexes or
// waits on. The codec bounds what it can (a text's length, a list's count);
// what a number means is its reader's, so each such number is held to its
// range where it is read, with one line naming the field and the value
// when it is out of it. A garbled seconds field must not become a signed
// overflow, a wait of weeks or an index past a table.
#pragma once

#include <cstdint>

namespace GamePlay {

// `value` when it lies within [lo, hi]; else the nearer bound, logged as
// "<who>: <field> <value> from the server is outside <lo>..<hi>: <bound> taken".
int64_t ClampReceived(const char* who, const char* field, int64_t value, int64_t lo, int64_t hi);

// Whether `value` lies within [lo, hi]; else false, logged as
// "<who>: <field> <value> from the server is outside <lo>..<hi>: refused".
bool IsReceivedWithin(const char* who, const char* field, int64_t value, int64_t lo, int64_t hi);

// Seconds from the server as milliseconds: the seconds held to
// [0, maxSeconds] first (ClampReceived), so the product always fits.
int64_t ReceivedSecondsAsMs(const char* who, const char* field, int64_t seconds, int64_t maxSeconds);

}  // namespace GamePlay
