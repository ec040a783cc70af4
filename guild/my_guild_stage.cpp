#include "guild/my_guild_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

MyGuildStage::MyGuildStage(Game* game) : IStage(game) {}

void MyGuildStage::Enter() { ScreenKit::EnterNotBuilt("My guild"); }

void MyGuildStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void MyGuildStage::Update(int elapsedMs) { (void)elapsedMs; }

void MyGuildStage::SwitchPanel(int p) { panel = p; }

}  // namespace GamePlay
