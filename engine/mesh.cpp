/*
 * Keeps vertex and index data in GL buffers and draws meshes from them through the fixed-function
 * client arrays. A buffer is filled between Map and Unmap, and a reference gives its elements
 * semantics and picks a buffer range for each mesh range. Render loads the matrices, applies the
 * properties, finds the vertex and index references and then draws range by range. Buffer
 * creation, resizing and deletion also report to a shared count of live GL buffers and their
 * bytes.
 */
#include "engine/mesh.h"

#include <cstring>

#include "engine/gl_ext.h"
#include "engine/gl_objects.h"
#include "engine/renderer.h"
#include "platform/glview.h"
#include "platform/log.h"

namespace ZRGL {

ZRGL_DEFINE_CLASS(MBuffer, "MBuffer", ObjectRef);
ZRGL_DEFINE_CLASS(Mesh, "Mesh", RenderObject);

GLenum GLTypeOfComponent(uint32_t code) {
  switch (code) {
    case 1: return GL_BYTE;
    case 2: return GL_UNSIGNED_BYTE;
    case 3: return GL_SHORT;
    case 4: return GL_UNSIGNED_SHORT;
    case 7: return GL_FLOAT;
    default: return 0;
  }
}

GLenum GLPrimitiveOf(int32_t primitive) {
  switch (primitive) {
    case kTriangleStrip: return GL_TRIANGLE_STRIP;
    case kLines: return GL_LINES;
    case kLineStrip: return GL_LINE_STRIP;
    case kPoints: return GL_POINTS;
    default: return GL_TRIANGLES;
  }
}

MBuffer::MBuffer(const uint32_t* layouts, int elementCount, uint32_t n, int32_t k, bool defaultRange)
    : kind(k), count(n) {
  for (int i = 0; i < elementCount; ++i) {
    ElementDesc d;
    d.layout = layouts[i];
    // Each element starts where the previous ones end, without padding. Three floats followed by
    // four unsigned bytes get offsets 0 and 12 and a stride of 16.
    d.offset = stride;
    stride += LayoutCount(d.layout) * LayoutSize(d.layout);
    elements.push_back(d);
  }
  size = stride * count;
  CreateGL();
  if (defaultRange) AddRange(0, count);
}

MBuffer::~MBuffer() { DeleteGL(); }

void MBuffer::CreateGL() {
  glGenBuffers(1, &glName);
  glBindBuffer(Target(), glName);
  glBufferData(Target(), size, nullptr, Usage());
  if (glName) {
    // The reported size is remembered so that DeleteGL takes back exactly what was counted, even
    // if size has changed in between.
    countedBytes_ = size;
    CountGLBuffer(1, countedBytes_);
  }
}

void MBuffer::DeleteGL() {
  if (glName) {
    glDeleteBuffers(1, &glName);
    CountGLBuffer(-1, -countedBytes_);
  }
  glName = 0;
  countedBytes_ = 0;
}

void MBuffer::Bind() const { glBindBuffer(Target(), glName); }

void MBuffer::SetStreamed(bool on) {
  if (streamed_ == on) return;
  streamed_ = on;
  // A pending map is closed first, without uploading a client copy. The glBufferData below then
  // replaces the storage under the new usage hint, so the old contents are gone and must be
  // written again.
  if (mapped) Unmap(0);
  Bind();
  glBufferData(Target(), size, nullptr, Usage());
}

void MBuffer::Orphan() {
  // The storage the last frame's draws may still read is let go, not
  // waited for: the driver hands out fresh storage of the same size.
  if (streamed_) glBufferData(Target(), size, nullptr, Usage());
}

void* MBuffer::Map(uint8_t mode) {
  mapped = 1;
  lockMode = mode;
  lockedSize = size;
  lockedOffset = 0;
  Bind();
  const GLExtensions& ext = GetGLExtensions();
  if (ext.mapBuffer) {
    Orphan();
    if (void* p = ext.MapBuffer(Target(), GL_WRITE_ONLY_OES)) {
      clientMapped_ = false;
      return p;
    }
  }
  // Reached when the extension is absent and also when the driver's map call returns null.
  // clientMapped_ tells Unmap which of the two ways to finish.
  client_.resize(size);
  clientMapped_ = true;
  return client_.data();
}

void MBuffer::Unmap(uint32_t bytesWritten) {
  if (!mapped) return;
  Bind();
  if (clientMapped_) {
    // The default of UINT32_MAX is cut down to the buffer's size, while 0 uploads nothing and
    // leaves the GL storage as it was. On a streamed buffer a partial upload follows Orphan, so
    // the bytes past n are undefined.
    uint32_t n = bytesWritten < size ? bytesWritten : size;
    if (n) Orphan();
    if (n) glBufferSubData(Target(), 0, n, client_.data());
  } else {
    GetGLExtensions().UnmapBuffer(Target());
  }
  clientMapped_ = false;
  mapped = 0;
  lockMode = 0;
  lockedSize = 0;
  lockedOffset = 0;
}

void MBuffer::Resize(uint32_t n) {
  if (mapped) Unmap(0);
  count = n;
  size = stride * count;
  // Swapping with an empty vector gives the client copy's memory back, which clear() would keep;
  // the next unmapped Map sizes it anew.
  std::vector<uint8_t>().swap(client_);
  Bind();
  glBufferData(Target(), size, nullptr, Usage());
  if (glName) {
    // Only the difference is reported and the number of buffers stays the same: growing from 1000
    // to 1600 bytes adds 600.
    CountGLBuffer(0, int64_t{size} - countedBytes_);
    countedBytes_ = size;
  }
}

int MBuffer::AddRange(uint32_t first, uint32_t n) {
  ranges.emplace_back(first, n);
  return static_cast<int>(ranges.size()) - 1;
}

void MBufferRef::SetBuffer(MBuffer* b) {
  if (b == buffer) return;
  buffer = b;
  // Names pair with elements by position. Entries that still fit survive a change of buffer, so a
  // buffer with another element order needs its names set again.
  names.resize(b ? b->elements.size() : 0);
}

void MBufferRef::ResizeRanges(int n) { rangeIndexes.resize(n < 0 ? 0 : n, 0); }

// Two lookups: the mesh range picks an entry of rangeIndexes, and that entry picks one of the
// buffer's ranges. A miss at either step gives an empty range, which draws nothing.
std::pair<uint32_t, uint32_t> MBufferRef::RangeFor(int r) const {
  if (!buffer || r < 0 || static_cast<size_t>(r) >= rangeIndexes.size()) return {0, 0};
  uint32_t idx = rangeIndexes[r];
  if (idx >= buffer->ranges.size()) return {0, 0};
  return buffer->ranges[idx];
}

void MBufferRef::BindArrays(int r) const {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  if (!buffer) return;
  buffer->Bind();
  // While a buffer is bound, GL reads the array pointers as byte offsets into it. A range starting
  // at vertex 10 with a stride of 16 moves every element by 160 bytes.
  const uintptr_t base = uintptr_t{buffer->stride} * RangeFor(r).first;
  for (size_t i = 0; i < buffer->elements.size() && i < names.size(); ++i) {
    const ElementDesc& e = buffer->elements[i];
    const GLint n = static_cast<GLint>(LayoutCount(e.layout));
    const GLenum type = GLTypeOfComponent(LayoutType(e.layout));
    const void* ptr = reinterpret_cast<const void*>(base + e.offset);
    const std::string& name = names[i].semantic;
    if (name == kVertexSemanticNames[0]) {
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(n, type, buffer->stride, ptr);
    } else if (name == kVertexSemanticNames[1]) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(type, buffer->stride, ptr);
    } else if (name == kVertexSemanticNames[4]) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glClientActiveTexture(GL_TEXTURE0 + names[i].unit);
      glTexCoordPointer(n, type, buffer->stride, ptr);
    } else if (name == kVertexSemanticNames[7]) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(n, type, buffer->stride, ptr);
    }
  }
}

