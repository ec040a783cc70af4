/*
 * Scrolls one line of text from right to left across a band along the screen's top edge and
 * repeats the pass until it is stopped. setText strips line breaks, measures the line, derives the
 * pass time from its width and parks the label just beyond the right edge; beginAnimation then
 * reads that position and time. show lays the band out afresh, hangs it in a root overlay kept for
 * later shows, and starts the pass last, since nothing moves without a parent view. Methods such
 * as setText use the label without a check, so loadSubViews must have run first, which Create sees
 * to.
 */
#include "sdk/game/scroll_text_view.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/note_center.h"
#include "sdk/game/orvik_logger.h"

QLGameScrollTextView::QLGameScrollTextView(const std::optional<AnnouncementViewConfig>& config)
    : viewConfig_(config) {
  if (config && config->verticalViewFrame.height != 0) viewHeight_ = config->verticalViewFrame.height;
  frame = getCurrentFrameWithViewHeight(viewHeight_, curOrientation);
  clipsToBounds = true;
  userInteraction = false;
  backgroundColor = config && config->backgroundColor ? config->backgroundColor->ToArgb() : 0;
  animationInternal_ = kFirstPassSeconds;
}

std::shared_ptr<QLGameScrollTextView> QLGameScrollTextView::Create(const std::optional<AnnouncementViewConfig>& config) {
  auto banner = std::make_shared<QLGameScrollTextView>(config);
  std::weak_ptr<QLGameScrollTextView> weak = banner;
  // The note center keeps these callbacks, so they hold the banner weakly: a strong pointer would
  // keep it alive while the note stood, and the destructor that removes the notes would not run.
  banner->foregroundNote_ = lb::NoteCenter::Default().Add(lb::kNoteWillEnterForeground, [weak](const std::string&) {
    if (auto self = weak.lock()) self->restart();
  });
  banner->backgroundNote_ = lb::NoteCenter::Default().Add(lb::kNoteDidEnterBackground, [weak](const std::string&) {
    if (auto self = weak.lock()) self->stopAnimation();
  });
  banner->loadSubViews();
  return banner;
}

QLGameScrollTextView::~QLGameScrollTextView() {
  lb::NoteCenter::Default().Remove(foregroundNote_);
  lb::NoteCenter::Default().Remove(backgroundNote_);
}

// Gives the label the room right of the icon, with the font's y left free above and below. In a
// band 320 by 30 with an icon at x 0, 40 wide, and a font y of 5, that is {40, 5, 280, 20}.
// iconView_ must exist.
lb::OverlayRect QLGameScrollTextView::LabelFrameBesideIcon() const {
  const double fontY = viewConfig_ && viewConfig_->fontConfig ? viewConfig_->fontConfig->viewFrame.y : 0;
  const double left = iconView_->frame.x + iconView_->frame.width;
  return {left, fontY, frame.width - left, frame.height - 2 * fontY};
}

void QLGameScrollTextView::loadSubViews() {
  if (!textLbl_) {
    textLbl_ = std::make_shared<lb::OverlayLabel>(bounds());
    textLbl_->lines = 1;
    if (viewConfig_ && viewConfig_->fontConfig) {
      const AnnouncementFontConfig& font = *viewConfig_->fontConfig;
      if (font.fontSize > 0) textLbl_->fontSize = font.fontSize;
      if (font.fontColor) textLbl_->textColor = font.fontColor->ToArgb();
      if (font.fontShadowColor) textLbl_->shadowColor = font.fontShadowColor->ToArgb();
    }
    AddSubview(textLbl_);  // first, so the icon lies above it
  }
  if (!viewConfig_ || !viewConfig_->iconConfig) return;
  const AnnouncementIconConfig& icon = *viewConfig_->iconConfig;
  if (!iconView_) iconView_ = std::make_shared<lb::OverlayView>();
  iconView_->frame = {icon.viewFrame.x, 0, icon.viewFrame.width, frame.height};
  iconView_->backgroundColor = icon.backgroundColor;
  if (!subIconView_) subIconView_ = std::make_shared<lb::OverlayImage>();
  if (icon.backgroundImgPath) subIconView_->picturePath = *icon.backgroundImgPath;
  subIconView_->aspectFit = true;
  subIconView_->frame = icon.viewFrame;
  subIconView_->frame.x = iconView_->frame.width / 2 - icon.viewFrame.width / 2;
  subIconView_->frame.y = iconView_->frame.height / 2 - icon.viewFrame.height / 2;
  AddSubview(iconView_);
  iconView_->AddSubview(subIconView_);
  textLbl_->frame = LabelFrameBesideIcon();
}

