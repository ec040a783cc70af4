/*
 * Runs the song information screen from entry to the start of a play. Enter settles the song,
 * fills the window and asks the server for ranks; the answers return through HanderMessage, which
 * updates the window and the shared song data. Update polls the window until a start is ready,
 * then starts the play or first requests a missing cover, whose result comes back through the
 * download callbacks. The stage-changing event must arrive before Leave, which uses the target
 * stage to decide whether spent energy is given back.
 */
#include "screens/music_info/music_info_stage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/rank_open_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/music_info/music_info.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/text_util.h"

namespace GamePlay {

namespace {

// Three ranked players plus the player's own line, matching the four entries SetRankList reads.
constexpr int32_t kRankRows = 4;
constexpr int kSoundTitleMusic = 15;

MusicInfoStage* gInstance = nullptr;

GameConfig* Config() { return GameConfig::GetInstance(); }

// A name that fails the path check counts as having no cover. Update then tries to request one,
// and a refused request starts the play without it.
bool CoverExists(const SongRecord* song) {
  return lb::IsSafeComponent(song->resName) && lb::IsRegularFile(SongFiles::LocalPath(song->resName, ".png"));
}
bool TitleExists(const SongRecord* song) {
  return lb::IsSafeComponent(song->resName) &&
         lb::IsRegularFile(SongFiles::LocalPath(song->resName, std::string(SongFiles::kTitle) + ".png"));
}

// The stages a key-mode play runs through from its loading to its end.
bool IsStageOfAPlay(int stage) {
  return stage == StageId::kLoading || stage == StageId::kGame || stage == StageId::kGameOver ||
         stage == StageId::kSummarize;
}

}  // namespace

MusicInfoStage::MusicInfoStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(MsgId::kMarkSongResponse);
  // The race best comes as a sub message (SubId::kFetchMusicInfoResponse), so it needs this
  // subscription.
  WantMessage(MsgId::kSubMessage);
  // Leaving needs to know where to: the stage change tells it.
  ListenToEvents();
  gInstance = this;
}

MusicInfoStage::~MusicInfoStage() {
  // A newer stage may already have replaced the pointer in its constructor, so only the stage's
  // own entry is cleared.
  if (gInstance == this) gInstance = nullptr;
}

MusicInfoStage* MusicInfoStage::GetInstance() { return gInstance; }

// Sets the song but doesn't redraw the window; that happens in the next Enter.
void MusicInfoStage::ShowSong(int32_t songId) {
  songId_ = songId;
  ShareChosenSong(songId);
}

// A negative id means that no song is chosen.
SongRecord* MusicInfoStage::Song() const { return songId_ < 0 ? nullptr : SongCatalog::GetInstance()->FindSong(songId_); }

void MusicInfoStage::StartShownSong() { StartPlay(*game, SelectedPlay(*game, songId_)); }

// The cast relies on Enter creating the window with MusicInfo::Create, which builds a
// MusicInfoImpl. Callers check for null.
MusicInfoImpl* MusicInfoStage::GetWindow() const { return static_cast<MusicInfoImpl*>(window); }

bool MusicInfoStage::IsStartLocked() const { return GetWindow() != nullptr && GetWindow()->IsClickLocked(); }

