// [SECTION] index: entering and leaving | paging and tabs | rows and the
// detail | answers | plain list operations
#include "ranks/rank_stage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/rank_open_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "ranks/rank_ui.h"
#include "screens/kit/server_error.h"
#include "screens/kit/song_selection_port.h"
#include "screens/loading/loading_stage.h"

namespace GamePlay {

namespace {

using GamePlay::FieldText;

// The length is bounded by the field's size, so an id that fills the whole array without a
// terminating zero is still read correctly. Without a game the result is empty.
std::string OwnOpenId(const Game* game) {
  return game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
}

GameConfig* Config() { return GameConfig::GetInstance(); }

bool Connected() { return MessageManager::GetInstance()->m_bConnected; }

bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

void ShowResultAlert(int32_t textId, int32_t buttonId) {
  ShowMessageAlert("", Config()->GetTableText(textId), Config()->GetTableText(buttonId));
}

}  // namespace

RankStage::RankStage(Game* game) : IStage(game) {
  // A mark is the list length at which a page was last asked for. -1 lies below the length of an
  // empty list, so the first page counts as due.
  marks_.fill(-1);
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(MsgId::kFetchSongRankDetailResponse);
  WantMessage(MsgId::kFetchHeadUrlResponse);
  WantMessage(static_cast<int>(kSubMessageId));
}

RankStage::~RankStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

// The cast is unchecked and relies on the window having come from RankUI::Create; a null window
// stays null.
RankUIImpl* RankStage::GetWindow() const { return static_cast<RankUIImpl*>(window); }

bool RankStage::IsPaPaSong() { return CurrentGameKind() != kGameKeyMode; }

// [SECTION] entering and leaving

void RankStage::Enter() {
  hideLoading_ = false;
  replay_ = false;
  papaMessage_ = false;
  currentKind_ = IsPaPaSong() ? kPaPaFirstKind : kFirstKind;
  if (window == nullptr) window = RankUI::Create();
  RankUIImpl* screen = GetWindow();
  // Decided before anything else touches the screen. While this is set, Enter loads nothing,
  // messages are dropped, and the next Update leaves the stage.
  refused_ = screen == nullptr || !screen->MissingControl().empty();
  if (refused_) {
    LB_LOG("RankStage::Enter...the rank screen lacks its control \"%s\"; not shown",
           screen ? screen->MissingControl().c_str() : "window");
    return;
  }
  screen->LoadSpriteSets();
  screen->stage = this;
  if (!screen->Visible) screen->SetVisible(true);
  screen->Setup();
  // Resets the marks along with the lists; with old marks left over, the first page of the new
  // song would not be requested.
  ClearLists();

  const RankOpenContext& context = CurrentRankOpen();
  if (context.callerStage == StageId::kMsgBox && context.tab == 2) {
    if (FieldText(context.playerKey) == OwnOpenId(game)) return;
    screen->PrepareDetailView();
    if (!IsPaPaSong() && Connected()) {
      MessageManager::GetInstance()->SendFetchSongRankDetail(SongSelection().GetSelectedSongId(), context.playerKey);
      ShowLoading();
    }
  } else if (context.callerStage == StageId::kPaPaMsgBox) {
    screen->PrepareDetailView();
    // Makes OnPaPaDetail treat the coming answer as a challenge and compare the two results, which
    // a detail opened from a list row does not get.
    papaMessage_ = true;
    if (SendPaPaDetailRequest(context.playerKey, 1)) ShowLoading();
  } else {
    RequestNextPage();
  }
}

void RankStage::Leave() {
  hideLoading_ = false;
  ClearLists();
  RankUIImpl* screen = GetWindow();
  if (screen == nullptr) return;
  if (screen->Visible) screen->SetVisible(false);
  screen->ReleaseSpriteSets();
  // Skipped for a refused window, since its list may be the very control that is missing.
  if (!refused_) screen->ClearRankList();
}

void RankStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (refused_) {
    // Cleared before the way back is tried, so the change of stage is attempted once. It needs a
    // previous stage that exists and is not this one.
    refused_ = false;
    const int back = game->GetPreviousStageId();
    if (back >= 0 && back != kStageId && game->FindStage(back)) game->ChangeStage(back);
    return;
  }
  // OnRankPage raises this flag rather than hiding the loading display itself, so it goes away on
  // the update after the page was handled.
  if (hideLoading_) {
    HideLoading();
    hideLoading_ = false;
  }
  // The request stays pending and is tried again on each update until the call reports success.
  if (!replay_) return;
  if (IsPaPaSong()) {
    SongSelectionPort& shown = SongSelection();
    if (shown.TryEnterPaPaLoading(shown.GetSelectedSongId(), shown.GetSelectedDifficulty())) replay_ = false;
  } else if (auto* loading = dynamic_cast<LoadingStage*>(game->FindStage(StageId::kLoading))) {
    if (loading->LoadCoverForRank(CurrentRankOpen().songId)) replay_ = false;
  }
}

