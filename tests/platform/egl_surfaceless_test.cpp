/*
 * Draws plain clears into an offscreen GL surface and reads single pixels back. It also makes a
 * second context beside the shared one, and checks that a refused size leaves a reason behind.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"

namespace {

class EglSurfacelessTest : public lbtest::GlTest {};

TEST_F(EglSurfacelessTest, ClearAndScissorReadBack) {
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // A red square in the top-left corner (GL counts rows from the bottom).
  glEnable(GL_SCISSOR_TEST);
  // GL's y starts at the bottom, so height - 10 covers the top ten rows, which PixelAt counts as 0
  // to 9.
  glScissor(0, lbtest::kGlHeight - 10, 10, 10);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  EXPECT_EQ(PixelAt(0, 0), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(9, 9), 0xFF0000FFu);
  // Column 10 is the first one outside the square.
  EXPECT_EQ(PixelAt(10, 9), 0x0000FFFFu);
  EXPECT_EQ(PixelAt(959, 639), 0x0000FFFFu);
}

TEST_F(EglSurfacelessTest, SecondContextLeavesTheSharedOneWorking) {
  {
    lb::EglSurfaceless other;
    ASSERT_TRUE(other.Create(64, 32));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(lbtest::ReadRgba(63, 31, 1, 1)[1], 255);
  }
  // The second context was destroyed at the brace above; the shared one must still draw.
  ASSERT_NE(lbtest::SharedGlContext(), nullptr);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(5, 5), 0xFFFFFFFFu);
}

TEST(EglSurfaceless, RefusesBadSizeWithReason) {
  lb::EglSurfaceless egl;
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(egl.Create(0, 10));
  EXPECT_FALSE(egl.IsReady());
  EXPECT_FALSE(egl.Error().empty());
}

}  // namespace
