// Combo boxes and popup menus through real touches: where the drop list
// opens, its height, choosing, and closing by moving the focus; where a
// menu and its sub-menu open, choosing an entry, and menus without their
// entry template.
#include <gtest/gtest.h>

#include "scroll_fixture.h"
#include "support/scoped_state.h"
#include "ui/button.h"
#include "ui/combo_box.h"

namespace {

using namespace MYUI;
namespace E = MYUI::UIEvent;

// A window that keeps the combo and menu events with what they name.
class ChooserWindow : public lbtest::EventLogWindow {
 public:
  void OnComboSelectionChanged(UIEventArgs* a) override { chosen.push_back(reinterpret_cast<Control*>(a->Param1)); }
  void OnMenuItemClick(UIEventArgs* a) override { ids.push_back(int32_t(a->Param1)); }
  std::vector<Control*> chosen;
  std::vector<int32_t> ids;
};

std::string Entries(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<Item>entry " + std::to_string(i) + "</Item>";
  return s;
}

// A combo box 200 x 40 at `top`, its drop list of `entries` rows
// `rowHeight` high, the toggle at its right end.
std::string ComboXml(int top, int entries, int rowHeight, const std::string& listExtra = "") {
  return "<ComboBox Name='Combo'><Position>300," + std::to_string(top) +
         "</Position><Size>200,40</Size><Children>"
         "<ComboBoxDropList Name='ComboBox_DropList'><Size>200,100</Size><AcceptClip>false</AcceptClip>"
         "<ItemSize>184," + std::to_string(rowHeight) + "</ItemSize>" + listExtra + "<Items>" + Entries(entries) +
         "</Items></ComboBoxDropList>"
         "<Toggle Name='ComboBox_DropToggle'><Position>160,0</Position><Size>40,40</Size></Toggle>"
         "</Children></ComboBox>";
}

class Choosers : public lbtest::ScrollFixture {
 protected:
  // A tap, then a frame: a list or menu hidden by the tap's focus move
  // asks its parent for a layout, and a control that needs one is not hit.
  void Tap(int x, int y) {
    Down(x, y);
    Up(x, y);
    Frame();
  }
};

TEST_F(Choosers, TheDropListOpensBelowOrAboveAndKeepsToMaxDropItemRows) {
  struct Case {
    int top, entries, rowHeight, listTop, height;
  } cases[] = {{600, 8, 25, 400, 200}, {100, 8, 25, 140, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    auto* combo = Load<ComboBox>(ComboXml(c.top, c.entries, c.rowHeight));
    ASSERT_TRUE(combo && combo->DropList && combo->DropToggle);
    EXPECT_FALSE(combo->DropList->Visible) << "a drop list starts hidden";
    ASSERT_EQ(combo->DropList->CurrentSize.height, c.height);
    Tap(480, c.top + 20);
    EXPECT_TRUE(combo->DropList->Visible);
    EXPECT_EQ(combo->DropList->GetScreenPosition().y, c.listTop);
    EXPECT_EQ(manager->focus, combo->DropList) << "the list takes the focus";
    window->RemoveChild(combo, 1);
  }
  struct Rows {
    int entries;
    int32_t height;
    bool bar;
  } rows[] = {{12, 240, true}, {3, 90, false}};
  for (const Rows& r : rows) {
    SCOPED_TRACE(r.entries);
    auto* combo = Load<ComboBox>(ComboXml(100, r.entries, 30, "<VScrollBarTemplate>VBar</VScrollBarTemplate>"));
    ComboBoxDropList* list = combo->DropList;
    EXPECT_EQ(list->CurrentSize.height, r.height);
    EXPECT_EQ(list->VScrollBar != nullptr, r.bar);
    if (r.bar) {
      EXPECT_EQ(list->VScrollBar->Maximum, 12 * 30 - 240) << "and scrolls through the rest";
    }
    window->RemoveChild(combo, 1);
  }
}

TEST_F(Choosers, ChoosingTakesTheTextAndTheFocusCloses) {
  auto* w = ReplaceWindow(new ChooserWindow());
  auto* combo = Load<ComboBox>(ComboXml(100, 8, 25));
  auto* other = Load<Button>("<Button Name='Other'><Position>700,500</Position><Size>100,40</Size></Button>");
  ASSERT_TRUE(combo && combo->DropList && other);
  const std::vector<int32_t> toggles = {E::kToggleChanged};

  Tap(480, 120);
  ASSERT_TRUE(combo->DropList->Visible);
  Tap(350, 140 + 2 * 25 + 10);  // the third entry
  Control* third = combo->DropList->Items[2];
  EXPECT_EQ(w->chosen, (std::vector<Control*>{third}));
  EXPECT_EQ(combo->Text, L"entry 2");
  EXPECT_FALSE(combo->DropList->Visible);
  EXPECT_FALSE(combo->DropToggle->IsChecked());
  EXPECT_EQ(w->IdsOf(combo->DropToggle, toggles).size(), 1u) << "only the opening push raised it";

  // A touch on another control closes the list.
  Tap(480, 120);
  ASSERT_TRUE(combo->DropList->Visible);
  Tap(750, 520);
  EXPECT_FALSE(combo->DropList->Visible);
  EXPECT_FALSE(combo->DropToggle->IsChecked());

  // The toggle is inside the combo box: it closes the list itself, and the
  // focus does not close it first (which would make the push reopen it).
  Tap(480, 120);
  ASSERT_TRUE(combo->DropList->Visible);
  Tap(480, 120);
  EXPECT_FALSE(combo->DropList->Visible);
  EXPECT_FALSE(combo->DropToggle->IsChecked());
  EXPECT_EQ(w->chosen.size(), 1u);
}

constexpr const char* kMenuXml =
    "<Panel Name='Host'><Position>100,50</Position><Size>860,590</Size><Children>"
    "<PopupMenu Name='Menu'><Size>150,10</Size><AutoSize>true</AutoSize><MenuItemTemplate>MenuRow</MenuItemTemplate>"
    "<AcceptClip>false</AcceptClip><Children>"
    "<PopupMenuItem Name='Open'><ID>7</ID><Size>150,30</Size><TextKey>Open</TextKey></PopupMenuItem>"
    "<PopupMenuItem Name='More'><ID>8</ID><Size>150,30</Size><TextKey>More</TextKey><Children>"
    "<PopupMenu Name='Sub'><Size>120,10</Size><AutoSize>true</AutoSize><MenuItemTemplate>MenuRow</MenuItemTemplate>"
    "<AcceptClip>false</AcceptClip><Children>"
    "<PopupMenuItem Name='Deep'><ID>9</ID><Size>120,30</Size><TextKey>Deep</TextKey></PopupMenuItem>"
    "</Children></PopupMenu></Children></PopupMenuItem>"
    "</Children></PopupMenu></Children></Panel>";

class Menus : public Choosers {
 protected:
  void SetUp() override {
    Choosers::SetUp();
    bundle.Write("ui/Template/PopupMenuItem.uitmp",
                 "<Template><PopupMenuItem Name='MenuRow'><Size>150,30</Size></PopupMenuItem></Template>");
    ClearMenuItemTemplates();
    w = ReplaceWindow(new ChooserWindow());
    host = Load<Panel>(kMenuXml);
    menu = ControlAs<PopupMenu>(host->FindControlByName("Menu"));
    sub = ControlAs<PopupMenu>(host->FindControlByName("Sub"));
    ASSERT_TRUE(menu && sub);
  }
  void TearDown() override {
    ClearMenuItemTemplates();
    Choosers::TearDown();
  }
  // Opens the menu where the finger last touched the host.
  void OpenAt(int x, int y) {
    Tap(x, y);
    menu->SetVisible(true);
    Frame();
  }

  ChooserWindow* w = nullptr;
  Panel* host = nullptr;
  PopupMenu* menu = nullptr;
  PopupMenu* sub = nullptr;
};

TEST_F(Menus, AMenuOpensAtTheTouchAndItsEntryReportsItsID) {
  EXPECT_FALSE(menu->Visible) << "a menu starts hidden";
  ASSERT_NE(menu->ItemTemplateControl, nullptr);
  OpenAt(300, 200);
  EXPECT_EQ(menu->Position, (Point{200, 150}));
  EXPECT_EQ(manager->focus, menu);
  EXPECT_EQ(menu->CurrentSize.height, 60) << "two rows of the template's 30";
  EXPECT_EQ(host->FindControlByName("More")->Position.y, 30);

  Tap(350, 215);  // "Open"
  EXPECT_EQ(w->ids, (std::vector<int32_t>{7}));
  EXPECT_FALSE(menu->Visible);

  // The sub-menu opens beside its entry; its entry closes every menu.
  OpenAt(300, 200);
  Tap(350, 245);  // "More"
  ASSERT_TRUE(sub->Visible);
  EXPECT_EQ(menu->GetOpenSubMenu(), sub);
  EXPECT_EQ(sub->GetScreenPosition(), (Point{450, 230}));
  EXPECT_EQ(w->ids, (std::vector<int32_t>{7})) << "an entry with a sub-menu reports nothing";
  Tap(500, 245);  // "Deep"
  EXPECT_EQ(w->ids, (std::vector<int32_t>{7, 9}));
  EXPECT_FALSE(sub->Visible);
  EXPECT_FALSE(menu->Visible);
  EXPECT_EQ(menu->GetOpenSubMenu(), nullptr);

  // A touch elsewhere closes an open menu.
  OpenAt(300, 200);
  Tap(700, 500);
  EXPECT_FALSE(menu->Visible);
}

TEST_F(Menus, ASubMenuNearTheRightEdgeOpensOnTheLeft) {
  OpenAt(850, 200);  // the menu spans 850..1000: "More" reaches past 960
  Tap(870, 245);
  ASSERT_TRUE(sub->Visible);
  EXPECT_EQ(sub->GetScreenPosition(), (Point{850 - 120, 230}));
}

TEST_F(Menus, WithoutItsTemplateEachRowTakesItsEntrysHeight) {
  lbtest::ScopedLogMute mute;
  const unsigned before = lb::LogLineCount();
  auto* bare = Load<PopupMenu>(
      "<PopupMenu Name='Bare'><Size>100,10</Size><MenuItemTemplate>Nowhere</MenuItemTemplate><Children>"
      "<PopupMenuItem Name='A'><Size>100,20</Size></PopupMenuItem>"
      "<PopupMenuItem Name='B'><Size>100,40</Size></PopupMenuItem>"
      "<PopupMenuItem Name='C'><Size>100,25</Size></PopupMenuItem></Children></PopupMenu>");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->ItemTemplateControl, nullptr);
  EXPECT_EQ(bare->FindControlByName("B")->Position.y, 20);
  EXPECT_EQ(bare->FindControlByName("C")->Position.y, 60);
  EXPECT_EQ(bare->PreferredSize.height, 85);
  EXPECT_EQ(lb::LogLineCount(), before + 2) << "the missing name in the file, then one line for the menu";
}

}  // namespace
