// The Lumo SDK's passing message: a small icon and one line of text,
// centred together on a translucent black panel that fades in, holds and
// fades out. The caller hangs it on a view, places it and starts it; it
// never removes itself.
//
// The panel's opacity is its own animated quantity: while it is above
// zero the icon and the text are fully opaque, so only the panel fades.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/overlay_view.h"

class UINotifyView : public lb::OverlayView {
 public:
  static constexpr double kWidth = 280;
  static constexpr double kHeight = 45;
  static constexpr double kFontSize = 14;

  // `image` is a picture file (empty: no icon); `text` is drawn as it stands.
  static std::shared_ptr<UINotifyView> notifyViewWithImage(const std::string& image, const std::string& text);
  static lb::OverlayRect defaultFrame() { return {0, 0, kWidth, kHeight}; }

  UINotifyView(const std::string& image, const std::string& text);  // initWithImage:text:
  ~UINotifyView() override;

  // Fades in over `speed` seconds, holds `duration` seconds, fades out over
  // `speed`; `completion` runs once the panel is invisible again. `inView`
  // is not used: the caller places the panel.
  void presentWithDuration(double duration, double speed, lb::OverlayView* inView, std::function<void()> completion);
  void fadeAfter(double delay, double speed, std::function<void()> completion);

  const std::string& image() const { return image_; }
  void setImage(const std::string& image);
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // Kept for the panel; the game's UI draws square corners and no border.
  double roundness() const { return roundness_; }
  void setRoundness(double roundness) { roundness_ = roundness; }
  uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(uint32_t argb) { borderColor_ = argb; }
  bool bordered() const { return bordered_; }
  void setBordered(bool bordered) { bordered_ = bordered; }
  double destinationOpacity() const { return destinationOpacity_; }
  void setDestinationOpacity(double opacity) { destinationOpacity_ = opacity; }
  double currentOpacity() const { return currentOpacity_; }
  void setCurrentOpacity(double opacity);
  bool isAnimating() const { return isAnimating_; }

  const std::shared_ptr<lb::OverlayView>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<lb::OverlayImage>& imageView() const { return imageView_; }
  const std::shared_ptr<lb::OverlayLabel>& textLabel() const { return textLabel_; }

  // Icon and text as one centred group, the text right of the icon.
  void ajustTextAndImagePosition();

 private:
  void FadeTo(double target, double seconds, std::function<void(bool finished)> done);

  std::string image_, text_;
  double roundness_ = 10;
  uint32_t borderColor_ = 0;
  bool bordered_ = false;
  double destinationOpacity_ = 0.75;
  double currentOpacity_ = 0;
  bool isAnimating_ = false;
  std::shared_ptr<lb::OverlayView> backgroundView_;
  std::shared_ptr<lb::OverlayImage> imageView_;
  std::shared_ptr<lb::OverlayLabel> textLabel_;
  int fadeTimer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
