/*
 * Keeps the player's level and experience in step with the server. The single instance registers
 * itself for the login answer and the player-values update, copies the three numbers from
 * whichever arrives, then has the level labels repainted. Unreadable bodies and failed logins
 * leave the previous values and labels untouched.
 */
#include "social/player_level.h"

#include "core/message_dispatcher.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "screens/kit/player_data_updater.h"

namespace GamePlay {

PlayerLevel* PlayerLevel::GetInstance() {
  // Never deleted, so the pointer registered with the dispatcher stays valid until the process
  // ends.
  static PlayerLevel* instance = new PlayerLevel();
  return instance;
}

PlayerLevel::PlayerLevel() {
  m_msgIds = {MsgId::kLoginResponse, MsgId::kPlayerValuesNotify};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

// A logged-in player is never below level 1, whatever an old server leaves
// in the login record or the values update.
static int32_t AtLeastOne(int32_t level) { return level < 1 ? 1 : level; }

void PlayerLevel::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  switch (record->head.msgId) {
    case MsgId::kLoginResponse: {
      const auto* a = record->Body<LoginResponse>();
      if (a == nullptr || a->result != 0) return;
      Level = AtLeastOne(a->player.value5);
      Exp = a->player.value6;
      LevelUpExp = a->player.value7;
      break;
    }
    case MsgId::kPlayerValuesNotify: {
      const auto* n = record->Body<PlayerValuesNotify>();
      if (n == nullptr) return;
      Level = AtLeastOne(int32_t(n->level));
      Exp = int32_t(n->experience);
      LevelUpExp = int32_t(n->levelExperience);
      break;
    }
    default:
      return;
  }
  LB_LOG("PlayerLevel: level %d, %d of %d", Level, Exp, LevelUpExp);
  PlayerDataUpdater::GetInstance()->RefreshLabels(PlayerDataUpdater::kLevel);
}

// 30 of 120 gives 0.25. A level-up amount of 0 gives a full 1 instead of a division by zero.
float PlayerLevel::GetExpRatio() const { return LevelUpExp == 0 ? 1.0f : float(Exp) / float(LevelUpExp); }

}  // namespace GamePlay
