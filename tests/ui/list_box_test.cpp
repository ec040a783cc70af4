// List boxes through real touches: the window of shown items, the item
// grid and column counts, selection, string lists, clones, item sizes that
// cannot divide, and item templates that are missing or wrong.
#include <gtest/gtest.h>

#include <cstdio>

#include "scroll_fixture.h"
#include "support/scoped_state.h"

namespace {

using namespace MYUI;
namespace E = MYUI::UIEvent;

// A window that keeps the list events with the item they name.
class ListEventWindow : public lbtest::EventLogWindow {
 public:
  // Param1 carries the item's address as a number. The pointers are only compared by the tests,
  // and the order of the vector is the order of the events.
  void OnListSelectionChanged(UIEventArgs* a) override { selected.push_back(reinterpret_cast<Control*>(a->Param1)); }
  void OnListItemClick(UIEventArgs* a) override { clicked.push_back(reinterpret_cast<Control*>(a->Param1)); }
  std::vector<Control*> selected, clicked;
};

// Lists are loaded into the fixture's window and filled through AddItem. RowList settles them
// before returning, so scroll range and visibility are up to date when a test looks at them.
class Lists : public lbtest::ScrollFixture {
 protected:
  // A template list at (100, 100), 280 x 300, of `count` 100-high rows.
  ListBoxAdv* RowList(int count, const std::string& extra = "") {
    // Load may give null; the loop then adds nothing and the null is returned for the caller to
    // check.
    auto* list = Load<ListBoxAdv>("<ListBoxAdv Name='L'><Position>100,100</Position><Size>280,300</Size>"
                                  "<ItemTemplate>Row</ItemTemplate>" + extra + "</ListBoxAdv>");
    for (int i = 0; list && i < count; ++i) list->AddItem();
    Settle();
    return list;
  }
  // One character for each item in index order, so a whole window of shown items can be compared
  // as one string.
  static std::string Shown(const ListBoxBase* list) {
    std::string s;
    for (const Control* item : list->Items) s += item->Visible ? '1' : '0';
    return s;
  }
};

TEST_F(Lists, ATemplateListShowsOnlyTheItemsInItsWindow) {
  ListBoxAdv* list = RowList(10);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ItemSize, (Size{280, 100}));
  // 10 rows of 100 less the 300 of the list's own height.
  EXPECT_EQ(list->MaxScrollY, 700);
  // Three rows fill the 300 pixels, yet five are shown, which leaves room for rows that are only
  // partly in view. At offset 250 the view covers 250 to 550 and the shown items are 250 / 100 = 2
  // up to 6.
  EXPECT_EQ(Shown(list), "1111100000");
  // Dragged up by 250: items 2 to 6.
  Down(200, 380);
  // Five moves of 50 each, from 380 to 130, make the offset of 250.
  for (int y = 330; y >= 130; y -= 50) Move(200, y);
  ASSERT_EQ(list->ScrollY, 250);
  EXPECT_EQ(Shown(list), "0011111000");
  // Every item stays on the grid, shown or not.
  for (size_t i = 0; i < list->Items.size(); ++i) EXPECT_EQ(list->Items[i]->Position.y, int32_t(i) * 100 - 250) << i;
  int32_t first = 0, last = 0;
  list->GetVisibleRange(first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
  Up(200, 130);
  // The offset may still change after the release, so it is read only after these frames.
  for (int i = 0; i < 12; ++i) Frame();
  // Hidden items are not hit: a touch goes to the item in view.
  const int32_t offset = list->ScrollY;
  Down(200, 110);
  // The touch may land on a control inside the row, so the loop below climbs until it reaches the
  // direct child of the list, which is the item.
  Control* touched = manager->GetPressedControl();
  ASSERT_NE(touched, nullptr);
  while (touched && touched->Parent != list) touched = touched->Parent;
  ASSERT_NE(touched, nullptr);
  EXPECT_TRUE(touched->Visible);
  // The touch is 10 pixels below the top of the list. With an offset of 250 that is 260 in the
  // content, which is item 2.
  EXPECT_EQ(touched, list->Items[size_t(offset / 100)]);
  Up(200, 110);
}

TEST_F(Lists, MultiColumnListsFillRowsAndNeverCountBelowOneColumn) {
  auto* list = Load<ListBox>("<ListBox Name='M'><Position>100,100</Position><Size>330,100</Size>"
                             "<ItemSize>100,50</ItemSize><MultiCol>true</MultiCol><Items>"
                             "<i>a</i><i>b</i><i>c</i><i>d</i><i>e</i><i>f</i><i>g</i></Items></ListBox>");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items.size(), 7u);
  EXPECT_EQ(list->GetColumnCount(), 3);
  EXPECT_EQ(list->PreferredSize.height, 150) << "7 items in rows of 3: 3 rows";
  EXPECT_EQ(list->MaxScrollY, 50);
  // Items fill a row from left to right before the next one starts, so the seventh stands alone in
  // the third row.
  const Point expected[] = {{0, 0}, {100, 0}, {200, 0}, {0, 50}, {100, 50}, {200, 50}, {0, 100}};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(list->Items[i]->Position, expected[i]) << i;

