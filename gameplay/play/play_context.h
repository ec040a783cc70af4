// What play options and the play result read of the running game: the game
// object's play mode and whether a player-versus-player match runs. The
// match belongs to a higher layer, which installs its view at start-up.
#pragma once

namespace GamePlay {

// Play modes of the game object.
enum PlayMode : int {
  kPlayNormal = 0,
  kPlayFloor = 1,
  kPlayTutorial = 2,
  kPlayRace = 3,
  kPlayTrial = 4,
  kPlayPaPa = 5,
  kPlayPaPaTutorial = 6,
  kPlaySurvival = 7,
  kPlayFriendsFloor = 8,
  kPlayGuildSong = 9,
  kPlayNovice = 10,
};

// Implemented by the match state of the versus screens.
class VersusMatchView {
 public:
  virtual ~VersusMatchView() = default;
  // Both running flags of the match state are set.
  virtual bool IsMatchRunning() const = 0;
  // The matched room forbids role skills.
  virtual bool IsRoomSkillBlocked() const = 0;
};

// Installs the match view (null: no match ever runs). Not owned.
void SetVersusMatchView(const VersusMatchView* view);
bool IsVersusMatchRunning();
bool IsVersusRoomSkillBlocked();

// The game object's current play mode.
int CurrentPlayMode();

}  // namespace GamePlay
