/*
 * Fills the generic message box from a request and turns the player's touch into an answer.
 * SetContent keeps the request in current_ and its callback in handler_, then lays out the bound
 * controls; OnTouchUp later reads both, hides the box and calls the handler. A second SetContent
 * overwrites both, so only the latest request can be answered.
 */
#include "screens/dialog/dialog.h"

#include "data/game_config.h"
#include "data/text_ids.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using MYUI::Bind;

const MYUI::ControlBinding<MessageBox> kBindings[] = {
    Bind<&MessageBox::multipicIcon>("multipicIcon"),
    Bind<&MessageBox::lblContent>("lblContent"),
    Bind<&MessageBox::btnClose>("btnClose"),
    Bind<&MessageBox::lblTitle>("lblTitle"),
    Bind<&MessageBox::btnCancel>("btnCancel"),
    Bind<&MessageBox::btnOK>("btnOK"),
    Bind<&MessageBox::picMask>("picMask"),
};

constexpr int32_t kContentLineGap = 10;

}  // namespace

// Both captions are filled in by default, so a request for a single button has to empty the other
// one.
MessageBoxParams::MessageBoxParams()
    : okText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBoxOk)),
      cancelText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBoxCancel)) {}

void MessageBox::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<MessageBox>> MessageBox::Bindings() { return kBindings; }

MYUI::Window* MessageBox::Create() { return ScreenKit::CreateScreen<MessageBoxUIImpl>("MessageBox"); }

MessageBoxUIImpl* MessageBoxUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MessageBoxUIImpl();
}

MessageBoxUIImpl::MessageBoxUIImpl() { AddSpriteSet("MessageBox"); }

void MessageBoxUIImpl::SetContent(MessageBoxParams params) {
  current_ = std::move(params);
  handler_ = current_.handler;
  if (lblTitle) lblTitle->SetText(current_.title);
  if (btnClose) btnClose->SetVisible(current_.closeButton != 0);
  if (btnOK) {
    btnOK->SetVisible(!current_.okText.empty());
    btnOK->SetText(current_.okText);
  }
  if (btnCancel) {
    btnCancel->SetVisible(!current_.cancelText.empty());
    btnCancel->SetText(current_.cancelText);
  }
  // The default icon id -1 becomes 4294967295 in this cast, the state number used for no icon.
  if (multipicIcon) multipicIcon->SetState(static_cast<uint32_t>(current_.iconId));
  if (lblContent) {
    MYUI::Control* parent = lblContent->Parent;
    const int32_t parentWidth = parent ? parent->CurrentSize.width : 0;
    // Without an icon the text gets the parent's full width; with one it starts at the icon's
    // right edge. For a parent 600 wide and an icon at x 20, 80 wide, x is 100 and the width 500.
    int32_t align = 2, x = 0, width = parentWidth;
    if (current_.iconId >= 0) {
      align = 0;
      const int32_t iconRight = multipicIcon ? multipicIcon->Position.x + multipicIcon->CurrentSize.width : 0;
      x = iconRight;
      width = parentWidth - iconRight;
    }
    if (lblContent->AlignHorz != align) {
      lblContent->AlignHorz = align;
      if (lblContent->Visible && parent) parent->AlignChildrenHorzDefault();
    }
    // Position and width are set after the realignment above, so that the values computed here are
    // the ones that remain.
    ScreenKit::SetControlX(lblContent, x);
    ScreenKit::SetControlWidth(lblContent, width);
    lblContent->LineSpacing = kContentLineGap;
    lblContent->SetText(Utf8ToWString(current_.content));
  }
}

void MessageBoxUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  const bool mask = s == picMask;
  const bool button = s == btnClose || s == btnOK || s == btnCancel;
  if (!mask && !button) return;
  // A touch on the mask of a box that must be answered leaves it open and silent.
  if (mask && current_.closeOnMask == 0) return;
  if (Visible) SetVisible(false);
  if (button) ScreenKit::PlayButtonSound();
  if (handler_ == nullptr) return;
  // Stands for both the close button and the mask; the handler can't tell them apart.
  int32_t answer = kMessageBoxClosed;
  if (s == btnOK) answer = kMessageBoxOk;
  else if (s == btnCancel) answer = kMessageBoxCancel;
  // The handler may replace the current request; it reads its own copy.
  handler_(current_, answer);
}
