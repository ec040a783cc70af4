// What the floor start stage shares through the shipped wiring: the short
// floor id the floor requests carry, and the floor mode's answer to the
// floor port the main page, the login and the top bar use to reach the stage.
#include <gtest/gtest.h>

#include "bootstrap/request_sources.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "gameplay/play/play_context.h"
#include "modes/floor/floor_ports.h"
#include "modes/floor/floor_start.h"

TEST(FloorWiring, TheFloorRequestsAndTheLinksReachTheStage) {
  GamePlay::BootRequestSources sources;
  GamePlay::FloorStagePort floors;
  EXPECT_EQ(sources.FloorNodeId(), 0) << "no stage: the tower";
  {
    GamePlay::FloorStart floor(nullptr);
    floor.shortFloorId = 7;
    EXPECT_EQ(sources.FloorNodeId(), 7);
    EXPECT_TRUE(floors.IsShortFloorStart());
    EXPECT_EQ(GamePlay::CurrentFloorView().GetChallengeId(), 7) << "installed as the play's floor view";
    floor.shortFloorId = 0;
    EXPECT_FALSE(floors.IsShortFloorStart());

    floor.fetchOnEnter = false;
    floors.SetFloorRefetch(true);
    EXPECT_TRUE(floor.fetchOnEnter);
    floors.SetFloorClosed(true);
    EXPECT_TRUE(floor.floorClosed);
    EXPECT_EQ(floors.GetFloorGoalText(), L"") << "no node yet";
    GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(&floor);
    EventManager::GetInstance()->RemoveHandler(&floor);
  }
  EXPECT_EQ(GamePlay::CurrentFloorView().GetChallengeId(), 0) << "gone with the stage";
}
