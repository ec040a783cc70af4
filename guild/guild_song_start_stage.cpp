// [SECTION] index: construction | entry and leaving | the song | the cover
// | member ranks | play | events
#include "guild/guild_song_start_stage.h"

#include <cstring>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/score_calculator.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_song_start_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {

// Lets the screen reach its stage without holding a pointer to it; null outside the stage's
// lifetime, so callers check it.
GuildSongStartStage* gGuildSongStart = nullptr;

constexpr int kSoundTitleMusic = 15;
constexpr int32_t kPicturePriority = 1;
constexpr int32_t kGoldAlert = 6;
constexpr int32_t kEnergyAlert = 8;

GameConfig* Config() { return GameConfig::GetInstance(); }

// Reads at most size bytes, so a field filled to its last byte without a terminator is taken whole
// and not overrun. An 8-byte field holding "ab" and zeros gives 2 characters.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// [SECTION] construction

GuildSongStartStage::GuildSongStartStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gGuildSongStart = this;
}

GuildSongStartStage::~GuildSongStartStage() {
  // Both registrations end here, so that neither manager is left holding a destroyed stage.
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  // A stage constructed later may have taken the pointer over; destroying the older one must not
  // clear it.
  if (gGuildSongStart == this) gGuildSongStart = nullptr;
}

GuildSongStartStage* GuildSongStartStage::GetInstance() { return gGuildSongStart; }


// The screen owns the flag: OnStart sets it and Tick lowers it after a fixed time. Before the
// first entry there is no screen, so the answer is false.
bool GuildSongStartStage::IsStarting() const { return screen_ != nullptr && screen_->starting; }

// [SECTION] entry and leaving

