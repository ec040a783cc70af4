// One frame of the key-mode play stage on the dense six-lane chart (3,200
// notes, 150 bpm sixteenths with chords, holds, slides and chains), in the
// middle of the song: the stage's update (clocks, spawning, removal, the
// placing of every live note and the frame boards) plus the display list's
// update and draw into the sprite batcher's staging. The batcher is then
// emptied without drawing: the GL work of Flush is the rasteriser's, not
// ours. Aim: under 0.5 ms a frame.
//
// Each reports its floor beside it (bench/quad_floor.h): the processor time
// of building the vertices of as many quads as its frame draws, measured in
// the same run, and the frame's own processor time as a ratio of it.
//
// The third benchmark is the whole play frame with the play screen over
// it: the same stage frame in a floor play (super time on, three skills and
// three items in their slots, the timed skill counting down), plus the HUD's
// per-frame update, the tweens and the UI's update and drawing (recorded
// into the UI renderer, not rasterised).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/quad_floor.h"
#include "data/game_config.h"
#include "engine/sprite_container_mgr.h"
#include "platform/paths.h"
#include "ui/factory.h"
#include "ui/tween.h"
#include "ui/ui_manager.h"
#include "ui/ui_renderer.h"
#include "engine/flash_display.h"
#include "engine/game_display.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"

