// The game's one generic in-game dialog: a popup with a title, an optional
// icon, a text, up to two buttons, a close button and a mask behind it.
//
// A requester fills a MessageBoxParams, hands it to the one window
// (GamePlay::MessageBoxStage::GetWindow()->SetContent) and shows it
// (MessageBoxStage::Show). When the player answers, the box hides itself
// first and then calls the request's handler with a copy of the request
// and the answer, so a handler may show a new box at once. There is no
// queue: a second request while a box is up replaces the first, whose
// handler is never called (the reconnect prompt relies on that).
#pragma once

#include <cstdint>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

struct MessageBoxParams;

// Called with a copy of the request and the answer.
using MessageBoxHandler = void (*)(MessageBoxParams params, int32_t answer);

// Answers of a message box.
enum MessageBoxAnswer : int32_t {
  kMessageBoxClosed = 0,  // the close button, or the mask when it closes
  kMessageBoxOk = 1,      // "btnOK"
  kMessageBoxCancel = 2,  // "btnCancel"
};

// A request: a plain value, copied whole wherever it travels.
struct MessageBoxParams {
  static constexpr int32_t kNoIcon = -1;

  // The defaults: no icon, the button captions of texts 87 and 88, the
  // mask closing the box.
  MessageBoxParams();

  void* owner = nullptr;  // travels back to the handler; never read
  std::wstring title;
  int32_t iconId = kNoIcon;  // state image 0-9 of the icon; negative: none
  std::string content;       // UTF-8; shown as text, never as a format
  std::wstring okText;       // empty hides "btnOK"
  std::wstring cancelText;   // empty hides "btnCancel"
  MessageBoxHandler handler = nullptr;
  std::string userString;
  uint8_t closeOnMask = 1;
  uint8_t closeButton = 1;  // 0 hides "btnClose": only the buttons answer
};

// Layout class of "Tap/MessageBox.uilayout".
class MessageBox : public MYUI::PopupWindow {
 public:
  MYUI::MultiPicture* multipicIcon = nullptr;
  MYUI::Label* lblContent = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Button* btnCancel = nullptr;
  MYUI::Button* btnOK = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  // The members and their control names, in binding order.
  static std::span<const MYUI::ControlBinding<MessageBox>> Bindings();
  // The window, built from its layout, appended to the UI root, hidden.
  static MYUI::Window* Create();
};

class MessageBoxUIImpl : public MessageBox {
 public:
  static MessageBoxUIImpl* Create();
  MessageBoxUIImpl();

  // Stores a copy of the request and applies it; does not show the box.
  void SetContent(MessageBoxParams params);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  const MessageBoxParams& Current() const { return current_; }

 private:
  MessageBoxParams current_;
  MessageBoxHandler handler_ = nullptr;
};
