// The frame batcher of all sprite drawing.
//
// Draws of a frame are copied into one staging array and sorted into
// batches of equal texture and state; Flush uploads them into one GL vertex
// buffer and draws each batch with one call, in passes: back list, corner
// lists 1 and 0, depth quads, opaque colour quads, then the main batches in
// submission order. Quads of the colour list and the main batches get
// increasing depth in submission order, so later quads stay on top across
// passes.
//
// A frame draws everything it was given: the staging array, the lists and
// the GL buffer grow when a frame needs more, and keep that room for the
// frames after it, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/render_property.h"

namespace ZRGL {
class Texture;
}

// The one vertex layout of all sprite drawing (24 bytes).
struct SpriteVertex {
  float x, y, z;  // design-space pixels; z is the depth
  float u, v;     // texture coordinates 0..1
  uint8_t color[4];  // red, green, blue, alpha
};
static_assert(sizeof(SpriteVertex) == 24, "sprite vertices are 24 bytes");

// Draw-flags word of a textured draw: byte 0 filter (0 nearest, 1
// linear), byte 1 texture mode (0 modulate, 1 add, 2 colour fill), byte 2
// blend kind (0 alpha, 1 additive, 2 destination colour x source alpha),
// byte 3 0.
constexpr uint32_t MakeDrawFlags(uint32_t filter, uint32_t textureMode, uint32_t blendKind) {
  return (filter & 0xff) | ((textureMode & 0xff) << 8) | ((blendKind & 0xff) << 16);
}
enum SpriteBlendKind : uint32_t { kBlendAlpha = 0, kBlendAdditive = 1, kBlendMultiply = 2 };
enum SpriteTextureMode : uint32_t { kTexModulate = 0, kTexAdd = 1, kTexColorFill = 2 };

// Converts a draw-flags word into the stored form: the blend kind becomes
// the blend source code in byte 2 and the destination code in byte 3.
uint32_t TranslateDrawFlags(uint32_t flags);

// 0xAARRGGBB into the vertex byte order.
inline void SetVertexColor(SpriteVertex& v, uint32_t argb) {
  v.color[0] = static_cast<uint8_t>(argb >> 16);
  v.color[1] = static_cast<uint8_t>(argb >> 8);
  v.color[2] = static_cast<uint8_t>(argb);
  v.color[3] = static_cast<uint8_t>(argb >> 24);
}

// The engine mesh the batcher draws through: one reference to each of the
// batcher's buffers and texture, depth, blend and cull properties.
class SpriteRendererMesh : public ZRGL::ObjectRef {
 public:
  SpriteRendererMesh(ZRGL::MBuffer* vertices, ZRGL::MBuffer* indices);
  ~SpriteRendererMesh() override;

  void SetBlend(int enable, int source, int destination);
  void SetDepthTest(int enable, int function);
  void SetTextureMode(int mode);
  void SetTextureFilter(int filter);
  void SetTexture(ZRGL::Texture* texture);
  // Alpha test "greater than 0" on or off (the outline pass keeps only
  // the pixels a texture covers).
  void SetAlphaTest(bool on);
  void SetVertexRange(uint32_t first, uint32_t count);
  void SetIndexRange(uint32_t first, uint32_t count);
  void DrawTriangles();

  ZRGL::Mesh* mesh = nullptr;  // owned
  ZRGL::MBuffer* vertexBuffer = nullptr;
  ZRGL::MBuffer* indexBuffer = nullptr;
};

// A run of draws of equal texture, flags and kind in one list: items
// [firstItem, firstItem + itemCount) of the list, drawn from vertices
// [firstVertex, firstVertex + vertexCount) of the uploaded buffer.
struct SpriteBatch {
  uint32_t flags = 0;  // translated draw flags
  ZRGL::Texture* texture = nullptr;
  int32_t kind = 1;  // 1 groups of six vertices, 2 groups of a stored size
  uint32_t firstItem = 0;
  uint32_t itemCount = 0;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

// One draw: `count` vertices from `first` in the staging array.
struct SpriteItem {
  uint32_t first = 0;
  uint32_t count = 0;
};

class SpriteRendererStep : public ZRGL::ObjectRef, public ZRGL::Singleton<SpriteRendererStep> {
 public:
  // Room of the staging array and the GL buffer at start; both grow when a
  // frame stages more, and keep their size for the frames after it.
  static constexpr int kInitialVertices = 10000;
  // Vertices of one draw call: the index buffer counts 0 to 9,999, so a
  // larger batch is drawn in several calls of whole triangles.
  static constexpr int kIndexCount = 10000;
  static constexpr int kDrawCallVertices = kIndexCount / 3 * 3;
  // Depth stamps of a frame: the colour and main quads take -100 upwards in
  // steps of 0.01; stamps past the last one share it, so the quads stay
  // inside the depth range and keep their submission order.
  static constexpr int kDepthSteps = 10000;

