/*
 * Shows the versus comparison and feeds it a match: Enter has the screen created when there is
 * none yet and shows it, and Leave only hides it. Data comes in two ways. A server answer reaches
 * HanderMessage, which changes to this stage before filling; a finished match comes through
 * ShowMatchResult, which needs the stage entered already, as it drops the result while the screen
 * is missing or hidden.
 */
#include "pvp/pvp_compare_stage.h"

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "pvp/pvp_compare_ui.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

PvpCompareStage::PvpCompareStage(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

PvpCompareUIImpl* PvpCompareStage::Screen() const { return static_cast<PvpCompareUIImpl*>(window); }

void PvpCompareStage::Enter() {
  // Taken before EnterScreen can set the window, so Init runs once per created screen and not on
  // each entry.
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &PvpCompareUI::Create);
  if (PvpCompareUIImpl* screen = Screen()) {
    if (first) screen->Init();
    screen->Show();
  }
}

void PvpCompareStage::Leave() {
  if (PvpCompareUIImpl* screen = Screen()) screen->Hide();
}

void PvpCompareStage::Update(int elapsedMs) { (void)elapsedMs; }

void PvpCompareStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kFetchPvpResultResponse)
    return;
  // The wait ends before the answer is judged, so an error or an empty body cannot leave the
  // loading mark up.
  HideLoading();
  ReconProcess::GetInstance()->RemoveResponseTimeout(MessageManager::kCompareTimeoutId, 0);
  const auto* answer = record->Body<FetchPvpResultResponse>();
  if (answer == nullptr) return;
  if (answer->result != 0) {
    // An error body carries no match: say why and stay where the player is.
    LB_LOG("PvpCompareStage::HanderMessage...result %u", static_cast<unsigned>(answer->result));
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  game->ChangeStage(kStageId);
  PvpCompareUIImpl* screen = Screen();
  if (screen != nullptr && screen->Visible) screen->FillFromCompareAnswer(*answer);
}

void PvpCompareStage::ShowMatchResult(const PvpMatchResultNotify& result) {
  PvpCompareUIImpl* screen = Screen();
  if (screen != nullptr && screen->Visible) screen->FillFromMatchResult(result);
}

}  // namespace GamePlay