void RankStage::ClearLists() {
  for (RankList& list : lists_) list.clear();
  marks_.fill(-1);
}

// [SECTION] paging and tabs

void RankStage::RequestNextPage() {
  const size_t k = static_cast<size_t>(currentKind_);
  const int32_t held = static_cast<int32_t>(lists_[k].size());
  int32_t& mark = marks_[k];
  if (held < kMostHeld && held > mark) {
    // The mark moves even when nothing can be sent, so repeated calls at the same length don't
    // repeat the request. RetryRequest lowers it again.
    mark = held;
    if (held % kPageSize == 0 && SendPageRequest(held)) ShowLoading();
    return;
  }
  ShowTabOwnRank();
}

bool RankStage::SendPageRequest(int32_t first) {
  if (!Connected()) return false;
  MessageManager* manager = MessageManager::GetInstance();
  const RankOpenContext& context = CurrentRankOpen();
  if (context.callerStage == StageId::kMsgBox)
    manager->SendFetchPaPaRank(context.songId, context.chartKey, currentKind_, first, kPageSize);
  else
    manager->SendFetchRank(currentKind_, first, kPageSize, 0, 0, 0);
  return true;
}

void RankStage::SelectTab(int32_t kind) {
  if (kind < 0 || kind >= kKinds) return;
  RankUIImpl* screen = GetWindow();
  // Choosing the tab already shown only redraws the buttons and own rank. Lists and marks are kept
  // per kind, so returning to a tab shows its held rows and doesn't fetch them again.
  if (kind != currentKind_) {
    currentKind_ = kind;
    if (screen) {
      screen->ClearRankList();
      screen->AddRankRows(lists_[static_cast<size_t>(kind)], 0);
    }
    RequestNextPage();
  }
  if (screen) {
    screen->UpdateTabButtons();
    screen->ShowOwnRank(TabOwnRank());
  }
}

void RankStage::ShowTabOwnRank() {
  if (RankUIImpl* screen = GetWindow()) screen->ShowOwnRank(TabOwnRank());
}

void RankStage::RetryRequest() {
  // Puts the mark below the list length, which makes the same page due again: with 25 rows and
  // mark 25, the mark becomes 24 and rows from 25 are requested. While the detail view shows, the
  // lowered mark waits for the next paging step.
  --marks_[static_cast<size_t>(currentKind_)];
  RankUIImpl* screen = GetWindow();
  if (screen && !screen->IsDetailShown()) RequestNextPage();
  HideLoading();
}

// [SECTION] rows and the detail

const RankList& RankStage::Entries(int32_t kind) const {
  static const RankList kNone;
  return kind >= 0 && kind < kKinds ? lists_[static_cast<size_t>(kind)] : kNone;
}

int32_t RankStage::RequestMark(int32_t kind) const {
  return kind >= 0 && kind < kKinds ? marks_[static_cast<size_t>(kind)] : -1;
}

// The pointer leads into the list's own storage, so it must not be kept once a page may be
// appended or the lists cleared.
const RankEntry* RankStage::GetRankEntry(uint32_t index) const {
  const RankList& list = lists_[static_cast<size_t>(currentKind_)];
  return index < list.size() ? &list[index] : nullptr;
}

// Index 0 is also a real position, so a caller can't tell an absent player from one in first
// place.
int32_t RankStage::FindOwnEntry() const {
  const std::string own = OwnOpenId(game);
  const RankList& list = lists_[static_cast<size_t>(currentKind_)];
  for (size_t i = 0; i < list.size(); ++i)
    if (FieldText(list[i].openId) == own) return static_cast<int32_t>(i);
  return 0;
}

