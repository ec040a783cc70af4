// [SECTION] index: the panel | the manager
#include "guild/my_guild_activity.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "guild/guild_creat_ui.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace StageId = GamePlay::StageId;

namespace {

constexpr int kPickSound = 3;
// The two roles that see the settings button; Show in the manager compares them with the role in
// the guild store.
constexpr int32_t kLeaderRole = 1, kEliteRole = 2;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Accepts a null host, so a panel can be set up on a missing window and simply ends up without
// controls.
template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

// A control for which the cast gives null is skipped, so lookups can be passed in unchecked.
void SetTextId(MYUI::Control* c, int32_t id) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(Config()->GetTableTextW(id));
}

// The list item (a direct child of the list) that holds `control`.
MYUI::Control* RowOf(MYUI::Control* list, MYUI::Control* control) {
  // Climbs from the control until the parent is the list. A button inside a panel inside an item
  // gives the item; a control outside the list runs out of parents and gives null.
  MYUI::Control* row = control;
  while (row != nullptr && row->Parent != list) row = row->Parent;
  return row;
}

}  // namespace

// [SECTION] the panel

void MyGuildActivityUIImpl::Init(MYUI::Control* window) {
  ButtonActivity = Find<MYUI::Button>(window, "ButtonActivity");
  ButtonRank = Find<MYUI::Button>(window, "ButtonRank");
  ButtonSetting = Find<MYUI::Button>(window, "ButtonSetting");
  PanelActivity = Find<MYUI::Panel>(window, "PanelActivity");
  ListBoxAdvActivity = Find<MYUI::ListBoxAdv>(window, "ListBoxAdvActivity");
  // With none of the five controls found there is nothing to label or fill, and Show returns early
  // for the same reason.
  if (!AnyControl()) return;
  SetTextId(ButtonActivity, TextId::kGuildActivitiesTab);
  SetTextId(ButtonRank, TextId::kGuildRankButton);
  SetTextId(ButtonSetting, TextId::kGuildChangeTitle);
  FillActivities();
}

bool MyGuildActivityUIImpl::AnyControl() const {
  return ButtonActivity || ButtonRank || ButtonSetting || PanelActivity || ListBoxAdvActivity;
}

// Rebuilds the whole list from the activity table. The locks follow the guild level read here, so
// a level that changes later shows only after another call.
void MyGuildActivityUIImpl::FillActivities() {
  if (ListBoxAdvActivity == nullptr) return;
  ListBoxAdvActivity->RemoveAllChildren(1);
  ListBoxAdvActivity->Invalidate();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  if (tables == nullptr) return;
  const int32_t level = GamePlay::GuildDataManager::GetInstance()->details.level;
  const int32_t count = tables->Count<GamePlay::GuildActivityRow>();
  for (int32_t i = 0; i < count; ++i) {
    const GamePlay::GuildActivityRow* row = tables->Row<GamePlay::GuildActivityRow>(i);
    // A row is listed only if its id, f326 and f327 are all non-zero; the rest are passed over
    // without ending the loop.
    if (row == nullptr || row->id == 0 || row->f326 == 0 || row->f327 == 0) continue;
    MYUI::Control* item = ListBoxAdvActivity->AddItem();
    if (item == nullptr) return;
    if (auto* picture = Find<MYUI::MultiPicture>(item, "MPicActivity")) picture->SetState(row->f1);
    if (auto* title = Find<MYUI::Label>(item, "LabelDescTitle")) title->SetText(Utf8ToWString(row->t2.c_str()));
    if (auto* desc = Find<MYUI::Label>(item, "LabelDesc")) desc->SetText(Utf8ToWString(row->t66.c_str()));
    MYUI::Control* invite = item->FindControlByName("BtnInvite");
    SetTextId(invite, TextId::kGuildActivityGo);
    // The needed level itself is enough: with f322 at 5, a guild of level 4 sees the row locked
    // and one of level 5 sees it open.
    const bool locked = level < row->f322;
    MYUI::Control* shade = item->FindControlByName("Picture143");
    ScreenKit::SetShown(item->FindControlByName("LockImg"), locked);
    ScreenKit::SetShown(shade, locked);
    // The shade and the button take presses in turn: a locked row reacts through the shade, an
    // open one through the button. OnClick relies on this to tell the two cases apart.
    ScreenKit::SetPressable(shade, locked);
    ScreenKit::SetPressable(invite, !locked);
    // The button carries the table id, which OnClick reads back to know which activity to open.
    if (invite) invite->UserValue = row->id;
  }
}

void MyGuildActivityUIImpl::Show() {
  if (!AnyControl()) return;
  // The selected tab is disabled while its panel is shown; Hide enables it again so that the
  // player can return.
  if (ButtonActivity) ButtonActivity->SetEnabled(false);
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(ButtonRank), static_cast<MYUI::Control*>(ButtonSetting),
                           static_cast<MYUI::Control*>(PanelActivity), static_cast<MYUI::Control*>(ListBoxAdvActivity)})
    ScreenKit::SetShown(c, true);
}

