/*
 * Shows one modal alert at a time over a dimmed backdrop, and also holds its notice and text
 * variants, the button and loading views they use, and the rotation arithmetic. Showing wraps the
 * alert in a new backdrop, lays it out and adds the backdrop to the overlay stack. Button presses
 * and the page's close request lead to a dismissal, whose fade ends in Finish, where the alert
 * leaves the screen and its page is closed. The weak backdrop pointer and the dismissing flag tell
 * these steps whether the alert is up. Alerts must be owned by a shared_ptr, because showing and
 * the callbacks rely on it.
 */
#include "sdk/game/ah_alert_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/note_center.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/customize_view.h"
#include "sdk/game/lq_common_methods.h"

// A fixed answer: code that asks for the orientation takes its landscape branch, so reposition
// reads horizontalViewFrame and deviceOrientationChanged compares the previous orientation with
// this value.
int StatusBarOrientation() { return kOrientationLandscapeRight; }

// ---------------------------------------------------------------- rotation

LQRotationView::LQRotationView(lb::OverlayRect f) : lb::OverlayView(f) { curOrientation = StatusBarOrientation(); }

LQRotationView::~LQRotationView() = default;

// Only the horizontal centre of the portrait frame matters, as it becomes the vertical centre
// after the turn. With a short side of 320, a 480 by 40 view at x = 60 has its centre at 300.
// Landscape right gives 320 - 300 = 20, so the new frame is {0, 0, 480, 40}, a strip along the
// top.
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

double LQRotationView::rotationForCurrentOrientation() const { return OrientationRotationAngle(curOrientation); }

// ---------------------------------------------------------------- rotation math

namespace AlertRotation {

double transformForOrientation(int orientation) { return OrientationRotationAngle(orientation); }

// Decides what a turn calls for without touching a view. The same orientation, or one landscape to
// the other, changes nothing, as the layout stays the same. Otherwise the alert is placed again: a
// turn to portrait is only marked, while other turns ask for the content to be rebuilt at once.
Change orientationChanged(int previous, int current) {
  Change c;
  if (previous == current) return c;
  const auto landscape = [](int o) { return o == kOrientationLandscapeRight || o == kOrientationLandscapeLeft; };
  if (landscape(previous) && landscape(current)) return c;
  c.reposition = true;
  if (current == kOrientationPortrait) {
    c.markRotated = true;
  } else {
    c.rebuildNow = true;
  }
  return c;
}

// Keeps edges sharp by putting the origin on a whole device pixel. For a width of 300.5 centred at
// 240 with scale 2, the origin is 89.75 and a pixel is 0.5 points. The remainder 0.25 moves the
// centre to 239.75 and the origin to 89.5. A scale that is zero, negative or not a number returns
// the plain centred rectangle.
lb::OverlayRect centredOnPixel(lb::OverlaySize size, double cx, double cy, double scale) {
  lb::OverlayRect r{cx - size.width / 2, cy - size.height / 2, size.width, size.height};
  if (!(scale > 0)) return r;
  const double pixel = 1 / scale;
  // Moving the centre back by the origin's remainders puts the origin on
  // the pixel below it.
  cx -= std::fmod(r.x, pixel);
  cy -= std::fmod(r.y, pixel);
  return {cx - size.width / 2, cy - size.height / 2, size.width, size.height};
}

}  // namespace AlertRotation

// ---------------------------------------------------------------- alert

namespace {
// The device pixels a point of the game's screen.
constexpr double kScreenScale = 2;
constexpr double kButtonHeight = 30;
constexpr double kButtonGap = 8;
}  // namespace

AHAlertView::AHAlertView() : AHAlertView(lb::OverlayRect{}) {}

AHAlertView::AHAlertView(lb::OverlayRect f) : lb::OverlayView(f) {
  backgroundColor = 0;
  tag = kWindowTag;
}

// Detaches the page before the alert goes, since the page can have another owner, such as a
// notice's loader, and would otherwise keep its delegate and handlers.
AHAlertView::~AHAlertView() {
  if (!contentPage) return;
  contentPage->SetDelegate(nullptr);
  contentPage->Stop();
  contentPage->bridge().SetDefaultHandler(nullptr);
  contentPage->bridge().RemoveHandler("closeAlert");
}

