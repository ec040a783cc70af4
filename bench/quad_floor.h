// The floor a dense frame is held against: building the vertices of its
// quads straight into the sprite batcher (a free quad's four corners, its
// texel box and its colour become six vertices each), the least any
// drawing of that many pictures costs before the driver. Both dense-frame
// benchmarks print the game's own time beside it, as a ratio of the same
// run.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

#include "engine/sprite_batcher.h"

namespace lbbench {

inline double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Processor time of one frame's vertex building for `quads` quads, in µs:
// the median of 15 rounds of 20 frames.
inline double QuadFloorUs(int quads) {
  if (quads <= 0) return 0;
  struct Quad {
    float x, y, w, h;
  };
  std::vector<Quad> rects(static_cast<size_t>(quads));
  for (size_t i = 0; i < rects.size(); ++i) {
    const float f = static_cast<float>(i % 97) / 97.0f;
    rects[i] = {100.0f + 700.0f * f, 520.0f * f, 60.0f + 40.0f * f, 10.0f + 50.0f * f};
  }
  SpriteRendererStep step;
  step.Reserve(6 * quads);
  std::vector<double> rounds;
  for (int r = 0; r < 15; ++r) {
    const double start = ThreadCpuUs();
    for (int frame = 0; frame < 20; ++frame) {
      SpriteVertex* out = step.RunRoom(6 * quads);
      const uint8_t alpha = static_cast<uint8_t>(255 - frame);
      for (const Quad& q : rects) {
        const float l = q.x - q.w / 2, r2 = q.x + q.w / 2, t = q.y - q.h / 2, b = q.y + q.h / 2;
        const SpriteVertex tl{l, t, 0, 0.01f, 0.01f, {255, 255, 255, alpha}};
        const SpriteVertex tr{r2, t, 0, 0.49f, 0.01f, {255, 255, 255, alpha}};
        const SpriteVertex bl{l, b, 0, 0.01f, 0.24f, {255, 255, 255, alpha}};
        const SpriteVertex br{r2, b, 0, 0.49f, 0.24f, {255, 255, 255, alpha}};
        out[0] = tl, out[1] = br, out[2] = bl, out[3] = tl, out[4] = tr, out[5] = br;
        out += 6;
      }
      step.AddCornerRun(6 * quads, nullptr, 1, 0);
      step.Reset();
    }
    rounds.push_back((ThreadCpuUs() - start) / 20);
  }
  std::nth_element(rounds.begin(), rounds.begin() + 7, rounds.end());
  return rounds[7];
}

}  // namespace lbbench
