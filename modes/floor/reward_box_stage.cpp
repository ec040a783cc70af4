// [SECTION] index: entry and leaving | answers | events | time-out
#include "app/connection_flow.h"
#include "modes/floor/reward_box_stage.h"

#include <cstdio>

#include "app/game.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/reward_box_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_526_562.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {

// Alert ids come back through game->currentAlertId when the player confirms. OnEvent acts on 41
// alone, so the no-gold alert must keep a different id.
constexpr int32_t kNoGoldAlert = 35;
constexpr int32_t kBoxGoneAlert = 41;

GameConfig* Config() { return GameConfig::GetInstance(); }

void ShowNoGoldAlert() {
  ShowConfirmAlert(kNoGoldAlert, "", Config()->GetTableText(TextId::kNotEnoughGold),
                   Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
}

}  // namespace

// [SECTION] entry and leaving

RewardBoxStage::RewardBoxStage(Game* game) : IStage(game) {
  // Both the server's sub messages and game events are asked for once, for the stage's whole life.
  // HanderMessage therefore has to check for itself that this stage is the current one.
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
}

// The cast holds because FloorRewardBoxUI::Create, the maker used for this window, builds a
// RewardBoxUIImpl.
RewardBoxUIImpl* RewardBoxStage::GetWindow() const { return static_cast<RewardBoxUIImpl*>(window); }

// SetBoxType is called before the stage is entered, so the window may have to be made ahead of
// Enter.
void RewardBoxStage::EnsureWindow() {
  if (window == nullptr) window = FloorRewardBoxUI::Create();
}

// The type is held twice, here for answers and alerts and in the window for buttons and leaving.
// Change it through this method to keep the two equal.
void RewardBoxStage::SetBoxType(int32_t type) {
  boxType = type;
  EnsureWindow();
  if (RewardBoxUIImpl* w = GetWindow()) w->boxType = type;
}

void RewardBoxStage::Enter() {
  ScreenKit::EnterScreen(window, &FloorRewardBoxUI::Create);
  if (RewardBoxUIImpl* w = GetWindow()) {
    // The type must be in place before Reset, which uses it to choose the buttons and to open some
    // boxes by itself.
    w->boxType = boxType;
    w->Reset();
  }
}

void RewardBoxStage::Leave() { ScreenKit::LeaveScreen(window); }

void RewardBoxStage::Update(int elapsedMs) {
  if (RewardBoxUIImpl* w = GetWindow()) w->Update(elapsedMs);
}

// [SECTION] answers

void RewardBoxStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // Answers that arrive after the player has left are dropped. A friends' floor box is skipped
  // because the screen shows its reward from MapProgress and sends no opening request.
  if (game->GetCurrentStageId() != kStageId || boxType == kFriendsFloorBox) return;
  if (record->subId == SubId::kFetchBoxInfoResponse) OnPrice(*record);
  else if (record->subId == SubId::kOpenFloorBoxResponse) OnOpened(*record);
}

void RewardBoxStage::OnPrice(const MessageRecord& record) {
  const auto* answer = record.Body<FetchBoxInfoResponse>();
  if (answer == nullptr) {
    LB_LOG("RewardBoxStage::HanderMessage...a box price without its body is ignored");
    return;
  }
  // Too little gold offers the alert, and result 0 leads to the price prompt. With any other
  // result the screen stays as it is.
  if (answer->result == ErrorId::kNoGold) {
    ShowNoGoldAlert();
  } else if (answer->result == 0) {
    if (RewardBoxUIImpl* w = GetWindow()) w->ShowPricePrompt(static_cast<int32_t>(answer->boxValue));
  }
}