// The title and message have to be set before BuildParts, which copies them into labels; changing
// the fields afterwards doesn't change what is drawn. The last argument is not used.
std::shared_ptr<AHAlertView> AHAlertView::initWithTitle(const std::string& t, const std::string& m, int) {
  auto alert = std::make_shared<AHAlertView>(lb::OverlayRect{0, 0, kWidth, kHeight});
  alert->title = t;
  alert->message = m;
  alert->BuildParts();
  return alert;
}

// Stacks three strips of full width: title at 0 to 40, message at 40 to 190, buttons at 190 to
// 230. The message strip is made first because the button strip starts at its lower edge. The
// alert ends up 230 points high.
void AHAlertView::BuildParts() {
  const double w = frame.width;
  TextAttributes text;
  text.textColor = 0xFFFFFFFF;
  text.fontSize = 15;
  auto part = [&](lb::OverlayRect f, int position) {
    auto v = std::make_shared<CustomizeView>(f, position, 0);
    v->backgroundColor = 0;
    v->userInteraction = true;
    return v;
  };
  auto content = part({0, 40, w, 150}, 1);
  content->contentInsets = {6, 12, 6, 12};
  content->addLabelAsSubview(message, text);
  auto top = part({0, 0, w, 40}, 0);
  TextAttributes heading = text;
  heading.fontSize = 18;
  top->addLabelAsSubview(title, heading);
  auto bottom = part({0, content->frame.MaxY(), w, 40}, 2);
  AddSubview(content);
  AddSubview(top);
  AddSubview(bottom);
  contentView = content;
  topView = top;
  bottomView = bottom;
  // The three strips reach below the 132 points the alert starts with:
  // it is as tall as what it shows, so it centres as a whole.
  frame.height = bottom->frame.MaxY();
}

// Finds the alert by its window tag in the overlay roots. An alert that is still fading out counts
// as up, because its root stays until Finish removes it.
AHAlertView* AHAlertView::getPopedView() {
  for (const lb::OverlayStack::Root& root : lb::OverlayStack::Get().Roots())
    if (auto* alert = dynamic_cast<AHAlertView*>(root.view->ViewWithTag(kWindowTag))) return alert;
  return nullptr;
}

bool AHAlertView::alreadyPopover() { return getPopedView() != nullptr; }

void AHAlertView::show() { showWithStyle(presentationStyle); }

void AHAlertView::showWithStyle(int style) {
  // This refuses a second show of the same alert too, so nothing below can wrap an alert that
  // already sits in a backdrop.
  if (alreadyPopover()) {
    LB_LOG("AHAlertView: another alert is up; \"%s\" not shown", title.c_str());
    return;
  }
  // Handlers are installed once per page run; EndPage clears the flag, so an alert shown again
  // gets them anew. They hold the alert weakly, because the alert owns the page and a strong
  // reference would keep both alive forever. After the alert is gone they answer with an empty
  // string.
  if (contentPage && !bridged_) {
    bridged_ = true;
    std::weak_ptr<lb::OverlayView> weak = weak_from_this();
    auto deliver = [weak](const char* name) {
      return [weak, name](const std::string& data) -> std::string {
        std::shared_ptr<lb::OverlayView> self = weak.lock();
        return self ? static_cast<AHAlertView*>(self.get())->handleScriptMessage(name, data) : std::string();
      };
    };
    contentPage->bridge().SetDefaultHandler(deliver(""));
    contentPage->bridge().RegisterHandler("closeAlert", deliver("closeAlert"));
  }
  presentationStyle = style;
  dismissing_ = false;
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  // A root draws only its colour: the dim picture is its first subview.
  auto backdrop = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, screen.width, screen.height});
  // Kept weakly, since the backdrop owns the alert as its subview. Once AddRoot has run, the
  // stack's hold on the backdrop keeps both alive, and an expired pointer means the alert is not
  // up.
  backdrop_ = backdrop;
  auto dim = std::make_shared<lb::OverlayImage>(backdrop->bounds());
  if (std::optional<std::string> picture = backgroundGradientImage()) {
    dim->picturePath = *picture;
  } else {
    dim->backgroundColor = 0x80000000;  // no picture: an even dim
  }
  // Must stay the first subview: reposition stretches the front one to the full backdrop.
  backdrop->AddSubview(dim);
  backdrop->userInteraction = true;
  backdrop->AddSubview(shared_from_this());
  // An alert can be shown again after an earlier dismissal, so scale and opacity start fresh. The
  // layout then runs before the root is added, and the alert enters the stack with its final
  // frame.
  scale = 1;
  alpha = 1;
  reposition();
  lb::OverlayStack::Get().AddRoot(backdrop, lb::kLevelAlert);
  LB_LOG("AHAlertView: shown \"%s\" (presentation %d, %zu buttons)", title.c_str(), style,
         otherButtons.size() + (cancelButton ? 1 : 0) + (destructiveButton ? 1 : 0));
  // Pop runs two animations side by side, the scale on the alert and the fade on the backdrop.
  // Fade uses just the second, and other styles appear at once.
  if (style == kPresentPop) {
    lb::OverlayAnimation pop;
    pop.property = lb::OverlayAnimation::kScale;
    pop.keyValues = {0.01, 1.1, 0.9, 1.0};
    pop.durationMs = kPresentMs;
    Animate(std::move(pop));
  }
  if (style == kPresentPop || style == kPresentFade) {
    lb::OverlayAnimation fade;
    fade.property = lb::OverlayAnimation::kAlpha;
    fade.from = 0;
    fade.to = 1;
    fade.durationMs = kPresentMs;
    backdrop->Animate(std::move(fade));
  }
}

