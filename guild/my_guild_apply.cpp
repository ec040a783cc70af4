// [SECTION] index: the panel | the manager | answers
#include "guild/my_guild_apply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_join_setting_ui.h"
#include "guild/guild_task_msg.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window_kit.h"

using GamePlay::GuildApplyInfo;
using GamePlay::GuildDetailInfo;

namespace {

// This role alone is kept from the applications tab; any other value in the store shows it.
constexpr int32_t kMemberRole = 3;
constexpr int32_t kAccept = 1, kReject = 0;
// The badge is the tab's sibling drawn over it (a child would be cut by the
// tab's edge, and greyed with it while the tab is the selected one): its
// right edge 6 past the tab's whatever the digits, above the caption.
constexpr int32_t kBadgeOut = 6;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
// A reference into the shared guild store: what this panel adds or erases is seen by everything
// else that reads the store.
GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}

// Returns a pointer into the store's own list, good only until that list changes, or null when the
// application is no longer there.
const GuildApplyInfo* FindApplication(const GuildDetailInfo& details, const std::string& openId) {
  for (const GuildApplyInfo& a : details.applications)
    if (a.openId == openId) return &a;
  return nullptr;
}

// For fixed-size text fields of a message: reading stops at the field's end even if no terminator
// is found.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

// [SECTION] the panel

void MyGuidApplyUIImpl::Init(MYUI::Control* window) {
  PanelApplyList = Find<MYUI::Panel>(window, "PanelApplyList");
  ListBoxAdvApply = Find<MYUI::ListBoxAdv>(window, "ListBoxAdvApply");
  ButtonApplySetting = Find<MYUI::Button>(window, "ButtonApplySetting");
  ButtonApply = Find<MYUI::Button>(window, "ButtonApply");
  ButtonApplyNum = Find<MYUI::Button>(window, "ButtonApplyNum");
  // Until the first SetCount the total counts as 0, which keeps the badge hidden when ShowTab
  // runs.
  count_ = 0;
  SetText(ButtonApplySetting, Config()->GetTableTextW(TextId::kGuildJoinSetting));
  SetText(ButtonApply, Config()->GetTableTextW(TextId::kGuildApplicationsTab));
  if (ListBoxAdvApply) {
    ListBoxAdvApply->RemoveAllChildren(1);
    ListBoxAdvApply->Invalidate();
  }
}

// Shows only the panel's content. The tab button has its own pair, ShowTab and HideTab, because it
// stays visible while another panel is selected.
void MyGuidApplyUIImpl::Show() {
  ScreenKit::SetShown(PanelApplyList, true);
  ScreenKit::SetShown(ButtonApplySetting, true);
  if (ButtonApply) ButtonApply->SetEnabled(false);
}

void MyGuidApplyUIImpl::Hide() {
  ScreenKit::SetShown(PanelApplyList, false);
  ScreenKit::SetShown(ButtonApplySetting, false);
  if (ButtonApply) ButtonApply->SetEnabled(true);
}

void MyGuidApplyUIImpl::ShowTab() {
  ScreenKit::SetShown(ButtonApply, true);
  ScreenKit::SetShown(ButtonApplyNum, count_ > 0);
}

void MyGuidApplyUIImpl::HideTab() {
  ScreenKit::SetShown(ButtonApply, false);
  ScreenKit::SetShown(ButtonApplyNum, false);
}

