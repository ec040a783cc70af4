/*
 * Runs the guild screen. The window is made at the first Enter and reused by later visits, while
 * the panel managers are built anew each time, with the activities panel shown first. Touches and
 * clicks arrive through the window's listener and go to the whole panel list, but scrolling
 * reaches just the current panel. current_ points into panels_ without owning, so it must be
 * nulled before the list is emptied.
 */
#include "guild/my_guild_stage.h"

#include "core/event_manager.h"
#include "guild/my_guild_activity.h"
#include "guild/my_guild_apply.h"
#include "guild/my_guild_detail.h"
#include "guild/my_guild_hero.h"
#include "guild/my_guild_member.h"
#include "guild/my_guild_ui.h"
#include "net/message_manager.h"
#include "platform/log.h"

namespace GamePlay {

MyGuildStage::MyGuildStage(Game* game) : IStage(game) { ListenToEvents(); }

MyGuildStage::~MyGuildStage() {
  EventManager::GetInstance()->RemoveHandler(this);
  current_ = nullptr;
  panels_.clear();
  detail_.reset();
}

void MyGuildStage::Enter() {
  if (ui_ == nullptr) {
    ui_ = static_cast<MyGuildUIImpl*>(MyGuildUI::Create());
    if (ui_ == nullptr) {
      LB_LOG("MyGuildStage::Enter...the screen could not be made\n");
      return;
    }
    ui_->Init();
    window = ui_;
  }
  ui_->SetListener(this);
  ui_->Show();

  // The managers of the last visit stay registered until now, so their
  // late answers still reach the store's readers; a visit starts afresh.
  current_ = nullptr;
  panels_.clear();

  detail_ = std::make_unique<MyGuildDetailManager>();
  detail_->Init(ui_->FindControlByName("PanelGuildInfo"));
  detail_->Show();

  panels_.push_back(std::make_unique<MyGuildMemberManager>());
  panels_.push_back(std::make_unique<MyGuildApplyManager>());
  panels_.push_back(std::make_unique<MyGuildActivityManager>());
  panels_.push_back(std::make_unique<MyGuildHeroManager>());
  for (auto& panel : panels_) {
    panel->SetListener(this);
    panel->Init(ui_);
    // The starting panel is picked by its kind, so the order of the list above can change freely.
    if (current_ == nullptr && panel->GetKind() == MyGuildPanelKind::kActivities) current_ = panel.get();
  }
  if (current_) current_->Show();

  MessageManager::GetInstance()->SendGetGuildMsg();
}

void MyGuildStage::Leave() {
  if (ui_) {
    ui_->ClearListener();
    ui_->Hide();
  }
  if (detail_) {
    detail_->Hide();
    detail_.reset();
  }
  if (current_) current_->Hide();
  // With no current panel, SwitchTo and OnScrollY do nothing until the next Enter.
  current_ = nullptr;
}

void MyGuildStage::Update(int elapsedMs) {
  if (ui_ == nullptr || !ui_->Visible) return;
  chatClockMs_ += elapsedMs;
  // At 16 ms a frame the 625th frame brings the clock to 10000 and polls; time beyond the limit is
  // dropped, not carried over.
  if (chatClockMs_ < kChatPollMs) return;
  chatClockMs_ = 0;
  MessageManager::GetInstance()->SendGetGuildMsg();
}

void MyGuildStage::OnEvent(int eventId) {
  if (eventId == GameEvent::kGuildApplication && ui_) ui_->RestoreNotice();
}

void MyGuildStage::SetMsgTipVisible(bool visible) {
  if (ui_) ui_->SetMsgTipVisible(visible);
}

void MyGuildStage::OnTouchUp(MYUI::UIEventArgs* args) {
  if (detail_) detail_->OnTouchUp(args);
  // A panel may switch the current one while it handles the touch; the
  // list itself stays as it is.
  for (auto& panel : panels_) panel->OnTouchUp(args);
}

void MyGuildStage::OnClick(MYUI::UIEventArgs* args) {
  for (auto& panel : panels_) panel->OnClick(args);
}

void MyGuildStage::OnScrollY(MYUI::UIEventArgs* args) {
  if (current_) current_->OnScrollY(args);
}

void MyGuildStage::SwitchTo(int32_t kind) {
  // A kind that no panel has leaves the shown panel alone, because hiding waits for a match.
  if (current_ == nullptr || current_->GetKind() == kind) return;
  for (auto& panel : panels_) {
    if (panel->GetKind() != kind) continue;
    current_->Hide();
    current_ = panel.get();
    current_->Show();
    return;
  }
}

}  // namespace GamePlay
