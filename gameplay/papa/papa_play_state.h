// The running state of one PaPa-mode play: combo, the level gauge and its
// level, HP, the score counters, the list of judgements, the four lane
// slots that carry fresh judgements to the scene's effects, the reward
// values of the play-start answer and the protection time after a revive.
//
// The PaPa play stage begins every song here, fills a lane slot and applies
// a judgement for each judged note or hold point, and computes the bonus at
// the song's end; the scene reads the lane slots once a frame to start the
// judgement effects, and the stage frees the shown ones the frame after.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace GamePlay {

class NoteBase;

// One applied judgement, in the order applied.
struct PaPaJudgement {
  int32_t kind = 0;   // NoteKind
  int32_t grade = 0;  // the final grade
  uint8_t randomMark = 0;
  uint8_t head = 0;  // 1 a note's first judgement, 0 a later hold point
};

// A fresh judgement on its way to the scene's effects. Free: used 0 and
// pending 1; used once filled; pending cleared once the scene showed it.
struct LaneSlot {
  int32_t combo = 0;  // the combo before the judgement was applied
  int32_t touchId = -1;
  NoteBase* note = nullptr;
  int32_t finalGrade = -1;
  int32_t rawGrade = 0;
  uint8_t used = 0;
  uint8_t pending = 1;
};

class PaPaPlayState {
 public:
  static constexpr int kLaneCount = 4;
  static constexpr float kMaxLevelPoints = 144.0f;
  static constexpr int32_t kPointsPerLevel = 36;
  static constexpr int32_t kMaxLevel = 5;
  static constexpr int32_t kVibrateFromCombo = 51;
  // The item that takes one miss instead of the HP.
  static constexpr int32_t kMissGuardItem = 220;

  static PaPaPlayState* GetInstance();

  // The song starts: every counter cleared, the level gauge at its start
  // points, HP full.
  void BeginSong(int32_t notes);
  void InitLanes() { ResetLanes(); }
  void ResetLanes();
  // Frees the slots the scene has shown.
  void ResetFreeLanes();
  // The first slot not in use takes the judgement; none when all four are.
  void AssignLane(int32_t touchId, NoteBase* note, int32_t finalGrade, int32_t rawGrade);
  void ApplyJudgement(int32_t kind, int32_t grade, uint8_t randomMark, uint8_t head);
  // The score one judgement of final grade `grade` adds (12, 10, 5 for the
  // hits, nothing for a miss or anything else): the play's count, and the
  // count any scorer of reported PaPa judgements must agree with.
  static int32_t ScoreOfGrade(int32_t grade);
  void ComputeEndBonus();

  static int32_t LevelToPoints(int32_t level);
  static int32_t PointsToLevel(int32_t points);

  void SetRewardValues(const int32_t values[5]);
  // Index 0 to 4; a later index answers the fifth (every later revive
  // costs what the fifth did).
  int32_t GetRewardValue(int index) const;

  const std::array<LaneSlot, kLaneCount>& Lanes() const { return lanes; }
  std::array<LaneSlot, kLaneCount>& Lanes() { return lanes; }

  // What a head hit of grade 0 or 1 adds to the gauge: 1 at every song
  // start; an item may raise it during the song.
  static float gaugeFactor;

  // Called for a miss that breaks a long combo when vibration is on. The
  // default asks the platform, which vibrates only where a device can;
  // null puts the default back.
  using Vibrator = void (*)();
  static void SetVibrator(Vibrator vibrator);

  int32_t maxCombo = 0;
  int32_t combo = 0;
  int32_t level = 2;
  float levelPoints = 0.0f;
  int32_t hp = 0;
  int32_t maxHp = 0;
  int32_t score = 0;
  int32_t finalScore = 0;
  float accuracy = 0.0f;
  int32_t headHits = 0;
  int32_t misses = 0;
  uint8_t allHigh = 0;
  float comboRatio = 0.0f;
  int32_t rewardValues[5] = {};
  int32_t invincibleTime = 0;
  int32_t invincibleDuration = 0;
  int32_t spare = 0;
  int32_t gradeCounts[3] = {};
  std::vector<PaPaJudgement> judgements;
  std::array<LaneSlot, kLaneCount> lanes;
  int32_t noteCount = 0;

 private:
  PaPaPlayState() { InitLanes(); }
  bool ProtectionRunning() const { return invincibleDuration >= 1 && invincibleTime > 0; }
};

}  // namespace GamePlay
