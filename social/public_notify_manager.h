// Public notices. Registered at start-up ahead of the stages, it also reads
// the race information answer (317) whatever stage is current: it stores
// the race, signs up an automatic race, and brings the player to the race
// screen.
#pragma once

#include <cstdint>

#include "app/msg_hander.h"

namespace MYUI {
class Window;
}

namespace GamePlay {

class PublicNotifyManager : public MsgHander {
 public:
  static PublicNotifyManager* GetInstance();
  // Registers with the message dispatcher (once).
  void Init();
  void Update(float elapsedMs);
  void HanderMessage(const MessageRecord* record) override;
  // The public notice popup, made on first use with its sprite sets
  // released; null while the popup is not built.
  MYUI::Window* GetWindow();

 private:
  PublicNotifyManager() = default;
  void OnRaceInformation(const MessageRecord* record);
};

}  // namespace GamePlay
