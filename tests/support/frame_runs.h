// The frame benchmark's runs, shared by the benchmark and the test that
// checks its allocation counts: the counted build of the real game
// (build/lanebeat_counted) against the real local server, driven by a
// script to one screen and held there for some hundred frames, and the
// frames it counted read back.
//
//   FrameRun run = RunScreen(Screen::kMainPage);
//   if (!run.ok) ...run.failure...;
//   FrameFigures f = Summarise(run.window);  // the steady frames
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lbtest {

// One frame as the counting layer saw it.
struct CountedFrame {
  int index = 0;
  int stage = -1;
  uint32_t ms = 0;      // the game's clock when it began
  int32_t judge = 0;    // the play's judge clock (play stage only)
  int64_t gameUs = 0;   // main thread processor time outside the driver
  int64_t driverUs = 0;  // and inside it
  int32_t draws = 0;
  int32_t binds = 0;
  int64_t vertices = 0;
  int64_t uploadBytes = 0;
  int32_t gameAllocs = 0;
  int64_t gameAllocBytes = 0;
  int32_t driverAllocs = 0;
  int64_t textureKiB = 0;
};

// The frames a counted game wrote to LANEBEAT_FRAME_STATS, and its peak
// resident set when asked.
std::vector<CountedFrame> ReadCountedFrames(const std::string& path, int64_t* peakResidentKiB = nullptr);

enum class Screen {
  kMainPage,   // the main page after its requests are answered
  kSongList,   // the song list scrolled up and down by a finger
  kDensePlay,  // a key-mode play of 20,000 notes, 1,000 a second (the benchmark's own chart)
  // The same play on a loaded machine: every 20th frame lasts 200 ms; the
  // window runs from the play's second frame.
  kDensePlaySlow,
};
const char* ScreenName(Screen screen);

struct FrameRun {
  bool ok = false;
  std::string failure;                // what went wrong, with both logs' ends
  std::vector<CountedFrame> frames;   // every frame of the run
  std::vector<CountedFrame> window;   // the screen's steady frames
  int64_t peakResidentKiB = 0;        // the game's largest resident set
  int64_t textureKiB = 0;             // GL textures live on the screen
  std::string log;
};

// Runs the counted game to `screen` and back out; `ok` only when the
// script walked whole and the window holds at least 100 frames.
FrameRun RunScreen(Screen screen);

struct FrameFigures {
  int frames = 0;
  double gameUs = 0, driverUs = 0, draws = 0, binds = 0, vertices = 0, uploadBytes = 0;
  double gameAllocs = 0, driverAllocs = 0;  // per frame
  int64_t totalGameAllocs = 0;
  int worstFrame = -1;  // index of the frame with the most game allocations
};
FrameFigures Summarise(const std::vector<CountedFrame>& frames);

// The bare floor program (build/bare_frame): opens the game's headless
// surface, presents one frame and reports what that cost. Bare, the frame is
// cleared only; the fuller floor draws `quads` textured quads and, with
// `sound`, opens the sound device too; with `replay` (a file the counted game
// wrote under LANEBEAT_GL_RECORD) it plays back the game's GL work instead.
struct BareRun {
  bool ok = false;
  std::string failure;
  int64_t cpuMs = 0;
  int64_t peakResidentKiB = 0;
  int64_t afterContextMs = 0;  // wall time from the GL context to the frame
  int replayedFrames = 0;
  int64_t replayedDraws = 0;
};
BareRun RunBare(int quads = 0, bool sound = false, const std::string& replay = "");

}  // namespace lbtest
