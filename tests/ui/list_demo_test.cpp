// The bundle's list demo drawn headless: the template list filled from its
// item template, the string lists and the scroll panel with its bars, at
// rest and scrolled (build/screens/list_demo.png, list_demo_scrolled.png).
#include <gtest/gtest.h>

#include <string>

#include "bundle_screen.h"
#include "ui/list_box.h"

namespace {

using namespace MYUI;
using lbtest::Near;

class ListDemo : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    window_ = LoadWindow("Tap/ListDemo.uilayout");
  }
  template <class T>
  T* Find(const char* name) {
    return ControlAs<T>(window_->FindControlByName(name));
  }

  lbtest::EventLogWindow* window_ = nullptr;
};

// The list backing #11161d, the highlight #3fc1ff at 0x50 over it, the
// thumb #6fa8dc, the track #161b22.
constexpr uint32_t kListBack = 0x11161d, kHighlight = 0x1f4c64, kThumb = 0x6fa8dc, kTrack = 0x161b22;

TEST_F(ListDemo, DrawsItsListsAtRestAndScrolled) {
  auto* rows = Find<ListBoxAdv>("TemplateList");
  auto* strings = Find<ListBox>("StringList");
  auto* grid = Find<ListBox>("GridList");
  auto* panel = Find<ScrollPanel>("Panel");
  ASSERT_TRUE(rows && strings && grid && panel);
  ASSERT_NE(rows->ItemPrototype, nullptr) << "Template/DemoItem.uitmp";
  const char* names[] = {"Aurora", "Breeze", "Cascade", "Drift", "Echo", "Flare", "Glow", "Halo", "Iris", "Jade"};
  for (int i = 0; i < 10; ++i) {
    ListBoxAdvItem* item = rows->AddItem();
    ASSERT_NE(item, nullptr);
    ControlAs<Label>(item->FindControlByName("Name"))->SetTextA(names[i]);
    item->FindControlByName("Icon")->BackImageA = ImageRef("NewCommon_2", uint16_t(i % 6));
  }
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(rows->MaxScrollY, 700);
  EXPECT_EQ(strings->Items.size(), 8u);
  ASSERT_NE(strings->VScrollBar, nullptr);
  EXPECT_EQ(strings->VScrollBar->Maximum, 240 - 150);
  EXPECT_EQ(grid->GetColumnCount(), 3);
  ASSERT_TRUE(panel->VScrollBar && panel->HScrollBar);
  EXPECT_GT(panel->VScrollBar->Maximum, 0);
  EXPECT_GT(panel->HScrollBar->Maximum, 0);
  SaveScreen("list_demo");

  // The rows' names, white on the list; the string list's thumb at the top
  // of its track (the bar at screen x 624..640, the track from y 106).
  EXPECT_GT(BrightPixels(134, 120, 340, 170), 40) << "the first row's name";
  EXPECT_TRUE(Near(PixelAt(632, 110), kThumb));
  EXPECT_TRUE(Near(PixelAt(632, 200), kTrack));

  // The finger drags the list to 250 and lets go without a glide (the last
  // move is one pixel); a tap selects the row then at 150..250 of the
  // list; the bars are moved by their values.
  Touch(200, 380, 0);
  for (int y : {330, 280, 230, 180, 131, 130}) Touch(200, y, 4);
  Touch(200, 130, 2);
  ASSERT_EQ(rows->ScrollY, 250);
  Touch(200, 290, 0);
  Touch(200, 290, 2);
  ASSERT_TRUE(rows->IsItemSelected(rows->Items[4]));
  strings->VScrollBar->SetValue(90);
  panel->VScrollBar->SetValue(panel->VScrollBar->Maximum);
  panel->HScrollBar->SetValue(panel->HScrollBar->Maximum);
  Frame();
  SaveScreen("list_demo_scrolled");
  std::string shown;
  for (Control* item : rows->Items) shown += item->Visible ? '1' : '0';
  EXPECT_EQ(shown, "0011111000");
  // Row 3 at 50..150 of the list, its name centred at screen y 190; row 4
  // behind the highlight.
  EXPECT_GT(BrightPixels(134, 175, 340, 205), 40) << "row 3's name";
  EXPECT_EQ(BrightPixels(134, 140, 340, 165), 0) << "between two rows";
  EXPECT_TRUE(Near(PixelAt(320, 300), kHighlight));
  EXPECT_TRUE(Near(PixelAt(320, 200), kListBack));
  EXPECT_TRUE(Near(PixelAt(632, 200), kThumb)) << "the thumb at the bottom of its track";
  EXPECT_TRUE(Near(PixelAt(632, 112), kTrack));
}

}  // namespace
