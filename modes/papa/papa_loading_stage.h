// Stage 35, before a PaPa play: the audio of the started play's song (when
// missing, checked against the MD5 list), its large cover (when missing; a
// cover that cannot be had counts as done) and its chart package (on every
// visit, unpacked into the song's folder) are made ready in the caches
// folder while the loading screen shows the progress; then the music is
// opened once and, 200 ms later, the PaPa game stage (33) begins. In the
// PaPa tutorial nothing is fetched: the bundle's tutorial song goes to
// stage 33 after 100 ms.
//
// Downloads outlive a visit (Leave cancels nothing): what arrives while
// another stage is current is logged and left alone, so it never throws
// the player out of the screen they reached.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"

class PaPaLoadingUIImpl;

namespace GamePlay {

struct PapaSongRow;

class PaPaLoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaLoading;
  static constexpr int32_t kReadyDelayMs = 200;
  static constexpr int32_t kTutorialDelayMs = 100;
  static constexpr int32_t kMaxAudioRetries = 2;
  static constexpr int32_t kSmallCoverPriority = 1;
  static constexpr const char* kTutorialMusic = "song/xinshoujiaoxue.mp3";

  explicit PaPaLoadingStage(Game* game);
  ~PaPaLoadingStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnProgress(const std::string& name, int percent) override;
  void OnEvent(int eventId) override;

  // Called every frame by the rank screen until it returns 1: starts a
  // PaPa play of the song the rank screen shows (its id and difficulty)
  // once its small cover is cached, fetching it first.
  int TryEnter(int32_t songId, int32_t difficulty);

  // The progress shown for `percent` of the file `name`: the audio fills
  // 0-70, the cover 70-90, the package 90-100.
  static int ProgressValue(const std::string& name, int percent);

  PaPaLoadingUIImpl* GetWindow() const;

  const PapaSongRow* row = nullptr;  // not owned: table 17's row of the started play
  int32_t readyTime = 0;             // ms of frames since every file became ready
  bool allReady = false;
  bool playAccepted = false;
  bool playStageEntered = false;
  bool coverRequested = false;
  bool audioReady = false;
  bool packageReady = false;
  bool coverReady = false;
  int32_t audioRetries = 0;
  // The row's resource name for this visit; empty without a usable row
  // (then nothing is fetched and the stage waits).
  std::string resName;

 private:
  void RequestAudio();
  void RequestFile(const std::string& remoteName, const std::string& localName, int32_t priority);
  void CheckAudio(const std::string& name);
  void UnpackChart(const std::string& name);
  void CheckReady();
  void CoverFailed(const std::string& name);
  // A required file cannot be had: the box and the song information.
  void GiveUp(int title, int text);
  void UpdateTutorial(int elapsedMs);
  void OpenMusicOnce(const std::string& path);
  // A download outcome for a visit of this stage; false (logged) when
  // another stage is current.
  bool ForThisVisit(const char* what, const std::string& name) const;
  // TryEnter's small cover could not be had.
  bool SmallCoverFailed(const std::string& name);

  // The song TryEnter last asked for: a new one may ask again.
  int32_t triedSongId_ = -1, triedDifficulty_ = -1;
  bool smallCoverFailed_ = false;
  std::string smallCoverName_;
};

}  // namespace GamePlay
