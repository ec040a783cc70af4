// One frame of sprites: quads submitted through the sprite renderer,
// batched, uploaded and drawn, on the headless GL context.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/game_display.h"
#include "engine/gl_ext.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"

namespace {

// quads: sprites per frame; textures: how many pages they alternate over
// (1 merges everything into few batches, 8 splits batches often).
void DrawFrame(benchmark::State& state, bool subData) {
  if (!lbtest::SharedGlContext()) {
    state.SkipWithError("no EGL device");
    return;
  }
  GameDisplay* display = lbtest::SharedGameDisplay();
  ZRGL::HideGLExtensionsForTesting(subData, false);
  const int quads = static_cast<int>(state.range(0));
  const int pages = static_cast<int>(state.range(1));
  std::vector<uint8_t> px(64 * 64 * 4, 0xff);
  std::vector<ZRGL::Texture*> textures;
  for (int i = 0; i < pages; ++i) {
    textures.push_back(new ZRGL::Texture(64, 64, 7));
    textures.back()->Upload(px.data());
  }
  SpriteRenderer* sr = SpriteRenderer::GetInstance();
  SpriteModuleIns module(nullptr, 0, 0, 0, 32, 32);
  const uint32_t colour = 0xFFFFFFFF;
  for (auto _ : state) {
    display->BeginFrame();
    for (int i = 0; i < quads; ++i) {
      ZRGL::Transform t = ZRGL::Transform::Translation(float(i * 7 % 928), float(i * 13 % 608), 0);
      // Runs of 50 quads per page, as screens draw panel by panel.
      sr->DrawModule(&module, &t, &colour, MakeDrawFlags(1, 0, 0), textures[(i / 50) % pages], {});
    }
    display->EndFrame();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * quads);
  for (ZRGL::Texture* t : textures) t->Release();
  ZRGL::HideGLExtensionsForTesting(false, false);
}

void BM_SpriteFrame(benchmark::State& state) { DrawFrame(state, false); }
void BM_SpriteFrameSubData(benchmark::State& state) { DrawFrame(state, true); }

// 3,000 quads pass the batcher's first room (10,000 vertices): the frame grows it once.
BENCHMARK(BM_SpriteFrame)
    ->Args({1600, 1})
    ->Args({1600, 8})
    ->Args({400, 4})
    ->Args({3000, 8})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameSubData)->Args({1600, 8})->Unit(benchmark::kMillisecond);

}  // namespace
