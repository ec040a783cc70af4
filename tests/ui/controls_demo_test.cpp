// The bundle's controls demo drawn headless: each chooser open, the rich
// text filled, tabs switched, the tree expanded and the progress bars run,
// each state saved as build/screens/<name>.png and checked at chosen
// pixels.
#include <gtest/gtest.h>

#include "bundle_screen.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/progress_bar.h"
#include "ui/rich_text.h"
#include "ui/tab.h"
#include "ui/tree_view.h"

namespace {

using namespace MYUI;
using lbtest::Near;

class ControlsDemo : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    window_ = LoadWindow("Tap/ControlsDemo.uilayout");
    for (int i = 0; i < 3; ++i) Frame();
  }
  template <class T>
  T* Find(const char* name) {
    return ControlAs<T>(window_->FindControlByName(name));
  }
  void Tap(int x, int y) {
    Touch(x, y, 0);
    Touch(x, y, 2);
    Frame();
  }
  // Pixels of a rectangle near the colour.
  int CountNear(int left, int top, int right, int bottom, uint32_t rgb, int tolerance = 24) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Near(PixelAt(x, y), rgb, tolerance)) ++n;
    return n;
  }

  lbtest::EventLogWindow* window_ = nullptr;
};

// The list backing, the progress fill, a white and a red text.
constexpr uint32_t kListBack = 0x11161d, kFill = 0x39b54a, kRed = 0xff0000;

TEST_F(ControlsDemo, CombosOpenBelowAndAboveAndTheMenuOpensItsSubMenu) {
  auto* colour = Find<ComboBox>("ColourCombo");
  auto* speed = Find<ComboBox>("SpeedCombo");
  auto* menu = Find<PopupMenu>("Menu");
  auto* sub = Find<PopupMenu>("OptionsMenu");
  ASSERT_TRUE(colour && speed && menu && sub);
  ASSERT_TRUE(colour->DropList && colour->DropToggle && speed->DropList);
  EXPECT_EQ(colour->DropList->CurrentSize.height, 120) << "4 of 6 entries, with a bar";
  ASSERT_NE(colour->DropList->VScrollBar, nullptr);

  Tap(280, 100);  // the colour combo's toggle: room below
  ASSERT_TRUE(colour->DropList->Visible);
  EXPECT_EQ(colour->DropList->GetScreenPosition(), (Point{40, 120}));
  SaveScreen("combo_below");
  EXPECT_TRUE(Near(PixelAt(200, 200), kListBack, 8)) << "the list lies over the rich text";
  Tap(150, 165);  // "Cobalt"
  EXPECT_EQ(colour->Text, L"Cobalt");
  EXPECT_FALSE(colour->DropList->Visible);

  Tap(280, 570);  // the speed combo near the bottom: its list opens above
  ASSERT_TRUE(speed->DropList->Visible);
  EXPECT_EQ(speed->DropList->GetScreenPosition(), (Point{40, 430}));
  SaveScreen("combo_above");
  Tap(600, 600);  // elsewhere: closed by the focus
  EXPECT_FALSE(speed->DropList->Visible);

  // The screen opens its menu where the menu button was touched: at its
  // lower edge, so the menu hangs under the button's caption.
  Tap(700, 452);
  menu->SetVisible(true);
  Frame();
  ASSERT_EQ(menu->GetScreenPosition(), (Point{700, 452}));
  Tap(750, 502);  // "Options"
  ASSERT_TRUE(sub->Visible);
  EXPECT_EQ(sub->GetScreenPosition(), (Point{700 - 160, 488})) << "no room on the right";
  SaveScreen("popup_menu");
  EXPECT_GT(BrightPixels(580, 492, 700, 552), 20) << "the sub-menu's texts";
  Tap(600, 542);  // "Speed"
  EXPECT_FALSE(menu->Visible);
  EXPECT_FALSE(sub->Visible);
}

