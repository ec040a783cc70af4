/*
 * Runs small text descriptions through the sprite packer and checks the result in memory and on
 * disk. ParseDescription takes the text and the folder its SVG names resolve against, then fills a
 * Sheet with container tables, drawn pages and the words found on modules; on a mistake it returns
 * false and leaves a message in `why`. WriteSheet turns a Sheet into a container with its PNG
 * pages and word list, while WritePictures writes the pages alone. The tests read those files back
 * through the engine's own readers, so both sides must agree on the formats. Pixels compare as
 * 0xRRGGBBAA, with alpha in the low byte.
 */
#include "tools/spritepack/description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/baked_texts.h"
#include "engine/image_loader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

// Exercises both ways of naming a module: `place red` goes by name and `place 1` by index, here
// `corner`. The second page has no colour and the first has one without alpha, so both defaults
// are covered. Changing a statement here shifts the indices expected in the test below.
const char* kDescription = R"(
# two pages, three modules, two key frames, one animation
page first 64 32 #102030
fill 0 0 30 20 #ff0000ff
module red 0 0 30 20
module corner 30 0 10 10
page second 16 16
disc 8 8 4 #00ff00
module dot 0 0 16 16
keyframe button            # bounds from the placed modules
place red 0 0
place dot 25 -5 hv
hit 0 0 30 20
keyframe marker bounds -1 -2 3 4
place 1 0 0
anim pulse
key button 3
key marker 2 4 -4 h
)";

// Follows one description through parsing, writing and reading back. The tables are flat arrays: a
// key frame or an animation holds a count and a first index into the table of its parts, so the
// order of declaration decides the numbers expected here.
TEST(SpritePack, DescriptionBecomesTheContainerTables) {
  spritepack::Sheet sheet;
  std::string why;
  ASSERT_TRUE(spritepack::ParseDescription(kDescription, ".", &sheet, &why)) << why;
  const bsprite::File& f = sheet.file;
  EXPECT_EQ(f.textures, (std::vector<std::string>{"first", "second"}));
  // The second number is the page index, which is why `dot` alone has a 1 there.
  EXPECT_EQ(f.modules, (std::vector<bsprite::Module>{
                           {0, 0, 0, 0, 30, 20}, {0, 0, 30, 0, 10, 10}, {0, 1, 0, 0, 16, 16}}));
  // Each entry is module index, x, y and mirror flags. `h` is 1 and `hv` is 3, so `dot` placed at
  // 25 -5 becomes {2, 25, -5, 3}.
  EXPECT_EQ(f.moduleRefs, (std::vector<bsprite::ModuleRef>{{0, 0, 0, 0}, {2, 25, -5, 3}, {1, 0, 0, 0}}));
  EXPECT_EQ(f.hitRects, (std::vector<bsprite::Rect>{{0, 0, 30, 20}}));
  // The button has no declared bounds, so they are the union of its modules. `red` spans x 0 to 30
  // and y 0 to 20, `dot` spans x 25 to 41 and y -5 to 11; together that is x 0 to 41 and y -5 to
  // 20, stored as origin (0, -5) and size 41 x 25. The marker keeps its declared bounds, and its
  // module refs start at 2, after the button's two.
  EXPECT_EQ(f.keyFrames, (std::vector<bsprite::KeyFrame>{{2, 0, 1, {0, -5, 41, 25}},
                                                         {1, 2, 0, {-1, -2, 3, 4}}}));
  // Each entry is key frame index, duration, x, y and mirror flags; offset and flags left out of a
  // `key` statement become 0.
  EXPECT_EQ(f.frameRefs, (std::vector<bsprite::FrameRef>{{0, 3, 0, 0, 0}, {1, 2, 4, -4, 1}}));
  EXPECT_EQ(f.animations, (std::vector<bsprite::Animation>{{2, 0}}));
  EXPECT_EQ(sheet.pages[0].image.At(5, 5), 0xff0000ffu);
  // This point lies outside the 30 x 20 fill, so it shows the page colour; a six-digit colour gets
  // full alpha.
  EXPECT_EQ(sheet.pages[0].image.At(40, 25), 0x102030ffu);
  EXPECT_EQ(sheet.pages[1].image.At(8, 8), 0x00ff00ffu);
  // A page declared without a colour starts fully clear.
  EXPECT_EQ(sheet.pages[1].image.At(0, 0), 0u);

  // Written out and read back, pages included.
  lbtest::TempDir dir;
  ASSERT_TRUE(spritepack::WriteSheet(sheet, dir.path(), "sample", &why)) << why;
  const std::string bytes = lbtest::ReadFile(dir.path() + "/sample.bsprite");
  bsprite::File back;
  ASSERT_TRUE(bsprite::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &back));
  EXPECT_EQ(back, f);
  spritepack::PageImage png;
  ASSERT_TRUE(png.ReadPng(dir.path() + "/first.png", &why)) << why;
  EXPECT_EQ(png.pixels(), sheet.pages[0].image.pixels());
}

