// A page drawn by the overlay host as a player sees it: CSS colours,
// borders and backgrounds on their pixels, text in the game's fonts, a
// drag that scrolls and a tap on a link, through the real touch path. Saved as build/screens/page_engine.png.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/gl_objects.h"
#include "platform/jpeg_writer.h"
#include "platform/page/page_pictures.h"
#include "shell/overlay_pictures.h"
#include "shell/sdk_overlay.h"
#include "support/temp_dir.h"
#include "support/road_text.h"
#include "ui/bundle_screen.h"
#include "ui/font.h"
#include "platform/utf8.h"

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
    Draw();
  }
  // Frames until the pictures in view are read (off the frame) and drawn.
  void Draw() {
    shell::UpdateSdkOverlay(now_ += 16);
    Frame();
    for (int i = 0; i < 20000 && shell::OverlayPictures::Reading() > 0; ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    shell::UpdateSdkOverlay(now_ += 16);
    Frame();
  }
  static int64_t TextureBytes() { return ZRGL::GetLiveGLObjects().textureBytes; }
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

// A page's pictures are textures of the size they are drawn (a large
// photo shown 300 px wide, a picture of 1 x 4096 shown 40 px wide), held
// by the page's control and gone with its window.
TEST_F(PageScreen, APagesPicturesAreTexturesOfTheirDrawnSizeGoneWithTheirWindow) {
  lbtest::TempDir dir;
  lb::picture::Rgba photo;
  photo.width = 1600;
  photo.height = 1200;
  photo.pixels.resize(static_cast<size_t>(photo.width) * photo.height * 4);
  for (size_t i = 0; i < photo.pixels.size(); i += 4) {
    photo.pixels[i] = 0x20, photo.pixels[i + 1] = 0x90, photo.pixels[i + 2] = 0x30, photo.pixels[i + 3] = 0xFF;
  }
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(lb::EncodeJpeg(photo.pixels.data(), photo.width, photo.height, 90, &jpeg));
  const std::string photoPath = dir.Write("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
  lb::picture::Rgba thread;
  thread.width = 1;
  thread.height = 4096;
  thread.pixels.assign(4096 * 4, 0);
  for (size_t i = 0; i < thread.pixels.size(); i += 4) thread.pixels[i] = 0xD0, thread.pixels[i + 3] = 0xFF;
  const auto threadPng = lb::picture::EncodePng(thread);
  const std::string threadPath = dir.Write("thread.png", std::string(threadPng->begin(), threadPng->end()));

  // The pictures are the page's bundle files (TearDown restores the
  // bundle).
  lb::SetBundleDir(dir.path());
  const int64_t before = TextureBytes();
  auto root = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  lb::page::PageView page({80, 60, 800, 520});
  root->AddSubview(page.view());
  lb::OverlayStack::Get().AddRoot(root, lb::kLevelNormal);
  page.Show("<body style='margin:0;background-color:#ffffff'><img src='file://" + photoPath +
                "' width=300><img src='file://" + threadPath + "' width=40 height=400></body>",
            "http://pages.test/photos.html");
  Settle(page);
  for (int i = 0; i < 200 && page.PicturesPending() > 0; ++i) Settle(page);
  SaveScreen("page_pictures_drawn_size");
  std::vector<lb::page::Box> boxes;
  for (const lb::page::PaintItem& item : page.layout()->items)
    if (item.kind == lb::page::PaintItem::kPicture) boxes.push_back(item.box);
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(boxes[0].width, 300);
  ASSERT_EQ(boxes[1].height, 400);
  const auto within = [&](const lb::page::Box& b, uint32_t rgb) {
    return Coloured(80 + b.x, 60 + b.y, 80 + b.Right(), 60 + b.Bottom(), rgb, 40);
  };
  EXPECT_GT(within(boxes[0], 0x209030), 300 * 225 * 9 / 10) << "the photo in its box";
  EXPECT_GT(within(boxes[1], 0xD00000), 40 * 400 * 9 / 10) << "the thread stretched over its box";
  // The photo's texture is 300 x 225, the thread's at most its own 1 x 400
  // rows' worth: nothing the width of the page, nothing of the file's size.
  const int64_t held = TextureBytes() - before;
  EXPECT_EQ(held, (300 * 225 + 1 * 400) * 4);
  EXPECT_EQ(page.pictureBudget()->drawn.Held(), static_cast<uint64_t>(held)) << "the budget holds what the textures do";

  lb::OverlayStack::Get().Clear();
  shell::UpdateSdkOverlay(now_ += 16);
  Frame();
  Frame();
  EXPECT_EQ(TextureBytes(), before) << "the window's pictures went with it";
  EXPECT_EQ(page.pictureBudget()->drawn.Held(), 0u);
}

// Pictures past the drawn half of a page's budget wait as placeholders;
// those not drawn in the frame make room for them, longest unused first.
TEST_F(PageScreen, PicturesPastTheBudgetWaitAsPlaceholdersUntilThereIsRoom) {
  lbtest::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    lb::picture::Rgba p;
    p.width = p.height = 1800;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height * 4, static_cast<uint8_t>(40 * i + 20));
    const auto png = lb::picture::EncodePng(p);
    paths.push_back(dir.Write("big" + std::to_string(i) + ".png", std::string(png->begin(), png->end())));
  }
  const uint64_t each = 1800ull * 1800ull * 4;
  ASSERT_LT(2 * each, lb::page::PictureBudget::kDrawnBytes);
  ASSERT_GT(3 * each, lb::page::PictureBudget::kDrawnBytes);
  auto budget = std::make_shared<lb::page::PictureBudget>();
  const int64_t before = TextureBytes();
  {
    shell::OverlayPictures pictures(budget);
    const auto frameOf = [&](const std::vector<int>& wanted) {
      std::vector<shell::OverlayPictures::State> states;
      // Until every read is in, and a few frames more to make textures.
      int after = 0;
      for (int step = 0; step < 20000 && after < 3; ++step) {
        shell::OverlayPictures::NextFrame();
        states.clear();
        // A frame's asking (the GL context is current: textures are made).
        for (int i : wanted) {
          shell::OverlayPictures::State state;
          pictures.Get(paths[static_cast<size_t>(i)], 1800, 1800, false, &state);
          states.push_back(state);
        }
        pictures.Sweep();
        EXPECT_LE(budget->drawn.Held(), lb::page::PictureBudget::kDrawnBytes);
        if (shell::OverlayPictures::Reading() == 0) ++after;
        lb::Timers::Main().Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return states;
    };
    using State = shell::OverlayPictures::State;
    const std::vector<State> all = frameOf({0, 1, 2, 3});
    EXPECT_EQ(std::count(all.begin(), all.end(), State::kShown), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), State::kComing), 2) << "drawn as placeholders";
    EXPECT_EQ(frameOf({2, 3}), (std::vector<State>{State::kShown, State::kShown})) << "the others made room";
    EXPECT_EQ(pictures.Count(), 2u);
  }
  EXPECT_EQ(budget->drawn.Held(), 0u);
  EXPECT_EQ(TextureBytes(), before);
}

