/*
 * Runs the PaPa song list: Enter builds the list and the screen and sends two queries, and
 * HanderMessage routes each answer to a handler that updates the matching list item or the screen.
 * The items live in the SelectSongInfo singleton, so what the handlers write there outlasts a
 * visit. The window is made by the first entry that gets past the tutorial and is kept afterwards,
 * hidden by Leave. Answers to the stage's own two queries count only while it is current; play
 * results, champion notices and rank pages are taken at other times too.
 */
#include "modes/papa/papa_select_song_stage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_select_song.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

constexpr int32_t kPaPaRankKind = 15;
constexpr uint8_t kChampionKind = 1;
constexpr uint32_t kBecameChampion = 1;

using PaPaGaming::PaPaSongItem;
using PaPaGaming::SelectSongInfo;

// Reported 32-bit values are unsigned; a value past the signed range is
// taken as the largest the item can hold rather than as a negative.
int32_t Reported(uint32_t value) {
  // The minimum is taken while the value is still unsigned, so the cast has nothing left to wrap:
  // 3000000000 becomes 2147483647, and 1200 stays 1200.
  return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

using GamePlay::FieldText;

// A busy answer spends one repeat; true while one is left.
bool SpendRetry(int32_t& counter) { return --counter >= 0; }

}  // namespace

// Both counters are static, so they belong to the class and not to one stage object. Starting from
// 5, five busy answers in a row leave 4, 3, 2, 1 and 0 and each allows a repeat; the sixth leaves
// -1 and stops.
int32_t PaPaSelectSongStage::songRanksRetries = PaPaSelectSongStage::kRetries;
int32_t PaPaSelectSongStage::championRetries = PaPaSelectSongStage::kRetries;

PaPaSelectSongStage::PaPaSelectSongStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kLoginResponse);
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

PaPaSelectSongStage::~PaPaSelectSongStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

// The cast is unchecked, so window may hold nothing but what PaPaSelectSong::Create returns, or
// null.
PaPaSelectSongUIImpl* PaPaSelectSongStage::GetWindow() const { return static_cast<PaPaSelectSongUIImpl*>(window); }

void PaPaSelectSongStage::Enter() {
  GameConfig* config = GameConfig::GetInstance();
  // Any value other than exactly "True" counts as not seen. The key is written before the stage
  // changes, so the next entry passes; this one returns with no window made and nothing sent.
  if (config->GetPublicConfig(kLearnKey) != "True") {
    config->SetPublicConfig(kLearnKey, "True");
    game->papaTutorial = true;
    game->ChangeStage(StageId::kLearn);
    return;
  }
  SelectSongInfo* selection = SelectSongInfo::GetInstance();
  selection->source = kGamePaPa;
  if (window == nullptr) {
    window = PaPaSelectSong::Create();
    // The selection is made at start-up, before the tables are read, and a
    // login before this first entry found no screen to mark: the list is
    // built from the tables as they are now.
    refresh = true;
  }
  PaPaSelectSongUIImpl* screen = GetWindow();
  if (refresh) {
    selection->BuildSongList();
    if (screen) screen->Refresh();
    // The server tells the count right after the login, before this entry
    // made or refreshed the screen: clearing the badge must not drop it.
    if (screen && messageCount > 0) screen->SetMessageCount(messageCount);
    refresh = false;
  }
  if (screen) screen->Show();
  // Comes after the rebuild above, because it picks its songs from the rebuilt list and from the
  // number of rows the screen reports.
  RequestSongRecords();
  SendChampionQuery();
  SoundManager::GetInstance()->PlaySound(SoundManager::kMenuMusic);
}

void PaPaSelectSongStage::Leave() {
  if (PaPaSelectSongUIImpl* screen = GetWindow()) screen->Hide();
}

void PaPaSelectSongStage::Update(int elapsedMs) {
  if (PaPaSelectSongUIImpl* screen = GetWindow()) screen->Update(elapsedMs);
}

