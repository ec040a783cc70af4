// The Lumo platform's membership: the level the game server reports in the
// player's user information (113), for every screen that shows membership
// signs, and the membership popup with its two gift rows. The gifts are
// noble gifts with fixed ids, so their state belongs to the noble data.
#pragma once

#include <cstdint>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "shop/rewards/lumo_vip_ui.h"

namespace GamePlay {

class LumoVIPManager : public MsgHander, public LumoVIPUIImplEvent, public EventManagerHandler {
 public:
  // The switch of the whole feature (system parameter, on above 0).
  static constexpr int32_t kMembershipParam = 194;
  // The number of a gift's entries a row shows.
  static constexpr int32_t kShownEntries = 3;

  static LumoVIPManager* GetInstance();
  // Once at start-up: the user information and the login answer, and the
  // noble gift events.
  void Init();

  void OnOpenVip() override {}
  void OnOpenHalo() override {}
  void OnReceiveVipGift() override;
  void OnReceiveHaloGift() override;
  void OnClose() override;
  void OnEvent(int eventId) override;

  // Login platform 2 and the switch on.
  virtual bool IsMembershipEnabled() const;
  // 0 while the feature is off; else 2 for Halo, 1 for a member, 0 none,
  // from the latest user information.
  virtual int32_t GetVipLevel() const;

  void ShowVIPUI();
  void RefreshVipGift();
  void RefreshHaloGift();
  // A gift's first entries into its row (gifts 1 and 3 the member row).
  void ShowGiftItems(int32_t giftId);
  void HanderMessage(const MessageRecord* record) override;

  LumoVIPUIImpl* Popup() const { return popup_; }

 private:
  LumoVIPManager();
  // One row: its first gift until received, then its second.
  void RefreshRow(int32_t firstGift, int32_t nextGift, bool vipRow);
  void SendRowGift(int32_t firstGift, int32_t nextGift);

  LumoVIPUIImpl* popup_ = nullptr;
};

}  // namespace GamePlay
