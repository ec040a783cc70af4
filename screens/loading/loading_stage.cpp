#include "screens/loading/loading_stage.h"

#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/trial_port.h"
#include "screens/loading/loading_ui.h"
#include "screens/login/zr_logo.h"

// [SECTION] index
//   ResLoadingList
//   LoadingStage: entry and leaving
//   LoadingStage: the frame (ready, the 100 ms wait, the start)
//   LoadingStage: download outcomes and progress
//   LoadingStage: the play-start answer
//   LoadingStage: the rank stage's cover

namespace GamePlay {

namespace {

constexpr int kStartMusicSound = 16;
constexpr const char* kTutorialChart = "song/xinshoujiaoxue_4k_ez.imd";
constexpr const char* kTutorialMusic = "song/xinshoujiaoxue.mp3";
constexpr int32_t kAttempts = 2;
constexpr int32_t kLoadingQueue = 0, kCoverQueue = 1;
constexpr const char* kNoteFolder = "NoteImage";

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

// "<caches>/res/song/<res>/" and its download folder.
std::string SongDir(const std::string& resName) { return GetCachesResPath() + "song/" + resName + "/"; }
std::string SongFolder(const std::string& resName) { return "res/song/" + resName; }

// Song and chart names come from downloaded tables: only a single safe
// component may become part of a path.
const SongRecord* UsableSong(int32_t songId) {
  const SongRecord* song = songId < 0 ? nullptr : SongCatalog::GetInstance()->FindSong(songId);
  if (song && !lb::IsSafeComponent(song->resName)) {
    LB_LOG("LoadingStage...song %d has no usable resource name", song->songId);
    return nullptr;
  }
  return song;
}

std::string ChartName(const SongRecord& song) {
  std::string name = song.resName;
  SongChart::GetInstance()->AppendFileSuffix(name);
  return name;
}

}  // namespace

// [SECTION] ResLoadingList

void ResLoadingList::Add(const std::string& name, bool required) {
  ResLoadingState entry;
  entry.name = name;
  entry.required = required;
  Append(entry);
}

ResLoadingState* ResLoadingList::Find(const std::string& name) {
  for (ResLoadingState& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

void ResLoadingList::SetState(const std::string& name, int32_t state) {
  if (ResLoadingState* e = Find(name)) e->state = state;
}

int32_t ResLoadingList::GetRetryCount(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? 0 : entries_[static_cast<size_t>(i)].retries;
}

void ResLoadingList::AddRetry(const std::string& name) {
  if (ResLoadingState* e = Find(name)) ++e->retries;
}

int ResLoadingList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool ResLoadingList::IsComplete() const {
  for (const ResLoadingState& e : entries_)
    if (e.state != ResLoadingState::kLoaded && (e.state != ResLoadingState::kFailed || e.required)) return false;
  return true;
}

// [SECTION] LoadingStage: entry and leaving

const SongRecord* LoadingStage::Song() const { return UsableSong(play.songId); }

void LoadingStage::EnterPlay() {
  if (auto* stage = dynamic_cast<GameStage*>(game->FindStage(StageId::kGame))) stage->Begin(play);
  game->ChangeStage(StageId::kGame);
}

LoadingStage::LoadingStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kPlayResponse);
  WantMessage(MsgId::kSubMessage);
}

LoadingStage::~LoadingStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

LoadingUIImpl* LoadingStage::GetWindow() const { return static_cast<LoadingUIImpl*>(window); }

void LoadingStage::Enter() {
  elapsed = elapsedAfterReady = 0;
  ready = startAllowed = requestSent = songLoaded = false;
  SetCurrentGameKind(kGameKeyMode);
  ScreenKit::EnterScreen(window, &LoadingUI::Create);
  if (LoadingUIImpl* screen = GetWindow()) {
    screen->SetProgressText("");
    screen->Refresh();
    if (game->playMode != kPlayTutorial) screen->ShowSongCover(StartedSong());
  }
  DownloadManager::GetInstance()->CancelAll();
  play = StartedPlay();
  if (!game->tutorialRunning) {
    // The chart's name and the play's figures follow the lanes and the
    // difficulty the start chose.
    SongChart::GetInstance()->keyMode = play.keyMode;
    SongChart::GetInstance()->difficulty = play.difficulty;
  }
  const SongRecord* song = game->tutorialRunning ? nullptr : Song();
  if (song) {
    if (!lb::IsRegularFile(SongDir(song->resName) + song->resName + ".mp3")) {
      resList.Add(song->resName + ".mp3", true);
      RequestSongFile(song->resName, song->resName + ".mp3");
    }
    // Charts are fetched on every visit: none stays in the caches folder.
    const std::string chart = ChartName(*song);
    resList.Add(chart, true);
    RequestSongFile(song->resName, chart);
  }
  if (game->tutorialRunning) {
    if (LoadingUIImpl* screen = GetWindow()) screen->SetVisible(false);
    return;
  }
  // A visit without a song, or a tutorial mode without the tutorial,
  // would never leave the loading screen.
  if (song == nullptr || game->playMode == kPlayTutorial) {
    LB_LOG("LoadingStage::Enter...no song to load in play mode %d", game->playMode);
    GiveUp("", TextId::kSongNotLoaded);
    return;
  }
  if (!RulesOf(game->playMode).offline) LoadNoteImages();
}

void LoadingStage::RequestSongFile(const std::string& resName, const std::string& fileName) {
  const std::string url = SongFiles::FileUrl(resName, fileName);
  DownloadManager::GetInstance()->AddRequest(url, fileName, SongFolder(resName), this, kLoadingQueue, kAttempts, 0, 0);
}

void LoadingStage::LoadNoteImages() {
  const PlayRoleView& role = CurrentRoleView();
  if (!role.HasCurrentRole() || role.IsDefaultRole() || GameConfig::GetInstance()->IsUseDefaultNote()) return;
  std::string names[3];
  const int n = role.GetNotePictureNames(names);
  for (int i = 0; i < n && i < 3; ++i) {
    if (!lb::IsSafeComponent(names[i])) {
      LB_LOG("LoadingStage::LoadNoteImages...\"%s\" is not one path component; skipped", names[i].c_str());
      continue;
    }
    const std::string file = names[i] + ".png";
    if (lb::IsRegularFile(GetCachesResPath() + kNoteFolder + "/" + file)) continue;
    resList.Add(file, false);
    DownloadManager::GetInstance()->AddRequest(GameConfig::GetInstance()->GetSongResUrl() + kNoteFolder + "/" + file,
                                               file, std::string("res/") + kNoteFolder, this, kLoadingQueue,
                                               kAttempts, 0, 0);
  }
}

void LoadingStage::Leave() {
  requestSent = false;
  ready = false;
  // Whatever is still coming in belongs to no visit any more.
  DownloadManager::GetInstance()->RemoveListener(this);
  if (LoadingUIImpl* screen = GetWindow()) screen->OnLeave();
  ScreenKit::LeaveScreen(window);
  resList.Clear();
}

void LoadingStage::GiveUp(const std::string& title, int messageText) {
  GiveUpWith(title, TableText(messageText));
}

void LoadingStage::GiveUpWith(const std::string& title, const std::string& message) {
  ShowMessageAlert(title, message, TableText(TextId::kMessageOk));
  // The server takes the energy only when the play starts: a start that
  // never got that far gives back what the bar counted down.
  GiveBackSpentEnergyShown();
  game->ChangeStage(RulesOf(game->playMode).cannotStartStage);
}

// The text that names why a song's file did not come, as the download
// manager tells it; `fallback` when it names nothing more precise.
std::string LoadingStage::DownloadFailureText(int fallback) {
  DownloadManager* downloads = DownloadManager::GetInstance();
  switch (downloads->TellingFailure()) {
    case DownloadFailure::kNotFound:
      return TableText(TextId::kSongNotOnServer);
    case DownloadFailure::kRefused:
      return lb::FormatTextIfKinds(TableText(TextId::kSongRefusedByServer), "d",
                                   {static_cast<long>(downloads->TellingStatus())});
    case DownloadFailure::kTooLarge:
      return TableText(TextId::kSongTooLarge);
    case DownloadFailure::kDiskFull:
      return TableText(TextId::kDiskFull);
    case DownloadFailure::kNotStored:
      return TableText(TextId::kSongNotStored);
    default:
      return TableText(fallback);
  }
}

// [SECTION] LoadingStage: the frame (ready, the 100 ms wait, the start)

void LoadingStage::ApplyMirror() {
  SongChart* chart = SongChart::GetInstance();
  PlayStyle* style = PlayStyle::GetInstance();
  int option = 0;
  if (!CurrentMatchView().HoldsMatchedRoom()) {
    switch (RulesOf(game->playMode).mirror) {
      case MirrorOption::kModeSet: option = style->GetModeMirror(); break;
      case MirrorOption::kFirstSet: option = style->GetMirror(); break;
      case MirrorOption::kNever: break;
    }
  }
  chart->mirror = option == 1;
}

bool LoadingStage::LoadSong() {
  const SongRecord* song = Song();
  if (!song) return false;
  ApplyMirror();
  SongChart* chart = SongChart::GetInstance();
  const std::string path = SongDir(song->resName) + ChartName(*song);
  const bool loaded = chart->Load(path);
  RemoveFile(path.c_str());
  // A chart that does not load would start an empty play.
  if (!loaded) {
    LB_LOG("LoadingStage::LoadSong...chart %s does not load", path.c_str());
    GiveUp(TableText(TextId::kLoadingFailed), TextId::kChartUnplayable);
    return false;
  }
  const std::string music = SongDir(song->resName) + song->resName + ".mp3";
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic(music.c_str(), 0, 1, 1, "");
  sounds->PlaySound(kStartMusicSound);
  return true;
}

// The tutorial's chart and music ship with the game: nothing to fetch or
// check, and no server to ask.
void LoadingStage::UpdateTutorial(int elapsedMs) {
  SoundManager* sounds = SoundManager::GetInstance();
  if (!songLoaded) {
    songLoaded = true;
    SongChart* chart = SongChart::GetInstance();
    chart->mirror = false;
    chart->keyMode = 0;
    if (!chart->Load(kTutorialChart)) {
      LB_LOG("LoadingStage::UpdateTutorial...chart %s does not load", kTutorialChart);
      ShowMessageAlert(TableText(TextId::kDownloadFailed), TableText(TextId::kSongNotStored),
                       TableText(TextId::kMessageOk));
      game->ChangeStage(StageId::kLearn);
      return;
    }
    sounds->SetBackgroundMusic(kTutorialMusic, 0, 1, 1, "");
    sounds->PlaySound(kStartMusicSound);
  }
  elapsedAfterReady += elapsedMs;
  // Primed, never heard here, however long the frame that primed it: the
  // play starts the music with its clocks.
  sounds->StopBackgroundMusic();
  if (elapsedAfterReady >= kReadyDelayMs) EnterPlay();
}

void LoadingStage::Update(int elapsedMs) {
  if (game->tutorialRunning) {
    UpdateTutorial(elapsedMs);
    return;
  }
  elapsed += elapsedMs;
  if (ready) {
    if (!songLoaded) {
      if (Song() == nullptr) return;
      songLoaded = true;
      if (!LoadSong()) {
        ready = false;
        return;
      }
    }
    elapsedAfterReady += elapsedMs;
    // Primed, not heard, however long the frame that primed it: the play
    // starts the music on its first running frame, with its clocks.
    SoundManager::GetInstance()->StopBackgroundMusic();
    if (elapsedAfterReady >= kReadyDelayMs && !requestSent && StartPlay()) return;
  }
  // The race's start waits while the logo stage swaps the server settings.
  const auto* logo = dynamic_cast<ZRLogo*>(game->FindStage(ZRLogo::kStageId));
  if (startAllowed && !(logo && logo->IsPending())) {
    startAllowed = false;
    EnterPlay();
    if (game->playMode == kPlayTrial) Trial().StartTrial();
  }
}

bool LoadingStage::StartPlay() {
  const ModeRules& rules = RulesOf(game->playMode);
  if (rules.offline) {
    requestSent = true;
    EnterPlay();
    return true;
  }
  MessageManager* mgr = MessageManager::GetInstance();
  if (!mgr->m_bLoggedIn) {
    requestSent = true;
    GiveUp("", TextId::kSongNotLoaded);
    return true;
  }
  const SongRecord* song = Song();
  if (!song) return false;
  requestSent = true;
  // A race asks the server here and starts on its answer; the other
  // server modes ask from the play stage.
  if (rules.playRequestFrom == PlayRequestFrom::kLoading)
    mgr->SendPlayRequest(play, elapsed / 1000, kRaceEntryRequest, 0, game->raceId);
  mgr->CountSongPlay(song->songId);
  if (rules.playRequestFrom == PlayRequestFrom::kPlayStage) {
    EnterPlay();
    return true;
  }
  return false;
}

// [SECTION] LoadingStage: download outcomes and progress

void LoadingStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  if (!RulesOf(game->playMode).offline) {
    std::string names[3];
    const int n = CurrentRoleView().GetNotePictureNames(names);
    const std::string stem = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
    for (int i = 0; i < n && i < 3; ++i)
      if (names[i] == stem) resList.SetState(name, ResLoadingState::kLoaded);
  }
  const SongRecord* song = Song();
  if (song && (name.ends_with(".mp3") || name.ends_with(".imd"))) {
    CheckSongFile(song->resName, name, name.ends_with(".mp3"));
    // The audio's last failed check left the stage.
    if (game->GetCurrentStageId() != kStageId) return;
  }
  CheckComplete();
}

