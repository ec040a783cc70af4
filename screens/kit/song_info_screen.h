// What both song information screens (the key-mode song's and the PaPa
// song's) do around their start button: the start effects, the energy unit
// a paid start flies from the top bar to the button, the lock against a
// second start while it flies, and the gold shop's popup. A song
// information layout class derives from it; the screen fills its song and
// ranks and says what a start means for its mode.
#pragma once

#include <cstdint>

#include "screens/kit/energy_flight.h"
#include "ui/window.h"

namespace MYUI {
class Picture;
}

namespace GamePlay {
class GameBoard;
}

class SongInfoScreenUI : public MYUI::FixedWindow {
 public:
  // Where the unit lands: on the start button.
  static constexpr int32_t kFlightEndX = 710;
  static constexpr int32_t kFlightEndY = 510;
  static constexpr uint32_t kStartLockMs = 3000;

  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* picStartSfxLoop = nullptr;
  MYUI::Picture* picStartSfx = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* Picture22 = nullptr;

  // Moves a flying unit on (the start counts once it has arrived) and
  // lifts the lock once it has run out.
  void Update(int32_t elapsedMs);
  using MYUI::FixedWindow::Update;

  // The start counts: the stage takes it and clears it.
  bool IsReadyToStart() const { return readyToStart_; }
  void ClearReadyToStart() { readyToStart_ = false; }
  bool IsStartLocked() const { return startLocked_; }
  const ScreenKit::EnergyFlight& Flight() const { return flight_; }
  GamePlay::GameBoard* EnergyBoard() const { return energyBoard_; }

 protected:
  // Every entry: no start yet and none locked, the backdrop kept behind,
  // the start effects looping, the gold popup made or refreshed, and a
  // fresh unit, hidden, for the next flight.
  void PrepareStart();
  // A start that spends a unit where plays cost one: a free start counts
  // at once; a flying one locks the start until the lock runs out.
  ScreenKit::StartSpend SpendForStart();
  // A start that costs nothing counts at once.
  void StartNow() { readyToStart_ = true; }
  // Leaving: the pending top-bar amount dropped, the unit taken off the
  // layers, the gold popup hidden and released, the title picture hidden.
  void LeaveStart();

 private:
  void ApplyFlight(const ScreenKit::EnergyFlightStep& step);

  bool readyToStart_ = false;
  ScreenKit::EnergyFlight flight_;
  GamePlay::GameBoard* energyBoard_ = nullptr;
  bool startLocked_ = false;
  uint32_t startLockTime_ = 0;
  MYUI::Window* buyGold_ = nullptr;
};
