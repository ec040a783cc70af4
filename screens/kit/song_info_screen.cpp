/*
 * Carries a song screen from the press on start to the moment the start counts. PrepareStart
 * resets everything on entry; SpendForStart then either raises readyToStart_ at once or leaves a
 * flight that Update advances until ApplyFlight sees it done. The lock runs on the clock,
 * independent of the flight's progress.
 */
#include "screens/kit/song_info_screen.h"

#include "core/native_alert.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "platform/clock.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/top_up_port.h"

namespace {

constexpr int kSoundArrived = 5;
constexpr int kSoundStart = 8;

}  // namespace

void SongInfoScreenUI::PrepareStart() {
  readyToStart_ = false;
  // KeepBack also marks the move as done: while it stays set, later entries leave the order alone.
  if (Picture7 && !Picture7->KeepBack && Picture7->Parent) {
    Picture7->KeepBack = true;
    Picture7->Parent->RemoveZOrder(Picture7);
    Picture7->Parent->InsertZOrder(Picture7, 1);
  }
  if (Picture30) {
    Picture30->SetLoopAnimPlaying(true);
    Picture30->SetCanPress(false);
    Picture30->SetLoopAnimOption(1);
  }
  if (picStartSfxLoop) {
    picStartSfxLoop->SetLoopAnimPlaying(true);
    picStartSfxLoop->SetLoopAnimOption(1);
  }
  // Created on the first entry and reused, since LeaveStart hides the popup but keeps the pointer.
  if (buyGold_ == nullptr) buyGold_ = GamePlay::TopUp().CreateBuyGold();
  if (buyGold_) GamePlay::TopUp().RefreshBuyGold(buyGold_);
  startLocked_ = false;
  startLockTime_ = 0;
  flight_.time = ScreenKit::EnergyFlight::kIdle;
  energyBoard_ = ScreenKit::RemakeEnergyBoard(energyBoard_);
  energyBoard_->scaleX = energyBoard_->scaleY = 1.0f;
  energyBoard_->SetVisible(0);
}

ScreenKit::StartSpend SongInfoScreenUI::SpendForStart() {
  const ScreenKit::StartSpend spend = ScreenKit::SpendStartUnit(flight_, kFlightEndX, kFlightEndY);
  // Any other result changes no state here; the caller reads it from the return value.
  if (spend == ScreenKit::StartSpend::kFree) {
    readyToStart_ = true;
  } else if (spend == ScreenKit::StartSpend::kFlying) {
    startLocked_ = true;
    startLockTime_ = GetTimeMs();
  }
  return spend;
}

void SongInfoScreenUI::Update(int32_t elapsedMs) {
  if (!readyToStart_) ApplyFlight(ScreenKit::AdvanceEnergyFlight(flight_, elapsedMs));
  // The comparison is strict: at 3000 ms the start is still locked, at 3001 ms it is free.
  if (startLocked_ && lb::ElapsedMs(startLockTime_, GetTimeMs()) > kStartLockMs) startLocked_ = false;
}

void SongInfoScreenUI::ApplyFlight(const ScreenKit::EnergyFlightStep& step) {
  // Landing and completion are therefore handled only on a step that moved.
  if (!step.moved) return;
  ScreenKit::PlaceEnergyBoard(energyBoard_, step);
  if (step.firstFrame && energyBoard_) ScreenKit::PlayEnergyTakeOff(kSoundStart);
  if (step.landed) {
    ScreenKit::PlayStartLanding(picStartSfx, kSoundArrived);
    ShowLoading(false);
  }
  if (step.done) {
    readyToStart_ = true;
    ShowLoading(false);
  }
}

void SongInfoScreenUI::LeaveStart() {
  GamePlay::PlayerDataUpdater::GetInstance()->ClearPendingAmount();
  if (energyBoard_) {
    energyBoard_->SetVisible(0);
    FlashLayerManager::GetInstance()->RemoveLayer(energyBoard_);
    // Cleared so that the next PrepareStart remakes the board from null, not from one already off
    // the layers.
    energyBoard_ = nullptr;
  }
  if (buyGold_) {
    if (buyGold_->Visible) buyGold_->SetVisible(false);
    buyGold_->ReleaseSpriteSets();
  }
  ScreenKit::SetShown(Picture27, false);
}
