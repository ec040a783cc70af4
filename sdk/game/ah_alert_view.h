// The SDK's own views on the overlay seam: the alert base, the notice
// alert, the configured button, the loading and retry overlay, and the
// view base that keeps itself to the screen's orientation.
//
// One SDK alert is on screen at a time, over a dimmed screen that takes
// every touch. A button's block runs first; then the alert fades out and,
// once gone, posts "nAHAlertViewDismissed". Dismissing it otherwise
// (dismiss) posts nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/overlay_view.h"
#include "sdk/game/announcement_config.h"
#include "sdk/game/push_message_data_model.h"

inline constexpr const char* kNoteAlertDismissed = "nAHAlertViewDismissed";
inline constexpr const char* kNoteAlertCanShowNext = "nAHAlertViewCanShowNext";
inline constexpr const char* kNoteAlertDoNotShowNext = "nAHAlertViewDoNotShowNext";

// Interface orientations as the status bar reports them.
enum InterfaceOrientation : int {
  kOrientationUnknown = 0,
  kOrientationPortrait = 1,
  kOrientationPortraitUpsideDown = 2,
  kOrientationLandscapeRight = 3,
  kOrientationLandscapeLeft = 4,
};
// The window never turns here: always landscape.
int StatusBarOrientation();
inline bool IsPortrait(int orientation) {
  return orientation == kOrientationPortrait || orientation == kOrientationPortraitUpsideDown;
}

using AlertBlock = std::function<void()>;

class LQRotationView : public lb::OverlayView {
 public:
  explicit LQRotationView(lb::OverlayRect frame = {});
  ~LQRotationView() override;
  int curOrientation = kOrientationLandscapeRight;
  bool hasLayedOut = false;
  // A frame given in the portrait screen's coordinates (as a phone lays a
  // view out before turning it) becomes the design space's: in landscape
  // a strip along a long portrait edge lies along the top.
  void transformToCurrentOrientation();
  virtual void beginAnimation() {}
  virtual void stopAnimation() {}
  virtual void deviceOrientationChanged() {}
};

class AHAlertView : public lb::OverlayView {
 public:
  AHAlertView();
  ~AHAlertView() override;

  static constexpr int kWindowTag = 23456;
  static constexpr uint32_t kDismissMs = 200;

  // Whether an alert of this family is on screen, and which.
  static bool alreadyPopover();
  static AHAlertView* getPopedView();

  void show();
  void showWithStyle(int style);
  // Off the screen at once; posts nothing.
  void dismiss();
  // Buttons: the block runs, then the alert fades out and posts the
  // dismissal notification.
  void setCancelButtonTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);
  void addButtonWithTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);

  std::vector<std::shared_ptr<lb::OverlayView>> contentViews;
  std::shared_ptr<lb::OverlayView> contentWebView;
  lb::OverlayRect verticalViewFrame, horizontalViewFrame;
  bool hasLayedOut = false;
  // Lays the alert out again from its frames (placement on the screen).
  virtual void resizeAlertView();
  // A label's look from an attributes record.
  struct TextAttributes {
    std::optional<double> fontSize;
    std::optional<uint32_t> textColor;
    std::optional<int> align;
  };
  static void applyTextAttributes(const TextAttributes& attributes, lb::OverlayLabel& label);

 private:
  void Wire(const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);
  void DismissByButton();
  std::shared_ptr<lb::OverlayView> screen_;  // the dimmed full-screen root
  bool dismissing_ = false;
};

class AnnouncementAlertView : public AHAlertView {
 public:
  std::optional<PushMessageDataModel> model;
  std::string cancelTitle, confirmTitle;
  AlertBlock cancelBlock, confirmBlock;
  int style = 0;
};

class CustomizeButton : public lb::OverlayButton {
 public:
  explicit CustomizeButton(const AnnouncementButtonConfig& config);
};

class CustomizeLoadingView : public lb::OverlayView {
 public:
  static constexpr const char* kLoadingText = "加载中...";
  static constexpr const char* kRetryText = "加载失败，点击重试";
  CustomizeLoadingView(lb::OverlayRect frame, int style);
  void showLoadingTips();
  void showRefresh();
  bool retrying() const { return retrying_; }
  std::function<void()> needRefresh;  // the delegate's retry

 private:
  std::shared_ptr<lb::OverlayLabel> label_;
  std::shared_ptr<lb::OverlayImage> refresh_;
  std::shared_ptr<lb::OverlayButton> tap_;
  int style_;
  bool retrying_ = false;
};