void AHAlertView::dismiss() { dismissWithStyle(dismissalStyle); }
void AHAlertView::dismissWithStyle(int style) { dismissWithStyle(style, false); }

// Starts the closing animation and leaves the real removal to Finish. The notify flag travels
// along and decides whether the dismissal note is posted: the public dismiss calls pass false, a
// button press passes true. Without a backdrop the alert is not up, and only the style is
// remembered.
void AHAlertView::dismissWithStyle(int style, bool notify) {
  dismissalStyle = style;
  std::shared_ptr<lb::OverlayView> backdrop = backdrop_.lock();
  if (!backdrop) return;
  // Running animations are dropped first, so a dismissal during the opening starts from the
  // current scale and opacity and doesn't compete with them.
  RemoveAllAnimations();
  backdrop->RemoveAllAnimations();
  dismissing_ = true;
  uint32_t ms = 0;
  lb::OverlayAnimation::Curve curve = lb::OverlayAnimation::kEaseIn;
  lb::OverlayAnimation own;
  bool moves = true;
  switch (style) {
    case kDismissShrink:
      ms = 300;
      own.property = lb::OverlayAnimation::kScale;
      own.from = scale;
      own.to = 0.01;
      break;
    case kDismissGrow:
      ms = 200;
      curve = lb::OverlayAnimation::kLinear;
      own.property = lb::OverlayAnimation::kScale;
      own.from = scale;
      own.to = 10;
      break;
    case kDismissFade:
      ms = 250;
      curve = lb::OverlayAnimation::kEaseInOut;
      // The alert itself stays put; the backdrop's fade below takes it along.
      moves = false;
      break;
    case kDismissFall: {
      ms = 700;
      // Falls "down" as the alert itself is turned; with no turn, down.
      const double turned = rotation;
      // The distance is one and a half backdrop heights. With no rotation and a backdrop 320 high,
      // the cosine is 1 and the alert travels 480 points down, while the second animation turns it
      // by an eighth of a circle.
      own.property = lb::OverlayAnimation::kY;
      own.from = frame.y;
      own.to = frame.y + 1.5 * backdrop->frame.height * std::cos(turned);
      lb::OverlayAnimation turn;
      turn.property = lb::OverlayAnimation::kRotation;
      turn.from = rotation;
      turn.to = rotation - M_PI / 4;
      turn.durationMs = ms;
      turn.curve = curve;
      Animate(std::move(turn));
      break;
    }
    // A style without an animation closes at once, in the same call.
    default:
      Finish(notify);
      return;
  }
  if (moves) {
    own.durationMs = ms;
    own.curve = curve;
    Animate(std::move(own));
  }
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  lb::OverlayAnimation fade;
  fade.property = lb::OverlayAnimation::kAlpha;
  fade.from = backdrop->alpha;
  fade.to = 0;
  fade.durationMs = ms;
  fade.curve = curve;
  // This fade is what ends the dismissal, and it lasts as long as the alert's own movement. If it
  // is cut short, the completion arrives with finished false and does nothing, which leaves the
  // removal to whatever replaced it.
  fade.completion = [weak, notify](bool finished) {
    std::shared_ptr<lb::OverlayView> self = weak.lock();
    if (!self || !finished) return;
    static_cast<AHAlertView*>(self.get())->Finish(notify);
  };
  backdrop->Animate(std::move(fade));
}

