#include "ui/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_font_creator.h"
#include "fakes/recording_renderer.h"

namespace {

using MYUI::FontDesc;
using MYUI::FontImpl;
using MYUI::FontStyle;
using MYUI::Rect;

bool CellHasInk(const MYUI::Glyph& g) {
  for (int32_t y = g.top; y < g.bottom; ++y)
    for (int32_t x = g.left; x < g.right; ++x)
      if (g.page->PixelAt(x, y) & 0x000F) return true;
  return false;
}

// Real rasterisation through FreeType with the fonts the bundle names.
class SystemFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    auto creator = std::make_unique<MYUI::FontCreatorFt>();
    creator->AddFont("fonts/DejaVuSans.ttf", "DejaVu Sans");
    creator->AddFont("fonts/wqy-microhei.ttc", "WenQuanYi Micro Hei");
    creator->AddFont("fonts/none.ttf", "No Such Family Anywhere");
    ft = creator.get();
    fonts->SetCreator(std::move(creator));
  }
  void TearDown() override { fonts->SetCreator(nullptr); }
  FontImpl* fonts = FontImpl::GetInstance();
  MYUI::FontCreatorFt* ft = nullptr;
  FontStyle style{0, 1, 0xFFFFFFFF, 0xFF000000, 0xFF000000};
};

TEST_F(SystemFonts, LettersAreRasterisedIntoTheirCells) {
  FontDesc latin(0, 16, 0);
  MYUI::Glyph* a = fonts->GetGlyph(latin, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->Width(), 0);
  EXPECT_GT(a->Height(), 0);
  EXPECT_LE(a->Width(), 32);
  EXPECT_LE(a->Height(), 32);
  EXPECT_TRUE(CellHasInk(*a));
  EXPECT_EQ(fonts->GetGlyph(latin, 'A'), a);  // cached, not rasterised again

  MYUI::Glyph* space = fonts->GetGlyph(latin, ' ');
  EXPECT_GT(space->Width(), 0);
  EXPECT_FALSE(CellHasInk(*space));

  int32_t w1 = fonts->GetTextWidth(L"i", latin, style);
  int32_t w2 = fonts->GetTextWidth(L"ii", latin, style);
  int32_t w3 = fonts->GetTextWidth(L"iiW", latin, style);
  EXPECT_LT(0, w1);
  EXPECT_LT(w1, w2);
  EXPECT_LT(w2, w3);
  EXPECT_LT(fonts->GetTextWidth(L"W", FontDesc(0, 12, 0), style), fonts->GetTextWidth(L"W", FontDesc(0, 24, 0), style));
}

TEST_F(SystemFonts, ChineseTextsFindTheirGlyphs) {
  EXPECT_FALSE(ft->ResolvedFile(0).empty());
  EXPECT_NE(ft->ResolvedFile(1).find("wqy"), std::string::npos);
  for (uint8_t font : {uint8_t(0), uint8_t(1)}) {  // the Latin font falls back for CJK
    FontDesc desc(font, 20, 0);
    for (wchar_t c : std::wstring(L"\u5168\u56FD")) {
      MYUI::Glyph* g = fonts->GetGlyph(desc, c);
      ASSERT_NE(g, nullptr);
      EXPECT_GE(g->Width(), 16) << int(font);
      EXPECT_TRUE(CellHasInk(*g)) << int(font);
    }
  }
}

TEST_F(SystemFonts, UnknownFamilyGivesEmptyGlyphsNotFallbackOnes) {
  FontDesc unknown(2, 16, 0);
  EXPECT_TRUE(ft->ResolvedFile(2).empty());
  MYUI::Glyph* g = fonts->GetGlyph(unknown, 'A');
  ASSERT_NE(g, nullptr);  // still a record and a cell
  EXPECT_EQ(g->Width(), 0);
  EXPECT_EQ(fonts->GetTextWidth(L"AB", unknown, FontStyle(0, 0, 0, 0, 0)), 0);
  // Sizes the key cannot hold measure as nothing rather than aliasing.
  EXPECT_EQ(fonts->GetGlyph(FontDesc(0, 256, 0), 'A'), nullptr);
  EXPECT_EQ(fonts->GetGlyph(FontDesc(0, 0, 0), 'A'), nullptr);
}

