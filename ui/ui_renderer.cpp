#include "ui/ui_renderer.h"

#include "engine/matrix_stack.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_instances.h"
#include "ui/font.h"
#include "ui/image_ref.h"

namespace MYUI {

std::unique_ptr<DrawCache> Renderer::CreateCache() { return std::make_unique<SpriteDrawCache>(); }

void Renderer::BeginCache(DrawCache* cache) {
  SpriteRenderer* sr = Sprites();
  auto* c = static_cast<SpriteDrawCache*>(cache);
  if (c) c->cache.Clear();
  if (sr) sr->SetCache(c ? &c->cache : nullptr);
}

void Renderer::EndCache() {
  if (SpriteRenderer* sr = Sprites()) sr->SetCache(nullptr);
}

void Renderer::ReplayCache(DrawCache* cache) {
  if (auto* c = static_cast<SpriteDrawCache*>(cache)) c->cache.Replay();
}

void Renderer::PushClip(const Rect& rect) {
  if (SpriteRenderer* sr = Sprites()) {
    ClipRect clip{rect.left, rect.top, rect.right, rect.bottom};
    sr->PushClip(&clip);
  }
}

void Renderer::PopClip() {
  if (SpriteRenderer* sr = Sprites()) sr->PopClip();
}

void Renderer::DrawImage(const Rect& rect, uint32_t argb, const ImageRef& image, int32_t option) {
  if (!image.frame || !Sprites()) return;
  const SpriteKFrameIns* frame = image.frame;
  const float fw = float(int16_t(frame->bounds.right - frame->bounds.left));
  const float fh = float(int16_t(frame->bounds.bottom - frame->bounds.top));
  if (fw == 0 || fh == 0) return;
  SpriteStackEntry entry;
  if (!entry.ok()) return;
  ZRGL::Transform t = ZRGL::Transform::Translation(float(rect.left + origin_.x), float(rect.top + origin_.y), 0);
  t.scale[0] = float(rect.Width()) / fw;
  t.scale[1] = float(rect.Height()) / fh;
  entry.top() = t;
  SpriteDrawOptions options;
  // Layouts give the border as insets from each edge; the nine-part draw
  // cuts at positions from the module's left and top.
  int32_t cuts[4];
  if (image.HasBorder()) {
    cuts[0] = image.border[0];
    cuts[1] = image.border[1];
    cuts[2] = int32_t(fw) - image.border[2];
    cuts[3] = int32_t(fh) - image.border[3];
    options.border = cuts;
  }
  frame->Render(&argb, uint32_t(option), 0, 0, nullptr, options);
}

void Renderer::DrawGlyph(const Rect& rect, uint32_t argb, const Glyph& glyph) {
  SpriteRenderer* sr = Sprites();
  if (!sr || !glyph.page) return;
  ZRGL::Texture* texture = glyph.page->GetTexture();
  if (!texture) return;
  SpriteModuleIns module(nullptr, 0, uint16_t(glyph.left), uint16_t(glyph.top), uint16_t(glyph.Width()),
                         uint16_t(glyph.Height()));
  ZRGL::Transform t = ZRGL::Transform::Translation(float(rect.left + origin_.x), float(rect.top + origin_.y), 0);
  // A glyph set for another size (the screen's own) fills the letter's box.
  if (rect.Width() > 0 && rect.Height() > 0 && glyph.Width() > 0 && glyph.Height() > 0) {
    t.scale[0] = float(rect.Width()) / float(glyph.Width());
    t.scale[1] = float(rect.Height()) / float(glyph.Height());
  }
  sr->DrawModule(&module, &t, &argb, MakeDrawFlags(0, 0, 0), texture, SpriteDrawOptions{});
}

void Renderer::FillRect(const Rect& rect, uint32_t argb) {
  SpriteRenderer* sr = Sprites();
  if (!sr) return;
  const Rect r = rect.Offset(origin_.x, origin_.y);
  const float p0[2] = {float(r.left), float(r.top)}, p1[2] = {float(r.right), float(r.bottom)};
  // In submission order: a fill laid over a picture (a caret, an
  // underline) must stay over it, which the engine's opaque colour pass,
  // drawn before every textured quad, would not keep.
  sr->DrawOrderedQuad(p0, p1, &ZRGL::Transform::Identity(), &argb);
}

}  // namespace MYUI
