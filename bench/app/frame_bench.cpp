// The game object's per-frame cost without content, and the event manager
// delivering a burst of events to many listeners.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/game.h"
#include "core/event_manager.h"
#include "core/stage.h"
#include "platform/log.h"

namespace {

class CountingListener : public EventManagerHandler {
 public:
  void OnEvent(int id) override { sum += id; }
  long sum = 0;
};

void BM_EventManagerDelivery(benchmark::State& state) {
  const int listeners = static_cast<int>(state.range(0));
  const int events = static_cast<int>(state.range(1));
  EventManager* em = EventManager::GetInstance();
  std::vector<std::unique_ptr<CountingListener>> all;
  for (int i = 0; i < listeners; ++i) {
    all.push_back(std::make_unique<CountingListener>());
    // The manager gets a raw pointer while the vector keeps ownership; each listener has its own
    // heap block, so its address holds when the vector grows.
    em->AddHandler(all.back().get());
  }
  for (auto _ : state) {
    for (int e = 0; e < events; ++e) em->PostEvent(e);
    em->Update();
  }
  // The manager is a shared instance that outlives this function, so the handlers must come off
  // before the vector frees them.
  for (auto& l : all) em->RemoveHandler(l.get());
  // One item is one event for one listener: 70 listeners and 64 events make 4480 items an
  // iteration.
  state.SetItemsProcessed(state.iterations() * listeners * events);
}
BENCHMARK(BM_EventManagerDelivery)->Args({70, 4})->Args({70, 64});

class IdleStage : public GamePlay::IStage {
 public:
  explicit IdleStage(GamePlay::Game* game) : IStage(game) {}
  void Enter() override {}
  void Leave() override {}
  void Update(int) override {}
  int GetStageId() override { return 25; }
};

void BM_EmptyFrame(benchmark::State& state) {
  lb::SetLogMuted(true);
  GamePlay::Game game;
  game.AddStage(new IdleStage(&game));
  game.ChangeStage(GamePlay::StageId::kMainPage);
  for (auto _ : state) {
    game.Update();
    game.Render();
  }
  // Called while the game still exists, as its destructor runs only at the end of the function.
  game.StopNetworkThread();
  lb::SetLogMuted(false);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
