// The floor the game's start-up is measured against: a program that opens
// the same headless surface as the game and presents one frame, and says
// what that cost the process:
//
//   bare_frame: cpu_ms=N peak_kib=M after_context_ms=K
//
// (after_context_ms: the wall time from the GL context to the presented
// frame, the figure the game logs as its own share.) Bare, the frame is only
// cleared; with `--quads N` it draws N textured quads from one 256 x 256
// texture, as a first frame of pictures does, and with `--sound` it also
// opens the sound device and its context, as any game with sound must.
//
// With `--replay FILE` it plays back the GL work the counted game recorded
// (LANEBEAT_GL_RECORD, gl_trace.h): every state the game drew with, so the
// driver compiles the same programs, textures of the same sizes and formats,
// the same buffers and draws, frame by frame; then it also says
//
//   bare_frame: replayed frames=N draws=N texture_uploads=N states=N
//
// (states: the distinct fixed-function states drawn with; `--states` lists
// each on the standard error.)
#include <AL/al.h>
#include <AL/alc.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/frames/gl_replay.h"
#include "platform/frame_driver.h"
#include "platform/process_stats.h"
#include "platform/window.h"

namespace {

void DrawQuads(int count) {
  constexpr int kSide = 256;
  std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(0, 960, 640, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Two triangles a quad, 48 x 48 pixels, in rows across the screen.
  std::vector<GLfloat> xy, uv;
  xy.reserve(static_cast<size_t>(count) * 12);
  uv.reserve(static_cast<size_t>(count) * 12);
  for (int q = 0; q < count; ++q) {
    const GLfloat x = static_cast<GLfloat>((q * 37) % 912), y = static_cast<GLfloat>((q * 53) % 592);
    const GLfloat corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      xy.push_back(x + 48 * c[0]);
      xy.push_back(y + 48 * c[1]);
      uv.push_back(c[0]);
      uv.push_back(c[1]);
    }
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, xy.data());
  glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
  glDrawArrays(GL_TRIANGLES, 0, count * 6);
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  int quads = 0;
  bool sound = false;
  const char* replay = nullptr;
  bool listStates = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quads") == 0 && i + 1 < argc) {
      quads = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      replay = argv[++i];
    } else if (std::strcmp(argv[i], "--states") == 0) {
      listStates = true;
    } else if (std::strcmp(argv[i], "--sound") == 0) {
      sound = true;
    } else {
      std::fprintf(stderr, "usage: bare_frame [--quads N] [--replay FILE [--states]] [--sound]\n");
      return 2;
    }
  }
  lb::Window window;
  if (!window.Open(true, 960, 640, "bare_frame")) {
    std::fprintf(stderr, "bare_frame: no surface\n");
    return 1;
  }
  const int64_t contextUs = lb::MonotonicMicros();
  window.MakeCurrent();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (quads > 0) DrawQuads(quads);
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (sound) {
    device = alcOpenDevice(nullptr);
    context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context) alcMakeContextCurrent(context);
    if (!context) std::fprintf(stderr, "bare_frame: no sound device\n");
  }
  lbtrace::ReplayCounts replayed;
  if (replay && !lbtrace::Replay(replay, [&window] { window.Present(); }, &replayed, listStates)) {
    std::fprintf(stderr, "bare_frame: the trace %s did not play back whole\n", replay);
    return 1;
  }
  window.Present();
  const long long afterContextMs = (lb::MonotonicMicros() - contextUs) / 1000;
  std::printf("bare_frame: cpu_ms=%lld peak_kib=%lld after_context_ms=%lld\n",
              static_cast<long long>(lb::ProcessCpuMs()), static_cast<long long>(lb::PeakResidentKiB()),
              afterContextMs);
  if (replay)
    std::printf("bare_frame: replayed frames=%d draws=%lld texture_uploads=%lld states=%d\n", replayed.frames,
                static_cast<long long>(replayed.draws), static_cast<long long>(replayed.textureUploads),
                replayed.distinctStates);
  if (context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
  window.Close();
  return 0;
}
