/*
 * Acts on the single global gGame in step with the platform's lifecycle calls. Launch builds the
 * game, applies the stored setup and starts the engine and resources. Losing focus closes the
 * connection outside the shop, cancels downloads and pauses a running play. Regaining focus logs
 * in again where a session existed, restarts menu music outside the play and result stages and
 * lets the current stage catch up. Terminate flushes queued messages before deleting the game. The
 * active and inactive handlers read the stage id once and base each later choice on it.
 */
#include "shell/ul_delegate.h"

#include <cstdio>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "gameplay/play/play_result.h"
#include "net/message_manager.h"
#include "pvp/pvp_state_stage.h"
#include "ranks/rank_stage.h"
#include "screenbase/song_download.h"
#include "screens/login/login_stage.h"
#include "screens/music_info/music_info_stage.h"
#include "screens/song_select/select_mode_stage.h"
#include "screens/song_select/select_song_stage.h"
#include "shop/energy_monitor.h"
#include "shop/wheel_fortune_manager.h"

namespace {

// The function-local static is built on first use, so a setup can be stored before any other
// object here exists. It has to be stored before launch, which reads it just once.
std::function<void(GamePlay::Game&)>& GameSetup() {
  static std::function<void(GamePlay::Game&)> setup;
  return setup;
}

// The lines of this object go to standard output as they are.
void Print(const char* line) {
  std::printf("%s\n", line);
  // Without the flush, a line sent to a pipe or file could sit in the buffer and be lost if the
  // process is killed.
  std::fflush(stdout);
}

constexpr int kSurvivalPlayMode = 7;

bool IsPlayStage(int id) { return id == GamePlay::StageId::kGame || id == GamePlay::StageId::kPaPaGame; }

template <class S>
S* StageAs(int id) {
  // Gives null when there is no game, no such stage, or a stage of another class, so callers test
  // the result before using it.
  return gGame ? dynamic_cast<S*>(gGame->FindStage(id)) : nullptr;
}

}  // namespace

void ULDelegate::SetGameSetup(std::function<void(GamePlay::Game&)> setup) { GameSetup() = std::move(setup); }

bool ULDelegate::applicationDidFinishLaunching() {
  Print("ULDelegate::applicationDidFinishLaunching");
  // A repeated launch call keeps the running game and still reports success.
  if (gGame == nullptr) {
    auto* game = new GamePlay::Game();  // becomes gGame
    // An empty std::function throws when called, hence the test. The setup has to come before
    // InitEngine.
    if (GameSetup()) GameSetup()(*game);
    game->InitEngine();
    game->InitResources();
  }
  return true;
}

void ULDelegate::applicationWillResignActive() {
  using namespace GamePlay;
  if (gGame == nullptr) return;
  Print("ULDelegate::applicationWillResignActive");
  EventManager::GetInstance()->PostEvent(GameEvent::kAppInactive);
  WheelFortuneManager::GetInstance()->ScheduleReadyNotice();
  const int stage = gGame->GetCurrentStageId();
  if (stage == StageId::kShopping) {
    // Purchases in flight need the connection: the shop keeps it.
    DownloadManager::GetInstance()->CancelAll();
    // Both branches cancel downloads and close the song progress. They differ in the connection,
    // which the shop keeps, and in the play pause.
    SongDownloadProp::GetInstance()->CloseProgress();
  } else {
    MessageManager::GetInstance()->CloseConnect(0);
    DownloadManager::GetInstance()->CancelAll();
    if (IsPlayStage(stage)) {
      // In play mode 7 a play with hp below 1 is not paused: mode 7 with hp 0 is skipped, while
      // another mode with hp 0 still pauses.
      if (gGame->playMode != kSurvivalPlayMode || PlayResult::GetInstance()->hp >= 1) gGame->PauseGameplay(1);
    }
    SongDownloadProp::GetInstance()->CloseProgress();
  }
  // The play stages' pause has stopped their music already.
  if (!IsPlayStage(stage)) SoundManager::GetInstance()->StopAll();
}

void ULDelegate::applicationDidBecomeActive() {
  using namespace GamePlay;
  if (gGame == nullptr) return;
  Print("ULDelegate::applicationDidBecomeActive");
  EventManager::GetInstance()->PostEvent(GameEvent::kAppActive);
  EnergyMonitor::GetInstance()->SetEnergySpent(false);
  ClearLocalNotifications();
  const int stage = gGame->GetCurrentStageId();
  if (stage != StageId::kShopping) HideLoading();
  // Asked only of a player logged in: at the launch the question would
  // start the game SDK before the first frame.
  auto knownPlatform = [] {
    const int platform = GetLoginPlatform();
    return platform == kPlatformPalaver || platform == kPlatformLumo || platform == kPlatformGuest;
  };
  // The login stage has its own hook below, and the shop's connection was not closed on the way
  // out. The platform is checked last, so it is read only once a token is known to exist.
  if (stage != StageId::kLogin && stage != StageId::kShopping && gGame->accessToken[0] != '\0' && knownPlatform()) {
    const int platform = GetLoginPlatform();
    gGame->Services().OpenConnectFerry(platform);
    gGame->Services().SendLoginRequest();
    gGame->loggingIn = true;
    gGame->ClearGameStageFlag();
  }
  // Only a tutorial resumes by itself; this handler leaves any other paused play as it is.
  if (gGame->tutorialRunning) gGame->ResumeGameplay();
  // Play and result stages get neither menu music nor a foreground hook.
  const bool quietStage = stage == StageId::kGame || stage == StageId::kGameOver || stage == StageId::kFloorGameOver ||
                          stage == StageId::kPaPaGame || stage == StageId::kPaPaGameOver;
  if (!quietStage) {
    SoundManager::GetInstance()->PlaySound(SoundManager::kMenuMusic);
    switch (stage) {
      case StageId::kLogin:
        if (auto* s = StageAs<LoginStage>(stage)) s->OnAppActive();
        break;
      case StageId::kLoading:
        gGame->ChangeStage(StageId::kLoading);
        break;
      case StageId::kSelectMode:
        if (auto* s = StageAs<SelectModeStage>(stage)) s->OnAppActive();
        break;
      case StageId::kSelectSong:
        if (auto* s = StageAs<SelectSongStage>(stage)) s->OnAppActive();
        break;
      case StageId::kRank:
        if (auto* s = StageAs<RankStage>(stage)) s->RetryRequest();
        break;
      case StageId::kMusicInfo:
        if (auto* s = StageAs<MusicInfoStage>(stage)) s->OnAppActive();
        break;
      case StageId::kPvpState:
        if (auto* s = StageAs<PvpStateStage>(stage)) s->OnAppBecomeActive();
        break;
      default:
        break;
    }
  }
  gGame->loginNotified = false;
  // Runs on every stage, the quiet ones included.
  SoundManager::GetInstance()->LoadSounds();
  SoundManager::GetInstance()->Reopen();
}

void ULDelegate::applicationWillTerminate() {
  Print("ULDelegate::applicationWillTerminate");
  // A play that just ended still has its last report and its result in the
  // send queue: they go out before the line closes.
  if (gGame) GamePlay::MessageManager::GetInstance()->FlushAndClose(kTerminateFlushMs);
  // Deleting null does nothing, so a terminate without a game is harmless, and later lifecycle
  // calls stop at their null tests.
  delete gGame;  // the destructor clears gGame
  gGame = nullptr;
}

void ULDelegate::applicationDidEnterBackground() { Print("ULDelegate::applicationDidEnterBackground"); }

void ULDelegate::applicationWillEnterForeground() { Print("ULDelegate::applicationWillEnterForeground"); }