void GuildSongStartStage::Enter() {
  SetCurrentGameKind(kGameKeyMode);
  DownloadManager::GetInstance()->CancelAll();
  // The stage object outlives a visit, so both flags are reset before OnSongInited reaches
  // LoadCover. A leftover coverDownloadStarted would make it skip the download, and a leftover
  // coverReady could let a start through without this visit's cover.
  coverReady = false;
  coverDownloadStarted = false;
  // A total of an earlier visit (maybe 0, maybe another week's song) must
  // not stop this visit's first page.
  total = -1;
  // The screen is made and given its texts once, then reused. If making it fails, the visit ends
  // here and the next entry tries again.
  if (screen_ == nullptr) {
    screen_ = GuildSongStartUI::Create();
    if (screen_ == nullptr) return;
    screen_->InitTexts();
  }
  window = screen_;
  // Comes before OnSongInited, so the start flags of the last visit are cleared and the sprites
  // are loaded by the time the song is filled in.
  screen_->Open();
  TopBarStage::GetInstance()->Show(true);
  ShowLoading();
  OnSongInited();
  // Runs after OnSongInited, which may hide the loading sign; this shows it again for the rank
  // request. Since total is -1, the first page is asked for on every visit.
  RequestNextPage();
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void GuildSongStartStage::Leave() {
  // Only the loading stage keeps a spent unit: a start whose cover never
  // came, or that was left for any other screen, gives it back. The spent
  // mark outlives a play, so only a unit of this visit's own start counts.
  if (screen_ && screen_->unitSpent && nextStage_ != StageId::kLoading) GiveBackEnergy();
  if (screen_) {
    // Cleared after the refund, so the same unit cannot be returned by a later Leave.
    screen_->unitSpent = false;
    screen_->Close();
    screen_->ClearRankList();
  }
  TopBarStage::GetInstance()->Hide();
  nextStage_ = -1;
}

void GuildSongStartStage::GiveBackEnergy() {
  GiveBackSpentEnergyShown();
}

// [SECTION] the song

const GuildSongRow* GuildSongStartStage::PlayableRow() const {
  if (row == nullptr) return nullptr;
  // Both fields count from 1 while SongChart counts from 0, so a row with f12 = 3 and f8 = 1 is
  // played as key mode 2 and difficulty 0. A value outside 1 to 3 would give an index outside 0 to
  // 2.
  if (row->f12 < 1 || row->f12 > 3 || row->f8 < 1 || row->f8 > 3) {
    LB_LOG("GuildSongStartStage::OnSongInited...guild song %d has key mode %d and difficulty %d (1 to 3 each): "
           "not played",
           row->id, row->f12, row->f8);
    return nullptr;
  }
  return row;
}

void GuildSongStartStage::OnSongInited() {
  row = GuildDataManager::GetInstance()->GetGuildSongRow();
  // Dropped before the checks, so each early return leaves CanStart false instead of keeping last
  // visit's song.
  song = nullptr;
  if (row == nullptr) {
    LB_LOG("GuildSongStartStage::OnSongInited...the guild has no guild song");
    HideLoading();
    return;
  }
  if (PlayableRow() == nullptr) {
    HideLoading();
    return;
  }
  SongCatalog* catalog = SongCatalog::GetInstance();
  song = catalog->FindSong(row->f4);
  if (song == nullptr) {
    const std::string text = lb::FormatText("SongId Not Find %d", {row->f4});
    LB_LOG("GuildSongStartStage::OnSongInited...%s", text.c_str());
    ShowOkAlert("OnSongInited:", text);
    return;
  }
  SongChart* chart = SongChart::GetInstance();
  chart->keyMode = row->f12 - 1;
  chart->difficulty = row->f8 - 1;
  LoadCover();
  ShowSongInfo();
  HideLoading();
}

void GuildSongStartStage::ShowSongInfo() {
  if (screen_ && row) screen_->ShowSongInfo(row->f12 - 1, row->f8 - 1);
}

// The screen calls this from within its own ShowSongInfo, so row has to be set before the song is
// shown.
std::wstring GuildSongStartStage::GetTargetText() const {
  if (row == nullptr) return {};
  std::wstring text;
  ScoreCalculator::GetInstance()->FormatRequirement(text, row->TargetKind(), row->TargetValue());
  return text;
}

// [SECTION] the cover

void GuildSongStartStage::LoadCover() {
  if (song == nullptr) return;
  const std::string& name = song->resName;
  // The name is built into a file path, so it must not reach into other directories. With
  // coverReady false, Update holds back even a confirmed start.
  if (!lb::IsSafeComponent(name)) {
    coverReady = false;
    LB_LOG("GuildSongStartStage::LoadCover...\"%s\" is not one path component: no cover, no start", name.c_str());
    return;
  }
  // A cover already on disk permits the start at once. The request in this branch is for the title
  // picture, which the start does not wait for.
  if (lb::IsRegularFile(SongFiles::LocalPath(name, ".png"))) {
    coverReady = true;
    if (screen_) screen_->ShowCover();
    SongFiles::RequestPicture(name, SongFiles::kTitle, this, kPicturePriority);
    return;
  }
  // Only Enter resets this flag, so one visit requests the cover at most once, even after a failed
  // download.
  if (coverDownloadStarted) return;
  coverReady = false;
  DownloadManager::GetInstance()->CancelAll();
  // Set before the request, so that a callback arriving at once already finds its name. A resName
  // of "abc" waits for "abc.png".
  pendingCover = name + ".png";
  SongFiles::RequestPicture(name, SongFiles::kCover, this, kPicturePriority);
  coverDownloadStarted = true;
  ShowLoading();
}

void GuildSongStartStage::OnFinish(const std::string& name) {
  // Other pictures report here too; only the awaited cover may open the way to the start.
  if (screen_ == nullptr || name != pendingCover) return;
  coverReady = true;
  screen_->ShowCover();
  HideLoading();
}

void GuildSongStartStage::OnError(const std::string& name) {
  LB_LOG("GuildSongStartStage::OnError=%s", name.c_str());
  if (name == pendingCover) HideLoading();
  // A download can fail after the player has moved on, and the message must not appear over
  // another screen.
  if (game->GetCurrentStageId() != kStageId) return;
  ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                 Config()->GetTableText(TextId::kMessageOk));
}

// [SECTION] member ranks

