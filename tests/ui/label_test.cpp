// Labels and pictures on a recording renderer: auto-fit, alpha, styles by
// draw state, and the entry and state pictures.
#include <gtest/gtest.h>

#include "fakes/fake_font_creator.h"
#include "engine/sprite_instances.h"
#include "fakes/recording_renderer.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_fit.h"

namespace {

using namespace MYUI;

class Labels : public ::testing::Test {
 protected:
  void SetUp() override { FontImpl::GetInstance()->SetCreator(std::make_unique<lbtest::FakeFontCreator>()); }
  void TearDown() override { FontImpl::GetInstance()->SetCreator(nullptr); }
  lbtest::RecordingRenderer rec;
};

TEST_F(Labels, AutoFitSizesToTheTextPlusPadding) {
  // A single line 40 wide in a 12-pixel font (five 8-pixel characters
  // without letter spacing) with padding 2, 3, 4, 5 gets 46 x 21:
  // 40 + 2 + 4 wide, 13 + 3 + 5 high.
  Label l;
  l.AutoSize = true;
  l.Padding = {2, 3, 4, 5};
  l.TextFont = FontDesc{0, 12, 0};
  l.BackTextDetail.spacing = 0;
  l.PreferredSize = l.CurrentSize = {200, 100};
  const std::wstring text = L"abcde";
  EXPECT_NE(l.SetText(text), 0);
  EXPECT_EQ(l.PreferredSize, (Size{46, 21}));
  EXPECT_EQ(l.CurrentSize, (Size{46, 21}));
  l.NeedsRedraw = false;
  EXPECT_EQ(l.SetText(text), 0) << "the same text changes nothing";
  EXPECT_FALSE(l.NeedsRedraw);

  Label fixed;
  fixed.PreferredSize = fixed.CurrentSize = {200, 100};
  fixed.NeedsRedraw = false;
  fixed.SetText(L"a much longer text than fits");
  EXPECT_TRUE(fixed.NeedsRedraw);
  EXPECT_EQ(fixed.CurrentSize, (Size{200, 100})) << "without AutoSize the size stays";
}

TEST_F(Labels, TextTakesTheTotalAlphaAndTheStyleOfItsState) {
  Control parent;
  parent.Alpha = 0.5f;
  auto* l = new Label();
  parent.AddChild(l, 1);
  l->Alpha = 0.5f;
  l->PreferredSize = l->CurrentSize = {200, 40};
  l->BackTextDetail.textColor = 0xFF112233;
  l->GrayTextDetail.textColor = 0xFF445566;
  l->SetText(L"x");
  struct Case {
    bool enabled;
    uint32_t colour;
  } cases[] = {{true, 0x3F112233}, {false, 0x3F445566}};
  for (const auto& c : cases) {
    l->Enable = c.enabled;
    rec.calls.clear();
    l->DrawContent();
    auto glyphs = rec.Of("glyph");
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].colour, c.colour) << "0.25 x 255 truncated";
  }
  // A pressed button's state draws no text through the label's drawing.
  struct Pressed : Label {
    int32_t GetDrawState() override { return 2; }
  } pressed;
  pressed.SetText(L"x");
  rec.calls.clear();
  pressed.DrawContent();
  EXPECT_TRUE(rec.Of("glyph").empty());
}

TEST_F(Labels, RefreshBringsBackTheKeyText) {
  Label l;
  l.TextKey = "Start";
  l.OnLoaded();
  EXPECT_EQ(l.Text, L"Start");
  l.SetText(L"Changed");
  l.Refresh();
  EXPECT_EQ(l.Text, L"Start");
  Label plain;
  plain.SetText(L"kept");
  plain.Refresh();
  EXPECT_EQ(plain.Text, L"kept");
}