void QLGameScrollTextView::reloadSubViewFrames() {
  // The whole band first, which stands when there is no icon; with one, the label is narrowed at
  // the end, once iconView_ has its new frame.
  textLbl_->frame = bounds();
  if (!viewConfig_ || !viewConfig_->iconConfig || !iconView_) return;
  const AnnouncementIconConfig& icon = *viewConfig_->iconConfig;
  // The backing keeps the banner's height, the picture its own; both
  // from the icon's frame.
  iconView_->frame = {icon.viewFrame.x, 0, icon.viewFrame.width, frame.height};
  subIconView_->frame = {iconView_->frame.width / 2 - icon.viewFrame.width / 2,
                         iconView_->frame.height / 2 - icon.viewFrame.height / 2, icon.viewFrame.width,
                         icon.viewFrame.height};
  textLbl_->frame = LabelFrameBesideIcon();
}

void QLGameScrollTextView::setText(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') line.push_back(c);
  const double w = lb::MeasureOverlayText(line, textLbl_->fontSize, 0, false).width;
  setTextInternal(line, static_cast<float>(w / kPointsPerSecond));
}

void QLGameScrollTextView::setTextInternal(const std::string& text, float seconds) {
  textLbl_->text = text;
  if (seconds > 0) animationInternal_ = seconds;
  // The label takes the text's own size, its width rounded up so that a fraction of a point is not
  // cut off; of the laid-out frame just y survives.
  const lb::OverlaySize measured = lb::MeasureOverlayText(text, textLbl_->fontSize, 0, false);
  OrvikLogf("-[QLGameScrollTextView setText:internal:]*** selfbounds:{{0, 0}, {%.0f, %.0f}}", frame.width,
            frame.height);
  // The text starts just beyond the right edge.
  textLbl_->frame = {frame.width, textLbl_->frame.y, std::ceil(measured.width), measured.height};
}

// In landscape the rectangle is centred on the strip it covers once turned a quarter about its
// centre. On a 320 by 480 screen with t = 30, landscape left gives {-225, 225, 480, 30}: centre
// (15, 240), so after the turn x runs from 0 to 30 and y from 0 to 480. The default case gives x =
// 65 and centre (305, 240), the strip from 290 to 320.
lb::OverlayRect QLGameScrollTextView::getCurrentFrameWithViewHeight(double t, int orientation) {
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  const double lg = std::max(screen.width, screen.height), sh = std::min(screen.width, screen.height);
  lb::OverlayRect r;
  switch (orientation) {
    case kOrientationPortrait: r = {0, 0, sh, t}; break;
    case kOrientationPortraitUpsideDown: r = {0, lg - t, sh, t}; break;
    case kOrientationLandscapeLeft: r = {t / 2 - lg / 2, lg / 2 - t / 2, lg, t}; break;
    default: r = {sh - t / 2 - lg / 2, lg / 2 - t / 2, lg, t}; break;
  }
  OrvikLogf("+[QLGameScrollTextView getCurrentFrameWithViewHeight:andOrientation:]*** rect:{{%.1f, %.1f}, {%.1f, %.1f}}",
            r.x, r.y, r.width, r.height);
  return r;
}

