/*
 * Drives the screen through fixed-function OpenGL ES: start-up state and projection, the
 * clear-to-present frame bracket, a small batch of coloured quads, and an off-screen silhouette
 * pass. Quads gather in one vertex array until the texture changes, the array fills or FlushQuads
 * is called, and they need the client state that BeginBatch sets. For an outline, ContainerOutline
 * opens a pass on OutlineBuffer, has the container render itself there, moves it if it overhangs,
 * thickens it and closes the pass. Later frames draw the stored image through the same quad batch.
 */
#include "engine/game_display.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/flash_display.h"
#include "engine/render_property.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_renderer.h"
#include "platform/glview.h"

GameDisplay* gGameDisplay = nullptr;

namespace {
// Read only when InitEngine runs, so it has to be set before InitGL; null is skipped.
GameDisplay::InitHook gToolkitInit = nullptr;

// The display list's glow outlines. A container's silhouette is drawn into
// the one outline buffer at a fixed spot, then eight more times around it
// for the width; the buffer's image is then drawn behind the container every
// frame until another container takes the buffer or it is released.
class ContainerOutline : public Flash::OutlineDrawer {
 public:
  // Starting 128 pixels in leaves room for parts left of or above the container's origin, and for
  // the width, before CheckFits has to move anything.
  static constexpr int kDrawPosition = 128;

  bool Redraw(Flash::DisplayObjectContainer* obj, int width) override {
    // Cleared before anything else, so a redraw that fails leaves DrawImage answering false
    // instead of showing another container's overwritten image.
    owner_ = nullptr;
    // A container inside an outlined one asks while the pass runs: the
    // buffer is taken, so that outline is not drawn.
    if (!gGameDisplay || busy_) return false;
    busy_ = true;
    OutlineBuffer* buffer = OutlineBuffer::GetInstance();
    buffer->Begin(width);
    int x = kDrawPosition, y = kDrawPosition;
    const bool fits = DrawOutline(obj, width, x, y);
    // DrawOutline may have moved x and y. End subtracts this position from the drawn bounds, so it
    // must be set first.
    buffer->SetDrawPosition(x, y);
    buffer->End();
    busy_ = false;
    if (fits) owner_ = obj;
    return fits;
  }

  bool DrawImage(Flash::DisplayObjectContainer* obj) override {
    if (obj != owner_) return false;
    // What the frame drew before stays below the outline.
    SpriteRendererStep::GetInstance()->Flush();
    // The current global position is passed, so the outline follows a container that moves without
    // being redrawn.
    return OutlineBuffer::GetInstance()->DrawImage(obj->globalX, obj->globalY, obj->outlineColour) == 1;
  }

  void ReleaseTarget() override {
    owner_ = nullptr;
    OutlineBuffer::GetInstance()->Release();
  }

 private:
  // The object's own drawing (pass 0) with its global position at (x, y).
  static void RenderAt(Flash::DisplayObjectContainer* obj, int x, int y) {
    obj->localX = x;
    obj->localY = y;
    // With a parent position of zero the local position becomes the global one, which puts the
    // object in buffer coordinates. The object stays displaced until DrawOutline restores it.
    obj->UpdateGlobalPositions(0, 0);
    obj->RenderPass(0);
  }

  // Renders the container once as a trial, measures it, renders it again if it had to move, then
  // adds the shifted copies. x and y return the final position; the answer is false when the
  // outline is too large for the buffer.
  bool DrawOutline(Flash::DisplayObjectContainer* obj, int width, int& x, int& y) {
    GameDisplay* display = gGameDisplay;
    OutlineBuffer* buffer = OutlineBuffer::GetInstance();
    display->BeginBatch();
    const int savedX = obj->localX, savedY = obj->localY;
    // Global minus local gives the parent's position: local x 30 and global x 130 mean a parent at
    // 100. It is needed to put the global positions back at the end.
    const int parentX = obj->globalX - savedX, parentY = obj->globalY - savedY;
    obj->outlineReady = 0;  // its old image must not draw into the buffer
    // Switching the mode on also drops the previous outline's bounds, which End could otherwise
    // take for this pass's.
    display->SetOutlineMode(1);
    RenderAt(obj, x, y);
    // Measured from the trial draw alone: CheckFits adds the width itself, so the shifted copies
    // need not exist yet.
    const int fit = buffer->CheckFits(x, y);
    if (fit < 0) {
      buffer->Release();
    } else {
      if (fit == 1) {
        // Without this the trial draw would remain, and the silhouette would show twice, apart by
        // the correction.
        buffer->ClearPass();
        RenderAt(obj, x, y);
      }
      if (width != 0) {
        // Four sides and four corners: a width of 3 grows the shape by 3 pixels on each side,
        // which is the 2 * width that CheckFits reserves.
        const int offsets[8][2] = {{0, width},      {0, -width},    {-width, 0}, {-width, width},
                                   {-width, -width}, {width, 0},    {width, width}, {width, -width}};
        for (const auto& o : offsets) RenderAt(obj, x + o[0], y + o[1]);
      }
    }
    display->SetOutlineMode(0);
    obj->localX = savedX;
    obj->localY = savedY;
    obj->UpdateGlobalPositions(parentX, parentY);
    // Has to come before EndBatch, which switches off the vertex arrays this draw reads.
    display->FlushQuads();
    display->EndBatch();
    return fit >= 0;
  }

