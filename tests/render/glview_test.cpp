// The GL view on Linux: touch conversion per device type, presenting only
// drawn frames, and screenshots that come out upright.
#include "platform/glview.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>

#include "engine/game_display.h"
#include "engine/sprite_renderer.h"
#include "platform/frame_driver.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

TEST(TouchConversion, PointsIntoDesignSpacePerDeviceType) {
  // Phone points are truncated before doubling: 240.5 becomes 240 and then 480, where doubling
  // first would give 481. Types with a frame subtract its offset in points: on the tall phone (523
  // - 44) * 2 = 958, on the pad 10 - 32 = -22.
  struct Case {
    int type;
    float px, py;
    int x, y;
  } cases[] = {
      {lb::kDevicePhone, 0, 0, 0, 0},
      {lb::kDevicePhone, 479.9f, 319.2f, 958, 638},  // truncated, then doubled
      {lb::kDeviceRetinaPhone, 240.5f, 160, 480, 320},
      {lb::kDevicePad, 32, 64, 0, 0},
      {lb::kDevicePad, 10, 10, -22, -54},  // on the frame: outside the game
      {lb::kDeviceRetinaPad, 32, 64, 0, 0},
      {lb::kDeviceRetinaPad, 991, 703, 959, 639},
      {lb::kDeviceTallPhone, 44, 0, 0, 0},
      {lb::kDeviceTallPhone, 523, 319, 958, 638},
      {lb::kDeviceDesktop, 959.7f, 639.9f, 959, 639},
      {lb::kDeviceDesktop, -0.5f, 3, 0, 3},  // toward zero
  };
  for (const Case& c : cases) {
    // No case expects -1, so a conversion that left its outputs unwritten would fail.
    int x = -1, y = -1;
    lb::ConvertTouchForDevice(c.type, c.px, c.py, &x, &y);
    EXPECT_EQ(x, c.x) << "type " << c.type << " at " << c.px;
    EXPECT_EQ(y, c.y) << "type " << c.type << " at " << c.py;
  }
}

TEST(TouchConversion, WindowPixelsGoThroughPointsOfTheChosenType) {
  // Pixels are first turned into points of the current type, then converted as above. On the tall
  // phone 1046 / 2 = 523 points, and (523 - 44) * 2 = 958.
  struct Case {
    int type;
    float px, py;
    int x, y;
  } cases[] = {
      {lb::kDeviceDesktop, 12.7f, 30, 12, 30},
      {lb::kDeviceTallPhone, 88, 0, 0, 0},        // 2 pixels a point
      {lb::kDeviceTallPhone, 1046, 638, 958, 638},
      {lb::kDevicePad, 32, 64, 0, 0},
  };
  // The device type is shared by the whole process. It is captured here, before the loop changes
  // it, and put back on leaving the test, also when an ASSERT returns early. The next test expects
  // the desktop type.
  lbtest::OnExit restore([type = GetDeviceType()] { SetDeviceType(type); });
  for (const Case& c : cases) {
    ASSERT_TRUE(SetDeviceType(c.type));
    int x = -1, y = -1;
    lb::WindowPixelsToDesign(c.px, c.py, &x, &y);
    EXPECT_EQ(x, c.x) << "type " << c.type;
    EXPECT_EQ(y, c.y) << "type " << c.type;
  }
  // The type of the last case, the pad, is still set here, so its offset of 32, 64 is what must
  // come back.
  lb::ViewRect r;
  GetGameViewRect(&r);
  EXPECT_EQ(r.x, 32);
  EXPECT_EQ(r.y, 64);
  EXPECT_FALSE(SetDeviceType(9));
}

