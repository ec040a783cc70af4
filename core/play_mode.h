// The play modes of the game object. The play request carries one as its
// mode, so the connection below the game names them too.
#pragma once

namespace GamePlay {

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

// The play request the loading stage sends for a race asks as mode 2,
// which the server charges no energy for.
inline constexpr PlayMode kRaceEntryRequest = kPlayTutorial;

}  // namespace GamePlay
