/*
 * Each value is a function-local static, built on first call and shared.
 */
#include "gameplay/play/challenge.h"

namespace GamePlay {

Challenge& CurrentChallenge() {
  static Challenge challenge;
  return challenge;
}

int32_t& RankOrigin() {
  static int32_t origin = 0;
  return origin;
}

}  // namespace GamePlay
