// A UI renderer that writes down what it is asked to draw, in screen
// coordinates (the origin already added), so tests can check placement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/font.h"
#include "ui/image_ref.h"
#include "ui/renderer_iface.h"

namespace lbtest {

// Makes itself the active renderer on construction and turns drawing into a list of Call entries
// in the order they arrive. SetOrigin leaves no entry but shifts the images, glyphs and fills that
// follow; clip rectangles are kept as passed. Tests read calls directly for the full order, or use
// Of to pick one kind.
class RecordingRenderer : public MYUI::IRenderer {
 public:
  struct Call {
    std::string kind;  // "glyph", "fill", "image", "push", "pop", "begin", "end", "replay"
    MYUI::Rect rect;
    uint32_t colour = 0;
    int32_t character = 0;  // glyphs
    // The cache of a "begin" or "replay" entry, kept to match the two by address. It is not owned
    // and may dangle once the cache is gone, so compare it and do not follow it.
    const void* cache = nullptr;
  };

  RecordingRenderer() { MYUI::SetActiveRenderer(this); }
  ~RecordingRenderer() override {
    // Steps down only if still active, so destroying an older recorder does not remove one
    // installed after it.
    if (MYUI::GetActiveRenderer() == this) MYUI::SetActiveRenderer(nullptr);
  }

  void SetOrigin(const MYUI::Point& p) override { origin = p; }
  MYUI::Point GetOrigin() const override { return origin; }
  std::unique_ptr<MYUI::DrawCache> CreateCache() override { return std::make_unique<MYUI::DrawCache>(); }
  void BeginCache(MYUI::DrawCache* c) override { calls.push_back({"begin", {}, 0, 0, c}); }
  void EndCache() override { calls.push_back({"end", {}, 0, 0, nullptr}); }
  void ReplayCache(MYUI::DrawCache* c) override { calls.push_back({"replay", {}, 0, 0, c}); }
  void PushClip(const MYUI::Rect& r) override { calls.push_back({"push", r, 0, 0, nullptr}); }
  void PopClip() override { calls.push_back({"pop", {}, 0, 0, nullptr}); }
  void DrawImage(const MYUI::Rect& r, uint32_t argb, const MYUI::ImageRef&, int32_t) override {
    // The origin is added at the time of the call: with origin (10,20) a rectangle at (5,5) is
    // recorded at (15,25), and moving the origin later does not change it.
    calls.push_back({"image", r.Offset(origin.x, origin.y), argb, 0, nullptr});
  }
  void DrawGlyph(const MYUI::Rect& r, uint32_t argb, const MYUI::Glyph& g) override {
    calls.push_back({"glyph", r.Offset(origin.x, origin.y), argb, g.character, nullptr});
  }
  void FillRect(const MYUI::Rect& r, uint32_t argb) override {
    calls.push_back({"fill", r.Offset(origin.x, origin.y), argb, 0, nullptr});
  }

  // Returns copies in drawing order; a kind that was not drawn gives an empty list.
  std::vector<Call> Of(const std::string& kind) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }

  MYUI::Point origin;
  std::vector<Call> calls;
};

}  // namespace lbtest
