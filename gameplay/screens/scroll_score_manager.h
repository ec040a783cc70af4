// The rolling of a result score: one column of ten digit boards per digit,
// random digits ticking in the columns after the first while the first
// counts up towards its own digit, then the real digits. The singleton
// rolls for the PaPa result and survival end screens and tells their
// handler; the key-mode result stage steps its own RollingScore.
#pragma once

#include <cstdint>
#include <vector>

namespace GamePlay {

class GameBoard;

inline constexpr int kDigitSpriteUid = 61;
inline constexpr int32_t kRollingMs = 1800;
inline constexpr int32_t kRerollMs = 40;
inline constexpr float kDigitStep = 48.0f;


struct RollingScore {
  // One column of ten boards per digit (a score of nine or ten digits
  // keeps all of them).
  std::vector<std::vector<GameBoard*>> columns;
  std::vector<int32_t> digits;  // most significant first
  std::vector<int32_t> shown;   // per digit; -1 none yet
  int32_t elapsed = 0, rollTimer = 0, settleTimer = 0, count = 1;

  // Timers to the start of a rolling (`roll`) or to its end.
  void Restart(bool roll);
  // Destroys every board and forgets the digits.
  void Clear();
  // The digits of `score` (its decimal text; a sign is no digit) with -1
  // shown, and their boards centred on (cx, cy), hidden.
  void Build(int32_t score, float cx, float cy, float step);
  void ShowDigit(int column, int digit, int previous, bool ghost);
  void ShowFinal();
  // One frame of rolling; true once the rolling time is over (the caller
  // shows the final digits). Nothing without digits (false).
  bool Step(int32_t elapsedMs);
};

class IScrollScoreHandler {
 public:
  virtual ~IScrollScoreHandler() = default;
  virtual void OnScrollScoreFinished() = 0;
};

class ScrollScoreManager {
 public:
  static ScrollScoreManager* GetInstance();

  // A null handler does nothing. Without `roll` the first Update shows the
  // final digits and tells the handler.
  void Start(IScrollScoreHandler* handler, int32_t score, float cx, float cy, bool roll);
  void Clear();
  // 0: the number goes (a reconnect box opens); 1: it is built again, and
  // a finished rolling shows its final digits at once.
  void Setup(int build);
  void Update(int elapsedMs);

  const RollingScore& Rolling() const { return rolling_; }
  bool Finished() const { return finished_; }

 private:
  ScrollScoreManager() = default;
  IScrollScoreHandler* handler_ = nullptr;
  RollingScore rolling_;
  int32_t score_ = 0;
  float cx_ = 0, cy_ = 0;
  bool finished_ = false;
};

}  // namespace GamePlay
