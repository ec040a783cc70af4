// The two pointing hands of the PaPa tutorial play, one per note side,
// showing where and how to touch. The play layer makes them when the
// tutorial runs. Not built yet: every call logs that once and draws
// nothing.
#pragma once

namespace GamePlay {

class PaPaGuidePointer {
 public:
  PaPaGuidePointer() = default;
  ~PaPaGuidePointer();
  PaPaGuidePointer(const PaPaGuidePointer&) = delete;
  PaPaGuidePointer& operator=(const PaPaGuidePointer&) = delete;

  void Init();
  void ShowTap(int side, float x, float y, int clock);
  void ShowHold(int side, float x, float y, int clock, int duration);
  void ShowSlide(int side, int direction, int clock, int distance);
  void Hide(int side, int clock);
  void Update(int elapsedMs);
};

}  // namespace GamePlay
