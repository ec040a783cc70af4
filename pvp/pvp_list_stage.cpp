/*
 * Keeps the result list window and feeds it from the server's answer. An accepted answer first
 * replaces the stored match ids and then the window's rows, so a row's number leads back to its
 * match when its button is clicked. The window is set up once, on the first entry, and Leave only
 * hides it.
 */
#include "pvp/pvp_list_stage.h"

#include "core/native_alert.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "pvp/pvp_list_ui.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {
PvpListStage* g_instance = nullptr;
constexpr uint8_t kOwnResults = 0;
}  // namespace

PvpListStage::PvpListStage(Game* game) : IStage(game) {
  g_instance = this;
  // Only reserves room; a longer answer still fits.
  ResultIds.reserve(kMaxResults);
  WantMessage(static_cast<int>(kSubMessageId));
}

PvpListStage::~PvpListStage() {
  // An older stage destroyed after a newer one was made must not clear the newer one's pointer.
  if (g_instance == this) g_instance = nullptr;
}

PvpListStage* PvpListStage::GetInstance() { return g_instance; }

PvpListUIImpl* PvpListStage::Screen() const { return static_cast<PvpListUIImpl*>(window); }

void PvpListStage::Enter() {
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &PvpListUI::Create);
  if (PvpListUIImpl* screen = Screen()) {
    if (first) screen->Init();
    screen->Show();
  }
}

void PvpListStage::Leave() {
  if (PvpListUIImpl* screen = Screen()) screen->Hide();
}

void PvpListStage::Update(int elapsedMs) {
  if (PvpListUIImpl* screen = Screen()) screen->Update(elapsedMs);
}

void PvpListStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kFetchPvpInfoResponse) return;
  HideLoading();
  const auto* list = record->Body<FetchPvpInfoResponse>();
  PvpListUIImpl* screen = Screen();
  // The room list asks on its own entry too; only an answer meant for the
  // shown list replaces its rows.
  if (list == nullptr || list->result != 0 || list->flag != kOwnResults || screen == nullptr || !screen->Visible)
    return;
  // Ids and rows must come from the same answer in the same order, since row i is looked up as
  // ResultIds[i].
  ResultIds.clear();
  for (const PvpRecordInfo& entry : list->records) ResultIds.push_back(entry.matchId);
  screen->FillList(*list);
}

LongId PvpListStage::GetEntryId(size_t index) const { return index < ResultIds.size() ? ResultIds[index] : LongId{}; }

}  // namespace GamePlay
