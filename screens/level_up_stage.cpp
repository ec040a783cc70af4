/*
 * Keeps the five numbers of a level-up notice and passes them on to a popup window, along with the
 * frame ticks and the stage to return to. The window may be missing, so every forwarder tests for
 * it first. Enter resets the stored numbers, so ShowLevelUp has to come after it. Incoming
 * messages lead to an alert only while this stage is the current one.
 */
#include "screens/level_up_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "screens/kit/screen_kit.h"
#include "screens/level_up/level_up_ui.h"

namespace GamePlay {

namespace {
LevelUpStage* gInstance = nullptr;
}  // namespace

LevelUpStage::LevelUpStage(Game* game) : IStage(game) {
  // Subscribes by message id alone; HanderMessage still has to pick out its one sub-message by
  // KeyId.
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gInstance = this;
}

LevelUpStage::~LevelUpStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  // A stage built later has already taken over the pointer, so only the stage it still names may
  // clear it.
  if (gInstance == this) gInstance = nullptr;
}

LevelUpStage* LevelUpStage::GetInstance() { return gInstance; }

LevelUpImpl* LevelUpStage::GetWindow() const { return static_cast<LevelUpImpl*>(window); }

void LevelUpStage::Enter() {
  values_ = Values{};
  ScreenKit::EnterScreen(window, &LevelUpUI::Create);
  if (LevelUpImpl* popup = GetWindow()) popup->OnEnter();
}

void LevelUpStage::Leave() { ScreenKit::LeaveScreen(window); }

void LevelUpStage::Update(int elapsedMs) {
  if (LevelUpImpl* popup = GetWindow()) popup->Update(elapsedMs);
}

void LevelUpStage::SetNextStage(int id) {
  if (LevelUpImpl* popup = GetWindow()) popup->SetNextStage(id);
}

int LevelUpStage::nextStage() const {
  const LevelUpImpl* popup = GetWindow();
  return popup ? popup->nextStage : 0;
}

void LevelUpStage::ShowLevelUp(const uint16_t values[5]) {
  if (values == nullptr) return;
  values_.level = values[0];
  // The same 16 bits read as signed: 65535 arrives here as -1.
  values_.signedAmount = static_cast<int16_t>(values[1]);
  values_.amount = values[2];
  values_.songId = values[3];
  values_.rate = values[4];
  // Without a popup the values are still kept for values().
  if (LevelUpImpl* popup = GetWindow())
    popup->Fill(values_.level, values_.signedAmount, values_.amount, values_.songId, values_.rate);
}

void LevelUpStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || game == nullptr || game->GetCurrentStageId() != kStageId) return;
  if (record->KeyId() != SubId::kFriendNoticeResponse) return;
  const auto* answer = record->Body<FriendNoticeResponse>();
  if (answer == nullptr) return;
  HideLoading();
  GameConfig* config = GameConfig::GetInstance();
  // Result 0 selects the "sent" text, every other result the "not sent" one.
  ShowAlertWithId(kFriendNoticeAlert, "", config->GetTableText(answer->result == 0 ? TextId::kFriendNoticeSent : TextId::kFriendNoticeNotSent),
                  config->GetTableText(TextId::kBoxOk));
}

}  // namespace GamePlay