// Characters no installed font has (a page may bring any) are drawn as the
// font's empty box, as wide as it is, and said once, however many
// rasterisers meet them (a page worker's measurer has one of its own).
TEST_F(SystemFonts, ACharacterInNoFontIsTheFontsEmptyBoxSaidOnce) {
  testing::internal::CaptureStdout();
  for (int32_t c : {0xE000, 0xE001, 0xE000, 0xE002}) {
    MYUI::Glyph* g = fonts->GetGlyph(FontDesc(0, 24, 0), c);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->Width(), 0);
  }
  MYUI::FontCreatorFt measurer;
  measurer.AddFont("fonts/DejaVuSans.ttf", "DejaVu Sans");
  EXPECT_NE(measurer.CreateGlyph(FontDesc(0, 24, 0), 0xE003), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  size_t said = 0;
  for (size_t at = out.find("in no installed font"); at != std::string::npos; at = out.find("in no installed font", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << out;
}

TEST_F(SystemFonts, StyleFlagSeparatesPagesWithIdenticalImages) {
  FontDesc plain(0, 16, 0), flagged(0, 16, 1);
  MYUI::Glyph* a = fonts->GetGlyph(plain, 'g');
  MYUI::Glyph* b = fonts->GetGlyph(flagged, 'g');
  ASSERT_NE(a->page, b->page);
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  for (int32_t y = 0; y < a->Height(); ++y)
    for (int32_t x = 0; x < a->Width(); ++x)
      ASSERT_EQ(a->page->PixelAt(a->left + x, a->top + y), b->page->PixelAt(b->left + x, b->top + y));
}

TEST(FontRegistration, SameNameKeepsItsIndex) {
  MYUI::FontCreatorFt ft;
  ft.AddFont("a", "DejaVu Sans");
  ft.AddFont("b", "WenQuanYi Micro Hei");
  ft.AddFont("c", "DejaVu Sans");
  ft.AddFont("d", "Third");
  EXPECT_EQ(ft.FontNames(), (std::vector<std::string>{"DejaVu Sans", "WenQuanYi Micro Hei", "Third"}));
}

TEST(FontKeys, KeysAndDescriptors) {
  EXPECT_EQ(FontDesc(2, 24, 1).GetKey(), 0x02180001u);
  EXPECT_NE(FontDesc(0, 16, 0).GetKey(), FontDesc(0, 16, 1).GetKey());
  EXPECT_TRUE(FontDesc(0, 16, 0) != FontDesc(0, 16, 1));
  EXPECT_FALSE(FontStyle() != MYUI::DefaultTextStyle());
  struct Case {
    int32_t kind;
    MYUI::HAlign h;
    MYUI::VAlign v;
  } cases[] = {
      {0, MYUI::HAlign::kLeft, MYUI::VAlign::kTop},     {4, MYUI::HAlign::kCentre, MYUI::VAlign::kMiddle},
      {8, MYUI::HAlign::kRight, MYUI::VAlign::kBottom}, {2, MYUI::HAlign::kRight, MYUI::VAlign::kTop},
      {9, MYUI::HAlign::kLeft, MYUI::VAlign::kTop},     {-1, MYUI::HAlign::kLeft, MYUI::VAlign::kTop},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MYUI::HorizontalOf(c.kind), c.h) << c.kind;
    EXPECT_EQ(MYUI::VerticalOf(c.kind), c.v) << c.kind;
  }
}

// Measuring and drawing with fixed metrics: 'i' 4, 'W' 12, others 8 wide,
// glyphs as high as the size (16).
class FixedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    auto creator = std::make_unique<lbtest::FakeFontCreator>();
    fake = creator.get();
    fonts->SetCreator(std::move(creator));
  }
  void TearDown() override { fonts->SetCreator(nullptr); }
  FontImpl* fonts = FontImpl::GetInstance();
  lbtest::FakeFontCreator* fake = nullptr;
  FontDesc desc{0, 16, 0};
  FontStyle spaced{0, 2, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF};
  lbtest::RecordingRenderer rec;
};

TEST_F(FixedFonts, WidthsCountSpacingAfterEveryCharacterAndSkipControls) {
  EXPECT_EQ(fonts->GetTextWidth(L"", desc, spaced), 0);
  EXPECT_EQ(fonts->GetTextWidth(L"a", desc, spaced), 10);
  EXPECT_EQ(fonts->GetTextWidth(L"aiW", desc, spaced), 8 + 4 + 12 + 3 * 2);
  EXPECT_EQ(fonts->GetTextWidth(L"a\n\tb", desc, spaced), 20);
}

