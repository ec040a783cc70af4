// The frame loop's sound step with all 16 effect channels busy and the
// menu music streaming: channel checks every frame, a music buffer decoded
// and queued every few frames. Each iteration is one frame: the audio of a
// 60 Hz frame is let play (untimed) before the step is timed, so refills
// come at their real rate. Must stay well under 0.1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/sound/sound_engine.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

void BM_SoundStep(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  lb::SetLogMuted(true);
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  SoundManager* sounds = SoundManager::GetInstance();
  SoundEngine* engine = SoundEngine::GetInstance();
  engine->Reopen();  // the engine opens its device on first use
  if (!engine->IsOpen()) {
    state.SkipWithError("no OpenAL device");
    return;
  }
  sounds->LoadSounds();
  for (int i = 0; i < SoundEngine::kChannels; ++i) engine->PlayEffect(SoundManager::kButtonClick, true);
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 1, "song");
  sounds->PlaySound(SoundManager::kMenuMusic);
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
    state.ResumeTiming();
    sounds->Update();
  }
  SoundPlayer::Instance()->Reset();
  engine->StopAll();
}
BENCHMARK(BM_SoundStep)->Iterations(240)->Unit(benchmark::kMicrosecond);

}  // namespace
