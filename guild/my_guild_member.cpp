// [SECTION] index: the panel | rows and their strip | the manager |
// answers | confirmations and requests
#include "guild/my_guild_member.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::GuildDetailInfo;
using GamePlay::GuildMemberInfo;

namespace StageId = GamePlay::StageId;

namespace {

// Shows the guild's members and carries out the operations on them: new role, hand-over, removal
// and quitting. A press goes from the panel through the listener to the manager; hand-over,
// removal and quitting wait for a confirmation alert, while other role changes are sent at once.
// The target fields carry the member across the alert, and pending_ holds the operation by open id
// until its answer. Answers change the store first and then rebuild the rows from it. Rows keep
// open ids, so each press reads the member's current record. Init must run before Show, as it
// makes the panel and registers the handlers.
constexpr int32_t kLeader = 1, kElite = 2, kMember = 3;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

// The id sits in a fixed array that may be full without a terminator, so strnlen bounds the read.
// Without a game the result is empty, and callers must not take that for a member's id.
std::string OwnOpenId() {
  return gGame ? std::string(gGame->openId, strnlen(gGame->openId, sizeof gGame->openId)) : std::string();
}

template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

void SetTextId(MYUI::Control* c, int32_t id) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(Config()->GetTableTextW(id));
}

void SetText(MYUI::Control* c, const std::string& utf8) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(Utf8ToWString(utf8));
}

// The pointer leads into the members vector. Sorting puts another record in its place, and
// clearing or erasing can leave it dangling, so finish with it before any of these.
GuildMemberInfo* FindMember(GuildDetailInfo& details, const std::string& openId) {
  for (GuildMemberInfo& m : details.members)
    if (m.openId == openId) return &m;
  return nullptr;
}

// Position is written directly, so the control must be told of the move afterwards; a control
// already in place is left alone and gets no notice.
void MoveTo(MYUI::Control* c, int32_t x, int32_t y) {
  if (c->Position.x == x && c->Position.y == y) return;
  c->Position = {x, y};
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

bool OnMyGuildStage() { return gGame && gGame->GetCurrentStageId() == StageId::kMyGuild; }

// A text-table confirmation filled with the member's nickname (the one
// text it takes), in the room the alert has.
std::string Confirmation(int32_t textId, const std::string& nickname) {
  std::string text = lb::FormatTextIfKinds(Config()->GetTableText(textId), "s", {nickname});
  // Cut after the nickname is filled in, so a long nickname counts towards the limit too.
  lb::CutUtf8(text, GamePlay::MyGuildMemberManager::kConfirmBytes);
  return text;
}

// Reads up to the first zero or the end of the field: four bytes holding a, b, 0, x give "ab", and
// four bytes without a zero give all four.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The open strip stands over the row's vitality figures: they step aside
// while it shows, so nothing is drawn half under it.
void ShowVitality(MYUI::Control* row, bool shown) {
  for (const char* name : {"LabelTodayVitalityText", "LabelTodayVitality", "LabelAllVitalityText", "LabelAllVitality"})
    ScreenKit::SetShown(row->FindControlByName(name), shown);
}

}  // namespace

// [SECTION] the panel

void MyGuildMemberUIImpl::Init(MYUI::Control* window) {
  PanelMember = Find<MYUI::Panel>(window, "PanelMember");
  ListBoxAdvMember = Find<MYUI::ListBoxAdv>(window, "ListBoxAdvMember");
  ButtonQuit = Find<MYUI::Button>(window, "ButtonQuit");
  ButtonMember = Find<MYUI::Button>(window, "ButtonMember");
  SetTextId(ButtonMember, TextId::kGuildMembersTab);
  SetTextId(ButtonQuit, TextId::kGuildQuit);
}

void MyGuildMemberUIImpl::Show() {
  ScreenKit::SetShown(PanelMember, true);
  // A disabled tab marks the open panel and cannot be pressed again; Hide enables it.
  if (ButtonMember) ButtonMember->SetEnabled(false);
}

// The quit button is switched apart from PanelMember, so Show on the panel does not bring it up;
// Hide does take both away.
void MyGuildMemberUIImpl::ShowQuitButton() { ScreenKit::SetShown(ButtonQuit, true); }

void MyGuildMemberUIImpl::Hide() {
  ScreenKit::SetShown(PanelMember, false);
  if (ButtonMember) ButtonMember->SetEnabled(true);
  ScreenKit::SetShown(ButtonQuit, false);
}

