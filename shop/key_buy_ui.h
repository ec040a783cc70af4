// The key-buying popup: the key offers, a line telling a purchase's
// result, the title and the close button over a mask. KeyBuyUI binds its
// layout; KeyBuyUIImpl is its behaviour, which the key-buy manager
// creates and opens.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

class KeyBuyUIImpl;

// Layout class of "Tap/KeyBuy.uilayout".
class KeyBuyUI : public MYUI::PopupWindow {
 public:
  MYUI::Label* LabelResult = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvPvpScoreBuy = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Picture* PicMask = nullptr;

  // The popup base binds its own parts first; a control the layout lacks,
  // or one of another class, is left null.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<KeyBuyUI>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static KeyBuyUIImpl* Create();
};

// Until the key offers are listed, the popup only closes.
class KeyBuyUIImpl : public KeyBuyUI {
 public:
  static KeyBuyUIImpl* Create();
  KeyBuyUIImpl();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