  // The count is (width - indent + extent) / 100, rounded down and never less than 1: 330 + 70
  // gives 4, 330 - 30 gives 3, and both 50 and 330 - 400 would fall below one column.
  struct Case {
    int32_t width, indent, extent, columns;
  } cases[] = {{150, 0, 0, 1}, {50, 0, 0, 1}, {330, 400, 0, 1}, {330, 0, 70, 4}, {330, 30, 0, 3}};
  for (const Case& c : cases) {
    // The fields are changed without a new layout, because GetColumnCount works from their current
    // values.
    list->CurrentSize.width = c.width;
    list->Indent = c.indent;
    list->HScrollBarExtent = c.extent;
    EXPECT_EQ(list->GetColumnCount(), c.columns) << c.width << " " << c.indent << " " << c.extent;
  }
}

TEST_F(Lists, TouchesSelectOneItemAndReportIt) {
  // The window must be replaced before the list is loaded, since the list reports its events to
  // the window it is in.
  auto* w = ReplaceWindow(new ListEventWindow());
  ListBoxAdv* list = RowList(3, "<MultiSelect>true</MultiSelect>");
  ASSERT_NE(list, nullptr);
  Control* item0 = list->Items[0];
  Control* item1 = list->Items[1];
  Control* item2 = list->Items[2];
  // The list starts at y 100 and three rows fit exactly, so with no scrolling 150 is item 0 and
  // 250 is item 1. The highlight is checked between press and release because the release ends it.
  auto tap = [&](int y) {
    Down(250, y);
    EXPECT_TRUE(list->IsItemHighlighted(list->Items[size_t((y - 100) / 100)])) << "pressed: highlighted";
    Up(250, y);
  };
  tap(150);
  EXPECT_EQ(w->selected, (std::vector<Control*>{item0}));
  EXPECT_FALSE(list->IsItemHighlighted(item0));
  // Even with MultiSelect a touch selects one item alone.
  tap(250);
  EXPECT_EQ(w->selected, (std::vector<Control*>{item0, item1}));
  EXPECT_FALSE(list->IsItemSelected(item0));
  EXPECT_TRUE(list->IsItemSelected(item1));
  // The selected item again: nothing.
  tap(250);
  EXPECT_EQ(w->selected.size(), 2u);
  EXPECT_TRUE(list->IsItemSelected(item1));
  // A drag over an item and a release: nothing selected.
  Down(250, 350);
  // Five pixels are enough to turn the touch into a drag although it never leaves item 2.
  Move(250, 345);
  Up(250, 345);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(w->selected.size(), 2u);
  EXPECT_FALSE(list->IsItemSelected(item2));
  // A focus point: only on a selected item.
  manager->FocusPoint(0, 250, 350);
  EXPECT_TRUE(w->clicked.empty());
  tap(250);
  manager->FocusPoint(0, 250, 250);
  EXPECT_EQ(w->clicked, (std::vector<Control*>{item1}));
  // Selecting with extend deselects, and adds with MultiSelect.
  list->SetSelected(true, item0, true);
  EXPECT_TRUE(list->IsItemSelected(item0) && list->IsItemSelected(item1));
  list->SetSelected(false, item0, false);
  EXPECT_TRUE(list->IsItemSelected(item0)) << "a deselection needs extend";
  list->SetSelected(false, item0, true);
  EXPECT_FALSE(list->IsItemSelected(item0));
}

