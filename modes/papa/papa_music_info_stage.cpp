/*
 * Runs the song information page, from showing the selected song and its ranking to starting the
 * play. Enter picks the song and asks for the ranks; Update waits until the window is ready to
 * start, then queues the cover download. The download's callbacks decide what follows: OnFinish
 * and OnFileError start the play, while OnError on the cover returns the energy and goes back to
 * song selection. songRow is set by Enter and cleared by Leave, so late answers are checked
 * against it or the current stage.
 */
#include "modes/papa/papa_music_info_stage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {

constexpr int kSoundTitleMusic = 15;

GameConfig* Config() { return GameConfig::GetInstance(); }

// These stages come after a start, so arriving from one of them means returning from a play.
bool IsStageOfAPaPaPlay(int stage) {
  return stage == StageId::kPaPaLoading || stage == StageId::kPaPaGame || stage == StageId::kPaPaGameOver ||
         stage == StageId::kPaPaSummarize;
}

// A field filled to its end has no terminator, so the length is bounded by the field's size.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

PaPaMusicInfoStage::PaPaMusicInfoStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchRankResponse);
  ListenToEvents();
}

PaPaMusicInfoImpl* PaPaMusicInfoStage::GetWindow() const { return static_cast<PaPaMusicInfoImpl*>(window); }

bool PaPaMusicInfoStage::IsStartLocked() const { return GetWindow() != nullptr && GetWindow()->IsStartLocked(); }

std::string PaPaMusicInfoStage::ResName() const {
  if (songRow == nullptr) return {};
  std::string name = songRow->resName.str();
  // The name becomes part of file paths and a URL. One that is not a plain path component reads as
  // empty, the same as having no song.
  return lb::IsSafeComponent(name) ? name : std::string();
}

bool PaPaMusicInfoStage::IsCover(const std::string& fileName) const {
  const std::string res = ResName();
  // Without the empty check, a file called just .png would pass as the cover when there is no
  // name.
  return !res.empty() && fileName == res + ".png";
}

void PaPaMusicInfoStage::Enter() {
  // Left set from the last visit, this would keep Update from ever requesting the cover.
  coverRequested = false;
  PaPaGaming::SelectSongInfo* selection = PaPaGaming::SelectSongInfo::GetInstance();
  // Back from a play (its loading, the play, its result or its game over):
  // the song of the play that was started, whichever screen chose it.
  const PapaSongRow* played = StartedPaPaSongRow();
  if (played && IsStageOfAPaPaPlay(game->GetPreviousStageId()))
    selection->SelectPaPaSong(played->id, played->difficulty, PaPaGaming::SelectSongInfo::kSourcePaPa);
  // Read after the selection may have been changed above. It can be null, which the later steps
  // check.
  songRow = selection->GetSelectedSongRow();
  if (window == nullptr) window = PaPaMusicInfoUI::Create();
  PaPaMusicInfoImpl* w = GetWindow();
  if (w == nullptr) return;
  w->LoadSpriteSets();
  w->Prepare();
  w->SetVisible(true);
  w->ShowSongInfo(songRow);
  if (const PaPaGaming::PaPaSongItem* item = selection->GetSelectedItem()) {
    w->SetEvaluation(item->achievement, item->stars);
    w->SetRankRow(PaPaMusicInfoImpl::kSelfRow, "", "", item->bestScore);
  } else {
    w->SetEvaluation(0, 0);
    w->SetRankRow(PaPaMusicInfoImpl::kSelfRow, "", "", 0);
  }
  // Blanks the rows of the song shown before, until the rank answer arrives.
  for (int32_t i = 0; i < kTopRows; ++i) w->SetRankRow(i, "", "", 0);
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
  TopBarStage::GetInstance()->Show(true);
  if (songRow)
    MessageManager::GetInstance()->SendFetchPaPaRank(songRow->id, songRow->difficulty, kRankKind, kRankFirst,
                                                     kRankCount);
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void PaPaMusicInfoStage::Leave() {
  if (PaPaMusicInfoImpl* w = GetWindow()) {
    if (w->Visible) w->SetVisible(false);
    w->Cleanup();
    w->ReleaseSpriteSets();
  }
  TopBarStage::GetInstance()->Hide();
  // From here on, OnFinish and OnFileError ignore downloads that end late.
  songRow = nullptr;
  // On the way to the loading stage the energy stays spent, because the play goes on. Any other
  // target, or none recorded (-1), gives it back.
  if (nextStage_ != StageId::kPaPaLoading) GiveBackSpentEnergyShown();
  nextStage_ = -1;
}

void PaPaMusicInfoStage::Update(int elapsedMs) {
  PaPaMusicInfoImpl* w = GetWindow();
  if (w == nullptr) return;
  w->Update(elapsedMs);
  // Update keeps being called while the cover downloads, so the flag limits a start to one
  // request.
  if (songRow == nullptr || !w->IsReadyToStart() || coverRequested) return;
  // Drops requests still queued, so that the cover does not wait behind them.
  DownloadManager::GetInstance()->CancelAll();
  const std::string res = ResName();
  if (res.empty()) {
    // A name that cannot be a path: play without the cover.
    LB_LOG("PaPaMusicInfoStage: no cover for an unsafe resource name");
    StartSong();
    return;
  }
  // Fetched on every start: a cover left by an older table may be stale.
  const std::string url = SongFiles::PictureUrl(res, SongFiles::kCover);
  // For a name abc the file abc.png goes into res/song/abc. IsCover later recognises the download
  // by that file name.
  DownloadManager::GetInstance()->AddRequest(url, res + ".png", "res/song/" + res, this, kPicturePriority,
                                             kPictureAttempts, 0, 0);
  coverRequested = true;
  ShowLoading(false);
}

// Reads songRow without a check, so each caller must have made sure it is not null.
void PaPaMusicInfoStage::StartSong() {
  StartPaPaPlay(*game, PaPaPlayOf(songRow->id, songRow->difficulty, kStageId));
}

void PaPaMusicInfoStage::RequestTitlePicture(PaPaMusicInfoStage* stage, const std::string& resName) {
  SongFiles::RequestPicture(resName, SongFiles::kTitle, stage, kPicturePriority);
}

void PaPaMusicInfoStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->KeyId() != MsgId::kFetchRankResponse) return;
  // The answer may come after the player has moved on to another stage.
  if (game->GetCurrentStageId() != kStageId) return;
  OnRankList(*record);
}

