/*
 * Wraps a server notice about a rank change in a record with the stage to return to, and hands
 * that record to both the popup and the share view. Enter creates the two views when they are
 * missing and resets the popup, so the calls that fill them must come after it; data set earlier
 * would be wiped. Leave hides both views and keeps them for the next entry. The answer to a
 * challenge is handled while this stage is the current one.
 */
#include "ranks/rank_change_stage.h"

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "ranks/rank_change_ui.h"
#include "screens/kit/share_port.h"

namespace GamePlay {

namespace {
RankChangeStage* g_instance = nullptr;
}  // namespace

RankChangeStage::RankChangeStage(Game* game) : IStage(game) {
  g_instance = this;
  ListenToEvents();
  WantMessage(static_cast<int>(kSubMessageId));
}

RankChangeStage::~RankChangeStage() {
  // The pointer is cleared only if it still names this object, so destroying an older stage does
  // not unregister a newer one.
  if (g_instance == this) g_instance = nullptr;
}

RankChangeStage* RankChangeStage::GetInstance() { return g_instance; }

void RankChangeStage::Enter() {
  papaMark_ = false;
  if (popup_ == nullptr) {
    // The cast relies on RankChangeUI::Create building a RankChangeImpl. The popup is made on the
    // first entry and reused afterwards.
    popup_ = static_cast<RankChangeImpl*>(RankChangeUI::Create());
    window = popup_;
  }
  if (popup_) popup_->Show();
  if (share_ == nullptr) share_ = Shares().CreateRankChangeShare();
  if (share_) share_->Update();
}

void RankChangeStage::Leave() {
  papaMark_ = false;
  if (popup_) popup_->Hide();
  if (share_) share_->Hide();
}

void RankChangeStage::Update(int elapsedMs) {
  if (popup_) popup_->Update(elapsedMs);
}

void RankChangeStage::ShowSongRankChange(const SongRankChangeNotify& notice, int returnStage) {
  if (popup_ == nullptr) return;
  // The four other entries below follow this pattern with their own record types. The share view
  // is optional, and its absence does not stop the popup from being filled.
  const SongRankChangeRecord record{notice, returnStage};
  popup_->SetSongData(record);
  if (share_) share_->SetSongData(record);
}

void RankChangeStage::ShowFloorRankChange(const FloorPlayerInfoNotify& change, int returnStage) {
  if (popup_ == nullptr) return;
  const FloorRankChangeRecord record{change, returnStage};
  popup_->SetFloorData(record);
  if (share_) share_->SetFloorData(record);
}

void RankChangeStage::ShowSurviveRankChange(const SurviveRecordNotify& change, int returnStage) {
  if (popup_ == nullptr) return;
  const SurviveRankChangeRecord record{change, returnStage};
  popup_->SetSurviveData(record);
  if (share_) share_->SetSurviveData(record);
}

void RankChangeStage::ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int returnStage) {
  if (popup_ == nullptr) return;
  const PaPaRankChangeRecord record{change, returnStage};
  popup_->SetPaPaData(record);
  if (share_) share_->SetPaPaData(record);
}

void RankChangeStage::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int returnStage) {
  if (popup_ == nullptr) return;
  const PaPaRankChangeRecord record{change, returnStage};
  popup_->SetPaPaFlaggedData(record);
  if (share_) share_->SetPaPaFlaggedData(record);
}

void RankChangeStage::ShowShareScreen() {
  if (share_) share_->Show();
}

void RankChangeStage::HanderMessage(const MessageRecord* record) {
  // An answer that arrives after the player has left this stage is dropped, so no alert appears
  // over another screen.
  if (record == nullptr || game == nullptr || game->GetCurrentStageId() != kStageId) return;
  if (record->KeyId() != SubId::kFriendNoticeResponse) return;
  const auto* answer = record->Body<FriendNoticeResponse>();
  if (answer == nullptr) return;
  // Ends the loading display that SendChallenge started, before the alert comes up. A result of 0
  // means the challenge was sent; other values give the failure text.
  HideLoading();
  GameConfig* config = GameConfig::GetInstance();
  const int32_t text = answer->result != 0 ? TextId::kRankChangeChallengeFailed : TextId::kRankChangeChallengeSent;
  ShowAlertWithId(kChallengeAlertId, "", config->GetTableText(text), config->GetTableText(TextId::kRankChangeAlertOk));
}

void RankChangeStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game == nullptr) return;
  // Only this stage's own alert id is cleared, so another alert's id stays for its owner.
  if (game->currentAlertId == kChallengeAlertId) game->currentAlertId = 0;
}

void RankChangeStage::OnFinish(const std::string& name) {
  (void)name;
  // The name is not looked at: a finish during this stage sets the opponent's head again.
  if (popup_ && game && game->GetCurrentStageId() == kStageId) popup_->RefreshOpponentHead();
}

}  // namespace GamePlay