// Takes the alert off the screen and returns it to a state in which it can be shown again. The
// reference taken first keeps the object alive, as the backdrop may hold the last one.
void AHAlertView::Finish(bool notify) {
  std::shared_ptr<lb::OverlayView> keep = shared_from_this();
  RemoveAllAnimations();
  if (std::shared_ptr<lb::OverlayView> backdrop = backdrop_.lock()) {
    // Cleared before the root is removed, so a press that arrives during the removal finds no
    // backdrop and is ignored.
    backdrop_.reset();
    backdrop->RemoveAllAnimations();
    lb::OverlayStack::Get().RemoveRoot(backdrop.get());
    // Leaves the old backdrop, so that the next show can put the alert into a new one.
    RemoveFromSuperview();
  }
  scale = 1;
  rotation = 0;
  dismissing_ = false;
  // Off the screen, the alert may be kept (until the next notice), but
  // its page runs no more: no script, no timer, no bridge message.
  EndPage();
  if (!notify) return;
  // Posted last, when the root is gone and the flags are reset. An observer can therefore show the
  // next alert from inside the note without being refused.
  lb::NoteCenter::Default().Post(kNoteAlertDismissed);
  LB_LOG("AHAlertView: %s posted", kNoteAlertDismissed);
}

void AHAlertView::EndPage() {
  // Makes the next show install the bridge handlers again.
  bridged_ = false;
  if (contentPage) contentPage->Close();
}

void AnnouncementAlertView::EndPage() {
  AHAlertView::EndPage();
  // contentPage is the loader's own web view, closed just above: only the
  // page area is left to empty.
  if (contentLoader) contentLoader->page().Clear();
}

// Runs the button's block, then closes the alert with the dismissal note. A null button skips the
// block and just closes. The reference held here matters because the block may drop the owner's
// last one.
void AHAlertView::buttonWasPressed(lb::OverlayButton* button) {
  if (dismissing_ || backdrop_.expired()) return;  // a second touch during the dismissal
  std::shared_ptr<lb::OverlayView> keep = shared_from_this();
  if (button != nullptr) {
    const std::string& name = button->name.empty() ? button->title : button->name;
    LB_LOG("AHAlertView: %s pressed", name.c_str());
    auto it = blocks_.find(button);
    if (it != blocks_.end() && it->second) {
      AlertBlock block = it->second;  // the block may rebuild the buttons
      block();
    }
  }
  // A block may have closed the alert itself, in which case there is nothing left to do. If it did
  // so through dismiss(), no note is posted, since that path passes false.
  if (!backdrop_.expired() && !dismissing_) dismissWithStyle(dismissalStyle, true);
}

std::shared_ptr<lb::OverlayButton> AHAlertView::buttonWithTitle(const std::string& t) {
  auto b = std::make_shared<lb::OverlayButton>();
  b->title = t;
  return b;
}

// Ties a button to its block and to this alert. Setting the same button again replaces its block.
// The action holds the alert weakly and the button as a plain pointer, because a button owning a
// strong reference to itself would never be freed. The alert must already be owned by a
// shared_ptr: in a constructor weak_from_this is empty, and the press would do nothing.
void AHAlertView::setButtonWithTitle(const std::string& t, const std::shared_ptr<lb::OverlayButton>& btn,
                                     AlertBlock block) {
  if (!btn) return;
  btn->title = t;
  blocks_[btn.get()] = std::move(block);
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  lb::OverlayButton* raw = btn.get();
  btn->action = [weak, raw] {
    if (std::shared_ptr<lb::OverlayView> self = weak.lock()) static_cast<AHAlertView*>(self.get())->buttonWasPressed(raw);
  };
}

