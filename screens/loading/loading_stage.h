// Stage 1, before a key-mode play: the loading screen while the song the
// selecting screen chose is made ready, then the chart loaded, the music
// primed and, after 100 ms, the play: stage 2 at once, or in a race after
// the server's play-start answer.
//
// The songs still ship in the bundle's "song/<resource>/" folders: the
// stage loads the chart from there and nothing is downloaded or checked
// yet.
#pragma once

#include <cstdint>

#include "app/stage.h"

class LoadingUIImpl;

namespace GamePlay {

class LoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLoading;
  static constexpr int32_t kReadyDelayMs = 100;

  explicit LoadingStage(Game* game);
  ~LoadingStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // Where a play that cannot start goes back to: the mode's song choice.
  static int EntryStage(int mode);

  LoadingUIImpl* GetWindow() const;

  bool ready = false;
  bool startAllowed = false;
  bool requestSent = false;
  int32_t elapsed = 0;
  int32_t elapsedAfterReady = 0;

 private:
  // The chart of the current song and its music; false (with the alert
  // and the way back done) when the chart does not load.
  bool LoadSong();
  void GiveUp(int titleText, int messageText);
  // After the 100 ms: the play, the race's request, or the way back
  // without a login; true when the stage changed.
  bool StartPlay();
  // The tutorial's own chart and music, then its play after the 100 ms.
  void UpdateTutorial(int elapsedMs);
};

}  // namespace GamePlay
