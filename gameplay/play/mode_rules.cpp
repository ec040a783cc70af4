#include "gameplay/play/mode_rules.h"

#include "core/stage_id.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

namespace {

using namespace StageId;
using From = PlayRequestFrom;
using Mirror = MirrorOption;

// Guild songs cost energy like the other modes whose start screen spends
// it: the guild song start takes a unit for every play and the loading
// gives it back, so a restart checks for it too. The PaPa pause popup
// sends the guild song and the novice play to the song selection and
// restarts both without asking for energy.
constexpr ModeRules kRules[] = {
    // mode, energy, start, song list, cannot start, bad audio, refused, reconnected,
    // result retry checks energy, play request, mirror, offline, key pause, PaPa pause
    {kPlayNormal, true, kMusicInfo, kSelectSong, kSelectSong, kSelectSong, kSelectSong, kSelectSong, true,
     From::kPlayStage, Mirror::kFirstSet, false, {kSelectSong, true}, {kSelectSong, true}},
    {kPlayFloor, true, kFloorStart, kSelectSong, kFloorStart, kFloorStart, kFloorStart, kFloorStart, false,
     From::kPlayStage, Mirror::kModeSet, false, {kFloorStart, true}, {kFloorStart, true}},
    // A race is chosen again from the race screen; only a damaged song
    // goes back to the race's song list.
    {kPlayRace, false, kRaceMusicList, kRaceMusicList, kMusicRace, kRaceMusicList, kMusicRace, kMusicRace,
     false, From::kLoading, Mirror::kNever, false, {kRaceMusicList, false}, {kRaceMusicList, false}},
    // A trial comes from a pack in the shop, and a trial that cannot start
    // goes back there.
    {kPlayTrial, false, kShopping, kSelectSong, kShopping, kSelectSong, kSelectSong, kSelectSong, false,
     From::kNobody, Mirror::kNever, false, {kSelectSong, false}, {kSelectSong, false}},
    {kPlayPaPa, false, kSelectSong, kSelectSong, kSelectSong, kSelectSong, kSelectSong, kSelectSong, false,
     From::kNobody, Mirror::kNever, false, {kPaPaSelectSong, false}, {kPaPaSelectSong, false}},
    // A refused survival start shows its start screen again; a reconnect
    // mid-run ends the run at the song selection.
    {kPlaySurvival, true, kSurviveBegin, kSelectSong, kSelectSong, kSelectSong, kSurviveBegin, kSelectSong,
     true, From::kPlayStage, Mirror::kNever, false, {kSelectSong, true}, {kSelectSong, true}},
    {kPlayFriendsFloor, true, kFriendsFloorStart, kSelectSong, kFriendsFloorStart, kFriendsFloorStart,
     kFriendsFloorStart, kFriendsFloorStart, false, From::kPlayStage, Mirror::kModeSet, false,
     {kFriendsFloorStart, true}, {kFriendsFloorStart, true}},
    {kPlayGuildSong, true, kGuildSongStart, kSelectSong, kGuildSongStart, kGuildSongStart, kGuildSongStart,
     kGuildSongStart, false, From::kPlayStage, Mirror::kNever, false, {kGuildSongStart, true}, {kSelectSong, false}},
    // The novice has no account: its way out is the login, and it may not
    // choose another song.
    {kPlayNovice, false, kLogin, kSelectSong, kSelectSong, kSelectSong, kSelectSong, kSelectSong, false,
     From::kNobody, Mirror::kNever, true, {kNoStage, false}, {kSelectSong, false}},
};

constexpr ModeRules kOther{-1,          false,         kSelectSong,     kSelectSong, kSelectSong,
                           kSelectSong, kSelectSong,   kSelectSong,     false,
                           From::kNobody, Mirror::kNever, false, {kSelectSong, false}, {kSelectSong, false}};

}  // namespace

const ModeRules& RulesOf(int mode) {
  for (const ModeRules& r : kRules)
    if (r.mode == mode) return r;
  return kOther;
}

}  // namespace GamePlay
