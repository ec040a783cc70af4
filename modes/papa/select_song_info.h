// What the song selection shows: the kind of songs (1 key-mode songs) and
// the entry it returns to.
#pragma once

#include <cstdint>

namespace GamePlay::PaPaGaming {

class SelectSongInfo {
 public:
  static SelectSongInfo* GetInstance();
  int32_t songKind = 0;

 private:
  SelectSongInfo() = default;
};

}  // namespace GamePlay::PaPaGaming
