// [SECTION] index: item templates | list base: attributes, items, grid,
// highlights, selection | string list | template list: items, visible
// window
#include "ui/list_box.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "ui/attributes.h"
#include "ui/layout.h"
#include "ui/layout_values.h"
#include "ui/text_util.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(ListBoxBase, "ListBoxBase", Scrollable);
ZRGL_DEFINE_CLASS(ListBoxItem, "ListBoxItem", Label);
ZRGL_DEFINE_CLASS(ListBox, "ListBox", ListBoxBase);
ZRGL_DEFINE_CLASS(ListBoxAdvItem, "ListBoxAdvItem", Panel);
ZRGL_DEFINE_CLASS(ListBoxAdv, "ListBoxAdv", ListBoxBase);

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Item templates

std::vector<Control*>& ItemTemplates() {
  // Kept for the life of the process, like the scroll bar templates.
  static auto* list = new std::vector<Control*>();
  return *list;
}

}  // namespace

// Scans the shared list first and loads a file only on a miss. A miss is not remembered, so a name
// its file lacks has that file read again at each call.
Control* FindItemTemplate(const std::string& name) {
  if (name.empty()) return nullptr;
  std::vector<Control*>& list = ItemTemplates();
  for (Control* c : list)
    if (c->name == name) return c;
  Control* found = nullptr;
  for (Control* c : LoadTemplate(name)) {
    // A file read again (it lacked `name` before) must not fill the list
    // with second copies of its other controls.
    const bool known = std::any_of(list.begin(), list.end(), [c](Control* k) { return k->name == c->name; });
    if (c->name == name) found = c;
    // The control just chosen as `found` is exempt from the release, because its pointer is about
    // to be returned.
    if (known && c != found) {
      c->Release();
      continue;
    }
    list.push_back(c);
  }
  if (!found) LB_LOG("ListBoxAdv::FindItemTemplate...no %s in Template/%s.uitmp\n", name.c_str(), name.c_str());
  return found;
}

void ClearItemTemplates() {
  std::vector<Control*> list;
  // The ItemPrototype of a ListBoxAdv is a raw pointer to one of these controls, so call this only
  // when no existing list will add items from its prototype again.
  list.swap(ItemTemplates());
  for (Control* c : list) c->Release();
}

// ---------------------------------------------------------------------------
// [SECTION] List base: attributes and items

LB_CONTROL_ATTRIBUTES(ListBoxBase, Scrollable,
    Attr<&ListBoxBase::MultiSelect>("MultiSelect"),
    Attr<&ListBoxBase::MultiCol>("MultiCol"),
    Attr<&ListBoxBase::HScrollBarExtent>("HScrollBarExtent"),
    Attr<&ListBoxBase::Indent>("Indent"),
    Attr<&ListBoxBase::ItemSize>("ItemSize"),
    Attr<&ListBoxBase::HLImageA>("HLImageA"),
    Attr<&ListBoxBase::HLImageShow>("HLImageShow"),
    Attr<&ListBoxBase::ItemDownSE>("ItemDownSE"))

void ListBoxBase::Refresh() {
  Label::Refresh();
  // A copy is walked because NotifyChildRemoved erases from Items, which would invalidate the
  // loop's iterators.
  std::vector<Control*> items = Items;
  for (Control* item : items) RemoveChild(item, 1);
  Invalidate();
}

void ListBoxBase::NotifyChildAdded(UIEventArgs* a) {
  Control* child = a ? reinterpret_cast<Control*>(a->Param1) : nullptr;
  // StateOf decides what counts as an item, so scroll bars and decorations stay out of Items. The
  // search keeps a child from being entered twice, which would give it two grid cells.
  if (child && StateOf(child) && std::find(Items.begin(), Items.end(), child) == Items.end()) {
    // A nonzero Param2 puts the child at the end, zero at the front.
    if (a->Param2 != 0) Items.push_back(child);
    else Items.insert(Items.begin(), child);
  }
  Scrollable::NotifyChildAdded(a);
}

void ListBoxBase::NotifyChildRemoved(UIEventArgs* a) {
  Control* child = a ? reinterpret_cast<Control*>(a->Param1) : nullptr;
  // No kind check is needed: a child that was never an item matches nothing here.
  if (child) Items.erase(std::remove(Items.begin(), Items.end(), child), Items.end());
  Scrollable::NotifyChildRemoved(a);
}