// Climbs from any control inside the list to the list's direct child, for example from a strip
// button through its strip to the row. A control outside the list gives null.
MYUI::Control* MyGuildMemberUIImpl::RowOf(MYUI::Control* control) const {
  if (ListBoxAdvMember == nullptr || control == nullptr || !ListBoxAdvMember->ContainsDescendant(control))
    return nullptr;
  MYUI::Control* row = control;
  while (row != nullptr && row->Parent != ListBoxAdvMember) row = row->Parent;
  return row;
}

// Looked up anew on each call through the open id in UserString, so it gives the current role, or
// null once the member is gone from the store.
const GuildMemberInfo* MyGuildMemberUIImpl::RecordOf(const MYUI::Control* row) const {
  return row ? FindMember(Details(), row->UserString) : nullptr;
}

// [SECTION] rows and their strip

void MyGuildMemberUIImpl::SetMembers(const GuildDetailInfo& details) {
  if (ListBoxAdvMember == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  // Head pictures are cancelled while the controls they are meant for still exist.
  heads->CancelPicture(ListBoxAdvMember, 1);
  ListBoxAdvMember->RemoveAllChildren(1);
  ListBoxAdvMember->Invalidate();
  // Both pointed at rows just removed. They must be cleared before anything is clicked, or
  // CloseRow would work on a dead row.
  ownRow_ = nullptr;
  openRow_ = nullptr;
  const std::string own = OwnOpenId();
  for (const GuildMemberInfo& m : details.members) {
    MYUI::Control* item = ListBoxAdvMember->AddItem();
    if (item == nullptr) break;
    auto* badge = Find<MYUI::MultiPicture>(item, "MultiPictureLevel");
    MYUI::Control* level = item->FindControlByName("LabelLevel");
    MYUI::Control* name = item->FindControlByName("LabelName");
    MYUI::Control* head = item->FindControlByName("PictureHead");
    MYUI::Control* total = item->FindControlByName("LabelAllVitality");
    MYUI::Control* totalText = item->FindControlByName("LabelAllVitalityText");
    MYUI::Control* today = item->FindControlByName("LabelTodayVitality");
    MYUI::Control* todayText = item->FindControlByName("LabelTodayVitalityText");
    // The whole set is checked before anything is filled, including the four strip buttons that
    // OpenRow needs later. The loop ends here because the following rows would come from the same
    // template.
    const bool complete = badge && level && name && head && total && totalText && today && todayText &&
                          item->FindControlByName("ButtonToMember") && item->FindControlByName("ButtonToLeader") &&
                          item->FindControlByName("ButtonToRemove") && item->FindControlByName("ButtonToCream");
    if (!complete) {
      LB_LOG("MyGuildMemberUIImpl::SetMembers...a member row lacks a control\n");
      break;
    }
    // Only the three roles have a badge; another keeps the template's.
    if (m.role == kLeader || m.role == kElite) {
      // Badge state 0 is the leader's and 1 the elite's; a plain member's badge is hidden.
      badge->SetState(m.role == kLeader ? 0 : 1);
      badge->SetVisible(true);
    } else if (m.role == kMember) {
      badge->SetVisible(false);
    }
    SetText(level, lb::FormatText("LV%d", {m.level}));
    SetText(name, m.nickname);
    SetTextId(todayText, TextId::kGuildTodayVitality);
    SetText(today, lb::FormatText("%d", {m.todayVitality}));
    SetTextId(totalText, TextId::kGuildTotalVitality);
    SetText(total, lb::FormatText("%d", {m.totalVitality}));
    heads->SetHeadPicture(m.openId, head, 0);
    // The link from the row back to its record: RecordOf finds the member by this string.
    item->UserString = m.openId;
    // The player's own row is the source of their role for the strip and for quitting. The test
    // for an empty id keeps a failed OwnOpenId from matching a record with an empty id.
    if (!own.empty() && m.openId == own) ownRow_ = item;
  }
  heads->RequestPendingHeads();
}

// At most one row is open. Clicking another row closes the old one and opens the new one; clicking
// the open row again, or a place outside the rows, just closes it.
void MyGuildMemberUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr) return;
  MYUI::Control* row = RowOf(args->Sender);
  if (row != nullptr && row != openRow_) {
    CloseRow(openRow_);
    openRow_ = row;
    OpenRow();
    return;
  }
  CloseRow(openRow_);
  openRow_ = nullptr;
}