TEST(SpritePack, APageDrawnElsewhereIsNamedButNotWritten) {
  spritepack::Sheet sheet;
  std::string why;
  // The module ends exactly on the page edge (16 + 16 = 32), which is allowed. The shared page
  // still takes texture index 0, so modules can refer to it although its picture comes from
  // somewhere else.
  ASSERT_TRUE(spritepack::ParseDescription("page shared 32 32 elsewhere\nmodule m 16 16 16 16\npage own 8 8\n",
                                           ".", &sheet, &why)) << why;
  EXPECT_EQ(sheet.file.textures, (std::vector<std::string>{"shared", "own"}));
  lbtest::TempDir dir;
  ASSERT_TRUE(spritepack::WriteSheet(sheet, dir.path(), "c", &why)) << why;
  EXPECT_FALSE(lb::IsRegularFile(dir.path() + "/shared.png"));
  EXPECT_TRUE(lb::IsRegularFile(dir.path() + "/own.png"));
}

TEST(SpritePack, TextIsDrawn) {
  spritepack::Sheet sheet;
  std::string why;
  ASSERT_TRUE(spritepack::ParseDescription("page p 64 24\ntext 2 18 16 #ffffff OK\n", ".", &sheet,
                                           &why)) << why;
  // The page starts clear, so a pixel with non-zero alpha can only come from the text.
  int covered = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 64; ++x) covered += (sheet.pages[0].image.At(x, y) & 0xFF) != 0;
  // A loose floor: it proves that letters were drawn without tying the test to the exact shapes of
  // a font.
  EXPECT_GT(covered, 20);
}

