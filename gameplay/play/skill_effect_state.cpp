/*
 * Carries a role's skills through one song. BeginSong copies the charge counts and derives HP,
 * damage and regeneration; ResolveJudgement then spends those charges to turn a raw grade into the
 * final one, and CountSuperTimeHit fills the gauge or records the running span. Advance moves the
 * song clock for the timed skill and runs super time down. GetSkillValue is the common gate: where
 * it yields 0, charges, percentages and the window bonus all become neutral. CountSuperTimeHit has
 * to follow ResolveJudgement, because it numbers a judgement from the counter raised there.
 */
#include "gameplay/play/skill_effect_state.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/event_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"

namespace GamePlay {
namespace {

constexpr int32_t kKeyWindows[6] = {34, 50, 75, 105, 200, 250};
constexpr int32_t kPaPaWindows[3] = {10, 100, 200};
constexpr int kKeyMiss = 5;
constexpr int kKeyLesser = 4;
constexpr int kPaPaMiss = 3;
constexpr int kPaPaLesser = 2;
constexpr int kSysParamGaugePercent = 146;
constexpr int kSysParamSuperTimeLength = 147;
constexpr const char* kOffsetKey = "JudgeOffsetTime";

void Post(int event) { EventManager::GetInstance()->PostEvent(event); }

int32_t BaseWindow(int grade, int kind) {
  if (kind == kGameKeyMode && grade >= 0 && grade < 6) return kKeyWindows[grade];
  if (kind == kGamePaPa && grade >= 0 && grade < 3) return kPaPaWindows[grade];
  return 0;
}

int32_t ClampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// base + base x percent / 100 in whole numbers; a role's value from the
// server cannot overflow it.
int32_t PlusPercent(int32_t base, int32_t percent) {
  // The product is formed in 64 bits and the division truncates toward zero: 950 with -5 percent
  // gives -4750 / 100 = -47, so 903.
  return ClampToInt(int64_t{base} + int64_t{percent} * base / 100);
}

}  // namespace

SkillEffectState* SkillEffectState::GetInstance() {
  static SkillEffectState* instance = new SkillEffectState();
  return instance;
}

// [SECTION] song start and clock

void SkillEffectState::ReadSettings() {
  judgeOffset = 0;
  const std::string text = GameConfig::GetInstance()->GetPublicConfig(kOffsetKey);
  if (!text.empty()) {
    // A value that is not a number counts as 0 and stays as it is in the
    // file; only a number out of range is rewritten.
    int64_t v = 0;
    const char* begin = text.data();
    // std::from_chars accepts a minus sign but no plus sign, so "+15" parses only once the plus is
    // skipped. The text is not empty here, so reading its first character is valid.
    if (*begin == '+') ++begin;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // The number must reach the end of the text: "15ms" stops at the m, so neither branch runs and
    // the offset stays 0.
    if (ptr == end && ec == std::errc()) {
      if (v >= -kJudgeOffsetLimit && v <= kJudgeOffsetLimit) judgeOffset = static_cast<int32_t>(v);
      else SetJudgeOffset(0);
    } else if (ptr == end && ec == std::errc::result_out_of_range) {
      SetJudgeOffset(0);
    }
  }
  const TableHelper* tables = TableHelper::GetInstance();
  gaugePercent = tables->GetSysParam(kSysParamGaugePercent);
  // A share below 25 percent falls back to 100, where the gauge needs as many hits as the chart
  // has judge points. GetSuperTimeGauge reports 0 for a share under 25.
  if (gaugePercent < 25) gaugePercent = 100;
  superTimeLength = tables->GetSysParam(kSysParamSuperTimeLength);
  if (superTimeLength > kMaxSuperTimeLength) superTimeLength = 0;
  for (SuperTimeNoteInfo& s : spans) s.Reset();
  initialised = true;
}

void SkillEffectState::BeginSong() {
  if (!initialised) ReadSettings();
  // These three fields come first because GetSkillValue reads them; loaded later, the skills below
  // would be looked up under the previous song's mode and role.
  gameKind = CurrentGameKind();
  playMode = CurrentPlayMode();
  hasRole = HasCurrentRole();
  // The charges are per-song copies: spending lowers these fields, and the next BeginSong fills
  // them again from the role.
  missToGreat = GetSkillValue(kSkillMissToGreat);
  speedSkill = GetSkillValue(kSkillSpeed);
  greatToPerfect = GetSkillValue(kSkillGreatToPerfect);
  missToGreatLate = GetSkillValue(kSkillMissToGreatLate);
  missToPerfect = GetSkillValue(kSkillMissToPerfect);
  autoHit = GetSkillValue(kSkillAutoHit);
  timedSkillPeriod = GetSkillValue(kSkillTimed);
  timedSkillLast = -1;
  clock = 0;
  maxHp = PlusPercent(10000, GetSkillValue(kSkillMaxHp));
  // The skill value is negated to make a reduction: a value of 10 gives 950 - 95 = 855 HP lost per
  // miss.
  damage = PlusPercent(950, -GetSkillValue(kSkillDamage));
  savedByWidening = 0;
  upgradedByWidening = 0;
  resolved = 0;
  superTimeHits = 0;
  superTimeLeft = 0;
  gaugeHits = 0;
  spanIndex = 0;
  // Taken over once here, so the calculator must already hold this chart's points; the gauge is
  // measured against this copy for the whole song.
  judgePoints = ScoreCalculator::GetInstance()->judgePoints;
  superTimeOption = PlayStyle::GetInstance()->GetActiveSuperTime() == 1;
  // With a skill value of 10 the key mode gets 19 + 190 / 100 = 20, the fraction being dropped.
  regen = PlusPercent(gameKind == kGamePaPa ? 38 : 19, GetSkillValue(kSkillRegen));
  for (SuperTimeNoteInfo& s : spans) s.Reset();
}

void SkillEffectState::Advance(int deltaMs) {
  clock += deltaMs;
  if (superTimeLeft > 0) superTimeLeft = std::max(0, superTimeLeft - deltaMs);
}

// [SECTION] when skills apply

bool SkillEffectState::IsSkillMode() const {
  if (gameKind == kGameKeyMode) {
    switch (playMode) {
      case kPlayFloor:
      case kPlaySurvival:
      case kPlayFriendsFloor:
      case kPlayGuildSong: return true;
      case kPlayNormal: return GameConfig::GetInstance()->GetServerSkillSwitch() || IsVersusMatchRunning();
      default: return false;
    }
  }
  return gameKind == kGamePaPa && playMode == kPlayPaPa;
}

bool SkillEffectState::IsPvpRoomSkillBlocked() const { return IsVersusRoomSkillBlocked(); }

int32_t SkillEffectState::GetSkillValue(int skill) const {
  if (!IsSkillMode() || !hasRole || IsPvpRoomSkillBlocked()) return 0;
  return GetCurrentRoleProperty(skill);
}

bool SkillEffectState::IsSuperTimeEnabled() const {
  if (gameKind != kGameKeyMode) return false;
  // Survival is absent here although role skills work in it, so that mode has no super time.
  switch (playMode) {
    case kPlayNormal:
    case kPlayFloor:
    case kPlayFriendsFloor: break;
    case kPlayGuildSong:
      if (IsPvpRoomSkillBlocked()) return false;
      break;
    default: return false;
  }
  return PlayStyle::GetInstance()->GetActiveSuperTime() != 0;
}

bool SkillEffectState::IsSuperTimeRunning() const { return superTimeLeft > 0 && IsSuperTimeEnabled(); }

// [SECTION] judgements

int SkillEffectState::ResolveJudgement(int grade, int strictGrade, int lane) {
  if (gameKind == kGameKeyMode) return ResolveKeyMode(grade, strictGrade, lane);
  if (gameKind == kGamePaPa) return ResolvePaPa(grade, strictGrade);
  return grade;
}

// Tries skill 8, then 17, then 13, and spends at most one charge. Skill 17 yields the better grade
// and counts as an upgrade as well as a save, while the other two raise the statistics' save count
// instead. The -1 tells the caller that the miss stands.
int SkillEffectState::SpendMissCharge(int lesserGrade, int upperGrade) {
  int result;
  if (SpendCharge(missToGreat, kEventSkill8)) {
    result = lesserGrade;
    ++PlayStatistics::GetInstance()->saveCount;
  } else if (SpendCharge(missToPerfect, kEventSkill17)) {
    result = upperGrade;
    ++upgradedByWidening;
  } else if (SpendCharge(missToGreatLate, kEventSkill13)) {
    result = lesserGrade;
    ++PlayStatistics::GetInstance()->saveCount;
  } else {
    return -1;
  }
  ++savedByWidening;
  Post(kEventSkillCharges);
  return result;
}

bool SkillEffectState::SpendUpgradeCharge() {
  // The second SpendCharge runs only when the first found nothing, so one upgrade never costs two
  // charges.
  if (!SpendCharge(greatToPerfect, kEventSkill9) && !SpendCharge(missToPerfect, kEventSkill17)) return false;
  ++upgradedByWidening;
  ++PlayStatistics::GetInstance()->upgradeCount;
  Post(kEventSkillCharges);
  return true;
}

// Works down a ladder: widened windows, protect items, super time, miss charges, protect items
// again, upgrade charge. If the items change nothing and super time is off, a miss with one skill
// 8 and one skill 9 charge goes 5 to 4 to 3 and uses both. A grade of -1 is neither hit nor miss,
// so no charge is spent on it.
int SkillEffectState::ResolveKeyMode(int g, int s, int lane) {
  ++resolved;
  const bool superTime = IsSuperTimeRunning();
  auto isHit = [](int grade) { return grade != -1 && grade != kKeyMiss; };
  // Counted once per judgement that super time turned into grade 0, whether
  // it was a hit already or protect items made it one.
  bool countedSuperTime = false;
  if (isHit(g)) {
    // Only the strict grade shows what the wider windows gained. A widened 3 against a strict 5
    // counts both as a save and as an upgrade; a widened 4 against a strict 5 is just a save.
    if (g != s && s == kKeyMiss) ++savedByWidening;
    if (g < kKeyLesser && s > 3) ++upgradedByWidening;
    if (superTime) {
      g = 0;
      ++superTimeHits;
      countedSuperTime = true;
    }
  }
  g = ApplyProtectItems(g, lane);
  if (superTime && isHit(g)) {
    g = 0;
    if (!countedSuperTime) ++superTimeHits;
  }
  // Grades 0 to 3 and -1 are finished; just a lesser hit or a miss goes on to the charges.
  if (g != kKeyLesser && g != kKeyMiss) return g;

  if (g == kKeyMiss) {
    const int saved = SpendMissCharge(kKeyLesser, 3);
    if (saved >= 0) g = superTime ? 0 : saved;
  }
  g = ApplyProtectItems(g, lane);
  if (g == -1 || g == kKeyMiss) return g;
  // Returning before the upgrade step keeps those charges unspent during super time, when the hit
  // is grade 0 anyway.
  if (superTime) return 0;
  if (g == kKeyLesser && SpendUpgradeCharge()) g = 3;
  return g;
}

// The same ladder on the shorter scale, where 2 is the lesser hit and 3 the miss. Super time has
// no step here because IsSuperTimeEnabled rejects this game kind.
int SkillEffectState::ResolvePaPa(int g, int s) {
  ++resolved;
  if (g != -1 && g != kPaPaMiss && g != s) {
    if (s == kPaPaMiss) ++savedByWidening;
    if ((s == kPaPaLesser || s == kPaPaMiss) && g < kPaPaLesser) ++upgradedByWidening;
  }
  g = ApplyUpgradeItems(g);
  if (g == kPaPaMiss) {
    const int saved = SpendMissCharge(kPaPaLesser, 1);
    if (saved >= 0) g = saved;
  }
  g = ApplyUpgradeItems(g);
  if (g == kPaPaLesser && SpendUpgradeCharge()) g = 1;
  return g;
}

bool SkillEffectState::SpendCharge(int32_t& charges, int event) {
  if (charges <= 0) return false;
  --charges;
  Post(event);
  return true;
}

bool SkillEffectState::UseAutoHit() {
  if (!SpendCharge(autoHit, kEventSkill10)) return false;
  Post(kEventSkillCharges);
  return true;
}

bool SkillEffectState::UseHoldSave() {
  if (!SpendCharge(missToPerfect, kEventSkill17) && !SpendCharge(missToGreatLate, kEventSkill13)) return false;
  Post(kEventSkillCharges);
  return true;
}

// [SECTION] windows and offset

int32_t SkillEffectState::GetJudgeWindow(int grade, int kind) const {
  if (kind != kGameKeyMode && kind != kGamePaPa) return 0;
  // The bonus stays fractional until it is added to the base, and the sum is then truncated: skill
  // value 10 adds 1.9, so a window of 34 becomes 35.
  const float bonus = static_cast<float>(GetSkillValue(kSkillWindow) * 19) / 100.0f;
  return static_cast<int32_t>(static_cast<float>(BaseWindow(grade, kind)) + bonus);
}

int32_t SkillEffectState::GetStrictJudgeWindow(int grade) const { return BaseWindow(grade, gameKind); }

void SkillEffectState::SetJudgeOffset(int ms) {
  if (ms < -kJudgeOffsetLimit || ms > kJudgeOffsetLimit) return;
  judgeOffset = ms;
  GameConfig::GetInstance()->SetPublicConfig(kOffsetKey, std::to_string(ms));
}

// [SECTION] timed skill

bool SkillEffectState::TryTimedSkill() {
  if (timedSkillPeriod <= 0) return false;
  // Both sides are widened to 64 bits because the period is in seconds and the clock in
  // milliseconds. With a period of 30, a use at 10000 allows the next at 40000.
  if (timedSkillLast >= 0 && int64_t{clock} - timedSkillLast < int64_t{timedSkillPeriod} * 1000) return false;
  timedSkillLast = clock;
  Post(kEventSkill16);
  return true;
}

int32_t SkillEffectState::GetSkillCharges(int skill) const {
  switch (skill) {
    case kSkillMissToGreat: return missToGreat;
    case kSkillGreatToPerfect: return greatToPerfect;
    case kSkillAutoHit: return autoHit;
    case kSkillMissToGreatLate: return missToGreatLate;
    case kSkillMissToPerfect: return missToPerfect;
    default: return 0;
  }
}

int32_t SkillEffectState::GetTimedSkillSeconds() const {
  if (timedSkillPeriod <= 0 || timedSkillLast < 0) return 0;
  const int64_t elapsed = int64_t{clock} - timedSkillLast;
  if (elapsed >= int64_t{timedSkillPeriod} * 1000) return 0;
  // Subtracting whole elapsed seconds rounds the remainder up: of 30 s, 500 ms elapsed still shows
  // 30 and 29999 ms shows 1, so 0 appears only once the skill is ready.
  return static_cast<int32_t>(timedSkillPeriod - elapsed / 1000);
}

// [SECTION] super time

void SkillEffectState::CountSuperTimeHit(int noteOrdinal, int grade) {
  if (!IsSuperTimeRunning()) {
    if (grade == -1 || grade == kKeyMiss) return;
    // Lesser hits fill the gauge too. The count may not exceed the judgements resolved in this
    // song; if it does, it restarts at 1.
    if (++gaugeHits > resolved) gaugeHits = 1;
    return;
  }
  // Only three spans exist: a fourth super time in one song records none.
  if (noteOrdinal < 0 || resolved < 1 || spanIndex < 1 || spanIndex > kSpanCount) return;
  SuperTimeNoteInfo& span = spans[spanIndex - 1];
  // The first judgement with a note opens the span and also closes it; later ones move just the
  // end. Misses are recorded too, since the grade is not checked here.
  if (span.IsEmpty()) {
    span.firstOrdinal = resolved - 1;
    span.firstNote = noteOrdinal;
  }
  span.lastOrdinal = resolved - 1;
  span.lastNote = noteOrdinal;
}

int32_t SkillEffectState::GetSuperTimeGauge() const {
  if (judgePoints <= 0 || gaugePercent < 25 || !IsSuperTimeEnabled()) return 0;
  // The number of hits for a full gauge: 25 percent of 400 judge points is 100, so 40 hits read as
  // 40. A tiny chart can round this down to 0, which the next check keeps out of the division.
  const int64_t divisor = int64_t{gaugePercent} * judgePoints / 100;
  if (divisor <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{gaugeHits} * 100 / divisor, 100));
}

