// Every shipped layout, loaded with its layout class, binds every member:
// a renamed or retyped control in a layout file fails here, not on a
// player's screen. Each screen adds its row.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay/screens/game_over_ui.h"
#include "gameplay/screens/revive_ui.h"
#include "guild/guild_creat_ui.h"
#include "guild/guild_im_ui.h"
#include "guild/guild_join_setting_ui.h"
#include "guild/guild_list_ui.h"
#include "guild/guild_praise_ui.h"
#include "guild/guild_pvp_list_ui.h"
#include "guild/guild_rank_ui.h"
#include "guild/guild_song_rank_ui.h"
#include "guild/guild_song_start_ui.h"
#include "guild/guild_week_rank_ui.h"
#include "guild/my_guild_ui.h"
#include "modes/floor/floor_game_over_ui.h"
#include "modes/floor/floor_rank_ui.h"
#include "modes/floor/floor_start_ui.h"
#include "modes/floor/floor_sum_ui.h"
#include "modes/floor/friends_floor_invite_manager.h"
#include "modes/floor/friends_floor_start_ui.h"
#include "modes/floor/reward_box_ui.h"
#include "modes/floor/short_floor_mode_ui.h"
#include "modes/papa/papa_game_over_ui.h"
#include "modes/papa/papa_game_pause_ui.h"
#include "modes/papa/papa_gaming_ui.h"
#include "modes/papa/papa_loading_ui.h"
#include "modes/papa/papa_messages_ui.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/papa_random_lucky.h"
#include "modes/papa/papa_rank_ui.h"
#include "modes/papa/papa_select_song.h"
#include "modes/papa/papa_summarize_ui.h"
#include "modes/race/inner_race_ui.h"
#include "modes/race/music_race_ui.h"
#include "modes/race/race_apply_ui.h"
#include "modes/race/race_music_list_ui.h"
#include "modes/race/rank_for_race_ui.h"
#include "modes/race/select_division.h"
#include "modes/survival/survive_begin_ui.h"
#include "modes/survival/survive_end_ui.h"
#include "modes/trial/test_game_over_ui.h"
#include "pvp/pvp_compare_ui.h"
#include "pvp/pvp_level_change_ui.h"
#include "pvp/pvp_list_ui.h"
#include "pvp/pvp_main_ui.h"
#include "pvp/pvp_rank_level_ui.h"
#include "pvp/pvp_reward_ui.h"
#include "pvp/pvp_score_buy_ui.h"
#include "pvp/pvp_score_ui.h"
#include "pvp/pvp_state_ui.h"
#include "ranks/friend_floor_rank_ui.h"
#include "ranks/last_week_rank_ui.h"
#include "ranks/rank_change_ui.h"
#include "ranks/rank_ui.h"
#include "ranks/week_rank_sum_ui.h"
#include "screenbase/song_download.h"
#include "screens/dialog/dialog.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/level_up/level_up_ui.h"
#include "screens/loading/loading_ui.h"
#include "screens/login/login_ui.h"
#include "screens/login/logo_ui.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/setting.h"
#include "screens/map/map_ui.h"
#include "screens/messages/player_messages_ui.h"
#include "screens/music_info/music_info.h"
#include "screens/song_select/select_mode.h"
#include "screens/song_select/select_song_ui.h"
#include "screens/test_popup/test_ui.h"
#include "screens/top_bar/top_bar.h"
#include "shop/buy_energy/buy_energy.h"
#include "shop/buy_gold.h"
#include "shop/buy_song_bag.h"
#include "shop/item_page/item_page_new.h"
#include "shop/key_buy_ui.h"
#include "shop/noble/noble_ui.h"
#include "shop/quest_ui.h"
#include "shop/rewards/active_login_ui.h"
#include "shop/rewards/lumo_vip_ui.h"
#include "shop/rewards/noble_tips.h"
#include "shop/rewards/wheel_fortune.h"
#include "shop/shopping_ui.h"
#include "shop/star_daily_ui.h"
#include "shop/star_mall/star_mall_ui.h"
#include "social/floor_sum_share_ui.h"
#include "social/inner_public_notify.h"
#include "social/mail_box_ui.h"
#include "social/personal_information_ui.h"
#include "social/public_notify.h"
#include "social/rank_change_share_ui.h"
#include "social/role_info_ui.h"
#include "social/role_main_ui.h"
#include "social/share_board.h"
#include "social/summarize_share_ui.h"
#include "social/winner_notify_ui.h"
#include "social/winner_reward_pop.h"
#include "support/screen_test.h"

