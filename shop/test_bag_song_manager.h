// Trial songs.
#pragma once

#include <cstdint>

namespace GamePlay {

class TestBagSongManager {
 public:
  static TestBagSongManager* GetInstance();
  void Init();
  // With the clock's current time in ms.
  void Update(float nowMs);

  // The trial play's timer runs while this is set.
  bool started = false;

 private:
  TestBagSongManager() = default;
};

}  // namespace GamePlay
