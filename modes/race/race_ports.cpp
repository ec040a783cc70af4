/*
 * Forwards the screens' notice queries to the InnerRaceManager singleton, keeping no state or
 * window pointer of its own.
 */
#include "modes/race/race_ports.h"

#include "modes/race/inner_race_manager.h"
#include "modes/race/inner_race_ui.h"

namespace GamePlay {

bool RaceNoticeBoard::HasRaceNotices() { return InnerRaceManager::GetInstance()->HasNotices(); }
MYUI::Window* RaceNoticeBoard::GetRaceNoticeWindow() { return InnerRaceManager::GetInstance()->GetRaceWindow(); }

}  // namespace GamePlay
