/*
 * Defines a stage whose enter, leave and update steps do nothing at all.
 */
#include "modes/papa/papa_msg_box_stage.h"

namespace GamePlay {

PaPaMsgBoxStage::PaPaMsgBoxStage(Game* game) : IStage(game) {}

void PaPaMsgBoxStage::Enter() {}

void PaPaMsgBoxStage::Leave() {}

void PaPaMsgBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