TEST_F(FixedFonts, HeightsOfWrappedTexts) {
  const Rect wide{0, 0, 200, 200};
  struct Case {
    std::wstring text;
    Rect box;
    bool single;
    int32_t height;
  } cases[] = {
      {L"", wide, false, 0},
      {L"a", wide, false, 17},
      {L"a\nb", wide, false, 34},
      {L"a\n", wide, false, 17},
      {L"aaaaa", {0, 0, 30, 100}, false, 17 * 2},  // 10 per character: three, then two
      {L"aaaaa", {0, 0, 30, 100}, true, 17},
      {L"Wa", {0, 0, 9, 100}, false, 0},      // too wide alone: layout stops at once
      {L"aW", {0, 0, 12, 100}, false, 17},    // the rest after the stop is not counted
      {L"a", {10, 0, 10, 100}, false, 0},     // empty box
  };
  for (const auto& c : cases)
    EXPECT_EQ(fonts->GetTextHeight(c.text, desc, spaced, c.box, c.single), c.height) << c.box.right;
}

TEST_F(FixedFonts, PlacedRectanglesForEveryAlignment) {
  const Rect box{10, 20, 110, 70};  // 100 x 50; "ab" is 20 wide, 17 high
  struct Case {
    int32_t kind;
    Rect single;
  } cases[] = {
      {0, {10, 20, 30, 37}}, {1, {50, 20, 70, 37}}, {2, {90, 20, 110, 37}},
      {3, {10, 36, 30, 53}}, {4, {50, 36, 70, 53}}, {5, {90, 36, 110, 53}},
      {6, {10, 53, 30, 70}}, {7, {50, 53, 70, 70}}, {8, {90, 53, 110, 70}},
      {42, {10, 20, 30, 37}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fonts->MeasureText(L"ab", desc, spaced, box, true, c.kind), c.single) << c.kind;
  // Wrapped texts keep the box's width; only the vertical placement moves.
  EXPECT_EQ(fonts->MeasureText(L"ab", desc, spaced, box, false, 8), (Rect{10, 53, 110, 70}));
  EXPECT_EQ(fonts->MeasureText(L"ab", desc, spaced, box, false, 4), (Rect{10, 36, 110, 53}));
  EXPECT_EQ(fonts->MeasureText(L"ab", desc, spaced, Rect{5, 5, 5, 50}, false, 0), Rect{});
}

TEST_F(FixedFonts, CharacterCountAtWidth) {
  struct Case {
    std::wstring text;
    int32_t x, count;
  } cases[] = {
      {L"abc", -1, 0}, {L"", 5, 0},   {L"abc", 0, 0},  {L"abc", 9, 0},
      {L"abc", 10, 1}, {L"abc", 29, 2}, {L"abc", 30, 3}, {L"a\nbc", 15, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(fonts->GetCharCountAtWidth(c.text, desc, spaced, c.x), c.count) << c.x;
}

TEST_F(FixedFonts, WrappedDrawingPlacesEachLine) {
  rec.origin = {100, 200};
  const Rect rect{0, 0, 30, 100};
  struct Case {
    int32_t align;
    std::vector<int32_t> lineX;  // x of each line's first glyph, before the origin
  } cases[] = {{0, {0, 0}}, {1, {0, 5}}, {2, {0, 10}}};
  for (const auto& c : cases) {
    rec.calls.clear();
    // "aaaaa": three characters (30 wide) then two (20 wide); line advance 16 + 3.
    MYUI::Point end = fonts->DrawText(L"aaaaa", desc, spaced, rect, false, false, Rect{}, 3, c.align);
    auto glyphs = rec.Of("glyph");
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].rect, (Rect{100 + c.lineX[0], 200, 108 + c.lineX[0], 216}));
    EXPECT_EQ(glyphs[3].rect.left, 100 + c.lineX[1]) << c.align;
    EXPECT_EQ(glyphs[3].rect.top, 219);
    EXPECT_EQ(glyphs[4].rect.left, 110 + c.lineX[1]);
    EXPECT_EQ(end, (MYUI::Point{c.lineX[1] + 20, 19}));
  }
}

TEST_F(FixedFonts, DrawingStopsAtACharacterWiderThanTheBox) {
  MYUI::Point end = fonts->DrawText(L"a\nWaa", desc, spaced, Rect{0, 0, 11, 100}, false, false, Rect{}, 1, 0);
  auto glyphs = rec.Of("glyph");
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].character, 'a');
  EXPECT_EQ(end, (MYUI::Point{0, 17}));
  rec.calls.clear();
  EXPECT_EQ(fonts->DrawText(L"", desc, spaced, Rect{0, 0, 50, 50}, false, false, Rect{7, 9, 0, 0}, 1, 0),
            (MYUI::Point{7, 9}));
  EXPECT_TRUE(rec.calls.empty());
}

