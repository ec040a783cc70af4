// Noble membership data: the noble levels the player holds, with the time
// each has left, and the noble gifts with their state. The game server is
// the authority for both lists (sub-messages 538 and 539 after each login);
// this manager only counts timed levels down between its messages and
// drops a level whose time has run out. Every screen asks it for privilege
// values instead of looking at levels itself.
#pragma once

#include <cstdint>
#include <vector>

#include "core/event_manager.h"
#include "core/msg_hander.h"

namespace GamePlay {

struct NobleLevelInfo {
  int32_t level = 0;
  // Seconds the level had left when the server last sent it; -1 permanent.
  int32_t duration = 0;
  // Frame time counted since the record was made. Wider than the seconds
  // it is compared with, so a level of more than 24 days does not wrap.
  int64_t elapsed = 0;
};

struct NobleGiftInfo {
  int32_t giftId = 0;
  bool received = false;
  bool available = false;
};

class NobleDataManager : public MsgHander, public EventManagerHandler {
 public:
  static constexpr int32_t kPermanent = -1;

  static NobleDataManager* GetInstance();
  // Registers for the server's messages and the logout event.
  void Init();
  // Drops the timed levels whose time has run out (event 39 for each).
  void Tick(uint32_t elapsedMs);

  // The noble switch: on while system parameter 191 is 0 or missing.
  bool IsNobleEnabled() const;
  static bool IsFeatureOn();
  // Switch on and level 2 held, timed or permanent.
  bool HasNobleLevelTwo() const;
  // The largest value of the privilege type over the held levels, never
  // below 0; 0 while the switch is off.
  int32_t GetMaxPrivilegeValue(int32_t privilegeType) const;
  // The strictly greatest value of the type over the held levels in list
  // order (the first of equal ones wins, 0 or less never does), with its
  // level in *level (0 when nothing won); 0 while the switch is off.
  int32_t GetBestPrivilege(int32_t privilegeType, int32_t* level) const;
  // The same over the held levels 1 and 2 only.
  int32_t GetBestBasicPrivilege(int32_t privilegeType, int32_t* level) const;
  // Seconds left of a timed level (0 or less until the next tick drops
  // it); 0 while the switch is off, for a level not held or permanent.
  int32_t GetRemainingSeconds(int32_t level) const;

  // The gift queries answer from the list whatever the switch says.
  bool IsGiftAvailable(int32_t giftId) const;
  bool IsGiftReceived(int32_t giftId) const;
  // A held level's gift (table 35) is available and not yet received.
  bool HasUnreceivedGift() const;
  // The collect request (540), only for a gift in the list.
  void SendReceiveGift(int32_t giftId);

  void HanderMessage(const MessageRecord* record) override;
  // Logout empties both lists without telling anyone.
  void OnEvent(int eventId) override;

  const std::vector<NobleLevelInfo>& Levels() const { return levels_; }
  const std::vector<NobleGiftInfo>& Gifts() const { return gifts_; }
  const NobleLevelInfo* FindLevel(int32_t level) const;
  const NobleGiftInfo* FindGift(int32_t giftId) const;
  void Clear();

 private:
  NobleDataManager() = default;
  int32_t BestOf(int32_t privilegeType, int32_t* level, int32_t highestLevel) const;
  void OnLevelList(const MessageRecord& record);
  void OnGiftList(const MessageRecord& record);
  void OnGiftCollected(const MessageRecord& record);

  std::vector<NobleGiftInfo> gifts_;
  std::vector<NobleLevelInfo> levels_;
  bool registered_ = false;
};

}  // namespace GamePlay
