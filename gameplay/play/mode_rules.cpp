#include "gameplay/play/mode_rules.h"

#include "core/stage_id.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

namespace {

// Guild songs cost energy like the other modes whose start screen spends
// it: the guild song start takes a unit for every play and the loading
// gives it back, so a restart checks for it too.
constexpr ModeRules kRules[] = {
    {kPlayNormal, true, StageId::kMusicInfo, StageId::kSelectSong},
    {kPlayFloor, true, StageId::kFloorStart, StageId::kFloorStart},
    {kPlayRace, false, StageId::kRaceMusicList, StageId::kRaceMusicList},
    // A trial comes from a pack in the shop.
    {kPlayTrial, false, StageId::kShopping, StageId::kSelectSong},
    {kPlayPaPa, false, StageId::kSelectSong, StageId::kPaPaSelectSong},
    {kPlaySurvival, true, StageId::kSurviveBegin, StageId::kSelectSong},
    {kPlayFriendsFloor, true, StageId::kFriendsFloorStart, StageId::kFriendsFloorStart},
    {kPlayGuildSong, true, StageId::kGuildSongStart, StageId::kGuildSongStart},
    // The novice has no account: its way out is the login.
    {kPlayNovice, false, StageId::kLogin, StageId::kSelectSong},
};

constexpr ModeRules kOther{-1, false, StageId::kSelectSong, StageId::kSelectSong};

}  // namespace

const ModeRules& RulesOf(int mode) {
  for (const ModeRules& r : kRules)
    if (r.mode == mode) return r;
  return kOther;
}

}  // namespace GamePlay
