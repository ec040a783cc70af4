#include "gameplay/papa/papa_play_state.h"

namespace GamePlay {

PaPaPlayState* PaPaPlayState::GetInstance() {
  static PaPaPlayState* instance = new PaPaPlayState();
  return instance;
}

}  // namespace GamePlay
