#include "screens/song_select/select_mode_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "screens/kit/server_error.h"
#include "screens/song_select/select_mode.h"

namespace GamePlay {

namespace {
constexpr int kSoundEnter = 4;
}  // namespace

SelectModeStage::SelectModeStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kSubMessage);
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
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage || record->subId != SubId::kSelectModeQueryResponse)
    return;
  if (game->GetCurrentStageId() != kStageId) return;
  const auto* answer = record->Body<SelectModeQueryResponse>();
  if (answer == nullptr) return;
  if (SelectModeUIImpl* w = GetWindow()) w->SetUnlockPending(false);
  GameConfig* config = GameConfig::GetInstance();
  const int32_t code = static_cast<int16_t>(answer->result);
  if (code == 0) {
    MessageManager::GetInstance()->SetModeUnlocked();
    ShowAlertWithId(kUnlockedAlertId, "", config->GetTableText(TextId::kUnlocked),
                    config->GetTableText(TextId::kMessageOk));
  } else if (code == ErrorId::kNoGold) {
    ShowConfirmAlert(kNoGoldAlertId, "", config->GetTableText(TextId::kNotEnoughGold),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
  } else {
    ScreenKit::ShowServerError(code);
  }
}

void SelectModeStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kUnlockedAlertId) return;
  game->currentAlertId = 0;
  if (SelectModeUIImpl* w = GetWindow()) {
    w->ShowUnlockPanel(false);
    // The card said "Unlocked!": its lock goes with the panel, not with a
    // later touch.
    w->RefreshLocks();
  }
}

void SelectModeStage::OnAppActive() {
  if (SelectModeUIImpl* w = GetWindow()) w->ResetSelection();
}

}  // namespace GamePlay
