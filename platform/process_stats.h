// What the process costs the machine: resident memory now and at its peak,
// and the processor time it has used, for the log lines that show leaks
// and slow start-ups.
#pragma once

#include <cstdint>

namespace lb {

// Resident set in KiB; 0 when the system does not say.
int64_t ResidentKiB();
// The largest resident set so far, in KiB; 0 when the system does not say.
int64_t PeakResidentKiB();
// Hands the heap's free pages back to the system: after a screen is
// loaded, what its loading needed only for a while no longer stays
// resident.
void ReturnFreeMemory();
// The same on a worker of its own: handing a large heap back takes tens of
// milliseconds, which a frame must not wait for.
void ReturnFreeMemoryOffTheFrame();
// User plus system time of every thread of the process so far, in ms.
int64_t ProcessCpuMs();

}  // namespace lb
