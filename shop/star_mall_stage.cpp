#include "shop/star_mall_stage.h"

#include "core/message_dispatcher.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_526_562.h"
#include "shop/star_mall/star_mall_ui.h"
#include "shop/star_manager.h"

namespace GamePlay {

StarMallStage::StarMallStage(Game* game) : IStage(game) { m_msgIds = {MsgId::kSubMessage}; }

// A stage destroyed while current must not stay in the dispatcher's list.
StarMallStage::~StarMallStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

// Registered only while current: the manager, registered at start-up, has
// applied each answer before the window reads it.
void StarMallStage::Enter() {
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  if (window_ == nullptr) {
    window_ = StarMallUI::Create();
    if (window_ != nullptr) window_->SetStaticTexts();
  }
  if (window_ != nullptr) window_->Show();
}

void StarMallStage::Leave() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  if (window_ != nullptr) window_->Hide();
}

void StarMallStage::Update(int elapsedMs) { (void)elapsedMs; }

void StarMallStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage) return;
  if (window_ == nullptr || !window_->Visible) return;
  switch (record->subId) {
    case SubId::kStarValuesNotify:
      window_->Refresh();
      return;
    case SubId::kFetchStarInfoResponse:
      if (const auto* a = record->Body<FetchStarInfoResponse>(); a && a->result == 0) window_->Refresh();
      return;
    case SubId::kStarMallExchangeResponse:
      if (const auto* a = record->Body<StarMallExchangeResponse>()) {
        window_->Refresh();
        // A refusal may name a new period: the list comes again.
        if (a->result != 0) StarManager::GetInstance()->SendFetchStarInfo();
      }
      return;
    default:
      return;
  }
}

}  // namespace GamePlay
