// One fixture for the play rules: its own table files in a temporary
// bundle, its own data folder, doubles of every view the rules read, and
// the play singletons put back to a song start.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "data/game_config.h"
#include "data/table_file.h"
#include "data/table_layout.h"
#include "data/table_reader.h"
#include "fakes/play_views.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace lbtest {

// Runs the play rules against state a test controls, although those rules reach their data through
// process-wide singletons, view pointers and folder settings. Setup points these at the fixture's
// own members, and teardown unhooks them again. Tests write the table rows they need, then call
// Begin to choose mode, role and chart size before exercising the rules. Since the singletons
// outlive each test, counts and skill state carry over unless Begin resets them.
class PlayRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldBundle_ = lb::BundleDir();
    oldData_ = lb::DataDir();
    lb::SetBundleDir(bundle_.path());
    lb::SetDataDir(data_.path());
    lb::EnsureDataFolders();
    reader_.SetClientVersionForTesting(10110003);
    GamePlay::SetVersusMatchView(&match_);
    GamePlay::SetPlayRoleView(&role_);
    GamePlay::SetPlayItemView(&items_);
    GamePlay::SetFloorPlayView(&floor_);
    GamePlay::SetGuildSongView(&guild_);
    GamePlay::PlayStyle::GetInstance()->ResetOptions();
    GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(false);
    // Has to follow SetBundleDir, because the table is written into the temporary bundle and then
    // loaded by name.
    SysParams({{146, 100}, {147, 8000}});
    skills_->initialised = false;
    events_.Take();
  }
  void TearDown() override {
    // The registered views are members of this fixture, so the global pointers must be cleared
    // before the members are destroyed.
    GamePlay::SetVersusMatchView(nullptr);
    GamePlay::SetPlayRoleView(nullptr);
    GamePlay::SetPlayItemView(nullptr);
    GamePlay::SetFloorPlayView(nullptr);
    GamePlay::SetGuildSongView(nullptr);
    GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(true);
    skills_->initialised = false;
    events_.Take();
    lb::SetBundleDir(oldBundle_);
    lb::SetDataDir(oldData_);
  }

  // Writes a table file of `rows` (each padded to the table's row size)
  // into the bundle and loads it.
  void Table(int32_t table, const std::vector<std::string>& rows) {
    // The layout supplies both the row size and the file name, so the table id must be one that
    // has a layout.
    const GamePlay::TableLayout* layout = GamePlay::GetTableLayout(table);
    TableFile f;
    f.unit = layout->fileRowSize;
    f.rows = rows;
    bundle_.Write(std::string("Table/") + layout->name + ".bin", f.Bytes());
    reader_.LoadTable(table);
  }
  void SysParams(std::initializer_list<std::pair<int32_t, int32_t>> params) {
    std::vector<std::string> rows;
    for (auto [id, value] : params) {
      // A row is two 32-bit integers: {147, 8000} puts 147 at byte 0 and 8000 at byte 4. The file
      // holds only the rows of this call.
      std::string r = Row(8);
      PutI32(r, 0, id);
      PutI32(r, 4, value);
      rows.push_back(r);
    }
    Table(GamePlay::kTableSysParam, rows);
  }
  void Texts(const std::vector<std::pair<int32_t, std::string>>& texts) {
    std::vector<std::string> rows;
    for (const auto& [id, text] : texts) {
      // The id takes the first 4 of the 260 bytes, which leaves 256 for the text.
      std::string r = Row(260);
      PutI32(r, 0, id);
      PutText(r, 4, text);
      rows.push_back(r);
    }
    Table(GamePlay::kTableText, rows);
  }

  // A song start in `mode` with a role of these skills (none: no role) on
  // a chart of `judgePoints`.
  void Begin(int mode, std::initializer_list<std::pair<int32_t, int32_t>> skills = {}, int32_t judgePoints = 100) {
    game_.playMode = static_cast<GamePlay::PlayMode>(mode);
    role_.has = skills.size() > 0;
    role_.properties.clear();
    for (auto [type, value] : skills) role_.properties[type] = value;
    calc_->judgePoints = judgePoints;
    // Derived from the same judgePoints as the line above, so the two stay in step.
    calc_->maxScore = GamePlay::ScoreCalculator::MaxScoreOf(judgePoints);
    calc_->perfectCount = calc_->greatCount = calc_->missCount = 0;
    // Mode and role are already set here, so the song starts with this test's values.
    skills_->BeginSong();
    stats_->Reset();
    result_->Reset();
    // Drops whatever the resets recorded, leaving the test only its own events.
    events_.Take();
  }

  TempDir bundle_, data_;
  std::string oldBundle_, oldData_;
  GamePlay::TableReader reader_;
  GamePlay::Game game_;
  FakeMatchState match_;
  FakeRole role_;
  FakeItems items_;
  FakeFloor floor_;
  FakeGuild guild_;
  EventRecorder events_;
  GamePlay::SkillEffectState* skills_ = GamePlay::SkillEffectState::GetInstance();
  GamePlay::ScoreCalculator* calc_ = GamePlay::ScoreCalculator::GetInstance();
  GamePlay::PlayStatistics* stats_ = GamePlay::PlayStatistics::GetInstance();
  GamePlay::PlayResult* result_ = GamePlay::PlayResult::GetInstance();
};

}  // namespace lbtest
