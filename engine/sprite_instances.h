// The pieces a loaded sprite container and an XML animation are made of:
// modules (image pieces of a texture page), placed module references, key
// frames (placed modules plus hit rectangles) and animation layers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

class TiXmlElement;
class SpriteContainer;
class SpriteKFrameRef;
struct SpriteVertex;

namespace ZRGL {
struct Transform;
class MatrixStack;
}

// One matrix-stack entry held for a scope. A push refused on a full stack
// is still paired with its pop (the stack skips that pop), and ok() tells
// the holder to draw or test nothing, so the owner's entry is never
// changed.
class SpriteStackEntry {
 public:
  SpriteStackEntry();
  ~SpriteStackEntry();
  SpriteStackEntry(const SpriteStackEntry&) = delete;
  SpriteStackEntry& operator=(const SpriteStackEntry&) = delete;
  bool ok() const { return ok_; }
  // The pushed entry; only valid when ok().
  ZRGL::Transform& top();

 private:
  bool ok_;
};

// Owners end engine objects with Release.
struct SpriteReleaser {
  void operator()(ZRGL::ObjectRef* obj) const { ZRGL::Release(obj); }
};
template <class T>
using SpriteOwned = std::unique_ptr<T, SpriteReleaser>;

// Left, top, right, bottom; read as signed 16-bit values.
struct SpriteRect {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SpriteRect&) const = default;
};

// The module draw options handed unchanged to every module of a key frame's
// main pass (corner points, submission mode, nine-part border, strip, mesh).
struct SpriteDrawOptions {
  const float* corners = nullptr;  // 4 x (x, y, z): top left, top right, bottom left, bottom right
  int mode = 0;
  uint8_t subdivide = 0;
  int listSelector = 0;
  const int32_t* border = nullptr;  // left, top, right, bottom cuts; null for none
  const float* stripPoints = nullptr;
  int stripCount = 0;
  const SpriteVertex* meshVertices = nullptr;
  int meshCount = 0;
  int fadeVariant = 0;
};

class SpriteModuleIns : public ZRGL::ObjectNEK {
 public:
  SpriteModuleIns(SpriteContainer* container, uint8_t texture, uint16_t x, uint16_t y,
                  uint16_t width, uint16_t height);

  // Draws the module at the matrix stack's combined transform.
  void Render(const uint32_t* colour, uint32_t drawFlags, const SpriteDrawOptions& options) const;

  SpriteContainer* container;
  uint8_t textureIndex;
  uint16_t x, y, width, height;
};

// Common base of placed references. Which fields a kind uses is said with
// it: module references use flags, angle and translation; key-frame
// references use all.
class SpriteRenderRef : public ZRGL::Base {
 public:
  SpriteRenderRef() = default;
  SpriteRenderRef(uint8_t flags, int x, int y);

  // Reads "Flags", "Pivot", "Angle", "Scale", "Trans", "Alpha" and "Color";
  // a missing child keeps its field.
  virtual void ReadXml(const TiXmlElement* element);

  uint8_t flags = 0;  // bit 0 mirrors horizontally, bit 1 vertically
  float angle = 0;    // degrees
  float pivot[2] = {0, 0};
  float scale[2] = {1, 1};
  float trans[2] = {0, 0};
  float alpha = 1.0f;
  uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
};

class SpriteModuleRef : public SpriteRenderRef {
 public:
  SpriteModuleRef(SpriteContainer* container, uint16_t module, uint8_t flags, int x, int y);

  // Draws the referenced module placed by this reference; a module index
  // without a module draws nothing.
  void Render(const uint32_t* colour, uint32_t drawFlags, const SpriteDrawOptions& options) const;
  // The transform this reference composes for a module of the given size.
  ZRGL::Transform Placement(uint16_t width, uint16_t height) const;

  SpriteContainer* container;
  uint16_t moduleIndex;
};

class SpriteKFrameIns : public ZRGL::ObjectNEK {
 public:
  explicit SpriteKFrameIns(SpriteContainer* container);

  // Draws the key frame at the matrix stack: with `outline` set, first the
  // eight outline passes `outlineWidth` local units around it in
  // `outlineColour`, then the modules with `colour` and `options`.
  void Render(const uint32_t* colour, uint32_t drawFlags, uint8_t outline, uint32_t outlineWidth,
              const uint32_t* outlineColour, const SpriteDrawOptions& options = {}) const;
  // 1 when (x, y), taken back through the stack's translation and scale,
  // lies in a hit rectangle (left and top inclusive, right and bottom not).
  int HitTest(int x, int y) const;

  SpriteContainer* container;
  SpriteRect bounds;
  std::vector<SpriteModuleRef> moduleRefs;  // drawn first to last
  std::vector<SpriteRect> hitRects;
};

class SpriteFLayerIns : public ZRGL::ObjectNEK {
 public:
  SpriteFLayerIns();
  ~SpriteFLayerIns() override;

  // One key per child element, in document order; element names are not
  // checked.
  void ReadXml(const TiXmlElement* element);

  std::vector<std::unique_ptr<SpriteKFrameRef>> keys;
};

// The element names of the XML animation files.
namespace SpriteXmlKey {
constexpr const char* kAnimList = "AnimList";
constexpr const char* kName = "Name";
constexpr const char* kAnim = "Anim";
constexpr const char* kLoop = "Loop";
constexpr const char* kLoopStartTime = "LoopStartTime";
constexpr const char* kSprite = "Sprite";
constexpr const char* kLayerList = "LayerList";
constexpr const char* kLayer = "Layer";
constexpr const char* kIndex = "Index";
constexpr const char* kKey = "Key";
constexpr const char* kSpriteFrame = "SpriteFrame";
constexpr const char* kTime = "Time";
constexpr const char* kSmooth = "Smooth";
constexpr const char* kFlags = "Flags";
constexpr const char* kPivot = "Pivot";
constexpr const char* kAngle = "Angle";
constexpr const char* kScale = "Scale";
constexpr const char* kTrans = "Trans";
constexpr const char* kAlpha = "Alpha";
constexpr const char* kColor = "Color";
constexpr const char* kSound = "Sound";
constexpr const char* kEvent = "Event";
}  // namespace SpriteXmlKey
