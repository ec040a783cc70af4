// Heap allocations of a steady frame: a stage of ten panels, each drawing
// 100 module quads, four strips and two meshes (1,000 quads in all), taken
// through the whole frame -- layer update, hit list, render passes, batcher
// flush and present -- on the headless GL context.
//
// Every operator new of the process is counted while a frame runs (the
// GL driver's own C allocations are not: they are not ours to remove).
// The figure "allocs_per_frame" must be 0 once the first frames have grown
// the buffers they keep; the time per frame is reported beside it.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/flash_display.h"
#include "engine/game_display.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Out of line so a debugger can stop at each counted allocation
// (break NoteAllocation) to find where it comes from.
[[gnu::noinline]] void NoteAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

void* Allocate(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) NoteAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) NoteAllocation();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Panel : public Flash::DisplayObjectContainer {
 public:
  Panel(int index, ZRGL::Texture* texture) : DisplayObjectContainer(0, index * 60, 960, 60), texture_(texture) {
    for (int i = 0; i < 4; ++i) {
      SpriteVertex& v = mesh_[i];
      v.x = static_cast<float>(i % 2) * 20;
      v.y = static_cast<float>(i / 2) * 20;
      v.z = 0;
      v.u = static_cast<float>(i % 2);
      v.v = static_cast<float>(i / 2);
      SetVertexColor(v, 0xFFFFFFFF);
    }
    mesh_[4] = mesh_[2];
    mesh_[5] = mesh_[1];
  }

  void Draw() override {
    SpriteRenderer* sr = SpriteRenderer::GetInstance();
    const uint32_t colour = 0xFFFFFFFF;
    const uint32_t flags = MakeDrawFlags(1, 0, 0);
    SpriteModuleIns module(nullptr, 0, 0, 0, 16, 16);
    for (int i = 0; i < 100; ++i) {
      ZRGL::Transform t = ZRGL::Transform::Translation(float(i * 9 % 944), float(globalY + i % 3 * 16), 0);
      sr->DrawModule(&module, &t, &colour, flags, texture_, {});
    }
    SpriteDrawOptions strip;
    float points[10 * 3];
    for (int s = 0; s < 4; ++s) {
      for (int k = 0; k < 5; ++k) {
        const float x = 100.0f * s + 10.0f * k, y = static_cast<float>(globalY);
        const float p[6] = {x, y, 0, x, y + 20, 0};
        std::copy(p, p + 6, points + k * 6);
      }
      strip.stripPoints = points;
      strip.stripCount = 10;
      strip.listSelector = s % 2;
      const ZRGL::Transform t = ZRGL::Transform::Identity();
      sr->DrawModule(&module, &t, &colour, flags, texture_, strip);
    }
    SpriteDrawOptions mesh;
    mesh.meshVertices = mesh_;
    mesh.meshCount = 6;
    for (int m = 0; m < 2; ++m) {
      ZRGL::Transform t = ZRGL::Transform::Translation(600.0f + 40 * m, float(globalY), 0);
      sr->DrawModule(&module, &t, &colour, flags, texture_, mesh);
    }
  }

 private:
  ZRGL::Texture* texture_;
  SpriteVertex mesh_[6] = {};
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
  if (!lbtest::SharedGlContext()) {
    state.SkipWithError("no EGL device");
    return;
  }
  GameDisplay* display = lbtest::SharedGameDisplay();
  std::vector<uint8_t> px(64 * 64 * 4, 0xff);
  auto* texture = new ZRGL::Texture(64, 64, 7);
  texture->Upload(px.data());
  auto* root = new Flash::DisplayObjectContainer(0, 0, 960, 640);
  for (int i = 0; i < 10; ++i) root->AddChild(new Panel(i, texture));
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  layers->AddLayer(root);
  auto frame = [&] {
    layers->Update(16);
    Flash::Stage::GetInstance()->BuildRenderList();
    display->BeginFrame();
    layers->BeginRender();
    layers->EndRender();
    display->EndFrame();
  };
  // The first frames grow what the frame keeps.
  for (int i = 0; i < 3; ++i) frame();
  glFinish();

  long frames = 0;
  gAllocations = 0;
  for (auto _ : state) {
    gCounting = true;
    frame();
    gCounting = false;
    glFinish();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(gAllocations.load()) / frames : 0.0;
  layers->RemoveLayer(root);
  texture->Release();
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond);

}  // namespace
