// The one game object: stage list, current and previous stage, login
// identity, frame clock, play mode and the flags the login, tutorial, race
// and alert code share. Code reads and writes its fields directly.
//
// The game object sits in the framework layer; what it needs of the engine
// and of the layers above reaches it through FrameSteps and GameServices,
// which bootstrap wires. The network thread runs a tick that bootstrap sets.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/play_mode.h"
#include "core/session.h"

namespace GamePlay {

class IStage;
class FrameSteps;
class GameServices;

class Game : public Session {
 public:
  static constexpr uint32_t kNetworkIntervalMs = 50;

  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // gGame.
  static Game* GetInstance();

  // Wiring (bootstrap, tests). Null restores the do-nothing defaults. The
  // objects must outlive the game object.
  void SetFrameSteps(FrameSteps* steps);
  void SetServices(GameServices* services);
  // The network thread calls `tick` every interval; a tick that answers
  // false ends the thread (the watchdog then starts a new one).
  void SetNetworkTick(std::function<bool()> tick, uint32_t intervalMs = kNetworkIntervalMs);
  FrameSteps& Steps() { return *steps_; }
  GameServices& Services() override { return *services_; }

  void InitEngine();
  void InitResources();
  void Update();
  void Render();
  // The current state drawn now, outside the frame rate Render keeps: a
  // picture of it is wanted (the frame loop may have left its pixels out).
  void DrawFrame();

  // Sends event 25 (new id), leaves the current stage, releases its
  // textures, enters the new one and posts event 24.
  void ChangeStage(int id);
  IStage* FindStage(int id) const;
  IStage* GetStage(int id) const override { return FindStage(id); }
  IStage* CurrentStage() const override { return currentStage; }
  // -1 when no stage is current.
  int GetCurrentStageId() const override;
  // 0 when there is no previous stage.
  int GetPreviousStageId() const;
  // Takes ownership.
  void AddStage(IStage* stage) { stages.push_back(stage); }
  void DeleteStages();

  // Called with what the platform login reported. Only acts while the
  // login stage is current; lengths beyond the fields (or negative) fail
  // the login and leave the identity cleared.
  void SetLoginIdentity(int openIdLen, const char* openIdBytes, int accessTokenLen,
                        const char* accessTokenBytes, int platform, int payTokenLen,
                        const char* payTokenBytes);
  void UpdateOpenIdHash();
  // Hash of a zero-terminated open id held in a 64-byte field.
  static uint32_t HashOpenId(const char (&id)[kOpenIdSize]);
  void Logout() override;
  void UpdateNatterToken(const std::string& token);
  void UpdatePushTags(int platform);
  void SetPlaySpeed(int speed);
  // Milliseconds a key-mode note takes to the judging line at the current
  // speed; 0 for a speed the table does not know.
  int GetNoteTravelTime();
  // The same without the speed bonus.
  int GetPlainNoteTravelTime();
  void SetElapsedSeconds(int seconds) override;
  void PlaySound(int soundId);
  void RestartTitleMusic() override;
  void CheckHandedOverAccount() override;
  void ClearHandedOverAccount() override;
  void PauseGameplay(int reason);
  void ResumeGameplay();
  void RelayoutGameBoard();
  void ClearGameStageFlag();

  // Ends the frame loop after this frame with `status` as the process's
  // exit status (the fatal start-up alert); the executable shuts down
  // cleanly.
  void RequestExit(int status) {
    exitRequested = true;
    exitStatus = status;
  }
  bool exitRequested = false;
  int exitStatus = 0;

  // Network thread state, for the frame loop and tests.
  bool IsNetworkThreadStarted() const { return netStarted_; }
  bool IsNetworkThreadAlive() const { return netAlive_.load(); }
  // Ends the network thread and waits for it (shut-down; also the
  // destructor's first step).
  void StopNetworkThread();

  // Fields.
  // The current race, beside the session's raceId. The race answers (315,
  // 317, 319) write it.
  int32_t raceDivisionKey = 0;  // the race row's key in table 5: raceDivision + 10 x raceId
  // The largest race id whose key an int32 holds, whatever the phase.
  static constexpr int32_t kLargestRaceId = (INT32_MAX - 255) / 10;
  int32_t raceDivision = 0;     // the race phase (0-255)
  std::vector<int32_t> raceDivisionIds;  // table-5 keys of the current race's rows, in table order
  int32_t raceDivisionStep = 0;
  int32_t raceAccountFlag = 0;  // the sign-up state: 0 not signed up, else the option taken
  bool loginNotified = false;
  uint32_t now = 0;
  uint32_t previousFrameTime = 0;
  // The moment the frame in progress was measured at (its `now`), which its
  // elapsed time runs to; outside a frame, the clock as it stands.
  uint32_t FrameTime() const;
  int32_t elapsedSeconds = 0;
  uint32_t lastReachabilityCheck = 0;
  uint32_t lastTokenRefresh = 0;
  int32_t reachabilityStatus = 0;
  std::vector<IStage*> stages;
  IStage* currentStage = nullptr;
  IStage* previousStage = nullptr;
  bool tutorialRunning = false;
  bool papaTutorial = false;
  // Written by the key-mode stage while the tutorial plays its chart.
  bool tutorialNotes = false;
  PlayMode playMode = kPlayNormal;
  bool logoDone = false;
  bool noticesFetched = false;
  // While set, the two play stages ignore touches (the touch screen asks).
  bool inputBlocked = false;

 private:
  void ClearIdentity();
  void StartNetworkThread();
  void NetworkThreadBody();
  void CheckNetworkThread();

  FrameSteps* steps_;
  GameServices* services_;

  // Frame-loop state.
  bool netStarted_ = false;
  bool inFrame_ = false;  // inside Update
  bool watchdogStamped_ = false;
  uint32_t lastWatchdogCheck_ = 0;
  int32_t loginRefusedAlertCount_ = 0;
  int32_t renderParity_ = 0;
  bool logoHidden_ = false;
  uint32_t elapsedMsCarry_ = 0;

  // Network thread.
  std::thread networkThread;
  std::atomic<bool> netAlive_{false};
  std::mutex netMutex_;
  std::condition_variable netWake_;
  bool netStop_ = false;
  std::function<bool()> netTick_;
  uint32_t netIntervalMs_ = kNetworkIntervalMs;
};

}  // namespace GamePlay

// The game object; set by its constructor, cleared by its destructor.
extern GamePlay::Game* gGame;

// Reference time for GetMsSinceStartTime.
void MarkStartTime();
double GetMsSinceStartTime();
// The design space of all drawing and touch coordinates.
inline int GetDesignScreenWidth() { return 960; }
inline int GetDesignScreenHeight() { return 640; }
