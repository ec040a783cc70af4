// Common base of the short-lived play effects (the judgement word, the note
// hit effect, the numbers on the board). Each derived class is a spawner
// with a static pool of instances; the pooled instances begin with an
// EffectBase part made by the same constructor, followed by their own
// state. The destructor is deliberately not virtual: spawners and
// instances call it directly when they go.
#pragma once

#include <cstdint>

namespace GamePlay {

class EffectBase {
 public:
  EffectBase() = default;
  ~EffectBase() = default;

  // Derived: the base update, then every live instance advanced and the
  // finished ones released.
  virtual void Update(int elapsedMs) { (void)elapsedMs; }
  // Gives the instance at poolSlot back to the pool.
  virtual void Release() {}
  // Destroys every pooled instance.
  virtual void ClearPool() {}

  // The spawner's first word, pool slot and position go to a started
  // instance; the third word is the derived class's to hand on.
  static void CopyParams(EffectBase& instance, const EffectBase& spawner);

  int32_t firstWord = 0;
  int32_t poolSlot = -1;  // the instance this spawner last started; -1 none
  int32_t thirdWord = 0;
  float position[2] = {0, 0};
};

inline void EffectBase::CopyParams(EffectBase& instance, const EffectBase& spawner) {
  instance.firstWord = spawner.firstWord;
  instance.poolSlot = spawner.poolSlot;
  instance.position[0] = spawner.position[0];
  instance.position[1] = spawner.position[1];
}

}  // namespace GamePlay