void MusicInfoStage::Enter() {
  // Each visit may request its pictures once more, even if an earlier request never finished.
  coverRequested_ = false;
  titleRequested_ = false;
  // Back from a play (its loading, the play itself, its result or its game
  // over): the song of the play that was started, which a start elsewhere
  // (a versus match, the rank page, a message) may have chosen.
  const int previous = game->GetPreviousStageId();
  if (IsStageOfAPlay(previous) && StartedPlay().HasSong()) songId_ = StartedPlay().songId;
  LB_LOG("MusicInfoStage::Enter song %d from stage %d", songId_, previous);
  ScreenKit::EnterScreen(window, &MusicInfo::Create);
  CurrentRankOpen().callerStage = kStageId;
  // Needs the window from EnterScreen and the song id settled above. It also blanks the rank rows,
  // so it comes before the rank request.
  if (MusicInfoImpl* w = GetWindow()) w->Refresh();
  TopBarStage::GetInstance()->Show(true);
  MessageManager* connection = MessageManager::GetInstance();
  connection->SendFetchRank(0, 0, 3, 0, 0, 0);
  if (game->playMode == kPlayRace) connection->SendFetchMusicInfo(songId_, game->raceAccountFlag, game->raceDivision);
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void MusicInfoStage::Leave() {
  MusicInfoImpl* w = GetWindow();
  if (w && w->Visible) w->SetVisible(false);
  if (w) w->OnLeave();
  if (w) w->ReleaseSpriteSets();
  TopBarStage::GetInstance()->Hide();
  // A start spent one energy: only the loading stage keeps it.
  if (nextStage_ != StageId::kLoading) GiveBackSpentEnergyShown();
  // Forgets the target, so a later Leave without a new event can't take an old kLoading for its
  // own and keep the energy.
  nextStage_ = -1;
}

// The window advances first, so a start that becomes ready in this step is handled in the same
// call.
void MusicInfoStage::Update(int elapsedMs) {
  MusicInfoImpl* w = GetWindow();
  if (w) w->Update(elapsedMs);
  SongRecord* song = Song();
  if (song == nullptr || w == nullptr || !w->IsReadyToStart()) {
    // On arrival from the message box a missing title picture is fetched here. Without
    // titleRequested_ each update would cancel the running download and begin it again.
    if (game->GetPreviousStageId() == StageId::kMsgBox && song && !TitleExists(song) && !titleRequested_) {
      DownloadManager::GetInstance()->CancelAll();
      LB_LOG("Call ClearAllDown");
      DownloadTitlePicture(song->resName);
      titleRequested_ = true;
    }
    return;
  }
  // This also picks up a finished cover download: OnFinish doesn't start the play, but the next
  // update finds the file on disk. HideLoading then ends the display that the request below put
  // up.
  if (CoverExists(song)) {
    StartShownSong();
    HideLoading();
    return;
  }
  // The cover is on its way; asking again would cancel it on every update.
  if (coverRequested_) return;
  // Cancelling has to come before the request, or it would drop the cover's own download.
  DownloadManager::GetInstance()->CancelAll();
  LB_LOG("Call ClearAllDown");
  if (SongFiles::RequestPicture(song->resName, SongFiles::kCover, this, kPicturePriority)) {
    coverRequested_ = true;
    ShowLoading(false);
  } else {
    // A name that cannot be a path: play without the cover.
    StartShownSong();
  }
}

void MusicInfoStage::DownloadTitlePicture(const std::string& resName) {
  SongFiles::RequestPicture(resName, SongFiles::kTitle, this, kPicturePriority);
}

void MusicInfoStage::MarkSong(int32_t songId, int32_t flag) {
  MessageManager::GetInstance()->SendMarkSong(songId, flag);
  // Stays up until the mark answer arrives in HanderMessage, which hides it.
  ShowLoading(false);
}

void MusicInfoStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  const int current = game->GetCurrentStageId();
  switch (record->KeyId()) {
    case MsgId::kFetchRankResponse:
      if (current == kStageId) OnRankList(*record);
      return;
    case SubId::kFetchMusicInfoResponse:
      if (const auto* best = record->Body<FetchMusicInfoResponse>(); best && best->result == 0) {
        // Stored for the chart even if the window is gone.
        SongChart::GetInstance()->raceBest = static_cast<int32_t>(best->value1);
        if (MusicInfoImpl* w = GetWindow()) w->SetRaceBest(static_cast<int32_t>(best->value1));
      }
      return;
    case MsgId::kMarkSongResponse: {
      // Comes before the checks, so a failed or empty answer doesn't leave the loading display up.
      HideLoading();
      const auto* mark = record->Body<MarkSongResponse>();
      if (mark == nullptr || mark->result != 0) return;
      // Done before the stage check, so the mark is kept even if the player has moved on.
      // RefreshMarkButtons below reads the catalogue, so it must follow this.
      SongCatalog::GetInstance()->SetSongRecordFlag(mark->songId, mark->mark);
      if (current != kStageId) return;
      ShowMessageAlert("", Config()->GetTableText(mark->mark == 1 ? TextId::kSongMarked : TextId::kSongUnmarked),
                       Config()->GetTableText(TextId::kMessageOk));
      if (MusicInfoImpl* w = GetWindow()) w->RefreshMarkButtons();
      return;
    }
    default:
      return;
  }
}