// Rebuilds every row from the store, which holds all pages received so far, so the same call
// serves a new page and a removed applicant.
void MyGuidApplyUIImpl::SetApplications(const GuildDetailInfo& details) {
  if (ListBoxAdvApply == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  // Has to come before the rows are removed, or a head picture still under way could arrive for a
  // row that is gone.
  heads->CancelPicture(ListBoxAdvApply, 1);
  ListBoxAdvApply->RemoveAllChildren(1);
  ListBoxAdvApply->Invalidate();
  for (const GuildApplyInfo& a : details.applications) {
    MYUI::Control* row = ListBoxAdvApply->AddItem();
    // Leaves the loop but not the method, so the heads of the rows already made are still
    // requested below.
    if (row == nullptr) break;
    SetText(row->FindControlByName("LabelLevel"), Utf8ToWString(lb::FormatText("Lv%d", {a.level})));
    // The applicant's own words: shown as they came, never a format.
    SetText(row->FindControlByName("LabelName"), Utf8ToWString(a.nickname));
    if (MYUI::Control* head = row->FindControlByName("PictureHead")) heads->SetHeadPicture(a.openId, head, 0);
    ScreenKit::SetShown(row->FindControlByName("MultiPictureLevel"), false);
    // Ties the row to its application by id and not by position, so a touch finds the right one
    // even after others were removed.
    row->UserString = a.openId;
  }
  // One call after the loop covers the heads queued by all the rows.
  heads->RequestPendingHeads();
}

void MyGuidApplyUIImpl::SetCount(int32_t total) {
  count_ = total;
  if (ButtonApplyNum == nullptr) return;
  // Comes before the placing below, which needs the badge's width as it is with the new digits.
  SetCountBadge(ButtonApplyNum, total, 1, ButtonApplyNum->Position.x);
  if (ButtonApply) {
    // With the tab at x 300 and 120 wide, a badge 30 wide goes to 300 + 120 + 6 - 30 = 396 and
    // ends at 426. One 40 wide goes to 386 and ends at 426 too.
    ScreenKit::SetControlX(ButtonApplyNum, ButtonApply->Position.x + ButtonApply->CurrentSize.width + kBadgeOut -
                                               ButtonApplyNum->CurrentSize.width);
    // A count must not bring up the badge on its own while the tab is hidden.
    if (!ButtonApply->Visible) ScreenKit::SetShown(ButtonApplyNum, false);
  }
}

void MyGuidApplyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || listener_ == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonApplySetting) {
    listener_->OpenJoinSetting();
    return;
  }
  if (s == ButtonApply) {
    listener_->OnTabClicked();
    return;
  }
  // Every row has buttons with these names, so the name gives the decision and the place under the
  // list confirms that the button belongs here.
  if ((s->name != "ButtonAccept" && s->name != "ButtonReject") || ListBoxAdvApply == nullptr ||
      !ListBoxAdvApply->ContainsDescendant(s))
    return;
  // Climbs to the list's direct child, the item on which SetApplications stored the applicant's
  // id.
  MYUI::Control* row = s;
  while (row != nullptr && row->Parent != ListBoxAdvApply) row = row->Parent;
  if (row == nullptr) return;
  // If the application has left the store since the row was drawn, the touch does nothing.
  const GuildApplyInfo* record = FindApplication(Details(), row->UserString);
  if (record == nullptr) return;
  // Copies: the store may change while the listener acts.
  const uint32_t key = record->applyKey;
  const std::string openId = record->openId;
  listener_->ProcessApplication(key, s->name == "ButtonAccept" ? kAccept : kReject, openId);
}

void MyGuidApplyUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  if (ScreenKit::ScrolledNearEnd(ListBoxAdvApply, args, kRowHeight, kRowsInView) && listener_)
    listener_->RequestNextPage();
}

// [SECTION] the manager

namespace GamePlay {

MyGuildApplyManager::~MyGuildApplyManager() {
  delete panel_;
  // The popup is this visit's: the next visit's manager makes its own.
  if (joinSetting_ && joinSetting_->Parent) joinSetting_->Parent->RemoveChild(joinSetting_, 1);
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  TaskMsgManager::GetInstance()->UnregisterAll(this);
}

void MyGuildApplyManager::Init(MYUI::Control* window) {
  if (panel_ == nullptr) panel_ = new MyGuidApplyUIImpl();
  panel_->Init(window);
  panel_->SetListener(this);
  // Answers append to this list, and the store outlives the manager, so entries left from an
  // earlier visit would appear beside the new ones.
  Details().applications.clear();
  // Goes by the role stored so far; OnTaskMsg decides again once the guild details arrive.
  if (Details().role == kMemberRole) {
    panel_->HideTab();
  } else {
    panel_->ShowTab();
  }
  // Init can run more than once, but the message id and the handler are added only the first time.
  if (!registered_) {
    m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
    MessageDispatcher::GetInstance()->RegisterHandler(this);
    registered_ = true;
  }
  TaskMsgManager::GetInstance()->Register(TaskMsgGetGuildBasicInfo::kType, this);
}

void MyGuildApplyManager::Show() {
  if (panel_) panel_->Show();
}

void MyGuildApplyManager::Hide() {
  if (panel_) panel_->Hide();
  if (joinSetting_) joinSetting_->Hide();
}

void MyGuildApplyManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnTouchUp(args);
}

void MyGuildApplyManager::OnScrollY(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnScrollY(args);
}

// Asks for one page at a time. Scrolling can call this many times in a row; calls made while a
// page is under way, after the last page or without a connection are dropped.
void MyGuildApplyManager::RequestNextPage() {
  MessageManager* net = MessageManager::GetInstance();
  if (lastPage_ || pageUnderWay_ || !net->m_bConnected) return;
  // Set before sending and cleared when the answer arrives, whatever its result.
  pageUnderWay_ = true;
  MessageRecord& r = net->PrepareRequest();
  FetchGuildApplicantsRequest& body = proto::PrepareBody<FetchGuildApplicantsRequest>(r);
  // The position comes from the previous answer and is not worked out from the number of rows.
  body.cursor = static_cast<uint32_t>(nextPage_);
  body.count = static_cast<uint32_t>(kPageSize);
  net->SendMsg(r);
}

void MyGuildApplyManager::ProcessApplication(uint32_t applyKey, int32_t decision, const std::string& openId) {
  MessageManager* net = MessageManager::GetInstance();
  // One decision per applicant at a time: after Accept, a quick Reject on the same row is ignored
  // until the first answer clears the entry. Other applicants can be answered meanwhile.
  if (!net->m_bConnected || pending_.count(openId) != 0) return;
  pending_[openId] = decision;
  MessageRecord& r = net->PrepareRequest();
  GuildApplicantReplyRequest& body = proto::PrepareBody<GuildApplicantReplyRequest>(r);
  body.applyId = applyKey;
  // Copies at most one byte less than the field holds, which leaves room for the terminator; a
  // longer id is cut.
  std::memcpy(body.openId, openId.data(), std::min(openId.size(), sizeof body.openId - 1));
  body.decision = static_cast<uint8_t>(decision);
  net->SendMsg(r);
}

