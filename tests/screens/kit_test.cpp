// The screen kit: binding by name and class, the create steps, the
// stage's show and release, and the helpers of many screens.
#include <gtest/gtest.h>

#include "screens/dialog/dialog.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

using namespace MYUI;

// Runs the helpers that screens share against real controls, most of them built by hand in the
// test. The first test goes through a shipped layout with two buttons altered and follows one
// window through entering, leaving and entering again. The others give a helper a small tree of
// controls, then read back visibility, position, state or text. Starting values are chosen to
// differ from the results, so a helper that wrongly does nothing, or wrongly acts, shows up.
class ScreenKitTest : public lbtest::ScreenTest {};

// An updated layout may lack a control or give a name another class: the
// member stays null and the screen still opens. The window, visible when
// constructed, comes back hidden; a second entry reuses it.
TEST_F(ScreenKitTest, BindsByNameAndClassAndCreatesOnce) {
  std::string layout = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/MessageBox.uilayout");
  ASSERT_FALSE(layout.empty());
  const std::string close = "<Button Name=\"btnClose\">";
  const std::string ok = "<Button Name=\"btnOK\">";
  ASSERT_NE(layout.find(close), std::string::npos);
  layout.replace(layout.find(close), close.size(), "<Button Name=\"btnGone\">");
  // Searched only after the first replacement, because btnGone is one character shorter than
  // btnClose and would shift an offset taken earlier.
  const size_t at = layout.find(ok);
  ASSERT_NE(at, std::string::npos);
  layout.replace(at, ok.size(), "<Label Name=\"btnOK\">");
  // The search starts at btnOK's own tag, so the next closing tag is the one changed and the XML
  // stays well formed; 9 is the length of "</Button>".
  layout.replace(layout.find("</Button>", at), 9, "</Label>");
  // The altered copy goes under the upgrade folder and the bundle's file is left as it is. The
  // unbound names below show that Create read this copy.
  data_.Write("Documents/Upgrade/ui/Tap/MessageBox.uilayout", layout);

  const size_t windowsBefore = manager_->Children.size();
  MYUI::Window* window = nullptr;
  ScreenKit::EnterScreen(window, &MessageBox::Create);
  ASSERT_NE(window, nullptr);
  auto* box = static_cast<MessageBoxUIImpl*>(window);
  // The two names fail for different reasons: no control is called btnClose any more, while btnOK
  // exists but is a Label.
  EXPECT_EQ(MYUI::UnboundNames<MessageBox>(*box, MessageBox::Bindings()),
            (std::vector<std::string>{"btnClose", "btnOK"}));
  EXPECT_NE(box->FindControlByName("btnOK"), nullptr) << "the label is there, only not bound";
  EXPECT_TRUE(box->Visible) << "entered";

  MYUI::Window* first = window;
  ScreenKit::LeaveScreen(window);
  EXPECT_FALSE(window->Visible);
  ScreenKit::EnterScreen(window, &MessageBox::Create);
  EXPECT_EQ(window, first);
  // Two entries added one window in total. The count is taken before the direct Create below,
  // which adds another.
  EXPECT_EQ(manager_->Children.size(), windowsBefore + 1);

  // The create steps alone return the window hidden, though its class
  // makes it visible.
  MYUI::Window* fresh = MessageBox::Create();
  EXPECT_FALSE(fresh->Visible);
  EXPECT_EQ(fresh->Parent, manager_);
  // Nothing is checked after this frame; it has to run through with windows whose two buttons are
  // unbound.
  Frames(1);
}

// A badge label on a parent 200 wide, at x 50 and 30 wide, whose back
// image is 24 wide with insets 10 left and right: W = 24 + 12 d.
TEST_F(ScreenKitTest, CountBadgeWidensPerDigitAndPlacesByAlignment) {
  const struct {
    // A maximum of 0 sets no limit. In the expected widths d is the number of digits after the
    // first, so 1000 gives 24 + 12 * 3 = 60, which a maximum of 50 cuts to 50. With align 0 the
    // right edge lies at 214 plus the offset: 10 is 36 wide and starts at 178, and 9 with offset
    // -20 starts at 214 - 24 - 20 = 170. Align 2 keeps the label's width of 30 but still moves
    // left as digits are added, from 191 for 9 to 155 for 1000.
    int32_t count, align, minWidth, maxWidth, offset;
    bool visible;
    int32_t x, width;
    const wchar_t* text;
  } cases[] = {
      {0, 1, 0, 0, 0, false, 50, 30, L"5"},      {-3, 0, 0, 0, 0, false, 50, 30, L"5"},
      {9, 1, 0, 0, 0, true, 0, 24, L"9"},        {10, 1, 0, 0, 0, true, 0, 36, L"10"},
      {1000, 1, 0, 0, 0, true, 0, 60, L"1000"},  {9, 0, 0, 0, -20, true, 170, 24, L"9"},
      {10, 0, 0, 0, 0, true, 178, 36, L"10"},    {9, 2, 0, 0, 0, true, 191, 30, L"9"},
      {1000, 2, 0, 0, 0, true, 155, 30, L"1000"}, {9, 7, 0, 0, 5, true, 5, 30, L"9"},
      {9, 1, 40, 0, 0, true, 0, 40, L"9"},       {1000, 1, 0, 50, 0, true, 0, 50, L"1000"},
  };
  const int32_t insets[4] = {10, 0, 10, 0};
  for (const auto& c : cases) {
    Panel parent;
    parent.CurrentSize = {200, 40};
    auto* label = new Label();
    label->BackImageA = ImageRef("NewCommon_2", 7, {}, {}, insets, 0);
    ASSERT_FALSE(label->BackImageA.IsEmpty());
    label->Position = {50, 0};
    label->CurrentSize = {30, 24};
    label->MinimumSize = {c.minWidth, 0};
    label->MaximumSize = {c.maxWidth, 0};
    // Together with x 50 and width 30, this text marks an untouched label: counts of 0 and -3 must
    // hide it and change nothing else.
    label->SetText(L"5");
    parent.AddChild(label, 1);
    SetCountBadge(label, c.count, c.align, c.offset);
    EXPECT_EQ(label->Visible, c.visible) << c.count << " align " << c.align;
    EXPECT_EQ(label->Position.x, c.x) << c.count << " align " << c.align;
    EXPECT_EQ(label->CurrentSize.width, c.width) << c.count << " align " << c.align;
    EXPECT_EQ(label->Text, c.text) << c.count << " align " << c.align;
  }
  SetCountBadge(nullptr, 3, 0, 0);  // nothing to do
}