void MyGuildActivityUIImpl::Hide() {
  if (ButtonActivity) ButtonActivity->SetEnabled(true);
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(ButtonRank), static_cast<MYUI::Control*>(ButtonSetting),
                           static_cast<MYUI::Control*>(PanelActivity), static_cast<MYUI::Control*>(ListBoxAdvActivity)})
    ScreenKit::SetShown(c, false);
}

void MyGuildActivityUIImpl::SetSettingVisible(bool visible) { ScreenKit::SetShown(ButtonSetting, visible); }

void MyGuildActivityUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Controls missing from the window are null, so a null sender has to be turned away before the
  // comparisons.
  if (listener_ == nullptr || args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonActivity) {
    listener_->OnTabClicked();
  } else if (s == ButtonRank) {
    listener_->OnRankClicked();
  } else if (s == ButtonSetting) {
    listener_->OnSettingClicked();
  }
}

void MyGuildActivityUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  // Each row has its own copy of these controls, so they are told apart by name and not by a
  // stored pointer.
  if (s->name == "BtnInvite") {
    SoundManager::GetInstance()->PlaySound(ScreenKit::kButtonSound);
    // The name alone does not prove that the button is one of this list's, so its place under the
    // list is checked too.
    if (ListBoxAdvActivity == nullptr || !ListBoxAdvActivity->ContainsDescendant(s)) return;
    MYUI::Control* row = RowOf(ListBoxAdvActivity, s);
    MYUI::Control* invite = row ? row->FindControlByName("BtnInvite") : nullptr;
    if (invite) OpenActivity(invite->UserValue);
  } else if (s->name == "Picture143") {
    // The shade takes presses only on a locked row, so a click on it needs no second look at the
    // level.
    SoundManager::GetInstance()->PlaySound(kPickSound);
    ShowMessageBox("", Config()->GetTableText(TextId::kGuildActivityLocked), Config()->GetTableText(TextId::kMessageOk));
  }
}

// An activity with another id can still be listed, but its button leads nowhere.
void MyGuildActivityUIImpl::OpenActivity(int32_t activityId) {
  if (activityId == kGuildSong) {
    gGame->ChangeStage(StageId::kGuildSongStart);
  } else if (activityId == kGuildMatch) {
    gGame->ChangeStage(StageId::kGuildPvp);
  }
}

// [SECTION] the manager

namespace GamePlay {

// The handler is registered for the whole message group, so HanderMessage has to pick out its own
// sub id.
MyGuildActivityManager::MyGuildActivityManager() {
  m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

MyGuildActivityManager::~MyGuildActivityManager() {
  // Unregistered first, so that no answer is handed to a manager whose panel is already deleted.
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  delete panel_;
  // The popup is this visit's: the next visit's manager makes its own.
  if (modify_ && modify_->Parent) modify_->Parent->RemoveChild(modify_, 1);
}

void MyGuildActivityManager::Init(MYUI::Control* window) {
  // A repeated Init keeps the panel object and looks its controls up again in the given window.
  if (panel_ == nullptr) panel_ = new MyGuildActivityUIImpl();
  panel_->Init(window);
  panel_->SetListener(this);
}

void MyGuildActivityManager::Show() {
  if (panel_ == nullptr) return;
  panel_->Show();
  const int32_t role = GuildDataManager::GetInstance()->details.role;
  // Has to follow the panel's Show, which shows the settings button to everyone; this hides it
  // again for other roles.
  panel_->SetSettingVisible(role == kLeaderRole || role == kEliteRole);
}

void MyGuildActivityManager::Hide() {
  if (panel_) panel_->Hide();
  // The popup is not among the panel's controls, so hiding the panel alone would leave it open.
  if (modify_) modify_->Hide();
}

void MyGuildActivityManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnTouchUp(args);
}

void MyGuildActivityManager::OnClick(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnClick(args);
}

void MyGuildActivityManager::OnTabClicked() {
  if (listener_) listener_->SwitchTo(MyGuildPanelKind::kActivities);
}

void MyGuildActivityManager::OnRankClicked() { gGame->ChangeStage(StageId::kGuildRank); }

void MyGuildActivityManager::OnSettingClicked() {
  // Made and set up on the first tap, then only shown again. If it cannot be made, the pointer
  // stays null and the next tap tries once more.
  if (modify_ == nullptr) {
    modify_ = MyGuildModifyUIImpl::CreatePopup();
    if (modify_ == nullptr) return;
    modify_->Init();
  }
  modify_->Show();
}

void MyGuildActivityManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kModifyGuildResponse) return;
  const auto* answer = record->Body<ModifyGuildResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->result != 0) {
    // The popup stays open with what the player typed, for another try.
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  // A success that arrives when the popup is not open ends here, without asking for the details
  // again.
  if (modify_ == nullptr || !modify_->Visible) return;
  modify_->Hide();
  TaskMsgGuildUpdateBasicInfoFrmSvr changed;
  TaskMsgManager::GetInstance()->Send(&changed);
}

}  // namespace GamePlay
