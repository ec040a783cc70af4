#include "screens/dialog/dialog_stage.h"

#include "core/message_dispatcher.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "screens/dialog/dialog.h"
#include "ui/ui_manager.h"

namespace GamePlay {

MessageBoxStage* MessageBoxStage::GetInstance() {
  static MessageBoxStage* instance = new MessageBoxStage();
  return instance;
}

MessageBoxStage::MessageBoxStage() {
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // The UI root owns the window; a test that starts a fresh UI tree takes
  // it away, and the next request makes a new one.
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (c == window_) window_ = nullptr;
  });
}

void MessageBoxStage::HanderMessage(const MessageRecord*) {}

void MessageBoxStage::EnsureWindow() {
  if (window_ != nullptr) return;
  window_ = static_cast<MessageBoxUIImpl*>(MessageBox::Create());
  if (window_) window_->SetContent(MessageBoxParams());
}

MessageBoxUIImpl* MessageBoxStage::GetWindow() {
  EnsureWindow();
  return window_;
}

void MessageBoxStage::Show() {
  EnsureWindow();
  if (window_ == nullptr) return;
  window_->Rise();
  if (!window_->Visible) window_->SetVisible(true);
}

}  // namespace GamePlay