  enum ListId { kColorList, kMainList, kCornerList0, kCornerList1, kBackList, kDepthList, kListCount };

  // The batches and items of a list; both keep their room from frame to
  // frame, so a steady frame does not allocate.
  struct BatchList {
    std::vector<SpriteBatch> batches;
    std::vector<SpriteItem> items;
  };

  // The staging side needs no GL; the buffers are made by CreateBuffers
  // (or by the first Flush).
  SpriteRendererStep();
  ~SpriteRendererStep() override;

  // The singleton with its buffers; needs a current context.
  static SpriteRendererStep* CreateInstance();
  void CreateBuffers();

  void AddColorQuad(const SpriteVertex* v6);
  void AddQuad(const SpriteVertex* v6, ZRGL::Texture* texture, uint32_t flags);
  void AddTriangles(const SpriteVertex* v, ZRGL::Texture* texture, uint32_t flags, int count);
  void AddCornerTriangles(const SpriteVertex* v, ZRGL::Texture* texture, uint32_t flags, int count,
                          int listSelector);
  void AddBackTriangles(const SpriteVertex* v, ZRGL::Texture* texture, uint32_t flags, int count);
  void AddDepthQuad(const SpriteVertex* v6, ZRGL::Texture* texture, uint32_t flags);

  // A run of corner-list triangles built in place, for a drawer of many
  // quads of one picture set (the play's notes): RunRoom answers room for
  // `count` vertices after those staged, where the caller writes them
  // (the pointer holds until the next call that stages or asks for room;
  // vertices already written there stay), and AddCornerRun takes the first
  // `count` of them as one group, as AddCornerTriangles would, without a
  // copy.
  SpriteVertex* RunRoom(int count);
  void AddCornerRun(int count, ZRGL::Texture* texture, uint32_t flags, int listSelector);

  // Room for `vertices` in one frame, in the staging array and the GL
  // buffer alike, so a screen that knows how much it will draw (the play,
  // from its chart) does not grow them in the middle of its frames.
  // Never shrinks.
  void Reserve(int vertices);

  // Draws everything staged and empties the batcher.
  void Flush();
  // Empties the batcher without drawing.
  void Reset();

  // What is staged, for the display's tools and tests.
  int VertexCount() const { return vertexCount_; }
  int DrawCounter() const { return drawCounter_; }
  // The staged vertices in submission order.
  const SpriteVertex* Staging() const { return staging_.data(); }
  const BatchList& List(ListId id) const { return lists_[id]; }
  // Item `i` of batch `batch` of a list.
  const SpriteItem& Item(ListId id, int batch, int i) const {
    const BatchList& l = lists_[id];
    return l.items[l.batches[static_cast<size_t>(batch)].firstItem + static_cast<uint32_t>(i)];
  }
  // Room of the staging array (and, once flushed, of the GL buffer).
  int VertexCapacity() const { return static_cast<int>(staging_.size()); }
  // Left, top, right, bottom of every staged vertex; false when nothing
  // is staged.
  bool StagedBounds(float out[4]) const;
  void SetAlphaTest(bool on);

  SpriteRendererMesh* Mesh() const { return mesh_; }

 private:
  void AddGroup(ListId list, const SpriteVertex* v, int count, ZRGL::Texture* texture, uint32_t flags,
                int kind, bool stamp);
  // Files the `count` vertices at the end of the staged ones as one item of
  // `list`, in a batch of its texture, flags and kind.
  void Record(ListId list, int count, ZRGL::Texture* texture, uint32_t flags, int kind, bool stamp);
  uint32_t Upload();
  void DrawVertices(uint32_t first, uint32_t count);
  void DrawList(ListId list);

  SpriteRendererMesh* mesh_ = nullptr;
  ZRGL::MBuffer* vertexBuffer_ = nullptr;
  ZRGL::MBuffer* indexBuffer_ = nullptr;
  int vertexCount_ = 0;
  std::vector<SpriteVertex> staging_;
  BatchList lists_[kListCount];
  int drawCounter_ = 0;
  bool alphaTest_ = false;
};