void GuildSongStartStage::RequestNextPage() {
  if (screen_ == nullptr) return;
  const int32_t held = screen_->GetEntryCount();
  // The rows held serve as the next offset: with 20 of 45 held, the request starts at row 20, and
  // with 45 held nothing is sent. A total of -1 means not yet known, so the request goes out.
  if (total != -1 && held >= total) return;
  MessageManager::GetInstance()->SendFetchGuildPage(held, kPageSize, kSongRankKind);
  ShowLoading();
}

void GuildSongStartStage::HanderMessage(const MessageRecord* record) {
  // The sub id is checked before the body is read as a page answer, because the body's type
  // depends on it.
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kFetchGuildPageResponse)
    return;
  const auto* a = record->Body<FetchGuildPageResponse>();
  if (a == nullptr) return;
  // The week rank's pages belong to the guild match, which takes them itself.
  if (a->kind != kSongRankKind) return;
  // An answer that arrives after leaving is dropped, so it cannot fill the list behind another
  // stage.
  if (game->GetCurrentStageId() != kStageId) return;
  OnSongRanks(*record);
}

void GuildSongStartStage::OnSongRanks(const MessageRecord& record) {
  HideLoading();
  const auto* a = record.Body<FetchGuildPageResponse>();
  if (a == nullptr || screen_ == nullptr) return;
  // A ranking that is not ready is no error to the player: rows and total stay as they are and no
  // message appears.
  if (a->result == ErrorId::kRankNotReady) return;
  if (a->result != 0) {
    LB_LOG("GuildSongStartStage::HanderMessage...song ranks refused: %d", a->result);
    ScreenKit::ShowServerError(a->result);
    return;
  }
  // A page from row 0 replaces the list; later pages add to its end.
  if (a->first == 0) screen_->ClearRankList();
  total = a->total;
  // Raised before each row is added, so a page with first = 20 begins at rank 21.
  int32_t rank = a->first;
  for (const GuildSongPlayerInfo& e : a->entries)
    screen_->AddRankEntry(++rank, FieldText(e.openId, sizeof e.openId), FieldText(e.nickName, sizeof e.nickName),
                          static_cast<int32_t>(e.score), e.roleId, e.roleLevel);
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

// [SECTION] play

void GuildSongStartStage::Update(int elapsedMs) {
  // Ticking first lets a flight that ends in this frame start the play in the same frame. A start
  // confirmed before its cover arrives waits here, frame by frame.
  if (screen_) screen_->Tick(elapsedMs);
  if (song != nullptr && screen_ != nullptr && screen_->startConfirmed && coverReady) StartGame();
}

// The start button asks this before taking energy, so no unit is spent on a row or song that
// cannot be played.
bool GuildSongStartStage::CanStart() const { return PlayableRow() != nullptr && song != nullptr; }

void GuildSongStartStage::StartGame() {
  const GuildSongRow* playable = PlayableRow();
  if (playable == nullptr || song == nullptr) return;
  SongChart* chart = SongChart::GetInstance();
  // Written again right before the play, so changes made to the shared chart since OnSongInited do
  // not matter.
  chart->keyMode = playable->f12 - 1;
  chart->difficulty = playable->f8 - 1;
  game->playMode = kPlayGuildSong;
  // The play now owns the unit. Clearing the mark before StartPlay keeps Leave from giving it
  // back.
  if (screen_) screen_->unitSpent = false;
  StartPlay(*game, SelectedPlay(*game, song->songId));
  HideLoading();
}

// [SECTION] events

void GuildSongStartStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  // Other screens raise alerts of the same ids: only this screen's own
  // are acted on.
  if (game->GetCurrentStageId() != kStageId) return;
  switch (game->currentAlertId) {
    case kEnergyAlert:
      // Cleared before the next screen opens, so an alert id set by that call is not wiped
      // afterwards.
      game->currentAlertId = 0;
      Energy().ShowBuyEnergy();
      return;
    case kGoldAlert:
      game->currentAlertId = 0;
      if (screen_) screen_->OpenGoldExchange();
      return;
    default:
      return;
  }
}

void GuildSongStartStage::OnEventParam(int eventId, int param) {
  // Leave takes no target, so the announced one is kept here for its refund decision.
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

}  // namespace GamePlay
