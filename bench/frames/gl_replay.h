// Plays back a trace written by gl_record.cpp on the current GL context;
// `present` is called for each of the recorded frame swaps.
#pragma once

#include <cstdint>
#include <functional>

namespace lbtrace {

struct ReplayCounts {
  int frames = 0;
  int64_t draws = 0;
  int64_t textureUploads = 0;
  int64_t textureBytes = 0;  // level images given in full
  // Distinct fixed-function states drawn with (what the driver compiles a
  // program for): switches, texture environment, blending, depth and alpha
  // tests, logic op, the arrays' layouts, the bound texture's format and
  // filters. `listStates` prints each to the standard error when first met.
  int distinctStates = 0;
};

bool Replay(const char* path, const std::function<void()>& present, ReplayCounts* counts, bool listStates = false);

}  // namespace lbtrace