void MusicInfoStage::OnRankList(const MessageRecord& record) {
  const auto* answer = record.Body<FetchRankResponse>();
  MusicInfoImpl* w = GetWindow();
  if (answer == nullptr || answer->result != 0 || w == nullptr) return;
  LB_LOG("response.wM_ushNumber = %d", answer->wM_ushNumber);
  // Bounded by the rows the answer holds as well as by its count.
  const int32_t rows = std::min<int32_t>({answer->wM_ushNumber, kRankRows - 1,
                                          static_cast<int32_t>(std::size(answer->entries))});
  // Unfilled entries stay empty and blank their labels. An answer counting 10 fills entries 0 to
  // 2; one counting 2 leaves entry 2 empty.
  std::string names[kRankRows];
  std::wstring scores[kRankRows];
  for (int32_t i = 0; i < rows; ++i) {
    const RankPlayerInfo& row = answer->entries[i];
    // The name is a fixed-size field that may fill its array without a terminator, so the length
    // is limited to the array.
    names[i].assign(row.nickName, strnlen(row.nickName, sizeof row.nickName));
    scores[i] = TextUtil::IntToWString(static_cast<int32_t>(row.score));
  }
  // The fourth line is the player's own: the best of a record, never
  // another player's score.
  names[3] = MessageManager::GetInstance()->GetNickname();
  // Without a record the player's score stays blank rather than showing 0.
  if (const SongRecord* song = Song())
    if (const ChartRecordInfo* record = MessageManager::GetInstance()->FindSongRecord(song->songId))
      scores[3] = TextUtil::IntToWString(static_cast<int32_t>(record->score));
  w->SetRankList(names, scores);
}

void MusicInfoStage::OnEventParam(int eventId, int param) {
  // For this event the parameter is the id of the stage being changed to; Leave reads it.
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

// Calls off a start that was ready but still waiting here, and clears both request flags so the
// next start can ask for its pictures again.
void MusicInfoStage::OnAppActive() {
  MusicInfoImpl* w = GetWindow();
  if (w == nullptr || !w->IsReadyToStart()) return;
  coverRequested_ = false;
  titleRequested_ = false;
  w->ClearReadyToStart();
}

// Runs for a finished cover as well as a title picture; either way the title picture is shown
// again from disk.
void MusicInfoStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  if (MusicInfoImpl* w = GetWindow()) w->ShowTitlePicture();
  (void)name;
}

void MusicInfoStage::OnError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  const SongRecord* song = Song();
  // Only the shown song's cover matches this name. Its failure ends the visit, while other
  // pictures are optional.
  if (song == nullptr || name != song->resName + ".png") {
    // A title picture: the screen goes on without it.
    LB_LOG("MusicInfoStage::OnError=%s: shown without it", name.c_str());
    return;
  }
  ShowMessageAlert(Config()->GetTableText(TextId::kDownloadFailed),
                   Config()->GetTableText(TextId::kPicturesNotDownloaded), Config()->GetTableText(TextId::kMessageOk));
  HideLoading();
  // The target isn't the loading stage, so Leave gives back the energy this start spent.
  game->ChangeStage(StageId::kSelectSong);
}

// Unlike OnError, a file error on the cover doesn't send the player back to the song list: the
// play starts without the picture. Errors on other files are ignored.
void MusicInfoStage::OnFileError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  const SongRecord* song = Song();
  if (song == nullptr || name != song->resName + ".png") return;
  // The play mode stays: a race or floor play must not go as a normal song.
  StartShownSong();
  HideLoading();
}

}  // namespace GamePlay
