/*
 * Plugs one object into each port setter, so that screens can call features through interfaces
 * without including them.
 */
#include "bootstrap/screen_ports_wiring.h"

#include "guild/guild_ports.h"
#include "modes/floor/floor_ports.h"
#include "modes/papa/papa_ports.h"
#include "modes/race/race_ports.h"
#include "modes/trial/test_bag_song_manager.h"
#include "ranks/rank_ports.h"
#include "screens/kit/start_lock_port.h"
#include "shop/energy_monitor.h"
#include "shop/shop_ports.h"
#include "social/social_ports.h"

namespace GamePlay {

void InstallScreenPorts() {
  SetEnergyPort(EnergyMonitor::GetInstance());
  // This object and the others declared here are function statics: the setters get their
  // addresses, which must outlive the call. They are built on the first call, in the order
  // written, and a second call would hand over the same objects.
  static ShopEnergyPresents energyPresents;
  SetEnergyPresentPort(&energyPresents);
  static ShopItems items;
  SetItemPort(&items);
  static ShopPrivileges privileges;
  SetPrivilegePort(&privileges);
  static ShopTopUp topUp;
  SetTopUpPort(&topUp);
  static ShopMainPagePopups shopPopups;
  SetShopPopupPort(&shopPopups);
  static SocialShares shares;
  SetSharePort(&shares);
  static SocialRoles roles;
  SetRolePort(&roles);
  static SocialPlayers players;
  SetPlayerPort(&players);
  static SocialWinners winners;
  SetWinnerPort(&winners);
  static SocialNotices notices;
  SetNoticePort(&notices);
  static PaPaStagePort papaPlay;
  SetPaPaPlayPort(&papaPlay);
  static PaPaSongSelection songSelection;
  SetSongSelectionPort(&songSelection);
  static FloorStagePort floors;
  SetFloorPort(&floors);
  static GuildStorePort guild;
  SetGuildPort(&guild);
  static RankScreens ranks;
  SetRankPort(&ranks);
  static RaceNoticeBoard raceNotices;
  SetRaceNoticePort(&raceNotices);
  static StageStartLocks startLocks;
  SetStartLockPort(&startLocks);
  // Like the energy port, this one is answered by an existing singleton, so no adapter object is
  // needed.
  SetTrialPort(TestBagSongManager::GetInstance());
}

}  // namespace GamePlay
