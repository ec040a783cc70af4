// The manager of the one message box window (no stage id: never entered
// through the stage registry). The window is created at the first
// GetWindow, Show or EnsureWindow and lives until the process ends.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"

class MessageBoxUIImpl;

namespace GamePlay {

class MessageBoxStage : public MsgHander {
 public:
  static MessageBoxStage* GetInstance();

  MessageBoxUIImpl* GetWindow();
  // Raises the box to the front and shows it when hidden; a box already
  // up is only raised.
  void Show();
  void EnsureWindow();
  // Registered for message 300, which it leaves alone.
  void HanderMessage(const MessageRecord* record) override;

 private:
  MessageBoxStage();
  MessageBoxUIImpl* window_ = nullptr;
  int32_t destroyedToken_ = 0;
};

}  // namespace GamePlay
