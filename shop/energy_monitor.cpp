#include "shop/energy_monitor.h"

#include <cstdio>

#include "app/message_dispatcher.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "screens/kit/player_data_updater.h"

namespace GamePlay {

EnergyMonitor* EnergyMonitor::GetInstance() {
  static EnergyMonitor* instance = new EnergyMonitor();
  return instance;
}

void EnergyMonitor::Init() {
  if (registered_) return;
  registered_ = true;
  m_msgIds = {MsgId::kLoginResponse, MsgId::kPlayResponse, MsgId::kPlayerValuesNotify};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

void EnergyMonitor::TakeCounts(int32_t points, int32_t countdownSeconds) {
  SetEnergy(points);
  SetCountdownSeconds(countdownSeconds);
  PlayerDataUpdater* labels = PlayerDataUpdater::GetInstance();
  labels->RefreshLabels(PlayerDataUpdater::kEnergyCountdown);
  labels->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
}

void EnergyMonitor::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId == MsgId::kSubMessage) return;
  switch (record->head.msgId) {
    case MsgId::kLoginResponse:
      if (const auto* a = record->Body<LoginResponse>(); a && a->result == 0) {
        // The interval first, so a full count restarts at the new one.
        recoveryIntervalMs = a->player.energyInterval * 1000;
        TakeCounts(a->player.energy, a->player.energyCountdown);
        energyCostOn = a->activity.energyFlag == 0;
      }
      break;
    case MsgId::kPlayResponse:
      if (const auto* a = record->Body<PlayResponse>()) TakeCounts(a->energy, a->energyCountdown);
      break;
    case MsgId::kPlayerValuesNotify:
      if (const auto* n = record->Body<PlayerValuesNotify>()) TakeCounts(n->energy, n->energyWait);
      break;
    default:
      break;
  }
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
  if (seconds > 0) countdownMs = seconds * 1000;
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

std::wstring EnergyMonitor::GetExtraEnergyText() const {
  return energy > kFull ? std::to_wstring(energy - kFull) : std::wstring();
}

const std::wstring& EnergyMonitor::GetCountdownText() const {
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
