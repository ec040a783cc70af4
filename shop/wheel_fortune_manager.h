// The wheel of fortune.
#pragma once

#include <cstdint>

namespace GamePlay {

class WheelFortuneManager {
 public:
  static WheelFortuneManager* GetInstance();
  void Init();
  void Tick(int elapsedMs);
  // Opens the wheel (the main page's entry).
  void Enter();
  // On leaving the front: a local notice for when the wheel is ready,
  // while wheel time is left.
  void ScheduleReadyNotice();
  int enterCount = 0;

 private:
  WheelFortuneManager() = default;
};

}  // namespace GamePlay
