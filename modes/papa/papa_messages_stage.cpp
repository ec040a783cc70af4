/*
 * Keeps the message list's data and pages it in from the server. Enter clears the lists and asks
 * for the overview, HanderMessage routes the answers, OnOverview assigns kinds to slots and
 * requests a page, and OnPage stores the entries and hands them to the window, which asks for more
 * on scrolling. One slot index ties together kinds, unread counts, loaded counts, totals and
 * entries. The kinds outlive a visit, while the lists and their counters do not.
 */
#include "modes/papa/papa_messages_stage.h"

#include <algorithm>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "modes/papa/papa_messages_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "screens/main_page/fete_manager.h"

namespace GamePlay {

PaPaMsgBoxStage::PaPaMsgBoxStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchMsgBoxResponse);
  // Pages arrive under the general sub-message id, so HanderMessage has to check the key id to
  // pick them out.
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

// Both registries hold a pointer to this stage, so it must leave them before it is gone.
PaPaMsgBoxStage::~PaPaMsgBoxStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

PaPaMsgBoxUIImpl* PaPaMsgBoxStage::GetWindow() const { return static_cast<PaPaMsgBoxUIImpl*>(window); }

void PaPaMsgBoxStage::Enter() {
  ShowLoading();
  // A page answered after the stage was left is dropped without clearing this flag; left set, it
  // would block every request of the new visit.
  pagePending_ = false;
  ScreenKit::EnterScreen(window, &PaPaMsgBoxUI::Create);
  if (PaPaMsgBoxUIImpl* screen = GetWindow()) screen->Reset();
  for (std::vector<PaPaMsgEntry>& list : entries_) list.clear();
  // The counters must go with the lists, since RequestNextPage judges from them whether a kind is
  // complete.
  loaded_.fill(0);
  total_.fill(0);
  MessageManager::GetInstance()->SendFetchMsgBox(kOverviewKind);
}

void PaPaMsgBoxStage::Leave() {
  ScreenKit::LeaveScreen(window);
  unread_[0] = 0;
}

void PaPaMsgBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

int32_t PaPaMsgBoxStage::SlotOf(int32_t kind) const {
  for (int32_t i = 0; i < kSlots; ++i)
    if (kinds_[static_cast<size_t>(i)] == kind) return i;
  // The fallback is a valid index, so callers can use it unchecked; OnPage compares kinds_ to tell
  // it from a real match.
  return 0;
}

void PaPaMsgBoxStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (const auto* overview = record->Body<FetchMsgBoxResponse>()) {
    HideLoading();
    if (overview->kind == kOverviewKind && overview->result == 0) OnOverview(*overview);
    return;
  }
  if (record->KeyId() != SubId::kFetchPaPaMsgBoxResponse || game->GetCurrentStageId() != kStageId) return;
  const auto* page = record->Body<FetchPaPaMsgBoxResponse>();
  if (page == nullptr) return;
  // Cleared before the result is looked at, so that a failed page can be requested again.
  pagePending_ = false;
  HideLoading();
  if (page->result == 0) OnPage(*page);
}

void PaPaMsgBoxStage::OnOverview(const FetchMsgBoxResponse& answer) {
  // The server's count is bounded by the tabs held and by the slots: a count of 9 never fills more
  // than 6.
  const size_t listed = std::min({answer.tabs.size(), static_cast<size_t>(answer.tabCount), size_t{kSlots}});
  if (!kindsKnown_) {
    currentKind_ = listed > 0 ? answer.tabs[0].kind : 0;
    for (size_t i = 0; i < size_t{kSlots}; ++i) kinds_[i] = i < listed ? answer.tabs[i].kind : 0;
    kindsKnown_ = true;
  }
  for (size_t i = 0; i < size_t{kSlots}; ++i) unread_[i] = i < listed ? answer.tabs[i].count : 0;
  RequestNextPage();
}

void PaPaMsgBoxStage::OnPage(const FetchPaPaMsgBoxResponse& page) {
  const int32_t found = SlotOf(page.kind);
  const size_t k = static_cast<size_t>(found);
  if (kinds_[k] != page.kind)
    LB_LOG("PaPaMsgBoxStage::HanderMessage...a page of kind %d, which no slot keeps, goes to slot 0", page.kind);
  std::vector<PaPaMsgEntry>& held = entries_[k];
  // Only the entries that came, and no more than the total leaves room for.
  const size_t room = page.total > held.size() ? page.total - held.size() : 0;
  // With a total of 30 and 25 held there is room for 5, so a page of 25 entries adds only 5.
  const size_t count = std::min({page.entries.size(), static_cast<size_t>(page.entryCount), room});
  if (count < page.entryCount)
    LB_LOG("PaPaMsgBoxStage::HanderMessage...a page of %d entries (%zu came, total %d, %zu held): %zu are kept",
           page.entryCount, page.entries.size(), page.total, held.size(), count);
  const std::vector<PaPaMsgEntry> kept(page.entries.begin(), page.entries.begin() + static_cast<ptrdiff_t>(count));
  held.insert(held.end(), kept.begin(), kept.end());
  if (page.kind == currentKind_) {
    if (PaPaMsgBoxUIImpl* screen = GetWindow()) {
      // The window gets exactly the entries stored, which keeps row index and list index equal, as
      // GetEntry needs.
      screen->AddEntries(kept);
      screen->ShowNewMarks(unread_[k], true);
    }
    // The count is used up by the first page shown; later pages mark no rows until another
    // overview sets it.
    unread_[k] = 0;
  }
  loaded_[k] += static_cast<int32_t>(count);
  total_[k] = page.total;
}

void PaPaMsgBoxStage::RequestNextPage() {
  ShowLoading();
  const size_t k = static_cast<size_t>(SlotOf(currentKind_));
  // Zero loaded of zero means nothing was fetched yet, so it does not count as complete. 25 of 30
  // goes on, 30 of 30 stops.
  const bool complete = !(loaded_[k] == 0 && total_[k] == 0) && total_[k] <= loaded_[k];
  if (pagePending_ || complete) {
    HideLoading();
    return;
  }
  pagePending_ = true;
  // The offset of the query is the number of entries really held, so the next page follows the
  // last one kept.
  loaded_[k] = static_cast<int32_t>(entries_[k].size());
  MessageManager::GetInstance()->SendPaPaPageQuery(currentKind_, loaded_[k], kPageSize);
}

const PaPaMsgEntry* PaPaMsgBoxStage::GetEntry(int32_t index) const {
  const std::vector<PaPaMsgEntry>& list = entries_[static_cast<size_t>(SlotOf(currentKind_))];
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

void PaPaMsgBoxStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  // Each handled id is zeroed before acting, so one confirmation acts once; other ids are left for
  // their own listeners.
  switch (game->currentAlertId) {
    case kNoticeAlertId:
      game->currentAlertId = 0;
      return;
    case kActivityAlertId:
      game->currentAlertId = 0;
      FeteManager::GetInstance()->OpenPage();
      return;
    case kPlayAlertId:
      game->currentAlertId = 0;
      game->ChangeStage(StageId::kMusicInfo);
      return;
    default:
      return;
  }
}

}  // namespace GamePlay
