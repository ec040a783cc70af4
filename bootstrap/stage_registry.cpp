#include "bootstrap/stage_registry.h"

#include "data/loading_stage.h"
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
#include "modes/other/learn_stage.h"
#include "modes/other/music_race_stage.h"
#include "modes/other/race_apply_stage.h"
#include "modes/other/race_music_list_stage.h"
#include "modes/other/rank_for_race_stage.h"
#include "modes/other/survive_begin_stage.h"
#include "modes/other/survive_end_stage.h"
#include "modes/other/test_game_over_stage.h"
#include "modes/other/test_stage.h"
#include "modes/papa/papa_game_over_stage.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/papa_msg_box_stage.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_rank_stage.h"
#include "modes/papa/papa_select_song_stage.h"
#include "modes/papa/papa_summarize_stage.h"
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
#include "screens/login_stage.h"
#include "screens/logo_stage.h"
#include "screens/main_page_stage.h"
#include "screens/map_stage.h"
#include "screens/msg_box_stage.h"
#include "screens/music_info_stage.h"
#include "screens/select_mode_stage.h"
#include "screens/select_song_stage.h"
#include "screens/zr_logo.h"
#include "shop/active_login.h"
#include "shop/quest_stage.h"
#include "shop/shopping_stage.h"
#include "shop/star_mall_stage.h"
#include "social/new_message_box_stage.h"
#include "social/role_info_stage.h"
#include "social/role_main_stage.h"
#include "social/summarize_share_stage.h"
#include "social/winner_notify_stage.h"
#include "app/frame_steps.h"
#include "app/game_services.h"
#include "app/stage.h"
#include "social/winner_reward_pop.h"

namespace GamePlay {

namespace {
template <class T>
IStage* Make(Game* game) {
  return new T(game);
}
}  // namespace

const std::vector<StageRegistry::Entry>& StageRegistry::Table() {
  // Creation order; the list order of the game object follows it.
  static const std::vector<Entry> table = {
      {27, &Make<TableReader>},
      {8, &Make<LogoStage>},
      {0, &Make<LoginStage>},
      {1, &Make<LoadingStage>},
      {2, &Make<GameStage>},
      {4, &Make<SelectModeStage>},
      {5, &Make<GameOverStage>},
      {6, &Make<SummarizeStage>},
      {7, &Make<SelectSongStage>},
      {9, &Make<RankStage>},
      {10, &Make<ShoppingStage>},
      {11, &Make<LearnStage>},
      {13, &Make<ZRLogo>},
      {14, &Make<MsgBoxStage>},
      {15, &Make<MusicInfoStage>},
      {16, &Make<FloorStart>},
      {17, &Make<FloorSum>},
      {18, &Make<FloorRank>},
      {19, &Make<FloorGameOver>},
      {20, &Make<MusicRaceStage>},
      {21, &Make<RaceApplyStage>},
      {22, &Make<RaceMusicListStage>},
      {23, &Make<RankForRaceStage>},
      {24, &Make<RewardBoxStage>},
      {25, &Make<MainPageStage>},
      {26, &Make<ActiveLogin>},
      {28, &Make<RankChangeStage>},
      {30, &Make<TestGameOverStage>},
      {32, &Make<ShortFloorModeStage>},
      {29, &Make<LevelUpStage>},
      {33, &Make<PaPaGameStage>},
      {34, &Make<PaPaSelectSongStage>},
      {35, &Make<PaPaLoadingStage>},
      {38, &Make<PaPaMusicInfoStage>},
      {36, &Make<PaPaGameOverStage>},
      {37, &Make<PaPaSummarizeStage>},
      {41, &Make<WinnerNotifyStage>},
      {39, &Make<PaPaMsgBoxStage>},
      {40, &Make<PaPaRankStage>},
      {42, &Make<TestStage>},
      {12, &Make<QuestStage>},
      {43, &Make<NewMessageBoxStage>},
      {44, &Make<PvpMainStage>},
      {45, &Make<PvpListStage>},
      {46, &Make<PvpStateStage>},
      {47, &Make<PvpCompareStage>},
      {48, &Make<PvpScoreStage>},
      {49, &Make<PvpRankLevelStage>},
      {50, &Make<RoleMainStage>},
      {51, &Make<RoleInfoStage>},
      {52, &Make<SurviveBeginStage>},
      {53, &Make<SurviveEndStage>},
      {54, &Make<PvpLevelChangeStage>},
      {55, &Make<FriendFloorRank>},
      {56, &Make<MapStage>},
      {57, &Make<FriendsFloorStartStage>},
      {59, &Make<FloorSumShareStage>},
      {58, &Make<SummarizeShareStage>},
      {60, &Make<GuildListStage>},
      {62, &Make<GuildRankStage>},
      {63, &Make<GuildIMStage>},
      {61, &Make<MyGuildStage>},
      {64, &Make<GuildSongStartStage>},
      {65, &Make<GuildSongRankStage>},
      {66, &Make<GuildPvpStage>},
      {67, &Make<StarMallStage>},
  };
  return table;
}

void StageRegistry::CreateStages(Game* game) { CreateStages(game, Table()); }

void StageRegistry::CreateStages(Game* game, const std::vector<Entry>& table) {
  WinnerRewardPop::GetInstance();
  for (const Entry& entry : table) {
    IStage* stage = entry.create(game);
    game->AddStage(stage);
    // The two play stages take raw touches; every other stage gets them
    // through the UI toolkit.
    if (entry.id == kGameStageId || entry.id == kPaPaGameStageId) game->Steps().AddTouchListener(stage);
  }
  game->ChangeStage(kFirstStageId);
  game->Services().LoadConfig();
}

}  // namespace GamePlay
