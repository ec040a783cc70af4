#include "shop/key_buy_ui.h"

#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

const MYUI::ControlBinding<KeyBuyUI> kBindings[] = {
    LB_BIND_CONTROL(KeyBuyUI, LabelResult), LB_BIND_CONTROL(KeyBuyUI, ListBoxAdvPvpScoreBuy),
    LB_BIND_CONTROL(KeyBuyUI, ButtonClose), LB_BIND_CONTROL(KeyBuyUI, LabelTitle),
    LB_BIND_CONTROL(KeyBuyUI, PicMask),
};

}  // namespace

void KeyBuyUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<KeyBuyUI>> KeyBuyUI::Bindings() { return kBindings; }

KeyBuyUIImpl* KeyBuyUI::Create() {
  return static_cast<KeyBuyUIImpl*>(ScreenKit::CreateScreen<KeyBuyUIImpl>("KeyBuy"));
}

KeyBuyUIImpl* KeyBuyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new KeyBuyUIImpl();
}

KeyBuyUIImpl::KeyBuyUIImpl() { AddSpriteSet("PvpScoreBuy"); }

void KeyBuyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || args->Sender != ButtonClose) return;
  ScreenKit::PlayBackSound();
  SetVisible(false);
}
