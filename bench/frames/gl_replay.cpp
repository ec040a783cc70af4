// Plays back a GL trace (gl_trace.h) on the current context: the floor of
// the same GL work. Pixels are a pattern of each texture's size and format,
// made for the upload and freed after it, as a decoder's buffer would be;
// vertices and indices are the recorded ones.
#include "bench/frames/gl_replay.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/frames/gl_trace.h"

namespace lbtrace {
namespace {

// Undoes Word() of gl_record.h. The bits are copied, not converted, so 0x3F800000 comes back as
// 1.0; a plain cast would give 1065353216.0.
float F(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// GL takes a pointer argument as a byte offset while a buffer is bound. The 32-bit value is
// widened to pointer size first and is never dereferenced here.
const void* Offset(uint32_t offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); }

// Bytes of one pixel in client memory. The packed 16-bit types are tested first because they
// override the format: GL_RGBA is 4 bytes in general but 2 with GL_UNSIGNED_SHORT_4_4_4_4. A
// format not listed counts as one byte.
size_t PixelBytes(GLenum format, GLenum type) {
  if (type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1 || type == GL_UNSIGNED_SHORT_5_6_5)
    return 2;
  switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 1;
  }
}

// A pattern of a picture's size: rows padded to 8 bytes, which covers any
// unpack alignment.
std::vector<uint8_t> Pattern(GLsizei w, GLsizei h, GLenum format, GLenum type) {
  // Rounds up to a multiple of 8: a GL_RGB row 5 pixels wide is 15 bytes and becomes 16.
  const size_t row = (static_cast<size_t>(w) * PixelBytes(format, type) + 7) & ~size_t{7};
  std::vector<uint8_t> pixels(row * static_cast<size_t>(h));
  // i * 7 alone repeats every 256 bytes; the shifted term adds one more every 512, so later rows
  // are not plain copies of the first ones.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  return pixels;
}

// The state a draw is made with, as far as the driver's compiled programs
// depend on it, written out as text.
struct StateKeeper {
  // Ordered sets and maps are used throughout, so the same state gives the same text whatever
  // order the calls came in.
  std::set<uint32_t> enabled;
  std::map<uint32_t, std::set<uint32_t>> clientOn;  // unit -> arrays on
  std::map<uint32_t, std::map<uint32_t, uint32_t>> env;  // active unit -> name -> value
  std::map<uint32_t, std::map<uint32_t, uint32_t>> texParams;  // texture -> name -> value
  std::map<uint32_t, uint32_t> texFormat;  // texture -> format
  // Holds the trace's own texture names, not those the replaying driver gave; texParams and
  // texFormat are keyed the same way.
  std::map<uint32_t, uint32_t> bound;      // active unit -> recorded texture
  // Texture coordinates are filed under the array's enum plus the unit's index, so that units 0
  // and 1 keep separate layouts.
  std::map<uint32_t, std::string> layout;  // array -> size type stride
  uint32_t unit = GL_TEXTURE0, clientUnit = GL_TEXTURE0;
  // These start at GL's own initial values, so a trace that never sets one of them is described as
  // the context really draws.
  uint32_t blend[2] = {GL_ONE, GL_ZERO}, depth = GL_LESS, alpha = GL_ALWAYS, logic = GL_COPY;
  std::set<std::string> seen;

