#include "social/role_info_stage.h"

namespace GamePlay {

RoleInfoStage::RoleInfoStage(Game* game) : IStage(game) {}

void RoleInfoStage::Enter() {}

void RoleInfoStage::Leave() {}

void RoleInfoStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
