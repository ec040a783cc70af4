// How a touch changed, as the window hands it to the touch screen: the
// numbers the game's touch entry has always taken (a cancelled touch
// counts as ended; a touch that stands still is not handed on).
#pragma once

namespace lb {

enum TouchPhase : int { kPhaseBegan = 0, kPhaseEnded = 2, kPhaseMoved = 4 };

}  // namespace lb
