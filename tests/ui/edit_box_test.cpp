// Edit boxes: what they draw (hint, text, stars, by draw state), what a
// layout and a clone give them, and how touches hand the keyboard on.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "fakes/fake_font_creator.h"
#include "fakes/recording_renderer.h"
#include "support/scoped_state.h"
#include "ui/edit_box.h"
#include "ui/factory.h"
#include "ui/ime_controller.h"
#include "ui/keyboard_focus.h"
#include "ui_fixture.h"

namespace {

using MYUI::EditBox;
namespace E = MYUI::UIEvent;

// Checks edit boxes without real fonts or a screen: drawing is read back from recorded glyphs,
// input from the events a window logs. The drawing tests call DrawContent directly and tell the
// text kinds apart by these three different colours and by font size, 12 for the hint and 20 for
// the text. The layout test loads a box from XML and clones it. The input tests send touches and
// characters through the toolkit and follow the keyboard focus.
constexpr uint32_t kHint = 0xFF808080, kBack = 0xFF112233, kGray = 0xFF445566;

class EditBoxDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font singleton outlives the test, so TearDown takes the fake creator out again.
    MYUI::FontImpl::GetInstance()->SetCreator(std::make_unique<lbtest::FakeFontCreator>());
    box.PreferredSize = box.CurrentSize = {300, 40};
    box.TextFont = MYUI::FontDesc{0, 20, 0};
    box.BackTextDetail.textColor = kBack;
    box.GrayTextDetail.textColor = kGray;
    box.HintFont = MYUI::FontDesc{0, 12, 0};
    box.HintTextDetail.textColor = kHint;
    box.SetHintText(L"name");
  }
  void TearDown() override { MYUI::FontImpl::GetInstance()->SetCreator(nullptr); }

  // What one draw produced: all characters in order, but the colour and height of the last glyph
  // only. With no glyphs it stays empty and zero.
  struct Drawn {
    std::wstring chars;
    uint32_t colour = 0;
    int32_t height = 0;
  };
  Drawn Draw(EditBox& b) {
    rec.calls.clear();
    b.DrawContent();
    Drawn d;
    for (const auto& g : rec.Of("glyph")) {
      d.chars.push_back(wchar_t(g.character));
      d.colour = g.colour;
      d.height = g.rect.Height();
    }
    return d;
  }

  lbtest::RecordingRenderer rec;
  EditBox box;
};

TEST_F(EditBoxDrawing, HintTextStarsAndStates) {
  Drawn hint = Draw(box);
  EXPECT_EQ(hint.chars, L"name");
  EXPECT_EQ(hint.colour, kHint);
  EXPECT_EQ(hint.height, 12) << "the hint's own font";

  box.SetText(L"a");
  Drawn text = Draw(box);
  EXPECT_EQ(text.chars, L"a") << "one letter replaces the hint";
  EXPECT_EQ(text.colour, kBack);
  EXPECT_EQ(text.height, 20);

  box.Password = true;
  // The steps build on each other: Password stays set from here on, so the disabled box below
  // draws gray stars, not letters.
  box.SetText(L"abc");
  EXPECT_EQ(Draw(box).chars, L"***");
  EXPECT_EQ(box.Text, L"abc") << "only the drawing is masked";

  box.Enable = false;
  Drawn gray = Draw(box);
  EXPECT_EQ(gray.chars, L"***");
  EXPECT_EQ(gray.colour, kGray) << "disabled: the gray detail";

  // Forces the draw state directly, so no touch has to be played. The fixture prepares only its
  // own box, hence the size set again below.
  struct Pressed : EditBox {
    int32_t GetDrawState() override { return 2; }
  } pressed;
  pressed.PreferredSize = pressed.CurrentSize = {300, 40};
  pressed.SetText(L"abc");
  EXPECT_TRUE(Draw(pressed).chars.empty()) << "other states draw no text";
}

TEST_F(EditBoxDrawing, HintTakesTheBoxsAlpha) {
  MYUI::Control parent;
  auto* b = new EditBox();
  parent.AddChild(b, 1);
  parent.Alpha = 0.5f;
  b->PreferredSize = b->CurrentSize = {300, 40};
  b->HintTextDetail.textColor = kHint;
  b->SetHintText(L"x");
  // The alpha is set on the parent and reaches the hint through the box: 255 * 0.5 = 127.5, cut to
  // 127 or 0x7F. The colour channels stay as they were.
  EXPECT_EQ(Draw(*b).colour, 0x7F808080u);
}

