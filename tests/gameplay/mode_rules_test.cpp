// Every way out of a play, for every play mode, as the players of each
// mode are sent: the screens read these answers from the mode rules, so a
// wrong row here is a wrong screen in the game. The screens' own tests
// drive a few of the rows through the real popups and the loading.
#include <gtest/gtest.h>

#include "core/stage_id.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"

namespace {

using namespace GamePlay;
using namespace GamePlay::StageId;

// Where a restart without energy goes: the mode's start screen when the
// restart checks the energy, else the loading of the same song.
int RetryWithoutEnergy(const ModeRules& rules, bool checksEnergy) {
  return checksEnergy ? rules.startStage : kLoading;
}

struct Exits {
  int mode;
  int keyQuit, papaQuit;                              // the pause popups' leave
  int keyRetry, papaRetry, resultRetry;               // play again without energy
  int notFetched, notStored, digest;                  // a song file that failed, by cause
  int result;                                         // the result's and game over's list
  int loadingBack, loadingBackRefund;                 // the loading's back button
  int refused, reconnected;
};

// kNoStage: leaving is refused (the novice has no song list).
constexpr Exits kExits[] = {
    {kPlayNormal, kSelectSong, kSelectSong, kMusicInfo, kMusicInfo, kMusicInfo, kSelectSong, kSelectSong, kSelectSong,
     kSelectSong, kMusicInfo, true, kSelectSong, kSelectSong},
    {kPlayFloor, kFloorStart, kFloorStart, kFloorStart, kFloorStart, kLoading, kFloorStart, kFloorStart, kFloorStart,
     kSelectSong, kFloorStart, true, kFloorStart, kFloorStart},
    {kPlayTutorial, kSelectSong, kSelectSong, kLoading, kLoading, kLoading, kSelectSong, kSelectSong, kSelectSong,
     kSelectSong, kSelectSong, false, kSelectSong, kSelectSong},
    // A race that cannot start goes back to the race screen; a damaged
    // song to the race's song list.
    {kPlayRace, kRaceMusicList, kRaceMusicList, kLoading, kLoading, kLoading, kMusicRace, kMusicRace, kRaceMusicList,
     kRaceMusicList, kRaceMusicList, false, kMusicRace, kMusicRace},
    {kPlayTrial, kSelectSong, kSelectSong, kLoading, kLoading, kLoading, kShopping, kShopping, kSelectSong, kSelectSong,
     kShopping, false, kSelectSong, kSelectSong},
    {kPlayPaPa, kPaPaSelectSong, kPaPaSelectSong, kLoading, kLoading, kLoading, kSelectSong, kSelectSong, kSelectSong,
     kSelectSong, kSelectSong, false, kSelectSong, kSelectSong},
    {kPlayPaPaTutorial, kSelectSong, kSelectSong, kLoading, kLoading, kLoading, kSelectSong, kSelectSong, kSelectSong,
     kSelectSong, kSelectSong, false, kSelectSong, kSelectSong},
    {kPlaySurvival, kSelectSong, kSelectSong, kSurviveBegin, kSurviveBegin, kSurviveBegin, kSelectSong, kSelectSong,
     kSelectSong, kSelectSong, kSurviveBegin, true, kSurviveBegin, kSelectSong},
    {kPlayFriendsFloor, kFriendsFloorStart, kFriendsFloorStart, kFriendsFloorStart, kFriendsFloorStart, kLoading,
     kFriendsFloorStart, kFriendsFloorStart, kFriendsFloorStart, kSelectSong, kFriendsFloorStart, true,
     kFriendsFloorStart, kFriendsFloorStart},
    // The PaPa pause leaves a guild song to the song selection and plays
    // it again without asking for energy.
    {kPlayGuildSong, kGuildSongStart, kSelectSong, kGuildSongStart, kLoading, kLoading, kGuildSongStart,
     kGuildSongStart, kGuildSongStart, kSelectSong, kGuildSongStart, true, kGuildSongStart, kGuildSongStart},
    // Only the key-mode pause refuses the novice a way back.
    {kPlayNovice, kNoStage, kSelectSong, kLoading, kLoading, kLoading, kSelectSong, kSelectSong, kSelectSong,
     kSelectSong, kLogin, false, kSelectSong, kSelectSong},
};

TEST(ModeRules, EveryExitOfEveryMode) {
  ASSERT_EQ(std::size(kExits), 11u) << "one row per play mode";
  for (const Exits& e : kExits) {
    SCOPED_TRACE(e.mode);
    const ModeRules& r = RulesOf(e.mode);
    const PauseRow& key = r.Pause(PausePopup::kKeyMode);
    const PauseRow& papa = r.Pause(PausePopup::kPaPa);
    EXPECT_EQ(key.leaveStage, e.keyQuit);
    EXPECT_EQ(papa.leaveStage, e.papaQuit);
    EXPECT_EQ(RetryWithoutEnergy(r, key.restartChecksEnergy), e.keyRetry);
    EXPECT_EQ(RetryWithoutEnergy(r, papa.restartChecksEnergy), e.papaRetry);
    EXPECT_EQ(RetryWithoutEnergy(r, r.resultRetryChecksEnergy), e.resultRetry);
    EXPECT_EQ(r.StageAfter(SongFileFailure::kNotFetched), e.notFetched);
    EXPECT_EQ(r.StageAfter(SongFileFailure::kNotStored), e.notStored);
    EXPECT_EQ(r.cannotStartStage, e.notFetched) << "no login, an unplayable chart";
    EXPECT_EQ(r.StageAfter(SongFileFailure::kDigestNeverMatched), e.digest);
    EXPECT_EQ(r.songListStage, e.result);
    EXPECT_EQ(r.startStage, e.loadingBack);
    EXPECT_EQ(r.costsEnergy, e.loadingBackRefund);
    EXPECT_EQ(r.refusedStage, e.refused);
    EXPECT_EQ(r.reconnectedStage, e.reconnected);
  }
}

// Who asks the server for the play, and what the play is without an
// account: the loading and the play stage both read these.
TEST(ModeRules, TheServerAndTheChartByMode) {
  const struct {
    int mode;
    PlayRequestFrom from;
    MirrorOption mirror;
    bool offline;
  } cases[] = {
      {kPlayNormal, PlayRequestFrom::kPlayStage, MirrorOption::kFirstSet, false},
      {kPlayFloor, PlayRequestFrom::kPlayStage, MirrorOption::kModeSet, false},
      {kPlayTutorial, PlayRequestFrom::kNobody, MirrorOption::kNever, false},
      {kPlayRace, PlayRequestFrom::kLoading, MirrorOption::kNever, false},
      {kPlayTrial, PlayRequestFrom::kNobody, MirrorOption::kNever, false},
      {kPlayPaPa, PlayRequestFrom::kNobody, MirrorOption::kNever, false},
      {kPlaySurvival, PlayRequestFrom::kPlayStage, MirrorOption::kNever, false},
      {kPlayFriendsFloor, PlayRequestFrom::kPlayStage, MirrorOption::kModeSet, false},
      {kPlayGuildSong, PlayRequestFrom::kPlayStage, MirrorOption::kNever, false},
      {kPlayNovice, PlayRequestFrom::kNobody, MirrorOption::kNever, true},
  };
  for (const auto& c : cases) {
    const ModeRules& r = RulesOf(c.mode);
    EXPECT_EQ(r.playRequestFrom, c.from) << c.mode;
    EXPECT_EQ(r.mirror, c.mirror) << c.mode;
    EXPECT_EQ(r.offline, c.offline) << c.mode;
  }
  EXPECT_EQ(&RulesOf(-1), &RulesOf(99)) << "an unknown mode has the default row";
  EXPECT_EQ(RulesOf(99).startStage, kSelectSong);
}

}  // namespace