bool SkillEffectState::TryStartSuperTime() {
  // The gauge reads 0 where super time is disabled, so this test also covers the mode and the
  // player's setting.
  if (superTimeLeft > 0 || GetSuperTimeGauge() < 100) return false;
  if (superTimeLength > kMaxSuperTimeLength) {
    superTimeLeft = 0;
    superTimeLength = 0;
    return false;
  }
  // Raised before any judgement of this super time, so spans[spanIndex - 1] is its own record.
  ++spanIndex;
  superTimeLeft = superTimeLength;
  gaugeHits = 0;
  return true;
}

// [SECTION] what the screens show

void SkillEffectState::GetShownSkills(int& first, int& second) const {
  first = 0;
  second = 0;
  if (!hasRole) return;
  static constexpr int kOrder[] = {kSkillMissToPerfect, kSkillMissToGreatLate, kSkillAutoHit, kSkillMissToGreat,
                                   kSkillGreatToPerfect, kSkillScore,          kSkillTimed,   kSkillSpeed};
  for (int skill : kOrder) {
    // This reads the role's value, not the remaining charges, so using up a skill's charges does
    // not by itself hide it.
    if (GetSkillValue(skill) <= 0) continue;
    if (first == 0) {
      first = skill;
    } else {
      second = skill;
      return;
    }
  }
}

