/*
 * Keeps trees of shared views, runs their animations and routes pinches and the back key to the
 * front-most taker. Superviews own their subviews, while the link upwards is a raw pointer that
 * each change to the tree must keep in step. OverlayStack owns the roots; its Tick turns clock
 * time into a step that StepAnimations carries down every tree. Completions and button actions may
 * change the tree or the stack, so the code works on copies and holds references while they run.
 * Text and picture sizes come from the installed host.
 */
#include "platform/overlay_view.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/utf8.h"

namespace lb {

// ---------------------------------------------------------------- views

namespace {
size_t g_liveViews = 0;  // main thread only, as every view call
}  // namespace

OverlayView::OverlayView(OverlayRect f, OverlayKind kind) : frame(f), kind_(kind) { ++g_liveViews; }

size_t OverlayView::LiveCount() { return g_liveViews; }

OverlayView::~OverlayView() {
  --g_liveViews;
  // Subviews may outlive this view through other owners; their raw link would otherwise point at
  // freed memory.
  for (auto& child : subviews_) child->superview_ = nullptr;
}

void OverlayView::AddSubview(const std::shared_ptr<OverlayView>& child) {
  if (!child || child.get() == this) return;
  std::shared_ptr<OverlayView> keep = child;  // its old superview may hold the last reference
  keep->RemoveFromSuperview();
  keep->superview_ = this;
  subviews_.push_back(keep);
}

void OverlayView::InsertSubviewAtBack(const std::shared_ptr<OverlayView>& child) {
  if (!child || child.get() == this) return;
  std::shared_ptr<OverlayView> keep = child;
  keep->RemoveFromSuperview();
  keep->superview_ = this;
  subviews_.insert(subviews_.begin(), keep);
}

void OverlayView::RemoveFromSuperview() {
  OverlayView* parent = superview_;
  if (parent == nullptr) return;
  superview_ = nullptr;
  auto& list = parent->subviews_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Erasing may drop the last reference to this view: keep it alive
      // until the call returns.
      std::shared_ptr<OverlayView> keep = *it;
      list.erase(it);
      return;
    }
  }
}

void OverlayView::RemoveAllSubviews() {
  std::vector<std::shared_ptr<OverlayView>> old;
  // The list is emptied first, and the subviews are released only when `old` goes out of scope,
  // after their links are cleared.
  old.swap(subviews_);
  for (auto& child : old) child->superview_ = nullptr;
}

OverlayView* OverlayView::ViewWithTag(int wanted) {
  if (tag == wanted) return this;
  for (auto& child : subviews_)
    if (OverlayView* found = child->ViewWithTag(wanted)) return found;
  return nullptr;
}

bool OverlayView::InWindow() const {
  const OverlayView* top = this;
  while (top->superview_ != nullptr) top = top->superview_;
  return OverlayStack::Get().HasRoot(top);
}

void OverlayView::Apply(const OverlayAnimation& a, double value) {
  switch (a.property) {
    case OverlayAnimation::kX: frame.x = value; break;
    case OverlayAnimation::kAlpha: alpha = static_cast<float>(value); break;
    case OverlayAnimation::kScale: scale = value; break;
    case OverlayAnimation::kY: frame.y = value; break;
    case OverlayAnimation::kRotation: rotation = value; break;
    case OverlayAnimation::kOffsetX:
      if (kind_ == OverlayKind::kScroll) static_cast<OverlayScroll*>(this)->offsetX = value;
      break;
    case OverlayAnimation::kCustom:
      if (a.onValue) a.onValue(value);
      break;
  }
}

