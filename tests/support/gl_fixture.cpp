/*
 * Gives the drawing tests of one process a common GL context and reads pixels back from it. A
 * frame whose pixels were left out waits as a stored function, which ReadRgba runs before reading.
 * SetUp and TearDown both drop that function, so it cannot carry over into another test.
 */
#include "support/gl_fixture.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/glview.h"

namespace lbtest {

namespace {
std::function<void()>& PendingDraw() {
  static std::function<void()> draw;
  return draw;
}
}  // namespace

bool FramesLeaveOutPixels() {
  static const bool leaveOut = [] {
    const char* every = std::getenv("LANEBEAT_TEST_DRAW_EVERY");
    return every == nullptr || std::strcmp(every, "1") != 0;
  }();
  return leaveOut;
}

void SetPendingDraw(std::function<void()> draw) { PendingDraw() = std::move(draw); }

void DrawPendingFrame() {
  // Taken out and cleared before it runs, so a draw that itself reads pixels does not start again.
  std::function<void()> draw = std::move(PendingDraw());
  PendingDraw() = nullptr;
  if (draw) draw();
}

lb::EglSurfaceless* SharedGlContext(std::string* why) {
  // Created on the first call only; a failed creation is not retried, so later calls report the
  // same error.
  static lb::EglSurfaceless* context = [] {
    auto* c = new lb::EglSurfaceless();
    c->Create(kGlWidth, kGlHeight);
    return c;
  }();
  if (!context->IsReady()) {
    if (why) *why = "no EGL device: " + context->Error();
    return nullptr;
  }
  context->MakeCurrent();
  return context;
}

std::vector<uint8_t> ReadRgba(int x, int y, int width, int height) {
  DrawPendingFrame();
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

uint32_t ReadPixelTopLeft(int x, int y) {
  // GL counts rows from the bottom: y = 0 reads row 639.
  std::vector<uint8_t> p = ReadRgba(x, kGlHeight - 1 - y, 1, 1);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void GlTest::SetUp() {
  std::string why;
  if (!SharedGlContext(&why)) GTEST_SKIP() << why;
  glViewport(0, 0, kGlWidth, kGlHeight);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetPendingDraw(nullptr);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GlTest::TearDown() {
  SetPendingDraw(nullptr);
  if (!SharedGlContext()) return;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL error left pending";
}

}  // namespace lbtest
