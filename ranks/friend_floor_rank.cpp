// [SECTION] index: entering and leaving | paging and tabs | answers
#include "ranks/friend_floor_rank.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "ranks/friend_floor_rank_ui.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {

// Runs a ranking stage with two tabs: it asks the server for pages of entries, keeps the accepted
// ones in one list per tab and passes them to the window. Enter opens the window and asks for the
// first page; a tab change or a scroll leads back to RequestNextPage, and HanderMessage hands the
// answer to the tab's page method. A list's length is the offset of its next page, and its mark is
// the last length asked for, so lists and marks are reset together. A guest gets the window but no
// request.
bool IsGuest() { return GetLoginPlatform() == kPlatformGuest; }

}  // namespace

FriendFloorRank::FriendFloorRank(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(MsgId::kSubMessage);
}

// Taken out of the dispatcher before the object goes: a message delivered later would reach a
// destroyed stage.
FriendFloorRank::~FriendFloorRank() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

// The cast is unchecked and relies on FriendFloorRankUI::Create making a FriendFloorRankUIImpl. A
// null window stays null, which the callers test.
FriendFloorRankUIImpl* FriendFloorRank::GetWindow() const { return static_cast<FriendFloorRankUIImpl*>(window); }

// [SECTION] entering and leaving

void FriendFloorRank::Enter() {
  friends_.clear();
  global_.clear();
  // -1 lies below every length, so even an empty list (0 held) counts as not yet asked for. tab_
  // is not reset: the stage opens again on the tab it was left on.
  marks_ = {-1, -1};
  if (window == nullptr) window = FriendFloorRankUI::Create();
  if (FriendFloorRankUIImpl* screen = GetWindow()) {
    // Set before Open, which reads the current tab through it.
    screen->stage = this;
    screen->Open();
  }
  // Leaves before ShowLoading, since no request follows whose answer would hide it.
  if (IsGuest()) return;
  ShowLoading();
  RequestNextPage();
}

void FriendFloorRank::Leave() {
  if (FriendFloorRankUIImpl* screen = GetWindow()) screen->Close();
  friends_.clear();
  global_.clear();
  marks_ = {-1, -1};
}

void FriendFloorRank::Update(int elapsedMs) { (void)elapsedMs; }

// [SECTION] paging and tabs

int32_t FriendFloorRank::Held(int32_t tab) const {
  return static_cast<int32_t>(tab == 1 ? global_.size() : friends_.size());
}

void FriendFloorRank::ShowOwnRank(int32_t tab) {
  if (FriendFloorRankUIImpl* screen = GetWindow()) screen->SetSelfRank(OwnRank(tab));
}

void FriendFloorRank::RequestNextPage() {
  if (IsGuest()) return;
  ShowOwnRank(tab_);
  const int32_t held = Held(tab_);
  // The limit itself still asks: with full pages the friends' list grows 0, 25, ... 100, asks once
  // more from 100 and stops at 125.
  if (held > TabLimit(tab_)) return;
  int32_t& mark = marks_[static_cast<size_t>(tab_)];
  // That length was asked for already: its page is on the way, or the list
  // ended there.
  if (held <= mark) {
    HideLoading();
    return;
  }
  // Set before the answer comes, so repeated calls send one request per length: with 25 held and a
  // mark of 0 the page from 25 is asked for, and the next call finds 25 <= 25.
  mark = held;
  MessageManager* connection = MessageManager::GetInstance();
  if (tab_ == 0)
    connection->SendFetchFriendFloorRank(kFriendsKind, held, kPageSize, 0);
  else
    connection->SendFetchRank(kGlobalKind, held, kPageSize, 0, 0, 0);
  ShowLoading();
}

void FriendFloorRank::SelectTab(int32_t tab) {
  if (tab == tab_) return;
  // Folds the argument to 0 or 1, which keeps tab_ a valid index into marks_ and ownRank_.
  tab_ = tab > 0 ? 1 : 0;
  if (FriendFloorRankUIImpl* screen = GetWindow()) {
    // The list control shows one tab at a time, so it is emptied and refilled from the entries
    // already held, starting at index 0, before more are asked for.
    screen->ClearList();
    if (tab_ == 1)
      screen->FillGlobalList(global_, 0);
    else
      screen->FillFriendList(friends_, 0);
  }
  ShowOwnRank(tab_);
  if (!IsGuest()) RequestNextPage();
}

