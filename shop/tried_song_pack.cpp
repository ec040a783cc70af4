/*
 * Makes the one shared record on first request and keeps it.
 */
#include "shop/tried_song_pack.h"

namespace GamePlay {

TriedSongPack* TriedSongPack::GetInstance() {
  static TriedSongPack* instance = new TriedSongPack();
  return instance;
}

}  // namespace GamePlay