bool PaPaSelectSongStage::RequestSongRecords() {
  MessageManager* manager = MessageManager::GetInstance();
  if (!manager->m_bConnected) return false;
  const PaPaSelectSongUIImpl* screen = GetWindow();
  const std::vector<PaPaSongItem>& list = SelectSongInfo::GetInstance()->songList;
  // Without a screen nothing is listed. A negative count is raised to 0 before the cast, which
  // would turn it into a huge size, and the list's own size is the upper bound: 30 listed rows
  // over 12 items give 12.
  const size_t listed = std::min(list.size(), static_cast<size_t>(std::max(screen ? screen->GetListedCount() : 0, 0)));
  std::vector<ValueFlagInfo> songs;
  // The limit counts songs put into the request, not rows looked at: if the first 5 of 40 rows are
  // complete, rows 6 to 25 are asked for.
  for (size_t i = 0; i < listed && songs.size() < static_cast<size_t>(kMaxRequestedSongs); ++i) {
    const PaPaSongItem& item = list[i];
    if (item.row == nullptr || item.IsComplete()) continue;
    ValueFlagInfo pair;
    pair.songId = item.row->id;
    pair.difficulty = item.row->difficulty;
    songs.push_back(pair);
  }
  if (songs.empty()) return false;
  MessageRecord& r = manager->PrepareRequest();
  auto& body = proto::PrepareBody<FetchPaPaRecordsRequest>(r);
  // The count is read before the move, which leaves the vector without its contents.
  body.songCount = static_cast<int32_t>(songs.size());
  body.songs = std::move(songs);
  manager->SendMsg(r);
  ShowLoading();
  return true;
}

void PaPaSelectSongStage::SendChampionQuery() {
  MessageManager* manager = MessageManager::GetInstance();
  if (!manager->m_bConnected) return;
  MessageRecord& r = manager->PrepareRequest();
  proto::PrepareBody<FetchPaPaPlayerRequest>(r);
  manager->SendMsg(r);
  ShowLoading();
}

void PaPaSelectSongStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  // Handled ahead of the window test, because the count has to be kept even when there is no
  // screen to show it yet.
  if (record->KeyId() == SubId::kPaPaBadgeNotify) return OnBadge(*record);
  // A new login drops the old count with or without a window; the refresh flag further down needs
  // a window, since Enter raises it itself when it has to create one.
  if (record->KeyId() == MsgId::kLoginResponse) {
    if (const auto* answer = record->Body<LoginResponse>(); answer && answer->result == 0) messageCount = 0;
  }
  // From here on the window exists. OnPlayResult, OnChampionChange, OnChampionAnswer and
  // OnRecordsAnswer call it without a test of their own and rely on this return.
  if (GetWindow() == nullptr) return;
  switch (record->KeyId()) {
    case MsgId::kLoginResponse:
      if (const auto* answer = record->Body<LoginResponse>(); answer && answer->result == 0) refresh = true;
      break;
    case MsgId::kFetchRankResponse:
      OnRankPage(*record);
      break;
    case SubId::kPaPaResultResponse:
      OnPlayResult(*record);
      break;
    case SubId::kPaPaPlayerInfoNotify:
      OnChampionChange(*record);
      break;
    case SubId::kFetchPaPaPlayerResponse:
      // Late answers to this stage's queries are dropped once another stage is current, so they
      // cannot resend a request or raise an error message there.
      if (game->GetCurrentStageId() == kStageId) OnChampionAnswer(*record);
      break;
    case SubId::kFetchPaPaRecordsResponse:
      if (game->GetCurrentStageId() == kStageId) OnRecordsAnswer(*record);
      break;
    default:
      break;
  }
}

void PaPaSelectSongStage::OnBadge(const MessageRecord& record) {
  const auto* badge = record.Body<PaPaBadgeNotify>();
  if (badge == nullptr) return;
  messageCount = badge->count;
  if (PaPaSelectSongUIImpl* screen = GetWindow()) screen->SetMessageCount(messageCount);
}

void PaPaSelectSongStage::OnPlayResult(const MessageRecord& record) {
  const auto* answer = record.Body<PaPaResultResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->result != 0) return;
  // The result is of the play last started, whatever the list shows now.
  const PlayIntent& play = StartedPlay();
  PaPaSongItem* item = SelectSongInfo::GetInstance()->FindItem(play.songId, play.difficulty);
  if (item == nullptr) return;
  // Figures merge by maximum, so a weaker play changes nothing: 4 stored stars and 2 played ones
  // stay 4.
  item->stars = std::max<int32_t>(item->stars, answer->flag1);
  item->achievement = std::max<int32_t>(item->achievement, answer->flag2);
  item->RaiseBestScore(Reported(answer->value1));
  item->topScore = std::max(item->topScore, Reported(answer->bestValue));
  GetWindow()->RefreshSongItem(*item);
}

