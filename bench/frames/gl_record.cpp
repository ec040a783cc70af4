// The recorder of the counted game's GL work: see gl_trace.h for what it
// writes and gl_record.h for how the counting layer calls it. Only the main
// thread draws; the recorder keeps no lock.
#include "bench/frames/gl_record.h"

#include <GLES/glext.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "bench/frames/gl_trace.h"

namespace lbrec {
namespace {

// Opened by the first On() that finds a path, written by Put and closed by gCloser. It stays null
// while recording is off.
std::FILE* gOut = nullptr;
int gState = -1;  // -1 not asked yet, 0 off, 1 on

// A shadow of one client array's GL state. A pointer into client memory says nothing of the
// array's length, so the pointer call is kept here until a draw shows how many elements it reads.
struct ArrayState {
  bool enabled = false;
  GLint size = 0;
  GLenum type = 0;
  GLsizei stride = 0;
  const void* pointer = nullptr;
  // Taken from the array buffer bound at the pointer call, not at the draw, as GL itself does; a
  // later bind leaves it unchanged.
  bool fromBuffer = false;
};
// Vertex, colour, normal, and the texture coordinates of two units.
ArrayState gVertex, gColor, gNormal, gTexCoord[2];
// Offset from GL_TEXTURE0 of the unit that texture-coordinate calls act on. Its users mask it with
// 1 to stay inside gTexCoord.
int gClientUnit = 0;
GLuint gArrayBuffer = 0, gElementBuffer = 0;

// A mapped buffer range. Writes through the pointer make no GL call, so the bytes are picked up at
// unmap. Slot 1 is for the element buffer, slot 0 for other targets.
struct Mapped {
  GLenum target = 0;
  void* pointer = nullptr;
  GLint size = 0;
} gMapped[2];

// For GL_TEXTURE_COORD_ARRAY the answer depends on the client unit selected last. Other enums give
// null, which callers must check.
ArrayState* ArrayOf(GLenum array) {
  switch (array) {
    case GL_VERTEX_ARRAY: return &gVertex;
    case GL_COLOR_ARRAY: return &gColor;
    case GL_NORMAL_ARRAY: return &gNormal;
    case GL_TEXTURE_COORD_ARRAY: return &gTexCoord[gClientUnit & 1];
  }
  return nullptr;
}

uint32_t TypeBytes(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    // Covers the four-byte types, GL_FLOAT and GL_FIXED.
    default: return 4;
  }
}

// Updates the shadow even while recording is off. With a buffer bound, the pointer is an offset
// into it and can be recorded at once; a client address would mean nothing in another process, so
// that data waits for ClientArrays.
void Pointer(uint32_t which, ArrayState* a, GLint size, GLenum type, GLsizei stride, const void* pointer) {
  a->size = size;
  a->type = type;
  a->stride = stride;
  a->pointer = pointer;
  a->fromBuffer = gArrayBuffer != 0;
  if (a->fromBuffer) Rec(lbtrace::kPointer, which, size, type, stride, pointer);
}

// The client-memory arrays of the coming draw, elements 0..last.
void ClientArrays(uint32_t last) {
  const struct {
    uint32_t which;
    ArrayState* a;
    int unit;
  } arrays[] = {{lbtrace::kVertex, &gVertex, 0},
                {lbtrace::kColor, &gColor, 0},
                {lbtrace::kNormal, &gNormal, 0},
                {lbtrace::kTexCoord, &gTexCoord[0], 0},
                {lbtrace::kTexCoord, &gTexCoord[1], 1}};
  for (const auto& e : arrays) {
    const ArrayState& a = *e.a;
    if (!a.enabled || a.fromBuffer || a.pointer == nullptr) continue;
    const uint32_t element = (e.which == lbtrace::kNormal ? 3 : static_cast<uint32_t>(a.size)) * TypeBytes(a.type);
    // A stride of 0 means tightly packed to GL, so the element's own size is the step from one to
    // the next.
    const uint32_t stride = a.stride ? static_cast<uint32_t>(a.stride) : element;
    // The last element counts without the padding after it, so the read stops where the draw's own
    // read does. Two floats with stride 20 and last 3 give 3 * 20 + 8 = 68 bytes.
    const uint32_t length = last * stride + element;
    // The stride is stored as the game gave it, 0 included; the computed one serves to size the
    // blob.
    const uint32_t args[] = {e.which, static_cast<uint32_t>(a.size), a.type, static_cast<uint32_t>(a.stride),
                             static_cast<uint32_t>(e.unit)};
    Put(lbtrace::kClientArray, args, 5, a.pointer, length);
  }
}

// Lets draws that read solely from buffers skip the scan of their indices.
bool AnyClientArray() {
  for (const ArrayState* a : {&gVertex, &gColor, &gNormal, &gTexCoord[0], &gTexCoord[1]})
    if (a->enabled && !a->fromBuffer) return true;
  return false;
}

// RTLD_NEXT finds the definition after this one in the search order. Calling the function by its
// plain name would enter the wrapper again.
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Its destructor runs at normal process exit and flushes the trace. Clearing gOut makes On()
// false, so a GL call made later in the shutdown writes nothing.
struct Closer {
  ~Closer() {
    if (gOut) std::fclose(gOut);
    gOut = nullptr;
  }
} gCloser;

}  // namespace

