#include "engine/sprite_batcher.h"

#include <algorithm>
#include <cstring>

#include "engine/renderer.h"
#include "platform/log.h"

using ZRGL::MBuffer;
using ZRGL::Texture;

uint32_t TranslateDrawFlags(uint32_t flags) {
  const uint32_t low = flags & 0xffff;
  const uint32_t byte3 = flags >> 24;
  switch ((flags >> 16) & 0xff) {
    case kBlendAlpha: return low | (4u << 16) | ((byte3 | 9u) << 24);
    case kBlendAdditive: return low | (4u << 16) | (byte3 << 24);
    case kBlendMultiply: return low | (3u << 16) | ((byte3 | 4u) << 24);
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
  stage->filter = 1;
  stage->wrap = 1;
  tex->envMode = 0;
  mesh->SetProperty(tex);

  auto* depth = new ZRGL::PropertyZBuffer();
  depth->enabled = 1;
  depth->depthFunc = 4;
  mesh->SetProperty(depth);

  auto* alpha = new ZRGL::PropertyAlpha();
  alpha->blend = 1;
  alpha->srcFactor = 4;
  alpha->dstFactor = 9;
  mesh->SetProperty(alpha);

  auto* cull = new ZRGL::PropertyCull();
  cull->mode = 2;
  mesh->SetProperty(cull);
}

SpriteRendererMesh::~SpriteRendererMesh() {
  ZRGL::Release(mesh);
  mesh = nullptr;
}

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
    p->alphaFunc = 5;  // greater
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

SpriteRendererStep::SpriteRendererStep() : staging_(new SpriteVertex[kVertexCapacity]) {
  for (int i = 0; i < kListCount; ++i) {
    BatchList& l = lists_[i];
    l.capacity = i == kColorList ? 1 : i == kMainList ? kMainBatches : kListBatches;
    l.batches.reset(new SpriteBatch[l.capacity]);
  }
  // The colour list is one fixed batch of untextured quads.
  lists_[kColorList].count = 1;
  SpriteBatch& c = lists_[kColorList].batches[0];
  c.kind = 1;
  c.texture = nullptr;
  c.flags = 0;
  c.itemCount = 0;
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
  vertexBuffer_ = new MBuffer(vertexLayout, 3, kVertexCapacity, ZRGL::kVertexBuffer);
  const uint32_t indexLayout[] = {kIndexElement};
  indexBuffer_ = new MBuffer(indexLayout, 1, kVertexCapacity, ZRGL::kIndexBuffer);
  auto* idx = static_cast<uint16_t*>(indexBuffer_->Map(1));
  for (int i = 0; i < kVertexCapacity; ++i) idx[i] = static_cast<uint16_t>(i);
  indexBuffer_->Unmap();
  mesh_ = new SpriteRendererMesh(vertexBuffer_, indexBuffer_);
  mesh_->SetAlphaTest(alphaTest_);
}

void SpriteRendererStep::Drop(const char* why) {
  // One line per frame is enough to see that a frame overflowed.
  if (dropped_++ == 0) LB_LOG("SpriteRendererStep::Add...%s, draws dropped this frame", why);
}

bool SpriteRendererStep::AddGroup(ListId id, const SpriteVertex* v, int count, Texture* texture,
                                  uint32_t flags, int kind, bool stamp) {
  if (!v || count < 1) return false;
  if (vertexCount_ + count > kVertexCapacity - 1) {
    Drop("vertex array full");
    return false;
  }
  BatchList& list = lists_[id];
  SpriteBatch* batch = nullptr;
  if (id == kColorList) {
    batch = &list.batches[0];
    if (batch->itemCount >= SpriteBatch::kMaxItems) {
      // The quad is lost but still takes its place in the depth order.
      if (stamp) ++drawCounter_;
      Drop("colour list full");
      return false;
    }
  } else {
    if (list.count > 0) {
      SpriteBatch& last = list.batches[list.count - 1];
      if (last.flags == flags && last.kind == kind && last.texture == texture &&
          last.itemCount < SpriteBatch::kMaxItems)
        batch = &last;
    }
    if (!batch) {
      if (list.count >= list.capacity) {
        Drop("batch list full");
        return false;
      }
      batch = &list.batches[list.count++];
      batch->flags = flags;
      batch->kind = kind;
      batch->texture = texture;
      batch->itemCount = 0;
      batch->firstVertex = 0;
      batch->vertexCount = 0;
    }
  }

  SpriteVertex* dst = &staging_[vertexCount_];
  std::memcpy(dst, v, sizeof(SpriteVertex) * count);
  if (stamp) {
    const float z = (10000.0f - drawCounter_) / -100.0f;
    for (int i = 0; i < count; ++i) dst[i].z = z;
  }
  batch->items[batch->itemCount] = dst;
  batch->itemSizes[batch->itemCount] = static_cast<uint16_t>(count);
  ++batch->itemCount;
  vertexCount_ = static_cast<uint16_t>(vertexCount_ + count);
  if (stamp) ++drawCounter_;
  return true;
}

void SpriteRendererStep::AddColorQuad(const SpriteVertex* v6) {
  AddGroup(kColorList, v6, 6, nullptr, 0, 1, true);
}

void SpriteRendererStep::AddQuad(const SpriteVertex* v6, Texture* texture, uint32_t flags) {
  AddGroup(kMainList, v6, 6, texture, TranslateDrawFlags(flags), 1, true);
}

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
  auto* out = static_cast<SpriteVertex*>(vertexBuffer_->Map(1));
  uint32_t start = 0;
  static const ListId kOrder[] = {kColorList, kMainList, kCornerList0, kCornerList1, kBackList, kDepthList};
  for (ListId id : kOrder) {
    BatchList& list = lists_[id];
    for (int b = 0; b < list.count; ++b) {
      SpriteBatch& batch = list.batches[b];
      if (batch.itemCount == 0) continue;
      batch.firstVertex = static_cast<uint16_t>(start);
      uint32_t copied = 0;
      for (int i = 0; i < batch.itemCount; ++i) {
        const uint32_t n = batch.kind == 1 ? 6u : batch.itemSizes[i];
        std::memcpy(out + start + copied, batch.items[i], sizeof(SpriteVertex) * n);
        copied += n;
      }
      batch.vertexCount = static_cast<uint16_t>(copied);
      start += copied;
    }
  }
  vertexBuffer_->Unmap(start * sizeof(SpriteVertex));
  return start;
}

