/*
 * Builds the game's stages from a table that pairs each stage id with a function creating that
 * stage. Stage<T> makes an entry from a class, Table holds the entries in creation order, and
 * CreateStages walks them, adding each new stage to the game and registering the two play stages
 * for raw touches. Only when the whole table is done does it change to the first stage. The order
 * of the table therefore sets both the order of construction and the order in which stages are
 * added.
 */
#include "bootstrap/stage_registry.h"

#include "app/frame_steps.h"
#include "core/game_services.h"
#include "core/stage.h"
#include "data/table_reader.h"
#include "gameplay/game_over_stage.h"
#include "gameplay/game_stage.h"
#include "gameplay/summarize_stage.h"
#include "guild/guild_im_stage.h"
#include "guild/guild_list_stage.h"
#include "guild/guild_pvp_stage.h"
#include "guild/guild_rank_stage.h"
#include "guild/guild_song_rank_stage.h"
#include "guild/guild_song_start_stage.h"
#include "guild/my_guild_stage.h"
#include "modes/floor/floor_game_over.h"
#include "modes/floor/floor_rank.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_sum.h"
#include "modes/floor/floor_sum_share_stage.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "modes/floor/reward_box_stage.h"
#include "modes/floor/short_floor_mode_stage.h"
#include "modes/learn/learn_stage.h"
#include "modes/papa/papa_game_over_stage.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/papa_messages_stage.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_rank_stage.h"
#include "modes/papa/papa_select_song_stage.h"
#include "modes/papa/papa_summarize_stage.h"
#include "modes/race/music_race_stage.h"
#include "modes/race/race_apply_stage.h"
#include "modes/race/race_music_list_stage.h"
#include "modes/race/rank_for_race_stage.h"
#include "modes/survival/survive_begin_stage.h"
#include "modes/survival/survive_end_stage.h"
#include "modes/trial/test_game_over_stage.h"
#include "pvp/pvp_compare_stage.h"
#include "pvp/pvp_level_change_stage.h"
#include "pvp/pvp_list_stage.h"
#include "pvp/pvp_main_stage.h"
#include "pvp/pvp_rank_level_stage.h"
#include "pvp/pvp_score_stage.h"
#include "pvp/pvp_state_stage.h"
#include "ranks/friend_floor_rank.h"
#include "ranks/rank_change_stage.h"
#include "ranks/rank_stage.h"
#include "screens/level_up_stage.h"
#include "screens/loading/loading_stage.h"
#include "screens/login/login_stage.h"
#include "screens/login/logo_stage.h"
#include "screens/login/zr_logo.h"
#include "screens/main_page/main_page_stage.h"
#include "screens/map_stage.h"
#include "screens/messages/player_messages_stage.h"
#include "screens/music_info/music_info_stage.h"
#include "screens/song_select/select_mode_stage.h"
#include "screens/song_select/select_song_stage.h"
#include "screens/test_popup/test_stage.h"
#include "shop/active_login.h"
#include "shop/quest_stage.h"
#include "shop/shopping_stage.h"
#include "shop/star_mall_stage.h"
#include "social/mail_box_stage.h"
#include "social/role_info_stage.h"
#include "social/role_main_stage.h"
#include "social/summarize_share_stage.h"
#include "social/winner_notify_stage.h"
#include "social/winner_reward_pop.h"

