#include "screens/login_stage.h"

namespace GamePlay {

LoginStage::LoginStage(Game* game) : IStage(game) {}

void LoginStage::Enter() {}

void LoginStage::Leave() {}

void LoginStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void LoginStage::OnAppActive() { ++foregroundCount; }

}  // namespace GamePlay
