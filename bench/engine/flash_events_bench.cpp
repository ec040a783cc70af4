/*
 * Times mouse events bubbling up a chain of nested containers, and the update, hit-list rebuild
 * and hit test of many layers; both benchmarks put their layers into the shared layer manager and
 * remove them at the end, so that later runs do not pay for them.
 */
#include <benchmark/benchmark.h>

#include "engine/flash_display.h"

namespace {

struct Counter : Flash::EventListener {
  void HandleEvent(Flash::Event*) override { ++count; }
  long count = 0;
};

// One frame's worth of bubbling moves through a tree four levels deep.
void BM_DispatchBubblingThroughTree(benchmark::State& state) {
  auto* root = new Flash::DisplayObjectContainer(0, 0, 960, 640);
  FlashLayerManager::GetInstance()->AddLayer(root);
  Flash::DisplayObjectContainer* leaf = root;
  Counter counter;
  for (int i = 0; i < 3; ++i) {
    auto* child = new Flash::DisplayObjectContainer(1, 1, 10, 10);
    leaf->AddChild(child);
    // The listener goes on the parent before leaf moves down, so root and two containers have it
    // and the final target has none: an event is counted only by bubbling.
    leaf->AddEventListener(Flash::kEventMouseMove, &counter);
    leaf = child;
  }
  auto* queue = Flash::EventQueue::GetInstance();
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i)
      queue->Post(new Flash::MouseEvent(leaf, Flash::kEventMouseMove, true, false));
    queue->DispatchAll();
  }
  benchmark::DoNotOptimize(counter.count);
  FlashLayerManager::GetInstance()->RemoveLayer(root);
}
BENCHMARK(BM_DispatchBubblingThroughTree)->Arg(1)->Arg(32);

// Update and hit-list rebuild of a stage with many layers.
void BM_UpdateAndHitList(benchmark::State& state) {
  std::vector<Flash::DisplayObjectContainer*> layers;
  for (int i = 0; i < state.range(0); ++i) {
    auto* c = new Flash::DisplayObjectContainer(i, i, 50, 50);
    for (int k = 0; k < 4; ++k) c->AddChild(new Flash::DisplayObjectContainer(k, k, 5, 5));
    FlashLayerManager::GetInstance()->AddLayer(c);
    layers.push_back(c);
  }
  for (auto _ : state) {
    FlashLayerManager::GetInstance()->Update(16);
    Flash::Stage::GetInstance()->BuildRenderList();
    // The point misses each layer: with 128 of them the last spans 127 to 177 on both axes.
    benchmark::DoNotOptimize(Flash::Stage::GetInstance()->HitTest(480, 320));
  }
  for (auto* c : layers) FlashLayerManager::GetInstance()->RemoveLayer(c);
}
BENCHMARK(BM_UpdateAndHitList)->Arg(16)->Arg(128);

}  // namespace