TEST_F(Lists, RefreshEmptiesAndStringListsReadTheirItems) {
  // The item font is set on the list and must reach each item; alignment 3 and TextSL appear
  // nowhere in the layout and come from the list's own way of making items.
  auto* list = Load<ListBox>("<ListBox Name='S'><Position>100,100</Position><Size>200,100</Size>"
                             "<ItemSize>200,30</ItemSize><TextFont>0,18,false</TextFont><Items>"
                             "<Item>one</Item><Item>two</Item><Item>three</Item></Items></ListBox>");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items.size(), 3u);
  const wchar_t* texts[] = {L"one", L"two", L"three"};
  for (size_t i = 0; i < 3; ++i) {
    auto* item = ControlAs<ListBoxItem>(list->Items[i]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text, texts[i]);
    EXPECT_EQ(item->CurrentSize, (Size{200, 30}));
    EXPECT_TRUE(item->TextSL);
    EXPECT_EQ(item->TextAlign, 3);
    EXPECT_EQ(item->TextFont, (FontDesc{0, 18, 0}));
    EXPECT_EQ(item->Position.y, int32_t(i) * 30);
  }
  ListBoxItem* added = list->AddItem(L"four", 42);
  EXPECT_EQ(added->UserValue, 42);
  EXPECT_EQ(list->Items.back(), added);
  list->Refresh();
  EXPECT_TRUE(list->Items.empty());
  // The items must leave the child list too, or they would still be drawn and hit.
  EXPECT_TRUE(list->Children.empty());

  ListBoxAdv* rows = RowList(4);
  rows->Refresh();
  EXPECT_TRUE(rows->Items.empty());
}

TEST_F(Lists, AClonedListFindsTheSameTemplateWithoutReadingItAgain) {
  ListBoxAdv* list = RowList(2);
  ASSERT_NE(list->ItemPrototype, nullptr);
  // The file is not read again while its template is known.
  std::remove((bundle.path() + "/ui/Template/Row.uitmp").c_str());
  auto* copy = ControlAs<ListBoxAdv>(list->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ItemPrototype, list->ItemPrototype);
  EXPECT_EQ(copy->Items.size(), 2u) << "its items are cloned with it";
  window->AddChild(copy, 1);
  // The clone can make further items from the shared prototype, not only carry the two it was
  // cloned with.
  ASSERT_NE(copy->AddItem(), nullptr);
  ListBoxAdv* another = RowList(1);
  EXPECT_EQ(another->ItemPrototype, list->ItemPrototype);
}

