#include "app/player_data_updater.h"

namespace GamePlay {

PlayerDataUpdater* PlayerDataUpdater::GetInstance() {
  static PlayerDataUpdater* instance = new PlayerDataUpdater();
  return instance;
}

void PlayerDataUpdater::HanderMessage(const MessageRecord* record) { (void)record; }

void PlayerDataUpdater::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
