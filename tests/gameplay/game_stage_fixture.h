// The key-mode play stage without drawing: the play rules' tables and
// views, a chart from chart text, a game object at speed 2 (1450 ms of
// travel) in novice play (no start answer to wait for), and frames stepped
// by hand so the clocks land on chosen values.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/game_services.h"
#include "engine/sprite_resource_list.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "play_rules_fixture.h"
#include "tools/chartpack/chart_text.h"

namespace lbtest {

// A speed bonus of our choosing.
class SpeedServices : public GamePlay::GameServices {
 public:
  int bonus = 0;
  int GetSpeedBonus() override { return bonus; }
};

inline void LoadChart(const chartpack::Chart& c, int keyMode = 0) {
  const std::vector<uint8_t> bytes = chartpack::EncodeImd(c);
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = keyMode;
  chart->mirror = false;
  ASSERT_TRUE(chart->LoadFromMemory(bytes.data(), bytes.size(), "test chart"));
}

// Four lanes, 20 s at 120 bpm, notes as they stand (in this order, with
// flags and values the chart text would refuse).
inline void LoadRawChart(std::vector<chartpack::Note> notes) {
  chartpack::Chart c;
  c.lanes = 4;
  c.length = 20000;
  c.tempos = {{0, 120.0}};
  c.notes = std::move(notes);
  LoadChart(c);
}

// The chart of a chart text, loaded into the chart singleton.
inline void LoadChartText(const std::string& text, int keyMode = 0) {
  chartpack::Chart c;
  std::string error;
  ASSERT_TRUE(chartpack::ParseChartText(text, c, error)) << error;
  LoadChart(c, keyMode);
}

class GameStageTest : public PlayRulesTest {
 protected:
  static constexpr int32_t kTravel = 1450;

  void SetUp() override {
    PlayRulesTest::SetUp();
    // The stage draws nothing here, so it loads no art: a sprite list an
    // earlier suite left loaded would have it read the play's containers
    // from this folder, fail, and leave them empty for every later suite.
    std::swap(SpriteResourceList::GetInstance()->items, spriteItems_);
    game_.playMode = GamePlay::kPlayNovice;
    game_.playSpeed = 2;
    game_.SetServices(&services_);
    skills_->initialised = true;  // no offset from the settings file
    skills_->judgeOffset = 0;
    stage_ = std::make_unique<GamePlay::GameStage>(&game_);
    screen_.AddListener(stage_.get());
  }
  void TearDown() override {
    stage_->Leave();
    stage_.reset();
    game_.SetServices(nullptr);
    std::swap(SpriteResourceList::GetInstance()->items, spriteItems_);
    PlayRulesTest::TearDown();
  }

  // Enter, then the first running frame, which only starts the music.
  void Start() {
    stage_->Enter();
    stage_->Update(16);
  }
  // The same in another play mode, with a role of these skills (none: no
  // role); the server's start answer counts as come.
  void StartWith(int mode, std::initializer_list<std::pair<int32_t, int32_t>> skills) {
    game_.playMode = static_cast<GamePlay::PlayMode>(mode);
    role_.has = skills.size() > 0;
    role_.properties.clear();
    for (auto [type, value] : skills) role_.properties[type] = value;
    stage_->Enter();
    stage_->waitingStart = false;
    stage_->Update(16);
  }
  // Frames of at most `step` ms until the frame's clock is `clock`, then a
  // frame of no time, which judges up to it (judging stands a frame behind
  // the frame's clock, where the touches are heard).
  void RunTo(int32_t clock, int32_t step = 16) {
    while (stage_->FrameClock() < clock) stage_->Update(std::min(step, clock - stage_->FrameClock()));
    stage_->Update(0);
  }
  // A frame of `ms`, then one of no time, which judges up to its clock.
  void Frame(int32_t ms) {
    stage_->Update(ms);
    stage_->Update(0);
  }
  int LiveCount() const { return static_cast<int>(stage_->LiveNotes().size()); }

  SpeedServices services_;
  TouchScreen screen_;
  std::map<std::string, SpriteResourceItem> spriteItems_;
  std::unique_ptr<GamePlay::GameStage> stage_;
};

}  // namespace lbtest