namespace {

// The class whose members a layout's bindings set: the layout itself, or a
// base that layouts with the same controls share.
template <class Binding>
struct BoundClass;
// Pulls W out of the element type of a bindings table. The primary template above is declared but
// never defined, so a Bindings() whose elements are not MYUI::ControlBinding of some class stops
// the build instead of passing unnoticed.
template <class W>
struct BoundClass<MYUI::ControlBinding<W>> {
  using type = W;
};
// Worked out at compile time: decltype does not call Bindings(), it only reads its return type,
// which must be a container returned by value, since a reference type has no value_type. If
// Layout::Bindings() holds ControlBinding<Base> elements, BoundBy<Layout> is Base, even though the
// layout class is Layout.
template <class Layout>
using BoundBy = typename BoundClass<typename decltype(Layout::Bindings())::value_type>::type;

// Makes the layout's window and returns the names of the bindings that left their member unset; an
// empty list means all are bound. Nothing in the signature mentions Layout, so it has to be named
// at each use, as the table below does.
template <class Layout>
std::vector<std::string> Unbound() {
  // Runs only when the test loop calls the row, so the fixture is already set up when the layout
  // is created.
  MYUI::Window* window = Layout::Create();
  // A window that could not be made has to fail its row. An empty list would count as success, so
  // one made-up name in brackets is returned, which the comparison then prints. Returning here
  // also keeps the null pointer from being dereferenced below.
  if (window == nullptr) return {"(no window)"};
  // The downcast is unchecked: Layout::Create() must return an object that really is a Layout.
  // Naming BoundBy<Layout> explicitly matters for a layout that shares its bindings, because the
  // Layout object is then passed as the base class that owns the members.
  return MYUI::UnboundNames<BoundBy<Layout>>(*static_cast<Layout*>(window), Layout::Bindings());
}

// Adds nothing to the base fixture; it gives the suite its name and runs the test within the
// screen set-up that creating windows relies on.
class ShippedLayouts : public lbtest::ScreenTest {};

// One test walks all the rows in table order. A new layout needs its header included above and a
// row here; without the row its bindings are not checked by this test, and nothing reports the
// omission.
TEST_F(ShippedLayouts, BindEveryMember) {
  // The array takes its length from the rows, so there is no count to keep in step. Building it
  // creates no window: each row only stores the address of a function, and the loop at the end
  // calls them one after another.
  const struct {
    // Serves only as the label in a failure message. It is not compared with the class beside it,
    // so a wrong label would not fail the test but would send the reader to the wrong layout.
    const char* layout;
    // Every Unbound<Layout> is a separate function with the same signature, which lets unrelated
    // layout classes share one array. Taking its address also instantiates the template, so a
    // class lacking Create() or Bindings() is caught when the test is compiled.
    std::function<std::vector<std::string>()> unbound;
  } layouts[] = {
      {"MessageBox", &Unbound<MessageBox>},
      {"TopBar", &Unbound<TopBar>},
      {"Logo", &Unbound<LogoUI>},
      {"Login", &Unbound<LoginUI>},
      {"DownLoad", &Unbound<GamePlay::DownLoad>},
      {"Revive", &Unbound<ReviveUI>},
      {"GameOver", &Unbound<GameOverUI>},
      {"ItemPageNew", &Unbound<GamePlay::ItemPageNew>},
      {"MainPage", &Unbound<MainPage>},
      {"Setting", &Unbound<Setting>},
      {"SelectMode", &Unbound<SelectMode>},
      {"SelectSong", &Unbound<SelectSongUI>},
      {"MsgBox", &Unbound<MsgBoxUI>},
      {"NewMessageBox", &Unbound<NewMessageBox>},
      {"MusicInfo", &Unbound<MusicInfo>},
      {"Loading", &Unbound<LoadingUI>},
      {"FloorStart", &Unbound<FloorStartUI>},
      {"FloorSum", &Unbound<FloorSumUI>},
      {"FloorGameOver", &Unbound<FloorGameOverUI>},
      {"FloorRewardBox", &Unbound<FloorRewardBoxUI>},
      {"ShortFloorMode", &Unbound<ShortFloorMode>},
      {"FloorDetail", &Unbound<FloorDetail>},
      {"FloorRank", &Unbound<FloorRankUI>},
      {"Rank", &Unbound<RankUI>},
      {"RankChange", &Unbound<RankChangeUI>},
      {"WeekRankSum", &Unbound<WeekRankSum>},
      {"SummarizeShare", &Unbound<SummarizeShareUI>},
      {"FloorSumShare", &Unbound<FloorSumShareUI>},
      {"RankChangeShare", &Unbound<RankChangeShareUI>},
      {"WinnerNotify", &Unbound<WinnerNotifyUI>},
      {"WinnerRewardDesc", &Unbound<WinnerRewardDesc>},
      {"LastWeekRank", &Unbound<LastWeekRank>},
      {"FriendFloorRank", &Unbound<FriendFloorRankUI>},
      {"RoleMainUI", &Unbound<RoleMainUI>},
      {"RoleInfoUI", &Unbound<RoleInfoUI>},
      {"PersonalInformation", &Unbound<PersonalInformation>},
      {"FriendsFloorStart", &Unbound<FriendsFloorStartUI>},
      {"FriendsFloorInvite", &Unbound<FriendsFloorInvite>},
      {"Map", &Unbound<MapUI>},
      {"Test", &Unbound<::Test>},
      {"LevelUp", &Unbound<LevelUpUI>},
      {"PaPaSelectSong", &Unbound<PaPaSelectSong>},
      {"PaPaRank", &Unbound<PaPaRank>},
      {"PaPaMsgBox", &Unbound<PaPaMsgBoxUI>},
      {"PaPaMusicInfo", &Unbound<PaPaMusicInfoUI>},
      {"PaPaLoading", &Unbound<PaPaLoadingUI>},
      {"PaPaGameOver", &Unbound<PaPaGameOverUI>},
      {"PaPaSummarize", &Unbound<PaPaSummarizeUI>},
      {"PaPaGaming", &Unbound<PaPaGamingUI>},
      {"PaPaGamePause", &Unbound<PaPaGamePauseUI>},
      {"PaPaRandomLucky", &Unbound<PaPaRandomLucky>},
      {"PvpMain", &Unbound<PvpMainUI>},
      {"PvpState", &Unbound<PvpStateUI>},
      {"InnerRace", &Unbound<InnerRace>},
      {"PublicNotify", &Unbound<PublicNotify>},
      {"InnerPublicNotify", &Unbound<InnerPublicNotify>},
      {"MusicRace", &Unbound<MusicRaceUI>},
      {"RankForRace", &Unbound<RankForRaceUI>},
      {"SelectDivision", &Unbound<SelectDivision>},
      {"RaceMusicList", &Unbound<RaceMusicListUI>},
      {"RaceApply", &Unbound<RaceApplyUI>},
      {"PvpList", &Unbound<PvpListUI>},
      {"PvpReward", &Unbound<PvpRewardUI>},
      {"PvpScore", &Unbound<PvpScoreUI>},
      {"PvpScoreBuy", &Unbound<PvpScoreBuyUI>},
      {"PvpCompare", &Unbound<PvpCompareUI>},
      {"PvpLevelChange", &Unbound<PvpLevelChangeUI>},
      {"PvpRankLevel", &Unbound<PvpRankLevelUI>},
      {"TestGameOver", &Unbound<TestGameOver>},
      {"SurviveBegin", &Unbound<SurviveBegin>},
      {"SurviveEnd", &Unbound<SurviveEnd>},
      {"ShareBoard", &Unbound<ShareBoard>},
      {"BuyEnergy", &Unbound<BuyEnergy>},
      {"GuildList", &Unbound<GuildListUI>},
      {"GuildCreat", &Unbound<GuildCreatUI>},
      {"MyGuild", &Unbound<MyGuildUI>},
      {"GuildRank", &Unbound<GuildRankUI>},
      {"GuildSongStart", &Unbound<GuildSongStartUI>},
      {"GuildJoinSetting", &Unbound<GuildJoinSettingUI>},
      {"GuildPraise", &Unbound<GuildPraiseUI>},
      {"GuildIM", &Unbound<GuildIMUI>},
      {"GuildWeekRank", &Unbound<GuildWeekRankUI>},
      {"GuildPvpList", &Unbound<GuildPvpListUI>},
      {"GuildSongRank", &Unbound<GuildSongRankUI>},
      {"Shopping", &Unbound<ShoppingUI>},
      {"Quest", &Unbound<QuestUI>},
      {"StarMall", &Unbound<StarMallUI>},
      {"StarDaily", &Unbound<StarDailyUI>},
      {"KeyBuy", &Unbound<KeyBuyUI>},
      {"BuyGold", &Unbound<BuyGold>},
      {"BuySongBag", &Unbound<BuySongBag>},
      {"ActiveLogin", &Unbound<ActiveLoginUI>},
      {"NobleOpen", &Unbound<NobleOpenUI>},
      {"NobleExpire", &Unbound<NobleExpireUI>},
      {"WheelFortune", &Unbound<WheelFortune>},
      {"LumoVIP", &Unbound<LumoVIPUI>},
      {"NobleUI", &Unbound<NobleUI>},
  };
  // Comparing with an empty list, instead of asking whether the result is empty, makes a failure
  // print the names themselves: a row that returns {"btnOK"} shows that name followed by its
  // layout label. EXPECT rather than ASSERT lets the loop go on, so one run reports the broken
  // bindings of all layouts, not just the first.
  for (const auto& l : layouts) EXPECT_EQ(l.unbound(), std::vector<std::string>{}) << l.layout;
}

}  // namespace
