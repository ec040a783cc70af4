/*
 * Collects a frame's sprite vertices in memory and draws them in one go. The Add calls put
 * vertices at the end of a staging array, and Record files each run as an item in the last batch
 * of its list or in a new one. Flush has Upload pack the items batch by batch into the GL buffer,
 * which sets the vertex ranges that DrawList then draws, and ends by emptying the lists. Batches
 * hold texture pointers without taking a reference, so a texture must outlive the flush of the
 * frame that uses it.
 */
#include "engine/sprite_batcher.h"

#include <algorithm>
#include <cstring>

#include "engine/renderer.h"
#include "platform/log.h"

using ZRGL::MBuffer;
using ZRGL::Texture;

namespace {
namespace BlendFactor = ZRGL::BlendFactor;
namespace CompareFunc = ZRGL::CompareFunc;
namespace TextureFilter = ZRGL::TextureFilter;
namespace TextureWrap = ZRGL::TextureWrap;
namespace TextureEnv = ZRGL::TextureEnv;
namespace CullMode = ZRGL::CullMode;

// Source factor in byte 2, destination factor in byte 3.
constexpr uint32_t Factors(uint32_t source, uint32_t destination) { return (source << 16) | (destination << 24); }
}  // namespace

// Done before filing, so batches are compared by their final blend factors and DrawList only has
// to unpack them. Filter and texture mode pass through in the low 16 bits, and an unknown blend
// kind returns the word unchanged. Byte 3 of the input is merged into the destination factor; 0
// there leaves the factor as it is.
uint32_t TranslateDrawFlags(uint32_t flags) {
  const uint32_t low = flags & 0xffff;
  const uint32_t byte3 = flags >> 24;
  switch ((flags >> 16) & 0xff) {
    case kBlendAlpha: return low | Factors(BlendFactor::kSrcAlpha, byte3 | BlendFactor::kOneMinusSrcAlpha);
    case kBlendAdditive: return low | Factors(BlendFactor::kSrcAlpha, byte3 | BlendFactor::kOne);
    case kBlendMultiply: return low | Factors(BlendFactor::kDstColor, byte3 | BlendFactor::kSrcAlpha);
    default: return flags;
  }
}

// ---------------------------------------------------------------------------
// SpriteRendererMesh

SpriteRendererMesh::SpriteRendererMesh(MBuffer* vertices, MBuffer* indices)
    : vertexBuffer(vertices), indexBuffer(indices) {
  mesh = new ZRGL::Mesh();
  mesh->rangeCount = 1;

  auto* vref = new ZRGL::MBufferRef();
  vref->SetBuffer(vertices);
  // The names go to the buffer's elements by position, so their order must match vertexLayout in
  // CreateBuffers: position, texture coordinates, colour.
  const char* names[] = {ZRGL::kVertexSemanticNames[0], ZRGL::kVertexSemanticNames[4],
                         ZRGL::kVertexSemanticNames[7]};
  for (size_t i = 0; i < vref->names.size() && i < 3; ++i) vref->names[i].semantic = names[i];
  vref->ResizeRanges(1);
  mesh->AddReference(vref);

  auto* iref = new ZRGL::MBufferRef();
  iref->SetBuffer(indices);
  if (!iref->names.empty()) iref->names[0].semantic = ZRGL::kVertexSemanticNames[8];
  iref->ResizeRanges(1);
  mesh->AddReference(iref);

  auto* tex = new ZRGL::PropertyTexture();
  ZRGL::TextureStage* stage = tex->Stage(0);
  stage->filter = TextureFilter::kLinear;
  stage->wrap = TextureWrap::kRepeat;
  tex->envMode = TextureEnv::kModulate;
  mesh->SetProperty(tex);

  auto* depth = new ZRGL::PropertyZBuffer();
  depth->enabled = 1;
  depth->depthFunc = CompareFunc::kLessEqual;
  mesh->SetProperty(depth);

  auto* alpha = new ZRGL::PropertyAlpha();
  alpha->blend = 1;
  alpha->srcFactor = BlendFactor::kSrcAlpha;
  alpha->dstFactor = BlendFactor::kOneMinusSrcAlpha;
  mesh->SetProperty(alpha);

  auto* cull = new ZRGL::PropertyCull();
  // Without culling a quad shows whichever way its corners wind, as mirrored sprites need.
  cull->mode = CullMode::kNone;
  mesh->SetProperty(cull);
}

