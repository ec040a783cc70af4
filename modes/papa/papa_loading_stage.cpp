/*
 * Gathers the audio, large cover and chart package of the song being started, then moves the game
 * on. Enter marks what is on disk and queues the rest; the download callbacks check, unpack or
 * excuse each file and set its mark, and CheckReady folds the three marks into allReady. Update
 * reads allReady and the server's playAccepted to choose the next stage. Failed audio or a failed
 * package ends in an alert and a stage change, while a failed cover does not. TryEnter is a
 * separate path, used while another stage is current, that shares the same failure callbacks.
 */
#include "modes/papa/papa_loading_stage.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/file_download.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_loading_ui.h"
#include "modes/papa/papa_song_files.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/unzip.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/login/zr_logo.h"

namespace GamePlay {

namespace {

constexpr int32_t kQueue = 0, kAttempts = 2;
// An MD5 digest is 16 bytes, written as 32 hexadecimal characters.
constexpr size_t kDigestLength = 32;

std::string Text(int id) { return GameConfig::GetInstance()->GetTableText(id); }

// The text that tells why a song's package did not unpack.
int PackageFailureText(UnzipFailure failure) {
  // Only size and storage have texts of their own; any other cause, kNone included, reads as a
  // damaged package.
  switch (failure) {
    case UnzipFailure::kTooLarge:
      return TextId::kSongTooLarge;
    case UnzipFailure::kNotWritten:
      return TextId::kSongNotStored;
    default:
      return TextId::kPackageDamaged;
  }
}

// A file the server did not give (missing, refused, cut off, too large)
// is a failed download; only one that came and could not be written is a
// storage failure.
bool CameButNotStored(DownloadFailure failure) {
  return failure == DownloadFailure::kDiskFull || failure == DownloadFailure::kNotStored;
}

}  // namespace

// [SECTION] the visit

PaPaLoadingStage::PaPaLoadingStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
}

