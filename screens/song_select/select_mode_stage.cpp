#include "screens/song_select/select_mode_stage.h"

#include "app/game.h"
#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_418_450.h"
#include "screens/song_select/select_mode.h"

namespace GamePlay {

namespace {
constexpr int32_t kUnlockAnswer = 421;
constexpr int kSoundEnter = 4;
constexpr int32_t kNoGoldCode = 1008;
constexpr int32_t kTextNoGold = 156;
constexpr int32_t kTextUnlocked = 181;
constexpr int32_t kTextConfirm = 76;
constexpr int32_t kTextCancel = 77;
constexpr int32_t kTextButton = 1062;
}  // namespace

SelectModeStage::SelectModeStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

SelectModeUIImpl* SelectModeStage::GetWindow() const { return static_cast<SelectModeUIImpl*>(window); }

void SelectModeStage::Enter() {
  SoundManager::GetInstance()->PlaySound(kSoundEnter);
  CurrentItemView().ClearSelectedItems();
  if (window == nullptr) {
    window = SelectMode::Create();
    if (SelectModeUIImpl* w = GetWindow()) w->InitTexts();
  }
  if (SelectModeUIImpl* w = GetWindow()) w->Show();
}

void SelectModeStage::Leave() {
  if (SelectModeUIImpl* w = GetWindow()) {
    w->Hide();
    // A late answer is still handled while the stage is current only.
    w->SetUnlockPending(false);
  }
}

void SelectModeStage::Update(int elapsedMs) {
  if (SelectModeUIImpl* w = GetWindow()) w->Update(elapsedMs);
}

void SelectModeStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != kUnlockAnswer) return;
  if (game->GetCurrentStageId() != kStageId) return;
  const auto* answer = record->Body<SelectModeQueryResponse>();
  if (answer == nullptr) return;
  if (SelectModeUIImpl* w = GetWindow()) w->SetUnlockPending(false);
  GameConfig* config = GameConfig::GetInstance();
  const int32_t code = static_cast<int16_t>(answer->result);
  if (code == 0) {
    MessageManager::GetInstance()->SetModeUnlocked();
    ShowAlertWithId(kUnlockedAlertId, "", config->GetTableText(kTextUnlocked), config->GetTableText(kTextButton));
  } else if (code == kNoGoldCode) {
    ShowConfirmAlert(kNoGoldAlertId, "", config->GetTableText(kTextNoGold), config->GetTableText(kTextConfirm),
                     config->GetTableText(kTextCancel));
  } else {
    ShowMessageBox("", config->GetErrorText(code), config->GetTableText(kTextButton));
  }
}

void SelectModeStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kUnlockedAlertId) return;
  game->currentAlertId = 0;
  if (SelectModeUIImpl* w = GetWindow()) w->ShowUnlockPanel(false);
}

void SelectModeStage::OnAppActive() {
  if (SelectModeUIImpl* w = GetWindow()) w->ResetSelection();
}


}  // namespace GamePlay
