#include "sdk/game/ah_alert_view.h"

#include <algorithm>
#include <utility>

#include "platform/note_center.h"
#include "sdk/game/announcement_manager.h"

namespace {
// The alert on screen; the overlay stack keeps it alive.
AHAlertView* gPopped = nullptr;
// The dim behind an alert: half black, as a game popup's mask.
constexpr uint32_t kDimColor = 0x80000000;
}  // namespace

int StatusBarOrientation() { return kOrientationLandscapeRight; }

// ---------------------------------------------------------------- rotation

LQRotationView::LQRotationView(lb::OverlayRect f) : lb::OverlayView(f) { curOrientation = StatusBarOrientation(); }

LQRotationView::~LQRotationView() = default;

void LQRotationView::transformToCurrentOrientation() {
  if (IsPortrait(curOrientation)) return;
  // Turned by a quarter about its centre, then read in landscape
  // coordinates: the long edge of the portrait screen it hugged is the top.
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  const double shortSide = std::min(screen.width, screen.height);
  const double cx = frame.x + frame.width / 2;
  const double hugged = curOrientation == kOrientationLandscapeLeft ? cx : shortSide - cx;
  frame = {0, hugged - frame.height / 2, frame.width, frame.height};
}

// ---------------------------------------------------------------- alert

AHAlertView::AHAlertView() = default;

AHAlertView::~AHAlertView() {
  if (gPopped == this) gPopped = nullptr;
}

bool AHAlertView::alreadyPopover() { return gPopped != nullptr; }
AHAlertView* AHAlertView::getPopedView() { return gPopped; }

void AHAlertView::show() {
  if (gPopped == this) return;
  if (gPopped != nullptr) gPopped->dismiss();
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  screen_ = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, screen.width, screen.height});
  screen_->backgroundColor = kDimColor;
  screen_->tag = kWindowTag;
  screen_->AddSubview(shared_from_this());
  resizeAlertView();
  dismissing_ = false;
  alpha = 1;
  gPopped = this;
  lb::OverlayStack::Get().AddRoot(screen_, lb::kLevelAlert);
}

void AHAlertView::showWithStyle(int) { show(); }

void AHAlertView::dismiss() {
  RemoveAllAnimations();
  if (gPopped == this) gPopped = nullptr;
  if (screen_) {
    lb::OverlayStack::Get().RemoveRoot(screen_.get());
    std::shared_ptr<lb::OverlayView> keep = screen_;
    screen_.reset();
    RemoveFromSuperview();
  }
}

void AHAlertView::resizeAlertView() {
  const lb::OverlayRect& placed = IsPortrait(StatusBarOrientation()) ? verticalViewFrame : horizontalViewFrame;
  if (placed.width > 0 && placed.height > 0) {
    frame.width = placed.width;
    frame.height = placed.height;
  }
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  frame.x = (screen.width - frame.width) / 2;
  frame.y = (screen.height - frame.height) / 2;
  hasLayedOut = true;
}

void AHAlertView::DismissByButton() {
  if (dismissing_) return;
  dismissing_ = true;
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  lb::OverlayAnimation fade;
  fade.property = lb::OverlayAnimation::kAlpha;
  fade.from = alpha;
  fade.to = 0;
  fade.durationMs = kDismissMs;
  fade.completion = [weak](bool) {
    std::shared_ptr<lb::OverlayView> self = weak.lock();
    if (!self) return;
    auto* alert = static_cast<AHAlertView*>(self.get());
    if (!alert->dismissing_) return;
    alert->dismiss();
    lb::NoteCenter::Default().Post(kNoteAlertDismissed);
  };
  Animate(std::move(fade));
}

void AHAlertView::Wire(const std::shared_ptr<lb::OverlayButton>& btn, AlertBlock block) {
  if (!btn) return;
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  btn->action = [weak, block = std::move(block)] {
    std::shared_ptr<lb::OverlayView> self = weak.lock();
    if (!self) return;
    auto* alert = static_cast<AHAlertView*>(self.get());
    if (alert->dismissing_) return;  // a second touch during the fade
    if (block) block();
    alert->DismissByButton();
  };
}

void AHAlertView::setCancelButtonTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn,
                                       AlertBlock block) {
  if (!btn) return;
  btn->title = title;
  Wire(btn, std::move(block));
}

void AHAlertView::addButtonWithTitle(const std::string& title, const std::shared_ptr<lb::OverlayButton>& btn,
                                     AlertBlock block) {
  if (!btn) return;
  btn->title = title;
  Wire(btn, std::move(block));
}

void AHAlertView::applyTextAttributes(const TextAttributes& attributes, lb::OverlayLabel& label) {
  if (attributes.fontSize) label.fontSize = *attributes.fontSize;
  if (attributes.textColor) label.textColor = *attributes.textColor;
  if (attributes.align) label.align = *attributes.align;
}

// ---------------------------------------------------------------- button

CustomizeButton::CustomizeButton(const AnnouncementButtonConfig& config) : lb::OverlayButton(config.viewFrame) {
  backgroundColor = config.backgroundColor;
  if (config.normalImgPath) picture = *config.normalImgPath;
  if (config.selectedImgPath) pressedPicture = *config.selectedImgPath;
  titleColor = config.titleColor;
  if (config.titleFontSize > 0) titleSize = config.titleFontSize;
  title = config.btnTitle;
}

// ---------------------------------------------------------------- loading

CustomizeLoadingView::CustomizeLoadingView(lb::OverlayRect f, int style) : lb::OverlayView(f), style_(style) {
  backgroundColor = 0;
  refresh_ = std::make_shared<lb::OverlayImage>(lb::OverlayRect{f.width / 2 - 24, f.height / 2 - 56, 48, 48});
  if (std::optional<std::string> path = AnnouncementManager::getPathByStyle(style, "refresh.png"))
    refresh_->picturePath = *path;
  refresh_->aspectFit = true;
  refresh_->hidden = true;
  AddSubview(refresh_);
  label_ = std::make_shared<lb::OverlayLabel>(lb::OverlayRect{0, f.height / 2, f.width, 30});
  label_->align = lb::OverlayLabel::kCentre;
  label_->fontSize = 18;
  label_->textColor = 0xFF9AA4B1;
  AddSubview(label_);
  // The whole overlay answers the retry tap.
  tap_ = std::make_shared<lb::OverlayButton>(bounds());
  tap_->name = "btnNoticeRetry";
  tap_->hidden = true;
  tap_->action = [this] {
    if (retrying_ && needRefresh) needRefresh();
  };
  AddSubview(tap_);
}

void CustomizeLoadingView::showLoadingTips() {
  retrying_ = false;
  label_->text = kLoadingText;
  refresh_->hidden = true;
  tap_->hidden = true;
}

void CustomizeLoadingView::showRefresh() {
  retrying_ = true;
  label_->text = kRetryText;
  refresh_->hidden = false;
  tap_->hidden = false;
}
