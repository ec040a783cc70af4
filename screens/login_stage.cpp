#include "screens/login_stage.h"

namespace GamePlay {

LoginStage::LoginStage(Game* game) : IStage(game) {}

void LoginStage::Enter() {}

void LoginStage::Leave() {}

void LoginStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