// The characters drawn on each line, top to bottom.
std::vector<std::wstring> DrawnLines(const lbtest::RecordingRenderer& rec) {
  std::vector<std::wstring> lines;
  int32_t y = INT32_MIN;
  for (const auto& g : rec.Of("glyph")) {
    if (g.rect.top != y) lines.emplace_back();
    y = g.rect.top;
    lines.back() += wchar_t(g.character);
  }
  return lines;
}

TEST_F(FixedFonts, WrapsAtSpacesAndPartsOnlyWordsLongerThanTheLine) {
  // Every character here is 10 wide with its spacing.
  struct Case {
    std::wstring text;
    int32_t width;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"abc", 50, {L"abc"}},
      {L"ab cd", 50, {L"ab cd"}},                  // exactly fits
      {L"ab cd", 40, {L"ab", L"cd"}},              // the second word would overflow: it moves whole
      {L"abc def", 30, {L"abc", L"def"}},          // the space falls at the edge: no line starts with it
      {L"ab    cd", 40, {L"ab", L"cd"}},           // a run of spaces at the break disappears
      {L"abcdef gh", 40, {L"abcd", L"ef", L"gh"}}, // too long for any line: parted where it overflows
      {L"a bcdefg", 40, {L"a", L"bcde", L"fg"}},
      {L"ab\ncd ef", 40, {L"ab", L"cd", L"ef"}},
      {L"\u5168\u56FD\u5168\u56FD\u5168", 30, {L"\u5168\u56FD\u5168", L"\u56FD\u5168"}},
      // A closing mark never starts a line: the character before it goes along.
      {L"\u5168\u56FD\u5168\u3002", 30, {L"\u5168\u56FD", L"\u5168\u3002"}},
      {L"ab \u5168\u56FD\u5168", 40, {L"ab \u5168", L"\u56FD\u5168"}},
  };
  for (const auto& c : cases) {
    rec.calls.clear();
    const Rect rect{0, 0, c.width, 200};
    fonts->DrawText(c.text, desc, spaced, rect, false, false, Rect{}, 1, 0);
    EXPECT_EQ(DrawnLines(rec), c.lines) << c.width;
    EXPECT_EQ(fonts->GetTextHeight(c.text, desc, spaced, rect, false), 17 * int32_t(c.lines.size())) << c.width;
  }
}

TEST_F(FixedFonts, WrappedLinesAlignWithoutTheirBreakingSpace) {
  MYUI::Point end = fonts->DrawText(L"ab cd", desc, spaced, Rect{0, 0, 40, 100}, false, false, Rect{}, 1, 2);
  auto glyphs = rec.Of("glyph");
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0].rect.left, 20);  // "ab" is 20 wide; the space after it does not count
  EXPECT_EQ(glyphs[2].rect.left, 20);
  EXPECT_EQ(end, (MYUI::Point{40, 17}));
}

TEST_F(FixedFonts, TextContinuingALineMovesAWholeWordDown) {
  // Drawn after earlier text that ended at x 30 of a 50 wide box.
  const Rect rect{0, 0, 50, 100};
  MYUI::Point end = fonts->DrawText(L"word", desc, spaced, rect, false, true, Rect{30, 0, 30, 0}, 1, 0);
  EXPECT_EQ(DrawnLines(rec), (std::vector<std::wstring>{L"word"}));
  EXPECT_EQ(rec.Of("glyph")[0].rect.left, 0);
  EXPECT_EQ(rec.Of("glyph")[0].rect.top, 17);
  EXPECT_EQ(end, (MYUI::Point{40, 17}));

  rec.calls.clear();
  fonts->DrawText(L"go on", desc, spaced, rect, false, true, Rect{30, 0, 30, 0}, 1, 0);
  EXPECT_EQ(DrawnLines(rec), (std::vector<std::wstring>{L"go", L"on"}));
  EXPECT_EQ(rec.Of("glyph")[0].rect.left, 30);
}