SpriteRendererMesh::~SpriteRendererMesh() {
  ZRGL::Release(mesh);
  mesh = nullptr;
}

// Like the other setters, changes the property the constructor attached, and does nothing if the
// mesh has none of that kind.
void SpriteRendererMesh::SetBlend(int enable, int source, int destination) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyAlpha>(mesh->GetProperty(ZRGL::kPropertyAlpha))) {
    p->blend = enable;
    p->srcFactor = source;
    p->dstFactor = destination;
  }
}

void SpriteRendererMesh::SetDepthTest(int enable, int function) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyZBuffer>(mesh->GetProperty(ZRGL::kPropertyZBuffer))) {
    p->enabled = enable;
    p->depthFunc = function;
  }
}

void SpriteRendererMesh::SetTextureMode(int mode) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyTexture>(mesh->GetProperty(ZRGL::kPropertyTexture)))
    p->envMode = mode;
}

void SpriteRendererMesh::SetTextureFilter(int filter) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyTexture>(mesh->GetProperty(ZRGL::kPropertyTexture)))
    p->Stage(0)->filter = filter;
}

void SpriteRendererMesh::SetTexture(Texture* texture) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyTexture>(mesh->GetProperty(ZRGL::kPropertyTexture)))
    p->Stage(0)->texture = texture;
}

void SpriteRendererMesh::SetAlphaTest(bool on) {
  if (auto* p = ZRGL::DynamicCast<ZRGL::PropertyAlpha>(mesh->GetProperty(ZRGL::kPropertyAlpha))) {
    p->alphaTest = on ? 1 : 0;
    p->alphaFunc = CompareFunc::kGreater;
    p->alphaRef = 0;
  }
}

void SpriteRendererMesh::SetVertexRange(uint32_t first, uint32_t count) {
  if (vertexBuffer && !vertexBuffer->ranges.empty()) vertexBuffer->ranges[0] = {first, count};
}

void SpriteRendererMesh::SetIndexRange(uint32_t first, uint32_t count) {
  if (indexBuffer && !indexBuffer->ranges.empty()) indexBuffer->ranges[0] = {first, count};
}

void SpriteRendererMesh::DrawTriangles() {
  mesh->primitive = ZRGL::kTriangles;
  mesh->Render();
}

// ---------------------------------------------------------------------------
// SpriteRendererStep

namespace {
// Element codes of the batcher's buffers (component type, size and count
// in the low 24 bits).
constexpr uint32_t kPositionElement = 0x37030407;
constexpr uint32_t kTexcoordElement = 0x36020407;
constexpr uint32_t kColorElement = 0x08040102;
constexpr uint32_t kIndexElement = 0x15010204;
}  // namespace

SpriteRendererStep::SpriteRendererStep() : staging_(kInitialVertices) {
  // Room for a busy frame (the play's ending draws its corner pictures in
  // many batches); more is added when a frame needs it.
  for (int i = 0; i < kListCount; ++i) {
    lists_[i].batches.reserve(i == kMainList ? 64 : 32);
    lists_[i].items.reserve(i == kMainList ? 1024 : 256);
  }
  // Creates the colour list's fixed batch, which Record and Flush take as batches[0] without a
  // check.
  Reset();
}

SpriteRendererStep::~SpriteRendererStep() {
  ZRGL::Release(vertexBuffer_);
  ZRGL::Release(indexBuffer_);
  ZRGL::Release(mesh_);
  vertexBuffer_ = nullptr;
  indexBuffer_ = nullptr;
  mesh_ = nullptr;
}

SpriteRendererStep* SpriteRendererStep::CreateInstance() {
  SpriteRendererStep* s = GetInstance();
  if (!s->mesh_) s->CreateBuffers();
  return s;
}

