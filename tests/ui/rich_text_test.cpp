// Rich labels and rich text: segments drawn one after another in their own
// colours, the joined text after a refresh, paragraphs stacked by their
// lines, and link clicks.
#include <gtest/gtest.h>

#include "fakes/recording_renderer.h"
#include "scroll_fixture.h"
#include "ui/rich_text.h"

namespace {

using namespace MYUI;
namespace E = MYUI::UIEvent;

class RichTexts : public lbtest::ScrollFixture {};

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

TEST_F(RichTexts, SegmentsFlowOnFromWhereTheLastEnded) {
  // -1 is white, -65536 red.
  auto* label = Load<RichLabel>(
      "<RichLabel Name='R'><Position>100,100</Position><Size>300,40</Size><TextFont>0,20,false</TextFont>"
      "<TextAlign>3</TextAlign><TextKey>ignored</TextKey><DataTexts>"
      "<DataText><TextKey>ab</TextKey><TextDetail>0,1,-1,-16777216,-16777216</TextDetail></DataText>"
      "<DataText><TextKey>cd</TextKey><TextDetail>0,1,-65536,-16777216,-16777216</TextDetail></DataText>"
      "</DataTexts></RichLabel>");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->Segments.size(), 2u);
  EXPECT_EQ(label->Text, L"abcd");
  lbtest::RecordingRenderer rec;
  label->ResetDrawCaches();
  manager->Render();
  const auto glyphs = rec.Of("glyph");
  ASSERT_EQ(glyphs.size(), 4u);
  const uint32_t colours[] = {kWhite, kWhite, kRed, kRed};
  const wchar_t text[] = L"abcd";
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(glyphs[i].character, text[i]);
    EXPECT_EQ(glyphs[i].colour, colours[i]) << i;
    EXPECT_EQ(glyphs[i].rect.top, glyphs[0].rect.top) << "one line";
    if (i > 0) {
      EXPECT_GT(glyphs[i].rect.left, glyphs[i - 1].rect.left);
    }
  }
  // The red segment starts where the white one ended: one advance after
  // "b", as "b" stands one advance after "a".
  EXPECT_EQ(glyphs[2].rect.left - glyphs[1].rect.left, glyphs[1].rect.left - glyphs[0].rect.left);
  EXPECT_EQ(glyphs[0].rect.left, 100);

  label->Refresh();
  EXPECT_EQ(label->Text, L"abcd") << "the refresh applies the TextKey, then the segments again";
  auto* copy = ControlAs<RichLabel>(label->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Segments.size(), 2u) << "a copy replaces its segments with the source's";
  copy->Release();
}

TEST_F(RichTexts, ParagraphsStackByTheirLinesAndLinksReportClicks) {
  auto* text = Load<RichText>(
      "<RichText Name='T'><Position>100,100</Position><Size>300,100</Size><LineHeight>20</LineHeight></RichText>");
  ASSERT_NE(text, nullptr);
  const int lines[] = {1, 3, 2};
  std::vector<RTMass*> paragraphs;
  RTLink* link = nullptr;
  RTText* plain = nullptr;
  for (int n : lines) {
    auto* p = new RTMass();
    for (int i = 0; i < n; ++i) {
      Control* line = (n == 3 && i == 1) ? static_cast<Control*>(link = new RTLink())
                                         : static_cast<Control*>(plain = new RTText());
      p->AddLine(line);
    }
    text->AddParagraph(p);
    paragraphs.push_back(p);
  }
  Settle();
  EXPECT_EQ(paragraphs[0]->Position.y, 0);
  EXPECT_EQ(paragraphs[1]->Position.y, 20);
  EXPECT_EQ(paragraphs[2]->Position.y, 80);
  EXPECT_EQ(paragraphs[1]->CurrentSize, (Size{300, 60}));
  EXPECT_EQ(text->PreferredSize.height, 120) << "content";
  EXPECT_EQ(text->MaxScrollY, 20);
  EXPECT_EQ(link->Position.y, 20) << "the second line of the second paragraph";

  // The link lies at 20 + 20 = 40..60 of the view; the last line (plain)
  // at 100..120 is past the view, so take a line of the first paragraph.
  Down(200, 150);
  Up(200, 150);
  EXPECT_EQ(window->SendersOf(E::kRichTextLink), (std::vector<Control*>{text}));
  Control* firstLine = paragraphs[0]->Lines[0];
  Down(200, 110);
  Up(200, 110);
  EXPECT_EQ(window->SendersOf(E::kClick).back(), firstLine);
  EXPECT_EQ(window->SendersOf(E::kRichTextLink).size(), 1u) << "a plain line is no link";
  (void)plain;

  text->RemoveParagraph(firstLine);  // not a paragraph: nothing
  EXPECT_EQ(text->Paragraphs.size(), 3u);
  text->Refresh();
  EXPECT_TRUE(text->Paragraphs.empty());
  EXPECT_TRUE(text->Children.empty());
}

}  // namespace