// The environment is read once, on the first call; changing the variable afterwards has no effect.
// An unset or empty path, or a file that won't open, turns recording off for the rest of the run.
bool On() {
  if (gState < 0) {
    const char* path = std::getenv("LANEBEAT_GL_RECORD");
    gOut = path && *path ? std::fopen(path, "wb") : nullptr;
    gState = gOut ? 1 : 0;
  }
  return gState == 1 && gOut != nullptr;
}

// Writes one record: op, argument count, the arguments, blob length, blob, with words in the
// machine's own byte order. One argument and no blob make four words, 16 bytes.
void Put(uint32_t op, const uint32_t* args, uint32_t count, const void* blob, uint32_t length) {
  if (!On()) return;
  if (blob == nullptr) length = 0;
  const uint32_t head[2] = {op, count};
  std::fwrite(head, sizeof head, 1, gOut);
  if (count) std::fwrite(args, sizeof(uint32_t), count, gOut);
  // Written even when it is 0, so that a reader can tell where the next record starts.
  std::fwrite(&length, sizeof length, 1, gOut);
  if (length) std::fwrite(blob, 1, length, gOut);
}

// Has to run before the draw is recorded, so that the arrays come ahead of it in the trace. The
// highest index sets their length: 0, 1, 2, 2, 1, 3 gives last = 3, so four elements are written.
void BeforeDrawElements(GLsizei count, GLenum type, const void* indices) {
  if (!On() || !AnyClientArray()) return;
  if (gElementBuffer != 0) {
    // Indices in a buffer with arrays in client memory: the game has no
    // such draw; say so rather than guess the arrays' length.
    std::fprintf(stderr, "gl record: a draw reads client arrays through a buffer's indices; not recorded\n");
    return;
  }
  uint32_t last = 0;
  for (GLsizei i = 0; i < count; ++i) {
    const uint32_t index = type == GL_UNSIGNED_BYTE ? static_cast<const uint8_t*>(indices)[i]
                                                    : static_cast<const uint16_t*>(indices)[i];
    if (index > last) last = index;
  }
  ClientArrays(last);
}

void BeforeDrawArrays(GLint first, GLsizei count) {
  if (!On() || !AnyClientArray() || count <= 0) return;
  // Elements before first are written too, which keeps the draw's own numbering valid. First 4 and
  // count 6 give last = 9, ten elements from 0.
  ClientArrays(static_cast<uint32_t>(first + count - 1));
}

// With an element buffer bound, indices is an offset and goes into the arguments. Otherwise that
// word is 0 and the indices follow as the blob: six GL_UNSIGNED_SHORT indices make 12 bytes.
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (!On()) return;
  const uint32_t args[] = {mode, static_cast<uint32_t>(count), type, Word(gElementBuffer ? indices : nullptr)};
  const uint32_t length = gElementBuffer ? 0 : static_cast<uint32_t>(count) * TypeBytes(type);
  Put(lbtrace::kDrawElements, args, 4, gElementBuffer ? nullptr : indices, length);
}

// Name 0 means no buffer, so pointers given after it are client addresses again.
void NoteBindBuffer(GLenum target, GLuint name) {
  if (target == GL_ARRAY_BUFFER) gArrayBuffer = name;
  if (target == GL_ELEMENT_ARRAY_BUFFER) gElementBuffer = name;
}

void NoteMapped(GLenum target, void* pointer, GLint size) {
  gMapped[target == GL_ELEMENT_ARRAY_BUFFER ? 1 : 0] = {target, pointer, size};
}

// Must run before the real unmap, after which the pointer is no longer valid. The whole mapped
// size is written, whether or not all of it changed.
void BeforeUnmap(GLenum target) {
  Mapped& m = gMapped[target == GL_ELEMENT_ARRAY_BUFFER ? 1 : 0];
  if (!m.pointer) return;
  const uint32_t args[] = {target};
  Put(lbtrace::kMappedWrite, args, 1, m.pointer, static_cast<uint32_t>(m.size));
  // A second unmap without a new mapping then records nothing.
  m.pointer = nullptr;
}

}  // namespace lbrec

