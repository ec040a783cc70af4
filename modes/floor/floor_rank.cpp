// [SECTION] index: construction | entry and leaving | requests | answers |
// icons
#include "modes/floor/floor_rank.h"

#include <cstring>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "modes/floor/floor_rank_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {

// Kind bytes of tabs 0 to 3.
constexpr int32_t kTabKinds[FloorRank::kTabs] = {11, 10, 12, 19};
// The icon queue: lowest priority, two attempts, 64 x 64.
constexpr int32_t kIconPriority = 0, kIconAttempts = 2, kIconSize = 64;

// The length is bounded by the field's size, so a field filled to its last byte with no terminator
// is still read within its bounds.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

template <class Entry>
FloorRankEntry EntryOf(const Entry& e) {
  FloorRankEntry out;
  out.score = e.score;
  out.openId = FieldText(e.openId, sizeof e.openId);
  out.nickname = FieldText(e.nickName, sizeof e.nickName);
  return out;
}

bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

// [SECTION] construction

FloorRank::FloorRank(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

// A tab out of range takes the nearest one: -1 gives the kind of tab 0, 9 that of tab 3.
int32_t FloorRank::TabKind(int32_t t) { return kTabKinds[Clamp(t)]; }

FloorRankImpl* FloorRank::GetWindow() const { return static_cast<FloorRankImpl*>(window); }

// [SECTION] entry and leaving

void FloorRank::Enter() {
  answerSeen = false;
  for (int32_t t = 0; t < kTabs; ++t) {
    entries_[t].clear();
    // -1 means nothing was asked yet. An empty list has length 0, which is above -1, so the first
    // page passes the check in RequestNextPage.
    requested_[t] = -1;
  }
  ScreenKit::EnterScreen(window, &FloorRankUI::Create);
  if (FloorRankImpl* w = GetWindow()) {
    // The window needs its stage before Init, which reads the tab and the kind from it to set up
    // the buttons and captions.
    w->stage = this;
    w->Init();
  }
  RequestNextPage();
}

void FloorRank::Leave() {
  answerSeen = false;
  for (int32_t t = 0; t < kTabs; ++t) {
    entries_[t].clear();
    requested_[t] = -1;
  }
  if (FloorRankImpl* w = GetWindow()) w->ClearRankList();
  ScreenKit::LeaveScreen(window);
}

void FloorRank::Update(int elapsedMs) {
  (void)elapsedMs;
  // HanderMessage raises the flag for a refused answer too, so the loading sign is taken down on
  // the next update in either case.
  if (!answerSeen) return;
  HideLoading();
  answerSeen = false;
}

// [SECTION] requests

void FloorRank::ShowOwnRank() {
  if (FloorRankImpl* w = GetWindow()) w->SetSelfRank(ownRank[Clamp(tab)]);
}

void FloorRank::RequestNextPage() {
  // The length of the list is both the start of the next page and the mark of what was asked. With
  // 0 held it asks from 0; 25 entries later 25 is above 0, so it asks from 25. If that page comes
  // back empty, 25 is not above 25 and the asking stops.
  const int32_t t = Clamp(tab);
  ShowOwnRank();
  const int32_t held = static_cast<int32_t>(entries_[t].size());
  // At 100 entries tabs 0 to 2 stop, as 100 is above 99; the friends' floor's tab may still ask
  // once from 100.
  if (held > (t == kFriendsFloorTab ? kMaxHeldFriendsFloor : kMaxHeld)) return;
  // A request for this length is out or answered.
  if (held <= requested_[t]) {
    HideLoading();
    return;
  }
  // Marked before the guest and map step checks, so a call that ends there is not tried again for
  // the same length until Enter or Leave resets the mark.
  requested_[t] = held;
  if (GetLoginPlatform() == kPlatformGuest) return;
  MessageManager* connection = MessageManager::GetInstance();
  if (t == kFriendsFloorTab) {
    const MapRow* row = MapProgress::GetInstance()->GetSelectedStepRow();
    if (row == nullptr) {
      LB_LOG("FloorRank::RequestNextPage...no map step is selected: no friends' floor ranks");
      return;
    }
    // The friends' floor request also needs the floor number of the selected map step, as each
    // such floor has its own list.
    connection->SendFetchFriendFloorRank(kTabKinds[t], held, kPageSize, row->FloorNumber());
  } else {
    connection->SendFetchFloorRank(kTabKinds[t], held, kPageSize);
  }
  ShowLoading(false);
}

void FloorRank::SelectTab(int32_t t) {
  if (t == tab) return;
  // Held to 0 to 2: the friends' floor's tab cannot be picked here and is set from outside before
  // Enter.
  tab = t < 0 ? 0 : t > 2 ? 2 : t;
  if (FloorRankImpl* w = GetWindow()) {
    // The list box is shared by the tabs, so it is emptied and refilled from index 0 with what
    // this tab already holds. RequestNextPage then adds to it: a tab left with 25 entries and a
    // mark of 0 asks from 25.
    w->ClearRankList();
    if (tab == kFriendsFloorTab) w->FillFriendRankList(entries_[tab], 0, ownRank[tab], tab);
    else w->FillRankList(entries_[tab], 0, ownRank[tab], tab);
  }
  RequestNextPage();
}

// [SECTION] answers

bool FloorRank::IsDuplicatePage(int32_t t, const std::string& firstNewOpenId) const {
  const std::vector<FloorRankEntry>& held = entries_[t];
  // Looks only for a repeated first page: with more than 25 entries held the new page is taken
  // without a comparison. Up to then, finding its first open id in the list marks the whole page
  // as a repeat.
  if (held.size() > static_cast<size_t>(kPageSize)) return false;
  for (const FloorRankEntry& e : held)
    if (e.openId == firstNewOpenId) return true;
  return false;
}

void FloorRank::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // An answer can arrive after the player has left the ranks; it must not fill lists that Leave
  // has emptied.
  if (game->GetCurrentStageId() != kStageId) return;
  if (record->subId == SubId::kFetchFloorRankResponse) {
    const auto* a = record->Body<FetchFloorRankResponse>();
    if (a == nullptr) return;
    answerSeen = true;
    HideLoading();
    if (a->result != 0) {
      LB_LOG("FloorRank::HanderMessage...floor ranks of kind %d refused: %d", a->kind, a->result);
      if (tab != kFriendsFloorTab) ShowOwnRank();
      return;
    }
    // The answer must belong to the tab shown now. If the player moves from tab 0 to tab 1 while a
    // request is out, the answer of kind 11 meets kind 10 and is dropped, so two lists never mix.
    if (tab == kFriendsFloorTab || a->kind != kTabKinds[Clamp(tab)]) return;
    std::vector<FloorRankEntry> page;
    for (const WeekRankPlayerInfo& e : a->entries) page.push_back(EntryOf(e));
    // Stored before TakeAnswer, which passes it to the window and shows it.
    ownRank[tab] = static_cast<int32_t>(a->value1);
    // The page was built from the same entries in the same order, so index i is the same player in
    // both.
    for (size_t i = 0; i < a->entries.size(); ++i)
      FetchIcon(page[i].openId, FieldText(a->entries[i].text4, sizeof a->entries[i].text4));
    TakeAnswer(*a, tab, a->start, page);
  } else if (record->subId == SubId::kFetchFriendFloorRankResponse) {
    const auto* a = record->Body<FetchFriendFloorRankResponse>();
    if (a == nullptr) return;
    answerSeen = true;
    HideLoading();
    if (a->result != 0) {
      LB_LOG("FloorRank::HanderMessage...friends' floor ranks refused: %d", a->result);
      ShowOwnRank();
      return;
    }
    if (tab != kFriendsFloorTab || a->kind != kTabKinds[kFriendsFloorTab]) return;
    std::vector<FloorRankEntry> page;
    for (const FloorRankPlayerInfo& e : a->entries) page.push_back(EntryOf(e));
    // This answer carries the player's own rank in value2, where the other one has it in value1.
    ownRank[kFriendsFloorTab] = static_cast<int32_t>(a->value2);
    for (size_t i = 0; i < a->entries.size(); ++i)
      FetchIcon(page[i].openId, FieldText(a->entries[i].text1, sizeof a->entries[i].text1));
    TakeAnswer(*a, kFriendsFloorTab, a->first, page);
  }
}