void LoadingStage::CheckSongFile(const std::string& resName, const std::string& name, bool audio) {
  // The audio is always looked for under the song's own name; a chart
  // under the name it was stored as.
  const std::string path = SongDir(resName) + (audio ? resName + ".mp3" : name);
  const std::string digest = MD5::OfFile(path);
  const bool equal = GameConfig::GetInstance()->IsTextEqual(name, digest);
  LB_LOG("LoadingStage::OnFinish...%s digest %s %s", name.c_str(), digest.c_str(), equal ? "passes" : "differs");
  if (!equal && resList.GetRetryCount(name) < kMaxRetries) {
    resList.AddRetry(name);
    RemoveFile(path.c_str());
    const SongRecord* song = Song();
    RequestSongFile(resName, audio || !song ? name : ChartName(*song));
    return;
  }
  if (audio && !equal) {
    LB_LOG("LoadingStage::OnFinish...%s still differs after %d retries", name.c_str(), kMaxRetries);
    resList.SetState(name, ResLoadingState::kFailed);
    RemoveFile(path.c_str());
    AbandonBadAudio();
    return;
  }
  // A chart that never matches is played all the same: its digest goes
  // with the play-start request, for the server to judge.
  resList.SetState(name, ResLoadingState::kLoaded);
  if (!audio) SongChart::GetInstance()->SetSongName(digest);
}

