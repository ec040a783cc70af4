// The three "new" markers of the modes: marker 0 while the player has
// hidden songs, markers 1 and 2 for the mode kinds 3 and 4. Each is 0
// (none), 1 (new) or 2 (seen). The main page shows "ModeNew" while any is
// new; the mode selection shows and consumes them per mode. A login answer
// resets them.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"

namespace GamePlay {

class NewFlagManager : public MsgHander {
 public:
  static constexpr int kMarkerCount = 3;
  enum : int32_t { kNone = 0, kNew = 1, kSeen = 2 };

  static NewFlagManager* GetInstance();

  // Marker 0 follows the hidden songs first (unless seen); then 0 to 2
  // answer their own marker, any larger index whether any is new.
  bool IsNew(int index);
  // 0 to 2: a new marker becomes none; anything else is ignored.
  void ClearFlag(int index);
  // 0 to 2: a new marker becomes seen.
  void MarkSeen(int index);
  // 102 resets every marker.
  void HanderMessage(const MessageRecord* record) override;

  int32_t Marker(int index) const { return index >= 0 && index < kMarkerCount ? markers_[index] : kNone; }
  void SetMarkerForTesting(int index, int32_t value) { markers_[index] = value; }

 private:
  NewFlagManager();
  int32_t markers_[kMarkerCount] = {};
};

}  // namespace GamePlay