namespace {
// Progress 0..1 through the curve, then through the key frames.
double ValueAt(const OverlayAnimation& a, double t) {
  // The curve bends time before the key frames are looked up: halfway through, kEaseIn gives 0.25;
  // a quarter through, kEaseInOut gives 0.0625 * 2.5 = 0.15625.
  if (a.curve == OverlayAnimation::kEaseIn) t = t * t;
  if (a.curve == OverlayAnimation::kEaseInOut) t = t * t * (3 - 2 * t);
  if (a.keyValues.empty()) return a.from + (a.to - a.from) * t;
  // Returning the last frame at t >= 1 keeps keyValues[i + 1] below within the list.
  if (a.keyValues.size() == 1 || t >= 1) return a.keyValues.back();
  // With frames 0, 10, 4 and t = 0.75, `at` is 1.5, so the value lies halfway from 10 to 4: 7.
  const double at = t * static_cast<double>(a.keyValues.size() - 1);
  const size_t i = static_cast<size_t>(at);
  return a.keyValues[i] + (a.keyValues[i + 1] - a.keyValues[i]) * (at - static_cast<double>(i));
}
}  // namespace

void OverlayView::Animate(OverlayAnimation animation) {
  animation.elapsedMs = 0;
  // With key frames, from and to become the first and last frame, since the start and the finish
  // apply those two fields directly.
  if (!animation.keyValues.empty()) {
    animation.from = animation.keyValues.front();
    animation.to = animation.keyValues.back();
  }
  Apply(animation, animation.from);
  animations_.push_back(std::move(animation));
}

void OverlayView::RemoveAllAnimations() {
  std::vector<OverlayAnimation> old;
  // Swapped out before the calls, so a completion may start a new animation without disturbing
  // this loop or having it removed.
  old.swap(animations_);
  for (auto& a : old)
    if (a.completion) a.completion(false);
}

void OverlayView::StepAnimations(uint32_t ms) {
  // Needs a view owned by a shared_ptr. The reference keeps it alive if a completion drops its
  // last owner.
  std::shared_ptr<OverlayView> keep = shared_from_this();
  std::vector<OverlayAnimation> finished;
  for (auto it = animations_.begin(); it != animations_.end();) {
    OverlayAnimation& a = *it;
    a.elapsedMs += ms;
    // A zero duration finishes at once even when set to repeat, which also keeps the modulo and
    // the division below from dividing by zero.
    if (a.durationMs == 0 || (!a.repeatForever && a.elapsedMs >= a.durationMs)) {
      Apply(a, a.to);
      finished.push_back(std::move(a));
      it = animations_.erase(it);
      continue;
    }
    // The overshoot carries into the next round: 900 ms plus a step of 300 in a 1000 ms loop goes
    // on from 200.
    if (a.repeatForever) a.elapsedMs %= a.durationMs;
    Apply(a, ValueAt(a, static_cast<double>(a.elapsedMs) / a.durationMs));
    ++it;
  }
  // Completions wait until the loop is over, because one that calls Animate would invalidate its
  // iterator. An animation started here on this view first advances at the next step.
  for (auto& a : finished)
    if (a.completion) a.completion(true);
  std::vector<std::shared_ptr<OverlayView>> children = subviews_;
  for (auto& child : children) child->StepAnimations(ms);
}

void OverlayButton::Press() {
  if (action) {
    // The action may take the button off screen; it must outlive the call.
    std::shared_ptr<OverlayView> keep = shared_from_this();
    // Run from a copy, so the action may replace or clear `action` while it is running.
    std::function<void()> run = action;
    run();
  }
}

// ---------------------------------------------------------------- stack

OverlayStack& OverlayStack::Get() {
  static OverlayStack stack;
  return stack;
}

void OverlayStack::AddRoot(const std::shared_ptr<OverlayView>& root, int level) {
  if (!root) return;
  for (Root& r : roots_) {
    if (r.view == root) {
      r.level = level;
      return;
    }
  }
  // A root has no superview; InWindow relies on this when it climbs to the top view and looks it
  // up among the roots.
  root->RemoveFromSuperview();
  roots_.push_back({root, level});
}

void OverlayStack::RemoveRoot(const OverlayView* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->view.get() == root) {
      // Holds the view until the erase is done, so a destructor it sets off finds the list in
      // order.
      Root keep = *it;
      roots_.erase(it);
      return;
    }
  }
}

