/*
 * Shows the race application screen and, while it is current, reports the outcome of a sign-up in
 * a message box. A successful answer also updates the shared raceAccountFlag, which the race's
 * home screen reads the next time it is drawn.
 */
#include "modes/race/race_apply_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/race/race_apply_ui.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

RaceApplyStage::RaceApplyStage(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

RaceApplyStage::~RaceApplyStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

RaceApplyUIImpl* RaceApplyStage::Screen() const { return static_cast<RaceApplyUIImpl*>(window); }

void RaceApplyStage::Enter() {
  ScreenKit::EnterScreen(window, &RaceApplyUI::Create);
  if (RaceApplyUIImpl* screen = Screen()) {
    screen->Refresh();
    screen->stage = this;
  }
}

void RaceApplyStage::Leave() {
  // Unlinked before LeaveScreen, while window still leads to the screen, so the screen keeps no
  // pointer to a stage that may be dropped.
  if (RaceApplyUIImpl* screen = Screen()) screen->stage = nullptr;
  ScreenKit::LeaveScreen(window);
}

void RaceApplyStage::Update(int) {}

void RaceApplyStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kRaceApplyResponse) return;
  // The home stage listens for this answer too; whichever of them is not current ignores it.
  if (game->GetCurrentStageId() != kStageId) return;
  const auto* answer = record->Body<RaceApplyResponse>();
  if (answer == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  const std::string ok = config->GetTableText(TextId::kMessageOk);
  // A refused sign-up ends here, with raceAccountFlag unchanged.
  if (answer->result != 0) return ShowMessageBox("", config->GetErrorText(answer->result), ok);
  // Unlike the race screen, the division and the race key stay as they are.
  game->raceAccountFlag = answer->signUpState;
  ShowMessageBox("", config->GetTableText(TextId::kRaceSignedUp), ok);
}

}  // namespace GamePlay