TEST_F(Labels, ConditionAndStatePicturesDrawTheChosenImage) {
  SpriteKFrameIns a(nullptr), b(nullptr), back(nullptr);
  PictureCondition pc;
  pc.PreferredSize = pc.CurrentSize = {10, 10};
  pc.DataPictures = {{0xFF0000FF, ImageRef::ImageRefFromFrame(&a)}, {0xFF00FF00, ImageRef::ImageRefFromFrame(&b)}};
  struct Case {
    uint16_t index;
    size_t images;  // the background is always drawn first
  } cases[] = {{PictureCondition::kNone, 1}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    pc.Index = c.index;
    rec.calls.clear();
    pc.DrawBackground();
    auto images = rec.Of("image");
    ASSERT_EQ(images.size(), c.images) << c.index;
    if (c.images == 2) {
      EXPECT_EQ(images[1].colour, 0xFF00FF00u);
    }
  }
  pc.Refresh();
  EXPECT_EQ(pc.Index, PictureCondition::kNone);

  MultiPicture mp;
  mp.PreferredSize = mp.CurrentSize = {10, 10};
  mp.StateImage[3] = ImageRef::ImageRefFromFrame(&a);
  mp.BackImageA = ImageRef::ImageRefFromFrame(&back);
  mp.Enable = false;
  mp.Alpha = 0.5f;
  mp.SetState(3);
  rec.calls.clear();
  mp.DrawBackground();
  ASSERT_EQ(rec.Of("image").size(), 1u);
  EXPECT_EQ(rec.Of("image")[0].colour, 0xFFFFFFFFu) << "state images ignore alpha and the disabled look";
}

}  // namespace

namespace {

// A text longer than its box: a translated row in a label made for a short
// one. It shows cut with "..." on one line, or down to the last line that
// fits when it wraps; a text that fits, a box without width and an
// auto-sized label keep it whole.
TEST(FitTextToBox, LongTextsAreCutWithDotsInsideTheBox) {
  using namespace MYUI;
  FontImpl::GetInstance()->SetCreator(std::make_unique<lbtest::FakeFontCreator>());
  FontImpl* fonts = FontImpl::GetInstance();
  const FontDesc font{0, 12, 0};
  FontStyle style;
  style.spacing = 0;  // every character 8 wide ('i' 4, 'W' 12)
  const std::wstring forty(40, L'a');

  EXPECT_EQ(FitTextToBox(L"abc", font, style, Rect{0, 0, 132, 34}, true), L"abc");
  const std::wstring cut = FitTextToBox(forty, font, style, Rect{0, 0, 132, 34}, true);
  EXPECT_EQ(cut, std::wstring(13, L'a') + L"...") << "13 * 8 + 3 * 8 = 128 of 132";
  EXPECT_LE(fonts->GetTextWidth(cut, font, style), 132);
  EXPECT_EQ(FitTextToBox(forty, font, style, Rect{0, 0, 0, 34}, true), forty);
  EXPECT_EQ(FitTextToBox(forty, font, style, Rect{0, 0, 2, 2}, true), forty) << "a text holder, not a box";
  EXPECT_EQ(FitTextToBox(L"aaaaaaaaaa aaaaaaaaaa", font, style, Rect{0, 0, 112, 30}, true), L"aaaaaaaaaa...")
      << "the space before the cut goes";

  // Wrapped: two 13-pixel lines fit in 30 pixels; the second ends in dots.
  const std::wstring words = L"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
  const std::wstring wrapped = FitTextToBox(words, font, style, Rect{0, 0, 80, 30}, false);
  EXPECT_EQ(wrapped.substr(wrapped.size() - 3), L"...");
  EXPECT_LE(fonts->GetTextHeight(wrapped, font, style, Rect{0, 0, 80, 30}, false), 30);
  EXPECT_GT(wrapped.size(), 10u) << "both lines are used";
  EXPECT_EQ(FitTextToBox(L"aaaa aaaa", font, style, Rect{0, 0, 80, 30}, false), L"aaaa aaaa");
  // A box lower than one line still shows one.
  EXPECT_EQ(FitTextToBox(words, font, style, Rect{0, 0, 80, 6}, false).substr(0, 4), L"aaaa");

  // Drawn: the label's glyphs stay inside its box; auto-size keeps all.
  lbtest::RecordingRenderer rec;
  Label l;
  l.TextFont = font;
  l.BackTextDetail.spacing = 0;
  l.PreferredSize = l.CurrentSize = {132, 34};
  l.SetText(forty);
  l.DrawContent();
  int32_t right = 0;
  for (const auto& g : rec.Of("glyph")) right = std::max(right, g.rect.right);
  EXPECT_EQ(rec.Of("glyph").size(), 16u) << "13 letters and the dots";
  EXPECT_LE(right, 132);
  FontImpl::GetInstance()->SetCreator(nullptr);
}

}  // namespace