void AHAlertView::addButtonWithTitle(const std::string& t, const std::shared_ptr<lb::OverlayButton>& btn,
                                     AlertBlock block) {
  if (!btn) return;
  setButtonWithTitle(t, btn, std::move(block));
  otherButtons.push_back(btn);
  // Numbered after the push, so the first button ends in 1. A name the caller has set is kept.
  if (btn->name.empty()) btn->name = kButtonNamePrefix + std::to_string(otherButtons.size());
  if (btn->superview() != this) AddSubview(btn);
}

void AHAlertView::addButtonWithTitle(const std::string& t, AlertBlock block) {
  addButtonWithTitle(t, buttonWithTitle(t), std::move(block));
}

void AHAlertView::setCancelButtonTitle(const std::string& t, const std::shared_ptr<lb::OverlayButton>& btn,
                                       AlertBlock block) {
  if (!btn) return;
  setButtonWithTitle(t, btn, std::move(block));
  cancelButton = btn;
  if (btn->name.empty()) btn->name = kCancelName;
  if (btn->superview() != this) AddSubview(btn);
}

void AHAlertView::setCancelButtonTitle(const std::string& t, AlertBlock block) {
  setCancelButtonTitle(t, buttonWithTitle(t), std::move(block));
}

void AHAlertView::setDestructiveButtonTitle(const std::string& t, AlertBlock block) {
  std::shared_ptr<lb::OverlayButton> b = buttonWithTitle(t);
  setButtonWithTitle(t, b, std::move(block));
  destructiveButton = b;
  AddSubview(b);
}

// In a column the order is destructive, others, cancel at the bottom. In the two-button row cancel
// comes first, which puts it on the left.
std::vector<std::shared_ptr<lb::OverlayButton>> AHAlertView::allButtonsInHIGDisplayOrder() const {
  std::vector<std::shared_ptr<lb::OverlayButton>> all;
  if (destructiveButton) all.push_back(destructiveButton);
  all.insert(all.end(), otherButtons.begin(), otherButtons.end());
  if (cancelButton) {
    if (shouldUseSingleRowButtonLayout()) {
      all.insert(all.begin(), cancelButton);
    } else {
      all.push_back(cancelButton);
    }
  }
  return all;
}

// True just for cancel plus one other button. Two buttons without a cancel are stacked.
bool AHAlertView::shouldUseSingleRowButtonLayout() const {
  const size_t n = otherButtons.size() + (cancelButton ? 1 : 0) + (destructiveButton ? 1 : 0);
  return n == 2 && cancelButton != nullptr;
}

// Places the buttons in display order from the top of the rectangle, whose height is not read. In
// a row of width 276 each button gets (276 - 8) / 2 = 134 points and the second starts 142 points
// in. In a column the tops are 38 points apart, so three buttons need 106 points.
void AHAlertView::layoutButtonsWithinRect(lb::OverlayRect rect) {
  const std::vector<std::shared_ptr<lb::OverlayButton>> all = allButtonsInHIGDisplayOrder();
  if (shouldUseSingleRowButtonLayout()) {
    const double w = (rect.width - kButtonGap) / 2;
    all[0]->frame = {rect.x, rect.y, w, kButtonHeight};
    all[1]->frame = {rect.x + w + kButtonGap, rect.y, w, kButtonHeight};
    return;
  }
  double y = rect.y;
  for (const auto& b : all) {
    b->frame = {rect.x, y, rect.width, kButtonHeight};
    y += kButtonHeight + kButtonGap;
  }
}

std::string AHAlertView::handleScriptMessage(const std::string& name, const std::string& data) {
  if (name == "closeAlert") {
    LB_LOG("AHAlertView: the page asked to close the alert");
    // With a cancel button the page's request counts as a press, so the button's block runs and
    // the dismissal note is posted. Without one the alert closes with no note.
    if (cancelButton) {
      buttonWasPressed(cancelButton.get());
    } else {
      dismiss();
    }
    return "";
  }
  // The page's data, cut: a page may send a lot, and often.
  if (!contentPage || contentPage->pageLog().Allow())
    LB_LOG("Received message from javascript: %s%s", data.substr(0, 200).c_str(), data.size() > 200 ? "..." : "");
  return "Right back atcha";
}