TEST_F(Lists, ItemSizesThatCannotDivideShowEveryItemInOneColumn) {
  struct Case {
    const char* what;
    // A zero height is as bad as a zero width for the grid, since rows are found by dividing by
    // the height.
    const char* size;
  } cases[] = {{"no size", "0,0"}, {"negative", "-20,-10"}, {"flat first item", "280,0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every turn uses the template name Odd, so the known one must be dropped or the new file
    // would not be read.
    ClearItemTemplates();
    bundle.Write("ui/Template/Odd.uitmp", std::string("<Template><ListBoxAdvItem Name='Odd'><Size>") + c.size +
                                              "</Size></ListBoxAdvItem></Template>");
    lbtest::ScopedLogMute mute;
    const unsigned before = lb::LogLineCount();
    auto* list = Load<ListBoxAdv>("<ListBoxAdv Name='L'><Size>280,300</Size><ItemTemplate>Odd</ItemTemplate>"
                                  "<MultiCol>true</MultiCol></ListBoxAdv>");
    for (int i = 0; i < 10; ++i) list->AddItem();
    Settle();
    // Scrolling and asking for a range work from the item size again; they must neither divide by
    // it nor log a second time.
    list->SetScrollY(-100);
    list->ShowItemRange(500, 0, 2, 0);
    EXPECT_EQ(lb::LogLineCount(), before + 1) << "one line per list";
    EXPECT_EQ(list->GetColumnCount(), 1);
    EXPECT_EQ(Shown(list), "1111111111");
    // With no usable size there is no window to compute, so even a position of 900 counts as in
    // view.
    EXPECT_TRUE(list->IsInVisibleRange(900, 0, 1));
    window->RemoveChild(list, 1);
  }
}

TEST_F(Lists, TheElasticZoneCountsAsTheStart) {
  // Ten rows, so the list is long enough that items outside the window exist.
  ListBoxAdv* list = RowList(10);
  list->SetScrollY(-100);
  ASSERT_EQ(list->ScrollY, -100);
  EXPECT_EQ(Shown(list), "1111100000");
  // Offset -100 is treated as 0: row 3 at 300 is still in range and row 4 at 400 is not. Computing
  // with the negative offset would shift the whole window up by one row.
  EXPECT_TRUE(list->IsInVisibleRange(0, 100, 3));
  EXPECT_TRUE(list->IsInVisibleRange(300, 100, 3));
  EXPECT_FALSE(list->IsInVisibleRange(400, 100, 3));
}

TEST_F(Lists, MissingOrWrongItemTemplatesGiveNoItemsAndTheListStillDrags) {
  const std::string file = bundle.path() + "/ui/Template/Bad.uitmp";
  struct Case {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {
      {"no template named", nullptr},
      {"missing file", nullptr},
      {"unparsable", "<Template><ListBoxAdvItem Name='Bad'>"},
      {"unknown type", "<Template><Row Name='Bad'/></Template>"},
      {"wrong class", "<Template><Panel Name='Bad'><Size>100,100</Size></Panel></Template>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name Bad is used again in each turn, so a result remembered from the turn before must go
    // first.
    ClearItemTemplates();
    // Rows without text make sure that no file is left over from another turn.
    if (c.text) bundle.Write("ui/Template/Bad.uitmp", c.text);
    else std::remove(file.c_str());
    const bool named = std::string(c.what) != "no template named";
    lbtest::ScopedLogMute mute;
    const unsigned before = lb::LogLineCount();
    auto* list = Load<ListBoxAdv>(std::string("<ListBoxAdv Name='L'><Position>100,100</Position>"
                                              "<Size>280,300</Size>") +
                                  (named ? "<ItemTemplate>Bad</ItemTemplate>" : "") + "</ListBoxAdv>");
    EXPECT_EQ(list->ItemPrototype, nullptr);
    EXPECT_EQ(list->AddItem(), nullptr);
    // With a template name at least two lines are needed, one for the file and one for AddItem;
    // without a name only AddItem has something to report.
    EXPECT_GT(lb::LogLineCount(), before + (named ? 1 : 0)) << "the file, then AddItem";
    Down(200, 200);
    Move(200, 250);
    // An empty list still follows the finger in its elastic zone: 50 pixels down count as 50 * 2 /
    // 5 = 20, negative because it lies before the start.
    EXPECT_EQ(list->ScrollY, -20) << "before the (empty) start at two fifths";
    Up(200, 250);
    window->RemoveChild(list, 1);
  }
}

}  // namespace
