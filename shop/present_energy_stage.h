// The network side of energy presents between friends: presenting energy,
// asking for it, the present list and telling a friend through the social
// platform, and the server's answers and notices turned into the records of
// FriendEnergyPresent with the friend rows repainted. Not a screen: it
// lives from its first use to the end of the process and hears its answers
// whichever stage is current.
#pragma once

#include <cstdint>
#include <string>

#include "core/event_manager.h"
#include "core/msg_hander.h"

namespace GamePlay {

class PresentEnergyStage : public MsgHander, public EventManagerHandler {
 public:
  // The offers to tell the friend about a present and about an ask.
  static constexpr int32_t kPresentAlert = 9;
  static constexpr int32_t kAskAlert = 10;
  // The kinds of the platform notice.
  static constexpr uint8_t kNotifyPresent = 1;
  static constexpr uint8_t kNotifyAsk = 4;

  // Made and registered (login answer, message 300, events) on first use.
  static PresentEnergyStage* GetInstance();

  // Each sends only while logged in, and only for a usable friend id; the
  // present and the ask show the loading indicator until their answer.
  void SendFetchPresentList();
  void SendPresentEnergy(const std::string& friendId);
  void SendAskForEnergy(const std::string& friendId);
  void SendNotifyFriend(const std::string& friendId, uint8_t kind, const std::string& text);

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

 private:
  PresentEnergyStage();
};

}  // namespace GamePlay