TEST(EditBoxLayout, ReadsItsPropertiesAndACloneKeepsOnlyLengthAndPassword) {
  MYUI::RegisterToolkitControlTypes();
  TiXmlDocument doc;
  doc.Parse(
      "<EditBox Name=\"pwd\"><MaxLength>8</MaxLength><Password>true</Password>"
      "<HintFont>0,16,false</HintFont><HintTextKey>Password</HintTextKey>"
      "<HintTextDetail>0,1,-6642511,-16777216,-16777216</HintTextDetail></EditBox>");
  // Stops here on a parse error, since RootElement could then be null.
  ASSERT_FALSE(doc.Error());
  EditBox box;
  box.Load(doc.RootElement());
  EXPECT_EQ(box.MaxLength, 8);
  EXPECT_TRUE(box.Password);
  EXPECT_EQ(box.HintFont.size, 16);
  EXPECT_EQ(box.HintText, L"Password") << "the key becomes the hint once loaded";
  // The layout holds colours as signed decimals: -6642511 is 0xFF9AA4B1 when read as 32 unsigned
  // bits.
  EXPECT_EQ(box.HintTextDetail.textColor, 0xFF9AA4B1u);

  MYUI::Control* copy = box.Clone();
  auto* clone = MYUI::ControlAs<EditBox>(copy);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->MaxLength, 8);
  EXPECT_TRUE(clone->Password);
  EXPECT_TRUE(clone->HintText.empty());
  // The loaded box had 16 here, so 12 shows that the clone did not take it over. The colour check
  // below works the same way.
  EXPECT_EQ(clone->HintFont.size, 12) << "hint settings keep their defaults";
  EXPECT_EQ(clone->HintTextDetail.textColor, 0xFFFFFFFFu);
  copy->Release();
}

// Closes the keyboard while the boxes it may still refer to exist, before the base fixture tears
// down.
class EditBoxInput : public lbtest::UiFixture {
 protected:
  void TearDown() override {
    CloseImeKeyboard();
    UiFixture::TearDown();
  }
  lbtest::ScopedLogMute mute;  // the panel's layout is not in this test's bundle
};

TEST_F(EditBoxInput, TouchingASecondBoxMovesTheKeyboard) {
  auto* w = AddWindow();
  EditBox* first = Add<EditBox>(w, "first", {0, 0}, {200, 40});
  EditBox* second = Add<EditBox>(w, "second", {0, 100}, {200, 40});
  Frame();
  Tap(first);
  EXPECT_EQ(KeyboardFocus::GetInstance()->GetFocus(), first);
  w->log.clear();
  // Only the press, 5 pixels inside the second box: the focus must move now, before the finger
  // lifts. The log was cleared first, so the first box's own kInputBegin is not in it.
  Down(5, 105);
  std::vector<std::pair<int32_t, MYUI::Control*>> handover;
  // Keeps the two focus events in the order raised, with their senders, so that the first box must
  // end before the second begins.
  for (const auto& [id, sender] : w->log)
    if (id == E::kInputBegin || id == E::kInputEnd) handover.push_back({id, sender});
  EXPECT_EQ(handover, (std::vector<std::pair<int32_t, MYUI::Control*>>{{E::kInputEnd, first},
                                                                         {E::kInputBegin, second}}));
  EXPECT_EQ(KeyboardFocus::GetInstance()->GetFocus(), second);
  Up(5, 105);
  EXPECT_EQ(w->SendersOf(E::kButtonClick), (std::vector<MYUI::Control*>{second})) << "a click like a button's";
}

TEST_F(EditBoxInput, CharactersFromTheToolkitAreAppendedAbove31) {
  auto* w = AddWindow();
  EditBox* box = Add<EditBox>(w, "box", {0, 0}, {200, 40});
  Frame();
  Tap(box);
  // 10 and 31 are dropped while the space, 32, is the lowest code that gets in, which leaves "hi "
  // from five characters. The kChar event does not depend on this, so all five are logged.
  for (int32_t c : {int32_t('h'), 10, int32_t('i'), 31, int32_t(' ')}) MYUI::TouchProc::GetInstance()->Char(0, c);
  EXPECT_EQ(box->Text, L"hi ");
  EXPECT_EQ(w->IdsOf(box, {E::kChar}).size(), 5u) << "every character is raised";
  MYUI::TouchProc::GetInstance()->KeyDown(0, 'x');
  EXPECT_TRUE(w->IdsOf(box, {E::kKeyDown}).empty()) << "keys do nothing in an edit box";
}

}  // namespace
