// What each play mode means for the screens around a play: whether a play
// costs energy, where the mode's plays are started from, and which song
// list leaving a play returns to. The pause popups of both play kinds and
// the loading screen read it here, so a new mode is one row.
#pragma once

namespace GamePlay {

struct ModeRules {
  int mode;
  // A play takes one energy unit: a restart needs one, and backing out of
  // the loading gives it back.
  bool costsEnergy;
  // The screen a play of the mode is started from: a restart without
  // energy and the loading's back button lead there.
  int startStage;
  // The mode's song list, where leaving a paused play goes.
  int songListStage;
};

// The row of the mode; a mode without a row costs nothing and starts and
// ends at the song selection.
const ModeRules& RulesOf(int mode);

}  // namespace GamePlay
