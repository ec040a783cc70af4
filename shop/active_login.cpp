#include "shop/active_login.h"

namespace GamePlay {

ActiveLogin::ActiveLogin(Game* game) : IStage(game) {}

void ActiveLogin::Enter() {}

void ActiveLogin::Leave() {}

void ActiveLogin::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
