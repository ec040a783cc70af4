// Login platform codes: how the player logged in, as the server and the
// configuration number them.
#pragma once

#include <cstdint>

namespace GamePlay {

inline constexpr int32_t kPlatformPalaver = 1;
inline constexpr int32_t kPlatformLumo = 2;
inline constexpr int32_t kPlatformGuest = 5;

}  // namespace GamePlay
