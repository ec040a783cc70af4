// The game's display device: fixed GL state and the 960x640 design
// viewport, engine start-up, the frame bracket (clear at the start, flush
// of the sprite batcher at the end), a small immediate batch of textured
// quads, and the outline pass that draws a silhouette off screen.
#pragma once

#include <cstdint>

#include "engine/camera.h"

namespace ZRGL {
class Texture;
}
class RenderTarget;

class GameDisplay {
 public:
  static constexpr int kDesignWidth = 960;
  static constexpr int kDesignHeight = 640;
  static constexpr int kMaxQuads = 256;

  // One vertex of the immediate batch (20 bytes).
  struct QuadVertex {
    float x, y;
    uint8_t color[4];  // red, green, blue, alpha
    float u, v;
  };

  GameDisplay();

  void SetHostView(int flag, void* view) { (void)flag, (void)view; }
  // Fixed GL state, viewport, engine start-up and the design-space
  // projection; needs a current context. Answers 1.
  int InitGL();
  void InitEngine();

  // Clears colour and depth and loads the projection.
  void BeginFrame();
  // Draws the sprite batcher's frame, then notes the frame as drawn so
  // the window presents it.
  void EndFrame();

  // Immediate quads. Blend mode 0 off, 2 additive, otherwise alpha;
  // texture-environment mode 1 modulate, 2 add.
  void BeginBatch(int width = 0);
  void EndBatch();
  void FlushQuads();
  // Queues one quad (flushing first when the texture changes or the batch
  // is full). Corners in design pixels, texture coordinates 0..1.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               uint32_t argb, ZRGL::Texture* texture);
  void SetBlendMode(int mode) { blendMode_ = mode; }
  void SetTexEnvMode(int mode) { texEnvMode_ = mode; }
  int PendingQuads() const { return pendingQuads_; }

  // Outline mode: the bounds of what is drawn are collected for the
  // outline buffer. Switching it on forgets the previous bounds.
  void SetOutlineMode(int on);
  int OutlineMode() const { return outlineMode_; }
  // Left, top, right, bottom of what the outline pass drew; null before.
  const float* DrawnBounds() const { return drawnBounds_; }
  void SetDrawnBounds(const float bounds[4]);

  // Design-space coordinates are used unchanged.
  static int ToDesignCoordinate(int v) { return static_cast<int>(static_cast<float>(v)); }

  ZRGL::Camera* GetCamera() const { return camera_; }
  bool IsGLInitialised() const { return glInitialised_ != 0; }

  // A toolkit hook run by InitEngine after the sprite engine's start-up
  // (the UI toolkit sits above the engine and registers itself here).
  using InitHook = void (*)();
  static void SetToolkitInitHook(InitHook hook);

 private:
  int32_t glInitialised_ = 0;
  float matrix_[16];
  int32_t word_ = 1;
  uint8_t outlineMode_ = 0;
  ZRGL::Camera* camera_ = nullptr;
  ZRGL::Texture* currentTexture_ = nullptr;
  QuadVertex vertices_[kMaxQuads * 4];
  int writePos_ = 0;
  uint16_t indices_[kMaxQuads * 6];
  int pendingQuads_ = 0;
  int32_t blendMode_ = 1;
  int32_t texEnvMode_ = 1;
  float* drawnBounds_ = nullptr;  // owned
};

// The display the game object made; null before.
extern GameDisplay* gGameDisplay;

// The shared 512x512 off-screen buffer that a display-list container draws
// its silhouette into once and then reuses as a glow outline.
class OutlineBuffer {
 public:
  static constexpr int kSize = 512;

  static OutlineBuffer* GetInstance();

  // Makes the render target on first use (answer 1 then, else 0), flushes
  // what the frame drew so far, binds the target and clears it; until End,
  // every drawn pixel that passes the alpha test becomes fully set.
  int Begin(int width);
  // Draws the silhouette into the target, takes the drawn bounds and the
  // offset from the draw position, and returns to the screen.
  void End();
  // -1 when the bounds plus twice the width exceed the buffer; otherwise
  // moves (x, y) so the outline fits and answers 1, or 0 when it already
  // fitted. Between Begin and End the bounds are those of what has been
  // drawn into the buffer so far (the caller asks before End); otherwise
  // the last pass's bounds.
  int CheckFits(int& x, int& y) const;
  void SetDrawPosition(int x, int y) {
    drawX_ = x;
    drawY_ = y;
  }
  // Draws the silhouette's bounds at (x, y) plus the offset in `argb`;
  // 0 without a render target.
  int DrawImage(int x, int y, uint32_t argb);
  // Drops what the pass has drawn so far and clears the target, for a
  // silhouette drawn again at a corrected position.
  void ClearPass();
  // Destroys the render target; in the middle of a pass (between Begin
  // and End) the pass's draws are dropped first.
  void Release();

  RenderTarget* Target() const { return target_; }
  bool Drawn() const { return drawn_; }
  void SetBounds(const float bounds[4]);
  const float* Bounds() const { return bounds_; }
  int Width() const { return width_; }
  // The outline width (Begin sets it).
  void SetWidth(int width) { width_ = width; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }

 private:
  RenderTarget* target_ = nullptr;
  bool drawn_ = false;
  float bounds_[4] = {0, 0, 0, 0};
  int width_ = 0;
  int drawX_ = 0, drawY_ = 0;
  int offsetX_ = 0, offsetY_ = 0;
  bool active_ = false;  // between Begin and End
};
