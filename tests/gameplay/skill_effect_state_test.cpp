/*
 * Checks the skill effects that act during a song, mostly through tables of cases run one after
 * another on a shared play fixture. A case usually calls Begin with a mode and the role's skill
 * pairs, which starts a song and clears its counts, then calls the rules or writes fields of
 * skills_ to reach a state directly. Begin refills the charges, so such writes come after it.
 * Results are read from return values, from fields of skills_, result_ and stats_, and from the
 * event codes that events_.Take() hands over and clears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play_rules_fixture.h"

using namespace GamePlay;

namespace lbtest {
namespace {

using SkillTest = PlayRulesTest;

TEST_F(SkillTest, JudgeWindowsByKindGradeAndWindowSkill) {
  struct Case { int mode; int32_t skill1; int grade, kind, want; };
  const Case cases[] = {
      {kPlayFloor, 0, 0, 1, 34},  {kPlayFloor, 0, 1, 1, 50},   {kPlayFloor, 0, 2, 1, 75},
      {kPlayFloor, 0, 3, 1, 105}, {kPlayFloor, 0, 4, 1, 200},  {kPlayFloor, 0, 5, 1, 250},
      // 1.9 ms of bonus truncated together with the base.
      {kPlayFloor, 10, 0, 1, 35}, {kPlayFloor, 10, 4, 1, 201}, {kPlayFloor, 5, 0, 1, 34},
      {kPlayFloor, 0, 0, 2, 10},  {kPlayFloor, 0, 1, 2, 100},  {kPlayFloor, 0, 2, 2, 200},
      {kPlayFloor, 10, 3, 2, 1},  // a grade kind 2 lacks: the bonus alone
      {kPlayFloor, 10, 0, 3, 0},  // an unknown kind: nothing
      // Skills do not apply in a race: no bonus.
      {kPlayRace, 10, 0, 1, 34},
  };
  for (const Case& c : cases) {
    Begin(c.mode, {{kSkillWindow, c.skill1}});
    EXPECT_EQ(skills_->GetJudgeWindow(c.grade, c.kind), c.want) << c.skill1 << " " << c.grade << " " << c.kind;
  }
  // The strict windows never have the bonus, and follow the song's kind.
  Begin(kPlayFloor, {{kSkillWindow, 100}});
  // 100 points add 19, so 34 becomes 53, while the strict window for the same grade below stays at
  // 34.
  EXPECT_EQ(skills_->GetJudgeWindow(0, 1), 53);
  const int32_t strict[] = {34, 50, 75, 105, 200, 250};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(skills_->GetStrictJudgeWindow(g), strict[g]) << g;
  Begin(kPlayPaPa, {{kSkillWindow, 100}});
  // PaPa takes the kind 2 values: grade 1 is 100 instead of 50, and grade 3 has no window there,
  // so it yields 0.
  EXPECT_EQ(skills_->GetStrictJudgeWindow(1), 100);
  EXPECT_EQ(skills_->GetStrictJudgeWindow(3), 0);
}

// Runs the ladder that turns a raw grade into the final one. On the floor a lower grade is better:
// 5 is a miss and 4 the lesser hit. Skills 8 and 13 lift 5 to 4, skill 9 lifts 4 to 3, and skill
// 17 lifts either of them to 3. The order of spending matters: on a miss 8 goes before 17 and 17
// before 13, and on a lesser hit 9 goes before 17.
TEST_F(SkillTest, ResolveJudgementLadder) {
  struct Case {
    const char* what;
    int mode;
    // Charges held at the start for skills 8, 9, 13 and 17. The left fields at the end of the
    // struct say how many must remain.
    int c8, c9, c13, c17;
    bool superTime;
    // The item turns grade protectFrom into protectTo. A pair of -2 switches it off, because no
    // grade in the table is -2.
    int protectFrom, protectTo;
    // grade is what the widened window gave and strict what the plain window would have given.
    // Where they differ, the wider window improved the hit: 3 against a strict 5 counts as saved
    // and upgraded, 2 against a strict 4 as upgraded only.
    int grade, strict;
    int want;
    // Event codes in order. Each spent charge gives a pair: 17, 18, 20 or 21 for skill 8, 9, 13 or
    // 17, followed by 16.
    std::vector<int> events;
    // The first two are the song's own counts, the next two those in stats_. They can differ:
    // skill 17 spent on a miss adds 1 to saved and to upgraded but leaves both stats at 0.
    // superHits counts hits and item-protected misses in super time, but not a miss saved by a
    // charge.
    int saved, upgraded, statSaves, statUpgrades, superHits;
    int left8, left9, left13, left17;
  };
  const Case cases[] = {
      // Step 4 takes the skill-8 charge, then step 6 spends skill 17 on the
      // lesser hit it made.
      {"miss, charges 8 17 13", kPlayFloor, 1, 0, 1, 1, false, -2, -2, 5, 5, 3,
       {17, 16, 21, 16}, 1, 1, 1, 1, 0, 0, 0, 1, 0},
      {"miss, charges 17 13", kPlayFloor, 0, 0, 1, 2, false, -2, -2, 5, 5, 3,
       {21, 16}, 1, 1, 0, 0, 0, 0, 0, 1, 1},
      {"miss, charge 13", kPlayFloor, 0, 0, 1, 0, false, -2, -2, 5, 5, 4,
       {20, 16}, 1, 0, 1, 0, 0, 0, 0, 0, 0},
      {"miss, no charge", kPlayFloor, 0, 0, 0, 0, false, -2, -2, 5, 5, 5,
       {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"lesser hit uses 9 before 17", kPlayFloor, 0, 1, 0, 1, false, -2, -2, 4, 4, 3,
       {18, 16}, 0, 1, 0, 1, 0, 0, 0, 0, 1},
      {"lesser hit uses 17 without 9", kPlayFloor, 0, 0, 0, 1, false, -2, -2, 4, 4, 3,
       {21, 16}, 0, 1, 0, 1, 0, 0, 0, 0, 0},
      {"widened hit, strict miss", kPlayFloor, 0, 0, 0, 0, false, -2, -2, 3, 5, 3,
       {}, 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"widened perfect tier, strict lesser", kPlayFloor, 0, 0, 0, 0, false, -2, -2, 2, 4, 2,
       {}, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {"protect item turns a miss into a perfect tier", kPlayFloor, 1, 0, 0, 0, false, 5, 1, 5, 5, 1,
       {}, 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"super time: every hit is 0", kPlayFloor, 0, 1, 0, 0, true, -2, -2, 4, 4, 0,
       {}, 0, 0, 0, 0, 1, 0, 1, 0, 0},
      {"super time: a protected miss is 0 too", kPlayFloor, 0, 0, 0, 0, true, 5, 4, 5, 5, 0,
       {}, 0, 0, 0, 0, 1, 0, 0, 0, 0},
      {"super time: a saved miss is 0", kPlayFloor, 1, 0, 0, 0, true, -2, -2, 5, 5, 0,
       {17, 16}, 1, 0, 1, 0, 0, 0, 0, 0, 0},
      {"super time: a miss stays a miss", kPlayFloor, 0, 0, 0, 0, true, -2, -2, 5, 5, 5,
       {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"too early passes through", kPlayFloor, 1, 1, 1, 1, false, -2, -2, -1, -1, -1,
       {}, 0, 0, 0, 0, 0, 1, 1, 1, 1},
      // Game kind 2 (PaPa): grades 0 to 3, 3 a miss, its own ladder.
      {"PaPa miss takes 8, then 9", kPlayPaPa, 1, 1, 0, 0, false, -2, -2, 3, 3, 1,
       {17, 16, 18, 16}, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      {"PaPa miss takes 17", kPlayPaPa, 0, 0, 1, 1, false, -2, -2, 3, 3, 1,
       {21, 16}, 1, 1, 0, 0, 0, 0, 0, 1, 0},
      {"PaPa miss takes 13", kPlayPaPa, 0, 0, 1, 0, false, -2, -2, 3, 3, 2,
       {20, 16}, 1, 0, 1, 0, 0, 0, 0, 0, 0},
      {"PaPa widened hit, strict miss", kPlayPaPa, 0, 0, 0, 0, false, -2, -2, 1, 3, 1,
       {}, 1, 1, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Begin has to come first. It loads the charges from the role, so values written before it
    // would be lost.
    Begin(c.mode);
    skills_->missToGreat = c.c8;
    skills_->greatToPerfect = c.c9;
    skills_->missToGreatLate = c.c13;
    skills_->missToPerfect = c.c17;
    // Time left above zero is enough to put super time in force, without filling the gauge first.
    skills_->superTimeLeft = c.superTime ? 1000 : 0;
    items_.protectFrom = items_.upgradeFrom = c.protectFrom;
    items_.protectTo = items_.upgradeTo = c.protectTo;
    EXPECT_EQ(skills_->ResolveJudgement(c.grade, c.strict, 0), c.want);
    EXPECT_EQ(events_.Take(), c.events);
    // One call counts as one judgement, also for a miss and for a press that came too early.
    EXPECT_EQ(skills_->resolved, 1);
    EXPECT_EQ(skills_->savedByWidening, c.saved);
    EXPECT_EQ(skills_->upgradedByWidening, c.upgraded);
    EXPECT_EQ(stats_->saveCount, c.statSaves);
    EXPECT_EQ(stats_->upgradeCount, c.statUpgrades);
    EXPECT_EQ(skills_->superTimeHits, c.superHits);
    EXPECT_EQ(skills_->missToGreat, c.left8);
    EXPECT_EQ(skills_->greatToPerfect, c.left9);
    EXPECT_EQ(skills_->missToGreatLate, c.left13);
    EXPECT_EQ(skills_->missToPerfect, c.left17);
  }
  items_.protectFrom = items_.upgradeFrom = -2;
}

// Fifteen points raise the maximum from 10000 to 11500 and regeneration from 19 to 21.85, cut to
// 21. For PaPa, 38 becomes 43.7 and is cut to 43. Damage goes the other way: 950 less 15 percent
// is 807.5, expected as 808.
TEST_F(SkillTest, SongStartValuesFromTheRole) {
  struct Case { int mode; bool role; int32_t maxHp, damage, regen; };
  const Case cases[] = {
      {kPlayFloor, true, 11500, 808, 21},
      {kPlayPaPa, true, 11500, 808, 43},
      {kPlayFloor, false, 10000, 950, 19},
      {kPlayPaPa, false, 10000, 950, 38},
      // Normal songs take role skills only with the server's switch on.
      {kPlayNormal, true, 10000, 950, 19},
  };
  for (const Case& c : cases) {
    if (c.role) Begin(c.mode, {{kSkillMaxHp, 15}, {kSkillDamage, 15}, {kSkillRegen, 15}});
    else Begin(c.mode);
    EXPECT_EQ(skills_->maxHp, c.maxHp) << c.mode << c.role;
    EXPECT_EQ(skills_->damage, c.damage) << c.mode << c.role;
    EXPECT_EQ(skills_->regen, c.regen) << c.mode << c.role;
    // The result and the stats must start from the same raised maximum as the skill state.
    EXPECT_EQ(result_->maxHp, c.maxHp);
    EXPECT_EQ(stats_->startHp, c.maxHp);
  }
  // Charges and the timed skill come from the role each song.
  Begin(kPlayFloor, {{8, 2}, {9, 3}, {10, 4}, {13, 5}, {16, 30}, {17, 6}, {7, 1}});
  // Here the skills are given by number: 8, 9, 13 and 17 fill the judgement charges, 10 the
  // automatic hits, 16 the timed period in seconds and 7 the speed skill.
  EXPECT_EQ(skills_->missToGreat, 2);
  EXPECT_EQ(skills_->greatToPerfect, 3);
  EXPECT_EQ(skills_->autoHit, 4);
  EXPECT_EQ(skills_->missToGreatLate, 5);
  EXPECT_EQ(skills_->timedSkillPeriod, 30);
  EXPECT_EQ(skills_->missToPerfect, 6);
  EXPECT_EQ(skills_->speedSkill, 1);
}

// Keeps two questions apart: whether the mode takes skills, and whether the match's room forbids
// them. A normal song needs the server's switch or a running match, while race, PaPa tutorial and
// novice refuse skills even with the switch on.
TEST_F(SkillTest, SkillsApplyByModeSwitchAndRoom) {
  Table(kTableRoom, [] {
    std::vector<std::string> rows;
    for (auto [room, allowed] : {std::pair{7, 0}, std::pair{8, 1}}) {
      // A room row has 24 bytes, with the room number in the first two and the permission in byte
      // 19. Room 7 forbids skills, room 8 allows them, and room 9 has no row, which one of the
      // cases relies on.
      std::string r = Row(24);
      PutU16(r, 0, static_cast<uint16_t>(room));
      r[19] = static_cast<char>(allowed);
      rows.push_back(r);
    }
    return rows;
  }());
  struct Case { const char* what; int mode; bool serverSwitch, running, roomFlag; int32_t room; bool skills, blocked; };
  const Case cases[] = {
      {"normal song, switch off", kPlayNormal, false, false, false, 0, false, false},
      {"normal song, switch on", kPlayNormal, true, false, false, 0, true, false},
      {"normal song in a match", kPlayNormal, false, true, false, 8, true, false},
      {"match in a room without skills", kPlayNormal, false, true, false, 7, false, true},
      {"room flag alone blocks too", kPlayFloor, false, false, true, 7, false, true},
      {"a room the table lacks blocks nothing", kPlayNormal, false, true, false, 9, true, false},
      {"floor", kPlayFloor, false, false, false, 0, true, false},
      {"survival", kPlaySurvival, false, false, false, 0, true, false},
      {"friends' floor", kPlayFriendsFloor, false, false, false, 0, true, false},
      {"guild song", kPlayGuildSong, false, false, false, 0, true, false},
      {"race", kPlayRace, true, false, false, 0, false, false},
      {"PaPa", kPlayPaPa, false, false, false, 0, true, false},
      {"PaPa tutorial", kPlayPaPaTutorial, true, false, false, 0, false, false},
      {"novice", kPlayNovice, true, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameConfig::GetInstance()->SetServerSkillSwitch(c.serverSwitch);
    match_.running = c.running;
    match_.roomFlag = c.roomFlag;
    match_.roomId = c.room;
    Begin(c.mode, {{kSkillMissToGreat, 3}});
    // A forbidding room does not end skill mode. It is reported separately, and the skill value
    // then reads 0 instead of 3.
    EXPECT_EQ(skills_->IsSkillMode(), c.skills || c.blocked);
    EXPECT_EQ(skills_->IsPvpRoomSkillBlocked(), c.blocked);
    EXPECT_EQ(skills_->GetSkillValue(kSkillMissToGreat), c.skills ? 3 : 0);
  }
  match_ = FakeMatchState();
}

// The offset is kept within -200 to 200. A number outside is written back as 0, while text that is
// no number reads as 0 and stays in the file. Parameter 146 is the gauge percentage, where 24 and
// 0 fall back to 100 and 25 is accepted. Parameter 147 is the length in milliseconds, where 15000
// is accepted and 15001 becomes 0.
TEST_F(SkillTest, OffsetAndSuperTimeSettingsAreReadOncePerProcess) {
  struct Case { const char* what; const char* stored; int32_t p146, p147; int32_t offset; std::string after; int32_t percent, length; };
  const Case cases[] = {
      {"within range", "-200", 50, 8000, -200, "-200", 50, 8000},
      {"201 is rewritten as 0", "201", 25, 15000, 0, "0", 25, 15000},
      {"not a number reads 0 and stays", "abc", 24, 15001, 0, "abc", 100, 0},
      {"a number too long for any width is rewritten", "99999999999999999999", 0, 0, 0, "0", 100, 0},
      {"trailing text is not a number", "12ms", 100, 1, 0, "12ms", 100, 1},
      {"no value", nullptr, 100, 8000, 0, "", 100, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deletes the stored settings, so that no value of the previous case is left for the case that
    // stores none.
    std::remove((data_.path() + "/Documents/publicconfig.xml").c_str());
    if (c.stored) {
      ASSERT_TRUE(GameConfig::GetInstance()->SetPublicConfig("JudgeOffsetTime", c.stored));
    }
    SysParams({{146, c.p146}, {147, c.p147}});
    // Clears the mark that the settings have been read. Without this, later cases would keep the
    // values of the first.
    skills_->initialised = false;
    Begin(kPlayFloor);
    EXPECT_EQ(skills_->GetJudgeOffset(), c.offset);
    EXPECT_EQ(GameConfig::GetInstance()->GetPublicConfig("JudgeOffsetTime"), c.after);
    EXPECT_EQ(skills_->gaugePercent, c.percent);
    EXPECT_EQ(skills_->superTimeLength, c.length);
    // Later songs do not read again.
    SysParams({{146, 30}, {147, 1000}});
    // 30 would be an acceptable percentage, so an unchanged value shows that it was not read,
    // rather than that it was refused.
    Begin(kPlayFloor);
    EXPECT_EQ(skills_->gaugePercent, c.percent);
  }
  // The pause popup's offset: only -200..200 is stored.
  skills_->SetJudgeOffset(-150);
  // 250 is out of range and ignored, so both the value in use and the stored one stay at -150.
  skills_->SetJudgeOffset(250);
  EXPECT_EQ(skills_->GetJudgeOffset(), -150);
  EXPECT_EQ(GameConfig::GetInstance()->GetPublicConfig("JudgeOffsetTime"), "-150");
}

// With 200 judge points and 50 percent, 100 hits fill the gauge, so each hit adds one to the
// reading.
TEST_F(SkillTest, SuperTimeGaugeFillsAndStarts) {
  SysParams({{146, 50}, {147, 8000}});
  Begin(kPlayFloor, {}, 200);
  // Resolving comes before counting, because the gauge count is compared with the number of
  // judgements resolved so far.
  auto judge = [&](int ordinal, int grade) {
    skills_->ResolveJudgement(grade, grade, 0);
    skills_->CountSuperTimeHit(ordinal, grade);
  };
  for (int i = 0; i < 99; ++i) {
    // Grades 4 and 0 alternate to show that a lesser hit fills the gauge as much as the best one.
    judge(i, i % 2 ? 0 : 4);
    if (i == 50) judge(-1, 5);  // misses neither fill nor reset it
  }
  EXPECT_EQ(skills_->GetSuperTimeGauge(), 99);
  EXPECT_FALSE(skills_->TryStartSuperTime());
  judge(99, 0);
  EXPECT_EQ(skills_->GetSuperTimeGauge(), 100);

  EXPECT_TRUE(skills_->TryStartSuperTime());
  EXPECT_EQ(skills_->superTimeLeft, 8000);
  EXPECT_EQ(skills_->gaugeHits, 0);
  // The index already points past the span in use, so the first span is read with GetSpan(0)
  // below.
  EXPECT_EQ(skills_->spanIndex, 1);
  EXPECT_TRUE(skills_->IsSuperTimeRunning());
  EXPECT_FALSE(skills_->TryStartSuperTime());
  // Inside super time hits do not fill the gauge; the span takes the first
  // and last judgement that had a note.
  judge(-1, 0);
  judge(120, 0);
  judge(-1, 5);
  judge(125, 4);
  EXPECT_EQ(skills_->gaugeHits, 0);
  const SuperTimeNoteInfo& span = skills_->GetSpan(0);
  // The ordinals are positions among the judgements, counted from 0. 101 were resolved before the
  // start and one without a note after it, so note 120 is the 103rd, at position 102. Note 125 is
  // the 105th, at 104.
  EXPECT_EQ(span.firstOrdinal, 102);
  EXPECT_EQ(span.firstNote, 120);
  EXPECT_EQ(span.lastOrdinal, 104);
  EXPECT_EQ(span.lastNote, 125);
  skills_->Advance(7999);
  EXPECT_TRUE(skills_->IsSuperTimeRunning());
  // 1 ms was left, and stepping 5 ms must stop at 0 rather than go below.
  skills_->Advance(5);
  EXPECT_EQ(skills_->superTimeLeft, 0);
  EXPECT_FALSE(skills_->IsSuperTimeRunning());
}

TEST_F(SkillTest, SuperTimeGaugeEdges) {
  SysParams({{146, 100}, {147, 8000}});
  Begin(kPlayFloor, {}, 10);
  // A count above the judgements resolved so far starts again at 1.
  skills_->resolved = 3;
  // Counting without resolving first would make the count 4 against 3 resolved judgements, so it
  // restarts at 1.
  skills_->gaugeHits = 3;
  skills_->CountSuperTimeHit(-1, 0);
  EXPECT_EQ(skills_->gaugeHits, 1);

  struct Case { const char* what; int mode; int32_t points; int32_t percent; int superTimeOption; int want; };
  const Case cases[] = {
      {"full", kPlayFloor, 10, 100, 1, 100},
      {"no judge points", kPlayFloor, 0, 100, 1, 0},
      {"divisor rounds to 0", kPlayFloor, 1, 50, 1, 0},
      {"percentage below 25", kPlayFloor, 10, 24, 1, 0},
      {"super time off in the options", kPlayFloor, 10, 100, 0, 0},
      {"no super time in survival", kPlaySurvival, 10, 100, 1, 0},
      {"guild song", kPlayGuildSong, 10, 100, 1, 100},
      {"PaPa", kPlayPaPa, 10, 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayStyle::GetInstance()->SetModeSuperTime(c.superTimeOption);
    Begin(c.mode, {}, c.points);
    // Written directly because a stored 24 would be replaced by 100 when the settings are read,
    // and the case below 25 could not be reached.
    skills_->gaugePercent = c.percent;
    // With a divisor of 10, 50 hits are five times what is needed, so the expected 100 also checks
    // the upper limit.
    skills_->resolved = skills_->gaugeHits = 50;
    EXPECT_EQ(skills_->GetSuperTimeGauge(), c.want);
  }
  PlayStyle::GetInstance()->ResetOptions();
}

TEST_F(SkillTest, OnlyThreeSpansAreRecorded) {
  Begin(kPlayFloor, {}, 1);
  int ordinal = 0;
  for (int round = 1; round <= 4; ++round) {
    // Fills the gauge by hand, as each start empties it.
    skills_->resolved = skills_->gaugeHits = 1;
    ASSERT_TRUE(skills_->TryStartSuperTime()) << round;
    EXPECT_EQ(skills_->spanIndex, round);
    skills_->ResolveJudgement(0, 0, 0);
    skills_->CountSuperTimeHit(ordinal++, 0);
    // Lets the time run out, since a start is refused while super time is running.
    skills_->Advance(8000);
  }
  for (int i = 0; i < SkillEffectState::kSpanCount; ++i) {
    // Each round has one hit, so first and last note are both the round's number counted from 0.
    // The fourth round still raises spanIndex, but its note 3 must not replace a recorded one.
    EXPECT_EQ(skills_->GetSpan(i).firstNote, i);
    EXPECT_EQ(skills_->GetSpan(i).lastNote, i);
  }
  // A length above the limit cancels super time for good.
  skills_->resolved = skills_->gaugeHits = 1;
  skills_->superTimeLength = 15001;
  EXPECT_FALSE(skills_->TryStartSuperTime());
  EXPECT_EQ(skills_->superTimeLength, 0);
}

// The timed skill can fire at once when the song starts, then waits its 30 seconds. The time shown
// is rounded up: 1 ms left shows 1, and 28500 ms left shows 29.
TEST_F(SkillTest, TimedSkillAndCharges) {
  Begin(kPlayFloor, {{kSkillTimed, 30}, {kSkillAutoHit, 1}, {kSkillMissToPerfect, 1}, {kSkillMissToGreatLate, 1}});
  EXPECT_EQ(skills_->GetTimedSkillSeconds(), 0);
  EXPECT_TRUE(skills_->TryTimedSkill());
  EXPECT_EQ(events_.Take(), (std::vector<int>{22}));
  skills_->Advance(29999);
  EXPECT_FALSE(skills_->TryTimedSkill());
  EXPECT_EQ(skills_->GetTimedSkillSeconds(), 1);
  skills_->Advance(1);
  EXPECT_EQ(skills_->GetTimedSkillSeconds(), 0);
  EXPECT_TRUE(skills_->TryTimedSkill());
  skills_->Advance(1500);
  EXPECT_EQ(skills_->GetTimedSkillSeconds(), 29);
  // Drops the events of the second firing, so the next check sees only those of the automatic hit.
  events_.Take();

  EXPECT_TRUE(skills_->UseAutoHit());
  EXPECT_FALSE(skills_->UseAutoHit());
  EXPECT_EQ(events_.Take(), (std::vector<int>{19, 16}));
  EXPECT_TRUE(skills_->UseHoldSave());
  EXPECT_TRUE(skills_->UseHoldSave());
  EXPECT_FALSE(skills_->UseHoldSave());
  // A hold is saved by the skill 17 charge first (21) and the skill 13 charge second (20). The
  // third try finds neither.
  EXPECT_EQ(events_.Take(), (std::vector<int>{21, 16, 20, 16}));

  Begin(kPlayFloor);
  EXPECT_FALSE(skills_->TryTimedSkill());
}

// The two shown skills follow a fixed priority, not the order in the role: 17 and 13 win although
// they come last in the first case. A skill at level 0 is passed over, and skill 2 is not shown.
TEST_F(SkillTest, ShownSkillsAndResultList) {
  struct Case { std::initializer_list<std::pair<int32_t, int32_t>> skills; int first, second; };
  const Case cases[] = {
      {{{7, 1}, {16, 1}, {18, 1}, {9, 1}, {8, 1}, {10, 1}, {13, 1}, {17, 1}}, 17, 13},
      {{{7, 1}, {16, 1}}, 16, 7},
      {{{18, 5}, {8, 1}, {9, 0}}, 8, 18},
      {{{10, 2}, {2, 50}}, 10, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    Begin(kPlayFloor, c.skills);
    // Starting from -1 shows that the call itself writes 0 where there is no skill to show.
    int first = -1, second = -1;
    skills_->GetShownSkills(first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }

  Texts({{594, "xp"}, {847, "score"}, {868, "raised"}, {869, "saved"}});
  Begin(kPlayFloor, {{kSkillScore, 20}, {kSkillExperience, 50}});
  skills_->upgradedByWidening = 2;
  skills_->savedByWidening = 1;
  std::vector<ResultSkillEntry> list;
  skills_->BuildResultSkillList(list, 1200, 300);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].skill, 9);
  EXPECT_EQ(list[0].valueKind, 2);
  EXPECT_EQ(list[0].text, L"raised");
  EXPECT_EQ(list[0].value, 2);
  EXPECT_EQ(list[1].skill, 8);
  EXPECT_EQ(list[1].valueKind, 3);
  EXPECT_EQ(list[1].text, L"saved");
  EXPECT_EQ(list[2].skill, 18);
  EXPECT_EQ(list[2].value, 200);  // the part of 1200 that 20 % more made
  // Room for the experience line only below three entries.
  skills_->savedByWidening = 0;
  skills_->BuildResultSkillList(list, 1200, 300);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].skill, 3);
  EXPECT_EQ(list[2].text, L"xp");
  // 300 already contains the 50 percent bonus: 300 / 1.5 is 200, so the skill made 100 of it.
  EXPECT_EQ(list[2].value, 100);
  skills_->BuildResultSkillList(list, 0, 0);
  // With no score and no experience both lines drop out and only the upgrade count of 2 remains.
  // Each call also replaces the old contents of the list.
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace lbtest
