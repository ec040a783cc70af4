#include "guild/my_guild_stage.h"

namespace GamePlay {

MyGuildStage::MyGuildStage(Game* game) : IStage(game) {}

void MyGuildStage::Enter() {}

void MyGuildStage::Leave() {}

void MyGuildStage::Update(int elapsedMs) { (void)elapsedMs; }

void MyGuildStage::SwitchPanel(int p) { panel = p; }

}  // namespace GamePlay