namespace {

const std::string kDense = std::string(LANEBEAT_BINARY_DIR) + "/bench_charts/bench_dense_6k_hd.imd";
constexpr int32_t kMiddleOfTheSong = 66000;
constexpr int kFrameMs = 16;

// A GL context and the game's display, the bundle as the working folder and
// the log muted for one benchmark; all put back when it ends.
struct InBundle {
  explicit InBundle(benchmark::State& state) {
    std::string why;
    if (!lbtest::SharedGlContext(&why)) {
      state.SkipWithError(("no GL: " + why).c_str());
      return;
    }
    lbtest::SharedGameDisplay();
    char cwd[PATH_MAX];
    savedCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (chdir(LANEBEAT_BUNDLE_DIR) != 0) {
      state.SkipWithError("no bundle");
      return;
    }
    wasMuted = lb::SetLogMuted(true);
    ok = true;
  }
  ~InBundle() {
    if (!ok) return;
    lb::SetLogMuted(wasMuted);
    (void)chdir(savedCwd.c_str());
  }
  InBundle(const InBundle&) = delete;
  InBundle& operator=(const InBundle&) = delete;
  bool ok = false;
  bool wasMuted = false;
  std::string savedCwd;
};

// The bundle's sprites and a chart of `keyMode`, unmirrored.
bool LoadSpritesAndChart(benchmark::State& state, const std::string& file, int keyMode, const char* missing) {
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  list->rootFolder = "data/res/";
  list->Load("data/config/SpriteConfig.xml");
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = keyMode;
  chart->mirror = false;
  if (!chart->Load(file)) {
    state.SkipWithError(missing);
    return false;
  }
  return true;
}

// The dense six-lane chart.
bool LoadSpritesAndDenseChart(benchmark::State& state) {
  return LoadSpritesAndChart(state, kDense, 2, "dense chart missing");
}

// The frame's own processor time per iteration, its floor for `vertices`
// staged vertices a frame, and their ratio.
void ReportFloor(benchmark::State& state, double cpuUs, int vertices) {
  const double frameUs = state.iterations() > 0 ? cpuUs / static_cast<double>(state.iterations()) : 0;
  const double floorUs = lbbench::QuadFloorUs(vertices / 6);
  state.counters["frame_cpu_us"] = frameUs;
  state.counters["floor_us"] = floorUs;
  state.counters["floor_ratio"] = floorUs > 0 ? frameUs / floorUs : 0;
}

// One timed frame, as the game runs it: the stage, the layers and the
// batcher. Adds its processor time to `cpuUs`; returns the staged vertices.
int TimedFrame(GamePlay::GameStage* stage, double* cpuUs) {
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  SpriteRendererStep* batcher = SpriteRendererStep::GetInstance();
  const double begin = lbbench::ThreadCpuUs();
  stage->Update(kFrameMs);
  layers->Update(kFrameMs);
  layers->BeginRender();
  layers->EndRender();
  const int vertices = batcher->VertexCount();
  batcher->Reset();
  *cpuUs += lbbench::ThreadCpuUs() - begin;
  return vertices;
}

void BM_PlayFrameDenseSixLanes(benchmark::State& state) {
  InBundle bundle(state);
  if (!bundle.ok) return;
  if (!LoadSpritesAndDenseChart(state)) return;
  GamePlay::Game game;
  game.playMode = GamePlay::kPlayNovice;
  game.playSpeed = 2;
  GamePlay::SkillEffectState::GetInstance()->initialised = true;
  auto stage = std::make_unique<GamePlay::GameStage>(&game);
  stage->Enter();
  stage->Update(kFrameMs);  // the music's frame
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  SpriteRendererStep* batcher = SpriteRendererStep::GetInstance();
  auto frame = [&] {
    stage->Update(kFrameMs);
    layers->Update(kFrameMs);
    layers->BeginRender();
    layers->EndRender();
    batcher->Reset();
  };
  while (stage->judgeClock < kMiddleOfTheSong) frame();
  size_t live = 0;
  int vertices = 0;
  double cpuUs = 0;
  for (auto _ : state) {
    vertices = TimedFrame(stage.get(), &cpuUs);
    live += stage->LiveNotes().size();
    // The song is long enough for any run; start over near its end.
    if (stage->judgeClock > 120000) {
      state.PauseTiming();
      stage->Enter();
      stage->Update(kFrameMs);
      while (stage->judgeClock < kMiddleOfTheSong) frame();
      state.ResumeTiming();
    }
  }
  state.counters["live_notes"] = benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = vertices;
  ReportFloor(state, cpuUs, vertices);
  stage->Leave();
  stage.reset();
}
BENCHMARK(BM_PlayFrameDenseSixLanes)->Unit(benchmark::kMicrosecond);

// The rain of 1,000 notes a second on four lanes, 2,000 notes (2 s) or
// 20,000 (20 s), in the same stretch of song: a frame's cost must follow
// the notes in reach, not the notes left in the chart.
void BM_PlayFrameRain(benchmark::State& state) {
  InBundle bundle(state);
  if (!bundle.ok) return;
  const std::string file = std::string(LANEBEAT_BINARY_DIR) + "/bench_charts/" +
                           (state.range(0) == 20000 ? "bench_rain_20k_4k.imd" : "bench_rain_2k_4k.imd");
  if (!LoadSpritesAndChart(state, file, 0, "rain chart missing")) return;
  GamePlay::Game game;
  game.playMode = GamePlay::kPlayNovice;
  game.playSpeed = 2;
  GamePlay::SkillEffectState::GetInstance()->initialised = true;
  auto stage = std::make_unique<GamePlay::GameStage>(&game);
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  SpriteRendererStep* batcher = SpriteRendererStep::GetInstance();
  auto frame = [&] {
    stage->Update(kFrameMs);
    layers->Update(kFrameMs);
    layers->BeginRender();
    layers->EndRender();
    batcher->Reset();
  };
  // The clocks start at the travel time, so the first frame takes in
  // every note before it; from 1.6 s on the frames are steady.
  constexpr int32_t kFrom = 1600, kTo = 1800;
  auto start = [&] {
    stage->Enter();
    while (stage->judgeClock < kFrom) frame();
  };
  start();
  size_t live = 0;
  int vertices = 0;
  double cpuUs = 0;
  for (auto _ : state) {
    vertices = TimedFrame(stage.get(), &cpuUs);
    live += stage->LiveNotes().size();
    if (stage->judgeClock > kTo) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
  }
  state.counters["live_notes"] = benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
  state.counters["chart_notes"] = GamePlay::SongChart::GetInstance()->GetNoteCount();
  ReportFloor(state, cpuUs, vertices);
  stage->Leave();
  stage.reset();
}
BENCHMARK(BM_PlayFrameRain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A role with three slot skills and the three play items.
class BenchRole : public GamePlay::PlayRoleView {
 public:
  bool HasCurrentRole() const override { return true; }
  int32_t GetCurrentRoleProperty(int32_t) const override { return 0; }
  std::vector<int32_t> GetPropertyTypes(int32_t group) const override {
    return group == 2 ? std::vector<int32_t>{8, 16, 9} : std::vector<int32_t>{};
  }
};
class BenchItems : public GamePlay::PlayItemView {
 public:
  bool UseItem(int32_t) override { return false; }
  int ApplyProtectItems(int grade, int) override { return grade; }
  int ApplyUpgradeItems(int grade) override { return grade; }
  bool IsItemEffectRunning() const override { return false; }
  std::array<int32_t, 3> GetPlayItemCounts() const override { return {3, 2, 1}; }
};

void BM_PlayFrameWithHud(benchmark::State& state) {
  InBundle bundle(state);
  if (!bundle.ok) return;
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  MYUI::Config::GetInstance()->Load(MYUI::kGlobalConfigFile);
  MYUI::Renderer::GetInstance()->Activate();
  MYUI::RegisterToolkitControlTypes();
  MYUI::UIManager* manager = MYUI::UIManager::CreateInstance();
  GamePlay::GameConfig::GetInstance()->LoadAll();
  if (!LoadSpritesAndDenseChart(state)) return;
  BenchRole role;
  BenchItems items;
  GamePlay::SetPlayRoleView(&role);
  GamePlay::SetPlayItemView(&items);
  GamePlay::Game game;
  game.playMode = GamePlay::kPlayFloor;
  game.playSpeed = 2;
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  skills->initialised = true;
  auto stage = std::make_unique<GamePlay::GameStage>(&game);
  auto enter = [&] {
    stage->Enter();
    stage->waitingStart = false;  // as if the play-start answer had come
    skills->missToGreat = skills->greatToPerfect = 5;
    skills->timedSkillPeriod = 30;
    skills->timedSkillLast = skills->clock;
    skills->judgePoints = skills->gaugePercent = 100;
    skills->gaugeHits = 40;
  };
  enter();
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  SpriteRendererStep* batcher = SpriteRendererStep::GetInstance();
  TweenManager* tweens = TweenManager::GetInstance();
  auto frame = [&] {
    stage->Update(kFrameMs);
    tweens->Update(kFrameMs);
    layers->Update(kFrameMs);
    manager->Update(kFrameMs / 1000.0f);
    layers->BeginRender();
    layers->EndRender();
    manager->Render();
    batcher->Reset();
  };
  while (stage->judgeClock < kMiddleOfTheSong) frame();
  for (auto _ : state) {
    frame();
    if (stage->judgeClock > 120000) {
      state.PauseTiming();
      enter();
      while (stage->judgeClock < kMiddleOfTheSong) frame();
      state.ResumeTiming();
    }
  }
  stage->Leave();
  stage.reset();
  GamePlay::SetPlayRoleView(nullptr);
  GamePlay::SetPlayItemView(nullptr);
  MYUI::UIManager::DestroyInstance();
  MYUI::SetActiveRenderer(nullptr);
}
BENCHMARK(BM_PlayFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
