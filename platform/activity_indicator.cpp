/*
 * Centres the spinner's frame and picks its picture from the time elapsed since the start, so no
 * per-frame state is kept.
 */
#include "platform/activity_indicator.h"

#include "platform/clock.h"

void CustomActivityIndicatorController::ViewDidLoad(int viewWidth, int viewHeight, int pictureWidth,
                                                    int pictureHeight) {
  frame_ = {(viewWidth - pictureWidth) / 2, (viewHeight - pictureHeight) / 2, pictureWidth, pictureHeight};
}

void CustomActivityIndicatorController::StartAnimating() {
  // Starting again while running keeps the start time, so the cycle doesn't jump.
  if (!animating_) startMs_ = GetTimeMs();
  animating_ = true;
}

void CustomActivityIndicatorController::StopAnimating() { animating_ = false; }

std::string CustomActivityIndicatorController::PictureName(int index) {
  return "data/spinner/LoadingIcon/status" + std::to_string(index + 1) + ".png";
}

std::string CustomActivityIndicatorController::CurrentPicture(uint32_t nowMs) const {
  if (!animating_) return PictureName(0);
  const uint32_t into = lb::ElapsedMs(startMs_, nowMs) % kCycleMs;
  // 250 ms into the cycle gives 250 * 8 / 800 = 2, thus status3.png; 799 gives index 7, the last.
  return PictureName(static_cast<int>(into * kPictures / kCycleMs));
}
