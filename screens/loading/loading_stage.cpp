#include "screens/loading/loading_stage.h"

#include <string>

#include "app/game.h"
#include "app/message_dispatcher.h"
#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/kit/screen_kit.h"
#include "screens/loading/loading_ui.h"

namespace GamePlay {

namespace {

constexpr int kPlayAnswer = 108, kSubMessage = 300;
constexpr int kNotReadyText = 1052, kOkText = 1062, kStoreTitle = 1055, kStoreText = 1056;
constexpr int kStartMusicSound = 16;
constexpr const char* kTutorialChart = "song/xinshoujiaoxue_4k_ez.imd";
constexpr const char* kTutorialMusic = "song/xinshoujiaoxue.mp3";

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

LoadingStage::LoadingStage(Game* game) : IStage(game) {
  WantMessage(kPlayAnswer);
  WantMessage(kSubMessage);
}

LoadingStage::~LoadingStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

LoadingUIImpl* LoadingStage::GetWindow() const { return static_cast<LoadingUIImpl*>(window); }

int LoadingStage::EntryStage(int mode) {
  switch (mode) {
    case kPlayFriendsFloor: return StageId::kFriendsFloorStart;
    case kPlayRace: return StageId::kMusicRace;
    case kPlayFloor: return StageId::kFloorStart;
    case kPlayGuildSong: return StageId::kGuildSongStart;
    default: return StageId::kSelectSong;
  }
}

void LoadingStage::Enter() {
  elapsed = elapsedAfterReady = 0;
  ready = startAllowed = requestSent = false;
  ScreenKit::EnterScreen(window, &LoadingUI::Create);
  if (LoadingUIImpl* screen = GetWindow()) {
    screen->SetProgressText("");
    screen->Refresh();
    if (game->playMode != kPlayTutorial) screen->ShowSongCover();
    if (game->tutorialRunning) screen->SetVisible(false);
  }
  // A visit without a song, or a tutorial mode without the tutorial,
  // would never leave the loading screen.
  const bool tutorialMode = game->playMode == kPlayTutorial;
  if (game->tutorialRunning) return;
  if (SongCatalog::GetInstance()->GetCurrentSong() == nullptr || tutorialMode) {
    LB_LOG("LoadingStage::Enter...no song to load in play mode %d", game->playMode);
    ShowMessageAlert("", TableText(kNotReadyText), TableText(kOkText));
    game->ChangeStage(EntryStage(game->playMode));
    return;
  }
  // Every file of the song is in place; a trial song starts as soon as
  // its chart is loaded.
  ready = true;
  startAllowed = game->playMode == kPlayTrial;
  if (LoadingUIImpl* screen = GetWindow()) screen->SetProgressText("100 %");
}

void LoadingStage::Leave() {
  requestSent = false;
  ready = false;
  if (LoadingUIImpl* screen = GetWindow()) screen->OnLeave();
  ScreenKit::LeaveScreen(window);
}

void LoadingStage::GiveUp(int titleText, int messageText) {
  ShowMessageAlert(TableText(titleText), TableText(messageText), TableText(kOkText));
  game->ChangeStage(EntryStage(game->playMode));
}

bool LoadingStage::LoadSong() {
  const SongRecord* song = SongCatalog::GetInstance()->GetCurrentSong();
  if (!song) return false;
  if (!lb::IsSafeComponent(song->resName)) {
    LB_LOG("LoadingStage::LoadSong...song %d has no usable resource name", song->songId);
    GiveUp(kStoreTitle, kStoreText);
    return false;
  }
  SongChart* chart = SongChart::GetInstance();
  const VersusMatchView& match = CurrentMatchView();
  chart->mirror = !(match.IsRoomFlagSet() && match.GetRoomId() != 0) && PlayStyle::GetInstance()->GetChartMirror();
  std::string name = song->resName;
  chart->AppendFileSuffix(name);
  const std::string path = "song/" + song->resName + "/" + name;
  // A chart that does not load would start an empty play.
  if (!chart->Load(path)) {
    LB_LOG("LoadingStage::LoadSong...chart %s does not load", path.c_str());
    GiveUp(kStoreTitle, kStoreText);
    return false;
  }
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic(song->resName.c_str(), 0, 0, 1, ("song/" + song->resName).c_str());
  sounds->PlaySound(kStartMusicSound);
  return true;
}

// The tutorial's chart and music ship with the game: nothing to fetch or
// check, and no server to ask.
void LoadingStage::UpdateTutorial(int elapsedMs) {
  SoundManager* sounds = SoundManager::GetInstance();
  if (elapsedAfterReady == 0) {
    SongChart* chart = SongChart::GetInstance();
    chart->mirror = false;
    chart->keyMode = 0;
    if (!chart->Load(kTutorialChart)) {
      LB_LOG("LoadingStage::UpdateTutorial...chart %s does not load", kTutorialChart);
      ShowMessageAlert(TableText(kStoreTitle), TableText(kStoreText), TableText(kOkText));
      game->ChangeStage(StageId::kLearn);
      return;
    }
    sounds->SetBackgroundMusic(kTutorialMusic, 0, 1, 1, "");
    sounds->PlaySound(kStartMusicSound);
  }
  elapsedAfterReady += elapsedMs;
  if (elapsedAfterReady < kReadyDelayMs)
    sounds->StopBackgroundMusic();
  else
    game->ChangeStage(StageId::kGame);
}

void LoadingStage::Update(int elapsedMs) {
  if (game->tutorialRunning) {
    UpdateTutorial(elapsedMs);
    return;
  }
  elapsed += elapsedMs;
  if (ready) {
    if (elapsedAfterReady == 0 && !LoadSong()) {
      ready = false;
      return;
    }
    elapsedAfterReady += elapsedMs;
    // Primed, not heard: the play starts the music on its first running
    // frame.
    if (elapsedAfterReady < kReadyDelayMs) SoundManager::GetInstance()->StopBackgroundMusic();
    else if (!requestSent && StartPlay()) return;
  }
  if (startAllowed) {
    startAllowed = false;
    game->ChangeStage(StageId::kGame);
  }
}

bool LoadingStage::StartPlay() {
  const int mode = game->playMode;
  if (mode == kPlayNovice) {
    requestSent = true;
    game->ChangeStage(StageId::kGame);
    return true;
  }
  MessageManager* mgr = MessageManager::GetInstance();
  if (!mgr->m_bLoggedIn) {
    requestSent = true;
    ShowMessageAlert("", TableText(kNotReadyText), TableText(kOkText));
    game->ChangeStage(EntryStage(mode));
    return true;
  }
  const SongRecord* song = SongCatalog::GetInstance()->GetCurrentSong();
  if (!song) return false;
  requestSent = true;
  // A race asks the server here and starts on its answer; the other
  // server modes ask from the play stage.
  if (mode == kPlayRace) mgr->SendPlayRequest(song->songId, elapsed / 1000, 2, 0, 0, game->raceId);
  mgr->CountSongPlay(song->songId);
  if (mode == kPlayNormal || mode == kPlayFloor || mode == kPlaySurvival || mode == kPlayFriendsFloor ||
      mode == kPlayGuildSong) {
    game->ChangeStage(StageId::kGame);
    return true;
  }
  return false;
}

void LoadingStage::HanderMessage(const MessageRecord* record) {
  // The play stage takes the answers of its own requests: only a visit of
  // this stage acts on one.
  if (record == nullptr || record->head.msgId != static_cast<uint32_t>(kPlayAnswer)) return;
  if (game->GetCurrentStageId() != kStageId) return;
  const PlayResponse* a = record->Body<PlayResponse>();
  if (a == nullptr) return;
  if (a->result == 0) {
    if (LoadingUIImpl* screen = GetWindow()) screen->DisableBack();
    MessageManager::GetInstance()->playKey = a->playerValue;
    startAllowed = true;
    return;
  }
  GameStage::AnswerRefusedStart(game, a->result);
}

}  // namespace GamePlay
