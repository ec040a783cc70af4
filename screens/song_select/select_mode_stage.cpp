/*
 * Ties the mode selection screen to the game: it makes the window, passes it entry, frames and
 * exit, and handles the server's answer to the unlock request. A successful answer records the
 * unlock and raises an alert. The locks on the screen are only redrawn when OnEvent sees that
 * alert confirmed. GetWindow may return null, so each use tests it first.
 */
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
#include "screens/kit/account_request.h"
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
  // The window is kept after Leave, so the texts are set just once while Show runs at each entry.
  if (window == nullptr) {
    window = SelectMode::Create();
    if (SelectModeUIImpl* w = GetWindow()) w->InitTexts();
  }
  if (SelectModeUIImpl* w = GetWindow()) w->Show();
}

void SelectModeStage::Leave() {
  if (SelectModeUIImpl* w = GetWindow()) w->Hide();
}

void SelectModeStage::Update(int elapsedMs) {
  if (SelectModeUIImpl* w = GetWindow()) w->Update(elapsedMs);
}

void SelectModeStage::HanderMessage(const MessageRecord* record) {
  // Many answers can share the sub-message id, so the sub id picks out the one for the unlock.
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage || record->subId != SubId::kSelectModeQueryResponse)
    return;
  // An answer that arrives after the player has left this screen is dropped, without an alert.
  if (game->GetCurrentStageId() != kStageId) return;
  const auto* answer = record->Body<SelectModeQueryResponse>();
  if (answer == nullptr) return;
  // The unlock this screen sent is answered: its wait box goes, and its
  // button answers the next press.
  HideLoading();
  if (SelectModeUIImpl* w = GetWindow()) ScreenKit::ReleaseAccountButtons(w, "btnReceiveEnergy");
  GameConfig* config = GameConfig::GetInstance();
  // The result is read as a signed 16-bit number, so the bits 0xFFFF give -1.
  int32_t code = static_cast<int16_t>(answer->result);
  // The mode is the player's: unlocked by a first copy whose answer was
  // lost, or before.
  if (code == ErrorId::kTakenAlready) code = 0;
  if (code == 0) {
    // From now on IsModeLocked is false for the PaPa card whatever the player's level.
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
  // Other alerts raise the same event; the alert id tells whether it is the unlock that was
  // confirmed. The id is then cleared, so the confirmation is handled once.
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kUnlockedAlertId) return;
  game->currentAlertId = 0;
  if (SelectModeUIImpl* w = GetWindow()) {
    w->ShowUnlockPanel(false);
    // The card said "Unlocked!": its lock goes with the panel, not with a
    // later touch.
    w->RefreshLocks();
  }
}

// A choice made before the application went to the background is dropped, and the player chooses
// again.
void SelectModeStage::OnAppActive() {
  if (SelectModeUIImpl* w = GetWindow()) w->ResetSelection();
}

}  // namespace GamePlay