void SpriteRendererStep::CreateBuffers() {
  if (mesh_) return;
  const uint32_t vertexLayout[] = {kPositionElement, kTexcoordElement, kColorElement};
  // Sized from the staging array and not from kInitialVertices, so a Reserve made before the
  // buffers exist counts too.
  vertexBuffer_ = new MBuffer(vertexLayout, 3, static_cast<uint32_t>(staging_.size()), ZRGL::kVertexBuffer);
  vertexBuffer_->SetStreamed(true);
  const uint32_t indexLayout[] = {kIndexElement};
  indexBuffer_ = new MBuffer(indexLayout, 1, kIndexCount, ZRGL::kIndexBuffer);
  auto* idx = static_cast<uint16_t*>(indexBuffer_->Map(1));
  // Index i names vertex i, so vertices are drawn in the order they were packed. The highest
  // index, 9,999, fits 16 bits.
  for (int i = 0; i < kIndexCount; ++i) idx[i] = static_cast<uint16_t>(i);
  indexBuffer_->Unmap();
  mesh_ = new SpriteRendererMesh(vertexBuffer_, indexBuffer_);
  mesh_->SetAlphaTest(alphaTest_);
}

void SpriteRendererStep::Reserve(int vertices) {
  if (vertices <= 0 || static_cast<size_t>(vertices) <= staging_.size()) return;
  // Keeps the vertices already staged but may move them, so a pointer from RunRoom must not be
  // used after this.
  staging_.resize(static_cast<size_t>(vertices));
  // Every quad may come as an item of its own, in any list, and a busy
  // frame switches pictures often.
  for (BatchList& list : lists_) {
    // Six vertices make a quad: 60,000 vertices give room for 10,000 items in each list.
    list.items.reserve(static_cast<size_t>(vertices) / 6);
    list.batches.reserve(std::max<size_t>(list.batches.capacity(), 256));
  }
  if (vertexBuffer_ && vertexBuffer_->count < static_cast<uint32_t>(vertices))
    vertexBuffer_->Resize(static_cast<uint32_t>(vertices));
}

void SpriteRendererStep::AddGroup(ListId id, const SpriteVertex* v, int count, Texture* texture,
                                  uint32_t flags, int kind, bool stamp) {
  if (!v || count < 1) return;
  // RunRoom may move the staging array before the copy, so v must not point into it. The vertices
  // count as staged only once Record has advanced vertexCount_.
  std::memcpy(RunRoom(count), v, sizeof(SpriteVertex) * static_cast<size_t>(count));
  Record(id, count, texture, flags, kind, stamp);
}

SpriteVertex* SpriteRendererStep::RunRoom(int count) {
  // Nothing is refused: the array grows, and keeps its room for the frames
  // after, so only a frame larger than every one before it allocates.
  const size_t needed = static_cast<size_t>(vertexCount_) + static_cast<size_t>(std::max(count, 0));
  // At least doubles, so that many small steps do not each reallocate: with 10,000 in use, asking
  // for 6 more gives 20,000.
  if (needed > staging_.size()) staging_.resize(std::max(needed, staging_.size() * 2));
  return &staging_[static_cast<size_t>(vertexCount_)];
}

void SpriteRendererStep::AddCornerRun(int count, Texture* texture, uint32_t flags, int listSelector) {
  if (count < 1 || (listSelector != 0 && listSelector != 1)) return;
  // Rejects a count beyond the array's room, as Record would file vertices that do not exist. A
  // count below the one given to RunRoom is fine: the next draw overwrites the rest.
  if (static_cast<size_t>(vertexCount_) + static_cast<size_t>(count) > staging_.size()) return;
  Record(listSelector == 0 ? kCornerList0 : kCornerList1, count, texture, TranslateDrawFlags(flags), 2, false);
}