Control* ListBoxBase::ItemOf(Control* c) const {
  while (c && c->Parent != this) c = c->Parent;
  // The climb ends at a direct child of this list or at null. A label inside an item panel leads
  // to the panel, while a part of a scroll bar leads to a child that is not in Items and so gives
  // null.
  if (!c || std::find(Items.begin(), Items.end(), c) == Items.end()) return nullptr;
  return c;
}

void ListBoxBase::SetItemSelected(Control* item, bool selected) {
  // Sets the flag alone, without redraw or event; SetSelected adds both.
  if (ListItemState* s = StateOf(item)) s->Selected = selected;
}
bool ListBoxBase::IsItemSelected(Control* item) {
  const ListItemState* s = StateOf(item);
  return s && s->Selected;
}
void ListBoxBase::SetItemHighlighted(Control* item, bool highlighted) {
  if (ListItemState* s = StateOf(item)) s->Highlighted = highlighted;
}
bool ListBoxBase::IsItemHighlighted(Control* item) {
  const ListItemState* s = StateOf(item);
  return s && s->Highlighted;
}

// ---------------------------------------------------------------------------
// [SECTION] List base: grid

int32_t ListBoxBase::UsableItemExtent(int32_t extent) {
  // Callers divide by the item size, so they must test for the 0 that stands for any size below 1.
  // The flag keeps the message from being logged again on each layout or scroll.
  if (extent >= 1) return extent;
  if (!loggedBadItemSize_) {
    LB_LOG("ListBox::ItemSize...%s has an item size of %d: one column, every item shown\n", name.c_str(), extent);
    loggedBadItemSize_ = true;
  }
  return 0;
}

int32_t ListBoxBase::GetColumnCount() {
  // This is the size across the list, not along it: a vertical list fills rows by item width, a
  // horizontal one fills columns by item height.
  const int32_t size = UsableItemExtent(Vertical ? ItemSize.width : ItemSize.height);
  if (size == 0) return 1;
  const Rect r = GetInnerRect();
  // Only whole cells count. A vertical list with an inner width of 320, an indent of 10, no
  // HScrollBarExtent and items 100 wide gets 310 / 100 = 3 columns.
  const int32_t n = Vertical ? (r.right + HScrollBarExtent - r.left - Indent) / size : (r.bottom - r.top - Indent) / size;
  return n < 2 ? 1 : n;
}

void ListBoxBase::Layout() {
  const int32_t per = MultiCol ? GetColumnCount() : 1;
  // A partly filled line takes full space: 7 items at 3 per line need 3 lines. The divisor is at
  // least 1, and an empty list has 0 lines.
  const int32_t lines = int32_t(std::ceil(float(Items.size()) / float(per)));
  const Size content = Vertical ? Size{per * ItemSize.width, lines * ItemSize.height}
                                : Size{lines * ItemSize.width, per * ItemSize.height};
  ApplyContentSize({Indent + content.width + Padding.left + Padding.right + VBarWidth(),
                    content.height + Padding.top + Padding.bottom + HBarHeight()});
}

