// A result score as the result stages leave it after rolling: its digit
// boards centred on the stage's point, the final digits shown, over the
// windows. For pictures of a result layout that no stage fills; the boards
// go with the object.
#pragma once

#include <cstdint>

#include "engine/sprite_resource_list.h"
#include "gameplay/screens/scroll_score_manager.h"

namespace lbtest {

class RolledScore {
 public:
  RolledScore(int32_t score, float cx, float cy) {
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    rolling_.Build(score, cx, cy, GamePlay::kDigitStep);
    list->LoadTextures(GamePlay::kDigitSpriteUid);
    rolling_.ShowFinal();
  }
  ~RolledScore() { rolling_.Clear(); }
  RolledScore(const RolledScore&) = delete;
  RolledScore& operator=(const RolledScore&) = delete;

 private:
  GamePlay::RollingScore rolling_;
};

}  // namespace lbtest
