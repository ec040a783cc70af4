// The shared OpenGL ES 1.1 context of a test binary.
//
// The context is created once per process (960 x 640, EGL surfaceless) and
// stays current on the main thread. Tests that draw derive from GlTest;
// when no EGL device exists they are skipped with the reason.
//
//   class MyGlTest : public lbtest::GlTest {};
//   TEST_F(MyGlTest, Draws) {
//     ...draw...
//     EXPECT_EQ(PixelAt(10, 20), 0xFF0000FFu);  // opaque red, top-left origin
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/egl_surfaceless.h"

namespace lbtest {

constexpr int kGlWidth = 960;
constexpr int kGlHeight = 640;

// The process's context, or null (with the reason in *why) when EGL has no
// usable device. Made current and its draw target bound on every call.
lb::EglSurfaceless* SharedGlContext(std::string* why = nullptr);

// Frames a screen fixture runs many of leave out their pixels: the whole
// render tree runs, only the GL draws are skipped (lb::SetDrawsSkipped), as
// the game's stepped runs do. On software GL a drawn frame costs tens of
// milliseconds, nearly all of a screen test's time. The fixture hands over
// how to draw its last frame, and every pixel read here (and SaveScreen)
// draws it first, so a read sees what that frame shows.
// LANEBEAT_TEST_DRAW_EVERY=1 draws every frame instead, to compare.
bool FramesLeaveOutPixels();
// `draw` draws the frame just run with its pixels; null: nothing pending.
void SetPendingDraw(std::function<void()> draw);
// Draws the frame left pending, if any (once).
void DrawPendingFrame();

// RGBA bytes of a rectangle, rows from the bottom (GL's origin).
std::vector<uint8_t> ReadRgba(int x, int y, int width, int height);
// One pixel as 0xRRGGBBAA, with (x, y) counted from the top-left corner
// like the design space.
uint32_t ReadPixelTopLeft(int x, int y);

class GlTest : public ::testing::Test {
 protected:
  // Skips the test without a context; otherwise makes it current, sets the
  // full viewport, clears to transparent black and checks no GL error is
  // pending.
  void SetUp() override;
  // Fails the test when a GL error is pending.
  void TearDown() override;
  uint32_t PixelAt(int x, int y) const { return ReadPixelTopLeft(x, y); }
};

}  // namespace lbtest
