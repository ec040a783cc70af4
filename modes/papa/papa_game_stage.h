// The PaPa play stage; one of the two touch listeners. Its entry loads the
// selected song's chart (the bundle's tutorial chart in the PaPa tutorial),
// logs what the chart holds and binds it to the stage's one scene; the
// music starts on the first frame and a play clock runs from 20 ms, every
// due note flying along its arc under the gliding camera. Judging, the
// play screen and the exchange with the server are not built yet.
#pragma once

#include <string>
#include <vector>

#include "app/stage.h"
#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/scene_view.h"

namespace GamePlay {

class PaPaGameStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaGame;
  static constexpr const char* kTutorialChart = "song/xinshoujiaoxue_Papa_Easy.mde";
  static constexpr int32_t kStartClock = 20;
  // Notes are drawn this far ahead of the play clock.
  static constexpr int32_t kNoteLead = 50;

  explicit PaPaGameStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void Pause(int reason, bool forced);
  void Resume();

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

 private:
  // Loads the chart of this play; false (song data reset) when there is
  // none to load. `file` gets the chart's file name.
  bool LoadChart(std::string& file);
};

}  // namespace GamePlay