void SkillEffectState::BuildResultSkillList(std::vector<ResultSkillEntry>& list, int32_t totalA,
                                            int32_t totalB) const {
  list.clear();
  const GameConfig* config = GameConfig::GetInstance();
  // The part of a total that a bonus of v percent contributed.
  auto part = [](int32_t v, int32_t total) { return ClampToInt(int64_t{v} * total / (int64_t{v} + 100)); };
  if (upgradedByWidening > 0)
    list.push_back({kSkillGreatToPerfect, 2, config->GetTableTextW(TextId::kRoleRaisedJudgements), upgradedByWidening});
  if (savedByWidening > 0)
    list.push_back({kSkillMissToGreat, 3, config->GetTableTextW(TextId::kRoleSavedMisses), savedByWidening});
  const int32_t score = GetSkillValue(kSkillScore);
  if (score > 0 && totalA > 0)
    list.push_back({kSkillScore, 2, config->GetTableTextW(TextId::kRoleScoreBonus), part(score, totalA)});
  const int32_t experience = GetSkillValue(kSkillExperience);
  // The experience line comes last and is dropped when the other three are present, which caps the
  // list at three.
  if (experience > 0 && totalB > 0 && list.size() < 3)
    list.push_back(
        {kSkillExperience, 2, config->GetTableTextW(TextId::kRoleExperienceBonus), part(experience, totalB)});
}

}  // namespace GamePlay
