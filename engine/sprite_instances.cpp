/*
 * Draws key frames by nesting transforms on the shared matrix stack. A key frame goes through its
 * module references; each pushes an entry, fills it with its placement and lets the module hand
 * the combined transform to the renderer. Entries are popped at the end of their scope, so the
 * caller finds the stack as it was. HitTest uses the same stack the other way, bringing a point
 * back into the key frame's own units.
 */
#include "engine/sprite_instances.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/key_frame_ref.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_container.h"
#include "engine/sprite_renderer.h"
#include "platform/xml_file.h"

namespace {

// Texture mode 2 (byte 1): the colour alone, shaped by the texture's alpha.
constexpr uint32_t kColourFillMode = 2u << 8;

// A half turn about the vertical axis: x and z change sign.
ZRGL::Transform HalfTurnY() {
  // The mirror sits in the rotation part, so the scale, which the renderer uses for its clipping
  // sums, is not touched.
  ZRGL::Transform t;
  t.rot[0] = -1;
  t.rot[8] = -1;
  return t;
}

// A half turn about the horizontal axis: y and z change sign.
ZRGL::Transform HalfTurnX() {
  ZRGL::Transform t;
  t.rot[4] = -1;
  t.rot[8] = -1;
  return t;
}

}  // namespace

SpriteStackEntry::SpriteStackEntry() : ok_(ZRGL::GetMatrixStack().Push()) {}
SpriteStackEntry::~SpriteStackEntry() { ZRGL::GetMatrixStack().Pop(); }
ZRGL::Transform& SpriteStackEntry::top() { return *ZRGL::GetMatrixStack().Top(); }

SpriteModuleIns::SpriteModuleIns(SpriteContainer* c, uint8_t texture, uint16_t x_, uint16_t y_,
                                 uint16_t w, uint16_t h)
    : container(c), textureIndex(texture), x(x_), y(y_), width(w), height(h) {}

SpriteRenderRef::SpriteRenderRef(uint8_t f, int x, int y) : flags(f) {
  trans[0] = float(x);
  trans[1] = float(y);
}

void SpriteRenderRef::ReadXml(const TiXmlElement* e) {
  using namespace SpriteXmlKey;
  lb::ReadXmlByte(e, kFlags, flags);
  lb::ReadXmlVector2(e, kPivot, pivot[0], pivot[1]);
  lb::ReadXmlFloat(e, kAngle, angle);
  lb::ReadXmlVector2(e, kScale, scale[0], scale[1]);
  lb::ReadXmlVector2(e, kTrans, trans[0], trans[1]);
  lb::ReadXmlFloat(e, kAlpha, alpha);
  lb::ReadXmlUInt(e, kColor, colour);
}

SpriteModuleRef::SpriteModuleRef(SpriteContainer* c, uint16_t module, uint8_t f, int x, int y)
    : SpriteRenderRef(f, x, y), container(c), moduleIndex(module) {}

ZRGL::Transform SpriteModuleRef::Placement(uint16_t width, uint16_t height) const {
  // Built outermost first: each Compose adds a step that acts on the point
  // before the ones already there.
  ZRGL::Transform t = ZRGL::Transform::Translation(trans[0], trans[1], 0);
  // The angle is in degrees and acts after the mirrors below, about the module's origin, before
  // the reference's translation.
  if (angle != 0) t.Compose(ZRGL::Transform::RotationX(angle * float(M_PI) / 180.0f));
  if (flags & 2) {
    t.Compose(ZRGL::Transform::Translation(0, float(height), 0));
    t.Compose(HalfTurnX());
  }
  // The half turn alone would put the picture at -width to 0; the translation brings it back into
  // its own box. With width 40, x = 10 turns to -10 and ends at 30.
  if (flags & 1) {
    t.Compose(ZRGL::Transform::Translation(float(width), 0, 0));
    t.Compose(HalfTurnY());
  }
  return t;
}

void SpriteModuleRef::Render(const uint32_t* colour_, uint32_t drawFlags,
                             const SpriteDrawOptions& options) const {
  const SpriteModuleIns* module = container ? container->GetModule(moduleIndex) : nullptr;
  if (!module) return;
  // Held until the module is drawn. On a full stack nothing is written, since top() would then be
  // another owner's entry.
  SpriteStackEntry entry;
  if (!entry.ok()) return;
  entry.top() = Placement(module->width, module->height);
  module->Render(colour_, drawFlags, options);
}

SpriteKFrameIns::SpriteKFrameIns(SpriteContainer* c) : container(c) {}

void SpriteKFrameIns::Render(const uint32_t* colour, uint32_t drawFlags, uint8_t outline,
                             uint32_t outlineWidth, const uint32_t* outlineColour,
                             const SpriteDrawOptions& options) const {
  // The outline goes first so that the main pass covers its inner part. Its own scope ends before
  // that pass, which is therefore drawn without an offset.
  if (outline) {
    SpriteStackEntry entry;
    if (entry.ok()) {
      const float w = float(outlineWidth);
      const float offsets[8][2] = {{-w, -w}, {0, -w}, {w, -w}, {-w, 0},
                                   {w, 0},   {-w, w}, {0, w},  {w, w}};
      // Replaces the mode byte and keeps the other bits: 0x0104 becomes 0x0204.
      const uint32_t fillFlags = (drawFlags & ~0xFF00u) | kColourFillMode;
      for (const auto& o : offsets) {
        // The entry is overwritten in each pass and not composed, so the offsets do not add up.
        entry.top() = ZRGL::Transform::Translation(o[0], o[1], 0);
        for (const SpriteModuleRef& ref : moduleRefs) ref.Render(outlineColour, fillFlags, {});
      }
    }
  }
  for (const SpriteModuleRef& ref : moduleRefs) ref.Render(colour, drawFlags, options);
}

int SpriteKFrameIns::HitTest(int x, int y) const {
  const ZRGL::Transform t = ZRGL::GetMatrixStack().Combined();
  if (t.scale[0] == 0 || t.scale[1] == 0) return 0;
  const float fx = (float(x) - t.trans[0]) / t.scale[0];
  const float fy = (float(y) - t.trans[1]) / t.scale[1];
  // Converting a float outside the range of int is undefined, so huge and non-finite values are
  // refused first.
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f) return 0;
  // With translation 100 and scale 2, x = 151 gives 25.5 and then 25. Values between -1 and 0 also
  // become 0.
  const int lx = int(fx), ly = int(fy);  // cut towards zero
  for (const SpriteRect& r : hitRects)
    if (r.left <= lx && lx < r.right && r.top <= ly && ly < r.bottom) return 1;
  return 0;
}

SpriteFLayerIns::SpriteFLayerIns() = default;
// Defined here because the header just declares SpriteKFrameRef, and destroying the keys needs the
// complete type.
SpriteFLayerIns::~SpriteFLayerIns() = default;

void SpriteFLayerIns::ReadXml(const TiXmlElement* element) {
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    auto key = std::make_unique<SpriteKFrameRef>();
    key->ReadXml(child);
    // Keys are appended, so a second call adds to those of the first.
    keys.push_back(std::move(key));
  }
}

void SpriteModuleIns::Render(const uint32_t* colour, uint32_t drawFlags,
                             const SpriteDrawOptions& options) const {
  SpriteRenderer* renderer = SpriteRenderer::GetInstance();
  if (!renderer) return;
  const ZRGL::Transform t = ZRGL::GetMatrixStack().Combined();
  renderer->DrawContainerModule(this, &t, colour, drawFlags, options);
}
