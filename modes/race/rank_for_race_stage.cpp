// [SECTION] index: construction | entry and leaving | requests | answers |
// pictures
#include "modes/race/rank_for_race_stage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/song_catalogue.h"
#include "modes/race/rank_for_race_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {

// The further byte every race rank request carries.
constexpr int32_t kRaceRequestValue = 3;
// Heads: lowest queue, two attempts, 64 x 64.
constexpr int32_t kHeadQueue = 0, kHeadAttempts = 2, kHeadSize = 64;
// Head pictures and the song's title report to the same OnFinish; this ending tells the title
// apart.
constexpr const char* kTitleSuffix = "_title_ipad.png";

// A field filled to its last byte has no terminator, so the length is limited to the field's size.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// rfind with position 0 only tests the start of the text. The match is case-sensitive, so an
// address in capitals is not accepted.
bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first, because the subtraction would wrap round for a name shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// [SECTION] construction

RankForRaceStage::RankForRaceStage(Game* game) : IStage(game) {
  ResetRankCaches();
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(MsgId::kFetchSongRankDetailResponse);  // listened for, never read
  WantMessage(MsgId::kFetchHeadUrlResponse);
}

RankForRaceStage::~RankForRaceStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

RankForRaceUIImpl* RankForRaceStage::Screen() const { return static_cast<RankForRaceUIImpl*>(window); }

void RankForRaceStage::ResetRankCaches() {
  for (int32_t t = 0; t < kTabs; ++t) {
    caches_[t].clear();
    // -1 rather than 0 marks a tab as not asked yet: RequestPage sends only when the held count is
    // greater, and an empty tab holds 0.
    requested_[t] = -1;
  }
}

// [SECTION] entry and leaving

void RankForRaceStage::Enter() {
  // The answer to the race song request fills this flag; a 0 becomes ranking kind 1.
  rankingKind = game->raceAccountFlag != 0 ? game->raceAccountFlag : 1;
  rankTab = kRaceTab;
  answerSeen = false;
  ShowLoading(false);
  ScreenKit::EnterScreen(window, &RankForRaceUI::Create);
  if (RankForRaceUIImpl* screen = Screen()) {
    screen->stage = this;
    screen->InitScreen();
  }
  // The caches must be empty before RequestPage, so that it starts at entry 0 for the race just
  // put in divisionId.
  ResetRankCaches();
  divisionId = game->raceId;
  RequestPage();
}

void RankForRaceStage::Leave() {
  answerSeen = false;
  ResetRankCaches();
  if (RankForRaceUIImpl* screen = Screen()) screen->ClearRankList();
  ScreenKit::LeaveScreen(window);
}

void RankForRaceStage::Update(int) {
  // An answer with a body raises the flag, and the loading sign is taken down once, on the next
  // Update.
  if (!answerSeen) return;
  HideLoading();
  answerSeen = false;
}

// [SECTION] requests

void RankForRaceStage::ShowOwnRank() {
  // ownRank is filled from race tab answers only, so it is not shown on another tab.
  if (rankTab != kRaceTab) return;
  if (RankForRaceUIImpl* screen = Screen()) screen->ShowOwnRank(ownRank);
}

// Asks for the page that follows what the tab holds, once per start. With 20 entries held and 0
// asked last, it sends start 20 and notes it; a second call before the answer finds 20 > 20 false
// and only shows the own rank. An empty answer adds nothing, so the end of the ranking is not
// asked for over and over.
void RankForRaceStage::RequestPage() {
  const int32_t t = Clamp(rankTab);
  const int32_t held = static_cast<int32_t>(caches_[t].size());
  if (held >= kMaxHeld) {
    ShowOwnRank();
    return;
  }
  ShowLoading(false);
  if (held > requested_[t]) {
    requested_[t] = held;
    MessageManager::GetInstance()->SendFetchRank(t, held, kPageSize, kRaceRequestValue, rankingKind, divisionId);
    return;
  }
  // This start is out or answered already.
  ShowOwnRank();
  HideLoading();
}

void RankForRaceStage::SelectDivision(int32_t tab, int32_t kind, int32_t division) {
  // Clamped here because rankTab indexes caches_ directly below. What the tab already holds is
  // drawn first, and RequestPage asks for what follows.
  rankTab = Clamp(tab);
  rankingKind = kind;
  divisionId = division;
  if (RankForRaceUIImpl* screen = Screen()) {
    screen->ClearRankList();
    screen->AddRankRows(caches_[rankTab], 0);
  }
  RequestPage();
}

void RankForRaceStage::ShowDivisionTitle() {
  if (RankForRaceUIImpl* screen = Screen()) screen->ShowDivisionTitle(divisionId * 10);
}

// Looks only through the pages held so far, so -1 can also mean that the player's entry has not
// been loaded yet.
int32_t RankForRaceStage::FindOwnIndex() const {
  const std::string own = FieldText(game->openId, sizeof game->openId);
  // Without this test an empty own id would match a held entry whose id is empty too.
  if (own.empty()) return -1;
  const std::vector<RankPlayerInfo>& held = caches_[Clamp(rankTab)];
  for (size_t i = 0; i < held.size(); ++i)
    if (FieldText(held[i].openId, sizeof held[i].openId) == own) return static_cast<int32_t>(i);
  return -1;
}

// [SECTION] answers

void RankForRaceStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || game->GetCurrentStageId() != kStageId) return;
  if (record->head.msgId == MsgId::kFetchRankResponse) OnRankAnswer(record);
  else if (record->head.msgId == MsgId::kFetchHeadUrlResponse) OnHeadAddresses(record);
}

// Takes a page for a repeat when its first player is already held. Past one page of held entries
// it does not look, and the page is appended.
bool RankForRaceStage::IsRepeatPage(int32_t tab, const RankPlayerInfo& first) const {
  const std::vector<RankPlayerInfo>& held = caches_[Clamp(tab)];
  if (held.size() > static_cast<size_t>(kPageSize)) return false;
  const std::string id = FieldText(first.openId, sizeof first.openId);
  for (const RankPlayerInfo& e : held)
    if (FieldText(e.openId, sizeof e.openId) == id) return true;
  return false;
}

void RankForRaceStage::OnRankAnswer(const MessageRecord* record) {
  const auto* a = record->Body<FetchRankResponse>();
  if (a == nullptr) return;
  // Set before the result is read, so a refusal also ends the loading sign at the next Update.
  answerSeen = true;
  if (a->result != 0) {
    LB_LOG("RankForRaceStage::HanderMessage...the ranking was refused: %d", a->result);
    ShowOwnRank();
    return;
  }
  // The codec refuses more than the record holds; the count is kept within
  // it all the same.
  const size_t count = std::min<size_t>(a->wM_ushNumber, std::size(a->entries));
  // The answer goes to the tab it names, which need not be the one on show now; rows are drawn
  // only when the two match.
  const int32_t t = Clamp(a->rankKind);
  if (count > 0 && !IsRepeatPage(t, a->entries[0])) {
    std::vector<RankPlayerInfo>& held = caches_[t];
    const std::vector<RankPlayerInfo> page(a->entries, a->entries + count);
    held.insert(held.end(), page.begin(), page.end());
    for (const RankPlayerInfo& e : page)
      FetchHead(FieldText(e.openId, sizeof e.openId), FieldText(e.text4, sizeof e.text4));
    if (t == rankTab) {
      if (RankForRaceUIImpl* screen = Screen()) screen->AddRankRows(page, a->value9);
    }
    // The rows wait for their heads with the head picture service, which
    // shows each once its file is there.
    for (const RankPlayerInfo& e : page)
      PlayerDataHelper::GetInstance()->TakeHeadAddress(FieldText(e.openId, sizeof e.openId),
                                                       FieldText(e.text4, sizeof e.text4));
  } else if (count > 0) {
    HideLoading();
  } else if (t == rankTab) {
    if (RankForRaceUIImpl* screen = Screen()) screen->AddRankRows({}, a->value9);
  }
  // Kept so that ShowOwnRank can show it later without a new answer.
  if (t == kRaceTab) ownRank = static_cast<int32_t>(a->value12);
  if (RankForRaceUIImpl* screen = Screen()) screen->ShowOwnRank(static_cast<int32_t>(a->value12));
  FetchSongTitle();
}

void RankForRaceStage::OnHeadAddresses(const MessageRecord* record) {
  const auto* a = record->Body<FetchHeadUrlResponse>();
  if (a == nullptr) return;
  const size_t count = std::min<size_t>(a->playerCount, a->players.size());
  for (size_t i = 0; i < count; ++i)
    FetchHead(FieldText(a->players[i].openId, sizeof a->players[i].openId),
              FieldText(a->players[i].headUrl, sizeof a->players[i].headUrl));
}

// [SECTION] pictures

// Open ids and addresses come from other players: the file is named by the
// id's digest, as every head picture is, and only http and https
// addresses are fetched.
void RankForRaceStage::FetchHead(const std::string& openId, const std::string& address) {
  if (openId.empty()) return;
  DownloadFile::Profile head;
  head.SetName(openId);
  const std::string path = head.GetLocalPath();
  LB_LOG("%s", path.c_str());
  // A head already on disk ends the work before the address is even looked at.
  if (path.empty() || FileExists(path.c_str())) return;
  if (!IsHttpAddress(address)) {
    if (!address.empty())
      LB_LOG("RankForRaceStage::FetchHead...a head address that is not http or https is not fetched");
    return;
  }
  DownloadManager::GetInstance()->AddRequest(address, head.GetLocalFileName(), head.GetDownloadFolder(), this,
                                             kHeadQueue, kHeadAttempts, kHeadSize, kHeadSize);
}

const SongRecord* RankForRaceStage::Song() const {
  SongCatalog* catalog = SongCatalog::GetInstance();
  return catalog && songId_ >= 0 ? catalog->FindSong(songId_) : nullptr;
}

// Called after each accepted ranking answer, so a title that is still missing is asked for again;
// one already on disk returns early.
void RankForRaceStage::FetchSongTitle() {
  const SongRecord* song = Song();
  if (song == nullptr) return;
  DownloadFile::SongCoverThumb title;
  title.SetName(song->resName);
  if (title.IsLocalFilePresent()) return;
  title.StartDownload(this);
}

void RankForRaceStage::OnFinish(const std::string& name) {
  if (!EndsWith(name, kTitleSuffix) || Song() == nullptr) return;
  if (RankForRaceUIImpl* screen = Screen()) screen->ShowSongTitle();
}

}  // namespace GamePlay