  Flash::DisplayObjectContainer* owner_ = nullptr;  // whose image the buffer holds
  bool busy_ = false;
};
}  // namespace

void GameDisplay::SetToolkitInitHook(InitHook hook) { gToolkitInit = hook; }

GameDisplay::GameDisplay() {
  std::memset(matrix_, 0, sizeof matrix_);
  matrix_[0] = matrix_[5] = matrix_[10] = matrix_[15] = 1.0f;
  std::memset(vertices_, 0, sizeof vertices_);
  // The index pattern is the same for each flush, so it is built once. Quad 2 starts at vertex 8
  // and gets 8, 9, 10, 10, 9, 11; the last quad ends at vertex 1023, well inside 16 bits.
  for (int q = 0; q < kMaxQuads; ++q) {
    // Corners are written top left, top right, bottom left, bottom right.
    const uint16_t b = static_cast<uint16_t>(q * 4);
    const uint16_t tri[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                             static_cast<uint16_t>(b + 3)};
    std::memcpy(&indices_[q * 6], tri, sizeof tri);
  }
}

int GameDisplay::InitGL() {
  glShadeModel(GL_SMOOTH);
  glClearDepthf(1.0f);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  lb::ApplyGameViewport();
  glDisable(GL_CULL_FACE);
  glInitialised_ = 1;

  // Must run before the projection is written below, because camera_ is chosen in there.
  InitEngine();
  // Static because the display list is given its address and calls it in later frames.
  static ContainerOutline outlines;
  Flash::SetOutlineDrawer(&outlines);

  // Orthographic over the design space: origin top left, y downwards,
  // near 0, far 1000.
  float* p = camera_->projection;
  // The translation sits in elements 12 to 14, as GL lays out matrices. x 0 maps to -1 and 960 to
  // 2 - 1 = 1; y 0 maps to 1 and 640 to -2 + 1 = -1; z 0 maps to -1 and -1000 to 1.
  std::memset(p, 0, 16 * sizeof(float));
  p[0] = 2.0f / kDesignWidth;
  p[5] = -2.0f / kDesignHeight;
  p[10] = -0.002f;
  p[12] = -1.0f;
  p[13] = 1.0f;
  p[14] = -1.0f;
  p[15] = 1.0f;
  return 1;
}

void GameDisplay::InitEngine() {
  ZRGL::Renderer* renderer = ZRGL::Renderer::GetInstance();
  SpriteEngineInit();
  if (gToolkitInit) gToolkitInit();
  // Chosen last, so a camera the renderer has by the end of start-up wins over the default one.
  camera_ = renderer->GetCamera() ? renderer->GetCamera() : ZRGL::GetDefaultCamera();
}

void GameDisplay::BeginFrame() {
  ZRGL::Renderer* renderer = ZRGL::Renderer::GetInstance();
  renderer->Clear(ZRGL::kClearColor | ZRGL::kClearDepth, 0xFF000000u, 1.0f, 0);
  if (camera_)
    camera_->ApplyProjection();
  else
    renderer->BeginFrame();
}

void GameDisplay::EndFrame() {
  // Sprites still staged have to reach GL before the frame ends, or they would be missing from the
  // presented picture.
  SpriteRendererStep::GetInstance()->Flush();
  ZRGL::Renderer* renderer = ZRGL::Renderer::GetInstance();
  renderer->EndFrame();
  renderer->Present();
  lb::NoteFrameDrawn();
}

