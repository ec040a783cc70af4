// One play as the screens that start it chose it: which song, on how many
// lanes, at which difficulty, in which play mode, from which screen, and
// the items the player took for it on the item page. The start screen
// hands it to the loading, the loading to the play stage, and the play
// stage puts it in the play request; the screens during and after the
// play read the song of their play from here (the play last started) and
// from nowhere else.
//
// A PaPa play (mode kPlayPaPa or kPlayPaPaTutorial) names a row of the PaPa
// song table: its song id and that row's difficulty, 1 easy, 2 normal,
// 3 hard, as the PaPa table and requests count them; its lane count stays 0
// and it has no level key.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/play_mode.h"

namespace GamePlay {

struct PlayIntent {
  // How many item ids the play request carries.
  static constexpr int kItemRoom = 3;

  int32_t songId = -1;
  int32_t keyMode = 0;     // 0, 1, 2: four, five or six lanes; 0 in PaPa
  int32_t difficulty = 0;  // key mode: 0 easy, 1 normal, 2 hard; PaPa: 1-3
  PlayMode mode = kPlayNormal;
  int32_t fromStage = -1;  // the screen that started the play
  // The items taken for the play, in the order taken; none lets the
  // server take one of each play item the player owns. The request has
  // room for kItemRoom ids: a larger count is kept as taken, so the
  // request is refused whole rather than sent with a cut choice.
  std::array<uint16_t, kItemRoom> items{};
  int32_t itemCount = 0;

  bool HasSong() const { return songId >= 0; }
  // How the server names the key-mode chart of the song: lanes and
  // difficulty. Meaningless for a PaPa play, whose requests carry the
  // difficulty itself.
  int32_t LevelKey() const { return keyMode * 5 + difficulty + 1; }
  // The ids the request carries.
  std::span<const uint16_t> Items() const {
    return {items.data(), static_cast<size_t>(std::clamp(itemCount, 0, kItemRoom))};
  }
  // The items taken replace those the play had.
  void TakeItems(std::span<const uint16_t> ids) {
    items.fill(0);
    itemCount = static_cast<int32_t>(ids.size());
    for (size_t i = 0; i < ids.size() && i < items.size(); ++i) items[i] = ids[i];
  }
};

}  // namespace GamePlay
