// The energy unit that flies from the top bar to a start button when a play
// spends energy. Both song information screens fly the same curve over the
// same second: it grows to twice its size where it left the bar, holds,
// shrinks while it travels, and sits on the button for the rest; the start
// effect plays as it lands, and the start counts once the second is over.
#pragma once

#include <cstdint>

namespace GamePlay {
class GameBoard;
}
namespace MYUI {
class Picture;
}

namespace ScreenKit {

struct EnergyFlight {
  static constexpr int32_t kDurationMs = 1000;
  static constexpr int32_t kIdle = -500;
  // The unit lands (the start effect plays) when fewer ms than this remain.
  static constexpr int32_t kLandMs = 300;
  // Where the unit's picture is drawn from its point, per unit of scale.
  static constexpr float kAnchorX = 14.0f;
  static constexpr float kAnchorY = 17.0f;

  int32_t time = kIdle;  // ms left; the full duration before the first frame
  int32_t fromX = 0, fromY = 0;
  int32_t toX = 0, toY = 0;

  // Starts a flight from the bar's unit of `energy` (the count before
  // spending) to (toX, toY).
  void Start(int32_t energy, int32_t endX, int32_t endY);
  bool IsFlying() const { return time > 0; }
};

// Where the bar draws the unit of a count: the five units stand 21 px
// apart, counts above five share the last place.
int32_t EnergyUnitX(int32_t energy);
inline constexpr int32_t kEnergyUnitY = 52;

struct EnergyFlightStep {
  bool moved = false;       // a flying frame: the fields below apply
  bool firstFrame = false;  // the flight began this frame
  bool landed = false;      // crossed below kLandMs this frame
  bool done = false;        // at or below 0: the start counts
  int32_t x = 0, y = 0;     // the unit's point
  float scale = 1.0f;
  // The picture's top-left: the point minus the anchor at this scale.
  float drawX() const { return static_cast<float>(x) - EnergyFlight::kAnchorX * scale; }
  float drawY() const { return static_cast<float>(y) - EnergyFlight::kAnchorY * scale; }
};

// Advances a flying `flight` by `elapsedMs`; an idle or finished one does
// not move (moved stays false).
EnergyFlightStep AdvanceEnergyFlight(EnergyFlight& flight, int32_t elapsedMs);

// The flying unit's picture: a fresh overlay board on the flash layers
// (energy sprite 63, frame 22), taking the place of `old` if there was one.
GamePlay::GameBoard* RemakeEnergyBoard(GamePlay::GameBoard* old);
// Shows `board` (may be null) where a frame of the flight puts the unit:
// shown from the first frame, at the frame's point and scale, hidden once
// it has landed.
void PlaceEnergyBoard(GamePlay::GameBoard* board, const EnergyFlightStep& step);

// The flight's first frame: the top bar shows the unit leaving and `sound`
// plays.
void PlayEnergyTakeOff(int32_t sound);
// The unit has landed: the start button's effect (may be null) loops from
// its first frame and `sound` plays. The screen hides its own loading.
void PlayStartLanding(MYUI::Picture* startEffect, int32_t sound);

// A start that spends one energy unit. Without the energy charge nothing is
// spent and the start counts at once (kFree); without a unit the game's
// no-energy alert (8) offers to buy one (kNoEnergy); else the unit is taken
// and marked spent, the top bar's count refreshed, and `flight` leaves the
// bar for (toX, toY) (kFlying).
enum class StartSpend { kFree, kNoEnergy, kFlying };
StartSpend SpendStartUnit(EnergyFlight& flight, int32_t toX, int32_t toY);
// One frame of a start's flight: the unit takes off, travels and lands on
// the start effect, and the loading mask shows once it has landed. True on
// the frame the start counts.
bool StepStartFlight(EnergyFlight& flight, GamePlay::GameBoard* board, MYUI::Picture* startEffect, int32_t elapsedMs);

}  // namespace ScreenKit
