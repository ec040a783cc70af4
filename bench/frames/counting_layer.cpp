// The counting layer of the frame benchmark, linked into a copy of the game
// (`lanebeat_counted`): the real executable's main with every heap
// allocation and the GL, EGL and OpenAL entry points the game uses per frame
// routed through here, so each frame's work can be split into the game's
// own and the driver's. The driver is the GL library and, for the music
// streamed through it, the OpenAL library (which allocates an entry for
// every buffer queued on a source).
//
// A frame runs from one eglMakeCurrent of the main thread (the frame loop
// makes the context current before every frame) to the next. For each the
// layer keeps: the stage, the game's clock, the play's judge clock, the
// main thread's processor time outside and inside the driver, draw calls,
// texture binds, vertices drawn, bytes uploaded, and the allocations made
// outside and inside the driver. Only the main thread is counted: the
// network, sound and rasteriser threads are not the frame's.
//
// LANEBEAT_FRAME_STATS=FILE writes one line a frame there when the game
// ends:
//   frame stage ms judge game_us driver_us draws binds vertices upload_bytes
//   game_allocs game_alloc_bytes driver_allocs texture_kib
// and then "peak_kib N", the process's largest resident set.
//
// LANEBEAT_GL_RECORD=FILE writes the run's GL work there (gl_trace.h), for
// the floor program to play back without the game.
//
// LANEBEAT_ALLOC_TRACE="FRAME COUNT [STAGE]" prints the call stacks of the
// first COUNT allocations of the game's own code from frame FRAME on (of
// stage STAGE, counted from its first frame, when given) to the standard
// error, as offsets into the executable for addr2line -f -C -e.
//
// [SECTION] frame records
// [SECTION] allocations
// [SECTION] GL, EGL and OpenAL entry points
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <AL/al.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/game.h"
#include "bench/frames/gl_record.h"
#include "bench/frames/gl_trace.h"
#include "engine/gl_objects.h"
#include "gameplay/game_stage.h"
#include "platform/clock.h"
#include "platform/process_stats.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// ---------------------------------------------------------------------------
// [SECTION] frame records

struct Frame {
  int stage;
  uint32_t ms;
  int32_t judge;
  int64_t gameNs, driverNs;
  int32_t draws, binds;
  int64_t vertices, uploadBytes;
  int32_t gameAllocs;
  int64_t gameAllocBytes;
  int32_t driverAllocs;
  int64_t textureKiB;
};

constexpr int kMaxFrames = 200000;
// Static storage: recording a frame must not allocate.
Frame gFrames[kMaxFrames];
int gFrameCount = 0;
Frame gCurrent{};
bool gStarted = false;
int64_t gFrameStartNs = 0;
thread_local int tInDriver = 0;
thread_local int64_t tDriverStartNs = 0;

// Asked for every allocation and GL call: each thread answers it once.
bool OnMainThread() {
  static thread_local int main = -1;
  if (main < 0) main = syscall(SYS_gettid) == getpid() ? 1 : 0;
  return main == 1;
}

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void EndFrame() {
  const int64_t now = ThreadCpuNs();
  if (gStarted && gFrameCount < kMaxFrames) {
    gCurrent.gameNs = now - gFrameStartNs - gCurrent.driverNs;
    gFrames[gFrameCount++] = gCurrent;
  }
  gStarted = true;
  gCurrent = Frame{};
  if (GamePlay::Game* game = gGame) {
    gCurrent.stage = game->GetCurrentStageId();
    if (gCurrent.stage == GamePlay::GameStage::kStageId)
      if (GamePlay::GameStage* play = GamePlay::GameStage::GetInstance()) gCurrent.judge = play->judgeClock;
  } else {
    gCurrent.stage = -1;
  }
  gCurrent.ms = GetTimeMs();
  gCurrent.textureKiB = ZRGL::GetLiveGLObjects().textureBytes / 1024;
  gFrameStartNs = ThreadCpuNs();
}

void WriteFrames() {
  const char* path = std::getenv("LANEBEAT_FRAME_STATS");
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "w");
  if (!f) return;
  for (int i = 0; i < gFrameCount; ++i) {
    const Frame& r = gFrames[i];
    std::fprintf(f, "%d %d %u %d %lld %lld %d %d %lld %lld %d %lld %d %lld\n", i, r.stage, r.ms, r.judge,
                 static_cast<long long>(r.gameNs / 1000), static_cast<long long>(r.driverNs / 1000), r.draws, r.binds,
                 static_cast<long long>(r.vertices), static_cast<long long>(r.uploadBytes), r.gameAllocs,
                 static_cast<long long>(r.gameAllocBytes), r.driverAllocs, static_cast<long long>(r.textureKiB));
  }
  std::fprintf(f, "peak_kib %lld\n", static_cast<long long>(lb::PeakResidentKiB()));
  std::fclose(f);
}

struct AtExit {
  ~AtExit() { WriteFrames(); }
} gAtExit;

