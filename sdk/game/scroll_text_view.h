// The banner that runs notice texts across the top edge of the screen, in
// a layer of its own above every window that touches pass through. It
// stops in the background and starts again in the foreground.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/overlay_view.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_config.h"

class QLGameScrollTextView : public LQRotationView {
 public:
  static constexpr double kDefaultHeight = 30;
  static constexpr double kPointsPerSecond = 40;
  static constexpr float kFirstPassSeconds = 8.5f;

  // Use Create: the views need the banner's shared pointer.
  explicit QLGameScrollTextView(const std::optional<AnnouncementViewConfig>& config);
  static std::shared_ptr<QLGameScrollTextView> Create(const std::optional<AnnouncementViewConfig>& config);
  ~QLGameScrollTextView() override;

  void loadSubViews();
  void reloadSubViewFrames();
  // Line breaks go (nothing in their place); a pass lasts a second for
  // every 40 points of text.
  void setText(const std::string& text);
  void setTextInternal(const std::string& text, float seconds);
  void show();
  void hide();
  void restart();
  void beginAnimation() override;
  void stopAnimation() override;
  void resetTextSize();
  // The banner's frame for a thickness and orientation, in the portrait
  // screen's coordinates (before the turn to the orientation).
  static lb::OverlayRect getCurrentFrameWithViewHeight(double thickness, int orientation);

  float animationInternal() const { return animationInternal_; }
  double viewHeight() const { return viewHeight_; }
  // How far below the screen's top edge the band runs: the layout's top,
  // so that the game's own top bar (its name, energy and money) stays clear.
  double topInset() const;
  // Where along the top the band runs, x and width: the layout's, when they
  // lie on the screen (the slot the game leaves free beside its own news
  // bar), else the whole width.
  void placeAlongLayout();
  const std::shared_ptr<lb::OverlayLabel>& textLbl() const { return textLbl_; }
  const std::shared_ptr<lb::OverlayView>& window() const { return splashWindow_; }
  const std::shared_ptr<lb::OverlayView>& iconArea() const { return iconView_; }

 private:
  std::shared_ptr<lb::OverlayLabel> textLbl_;
  std::shared_ptr<lb::OverlayImage> subIconView_;
  std::shared_ptr<lb::OverlayView> iconView_;
  float animationInternal_ = kFirstPassSeconds;
  std::shared_ptr<lb::OverlayView> splashWindow_;
  std::optional<AnnouncementViewConfig> viewConfig_;
  double viewHeight_ = kDefaultHeight;
  int foregroundNote_ = 0, backgroundNote_ = 0;
  lb::OverlayRect LabelFrameBesideIcon() const;
};