void SpriteRendererStep::DrawList(ListId id) {
  BatchList& list = lists_[id];
  for (int b = 0; b < list.count; ++b) {
    const SpriteBatch& batch = list.batches[b];
    if (batch.itemCount == 0) continue;
    mesh_->SetTextureFilter(batch.flags & 0xff);
    mesh_->SetTextureMode((batch.flags >> 8) & 0xff);
    mesh_->SetBlend(1, (batch.flags >> 16) & 0xff, batch.flags >> 24);
    mesh_->SetTexture(batch.texture);
    mesh_->SetVertexRange(batch.firstVertex, batch.vertexCount);
    mesh_->SetIndexRange(0, batch.vertexCount);
    mesh_->DrawTriangles();
  }
}

void SpriteRendererStep::Flush() {
  if (vertexCount_ == 0) {
    Reset();
    return;
  }
  if (!mesh_) CreateBuffers();
  ZRGL::Renderer::GetInstance()->Clear(ZRGL::kClearDepth, 0, 1.0f, 0);
  Upload();

  mesh_->SetDepthTest(1, 4);
  DrawList(kBackList);
  mesh_->SetDepthTest(1, 0);
  DrawList(kCornerList1);
  DrawList(kCornerList0);
  mesh_->SetDepthTest(1, 4);
  DrawList(kDepthList);

  const SpriteBatch& colour = lists_[kColorList].batches[0];
  if (colour.itemCount > 0) {
    mesh_->SetBlend(0, 4, 9);
    mesh_->SetTexture(nullptr);
    mesh_->SetVertexRange(colour.firstVertex, colour.vertexCount);
    mesh_->SetIndexRange(0, colour.vertexCount);
    mesh_->DrawTriangles();
  }

  mesh_->SetDepthTest(1, 0);
  DrawList(kMainList);

  // Leave no buffer bound for code that draws from client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  Reset();
}

void SpriteRendererStep::Reset() {
  if (dropped_ > 1) LB_LOG("SpriteRendererStep::Flush...%d draws dropped", dropped_);
  vertexCount_ = 0;
  drawCounter_ = 0;
  dropped_ = 0;
  for (int i = 0; i < kListCount; ++i) lists_[i].count = 0;
  lists_[kColorList].count = 1;
  lists_[kColorList].batches[0].itemCount = 0;
}
