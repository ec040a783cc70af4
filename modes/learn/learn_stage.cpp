#include "modes/learn/learn_stage.h"

#include "app/game.h"
#include "modes/learn/learn_ui.h"

namespace GamePlay {

LearnStage::LearnStage(Game* game) : IStage(game) {}

LearnUIImpl* LearnStage::GetWindow() const { return static_cast<LearnUIImpl*>(window); }

void LearnStage::Enter() {
  if (window == nullptr) window = LearnUI::Create();
  // Shown before the flag is set: a visit from elsewhere starts with the
  // offer, the return from the tutorial game with what comes after it.
  if (LearnUIImpl* screen = GetWindow()) screen->Show(game->papaTutorial);
  game->tutorialRunning = true;
  // The tutorial game ran at speed 1; the player's own speed comes back,
  // in the game object only (the settings file never saw the change).
  if (game->GetPreviousStageId() == StageId::kGame)
    game->playSpeed = savedPlaySpeed;
  else
    savedPlaySpeed = game->playSpeed;
}

void LearnStage::Leave() {
  if (LearnUIImpl* screen = GetWindow()) screen->Hide();
}

void LearnStage::Update(int) {}

}  // namespace GamePlay
