// The running game as the rooms below it see it: the login session (the
// identity, its tokens and the flags the login, race and alert code share)
// and the few things those rooms ask of the game (the stage in front, the
// title music, the handed-over account). The game object in app/ is the
// one Session; data/ and net/ reach it through gSession and never include
// app/. They change no stage and play no sound: the connection reports
// what happened (net/connection_reports.h) and the game decides.
#pragma once

#include <atomic>
#include <cstdint>

namespace GamePlay {

class IStage;
class GameServices;

class Session {
 public:
  static constexpr int kOpenIdSize = 64;
  static constexpr int kTokenSize = 256;
  static constexpr uint32_t kInitialOpenIdHash = 9998;

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The layers above, or the do-nothing services without a session.
  virtual GameServices& Services() = 0;
  static GameServices& CurrentServices();

  // Stages. -1 when no stage is current.
  virtual int GetCurrentStageId() const = 0;
  virtual IStage* GetStage(int id) const = 0;
  virtual IStage* CurrentStage() const = 0;

  virtual void Logout() = 0;
  virtual void SetElapsedSeconds(int seconds) = 0;
  void SetReloginPending(bool pending) { reloginPending.store(pending); }

  // The title music started again after the music setting changed.
  virtual void RestartTitleMusic() = 0;
  // An account another application handed over at launch: checked against
  // the logged-in one after a login, forgotten after a refused login.
  virtual void CheckHandedOverAccount() = 0;
  virtual void ClearHandedOverAccount() = 0;

  int32_t currentAlertId = 0;
  // The player's race division id (a table-6 key), sent by 314 to 320 and 338.
  int32_t raceId = 0;
  uint32_t loadingShownTime = 0;
  uint32_t loginRequestTime = 0;
  int32_t loginPlatform = 0;
  int32_t playSpeed = 1;
  bool loginRefusedNotice = false;
  // Written by the network thread.
  std::atomic<bool> reloginPending{false};
  bool loggingIn = false;
  uint32_t openIdHash = kInitialOpenIdHash;
  int32_t openIdLength = 0;
  char openId[kOpenIdSize] = {};
  int32_t accessTokenLength = 0;
  char accessToken[kTokenSize] = {};
  int32_t payTokenLength = 0;
  char payToken[kTokenSize] = {};
  int32_t versionTextNumbers[2] = {0, 0};

 protected:
  Session();
  virtual ~Session();
};

}  // namespace GamePlay

// The session; set by the game object's construction, cleared by its end.
extern GamePlay::Session* gSession;
