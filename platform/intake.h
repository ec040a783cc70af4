// What the game has taken in from outside that a later frame may draw for
// the first time: a server message handed to its handlers, a font face
// opened for text it had not drawn before, a picture of the SDK's views
// read and made a texture. A script waits on the count to
// stand still before it measures steady frames.
#pragma once

#include <atomic>
#include <cstdint>

namespace lb {

inline std::atomic<uint64_t>& IntakeCounter() {
  static std::atomic<uint64_t> count{0};
  return count;
}
inline void NoteIntake() { IntakeCounter().fetch_add(1, std::memory_order_relaxed); }
inline uint64_t IntakeCount() { return IntakeCounter().load(std::memory_order_relaxed); }

}  // namespace lb
