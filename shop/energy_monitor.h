// The player's energy: the points, the time to the next point, and the
// mark that a point was taken for the play being prepared. The server is
// the authority; between its answers the monitor counts down with the
// frame clock and adds a point whenever the countdown runs out, below five.
// It answers the screens' energy port itself.
#pragma once

#include <cstdint>
#include <string>

#include "core/msg_hander.h"
#include "screens/kit/energy_port.h"

namespace GamePlay {

class EnergyMonitor : public MsgHander, public EnergyPort {
 public:
  static constexpr int32_t kFull = 5;
  static constexpr int32_t kDefaultIntervalMs = 600000;

  static EnergyMonitor* GetInstance();
  // Takes the counts the server sends from then on (login, play start,
  // player state, and the energy answers inside message 300); made before
  // the login answer can arrive.
  void Init();
  void HanderMessage(const MessageRecord* record) override;

  // A negative count changes nothing; a count of five or more restarts the
  // countdown at the interval, and so does falling below five while the
  // countdown is not counting (0 or less).
  void SetEnergy(int32_t points);
  // Seconds to the next point; 0 means not counting (below five: a whole
  // interval from now); negative leaves the countdown.
  void SetCountdownSeconds(int32_t seconds);
  // The server's recovery interval in seconds. Zero or below keeps the one
  // held (a zero interval would bring a point back every frame).
  void SetIntervalSeconds(int32_t seconds);
  // Recovery: below five the countdown runs; past 0 one point comes back
  // and the countdown restarts (the rest of the step is dropped).
  void Tick(int elapsedMs);
  bool IsFull() const { return energy > 4; }
  int32_t GetExtraEnergy() const { return energy > kFull ? energy - kFull : 0; }

  int32_t GetEnergyCount() override { return energy; }
  // SetEnergy, logged: a start counted a unit down or gave it back.
  void SetEnergyCount(int32_t points) override;
  // The extra energy as text, empty at five or less.
  std::wstring GetExtraEnergyText() override;
  // Whole seconds left as clock text ("09:59", "1:00:00"), empty when full;
  // the monitor's own text, good until the next call.
  const std::wstring& GetEnergyCountdownText() override;
  bool IsEnergyCharged() override { return energyCostOn; }
  bool IsEnergySpent() override { return energySpent; }
  void SetEnergySpent(bool spent) override { energySpent = spent; }
  void ShowBuyEnergy() override;

  int32_t recoveryIntervalMs = kDefaultIntervalMs;
  int32_t countdownMs = kDefaultIntervalMs;
  int32_t energy = 0;
  bool presentReceivingOn = true;
  bool energyCostOn = true;
  bool energySpent = false;

 private:
  EnergyMonitor() = default;
  // Count, then countdown (a countdown sent with a full count wins over the
  // restart), then the labels that show them.
  void TakeCounts(int32_t points, int32_t countdownSeconds);
  void HandleSubMessage(const MessageRecord* record);
  // The player's own row of a floor rank page says whether presents are
  // taken.
  void TakeOwnRankRow(const MessageRecord* record);
  bool registered_ = false;
  std::wstring countdownText_;  // GetEnergyCountdownText's, its room kept
};

}  // namespace GamePlay
