// Two pop-up choosers built from the other controls, both closed by moving
// the focus away (the UI manager runs the move after its update, never
// inside the click that asks for it).
//
// A combo box is a label showing the chosen entry; its toggle opens a drop
// list of text entries below it, or above it when the list would leave
// the screen. A popup menu opens at the last touch point, can open
// sub-menus beside an entry and reports the chosen entry's ID.
#pragma once

#include <cstdint>
#include <string>

#include "ui/list_box.h"

namespace MYUI {

class Toggle;

class ComboBoxDropList : public ListBox {
  ZRGL_DECLARE_CLASS();

 public:
  ComboBoxDropList();

  bool FitDropItem = false;  // read and copied only
  int32_t MaxDropItem = 8;   // the most entries the list shows at once

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // Starts hidden.
  void OnLoaded() override;
  void Layout() override;
  void DrawContent() override;
  void OnClick(UIEventArgs* args) override;
};

class ComboBox : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  ComboBoxDropList* DropList = nullptr;  // the child "ComboBox_DropList"
  Toggle* DropToggle = nullptr;          // the child "ComboBox_DropToggle"

  void OnLoaded() override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void ArrangeChildren() override;
  void OnHidden(UIEventArgs* args) override;
  void OnLostFocus(UIEventArgs* args) override;
  void OnToggleChanged(UIEventArgs* args) override;
  void OnListSelectionChanged(UIEventArgs* args) override;

 private:
  void CloseList();
};

class PopupMenuItem;

class PopupMenu : public Control {
  ZRGL_DECLARE_CLASS();

 public:
  std::string MenuItemTemplate;
  PopupMenuItem* ItemTemplateControl = nullptr;  // owned by the template list
  PopupMenu* OpenSubMenu = nullptr;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // Starts hidden.
  void OnLoaded() override;
  void ArrangeChildren() override;
  void NotifyCreated(UIEventArgs* args) override;
  // Takes the focus; a top menu moves to the last touch point.
  void Show(UIEventArgs* args) override;
  void Hide(UIEventArgs* args) override;
  // Losing the focus (this menu's or a descendant's) to a control outside
  // the menu closes it.
  void OnLostFocus(UIEventArgs* args) override;
  int32_t GetDrawState() override { return 0; }
  void Layout() override;

  PopupMenu* GetOpenSubMenu() const { return OpenSubMenu; }
  // Hides the open sub-menu and shows `menu` in its place.
  void SetOpenSubMenu(PopupMenu* menu);

 private:
  // The height of an entry's row: the template's, or without a template
  // the entry's own (with one log line per menu).
  int32_t RowHeight(const Control* entry);
  // Closes this menu when the focus went to a control outside it.
  void CloseUnlessInside(const Control* newFocus);
  bool loggedNoTemplate_ = false;
};

class PopupMenuItem : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  int32_t ID = -1;
  bool Checked = false;
  int32_t Indent = 0;
  ImageRef HLImageA;
  ImageRef CheckImage;
  Size CheckImageSize;
  ImageRef ArrowImage;
  Size ArrowImageSize;
  ImageRef SmallImage;
  Size SmallImageSize;
  PopupMenu* SubMenu = nullptr;  // the first child that is a menu

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void OnLoaded() override;
  void NotifyCreated(UIEventArgs* args) override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void Click(UIEventArgs* args) override;
  void DrawContent() override;
  // Width from the text, the indent and the arrow; the height stays.
  int32_t AutoFit(UIEventArgs* args) override;
};

// The menu entry template called `name`, from "Template/PopupMenuItem.uitmp"
// (loaded while the list is empty, kept until the process ends).
Control* FindMenuItemTemplate(const std::string& name);
void ClearMenuItemTemplates();

}  // namespace MYUI