// Brackets a call into the driver: its time and allocations are the
// driver's.
struct InDriver {
  const bool counted;
  InDriver() : counted(OnMainThread()) {
    if (counted && tInDriver++ == 0) tDriverStartNs = ThreadCpuNs();
  }
  ~InDriver() {
    if (counted && --tInDriver == 0) gCurrent.driverNs += ThreadCpuNs() - tDriverStartNs;
  }
};

// ---------------------------------------------------------------------------
// [SECTION] allocations

thread_local bool tTracing = false;

void TraceAllocation() {
  static int from = -2, left = 0, stage = -1;
  if (from == -2) {
    from = -1;
    if (const char* window = std::getenv("LANEBEAT_ALLOC_TRACE")) std::sscanf(window, "%d %d %d", &from, &left, &stage);
  }
  if (from < 0 || left <= 0 || tTracing) return;
  // With a stage, frames count from that stage's first frame.
  static int stageFirst = -1;
  if (stage >= 0) {
    if (stageFirst < 0 && gCurrent.stage == stage) stageFirst = gFrameCount;
    if (stageFirst < 0) return;
  }
  const int frame = stage >= 0 ? gFrameCount - stageFirst : gFrameCount;
  if (frame < from) return;
  tTracing = true;
  --left;
  void* stack[32];
  const int depth = backtrace(stack, 32);
  std::fprintf(stderr, "allocation in frame %d (judge %d):\n", frame, gCurrent.judge);
  backtrace_symbols_fd(stack, depth, 2);
  tTracing = false;
}

