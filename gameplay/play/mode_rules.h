// What each play mode means for the screens around a play: whether a play
// costs energy, where the mode's plays are started from, who asks the
// server for the play, and where every way out of a play leads (a restart
// without energy, the loading's back button, a song file that did not
// come, a refused start, a reconnect, the result's list button, each
// pause popup's buttons). Every screen reads it here, so a new mode is one
// row; where two screens send one mode to different places, the row holds
// both.
#pragma once

namespace GamePlay {

// Who sends a mode's play request: its answer starts the play.
enum class PlayRequestFrom { kNobody, kLoading, kPlayStage };

// Which of the player's play-option sets mirrors the chart.
enum class MirrorOption { kNever, kFirstSet, kModeSet };

// Why a song file of a play is not usable.
enum class SongFileFailure {
  kNotFetched,          // the download failed (network, refusal, missing, too large)
  kNotStored,           // it came but could not be written
  kDigestNeverMatched,  // the audio's digest differed on every download
};

// The pause popups: the key-mode play's and the PaPa play's.
enum class PausePopup { kKeyMode, kPaPa };

struct PauseRow {
  // Where leaving the paused play goes; StageId::kNoStage: leaving is
  // refused with the novice's message.
  int leaveStage;
  // A restart from the key-mode play stage first checks the energy and,
  // without it, goes to the mode's start screen with the alert.
  bool restartChecksEnergy;
};

struct ModeRules {
  int mode;
  // A play takes one energy unit: the loading's back button gives it back.
  bool costsEnergy;
  // The screen a play of the mode is started from: a restart without
  // energy and the loading's back button lead there.
  int startStage;
  // The list the result, the game over and the song information go back to.
  int songListStage;
  // A play that cannot start: a song file that did not come or was not
  // stored, no login when ready, a chart that does not load.
  int cannotStartStage;
  // The audio's digest never matched: where the play goes instead.
  int badAudioStage;
  // The server refused the start, and where a reconnect that logged in
  // again leads: both return the player to the mode's choice.
  int refusedStage;
  int reconnectedStage;
  // The result's and the game over's play-again checks the energy.
  bool resultRetryChecksEnergy;
  PlayRequestFrom playRequestFrom;
  MirrorOption mirror;
  // The play has no account behind it: no server, no role, no reports.
  bool offline;
  PauseRow keyPause;
  PauseRow papaPause;

  int StageAfter(SongFileFailure failure) const {
    return failure == SongFileFailure::kDigestNeverMatched ? badAudioStage : cannotStartStage;
  }
  const PauseRow& Pause(PausePopup popup) const { return popup == PausePopup::kPaPa ? papaPause : keyPause; }
};

// The row of the mode; a mode without a row (the tutorials) costs nothing
// and starts and ends at the song selection.
const ModeRules& RulesOf(int mode);

}  // namespace GamePlay
