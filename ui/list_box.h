// List boxes: item controls in rows (or, for horizontal lists, columns)
// inside a scrollable, with selection and a highlight behind pressed and
// selected items.
//
// ListBox holds plain text items made from strings. ListBoxAdv, the list
// nearly every screen uses, holds clones of an item template (a
// ListBoxAdvItem panel from "Template/<name>.uitmp") that the screen fills
// after AddItem; it shows only the items in view and hides the rest as it
// scrolls, so long lists cost what their window costs. Items are placed
// on the grid whether shown or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/scroll.h"

namespace MYUI {

// What every item of a list carries besides being a control.
struct ListItemState {
  bool Selected = false;
  bool Highlighted = false;
};

class ListBoxBase : public Scrollable {
  ZRGL_DECLARE_CLASS();

 public:
  bool SelectWithButton2 = true;
  bool MultiSelect = false;
  bool MultiCol = false;
  int32_t HScrollBarExtent = 0;
  int32_t Indent = 0;
  Size ItemSize;
  bool HLImageShow = true;
  ImageRef HLImageA;
  std::string ItemDownSE;  // kept for screens; the toolkit plays no sounds
  std::vector<Control*> Items;  // the item children, in list order
  bool Vertical = true;
  bool FollowScrollY = true;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // Also removes and destroys every item.
  void Refresh() override;
  void ArrangeChildren() override;
  void Layout() override;
  void DrawContent() override;
  void NotifyChildAdded(UIEventArgs* args) override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void OnTouchDown(UIEventArgs* args) override;
  void OnTouchUp(UIEventArgs* args) override;
  void OnClick(UIEventArgs* args) override;
  void OnFocusPoint(UIEventArgs* args) override;

  // An item's flags; nothing for a control that is not an item of this
  // list's kind.
  virtual void SetItemSelected(Control* item, bool selected);
  virtual bool IsItemSelected(Control* item);
  virtual void SetItemHighlighted(Control* item, bool highlighted);
  virtual bool IsItemHighlighted(Control* item);

  // Touches never extend: selecting one item deselects the others, and a
  // selected item is deselected only with `extend`.
  void SetSelected(bool select, Control* item, bool extend);
  // Items per row (vertical) or column (horizontal); never below 1.
  int32_t GetColumnCount();

 protected:
  // The flags of a child of this list's item kind; null for other
  // children (scroll bars, decorations), which are not items.
  virtual ListItemState* StateOf(Control* control) const = 0;
  // The item holding `control` (or `control` itself), or null when it is
  // not inside an item of this list.
  Control* ItemOf(Control* control) const;
  // The item size along the list, 0 (with one log line per list) when it
  // cannot divide.
  int32_t UsableItemExtent(int32_t extent);

 private:
  bool loggedBadItemSize_ = false;
};

class ListBoxItem : public Label, public ListItemState {
  ZRGL_DECLARE_CLASS();
};

class ListBox : public ListBoxBase {
  ZRGL_DECLARE_CLASS();

 public:
  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;

  // A text item of ItemSize in the list's font and styles, single-line and
  // aligned left-middle, carrying `value` as its user value.
  ListBoxItem* AddItem(const std::wstring& text, int32_t value);

 protected:
  ListItemState* StateOf(Control* control) const override;
};

class ListBoxAdvItem : public Panel, public ListItemState {
  ZRGL_DECLARE_CLASS();
};

class ListBoxAdv : public ListBoxBase {
  ZRGL_DECLARE_CLASS();

 public:
  ListBoxAdvItem* ItemPrototype = nullptr;  // owned by the shared template list
  std::string ItemTemplate;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void NotifyCreated(UIEventArgs* args) override;
  void OnScrollY(UIEventArgs* args) override;
  void OnScrollX(UIEventArgs* args) override;

  // A clone of the template appended as the last item; null (with a log
  // line) when the list has no template.
  ListBoxAdvItem* AddItem();
  void UpdateVisibleItems();
  void ShowVisibleItems(int32_t itemHeight, int32_t count, int32_t itemWidth);
  // Shows the items first..first+count (first = offset / item size, in
  // whole rows) and hides the others.
  void ShowItemRange(int32_t offset, int32_t itemHeight, int32_t count, int32_t itemWidth);
  // Both -1 when the range cannot be told (horizontal, empty, no height).
  void GetVisibleRange(int32_t& first, int32_t& last);
  bool IsInVisibleRange(int32_t offset, int32_t itemSize, int32_t count);

 protected:
  ListItemState* StateOf(Control* control) const override;

 private:
  // The offset along the list, the elastic zone before the start taken
  // as 0.
  int32_t ListOffset() const;
  void ShowAllItems();
};

// The item template called `name`: the first loaded prototype of that
// name, else the controls of "Template/<name>.uitmp" are loaded into the
// shared list (kept until the process ends) and the last one of that
// name is taken. Null when none has the name.
Control* FindItemTemplate(const std::string& name);
// Forgets the loaded item templates (tests read other template files).
void ClearItemTemplates();

}  // namespace MYUI
