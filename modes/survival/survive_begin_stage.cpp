// [SECTION] index: construction | entry and leaving | the song and its
// cover | messages
#include "modes/survival/survive_begin_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/survival/survive_begin_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/image_ref.h"

namespace GamePlay {

namespace {

// Drives the survival start as a stage. Enter resets the cover flags and shows the window, then
// OnSongInited looks up the activity's song and CheckSongPictures finds or fetches its cover.
// Downloads report back through OnFinish and OnError, ranking pages through HanderMessage. Update
// waits until the window's start sequence is over and the cover is ready, in whichever order they
// come, and then calls StartGame. Leave gives back a spent energy unit unless the stage change
// goes to the loading.
SurviveBeginStage* gSurviveBegin = nullptr;

constexpr int kSoundTitleMusic = 15;
// The cover and the title picture share the middle download queue.
constexpr int32_t kPicturePriority = 1;

GameConfig* Config() { return GameConfig::GetInstance(); }

std::string CoverPath(const std::string& resName) { return SongFiles::LocalPath(resName, ".png"); }

// The cover is there and decodes (the file holds the server's JPEG bytes).
bool CoverDecodes(const std::string& resName) { return !MYUI::ImageRef::FromPicture(CoverPath(resName)).IsEmpty(); }

}  // namespace

// [SECTION] construction

SurviveBeginStage::SurviveBeginStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gSurviveBegin = this;
}

SurviveBeginStage::~SurviveBeginStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  // Only its own registration is cleared, so a stage made before this one is destroyed stays
  // current.
  if (gSurviveBegin == this) gSurviveBegin = nullptr;
}

SurviveBeginStage* SurviveBeginStage::Current() { return gSurviveBegin; }

// Looked up anew on each call. A negative id means OnSongInited found no song.
const SongRecord* SurviveBeginStage::GetSong() const {
  return songId_ < 0 ? nullptr : SongCatalog::GetInstance()->FindSong(songId_);
}

// Tests for a failed cover, not for a ready one: a start may be pressed while the cover is still
// downloading, and Update then waits for it.
bool SurviveBeginStage::CanStart() const { return GetSong() != nullptr && nameSafe_ && !coverFailed_; }

// [SECTION] entry and leaving