// The words a module shows are listed beside the container, in the
// module's own pixels, with their colour and the plate under them, so a
// check of a drawn screen reads them; a container without words leaves no
// list (nor an old one) behind. The engine reads the list back.
TEST(SpritePack, TheWordsInTheModulesAreListedBesideTheContainer) {
  spritepack::Sheet sheet;
  std::string why;
  // Four modules, of which `empty` has no words over it. `plate` and `short` start at the page's
  // left edge, so only `clear`, at x 140, shows whether positions are turned into module pixels.
  ASSERT_TRUE(spritepack::ParseDescription("page p 256 110\n"
                                           "fill 0 0 128 40 #2f7dd1ff\n"
                                           "text 8 30 20 #ffffffff PLAY\n"
                                           "module plate 0 0 128 40\n"
                                           "text 150 30 20 #f0c419ff gold\n"
                                           "module clear 140 0 100 40\n"
                                           "module empty 0 44 20 20\n"
                                           // the module ends in the second word's last letters
                                           "text 8 96 20 #ffffffff FULL COMBO\n"
                                           "module short 0 70 110 34\n",
                                           ".", &sheet, &why))
      << why;
  // One entry for each module that shows words, in module order; `empty` adds none.
  ASSERT_EQ(sheet.texts.size(), 3u);
  const spritepack::BakedText& play = sheet.texts[0];
  EXPECT_EQ(play.module, 0u);
  EXPECT_EQ(play.words, "PLAY");
  EXPECT_EQ(play.colour, 0xffffffffu);
  EXPECT_EQ(play.plate, 0x2f7dd1ffu) << "drawn on the filled plate";
  EXPECT_GE(play.x, 8);
  EXPECT_LE(play.x + play.w, 128);
  EXPECT_GT(play.w, 30);
  EXPECT_GT(play.h, 10);
  EXPECT_EQ(sheet.texts[1].module, 1u);
  EXPECT_EQ(sheet.texts[1].plate, 0u) << "on a clear page";
  // The text starts at page x 150 and the module at 140, so its box starts at about 10; a page
  // position would be near 150.
  EXPECT_GE(sheet.texts[1].x, 10) << "in the module's own pixels";
  EXPECT_EQ(play.size, 20);
  EXPECT_FALSE(play.cut);
  EXPECT_FALSE(sheet.texts[1].cut);
  EXPECT_TRUE(sheet.texts[2].cut) << "the module shows \"FULL COM\"";
  // The box is clipped at the module's right edge, x 110, while the listed words stay whole, as
  // the read-back below shows with "FULL COMBO".
  EXPECT_EQ(sheet.texts[2].x + sheet.texts[2].w, 110) << "cut to the module";

  lbtest::TempDir dir;
  ASSERT_TRUE(spritepack::WriteSheet(sheet, dir.path(), "sample", &why)) << why;
  // The reader is given the module count and returns one list per module, so module 2 has an empty
  // list and module 3 keeps its own index.
  const std::vector<std::vector<lb::BakedText>> back = lb::ReadBakedTexts(dir.path() + "/sample.texts", 4);
  ASSERT_EQ(back.size(), 4u);
  ASSERT_EQ(back[0].size(), 1u);
  EXPECT_EQ(back[0][0].words, "PLAY");
  EXPECT_EQ(back[0][0].plate, 0x2f7dd1ffu);
  EXPECT_EQ(back[0][0].w, play.w);
  EXPECT_EQ(back[0][0].size, 20);
  EXPECT_FALSE(back[0][0].cut);
  ASSERT_EQ(back[1].size(), 1u);
  EXPECT_EQ(back[1][0].words, "gold");
  EXPECT_TRUE(back[2].empty());
  ASSERT_EQ(back[3].size(), 1u);
  EXPECT_EQ(back[3][0].words, "FULL COMBO");
  EXPECT_TRUE(back[3][0].cut);

  spritepack::Sheet none;
  ASSERT_TRUE(spritepack::ParseDescription("page p 8 8\nmodule m 0 0 8 8\n", ".", &none, &why)) << why;
  // Written to the same folder and name as before, so the earlier sample.texts is still there and
  // has to be removed by this call.
  ASSERT_TRUE(spritepack::WriteSheet(none, dir.path(), "sample", &why)) << why;
  EXPECT_FALSE(lb::IsRegularFile(dir.path() + "/sample.texts")) << "the old list went";
}

// The list is read as outside data: a line that does not read is skipped
// with a log line, the lines around it still count, and a list past its
// bound is not read at all.
TEST(SpritePack, ABrokenListOfWordsLosesOnlyItsBrokenLines) {
  lbtest::TempDir dir;
  // The fields are module, x, y, width, height, text colour, plate colour, size, whole or cut,
  // then the words. The words come last and run to the end of the line, so they can hold spaces.
  const std::string good = "0 1 2 30 12 #ffffffff #2f7dd1ff 16 whole PLAY\n";
  // Each entry differs from the good line in one respect, so a failure points at a single check.
  // The list is read for two modules, which makes index 2 the first one out of range. Unlike a
  // description, the list needs all eight digits of a colour.
  const struct {
    const char* what;
    std::string line;
  } bad[] = {
      {"a module past the count", "2 1 2 30 12 #ffffffff #2f7dd1ff 16 whole PLAY\n"},
      {"a negative module", "-1 1 2 30 12 #ffffffff #2f7dd1ff 16 whole PLAY\n"},
      {"a box past its bound", "0 1 2 99999 12 #ffffffff #2f7dd1ff 16 whole PLAY\n"},
      {"an empty box", "0 1 2 0 12 #ffffffff #2f7dd1ff 16 whole PLAY\n"},
      {"a colour of six digits", "0 1 2 30 12 #ffffff #2f7dd1ff 16 whole PLAY\n"},
      {"no plate", "0 1 2 30 12 #ffffffff 16 whole PLAY\n"},
      {"no size", "0 1 2 30 12 #ffffffff #2f7dd1ff whole PLAY\n"},
      {"a size past its bound", "0 1 2 30 12 #ffffffff #2f7dd1ff 9000 whole PLAY\n"},
      {"neither whole nor cut", "0 1 2 30 12 #ffffffff #2f7dd1ff 16 halved PLAY\n"},
      {"no words", "0 1 2 30 12 #ffffffff #2f7dd1ff 16 whole\n"},
      {"words past their bound", "0 1 2 30 12 #ffffffff #2f7dd1ff 16 whole " + std::string(300, 'W') + "\n"},
      {"cut short", "0 1 2"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    // The broken line follows the good one, so a reader that gave up and dropped everything would
    // lose the good line too.
    const std::string path = dir.Write("c.texts", "# words\n" + good + b.line);
    const unsigned before = lb::LogLineCount();
    const auto texts = lb::ReadBakedTexts(path, 2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), 1u) << "the good line stays";
    EXPECT_TRUE(texts[1].empty());
    EXPECT_GT(lb::LogLineCount(), before) << "said so";
  }
  // Built from good lines only and grown just past 256 KiB, so an empty result can come only from
  // the size bound and not from a bad line.
  std::string huge;
  while (huge.size() <= 256 * 1024) huge += good;
  const auto none = lb::ReadBakedTexts(dir.Write("c.texts", huge), 2);
  EXPECT_TRUE(none[0].empty() && none[1].empty());
  // A missing file still gives one empty list per module, so callers can index the result without
  // checking first.
  EXPECT_TRUE(lb::ReadBakedTexts(dir.path() + "/absent.texts", 1)[0].empty()) << "no list, no words";
}

