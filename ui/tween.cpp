/*
 * Turns elapsed time into eased positions and alphas and writes them into controls. The free
 * functions are the curves: each takes time t, start b, change c and duration d, and
 * CCTween::Tween picks one by type and ease. TweenManager holds the running tweens in tweens_ with
 * a parallel dead_ flag per index. Update computes the current values, Apply writes them, and
 * ended tweens are only flagged. Sweep then compacts both lists, and it must not run during the
 * Update loop because that loop walks them by index.
 */
#include "ui/tween.h"

#include <cmath>

#include "platform/log.h"
#include "ui/control.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- single precision
float Quad(int e, float t, float b, float c, float d) {
  switch (e) {
    case kEaseIn: t /= d; return c * t * t + b;
    case kEaseOut: t /= d; return -c * t * (t - 2) + b;
    // t now runs 0 to 2, with one half of the curve on each side of 1. Both halves give c / 2 + b
    // at t = 1, so there is no jump.
    case kEaseInOut:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t + b;
      t -= 1;
      return -c / 2 * (t * (t - 2) - 1) + b;
  }
  return 0;  // no line for this one
}

float Cubic(int e, float t, float b, float c, float d) {
  switch (e) {
    case kEaseIn: t /= d; return c * t * t * t + b;
    // t is shifted to -1..0, so the cube plus 1 climbs from 0 to 1.
    case kEaseOut: t = t / d - 1; return c * (t * t * t + 1) + b;
    default:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t + 2) + b;
  }
}

float Quart(int e, float t, float b, float c, float d) {
  switch (e) {
    case kEaseIn: t /= d; return c * t * t * t * t + b;
    // An even power is positive at t = -1, hence the negated c and the - 1 where the odd powers
    // use + 1.
    case kEaseOut: t = t / d - 1; return -c * (t * t * t * t - 1) + b;
    default:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t * t + b;
      t -= 2;
      return -c / 2 * (t * t * t * t - 2) + b;
  }
}

float Quint(int e, float t, float b, float c, float d) {
  switch (e) {
    case kEaseIn: t /= d; return c * t * t * t * t * t + b;
    case kEaseOut: t = t / d - 1; return c * (t * t * t * t * t + 1) + b;
    default:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t * t * t + 2) + b;
  }
}

float Back(int e, float t, float b, float c, float d) {
  // s sets how far the curve overshoots. Easing in at half time gives 0.25 * (2.70158 * 0.5 -
  // 1.70158), about -0.088, so the value first moves about 9% of c away from the target.
  float s = 1.70158f;
  switch (e) {
    case kEaseIn: t /= d; return c * t * t * ((s + 1) * t - s) + b;
    case kEaseOut: t = t / d - 1; return c * (t * t * ((s + 1) * t + s) + 1) + b;
    default:
      s *= 1.525f;
      t /= d / 2;
      if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
      t -= 2;
      return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
  }
}

// ---- double precision, t rounded to float on the way
double Sine(int e, double t, double b, double c, double d) {
  switch (e) {
    case kEaseIn: return -c * std::cos(t / d * (kPi / 2)) + c + b;
    case kEaseOut: return c * std::sin(t / d * (kPi / 2)) + b;
    default: return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
  }
}

double Expo(int e, double t, double b, double c, double d) {
  switch (e) {
    // The power alone would give c / 1024 at t = 0 instead of nothing, so the exact ends are
    // returned separately here and in the other forms.
    case kEaseIn: return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b;
    case kEaseOut: return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
    default:
      if (t == 0) return b;
      if (t == d) return b + c;
      t = float(t / (d / 2));
      if (t < 1) return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
      t = float(t - 1);
      return c / 2 * (-std::pow(2.0, -10 * t) + 2) + b;
  }
}

double Circ(int e, double t, double b, double c, double d) {
  switch (e) {
    case kEaseIn: t = float(t / d); return -c * (std::sqrt(1 - t * t) - 1) + b;
    case kEaseOut: t = float(t / d - 1); return c * std::sqrt(1 - t * t) + b;
    default:
      t = float(t / (d / 2));
      if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
      t = float(t - 2);
      return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
  }
}