void ListBoxBase::ArrangeChildren() {
  PlaceScrollBars();
  const Rect p = GetPreferredInnerRect();
  const Rect r = GetInnerRect();
  // The scroll offset is taken off the grid's origin, so scrolling moves every item and not the
  // list itself.
  const int32_t x0 = Indent + p.left - OffsetX(), y0 = p.top - OffsetY();
  int32_t x = x0, y = y0;
  UIEventArgs self = SenderRecord(this);
  for (size_t i = 0; i < Items.size(); ++i) {
    Control* item = Items[i];
    // Only items whose place really changes are written and notified, so arranging an unchanged
    // grid raises no move notices.
    if (item->Position.x != x || item->Position.y != y) {
      item->Position = {x, y};
      item->NotifyMoved(&self);
    }
    if (Vertical) {
      // x + 2 * width is the right edge of the next cell, so the row goes on only if that cell
      // fits whole. With an inner right edge of 320, items 100 wide and x starting at 10, the
      // tests are 210, 310 and 410: three items, then a new row. This has to agree with
      // GetColumnCount, by which Layout sizes the content.
      if (MultiCol && r.right + HScrollBarExtent >= x + 2 * ItemSize.width) {
        x += ItemSize.width;
      } else {
        x = x0;
        y += ItemSize.height;
      }
    } else if (MultiCol && r.bottom >= y + 2 * ItemSize.height) {
      // The same test turned round: a horizontal list fills a column downwards before it moves
      // right.
      y += ItemSize.height;
    } else {
      x += ItemSize.width;
      y = y0;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] List base: highlights and selection

void ListBoxBase::DrawContent() {
  IRenderer* r = GetActiveRenderer();
  // Leaving before PushClip keeps the clip pushes and pops paired.
  if (!HLImageShow || !r) return;
  const Point s = GetScreenPosition();
  // The clip is given in screen coordinates, hence the shift by the screen position; it cuts the
  // highlights of items that are partly scrolled out.
  r->PushClip(GetInnerRect().Offset(s.x, s.y));
  for (Control* item : Items)
    if (IsItemHighlighted(item) || IsItemSelected(item))
      DrawImageWithOption(item->GetRect().Offset(item->Position.x, item->Position.y), 0xFFFFFFFF, HLImageA);
  r->PopClip();
}

void ListBoxBase::OnTouchDown(UIEventArgs* a) {
  Scrollable::OnTouchDown(a);
  // The sender may be a control deep inside an item, so ItemOf maps it to the item that gets the
  // highlight.
  if (Control* item = ItemOf(a ? a->Sender : nullptr)) {
    SetItemHighlighted(item, true);
    Invalidate();
  }
}

void ListBoxBase::OnTouchUp(UIEventArgs* a) {
  Scrollable::OnTouchUp(a);
  if (Control* item = ItemOf(a ? a->Sender : nullptr)) {
    SetItemHighlighted(item, false);
    Invalidate();
  }
}

void ListBoxBase::OnClick(UIEventArgs* a) {
  Control* item = ItemOf(a ? a->Sender : nullptr);
  // ItemOf gives null for a null event or sender, so past the first test both can be dereferenced.
  // A sender marked as Moved does not select.
  if (!item || a->Sender->Moved) return;
  if (a->Button != 1 && !(a->Button == 2 && SelectWithButton2)) return;
  // A click asks for the opposite state, but SetSelected refuses to deselect without `extend`, so
  // a plain click on a selected item changes nothing.
  SetSelected(!IsItemSelected(item), item, a->Flags[0] != 0);
}

void ListBoxBase::SetSelected(bool select, Control* item, bool extend) {
  // Calls that change nothing end here, so no redraw or event follows them.
  if (!item || select == IsItemSelected(item) || (!select && !extend)) return;
  // Other selections survive only when the caller extends and the list allows MultiSelect. Items
  // deselected here get no event of their own.
  if (select && !(extend && MultiSelect))
    for (Control* other : Items) SetItemSelected(other, false);
  SetItemSelected(item, select);
  Invalidate();
  UIEventArgs e = SenderRecord(this);
  e.Param1 = reinterpret_cast<intptr_t>(item);
  // Sent after all flags are updated, so a handler that asks IsItemSelected sees the new
  // selection. It fires for deselection too; Param1 names the item, and its flag tells which it
  // was.
  SendEvent(UIEvent::kListSelectionChanged, &e);
}

void ListBoxBase::OnFocusPoint(UIEventArgs* a) {
  Control* item = ItemOf(a ? a->Sender : nullptr);
  // Only an item that is already selected reports a click this way, and only for button 1,
  // whatever SelectWithButton2 says.
  if (!item || a->Button != 1 || !IsItemSelected(item)) return;
  UIEventArgs e = SenderRecord(this);
  e.Param1 = reinterpret_cast<intptr_t>(item);
  SendEvent(UIEvent::kListItemClick, &e);
}

// ---------------------------------------------------------------------------
// [SECTION] String list

ListItemState* ListBox::StateOf(Control* c) const { return ControlAs<ListBoxItem>(c); }

namespace {
// Every child of the list, whatever its name, is one entry's text.
void ReadStringItems(const TiXmlElement* e, const Attribute<ListBox>& self, ListBox& list) {
  // self.name is the attribute's own name, "Items". The entries are built at once by AddItem, with
  // the item size and font the list has at this moment; an entry without text becomes an empty
  // item.
  const TiXmlElement* items = FindElement(e, self.name);
  if (!items) return;
  for (const TiXmlElement* entry = items->FirstChildElement(); entry; entry = entry->NextSiblingElement())
    list.AddItem(StringToWString(entry->GetText() ? entry->GetText() : ""), 0);
}
}  // namespace

// The entries become items, which a copy clones with the other children.
LB_CONTROL_ATTRIBUTES(ListBox, ListBoxBase,
    Attribute<ListBox>{"Items", &ReadStringItems, nullptr})

ListBoxItem* ListBox::AddItem(const std::wstring& text, int32_t value) {
  // Size, font and text details are copied from the list as they are now, so set them before
  // adding. The item is set up completely before it joins the list.
  auto* item = new ListBoxItem();
  UIEventArgs self = SenderRecord(item);
  Size preferred = ItemSize;
  // Without AutoSize the preferred size may exceed ItemSize but does not fall below the size the
  // new item already has.
  if (!item->AutoSize) {
    preferred.width = std::max(preferred.width, item->CurrentSize.width);
    preferred.height = std::max(preferred.height, item->CurrentSize.height);
  }
  if (!(preferred == item->PreferredSize)) {
    item->PreferredSize = preferred;
    item->NotifyResized(&self);
  }
  const Size size = item->ClampSize(ItemSize);
  if (!(size == item->CurrentSize)) {
    item->CurrentSize = size;
    item->NotifyLayoutChanged(&self);
  }
  item->SetText(text);
  item->TextFont = TextFont;
  item->TextSL = true;
  item->TextAlign = 3;
  item->BackTextDetail = BackTextDetail;
  item->GrayTextDetail = GrayTextDetail;
  item->Invalidate();
  item->UserValue = value;
  item->NotifyCreated(&self);
  item->OnLoaded();
  item->UpdateLayout();
  // Joining comes last; NotifyChildAdded is what enters the item in Items.
  AddChild(item, 1);
  return item;
}


// ---------------------------------------------------------------------------
// [SECTION] Template list: items

ListItemState* ListBoxAdv::StateOf(Control* c) const { return ControlAs<ListBoxAdvItem>(c); }

LB_CONTROL_ATTRIBUTES(ListBoxAdv, ListBoxBase,
    Attr<&ListBoxAdv::ItemTemplate>("ItemTemplate"),
    CopyOnly<&ListBoxAdv::ItemPrototype>())

void ListBoxAdv::NotifyCreated(UIEventArgs* a) {
  Scrollable::NotifyCreated(a);
  // ItemTemplate must be set by now, since the lookup happens here and not in AddItem. An empty
  // name finds nothing and logs nothing until AddItem is called.
  Control* found = FindItemTemplate(ItemTemplate);
  ItemPrototype = ControlAs<ListBoxAdvItem>(found);
  if (found && !ItemPrototype)
    LB_LOG("ListBoxAdv::NotifyCreated...%s: %s in Template/%s.uitmp is not a ListBoxAdvItem\n", name.c_str(),
           ItemTemplate.c_str(), ItemTemplate.c_str());
  // The prototype's size replaces any ItemSize from the layout, so the grid cells match the
  // clones.
  if (ItemPrototype) ItemSize = ItemPrototype->CurrentSize;
}

ListBoxAdvItem* ListBoxAdv::AddItem() {
  LB_FAIL_IF(!ItemPrototype, nullptr, "ListBoxAdv::AddItem...%s has no item template\n", name.c_str());
  auto* item = ControlAs<ListBoxAdvItem>(ItemPrototype->Clone());
  LB_FAIL_IF(!item, nullptr, "ListBoxAdv::AddItem...%s: the template %s cannot be cloned\n", name.c_str(),
             ItemTemplate.c_str());
  AddChild(item, 1);
  // Runs after the item has joined, so the new item is judged as well: one that falls beyond the
  // window is hidden at once, and the caller may get back an invisible item.
  UpdateVisibleItems();
  return item;
}


// ---------------------------------------------------------------------------
// [SECTION] Template list: the visible window

int32_t ListBoxAdv::ListOffset() const { return std::max(Vertical ? OffsetY() : OffsetX(), 0); }

void ListBoxAdv::ShowAllItems() {
  // Walks a copy, since Show can reach handlers that change Items.
  for (Control* item : std::vector<Control*>(Items)) {
    if (item->Visible) continue;
    item->Visible = true;
    UIEventArgs r = SenderRecord(item);
    item->Show(&r);
  }
}

void ListBoxAdv::UpdateVisibleItems() {
  if (Items.empty()) return;
  const Control* first = Items.front();
  // The first item's preferred size stands for all of them, so the window is only right when the
  // items are equally large.
  const int32_t h = first->PreferredSize.height, w = first->PreferredSize.width;
  if (UsableItemExtent(Vertical ? h : w) == 0) {
    ShowAllItems();
    return;
  }
  const int32_t per = MultiCol ? GetColumnCount() : 1;
  // Counts the lines that fit the list's current size, fractions included; the next step rounds
  // them up and adds one for a line cut off at the start edge. A height of 500 with items 120 high
  // is 4.17, so 5 + 1 = 6 in a single column.
  const float view = Vertical ? float(CurrentSize.height) / float(h) : float(CurrentSize.width) / float(w);
  const auto count = uint32_t(float(per) * (std::ceil(view) + 1.0f));
  ShowVisibleItems(h, int32_t(count), w);
}

void ListBoxAdv::ShowVisibleItems(int32_t itemHeight, int32_t count, int32_t itemWidth) {
  ShowItemRange(ListOffset(), itemHeight, count, itemWidth);
}

void ListBoxAdv::ShowItemRange(int32_t offset, int32_t itemHeight, int32_t count, int32_t itemWidth) {
  const int32_t size = UsableItemExtent(Vertical ? itemHeight : itemWidth);
  if (size == 0) {
    ShowAllItems();
    return;
  }
  size_t first = size_t(std::max(offset, 0) / size);
  if (MultiCol) first *= size_t(GetColumnCount());
  // `last` is inclusive, so up to count + 1 items are shown; it may lie past the end, as the loop
  // is bounded by the list.
  const size_t last = first + size_t(std::max(count, 0));
  // A copy: showing and hiding reach handlers that may change the list.
  const std::vector<Control*> items = Items;
  for (size_t i = 0; i < items.size(); ++i) {
    Control* item = items[i];
    UIEventArgs r = SenderRecord(item);
    // Show and Hide are called only when the state flips, with Visible already set to its new
    // value, so repeated scrolling within one line raises no handlers.
    if (i < first || i > last) {
      if (!item->Visible) continue;
      item->Visible = false;
      item->Hide(&r);
    } else if (!item->Visible) {
      item->Visible = true;
      item->Show(&r);
    }
  }
}

void ListBoxAdv::GetVisibleRange(int32_t& first, int32_t& last) {
  first = last = -1;
  if (!Vertical || Items.empty()) return;
  const int32_t h = Items.front()->PreferredSize.height;
  if (h <= 0) return;
  first = std::max(0, OffsetY() / h);
  // The same window as ShowItemRange, cut to the last existing item. In a single column of 20
  // items 120 high, with offset 250 and height 500, first is 2 and last is min(2 + 5 + 1, 19) = 8.
  last = std::min(first + int32_t(std::ceil(float(CurrentSize.height) / float(h))) + 1, int32_t(Items.size()) - 1);
}

bool ListBoxAdv::IsInVisibleRange(int32_t offset, int32_t itemSize, int32_t count) {
  // With an unusable size every item is shown, so any offset counts as visible; this also keeps
  // the divisions below from dividing by zero.
  if (UsableItemExtent(itemSize) == 0) return true;
  const int32_t i = std::max(offset, 0) / itemSize;
  const int32_t s = std::max(OffsetY(), 0) / itemSize;
  return s <= i && i <= s + count;
}

void ListBoxAdv::OnScrollY(UIEventArgs* a) {
  // With FollowScrollY off the event stops here: neither the base class nor the visible window
  // reacts.
  if (!FollowScrollY) return;
  ListBoxBase::OnScrollY(a);
  UpdateVisibleItems();
}

void ListBoxAdv::OnScrollX(UIEventArgs* a) {
  // The base class handles the scroll first, because the window is worked out from the current
  // offsets.
  ListBoxBase::OnScrollX(a);
  UpdateVisibleItems();
}

}  // namespace MYUI