TEST(TouchConversion, ViewRectanglesAndPhases) {
  // The views differ in offset and size but all keep the 3:2 shape: 480 x 320, 960 x 640 or 1920 x
  // 1280.
  struct Case {
    int type;
    lb::ViewRect rect;
  } cases[] = {
      {1, {0, 0, 480, 320}},   {2, {0, 0, 960, 640}},   {3, {32, 64, 960, 640}},
      {4, {64, 128, 1920, 1280}}, {5, {88, 0, 960, 640}}, {6, {0, 0, 960, 640}},
  };
  for (const Case& c : cases) {
    const lb::DeviceGeometry* g = lb::GetDeviceGeometry(c.type);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->game_view.x, c.rect.x);
    EXPECT_EQ(g->game_view.y, c.rect.y);
    EXPECT_EQ(g->game_view.width, c.rect.width);
    EXPECT_EQ(g->game_view.height, c.rect.height);
  }
  // Types run from 1 to 6; the numbers just outside give null, so callers have to check before
  // using the geometry.
  EXPECT_EQ(lb::GetDeviceGeometry(0), nullptr);
  EXPECT_EQ(lb::GetDeviceGeometry(7), nullptr);
  EXPECT_EQ(GetDeviceType(), lb::kDeviceDesktop);
  EXPECT_EQ(lb::TouchScreenPhase(lb::kTouchBegan), 0);
  EXPECT_EQ(lb::TouchScreenPhase(lb::kTouchMoved), 4);
  EXPECT_EQ(lb::TouchScreenPhase(lb::kTouchEnded), 2);
  // A cancelled touch gives the same phase as an ended one, so code that sees only the phase
  // cannot tell them apart. A stationary touch gives -1.
  EXPECT_EQ(lb::TouchScreenPhase(lb::kTouchCancelled), 2);
  EXPECT_EQ(lb::TouchScreenPhase(lb::kTouchStationary), -1);
}

using lb::ReadPng;

class ScreenshotTest : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    GameDisplay* display = lbtest::SharedGameDisplay();
    display_ = display;
  }
  void TearDown() override {
    // Capture is switched on for the process, not for one test, so it is turned off here to keep
    // it from reaching the next one.
    lb::SetFrameCapture(false);
    lbtest::GlTest::TearDown();
  }
  // Red top-left corner, blue band along the bottom.
  void DrawKnownFrame() {
    display_->BeginFrame();
    // Draw colours are 0xAARRGGBB, while PixelAt() returns 0xRRGGBBAA. The same number 0xFF0000FF
    // is therefore blue here and red in the checks below.
    uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    const float a0[2] = {0, 0}, a1[2] = {100, 50}, b0[2] = {0, 600}, b1[2] = {960, 640};
    SpriteRenderer::GetInstance()->DrawClippedQuad(a0, a1, &ZRGL::Transform::Identity(), &red);
    SpriteRenderer::GetInstance()->DrawClippedQuad(b0, b1, &ZRGL::Transform::Identity(), &blue);
    display_->EndFrame();
  }
  GameDisplay* display_ = nullptr;
};

TEST_F(ScreenshotTest, KnownFrameIsUprightAndSurvivesThePngRoundTrip) {
  DrawKnownFrame();
  lb::FrameImage shot;
  ASSERT_TRUE(lb::ShotScreen(&shot));
  ASSERT_EQ(shot.width, 960);
  ASSERT_EQ(shot.height, 640);
  // GL reads rows from the bottom up. An image left unflipped would have the blue band at this
  // point and red near the bottom.
  EXPECT_EQ(shot.PixelAt(5, 5), 0xFF0000FFu);
  EXPECT_EQ(shot.PixelAt(5, 635), 0x0000FFFFu);
  EXPECT_EQ(shot.PixelAt(500, 300), 0x000000FFu);
  // The samples sit on both sides of each edge, such as rows 49 and 50 or columns 99 and 100, so a
  // shift of a single row or column would show.
  for (int y : {0, 49, 50, 320, 599, 600, 639})
    for (int x : {0, 99, 100, 959}) EXPECT_EQ(shot.PixelAt(x, y), PixelAt(x, y)) << x << "," << y;

  lbtest::TempDir dir;
  const std::string path = dir.path() + "/shot.png";
  ASSERT_TRUE(lb::WritePng(path, shot));
  lb::FrameImage back;
  ASSERT_TRUE(ReadPng(path, &back));
  EXPECT_EQ(back.width, 960);
  EXPECT_EQ(back.height, 640);
  // PNG is lossless, so the bytes must match exactly, with no tolerance.
  EXPECT_TRUE(back.rgba == shot.rgba);

  // Writing does not create missing folders, and an image without pixels is refused.
  EXPECT_FALSE(lb::WritePng(dir.path() + "/missing/shot.png", shot));
  EXPECT_FALSE(lb::WritePng(path, lb::FrameImage{}));

  // A picture is replaced whole: a folder in its place makes the write fail,
  // and neither a failed nor a good write leaves its partial file behind.
  const std::string blocked = dir.path() + "/blocked.png";
  ASSERT_TRUE(lb::MakeDirs(blocked + "/inside"));
  EXPECT_FALSE(lb::WritePng(blocked, shot));
  ASSERT_TRUE(lb::WritePng(path, shot));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  // A directory iterator gives names in no fixed order, so they are sorted before comparing. A
  // partial file left behind would appear as a third name.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"blocked.png", "shot.png"}));
}