double Elastic(int e, double t, double b, double c, double d) {
  if (t == 0) return b;
  switch (e) {
    case kEaseIn: {
      t = float(t / d);
      if (t == 1) return b + c;
      // p is the period of the swing and s a quarter of it. At the end of the ease the sine is
      // therefore at -1, which with the leading minus lands on b + c.
      const double p = d * 0.3, a = c, s = p / 4;
      t = float(t - 1);
      return -(a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    case kEaseOut: {
      t = float(t / d);
      if (t == 1) return b + c;
      const double p = d * 0.3, a = c, s = p / 4;
      return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
    }
    default: {
      t = float(t / (d / 2));
      if (t == 2) return b + c;
      // The period is longer here, 0.45 of d. The halves meet at t = 1 with c / 2 + b.
      const double p = d * (0.3 * 1.5), a = c, s = p / 4;
      if (t < 1) {
        t = float(t - 1);
        return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
      }
      t = float(t - 1);
      return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
    }
  }
}

double BounceOut(double t, double b, double c, double d) {
  t = float(t / d);
  // 7.5625 is 2.75 squared, so this first parabola reaches the full change exactly at t = 1 /
  // 2.75. Each later arc is the same parabola shifted in time and raised. For t = 0.5 the second
  // arc gives 7.5625 * 0.04545 squared + 0.75 = 0.765625 of c.
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) {
    t = float(t - 1.5 / 2.75);
    return c * (7.5625 * t * t + 0.75) + b;
  }
  if (t < 2.5 / 2.75) {
    t = float(t - 2.25 / 2.75);
    return c * (7.5625 * t * t + 0.9375) + b;
  }
  t = float(t - 2.625 / 2.75);
  return c * (7.5625 * t * t + 0.984375) + b;
}

// BounceOut played backwards and subtracted from c; b is passed as 0 and added once at the end.
double BounceIn(double t, double b, double c, double d) { return c - BounceOut(d - t, 0, c, d) + b; }

double Bounce(int e, double t, double b, double c, double d) {
  switch (e) {
    case kEaseIn: return BounceIn(t, b, c, d);
    case kEaseOut: return BounceOut(t, b, c, d);
    default:
      // Each half runs at double speed over half the change. b stays out of the inner call, or the
      // * 0.5 would halve it too.
      if (t < d / 2) return BounceIn(t * 2, 0, c, d) * 0.5 + b;
      return BounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
  }
}

}  // namespace

// ---------------------------------------------------------------- CCTween

float CCTween::Tween(float t, float b, float c, float d, float, float) const {
  LB_FAIL_IF(type < kTweenLinear || type > kTweenBounce, 0, "Error! CCTweenType not set! In CCTween::Tween");
  // Linear ignores the ease and Quad returns 0 for an unknown one, so both come before the ease
  // check. The other curves treat any ease but in and out as in-out.
  if (type == kTweenLinear) return c * t / d + b;
  if (type == kTweenQuad) return Quad(m_easeType, t, b, c, d);
  LB_FAIL_IF(m_easeType < kEaseIn || m_easeType > kEaseInOut, 0, "Error Happen! m_easeType not set yet");
  const int e = m_easeType;
  switch (type) {
    case kTweenCubic: return Cubic(e, t, b, c, d);
    case kTweenQuart: return Quart(e, t, b, c, d);
    case kTweenQuint: return Quint(e, t, b, c, d);
    case kTweenSine: return float(Sine(e, t, b, c, d));
    case kTweenExpo: return float(Expo(e, t, b, c, d));
    case kTweenCirc: return float(Circ(e, t, b, c, d));
    case kTweenElastic: return float(Elastic(e, t, b, c, d));
    case kTweenBack: return Back(e, t, b, c, d);
    default: return float(Bounce(e, t, b, c, d));
  }
}

void CCTween::Apply() const {
  // Locals only: a move handler may start tweens, and the list growing
  // moves this tween elsewhere while it is being applied.
  MYUI::Control* const target = control;
  if (!target) return;
  if (kind == kAlpha) {
    // Writing only on a difference avoids invalidating the tree on frames where the alpha stays
    // the same.
    if (!current.empty() && target->Alpha != current[0]) {
      target->Alpha = current[0];
      target->InvalidateVisibleTree();
    }
    return;
  }
  if (current.size() < 2) return;
  MYUI::UIEventArgs none;
  // The conversion drops the fraction toward zero, so 10.9 becomes 10, and a slow tween may leave
  // the control unmoved for several frames.
  const int32_t x = int32_t(current[0]), y = int32_t(current[1]);
  if (target->Position.x != x) {
    target->Position.x = x;
    target->NotifyMoved(&none);
  }
  if (target->Position.y != y) {
    target->Position.y = y;
    target->NotifyMoved(&none);
  }
}

void CCTween::Finish(int32_t mode) {
  if (mode > 0) current = target;
  else if (mode < 0) current = start;
  Apply();
}