// Centred text puts its inked columns as far from the centre on each side,
// whatever its letters (a W is wider than an I; a word can end in either).
TEST(SpritePack, CentredTextSitsOnItsCentre) {
  for (const char* words : {"WIN", "LOSE", "DRAW", "I"}) {
    SCOPED_TRACE(words);
    spritepack::Sheet sheet;
    std::string why;
    ASSERT_TRUE(spritepack::ParseDescription(std::string("page p 200 70\nctext 100 50 40 #ffffff ") + words + "\n",
                                             ".", &sheet, &why))
        << why;
    // Starting values that cross over: if nothing is drawn, right stays below left and the
    // assertion after the loop fails.
    int left = 200, right = -1;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 200; ++x)
        if ((sheet.pages[0].image.At(x, y) & 0xFF) != 0) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    // The ink covers columns left to right inclusive, so its middle is (left + right + 1) / 2.
    // Doubled, that is compared with twice the centre, 200, which avoids halves: columns 60 to 139
    // give exactly 200. A difference of 2 allows the middle to be one pixel off.
    EXPECT_LE(std::abs((left + right + 1) - 200), 2) << left << ".." << right;
  }
}

// A glow is a light, not a disc: its centre holds the centre colour, its
// alpha only falls on the way out, and it is gone before its radius, so
// no ring or hard rim shows.
TEST(SpritePack, AGlowFadesOutFromItsCentre) {
  spritepack::Sheet sheet;
  std::string why;
  ASSERT_TRUE(spritepack::ParseDescription("page p 64 64\nglow 32 32 30 #ffffffc0 #3fc1ff40\n", ".", &sheet, &why))
      << why;
  const spritepack::PageImage& img = sheet.pages[0].image;
  EXPECT_EQ(img.At(32, 32), 0xffffffc0u);
  // One above the highest alpha, so the first pixel passes and sets the real starting point.
  int last = 256;
  for (int x = 32; x < 64; ++x) {
    const int alpha = int(img.At(x, 32) & 0xFF);
    EXPECT_LE(alpha, last) << "at " << x;
    last = alpha;
  }
  // 29 pixels from the centre with a radius of 30; the check at x 63 is 31 pixels out, where
  // nothing may be left.
  EXPECT_LE(img.At(61, 32) & 0xFF, 8u) << "nothing but a trace at the rim";
  EXPECT_EQ(img.At(63, 32), 0u);
  // Both points are 12 pixels from the centre, one upwards and one to the right. The shift drops
  // alpha, so only the colours are compared.
  EXPECT_EQ(img.At(32, 20) >> 8 & 0xFFFFFF, img.At(44, 32) >> 8 & 0xFFFFFF) << "round";

  // In turn: the second colour missing, the radius missing, and a colour given as a word.
  for (const char* bad : {"glow 1 2 3 #ffffffff", "glow 1 2 #ffffffff #ffffffff", "glow 1 2 3 red #ffffffff"}) {
    spritepack::Sheet s;
    EXPECT_FALSE(spritepack::ParseDescription(std::string("page p 8 8\n") + bad + "\n", ".", &s, &why)) << bad;
  }
}

