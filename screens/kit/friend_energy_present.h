// The client's memory of energy presents between friends, one record per
// friend, and the one place that decides which present controls a friend
// row shows. It holds no network code and no timer: the present handler
// (shop/present_energy_stage.h) fills the records from the server's
// answers, the friend lists register their rows and name the targets, and
// the mail box asks whether a friend may be presented today.
//
// Friend ids are the friends' open ids. An empty id, or one that is not
// valid UTF-8, never gets a record: every operation ignores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MYUI {
class Control;
}

struct PresentState {
  int32_t PresentTime = 0;  // server seconds of the player's last present; 0: never
  uint8_t Refused = 0;      // the friend takes no presents
  uint8_t Reply = 0;        // the friend presented first: a present now answers it
  uint8_t AskBlocked = 0;   // the player may not ask this friend
  uint8_t Asked = 0;        // the player asked this friend today
};

class FriendEnergyPresent {
 public:
  static FriendEnergyPresent* GetInstance();

  // A friend row of a list: its user string is the friend id. Lists add
  // each row as they make it and call RemoveRowsOf before they remove
  // their items, so no row outlives its registration.
  void AddRow(MYUI::Control* row);
  void RemoveRowsOf(const MYUI::Control* list);

  // The friend's record, made zeroed when missing; null for an id that can
  // have none.
  PresentState* GetState(const std::string& id);
  // The record without making one.
  const PresentState* FindState(const std::string& id) const;

  // The friend refuses presents (the lists' mark); repaints nothing.
  void SetPresented(const std::string& id);
  // accepts 1 clears the refusal of a known friend; anything else marks
  // the friend (making the record). Repaints nothing.
  void SetRefused(const std::string& id, int32_t accepts);
  // Raises the present time, never lowers it, and repaints the friend's
  // rows either way; a negative time changes and repaints nothing.
  void SetPresentTime(const std::string& id, int32_t seconds);
  void RefreshFriend(const std::string& id);
  void RefreshAll();
  // The receive switch of the player's own rows.
  void SetReceiveSwitch(bool on);

  void ClearStates() { states_.clear(); }
  void ClearReplyFlags();
  void ClearAskBlockedFlags();
  void ClearAskedFlags();

  // True for a friend without a record (none is made), false for one who
  // refuses, else whether today's present is still to be made.
  bool CanPresent(const std::string& id) const;
  // A plain friend row: not the player's own, not an invitation, not a
  // refusal.
  bool IsFriendRow(const MYUI::Control* row) const;
  void RefreshRow(MYUI::Control* row);

  size_t RowCount() const { return rows_.size(); }
  size_t StateCount() const { return states_.size(); }

  // Whether an id can have a record and go on the wire.
  static bool IsUsableId(const std::string& id);

  // The friends of the last present and ask requests; the answers act on
  // these, not on the ids the requests carried.
  std::string PresentTarget;
  std::string AskTarget;

 private:
  FriendEnergyPresent() = default;
  bool PresentedToday(const PresentState& state) const;

  std::vector<MYUI::Control*> rows_;
  std::map<std::string, PresentState> states_;
};
