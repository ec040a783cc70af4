#include "screens/zr_logo.h"

namespace GamePlay {

ZRLogo::ZRLogo(Game* game) : IStage(game) {}

void ZRLogo::Enter() {}

void ZRLogo::Leave() {}

void ZRLogo::Update(int elapsedMs) { (void)elapsedMs; }

void ZRLogo::PollGameConfig(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