TEST_F(ControlsDemo, RichTextTabsTreeAndProgress) {
  // The rich label: "Rich " in white, "text " in red, one after the other.
  auto* rich = Find<RichLabel>("Rich");
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Text, L"Rich text segments");
  // A rich text of three paragraphs, the middle one with a link.
  auto* story = Find<RichText>("Story");
  ASSERT_NE(story, nullptr);
  const char* lines[][3] = {{"A tap on a note", "scores it;", nullptr},
                            {"a missed note", "breaks the combo.", nullptr},
                            {"Read the rules", nullptr, nullptr}};
  for (int p = 0; p < 3; ++p) {
    auto* paragraph = new RTMass();
    for (int l = 0; l < 3 && lines[p][l]; ++l) {
      Label* line = p == 2 ? static_cast<Label*>(new RTLink()) : static_cast<Label*>(new RTText());
      line->TextFont = FontDesc(0, 18, 0);
      line->TextAlign = 3;
      if (p == 2) line->BackTextDetail.textColor = 0xFF3FC1FF;
      line->SetTextA(lines[p][l]);
      paragraph->AddLine(line);
    }
    story->AddParagraph(paragraph);
  }
  for (int i = 0; i < 2; ++i) Frame();
  ASSERT_EQ(story->Paragraphs.size(), 3u);
  EXPECT_EQ(story->Paragraphs[2]->Position.y, 6 + 4 * 26) << "two paragraphs of two lines above it";
  SaveScreen("rich_text");
  EXPECT_GT(CountNear(40, 140, 300, 170, 0xffffff, 40), 20) << "white segment";
  EXPECT_GT(CountNear(40, 140, 300, 170, kRed, 40), 20) << "red segment";
  // Every white pixel of the label lies left of every red one.
  int lastWhite = 0, firstRed = 960;
  for (int y = 140; y < 170; ++y)
    for (int x = 40; x < 300; ++x) {
      if (Near(PixelAt(x, y), 0xffffff, 40)) lastWhite = std::max(lastWhite, x);
      if (Near(PixelAt(x, y), kRed, 40)) firstRed = std::min(firstRed, x);
    }
  EXPECT_LT(lastWhite, firstRed);
  Tap(100, 180 + 4 * 26 + 10);  // the link
  EXPECT_EQ(window_->SendersOf(UIEvent::kRichTextLink), (std::vector<Control*>{story}));

  // Tabs: the second toggle shows its page.
  Tap(480, 98);
  EXPECT_TRUE(Find<Control>("PageRanks")->Visible);
  EXPECT_FALSE(Find<Control>("PageSongs")->Visible);
  SaveScreen("tabs");

  // The tree: both groups expanded, a song selected.
  auto* tree = Find<TreeView>("Tree");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->RootNodes.size(), 3u);
  const Point t = tree->GetScreenPosition();
  Tap(t.x + 4 + 22 - 8, t.y + 4 + 16);       // the sign of "Songs"
  Tap(t.x + 4 + 22 - 8, t.y + 4 + 3 * 32 + 16);  // the sign of "Modes", now the fourth row
  EXPECT_TRUE(tree->RootNodes[0]->Expanded && tree->RootNodes[1]->Expanded);
  Tap(t.x + 150, t.y + 4 + 2 * 32 + 16);  // "Night lanes"
  EXPECT_EQ(tree->SelectedNode, tree->RootNodes[0]->ChildNodes[1]);
  SaveScreen("tree_view");

  // Progress: the first bar rises to 0.7; the second (mode 1) is set to a
  // quarter of a 200-wide bar and shows its rightmost 50 pixels.
  auto* energy = Find<ProgressBar>("Energy");
  auto* drain = Find<ProgressBar>("Drain");
  ASSERT_TRUE(energy && drain);
  drain->CurrentSize.width = drain->PreferredSize.width = 200;
  drain->Speed = 0;
  drain->Progress = 0.25f;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(energy->Current, 0.7f);
  SaveScreen("progress_bar");
  const Point d = drain->GetScreenPosition();
  EXPECT_EQ(CountNear(d.x + 4, d.y + 10, d.x + 146, d.y + 11, kFill, 12), 0) << "the left 150 stay empty";
  EXPECT_GT(CountNear(d.x + 154, d.y + 10, d.x + 196, d.y + 11, kFill, 12), 35) << "the right 50 show";
  const Point e = energy->GetScreenPosition();
  EXPECT_TRUE(Near(PixelAt(e.x + 100, e.y + 10), kFill, 12));
  EXPECT_FALSE(Near(PixelAt(e.x + 220, e.y + 10), kFill, 12)) << "0.7 of 280 ends at 196";
}

}  // namespace