void GameDisplay::BeginBatch(int width) {
  (void)width;
  glEnable(GL_TEXTURE_2D);
  glAlphaFunc(GL_GREATER, 0.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The texture environment is applied only here, so SetTexEnvMode takes effect at the next
  // BeginBatch, while the blend mode is read at each flush.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texEnvMode_ == 2 ? GL_ADD : GL_MODULATE);
  // The batch draws from client memory over whatever the sprite batcher
  // left bound, flat in the design space and untested against depth.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  if (camera_)
    glLoadMatrixf(camera_->view);
  else
    glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

// Only the client arrays are switched off. The blend function, texture environment and disabled
// depth test stay as they are for whatever draws next.
void GameDisplay::EndBatch() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}

void GameDisplay::FlushQuads() {
  if (pendingQuads_ == 0) return;
  const GLsizei stride = sizeof(QuadVertex);
  // A null texture means plain coloured quads. Texturing is switched off for this draw and back on
  // after it, so the next flush in the batch finds what BeginBatch set.
  if (currentTexture_) {
    glBindTexture(GL_TEXTURE_2D, ZRGL::GLNameOf(currentTexture_));
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices_[0].u);
  } else {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (blendMode_ == 0) {
    glDisable(GL_BLEND);
  } else if (blendMode_ == 2) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glVertexPointer(2, GL_FLOAT, stride, &vertices_[0].x);
  glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices_[0].color);
  // Three quads draw 18 indices. When draws are skipped only the GL call is left out; the queue is
  // still emptied below, so it cannot overrun.
  if (!lb::DrawsSkipped()) glDrawElements(GL_TRIANGLES, 6 * pendingQuads_, GL_UNSIGNED_SHORT, indices_);
  if (!currentTexture_) {
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  writePos_ = 0;
  pendingQuads_ = 0;
}

void GameDisplay::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, uint32_t argb, ZRGL::Texture* texture) {
  // A flush draws the whole queue with currentTexture_, so it must happen before the new texture
  // is stored.
  if (pendingQuads_ > 0 && texture != currentTexture_) FlushQuads();
  if (pendingQuads_ >= kMaxQuads) FlushQuads();
  currentTexture_ = texture;
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    QuadVertex& v = vertices_[writePos_++];
    v.x = xs[i];
    v.y = ys[i];
    v.u = us[i];
    v.v = vs[i];
    // 0x80FF4020 is split into red 0xFF, green 0x40, blue 0x20 and alpha 0x80, the order
    // glColorPointer reads.
    v.color[0] = static_cast<uint8_t>(argb >> 16);
    v.color[1] = static_cast<uint8_t>(argb >> 8);
    v.color[2] = static_cast<uint8_t>(argb);
    v.color[3] = static_cast<uint8_t>(argb >> 24);
  }
  ++pendingQuads_;
}

// Switching off keeps the bounds, because OutlineBuffer::End reads them after DrawOutline has left
// the mode.
void GameDisplay::SetOutlineMode(int on) {
  if (on && !outlineMode_) {
    delete[] drawnBounds_;
    drawnBounds_ = nullptr;
  }
  outlineMode_ = static_cast<uint8_t>(on);
}

void GameDisplay::SetDrawnBounds(const float bounds[4]) {
  if (!drawnBounds_) drawnBounds_ = new float[4];
  std::memcpy(drawnBounds_, bounds, 4 * sizeof(float));
}

// ---------------------------------------------------------------------------
// OutlineBuffer

OutlineBuffer* OutlineBuffer::GetInstance() {
  static OutlineBuffer* instance = new OutlineBuffer();
  return instance;
}

int OutlineBuffer::Begin(int width) {
  int created = 0;
  if (!target_) {
    target_ = new RenderTarget("BUF_OUTLINE", kSize, kSize, 4, false, false);
    created = 1;
  }
  width_ = width;
  // What the frame drew so far belongs to the screen, not to the buffer.
  SpriteRendererStep* step = SpriteRendererStep::GetInstance();
  step->Flush();
  target_->Begin();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_COLOR_LOGIC_OP);
  // GL_SET ignores the incoming colour and writes ones, so surviving pixels become opaque white
  // and DrawImage can tint them. The alpha test keeps a sprite's transparent texels from being set
  // too.
  glLogicOp(GL_SET);
  glAlphaFunc(GL_GREATER, 0.0f);
  glEnable(GL_ALPHA_TEST);
  step->SetAlphaTest(true);
  active_ = true;
  return created;
}

