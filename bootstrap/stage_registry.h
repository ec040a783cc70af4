// The stage registry: every stage of the game, created once at start-up in
// a fixed order into the game object's stage list.
#pragma once

#include <vector>

#include "app/game.h"
#include "core/stage_id.h"

namespace GamePlay {

class IStage;

class StageRegistry {
 public:
  static constexpr int kFirstStageId = StageId::kStartUpLogo;

  struct Entry {
    int id;
    IStage* (*create)(Game* game);
  };
  // The stages in creation order with the id each answers.
  static const std::vector<Entry>& Table();

  // Creates every stage into `game` (the play stages become touch
  // listeners) and enters the first stage.
  static void CreateStages(Game* game);
  static void CreateStages(Game* game, const std::vector<Entry>& table);
};

}  // namespace GamePlay