// Reverses each change OpenRow makes to the row's look and accepts null, so OnClick can call it
// when no row is open.
void MyGuildMemberUIImpl::CloseRow(MYUI::Control* row) {
  if (row == nullptr) return;
  ScreenKit::SetShown(row->FindControlByName("PanelOperate"), false);
  ScreenKit::SetShown(row->FindControlByName("PictureBG1"), false);
  ScreenKit::SetShown(row->FindControlByName("PictureBG0"), true);
  ShowVitality(row, true);
}

// Every condition is tested before the strip is shown. If one fails, or no button applies, the row
// keeps its closed look although openRow_ already names it, and the next click on it clears
// openRow_.
void MyGuildMemberUIImpl::OpenRow() {
  if (openRow_ == nullptr || ownRow_ == nullptr) return;
  MYUI::Control* strip = openRow_->FindControlByName("PanelOperate");
  MYUI::Control* toCream = openRow_->FindControlByName("ButtonToCream");
  MYUI::Control* toMember = openRow_->FindControlByName("ButtonToMember");
  MYUI::Control* toLeader = openRow_->FindControlByName("ButtonToLeader");
  MYUI::Control* toRemove = openRow_->FindControlByName("ButtonToRemove");
  if (!strip || !toCream || !toMember || !toLeader || !toRemove) return;
  // Both roles are read from the store at the time of opening, so a role changed since the last
  // click is respected.
  const GuildMemberInfo* mine = RecordOf(ownRow_);
  const GuildMemberInfo* target = RecordOf(openRow_);
  if (mine == nullptr || target == nullptr) return;
  SetTextId(toCream, TextId::kGuildMakeElite);
  SetTextId(toLeader, TextId::kGuildMakeLeader);
  SetTextId(toMember, TextId::kGuildMakeMember);
  SetTextId(toRemove, TextId::kGuildRemoveMember);
  const uint32_t me = mine->role, them = target->role;
  // One entry for each button, in the order of the array below; the two must stay in step. A
  // leader facing a member is offered elite and remove, facing an elite, member and leader; an
  // elite facing a member is offered remove. Other pairs, the player's own row among them, get
  // nothing.
  const bool offered[] = {me == kLeader && them == kMember, me == kLeader && them == kElite,
                          me == kLeader && them == kElite, (me == kLeader || me == kElite) && them == kMember};
  MYUI::Control* const buttons[] = {toCream, toMember, toLeader, toRemove};
  const int32_t width = strip->CurrentSize.width, height = strip->CurrentSize.height;
  int32_t margin = kStripMargin;
  bool any = false;
  for (size_t i = 0; i < std::size(buttons); ++i) {
    MYUI::Control* b = buttons[i];
    ScreenKit::SetShown(b, offered[i]);
    // A button that is not offered takes no room, so the visible ones stand together without a
    // gap.
    if (!offered[i]) continue;
    const int32_t w = b->CurrentSize.width, h = b->CurrentSize.height;
    // Places buttons from the right edge leftwards, centred in height. If the strip were 400 wide,
    // the buttons 80 and kStripMargin 10, the first would stand at 400 - 10 - 80 = 310; margin
    // then becomes 100 and the second stands at 220.
    MoveTo(b, width - margin - w, (height - h) / 2);
    margin += w + kStripMargin;
    any = true;
  }
  // Without a button the strip would cover the vitality figures for nothing, so the row keeps its
  // closed look.
  if (!any) return;
  strip->SetVisible(true);
  ScreenKit::SetShown(openRow_->FindControlByName("PictureBG1"), true);
  ScreenKit::SetShown(openRow_->FindControlByName("PictureBG0"), false);
  ShowVitality(openRow_, false);
}

void MyGuildMemberUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (listener_ == nullptr || args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonMember) {
    listener_->OnTabClicked();
    return;
  }
  if (s == ButtonQuit) {
    // Needs the player's own row and a record in the store; until the list has arrived the button
    // does nothing.
    const GuildMemberInfo* mine = RecordOf(ownRow_);
    if (mine == nullptr) return;
    // A leader gets a message instead of a request, as the leadership has to be handed over first.
    if (mine->role == kLeader) {
      ShowMessageBox("", Config()->GetTableText(TextId::kGuildLeaderCannotQuit),
                     Config()->GetTableText(TextId::kMessageOk));
    } else {
      listener_->QuitGuild(mine->openId);
    }
    return;
  }
  // The four names repeat in every row, so the name gives the operation and the enclosing row
  // gives the member. The same name outside the list finds no record and is dropped below.
  const std::string& name = s->name;
  if (name != "ButtonToMember" && name != "ButtonToLeader" && name != "ButtonToCream" && name != "ButtonToRemove")
    return;
  const GuildMemberInfo* target = RecordOf(RowOf(s));
  if (target == nullptr) return;
  // Copies: the store may change while the listener acts.
  const std::string openId = target->openId, nickname = target->nickname;
  if (name == "ButtonToMember") {
    listener_->ChangeRole(openId, nickname, kMember);
  } else if (name == "ButtonToLeader") {
    listener_->ChangeRole(openId, nickname, kLeader);
  } else if (name == "ButtonToCream") {
    listener_->ChangeRole(openId, nickname, kElite);
  } else {
    listener_->RemoveMember(openId, nickname);
  }
}

// [SECTION] the manager

namespace GamePlay {

// The message dispatcher, the event manager and the task manager each hold this object's address,
// so all three must let go of it before it is gone.
MyGuildMemberManager::~MyGuildMemberManager() {
  delete panel_;
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  TaskMsgManager::GetInstance()->UnregisterAll(this);
}

void MyGuildMemberManager::Init(MYUI::Control* window) {
  if (panel_ == nullptr) {
    panel_ = new MyGuildMemberUIImpl();
    panel_->SetListener(this);
    panel_->Init(window);
  }
  // The rows and the role checks read the store, so members left from an earlier visit are dropped
  // until a fresh answer fills it.
  Details().members.clear();
  if (!registered_) {
    // Inside the guard, so that a repeated Init does not add the id twice.
    m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
    MessageDispatcher::GetInstance()->RegisterHandler(this);
    registered_ = true;
  }
  EventManager::GetInstance()->AddHandler(this);
  TaskMsgManager::GetInstance()->Register(TaskMsgGuildApplyProc::kType, this);
}

void MyGuildMemberManager::Show() {
  if (panel_) {
    panel_->Show();
    panel_->ShowQuitButton();
  }
  // Pending operations stay until their answers: clearing them here would
  // let a second request for the same member go out while the first is
  // still on its way.
  if (!reloadRequested_ && !firstLoadPending_) return;
  // Reached on the first load or after an application was dealt with; other showings keep the rows
  // already built. The flags go down before the fetch, so one news item causes one request.
  reloadRequested_ = false;
  firstLoadPending_ = false;
  FetchMembers();
}

void MyGuildMemberManager::Hide() {
  if (panel_) panel_->Hide();
}

void MyGuildMemberManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnTouchUp(args);
}

void MyGuildMemberManager::OnClick(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnClick(args);
}

void MyGuildMemberManager::OnTabClicked() {
  if (listener_) listener_->SwitchTo(MyGuildPanelKind::kMembers);
}

// Roles ascend from 1 for the leader to 3 for a member, and within a role the higher total
// vitality comes first. Members with 1200 and 300 stand below an elite with 900, and the leader
// with 50 stands on top. Equal records may come out in either order.
void MyGuildMemberManager::SortMembers(GuildDetailInfo& details) {
  std::sort(details.members.begin(), details.members.end(), [](const GuildMemberInfo& a, const GuildMemberInfo& b) {
    if (a.role != b.role) return a.role < b.role;
    return a.totalVitality > b.totalVitality;
  });
}

void MyGuildMemberManager::ShowMembers() {
  if (panel_) panel_->SetMembers(Details());
}

// [SECTION] answers

std::optional<int32_t> MyGuildMemberManager::AnsweredAction(const std::string& openId, int32_t result) {
  auto entry = pending_.find(openId);
  // A refused operation frees the member for another try and shows the error; the store stays as
  // it was because the caller gets no action.
  if (result != 0) {
    if (entry != pending_.end()) pending_.erase(entry);
    ScreenKit::ShowServerError(result);
    return std::nullopt;
  }
  // A success without a pending entry, such as a repeated answer, is ignored. Otherwise the entry
  // stays in the map, and the caller erases it after the change is applied.
  if (entry == pending_.end()) return std::nullopt;
  return entry->second;
}

