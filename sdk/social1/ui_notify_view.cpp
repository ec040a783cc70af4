/*
 * Runs a translucent message panel through one chain: presentWithDuration fades it in, fadeAfter
 * holds it on a timer, and a last fade takes it to zero and calls the completion. Both fades go
 * through FadeTo, whose frames feed setCurrentOpacity, so currentOpacity_ is at once the shown
 * value and the start of the next fade. The callbacks hold a raw this and so test a weak reference
 * to alive_ before touching the view.
 */
#include "sdk/social1/ui_notify_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/timers.h"
#include "sdk/social1/rw_api_tool.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Clamps alpha to 0..1 and rounds it to a byte: 0.75 gives 191, so the colour is 0xBF000000.
uint32_t BlackWithAlpha(double alpha) {
  const double a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
  return (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (kBlack & 0x00FFFFFF);
}

}  // namespace

std::shared_ptr<UINotifyView> UINotifyView::notifyViewWithImage(const std::string& image, const std::string& text) {
  return std::make_shared<UINotifyView>(image, text);
}

UINotifyView::UINotifyView(const std::string& image, const std::string& text)
    : lb::OverlayView(defaultFrame()), image_(image), text_(text) {
  userInteraction = false;
  backgroundView_ = std::make_shared<lb::OverlayView>(bounds());
  backgroundView_->backgroundColor = BlackWithAlpha(currentOpacity_);
  backgroundView_->userInteraction = false;
  imageView_ = std::make_shared<lb::OverlayImage>();
  imageView_->picturePath = image_;
  imageView_->alpha = 0;
  imageView_->userInteraction = false;
  textLabel_ = std::make_shared<lb::OverlayLabel>();
  textLabel_->text = text_;
  textLabel_->fontSize = kFontSize;
  textLabel_->textColor = kWhite;
  textLabel_->align = lb::OverlayLabel::kCentre;
  textLabel_->lines = 0;
  textLabel_->alpha = 0;
  textLabel_->userInteraction = false;
  AddSubview(backgroundView_);
  AddSubview(imageView_);
  AddSubview(textLabel_);
  // Must come last: it reads the background's frame and sets those of the icon and the label.
  ajustTextAndImagePosition();
}

// alive_ is the one strong reference, so its release here makes the callbacks' weak copies expire.
UINotifyView::~UINotifyView() {
  *alive_ = false;
  if (fadeTimer_ != 0) lb::Timers::Main().Cancel(fadeTimer_);
}

void UINotifyView::setImage(const std::string& image) {
  image_ = image;
  imageView_->picturePath = image;
  ajustTextAndImagePosition();
}

void UINotifyView::setText(const std::string& text) {
  text_ = text;
  textLabel_->text = text;
  ajustTextAndImagePosition();
}

// Any opacity above zero shows icon and text in full: 0.01 gives them alpha 1 over a panel of
// 0x03000000.
void UINotifyView::setCurrentOpacity(double opacity) {
  const float shown = opacity > 0 ? 1.0f : 0.0f;
  imageView_->alpha = shown;
  textLabel_->alpha = shown;
  backgroundView_->backgroundColor = BlackWithAlpha(opacity);
  currentOpacity_ = opacity;
}

void UINotifyView::ajustTextAndImagePosition() {
  const lb::OverlayRect panel = backgroundView_->frame;
  lb::OverlaySize picture;
  if (image_.empty() || !lb::OverlayPictureSize(image_, &picture)) picture = {};
  // The icon is drawn at half its pixel size. With a 40x40 picture and a text 100 wide on the
  // 280x45 panel, the icon is 20x20 at x 80, y 12.5, and the text starts at x 100.
  const double iw = picture.width / 2, ih = picture.height / 2;
  // A text longer than the panel holds (a translated one) wraps inside it
  // rather than run past its edges.
  constexpr double kMargin = 8;
  const double room = std::max(0.0, panel.width - iw - 2 * kMargin);
  const double textWidth =
      text_.empty() ? 0 : std::min(room, std::ceil(lb::MeasureOverlayText(text_, kFontSize, 0, false).width));
  imageView_->frame = {(panel.width - iw - textWidth) / 2, (panel.height - ih) / 2, iw, ih};
  textLabel_->frame = {imageView_->frame.x + iw, 0, textWidth, panel.height};
}

void UINotifyView::FadeTo(double target, double seconds, std::function<void(bool finished)> done) {
  lb::OverlayAnimation fade;
  fade.property = lb::OverlayAnimation::kCustom;
  fade.from = currentOpacity_;
  fade.to = target;
  fade.durationMs = static_cast<uint32_t>(std::lround(seconds < 0 ? 0 : seconds * 1000));
  std::weak_ptr<bool> alive = alive_;
  fade.onValue = [this, alive](double value) {
    if (!alive.expired()) setCurrentOpacity(value);
  };
  fade.completion = std::move(done);
  Animate(std::move(fade));
}

void UINotifyView::presentWithDuration(double duration, double speed, lb::OverlayView*,
                                       std::function<void()> completion) {
  isAnimating_ = true;
  std::weak_ptr<bool> alive = alive_;
  FadeTo(destinationOpacity_, speed, [this, alive, duration, speed, completion](bool finished) {
    // An interrupted fade-in leaves the panel where it got to.
    if (!finished || alive.expired()) return;
    fadeAfter(duration, speed, completion);
  });
}

void UINotifyView::fadeAfter(double delay, double speed, std::function<void()> completion) {
  // One hold at a time: a new call replaces the pending one.
  if (fadeTimer_ != 0) lb::Timers::Main().Cancel(fadeTimer_);
  std::weak_ptr<bool> alive = alive_;
  fadeTimer_ = performBlockAfterDelay([this, alive, speed, completion] {
    if (alive.expired()) return;
    // Cleared first, so that neither a later fadeAfter nor the destructor cancels a timer that has
    // already fired.
    fadeTimer_ = 0;
    FadeTo(0, speed, [this, alive, completion](bool finished) {
      if (!finished || alive.expired()) return;
      // Reset before the completion runs, which therefore sees isAnimating() as false.
      isAnimating_ = false;
      if (completion) completion();
    });
  }, delay);
}
