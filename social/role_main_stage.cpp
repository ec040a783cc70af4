#include "social/role_main_stage.h"

namespace GamePlay {

RoleMainStage::RoleMainStage(Game* game) : IStage(game) {}

void RoleMainStage::Enter() {}

void RoleMainStage::Leave() {}

void RoleMainStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