void SpriteRendererStep::Record(ListId id, int count, Texture* texture, uint32_t flags, int kind, bool stamp) {
  BatchList& list = lists_[id];
  SpriteBatch* batch = nullptr;
  if (id == kColorList) {
    batch = &list.batches[0];
  } else {
    if (!list.batches.empty()) {
      // Only the last batch is tried, which keeps submission order within the list: pictures A, B,
      // A make three batches. It also keeps a batch's items side by side, so firstItem and
      // itemCount can describe them.
      SpriteBatch& last = list.batches.back();
      if (last.flags == flags && last.kind == kind && last.texture == texture) batch = &last;
    }
    if (!batch) {
      SpriteBatch b;
      b.flags = flags;
      b.kind = kind;
      b.texture = texture;
      b.firstItem = static_cast<uint32_t>(list.items.size());
      list.batches.push_back(b);
      batch = &list.batches.back();
    }
  }

  SpriteVertex* dst = &staging_[static_cast<size_t>(vertexCount_)];
  if (stamp) {
    // Colour and main quads share one counter, so their depths interleave as submitted. Step 0
    // gives -100, step 1 gives -99.99 and the last, 9,999, gives -0.01. The stamp replaces the z
    // the caller wrote.
    const int step = std::min(drawCounter_, kDepthSteps - 1);
    const float z = (10000.0f - static_cast<float>(step)) / -100.0f;
    for (int i = 0; i < count; ++i) dst[i].z = z;
    ++drawCounter_;
  }
  list.items.push_back({static_cast<uint32_t>(vertexCount_), static_cast<uint32_t>(count)});
  ++batch->itemCount;
  vertexCount_ += count;
}

void SpriteRendererStep::AddColorQuad(const SpriteVertex* v6) {
  AddGroup(kColorList, v6, 6, nullptr, 0, 1, true);
}

void SpriteRendererStep::AddQuad(const SpriteVertex* v6, Texture* texture, uint32_t flags) {
  AddGroup(kMainList, v6, 6, texture, TranslateDrawFlags(flags), 1, true);
}

// Not stamped: the vertices keep the z they came with, and triangles use up no depth step.
void SpriteRendererStep::AddTriangles(const SpriteVertex* v, Texture* texture, uint32_t flags,
                                      int count) {
  AddGroup(kMainList, v, count, texture, TranslateDrawFlags(flags), 2, false);
}

void SpriteRendererStep::AddCornerTriangles(const SpriteVertex* v, Texture* texture, uint32_t flags,
                                            int count, int listSelector) {
  if (listSelector != 0 && listSelector != 1) return;
  AddGroup(listSelector == 0 ? kCornerList0 : kCornerList1, v, count, texture,
           TranslateDrawFlags(flags), 2, false);
}

void SpriteRendererStep::AddBackTriangles(const SpriteVertex* v, Texture* texture, uint32_t flags,
                                          int count) {
  AddGroup(kBackList, v, count, texture, TranslateDrawFlags(flags), 2, false);
}

void SpriteRendererStep::AddDepthQuad(const SpriteVertex* v6, Texture* texture, uint32_t flags) {
  AddGroup(kDepthList, v6, 6, texture, TranslateDrawFlags(flags), 1, false);
}

bool SpriteRendererStep::StagedBounds(float out[4]) const {
  if (vertexCount_ == 0) return false;
  out[0] = out[2] = staging_[0].x;
  out[1] = out[3] = staging_[0].y;
  for (int i = 1; i < vertexCount_; ++i) {
    out[0] = std::min(out[0], staging_[i].x);
    out[1] = std::min(out[1], staging_[i].y);
    out[2] = std::max(out[2], staging_[i].x);
    out[3] = std::max(out[3], staging_[i].y);
  }
  return true;
}

void SpriteRendererStep::SetAlphaTest(bool on) {
  alphaTest_ = on;
  if (mesh_) mesh_->SetAlphaTest(on);
}