Mesh::~Mesh() {
  for (Property*& p : properties) {
    ::ZRGL::Release(p);
    p = nullptr;
  }
  // The references are owned and deleted here, but the buffers they point at are not and must be
  // freed by their owner.
  for (MBufferRef* r : references) delete r;
  references.clear();
}

void Mesh::SetProperty(Property* p) {
  if (!p) return;
  const int k = p->GetKind();
  // Setting the property already in the slot must stop here, since the Release below would
  // otherwise drop the very object being stored. A property whose kind is out of range is not
  // taken either.
  if (k < 0 || k >= kPropertyKindCount || properties[k] == p) return;
  ::ZRGL::Release(properties[k]);
  properties[k] = p;
}

Property* Mesh::GetProperty(int k) const {
  return k >= 0 && k < kPropertyKindCount ? properties[k] : nullptr;
}

void Mesh::AddReference(MBufferRef* ref) {
  if (ref) references.push_back(ref);
}

void TransformMatrix(const ObjectTransform& t, float out[16]) {
  std::memset(out, 0, 16 * sizeof(float));
  // Row i of the rotation becomes column i of the matrix. The scale is indexed by j, the output
  // axis, because it acts after the turn: a scale of 2 on x doubles out[0], out[4] and out[8].
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i * 4 + j] = t.rot[i * 3 + j] * t.scale[j];
  for (int j = 0; j < 3; ++j) out[12 + j] = t.trans[j];
  out[15] = 1.0f;
}

