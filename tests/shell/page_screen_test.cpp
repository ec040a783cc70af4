// A page drawn by the overlay host as a player sees it: CSS colours,
// borders and backgrounds on their pixels, text in the game's fonts, a
// drag that scrolls and a tap on a link, through the real touch path. Saved as build/screens/page_engine.png.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/overlay_view.h"
#include "platform/page/page_view.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/timers.h"
#include "platform/touch_phase.h"
#include "shell/sdk_overlay.h"
#include "ui/bundle_screen.h"

namespace {

class PageScreen : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    lb::OverlayStack::Get().Clear();
    shell::ResetSdkOverlay();
    shell::InstallSdkOverlay();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lb::OverlayStack::Get().Clear();
      shell::ResetSdkOverlay();
      lb::SetOverlayHost(nullptr);
    }
    BundleScreen::TearDown();
  }
  void Settle(lb::page::PageView& page) {
    for (int i = 0; i < 20000 && (page.IsLayingOut() || !page.layout() || page.PicturesPending() > 0); ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(page.IsLayingOut());
    shell::UpdateSdkOverlay(now_ += 16);
    Frame();
  }
  int Coloured(int left, int top, int right, int bottom, uint32_t rgb, int tolerance = 24) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += lbtest::Near(PixelAt(x, y), rgb, tolerance) ? 1 : 0;
    return n;
  }
  uint32_t now_ = 1000;
};

TEST_F(PageScreen, ColoursBordersAndTextLandOnTheirPixelsADragScrollsATapOpensALink) {
  const double X = 100, Y = 80;
  auto root = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  root->backgroundColor = 0xFF000000;
  lb::page::PageView page({X, Y, 700, 480});
  root->AddSubview(page.view());
  lb::OverlayStack::Get().AddRoot(root, lb::kLevelNormal);
  std::vector<std::string> opened;
  page.onLink = [&](const std::string& url) { opened.push_back(url); };
  std::string rows;
  for (int i = 0; i < 30; ++i) rows += "<p>row " + std::to_string(i) + "</p>";
  page.Show("<html><head><style>body { margin: 0; background-color: #ffffff; font-size: 28px }"
            ".card { margin: 20px; width: 200px; height: 60px; background-color: #3366cc; border: 6px solid #ff0000 }"
            "p.green { margin: 10px 20px; color: #008000; font-weight: bold }</style></head><body>"
            "<div class=card></div><p class=green>Green words on white</p>"
            "<p style='margin:10px 20px'><a href='/next.html'>Next page</a></p>" + rows + "</body></html>",
            "http://pages.test/first.html");
  Settle(page);
  SaveScreen("page_engine");

  // The card: its border box at 20,20 (6 px of red), blue inside.
  EXPECT_TRUE(lbtest::Near(PixelAt(X + 23, Y + 23), 0xFF0000, 24));
  EXPECT_TRUE(lbtest::Near(PixelAt(X + 20 + 106, Y + 20 + 36), 0x3366CC, 24));
  EXPECT_TRUE(lbtest::Near(PixelAt(X + 20 + 212 - 3, Y + 50), 0xFF0000, 24));
  EXPECT_TRUE(lbtest::Near(PixelAt(X + 240, Y + 50), 0xFFFFFF, 8)) << "the page's white beside the card";
  EXPECT_TRUE(lbtest::Near(PixelAt(X - 10, Y + 50), 0x000000, 8)) << "nothing outside the page area";
  // The green words below the card, in the game's font.
  EXPECT_GT(Coloured(X + 20, Y + 102, X + 500, Y + 150, 0x008000, 60), 100);
  const std::shared_ptr<const lb::page::PageLayout> l = page.layout();
  // A finger on the link opens it.
  lb::page::Box link = l->links.at(0).box;
  const int lx = static_cast<int>(X) + link.x + link.width / 2, ly = static_cast<int>(Y) + link.y + link.height / 2;
  Touch(lx, ly, lb::kPhaseBegan);
  Touch(lx, ly, lb::kPhaseEnded);
  EXPECT_EQ(opened, std::vector<std::string>{"http://pages.test/next.html"});

  // A drag up scrolls the page: the card leaves the area's top.
  Touch(400, 500, lb::kPhaseBegan);
  for (int y = 480; y >= 300; y -= 20) Touch(400, y, lb::kPhaseMoved);
  Touch(400, 300, lb::kPhaseEnded);
  EXPECT_GT(page.offsetY(), 150);
  shell::UpdateSdkOverlay(now_ += 16);
  Frame();
  EXPECT_EQ(Coloured(X, Y, X + 700, Y + 40, 0x3366CC, 8), 0);
  EXPECT_EQ(opened.size(), 1u) << "a drag is no tap";
}

