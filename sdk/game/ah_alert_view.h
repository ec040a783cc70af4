// The SDK's own views on the overlay seam: the alert base, the notice
// alert, the configured button, the loading and retry overlay, and the
// view base that keeps itself to the screen's orientation.
//
// One SDK alert is on screen at a time, over a dimmed screen that takes
// every touch; a second one asked to show is refused. A button's block
// runs first; then the alert leaves by its dismissal style and, once gone,
// posts "nAHAlertViewDismissed". Dismissing it otherwise (dismiss) posts
// nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/captions.h"
#include "platform/overlay_view.h"
#include "platform/page/page_loader.h"
#include "platform/web_view.h"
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
  // The turn of the current orientation, in radians (drawn by nothing
  // here: the window never turns).
  double rotationForCurrentOrientation() const;
  // Subclasses lay themselves out here.
  virtual void setFrames() {}
  virtual void beginAnimation() { stopAnimation(); }
  virtual void stopAnimation() { RemoveAllAnimations(); }
  virtual void deviceOrientationChanged() { curOrientation = StatusBarOrientation(); }
};

// The rotation arithmetic of the alert, kept apart so it can be checked:
// the window here never turns, so only landscape ever reaches it.
namespace AlertRotation {
// The turn of the alert for a status-bar orientation, in radians.
double transformForOrientation(int orientation);
// What an orientation change does: nothing between equal orientations or
// between the two landscape ones; a turn to portrait marks the alert to
// be rebuilt when the turn ends; any other turn rebuilds it at once.
struct Change {
  bool reposition = false;
  bool markRotated = false;
  bool rebuildNow = false;
};
Change orientationChanged(int previous, int current);
// The origin that centres a `size` on `centre` with the origin on a whole
// device pixel of a screen of `scale` pixels a point.
lb::OverlayRect centredOnPixel(lb::OverlaySize size, double cx, double cy, double scale);
}  // namespace AlertRotation

class AHAlertView : public lb::OverlayView {
 public:
  // Presentation: 1 pops in, 2 fades in, any other value shows at once.
  // Dismissal: 1 shrinks, 2 grows, 3 fades, 4 falls turning, any other
  // value takes it off at once.
  enum { kPresentPop = 1, kPresentFade = 2 };
  enum { kDismissShrink = 1, kDismissGrow = 2, kDismissFade = 3, kDismissFall = 4, kDismissNow = 0 };
  static constexpr int kWindowTag = 23456;
  static constexpr double kWidth = 276, kHeight = 132;
  static constexpr uint32_t kPresentMs = 300;
  // The longest dismissal (style 4); the usual fade is 250 ms.
  static constexpr uint32_t kDismissMs = 700;
  // Names scripts press the buttons by, when their owner gave none.
  static constexpr const char* kCancelName = "AHAlertCancel";
  static constexpr const char* kButtonNamePrefix = "AHAlertButton";

  AHAlertView();
  explicit AHAlertView(lb::OverlayRect frame);
  ~AHAlertView() override;

  // A plain alert: the title strip, the message strip and the button
  // strip of the white style, stacked.
  static std::shared_ptr<AHAlertView> initWithTitle(const std::string& title, const std::string& message, int style = 0);

  // Whether an alert is on screen (found by its tag), and which.
  static bool alreadyPopover();
  static AHAlertView* getPopedView();

  void show();
  // Refused (nothing happens) while another alert is up.
  virtual void showWithStyle(int style);
  // Off the screen by the dismissal style; posts nothing.
  void dismiss();
  void dismissWithStyle(int style);
  void dismissWithStyle(int style, bool notify);
  // The button's block, then the dismissal with the notification.
  void buttonWasPressed(lb::OverlayButton* button);
  bool dismissing() const { return dismissing_; }

  // Buttons: the given one or a new one; its block runs on a press.
  static std::shared_ptr<lb::OverlayButton> buttonWithTitle(const std::string& title);
  void setButtonWithTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);
  void setCancelButtonTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);
  void setCancelButtonTitle(const std::string& title, AlertBlock block);
  void addButtonWithTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block);
  void addButtonWithTitle(const std::string& title, AlertBlock block);
  void setDestructiveButtonTitle(const std::string& title, AlertBlock block);
  // Destructive, the others in order, cancel; two with a cancel: cancel first.
  std::vector<std::shared_ptr<lb::OverlayButton>> allButtonsInHIGDisplayOrder() const;
  bool shouldUseSingleRowButtonLayout() const;
  // 30 points high: side by side in equal widths on one row, else a row each.
  void layoutButtonsWithinRect(lb::OverlayRect rect);

  // A message from the content page's script bridge: "closeAlert" presses
  // cancel (or just dismisses without one); an unnamed one is logged and
  // answered.
  std::string handleScriptMessage(const std::string& name, const std::string& data);

  // Placement: rebuilds the content (resizeAlertView), takes the frame of
  // the orientation when there is one and centres the alert on the screen.
  void reposition();
  // Hook for subclasses to rebuild their content.
  virtual void resizeAlertView() {}
  // The status bar turned: a turn to portrait marks the alert for a
  // rebuild when the turn ends, any other turn (but between the two
  // landscape ones) rebuilds it now; either way it is placed again.
  void deviceOrientationChanged();

  std::string title, message;
  std::shared_ptr<lb::OverlayView> topView, contentView, bottomView;
  std::vector<std::shared_ptr<lb::OverlayButton>> otherButtons;
  std::shared_ptr<lb::OverlayButton> cancelButton, destructiveButton;
  int presentationStyle = kPresentPop;
  int dismissalStyle = kDismissFade;
  std::vector<std::shared_ptr<lb::OverlayView>> contentViews;
  std::shared_ptr<lb::OverlayView> contentWebView;
  // The page shown as content, if any: its script bridge reaches the alert.
  std::shared_ptr<lb::WebView> contentPage;
  lb::OverlayRect verticalViewFrame, horizontalViewFrame;
  bool hasLayedOut = false;
  bool isRotated = false;
  int previousOrientation = kOrientationLandscapeRight;
  // The backdrop the alert lies on while shown.
  std::shared_ptr<lb::OverlayView> backdrop() const { return backdrop_.lock(); }

  // A label's look from an attributes record.
  struct TextAttributes {
    std::optional<double> fontSize;
    std::optional<uint32_t> textColor;
    std::optional<uint32_t> shadowColor;
    std::optional<int> align;
  };
  static void applyTextAttributes(const TextAttributes& attributes, lb::OverlayLabel& label);
  // The same for a button's title (its normal state; no shadow is drawn).
  static void applyTextAttributes(const TextAttributes& attributes, lb::OverlayButton& button);
  // Background pictures by control state: 0 normal, 1 highlighted; other
  // states have no picture of their own here.
  static void applyBackgroundImages(const std::map<int, std::string>& images, lb::OverlayButton& button);
  // The dim behind an alert (black, 0.1 in the middle to 0.7 at the corners).
  static std::optional<std::string> backgroundGradientImage();

 protected:
  void BuildParts();
  // The alert left the screen: its page ends (the alert may be kept).
  virtual void EndPage();

 private:
  void Finish(bool notify);
  std::map<const lb::OverlayButton*, AlertBlock> blocks_;
  // The stack owns the shown backdrop and the backdrop owns the alert: a
  // strong reference back would keep both alive after the stack let go.
  std::weak_ptr<lb::OverlayView> backdrop_;
  bool dismissing_ = false;
  bool bridged_ = false;
};

