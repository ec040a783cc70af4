// The key-mode play stage's flow with the server and around the song: the
// play-start request and its answer, the music and the clock log, the
// progress and final reports, pause and resume with their count-down, the
// HP check with revive and game over, the end of the chart by play mode,
// the events of the play screen and the skills, the time-out and
// reconnect hooks, and tutorial play.
//
// One of the three parts of GameStage, reached only through it; its
// members are the stage's to use.
#pragma once

#include <cstdint>
#include <vector>

#include "app/sound/music_clock.h"
#include "core/play_mode.h"
#include "gameplay/autoplay.h"
#include "gameplay/play_records.h"

struct MessageRecord;

namespace GamePlay {

class Game;
class GameStage;

class PlayFlow {
 public:
  explicit PlayFlow(GameStage& stage) : s_(stage) {}
  PlayFlow(const PlayFlow&) = delete;
  PlayFlow& operator=(const PlayFlow&) = delete;

  // [SECTION] pause, resume, music
  void Pause(bool forced, bool showPopup);
  void Resume();
  void StartMusic();
  void LogClock();
  // How far the play's clocks move this frame (app/sound/music_clock.h).
  int32_t ClockStep(int32_t deltaMs);
  // The game's clock when this frame's time was measured.
  uint32_t FrameMoment() const;

  // [SECTION] messages and events
  void HanderMessage(const MessageRecord* record);
  void OnPlayAnswer(const MessageRecord& record);
  void OnSubMessage(const MessageRecord& record);
  void OnEvent(int id);

  // [SECTION] play start
  void SendPlayStartAs(PlayMode requestMode, int value2, int value);
  void SendPlayStart();
  void SendPlayStartFloor();
  void SendPlayStartSurvive();
  void SendPlayStartMode9();
  // A refused play start (108), from the loading stage or this one: the
  // refusal's box or alert, then the short floor or the mode's song choice.
  static void AnswerRefusedStart(Game* game, int result);

  // [SECTION] the end of the frame: rivals, reports, HP, the end of the chart
  void SendFinalReport();
  void UpdateRivals(int deltaMs);
  void CheckProgressReport();
  // False when the stage changed (the frame must end).
  bool CheckHp();
  void RevivePath();
  void OfferRevive();
  void GameOver();
  // Without misses the full-combo panel must be shown and done.
  bool FullComboDone();
  bool CheckEndOfChart();

  // [SECTION] time-outs and reconnecting
  void OnResponseTimeout(int id, int code);
  void StartReconnect();
  void OnReconnectResult(int result);

  // [SECTION] tutorial play
  // The tip (1-4, 0 for none) shown at `clock` ms of the tutorial's play,
  // and the alpha of its heading.
  static int LearnTipAt(int32_t clock, float& alpha);
  // The tips, the demonstration and the end of the tutorial.
  void UpdateTutorial(int deltaMs);
  void UpdateHand();

  GameStage& s_;
  std::vector<SurvivalRival> rivals_;
  bool fullComboShown_ = false;  // asked for once this song
  bool chartEndDone_ = false;    // the end of the chart was acted on
  bool startLost_ = false;       // the play start went out, its answer did not come
  TouchFeeder demonstration_;
  int32_t lastMusicLog_ = 0;
  int32_t clockLogEveryMs_ = -1;
  MusicClock music_;
};

}  // namespace GamePlay