void LoadingStage::AbandonBadAudio() {
  ShowMessageAlert(TableText(TextId::kSongAudioDamagedTitle), TableText(TextId::kSongAudioDamagedText),
                   TableText(TextId::kMessageOk));
  // Exactly what this start took comes back, and no later leave of the
  // start screen gives it again: the server took nothing.
  GiveBackSpentEnergyShown();
  game->ChangeStage(RulesOf(game->playMode).StageAfter(SongFileFailure::kDigestNeverMatched));
}

void LoadingStage::CheckComplete() {
  if (!resList.IsComplete()) return;
  ready = true;
  if (game->playMode == kPlayTrial) startAllowed = true;
}

void LoadingStage::OnError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId && !EndCoverRequest()) return;
  LB_LOG("LoadingStage::OnError...%s could not be fetched (cause %d)", name.c_str(),
         static_cast<int>(DownloadManager::GetInstance()->TellingFailure()));
  GiveUpWith(TableText(TextId::kLoadingFailed), DownloadFailureText(TextId::kSongNotLoaded));
}

void LoadingStage::OnFileError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) {
    // The play goes on without the cover: the loading screen does without.
    if (EndCoverRequest()) StartRankPlay();
    return;
  }
  if (name.ends_with(".imd") || name.ends_with(".mp3")) {
    LB_LOG("LoadingStage::OnFileError...%s did not come (cause %d, status %ld)", name.c_str(),
           static_cast<int>(DownloadManager::GetInstance()->TellingFailure()),
           DownloadManager::GetInstance()->TellingStatus());
    GiveUpWith(TableText(TextId::kDownloadFailed), DownloadFailureText(TextId::kSongNotStored));
    return;
  }
  resList.SetState(name, ResLoadingState::kFailed);
  CheckComplete();
}

