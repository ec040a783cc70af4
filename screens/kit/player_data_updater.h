// The player's numbers on the labels bound to them: the coin and diamond
// balances, the energy above five and the time to the next energy, the
// level and the versus value.
//
// A screen binds a label to a value type once; whenever a server message
// changes that value, or the energy countdown ticks, every bound label of
// the type that is visible and enabled gets the new text (hidden ones keep
// theirs until the next refresh after they are shown). A label leaves its
// bindings when it is destroyed.
//
// The updater is also the handler that keeps the balances, the versus value
// and two versus flags from the login answer and a few server notices,
// shows the shop's errors of item purchases, and acts on the confirmation
// of some system alerts (log out, log in again, forget the guest account).
//
// It sits with the screens: the energy and the level belong to features
// above them and are asked through their ports; the game object
// creates and ticks it through its frame steps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/msg_hander.h"

namespace MYUI {
class Label;
}

namespace GamePlay {

// The two balances the server last sent; the shop screens read them.
struct PlayerBalance {
  static PlayerBalance* GetInstance();
  int32_t coin = 0;
  int32_t diamond = 0;
};

class PlayerDataUpdater : public MsgHander, public EventManagerHandler {
 public:
  enum ValueType : int32_t {
    kGold = 0,             // coins less the pending amount
    kExtraEnergy = 1,      // energy above five, shown while full
    kEnergyCountdown = 2,  // time to the next energy, shown without extra energy
    kLevel = 3,            // "Lv " and the level
    kDiamonds = 4,
    kVersusValue = 5,
  };
  // Alert ids whose confirmation the updater acts on.
  static constexpr int32_t kAlertNotEnoughCurrency = 12, kAlertRelogin = 26, kAlertReloginNatter = 27,
                           kAlertReloginLumo = 28, kAlertResetGuest = 58, kAlertNoGoldAlert = 7;
  static constexpr int32_t kVersusValueEvent = 9;
  static constexpr int32_t kRefreshIntervalMs = 100;

  static PlayerDataUpdater* GetInstance();

  // A null label is ignored; a label is bound to a type once. The label
  // gets the type's text at once.
  void BindLabel(int32_t type, MYUI::Label* label);
  void RefreshLabels(int32_t type);
  int32_t GetValue(int32_t type);
  std::wstring FormatValue(int32_t type);
  // The text goes on the bound labels of the type that are visible and
  // enabled.
  void SetLabelsText(int32_t type, const std::wstring& text);
  void SetLabelsNumber(int32_t type, int32_t n);
  // Stores the versus value, shows it and posts event 9.
  void SetValueFive(int32_t n);
  void ClearPendingAmount();
  // Whether data table 3 has a row of that id with item kind 1 (or 2).
  bool IsItemKindOne(int32_t itemId);
  bool IsItemKindTwo(int32_t itemId);
  // The frame loop's tick: the countdown labels every 100 ms while there
  // is no extra energy.
  void Update(int elapsedMs);

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // The labels bound to a type, in binding order (tests).
  const std::vector<MYUI::Label*>& BoundLabels(int32_t type) { return bound_[type]; }

  int32_t pendingAmount = 0;  // coins spent, not yet confirmed
  int32_t versusValue = 0;
  bool versusFlag1 = false;
  bool versusFlag2 = false;

 private:
  PlayerDataUpdater();
  void OnItemPurchase(const MessageRecord* record);
  void OnBalance(const MessageRecord* record);
  bool IsItemKind(int32_t itemId, uint8_t kind);

  std::map<int32_t, std::vector<MYUI::Label*>> bound_;
  int32_t sinceRefreshMs_ = 0;
};

// A start that never reached its play gives its spent energy back, once,
// and the top bar shows it; true when there was one to give.
bool GiveBackSpentEnergyShown();

}  // namespace GamePlay
