// [SECTION] index: bindings | the popup | rows | touches and scrolling |
// the manager
#include "modes/floor/friends_floor_invite_manager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/tween.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<FriendsFloorInvite> kBindings[] = {
    LB_BIND_CONTROL(FriendsFloorInvite, Label15),           LB_BIND_CONTROL(FriendsFloorInvite, lblInvite),
    LB_BIND_CONTROL(FriendsFloorInvite, LblTip),            LB_BIND_CONTROL(FriendsFloorInvite, picMask),
    LB_BIND_CONTROL(FriendsFloorInvite, ListInviteFriends), LB_BIND_CONTROL(FriendsFloorInvite, LabelDone),
    LB_BIND_CONTROL(FriendsFloorInvite, btnClose),          LB_BIND_CONTROL(FriendsFloorInvite, btnHelp),
};

constexpr int32_t kNameWidth = 170;
// Friend kinds that bring a reward, and the system parameters that say how
// much.
constexpr int32_t kGoldKind = 1, kDiamondKind = 7, kNoRewardKind = 0;
constexpr int32_t kGoldRewardParam = 127, kDiamondRewardParam = 126;
constexpr int32_t kFadeType = kTweenExpo;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

using ScreenKit::Child;

// A reward line of the table's text with the parameter's amount: the text
// is downloaded, so only its expected placeholder is filled.
std::wstring RewardLine(int32_t textId, int32_t param) {
  return Utf8ToWString(
      lb::FormatText(Config()->GetTableText(textId), {GamePlay::TableHelper::GetInstance()->GetSysParam(param)}));
}

}  // namespace

// The control pointers start out null, so BindControls has to run before InitTexts or the row
// methods can find anything. Most methods still test each pointer before using it.
void FriendsFloorInvite::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FriendsFloorInvite>> FriendsFloorInvite::Bindings() { return kBindings; }

// The template argument is the behaviour class, which is what lets ShowInvitePopup cast the
// returned window down to FriendsFloorInviteImpl.
MYUI::Window* FriendsFloorInvite::Create() {
  return ScreenKit::CreateScreen<FriendsFloorInviteImpl>("FriendsFloorInvite");
}

FriendsFloorInviteImpl* FriendsFloorInviteImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FriendsFloorInviteImpl();
}

// [SECTION] the popup

void FriendsFloorInviteImpl::InitTexts() {
  // Runs once per popup made, not at each opening. LabelDone starts hidden and appears when an
  // invitation is sent or refused.
  SetText(Label15, TextId::kFriendsFloorInviteTitle);
  SetText(lblInvite, TextId::kInviteHeading);
  SetText(LblTip, TextId::kInviteTip);
  SetShown(LabelDone, false);
  SetShown(picMask, true);
  SetShown(ListInviteFriends, true);
}

// Counterpart of Close: the sprite sets loaded here are released there. pullOffset goes back to
// -1, its initial value, so that a pull from an earlier opening does not count in this one.
void FriendsFloorInviteImpl::Show() {
  LoadSpriteSets();
  Rise();
  if (!Visible) SetVisible(true);
  pullOffset = -1;
}