TEST_F(ScreenshotTest, OnlyDrawnFramesArePresentedAndCaptured) {
  // Reading the drawn flag also clears it. A flag left set by an earlier test is dropped here, so
  // the true below can only come from DrawKnownFrame().
  lb::TakeFrameDrawn();
  lb::SetFrameCapture(true);
  // Switching capture on takes no picture by itself; there is none until a frame has been drawn.
  EXPECT_EQ(lb::LastDrawnFrame(), nullptr);
  DrawKnownFrame();
  EXPECT_TRUE(lb::TakeFrameDrawn());
  EXPECT_FALSE(lb::TakeFrameDrawn()) << "a frame that drew nothing is not presented";
  // The screen changes without a drawn frame; the capture keeps the last
  // drawn one.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const lb::FrameImage* last = lb::LastDrawnFrame();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->PixelAt(5, 5), 0xFF0000FFu);
  EXPECT_EQ(last->PixelAt(500, 300), 0x000000FFu);
}

// Frames come every N display refreshes; an interval below 1 changes
// nothing. Every start, running or not, clears the view to the background.
TEST_F(ScreenshotTest, FrameIntervalAndTheClearAtEveryStart) {
  lb::FrameDriver driver(60);
  EXPECT_EQ(driver.FrameInterval(), 1);
  // Microseconds are cut, not rounded: 1000000 / 60 gives 16666. An interval of 2 gives 33333, so
  // it is worked out from the whole and is not twice 16666, which would be 33332.
  EXPECT_EQ(driver.IntervalUs(), 16666);
  driver.SetFrameInterval(2);
  EXPECT_EQ(driver.IntervalUs(), 33333);
  // The interval of 2 set before must survive both calls.
  for (int ignored : {0, -1}) {
    driver.SetFrameInterval(ignored);
    EXPECT_EQ(driver.FrameInterval(), 2) << ignored;
    EXPECT_EQ(driver.IntervalUs(), 33333) << ignored;
  }

  int starts = 0;
  // The clear happens inside the hook, so the pixel checks right after Start() also show that the
  // hook has already run by the time it returns.
  driver.SetStartHook([&starts] {
    ++starts;
    lb::ClearToBackground();
  });
  // The view is painted red first, so black afterwards can only come from the clear. The red clear
  // colour also stays set in GL, so ClearToBackground() must not rely on the current one.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  driver.Start();
  EXPECT_EQ(PixelAt(480, 320), 0x000000FFu);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  driver.Start();  // already running: cleared again, still one clock
  EXPECT_EQ(PixelAt(0, 639), 0x000000FFu);
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(driver.IsRunning());
  driver.SetFrameInterval(1);  // taken at once while running
  EXPECT_EQ(driver.IntervalUs(), 16666);
  EXPECT_TRUE(driver.IsRunning());
}

}  // namespace