  // Writes the state as one line, which serves both as the key in `seen` and as the text listed.
  // Texture names are left out on purpose: two textures with the same format and parameters give
  // the same key when the rest agrees.
  std::string Key() const {
    std::string k = "on";
    for (uint32_t e : enabled) k += " " + std::to_string(e);
    k += " | blend " + std::to_string(blend[0]) + " " + std::to_string(blend[1]);
    k += " depth " + std::to_string(depth) + " alpha " + std::to_string(alpha) + " logic " + std::to_string(logic);
    for (const auto& [u, arrays] : clientOn) {
      k += " | arrays " + std::to_string(u - GL_TEXTURE0) + ":";
      for (uint32_t a : arrays) {
        k += " " + std::to_string(a);
        auto l = layout.find(a == GL_TEXTURE_COORD_ARRAY ? a + (u - GL_TEXTURE0) : a);
        if (l != layout.end()) k += "(" + l->second + ")";
      }
    }
    for (const auto& [u, tex] : bound) {
      // Texture 0 means nothing is bound, so the unit adds nothing to the key, not even its
      // environment.
      if (tex == 0) continue;
      k += " | unit " + std::to_string(u - GL_TEXTURE0);
      auto f = texFormat.find(tex);
      if (f != texFormat.end()) k += " format " + std::to_string(f->second);
      auto p = texParams.find(tex);
      if (p != texParams.end())
        for (const auto& [n, v] : p->second) k += " " + std::to_string(n) + "=" + std::to_string(v);
      auto e = env.find(u);
      if (e != env.end())
        for (const auto& [n, v] : e->second) k += " env " + std::to_string(n) + "=" + std::to_string(v);
    }
    return k;
  }
};

uint32_t ArrayEnum(uint32_t which) {
  switch (which) {
    case kVertex: return GL_VERTEX_ARRAY;
    case kColor: return GL_COLOR_ARRAY;
    case kTexCoord: return GL_TEXTURE_COORD_ARRAY;
    default: return GL_NORMAL_ARRAY;
  }
}

// Follows the trace's state in parallel with the GL calls, without asking the GL for it. Arguments
// are indexed in the order gl_trace.h gives, so a record must carry all those its op needs. Ops
// that are not listed leave the key unchanged.
void KeepState(StateKeeper* s, uint32_t op, const std::vector<uint32_t>& a) {
  // Only texture coordinate arrays exist once per client unit; the other arrays are filed under
  // unit 0 whichever unit is active.
  auto arrayUnit = [&](uint32_t array) { return array == GL_TEXTURE_COORD_ARRAY ? s->clientUnit : GL_TEXTURE0; };
  auto layout = [&](uint32_t which, uint32_t unit) {
    const uint32_t array = ArrayEnum(which);
    // Size, type and stride only: moving to another offset in the buffer does not make a new
    // state.
    s->layout[array == GL_TEXTURE_COORD_ARRAY ? array + unit : array] =
        std::to_string(a[1]) + " " + std::to_string(a[2]) + " " + std::to_string(a[3]);
  };
  switch (op) {
    case kEnable: s->enabled.insert(a[0]); break;
    case kDisable: s->enabled.erase(a[0]); break;
    case kEnableClientState: s->clientOn[arrayUnit(a[0])].insert(a[0]); break;
    case kDisableClientState: s->clientOn[arrayUnit(a[0])].erase(a[0]); break;
    case kTexEnvi:
    case kTexEnvf: s->env[s->unit][a[1]] = a[2]; break;
    case kTexParameteri:
    // Parameters belong to the texture bound on the active unit, not to the unit, so they come
    // back with it when it is bound again.
    case kTexParameterf: s->texParams[s->bound[s->unit]][a[1]] = a[2]; break;
    case kBindTexture: s->bound[s->unit] = a[1]; break;
    case kTexImage2D:
      // Only level 0 sets the format. Both enums fit in 16 bits, so each pair has its own value:
      // GL_RGBA (0x1908) with GL_UNSIGNED_BYTE (0x1401) gives 0x19081401.
      if (a[1] == 0) s->texFormat[s->bound[s->unit]] = (a[6] << 16) ^ a[7];
      break;
    case kBlendFunc:
      s->blend[0] = a[0];
      s->blend[1] = a[1];
      break;
    case kDepthFunc: s->depth = a[0]; break;
    case kAlphaFunc: s->alpha = a[0]; break;
    case kLogicOp: s->logic = a[0]; break;
    case kActiveTexture: s->unit = a[0]; break;
    case kClientActiveTexture: s->clientUnit = a[0]; break;
    // A buffer pointer goes to the client unit active at that moment, whereas a kClientArray
    // record names its unit itself, in a[4].
    case kPointer: layout(a[0], s->clientUnit - GL_TEXTURE0); break;
    case kClientArray: layout(a[0], a[4]); break;
  }
}

}  // namespace

