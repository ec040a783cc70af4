#include "modes/papa/papa_loading_stage.h"

#include "app/game.h"
#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "modes/papa/papa_song_files.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/unzip.h"

namespace GamePlay {

namespace {

constexpr int32_t kQueue = 0, kAttempts = 2;
constexpr const char* kTutorialMusic = "song/xinshoujiaoxue.mp3";

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

PaPaLoadingStage::PaPaLoadingStage(Game* game) : IStage(game) {}

PaPaLoadingStage::~PaPaLoadingStage() { DownloadManager::GetInstance()->RemoveListener(this); }

void PaPaLoadingStage::Enter() {
  readyTime = 0;
  allReady = playStageEntered = audioReady = packageReady = coverReady = false;
  audioRetries = 0;
  resName.clear();
  DownloadManager::GetInstance()->CancelAll();
  if (game->tutorialRunning) return;
  resName = PaPaGaming::SelectedResName("PaPaLoadingStage::Enter");
  if (resName.empty()) return;

  DownloadFile::Song audio;
  audio.SetName(resName);
  if (audio.IsLocalFilePresent()) audioReady = true;
  else RequestAudio();

  const std::string folder = PaPaGaming::SongFolderPath(resName);
  if (lb::IsRegularFile(folder + resName + "_ipad.png")) coverReady = true;
  else RequestFile(resName + "_ipad.jpg", resName + "_ipad.png");

  // The package is fetched on every visit; a chart left from an earlier
  // one must not stand in for a package that brings none.
  const std::string stem = PaPaGaming::ChartStem(resName);
  const std::string chart = folder + stem + ".mde";
  if (lb::IsRegularFile(chart)) RemoveFile(chart.c_str());
  RequestFile(stem + ".zip", stem + ".zip");
}

void PaPaLoadingStage::RequestAudio() {
  DownloadFile::Song audio;
  audio.SetName(resName);
  audio.StartDownload(this);
}

void PaPaLoadingStage::RequestFile(const std::string& remoteName, const std::string& localName) {
  const std::string url = GameConfig::GetInstance()->GetSongResUrl() + "song/" + resName + "/" + remoteName;
  DownloadManager::GetInstance()->AddRequest(url, localName, PaPaGaming::SongDownloadFolder(resName), this, kQueue,
                                             kAttempts, 0, 0);
}

void PaPaLoadingStage::Leave() {
  playStageEntered = false;
  // What still arrives belongs to no visit: a late failure must not move
  // the player off whatever screen they reached.
  DownloadManager::GetInstance()->RemoveListener(this);
}

// [SECTION] the frame

void PaPaLoadingStage::UpdateTutorial(int elapsedMs) {
  if (readyTime == 0) {
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->SetBackgroundMusic(kTutorialMusic, 0, 1, 1, "");
    sounds->PlaySound(SoundManager::kPlayMusic);
    sounds->StopBackgroundMusic();
  }
  readyTime += elapsedMs;
  if (readyTime > kTutorialDelayMs) game->ChangeStage(StageId::kPaPaGame);
}

void PaPaLoadingStage::Update(int elapsedMs) {
  if (game->tutorialRunning) {
    UpdateTutorial(elapsedMs);
    return;
  }
  if (!allReady) return;
  if (readyTime == 0) {
    if (resName.empty()) return;
    // Opened once so the play's first frame finds the stream ready.
    DownloadFile::Song audio;
    audio.SetName(resName);
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->SetBackgroundMusic(audio.GetLocalPath().c_str(), 0, 1, 1, "");
    sounds->PlaySound(SoundManager::kPlayMusic);
    sounds->StopBackgroundMusic();
  }
  readyTime += elapsedMs;
  LB_LOG("PaPaLoadingStage::delta==%d", elapsedMs);
  if (readyTime <= kReadyDelayMs) return;
  if (!MessageManager::GetInstance()->m_bConnected) {
    ShowMessageAlert("", TableText(TextId::kSongNotLoaded), TableText(TextId::kMessageOk));
    game->ChangeStage(StageId::kPaPaSelectSong);
    return;
  }
  if (playStageEntered) return;
  playStageEntered = true;
  if (game->playMode == kPlayPaPa) game->ChangeStage(StageId::kPaPaGame);
}

// [SECTION] download outcomes

void PaPaLoadingStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId || resName.empty()) return;
  if (name.ends_with(".mp3")) {
    CheckAudio(name);
    if (game->GetCurrentStageId() != kStageId) return;
  } else if (name.ends_with(".zip")) {
    UnpackChart(name);
  } else if (name.ends_with(".png")) {
    coverReady = true;
  }
  CheckReady();
}