void RankStage::OnEntryClicked(uint32_t index) {
  const RankEntry* entry = GetRankEntry(index);
  if (entry == nullptr || FieldText(entry->openId) == OwnOpenId(game)) return;
  if (!IsPaPaSong()) {
    if (!Connected()) return;
    MessageManager::GetInstance()->SendFetchSongRankDetail(SongSelection().GetSelectedSongId(), entry->openId);
  } else {
    // A row click is no challenge, so the flag left by a PaPa message must go before the answer
    // arrives.
    papaMessage_ = false;
    if (!SendPaPaDetailRequest(entry->openId, currentKind_ == kPaPaGlobalKind ? 0 : 1)) return;
  }
  ShowLoading();
}

bool RankStage::SendPaPaDetailRequest(const char* playerId, uint8_t flag) {
  MessageManager* manager = MessageManager::GetInstance();
  if (!manager->m_bConnected || playerId == nullptr) return false;
  MessageRecord& r = manager->PrepareRequest();
  FetchRankDetailRequest& body = proto::PrepareBody<FetchRankDetailRequest>(r);
  // The request holds the song id in 16 bits and the difficulty in 8; larger values would lose
  // their upper bits.
  body.songId = static_cast<uint16_t>(GamePlay::SongSelection().GetSelectedSongId());
  body.value1 = static_cast<uint8_t>(GamePlay::SongSelection().GetSelectedDifficulty());
  body.kind = flag;
  // Copies at most one byte less than the field holds, leaving its last byte untouched; a longer
  // id is cut.
  std::memcpy(body.openId, playerId, strnlen(playerId, sizeof body.openId - 1));
  manager->SendMsg(r);
  return true;
}

// [SECTION] answers

void RankStage::HanderMessage(const MessageRecord* record) {
  // An answer may arrive after the player has left. Leave has emptied the lists by then, so it is
  // dropped rather than filling them for another song.
  if (record == nullptr || GetWindow() == nullptr || refused_ || game->GetCurrentStageId() != kStageId) return;
  switch (record->KeyId()) {
    case MsgId::kFetchRankResponse:
      if (const auto* page = record->Body<FetchRankResponse>()) OnRankPage(*page);
      break;
    case MsgId::kFetchSongRankDetailResponse:
      OnSongRankDetail(*record);
      break;
    case SubId::kFetchRankDetailResponse:
      OnPaPaDetail(*record);
      break;
    case SubId::kRankNoticeResponse:
      if (const auto* answer = record->Body<RankNoticeResponse>()) {
        HideLoading();
        if (answer->result != 0) {
          ShowResultAlert(TextId::kReportFailed, TextId::kMessageOk);
        } else {
          ShowResultAlert(TextId::kReportReceived, TextId::kMessageOk);
          Config()->CheckRtInfo();
        }
      }
      break;
    case SubId::kFriendNoticeResponse:
      if (const auto* answer = record->Body<FriendNoticeResponse>()) {
        HideLoading();
        ShowResultAlert(answer->result != 0 ? TextId::kFriendNoticeNotSent : TextId::kFriendNoticeSent,
                        TextId::kBoxOk);
      }
      break;
    default:  // 141 belongs to the head pictures
      break;
  }
}

void RankStage::OnRankPage(const FetchRankResponse& page) {
  hideLoading_ = true;
  if (page.result != 0) {
    ShowTabOwnRank();
    return;
  }
  const int32_t kind = page.rankKind;
  // The kind indexes the list array, so a number past its end must be turned away before any list
  // is reached.
  if (kind >= kKinds) {
    LB_LOG("RankStage::HanderMessage...a page of rank kind %d, past the last kind; dropped", kind);
    return;
  }
  // The count in the message is limited to the size of its array, so a larger number can't make
  // the loop read past the entries.
  const int32_t count = std::min<int32_t>(page.wM_ushNumber, static_cast<int32_t>(std::size(page.entries)));
  const int32_t first = page.value9;
  // An empty page skips both branches. The list length then stays equal to its mark, which ends
  // the paging for that kind.
  if (count > 0 && IsPageKnown(kind, first)) {
    HideLoading();
  } else if (count > 0) {
    RankList& list = lists_[static_cast<size_t>(kind)];
    for (int32_t i = 0; i < count; ++i) {
      AppendEntry(list, page.entries[i]);
      PrefetchPicture(page.entries[i]);
    }
    // Rows of a kind whose tab was left meanwhile are stored but not drawn; SelectTab draws them
    // later.
    if (kind == currentKind_)
      if (RankUIImpl* screen = GetWindow())
        screen->AddRankRows(std::span<const RankEntry>(page.entries, static_cast<size_t>(count)), first);
  }
  StoreOwnRank(kind, static_cast<int32_t>(page.value12));
}