// Rounded corners leave the corner pixel empty and blend the edge; the
// gradient runs from its first row's colour to its last row's; a rounded
// border leaves its inside as the page was.
TEST(SpritePack, RoundedShapesAndGradients) {
  spritepack::Sheet sheet;
  std::string why;
  // The number before the colours of `round` and `gradient` is the corner radius; the gradient
  // uses 0 for square corners. Its 11 rows put row 5 exactly halfway between the two colours.
  ASSERT_TRUE(spritepack::ParseDescription("page p 64 64 #00000000\n"
                                           "round 0 0 20 20 6 #ff0000ff\n"
                                           "gradient 24 0 10 11 0 #000000ff #ffffffff\n"
                                           "rborder 0 30 30 30 8 3 #00ff00ff\n",
                                           ".", &sheet, &why))
      << why;
  const spritepack::PageImage& img = sheet.pages[0].image;
  EXPECT_EQ(img.At(0, 0), 0u) << "outside the rounded corner";
  EXPECT_EQ(img.At(10, 10), 0xff0000ffu);
  EXPECT_EQ(img.At(0, 10), 0xff0000ffu) << "a straight edge is whole";
  // The corner's circle has its centre at (6, 6) and radius 6. The middle of pixel (1, 1) is about
  // 6.4 away, so the curve covers only part of it; the middle of pixel (0, 0) is about 7.8 away
  // and stays empty.
  const uint32_t edge = img.At(1, 1) & 0xFF;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 0xFFu) << "the curve is blended by coverage";
  EXPECT_EQ(img.At(28, 0), 0x000000ffu);
  // Halfway from 0 to 255 is 127.5, which rounds to 0x80.
  EXPECT_EQ(img.At(28, 5), 0x808080ffu);
  EXPECT_EQ(img.At(28, 10), 0xffffffffu);
  EXPECT_EQ(img.At(15, 31), 0x00ff00ffu) << "the top border";
  EXPECT_EQ(img.At(15, 45), 0u) << "inside the border";

  // In turn: a missing radius, a missing second colour and a negative radius.
  for (const char* bad : {"page p 8 8\nround 0 0 4 4 #ff0000", "page p 8 8\ngradient 0 0 4 4 0 #ff0000",
                          "page p 8 8\nround 0 0 4 4 -1 #ff0000"}) {
    spritepack::Sheet s;
    EXPECT_FALSE(spritepack::ParseDescription(bad, ".", &s, &why)) << bad;
  }
}

// Compares whole messages, so rewording one in the parser means changing it here as well. Lines
// count from 1. The texture name message is the one here without a line number. "png" fails as a
// bad colour because only "jpeg" is a keyword in that place.
TEST(SpritePack, MistakesNameTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"module m 0 0 1 1", "line 1: module before any page"},
      {"page p 8 8\nmodule m 4 4 8 8", "line 2: module \"m\" leaves its page"},
      {"page p 8 8\nplace 0 0 0", "line 2: place outside a keyframe"},
      {"page p 8 8\nmodule m 0 0 8 8\nkeyframe k\nplace n 0 0", "line 4: place needs a declared module and x y"},
      {"page p 8 8\nanim a\nkey k 1", "line 3: key needs a declared keyframe and a duration"},
      {"page p 8 8\nmodule m 0 0 1 1\nmodule m 0 0 1 1", "line 3: \"m\" is declared twice"},
      {"page ../x 8 8", "texture name \"../x\" is not a safe relative path"},
      {"frobnicate", "line 1: unknown statement \"frobnicate\""},
      {"page p 8 8 jpeg #102030", "line 1: page takes a colour and \"jpeg\" after its size"},
      {"page p 8 8 png", "line 1: bad colour \"png\""},
  };
  for (const auto& c : cases) {
    spritepack::Sheet sheet;
    std::string why;
    EXPECT_FALSE(spritepack::ParseDescription(c.text, ".", &sheet, &why)) << c.text;
    EXPECT_EQ(why, c.message) << c.text;
  }
}