// ---------------------------------------------------------------------------
// The state calls: recorded, then passed on.

#define LB_REAL(name) static const auto real = lbrec::Next<decltype(&name)>(#name)

extern "C" {

// Sharing the GL function's name, each wrapper here takes the game's call. LB_REAL looks up the
// real function on the first call and keeps it in a static local.
void glEnable(GLenum cap) {
  LB_REAL(glEnable);
  lbrec::Rec(lbtrace::kEnable, cap);
  real(cap);
}
void glDisable(GLenum cap) {
  LB_REAL(glDisable);
  lbrec::Rec(lbtrace::kDisable, cap);
  real(cap);
}
void glEnableClientState(GLenum array) {
  LB_REAL(glEnableClientState);
  // Tracked whether or not recording is on, as ClientArrays and AnyClientArray rely on it.
  if (lbrec::ArrayState* a = lbrec::ArrayOf(array)) a->enabled = true;
  lbrec::Rec(lbtrace::kEnableClientState, array);
  real(array);
}
void glDisableClientState(GLenum array) {
  LB_REAL(glDisableClientState);
  if (lbrec::ArrayState* a = lbrec::ArrayOf(array)) a->enabled = false;
  lbrec::Rec(lbtrace::kDisableClientState, array);
  real(array);
}
void glTexEnvi(GLenum target, GLenum name, GLint value) {
  LB_REAL(glTexEnvi);
  lbrec::Rec(lbtrace::kTexEnvi, target, name, value);
  real(target, name, value);
}
void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
  LB_REAL(glTexEnvf);
  lbrec::Rec(lbtrace::kTexEnvf, target, name, value);
  real(target, name, value);
}
void glTexParameteri(GLenum target, GLenum name, GLint value) {
  LB_REAL(glTexParameteri);
  lbrec::Rec(lbtrace::kTexParameteri, target, name, value);
  real(target, name, value);
}
void glTexParameterf(GLenum target, GLenum name, GLfloat value) {
  LB_REAL(glTexParameterf);
  lbrec::Rec(lbtrace::kTexParameterf, target, name, value);
  real(target, name, value);
}
void glPixelStorei(GLenum name, GLint value) {
  LB_REAL(glPixelStorei);
  lbrec::Rec(lbtrace::kPixelStorei, name, value);
  real(name, value);
}
void glBindBuffer(GLenum target, GLuint name) {
  LB_REAL(glBindBuffer);
  lbrec::NoteBindBuffer(target, name);
  lbrec::Rec(lbtrace::kBindBuffer, target, name);
  real(target, name);
}
void glMatrixMode(GLenum mode) {
  LB_REAL(glMatrixMode);
  lbrec::Rec(lbtrace::kMatrixMode, mode);
  real(mode);
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  LB_REAL(glViewport);
  lbrec::Rec(lbtrace::kViewport, x, y, w, h);
  real(x, y, w, h);
}
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  LB_REAL(glScissor);
  lbrec::Rec(lbtrace::kScissor, x, y, w, h);
  real(x, y, w, h);
}
// The arguments are enough: the pixels come from the framebuffer, not from client memory.
void glCopyTexImage2D(GLenum target, GLint level, GLenum internal, GLint x, GLint y, GLsizei w, GLsizei h,
                      GLint border) {
  LB_REAL(glCopyTexImage2D);
  lbrec::Rec(lbtrace::kCopyTexImage2D, target, level, internal, x, y, w, h, border);
  real(target, level, internal, x, y, w, h, border);
}
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  LB_REAL(glClearColor);
  lbrec::Rec(lbtrace::kClearColor, r, g, b, a);
  real(r, g, b, a);
}
void glClearDepthf(GLfloat d) {
  LB_REAL(glClearDepthf);
  lbrec::Rec(lbtrace::kClearDepthf, d);
  real(d);
}
void glClearStencil(GLint s) {
  LB_REAL(glClearStencil);
  lbrec::Rec(lbtrace::kClearStencil, s);
  real(s);
}
void glBlendFunc(GLenum s, GLenum d) {
  LB_REAL(glBlendFunc);
  lbrec::Rec(lbtrace::kBlendFunc, s, d);
  real(s, d);
}
void glDepthFunc(GLenum f) {
  LB_REAL(glDepthFunc);
  lbrec::Rec(lbtrace::kDepthFunc, f);
  real(f);
}
void glDepthMask(GLboolean m) {
  LB_REAL(glDepthMask);
  lbrec::Rec(lbtrace::kDepthMask, m);
  real(m);
}
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  LB_REAL(glColorMask);
  lbrec::Rec(lbtrace::kColorMask, r, g, b, a);
  real(r, g, b, a);
}
void glAlphaFunc(GLenum f, GLclampf ref) {
  LB_REAL(glAlphaFunc);
  lbrec::Rec(lbtrace::kAlphaFunc, f, ref);
  real(f, ref);
}
void glLogicOp(GLenum op) {
  LB_REAL(glLogicOp);
  lbrec::Rec(lbtrace::kLogicOp, op);
  real(op);
}
void glShadeModel(GLenum mode) {
  LB_REAL(glShadeModel);
  lbrec::Rec(lbtrace::kShadeModel, mode);
  real(mode);
}
void glHint(GLenum target, GLenum mode) {
  LB_REAL(glHint);
  lbrec::Rec(lbtrace::kHint, target, mode);
  real(target, mode);
}
void glFrontFace(GLenum mode) {
  LB_REAL(glFrontFace);
  lbrec::Rec(lbtrace::kFrontFace, mode);
  real(mode);
}
void glCullFace(GLenum mode) {
  LB_REAL(glCullFace);
  lbrec::Rec(lbtrace::kCullFace, mode);
  real(mode);
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  LB_REAL(glColor4f);
  lbrec::Rec(lbtrace::kColor4f, r, g, b, a);
  real(r, g, b, a);
}
void glActiveTexture(GLenum unit) {
  LB_REAL(glActiveTexture);
  lbrec::Rec(lbtrace::kActiveTexture, unit);
  real(unit);
}
void glClientActiveTexture(GLenum unit) {
  LB_REAL(glClientActiveTexture);
  lbrec::gClientUnit = static_cast<int>(unit - GL_TEXTURE0);
  lbrec::Rec(lbtrace::kClientActiveTexture, unit);
  real(unit);
}
void glLoadMatrixf(const GLfloat* m) {
  LB_REAL(glLoadMatrixf);
  // The matrix arrives by pointer, so its 16 floats are copied as argument words. The test spares
  // that loop when recording is off.
  if (lbrec::On()) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = lbrec::Word(m[i]);
    lbrec::Put(lbtrace::kLoadMatrixf, words, 16);
  }
  real(m);
}
void glLoadIdentity() {
  LB_REAL(glLoadIdentity);
  lbrec::Rec(lbtrace::kLoadIdentity);
  real();
}
void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
  LB_REAL(glOrthof);
  lbrec::Rec(lbtrace::kOrthof, l, r, b, t, n, f);
  real(l, r, b, t, n, f);
}
void glPushMatrix() {
  LB_REAL(glPushMatrix);
  lbrec::Rec(lbtrace::kPushMatrix);
  real();
}
void glPopMatrix() {
  LB_REAL(glPopMatrix);
  lbrec::Rec(lbtrace::kPopMatrix);
  real();
}
void glGenBuffers(GLsizei n, GLuint* names) {
  LB_REAL(glGenBuffers);
  // The driver fills in the names, so the real call has to come before the record.
  real(n, names);
  if (lbrec::On() && n > 0) lbrec::Put(lbtrace::kGenBuffers, names, static_cast<uint32_t>(n));
}
void glDeleteBuffers(GLsizei n, const GLuint* names) {
  LB_REAL(glDeleteBuffers);
  if (lbrec::On() && n > 0) lbrec::Put(lbtrace::kDeleteBuffers, names, static_cast<uint32_t>(n));
  // GL drops the binding of a deleted buffer back to 0, and the shadow follows. Otherwise later
  // client pointers would be taken for buffer offsets.
  for (GLsizei i = 0; i < n; ++i) {
    if (names[i] == lbrec::gArrayBuffer) lbrec::gArrayBuffer = 0;
    if (names[i] == lbrec::gElementBuffer) lbrec::gElementBuffer = 0;
  }
  real(n, names);
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  LB_REAL(glVertexPointer);
  lbrec::Pointer(lbtrace::kVertex, &lbrec::gVertex, size, type, stride, pointer);
  real(size, type, stride, pointer);
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  LB_REAL(glColorPointer);
  lbrec::Pointer(lbtrace::kColor, &lbrec::gColor, size, type, stride, pointer);
  real(size, type, stride, pointer);
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  LB_REAL(glTexCoordPointer);
  // Goes to the unit chosen by glClientActiveTexture, so that call must come first for the second
  // unit.
  lbrec::Pointer(lbtrace::kTexCoord, &lbrec::gTexCoord[lbrec::gClientUnit & 1], size, type, stride, pointer);
  real(size, type, stride, pointer);
}
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  LB_REAL(glNormalPointer);
  // Normals have no size parameter in GL; they always have three components.
  lbrec::Pointer(lbtrace::kNormal, &lbrec::gNormal, 3, type, stride, pointer);
  real(type, stride, pointer);
}

}  // extern "C"
