// The sprite renderer: every picture that is not a glyph goes through it.
//
// It turns a module (a texel rectangle of a texture) placed by a transform
// into SpriteVertex triangles, clips them against a stack of clip
// rectangles and hands them to the frame batcher -- or records them into a
// cache that a control replays every frame while it does not change.
//
// Corners are placed by ZRGL::Transform::Apply.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/matrix_stack.h"
#include "engine/object.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_instances.h"

namespace ZRGL {
class Texture;
}

// A clip rectangle in design-space pixels; both edges are inside.
struct ClipRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ClipRect&) const = default;
};

// Records of draws that a control replays every frame.
class SpriteRendererCache : public ZRGL::Base {
 public:
  enum Kind : uint32_t { kColorQuad = 2, kQuad = 3 };
  struct Record {
    uint32_t kind;
    uint32_t drawFlags;
    ZRGL::Texture* texture;
    SpriteVertex vertices[6];
  };

  ~SpriteRendererCache() override;
  // Keeps the first six of `count` vertices.
  void Record(uint32_t kind, const SpriteVertex* vertices, int count, ZRGL::Texture* texture,
              uint32_t drawFlags);
  // Hands every record, in order, to the batcher; the records stay.
  void Replay(SpriteRendererStep* step = nullptr) const;
  // Forgets the records and keeps their room.
  void Clear();
  const std::vector<struct Record>& Records() const { return records_; }

 private:
  std::vector<struct Record> records_;
};

class SpriteRenderer : public ZRGL::ObjectRef {
 public:
  static constexpr int kClipCapacity = 20;

  // The singleton, made by the sprite engine's start-up; null before.
  static SpriteRenderer* CreateInstance();
  static SpriteRenderer* GetInstance();

  // A renderer of its own, drawing into `step` (the batcher singleton when
  // null); tools and tests use one beside the singleton.
  explicit SpriteRenderer(SpriteRendererStep* step = nullptr);
  ~SpriteRenderer() override;

  // A push on a full stack (20) and a pop of an empty one are ignored.
  void PushClip(const ClipRect* rect);
  void PopClip();
  int ClipDepth() const { return top_ + 1; }
  // The intersection of the stacked rectangles within the design space;
  // (0, 0, 0, 0) when two of them do not overlap.
  ClipRect* GetClipRect(ClipRect* out) const;

  // Following draws are recorded into `cache` (null: handed to the batcher).
  void SetCache(SpriteRendererCache* cache) { cache_ = cache; }
  SpriteRendererCache* GetCache() const { return cache_; }

  // A solid rectangle p0 (top left) to p1 (bottom right) in the
  // transform's local space; opaque colours go to the colour pass.
  void DrawClippedQuad(const float p0[2], const float p1[2], const ZRGL::Transform* transform,
                       const uint32_t* colour);
  // The same rectangle always into the main batches, so it keeps its place
  // in submission order among the textured draws, opaque or not (the
  // toolkit's fills are laid over pictures).
  void DrawOrderedQuad(const float p0[2], const float p1[2], const ZRGL::Transform* transform,
                       const uint32_t* colour);
  // A solid free quad (corners top left, top right, bottom left, bottom
  // right, in design space), kept in submission order like the above.
  void DrawSolidFreeQuad(const float corners[4][2], const uint32_t* colour);

  // The module cut from its container's texture; nothing when the
  // container has no texture at the module's index.
  void DrawContainerModule(const SpriteModuleIns* module, const ZRGL::Transform* transform,
                           const uint32_t* colour, uint32_t drawFlags,
                           const SpriteDrawOptions& options);
  // One module of `texture`: nine-part when a border is given, else a strip,
  // else a mesh, else the module quad submitted by options.mode (0 plain,
  // 1 corner quad, 2 back list, 3 depth-tested quad).
  void DrawModule(const SpriteModuleIns* module, const ZRGL::Transform* transform,
                  const uint32_t* colour, uint32_t drawFlags, ZRGL::Texture* texture,
                  const SpriteDrawOptions& options);

  // The six vertices of `module` of `texture` drawn into the free quad
  // `corners` (top left, top right, bottom left, bottom right, design
  // space, depth 0) in `argb`: what DrawModule hands the corner list for a
  // sprite of scale 1 with a corner quad, clipped alike. False when the
  // texture has no size.
  bool CornerQuad(const SpriteModuleIns& module, ZRGL::Texture* texture, const float corners[4][2], uint32_t argb,
                  SpriteVertex out[6]) const;
  // The six vertices DrawSolidFreeQuad draws for `corners` in `argb`.
  static void SolidCornerQuad(const float corners[4][2], uint32_t argb, SpriteVertex out[6]);

  // A quad with texture coordinates of its own (not a module of the
  // texture): corners and coordinates top left, top right, bottom left,
  // bottom right, in design space. An axis-aligned quad is clipped with
  // its coordinates cut to match; a turned one is drawn whole.
  void DrawTexturedQuad(const float corners[4][2], const float uvs[4][2], const uint32_t* colour,
                        uint32_t drawFlags, ZRGL::Texture* texture);

  // The shaped draws chosen by DrawModule.
  void DrawNinePart(const SpriteModuleIns* module, const ZRGL::Transform* transform,
                    const uint32_t* colour, uint32_t drawFlags, ZRGL::Texture* texture, int mode,
                    const int32_t border[4]);
  void DrawStrip(const SpriteModuleIns* module, const ZRGL::Transform* transform,
                 const uint32_t* colour, uint32_t drawFlags, ZRGL::Texture* texture,
                 int listSelector, const float* points, int count);
  // The vertices' own colours, modulated by `colour` (the drawing object's
  // tint, so a mesh fades with its object).
  void DrawMesh(const SpriteModuleIns* module, const ZRGL::Transform* transform, const uint32_t* colour,
                uint32_t drawFlags, ZRGL::Texture* texture, const SpriteVertex* vertices, int count);

  // Subdivisions of a quad given as six vertices in module-quad order
  // (top left, bottom right, bottom left, top left, top right, bottom
  // right). The grid writes 48 vertices; the fade rows write 72 and answer
  // 1, or 0 when the quad has no height.
  static void BuildGrid(const SpriteVertex quad[6], SpriteVertex out[48]);
  static int BuildFadeRows(const SpriteVertex quad[6], int variant, SpriteVertex out[72]);
  static int BuildCentredFadeRows(const SpriteVertex quad[6], SpriteVertex out[72]);

  SpriteRendererStep* Step() const;

 private:
  void Submit(uint32_t kind, const SpriteVertex* v6, ZRGL::Texture* texture, uint32_t flags);
  // The six vertices of a solid rectangle, clipped; false when the clip
  // leaves nothing of it.
  bool SolidQuad(const float p0[2], const float p1[2], const ZRGL::Transform* transform,
                 const uint32_t* colour, SpriteVertex out[6]) const;
  // Room for `count` vertices of a strip or a mesh.
  SpriteVertex* Scratch(size_t count);

  ClipRect* clips_;  // owned, kClipCapacity entries
  int capacity_ = kClipCapacity;
  int top_ = -1;
  SpriteRendererCache* cache_ = nullptr;
  SpriteRendererStep* step_ = nullptr;
  std::vector<SpriteVertex> scratch_;
};

// The band of the play field across which subdivided notes fade, in
// design-space pixels; set when the player's note style is chosen.
extern int32_t gNoteFadeTop;
extern int32_t gNoteFadeBottom;