void PaPaSelectSongStage::OnChampionChange(const MessageRecord& record) {
  const auto* notice = record.Body<PaPaPlayerInfoNotify>();
  if (notice == nullptr || notice->result != 0) return;
  if (notice->kind != kChampionKind || notice->value1 != kBecameChampion) return;
  PaPaSongItem* item = SelectSongInfo::GetInstance()->FindItem(notice->songId, notice->difficulty);
  if (item == nullptr) return;
  // The notice is about the logged-in player, so the new champion's id is taken from the game
  // rather than from the notice.
  item->championOpenId = FieldText(game->openId);
  GetWindow()->RefreshSongItem(*item);
}

// The first row of a PaPa song's rank page holds its champion; the row of
// the list is redrawn when the list next shows it.
void PaPaSelectSongStage::OnRankPage(const MessageRecord& record) {
  const auto* page = record.Body<FetchRankResponse>();
  if (page == nullptr || page->result != 0 || page->rankKind != kPaPaRankKind) return;
  PaPaSongItem* item = SelectSongInfo::GetInstance()->FindItem(page->value2, page->value3);
  if (item == nullptr) return;
  // An empty page clears the champion, and entries[0] is read only when the page reports a row.
  item->championOpenId = page->wM_ushNumber > 0 ? FieldText(page->entries[0].openId) : std::string();
}

void PaPaSelectSongStage::OnChampionAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<FetchPaPaPlayerResponse>();
  if (answer == nullptr) return;
  // Hidden before the busy test, because a repeat shows the indicator again.
  HideLoading();
  if (answer->result == ErrorId::kServerBusy) {
    if (SpendRetry(championRetries) && GetLoginPlatform() != kPlatformGuest) SendChampionQuery();
    return;
  }
  championRetries = kRetries;
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  PaPaSelectSongUIImpl* screen = GetWindow();
  screen->SetChampion(FieldText(answer->openId), FieldText(answer->nickName));
  screen->SetSelfRank(Reported(answer->value2));
}

void PaPaSelectSongStage::OnRecordsAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<FetchPaPaRecordsResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->result == ErrorId::kServerBusy) {
    if (SpendRetry(songRanksRetries)) RequestSongRecords();
    return;
  }
  songRanksRetries = kRetries;
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  PaPaSelectSongUIImpl* screen = GetWindow();
  SelectSongInfo* selection = SelectSongInfo::GetInstance();
  // Neither number is taken alone: a reported count of 20 with 12 records reads 12, and a negative
  // count reads none.
  const size_t rows = std::min(answer->records.size(), static_cast<size_t>(std::max(answer->recordCount, 0)));
  for (size_t i = 0; i < rows; ++i) {
    const PaPaEntryInfo& row = answer->records[i];
    // The song id is 32 bits wide here and 16 in the list: compared whole,
    // an id past 65535 names no song rather than another one.
    PaPaSongItem* item = row.value1 > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                             ? nullptr
                             : selection->FindItem(static_cast<int32_t>(row.value1), row.flag2);
    if (item == nullptr) {
      LB_LOG("PaPaSelectSongStage::HanderMessage: record %zu names song %u/%u, not in the list; the rest are dropped",
             i, row.value1, static_cast<unsigned>(row.flag2));
      break;
    }
    item->achievement = std::max(item->achievement, Reported(row.value4));
    // The champion is overwritten instead of merged, since another player can take the place.
    item->championOpenId = FieldText(row.text7);
    item->stars = std::max<int32_t>(item->stars, row.flag3);
    item->RaiseBestScore(Reported(row.value5));
    item->topScore = std::max(item->topScore, Reported(row.value6));
    LB_LOG("PaPaSelectSongStage: song %u/%u shows %d stars, best %d", row.value1, static_cast<unsigned>(row.flag2),
           item->stars, static_cast<int>(item->bestScore));
    screen->RefreshSongItem(*item);
  }
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
  screen->recordsRequested = false;
}

}  // namespace GamePlay
