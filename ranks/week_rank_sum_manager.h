// The weekly summary: every answer to the short floors' weekly rank request
// (324 of kind 13 -> 325) comes here, whatever screen is current; the first
// one of a week the player has not seen opens the summary popup over it,
// and the week (with the player's open id, so another player on the same
// device sees it too) is remembered under "weekranksumtime" in the public
// configuration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msg_hander.h"

class WeekRankSumImpl;

namespace GamePlay {

class WeekRankSumManager : public MsgHander {
 public:
  static constexpr const char* kShownWeekKey = "weekranksumtime";
  static constexpr int32_t kWeeklyRankKind = 13;

  // A place as another feature fills the popup with it.
  struct Place {
    std::string openId, nickname;
    int32_t value = 0;
  };

  static WeekRankSumManager* GetInstance();
  void HanderMessage(const MessageRecord* record) override;
  // The popup, made (hidden, textures released) on first use; null while
  // the UI tree has none.
  WeekRankSumImpl* GetPopup();
  // The main page was entered: a shown summary goes without anything being
  // remembered.
  void HideSummary();
  // The popup in another kind (the winner reward's): shown, its texts, the
  // places in order, the own part.
  void ShowFilled(int32_t kind, const std::vector<Place>& places, int32_t ownRank, int32_t ownValue);

 private:
  WeekRankSumManager();
  WeekRankSumImpl* popup_ = nullptr;
};

}  // namespace GamePlay
