#include "guild/my_guild_apply.h"

#include "app/event_manager.h"
#include "app/message_dispatcher.h"
#include "app/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace GamePlay {

namespace {
constexpr int32_t kMemberRole = 3;
}

MyGuildApplyManager::~MyGuildApplyManager() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  TaskMsgManager::GetInstance()->UnregisterAll(this);
}

void MyGuildApplyManager::Init(MYUI::Control* window) {
  panel_ = window ? MYUI::ControlAs<MYUI::Panel>(window->FindControlByName("PanelApplyList")) : nullptr;
  tab_ = window ? MYUI::ControlAs<MYUI::Button>(window->FindControlByName("ButtonApply")) : nullptr;
  if (tab_) tab_->SetText(GameConfig::GetInstance()->GetTableTextW(TextId::kGuildApplicationsTab));
  ShowTabForRole();
  if (!registered_) {
    m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
    MessageDispatcher::GetInstance()->RegisterHandler(this);
    registered_ = true;
  }
  TaskMsgManager::GetInstance()->Register(TaskMsgGetGuildBasicInfo::kType, this);
}

void MyGuildApplyManager::ShowTabForRole() {
  ScreenKit::SetShown(tab_, GuildDataManager::GetInstance()->details.role != kMemberRole);
}

void MyGuildApplyManager::Show() {
  ScreenKit::SetShown(panel_, true);
  if (tab_) tab_->SetEnabled(false);
}

void MyGuildApplyManager::Hide() {
  ScreenKit::SetShown(panel_, false);
  if (tab_) tab_->SetEnabled(true);
}

void MyGuildApplyManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args && tab_ && args->Sender == tab_ && listener_) listener_->SwitchTo(MyGuildPanelKind::kApplications);
}

void MyGuildApplyManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kGuildJoinSettingResponse)
    return;
  const auto* answer = record->Body<GuildJoinSettingResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->result == 0) return;
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetErrorText(answer->result), config->GetTableText(TextId::kMessageOk));
  // Without a join settings popup the change came from the notice box.
  EventManager::GetInstance()->PostEvent(GameEvent::kGuildApplication);
}

void MyGuildApplyManager::OnTaskMsg(TaskMsg* msg) {
  if (msg && msg->GetType() == TaskMsgGetGuildBasicInfo::kType) ShowTabForRole();
}

}  // namespace GamePlay