bool OverlayStack::HasRoot(const OverlayView* root) const {
  return std::any_of(roots_.begin(), roots_.end(), [&](const Root& r) { return r.view.get() == root; });
}

int OverlayStack::LevelOf(const OverlayView* root) const {
  for (const Root& r : roots_)
    if (r.view.get() == root) return r.level;
  return kLevelNormal - 1;
}

std::vector<std::shared_ptr<OverlayView>> OverlayStack::VisibleRoots() const {
  std::vector<Root> sorted;
  for (const Root& r : roots_)
    if (r.level >= kLevelNormal) sorted.push_back(r);
  // Stable, so roots of one level stay in the order they were hung: levels 1000, 0, 1000 come out
  // as the second, the first, the third.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Root& a, const Root& b) { return a.level < b.level; });
  std::vector<std::shared_ptr<OverlayView>> out;
  for (const Root& r : sorted) out.push_back(r.view);
  return out;
}

void OverlayStack::Tick(uint32_t nowMs) {
  // The first tick, also after Clear, has no earlier time to measure from and advances nothing.
  const uint32_t step = ticked_ ? ElapsedMs(lastTick_, nowMs) : 0;
  ticked_ = true;
  lastTick_ = nowMs;
  std::vector<Root> roots = roots_;  // a completion may hang or take roots
  for (Root& r : roots) r.view->StepAnimations(step);
}

namespace {
// Searches subviews front to back and before the view itself, so the deepest front-most taker
// wins. A hidden view rules out its whole subtree.
OverlayView* PinchTarget(OverlayView& v) {
  if (v.hidden) return nullptr;
  const auto& subs = v.subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (OverlayView* found = PinchTarget(**it)) return found;
  return v.onPinch ? &v : nullptr;
}
}  // namespace

bool OverlayStack::Pinch(double factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0)) return false;
  const std::vector<std::shared_ptr<OverlayView>> roots = VisibleRoots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if ((*it)->hidden) continue;
    if (OverlayView* target = PinchTarget(**it)) {
      target->onPinch(factor);
      return true;
    }
    if ((*it)->userInteraction) return false;
  }
  return false;
}

bool OverlayStack::Back() {
  const std::vector<std::shared_ptr<OverlayView>> roots = VisibleRoots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // Unlike in Pinch, a root that takes touches but has no onBack does not stop the search; the
    // key goes on to the roots behind it.
    if ((*it)->hidden || !(*it)->onBack) continue;
    const std::function<void()> back = (*it)->onBack;  // the call may take the root down
    back();
    return true;
  }
  return false;
}

void OverlayStack::Clear() {
  roots_.clear();
  ticked_ = false;
}

// ---------------------------------------------------------------- host

namespace {
OverlayHost* gHost = nullptr;
}

// The pointer is not owned: the host must stay alive while installed, and null brings back the
// estimate.
void SetOverlayHost(OverlayHost* host) { gHost = host; }

OverlaySize MeasureOverlayText(const std::string& text, double fontSize, double maxWidth, bool wrap) {
  if (gHost != nullptr) return gHost->MeasureText(text, fontSize, maxWidth, wrap);
  if (text.empty()) return {};
  const double charWidth = fontSize / 2;
  const double total = static_cast<double>(Utf8ToWString(text).size()) * charWidth;
  if (!wrap || maxWidth <= 0 || total <= maxWidth) return {total, fontSize * 1.2};
  // At least one character a line, so the division below never meets zero. For 25 characters at
  // size 20 and width 100: 10 a line, 3 lines, 72 high.
  const double perLine = std::max(1.0, std::floor(maxWidth / charWidth));
  const double lines = std::ceil(total / charWidth / perLine);
  return {maxWidth, lines * fontSize * 1.2};
}

bool OverlayPictureSize(const std::string& path, OverlaySize* size) {
  // On this path `size` is left untouched, so callers must check the result before reading it.
  if (gHost == nullptr || path.empty()) return false;
  return gHost->PictureSize(path, size);
}

}  // namespace lb
