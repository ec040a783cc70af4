// Frames of the real game: the counted build (`lanebeat_counted`, the game
// with the counting layer of counting_layer.cpp) runs against the local
// server, headless, on the stepped clock, and is held on one screen for
// some hundred frames:
//
//   main_page   the main page once its requests are answered
//   song_list   the song list while a finger scrolls it
//   dense_play  the key-mode play of a 20,000-note chart, 1,000 notes a second
//   dense_play_slow  the same with every 20th frame 200 ms long
//
// The dense plays also report their floor: the processor time of building
// the vertices of as many quads as a frame of theirs draws, measured here
// in the same run (bench/quad_floor.h), and the game's time as a ratio of
// it.
//
// Each reports per steady frame: the game's own processor time (the
// benchmark's time), the driver's, draw calls, texture binds, vertices
// drawn, bytes uploaded and heap allocations, the game's and the
// driver's. The main page also reports its peak resident memory beside the
// bare floor program's and the textures it shows.
//
// The main page's peak memory (`BM_MainPagePeak`, medians of five) is held
// against two floors of the same run: the quads-and-sound floor plus the
// page's textures, and the game's own GL work recorded in that run and
// played back by the floor program with the sound device opened (the same
// fixed-function states, so the same programs compiled by the driver, the
// same textures, buffers and draws; `work_peak_ratio`). What the game adds
// beyond the second floor is its own; what lies between the two floors is
// the driver's cost of what the game draws.
//
// The start-up benchmark compares the whole process's processor time up to
// its first presented frame with the floor program's (bare_frame.cpp: the
// same surface, 200 textured quads, the sound device opened) and with the
// bare surface alone, and the game's own share after the GL context with
// the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/quad_floor.h"
#include "support/frame_runs.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

// The floor a first frame is held against: the same surface, the same
// number of textured quads, and the sound device opened, all in one bare
// program. Every figure is printed beside its floor of the same run, and
// as a ratio, because the machine's load moves both alike.
constexpr int kFloorQuads = 200;

void Report(benchmark::State& state, const lbtest::FrameRun& run) {
  const lbtest::FrameFigures f = lbtest::Summarise(run.window);
  state.SetIterationTime(f.gameUs / 1e6);
  state.counters["frames"] = f.frames;
  state.counters["game_us"] = f.gameUs;
  state.counters["driver_us"] = f.driverUs;
  state.counters["draws"] = f.draws;
  state.counters["binds"] = f.binds;
  state.counters["vertices"] = f.vertices;
  state.counters["upload_kib"] = f.uploadBytes / 1024;
  state.counters["game_allocs"] = f.gameAllocs;
  state.counters["driver_allocs"] = f.driverAllocs;
}

// LANEBEAT_FRAME_LOG=FILE: the game's log of the run (with the stacks of
// LANEBEAT_ALLOC_TRACE), then the steady frames that allocated.
void WriteLog(const lbtest::FrameRun& run) {
  const char* path = std::getenv("LANEBEAT_FRAME_LOG");
  if (path == nullptr) return;
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return;
  std::fputs(run.log.c_str(), out);
  std::fprintf(out, "\nsteady frames that allocated (frame judge allocations):\n");
  for (const lbtest::CountedFrame& f : run.window)
    if (f.gameAllocs > 0) std::fprintf(out, "%d %d %d\n", f.index, f.judge, f.gameAllocs);
  std::fprintf(out, "every frame (frame stage ms judge allocations):\n");
  for (const lbtest::CountedFrame& f : run.frames)
    std::fprintf(out, "%d %d %u %d %d\n", f.index, f.stage, f.ms, f.judge, f.gameAllocs);
  std::fclose(out);
}