// A picture lands on its layout box, at its own size and scaled, wherever
// the page area sits: every sampled pixel of the shot is the picture's
// pixel at the matching place.
TEST_F(PageScreen, APictureIsDrawnOnItsBoxAtItsSizeAndScaled) {
  const std::string file = GetBundlePath() + "/click.png";
  std::string bytes;
  {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr) << file;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  const auto picture = lb::picture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(picture.has_value());
  const int pw = picture->width, ph = picture->height;
  const double X = 130, Y = 70;
  auto root = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  root->backgroundColor = 0xFF000000;
  lb::page::PageView page({X, Y, 760, 540});
  root->AddSubview(page.view());
  lb::OverlayStack::Get().AddRoot(root, lb::kLevelNormal);
  const std::string src = "file://" + file;
  page.Show("<html><body style='margin:0;background-color:#ffffff'>"
            "<div style='padding:37px 0 0 53px'><img src='" + src + "'></div>"
            "<div style='padding:11px 0 0 29px'><img src='" + src + "' width=" + std::to_string(pw / 2) +
                " height=" + std::to_string(ph * 3 / 2) + "></div></body></html>",
            "http://pages.test/pictures.html");
  Settle(page);
  for (int i = 0; i < 200 && page.PicturesPending() > 0; ++i) Settle(page);
  SaveScreen("page_pictures");
  std::vector<lb::page::Box> boxes;
  for (const lb::page::PaintItem& item : page.layout()->items)
    if (item.kind == lb::page::PaintItem::kPicture) boxes.push_back(item.box);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x, 53);
  EXPECT_EQ(boxes[0].y, 37);
  EXPECT_EQ(boxes[0].width, pw);
  EXPECT_EQ(boxes[0].height, ph);
  EXPECT_EQ(boxes[1].x, 29);
  EXPECT_EQ(boxes[1].width, pw / 2);
  EXPECT_EQ(boxes[1].height, ph * 3 / 2);
  for (const lb::page::Box& b : boxes) {
    // Samples a few pixels in from each edge (filtering blurs the edges
    // of a scaled picture) and across the middle.
    int wrong = 0, tried = 0;
    for (int sy = 2; sy < b.height - 2; sy += 5)
      for (int sx = 2; sx < b.width - 2; sx += 7) {
        const int px = sx * pw / b.width, py = sy * ph / b.height;
        const uint8_t* want = &picture->pixels[(static_cast<size_t>(py) * pw + px) * 4];
        const uint32_t rgb = uint32_t(want[0]) << 16 | uint32_t(want[1]) << 8 | want[2];
        ++tried;
        if (!lbtest::Near(PixelAt(int(X) + b.x + sx, int(Y) + b.y + sy), rgb, 48)) ++wrong;
      }
    EXPECT_LT(wrong * 20, tried) << wrong << " of " << tried << " pixels of the picture at " << b.x << "," << b.y;
    // The page's white right outside the picture's box.
    EXPECT_TRUE(lbtest::Near(PixelAt(int(X) + b.x - 3, int(Y) + b.y + b.height / 2), 0xFFFFFF, 8));
    EXPECT_TRUE(lbtest::Near(PixelAt(int(X) + b.x + b.width / 2, int(Y) + b.y + b.height + 2), 0xFFFFFF, 8));
  }
}

}  // namespace
