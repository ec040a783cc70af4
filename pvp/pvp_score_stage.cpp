/*
 * Sits between the server and two pieces of UI: the exchange window, built on the first entry and
 * re-opened on later ones, and the offers' popup, built when first asked for. Requests start in
 * the UI and their answers come back through HanderMessage, told apart by sub id; alert
 * confirmations come back through OnEvent, told apart by game->currentAlertId. Either pointer can
 * still be null when a message or event arrives, so the handlers check it, and Init has to run
 * once before the first Open.
 */
#include "pvp/pvp_score_stage.h"

#include "app/game.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "pvp/pvp_score_buy_ui.h"
#include "pvp/pvp_score_ui.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {

}  // namespace

PvpScoreStage::PvpScoreStage(Game* game) : IStage(game) {
  // The answers handled here share one message id and differ by sub id, so this one registration
  // covers them.
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

PvpScoreUIImpl* PvpScoreStage::Screen() const { return static_cast<PvpScoreUIImpl*>(window); }

void PvpScoreStage::Enter() {
  // Read before EnterScreen, which fills the window pointer: Init then runs for a new window only,
  // while Open runs on each entry.
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &PvpScoreUI::Create);
  if (PvpScoreUIImpl* screen = Screen()) {
    if (first) screen->Init();
    screen->Open();
  }
  TopBarStage::GetInstance()->Show(true);
  MessageManager::GetInstance()->SendFetchItems();
}

void PvpScoreStage::Leave() {
  if (PvpScoreUIImpl* screen = Screen()) screen->Close();
  if (buyPopup_) buyPopup_->Close();
  ScreenKit::LeaveScreen(window);
  TopBarStage::GetInstance()->Hide();
}

void PvpScoreStage::Update(int elapsedMs) { (void)elapsedMs; }

void PvpScoreStage::OpenScoreBuy() {
  // A failed creation leaves the pointer null, so the next call tries again.
  if (buyPopup_ == nullptr) {
    buyPopup_ = static_cast<PvpScoreBuyUIImpl*>(PvpScoreBuyUI::Create());
    if (buyPopup_ == nullptr) return;
    buyPopup_->Init();
  }
  buyPopup_->Open();
}

void PvpScoreStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kFetchItemsResponse:
      // The ticket count follows the new item list.
      if (PvpScoreUIImpl* screen = Screen(); screen != nullptr && screen->Visible) screen->Refresh();
      return;
    case SubId::kPvpScoreQueryResponse: {
      // Only the score shops send these, each under the wait box.
      HideLoading();
      const auto* answer = record->Body<PvpScoreQueryResponse>();
      if (answer == nullptr) return;
      // A purchase that succeeds after the popup was closed shows no result line; value1 is handed
      // over as the offer id.
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
      } else if (buyPopup_ != nullptr && buyPopup_->Visible) {
        buyPopup_->ShowBuyResult(static_cast<int32_t>(answer->value1));
      }
      return;
    }
    case SubId::kOpenPvpBoxResponse: {
      HideLoading();
      const auto* answer = record->Body<OpenPvpBoxResponse>();
      if (answer == nullptr) return;
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
      } else {
        const TableReader* tables = TableReader::GetInstance();
        const ScoreExchangeRow* row =
            tables ? tables->Find<ScoreExchangeRow>(static_cast<int32_t>(answer->exchangeId)) : nullptr;
        // The reward box takes the row at once: this stage is left inside
        // this call, and the refresh below works on the hidden window.
        if (row != nullptr) {
          EventManager::GetInstance()->SendEventRecord(GameEvent::kMatchScore, row);
        } else {
          LB_LOG("PvpScoreStage::HanderMessage.Can't find ScoreExchangeConfig.");
        }
      }
      if (PvpScoreUIImpl* screen = Screen()) screen->Refresh();
      return;
    }
    default:
      return;
  }
}

void PvpScoreStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  // Each handled alert clears its id before acting, so the confirmation is used up and an alert
  // raised by the action keeps its own id.
  switch (game->currentAlertId) {
    case kScoreTooLowAlert:
      game->currentAlertId = 0;
      OpenScoreBuy();
      return;
    case kBuyAlert:
      game->currentAlertId = 0;
      if (buyPopup_) buyPopup_->ConfirmBuy();
      return;
    case kExchangeAlert:
      game->currentAlertId = 0;
      if (PvpScoreUIImpl* screen = Screen()) screen->ConfirmExchange();
      return;
    default:
      return;
  }
}

}  // namespace GamePlay