void PaPaMusicInfoStage::OnRankList(const MessageRecord& record) {
  const auto* answer = record.Body<FetchRankResponse>();
  PaPaMusicInfoImpl* w = GetWindow();
  if (answer == nullptr || w == nullptr || songRow == nullptr) return;
  // The answer repeats the song id and difficulty it was asked for, so a late ranking of a song
  // shown earlier is dropped.
  if (answer->result != 0 || answer->rankKind != kRankKind || answer->value2 != songRow->id ||
      answer->value3 != songRow->difficulty)
    return;
  // The count is the server's word; the rows are bounded by what the answer holds.
  const int32_t rows = std::min<int32_t>(
      {static_cast<int32_t>(answer->wM_ushNumber), kTopRows, static_cast<int32_t>(std::size(answer->entries))});
  // Rows beyond the count are not touched and stay blank as Enter left them.
  for (int32_t i = 0; i < rows; ++i) {
    const RankPlayerInfo& e = answer->entries[i];
    // A score past the signed range reads as negative, and so is hidden.
    w->SetRankRow(i, Field(e.openId, sizeof e.openId), Field(e.nickName, sizeof e.nickName),
                  static_cast<int32_t>(e.score));
  }
  // Asked for once, after all rows are set, rather than for each row.
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void PaPaMusicInfoStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAppActive || game->GetCurrentStageId() != kStageId) return;
  PaPaMusicInfoImpl* w = GetWindow();
  if (w == nullptr || !w->IsReadyToStart()) return;
  // Cleared together with the ready state: when the app becomes active again the pending start is
  // dropped, and the next one must request the cover anew.
  coverRequested = false;
  w->ClearReadyToStart();
}

void PaPaMusicInfoStage::OnEventParam(int eventId, int param) {
  // Keeps the target of the stage change, which Leave needs to decide about the energy.
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

void PaPaMusicInfoStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId || songRow == nullptr) return;
  // Tried for each finished download, before the cover check, since the title picture ends up here
  // as well.
  if (PaPaMusicInfoImpl* w = GetWindow()) w->ApplyTitlePicture();
  // The report alone is not enough: the play starts only if the cover really lies on disk.
  if (!IsCover(name) || !lb::IsRegularFile(SongFiles::LocalPath(ResName(), ".png"))) return;
  LB_LOG("GO to Papaloading stage");
  StartSong();
  HideLoading();
}

void PaPaMusicInfoStage::OnError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  // Only a failed cover ends the start; other files are merely logged.
  if (!IsCover(name)) {
    // The title picture only decorates the page: the player stays.
    LB_LOG("PaPaMusicInfoStage::OnError=%s: shown without it", name.c_str());
    return;
  }
  // The start that spent energy ends here; the energy must not be lost.
  GiveBackSpentEnergyShown();
  ShowMessageAlert(Config()->GetTableText(TextId::kDownloadFailed),
                   Config()->GetTableText(TextId::kPicturesNotDownloaded), Config()->GetTableText(TextId::kMessageOk));
  HideLoading();
  game->ChangeStage(StageId::kPaPaSelectSong);
}

void PaPaMusicInfoStage::OnFileError(const std::string& name) {
  // Unlike OnError, a file error on the cover still starts the play. The null check matters
  // because StartSong reads songRow.
  if (game->GetCurrentStageId() != kStageId || songRow == nullptr || !IsCover(name)) return;
  StartSong();
  HideLoading();
}

}  // namespace GamePlay