// Acts on the difference between the last layout's orientation and the current one. When a
// reposition follows, it stores the current orientation, so a repeated call finds no change.
void AHAlertView::deviceOrientationChanged() {
  const AlertRotation::Change change = AlertRotation::orientationChanged(previousOrientation, StatusBarOrientation());
  if (change.markRotated) isRotated = true;
  if (change.rebuildNow) {
    isRotated = false;
    rotation = 0;
    resizeAlertView();
  }
  if (change.reposition) reposition();
}

void AHAlertView::reposition() {
  // One landscape layout: the backdrop takes the window, the content is
  // rebuilt, and the alert is centred on the screen.
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  if (std::shared_ptr<lb::OverlayView> backdrop = backdrop_.lock()) {
    backdrop->frame = {0, 0, screen.width, screen.height};
    // The front subview is the dim picture added by showWithStyle, and it has to cover the new
    // size as well.
    if (!backdrop->subviews().empty()) backdrop->subviews().front()->frame = backdrop->bounds();
  }
  // Comes before the size is read, because rebuilding the content may change it.
  resizeAlertView();
  const lb::OverlayRect& placed = IsPortrait(StatusBarOrientation()) ? verticalViewFrame : horizontalViewFrame;
  lb::OverlaySize size = this->size();
  // Just the width and height of the configured frame are used; its position gives way to
  // centring. An empty frame leaves the alert at its own size.
  if (placed.width > 0 && placed.height > 0) size = {placed.width, placed.height};
  frame = AlertRotation::centredOnPixel(size, screen.width / 2, screen.height / 2, kScreenScale);
  // Done on the first layout only, so a later one keeps the reader's place in the text. The kind
  // is checked before the cast, as the tag alone doesn't prove the view is a scroll view.
  if (!hasLayedOut) {
    if (auto* scroll = ViewWithTag(CustomizeView::kScrollTag); scroll && scroll->kind() == lb::OverlayKind::kScroll)
      static_cast<lb::OverlayScroll*>(scroll)->offsetY = 0;  // the indicators' flash: from the top
  }
  hasLayedOut = true;
  previousOrientation = StatusBarOrientation();
}

// Attributes that are not set leave the label's present values alone, so sets can be applied one
// after another.
void AHAlertView::applyTextAttributes(const TextAttributes& attributes, lb::OverlayLabel& label) {
  if (attributes.fontSize) label.fontSize = *attributes.fontSize;
  if (attributes.textColor) label.textColor = *attributes.textColor;
  if (attributes.shadowColor) label.shadowColor = *attributes.shadowColor;
  if (attributes.align) label.align = *attributes.align;
}

// A button takes the size and colour; shadow and alignment in the set have no effect here.
void AHAlertView::applyTextAttributes(const TextAttributes& attributes, lb::OverlayButton& button) {
  if (attributes.fontSize) button.titleSize = *attributes.fontSize;
  if (attributes.textColor) button.titleColor = *attributes.textColor;
}

// State 0 is the normal picture and state 1 the pressed one; entries for other states are passed
// over.
void AHAlertView::applyBackgroundImages(const std::map<int, std::string>& images, lb::OverlayButton& button) {
  for (const auto& [state, path] : images) {
    if (state == 0) button.picture = path;
    if (state == 1) button.pressedPicture = path;
  }
}

std::optional<std::string> AHAlertView::backgroundGradientImage() {
  return AnnouncementManager::getPathByStyle(0, "alert_backdrop.png");
}

// ---------------------------------------------------------------- notice alert

void AnnouncementAlertView::showWithStyle(int s) {
  // Remembered beforehand because a repeated show of a notice that is already up is refused by the
  // base class, and the check afterwards would take it for a new one and report it twice.
  const bool was = AHAlertView::getPopedView() == this;
  AHAlertView::showWithStyle(s);
  // Reported only when it really came up.
  if (!was && getPopedView() == this && model) LQCommonMethods::reportNoticeEvent(1, model->msgID);
}

// Called through the base class's reposition, hence also while the notice is being shown, before
// its root is added.
void AnnouncementAlertView::resizeAlertView() {
  AnnouncementManager::resizeAlertView(*this, StatusBarOrientation(), style);
}

// ---------------------------------------------------------------- text alert

