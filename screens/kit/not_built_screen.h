// The screen of a stage whose feature is not built yet. Without it such a
// stage draws nothing and offers no control, so the only way out is to
// quit the game. A least-form stage enters it with one line and leaves it
// with one line:
//
//   void GuildListStage::Enter() { ScreenKit::EnterNotBuilt("Guilds"); }
//   void GuildListStage::Leave() { ScreenKit::LeaveNotBuilt(); }
//
// It shows the top bar with its back button, the stage's title and one
// line saying that the screen is not built yet; back returns to the stage
// the player came from. The stage that builds its feature replaces both
// lines with its own screen.
#pragma once

#include <cstdint>

class NotBuiltUIImpl;

namespace ScreenKit {

void EnterNotBuilt(const char* title);
void LeaveNotBuilt();
// Where the top bar's back button leads while the screen is up: the stage
// it was entered from (the main page when that is unknown or the same
// stage); -1 while it is not up.
int32_t NotBuiltBackTarget();
// The window, null before the first entry.
NotBuiltUIImpl* NotBuiltWindow();

}  // namespace ScreenKit
