/*
 * Builds all the stages on a game whose frame steps and services are recording fakes, then checks
 * the result against one hand-kept id list, which both the created stages and the registry's table
 * must match in order.
 */
#include "bootstrap/stage_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/stage.h"
#include "fakes/recording_game.h"
#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

using GamePlay::Game;
using GamePlay::StageRegistry;

// Creation order of the stages, by the id each answers.
const std::vector<int> kIdsInOrder = {27, 8,  0,  1,  2,  4,  5,  6,  7,  9,  10, 11, 13, 14, 15, 16, 17,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 30, 32, 29, 33, 34, 35, 38,
                                      36, 37, 41, 39, 40, 42, 12, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                                      53, 54, 55, 56, 57, 59, 58, 60, 62, 63, 61, 64, 65, 66, 67};

TEST(StageRegistry, CreatesEveryStageInOrderAndEntersTheStartUpLogo) {
  lbtest::ScopedLogMute mute;
  lbtest::CallLog log;
  lbtest::RecordingSteps steps(log);
  lbtest::RecordingServices services(log);
  {
    Game game;
    // The fakes go in before CreateStages, because that call already registers touch listeners and
    // enters a stage.
    game.SetFrameSteps(&steps);
    game.SetServices(&services);
    StageRegistry::CreateStages(&game);

    // Guards the list itself: a stage dropped from both list and table would still compare equal
    // below.
    ASSERT_EQ(kIdsInOrder.size(), 66u);
    std::vector<int> ids;
    for (GamePlay::IStage* stage : game.stages) ids.push_back(stage->GetStageId());
    EXPECT_EQ(ids, kIdsInOrder);
    // Checked apart from the stages, so an entry whose id differs from its stage's own answer
    // shows up.
    std::vector<int> table;
    for (const StageRegistry::Entry& e : StageRegistry::Table()) table.push_back(e.id);
    EXPECT_EQ(table, kIdsInOrder);

    // Exactly these two, compared by pointer, with 2 before 33.
    EXPECT_EQ(steps.touchListeners,
              (std::vector<ITouchEventHandler*>{game.FindStage(2), game.FindStage(33)}));
    EXPECT_EQ(game.GetCurrentStageId(), 13);
    EXPECT_EQ(game.GetPreviousStageId(), 0);
    // The engine start-up loaded the configuration; the registry does not
    // load it again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "LoadConfig"), 0);
  }
}

}  // namespace
