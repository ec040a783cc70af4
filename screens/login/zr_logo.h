// The start-up stage (13), the first stage entered. It shows the logo,
// fetches the server settings "GameCfg.xml", reads them and starts the
// table update and the notify connection, waits more than 3,000 ms and for
// the table reader's two index steps, runs the update check and changes to
// the login stage. The object stays an event listener for the whole
// process (alerts 11, 32 and 60), and the frame loop polls it in every
// stage so the settings are fetched again now and then.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"

namespace GamePlay {

class ZRLogo : public IStage {
 public:
  static constexpr int kStageId = StageId::kStartUpLogo;
  static constexpr const char* kConfigFile = "GameCfg.xml";
  // Fetched under this name and moved over kConfigFile once it reads, so a
  // bad fetch never replaces a good copy.
  static constexpr const char* kFetchedConfigFile = "GameCfgNew.xml";
  // A fetch that gave no event for this long counts as over.
  static constexpr uint32_t kPendingLimitMs = 20000;
  static constexpr int32_t kCheckAfterMs = 3000;
  static constexpr int32_t kPrebuildLoginAfterMs = 1000;
  // Alerts answered here, wherever they were raised.
  static constexpr int32_t kFatalAlert = 11;
  static constexpr int32_t kUpdatePromptAlert = 32;
  static constexpr int32_t kOutdatedAlert = 60;
  // The process's exit status after the fatal alert.
  static constexpr int kFatalExitStatus = 1;

  explicit ZRLogo(Game* game);
  ~ZRLogo() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Per frame whatever the current stage: fetches the settings again every
  // CongfigRefreshDuration minutes outside the play stages.
  void PollGameConfig(int elapsedMs);
  // Queues the fetch from HttpURL + HttpVersionPath at priority 2.
  void StartConfigDownload();
  // After any outcome of that fetch: a fetched file that reads replaces the
  // kept one; else, at start-up, the kept copy (from an earlier run) will do.
  void LoadGameConfig();
  static bool CachesResFileExists(const std::string& name);

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnEvent(int eventId) override;

  bool IsPending() const { return pending_; }
  bool IsProceeding() const { return proceed_; }
  bool IsCheckDone() const { return checkDone_; }

 private:
  // The update prompt: forced (one button) or optional (two).
  void ShowUpdatePrompt(bool forced);
  void DecideUpdate();
  // The settings were read once: later fetches only refresh them.
  bool configLoaded_ = false;
  bool pending_ = false;
  bool skipNextUpdate_ = false;
  int32_t elapsed_ = 0;
  bool proceed_ = false;
  bool checkDone_ = false;
  bool pollStarted_ = false;
  uint32_t lastStart_ = 0;
  bool notifyOpened_ = false;
  bool loginPrebuilt_ = false;
};

}  // namespace GamePlay
