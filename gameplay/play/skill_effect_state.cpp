#include "gameplay/play/skill_effect_state.h"

namespace GamePlay {

SkillEffectState* SkillEffectState::GetInstance() {
  static SkillEffectState* instance = new SkillEffectState();
  return instance;
}

}  // namespace GamePlay