TEST_F(FixedFonts, EffectsDrawInTheirOrder) {
  FontStyle shadow{1 | FontStyle::kUnderline, 0, 0xFFFFFFFF, 0xFF000001, 0xFF000002};
  MYUI::Point end = fonts->DrawTextLine(L"ab", desc, shadow, {10, 20});
  EXPECT_EQ(end, (MYUI::Point{26, 20}));
  auto glyphs = rec.Of("glyph");
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(glyphs[0].rect.left, 11);
  EXPECT_EQ(glyphs[0].colour, 0xFF000001u);
  EXPECT_EQ(glyphs[1].rect.left, 12);
  EXPECT_EQ(glyphs[2].rect.left, 10);
  EXPECT_EQ(glyphs[2].colour, 0xFFFFFFFFu);
  auto fills = rec.Of("fill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (Rect{10, 36, 26, 37}));

  rec.calls.clear();
  FontStyle outline{2, 0, 0xFFFFFFFF, 0, 0xFF000002};
  fonts->DrawTextLine(L"a", desc, outline, {10, 20});
  glyphs = rec.Of("glyph");
  ASSERT_EQ(glyphs.size(), 9u);
  const int32_t around[8][2] = {{9, 19}, {10, 19}, {11, 19}, {9, 20}, {11, 20}, {9, 21}, {10, 21}, {11, 21}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(glyphs[i].rect.left, around[i][0]);
    EXPECT_EQ(glyphs[i].rect.top, around[i][1]);
    EXPECT_EQ(glyphs[i].colour, 0xFF000002u);
  }
  EXPECT_EQ(glyphs[8].colour, 0xFFFFFFFFu);

  rec.calls.clear();
  EXPECT_EQ(fonts->DrawTextLine(L"ab", desc, FontStyle{5, 1, 0, 0, 0}, {0, 0}), (MYUI::Point{18, 0}));
  EXPECT_TRUE(rec.calls.empty());  // unknown effect: the pen moves, nothing is drawn
}

TEST_F(FixedFonts, FullPagesOpenNewOnesAndOversizedGlyphsStayInTheirCell) {
  // Size 16: cells of 32, 16 per row, 16 rows.
  for (int32_t c = 0x4E00; c < 0x4E00 + 256; ++c) fonts->GetGlyph(desc, c);
  ASSERT_EQ(fonts->PageCount(desc), 1u);
  MYUI::Glyph* extra = fonts->GetGlyph(desc, 0x4E00 + 256);
  ASSERT_EQ(fonts->PageCount(desc), 2u);
  const auto& pages = *fonts->Pages(desc);
  EXPECT_EQ(pages[0]->GlyphCount(), 256u);
  EXPECT_EQ(extra->page, pages[1].get());
  EXPECT_EQ(fonts->GetGlyph(desc, 0x4E00)->page, pages[0].get());  // a character lives in one page

  MYUI::Glyph* big = fonts->GetGlyph(desc, lbtest::FakeFontCreator::kOversize);
  EXPECT_EQ(big->Width(), 32);
  EXPECT_EQ(big->Height(), 32);
  MYUI::Glyph* failed = fonts->GetGlyph(desc, lbtest::FakeFontCreator::kFails);
  EXPECT_EQ(failed->Width(), 0);
  EXPECT_EQ(failed->Height(), 0);
}

TEST_F(FixedFonts, PagesReportTheRegionToUpload) {
  MYUI::Glyph* g = fonts->GetGlyph(desc, 'a');
  MYUI::Rect dirty = g->page->TakeDirtyRect();
  EXPECT_EQ(dirty, (Rect{g->left, g->top, g->left + 32, g->top + 32}));
  EXPECT_TRUE(g->page->TakeDirtyRect().IsEmpty());
}

// A bounded owner's pages (a page window's text) across every size 1-255,
// each size a key of its own: the pages stay within the bound; those a
// pass drew from are never let go during it (their glyphs may be on their
// way to the screen), so what finds no room in a pass is left out, and the
// next pass makes room by letting the oldest go. New glyphs past a pass's
// share (its pixels, one new page) wait for the passes after. The game's own texts keep their pages
// through all of it. Each thing left out is said once.
TEST_F(FixedFonts, ABoundedOwnersPagesKeepTheirBoundOverEverySize) {
  constexpr size_t kPages = 16;
  MYUI::GlyphPages window(kPages * MYUI::GlyphPages::kPageBytes, "a test window");
  MYUI::Glyph* own = fonts->GetGlyph(desc, 'g');
  ASSERT_NE(own, nullptr);
  const size_t gamePages = fonts->PageCount();
  testing::internal::CaptureStdout();

  // Pass after pass, every size so far drawn again and one size more (a
  // pass makes one new page): room for kPages of them, and since a page a
  // pass drew from is never let go in it, the sizes after are left out.
  std::vector<std::pair<int32_t, MYUI::Glyph*>> drawn;
  for (int32_t size = 1; size <= 255; ++size) {
    window.BeginPass();
    for (const auto& [at, g] : drawn)
      ASSERT_EQ(window.GetGlyph(FontDesc(0, at, 0), 0x4E00 + at, fake), g) << "a page of this pass was let go";
    if (MYUI::Glyph* g = window.GetGlyph(FontDesc(0, size, 0), 0x4E00 + size, fake)) drawn.push_back({size, g});
  }
  EXPECT_EQ(drawn.size(), kPages);
  EXPECT_LE(window.Bytes(), kPages * MYUI::GlyphPages::kPageBytes);

  // Pass after pass, each size in turn: room is made, the bound kept, and
  // a glyph asked again in its pass is the one it had.
  for (int32_t size = 1; size <= 255; ++size) {
    window.BeginPass();
    const FontDesc at(0, size, 0);
    MYUI::Glyph* g = window.GetGlyph(at, 'a', fake);
    ASSERT_NE(g, nullptr) << size;
    EXPECT_EQ(window.GetGlyph(at, 'a', fake), g);
    EXPECT_LE(window.Bytes(), kPages * MYUI::GlyphPages::kPageBytes);
  }

  // Many new large glyphs in one pass: a pass's share, the rest later.
  window.BeginPass();
  const FontDesc large(0, 200, 0);
  int first = 0, second = 0;
  for (int32_t c = 0x5000; c < 0x5000 + 20; ++c) first += window.GetGlyph(large, c, fake) != nullptr ? 1 : 0;
  window.BeginPass();
  for (int32_t c = 0x5000; c < 0x5000 + 20; ++c) second += window.GetGlyph(large, c, fake) != nullptr ? 1 : 0;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 20);
  EXPECT_GT(second, first);
  EXPECT_LE(window.Bytes(), kPages * MYUI::GlyphPages::kPageBytes);

  // Bad input: sizes outside 1-255, a character no font draws.
  for (int32_t size : {0, -3, 256, 100000}) EXPECT_EQ(window.GetGlyph(FontDesc(0, size, 0), 'a', fake), nullptr);
  window.BeginPass();
  const int rasterised = fake->rasterised;
  for (int i = 0; i < 3; ++i) {
    MYUI::Glyph* missing = window.GetGlyph(desc, lbtest::FakeFontCreator::kMissing, fake);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Width(), 0) << "left out";
  }
  EXPECT_EQ(fake->rasterised, rasterised + 1) << "its empty cell is kept, so it is not asked again";
  const std::string out = testing::internal::GetCapturedStdout();
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("glyphs fill their pages"), 1u) << out;
  EXPECT_EQ(count("more new glyphs than a frame rasterises"), 1u) << out;
  EXPECT_EQ(count("characters no font draws"), 1u) << out;

  EXPECT_EQ(fonts->PageCount(), gamePages) << "the game's own pages are its own";
  EXPECT_EQ(fonts->GetGlyph(desc, 'g'), own);
}

// The game's own texts keep every page they ever made, more than any page
// window may hold.
TEST_F(FixedFonts, TheGamesOwnPagesAreNeverLetGo) {
  MYUI::Glyph* first = fonts->GetGlyph(FontDesc(0, 200, 0), 0x4E00);
  for (int32_t c = 0x4E01; c < 0x4E01 + 80; ++c) ASSERT_NE(fonts->GetGlyph(FontDesc(0, 200, 0), c), nullptr);
  EXPECT_EQ(fonts->PageCount(FontDesc(0, 200, 0)), 81u);
  EXPECT_EQ(fonts->GetGlyph(FontDesc(0, 200, 0), 0x4E00), first);
}

}  // namespace