int LoadingStage::ProgressValue(int count, int index, int percent) {
  int value = 0;
  if (count == 1) {
    value = percent / 100 + 99;
  } else if (count > 1) {
    const int step = 20 / (count - 1);
    value = index == 0 ? percent * 80 / 100 : (index - 1) * step + step * percent / 100 + 80;
  }
  if (value > 99) return 100;
  return value < 1 ? 0 : value;
}

void LoadingStage::OnProgress(const std::string& name, int percent) {
  LoadingUIImpl* screen = GetWindow();
  if (!screen || game->GetCurrentStageId() != kStageId) return;
  const int value = ProgressValue(static_cast<int>(resList.Size()), resList.IndexOf(name), percent);
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", value);
  screen->SetProgressText(text);
}

// [SECTION] LoadingStage: the play-start answer

void LoadingStage::HanderMessage(const MessageRecord* record) {
  // The play stage takes the answers of its own requests: only a visit of
  // this stage acts on one.
  if (record == nullptr || record->head.msgId != MsgId::kPlayResponse) return;
  if (game->GetCurrentStageId() != kStageId) return;
  const PlayResponse* a = record->Body<PlayResponse>();
  if (a == nullptr) return;
  if (a->result == 0) {
    if (LoadingUIImpl* screen = GetWindow()) screen->DisableBack();
    MessageManager::GetInstance()->SetPlayKey(a->playerValue);
    startAllowed = true;
    return;
  }
  GameStage::AnswerRefusedStart(game, a->result);
}

// [SECTION] LoadingStage: the rank stage's cover

bool LoadingStage::EndCoverRequest() {
  if (!coverRequested) return false;
  coverRequested = false;
  HideLoading();
  return true;
}

void LoadingStage::StartRankPlay() {
  PlayIntent rankPlay = SelectedPlay(*game, rankSongId);
  rankPlay.mode = kPlayNormal;
  GamePlay::StartPlay(*game, rankPlay);
}

bool LoadingStage::LoadCoverForRank(int32_t songId) {
  const SongRecord* song = UsableSong(songId);
  if (!song) return false;
  rankSongId = songId;
  const std::string cover = song->resName + ".png";
  if (lb::IsRegularFile(SongDir(song->resName) + cover)) {
    coverRequested = false;
    StartRankPlay();
    HideLoading();
    return true;
  }
  if (coverRequested) return false;
  coverRequested = true;
  DownloadManager* downloads = DownloadManager::GetInstance();
  downloads->CancelAll();
  downloads->AddRequest(SongFiles::PictureUrl(song->resName, SongFiles::kCover), cover, SongFolder(song->resName), this,
                        kCoverQueue, kAttempts, 0, 0);
  ShowLoading();
  return false;
}

}  // namespace GamePlay