void OutlineBuffer::End() {
  active_ = false;
  SpriteRendererStep* step = SpriteRendererStep::GetInstance();
  float b[4];
  if (step->StagedBounds(b)) {
    if (gGameDisplay) gGameDisplay->SetDrawnBounds(b);
    SetBounds(b);
  }
  // The staged sprites are drawn here, while target, logic op and alpha test still apply; later
  // they would land on the screen in their own colours.
  step->Flush();
  step->SetAlphaTest(false);
  if (gGameDisplay && gGameDisplay->DrawnBounds()) SetBounds(gGameDisplay->DrawnBounds());
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_COLOR_LOGIC_OP);
  // Drawn at 128 with a left bound of 120, the offset is -8, so a container at global x 300 gets
  // its image at 292.
  offsetX_ = static_cast<int>(bounds_[0]) - drawX_;
  offsetY_ = static_cast<int>(bounds_[1]) - drawY_;
  if (target_) target_->End();
}

void OutlineBuffer::SetBounds(const float bounds[4]) { std::memcpy(bounds_, bounds, sizeof bounds_); }

int OutlineBuffer::CheckFits(int& x, int& y) const {
  const float w = static_cast<float>(width_);
  float drawn[4];
  const float* bounds = bounds_;
  if (active_ && SpriteRendererStep::GetInstance()->StagedBounds(drawn)) bounds = drawn;
  const float l = bounds[0], t = bounds[1], r = bounds[2], b = bounds[3];
  // With a width of 4, a shape 504 wide just fits (8 + 504 = 512) and one 505 wide does not; x and
  // y are then left unchanged.
  if (2 * w + (r - l) > kSize || 2 * w + (b - t) > kSize) return -1;
  int answer = 0;
  // As the total fits, at most one side per axis can overhang. A left edge at 3 with width 8 gives
  // -5, so x grows by 5; a right edge at 510 reaches 518, so x shrinks by 6.
  if (l - w < 0) {
    x -= static_cast<int>(l - w);
    answer = 1;
  } else if (r + w > kSize) {
    x -= static_cast<int>(r + w - kSize);
    answer = 1;
  }
  if (t - w < 0) {
    y -= static_cast<int>(t - w);
    answer = 1;
  } else if (b + w > kSize) {
    y -= static_cast<int>(b + w - kSize);
    answer = 1;
  }
  return answer;
}

int OutlineBuffer::DrawImage(int x, int y, uint32_t argb) {
  if (!target_) return 0;
  GameDisplay* display = gGameDisplay;
  if (!display) return 0;
  // Quads already queued are drawn before BeginBatch changes the state under them.
  display->FlushQuads();
  display->BeginBatch();
  // BeginBatch may have chosen GL_ADD, but tinting needs the white silhouette multiplied by
  // `argb`.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The buffer holds the design space's top rows bottom-up (GL order).
  const float l = bounds_[0], t = bounds_[1], r = bounds_[2], b = bounds_[3];
  const float x0 = static_cast<float>(x + offsetX_), y0 = static_cast<float>(y + offsetY_);
  const float size = static_cast<float>(kSize);
  // Rows are flipped in v: a top bound of 100 reads from (512 - 100) / 512, about 0.805.
  display->AddQuad(x0, y0, x0 + (r - l), y0 + (b - t), l / size, (size - t) / size, r / size,
                   (size - b) / size, argb, target_);
  display->FlushQuads();
  display->EndBatch();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  drawn_ = true;
  return 1;
}

void OutlineBuffer::ClearPass() {
  if (!active_) return;
  // Both the staged sprites and the pixels already in the target have to go; clearing alone would
  // let the staged ones appear at the next flush.
  SpriteRendererStep::GetInstance()->Reset();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void OutlineBuffer::Release() {
  if (active_) {
    // An outline that does not fit is given up in the middle of its pass:
    // its draws are dropped and drawing returns to the screen before the
    // target goes away.
    active_ = false;
    SpriteRendererStep* step = SpriteRendererStep::GetInstance();
    step->Reset();
    step->SetAlphaTest(false);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    if (target_) target_->End();
  }
  ZRGL::Release(target_);
  target_ = nullptr;
  drawn_ = false;
}
