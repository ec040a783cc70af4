#include "gameplay/autoplay.h"

#include <algorithm>

#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"

namespace GamePlay {

namespace {

constexpr int32_t kTapHoldMs = 50;
constexpr int32_t kSlidePressEarlyMs = 100;
// A hold is let go a little after its end, so the frame that takes its
// last tick still sees the finger.
constexpr int32_t kHoldReleaseLateMs = 34;

class ScriptBuilder {
 public:
  ScriptBuilder(int laneCount, float centre) : layout_(LaneLayoutFor(laneCount)), lanes_(laneCount), centre_(centre) {}

  void Note(const ChartNote& n) {
    if (n.IsChainMember()) {
      if (!n.prev) Chain(n);
      return;
    }
    const int id = nextId_++;
    const int32_t c = At(n);
    if (n.IsSlide()) {
      Add(c - kSlidePressEarlyMs, id, ScriptedTouch::kDown, n.lane);
      const int target = n.lane + n.value;
      if (target >= 0 && target < lanes_) Add(c, id, ScriptedTouch::kMove, target);
      Add(c + kTapHoldMs, id, ScriptedTouch::kUp, target >= 0 && target < lanes_ ? target : n.lane);
    } else if (n.IsHold()) {
      Add(c, id, ScriptedTouch::kDown, n.lane);
      Add(c + n.value + kHoldReleaseLateMs, id, ScriptedTouch::kUp, n.lane);
    } else {
      Add(c, id, ScriptedTouch::kDown, n.lane);
      Add(c + kTapHoldMs, id, ScriptedTouch::kUp, n.lane);
    }
  }

  std::vector<ScriptedTouch> Take() {
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.at < b.at; });
    return std::move(script_);
  }

 private:
  int32_t At(const ChartNote& n) const { return n.time + static_cast<int32_t>(centre_); }

  // One finger along the whole chain: down on the head, across each slide
  // at its centre, up after the last element.
  void Chain(const ChartNote& head) {
    const int id = nextId_++;
    int lane = head.lane;
    Add(At(head) - (head.IsSlide() ? kSlidePressEarlyMs : 0), id, ScriptedTouch::kDown, lane);
    const ChartNote* last = &head;
    int guard = 4096;
    for (const ChartNote* e = &head; e && guard-- > 0; e = e->next) {
      last = e;
      if (!e->IsSlide()) continue;
      const int target = e->lane + e->value;
      if (target < 0 || target >= lanes_) continue;
      Add(At(*e), id, ScriptedTouch::kMove, target);
      lane = target;
    }
    const int32_t end = last->IsHold() ? At(*last) + last->value + kHoldReleaseLateMs : At(*last) + kTapHoldMs;
    Add(end, id, ScriptedTouch::kUp, lane);
  }

  void Add(int32_t at, int id, int phase, int lane) {
    ScriptedTouch t;
    t.at = at;
    t.touchId = id;
    t.phase = phase;
    t.x = static_cast<short>(layout_.centres[std::clamp(lane, 0, layout_.count - 1)]);
    t.y = static_cast<short>(GameStage::kJudgeLineY);
    script_.push_back(t);
  }

  const LaneLayout& layout_;
  int lanes_;
  float centre_;
  int nextId_ = 1;
  std::vector<ScriptedTouch> script_;
};

}  // namespace

std::vector<ScriptedTouch> BuildAutoplayScript(const SongChart& chart, int laneCount, float centre) {
  ScriptBuilder builder(laneCount, centre);
  if (const std::vector<ChartNote>* notes = chart.GetNotes())
    for (const ChartNote& n : *notes) builder.Note(n);
  return builder.Take();
}

void TouchFeeder::SetScript(std::vector<ScriptedTouch> script) {
  script_ = std::move(script);
  next_ = 0;
}

void TouchFeeder::Feed(int32_t judgeClock, TouchScreen& screen) {
  while (next_ < script_.size() && script_[next_].at <= judgeClock) {
    const ScriptedTouch& t = script_[next_++];
    screen.HandleTouch(t.x, t.y, t.phase, t.touchId);
  }
}

}  // namespace GamePlay