class AnnouncementAlertView : public AHAlertView {
 public:
  std::optional<PushMessageDataModel> model;
  // A web-page notice's page (its web view is contentPage), kept while the
  // alert's content is rebuilt.
  std::shared_ptr<lb::page::PageLoader> contentLoader;
  std::string cancelTitle, confirmTitle;
  AlertBlock cancelBlock, confirmBlock;
  int style = 0;
  // Shows, and reports the notice as shown only when it was.
  void showWithStyle(int style) override;
  void resizeAlertView() override;

 protected:
  void EndPage() override;
};

// A plain text alert with up to two buttons.
class GameAlertView : public AHAlertView {
 public:
  static const std::string& ConfirmTitle() { return lb::CaptionText(lb::Caption::kOk); }
  static const std::string& CancelTitle() { return lb::CaptionText(lb::Caption::kCancel); }
  // A button for each non-empty title; a lone button is centred.
  static std::shared_ptr<GameAlertView> initWithTxt(const std::string& text, const std::string& title,
                                                    const std::string& cancelTitle, AlertBlock cancelBlock,
                                                    const std::string& confirmTitle, AlertBlock confirmBlock);
  // Shows such an alert without blocks, unless an alert is up; the alert
  // shown, or null.
  static std::shared_ptr<GameAlertView> qlnoticeWithMsg(const std::string& msg, const std::string& title,
                                                        const std::string& confirmTitle,
                                                        const std::string& cancelTitle);
  void layoutSubviews();
};

// A button dressed from its layout record, with a thin light edge along
// its top and right sides (the separators of a button row).
class CustomizeButton : public lb::OverlayButton {
 public:
  static constexpr uint32_t kSeparatorColor = 0xFFDFDFDF;  // 223 of 255
  explicit CustomizeButton(const AnnouncementButtonConfig& config);
  // Moves the button, its separators with it.
  void place(lb::OverlayRect frame);
  // The button at the alert's right edge draws no right separator: the
  // panel's own edge ends the row, and a line there squares its corner.
  void setAtRightEdge(bool atEdge) { rightLine_->hidden = atEdge; }
  std::optional<AnnouncementButtonConfig> config;

 private:
  std::shared_ptr<lb::OverlayView> topLine_, rightLine_;
};

// The loading and tap-to-retry overlay of a page notice: a spinner beside
// "Loading...", or, once loading failed, the refresh picture beside a blue
// "Not loaded. Tap to retry." that a tap on the overlay retries (both
// in the locale's language).
class CustomizeLoadingView : public lb::OverlayView {
 public:
  static const std::string& LoadingText() { return lb::CaptionText(lb::Caption::kLoading); }
  static const std::string& RetryText() { return lb::CaptionText(lb::Caption::kLoadFailedRetry); }
  static constexpr uint32_t kRetryColor = 0xFF328FFF;  // 50, 143, 255
  static constexpr uint32_t kLoadingColor = 0xFF808080;
  CustomizeLoadingView(lb::OverlayRect frame, int style);
  void showLoadingTips();
  void showRefresh();
  bool retrying() const { return retrying_; }
  bool spinning() const { return !indicator_->hidden; }
  const std::shared_ptr<lb::OverlayLabel>& label() const { return label_; }
  const std::shared_ptr<lb::OverlayImage>& refreshView() const { return refresh_; }
  const std::shared_ptr<lb::OverlayImage>& spinnerView() const { return indicator_; }
  std::function<void()> needRefresh;  // the delegate's retry

 private:
  // The y of the overlay's own centre in its parent, where the rows sit.
  double RowCentre() const { return frame.y + frame.height / 2; }
  void CentreRow(lb::OverlayView& picture);
  std::shared_ptr<lb::OverlayLabel> label_;
  std::shared_ptr<lb::OverlayImage> indicator_;
  std::shared_ptr<lb::OverlayImage> refresh_;
  std::shared_ptr<lb::OverlayButton> tap_;
  int style_;
  bool retrying_ = false;
};
