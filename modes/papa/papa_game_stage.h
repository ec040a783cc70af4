// The PaPa play stage; one of the two touch listeners. Its entry loads the
// selected song's chart (the bundle's tutorial chart in the PaPa tutorial),
// logs what the chart holds and binds it to the stage's one scene; the
// music starts on the first frame and a play clock runs from 20 ms, every
// due note flying along its arc under the gliding camera. Over the scene
// lies the play layer: the item page first, then the role panel that
// slides in, holds and slides out, and the play screen refreshed every
// frame; pausing shows the pause popup. Judging and the exchange with the
// server are not built yet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/stage.h"
#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/scene_view.h"
#include "modes/papa/tap_record.h"

namespace GamePlay {

class PaPaGameUILayer;

class PaPaGameStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaGame;
  static constexpr const char* kTutorialChart = "song/xinshoujiaoxue_Papa_Easy.mde";
  static constexpr int32_t kStartClock = 20;
  // Notes are drawn this far ahead of the play clock.
  static constexpr int32_t kNoteLead = 50;
  // How long the role panel stays in before it slides out.
  static constexpr int32_t kRolePanelHoldMs = 3000;

  explicit PaPaGameStage(Game* game);
  ~PaPaGameStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void OnEvent(int eventId) override;

  // Shows the pause popup over the play; Resume hides it. The notes and
  // the music run on meanwhile: stopping them belongs to the play's own
  // pause, which is not built yet.
  void Pause(int reason, bool forced);
  void Resume();
  // The play screen follows the play state: HP, level points, score,
  // progress, the stars' pulse, then its own frame.
  void RefreshLayer(int elapsedMs);
  PaPaGameUILayer* GetLayer() const { return layer_.get(); }

  // Brings on every note whose time has come and retires one that is over.
  void SpawnNotes();
  void RetireExpiredNote();

  // The item page is up: the stage takes item purchase answers itself.
  bool itemPageShown = false;
  PaPaGaming::SongData songData;
  PaPaGaming::SceneView scene;
  int32_t playClock = 0;
  bool musicStarted = false;
  size_t nextSpawnIndex = 0;
  std::vector<NoteBase*> activeNotes;
  // One per live touch.
  std::vector<TapRecord> tapRecords;
  bool paused = false;
  int32_t roleCountdown = 0;
  bool roleCountdownRunning = false;

 private:
  // Loads the chart of this play; false (song data reset) when there is
  // none to load. `file` gets the chart's file name.
  bool LoadChart(std::string& file);
  // Made on the first entry and kept; the stage lives until the process ends.
  std::unique_ptr<PaPaGameUILayer> layer_;
};

}  // namespace GamePlay