namespace GamePlay {

namespace {
// Gives every stage class a plain function of one shape, whose address an Entry can hold. T needs
// a constructor taking a Game* and must convert to IStage*.
template <class T>
IStage* Make(Game* game) {
  // Each call makes a new object and returns it as a bare pointer; CreateStages passes it straight
  // to the game.
  return new T(game);
}
// The entry of stage class T, with the id the class answers.
template <class T>
StageRegistry::Entry Stage() {
  // The id is read from the class, so it is known without building a stage, and id and creator
  // cannot come from different classes.
  return {T::kStageId, &Make<T>};
}
}  // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. To add a stage, include its header and put a line at the place where it should be
// created.
const std::vector<StageRegistry::Entry>& StageRegistry::Table() {
  // Creation order; the list order of the game object follows it.
  static const std::vector<Entry> table = {
      Stage<TableReader>(),
      Stage<LogoStage>(),
      Stage<LoginStage>(),
      Stage<LoadingStage>(),
      Stage<GameStage>(),
      Stage<SelectModeStage>(),
      Stage<GameOverStage>(),
      Stage<SummarizeStage>(),
      Stage<SelectSongStage>(),
      Stage<RankStage>(),
      Stage<ShoppingStage>(),
      Stage<LearnStage>(),
      Stage<ZRLogo>(),
      Stage<MsgBoxStage>(),
      Stage<MusicInfoStage>(),
      Stage<FloorStart>(),
      Stage<FloorSum>(),
      Stage<FloorRank>(),
      Stage<FloorGameOver>(),
      Stage<MusicRaceStage>(),
      Stage<RaceApplyStage>(),
      Stage<RaceMusicListStage>(),
      Stage<RankForRaceStage>(),
      Stage<RewardBoxStage>(),
      Stage<MainPageStage>(),
      Stage<ActiveLogin>(),
      Stage<RankChangeStage>(),
      Stage<TestGameOverStage>(),
      Stage<ShortFloorModeStage>(),
      Stage<LevelUpStage>(),
      Stage<PaPaGameStage>(),
      Stage<PaPaSelectSongStage>(),
      Stage<PaPaLoadingStage>(),
      Stage<PaPaMusicInfoStage>(),
      Stage<PaPaGameOverStage>(),
      Stage<PaPaSummarizeStage>(),
      Stage<WinnerNotifyStage>(),
      Stage<PaPaMsgBoxStage>(),
      Stage<PaPaRankStage>(),
      Stage<TestStage>(),
      Stage<QuestStage>(),
      Stage<NewMessageBoxStage>(),
      Stage<PvpMainStage>(),
      Stage<PvpListStage>(),
      Stage<PvpStateStage>(),
      Stage<PvpCompareStage>(),
      Stage<PvpScoreStage>(),
      Stage<PvpRankLevelStage>(),
      Stage<RoleMainStage>(),
      Stage<RoleInfoStage>(),
      Stage<SurviveBeginStage>(),
      Stage<SurviveEndStage>(),
      Stage<PvpLevelChangeStage>(),
      Stage<FriendFloorRank>(),
      Stage<MapStage>(),
      Stage<FriendsFloorStartStage>(),
      Stage<FloorSumShareStage>(),
      Stage<SummarizeShareStage>(),
      Stage<GuildListStage>(),
      Stage<GuildRankStage>(),
      Stage<GuildIMStage>(),
      Stage<MyGuildStage>(),
      Stage<GuildSongStartStage>(),
      Stage<GuildSongRankStage>(),
      Stage<GuildPvpStage>(),
      Stage<StarMallStage>(),
  };
  return table;
}

// Uses the full table; the overload below takes any other list of entries.
void StageRegistry::CreateStages(Game* game) { CreateStages(game, Table()); }

// Stages are added one after another, and the change to kFirstStageId comes after the loop, so the
// given table should hold a stage with that id. An empty table would still reach that change.
// Calling this twice on one game would create and add a second set.
void StageRegistry::CreateStages(Game* game, const std::vector<Entry>& table) {
  // The result is dropped: the call matters only for what GetInstance does, and it comes before
  // the first stage is constructed.
  WinnerRewardPop::GetInstance();
  for (const Entry& entry : table) {
    // While this constructor runs, only the stages of earlier entries have been handed to
    // AddStage. A stage that looks up a later one while being built could not count on finding it.
    IStage* stage = entry.create(game);
    // Done before the touch registration below, which compares the entry's id, not the object's
    // type. With the full table GameStage is registered before PaPaGameStage, as it stands earlier
    // in the list.
    game->AddStage(stage);
    // The two play stages take raw touches; every other stage gets them
    // through the UI toolkit.
    if (entry.id == GameStage::kStageId || entry.id == PaPaGameStage::kStageId) game->Steps().AddTouchListener(stage);
  }
  // The configuration was loaded by the engine start-up and nothing has
  // changed it since: loading it again here would only repeat the reads
  // and the setters' effects (music, orientation).
  game->ChangeStage(kFirstStageId);
}

}  // namespace GamePlay