// Pictures: each page a file of its own, a "jpeg" page as a JPEG the
// game's image loader reads back with its colours; containers refuse them.
TEST(SpritePack, PicturesAreWrittenAsPngAndJpegFiles) {
  spritepack::Sheet sheet;
  std::string why;
  // The fill starts at x 48, so the photo is blue on the left half and yellow on the right, with
  // one sample point well inside each.
  ASSERT_TRUE(spritepack::ParseDescription("page photo 96 64 #2050a0 jpeg\nfill 48 0 48 64 #e0c020\n"
                                           "page icon 8 8 #ff0000\n",
                                           ".", &sheet, &why))
      << why;
  lbtest::TempDir dir;
  ASSERT_TRUE(spritepack::WritePictures(sheet, dir.path(), &why)) << why;
  ZRGL::ImageLoader* loader = ZRGL::ImageLoader::GetInstance();
  int w = 0, h = 0;
  ASSERT_TRUE(loader->ReadImageSize(dir.path() + "/photo.jpg", &w, &h));
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);
  ASSERT_TRUE(loader->ReadImageSize(dir.path() + "/icon.png", &w, &h));
  EXPECT_EQ(w, 8);
  ZRGL::PixelBuffer* jpeg = loader->Load(dir.path() + "/photo.jpg");
  ASSERT_NE(jpeg, nullptr);
  const int bpp = jpeg->bytesPerPixel, stride = jpeg->Width();  // rows padded to a texture side
  // The comparison below reads three channels per pixel, so fewer would make it read into
  // neighbouring pixels.
  ASSERT_GE(bpp, 3);
  // JPEG does not keep exact values, so each channel may be off by up to 11. Rows are stepped by
  // the padded width, not by the picture's 96 pixels.
  auto near = [&](int x, int y, int r, int g, int b) {
    const uint8_t* p = jpeg->LevelData(0) + (size_t(y) * size_t(stride) + size_t(x)) * size_t(bpp);
    return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
  };
  EXPECT_TRUE(near(10, 30, 0x20, 0x50, 0xa0));
  EXPECT_TRUE(near(80, 30, 0xe0, 0xc0, 0x20));
  jpeg->Release();
  ZRGL::PixelBuffer* png = ZRGL::ImageLoader::GetInstance()->Load(dir.path() + "/icon.png");
  ASSERT_NE(png, nullptr);
  png->Release();

  // The sheet still holds the "jpeg" page, which a container refuses; the message has to say so.
  EXPECT_FALSE(spritepack::WriteSheet(sheet, dir.path(), "photos", &why));
  EXPECT_NE(why.find("JPEG"), std::string::npos) << why;
}

// Vector pictures are drawn by rsvg-convert at their own size or the size
// asked and blended over the page; a source that does not parse, or a
// picture that would leave its page, stops the build naming the file.
TEST(SpritePack, SvgPicturesAreDrawnAndTheirMistakesNameTheFile) {
  lbtest::TempDir dir;
  // Only the left four of eight columns are painted. The clear half shows whether a drawing is
  // blended over the page or replaces it.
  dir.Write("half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                        R"(<rect width="4" height="8" fill="#ff0000"/></svg>)");
  dir.Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"><rect");
  dir.Write("notes.svg", "not a picture at all");
  spritepack::Sheet sheet;
  std::string why;
  ASSERT_TRUE(spritepack::ParseDescription("page p 16 16 #0000ff\nsvg 2 2 half.svg\n"
                                           "page q 16 16\nsvg 0 0 half.svg 16 16\n",
                                           dir.path(), &sheet, &why))
      << why;
  const spritepack::PageImage& p = sheet.pages[0].image;
  // Placed at (2, 2), the red half covers x 2 to 5 and y 2 to 9, so this point and (5, 9) are its
  // opposite corners.
  EXPECT_EQ(p.At(2, 2), 0xff0000ffu);
  EXPECT_EQ(p.At(5, 9), 0xff0000ffu);
  EXPECT_EQ(p.At(7, 2), 0x0000ffffu);  // the picture's clear half shows the page
  EXPECT_EQ(p.At(1, 1), 0x0000ffffu);
  const spritepack::PageImage& q = sheet.pages[1].image;
  // Drawn at 16 x 16 the red half doubles to columns 0 to 7, so x 7 is its last column and x 8 the
  // first clear one.
  EXPECT_EQ(q.At(7, 15), 0xff0000ffu);
  EXPECT_EQ(q.At(8, 8) & 0xff, 0u);

  const std::string base = dir.path() + "/";
  // Rendering failures give the full path, while size errors give the name as written in the
  // description. At 10, 10 the 8 x 8 picture would reach 18 on a 16-pixel page; a negative origin
  // is refused with the same message.
  const struct {
    std::string text, message;
  } cases[] = {
      {"page p 16 16\nsvg 0 0 broken.svg", "line 2: SVG " + base + "broken.svg does not render"},
      {"page p 16 16\nsvg 0 0 notes.svg", "line 2: SVG " + base + "notes.svg does not render"},
      {"page p 16 16\nsvg 0 0 missing.svg", "line 2: SVG " + base + "missing.svg does not render"},
      {"page p 16 16\nsvg 10 10 half.svg", "line 2: SVG half.svg (8 x 8 at 10, 10) is larger than its page \"p\""},
      {"page p 16 16\nsvg 0 0 half.svg 32 8", "line 2: SVG half.svg (32 x 8 at 0, 0) is larger than its page \"p\""},
      {"page p 16 16\nsvg -1 0 half.svg", "line 2: SVG half.svg (8 x 8 at -1, 0) is larger than its page \"p\""},
      {"svg 0 0 half.svg", "line 1: svg before any page"},
      {"page p 16 16\nsvg 0 0", "line 2: svg needs x y, a file and optionally w h (and \"cover\")"},
      {"page p 16 16\nsvg 0 0 half.svg 8 8 squeeze", "line 2: svg needs x y, a file and optionally w h (and \"cover\")"},
  };
  for (const auto& c : cases) {
    spritepack::Sheet bad;
    EXPECT_FALSE(spritepack::ParseDescription(c.text, dir.path(), &bad, &why)) << c.text;
    EXPECT_EQ(why, c.message) << c.text;
  }
}

