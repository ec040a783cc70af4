// What the game object asks of the layers above it: configuration, the
// connection, the SDK glue, the play stages and the alerts. Bootstrap
// implements it once those layers exist; every operation has a harmless
// default so the game object runs with any subset wired.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class Game;

// Configuration values the game object reads; the defaults are the ones
// used when the configuration gives none.
struct GameSettings {
  // Shortest platform-1 access token accepted at login; -1: no minimum.
  int32_t minNatterTokenLength = 10;
  // Longest time the loading indicator may stay up, in ms.
  uint32_t normalTimeOutMs = 20000;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual GameSettings Settings() { return GameSettings{}; }

  // Start-up, in the order the game object calls them.
  virtual void CreateConnection() {}     // connection manager
  virtual void LoadConfig() {}           // game configuration, all files
  virtual void CreateManagers() {}       // managers before the random seed
  virtual void CreateLateManagers() {}   // managers after it
  virtual void LoadUserConfig() {}
  // Builds the stage registry into `game` and enters the first stage.
  virtual void CreateStages(Game& game) { (void)game; }

  // Login and connection.
  virtual void SetMapRefreshPending() {}
  virtual void ClearSongList() {}
  virtual void OpenConnectFerry(int platform) { (void)platform; }
  // Queues the login request; stamps the game's loginRequestTime.
  virtual void SendLoginRequest() {}
  virtual void SendLogout() {}
  virtual void SendRefreshToken() {}
  virtual void ReportConnectionLost() {}
  virtual void ClearSongSelectionEntry() {}

  // Game SDK glue and push tags.
  virtual int GetLoginPlatform() { return 0; }
  virtual void RefreshNatterToken() {}
  virtual void SetPushTag(const std::string& tag) { (void)tag; }
  virtual void DeletePushTag(const std::string& tag) { (void)tag; }

  // Configuration writes and reads beyond Settings().
  virtual void StorePlaySpeed(int speed) { (void)speed; }
  virtual int GetVersionNumber() { return 0; }

  // Play stages (2 key-mode, 33 PaPa).
  virtual int GetSpeedBonus() { return 0; }
  virtual void PausePlay(int stageId, int reason) { (void)stageId; (void)reason; }
  virtual void ResumePlay(int stageId) { (void)stageId; }
  virtual void RelayoutGameBoard() {}
  virtual void ResetReportedCount() {}

  // Shell: loading indicator, alerts (text ids of the text table; a title
  // of -1 is empty), reachability.
  virtual void ShowLoading() {}
  virtual void HideLoading() {}
  virtual void ShowSystemAlert(int titleText, int messageText, int buttonText) {
    (void)titleText; (void)messageText; (void)buttonText;
  }
  virtual bool IsSongDownloadProgressShown() { return false; }
  virtual int GetReachabilityStatus() { return 0; }
};

}  // namespace GamePlay
