// Judging scenarios for the key-mode play stage: a touch script fed
// through a real touch screen between frames, frames stepped so that the
// frame's clock lands on every scripted time, and the judgements as the
// stage applied them. Needs no drawing: the stage runs without art.
//
//   JudgeHarness h(stage, screen);
//   h.Script({{t + 1450, 1, JudgeHarness::kDown, 0}, {t + 1500, 1, JudgeHarness::kUp, 0}});
//   h.RunTo(t + 3000);
//   EXPECT_EQ(h.judgements[0].finalGrade, 0);
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/touch_screen.h"
#include "gameplay/game_stage.h"

namespace lbtest {

class JudgeHarness {
 public:
  enum Phase : int { kDown = 0, kMove = 4, kUp = 2 };

  struct Touch {
    int32_t at = 0;  // judge clock
    int finger = 1;  // the touch id
    int phase = kDown;
    int lane = 0;    // at the lane's centre on the judging line...
    short x = -1, y = -1;  // ...or at this point when x >= 0
  };

  JudgeHarness(GamePlay::GameStage& stage, TouchScreen& screen) : stage_(stage), screen_(screen) {
    stage_.SetJudgementObserver([this](const GamePlay::JudgementRecord& j) { judgements.push_back(j); });
  }
  ~JudgeHarness() { stage_.SetJudgementObserver(nullptr); }

  void Script(std::vector<Touch> touches) {
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.at < b.at; });
    script_ = std::move(touches);
    next_ = 0;
  }

  // Frames of at most `step` ms until the frame's clock is `clock`, each
  // scripted touch fed between the frames when the frame's clock stands at
  // its time (judging then runs on to it).
  void RunTo(int32_t clock, int32_t step = 16) {
    Feed();
    while (stage_.FrameClock() < clock) {
      int32_t to = std::min(clock, stage_.FrameClock() + step);
      if (next_ < script_.size() && script_[next_].at > stage_.FrameClock()) to = std::min(to, script_[next_].at);
      stage_.Update(to - stage_.FrameClock());
      Feed();
    }
  }

  // The judgements of one kind, or with a note ordinal.
  std::vector<GamePlay::JudgementRecord> OfKind(int kind) const {
    std::vector<GamePlay::JudgementRecord> out;
    for (const auto& j : judgements)
      if (j.kind == kind) out.push_back(j);
    return out;
  }
  int CountFinal(int finalGrade) const {
    return static_cast<int>(std::count_if(judgements.begin(), judgements.end(),
                                          [&](const auto& j) { return j.finalGrade == finalGrade; }));
  }

  std::vector<GamePlay::JudgementRecord> judgements;

 private:
  void Feed() {
    const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(stage_.GetLaneCount());
    while (next_ < script_.size() && script_[next_].at <= stage_.FrameClock()) {
      const Touch& t = script_[next_++];
      const int lane = std::clamp(t.lane, 0, l.count - 1);
      const int x = t.x >= 0 ? t.x : static_cast<int>(l.centres[lane]);
      const int y = t.x >= 0 ? t.y : static_cast<int>(GamePlay::GameStage::kJudgeLineY);
      screen_.HandleTouch(x, y, t.phase, t.finger);
    }
  }

  GamePlay::GameStage& stage_;
  TouchScreen& screen_;
  std::vector<Touch> script_;
  size_t next_ = 0;
};

}  // namespace lbtest
