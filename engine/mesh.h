// GL buffer objects with a described element layout, references that name
// a buffer's elements for drawing, and the mesh that draws them range by
// range with its render properties.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/render_property.h"

namespace ZRGL {

// Layout word of one element: bits 0-7 component type code, 8-15 bytes per
// component, 16-23 component count (higher bits are the caller's).
constexpr uint32_t ElementLayout(uint32_t type, uint32_t size, uint32_t count) {
  return type | (size << 8) | (count << 16);
}
constexpr uint32_t LayoutType(uint32_t w) { return w & 0xff; }
constexpr uint32_t LayoutSize(uint32_t w) { return (w >> 8) & 0xff; }
constexpr uint32_t LayoutCount(uint32_t w) { return (w >> 16) & 0xff; }
// Component type codes 1 byte, 2 unsigned byte, 3 short, 4 unsigned
// short, 7 float; any other code is 0.
GLenum GLTypeOfComponent(uint32_t code);

struct ElementDesc {
  uint32_t layout = 0;
  uint32_t offset = 0;  // byte offset inside one vertex
};

enum BufferKind : int32_t { kVertexBuffer = 0, kIndexBuffer = 1 };

class MBuffer : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  // Creates the GL buffer (size bytes, no data) at once; needs a current
  // context. With `defaultRange` the range (0, count) is added.
  MBuffer(const uint32_t* layouts, int elementCount, uint32_t count, int32_t kind,
          bool defaultRange = true);
  ~MBuffer() override;

  virtual void CreateGL();
  virtual void DeleteGL();

  GLenum Target() const { return kind == kVertexBuffer ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER; }
  void Bind() const;
  // Write-only memory of the whole buffer. Where the driver cannot map
  // buffers, a client copy is handed out and Unmap uploads it.
  void* Map(uint8_t mode);
  // `bytesWritten` bounds the upload of the client copy; the mapped path
  // ignores it.
  void Unmap(uint32_t bytesWritten = UINT32_MAX);
  int AddRange(uint32_t first, uint32_t count);
  // New storage of `count` elements under the same GL name; the contents
  // are undefined until written. Ranges are kept.
  void Resize(uint32_t count);
  // A buffer rewritten every frame: its storage is a stream the driver
  // may replace at each Map rather than one it must keep in step with the
  // draws still reading it. Off (static storage) for a new buffer.
  void SetStreamed(bool on);
  bool IsStreamed() const { return streamed_; }

  std::vector<ElementDesc> elements;
  uint32_t stride = 0;
  int32_t kind = kVertexBuffer;
  uint8_t mapped = 0;
  uint8_t lockMode = 0;
  uint32_t lockedSize = 0;
  uint32_t lockedOffset = 0;
  uint32_t count = 0;
  uint32_t size = 0;
  GLuint glName = 0;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // (first, count)

 private:
  // GLES 1.1 knows no stream usage: dynamic is its hint for storage
  // rewritten often.
  GLenum Usage() const { return streamed_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }
  void Orphan();

  std::vector<uint8_t> client_;  // the copy of the unmappable path
  bool streamed_ = false;
  bool clientMapped_ = false;
  int64_t countedBytes_ = 0;  // what the live-object count holds for it
};

// Names the elements of a buffer for drawing. Does not own the buffer.
class MBufferRef : public Base {
 public:
  struct Name {
    std::string semantic;
    int32_t unit = 0;
  };

  void SetBuffer(MBuffer* b);
  void ResizeRanges(int n);
  // Points the client arrays at the elements of the buffer range chosen
  // for mesh range `r`.
  void BindArrays(int r) const;
  // The buffer range used for mesh range `r`; (0, 0) when there is none.
  std::pair<uint32_t, uint32_t> RangeFor(int r) const;

  MBuffer* buffer = nullptr;
  std::vector<Name> names;
  std::vector<uint32_t> rangeIndexes;
};

enum Primitive : int32_t {
  kTriangles = 0,
  kTriangleStrip = 1,
  kLines = 2,
  kLineStrip = 3,
  kPoints = 4,
};
GLenum GLPrimitiveOf(int32_t primitive);

class Mesh : public RenderObject {
  ZRGL_DECLARE_CLASS();
  ~Mesh() override;

  virtual void Render();
  void DrawRange(int r, const MBufferRef* v, const MBufferRef* x);
  // Takes the property into the slot of its kind, releasing the occupant.
  void SetProperty(Property* p);
  Property* GetProperty(int kind) const;
  // Takes ownership of the reference.
  void AddReference(MBufferRef* ref);

  int32_t primitive = kTriangles;
  Property* properties[kPropertyKindCount] = {};
  int32_t rangeCount = 0;
  std::vector<MBufferRef*> references;
};

// The column-major matrix of p -> (p x rotation) . scale + translation.
void TransformMatrix(const ObjectTransform& t, float out[16]);

}  // namespace ZRGL