PaPaLoadingStage::~PaPaLoadingStage() {
  // These three call back through a plain pointer to this stage, so each must forget it before it
  // is destroyed; a download may still be running then.
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

// The cast is unchecked and holds as long as window is only what Enter puts there. The result is
// null before the first Enter, so callers test it.
PaPaLoadingUIImpl* PaPaLoadingStage::GetWindow() const { return static_cast<PaPaLoadingUIImpl*>(window); }

void PaPaLoadingStage::Enter() {
  // The stage object serves many visits, so the marks of the last one are cleared first; a
  // playAccepted left set would start the next play without an answer. The TryEnter fields are not
  // touched, as they belong to the rank screen's request.
  readyTime = 0;
  allReady = playAccepted = playStageEntered = audioReady = packageReady = coverReady = false;
  audioRetries = 0;
  if (window == nullptr) window = PaPaLoadingUI::Create();
  PaPaLoadingUIImpl* w = GetWindow();
  if (w) {
    w->LoadSpriteSets();
    w->SetProgressText("");
    if (!w->Visible) w->SetVisible(true);
    w->Reset();
  }
  row = StartedPaPaSongRow();
  if (w && game->playMode != kPlayPaPaTutorial) w->ShowCover();
  // Earlier requests are dropped before this visit queues its own, so this must stay ahead of the
  // requests below.
  DownloadManager::GetInstance()->CancelAll();
  resName.clear();
  if (row != nullptr && !game->tutorialRunning) {
    resName = PaPaGaming::ResNameOf(row, "PaPaLoadingStage::Enter");
    if (!resName.empty()) {
      DownloadFile::Song audio;
      audio.SetName(resName);
      // A local copy counts as ready at once; the digest is compared in CheckAudio, when a
      // download finishes.
      if (audio.IsLocalFilePresent()) audioReady = true;
      else RequestAudio();

      const std::string folder = PaPaGaming::SongFolderPath(resName);
      // The picture is requested as .jpg but stored under a .png name. The callbacks compare
      // against the stored name, so the two must not be swapped.
      if (lb::IsRegularFile(folder + resName + "_ipad.png")) coverReady = true;
      else RequestFile(resName + "_ipad.jpg", resName + "_ipad.png", kQueue);

      // The package is fetched on every visit; a chart left from an earlier
      // one must not stand in for a package that brings none.
      const std::string stem = PaPaGaming::ChartStem(resName, row->difficulty);
      const std::string chart = folder + stem + ".mde";
      if (lb::IsRegularFile(chart)) RemoveFile(chart.c_str());
      packageReady = false;
      // Because this request is made even when audio and cover are already on disk, an outcome
      // always has to come back to run CheckReady; Enter itself never calls it.
      RequestFile(stem + ".zip", stem + ".zip", kQueue);
    }
  }
  if (game->tutorialRunning && w && w->Visible) w->SetVisible(false);
}

void PaPaLoadingStage::RequestAudio() {
  DownloadFile::Song audio;
  audio.SetName(resName);
  audio.StartDownload(this);
}

void PaPaLoadingStage::RequestFile(const std::string& remoteName, const std::string& localName, int32_t priority) {
  const std::string url = SongFiles::FileUrl(resName, remoteName);
  // SongDownloadFolder is the form the download manager and UnzipCachedFile take, while direct
  // file checks and removals use SongFolderPath. This stage is passed as the listener for the
  // outcome.
  DownloadManager::GetInstance()->AddRequest(url, localName, PaPaGaming::SongDownloadFolder(resName), this, priority,
                                             kAttempts, 0, 0);
}

// The window object is kept and only its cover and sprite sets are released; the next Enter reuses
// it and loads the sprite sets again.
void PaPaLoadingStage::Leave() {
  playStageEntered = false;
  if (PaPaLoadingUIImpl* w = GetWindow()) {
    if (w->Visible) w->SetVisible(false);
    w->ReleaseCover();
    w->ReleaseSpriteSets();
  }
}

// [SECTION] the frame

void PaPaLoadingStage::OpenMusicOnce(const std::string& path) {
  // Opened once so the play's first frame finds the stream ready.
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic(path.c_str(), 0, 1, 1, "");
  sounds->PlaySound(SoundManager::kPlayMusic);
  sounds->StopBackgroundMusic();
}

void PaPaLoadingStage::UpdateTutorial(int elapsedMs) {
  // A readyTime of 0 marks the first frame, so the music is opened before the clock starts. With
  // 16 ms frames the clock reads 96 after six and 112 after seven, and the seventh changes the
  // stage.
  if (readyTime == 0) OpenMusicOnce(kTutorialMusic);
  readyTime += elapsedMs;
  if (readyTime > kTutorialDelayMs) game->ChangeStage(StageId::kPaPaGame);
}

void PaPaLoadingStage::Update(int elapsedMs) {
  if (game->tutorialRunning) {
    UpdateTutorial(elapsedMs);
    return;
  }
  if (allReady) {
    if (readyTime == 0) {
      // Without a usable row readyTime stays 0, so the stage neither opens music nor leaves by
      // this path.
      if (row == nullptr || resName.empty()) return;
      DownloadFile::Song audio;
      audio.SetName(resName);
      OpenMusicOnce(audio.GetLocalPath());
    }
    readyTime += elapsedMs;
    LB_LOG("PaPaLoadingStage::delta==%d", elapsedMs);
    if (readyTime > kReadyDelayMs) {
      // The connection is tested only once the delay has passed. Without one, the player gets an
      // alert and goes back to song selection instead of into the play.
      if (!MessageManager::GetInstance()->m_bConnected) {
        ShowMessageAlert("", Text(TextId::kSongNotLoaded), Text(TextId::kMessageOk));
        GiveBackSpentEnergyShown();
        game->ChangeStage(StageId::kPaPaSelectSong);
        return;
      }
      // In kPlayPaPa mode the finished files alone lead to the game stage. In other modes the flag
      // is set once and control falls through to the wait for playAccepted below.
      if (!playStageEntered) {
        playStageEntered = true;
        if (game->playMode == kPlayPaPa) {
          game->ChangeStage(StageId::kPaPaGame);
          return;
        }
      }
    }
  }
  if (!playAccepted) return;
  // The start-up stage's settings fetch must not run into the play.
  const auto* logo = dynamic_cast<ZRLogo*>(game->FindStage(ZRLogo::kStageId));
  if (logo && logo->IsPending()) return;
  // Cleared only here, so an acceptance survives the frames spent waiting for the logo stage and
  // is then used exactly once.
  playAccepted = false;
  game->ChangeStage(StageId::kPaPaGame);
  HideLoading();
}

// [SECTION] download outcomes

bool PaPaLoadingStage::ForThisVisit(const char* what, const std::string& name) const {
  // An empty resName means Enter requested nothing, as in the tutorial or without a usable row, so
  // no outcome can belong to this visit.
  if (game->GetCurrentStageId() == kStageId && !resName.empty()) return true;
  LB_LOG("PaPaLoadingStage::%s...%s arrived outside a loading; left alone", what, name.c_str());
  return false;
}

void PaPaLoadingStage::OnFinish(const std::string& name) {
  if (!ForThisVisit("OnFinish", name)) return;
  if (name.ends_with(".mp3")) {
    CheckAudio(name);
    // CheckAudio and UnpackChart may have given up and changed the stage; the marks must then not
    // be folded into allReady.
    if (game->GetCurrentStageId() != kStageId) return;
  } else if (name.ends_with(".zip")) {
    UnpackChart(name);
    if (game->GetCurrentStageId() != kStageId) return;
  } else if (name == resName + "_ipad.png") {
    coverReady = true;
  }
  CheckReady();
}

void PaPaLoadingStage::CheckAudio(const std::string& name) {
  DownloadFile::Song audio;
  audio.SetName(resName);
  const std::string path = audio.GetLocalPath();
  const std::string digest = MD5::OfFile(path);
  // A file that cannot be read gives no digest, which must not pass for
  // an entry that is empty too.
  if (digest.size() == kDigestLength && GameConfig::GetInstance()->IsTextEqual(name, digest)) {
    audioReady = true;
    return;
  }
  audioReady = false;
  // The file has to go even when no retry is left, because Enter accepts whatever audio it finds
  // on disk and would take the bad copy next time.
  if (lb::IsRegularFile(path)) RemoveFile(path.c_str());
  // With a limit of 2, the first download and two repeats are checked; a third mismatch ends the
  // visit. The count starts again at each Enter.
  if (audioRetries < kMaxAudioRetries) {
    LB_LOG("PaPaLoadingStage::OnFinish...%s digest %s differs; fetched again", name.c_str(), digest.c_str());
    allReady = false;
    ++audioRetries;
    RequestAudio();
    return;
  }
  LB_LOG("PaPaLoadingStage::OnFinish...%s still differs after %d retries", name.c_str(), kMaxAudioRetries);
  ShowMessageAlert(Text(TextId::kSongAudioDamagedTitle), Text(TextId::kSongAudioDamagedText), Text(TextId::kMessageOk));
  GiveBackSpentEnergyShown();
  game->ChangeStage(StageId::kPaPaSelectSong);
}

void PaPaLoadingStage::UnpackChart(const std::string& name) {
  const std::string folder = PaPaGaming::SongDownloadFolder(resName);
  UnzipFailure failure = UnzipFailure::kNone;
  if (!UnzipCachedFile(folder.c_str(), name.c_str(), folder.c_str(), {}, &failure)) {
    // Play must not start without its chart; the package goes so the next
    // visit fetches a whole one.
    LB_LOG("PaPaLoadingStage::OnFinish...%s does not unpack (cause %d); removed", name.c_str(),
           static_cast<int>(failure));
    // Removal needs the SongFolderPath form of the location, not the one handed to the unzip call
    // above.
    const std::string package = PaPaGaming::SongFolderPath(resName) + name;
    if (lb::IsRegularFile(package)) RemoveFile(package.c_str());
    GiveUp(TextId::kDownloadFailed, PackageFailureText(failure));
    return;
  }
  const std::string chart =
      PaPaGaming::SongFolderPath(resName) + PaPaGaming::ChartStem(resName, row ? row->difficulty : 0) + ".mde";
  if (!lb::IsRegularFile(chart)) LB_LOG("PaPaLoadingStage::OnFinish...%s holds no %s", name.c_str(), chart.c_str());
  packageReady = true;
}

void PaPaLoadingStage::CheckReady() {
  // The marks may be set in any order, since each successful outcome calls this and only the last
  // one passes. Clearing them afterwards keeps a later outcome from setting allReady a second
  // time.
  if (!audioReady || !packageReady || !coverReady) return;
  allReady = true;
  audioReady = packageReady = coverReady = false;
}

void PaPaLoadingStage::GiveUp(int title, int text) {
  // Shared by download and unpacking failures; it returns to the song information, whereas
  // CheckAudio's final failure and a lost connection return to song selection.
  ShowMessageAlert(Text(title), Text(text), Text(TextId::kMessageOk));
  GiveBackSpentEnergyShown();
  game->ChangeStage(StageId::kPaPaMusicInfo);
}

// Play goes on without the cover.
void PaPaLoadingStage::CoverFailed(const std::string& name) {
  const std::string path = PaPaGaming::SongFolderPath(resName) + name;
  // A partial file left here would make the next Enter count the cover as ready.
  if (lb::IsRegularFile(path)) RemoveFile(path.c_str());
  coverReady = true;
  CheckReady();
}

bool PaPaLoadingStage::SmallCoverFailed(const std::string& name) {
  // True means the outcome was the rank screen's and is fully handled. coverRequested stays set,
  // which is what keeps TryEnter from asking again each frame.
  if (!coverRequested || name != smallCoverName_ || game->GetCurrentStageId() == kStageId) return false;
  // The rank screen waits under the indicator: end the wait, say so once,
  // and ask no more until another song is chosen.
  HideLoading();
  if (!smallCoverFailed_) {
    smallCoverFailed_ = true;
    LB_LOG("PaPaLoadingStage::TryEnter...%s could not be fetched", name.c_str());
    ShowMessageAlert(Text(TextId::kLoadingFailed), Text(TextId::kSongNotLoaded), Text(TextId::kMessageOk));
  }
  return true;
}

void PaPaLoadingStage::OnError(const std::string& name) {
  // The small cover is tested first because it fails while another stage is current, where
  // ForThisVisit would log it and drop it.
  if (SmallCoverFailed(name) || !ForThisVisit("OnError", name)) return;
  if (name.ends_with(".png")) {
    // Only this song's large cover may set coverReady; any other picture is ignored rather than
    // treated as a failed visit.
    if (name == resName + "_ipad.png") CoverFailed(name);
    return;
  }
  LB_LOG("PaPaLoadingStage::OnError...%s could not be fetched", name.c_str());
  GiveUp(TextId::kLoadingFailed, TextId::kSongNotLoaded);
}

void PaPaLoadingStage::OnFileError(const std::string& name) {
  if (SmallCoverFailed(name) || !ForThisVisit("OnFileError", name)) return;
  if (name.ends_with(".png")) {
    if (name == resName + "_ipad.png") CoverFailed(name);
    return;
  }
  // The cause picks the message: a file that came but could not be written is reported as a
  // storage problem, anything else as a failed loading.
  const DownloadFailure failure = DownloadManager::GetInstance()->TellingFailure();
  LB_LOG("PaPaLoadingStage::OnFileError...%s did not come (cause %d)", name.c_str(), static_cast<int>(failure));
  if (CameButNotStored(failure)) GiveUp(TextId::kDownloadFailed, TextId::kSongNotStored);
  else GiveUp(TextId::kLoadingFailed, TextId::kSongNotLoaded);
}

int PaPaLoadingStage::ProgressValue(const std::string& name, int percent) {
  int p;
  // At 50 percent the audio gives 35, the cover 80 and the package 95. The clamp catches
  // percentages out of range: 110 for a package gives 101, shown as 100.
  if (name.find(".zip") != std::string::npos) p = 90 + percent * 10 / 100;
  else if (name.find(".png") != std::string::npos) p = 70 + percent * 20 / 100;
  else p = percent * 70 / 100;
  return std::clamp(p, 0, 100);
}

// The text follows whichever file reported last; it is not a sum over the three downloads.
void PaPaLoadingStage::OnProgress(const std::string& name, int percent) {
  PaPaLoadingUIImpl* w = GetWindow();
  if (w == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", ProgressValue(name, percent));
  w->SetProgressText(text);
}

// [SECTION] the play-start answer and becoming active

void PaPaLoadingStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage || record->subId != SubId::kPaPaPlayResponse)
    return;
  const PaPaPlayResponse* a = record->Body<PaPaPlayResponse>();
  if (a == nullptr) return;
  const int current = game->GetCurrentStageId();
  if (a->result == 0) {
    // An acceptance arriving after the player has left is dropped, so it cannot pull them into a
    // play later.
    if (current != kStageId) return;
    if (PaPaLoadingUIImpl* w = GetWindow()) w->DisableBack();
    playAccepted = true;
    return;
  }
  // A refusal belongs to the play being started: from anywhere else it
  // would throw the player off an unrelated screen.
  if (current != kStageId && current != StageId::kPaPaGame) {
    LB_LOG("PaPaLoadingStage::HanderMessage...play refused with %d outside a PaPa start; left alone", a->result);
    return;
  }
  LB_LOG("PaPaLoadingStage::HanderMessage...play refused with %d", a->result);
  game->ChangeStage(StageId::kPaPaMusicInfo);
}

void PaPaLoadingStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAppActive || game->GetCurrentStageId() != kStageId) return;
  game->ChangeStage(kStageId);
}

// [SECTION] the rank screen's way in

int PaPaLoadingStage::TryEnter(int32_t songId, int32_t difficulty) {
  const PapaSongRow* shown = PaPaGaming::SelectSongInfo::GetInstance()->FindSongRow(songId, difficulty);
  const std::string res = PaPaGaming::ResNameOf(shown, "PaPaLoadingStage::TryEnter");
  // This also guards the uses of shown below, which rely on a null row giving an empty name.
  if (res.empty()) return 0;
  // Success is noticed here, by the file's presence on a later call; OnFinish ignores the small
  // cover because another stage is current.
  if (lb::IsRegularFile(PaPaGaming::SongFolderPath(res) + res + ".png")) {
    coverRequested = false;
    smallCoverFailed_ = false;
    StartPaPaPlay(*game, PaPaPlayOf(shown->id, shown->difficulty, game->GetCurrentStageId()));
    HideLoading();
    return 1;
  }
  // A changed id or difficulty reopens the request: after a failure for song 12 at difficulty 1,
  // choosing difficulty 2 asks again, while staying on 1 keeps returning 0.
  if (shown->id != triedSongId_ || shown->difficulty != triedDifficulty_) {
    coverRequested = false;
    smallCoverFailed_ = false;
  }
  if (coverRequested) return 0;
  coverRequested = true;
  triedSongId_ = shown->id;
  triedDifficulty_ = shown->difficulty;
  smallCoverName_ = res + ".png";
  // Whatever was still queued is dropped so that the cover the player is waiting for is the only
  // request left.
  DownloadManager::GetInstance()->CancelAll();
  const std::string url = SongFiles::PictureUrl(res, SongFiles::kCover);
  DownloadManager::GetInstance()->AddRequest(url, smallCoverName_, PaPaGaming::SongDownloadFolder(res), this,
                                             kSmallCoverPriority, kAttempts, 0, 0);
  ShowLoading(false);
  return 0;
}

}  // namespace GamePlay
