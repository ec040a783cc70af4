// What the toolkit needs from whatever draws it.
//
// Controls, fonts and animations never draw on their own: they call the
// active renderer, which adds its origin (the screen position of the
// control being drawn) to every primitive. The sprite-backed UI renderer
// is the active one in the game; tests install a recording one. With no
// renderer installed every draw is silently skipped, so headless logic
// (layout, measuring, hit tests) runs without a GL context.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/geometry.h"

namespace MYUI {

struct Glyph;
struct ImageRef;

// A recorded list of draws that a control replays every frame until it is
// invalidated. Its contents belong to the renderer that made it.
class DrawCache {
 public:
  virtual ~DrawCache() = default;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  virtual void SetOrigin(const Point& origin) = 0;
  virtual Point GetOrigin() const = 0;

  virtual std::unique_ptr<DrawCache> CreateCache() = 0;
  // Empties `cache` and records into it until EndCache.
  virtual void BeginCache(DrawCache* cache) = 0;
  virtual void EndCache() = 0;
  virtual void ReplayCache(DrawCache* cache) = 0;

  // Clip rectangles are in screen coordinates (no origin added).
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;

  virtual void DrawImage(const Rect& rect, uint32_t argb, const ImageRef& image, int32_t option) = 0;
  // Only the rectangle's top-left is used; the size is the glyph's.
  virtual void DrawGlyph(const Rect& rect, uint32_t argb, const Glyph& glyph) = 0;
  // A plain colour rectangle, kept in draw order with the images and glyphs
  // around it (a fill drawn after a picture covers it).
  virtual void FillRect(const Rect& rect, uint32_t argb) = 0;
};

// The active renderer; null when none is installed. Not owned.
IRenderer* GetActiveRenderer();
void SetActiveRenderer(IRenderer* renderer);

}  // namespace MYUI