std::shared_ptr<GameAlertView> GameAlertView::initWithTxt(const std::string& text, const std::string& t,
                                                          const std::string& cancelTitle, AlertBlock cancelBlock,
                                                          const std::string& confirmTitle, AlertBlock confirmBlock) {
  // Follows the steps of initWithTitle on the derived type. An empty title leaves its button out,
  // and a missing picture leaves an empty path. The layout comes last, since it depends on which
  // buttons exist.
  auto alert = std::make_shared<GameAlertView>();
  alert->frame = {0, 0, kWidth, kHeight};
  alert->title = t;
  alert->message = text;
  alert->BuildParts();
  const std::optional<std::string> normal = AnnouncementManager::getPathByStyle(0, "alert_button.png");
  const std::optional<std::string> cancel = AnnouncementManager::getPathByStyle(0, "alert_button_cancel.png");
  if (!cancelTitle.empty()) {
    alert->setCancelButtonTitle(cancelTitle, std::move(cancelBlock));
    alert->cancelButton->picture = cancel.value_or("");
    alert->cancelButton->titleSize = 15;
  }
  if (!confirmTitle.empty()) {
    alert->addButtonWithTitle(confirmTitle, std::move(confirmBlock));
    alert->otherButtons.back()->picture = normal.value_or("");
    alert->otherButtons.back()->titleSize = 15;
  }
  alert->layoutSubviews();
  return alert;
}

// Places the buttons over the bottom strip in the alert's own coordinates, as they are subviews of
// the alert and not of the strip. With the strip at 190 and 40 high, the row starts at 195. Before
// BuildParts there is no strip and nothing happens.
void GameAlertView::layoutSubviews() {
  if (!bottomView) return;
  const lb::OverlayRect strip = bottomView->frame;
  const lb::OverlayRect rect{strip.x + 12, strip.y + (strip.height - 30) / 2, strip.width - 24, 30};
  layoutButtonsWithinRect(rect);
  // A lone button: half the row, in the middle.
  std::shared_ptr<lb::OverlayButton> lone;
  if (!cancelButton && !otherButtons.empty()) lone = otherButtons.front();
  if (cancelButton && otherButtons.empty()) lone = cancelButton;
  // Overrides the full-width frame set just above. In an alert 300 wide the row is 276, the button
  // 134, and its left edge 150 - 67 = 83.
  if (lone) {
    const double w = (rect.width - 8) / 2;
    lone->frame = {frame.width / 2 - w / 2, rect.y, w, rect.height};
  }
}

std::shared_ptr<GameAlertView> GameAlertView::qlnoticeWithMsg(const std::string& msg, const std::string& t,
                                                              const std::string& confirmTitle,
                                                              const std::string& cancelTitle) {
  // Checked before anything is built, so callers must expect null. The blocks passed below are
  // null as well, which makes either button simply close the alert.
  if (alreadyPopover()) {
    LB_LOG("GameAlertView: an alert is up; \"%s\" not shown", t.c_str());
    return nullptr;
  }
  std::shared_ptr<GameAlertView> alert = initWithTxt(msg, t, cancelTitle, nullptr, confirmTitle, nullptr);
  alert->show();
  return alert;
}

// ---------------------------------------------------------------- button

CustomizeButton::CustomizeButton(const AnnouncementButtonConfig& c) : lb::OverlayButton(c.viewFrame), config(c) {
  // A colour missing from the configuration becomes 0, which is fully transparent.
  backgroundColor = c.backgroundColor ? c.backgroundColor->ToArgb() : 0;
  pressedBackgroundColor = c.selBackgroundColor ? c.selBackgroundColor->ToArgb() : 0;
  if (c.backgroundImgPath) picture = *c.backgroundImgPath;
  if (c.backgroundSelImgPath) pressedPicture = *c.backgroundSelImgPath;
  if (c.titleColor) titleColor = c.titleColor->ToArgb();
  if (c.btnTitleFontSize > 0) titleSize = c.btnTitleFontSize;
  for (auto* line : {&topLine_, &rightLine_}) {
    *line = std::make_shared<lb::OverlayView>();
    (*line)->backgroundColor = kSeparatorColor;
    (*line)->userInteraction = false;
    AddSubview(*line);
  }
  place(frame);
}

// Moves the button together with its separators, so changing the frame directly would leave them
// at the old size. The lines use the button's own coordinates, and a width under one point keeps
// the right line at 0.
void CustomizeButton::place(lb::OverlayRect f) {
  frame = f;
  topLine_->frame = {0, 0, f.width, 1};
  rightLine_->frame = {std::max(0.0, f.width - 1), 0, 1, f.height};
}

