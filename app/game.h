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

namespace GamePlay {

class IStage;
class FrameSteps;
class GameServices;

class Game {
 public:
  static constexpr int kOpenIdSize = 64;
  static constexpr int kTokenSize = 256;
  static constexpr uint32_t kInitialOpenIdHash = 9998;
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
  GameServices& Services() { return *services_; }
  // The game object's services, or the do-nothing ones when there is no
  // game object.
  static GameServices& CurrentServices();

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
  IStage* GetStage(int id) const { return FindStage(id); }
  // -1 when no stage is current.
  int GetCurrentStageId() const;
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
  void Logout();
  void UpdateNatterToken(const std::string& token);
  void UpdatePushTags(int platform);
  void SetPlaySpeed(int speed);
  // Milliseconds a key-mode note takes to the judging line at the current
  // speed; 0 for a speed the table does not know.
  int GetNoteTravelTime();
  // The same without the speed bonus.
  int GetPlainNoteTravelTime();
  void SetReloginPending(bool pending) { reloginPending.store(pending); }
  void SetElapsedSeconds(int seconds);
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
  int32_t currentAlertId = 0;
  // The current race. The race answers (315, 317, 319) write it; every race
  // request carries the division id.
  int32_t raceId = 0;           // the player's division id (a table-6 key), sent by 314 to 320 and 338
  int32_t raceDivisionKey = 0;  // the race row's key in table 5: raceDivision + 10 x raceId
  int32_t raceDivision = 0;     // the race phase (0-255)
  std::vector<int32_t> raceDivisionIds;  // table-5 keys of the current race's rows, in table order
  int32_t raceDivisionStep = 0;
  int32_t raceAccountFlag = 0;  // the sign-up state: 0 not signed up, else the option taken
  uint32_t loadingShownTime = 0;
  uint32_t loginRequestTime = 0;
  bool loginNotified = false;
  int32_t loginPlatform = 0;
  uint32_t now = 0;
  uint32_t previousFrameTime = 0;
  int32_t elapsedSeconds = 0;
  uint32_t lastReachabilityCheck = 0;
  uint32_t lastTokenRefresh = 0;
  int32_t reachabilityStatus = 0;
  std::vector<IStage*> stages;
  IStage* currentStage = nullptr;
  IStage* previousStage = nullptr;
  int32_t playSpeed = 1;
  bool loginRefusedNotice = false;
  // Written by the network thread.
  std::atomic<bool> reloginPending{false};
  bool loggingIn = false;
  bool tutorialRunning = false;
  bool papaTutorial = false;
  // Written by the key-mode stage while the tutorial plays its chart.
  bool tutorialNotes = false;
  int32_t playMode = 0;
  uint32_t openIdHash = kInitialOpenIdHash;
  int32_t openIdLength = 0;
  char openId[kOpenIdSize] = {};
  int32_t accessTokenLength = 0;
  char accessToken[kTokenSize] = {};
  int32_t payTokenLength = 0;
  char payToken[kTokenSize] = {};
  bool logoDone = false;
  bool noticesFetched = false;
  int32_t versionTextNumbers[2] = {0, 0};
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