void NoteAllocation(size_t n) {
  if (!gStarted || tTracing || !OnMainThread()) return;
  if (tInDriver > 0) {
    ++gCurrent.driverAllocs;
  } else {
    ++gCurrent.gameAllocs;
    gCurrent.gameAllocBytes += static_cast<int64_t>(n);
    TraceAllocation();
  }
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
  NoteAllocation(n);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  NoteAllocation(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  NoteAllocation(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
  NoteAllocation(n);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  NoteAllocation(n);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  NoteAllocation(n);
  *out = __libc_memalign(alignment, n);
  return *out ? 0 : ENOMEM;
}
}

void* operator new(size_t n) {
  if (void* p = malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new(size_t n, std::align_val_t a) {
  if (void* p = memalign(static_cast<size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }

// ---------------------------------------------------------------------------
// [SECTION] GL, EGL and OpenAL entry points

#define LB_FORWARD(name) static const auto real = Next<decltype(&name)>(#name)

extern "C" {

EGLBoolean eglMakeCurrent(EGLDisplay d, EGLSurface draw, EGLSurface read, EGLContext c) {
  LB_FORWARD(eglMakeCurrent);
  if (OnMainThread() && c != EGL_NO_CONTEXT) EndFrame();
  InDriver in;
  return real(d, draw, read, c);
}

EGLBoolean eglSwapBuffers(EGLDisplay d, EGLSurface s) {
  LB_FORWARD(eglSwapBuffers);
  lbrec::Rec(lbtrace::kSwap);
  InDriver in;
  return real(d, s);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  LB_FORWARD(glDrawElements);
  if (OnMainThread()) {
    ++gCurrent.draws;
    gCurrent.vertices += count;
  }
  lbrec::BeforeDrawElements(count, type, indices);
  lbrec::DrawElements(mode, count, type, indices);
  InDriver in;
  real(mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  LB_FORWARD(glDrawArrays);
  if (OnMainThread()) {
    ++gCurrent.draws;
    gCurrent.vertices += count;
  }
  lbrec::BeforeDrawArrays(first, count);
  lbrec::Rec(lbtrace::kDrawArrays, mode, first, count);
  InDriver in;
  real(mode, first, count);
}

void glBindTexture(GLenum target, GLuint name) {
  LB_FORWARD(glBindTexture);
  if (OnMainThread()) ++gCurrent.binds;
  lbrec::Rec(lbtrace::kBindTexture, target, name);
  InDriver in;
  real(target, name);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  LB_FORWARD(glBufferData);
  if (OnMainThread() && data) gCurrent.uploadBytes += size;
  if (lbrec::On()) {
    const uint32_t args[] = {target, static_cast<uint32_t>(size), usage};
    lbrec::Put(lbtrace::kBufferData, args, 3, data, data ? static_cast<uint32_t>(size) : 0);
  }
  InDriver in;
  real(target, size, data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  LB_FORWARD(glBufferSubData);
  if (OnMainThread()) gCurrent.uploadBytes += size;
  if (lbrec::On()) {
    const uint32_t args[] = {target, static_cast<uint32_t>(offset)};
    lbrec::Put(lbtrace::kBufferSubData, args, 2, data, static_cast<uint32_t>(size));
  }
  InDriver in;
  real(target, offset, size, data);
}

void glTexImage2D(GLenum t, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                  GLenum type, const void* pixels) {
  LB_FORWARD(glTexImage2D);
  lbrec::Rec(lbtrace::kTexImage2D, t, level, internal, w, h, border, format, type, pixels != nullptr);
  InDriver in;
  real(t, level, internal, w, h, border, format, type, pixels);
}

void glTexSubImage2D(GLenum t, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                     const void* pixels) {
  LB_FORWARD(glTexSubImage2D);
  lbrec::Rec(lbtrace::kTexSubImage2D, t, level, x, y, w, h, format, type);
  InDriver in;
  real(t, level, x, y, w, h, format, type, pixels);
}

void glClear(GLbitfield mask) {
  LB_FORWARD(glClear);
  lbrec::Rec(lbtrace::kClear, mask);
  InDriver in;
  real(mask);
}

void glFlush() {
  LB_FORWARD(glFlush);
  lbrec::Rec(lbtrace::kFlush);
  InDriver in;
  real();
}

void glFinish() {
  LB_FORWARD(glFinish);
  lbrec::Rec(lbtrace::kFinish);
  InDriver in;
  real();
}

void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
  LB_FORWARD(glReadPixels);
  lbrec::Rec(lbtrace::kReadPixels, x, y, w, h, format, type);
  InDriver in;
  real(x, y, w, h, format, type, pixels);
}

void glGenTextures(GLsizei n, GLuint* names) {
  LB_FORWARD(glGenTextures);
  {
    InDriver in;
    real(n, names);
  }
  if (lbrec::On() && n > 0) lbrec::Put(lbtrace::kGenTextures, names, static_cast<uint32_t>(n));
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
  LB_FORWARD(glDeleteTextures);
  if (lbrec::On() && n > 0) lbrec::Put(lbtrace::kDeleteTextures, names, static_cast<uint32_t>(n));
  InDriver in;
  real(n, names);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei rate) {
  LB_FORWARD(alBufferData);
  InDriver in;
  real(buffer, format, data, size, rate);
}

void alSourceQueueBuffers(ALuint source, ALsizei n, const ALuint* buffers) {
  LB_FORWARD(alSourceQueueBuffers);
  InDriver in;
  real(source, n, buffers);
}

void alSourceUnqueueBuffers(ALuint source, ALsizei n, ALuint* buffers) {
  LB_FORWARD(alSourceUnqueueBuffers);
  InDriver in;
  real(source, n, buffers);
}

void alSourcePlay(ALuint source) {
  LB_FORWARD(alSourcePlay);
  InDriver in;
  real(source);
}

}  // extern "C"

namespace {

// Entry points the engine fetches by name.
PFNGLMAPBUFFEROESPROC gMapBuffer = nullptr;
PFNGLUNMAPBUFFEROESPROC gUnmapBuffer = nullptr;
PFNEGLCLIENTWAITSYNCKHRPROC gWaitSync = nullptr;
PFNEGLCREATESYNCKHRPROC gCreateSync = nullptr;
PFNGLGENERATEMIPMAPOESPROC gGenerateMipmap = nullptr;

void GL_APIENTRY CountedGenerateMipmap(GLenum target) {
  lbrec::Rec(lbtrace::kGenerateMipmap, target);
  InDriver in;
  gGenerateMipmap(target);
}

void* GL_APIENTRY CountedMapBuffer(GLenum target, GLenum access) {
  InDriver in;
  if (OnMainThread()) {
    // The whole buffer is handed out for writing.
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    gCurrent.uploadBytes += size;
  }
  void* mapped = gMapBuffer(target, access);
  if (lbrec::On() && mapped) {
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    lbrec::NoteMapped(target, mapped, size);
  }
  return mapped;
}
GLboolean GL_APIENTRY CountedUnmapBuffer(GLenum target) {
  lbrec::BeforeUnmap(target);
  InDriver in;
  return gUnmapBuffer(target);
}
EGLint EGLAPIENTRY CountedWaitSync(EGLDisplay d, EGLSyncKHR s, EGLint flags, EGLTimeKHR timeout) {
  InDriver in;
  return gWaitSync(d, s, flags, timeout);
}
EGLSyncKHR EGLAPIENTRY CountedCreateSync(EGLDisplay d, EGLenum type, const EGLint* attributes) {
  InDriver in;
  return gCreateSync(d, type, attributes);
}

}  // namespace

extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) {
  LB_FORWARD(eglGetProcAddress);
  auto found = real(name);
  if (!found || !name) return found;
  using Any = __eglMustCastToProperFunctionPointerType;
  if (std::strcmp(name, "glMapBufferOES") == 0) {
    gMapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(found);
    return reinterpret_cast<Any>(&CountedMapBuffer);
  }
  if (std::strcmp(name, "glUnmapBufferOES") == 0) {
    gUnmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(found);
    return reinterpret_cast<Any>(&CountedUnmapBuffer);
  }
  if (std::strcmp(name, "eglClientWaitSyncKHR") == 0) {
    gWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(found);
    return reinterpret_cast<Any>(&CountedWaitSync);
  }
  if (std::strcmp(name, "glGenerateMipmapOES") == 0) {
    gGenerateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPOESPROC>(found);
    return reinterpret_cast<Any>(&CountedGenerateMipmap);
  }
  if (std::strcmp(name, "eglCreateSyncKHR") == 0) {
    gCreateSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(found);
    return reinterpret_cast<Any>(&CountedCreateSync);
  }
  return found;
}
