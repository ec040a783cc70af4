// What the game object asks of the layers above it: configuration, the
// connection, the SDK glue, the play stages and the alerts. Bootstrap
// implements it. Every operation has a harmless default so the game object
// runs with any subset wired (tests use doubles); a default that is reached
// logs once that it is not wired (platform/gaps.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gaps.h"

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

// A box of the game's own message box (not a system alert). Texts are ids
// of the text table; -1 leaves a title or button out. The answer is 0 when
// the box was closed, 1 or 2 for the first or second button; a box taken
// away by HideGameBox answers nothing.
struct GameBoxRequest {
  int titleText = -1;
  int messageText = -1;
  std::string message;  // shown instead of messageText when that is -1
  int firstButtonText = -1;
  int secondButtonText = -1;
  // False: only the buttons answer (no close cross, the mask does not
  // close the box).
  bool closable = true;
  std::function<void(int answer)> onAnswer;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual GameSettings Settings() {
    lb::LogUnwired("GameServices::Settings");
    return GameSettings{};
  }

  // Start-up, in the order the game object calls them: the connection
  // manager, the game configuration (all files), the managers made before
  // the random seed and those made after it, the user configuration.
  virtual void CreateConnection() { lb::LogUnwired("GameServices::CreateConnection"); }
  virtual void LoadConfig() { lb::LogUnwired("GameServices::LoadConfig"); }
  virtual void CreateManagers() { lb::LogUnwired("GameServices::CreateManagers"); }
  virtual void CreateLateManagers() { lb::LogUnwired("GameServices::CreateLateManagers"); }
  virtual void LoadUserConfig() { lb::LogUnwired("GameServices::LoadUserConfig"); }
  // Builds the stage registry into `game` and enters the first stage.
  virtual void CreateStages(Game& /*game*/) { lb::LogUnwired("GameServices::CreateStages"); }

  // Login and connection.
  virtual void SetMapRefreshPending() { lb::LogUnwired("GameServices::SetMapRefreshPending"); }
  virtual void ClearSongList() { lb::LogUnwired("GameServices::ClearSongList"); }
  virtual void OpenConnectFerry(int /*platform*/) { lb::LogUnwired("GameServices::OpenConnectFerry"); }
  // Queues the login request; stamps the game's loginRequestTime.
  virtual void SendLoginRequest() { lb::LogUnwired("GameServices::SendLoginRequest"); }
  virtual void SendLogout() { lb::LogUnwired("GameServices::SendLogout"); }
  virtual void SendRefreshToken() { lb::LogUnwired("GameServices::SendRefreshToken"); }
  virtual void ReportConnectionLost() { lb::LogUnwired("GameServices::ReportConnectionLost"); }
  virtual void ClearSongSelectionEntry() { lb::LogUnwired("GameServices::ClearSongSelectionEntry"); }
  // Logs the player out and returns to the login stage.
  virtual void LogoutAll() { lb::LogUnwired("GameServices::LogoutAll"); }

  // Game SDK glue and push tags.
  virtual int GetLoginPlatform() {
    lb::LogUnwired("GameServices::GetLoginPlatform");
    return 0;
  }
  virtual void RefreshNatterToken() { lb::LogUnwired("GameServices::RefreshNatterToken"); }
  virtual void SetPushTag(const std::string& /*tag*/) { lb::LogUnwired("GameServices::SetPushTag"); }
  virtual void DeletePushTag(const std::string& /*tag*/) { lb::LogUnwired("GameServices::DeletePushTag"); }

  // Configuration writes and reads beyond Settings().
  // A text of the text table by number; empty when unknown.
  virtual std::string GetTableText(int /*id*/) {
    lb::LogUnwired("GameServices::GetTableText");
    return {};
  }
  virtual void StorePlaySpeed(int /*speed*/) { lb::LogUnwired("GameServices::StorePlaySpeed"); }
  virtual int GetVersionNumber() {
    lb::LogUnwired("GameServices::GetVersionNumber");
    return 0;
  }

  // Play stages (2 key-mode, 33 PaPa).
  virtual int GetSpeedBonus() {
    lb::LogUnwired("GameServices::GetSpeedBonus");
    return 0;
  }
  virtual void PausePlay(int /*stageId*/, int /*reason*/) { lb::LogUnwired("GameServices::PausePlay"); }
  virtual void ResumePlay(int /*stageId*/) { lb::LogUnwired("GameServices::ResumePlay"); }
  virtual void RelayoutGameBoard() { lb::LogUnwired("GameServices::RelayoutGameBoard"); }
  virtual void ResetReportedCount() { lb::LogUnwired("GameServices::ResetReportedCount"); }

  // Shell: loading indicator, alerts (text ids of the text table; a title
  // of -1 is empty), reachability.
  virtual void ShowLoading() { lb::LogUnwired("GameServices::ShowLoading"); }
  virtual void HideLoading() { lb::LogUnwired("GameServices::HideLoading"); }
  virtual void ShowSystemAlert(int /*titleText*/, int /*messageText*/, int /*buttonText*/) {
    lb::LogUnwired("GameServices::ShowSystemAlert");
  }
  // The tutorial picture book over the game; closing it records that the
  // tutorial was seen.
  virtual void ShowNovice() { lb::LogUnwired("GameServices::ShowNovice"); }
  virtual bool IsSongDownloadProgressShown() {
    lb::LogUnwired("GameServices::IsSongDownloadProgressShown");
    return false;
  }
  virtual int GetReachabilityStatus() {
    lb::LogUnwired("GameServices::GetReachabilityStatus");
    return 0;
  }
  // The SDK's web view: an http or https address.
  virtual void OpenSdkUrl(const std::string& /*url*/) { lb::LogUnwired("GameServices::OpenSdkUrl"); }

  // What the login answer and the song data tell the screens and the
  // guild data: the server's two version numbers on the login screen, a
  // cleared "new" marker (0 to 2), the song list's arrival on song
  // selection, the guild value of the login answer.
  virtual void SetLoginVersionText(int /*first*/, int /*second*/) {
    lb::LogUnwired("GameServices::SetLoginVersionText");
  }
  virtual void ClearNewFlag(int /*marker*/) { lb::LogUnwired("GameServices::ClearNewFlag"); }
  virtual void OnSongListChanged() { lb::LogUnwired("GameServices::OnSongListChanged"); }
  virtual void SetGuildValue(int /*value*/) { lb::LogUnwired("GameServices::SetGuildValue"); }
  virtual void ShowGameBox(const GameBoxRequest& /*request*/) { lb::LogUnwired("GameServices::ShowGameBox"); }
  virtual void HideGameBox() { lb::LogUnwired("GameServices::HideGameBox"); }
  // The box ShowGameBox put up last is still on screen (neither answered,
  // hidden nor replaced by another box).
  virtual bool IsGameBoxShown() {
    lb::LogUnwired("GameServices::IsGameBoxShown");
    return false;
  }
};

}  // namespace GamePlay
