// Screens of the bundle drawn headless: the built bundle's layouts,
// templates and sprite art, the real font rasteriser and UI renderer under
// the shared GL context, touches through the touch screen. A test can read
// pixels back and save the frame as build/screens/<name>.png for a person
// to look at.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/flash_display.h"
#include "engine/game_display.h"
#include "engine/image_loader.h"
#include "engine/sprite_container_mgr.h"
#include "engine/touch_screen.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"
#include "ui/drawn_text_check.h"
#include "ui/factory.h"
#include "ui/in_front.h"
#include "ui/ui_manager.h"
#include "ui/ui_renderer.h"
#include "ui/window.h"
#include "ui_fixture.h"

namespace lbtest {

// 0xRRGGBBAA within a few steps per colour channel of #rrggbb.
inline ::testing::AssertionResult Near(uint32_t rgba, uint32_t rgb, int tolerance = 3) {
  for (int shift : {24, 16, 8}) {
    int got = int((rgba >> shift) & 0xFF), want = int((rgb >> (shift - 8)) & 0xFF);
    if (std::abs(got - want) > tolerance) {
      char buf[64];
      snprintf(buf, sizeof buf, "pixel %08X is not near #%06X", rgba, rgb);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

class BundleScreen : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    display_ = SharedGameDisplay();
    // The screens' sprite pages are decoded once per process, not per case.
    ZRGL::ImageLoader::KeepDecodedForTesting(true);
    savedBundle_ = lb::BundleDir();
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    MYUI::FontImpl::GetInstance()->SetCreator(nullptr);  // the real rasteriser
    MYUI::Config::GetInstance()->Load(MYUI::kGlobalConfigFile);
    SpriteContainerMgr::GetInstance()->rootPath = std::string(LANEBEAT_BUNDLE_DIR) + "/data/res/ui/";
    MYUI::Renderer::GetInstance()->Activate();
    MYUI::RegisterToolkitControlTypes();
    manager_ = MYUI::UIManager::CreateInstance();
    MYUI::TouchProc::GetInstance()->Reset();
    screen_.SetTouchProcessor(MYUI::TouchProc::GetInstance());
  }
  void TearDown() override {
    SetPendingDraw(nullptr);
    if (!IsSkipped()) {
      MYUI::UIManager::DestroyInstance();
      MYUI::SetActiveRenderer(nullptr);
      SpriteContainerMgr::GetInstance()->rootPath.clear();
      lb::SetBundleDir(savedBundle_);
      // Other GL tests of this binary draw from client arrays with the
      // default state; the sprite batcher leaves its buffers bound.
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_ALPHA_TEST);
      glDisable(GL_CULL_FACE);
    }
    GlTest::TearDown();
  }

  // A window that logs its events, loaded from the bundle's `layout` (its
  // sprite sets preloaded) and added to the UI manager.
  EventLogWindow* LoadWindow(const std::string& layout) {
    auto* w = new EventLogWindow();
    w->LoadLayout(layout, 1);
    manager_->AddChild(w, 1);
    return w;
  }

  // One frame of the game: touches, update, draw.
  void Frame() {
    screen_.DispatchPending();
    manager_->Update(0.016f);
    RenderFrame();
  }
  // The windows' drawing of a frame; its pixels wait for the first read
  // when frames leave them out (gl_fixture.h).
  void RenderFrame() {
    Render([this] { manager_->Render(); });
  }
  // The same with the display list (the boards screens put there) under
  // the windows, as the game draws a frame.
  void RenderWithBoards() {
    FlashLayerManager* layers = FlashLayerManager::GetInstance();
    Render([this, layers] {
      layers->BeginRender();
      MYUI::RenderWithStageLayer(manager_, [layers] { layers->EndRender(); });
    });
  }
  // A frame of the windows and the boards: their update, then the drawing.
  void DrawWithBoards() {
    FlashLayerManager::GetInstance()->Update(0);
    manager_->Update(0.016f);
    RenderWithBoards();
  }
  void Touch(int x, int y, int phase) {
    screen_.HandleTouch(x, y, phase, 1);
    Frame();
  }
  int BrightPixels(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        uint32_t p = PixelAt(x, y);
        if ((p >> 24) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0) ++n;
      }
    return n;
  }
  // The last drawn frame as build/screens/<name>.png, checked as a player
  // reads it (CheckDrawnScreen).
  void SaveScreen(const std::string& name) {
    lb::FrameImage image;
    DrawPendingFrame();
    ASSERT_TRUE(lb::ReadFrame(0, 0, kGlWidth, kGlHeight, &image));
    const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/screens";
    lb::MakeDirs(dir);
    EXPECT_TRUE(lb::WritePng(dir + "/" + name + ".png", image)) << name;
    CheckDrawnScreen(name, &image);
  }

  // The drawn-text check (ui/drawn_text_check.h) over the windows as they
  // stand and what the stage drew, each caption also measured in its other
  // language and, with the picture, each text's ink against what lies
  // under it. Its report goes beside the picture (<name>.png.check) for
  // the contact sheet, and a fault fails the test, naming the screen, the
  // control and the text.
  void CheckDrawnScreen(const std::string& name, const lb::FrameImage* picture = nullptr) {
    const MYUI::DrawnTextResult result = DrawnTextResultOf(picture);
    const std::vector<std::string>& faults = result.faults;
    const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/screens";
    lb::MakeDirs(dir);
    const std::string report = MYUI::DrawnTextReport(manager_, faults, result.notChecked);
    lb::WriteWholeFile(dir + "/" + name + ".png.check", report.data(), report.size());
    std::string lines;
    for (const std::string& f : faults) lines += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << name << ".png: " << faults.size() << " drawn-text faults:" << lines;
  }
  MYUI::DrawnTextResult DrawnTextResultOf(const lb::FrameImage* picture) {
    MYUI::DrawnTextOptions options;
    options.outsideTexts = outsideTexts_;
    options.picture = picture;
    return MYUI::CheckDrawnScreen(manager_, options);
  }
  std::vector<std::string> DrawnTextFaults() { return DrawnTextResultOf(nullptr).faults; }
  // Texts from outside the game that a test feeds (a server's longest
  // names): a fixed box may cut them with an ellipsis.
  std::vector<std::wstring> outsideTexts_;

  // Runs `body` as one frame's drawing: at once, or without its GL draws
  // and kept to be drawn by the first read.
  void Render(const std::function<void()>& body) {
    const auto draw = [this, body] {
      display_->BeginFrame();
      body();
      display_->EndFrame();
    };
    if (!FramesLeaveOutPixels()) {
      SetPendingDraw(nullptr);
      draw();
      return;
    }
    lb::SetDrawsSkipped(true);
    draw();
    lb::SetDrawsSkipped(false);
    SetPendingDraw(draw);
  }

  GameDisplay* display_ = nullptr;
  MYUI::UIManager* manager_ = nullptr;
  TouchScreen screen_;
  std::string savedBundle_;
};

}  // namespace lbtest