void SurviveBeginStage::Enter() {
  SetCurrentGameKind(kGameKeyMode);
  DownloadManager::GetInstance()->CancelAll();
  // Cleared before OnSongInited below, which may set them again. A coverRequested_ left from an
  // earlier visit would make CheckSongPictures return without asking for the cover.
  coverRequested_ = false;
  coverReady_ = false;
  coverFailed_ = false;
  if (window_ == nullptr) {
    // The window is made on the first visit and kept; later visits only show it again.
    window_ = static_cast<SurviveBeginUIImpl*>(SurviveBegin::Create());
    if (window_) window_->Init();
  }
  window = window_;
  if (window_) window_->Show();
  TopBarStage::GetInstance()->Show(true);
  OnSongInited();
  const MessageManager::SurvivalEntry& activity = MessageManager::GetInstance()->GetSurvivalEntry();
  if (GetLoginPlatform() != kPlatformGuest) RequestRankPage(0);
  difficultyCode_ = activity.level;
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void SurviveBeginStage::Leave() {
  if (window_) window_->Hide();
  TopBarStage::GetInstance()->Hide();
  // Left with a start under way but not for its play: the unit comes back.
  if (nextStage_ != StageId::kLoading && Energy().GiveBackSpentEnergy()) {
    if (window_) window_->CancelStart();
    PlayerDataUpdater::GetInstance()->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
  }
  // Forgotten here so that the next visit does not judge its leaving by this one's target.
  nextStage_ = -1;
}

void SurviveBeginStage::OnEventParam(int eventId, int param) {
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

void SurviveBeginStage::Update(int elapsedMs) {
  if (window_) window_->Update(elapsedMs);
  if (GetSong() != nullptr && window_ != nullptr && window_->IsStartDone() && coverReady_) StartGame();
}

void SurviveBeginStage::RequestRankPage(int32_t start) {
  // The entry's value is the activity's id in the request; `start` counts rows from 0.
  const int32_t activity = MessageManager::GetInstance()->GetSurvivalEntry().value;
  MessageManager::GetInstance()->SendSurviveBegin(activity, start, kPageRows);
}

void SurviveBeginStage::StartGame() {
  const SongRecord* song = GetSong();
  if (song == nullptr) return;
  SongChart* chart = SongChart::GetInstance();
  // A code of 0 names nothing: the lowest chart rather than a negative one.
  const int32_t key = difficultyCode_ == 0 ? 0 : difficultyCode_ - 1;
  chart->keyMode = key / 5;
  chart->difficulty = key % 5;
  game->playMode = kPlaySurvival;
  StartPlay(*game, SelectedPlay(*game, song->songId));
  HideLoading();
}

// [SECTION] the song and its cover

void SurviveBeginStage::OnSongInited() {
  const MessageManager::SurvivalEntry& activity = MessageManager::GetInstance()->GetSurvivalEntry();
  SongRecord* song = SongCatalog::GetInstance()->FindSong(activity.songId);
  songId_ = song ? song->songId : -1;
  // Cleared first, so both failing branches below leave CanStart false.
  nameSafe_ = false;
  if (song == nullptr) {
    LB_LOG("OnSongInited: SongId Not Find %d", activity.songId);
  } else if (!lb::IsSafeComponent(song->resName)) {
    // Names come from a downloaded table and become paths and addresses.
    LB_LOG("SurviveBeginStage::OnSongInited...song %d's resource name is not one path component: no cover, no start",
           song->songId);
  } else {
    nameSafe_ = true;
    CheckSongPictures();
  }
  HideLoading();
}

// A cover on the device that decodes makes the stage ready at once, and only the title picture is
// asked for. A missing cover, or one just removed because it does not decode, goes on to the
// download.
void SurviveBeginStage::CheckSongPictures() {
  const SongRecord* song = GetSong();
  if (song == nullptr || !lb::IsSafeComponent(song->resName)) return;
  const std::string& name = song->resName;
  if (lb::IsRegularFile(CoverPath(name))) {
    if (CoverDecodes(name)) {
      coverReady_ = true;
      LB_LOG("down title check png = %s", SongFiles::LocalPath(name, std::string(SongFiles::kTitle) + ".png").c_str());
      SongFiles::RequestPicture(name, SongFiles::kTitle, this, kPicturePriority);
      return;
    }
    // A file that does not decode is fetched again.
    LB_LOG("SurviveBeginStage::CheckSongPictures...%s does not decode: fetched again", CoverPath(name).c_str());
    RemoveFile(CoverPath(name).c_str());
  }
  // A second call while the cover is on its way must stop here, or CancelAll below would drop that
  // very download.
  if (coverRequested_) return;
  coverReady_ = false;
  DownloadManager::GetInstance()->CancelAll();
  // Set before the request, because OnFinish and OnError tell the cover from the title picture by
  // this name.
  coverFileName_ = name + ".png";
  SongFiles::RequestPicture(name, SongFiles::kCover, this, kPicturePriority);
  coverRequested_ = true;
  ShowLoading(false);
}

void SurviveBeginStage::OnFinish(const std::string& name) {
  // The title picture ends here too: its name is not the cover's, and nothing waits for it.
  if (window_ == nullptr || name != coverFileName_) return;
  const SongRecord* song = GetSong();
  if (song == nullptr || !nameSafe_ || !CoverDecodes(song->resName)) {
    // A file that does not decode is deleted so that it is not found on the next visit. The path
    // is built only from a name that passed the component check.
    if (song && nameSafe_) RemoveFile(CoverPath(song->resName).c_str());
    OnCoverFailed("does not decode");
    return;
  }
  coverReady_ = true;
  HideLoading();
}

void SurviveBeginStage::OnError(const std::string& name) {
  if (name != coverFileName_) {
    // The title picture: the start does not wait for it.
    LB_LOG("SurviveBeginStage::OnError=%s", name.c_str());
    return;
  }
  OnCoverFailed("could not be downloaded");
}

void SurviveBeginStage::OnCoverFailed(const std::string& why) {
  LB_LOG("SurviveBeginStage::OnError=%s %s", coverFileName_.c_str(), why.c_str());
  // The flags change even when another stage is current; the message box and the giving back below
  // are only for a player still on this stage.
  coverRequested_ = false;
  coverReady_ = false;
  // The next Enter clears it and asks again.
  coverFailed_ = true;
  if (game->GetCurrentStageId() != kStageId) return;
  // A start under way would wait for ever behind the loading indicator:
  // it stops, and the energy it spent comes back.
  if (window_) window_->CancelStart();
  GiveBackSpentEnergyShown();
  HideLoading();
  ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                 Config()->GetTableText(TextId::kMessageOk));
}

// [SECTION] messages

void SurviveBeginStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // An answer that arrives after the player has left is dropped here.
  if (game->GetCurrentStageId() != kStageId || record->subId != SubId::kSurviveBeginResponse) return;
  // Comes before the checks below, so a page without a body or with an error also ends the loading
  // indicator that a pull on the list put up.
  HideLoading();
  const auto* page = record->Body<SurviveBeginResponse>();
  if (page == nullptr) {
    LB_LOG("SurviveBeginStage::HanderMessage...a ranking page without its body is ignored");
    return;
  }
  if (page->result != 0) {
    ScreenKit::ShowServerError(page->result);
    return;
  }
  if (window_) window_->SetRankPage(*page);
}

}  // namespace GamePlay
