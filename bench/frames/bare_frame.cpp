// The floor the game's start-up is measured against: a program that opens
// the same headless surface as the game, presents one cleared frame and
// says what that cost the process ("bare_frame: cpu_ms=N peak_kib=M").
#include <GLES/gl.h>

#include <cstdio>

#include "platform/process_stats.h"
#include "platform/window.h"

int main() {
  lb::Window window;
  if (!window.Open(true, 960, 640, "bare_frame")) {
    std::fprintf(stderr, "bare_frame: no surface\n");
    return 1;
  }
  window.MakeCurrent();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window.Present();
  std::printf("bare_frame: cpu_ms=%lld peak_kib=%lld\n", static_cast<long long>(lb::ProcessCpuMs()),
              static_cast<long long>(lb::PeakResidentKiB()));
  window.Close();
  return 0;
}
