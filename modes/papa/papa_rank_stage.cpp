/*
 * Keeps the PaPa ranking filled from the server, page by page. Enter opens the window and asks for
 * the next missing rows and for the player's champion data; the answers come back through
 * HanderMessage, which hands rows, total and own place to the window. The number of rows the
 * window holds is also the index the next request starts from, so list and paging cannot drift
 * apart. A login or a notice of a changed result empties the list, and new rows are asked for from
 * here while this stage is current.
 */
#include "modes/papa/papa_rank_stage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/papa/papa_rank_ui.h"
#include "modes/papa/papa_select_song_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

using GamePlay::FieldText;

// The kinds of 414 that change what the ranking holds.
bool ChangesRanking(uint8_t kind) { return kind == 1 || kind == 2; }

}  // namespace

// Both counters are static, so they belong to the class and keep their value between visits.
int32_t PaPaRankStage::pageRetries = PaPaRankStage::kRetries;
int32_t PaPaRankStage::championRetries = PaPaRankStage::kRetries;

PaPaRankStage::PaPaRankStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  WantMessage(MsgId::kLoginResponse);
  WantMessage(MsgId::kFetchRankResponse);
  ListenToEvents();
}

PaPaRankStage::~PaPaRankStage() {
  // Both registries hold this handler by pointer, so it has to leave them before the object is
  // gone.
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

PaPaRankImpl* PaPaRankStage::GetWindow() const { return static_cast<PaPaRankImpl*>(window); }

void PaPaRankStage::Enter() {
  // The window is made once and kept with its rows. It must exist before the request below, which
  // reads its row count.
  if (window == nullptr) window = PaPaRank::Create();
  if (PaPaRankImpl* screen = GetWindow()) screen->Open();
  RequestNextPage();
  SendChampionQuery();
}

void PaPaRankStage::Leave() {
  if (PaPaRankImpl* screen = GetWindow()) screen->Close();
}

void PaPaRankStage::Update(int elapsedMs) {
  if (PaPaRankImpl* screen = GetWindow()) screen->Tick(elapsedMs);
}

void PaPaRankStage::RequestNextPage() {
  PaPaRankImpl* screen = GetWindow();
  if (screen == nullptr) return;
  const int32_t held = screen->GetEntryCount();
  // With a total of 60 the requests start at 0, 25 and 50, and at 60 rows held nothing more is
  // asked. A total of -1 is not known yet and never holds a request back.
  if (total_ != -1 && held >= total_) return;
  SendRankPageRequest(held);
}

void PaPaRankStage::ReloadList() {
  if (PaPaRankImpl* screen = GetWindow()) screen->ClearRankList();
  if (game->GetCurrentStageId() == kStageId) RequestNextPage();
}

void PaPaRankStage::SendRankPageRequest(int32_t start) {
  MessageManager* manager = MessageManager::GetInstance();
  // Without a connection nothing is sent, and neither the loading indicator nor pageAsked_ is
  // touched, so nothing waits for an answer that cannot come.
  if (!manager->m_bConnected) return;
  MessageRecord& r = manager->PrepareRequest();
  FetchRankRequest& body = proto::PrepareBody<FetchRankRequest>(r);
  body.rankKind = static_cast<uint8_t>(kRankKind);
  // The field has 16 bits. An index beyond 65535 is held at that value; a plain cast would turn
  // 65536 into 0 and fetch the first page again.
  body.firstIndex = static_cast<uint16_t>(std::clamp(start, 0, 0xFFFF));
  body.count = static_cast<uint16_t>(kPageSize);
  manager->SendMsg(r);
  pageAsked_ = true;
  ShowLoading();
}

void PaPaRankStage::SendChampionQuery() {
  // The query belongs to the song selection stage and is sent by it; if that stage is not found,
  // none goes out.
  if (auto* selection = dynamic_cast<PaPaSelectSongStage*>(game->FindStage(PaPaSelectSongStage::kStageId)))
    selection->SendChampionQuery();
}

void PaPaRankStage::HanderMessage(const MessageRecord* record) {
  // The window is null until the first Enter. The handlers below use it without a check of their
  // own and rely on this one.
  if (record == nullptr || GetWindow() == nullptr) return;
  switch (record->KeyId()) {
    case MsgId::kFetchRankResponse:
      OnRankPage(*record);
      break;
    case MsgId::kLoginResponse:
      if (const auto* answer = record->Body<LoginResponse>(); answer && answer->result == 0) {
        GetWindow()->Refresh();
        // The total of the earlier session is forgotten along with the rows. An old total of 0
        // would otherwise equal the empty list and stop the request below.
        total_ = -1;
        if (game->GetCurrentStageId() == kStageId) {
          RequestNextPage();
          SendChampionQuery();
        }
      }
      break;
    case SubId::kPaPaPlayerInfoNotify:
      if (const auto* notice = record->Body<PaPaPlayerInfoNotify>();
          notice && notice->result == 0 && ChangesRanking(notice->kind))
        ReloadList();
      break;
    case SubId::kFetchPaPaPlayerResponse:
      // The song selection sends the same query, so an answer that arrives while another stage is
      // current is left alone here.
      if (game->GetCurrentStageId() == kStageId) OnChampionAnswer(*record);
      break;
    default:
      break;
  }
}

void PaPaRankStage::OnRankPage(const MessageRecord& record) {
  const auto* page = record.Body<FetchRankResponse>();
  if (page == nullptr) return;
  // Other screens ask for rank pages of their own kinds: their answers,
  // failed or not, are theirs to show and to retry. A changed per-song
  // ranking is the one sign this list is out of date.
  if (page->rankKind != kRankKind) {
    if (page->result == 0 && page->rankKind == kSongRankKind) ReloadList();
    return;
  }
  // A failure nobody here waits for is dropped before it can hide the loading indicator, use up a
  // retry or show an error. A successful page is taken even if unasked.
  if (page->result != 0 && !pageAsked_) return;
  pageAsked_ = false;
  HideLoading();
  // The code is read as a signed 16-bit number, so 0xFFFF counts as -1 when compared with the
  // error ids.
  const int32_t result = static_cast<int16_t>(page->result);
  if (result == ErrorId::kServerBusy) {
    // Five busy answers in a row, counting from 5 down to 1, each ask again; the sixth finds 0 and
    // gives up quietly. The retry starts at the same index, since no rows were added.
    if (pageRetries-- > 0) RequestNextPage();
    return;
  }
  pageRetries = kRetries;
  if (result != 0) {
    // A closed ranking and one that is not ready yet are passed over without an alert.
    if (result != ErrorId::kRankClosed && result != ErrorId::kRankNotReady) ScreenKit::ShowServerError(result);
    return;
  }
  PaPaRankImpl* screen = GetWindow();
  // value9 is the index of the page's first row. A page from 0 replaces the list, so a first page
  // that arrives twice does not double its rows.
  if (page->value9 == 0) screen->ClearRankList();
  total_ = page->value8;
  screen->ShowNoFriendTips(total_ == 0);
  screen->SetOwnRank(static_cast<int32_t>(page->value12));
  // The count may claim more than the page's slots or than is left of the
  // total; only the rows that are there and ranked are shown.
  const int32_t start = page->value9;
  const int32_t slots = static_cast<int32_t>(std::size(page->entries));
  // A page at 50 of a total of 60 that claims 25 entries shows 10, as places 51 to 60. A start
  // beyond the total gives 0 rows instead of a negative count.
  const int32_t rows = std::min({static_cast<int32_t>(page->wM_ushNumber), slots, std::max(total_ - start, 0)});
  if (rows < page->wM_ushNumber)
    LB_LOG("PaPaRankStage::HanderMessage...a page of %d entries at %d of %d: %d are shown", page->wM_ushNumber, start,
           total_, rows);
  for (int32_t i = 0; i < rows; ++i) {
    const RankPlayerInfo& entry = page->entries[i];
    screen->AddRankEntry(start + i + 1, FieldText(entry.openId), FieldText(entry.nickName),
                         static_cast<int32_t>(entry.score));
  }
}

void PaPaRankStage::OnChampionAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<FetchPaPaPlayerResponse>();
  if (answer == nullptr) return;
  HideLoading();
  const int32_t result = static_cast<int16_t>(answer->result);
  // Counted like the rank pages but with its own counter, so a busy ranking does not use up the
  // repeats of this query.
  if (result == ErrorId::kServerBusy) {
    if (championRetries-- > 0) SendChampionQuery();
    return;
  }
  championRetries = kRetries;
  if (result != 0) {
    ScreenKit::ShowServerError(result);
    return;
  }
  GetWindow()->SetChampionCount(static_cast<int32_t>(answer->value2));
}

}  // namespace GamePlay
