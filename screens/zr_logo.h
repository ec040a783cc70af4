// The start-up logo, the first stage entered. It fetches the server
// settings file "GameCfg.xml", reads it and starts the table update; the
// frame loop polls it in every stage so the file is fetched again now and
// then. (The movie, the update prompt and the way on to the login stage
// are the start-up screen's.)
#pragma once

#include <cstdint>
#include <string>

#include "app/stage.h"

namespace GamePlay {

class ZRLogo : public IStage {
 public:
  static constexpr int kStageId = StageId::kStartUpLogo;
  static constexpr const char* kConfigFile = "GameCfg.xml";
  // A fetch that gave no event for this long counts as over.
  static constexpr uint32_t kPendingLimitMs = 20000;

  explicit ZRLogo(Game* game);
  ~ZRLogo() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Per frame whatever the current stage: fetches the file again every
  // CongfigRefreshDuration minutes outside the play stages.
  void PollGameConfig(int elapsedMs);
  // Queues "GameCfg.xml" from HttpURL + HttpVersionPath at priority 2.
  void StartConfigDownload();
  // After any outcome of that fetch: reads the file in the caches folder
  // (a copy from an earlier run will do) and starts the table update.
  void LoadGameConfig();
  static bool CachesResFileExists(const std::string& name);

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnEvent(int eventId) override;

  bool IsPending() const { return pending_; }

 private:
  bool pending_ = false;
  bool pollStarted_ = false;
  uint32_t lastStart_ = 0;
  bool notifyOpened_ = false;
};

}  // namespace GamePlay
