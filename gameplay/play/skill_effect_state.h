// The effects of the player's current role through one song. Only the HP
// values that the play result starts from are here so far; skills, super
// time and the judgement offset grow in this class.
#pragma once

#include <cstdint>

namespace GamePlay {

class SkillEffectState {
 public:
  static SkillEffectState* GetInstance();

  int32_t GetMaxHp() const { return maxHp; }
  int32_t GetRegen() const { return regen; }    // HP regained per hit
  int32_t GetDamage() const { return damage; }  // HP lost per miss

  int32_t regen = 19;
  int32_t damage = 950;
  int32_t maxHp = 10000;

 private:
  SkillEffectState() = default;
};

}  // namespace GamePlay