TEST_F(ScreenKitTest, RankMedalShowsDigitsAboveThreeAndTheMedalBelow) {
  auto makeRow = [](bool withMedal) {
    auto* row = new Panel();
    for (const char* name : {"mpicRank1", "mpicRank2", "mpicRank3", "mpicTop3"}) {
      // Leaves out the medal picture to build the incomplete row used at the end of the test.
      if (!withMedal && std::string(name) == "mpicTop3") continue;
      auto* p = new MultiPicture();
      p->name = name;
      row->AddChild(p, 1);
    }
    return row;
  };
  auto state = [](Control* row, const char* name) {
    auto* p = ControlAs<MultiPicture>(row->FindControlByName(name));
    // The int32_t cast reads the state as signed, so the -1 expected for rank 0 stays apart from
    // the -100 that marks a hidden picture. The row must contain the named control.
    return p->Visible ? int64_t(int32_t(p->State)) : int64_t(-100);  // -100: hidden
  };
  const struct {
    // Digits are padded with zeros and stop at 999: 57 shows 0, 5, 7 and 1234 shows 9, 9, 9. A
    // rank below 4 hides the digits and sets the medal to rank - 1, so 2 gives state 1 and 0 gives
    // -1.
    int32_t rank;
    int64_t d1, d2, d3, medal;
  } cases[] = {
      {4, 0, 0, 4, -100}, {999, 9, 9, 9, -100}, {1000, 9, 9, 9, -100}, {1234, 9, 9, 9, -100}, {57, 0, 5, 7, -100}, {2, -100, -100, -100, 1}, {0, -100, -100, -100, -1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Panel> row(makeRow(true));
    SetRankMedal(row.get(), c.rank);
    EXPECT_EQ(state(row.get(), "mpicRank1"), c.d1) << c.rank;
    EXPECT_EQ(state(row.get(), "mpicRank2"), c.d2) << c.rank;
    EXPECT_EQ(state(row.get(), "mpicRank3"), c.d3) << c.rank;
    EXPECT_EQ(state(row.get(), "mpicTop3"), c.medal) << c.rank;
  }
  std::unique_ptr<Panel> partial(makeRow(false));
  SetRankMedal(partial.get(), 7);
  // If the digits had been set in spite of the absent medal, this would read 7.
  EXPECT_EQ(state(partial.get(), "mpicRank3"), 0) << "a row without the medal is left alone";
  SetRankMedal(nullptr, 7);
}

TEST_F(ScreenKitTest, CloseOpenPopupsHidesOnlyVisiblePopups) {
  auto* screenWindow = new FixedWindow();
  manager_->AddChild(screenWindow, 1);
  auto* open = new PopupWindow();
  // The two popups to be closed sit in different groups, so closing must not stop at one group.
  open->LimitGroup = 1;
  manager_->AddChild(open, 1);
  auto* other = new PopupWindow();
  other->LimitGroup = 2;
  manager_->AddChild(other, 1);
  auto* closed = new PopupWindow();
  manager_->AddChild(closed, 1);
  closed->SetVisible(false);
  auto* alert = new PopupWindow();
  // The alert is a visible popup too, but it is marked to keep in front and must survive. The
  // screen's window survives because it is not a popup.
  alert->KeepFront = true;
  alert->LimitGroup = 3;
  manager_->AddChild(alert, 0);
  CloseOpenPopups();
  EXPECT_TRUE(screenWindow->Visible);
  EXPECT_FALSE(open->Visible);
  EXPECT_FALSE(other->Visible);
  EXPECT_FALSE(closed->Visible);
  EXPECT_TRUE(alert->Visible) << "an alert waits for its answer";
}

}  // namespace
