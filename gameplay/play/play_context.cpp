#include "gameplay/play/play_context.h"

#include "app/game.h"

namespace GamePlay {
namespace {
const VersusMatchView* gVersusView = nullptr;
}  // namespace

void SetVersusMatchView(const VersusMatchView* view) { gVersusView = view; }
bool IsVersusMatchRunning() { return gVersusView && gVersusView->IsMatchRunning(); }
bool IsVersusRoomSkillBlocked() { return gVersusView && gVersusView->IsRoomSkillBlocked(); }

int CurrentPlayMode() {
  Game* game = Game::GetInstance();
  return game ? game->playMode : kPlayNormal;
}

}  // namespace GamePlay
