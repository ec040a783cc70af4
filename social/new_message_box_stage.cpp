/*
 * Entering and leaving pass straight to the kit's not-built screen under the title "Mail"; an
 * update does nothing.
 */
#include "social/new_message_box_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

NewMessageBoxStage::NewMessageBoxStage(Game* game) : IStage(game) {}

void NewMessageBoxStage::Enter() { ScreenKit::EnterNotBuilt("Mail"); }

void NewMessageBoxStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void NewMessageBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
