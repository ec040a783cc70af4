#include "social/new_message_box_stage.h"

namespace GamePlay {

NewMessageBoxStage::NewMessageBoxStage(Game* game) : IStage(game) {}

void NewMessageBoxStage::Enter() {}

void NewMessageBoxStage::Leave() {}

void NewMessageBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
