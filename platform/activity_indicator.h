// The loading spinner the shell shows while the game waits: eight pictures
// cycled once every 0.8 seconds, centred, taking no touches. The shell
// draws CurrentPicture() at Frame() while IsAnimating().
#pragma once

#include <cstdint>
#include <string>

struct SpinnerFrame {
  int x = 0, y = 0, width = 0, height = 0;
};

class CustomActivityIndicatorController {
 public:
  static constexpr int kPictures = 8;
  static constexpr uint32_t kCycleMs = 800;

  // Builds the image view: the first picture, sized to the picture and
  // centred in a view of the given size.
  void ViewDidLoad(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);
  void StartAnimating();
  void StopAnimating();
  bool IsAnimating() const { return animating_; }
  bool TakesTouches() const { return false; }
  const SpinnerFrame& Frame() const { return frame_; }

  // "data/spinner/LoadingIcon/status<N>.png", N = 1..8.
  static std::string PictureName(int index);
  // The picture shown at `nowMs` (the first one while stopped).
  std::string CurrentPicture(uint32_t nowMs) const;

 private:
  bool animating_ = false;
  uint32_t startMs_ = 0;
  SpinnerFrame frame_;
};