// ---------------------------------------------------------------- TweenManager

TweenManager* TweenManager::GetInstance() {
  // Never deleted, so the this captured by the destroyed-control listener stays valid.
  static TweenManager* instance = new TweenManager();
  return instance;
}

TweenManager::TweenManager() {
  // A destroyed control takes its tweens with it; nothing is written into
  // it any more.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    for (size_t i = 0; i < tweens_.size(); ++i)
      if (tweens_[i].control == c) {
        // Apply does nothing for a null control, so a tween still being stepped cannot write to
        // it.
        tweens_[i].control = nullptr;
        dead_[i] = true;
      }
    if (!updating_) Sweep();
  });
}

void TweenManager::Add(CCTween&& tween) {
  // Update writes current by index, so it needs the length of start. dead_ must grow together with
  // tweens_.
  tween.current.assign(tween.start.size(), 0.0f);
  tweens_.push_back(std::move(tween));
  dead_.push_back(false);
}

void TweenManager::TweenPosition(int32_t type, int32_t ease, MYUI::Control* control, int32_t durationMs, float x,
                                 float y, int32_t eventId) {
  if (!control) return;
  // The start is taken at the time of the call, not at the first Update.
  scratchStart_ = {float(control->Position.x), float(control->Position.y)};
  scratchTarget_ = {x, y};
  AddScratchTween(type, ease, CCTween::kPosition, control, durationMs, eventId);
}

void TweenManager::TweenAlpha(int32_t type, int32_t ease, MYUI::Control* control, int32_t durationMs, float alpha,
                              int32_t eventId) {
  if (!control) return;
  scratchStart_ = {GetControlTotalAlpha(control)};
  scratchTarget_ = {alpha};
  AddScratchTween(type, ease, CCTween::kAlpha, control, durationMs, eventId);
}

void TweenManager::AddScratchTween(int32_t type, int32_t ease, int32_t kind, MYUI::Control* control,
                                   int32_t durationMs, int32_t eventId) {
  CCTween t;
  t.type = type;
  t.m_easeType = ease;
  t.kind = kind;
  t.control = control;
  t.duration = durationMs;
  t.start = scratchStart_;
  t.target = scratchTarget_;
  t.eventId = eventId;
  Add(std::move(t));
}

void TweenManager::StopTweens(MYUI::Control* control, int32_t mode) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (dead_[i] || tweens_[i].control != control) continue;
    tweens_[i].Finish(mode);
    dead_[i] = true;
  }
  // Inside Update the flag is enough; its own Sweep removes the tween after the loop.
  if (!updating_) Sweep();
}

void TweenManager::Update(int32_t dt) {
  updating_ = true;
  // By index: a control's move handler may start or stop tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (dead_[i]) continue;
    CCTween& tw = tweens_[i];
    // Tested before elapsed advances, so the first frame shows the start. With duration 100 and
    // steps of 40, the frames show times 0, 40 and 80, and the fourth, at 120, shows the exact
    // target. A zero duration completes at once and never divides by d.
    const bool complete = tw.elapsed >= tw.duration;
    for (size_t v = 0; v < tw.start.size(); ++v)
      tw.current[v] = complete ? tw.target[v]
                               : tw.Tween(float(tw.elapsed), tw.start[v], tw.target[v] - tw.start[v],
                                          float(tw.duration));
    tw.Apply();
    if (dead_[i]) continue;  // its control went while being moved
    // Indexed again instead of using tw, since a handler run by Apply may have added a tween and
    // reallocated the list.
    tweens_[i].elapsed += dt;
    if (!complete) continue;
    const int32_t id = tweens_[i].eventId;
    if (id != 0 && poster_) poster_(id);
    if (dead_[i]) continue;
    // current already holds the targets, so this writes only if the poster call changed the
    // control.
    tweens_[i].Finish(0);
    dead_[i] = true;
  }
  updating_ = false;
  Sweep();
}

void TweenManager::Sweep() {
  size_t w = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (dead_[i]) continue;
    if (w != i) tweens_[w] = std::move(tweens_[i]);
    // w never passes i, so only flags already read are overwritten.
    dead_[w] = false;
    ++w;
  }
  tweens_.resize(w);
  dead_.resize(w);
}

size_t TweenManager::Count() const {
  size_t n = 0;
  // Tweens flagged during an Update are still in the list, so its size can exceed this count.
  for (bool d : dead_) n += d ? 0 : 1;
  return n;
}

float GetControlTotalAlpha(const MYUI::Control* control) { return control ? control->TotalAlpha() : 0.0f; }
