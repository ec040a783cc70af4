/*
 * The constructor only forwards the game to IStage; entering, leaving and updating do nothing.
 */
#include "screens/msg_box_stage.h"

namespace GamePlay {

MsgBoxStage::MsgBoxStage(Game* game) : IStage(game) {}

void MsgBoxStage::Enter() {}

void MsgBoxStage::Leave() {}

void MsgBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