uint32_t SpriteRendererStep::Upload() {
  // The GL buffer follows the staging array's room, so it too grows only
  // for a frame larger than any before.
  if (vertexBuffer_->count < static_cast<uint32_t>(vertexCount_))
    vertexBuffer_->Resize(static_cast<uint32_t>(staging_.size()));
  auto* out = static_cast<SpriteVertex*>(vertexBuffer_->Map(1));
  uint32_t start = 0;
  static const ListId kOrder[] = {kColorList, kMainList, kCornerList0, kCornerList1, kBackList, kDepthList};
  for (ListId id : kOrder) {
    BatchList& list = lists_[id];
    // Items of different lists lie mixed in the staging array; this packs each batch into one
    // unbroken range. If a colour, a main and a colour quad were staged in turn, the colour batch
    // gets vertices 0 to 11 and the main batch 12 to 17.
    for (SpriteBatch& batch : list.batches) {
      batch.firstVertex = start;
      uint32_t copied = 0;
      for (uint32_t i = 0; i < batch.itemCount; ++i) {
        const SpriteItem& item = list.items[batch.firstItem + i];
        std::memcpy(out + start + copied, &staging_[item.first], sizeof(SpriteVertex) * item.count);
        copied += item.count;
      }
      batch.vertexCount = copied;
      start += copied;
    }
  }
  vertexBuffer_->Unmap(start * sizeof(SpriteVertex));
  return start;
}

void SpriteRendererStep::DrawVertices(uint32_t first, uint32_t count) {
  // The identity index buffer bounds one call; whole triangles per call
  // draw exactly what one call over the range would.
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = std::min<uint32_t>(count - done, kDrawCallVertices);
    // The vertex range moves on while the index range starts at 0 again: 12,000 vertices go out as
    // 9,999 and then 2,001.
    mesh_->SetVertexRange(first + done, n);
    mesh_->SetIndexRange(0, n);
    mesh_->DrawTriangles();
    done += n;
  }
}

void SpriteRendererStep::DrawList(ListId id) {
  for (const SpriteBatch& batch : lists_[id].batches) {
    if (batch.itemCount == 0) continue;
    // Filter, mode, blending and texture are set anew for each batch, so none carries over from an
    // earlier one. The depth test is left to Flush.
    mesh_->SetTextureFilter(batch.flags & 0xff);
    mesh_->SetTextureMode((batch.flags >> 8) & 0xff);
    mesh_->SetBlend(1, (batch.flags >> 16) & 0xff, batch.flags >> 24);
    mesh_->SetTexture(batch.texture);
    DrawVertices(batch.firstVertex, batch.vertexCount);
  }
}

void SpriteRendererStep::Flush() {
  if (vertexCount_ == 0) {
    Reset();
    return;
  }
  if (!mesh_) CreateBuffers();
  // The passes with the less-or-equal test need depth back at 1.0, or depths left from earlier
  // drawing could hide their pixels.
  ZRGL::Renderer::GetInstance()->Clear(ZRGL::kClearDepth, 0, 1.0f, 0);
  Upload();

  mesh_->SetDepthTest(1, CompareFunc::kLessEqual);
  DrawList(kBackList);
  // The corner lists cover what is already there whatever their depth, and list 0 comes second, so
  // it ends up over list 1.
  mesh_->SetDepthTest(1, CompareFunc::kAlways);
  DrawList(kCornerList1);
  DrawList(kCornerList0);
  mesh_->SetDepthTest(1, CompareFunc::kLessEqual);
  DrawList(kDepthList);

  const SpriteBatch& colour = lists_[kColorList].batches[0];
  if (colour.itemCount > 0) {
    // With blending off these quads replace what lies behind them instead of mixing with it. The
    // less-or-equal test set for the depth quads still applies.
    mesh_->SetBlend(0, BlendFactor::kSrcAlpha, BlendFactor::kOneMinusSrcAlpha);
    mesh_->SetTexture(nullptr);
    DrawVertices(colour.firstVertex, colour.vertexCount);
  }

  // Nothing needs restoring after the colour pass, as DrawList sets blending and texture itself.
  // With the test always passing, submission order alone decides which main batch is on top.
  mesh_->SetDepthTest(1, CompareFunc::kAlways);
  DrawList(kMainList);

  // Leave no buffer bound for code that draws from client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  Reset();
}

void SpriteRendererStep::Reset() {
  // The staging array keeps its old contents, which the next frame overwrites. The depth counter
  // must restart too, or stamps would go on from the last frame until all quads shared the final
  // step.
  vertexCount_ = 0;
  drawCounter_ = 0;
  for (BatchList& l : lists_) {
    l.batches.clear();
    l.items.clear();
  }
  // The colour list is one fixed batch of untextured quads.
  lists_[kColorList].batches.push_back(SpriteBatch{});
}
