#include "support/gl_fixture.h"

#include <GLES/gl.h>

namespace lbtest {

lb::EglSurfaceless* SharedGlContext(std::string* why) {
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
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

uint32_t ReadPixelTopLeft(int x, int y) {
  std::vector<uint8_t> p = ReadRgba(x, kGlHeight - 1 - y, 1, 1);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void GlTest::SetUp() {
  std::string why;
  if (!SharedGlContext(&why)) GTEST_SKIP() << why;
  glViewport(0, 0, kGlWidth, kGlHeight);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GlTest::TearDown() {
  if (!SharedGlContext()) return;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL error left pending";
}

}  // namespace lbtest
