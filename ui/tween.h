// Tweens: a control's position or alpha moved from its current value to a
// target over a duration along one of eleven easing curves, each in an
// in, out or in-out form. The manager steps them every frame and, when
// one ends by itself, posts the internal event its caller gave.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace MYUI {
class Control;
}

// 0 linear, 1 quad, 2 cubic, 3 quart, 4 quint, 5 sine, 6 expo, 7 circ,
// 8 elastic, 9 back, 10 bounce.
enum CCTweenType : int32_t {
  kTweenLinear = 0, kTweenQuad, kTweenCubic, kTweenQuart, kTweenQuint, kTweenSine,
  kTweenExpo, kTweenCirc, kTweenElastic, kTweenBack, kTweenBounce,
};
enum CCEaseType : int32_t { kEaseIn = 0, kEaseOut = 1, kEaseInOut = 2 };

class CCTween {
 public:
  enum Kind : int32_t { kPosition = 0, kAlpha = 1 };

  int32_t type = 0;
  int32_t m_easeType = 0;
  int32_t kind = kPosition;
  MYUI::Control* control = nullptr;  // not owned
  int32_t startTime = 0;
  int32_t elapsed = 0;
  int32_t duration = 0;
  std::vector<float> start, target, current;
  int32_t eventId = 0;

  // The eased value at time t from b by change c over duration d; the two
  // shape arguments (amplitude or overshoot, period) are always 0.
  float Tween(float t, float b, float c, float d, float shape1 = 0, float shape2 = 0) const;
  // Writes the current values into the control.
  void Apply() const;
  // mode > 0 the targets, < 0 the starts, 0 the current values.
  void Finish(int32_t mode);
};

class TweenManager {
 public:
  static TweenManager* GetInstance();

  void TweenPosition(int32_t type, int32_t ease, MYUI::Control* control, int32_t durationMs, float x, float y,
                     int32_t eventId);
  void TweenAlpha(int32_t type, int32_t ease, MYUI::Control* control, int32_t durationMs, float alpha,
                  int32_t eventId);
  // Ends every tween of the control without an event (mode as Finish).
  void StopTweens(MYUI::Control* control, int32_t mode);
  // One frame: each tween shows its value at the elapsed time, then
  // advances; one that reached its duration posts its event and goes.
  void Update(int32_t elapsedMs);

  // Where completion events go (the game's event queue); none: dropped.
  void SetEventPoster(std::function<void(int32_t)> poster) { poster_ = std::move(poster); }

  size_t Count() const;
  const std::vector<CCTween>& Tweens() const { return tweens_; }

 private:
  TweenManager();
  void Add(CCTween&& tween);
  // A tween of `kind` from the scratch start to the scratch target.
  void AddScratchTween(int32_t type, int32_t ease, int32_t kind, MYUI::Control* control, int32_t durationMs,
                       int32_t eventId);
  void Sweep();

  std::vector<float> scratchStart_, scratchTarget_;
  std::vector<CCTween> tweens_;
  std::vector<bool> dead_;
  bool updating_ = false;
  std::function<void(int32_t)> poster_;
};

// The control's alpha times the alphas of all its ancestors.
float GetControlTotalAlpha(const MYUI::Control* control);