// Reads one record at a time, notes its state, then makes its GL call. Returns false if the file
// cannot be opened, a record is cut short after its head, or an op is unknown. The context must be
// current before the call, and `present` must be callable, as each kSwap record calls it.
bool Replay(const char* path, const std::function<void()>& present, ReplayCounts* counts, bool listStates) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) {
    std::fprintf(stderr, "replay: cannot open %s\n", path);
    return false;
  }
  // These are extension functions, looked up at run time; each is tested for null where it is
  // used.
  auto mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
  auto unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
  auto generateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPOESPROC>(eglGetProcAddress("glGenerateMipmapOES"));
  // Recorded name to this context's name. The driver here may hand out other names than the
  // recording one did, so binds and deletes go through these maps.
  std::unordered_map<uint32_t, GLuint> textures, buffers;
  // A name that was never generated, or has been deleted, gives 0, which binds the default
  // texture.
  auto texture = [&](uint32_t n) -> GLuint {
    auto it = textures.find(n);
    return it == textures.end() ? 0 : it->second;
  };
  auto buffer = [&](uint32_t n) -> GLuint {
    auto it = buffers.find(n);
    return it == buffers.end() ? 0 : it->second;
  };
  std::vector<uint32_t> a;
  std::vector<uint8_t> blob;
  // Client arrays: vertex, colour, normal, texture coordinates of units 0, 1.
  std::vector<uint8_t> client[5];
  // Mirrors the GL's client unit, so that kClientArray can switch away and back without a query.
  GLenum clientUnit = GL_TEXTURE0;
  ReplayCounts c;
  StateKeeper s;
  // Runs before a draw is made. The insert fails for a key already met, so each state is counted
  // and listed once.
  auto drawn = [&] {
    std::string key = s.Key();
    if (!s.seen.insert(key).second) return;
    ++c.distinctStates;
    if (listStates) std::fprintf(stderr, "state %d at frame %d: %s\n", c.distinctStates, c.frames, key.c_str());
  };
  bool ok = true;
  for (;;) {
    uint32_t head[2];
    // Failing to read a head is the normal end and leaves ok true; a failed read further into a
    // record sets it false.
    if (std::fread(head, sizeof head, 1, in) != 1) break;
    a.resize(head[1]);
    uint32_t length = 0;
    if ((head[1] && std::fread(a.data(), sizeof(uint32_t), head[1], in) != head[1]) ||
        std::fread(&length, sizeof length, 1, in) != 1) {
      ok = false;
      break;
    }
    blob.resize(length);
    if (length && std::fread(blob.data(), 1, length, in) != length) {
      ok = false;
      break;
    }
    // Null stands for "no blob", which the ops below rely on: glBufferData then only allocates,
    // and glDrawElements falls back to an offset.
    const void* data = length ? blob.data() : nullptr;
    KeepState(&s, head[0], a);
    if (head[0] == kDrawElements || head[0] == kDrawArrays) drawn();
    switch (head[0]) {
      case kEnable: glEnable(a[0]); break;
      case kDisable: glDisable(a[0]); break;
      case kEnableClientState: glEnableClientState(a[0]); break;
      case kDisableClientState: glDisableClientState(a[0]); break;
      case kTexEnvi: glTexEnvi(a[0], a[1], static_cast<GLint>(a[2])); break;
      case kTexEnvf: glTexEnvf(a[0], a[1], F(a[2])); break;
      case kTexParameteri: glTexParameteri(a[0], a[1], static_cast<GLint>(a[2])); break;
      case kTexParameterf: glTexParameterf(a[0], a[1], F(a[2])); break;
      case kBindTexture: glBindTexture(a[0], texture(a[1])); break;
      case kPixelStorei: glPixelStorei(a[0], static_cast<GLint>(a[1])); break;
      case kBindBuffer: glBindBuffer(a[0], buffer(a[1])); break;
      case kMatrixMode: glMatrixMode(a[0]); break;
      case kViewport: glViewport(static_cast<GLint>(a[0]), static_cast<GLint>(a[1]), a[2], a[3]); break;
      case kScissor: glScissor(static_cast<GLint>(a[0]), static_cast<GLint>(a[1]), a[2], a[3]); break;
      case kTexImage2D: {
        std::vector<uint8_t> pixels;
        // Without recorded pixels a null pointer is passed, which allocates the level and leaves
        // its contents undefined.
        if (a[8]) pixels = Pattern(a[3], a[4], a[6], a[7]);
        glTexImage2D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8] ? pixels.data() : nullptr);
        ++c.textureUploads;
        // Counted without the row padding: 256 by 128 in GL_RGBA bytes adds 131072.
        c.textureBytes += static_cast<int64_t>(a[3]) * a[4] * static_cast<int64_t>(PixelBytes(a[6], a[7]));
        break;
      }
      case kTexSubImage2D: {
        // A partial update counts as an upload but adds nothing to textureBytes, which is kept for
        // whole levels.
        const std::vector<uint8_t> pixels = Pattern(a[4], a[5], a[6], a[7]);
        glTexSubImage2D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], pixels.data());
        ++c.textureUploads;
        break;
      }
      case kCopyTexImage2D: glCopyTexImage2D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case kClearColor: glClearColor(F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
      case kClearDepthf: glClearDepthf(F(a[0])); break;
      case kClearStencil: glClearStencil(static_cast<GLint>(a[0])); break;
      case kClear: glClear(a[0]); break;
      case kBlendFunc: glBlendFunc(a[0], a[1]); break;
      case kDepthFunc: glDepthFunc(a[0]); break;
      case kDepthMask: glDepthMask(static_cast<GLboolean>(a[0])); break;
      case kColorMask:
        glColorMask(static_cast<GLboolean>(a[0]), static_cast<GLboolean>(a[1]), static_cast<GLboolean>(a[2]),
                    static_cast<GLboolean>(a[3]));
        break;
      case kAlphaFunc: glAlphaFunc(a[0], F(a[1])); break;
      case kLogicOp: glLogicOp(a[0]); break;
      case kShadeModel: glShadeModel(a[0]); break;
      case kHint: glHint(a[0], a[1]); break;
      case kFrontFace: glFrontFace(a[0]); break;
      case kCullFace: glCullFace(a[0]); break;
      case kColor4f: glColor4f(F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
      case kActiveTexture: glActiveTexture(a[0]); break;
      case kClientActiveTexture:
        clientUnit = a[0];
        glClientActiveTexture(a[0]);
        break;
      case kLoadMatrixf: {
        GLfloat m[16];
        for (int i = 0; i < 16; ++i) m[i] = F(a[i]);
        glLoadMatrixf(m);
        break;
      }
      case kLoadIdentity: glLoadIdentity(); break;
      case kOrthof: glOrthof(F(a[0]), F(a[1]), F(a[2]), F(a[3]), F(a[4]), F(a[5])); break;
      case kPushMatrix: glPushMatrix(); break;
      case kPopMatrix: glPopMatrix(); break;
      case kGenTextures:
        // The arguments are the recorded names themselves, one or more per record; each gets a
        // fresh name of this context.
        for (uint32_t n : a) {
          GLuint mine = 0;
          glGenTextures(1, &mine);
          textures[n] = mine;
        }
        break;
      case kDeleteTextures:
        for (uint32_t n : a) {
          const GLuint mine = texture(n);
          if (mine) glDeleteTextures(1, &mine);
          // Forgetting the name matters because a driver may reuse it: a later kGenTextures record
          // with the same number must start a new entry.
          textures.erase(n);
        }
        break;
      case kGenBuffers:
        for (uint32_t n : a) {
          GLuint mine = 0;
          glGenBuffers(1, &mine);
          buffers[n] = mine;
        }
        break;
      case kDeleteBuffers:
        for (uint32_t n : a) {
          const GLuint mine = buffer(n);
          if (mine) glDeleteBuffers(1, &mine);
          buffers.erase(n);
        }
        break;
      // The size comes from the arguments, not the blob, because a buffer may be allocated without
      // data.
      case kBufferData: glBufferData(a[0], static_cast<GLsizeiptr>(a[1]), data, a[2]); break;
      case kBufferSubData:
        glBufferSubData(a[0], static_cast<GLintptr>(a[1]), static_cast<GLsizeiptr>(length), data);
        break;
      case kMappedWrite: {
        // Maps the buffer as the game did, to give the driver the same kind of work. If the
        // extension is absent or mapping fails, the same bytes go in through glBufferSubData from
        // offset 0.
        void* p = mapBuffer ? mapBuffer(a[0], GL_WRITE_ONLY_OES) : nullptr;
        if (p) {
          std::memcpy(p, blob.data(), length);
          unmapBuffer(a[0]);
        } else {
          glBufferSubData(a[0], 0, static_cast<GLsizeiptr>(length), data);
        }
        break;
      }
      case kPointer:
        switch (a[0]) {
          case kVertex: glVertexPointer(static_cast<GLint>(a[1]), a[2], a[3], Offset(a[4])); break;
          case kColor: glColorPointer(static_cast<GLint>(a[1]), a[2], a[3], Offset(a[4])); break;
          case kTexCoord: glTexCoordPointer(static_cast<GLint>(a[1]), a[2], a[3], Offset(a[4])); break;
          case kNormal: glNormalPointer(a[2], a[3], Offset(a[4])); break;
        }
        break;
      case kClientArray: {
        const uint32_t slot = a[0] == kTexCoord ? 3 + (a[4] & 1) : a[0];
        // GL keeps only the pointer and reads the array at the draw, by which time `blob` holds
        // another record's data; hence the copy that outlives this record.
        client[slot] = blob;
        const void* p = client[slot].data();
        switch (a[0]) {
          case kVertex: glVertexPointer(static_cast<GLint>(a[1]), a[2], a[3], p); break;
          case kColor: glColorPointer(static_cast<GLint>(a[1]), a[2], a[3], p); break;
          case kNormal: glNormalPointer(a[2], a[3], p); break;
          case kTexCoord: {
            const GLenum unit = GL_TEXTURE0 + a[4];
            // glTexCoordPointer acts on the active client unit. For a[4] = 1 while unit 0 is
            // active, it switches to unit 1, sets the pointer and switches back, so later records
            // still find the unit they expect.
            if (unit != clientUnit) glClientActiveTexture(unit);
            glTexCoordPointer(static_cast<GLint>(a[1]), a[2], a[3], p);
            if (unit != clientUnit) glClientActiveTexture(clientUnit);
            break;
          }
        }
        break;
      }
      case kDrawElements:
        // A blob holds indices the game kept in client memory; without one, a[3] is an offset into
        // the bound index buffer.
        glDrawElements(a[0], static_cast<GLsizei>(a[1]), a[2], length ? data : Offset(a[3]));
        ++c.draws;
        break;
      case kDrawArrays:
        glDrawArrays(a[0], static_cast<GLint>(a[1]), static_cast<GLsizei>(a[2]));
        ++c.draws;
        break;
      case kReadPixels: {
        // The pixels read are dropped; the call is repeated because a read-back makes the GL
        // complete the drawing before it. The extra 8 bytes keep the buffer non-empty for an empty
        // rectangle.
        std::vector<uint8_t> pixels(static_cast<size_t>(a[2]) * a[3] * 4 + 8);
        glReadPixels(static_cast<GLint>(a[0]), static_cast<GLint>(a[1]), a[2], a[3], a[4], a[5], pixels.data());
        break;
      }
      case kFlush: glFlush(); break;
      case kFinish: glFinish(); break;
      case kSwap:
        present();
        // Raised after presenting, so a state listed "at frame 0" was met before the first swap.
        ++c.frames;
        break;
      case kGenerateMipmap:
        if (generateMipmap) generateMipmap(a[0]);
        break;
      default:
        std::fprintf(stderr, "replay: unknown record %u\n", head[0]);
        ok = false;
        break;
    }
    // The break in the default case leaves only the switch; this one ends the loop.
    if (!ok) break;
  }
  std::fclose(in);
  // Also filled after a failed record, with what was played up to there; `counts` may be null.
  if (counts) *counts = c;
  return ok;
}

}  // namespace lbtrace
