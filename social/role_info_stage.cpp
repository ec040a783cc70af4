/*
 * Runs the role detail stage: it shows the stored role on entering, hides the screen on leaving
 * and reacts to the server's answers while the stage is current. An answer decides between an
 * error, an effect and nothing; the numbers on the screen change with the role data event.
 * Upgrades are sent by the screen itself, purchases from OnEvent once the buy alert is confirmed.
 */
#include "social/role_info_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_451_487.h"
#include "screens/kit/account_request.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"
#include "social/role_info_ui.h"

namespace GamePlay {

namespace {

}  // namespace

RoleInfoStage::RoleInfoStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

RoleInfoUIImpl* RoleInfoStage::Screen() const { return static_cast<RoleInfoUIImpl*>(window); }

void RoleInfoStage::Enter() {
  // Leave only hides the window, so Init runs once and a later Enter shows the same window again.
  if (window == nullptr) {
    window = RoleInfoUI::Create();
    if (RoleInfoUIImpl* screen = Screen()) screen->Init();
  }
  if (RoleInfoUIImpl* screen = Screen()) {
    screen->Show();
    screen->ShowRole(ShownRole);
  }
  TopBarStage::GetInstance()->Show(true);
}

void RoleInfoStage::Leave() {
  if (RoleInfoUIImpl* screen = Screen()) screen->Hide();
  TopBarStage::GetInstance()->Hide();
}

void RoleInfoStage::Update(int elapsedMs) { (void)elapsedMs; }

void RoleInfoStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  RoleInfoUIImpl* screen = Screen();
  switch (record->subId) {
    case SubId::kRoleUpgradeResponse: {
      // The upgrade this screen sent is answered: its wait box goes, and
      // its button answers the next press.
      HideLoading();
      if (screen) ScreenKit::ReleaseAccountButtons(screen, "BtnUpgrade");
      const auto* answer = record->Body<RoleUpgradeResponse>();
      // Checked after the wait box and the button are released, so an answer without a readable
      // body does not leave them blocked.
      if (answer == nullptr) return;
      // "Taken already": a first copy, whose answer was lost, upgraded the
      // role; the role list asked again shows its level (RoleDataManager).
      if (answer->result == ErrorId::kTakenAlready) return;
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
      } else if (screen) {
        SoundManager::GetInstance()->PlaySound(RoleInfoUIImpl::kUpgradeSound);
        screen->PlayUpgradeEffect();
        screen->PlayPropertyEffects();
      }
      return;
    }
    case SubId::kRoleInfoResponse: {
      HideLoading();
      const auto* answer = record->Body<RoleInfoResponse>();
      if (answer == nullptr) return;
      if (answer->result == ErrorId::kTakenAlready) return;
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
      } else if (screen) {
        screen->PlayUpgradeEffect();
        screen->PlayPropertyEffects();
      }
      return;
    }
    default:
      return;
  }
}

void RoleInfoStage::OnEvent(int eventId) {
  if (eventId == GameEvent::kRoleDataChanged) {
    RoleInfoUIImpl* screen = Screen();
    if (screen == nullptr || !screen->Visible) return;
    // ShownRole serves for its id; the record drawn is the one now in the list. When the role has
    // left the list, null goes in, and the screen keeps its picture but ignores its buttons.
    screen->ShowRole(ShownRole ? RoleDataManager::GetInstance()->FindRole(ShownRole->RoleId) : nullptr);
    return;
  }
  if (eventId == GameEvent::kAlertConfirmed && game != nullptr && game->currentAlertId == RoleInfoUIImpl::kBuyAlert) {
    // Cleared first, so a second event for the same alert sends no second purchase.
    game->currentAlertId = 0;
    if (!ShownRole) return;
    // A purchase: one per confirmation, the same serial when the player
    // buys again after a time-out.
    const int32_t roleId = ShownRole->RoleId;
    // The id is copied into the lambda, which therefore does not need ShownRole to stay as it is.
    ScreenKit::SendConfirmedAccountRequest([roleId] { MessageManager::GetInstance()->SendRoleInfoRequest(roleId); });
  }
}

}  // namespace GamePlay
