// [SECTION] index: shared helpers | drop list | combo box | menu entry
// templates | popup menu | menu entry
#include "ui/combo_box.h"

#include <algorithm>

#include "platform/log.h"
#include "ui/attributes.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/ui_manager.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(ComboBoxDropList, "ComboBoxDropList", ListBox);
ZRGL_DEFINE_CLASS(ComboBox, "ComboBox", Label);
ZRGL_DEFINE_CLASS(PopupMenu, "PopupMenu", Control);
ZRGL_DEFINE_CLASS(PopupMenuItem, "PopupMenuItem", Label);

// ---------------------------------------------------------------------------
// [SECTION] Shared helpers

namespace {

// Visible changes before Show or Hide runs, so a hook that leads back here with the same state
// returns at once. Null is accepted, which lets callers pass an absent list or sub-menu.
void SetShown(Control* c, bool shown) {
  if (!c || c->Visible == shown) return;
  c->Visible = shown;
  UIEventArgs r = SenderRecord(c);
  if (shown) c->Show(&r);
  else c->Hide(&r);
}

// Closing is a focus move to no control, run by the UI manager after its
// update.
void QueueFocusToNothing() {
  if (UIManager* m = UIManager::GetInstance()) m->QueueCommand(nullptr, 1);
}

int32_t ClampWidth(const Control* c, int32_t w) { return c->ClampSize({w, c->CurrentSize.height}).width; }

// Looks at direct children and stops at the first one with the name; if that child is of another
// class the result is null, and later children of the same name are not tried.
template <class T>
T* NamedChild(const Control* parent, const char* name) {
  for (Control* c : parent->Children)
    if (c->name == name) return ControlAs<T>(c);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Drop list

ComboBoxDropList::ComboBoxDropList() { SelectWithButton2 = false; }

LB_CONTROL_ATTRIBUTES(ComboBoxDropList, ListBox,
    Attr<&ComboBoxDropList::FitDropItem>("FitDropItem"),
    Attr<&ComboBoxDropList::MaxDropItem>("MaxDropItem"))

void ComboBoxDropList::OnLoaded() { SetShown(this, false); }

// Works in two stages: first the preferred size is set from all items, then, without AutoSize, the
// current height is cut to the rows that may be shown. The difference between the two is what the
// list scrolls through.
void ComboBoxDropList::Layout() {
  const Rect inner = GetInnerRect();
  const Size content{inner.Width() + Padding.left + Padding.right + VBarWidth(),
                     int32_t(Items.size()) * ItemSize.height + Padding.top + Padding.bottom};
  if (content == PreferredSize) {
    ArrangeChildren();
  } else {
    Size s = content;
    if (!AutoSize) s = {std::max(s.width, CurrentSize.width), std::max(s.height, CurrentSize.height)};
    // Without AutoSize the preferred size is raised to the current size, so it can differ from the
    // content on each pass. This second test keeps such a list from announcing a resize every time
    // it is laid out.
    if (!(s == PreferredSize)) {
      PreferredSize = s;
      UIEventArgs self = SenderRecord(this);
      NotifyResized(&self);
    }
  }
  if (AutoSize) return;
  // At most MaxDropItem rows are shown; the list scrolls through the rest.
  const auto shown = std::min<int32_t>(int32_t(Children.size()), MaxDropItem);
  // With 12 rows of 20, a padding of 2 above and below and MaxDropItem 8, the height is 2 + 2 +
  // 160 = 164 before ClampSize applies its limits.
  const int32_t h = ClampSize({CurrentSize.width, Padding.top + Padding.bottom + ItemSize.height * shown}).height;
  if (h == CurrentSize.height) return;
  CurrentSize.height = h;
  UIEventArgs self = SenderRecord(this);
  NotifyLayoutChanged(&self);
}

void ComboBoxDropList::DrawContent() {
  IRenderer* r = GetActiveRenderer();
  // Leaving before PushClip keeps the clip calls paired.
  if (!HLImageShow || !r) return;
  const Rect inner = GetInnerRect();
  const Point s = GetScreenPosition();
  // The clip is given in screen coordinates, while the highlight bars below use the items' own
  // positions and span the inner width whatever the width of the item.
  r->PushClip(inner.Offset(s.x, s.y));
  for (Control* item : Items)
    if (IsItemHighlighted(item))
      DrawImageWithOption({inner.left, item->Position.y, inner.right, item->Position.y + item->CurrentSize.height},
                          0xFFFFFFFF, HLImageA);
  r->PopClip();
}

void ComboBoxDropList::OnClick(UIEventArgs* a) {
  ListBox::OnClick(a);
  // A click on something other than an item leaves the list open. For an item, the queued focus
  // move reaches ComboBox::OnLostFocus with no target, which closes the list.
  if (a && std::find(Items.begin(), Items.end(), a->Sender) != Items.end()) QueueFocusToNothing();
}

// ---------------------------------------------------------------------------
// [SECTION] Combo box

void ComboBox::OnLoaded() {
  // Both pointers stay null when the layout has no such child, so the handlers below test them
  // before use.
  DropToggle = NamedChild<Toggle>(this, "ComboBox_DropToggle");
  DropList = NamedChild<ComboBoxDropList>(this, "ComboBox_DropList");
}

void ComboBox::NotifyChildRemoved(UIEventArgs* a) {
  Control* child = a ? reinterpret_cast<Control*>(a->Param1) : nullptr;
  // Dropping the pointer here makes later handlers see a missing child instead of one that has
  // left the box.
  if (child && child == DropList) DropList = nullptr;
  if (child && child == DropToggle) DropToggle = nullptr;
  Label::NotifyChildRemoved(a);
}

void ComboBox::ArrangeChildren() { DockChildren({0, 0}); }

void ComboBox::CloseList() { SetShown(DropList, false); }

void ComboBox::OnToggleChanged(UIEventArgs* a) {
  // Sender is tested for null separately because DropToggle may be null too, and two nulls would
  // compare equal.
  if (!a || !a->Sender || a->Sender != DropToggle || !DropList) return;
  if (!DropToggle->IsChecked()) {
    CloseList();
    return;
  }
  // Below the box, or above it when the list would leave the screen.
  const Point s = GetScreenPosition();
  const int32_t h = CurrentSize.height, d = DropList->CurrentSize.height;
  const int32_t screenH = UIManager::GetInstance() ? UIManager::GetInstance()->CurrentSize.height : UIManager::kHeight;
  // For a box at y 500 with height 20 and a list of 160, a screen of 600 is too short for 680, so
  // the list goes to 340. On a screen of 768 it goes to 520. An exact fit stays below.
  const int32_t top = screenH < s.y + h + d ? s.y - d : s.y + h;
  if (!(DropList->Position == Point{0, top - s.y})) {
    // Position is relative to the combo box, so the screen y of the box is taken off again: 340
    // becomes -160.
    DropList->Position = {0, top - s.y};
    UIEventArgs self = SenderRecord(this);
    DropList->NotifyMoved(&self);
  }
  // The list is placed and raised before it is shown. It then needs the focus, because losing the
  // focus is what closes it.
  DropList->Rise();
  SetShown(DropList, true);
  DropList->RequestFocus();
}

void ComboBox::OnLostFocus(UIEventArgs* a) {
  auto* to = a ? reinterpret_cast<Control*>(a->Value) : nullptr;
  // Focus moving between the box, its toggle and its list keeps the list open; a null target
  // closes it.
  if (to && (to == this || ContainsDescendant(to))) return;
  CloseList();
}

void ComboBox::OnHidden(UIEventArgs* a) {
  // Lifts the toggle when the list was closed by other means. Notify 0 sends no kToggleChanged, so
  // OnToggleChanged is not entered again for a list that is already hidden.
  if (a && a->Sender && a->Sender == DropList && DropToggle && DropToggle->IsChecked())
    DropToggle->SetChecked(false, 0);
}

void ComboBox::OnListSelectionChanged(UIEventArgs* a) {
  if (!a || !a->Sender || a->Sender != DropList || !a->Param1) return;
  auto* entry = reinterpret_cast<Control*>(a->Param1);
  // Param1 carries the chosen entry as a pointer. An entry that is not a Label leaves the text
  // alone, but the event is still sent on, with the combo box as its sender.
  if (const Label* text = ControlAs<Label>(entry)) SetText(text->Text);
  UIEventArgs e = SenderRecord(this);
  e.Param1 = a->Param1;
  SendEvent(UIEvent::kComboSelectionChanged, &e);
}

// ---------------------------------------------------------------------------
// [SECTION] Menu entry templates

namespace {
TemplateList& MenuItemTemplates() {
  static auto* list = new TemplateList("PopupMenuItem");  // for the life of the process
  return *list;
}
}  // namespace

Control* FindMenuItemTemplate(const std::string& name) { return MenuItemTemplates().Find(name); }
// Menus hold plain ItemTemplateControl pointers into this list and nothing here resets them, so
// clear it when no existing menu will be laid out again.
void ClearMenuItemTemplates() { MenuItemTemplates().Clear(); }

// ---------------------------------------------------------------------------
// [SECTION] Popup menu

LB_CONTROL_ATTRIBUTES(PopupMenu, Control,
    Attr<&PopupMenu::MenuItemTemplate>("MenuItemTemplate"))

void PopupMenu::OnLoaded() { SetShown(this, false); }

// The template is looked up once, at creation; a later change of MenuItemTemplate has no effect on
// the rows. A name that is not found is not logged here but by RowHeight, once an entry needs a
// height.
void PopupMenu::NotifyCreated(UIEventArgs* a) {
  Control::NotifyCreated(a);
  Control* found = MenuItemTemplate.empty() ? nullptr : FindMenuItemTemplate(MenuItemTemplate);
  ItemTemplateControl = ControlAs<PopupMenuItem>(found);
  if (found && !ItemTemplateControl)
    LB_LOG("PopupMenu::NotifyCreated...%s in Template/PopupMenuItem.uitmp is not a PopupMenuItem\n",
           MenuItemTemplate.c_str());
}

int32_t PopupMenu::RowHeight(const Control* entry) {
  if (ItemTemplateControl) return ItemTemplateControl->CurrentSize.height;
  if (!loggedNoTemplate_) {
    LB_LOG("PopupMenu::Layout...%s has entries but no template %s: each row takes its entry's height\n",
           name.c_str(), MenuItemTemplate.c_str());
    loggedNoTemplate_ = true;
  }
  return entry->CurrentSize.height;
}

// The width is that of the widest entry, but not below the preferred inner width, and the height
// is the sum of the rows. With an inner width of 100, entries 80 and 120 wide, rows of 24 and a
// padding of 4 on each side, the size is 128 by 56.
void PopupMenu::Layout() {
  const Rect inner = GetPreferredInnerRect();
  int32_t width = inner.Width(), height = 0;
  for (Control* c : Children)
    if (ControlAs<PopupMenuItem>(c)) {
      width = std::max(width, c->CurrentSize.width);
      height += RowHeight(c);
    }
  Size s{width + Padding.left + Padding.right, height + Padding.top + Padding.bottom};
  if (s == PreferredSize) {
    ArrangeChildren();
    return;
  }
  if (!AutoSize) s = {std::max(s.width, CurrentSize.width), std::max(s.height, CurrentSize.height)};
  PreferredSize = s;
  UIEventArgs self = SenderRecord(this);
  NotifyResized(&self);
}

// Stacks the entries from the top of the inner rectangle, stepping by the same RowHeight that
// Layout summed; the two must agree or the rows would not fill the menu exactly. Children that are
// not menu entries take no room.
void PopupMenu::ArrangeChildren() {
  const Rect p = GetPreferredInnerRect();
  int32_t top = p.top;
  UIEventArgs self = SenderRecord(this);
  // Indexing and rereading the size each round means a notice that changes Children does not leave
  // a stale iterator behind.
  for (size_t i = 0; i < Children.size(); ++i) {
    Control* entry = Children[i];
    if (!ControlAs<PopupMenuItem>(entry)) continue;
    if (entry->Position.y != top) {
      entry->Position.y = top;
      entry->NotifyMoved(&self);
    }
    const int32_t w = ClampWidth(entry, p.Width());
    if (w != entry->CurrentSize.width) {
      entry->CurrentSize.width = w;
      entry->NotifyLayoutChanged(&self);
    }
    top += RowHeight(entry);
  }
}

void PopupMenu::Show(UIEventArgs* a) {
  Control::Show(a);
  RequestFocus();
  Rise();
  // A top menu opens where the finger last touched; a sub-menu is placed
  // by its entry.
  if (!Parent || ControlAs<PopupMenuItem>(Parent)) return;
  const UIManager* m = UIManager::GetInstance();
  if (!m) return;
  const Point ps = Parent->GetScreenPosition();
  // Turns the screen point into the parent's coordinates: a touch at 300, 200 with the parent at
  // 100, 50 gives 200, 150.
  const Point at{m->currentPoint.x - ps.x, m->currentPoint.y - ps.y};
  if (at == Position) return;
  Position = at;
  UIEventArgs self = SenderRecord(this);
  NotifyMoved(&self);
}

void PopupMenu::Hide(UIEventArgs* a) {
  Control::Hide(a);
  PopupMenu* sub = OpenSubMenu;
  // Cleared before the sub-menu is hidden, so code reached from its Hide finds no open sub-menu
  // here. That Hide closes its own sub-menu in turn, and so the whole chain folds up.
  OpenSubMenu = nullptr;
  SetShown(sub, false);
  for (Control* entry : Children) entry->Invalidate();
}

void PopupMenu::CloseUnlessInside(const Control* to) {
  // A sub-menu is a child of an entry and so a descendant of this menu: focus moving into it keeps
  // the parent menus open. A null target closes the menu.
  if (to && (to == this || ContainsDescendant(to))) return;
  SetShown(this, false);
}

void PopupMenu::OnLostFocus(UIEventArgs* a) {
  CloseUnlessInside(a ? reinterpret_cast<Control*>(a->Value) : nullptr);
}

void PopupMenu::SetOpenSubMenu(PopupMenu* menu) {
  if (menu == OpenSubMenu) return;
  // The old sub-menu is hidden before the new one is stored and shown, so two are not open side by
  // side. Passing null just closes the open one.
  SetShown(OpenSubMenu, false);
  OpenSubMenu = menu;
  SetShown(menu, true);
  // Which rows are lit follows the open sub-menu.
  for (Control* entry : Children) entry->Invalidate();
}

// ---------------------------------------------------------------------------
// [SECTION] Menu entry

// The ID and the check mark belong to the entry the layout made; a copy
// keeps its own.
LB_CONTROL_ATTRIBUTES(PopupMenuItem, Label,
    ReadOnly<&PopupMenuItem::ID>("ID"),
    ReadOnly<&PopupMenuItem::Checked>("Checked"),
    Attr<&PopupMenuItem::Indent>("Indent"),
    Attr<&PopupMenuItem::HLImageA>("HLImageA"),
    Attr<&PopupMenuItem::CheckImage>("CheckImage"),
    Attr<&PopupMenuItem::ArrowImage>("ArrowImage"),
    Attr<&PopupMenuItem::SmallImage>("SmallImage"))

void PopupMenuItem::OnLoaded() {
  Label::OnLoaded();
  SubMenu = nullptr;
  for (Control* c : Children)
    if ((SubMenu = ControlAs<PopupMenu>(c))) break;
}

void PopupMenuItem::NotifyCreated(UIEventArgs* a) {
  Label::NotifyCreated(a);
  // The frame sizes are taken once, here, and DrawContent and AutoFit use these stored values; an
  // image replaced later needs its size set again.
  CheckImageSize = CheckImage.FrameSize();
  ArrowImageSize = ArrowImage.FrameSize();
  SmallImageSize = SmallImage.FrameSize();
}

void PopupMenuItem::NotifyChildRemoved(UIEventArgs* a) {
  if (a && SubMenu && reinterpret_cast<Control*>(a->Param1) == SubMenu) SubMenu = nullptr;
  Label::NotifyChildRemoved(a);
}

void PopupMenuItem::Click(UIEventArgs* a) {
  Control::Click(a);
  if (!SubMenu) {
    // The focus move is queued, so the menu is still open while the handlers of kMenuItemClick
    // run. Param1 holds the ID, which is -1 when the layout gave none.
    QueueFocusToNothing();
    UIEventArgs e = SenderRecord(this);
    e.Param1 = ID;
    SendEvent(UIEvent::kMenuItemClick, &e);
    return;
  }
  // Beside the entry: right of it when the screen has room, else left;
  // moved up when it would leave the bottom.
  const Rect r = GetInnerRect();
  const Point s = GetScreenPosition();
  const UIManager* m = UIManager::GetInstance();
  const int32_t screenW = m ? m->CurrentSize.width : UIManager::kWidth;
  const int32_t screenH = m ? m->CurrentSize.height : UIManager::kHeight;
  const Size sub = SubMenu->CurrentSize;
  // An entry at x 900 with an inner right of 120 and a sub-menu of 150 ends at 1170. On a screen
  // of 1280 the sub-menu opens at 1020; on one of 1024 it opens at 900 - 150 = 750, for an inner
  // left of 0.
  const int32_t x = s.x + r.right + sub.width <= screenW ? s.x + r.right : s.x + r.left - sub.width;
  const int32_t y = s.y + r.top + sub.height > screenH ? screenH - sub.height : s.y + r.top;
  if (!(SubMenu->Position == Point{x - s.x, y - s.y})) {
    SubMenu->Position = {x - s.x, y - s.y};
    UIEventArgs self = SenderRecord(this);
    SubMenu->NotifyMoved(&self);
  }
  // Shown after it is placed, since PopupMenu::Show leaves the position of a sub-menu alone. If
  // the parent is not a PopupMenu, nothing opens.
  if (PopupMenu* menu = ControlAs<PopupMenu>(Parent)) menu->SetOpenSubMenu(SubMenu);
}

void PopupMenuItem::DrawContent() {
  const Rect r = GetInnerRect();
  const int32_t state = GetDrawState();
  // The row is lit while no sub-menu is open, or while its own is.
  const PopupMenu* menu = ControlAs<PopupMenu>(Parent);
  // This compares pointers: an entry without a sub-menu matches while none is open, as both are
  // null, and an entry with one matches while its own is open.
  if (menu && menu->OpenSubMenu == SubMenu) DrawImageWithOption(r, 0xFFFFFFFF, HLImageA);
  if (!Text.empty()) DrawTextIn({r.left + Indent, r.top, r.right, r.bottom}, state == 3 ? GrayTextDetail : BackTextDetail);
  const uint32_t colour = state == 3 ? GrayColor : BackColor;
  if (Checked && !CheckImage.IsEmpty()) DrawImageWithOption(PlaceCentredV(r, &CheckImageSize), colour, CheckImage);
  // Shifted by the check image's width whether or not the entry is checked, so the small images
  // line up across rows that share a check image. The text start comes from Indent alone, which
  // has to leave room for both.
  if (!SmallImage.IsEmpty())
    DrawImageWithOption(PlaceCentredV(r, &SmallImageSize).Offset(CheckImageSize.width, 0), colour, SmallImage);
  if (!ArrowImage.IsEmpty() && SubMenu)
    DrawImageWithOption(PlaceCentredV(r, &ArrowImageSize).Offset(r.Width() - ArrowImageSize.width, 0), colour,
                        ArrowImage);
}

int32_t PopupMenuItem::AutoFit(UIEventArgs*) {
  Invalidate();
  // A text of 90, an indent of 20, an arrow of 16 and a padding of 4 on each side give 134 before
  // clamping. The arrow's width counts even for an entry without a sub-menu. The result is 1 when
  // the width changed, else 0.
  const int32_t w = ClampWidth(this, FontImpl::GetInstance()->GetTextWidth(Text, TextFont, BackTextDetail) + Indent +
                                         ArrowImageSize.width + Padding.left + Padding.right);
  if (w == CurrentSize.width) return 0;
  CurrentSize.width = w;
  UIEventArgs self = SenderRecord(this);
  NotifyLayoutChanged(&self);
  return 1;
}

}  // namespace MYUI
