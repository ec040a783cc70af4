// Stage 35, before a PaPa play: the selected song's audio (when missing,
// checked against the MD5 list), its large cover (when missing; a cover
// that cannot be had counts as done) and its chart package (on every
// visit, unpacked into the song's folder) are made ready in the caches
// folder; then the music is opened once and, 200 ms later, the PaPa game
// stage (33) begins. In the PaPa tutorial nothing is fetched: the bundle's
// tutorial song goes to stage 33 after 100 ms.
//
// The loading screen, its progress and the play-start answer are not
// handled here yet.
#pragma once

#include <cstdint>
#include <string>

#include "app/stage.h"

namespace GamePlay {

class PaPaLoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaLoading;
  static constexpr int32_t kReadyDelayMs = 200;
  static constexpr int32_t kTutorialDelayMs = 100;
  static constexpr int32_t kMaxAudioRetries = 2;

  explicit PaPaLoadingStage(Game* game);
  ~PaPaLoadingStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // The selected song's resource name for this visit; empty without a
  // usable row (then nothing is fetched and the stage waits).
  std::string resName;
  int32_t readyTime = 0;  // ms of frames since every file became ready
  bool allReady = false;
  bool playStageEntered = false;
  bool audioReady = false;
  bool packageReady = false;
  bool coverReady = false;
  int32_t audioRetries = 0;

 private:
  void RequestAudio();
  void RequestFile(const std::string& remoteName, const std::string& localName);
  void CheckAudio(const std::string& name);
  void UnpackChart(const std::string& name);
  void CheckReady();
  void CoverFailed(const std::string& name);
  // A required file cannot be had: the box and the song information.
  void GiveUp(int title, int text);
  void UpdateTutorial(int elapsedMs);
};

}  // namespace GamePlay
