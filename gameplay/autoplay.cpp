#include "gameplay/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "platform/clock.h"

namespace GamePlay {

namespace {

// When each kind of note is touched, relative to the centre of its
// windows, and where.
struct Timing {
  bool oneFinger;
  int32_t tapUp;           // after the press
  int32_t holdUpLate;      // after the hold's end
  int32_t slideDownEarly;  // before the centre
  int32_t slideMove;       // after the centre
  int32_t slideUp;         // after the centre
  int32_t chainEndUp;      // after a chain's last tap or slide move
  bool edgePoint;          // the lane's left edge + 106, not its centre
};

// A hold is let go a little after its end, so the frame that takes its
// last tick still sees the finger; a slide is pressed early so its move
// falls on the centre.
constexpr Timing kAutoplay{false, 50, 34, 100, 0, 50, 50, false};
// The demonstration acts once its timer has passed each limit.
constexpr Timing kDemonstration{true, 201, 1, 0, 21, 101, 1, true};
constexpr float kEdgePointInset = 106;

class ScriptBuilder {
 public:
  ScriptBuilder(int laneCount, float centre, float y, const Timing& timing)
      : layout_(LaneLayoutFor(laneCount)), lanes_(laneCount), centre_(centre), y_(y), timing_(timing) {}

  void Note(const ChartNote& n) {
    if (n.IsChainMember()) {
      if (!n.prev) Chain(n);
      return;
    }
    Begin();
    const int32_t c = At(n);
    if (n.IsSlide()) {
      Add(c - timing_.slideDownEarly, ScriptedTouch::kDown, n.lane);
      const int target = n.lane + n.value;
      const bool inside = target >= 0 && target < lanes_;
      if (inside) Add(c + timing_.slideMove, ScriptedTouch::kMove, target);
      Add(c + timing_.slideUp, ScriptedTouch::kUp, inside ? target : n.lane);
    } else if (n.IsHold()) {
      Add(c, ScriptedTouch::kDown, n.lane);
      Add(c + n.value + timing_.holdUpLate, ScriptedTouch::kUp, n.lane);
    } else {
      Add(c, ScriptedTouch::kDown, n.lane);
      Add(c + timing_.tapUp, ScriptedTouch::kUp, n.lane);
    }
  }

  std::vector<ScriptedTouch> Take() {
    if (timing_.oneFinger) OneFinger();
    std::vector<ScriptedTouch> script;
    for (const auto& touch : touches_) script.insert(script.end(), touch.begin(), touch.end());
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.at < b.at; });
    return script;
  }

 private:
  int32_t At(const ChartNote& n) const { return n.time + static_cast<int32_t>(centre_); }

  // One finger along the whole chain: down on the head, across each slide,
  // up after the last element.
  void Chain(const ChartNote& head) {
    Begin();
    int lane = head.lane;
    Add(At(head) - (head.IsSlide() ? timing_.slideDownEarly : 0), ScriptedTouch::kDown, lane);
    const ChartNote* last = &head;
    int32_t lastMove = At(head);
    int guard = 4096;
    for (const ChartNote* e = &head; e && guard-- > 0; e = e->next) {
      last = e;
      if (!e->IsSlide()) continue;
      const int target = e->lane + e->value;
      if (target < 0 || target >= lanes_) continue;
      lastMove = At(*e) + timing_.slideMove;
      Add(lastMove, ScriptedTouch::kMove, target);
      lane = target;
    }
    int32_t end = At(*last) + timing_.chainEndUp;
    if (last->IsHold())
      end = At(*last) + last->value + timing_.holdUpLate;
    else if (last->IsSlide())
      end = std::max(end, lastMove + timing_.chainEndUp);
    Add(end, ScriptedTouch::kUp, lane);
  }

  // With one finger a press lifts the finger of the note before, and what
  // that note still had to do is dropped.
  void OneFinger() {
    std::stable_sort(touches_.begin(), touches_.end(),
                     [](const auto& a, const auto& b) { return a.front().at < b.front().at; });
    for (size_t i = 1; i < touches_.size(); ++i) {
      std::vector<ScriptedTouch>& before = touches_[i - 1];
      const int32_t press = touches_[i].front().at;
      if (before.back().at < press) continue;
      while (before.size() > 1 && before.back().at >= press) before.pop_back();
      ScriptedTouch up = before.back();
      up.at = press;
      up.phase = ScriptedTouch::kUp;
      before.push_back(up);
    }
  }

  void Begin() {
    touches_.emplace_back();
    id_ = timing_.oneFinger ? kDemonstrationTouch : static_cast<int>(touches_.size());
  }

  void Add(int32_t at, int phase, int lane) {
    const size_t i = static_cast<size_t>(std::clamp(lane, 0, layout_.count - 1));
    ScriptedTouch t;
    t.at = at;
    t.touchId = id_;
    t.phase = phase;
    t.x = static_cast<short>(timing_.edgePoint ? layout_.bottomLeft[i] + kEdgePointInset : layout_.centres[i]);
    t.y = static_cast<short>(y_);
    touches_.back().push_back(t);
  }

  const LaneLayout& layout_;
  int lanes_;
  float centre_;
  float y_;
  const Timing& timing_;
  int id_ = 0;
  std::vector<std::vector<ScriptedTouch>> touches_;  // one finger's entries each
};

std::vector<ScriptedTouch> Build(const SongChart& chart, ScriptBuilder builder) {
  if (const std::vector<ChartNote>* notes = chart.GetNotes())
    for (const ChartNote& n : *notes) builder.Note(n);
  return builder.Take();
}

}  // namespace

std::vector<ScriptedTouch> BuildAutoplayScript(const SongChart& chart, int laneCount, float centre) {
  return Build(chart, ScriptBuilder(laneCount, centre, GameStage::kJudgeLineY, kAutoplay));
}

std::vector<ScriptedTouch> BuildDemonstrationScript(const SongChart& chart, int laneCount, float travelTime) {
  // Where the notes meet the judging line by the stage's own motion.
  const float seconds = travelTime / 1000.0f;
  const float acceleration = seconds > 0 ? 2.0f * GameStage::kTravelDistance / (seconds * seconds) : 0.0f;
  const float y = std::trunc(0.5f * acceleration * seconds * seconds);
  return Build(chart, ScriptBuilder(laneCount, travelTime, y, kDemonstration));
}

void TouchFeeder::SetScript(std::vector<ScriptedTouch> script) {
  script_ = std::move(script);
  next_ = 0;
  lastPressAt_ = 0;
}

void TouchFeeder::Feed(int32_t judgeClock, uint32_t clockAtMs, TouchScreen& screen, bool running) {
  if (running) {
    FeedTo(judgeClock + static_cast<int32_t>(lb::ElapsedMs(clockAtMs, GetTimeMs())), screen);
    return;
  }
  while (const ScriptedTouch* t = Take(judgeClock))
    screen.HandleTouch(t->x, t->y, t->phase, t->touchId, clockAtMs - static_cast<uint32_t>(judgeClock - t->at));
}

void TouchFeeder::FeedTo(int32_t upTo, TouchScreen& screen) {
  while (const ScriptedTouch* t = Take(upTo)) screen.HandleTouchAtMoment(t->x, t->y, t->phase, t->touchId, t->at);
}

const ScriptedTouch* TouchFeeder::Take(int32_t upTo) {
  if (next_ >= script_.size() || script_[next_].at > upTo) return nullptr;
  const ScriptedTouch& t = script_[next_++];
  if (t.phase == ScriptedTouch::kDown) lastPressAt_ = t.at;
  return &t;
}

}  // namespace GamePlay
