#include "shop/energy_monitor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/received_value.h"
#include "platform/log.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/server_error.h"
#include "shop/buy_energy_stage.h"

namespace GamePlay {

namespace {

// The energy fields of the sub-messages travel as unsigned words; the
// server means them signed, and a negative one says "not sent".
int32_t Signed(uint32_t word) { return static_cast<int32_t>(word); }

// Seconds the server sends become the int32 milliseconds the monitor
// counts down: at most what those hold (some 24 days).
int32_t SecondsToMs(const char* field, int32_t seconds) {
  constexpr int64_t kLongest = std::numeric_limits<int32_t>::max() / 1000;
  return static_cast<int32_t>(ReceivedSecondsAsMs("EnergyMonitor", field, seconds, kLongest));
}

}  // namespace

EnergyMonitor* EnergyMonitor::GetInstance() {
  static EnergyMonitor* instance = new EnergyMonitor();
  return instance;
}

void EnergyMonitor::Init() {
  if (registered_) return;
  registered_ = true;
  m_msgIds = {MsgId::kSubMessage, MsgId::kLoginResponse, MsgId::kPlayerValuesNotify, MsgId::kPlayResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

void EnergyMonitor::TakeCounts(int32_t points, int32_t countdownSeconds) {
  SetEnergy(points);
  SetCountdownSeconds(countdownSeconds);
  // What the top bar shows from now on: a road reads it here.
  LB_LOG("EnergyMonitor: energy %d, next point in %d ms", energy, IsFull() ? 0 : countdownMs);
  PlayerDataUpdater* labels = PlayerDataUpdater::GetInstance();
  labels->RefreshLabels(PlayerDataUpdater::kEnergyCountdown);
  labels->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
}

void EnergyMonitor::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  switch (record->head.msgId) {
    case MsgId::kSubMessage:
      HandleSubMessage(record);
      break;
    case MsgId::kLoginResponse:
      if (const auto* a = record->Body<LoginResponse>(); a && a->result == 0) {
        // The interval first, so a full count restarts at the new one.
        SetIntervalSeconds(a->player.energyInterval);
        TakeCounts(a->player.energy, a->player.energyCountdown);
        energyCostOn = a->activity.energyFlag == 0;
      }
      break;
    case MsgId::kPlayResponse:
      // The server's count from here on: a start's spent unit is the
      // account's now (or, refused, never was), and no leave gives it back.
      if (const auto* a = record->Body<PlayResponse>()) {
        energySpent = false;
        TakeCounts(a->energy, a->energyCountdown);
      }
      break;
    case MsgId::kPlayerValuesNotify:
      if (const auto* n = record->Body<PlayerValuesNotify>()) TakeCounts(n->energy, n->energyWait);
      break;
    default:
      break;
  }
}

void EnergyMonitor::HandleSubMessage(const MessageRecord* record) {
  PlayerDataUpdater* labels = PlayerDataUpdater::GetInstance();
  switch (record->subId) {
    case SubId::kFetchFloorRankResponse:
      TakeOwnRankRow(record);
      break;
    case SubId::kEnterFloorResponse:
      if (const auto* a = record->Body<EnterFloorResponse>(); a && a->result == 0)
        TakeCounts(Signed(a->energy), Signed(a->nextEnergyTime));
      break;
    case SubId::kMailActionResponse:
      // A mail's energy comes without a countdown: only the extra energy
      // can have changed on the labels.
      if (const auto* a = record->Body<MailActionResponse>(); a && a->result == 0) {
        SetEnergy(Signed(a->value1));
        labels->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
      }
      break;
    case SubId::kSetReceiveSwitchResponse:
      if (const auto* a = record->Body<SetReceiveSwitchResponse>(); a && a->result == 0)
        presentReceivingOn = a->value == 0;
      break;
    case SubId::kFetchEnergyResponse:
      if (const auto* a = record->Body<FetchEnergyResponse>()) {
        if (a->result != 0) {
          // The player asked for this one: say why it was refused.
          ScreenKit::ShowServerError(a->result);
        } else {
          TakeCounts(Signed(a->energy), Signed(a->nextEnergyTime));
        }
      }
      break;
    case SubId::kEnergyStateNotify:
      if (const auto* n = record->Body<EnergyStateNotify>()) {
        SetIntervalSeconds(Signed(n->refillSeconds));
        TakeCounts(Signed(n->energy), Signed(n->nextEnergyTime));
      }
      break;
    case SubId::kEnergyNoticeNotify:
      if (const auto* n = record->Body<EnergyNoticeNotify>()) energyCostOn = n->flag == 0;
      break;
    case SubId::kPaPaPlayResponse:
      if (const auto* a = record->Body<PaPaPlayResponse>()) {
        energySpent = false;
        TakeCounts(Signed(a->energy), Signed(a->nextEnergyTime));
      }
      break;
    default:
      break;
  }
}

void EnergyMonitor::TakeOwnRankRow(const MessageRecord* record) {
  const auto* page = record->Body<FetchFloorRankResponse>();
  if (page == nullptr || page->result != 0 || gGame == nullptr) return;
  const char* own = gGame->openId;
  const size_t ownLength = strnlen(own, sizeof gGame->openId);
  for (const WeekRankPlayerInfo& entry : page->entries) {
    if (strnlen(entry.openId, sizeof entry.openId) != ownLength ||
        std::memcmp(entry.openId, own, ownLength) != 0)
      continue;
    // In the player's own row the presented byte is the refuse switch.
    presentReceivingOn = entry.flag5 == 0;
    return;
  }
}

void EnergyMonitor::SetIntervalSeconds(int32_t seconds) {
  if (seconds <= 0) {
    LB_LOG("EnergyMonitor::SetIntervalSeconds...interval %d s from the server: kept %d ms", seconds,
           recoveryIntervalMs);
    return;
  }
  recoveryIntervalMs = SecondsToMs("refill interval", seconds);
}

void EnergyMonitor::SetEnergy(int32_t points) {
  if (points < 0) return;
  const bool wasFull = IsFull();
  energy = points;
  // A countdown of 0 or less counts nothing: the point spent from a full
  // count must take a whole interval to come back, not one frame.
  if (points >= kFull || (wasFull && countdownMs <= 0)) countdownMs = recoveryIntervalMs;
}

void EnergyMonitor::SetCountdownSeconds(int32_t seconds) {
  if (seconds > 0) countdownMs = SecondsToMs("countdown", seconds);
  else if (seconds == 0) countdownMs = IsFull() ? 0 : recoveryIntervalMs;
}

void EnergyMonitor::Tick(int elapsedMs) {
  if (IsFull()) return;
  countdownMs -= elapsedMs;
  if (countdownMs < 0) {
    ++energy;
    countdownMs = recoveryIntervalMs;
    lb::Log("EnergyMonitor: +1 energy (now %d)\n", energy);
  }
}

void EnergyMonitor::SetEnergyCount(int32_t points) {
  SetEnergy(points);
  // A start's unit counted down or given back: what the top bar shows now.
  LB_LOG("EnergyMonitor: energy %d, counted by a start", energy);
}

void EnergyMonitor::ShowBuyEnergy() { BuyEnergyStage::GetInstance()->ShowBuyEnergyUI(); }

std::wstring EnergyMonitor::GetExtraEnergyText() {
  return energy > kFull ? std::to_wstring(energy - kFull) : std::wstring();
}

const std::wstring& EnergyMonitor::GetEnergyCountdownText() {
  if (energy >= kFull) {
    countdownText_.clear();
    return countdownText_;
  }
  const int32_t seconds = countdownMs > 0 ? countdownMs / 1000 : 0;
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  // In place, widened by hand (a conversion through assign would build a
  // copy): asked for ten times a second.
  const size_t length = std::char_traits<char>::length(text);
  countdownText_.resize(length);
  for (size_t i = 0; i < length; ++i) countdownText_[i] = static_cast<wchar_t>(text[i]);
  return countdownText_;
}

}  // namespace GamePlay
