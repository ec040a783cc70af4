// The profile card's owner: not a stage of the registry but a message
// handler that keeps the one popup (made on first use, hidden when
// closed), asks the server for a player's profile values (382) and fills
// the popup from the answer (383), whether the popup is open or not.
#pragma once

#include <cstdint>
#include <string>

#include "core/event_manager.h"
#include "core/msg_hander.h"

class PersonalInformationUIImpl;

namespace GamePlay {

class PersonalInformationStage : public MsgHander, public EventManagerHandler {
 public:
  static PersonalInformationStage* GetInstance();
  PersonalInformationUIImpl* GetPersonalInformationUI();
  void ShowPersonalInformation();
  // Sends nothing while the game connection is down.
  void RequestPlayerInfo(const std::string& openId);
  void HanderMessage(const MessageRecord* record) override;

  // The callers' two ways in: the player's own card, another player's.
  void ShowOwnInformation();
  void ShowPlayerInformation(const std::string& openId, int32_t level, const std::string& nickname,
                             int32_t rolePictureId, int32_t pvpLevel, int32_t noble, int32_t vip);

  PersonalInformationUIImpl* Popup = nullptr;

 private:
  PersonalInformationStage();
};

}  // namespace GamePlay
