// The race mode's answer to the screens' race notice port: the inner race
// manager's notices, asked when called.
#pragma once

#include "screens/kit/race_notice_port.h"

namespace GamePlay {

class RaceNoticeBoard : public RaceNoticePort {
 public:
  bool HasRaceNotices() override;
  MYUI::Window* GetRaceNoticeWindow() override;
};

}  // namespace GamePlay
