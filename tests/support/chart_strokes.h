// A player's keys for a key-mode chart, on the song's time: what the
// road tests that play by keys (`key NAME down|up SONG_MS`) press and
// release, as a finger plays the chart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/chartpack/chart_text.h"

namespace lbtest {

inline constexpr uint16_t kStrokeSlide = 0x01, kStrokeHold = 0x02, kStrokeChain = 0x20, kStrokeChainTail = 0x80;

struct Stroke {
  int32_t at;  // song time
  int lane;
  bool down;
};

// A player's keys for a chart, as a finger plays it: a tap pressed at its
// time and let go 50 ms later; a hold let go 34 ms after its end; a slide
// pressed 100 ms early and the next lane's key pressed at its time (the
// sliding key let go 10 ms later); a chain held along, each slide the next
// lane's key. `error` names a key wanted down while it is still down.
inline std::vector<Stroke> StrokesOf(const chartpack::Chart& chart, std::string& error) {
  std::vector<Stroke> s;
  const std::vector<chartpack::Note>& notes = chart.notes;
  for (size_t i = 0; i < notes.size(); ++i) {
    const chartpack::Note& n = notes[i];
    if (n.flags & kStrokeChain) {
      int lane = n.lane;
      s.push_back({n.time - ((n.flags & kStrokeSlide) ? 100 : 0), lane, true});
      size_t j = i;
      for (;; ++j) {
        const chartpack::Note& e = notes[j];
        if (e.flags & kStrokeSlide) {
          const int target = e.lane + e.value;
          s.push_back({e.time, target, true});
          s.push_back({e.time + 10, lane, false});
          lane = target;
        }
        if ((e.flags & kStrokeChainTail) || j + 1 == notes.size()) break;
      }
      const chartpack::Note& last = notes[j];
      s.push_back({(last.flags & kStrokeHold) ? last.time + last.value + 34 : last.time + 50, lane, false});
      i = j;
    } else if (n.flags & kStrokeSlide) {
      s.push_back({n.time - 100, n.lane, true});
      s.push_back({n.time, n.lane + n.value, true});
      s.push_back({n.time + 10, n.lane, false});
      s.push_back({n.time + 50, n.lane + n.value, false});
    } else if (n.flags & kStrokeHold) {
      s.push_back({n.time, n.lane, true});
      s.push_back({n.time + n.value + 34, n.lane, false});
    } else {
      s.push_back({n.time, n.lane, true});
      s.push_back({n.time + 50, n.lane, false});
    }
  }
  std::stable_sort(s.begin(), s.end(), [](const Stroke& a, const Stroke& b) {
    return a.at != b.at ? a.at < b.at : (!a.down && b.down);
  });
  std::vector<bool> down(static_cast<size_t>(chart.lanes), false);
  for (const Stroke& k : s) {
    if (k.lane < 0 || k.lane >= chart.lanes || down[static_cast<size_t>(k.lane)] == k.down) {
      error = "lane " + std::to_string(k.lane) + (k.down ? " pressed again" : " let go again") + " at " +
              std::to_string(k.at);
      return {};
    }
    down[static_cast<size_t>(k.lane)] = k.down;
  }
  return s;
}

}  // namespace lbtest