template <class Answer>
void FloorRank::TakeAnswer(const Answer& answer, int32_t answerTab, int32_t first,
                           const std::vector<FloorRankEntry>& page) {
  (void)answer;
  if (!page.empty() && IsDuplicatePage(answerTab, page.front().openId)) {
    ShowOwnRank();
    return;
  }
  std::vector<FloorRankEntry>& held = entries_[answerTab];
  // Entries are kept in order of arrival, and the window gets only the new page; the rows already
  // on screen stay as they are.
  held.insert(held.end(), page.begin(), page.end());
  if (FloorRankImpl* w = GetWindow()) {
    if (answerTab == kFriendsFloorTab) w->FillFriendRankList(page, first, ownRank[answerTab], answerTab);
    else w->FillRankList(page, first, ownRank[answerTab], answerTab);
  }
  ShowOwnRank();
}

// [SECTION] icons

// The open id and the address come from other players: the file is named
// by the open id's digest, as every head picture is, and only http and
// https addresses are fetched.
void FloorRank::FetchIcon(const std::string& openId, const std::string& address) {
  if (openId.empty()) return;
  DownloadFile::Profile icon;
  icon.SetName(openId);
  const std::string path = icon.GetLocalPath();
  LB_LOG("%s", path.c_str());
  // A picture already on disk is not fetched again, whatever address the answer gives.
  if (path.empty() || FileExists(path.c_str())) return;
  if (!IsHttpAddress(address)) {
    if (!address.empty()) LB_LOG("FloorRank::FetchIcon...an icon address that is not http or https is not fetched");
    return;
  }
  DownloadManager::GetInstance()->AddRequest(address, icon.GetLocalFileName(), icon.GetDownloadFolder(), this,
                                             kIconPriority, kIconAttempts, kIconSize, kIconSize);
}

}  // namespace GamePlay
