/*
 * Runs the one-second flight of an energy unit from the top bar to a start button. SpendStartUnit
 * takes the unit and arms an EnergyFlight; after that StepStartFlight is meant to run once a
 * frame. It advances the countdown, turns the resulting EnergyFlightStep into board position,
 * sounds and the start effect, and reports the frame on which the start counts. The flight object
 * carries the state between frames, while a step describes a single frame.
 */
#include "screens/kit/energy_flight.h"
#include "screens/kit/energy_port.h"

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "screens/kit/player_data_updater.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/label.h"

namespace ScreenKit {

namespace {

constexpr int32_t kUnitX0 = 428;
constexpr int32_t kUnitStep = 21;
constexpr int32_t kUnitsShown = 5;
constexpr int32_t kLastUnitX = 575;

// Phases of the second, as ms left: growing above kHold, holding above
// kTravel, travelling above kArrive, then resting on the button.
constexpr int32_t kHold = 900;
constexpr int32_t kTravel = 700;
constexpr int32_t kArrive = 400;

constexpr int kNoEnergyAlert = 8;
constexpr int kTakeOffSound = 8, kLandingSound = 5;

}  // namespace

// A count of 3 gives 428 + 21 * 3 = 491 and 5 gives 533; from 6 upwards the result is 575.
int32_t EnergyUnitX(int32_t energy) { return energy <= kUnitsShown ? kUnitX0 + kUnitStep * energy : kLastUnitX; }

void EnergyFlight::Start(int32_t energy, int32_t endX, int32_t endY) {
  fromX = EnergyUnitX(energy);
  fromY = kEnergyUnitY;
  toX = endX;
  toY = endY;
  time = kDurationMs;
}

EnergyFlightStep AdvanceEnergyFlight(EnergyFlight& flight, int32_t elapsedMs) {
  EnergyFlightStep step;
  if (!flight.IsFlying()) return step;
  const int32_t before = flight.time;
  const int32_t t = before - elapsedMs;
  step.moved = true;
  step.firstFrame = before == EnergyFlight::kDurationMs;
  step.x = flight.fromX;
  step.y = flight.fromY;
  // Growth meets the held size without a jump: t = 950 gives 1 + 50 / 100 = 1.5, and at t = 900
  // the next branch takes over at 2.
  if (t > kHold) {
    step.scale = 1.0f + static_cast<float>(EnergyFlight::kDurationMs - t) / 100.0f;
  } else if (t > kTravel) {
    step.scale = 2.0f;
  } else if (t > kArrive) {
    // At t = 550, k is 150 of 300: half the way, at scale 1.5. The position multiplies before it
    // divides because k / span alone would be 0 in integers.
    const int32_t k = kTravel - t;
    const int32_t span = kTravel - kArrive;
    step.x = flight.fromX + (flight.toX - flight.fromX) * k / span;
    step.y = flight.fromY + (flight.toY - flight.fromY) * k / span;
    step.scale = 2.0f - static_cast<float>(k) / static_cast<float>(span);
  } else {
    step.x = flight.toX;
    step.y = flight.toY;
  }
  // Testing both sides of the threshold makes this true on one frame only: 310 ms left minus 16
  // gives 294 and lands, and the next frame already starts below 300. One long frame can set
  // firstFrame, landed and done together.
  step.landed = t < EnergyFlight::kLandMs && before >= EnergyFlight::kLandMs;
  step.done = t <= 0;
  flight.time = t;
  return step;
}

GamePlay::GameBoard* RemakeEnergyBoard(GamePlay::GameBoard* old) {
  constexpr int32_t kEnergySprite = 63;
  constexpr int32_t kEnergyFrame = 22;
  if (old) FlashLayerManager::GetInstance()->RemoveLayer(old);
  auto* board = new GamePlay::GameBoard(kEnergySprite);
  board->overlay = 1;
  board->LoadImage("", 0);
  FlashLayerManager::GetInstance()->AddLayer(board);
  board->SetFrame(kEnergyFrame);
  return board;
}

void PlaceEnergyBoard(GamePlay::GameBoard* board, const EnergyFlightStep& step) {
  if (board == nullptr || !step.moved) return;
  // Showing comes before the hiding below, so a frame that is both first and landing leaves the
  // board hidden.
  if (step.firstFrame) board->SetVisible(1);
  board->scaleX = board->scaleY = step.scale;
  // The anchor offset grows with the scale, which keeps the unit centred on its point: at scale 2
  // a point of (491, 52) is drawn from (463, 18).
  board->SetPosition(step.drawX(), step.drawY());
  if (step.landed) board->SetVisible(0);
}

void PlayEnergyTakeOff(int32_t sound) {
  GamePlay::TopBarStage* bar = GamePlay::TopBarStage::GetInstance();
  bar->EnsureWindow();
  if (TopBarUIImpl* w = bar->GetWindow()) w->PlayEnergyCostEffect();
  SoundManager::GetInstance()->PlaySound(sound);
}

void PlayStartLanding(MYUI::Picture* startEffect, int32_t sound) {
  if (startEffect) {
    startEffect->SetLoopAnimOption(1);
    startEffect->SetVisible(true);
    startEffect->RestartLoopAnim();
  }
  SoundManager::GetInstance()->PlaySound(sound);
}

StartSpend SpendStartUnit(EnergyFlight& flight, int32_t toX, int32_t toY) {
  if (!GamePlay::Energy().IsEnergyCharged()) return StartSpend::kFree;
  const int32_t energy = GamePlay::Energy().GetEnergyCount();
  if (energy < 1) {
    const GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    ShowConfirmAlert(kNoEnergyAlert, "", config->GetTableText(TextId::kNoEnergy),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
    return StartSpend::kNoEnergy;
  }
  // The count is still the one before spending, so the flight leaves from the place of the unit
  // being taken.
  flight.Start(energy, toX, toY);
  GamePlay::Energy().SetEnergyCount(energy - 1);
  // EnergyPort::GiveBackSpentEnergy returns the unit only while this mark is set.
  GamePlay::Energy().SetEnergySpent(true);
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  return StartSpend::kFlying;
}

bool StepStartFlight(EnergyFlight& flight, GamePlay::GameBoard* board, MYUI::Picture* startEffect, int32_t elapsedMs) {
  // For an idle flight every flag in the step is false, so the calls below do nothing and the
  // result is false.
  const EnergyFlightStep step = AdvanceEnergyFlight(flight, elapsedMs);
  if (step.firstFrame) PlayEnergyTakeOff(kTakeOffSound);
  PlaceEnergyBoard(board, step);
  if (step.landed) {
    PlayStartLanding(startEffect, kLandingSound);
    ShowLoading(false);
  }
  return step.done;
}

}  // namespace ScreenKit
