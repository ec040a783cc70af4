// The name of a PaPa song's chart and of its package: the game fetches
// "<res>_Papa_<Difficulty>.zip" and plays the "<res>_Papa_<Difficulty>.mde"
// it unpacks; the local server reads the same package it serves.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay::PaPaGaming {

// `resName` with the suffix of `difficulty` (1-3: "_Papa_Easy", "_Papa_Normal",
// "_Papa_Hard"; none for any other): the stem of the chart and of its
// package.
std::string ChartStem(const std::string& resName, int32_t difficulty);

}  // namespace GamePlay::PaPaGaming