void BM_ScreenFrame(benchmark::State& state) {
  const auto screen = static_cast<lbtest::Screen>(state.range(0));
  state.SetLabel(lbtest::ScreenName(screen));
  for (auto _ : state) {
    const lbtest::FrameRun run = lbtest::RunScreen(screen);
    WriteLog(run);
    if (!run.ok) {
      state.SkipWithError(run.failure.c_str());
      return;
    }
    Report(state, run);
    if (screen == lbtest::Screen::kDensePlay || screen == lbtest::Screen::kDensePlaySlow) {
      const lbtest::FrameFigures f = lbtest::Summarise(run.window);
      const double floorUs = lbbench::QuadFloorUs(static_cast<int>(f.vertices / 6));
      state.counters["floor_us"] = floorUs;
      state.counters["floor_ratio"] = floorUs > 0 ? f.gameUs / floorUs : 0;
    }
    if (screen == lbtest::Screen::kMainPage) {
      const lbtest::BareRun bare = lbtest::RunBare();
      const lbtest::BareRun floor = lbtest::RunBare(kFloorQuads, true);
      state.counters["peak_kib"] = static_cast<double>(run.peakResidentKiB);
      state.counters["texture_kib"] = static_cast<double>(run.textureKiB);
      if (bare.ok) {
        state.counters["bare_peak_kib"] = static_cast<double>(bare.peakResidentKiB);
        state.counters["bare_peak_ratio"] = static_cast<double>(run.peakResidentKiB) /
                                            static_cast<double>(bare.peakResidentKiB + run.textureKiB);
      }
      // Against the floor with quads and sound, plus the textures the page
      // shows (the floor's own texture is small beside them).
      if (floor.ok) {
        state.counters["floor_peak_kib"] = static_cast<double>(floor.peakResidentKiB);
        state.counters["peak_ratio"] = static_cast<double>(run.peakResidentKiB) /
                                       static_cast<double>(floor.peakResidentKiB + run.textureKiB);
      }
    }
  }
}
BENCHMARK(BM_ScreenFrame)
    ->Arg(static_cast<int>(lbtest::Screen::kMainPage))
    ->Arg(static_cast<int>(lbtest::Screen::kSongList))
    ->Arg(static_cast<int>(lbtest::Screen::kDensePlay))
    ->Arg(static_cast<int>(lbtest::Screen::kDensePlaySlow))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_MainPagePeak(benchmark::State& state) {
  for (auto _ : state) {
    lbtest::TempDir dir;
    const std::string trace = dir.path() + "/main_page.gltrace";
    ::setenv("LANEBEAT_GL_RECORD", trace.c_str(), 1);
    const lbtest::FrameRun run = lbtest::RunScreen(lbtest::Screen::kMainPage);
    ::unsetenv("LANEBEAT_GL_RECORD");
    if (!run.ok) {
      state.SkipWithError(run.failure.c_str());
      return;
    }
    const lbtest::BareRun quads = lbtest::RunBare(kFloorQuads, true);
    const lbtest::BareRun work = lbtest::RunBare(0, true, trace);
    if (!quads.ok || !work.ok) {
      state.SkipWithError((quads.failure + work.failure).c_str());
      return;
    }
    int64_t draws = 0;
    for (const lbtest::CountedFrame& f : run.frames) draws += f.draws;
    const auto peak = static_cast<double>(run.peakResidentKiB);
    state.SetIterationTime(peak / 1e6);
    state.counters["peak_kib"] = peak;
    state.counters["texture_kib"] = static_cast<double>(run.textureKiB);
    state.counters["floor_peak_kib"] = static_cast<double>(quads.peakResidentKiB);
    state.counters["peak_ratio"] = peak / static_cast<double>(quads.peakResidentKiB + run.textureKiB);
    state.counters["work_floor_peak_kib"] = static_cast<double>(work.peakResidentKiB);
    state.counters["work_peak_ratio"] = peak / static_cast<double>(work.peakResidentKiB);
    // The floors' own ratio: the driver's cost of the game's GL work beyond
    // the quads and the textures.
    state.counters["work_over_quads"] =
        static_cast<double>(work.peakResidentKiB) / static_cast<double>(quads.peakResidentKiB + run.textureKiB);
    state.counters["game_draws"] = static_cast<double>(draws);
    state.counters["replayed_draws"] = static_cast<double>(work.replayedDraws);
  }
}
// Its time is the peak in GB, so the median's line carries it too.
BENCHMARK(BM_MainPagePeak)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    long total = -1, ours = -1, cpu = -1;
    {
      lbtest::GameProcess game({"--frames", "3"});
      game.WaitFor("ULDelegate::applicationWillTerminate", 60000);
      game.Stop();
      const std::string out = game.Output();
      const size_t at = out.find("start-up: first frame after ");
      if (at == std::string::npos ||
          std::sscanf(out.c_str() + at,
                      "start-up: first frame after %ld ms, %ld ms of it after the GL context, %ld ms of processor time",
                      &total, &ours, &cpu) != 3) {
        state.SkipWithError("no start-up line");
        return;
      }
    }
    const lbtest::BareRun bare = lbtest::RunBare();
    const lbtest::BareRun floor = lbtest::RunBare(kFloorQuads, true);
    if (!bare.ok || !floor.ok) {
      state.SkipWithError((bare.failure + floor.failure).c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(cpu) / 1000.0);
    state.counters["first_frame_ms"] = static_cast<double>(total);
    state.counters["cpu_ms"] = static_cast<double>(cpu);
    state.counters["bare_cpu_ms"] = static_cast<double>(bare.cpuMs);
    state.counters["floor_cpu_ms"] = static_cast<double>(floor.cpuMs);
    state.counters["cpu_ratio"] = floor.cpuMs > 0 ? static_cast<double>(cpu) / static_cast<double>(floor.cpuMs) : 0;
    state.counters["bare_cpu_ratio"] = bare.cpuMs > 0 ? static_cast<double>(cpu) / static_cast<double>(bare.cpuMs) : 0;
    // The game's own share after the GL context, and the floor's share
    // after its context (its quads and its sound device).
    state.counters["own_ms"] = static_cast<double>(ours);
    state.counters["floor_own_ms"] = static_cast<double>(floor.afterContextMs);
    // What the game adds after its context beyond the floor's quads and
    // sound device: the figure held against the 20 ms goal.
    state.counters["own_over_floor_ms"] = static_cast<double>(ours - floor.afterContextMs);
  }
}
// One start a repetition, the game and its floors side by side; the
// median of the repetitions (`BM_StartUp_median`) is the figure: a loaded
// machine moves single runs by half.
BENCHMARK(BM_StartUp)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
