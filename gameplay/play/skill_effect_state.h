// The effects of the player's current role through one song: charges that
// turn bad judgements into better ones, wider judge windows, HP, damage and
// regeneration, the timed skill, the super-time gauge with its spans, and
// the player's judgement offset. Serves the key-mode stage (game kind 1)
// and the PaPa mode (game kind 2).
//
// Role skills are properties of the current role, by type: skill n is the
// value of the role's first property of type n.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

// Skill numbers (role property types) the play knows.
enum RoleSkill : int {
  kSkillWindow = 1,         // widens every judge window by value x 0.19 ms
  kSkillMaxHp = 2,          // percent more HP
  kSkillExperience = 3,     // percent more experience (result screens)
  kSkillDamage = 4,         // percent less damage per miss
  kSkillRegen = 5,          // percent more HP per hit
  kSkillSpeed = 7,
  kSkillMissToGreat = 8,    // charges: a miss becomes a lesser hit
  kSkillGreatToPerfect = 9, // charges: a lesser hit becomes grade 3
  kSkillAutoHit = 10,       // charges: held notes play on by themselves
  kSkillMissToGreatLate = 13,
  kSkillTimed = 16,         // period in seconds of the timed skill
  kSkillMissToPerfect = 17,
  kSkillScore = 18,         // percent more score (result screens)
};

// Events the skill state posts.
enum SkillEvent : int {
  kEventSkillCharges = 16,
  kEventSkill8 = 17,
  kEventSkill9 = 18,
  kEventSkill10 = 19,
  kEventSkill13 = 20,
  kEventSkill17 = 21,
  kEventSkill16 = 22,
};

// One super time of the song: the judgement numbers (resolved - 1) and note
// ordinals of its first and last judgement with a note; -1 while empty.
class SuperTimeNoteInfo {
 public:
  virtual ~SuperTimeNoteInfo() = default;
  void Reset() { firstOrdinal = lastOrdinal = firstNote = lastNote = -1; }
  bool IsEmpty() const { return firstOrdinal < 0; }

  int32_t firstOrdinal = -1;
  int32_t lastOrdinal = -1;
  int32_t firstNote = -1;
  int32_t lastNote = -1;
};

// A line of the result screens' skill list.
struct ResultSkillEntry {
  int32_t skill = 0;
  int32_t valueKind = 0;  // 2 a count or plus amount, 3 a saved count
  std::wstring text;
  int32_t value = 0;
};

class SkillEffectState {
 public:
  static constexpr int kSpanCount = 3;
  static constexpr int32_t kMaxSuperTimeLength = 15000;
  static constexpr int32_t kJudgeOffsetLimit = 200;

  static SkillEffectState* GetInstance();

  // Song start, after the maximum score of the chart is known. The first
  // call of the process also reads the offset and the super-time settings.
  void BeginSong();
  // The song clock and the super time run on by `deltaMs`.
  void Advance(int deltaMs);

  // 0 unless skills apply in this play, a role is set and the match room
  // allows them.
  int32_t GetSkillValue(int skill) const;
  bool IsSkillMode() const;
  bool IsPvpRoomSkillBlocked() const;
  bool IsSuperTimeEnabled() const;
  // Super time is enabled and some of it is left.
  bool IsSuperTimeRunning() const;

  // Final grade of a judgement, after charges, protect items and super
  // time. `grade` comes from the widened windows, `strictGrade` from the
  // strict ones.
  int ResolveJudgement(int grade, int strictGrade, int lane);

  // Half width in ms of a judge window: kind 1 grades 0 to 5, kind 2
  // grades 0 to 2, plus the window skill.
  int32_t GetJudgeWindow(int grade, int kind) const;
  // The same base widths for the state's own game kind, never widened.
  int32_t GetStrictJudgeWindow(int grade) const;

  int32_t GetJudgeOffset() const { return judgeOffset; }
  // Only -200..200: stores it and writes it to the public configuration.
  void SetJudgeOffset(int ms);

  // Skill 16: true (event 22) when the period is positive and it was never
  // used or its period has passed on the song clock.
  bool TryTimedSkill();
  // Whole seconds until skill 16 is ready again; 0 when ready.
  int32_t GetTimedSkillSeconds() const;
  // Charges left of a charged skill (8, 9, 10, 13, 17); 0 for any other.
  int32_t GetSkillCharges(int skill) const;
  // Uses a skill-10 charge (events 19, 16).
  bool UseAutoHit();
  // Uses a skill-17 charge, else a skill-13 one (event 21 or 20, then 16).
  bool UseHoldSave();

  // Every applied judgement, with its widened grade: fills the gauge
  // outside super time and records the span inside it.
  void CountSuperTimeHit(int noteOrdinal, int grade);
  // 0 to 100.
  int32_t GetSuperTimeGauge() const;
  // Starts super time when none runs and the gauge is full.
  bool TryStartSuperTime();
  const SuperTimeNoteInfo& GetSpan(int i) const { return spans[i]; }

  // The two skills shown on the play screen, 0 for none.
  void GetShownSkills(int& first, int& second) const;
  // `totalA` is the score and `totalB` the experience of the result.
  void BuildResultSkillList(std::vector<ResultSkillEntry>& list, int32_t totalA, int32_t totalB) const;

  int32_t GetMaxHp() const { return maxHp; }
  int32_t GetRegen() const { return regen; }    // HP regained per hit
  int32_t GetDamage() const { return damage; }  // HP lost per miss

  bool hasRole = false;  // the player had a current role at song start
  int32_t gameKind = 1;
  int32_t playMode = -1;
  int32_t speedSkill = 0;
  int32_t regen = 19;
  int32_t damage = 950;
  int32_t missToGreat = 0;      // skill 8 charges
  int32_t missToGreatLate = 0;  // skill 13
  int32_t missToPerfect = 0;    // skill 17
  int32_t greatToPerfect = 0;   // skill 9
  int32_t autoHit = 0;          // skill 10
  int32_t maxHp = 10000;
  int32_t timedSkillPeriod = 0;  // s
  int32_t timedSkillLast = -1;   // song clock ms; -1 never used
  int32_t clock = 0;             // ms since the song began
  int32_t savedByWidening = 0;
  int32_t upgradedByWidening = 0;
  int32_t resolved = 0;
  int32_t superTimeHits = 0;
  int32_t judgeOffset = 0;
  int32_t superTimeLeft = 0;
  int32_t superTimeLength = 0;
  int32_t gaugeHits = 0;
  int32_t gaugePercent = 0;
  int32_t judgePoints = 0;
  int32_t spanIndex = 0;  // 0 before the first super time of the song
  SuperTimeNoteInfo spans[kSpanCount];
  bool superTimeOption = false;
  // The once-per-process reading is done; tests clear it to read again.
  bool initialised = false;

 private:
  SkillEffectState() = default;
  void ReadSettings();
  // The resolution ladder of each game kind.
  int ResolveKeyMode(int grade, int strictGrade, int lane);
  int ResolvePaPa(int grade, int strictGrade);
  // Spends the first charge of the miss ladder; -1 when none is left.
  int SpendMissCharge(int lesserGrade, int upperGrade);
  // Spends skill 9, else 17; false when neither is left.
  bool SpendUpgradeCharge();
  // One charge of `charges` with its event; false when none is left.
  bool SpendCharge(int32_t& charges, int event);
};

}  // namespace GamePlay