void QLGameScrollTextView::show() {
  // Starting from the full-width frame drops the inset and width of an earlier show, so the +=
  // below does not add up over repeated shows.
  frame = getCurrentFrameWithViewHeight(viewHeight_, curOrientation);
  reloadSubViewFrames();
  // The reload has put the label back inside the band; setting the same text again moves it beyond
  // the right edge.
  setText(textLbl_->text);
  transformToCurrentOrientation();
  if (curOrientation != kOrientationPortraitUpsideDown) frame.y += topInset();
  placeAlongLayout();
  std::shared_ptr<lb::OverlayView> self = shared_from_this();
  if (!splashWindow_) {
    const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
    splashWindow_ = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, screen.width, screen.height});
    splashWindow_->userInteraction = false;
    splashWindow_->AddSubview(self);
  } else if (superview() == nullptr) {
    splashWindow_->AddSubview(self);
  }
  lb::OverlayStack::Get().AddRoot(splashWindow_, lb::kLevelStatusBar + 1);
  beginAnimation();
}

double QLGameScrollTextView::topInset() const {
  if (!viewConfig_) return 0;
  const lb::OverlayRect& laid = IsPortrait(curOrientation) ? viewConfig_->verticalViewFrame : viewConfig_->horizontalViewFrame;
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  // A top that would push the band off the screen is not honoured.
  return laid.y > 0 && laid.y + viewHeight_ <= std::min(screen.width, screen.height) ? laid.y : 0;
}

void QLGameScrollTextView::placeAlongLayout() {
  if (!viewConfig_) return;
  const lb::OverlayRect& laid = IsPortrait(curOrientation) ? viewConfig_->verticalViewFrame : viewConfig_->horizontalViewFrame;
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  const double across = IsPortrait(curOrientation) ? std::min(screen.width, screen.height) : std::max(screen.width, screen.height);
  // With 480 points across, x 100 and width 280 are taken; x 300 and width 280 would end at 580,
  // so the full width stays. The negated test also turns away a width that is not a number.
  if (!(laid.width > 0) || laid.x < 0 || laid.x + laid.width > across || laid.width == frame.width) return;
  frame.x = laid.x;
  frame.width = laid.width;
  // The text starts again just beyond the new right edge.
  reloadSubViewFrames();
  setText(textLbl_->text);
}

void QLGameScrollTextView::hide() {
  // Stopped while still attached, because resetTextSize does nothing once the banner is out of a
  // window.
  stopAnimation();
  // The parent may hold the last other reference, so this one keeps the banner alive until the
  // method ends.
  std::shared_ptr<lb::OverlayView> keep = shared_from_this();
  RemoveFromSuperview();
  if (splashWindow_) lb::OverlayStack::Get().AddRoot(splashWindow_, lb::kLevelNormal - 1);
}

void QLGameScrollTextView::restart() {
  if (superview() != nullptr && InWindow()) beginAnimation();
}

void QLGameScrollTextView::beginAnimation() {
  textLbl_->RemoveAllAnimations();
  if (superview() == nullptr) return;
  if (textLbl_->superview() != this) InsertSubviewAtBack(textLbl_);
  // The banner owns the label, so a strong pointer inside the label's animation would form a
  // cycle.
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  lb::OverlayAnimation pass;
  pass.property = lb::OverlayAnimation::kX;
  pass.from = textLbl_->frame.x;
  // The pass ends when the text's right edge reaches x 0. It covers band plus text in the time
  // reckoned from the text alone: 320 + 400 points in 10 seconds is 72 a second.
  pass.to = -textLbl_->frame.width;
  pass.durationMs = static_cast<uint32_t>(std::lround(animationInternal_ * 1000));
  pass.repeatForever = true;
  pass.completion = [weak](bool finished) {
    auto self = weak.lock();
    if (!self || !finished) return;
    static_cast<QLGameScrollTextView*>(self.get())->resetTextSize();
    OrvikLogf("__47-[QLGameScrollTextView beginAnimation]_block_invoke*** Completed");
  };
  OrvikLogf("__47-[QLGameScrollTextView beginAnimation]_block_invoke*** animating");
  textLbl_->Animate(std::move(pass));
}

void QLGameScrollTextView::stopAnimation() {
  textLbl_->RemoveAllAnimations();
  RemoveAllAnimations();
  resetTextSize();
}

void QLGameScrollTextView::resetTextSize() {
  if (InWindow()) textLbl_->frame.x = frame.width;
}