namespace {
void Multiply(const float a[16], const float b[16], float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      // Column-major product a * b, in which b reaches the point first. Render passes the view as
      // a and the model as b, so a point goes from model to world to eye space.
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
}
}  // namespace

void Mesh::Render() {
  if (!visible) return;
  Camera* cam = Renderer::GetInstance()->GetCamera();
  if (!cam) cam = GetDefaultCamera();
  cam->ApplyProjection();
  float model[16], mv[16];
  TransformMatrix(world, model);
  Multiply(cam->view, model, mv);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(mv);

  for (Property* p : properties)
    if (p) p->Apply();

  // The first vertex reference and the first index reference that have a buffer decide the draw;
  // without an index reference the mesh is drawn unindexed.
  const MBufferRef* v = nullptr;
  const MBufferRef* x = nullptr;
  for (const MBufferRef* r : references) {
    if (!r->buffer) continue;
    if (!v && r->buffer->kind == kVertexBuffer) v = r;
    if (!x && r->buffer->kind == kIndexBuffer) x = r;
  }
  for (int r = 0; r < rangeCount; ++r) DrawRange(r, v, x);
}

void Mesh::DrawRange(int r, const MBufferRef* v, const MBufferRef* x) {
  for (const MBufferRef* ref : references)
    if (ref != x) ref->BindArrays(r);
  const GLenum mode = GLPrimitiveOf(primitive);
  if (x) {
    x->buffer->Bind();
    // The index offset is in bytes: first index 6 with a stride of 2 starts at byte 12. Indexes
    // count from the start of the vertex range, because BindArrays has already moved the pointers
    // there.
    auto [first, n] = x->RangeFor(r);
    const GLenum type = x->buffer->elements.empty()
                            ? GL_UNSIGNED_SHORT
                            : GLTypeOfComponent(LayoutType(x->buffer->elements[0].layout));
    if (lb::DrawsSkipped()) return;
    glDrawElements(mode, static_cast<GLsizei>(n), type,
                   reinterpret_cast<const void*>(uintptr_t{first} * x->buffer->stride));
  } else if (v && !lb::DrawsSkipped()) {
    // The first vertex is 0 since BindArrays has already added the range's start; passing it again
    // would apply it twice.
    glDrawArrays(mode, 0, static_cast<GLsizei>(v->RangeFor(r).second));
  }
}

}  // namespace ZRGL
