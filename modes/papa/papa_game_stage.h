// The PaPa play stage; one of the two touch listeners. So far its entry
// loads the selected song's chart (the bundle's tutorial chart in the PaPa
// tutorial) and logs what the chart holds; the play itself is not built.
#pragma once

#include <string>

#include "app/stage.h"
#include "gameplay/chart/papa_song_data.h"

namespace GamePlay {

class PaPaGameStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaGame;
  static constexpr const char* kTutorialChart = "song/xinshoujiaoxue_Papa_Easy.mde";

  explicit PaPaGameStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void Pause(int reason, bool forced);
  void Resume();

  // The item page is up: the stage takes item purchase answers itself.
  bool itemPageShown = false;
  PaPaGaming::SongData songData;

 private:
  // Loads the chart of this play; false (song data reset) when there is
  // none to load. `file` gets the chart's file name.
  bool LoadChart(std::string& file);
};

}  // namespace GamePlay