// Empties and hides the popup but does not destroy it, so the manager shows the same object next
// time. The manager's pendingInvites stay untouched, because answers may still arrive while the
// popup is closed.
void FriendsFloorInviteImpl::Close() {
  ClearFriendList();
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

// [SECTION] rows

void FriendsFloorInviteImpl::ClearFriendList() {
  // The picture requests made for the list are cancelled before its rows go, since AddFriendRow
  // handed a control of each row to the same helper.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(ListInviteFriends, 1);
  if (ListInviteFriends == nullptr) return;
  // The loop walks a copy of Items, because removing a child can change that list and invalidate
  // the iterators of a loop running over it directly.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(ListInviteFriends->Items))
    ListInviteFriends->RemoveChild(row, 1);
  ListInviteFriends->InvalidateLayout();
  ListInviteFriends->SetScrollY(0);
}

// Besides counting, this gives the start of the next page: with 25 rows held, RequestMoreFriends
// asks from position 25. A list that is not bound counts as 0.
int32_t FriendsFloorInviteImpl::GetFriendCount() const {
  return ListInviteFriends ? static_cast<int32_t>(ListInviteFriends->Items.size()) : 0;
}

// Appends one row and stores the open id twice: on the row, where InviteButtonOf searches for it,
// and on the button, where OnClick reads it. A child control missing from the row layout is
// skipped.
void FriendsFloorInviteImpl::AddFriendRow(const std::string& openId, const std::string& nickname, bool invited,
                                          int32_t kind) {
  if (ListInviteFriends == nullptr) return;
  MYUI::ListBoxAdvItem* row = ListInviteFriends->AddItem();
  if (row == nullptr) return;
  row->UserString = openId;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  if (auto* name = Child<MYUI::Label>(row, "userName")) {
    heads->SetName(name, nickname.c_str(), kNameWidth);
    name->UserString = nickname;
  }
  heads->SetHeadPicture(openId, Child(row, "picPlayerProfile"), 0);
  if (auto* button = Child<MYUI::Button>(row, "BtnInvite")) {
    button->SetVisible(GamePlay::Shares().CanShare(kShareId));
    button->UserString = openId;
    // A friend invited earlier gets the same disabled button and text that OnClick sets after a
    // new invitation, and OnClick ignores a disabled button.
    button->SetEnabled(!invited);
    SetText(button, invited ? TextId::kInvited : TextId::kInvite);
  }
  if (auto* reward = Child<MYUI::Label>(row, "lblScore")) {
    // Kind 1 shows the gold line, 7 the diamond line, and 0 hides the label; another kind leaves
    // the label as the layout made it. Its visibility matters later, as OnClick picks the
    // confirmation text by it.
    if (kind == kGoldKind) {
      reward->SetText(RewardLine(TextId::kInviteRewardGold, kGoldRewardParam));
    } else if (kind == kDiamondKind) {
      reward->SetText(RewardLine(TextId::kInviteRewardDiamonds, kDiamondRewardParam));
    } else if (kind == kNoRewardKind) {
      reward->SetVisible(false);
    }
  }
  SetShown(Child(row, "MultiPictureELORank"), false);
  ListInviteFriends->InvalidateLayout();
}

// Gives null when the friend has no row, for example after the popup was closed and its list
// cleared while the answer was on its way. OnInviteAnswer then skips the button and still shows
// the refusal.
MYUI::Button* FriendsFloorInviteImpl::InviteButtonOf(const std::string& openId) const {
  if (ListInviteFriends == nullptr) return nullptr;
  for (MYUI::Control* row : ListInviteFriends->Items)
    if (row->UserString == openId) return Child<MYUI::Button>(row, "BtnInvite");
  return nullptr;
}

void FriendsFloorInviteImpl::OnInviteAnswer(const std::string& openId, int32_t result) {
  // Success needs no work, because OnClick already put the button in its invited state when the
  // invitation went out.
  if (result == 0) return;
  LB_LOG("FriendsFloorInviteImpl::OnInviteAnswer...the invitation was refused: %d", result);
  if (MYUI::Button* button = InviteButtonOf(openId)) {
    button->SetEnabled(true);
    SetText(button, TextId::kInvite);
  }
  if (LabelDone) {
    // A fade from an earlier message may still be running, as it lasts 3000 ms. It is stopped
    // before Alpha is set back to 0.8, or it would go on dimming the new text.
    TweenManager::GetInstance()->StopTweens(LabelDone, 0);
    LabelDone->SetText(Utf8ToWString(Config()->GetErrorText(result)));
    LabelDone->SetVisible(true);
    LabelDone->Alpha = kDoneAlpha;
    TweenManager::GetInstance()->TweenAlpha(kFadeType, 0, LabelDone, kDoneFadeMs, 0.0f, 0);
  }
}

// [SECTION] touches and scrolling

void FriendsFloorInviteImpl::OnClick(MYUI::UIEventArgs* args) {
  FriendsFloorInvite::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Invite buttons exist once per row, so they are recognised by name and not by a bound pointer.
  // The Enable test drops a second press on a friend just invited.
  if (s == nullptr || s->name != "BtnInvite" || !s->Enable) return;
  ScreenKit::PlayBackSound();
  const std::string openId = s->UserString;
  auto* button = MYUI::ControlAs<MYUI::Button>(s);
  if (button) {
    // The button changes before the server has answered; OnInviteAnswer undoes this on a refusal.
    button->SetEnabled(false);
    SetText(button, TextId::kInvited);
  }
  GamePlay::MessageManager::GetInstance()->SendFriendsFloorInvite(openId.c_str());
  // Each send must be matched by one push here, since HanderMessage pairs answers with friends
  // purely by queue order. After inviting A and then B, the first answer is taken as A's and the
  // second as B's.
  GamePlay::FriendsFloorInviteManager::GetInstance()->pendingInvites.push_back(openId);
  MYUI::Control* row = s->Parent;
  auto* reward = Child<MYUI::Label>(row, "lblScore");
  if (LabelDone) {
    TweenManager::GetInstance()->StopTweens(LabelDone, 0);
    // A visible reward label means the row promised a reward, so the text mentions it. A row of
    // kind 0 had the label hidden and gets the plain text.
    SetText(LabelDone, reward && reward->Visible ? TextId::kInvitedWithReward : TextId::kInvitationSent);
    LabelDone->SetVisible(true);
    LabelDone->Alpha = kDoneAlpha;
    TweenManager::GetInstance()->TweenAlpha(kFadeType, 0, LabelDone, kDoneFadeMs, 0.0f, 0);
  }
}

void FriendsFloorInviteImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  FriendsFloorInvite::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnClose) {
    ScreenKit::PlayButtonSound();
    Close();
  } else if (s == btnHelp) {
    ScreenKit::PlayButtonSound();
    if (rulesPopup == nullptr) rulesPopup = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    if (rulesPopup) rulesPopup->Show(FloorDetailUIImpl::kFriendsFloorInvite);
  }
}