void RewardBoxStage::OnOpened(const MessageRecord& record) {
  ReconProcess* recon = ReconProcess::GetInstance();
  // The timer goes first, before the body or result is looked at: any answer ends the wait, and a
  // timer left running would bring up the reconnect prompt later. CloseWaitBox removes the box
  // OnReconnectResult may have put up.
  recon->RemoveResponseTimeout(kOpenTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  std::printf("Receive==MsgID_OpenFloorBox_Response\n");
  const auto* answer = record.Body<OpenFloorBoxResponse>();
  RewardBoxUIImpl* w = GetWindow();
  if (answer == nullptr) {
    LB_LOG("RewardBoxStage::HanderMessage...an opened box without its body: closed again");
    HideLoading();
    if (w) w->OnOpenFailed();
    return;
  }
  const int32_t result = answer->result;
  if (result != 0) {
    HideLoading();
    if (boxType == kVersusBox) {
      // A versus box has no closed state to return to: it opens by itself in Reset. The player
      // goes back to the score page and gets the error there, under id 0 so that OnEvent ignores
      // its confirmation.
      game->ChangeStage(StageId::kPvpScore);
      ShowAlertWithId(0, "", Config()->GetErrorText(result), Config()->GetTableText(TextId::kBoxOk));
      return;
    }
    if (w) w->OnOpenFailed();
    if (result == ErrorId::kBoxOpenedAlready || result == ErrorId::kTakenAlready) {
      // The box waits no longer (a first copy of this opening, whose answer
      // was lost, opened it): the floor is asked for again on return.
      if (FloorStart* floor = FloorStart::Current()) {
        floor->ClearBoxPending();
        floor->fetchOnEnter = true;
      }
      // This id makes OnEvent lead the player out once the alert is confirmed.
      ShowAlertWithId(kBoxGoneAlert, "", Config()->GetErrorText(result), Config()->GetTableText(TextId::kBoxOk));
    } else if (result == ErrorId::kNoGold) {
      ShowNoGoldAlert();
    }
    return;
  }
  // A nonzero rewardId names a table row that gives kind and amount, while value2 gives the id.
  // With 0 the answer carries the kind, and value1 serves as both id and amount: value1 50 becomes
  // ShowReward(kind, 50, 50).
  const auto rowId = static_cast<int32_t>(answer->rewardId);
  if (rowId != 0) {
    const FloorRewardRow* row = TableReader::GetInstance()->Find<FloorRewardRow>(rowId);
    if (row == nullptr) {
      if (w) w->ShowMissingRow(rowId);
    } else if (w) {
      w->ShowReward(row->kind, static_cast<int32_t>(answer->value2), row->amount);
    }
  } else if (w) {
    const auto value = static_cast<int32_t>(answer->value1);
    w->ShowReward(answer->kind, value, value);
  }
  // Reached for a missing table row too, since the server has opened the box either way. The floor
  // must stop offering it and fetch its state again when entered.
  if (FloorStart* floor = FloorStart::Current()) {
    floor->ClearBoxPending();
    floor->fetchOnEnter = true;
  }
}

// [SECTION] events

void RewardBoxStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kBoxGoneAlert) return;
  // Cleared before leaving, so a later confirmation is not taken for this alert.
  game->currentAlertId = 0;
  LeaveAfterAlert();
}

// Keep this in step with RewardBoxUIImpl::LeaveByBoxType, which picks the same targets for these
// types when the player taps continue.
void RewardBoxStage::LeaveAfterAlert() {
  switch (boxType) {
    case kFloorBox:
    case 4:
    case 6: {
      const FloorStart* floor = FloorStart::Current();
      game->ChangeStage(floor != nullptr && floor->floorClosed ? StageId::kMainPage : StageId::kFloorStart);
      return;
    }
    case kShortFloorNodeBox:
      if (returnToShortFloor) {
        // The flag serves one box; left set, it would send the next node box's player to the short
        // floors as well.
        returnToShortFloor = false;
        game->ChangeStage(StageId::kShortFloorMode);
      } else {
        game->ChangeStage(StageId::kFloorStart);
      }
      return;
    case kPointsBoxFull:
    case kPointsBoxForPrice:
      game->ChangeStage(StageId::kShortFloorMode);
      return;
    case kVersusBox:
      game->ChangeStage(StageId::kPvpScore);
      return;
    case kFriendsFloorBox:
      game->ChangeStage(StageId::kMap);
      return;
    default:
      return;
  }
}

void RewardBoxStage::ShowNow(int32_t type, int32_t kind, int32_t id, int32_t amount) {
  boxType = type;
  game->ChangeStage(kStageId);
  // This has to come after the Reset that Enter runs, which would hide the reward panels again.
  // Showing the reward also hides the opening effect whose end would make the screen send a
  // request.
  if (RewardBoxUIImpl* w = GetWindow()) w->ShowReward(kind, id, amount);
}

void RewardBoxStage::OnEventRecord(int eventId, const void* record) {
  if (record == nullptr) return;
  // The record arrives untyped, so the event id alone decides the cast. A sender must pair each
  // event with its own record type.
  if (eventId == GameEvent::kStarManager) {
    const auto* reward = static_cast<const ReceiveListedRewardResponse*>(record);
    ShowNow(kStarListBox, reward->value3, static_cast<int32_t>(reward->value4), static_cast<int32_t>(reward->value2));
  } else if (eventId == GameEvent::kMatchScore) {
    const auto* row = static_cast<const ScoreExchangeRow*>(record);
    ShowNow(kVersusBox, row->kind, row->rewardId, row->amount);
  }
}

// [SECTION] time-out

void RewardBoxStage::OnResponseTimeout(int id, int code) {
  (void)id;
  (void)code;
  // The opening's answer never came: the one sent after the reconnect is
  // the same opening (its serial), answered with the prize it gave.
  NoteLoadingTimedOut();
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void RewardBoxStage::OnReconnectResult(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  if (result == kReconnectLoggedIn) {
    // The type is copied so that the lambda holds a plain value and does not depend on the stage.
    const int32_t type = boxType;
    ScreenKit::SendWithAccountSerial([type] { MessageManager::GetInstance()->SendOpenFloorBox(type); });
    // The earlier timer has fired, so the repeated request needs a new one. OnOpened removes it by
    // the same id.
    recon->AddResponseTimeout(kOpenTimeoutId, this, 0, kOpenTimeoutMs);
    ConnectionFlow::GetInstance()->ShowTimeoutBox(Config()->GetTableText(TextId::kReconnectWait));
  } else if (result == kReconnectLoginRefused) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    // Any other outcome asks the player again, so the loop goes on until the login succeeds or is
    // refused.
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

void RewardBoxStage::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, kOpenTimeoutMs);
}

}  // namespace GamePlay
