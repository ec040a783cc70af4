// The toolkit's renderer in the game: a thin layer over the engine's
// sprite renderer. It keeps the origin (screen position of the control
// being drawn), records controls' draw caches, clips, and draws images,
// glyphs of the font pages and plain colour rectangles.
#pragma once

#include <memory>

#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "ui/renderer_iface.h"

namespace MYUI {

// A control's recorded draws: a sprite renderer cache.
class SpriteDrawCache : public DrawCache {
 public:
  SpriteRendererCache cache;
};

class Renderer : public IRenderer, public ZRGL::ObjectRef, public ZRGL::Singleton<Renderer> {
 public:
  using ZRGL::Singleton<Renderer>::GetInstance;

  // Makes this the active renderer of the toolkit.
  void Activate() { SetActiveRenderer(this); }

  void SetOrigin(const Point& origin) override { origin_ = origin; }
  Point GetOrigin() const override { return origin_; }

  std::unique_ptr<DrawCache> CreateCache() override;
  void BeginCache(DrawCache* cache) override;
  void EndCache() override;
  void ReplayCache(DrawCache* cache) override;

  void PushClip(const Rect& rect) override;
  void PopClip() override;

  // The key frame scaled into the rectangle (moved by the origin); the
  // image's insets keep the frame's edges unstretched.
  void DrawImage(const Rect& rect, uint32_t argb, const ImageRef& image, int32_t option) override;
  void DrawGlyph(const Rect& rect, uint32_t argb, const Glyph& glyph) override;
  void FillRect(const Rect& rect, uint32_t argb) override;

 private:
  friend class ZRGL::Singleton<Renderer>;
  Renderer() = default;
  // The sprite renderer singleton; null before the sprite engine starts,
  // and then every draw is skipped.
  static SpriteRenderer* Sprites() { return SpriteRenderer::GetInstance(); }

  Point origin_;
};

}  // namespace MYUI