// A page's glyphs are its window's. A page that writes in every size 1-255
// at one place needs a glyph page a size: the window's glyphs stay within
// their bound frame after frame (what finds no room is left out, said
// once), the game's own texts keep their pages and gain none, and the
// window's close gives every glyph page back. Then a page that writes new
// large characters every frame keeps the same bound.
TEST_F(PageScreen, APagesGlyphsAreItsWindowsWithinTheirBoundAndGoWithIt) {
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  const int64_t before = TextureBytes();
  const size_t gamePages = fonts->PageCount();
  auto root = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  lb::page::PageView page({0, 0, 960, 640});
  root->AddSubview(page.view());
  lb::OverlayStack::Get().AddRoot(root, lb::kLevelNormal);
  std::string html = "<body style='margin:0;background-color:#ffffff'>";
  for (int size = 1; size <= 255; ++size) {
    std::string character;
    lb::AppendUtf8(character, 0x4E00 + static_cast<uint32_t>(size));
    html += "<span style='position:absolute;left:" + std::to_string(size * 3) + "px;top:" + std::to_string(size) +
            "px;font-size:" + std::to_string(size) + "px'>" + character + "</span>";
  }
  testing::internal::CaptureStdout();
  page.Show(html + "</body>", "http://pages.test/sizes.html");
  Settle(page);
  // A frame makes one new glyph page: enough frames for every page the
  // window may hold and more.
  int64_t most = 0;
  for (int frame = 0; frame < 100; ++frame) {
    Draw();
    most = std::max(most, TextureBytes() - before);
  }
  SaveScreen("page_every_font_size");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GT(most, static_cast<int64_t>(shell::kPageGlyphBytes / 2)) << "the sizes filled the window's glyph pages";
  EXPECT_LE(most, static_cast<int64_t>(shell::kPageGlyphBytes));
  EXPECT_EQ(lbtest::Count(out, "glyphs fill their pages"), 1u) << out;
  EXPECT_GT(Coloured(0, 0, 960, 640, 0x000000, 80), 2000) << "the sizes that fit are drawn";
  EXPECT_EQ(fonts->PageCount(), gamePages) << "the page's glyphs are not the game's";

  // New large characters every frame.
  for (int frame = 0; frame < 10; ++frame) {
    std::string text;
    for (int i = 0; i < 12; ++i) lb::AppendUtf8(text, 0x6000 + static_cast<uint32_t>(frame * 12 + i));
    page.Update("<body style='margin:0;font-size:200px'>" + text + "</body>");
    Settle(page);
    most = std::max(most, TextureBytes() - before);
  }
  EXPECT_LE(most, static_cast<int64_t>(shell::kPageGlyphBytes));
  EXPECT_EQ(fonts->PageCount(), gamePages);

  lb::OverlayStack::Get().Clear();
  shell::UpdateSdkOverlay(now_ += 16);
  Frame();
  Frame();
  EXPECT_EQ(TextureBytes(), before) << "the window's glyphs went with it";
}

}  // namespace
