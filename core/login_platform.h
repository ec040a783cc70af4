// Login platform codes: how the player logged in, as the server and the
// configuration number them.
#pragma once

#include <cstdint>

namespace GamePlay {

inline constexpr int32_t kPlatformPalaver = 1;
inline constexpr int32_t kPlatformLumo = 2;
inline constexpr int32_t kPlatformGuest = 5;

// The platform the player is on: the game object's login platform when it
// is set, else the one the game SDK glue reports; 0 without a login.
int GetLoginPlatform();

}  // namespace GamePlay