void MyGuildApplyManager::OpenJoinSetting() {
  // The popup is made on first use and kept. After a failure the pointer is still null, so the
  // next touch tries again.
  if (joinSetting_ == nullptr) {
    joinSetting_ = GuildJoinSettingUI::Create();
    if (joinSetting_ == nullptr) {
      LB_LOG("MyGuildApplyManager::OpenJoinSetting...the popup could not be made\n");
      return;
    }
    joinSetting_->Init();
  }
  joinSetting_->Show();
}

void MyGuildApplyManager::OnTabClicked() {
  if (listener_) listener_->SwitchTo(MyGuildPanelKind::kApplications);
}

void MyGuildApplyManager::OnTaskMsg(TaskMsg* msg) {
  // Making one side a std::string compares the type names by their text and not by their
  // addresses.
  if (msg == nullptr || msg->GetType() != std::string(TaskMsgGetGuildBasicInfo::kType) || panel_ == nullptr) return;
  if (Details().role == kMemberRole) {
    panel_->HideTab();
    return;
  }
  panel_->ShowTab();
  // The first page is asked for here and not in Show, so the badge can have its count before the
  // tab is ever opened. Plain members return above and ask for nothing.
  RequestNextPage();
}

// [SECTION] answers

void MyGuildApplyManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  GuildDetailInfo& details = Details();
  switch (record->subId) {
    case SubId::kFetchGuildApplicantsResponse: {
      // Cleared before the result is looked at, so a failed page can be asked for again; the
      // position is then unchanged and the same page is requested.
      pageUnderWay_ = false;
      const auto* answer = record->Body<FetchGuildApplicantsResponse>();
      if (answer == nullptr || answer->result != 0) return;
      nextPage_ = static_cast<int32_t>(answer->cursor);
      lastPage_ = answer->noMore != 0;
      // The total arrives unsigned. Cast directly, 4000000000 would turn negative and hide the
      // badge; the limit makes it 2147483647.
      total_ = static_cast<int32_t>(std::min<uint32_t>(answer->value1, INT32_MAX));
      for (const GuildApplicantInfo& entry : answer->applicants)
        details.applications.push_back(GuildApplyInfo::FromEntry(entry));
      if (panel_) {
        panel_->SetApplications(details);
        // The tab is shown before the count is set, because SetCount hides the badge while the tab
        // is hidden.
        panel_->ShowTab();
        panel_->SetCount(total_);
      }
      if (listener_) listener_->OnPanelUpdated();
      return;
    }
    case SubId::kGuildApplicantReplyResponse: {
      const auto* answer = record->Body<GuildApplicantReplyResponse>();
      if (answer == nullptr) return;
      const std::string openId = FieldText(answer->openId);
      // Released before the result is checked, so the player can decide again on an applicant
      // whose answer was refused.
      pending_.erase(openId);
      if (answer->result != 0) {
        ScreenKit::ShowServerError(answer->result);
        return;
      }
      auto gone = std::find_if(details.applications.begin(), details.applications.end(),
                               [&](const GuildApplyInfo& a) { return a.openId == openId; });
      // The applicant may be missing from the pages held here; the total still goes down by one.
      if (gone != details.applications.end()) details.applications.erase(gone);
      // Counts the applications not loaded yet as well: with 20 of 45 loaded, one decision leaves
      // 19 rows and a badge of 44. It never drops below 0.
      total_ = std::max(0, total_ - 1);
      if (panel_) {
        panel_->SetApplications(details);
        panel_->SetCount(total_);
      }
      // Sent last, when the list and the total are already up to date, since the message carries
      // no data and its receivers read the store.
      TaskMsgGuildApplyProc processed;
      TaskMsgManager::GetInstance()->Send(&processed);
      return;
    }
    case SubId::kGuildJoinSettingResponse: {
      const auto* answer = record->Body<GuildJoinSettingResponse>();
      if (answer == nullptr) return;
      HideLoading();
      // Tells the two senders of this request apart. After a refusal an open popup stays open with
      // its choice; after a success it takes over the mode and closes.
      const bool fromPopup = joinSetting_ != nullptr && joinSetting_->Visible;
      if (answer->result == 0) {
        if (fromPopup) {
          joinSetting_->ApplyMode();
          joinSetting_->Hide();
        }
        return;
      }
      ScreenKit::ShowServerError(answer->result);
      // Without the popup open the change came from the notice box, which
      // gets the stored notice back.
      if (!fromPopup) EventManager::GetInstance()->PostEvent(GameEvent::kGuildApplication);
      return;
    }
    default:
      return;
  }
}

}  // namespace GamePlay