// ---------------------------------------------------------------- loading

CustomizeLoadingView::CustomizeLoadingView(lb::OverlayRect f, int style) : lb::OverlayView(f), style_(style) {
  backgroundColor = 0;
  label_ = std::make_shared<lb::OverlayLabel>(lb::OverlayRect{f.width / 2 - 40, f.height / 2 - 15, 80, 30});
  // The text and its size have to be set before CentreRow, which measures them.
  label_->text = LoadingText();
  label_->textColor = 0xFF000000;
  label_->fontSize = 16;
  indicator_ = std::make_shared<lb::OverlayImage>(lb::OverlayRect{0, 0, 20, 20});
  const std::string spinner = lb::BundleDir() + "/data/spinner/LoadingIcon/status1.png";
  if (lb::IsRegularFile(spinner)) indicator_->picturePath = spinner;
  indicator_->aspectFit = true;
  CentreRow(*indicator_);
  indicator_->frame.y = label_->frame.y + label_->frame.height / 2 - indicator_->frame.height / 2;
  AddSubview(label_);
  AddSubview(indicator_);
  refresh_ = std::make_shared<lb::OverlayImage>(lb::OverlayRect{0, 0, 24, 24});
  if (std::optional<std::string> path = AnnouncementManager::getPathByStyle(style, "refresh.png"))
    refresh_->picturePath = *path;
  refresh_->aspectFit = true;
  // The whole overlay answers the retry tap once it is attached.
  tap_ = std::make_shared<lb::OverlayButton>(bounds());
  tap_->name = "btnNoticeRetry";
  // The view owns this button, so a plain this is enough and a strong reference would form a
  // cycle. A tap counts only in the retry state and with a handler set.
  tap_->action = [this] {
    if (retrying_ && needRefresh) needRefresh();
  };
}

// The picture and the text as one row in the middle: the text's length
// differs by language, so the row is measured rather than placed at fixed
// offsets. A text wider than the overlay wraps onto more lines.
void CustomizeLoadingView::CentreRow(lb::OverlayView& picture) {
  constexpr double kGap = 4, kMargin = 8, kRowHeight = 30;
  const double room = std::max(0.0, frame.width - 2 * kMargin - picture.frame.width - kGap);
  const double text = lb::MeasureOverlayText(label_->text, label_->fontSize, 0, false).width + 2;
  label_->frame.width = std::min(text, room);
  label_->lines = text > room ? 0 : 1;
  label_->frame.height =
      text > room ? std::max(kRowHeight, lb::MeasureOverlayText(label_->text, label_->fontSize, room, true).height)
                  : kRowHeight;
  const double left = (frame.width - (picture.frame.width + kGap + label_->frame.width)) / 2;
  picture.frame.x = left;
  label_->frame.x = left + picture.frame.width + kGap;
}

// Returns to the waiting state: the retry button and refresh picture come off, and the row is
// centred again for the new text. Heights are read after CentreRow, because a wrapped text makes
// the label taller.
void CustomizeLoadingView::showLoadingTips() {
  retrying_ = false;
  indicator_->hidden = false;
  tap_->RemoveFromSuperview();
  label_->text = LoadingText();
  label_->textColor = kLoadingColor;
  CentreRow(*indicator_);
  label_->frame.y = RowCentre() - label_->frame.height / 2;
  indicator_->frame.y = label_->frame.y + label_->frame.height / 2 - indicator_->frame.height / 2;
  refresh_->RemoveFromSuperview();
}

// The counterpart of showLoadingTips, safe to call repeatedly because each view is added only if
// it is not attached yet. The refresh picture goes to the back, which leaves the retry button
// above it to receive the tap.
void CustomizeLoadingView::showRefresh() {
  retrying_ = true;
  indicator_->hidden = true;
  if (tap_->superview() != this) AddSubview(tap_);
  label_->text = RetryText();
  label_->textColor = kRetryColor;
  if (refresh_->superview() != this) InsertSubviewAtBack(refresh_);
  CentreRow(*refresh_);
  refresh_->frame.y = RowCentre() - refresh_->frame.height / 2;
  label_->frame.y = refresh_->frame.y + refresh_->frame.height / 2 - label_->frame.height / 2;
}