bool RankStage::IsPageKnown(int32_t kind, int32_t firstPosition) const {
  // With 25 rows held, a page starting at 25 is accepted, while one starting at 0 or 50 is
  // refused. This keeps list index and rank position in step, without doubles or gaps.
  return firstPosition != static_cast<int32_t>(lists_[static_cast<size_t>(kind)].size());
}

void RankStage::StoreOwnRank(int32_t kind, int32_t rank) {
  if (IsFirstTabKind(kind)) {
    firstTabOwnRank_ = rank;
    MessageManager::GetInstance()->SetFirstTabOwnRank(rank);
  } else {
    globalOwnRank_ = rank;
  }
  if (RankUIImpl* screen = GetWindow()) screen->ShowOwnRank(rank);
}

void RankStage::PrefetchPicture(const RankEntry& entry) {
  const std::string address = FieldText(entry.text4);
  if (address.empty()) return;
  if (!IsHttpAddress(address)) {
    LB_LOG("RankStage::HanderMessage...a picture address that is not http or https; not fetched");
    return;
  }
  // Stored under the id's digest, so any id makes one safe file name.
  DownloadFile::Profile picture;
  picture.SetName(FieldText(entry.openId));
  picture.SetRemoteUrl(address);
  LB_LOG("RankStage::HanderMessage...picture %s", picture.GetLocalPath().c_str());
  // A picture already on disk is not downloaded again, so reopening the ranks costs no transfer
  // for known players.
  if (!picture.IsLocalFilePresent()) picture.StartDownload(this);
}

void RankStage::OnSongRankDetail(const MessageRecord& record) {
  const auto* answer = record.Body<FetchSongRankDetailResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->value1 != 0) {
    ScreenKit::ShowServerError(answer->value1);
    return;
  }
  MessageManager::GetInstance()->SendFetchHeadUrl(CurrentRankOpen().playerKey);
  if (RankUIImpl* screen = GetWindow()) screen->ShowSongRankDetail(*answer);
}

void RankStage::OnPaPaDetail(const MessageRecord& record) {
  const auto* answer = record.Body<FetchRankDetailResponse>();
  if (answer == nullptr) return;
  if (answer->result != 0) {
    HideLoading();
    NativeAlert::ShowTip(Config()->GetErrorText(answer->result));
    return;
  }
  MessageManager::GetInstance()->SendFetchHeadUrl(CurrentRankOpen().playerKey);
  if (papaMessage_) {
    // The flag in the answer chooses which pair of values is compared, and it must be the same
    // field for both players.
    const bool second = answer->flag2 == 1;
    const uint32_t own = second ? answer->detail1.value13 : answer->detail1.value4;
    const uint32_t other = second ? answer->detail2.value13 : answer->detail2.value4;
    // For this pair a zero on either side ends the challenge with a tip and a return to the
    // message stage, before any detail is drawn.
    if (second && (own == 0 || other == 0)) {
      NativeAlert::ShowTip(Config()->GetTableText(TextId::kChallengeNoResult));
      HideLoading();
      game->ChangeStage(StageId::kPaPaMsgBox);
      return;
    }
    // An equal result brings no message; the player's own value must be strictly higher.
    if (own > other)
      ShowMessageBox("", Config()->GetTableText(TextId::kChallengeBeaten), Config()->GetTableText(TextId::kMessageOk));
  }
  if (RankUIImpl* screen = GetWindow()) screen->ShowPlayerInfo(*answer);
  HideLoading();
}

// [SECTION] plain list operations

void RankStage::AppendEntry(RankList& list, const RankEntry& entry) { list.push_back(entry); }

// Returning by value gives the caller an independent list, which later pages or clearing don't
// change.
RankList RankStage::CopyEntries(const RankList& list) { return list; }

}  // namespace GamePlay
