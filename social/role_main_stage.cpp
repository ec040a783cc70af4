/*
 * Runs the role list's window and turns server answers into redraws of it. The first Enter creates
 * and initialises the window; it is then kept, so later entries only show it again and Leave only
 * hides it. An answer is checked by message id, current stage and sub id in turn, and ends in the
 * screen's Refresh, except a refused role change, which shows the server's error and leaves the
 * rows as they are.
 */
#include "screens/kit/server_error.h"
#include "social/role_main_stage.h"

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_451_487.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar_stage.h"
#include "social/role_main_ui.h"

namespace GamePlay {

RoleMainStage::RoleMainStage(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

RoleMainUIImpl* RoleMainStage::Screen() const { return static_cast<RoleMainUIImpl*>(window); }

void RoleMainStage::Enter() {
  if (window == nullptr) {
    window = RoleMainUI::Create();
    if (RoleMainUIImpl* screen = Screen()) screen->Init();
  }
  if (RoleMainUIImpl* screen = Screen()) screen->Show();
  TopBarStage::GetInstance()->Show(true);
}

void RoleMainStage::Leave() {
  if (RoleMainUIImpl* screen = Screen()) screen->Hide();
  TopBarStage::GetInstance()->Hide();
}

void RoleMainStage::Update(int elapsedMs) { (void)elapsedMs; }

void RoleMainStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // An answer that comes while another stage is current is dropped here; the next Enter rebuilds
  // the rows from the role data through Show.
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  RoleMainUIImpl* screen = Screen();
  switch (record->subId) {
    case SubId::kChangeRoleResponse: {
      const auto* answer = record->Body<ChangeRoleResponse>();
      if (answer == nullptr) return;
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
        return;
      }
      if (screen) screen->Refresh();
      return;
    }
    case SubId::kFetchRoleDataResponse:
    case SubId::kRoleChangeNotify:
    case SubId::kRoleLevelNotify:
      if (screen) screen->Refresh();
      return;
    default:
      return;
  }
}

}  // namespace GamePlay