void PaPaLoadingStage::CheckAudio(const std::string& name) {
  DownloadFile::Song audio;
  audio.SetName(resName);
  const std::string path = audio.GetLocalPath();
  const std::string digest = MD5::OfFile(path);
  if (GameConfig::GetInstance()->IsTextEqual(name, digest)) {
    audioReady = true;
    return;
  }
  audioReady = false;
  RemoveFile(path.c_str());
  if (audioRetries < kMaxAudioRetries) {
    LB_LOG("PaPaLoadingStage::OnFinish...%s digest %s differs; fetched again", name.c_str(), digest.c_str());
    allReady = false;
    ++audioRetries;
    RequestAudio();
    return;
  }
  LB_LOG("PaPaLoadingStage::OnFinish...%s still differs after %d retries", name.c_str(), kMaxAudioRetries);
  ShowMessageAlert(TableText(TextId::kSongAudioDamagedTitle), TableText(TextId::kSongAudioDamagedText), TableText(TextId::kMessageOk));
  game->ChangeStage(StageId::kPaPaSelectSong);
}

void PaPaLoadingStage::UnpackChart(const std::string& name) {
  const std::string folder = PaPaGaming::SongDownloadFolder(resName);
  if (!UnzipCachedFile(folder.c_str(), name.c_str(), folder.c_str()))
    LB_LOG("PaPaLoadingStage::OnFinish...%s does not unpack", name.c_str());
  const std::string chart = PaPaGaming::SongFolderPath(resName) + PaPaGaming::ChartStem(resName) + ".mde";
  if (!lb::IsRegularFile(chart)) LB_LOG("PaPaLoadingStage::OnFinish...%s holds no %s", name.c_str(), chart.c_str());
  // The play stage reports what it finds; loading goes on either way.
  packageReady = true;
}

void PaPaLoadingStage::CheckReady() {
  if (!audioReady || !packageReady || !coverReady) return;
  allReady = true;
  audioReady = packageReady = coverReady = false;
}

void PaPaLoadingStage::GiveUp(int title, int text) {
  ShowMessageAlert(TableText(title), TableText(text), TableText(TextId::kMessageOk));
  game->ChangeStage(StageId::kPaPaMusicInfo);
}

// Play goes on without the cover.
void PaPaLoadingStage::CoverFailed(const std::string& name) {
  const std::string path = PaPaGaming::SongFolderPath(resName) + name;
  if (lb::IsRegularFile(path)) RemoveFile(path.c_str());
  coverReady = true;
  CheckReady();
}

void PaPaLoadingStage::OnError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId || resName.empty()) return;
  if (name.ends_with(".png")) {
    CoverFailed(name);
    return;
  }
  LB_LOG("PaPaLoadingStage::OnError...%s could not be fetched", name.c_str());
  GiveUp(TextId::kLoadingFailed, TextId::kSongNotLoaded);
}

void PaPaLoadingStage::OnFileError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId || resName.empty()) return;
  if (name.ends_with(".png")) {
    CoverFailed(name);
    return;
  }
  LB_LOG("PaPaLoadingStage::OnFileError...%s could not be stored", name.c_str());
  GiveUp(TextId::kDownloadFailed, TextId::kSongNotStored);
}

}  // namespace GamePlay
