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
  // The wheel is offered now, and a turn is ready (from the wheel answers,
  // which this manager takes once its popup is built).
  bool IsOpen() const { return open; }
  bool IsReady() const { return ready; }
  // Hides the wheel's popup (nothing while it is not built).
  void Close() {}
  bool open = false;
  bool ready = false;

 private:
  WheelFortuneManager() = default;
};

}  // namespace GamePlay
