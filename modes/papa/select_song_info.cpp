#include "modes/papa/select_song_info.h"

namespace GamePlay::PaPaGaming {

SelectSongInfo* SelectSongInfo::GetInstance() {
  static SelectSongInfo* instance = new SelectSongInfo();
  return instance;
}

}  // namespace GamePlay::PaPaGaming
