/*
 * Runs the PVP room list screen. Each entry asks for the player's results; the answer is reduced
 * to a badge count, which the screen shows and which also decides whether a reward summary may
 * open its popup. A confirmed entry alert comes back as an event and sends the entry for the room
 * type selected on the screen.
 */
#include "pvp/pvp_main_stage.h"

#include "app/game.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "platform/log.h"
#include "pvp/pvp_main_ui.h"
#include "pvp/pvp_reward_ui.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {
constexpr int32_t kResultList = SubId::kFetchPvpInfoResponse;
constexpr int32_t kRewardSummary = SubId::kPvpMainQueryResponse;
constexpr int32_t kMainState = SubId::kPvpMainStateNotify;
}  // namespace

PvpMainStage::PvpMainStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

PvpMainUIImpl* PvpMainStage::Screen() const { return static_cast<PvpMainUIImpl*>(window); }

void PvpMainStage::Enter() {
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &PvpMainUI::Create);
  if (PvpMainUIImpl* screen = Screen()) {
    if (first) screen->Init();
    screen->Show();
    // Shows the count kept from the last answer until the request below brings a new one.
    screen->ShowBadgeCount(BadgeCount);
  }
  TopBarStage::GetInstance()->Show(true);
  MessageManager::GetInstance()->SendFetchPvpInfo(0);
}

void PvpMainStage::Leave() {
  if (PvpMainUIImpl* screen = Screen()) screen->Hide();
  ScreenKit::LeaveScreen(window);
  TopBarStage::GetInstance()->Hide();
}

void PvpMainStage::Update(int elapsedMs) {
  if (PvpMainUIImpl* screen = Screen()) screen->Update(elapsedMs);
}

void PvpMainStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case kResultList: {
      HideLoading();
      BadgeCount = 0;
      const auto* list = record->Body<FetchPvpInfoResponse>();
      if (list == nullptr || list->result != 0 || list->flag != 0) return;
      // Only entries whose flag is 0 count: flags 0, 1, 0 give a badge of 2.
      for (const PvpRecordInfo& entry : list->records)
        if (entry.flag == 0) ++BadgeCount;
      if (PvpMainUIImpl* screen = Screen()) screen->ShowBadgeCount(BadgeCount);
      return;
    }
    case kRewardSummary: {
      HideLoading();
      const auto* summary = record->Body<PvpMainQueryResponse>();
      if (summary == nullptr) return;
      // The popup is made with the first summary and reused for later ones.
      if (RewardPopup == nullptr) {
        RewardPopup = static_cast<PvpRewardUIImpl*>(PvpRewardUI::Create());
        if (RewardPopup) RewardPopup->Init();
      }
      // A summary that arrives while the count is 0, for instance before the result list, opens
      // nothing.
      if (RewardPopup && BadgeCount >= 1) RewardPopup->Show(*summary);
      return;
    }
    case kMainState:
      HideLoading();
      return;
    default:
      return;
  }
}

void PvpMainStage::OnEvent(int eventId) {
  // Alerts share one confirm event, so the alert id tells whether this one is the room entry's.
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != PvpMainUIImpl::kConfirmAlert) return;
  // Cleared before the stage test, so the confirmation is used up even if the player has moved to
  // another stage.
  game->currentAlertId = 0;
  if (game->GetCurrentStageId() != kStageId) return;
  PvpMainUIImpl* screen = Screen();
  if (screen != nullptr && screen->SelectedRoomType != 0) PvpMainUIImpl::SendEntry(screen->SelectedRoomType);
}

}  // namespace GamePlay