// "cover" keeps a drawing's proportions: it is scaled to cover the size
// asked and its middle kept, never squeezed; a tool drawing some pages of a
// description leaves the others empty.
TEST(SpritePack, ACoverCropKeepsTheMiddleAndOnlyAskedPagesAreDrawn) {
  lbtest::TempDir dir;
  // 16 x 8: red, green, blue across.
  dir.Write("wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8">)"
                        R"(<rect width="4" height="8" fill="#ff0000"/><rect x="4" width="8" height="8" fill="#00ff00"/>)"
                        R"(<rect x="12" width="4" height="8" fill="#0000ff"/></svg>)");
  // Has a viewBox but no width or height, and "cover" needs both to work out the proportions.
  dir.Write("sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 8"><rect width="16" height="8"/></svg>)");
  spritepack::Sheet sheet;
  std::string why;
  // The square needs a scale of 1 (the larger of 8/16 and 8/8) and loses columns at the sides. The
  // strip needs 2 (the larger of 32/16 and 8/8), becomes 32 x 16 and loses rows at top and bottom.
  ASSERT_TRUE(spritepack::ParseDescription("page square 8 8\nsvg 0 0 wide.svg 8 8 cover\n"
                                           "page strip 32 8\nsvg 0 0 wide.svg 32 8 cover\n",
                                           dir.path(), &sheet, &why))
      << why;
  const spritepack::PageImage& square = sheet.pages[0].image;
  // The columns kept are 4 to 11 of the drawing, exactly its green band; squeezing would put red
  // at x 0 and blue at x 7.
  for (int x : {0, 7}) EXPECT_EQ(square.At(x, 4), 0x00ff00ffu) << "the middle of the drawing, x " << x;
  const spritepack::PageImage& strip = sheet.pages[1].image;
  EXPECT_EQ(strip.At(0, 0), 0xff0000ffu);
  EXPECT_EQ(strip.At(16, 0), 0x00ff00ffu);
  EXPECT_EQ(strip.At(31, 7), 0x0000ffffu);

  EXPECT_FALSE(spritepack::ParseDescription("page p 8 8\nsvg 0 0 sizeless.svg 8 8 cover\n", dir.path(), &sheet, &why));
  EXPECT_NE(why.find("sizeless.svg has no width and height"), std::string::npos) << why;

  // There is no broken.svg in this folder, so the parse succeeds only if the page `square` is
  // never drawn.
  const std::set<std::string> only = {"strip"};
  ASSERT_TRUE(spritepack::ParseDescription("page square 8 8\nsvg 0 0 broken.svg\npage strip 32 8\n"
                                           "svg 0 0 wide.svg 32 8 cover\n",
                                           dir.path(), &sheet, &why, &only))
      << why << ": the page not asked for is not drawn";
  // The skipped page keeps its place as an empty page, so `strip` still has index 1 and texture
  // indices do not shift.
  EXPECT_EQ(sheet.pages[0].image.At(4, 4), 0u);
  EXPECT_EQ(sheet.pages[1].image.At(0, 0), 0xff0000ffu);
}

}  // namespace
