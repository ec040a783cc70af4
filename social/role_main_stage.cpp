#include "social/role_main_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

RoleMainStage::RoleMainStage(Game* game) : IStage(game) {}

void RoleMainStage::Enter() { ScreenKit::EnterNotBuilt("Roles"); }

void RoleMainStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void RoleMainStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