// [SECTION] answers

bool FriendFloorRank::IsFriendPageHeld(const FriendFloorRankEntry& entry) const {
  // Beyond one page of 25 the search is skipped, and the caller's offset test decides alone.
  // strncmp stops at the field's size, so an id without a terminator is not read past its end.
  if (friends_.size() > static_cast<size_t>(kPageSize)) return false;
  return std::any_of(friends_.begin(), friends_.end(), [&entry](const FriendFloorRankEntry& held) {
    return strncmp(held.openId, entry.openId, sizeof held.openId) == 0;
  });
}

bool FriendFloorRank::IsGlobalPageHeld(const RankEntry& entry) const {
  if (global_.size() > static_cast<size_t>(kPageSize)) return false;
  return std::any_of(global_.begin(), global_.end(), [&entry](const RankEntry& held) {
    return strncmp(held.openId, entry.openId, sizeof held.openId) == 0;
  });
}

void FriendFloorRank::HanderMessage(const MessageRecord* record) {
  // An answer that arrives while another stage is current is dropped, so it cannot refill lists
  // that Leave has emptied.
  if (record == nullptr || game->GetCurrentStageId() != kStageId) return;
  if (record->KeyId() == SubId::kFetchFriendFloorRankResponse)
    OnFriendPage(*record);
  else if (record->KeyId() == MsgId::kFetchRankResponse)
    OnGlobalPage(*record);
}

void FriendFloorRank::OnFriendPage(const MessageRecord& record) {
  const auto* page = record.Body<FetchFriendFloorRankResponse>();
  if (page == nullptr) return;
  // Comes before the checks below, so that a failed answer or one for the other tab also ends the
  // loading display.
  HideLoading();
  if (page->result != 0) {
    if (tab_ == 1) ShowOwnRank(1);
    return;
  }
  // Only the friends' tab takes this answer, and only of its own kind.
  if (tab_ != 0 || page->kind != TabKind(0)) return;
  ownRank_[0] = static_cast<int32_t>(page->value2);
  FriendFloorRankUIImpl* screen = GetWindow();
  const std::span<const FriendFloorRankEntry> entries(page->entries.data(), page->entries.size());
  if (entries.empty()) {
    // An empty page ends the list: with 60 held and the mark at 60, the length does not grow and
    // RequestNextPage sends nothing more.
    if (screen) screen->FillFriendList({}, page->first);
  } else if (page->first != Held(0) || IsFriendPageHeld(entries.front())) {
    // A page that does not continue the list where it ends (a repetition,
    // early or late) adds nothing.
    LB_LOG("FriendFloorRank::HanderMessage...a friends' page from %u while %d are held; not added", page->first,
           Held(0));
  } else {
    // The span views the message's body, so the entries are copied into the stage's own list, from
    // which SelectTab can redraw them later.
    friends_.insert(friends_.end(), entries.begin(), entries.end());
    if (screen) screen->FillFriendList(entries, page->first);
  }
  ShowOwnRank(0);
}

void FriendFloorRank::OnGlobalPage(const MessageRecord& record) {
  const auto* page = record.Body<FetchRankResponse>();
  if (page == nullptr) return;
  HideLoading();
  if (page->result != 0) {
    if (tab_ == 0) ShowOwnRank(0);
    return;
  }
  if (tab_ != 1 || page->rankKind != TabKind(1)) return;
  ownRank_[1] = static_cast<int32_t>(page->value12);
  FriendFloorRankUIImpl* screen = GetWindow();
  // The count comes from the message while the array has a fixed size; the smaller of the two
  // keeps the span inside the array.
  const size_t count = std::min<size_t>(page->wM_ushNumber, std::size(page->entries));
  const std::span<const RankEntry> entries(page->entries, count);
  if (entries.empty()) {
    if (screen) screen->FillGlobalList({}, page->value9);
  } else if (page->value9 != Held(1) || IsGlobalPageHeld(entries.front())) {
    LB_LOG("FriendFloorRank::HanderMessage...a page of everyone from %u while %d are held; not added", page->value9,
           Held(1));
  } else {
    global_.insert(global_.end(), entries.begin(), entries.end());
    if (screen) screen->FillGlobalList(entries, page->value9);
  }
  ShowOwnRank(1);
}

}  // namespace GamePlay