void FriendsFloorInviteImpl::OnScrollY(MYUI::UIEventArgs* args) {
  FriendsFloorInvite::OnScrollY(args);
  // pullOffset carries the state of the pull from one scroll event to the next, so it has to be
  // the same variable at each call.
  if (ScreenKit::PulledPastEnd(ListInviteFriends, args, pullOffset))
    GamePlay::FriendsFloorInviteManager::GetInstance()->RequestMoreFriends();
}

// [SECTION] the manager

namespace GamePlay {

FriendsFloorInviteManager* FriendsFloorInviteManager::GetInstance() {
  static FriendsFloorInviteManager* instance = new FriendsFloorInviteManager();
  return instance;
}

// Registers this object with the dispatcher, the event manager and the control listener. They keep
// hold of it, so the instance must outlive them, and GetInstance creates it with no matching
// delete.
FriendsFloorInviteManager::FriendsFloorInviteManager() {
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // The UI root owns the popup; a fresh UI tree takes it away, and the next
  // opening makes a new one.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (c == popup_) popup_ = nullptr;
  });
}

// Reuses the popup if it still exists, then empties it and asks from position 0, so that an
// earlier opening's rows are not mixed with fresh ones.
void FriendsFloorInviteManager::ShowInvitePopup() {
  if (popup_ == nullptr) {
    popup_ = static_cast<FriendsFloorInviteImpl*>(FriendsFloorInvite::Create());
    if (popup_) popup_->InitTexts();
  }
  if (popup_ == nullptr) return;
  popup_->Show();
  popup_->ClearFriendList();
  MessageManager::GetInstance()->SendFriendsFloorAction(0, kPageSize);
}

void FriendsFloorInviteManager::RequestMoreFriends() {
  if (popup_ == nullptr) return;
  const int32_t held = popup_->GetFriendCount();
  // friendTotal comes from the latest list answer. With a total of 60, holding 25 or 50 rows asks
  // for more and holding 60 stops. Before any answer it is 0, so a pull on an empty list sends
  // nothing.
  if (held >= friendTotal) return;
  MessageManager::GetInstance()->SendFriendsFloorAction(held, kPageSize);
}

void FriendsFloorInviteManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (record->subId == SubId::kFriendsFloorInviteResponse) {
    const auto* a = record->Body<FriendsFloorInviteResponse>();
    if (a == nullptr || pendingInvites.empty()) return;
    const std::string openId = pendingInvites.front();
    // The entry is removed for acceptance and refusal alike, and even without a popup. Leaving it
    // would pair the next answer with the wrong friend.
    pendingInvites.erase(pendingInvites.begin());
    if (popup_) popup_->OnInviteAnswer(openId, a->result);
    else if (a->result != 0) LB_LOG("FriendsFloorInviteManager::HanderMessage...the invitation was refused: %d", a->result);
    return;
  }
  if (record->subId != SubId::kFetchFloorFriendsResponse) return;
  const auto* a = record->Body<FetchFloorFriendsResponse>();
  if (a == nullptr) return;
  if (a->result != 0)
    ScreenKit::ShowServerError(a->result);
  // No popup was ever opened: nothing asked for this list.
  if (popup_ == nullptr) return;
  // A page starting at 0 replaces the list, while a later page is appended to the rows already
  // held.
  if (a->first == 0) popup_->ClearFriendList();
  friendTotal = a->total;
  // strnlen bounds the read to the field, because an id or name that fills its whole array has no
  // terminating zero.
  for (const FloorFriendInfo& f : a->entries)
    popup_->AddFriendRow(std::string(f.openId, strnlen(f.openId, sizeof f.openId)),
                         std::string(f.nickName, strnlen(f.nickName, sizeof f.nickName)), f.invited != 0, f.kind);
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

}  // namespace GamePlay