void MyGuildMemberManager::HanderMessage(const MessageRecord* record) {
  // The stage test also proves gGame to be set, which the leave case below relies on.
  if (record == nullptr || record->head.msgId != kSubMessageId || !OnMyGuildStage()) return;
  GuildDetailInfo& details = Details();
  switch (record->subId) {
    case SubId::kFetchGuildMembersResponse: {
      const auto* answer = record->Body<FetchGuildMembersResponse>();
      if (answer == nullptr || answer->result != 0) return;
      // The answer replaces the whole list, so members who have left drop out without a
      // comparison.
      details.members.clear();
      for (const GuildMemberEntryInfo& entry : answer->members) details.members.push_back(GuildMemberInfo::FromEntry(entry));
      SortMembers(details);
      ShowMembers();
      return;
    }
    case SubId::kSetGuildMemberPositionResponse: {
      const auto* answer = record->Body<SetGuildMemberPositionResponse>();
      if (answer == nullptr) return;
      const std::string openId = FieldText(answer->openId, sizeof answer->openId);
      const std::optional<int32_t> action = AnsweredAction(openId, answer->result);
      if (!action) return;
      // The new role is the one stored when the request was sent; the answer is used for the
      // member's id and the result.
      const int32_t role = *action;
      if (GuildMemberInfo* member = FindMember(details, openId)) {
        member->role = static_cast<uint32_t>(role);
        if (role == kLeader) {
          // The leadership went to that member: the player steps down.
          if (GuildMemberInfo* mine = FindMember(details, OwnOpenId()); mine && mine->role == kLeader) mine->role = kElite;
          details.role = kElite;
          // Copied while the pointer still leads to the new leader, since SortMembers below moves
          // the records. The fields are set before the message goes out, because the detail panel
          // repaints from them.
          details.leaderOpenId = member->openId;
          details.leaderName = member->nickname;
          TaskMsgGuildBasicInfoChanged changed;
          TaskMsgManager::GetInstance()->Send(&changed);
        }
      }
      SortMembers(details);
      ShowMembers();
      // Erased last: until the list shows the new state, CanSend refuses another operation on this
      // member.
      pending_.erase(openId);
      return;
    }
    case SubId::kRemoveGuildMemberResponse: {
      const auto* answer = record->Body<RemoveGuildMemberResponse>();
      if (answer == nullptr) return;
      const std::string openId = FieldText(answer->openId, sizeof answer->openId);
      const std::optional<int32_t> action = AnsweredAction(openId, answer->result);
      if (!action) return;
      auto gone = std::find_if(details.members.begin(), details.members.end(),
                               [&](const GuildMemberInfo& m) { return m.openId == openId; });
      if (gone != details.members.end()) {
        details.members.erase(gone);
        // Counted down only when a record was really removed, so the number stays in step with the
        // list.
        --details.memberCount;
      }
      TaskMsgGuildBasicInfoChanged changed;
      TaskMsgManager::GetInstance()->Send(&changed);
      // No sorting is needed, since erasing one record keeps the others in order.
      ShowMembers();
      pending_.erase(openId);
      return;
    }
    case SubId::kLeaveGuildResponse: {
      const auto* answer = record->Body<LeaveGuildResponse>();
      if (answer == nullptr) return;
      // Whatever the outcome, leaving may be asked again.
      pending_.erase(OwnOpenId());
      pending_.erase(targetOpenId_);
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
        return;
      }
      // The guild is forgotten before the stage changes, so the next stage does not find the old
      // details.
      details.Clear();
      gGame->ChangeStage(StageId::kMainPage);
      return;
    }
    default:
      return;
  }
}

void MyGuildMemberManager::OnTaskMsg(TaskMsg* msg) {
  // Only leaves a mark; the fetch waits for the next Show, so several applications handled in a
  // row cost one reload.
  if (msg && msg->GetType() == TaskMsgGuildApplyProc::kType) reloadRequested_ = true;
}

// [SECTION] confirmations and requests

void MyGuildMemberManager::ChangeRole(const std::string& openId, const std::string& nickname, int32_t role) {
  // Kept for OnEvent, which learns only the alert's number and needs the member from here.
  targetOpenId_ = openId;
  targetName_ = nickname;
  // Handing over the leadership costs the player their own role, so it is confirmed first; other
  // changes go straight to the server.
  if (role == kLeader) {
    ShowConfirmAlert(kHandOverAlertId, "", Confirmation(TextId::kGuildHandOverConfirm, nickname),
                     Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
    return;
  }
  SendRoleChange(openId, nickname, role);
}

void MyGuildMemberManager::RemoveMember(const std::string& openId, const std::string& nickname) {
  targetOpenId_ = openId;
  targetName_ = nickname;
  ShowConfirmAlert(kRemoveAlertId, "", Confirmation(TextId::kGuildRemoveConfirm, nickname),
                   Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
}

// Takes the player's own id and leaves targetName_ alone, since the leave request carries no name.
void MyGuildMemberManager::QuitGuild(const std::string& openId) {
  targetOpenId_ = openId;
  ShowConfirmAlert(kQuitAlertId, "", Config()->GetTableText(TextId::kGuildQuitConfirm),
                   Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
}

// Alerts of other owners are left untouched, with their id still set. An own one is zeroed before
// the request is sent, so the same confirmation cannot act twice.
void MyGuildMemberManager::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || gGame == nullptr) return;
  const int32_t alert = gGame->currentAlertId;
  if (alert != kHandOverAlertId && alert != kQuitAlertId && alert != kRemoveAlertId) return;
  gGame->currentAlertId = 0;
  if (alert == kHandOverAlertId) {
    SendRoleChange(targetOpenId_, targetName_, kLeader);
  } else if (alert == kQuitAlertId) {
    SendQuit();
  } else {
    SendRemove();
  }
}

// Allows one operation at a time for each member: while a role change for a member is unanswered,
// removing the same member is refused, but another member can still be changed.
bool MyGuildMemberManager::CanSend(const std::string& openId) const {
  return MessageManager::GetInstance()->m_bConnected && pending_.find(openId) == pending_.end();
}

// Makes no entry in pending_, as the answer replaces the list and concerns no single member.
void MyGuildMemberManager::FetchMembers() {
  MessageManager* net = MessageManager::GetInstance();
  if (!net->m_bConnected) return;
  MessageRecord& r = net->PrepareRequest();
  proto::PrepareBody<FetchGuildMembersRequest>(r);
  net->SendMsg(r);
}

void MyGuildMemberManager::SendRoleChange(const std::string& openId, const std::string& nickname, int32_t role) {
  if (!CanSend(openId)) return;
  // Marked before sending, so a second press is refused from here on. The stored role is also what
  // the answer handler will apply.
  pending_[openId] = role;
  MessageManager* net = MessageManager::GetInstance();
  MessageRecord& r = net->PrepareRequest();
  SetGuildMemberPositionRequest& body = proto::PrepareBody<SetGuildMemberPositionRequest>(r);
  // Copies at most one byte less than the field holds, so a long text is cut and the last byte
  // stays as PrepareBody left it.
  std::memcpy(body.openId, openId.data(), std::min(openId.size(), sizeof body.openId - 1));
  std::memcpy(body.nickName, nickname.data(), std::min(nickname.size(), sizeof body.nickName - 1));
  body.position = static_cast<uint8_t>(role);
  net->SendMsg(r);
}

void MyGuildMemberManager::SendRemove() {
  if (!CanSend(targetOpenId_)) return;
  // kLeaving takes the place of a role: for a removal the handler needs to know that an operation
  // is open, not which role was asked for.
  pending_[targetOpenId_] = kLeaving;
  MessageManager* net = MessageManager::GetInstance();
  MessageRecord& r = net->PrepareRequest();
  RemoveGuildMemberRequest& body = proto::PrepareBody<RemoveGuildMemberRequest>(r);
  std::memcpy(body.openId, targetOpenId_.data(), std::min(targetOpenId_.size(), sizeof body.openId - 1));
  std::memcpy(body.nickName, targetName_.data(), std::min(targetName_.size(), sizeof body.nickName - 1));
  net->SendMsg(r);
}

// The request carries no id, since the sender is the one who leaves; the entry under the player's
// id serves to refuse a second request before the answer.
void MyGuildMemberManager::SendQuit() {
  if (!CanSend(targetOpenId_)) return;
  pending_[targetOpenId_] = kLeaving;
  MessageManager* net = MessageManager::GetInstance();
  MessageRecord& r = net->PrepareRequest();
  proto::PrepareBody<LeaveGuildRequest>(r);
  net->SendMsg(r);
}

}  // namespace GamePlay
