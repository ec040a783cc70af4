// Play: the play start (107 -> 108) with the revive terms of DATA/play.txt,
// the revive (385 -> 386: a free one of the day's, else paid at the price
// the popup shows), the play reports (109 -> 110) and the result (214 ->
// 215, then the song rank notice 216, and a level-up 384 when play.txt
// asks; a song played to its end earns play.txt's experience parts),
// scored from the grades the reports gave by the game's own rules (its
// score calculator and the judge points of the chart the play start named
// by its digest); the race result (320 -> 321) the same way. Pause and
// resume (365, 366) are only logged.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <string>

#include "data/md5.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct PlayTerms {
  int32_t revivePrices[5] = {10, 20, 40, 80, 160};
  uint8_t currency = 0;  // 7: diamonds, anything else gold
  int32_t shieldSeconds = 3;
  uint16_t freeRevives = 0;
  // A level-up notice after each successful result, when asked for.
  bool levelUp = false;
  uint16_t levelUpValues[5] = {};
  // The three experience parts of a result of a song played to its end;
  // the result screen shows their sum.
  uint16_t experience[3] = {};
};

PlayTerms& Terms() {
  static PlayTerms terms;
  return terms;
}

// The charts the server hands out (DATA/http/res/song/<name>/*.imd) by the
// digest a play start names them with.
std::string& SongsDir() {
  static std::string dir;
  return dir;
}

std::string ChartByDigest(const std::string& digest) {
  static std::map<std::string, std::string> byDigest;
  static bool listed = false;
  if (!listed) {
    listed = true;
    if (DIR* songs = ::opendir(SongsDir().c_str())) {
      while (const dirent* song = ::readdir(songs)) {
        const std::string name = song->d_name;
        if (name == "." || name == "..") continue;
        const std::string folder = SongsDir() + "/" + name;
        DIR* files = ::opendir(folder.c_str());
        if (files == nullptr) continue;
        while (const dirent* f = ::readdir(files)) {
          const std::string file = f->d_name;
          if (file.size() > 4 && file.ends_with(".imd")) byDigest[MD5::OfFile(folder + "/" + file)] = folder + "/" + file;
        }
        ::closedir(files);
      }
      ::closedir(songs);
    }
  }
  auto it = byDigest.find(digest);
  return it == byDigest.end() ? std::string() : it->second;
}

// The judge points of the chart a play start names, read with the game's
// own chart reader; 0 when the server has no such chart.
int32_t JudgePointsOfPlay(const PlayRequest& play) {
  const std::string digest(reinterpret_cast<const char*>(play.songName),
                           strnlen(reinterpret_cast<const char*>(play.songName), sizeof play.songName));
  const std::string path = ChartByDigest(digest);
  if (path.empty()) {
    std::printf("localserver: no chart with the digest \"%s\": the result has no rank\n", digest.c_str());
    return 0;
  }
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->mirror = false;
  chart->keyMode = play.levelKey >= 1 ? (play.levelKey - 1) / 5 : 0;
  if (!chart->Load(path)) return 0;
  const int32_t points = GamePlay::CountJudgePoints(*chart);
  chart->Reset();
  return points;
}

// Lines: "revive <p1> .. <p5>", "currency <byte>", "shield <seconds>",
// "free-revives <count>",
// "level-up <level> <signed amount> <amount> <song id> <rate>",
// "result-experience <first> <second> <third>".
bool LoadTerms(const std::string& path, PlayTerms& t, bool* missing) {
  return ReadDataFile(path, [&](const std::string& kind, std::istringstream& s, std::string& why) {
    long v = 0;
    if (kind == "revive") {
      for (int32_t& price : t.revivePrices)
        if (!(s >> price) || price < 0) return Refuse(why, "revive wants five prices of 0 or more");
    } else if (kind == "currency") {
      if (!(s >> v) || v < 0 || v > 255) return Refuse(why, "currency wants a byte");
      t.currency = static_cast<uint8_t>(v);
    } else if (kind == "shield") {
      if (!(s >> t.shieldSeconds) || t.shieldSeconds < 0) return Refuse(why, "shield wants seconds");
    } else if (kind == "free-revives") {
      if (!(s >> v) || v < 0 || v > 65535) return Refuse(why, "free-revives wants a count");
      t.freeRevives = static_cast<uint16_t>(v);
    } else if (kind == "level-up") {
      for (uint16_t& value : t.levelUpValues) {
        if (!(s >> v) || v < -32768 || v > 65535) return Refuse(why, "level-up wants five 16-bit values");
        value = static_cast<uint16_t>(v);
      }
      t.levelUp = true;
    } else if (kind == "result-experience") {
      for (uint16_t& part : t.experience) {
        if (!(s >> v) || v < 0 || v > 65535) return Refuse(why, "result-experience wants three parts up to 65535");
        part = static_cast<uint16_t>(v);
      }
    } else {
      return Refuse(why, "unknown line");
    }
    std::string extra;
    return !(s >> extra) || Refuse(why, "more values than the line takes");
  }, missing);
}

// The plays whose start takes an energy point: every start but a versus
// match's (it names a room) and the free modes' (a trial song 4, PaPa's
// tutorial 6, the novice play 10, should a start name them). The request's
// mode 2 is the race's start, which the loading sends: the tutorial sends
// no start at all.
bool CostsEnergy(uint8_t mode, const LongId& room) {
  return room.IsZero() && mode != 4 && mode != 6 && mode != 10;
}

void AnswerPlay(Context& ctx, const MessageRecord& req) {
  const PlayRequest* play = req.Body<PlayRequest>();
  const PlayTerms& t = Terms();
  MessageRecord a = AnswerTo(req, 108);
  PlayResponse& r = a.SetBody<PlayResponse>();
  if (play && CostsEnergy(play->mode, play->roomId)) r.result = SpendPlayEnergy("the play start");
  // A start in a versus room is its match's play, or nothing.
  if (r.result == 0 && play) r.result = TakeMatchPlayStart(ctx, req, play->roomId, play->songId, play->levelKey);
  r.energy = PlayerEnergy();
  r.energyCountdown = PlayerEnergyCountdown();
  if (r.result != 0) {
    Reply(ctx, a);
    return;
  }
  ctx.client.playSongId = play ? play->songId : 0;
  ctx.client.playLevelKey = play ? play->levelKey : 0;
  ctx.client.reportedGrades.clear();
  ctx.client.papaReported.clear();
  ctx.client.playJudgePoints = play ? JudgePointsOfPlay(*play) : 0;
  ctx.client.playRoom = play ? play->roomId : LongId{};
  StartRunningPlay(ctx.client, req, PlayKind::kKeyMode, play ? play->mode : 0);
  std::copy(std::begin(t.revivePrices), std::end(t.revivePrices), r.rewardValues);
  r.protectSeconds = t.shieldSeconds;
  r.modeFlag = t.currency;
  r.value12 = FreeRevivesToday(t.freeRevives);
  if (play) {
    const auto asked = std::min<uint16_t>(play->itemCount, static_cast<uint16_t>(std::size(play->itemIds)));
    r.itemCount = TakePlayItems(req, play->itemIds, asked, r.itemIds, static_cast<uint16_t>(std::size(r.itemIds)),
                                KeyModeSlotItems(play->mode));
  }
  Reply(ctx, a);
  constexpr uint8_t kSurvivalStart = 7;
  if (play && play->mode == kSurvivalStart && ctx.resultCode <= 0) SendSurvivalRivals(ctx, req);
}

void AnswerReport(Context& ctx, const MessageRecord& req) {
  const ReportRequest* report = req.Body<ReportRequest>();
  MessageRecord a = AnswerTo(req, 110);
  ReportResponse& r = a.SetBody<ReportResponse>();
  if (report) {
    r.reportSeq = report->reportSeq;
    for (const JudgedNoteInfo& n : report->notes) ctx.client.reportedGrades[n.noteIndex] = n.grade;
    std::printf("localserver: report %d with %zu notes\n", report->reportSeq, report->notes.size());
  }
  Reply(ctx, a);
}

// The reported codes in judgement order. A play judges each judge point
// of its chart at most once: a report past them is not the play's, and
// counting it would score above the chart's maximum.
std::vector<uint8_t> WithinChart(const std::map<uint16_t, uint8_t>& reported, int32_t judgePoints) {
  std::vector<uint8_t> codes;
  size_t past = 0;
  for (const auto& [index, code] : reported) {
    if (judgePoints > 0 && index >= judgePoints) ++past;
    else codes.push_back(code);
  }
  if (past > 0)
    std::printf("localserver: %zu reports past the chart's %d judge points are not counted\n", past, judgePoints);
  return codes;
}

}  // namespace

std::vector<int> ReportedGrades(const Client& client) {
  std::vector<int> grades;
  // Report grades 5 to 9 are the final grades 0 to 4 (hits), 10 a miss.
  for (uint8_t code : WithinChart(client.reportedGrades, client.playJudgePoints))
    grades.push_back(code >= 5 && code <= 9 ? code - 5 : GamePlay::kGradeMiss);
  return grades;
}

std::vector<uint8_t> ReportedPaPaGrades(const Client& client) {
  return WithinChart(client.papaReported, client.playJudgePoints);
}

// Counted in judgement order as the play counted them: the perfect tiers
// (0 to 3) are perfect, the lesser hit great; the grade (1 D to 7 SSS) is
// the play's rank on the chart's judge points.
PlayFigures FiguresOf(const std::vector<int>& finalGrades, int32_t judgePoints) {
  PlayFigures out;
  int32_t score = 0, combo = 0, maxCombo = 0, hits = 0, greats = 0, misses = 0;
  for (int finalGrade : finalGrades) {
    if (finalGrade < 0 || finalGrade >= GamePlay::kGradeMiss) {
      combo = 0;
      ++misses;
      continue;
    }
    GamePlay::ScoreCalculator::CountHit(score, combo, maxCombo, finalGrade);
    if (finalGrade < GamePlay::kGradeLesserHit) ++hits;
    else ++greats;
  }
  const int32_t judgements = static_cast<int32_t>(finalGrades.size());
  out.score = score;
  out.judgements = judgements;
  out.maxCombo = static_cast<uint16_t>(std::min<int32_t>(maxCombo, 0xFFFF));
  out.perfect = static_cast<uint16_t>(std::min<int32_t>(hits, 0xFFFF));
  out.great = static_cast<uint16_t>(std::min<int32_t>(greats, 0xFFFF));
  out.miss = static_cast<uint16_t>(std::min<int32_t>(misses, 0xFFFF));
  out.grade = static_cast<uint8_t>(7 - GamePlay::ScoreCalculator::RankOf(judgePoints, hits, misses, judgements));
  // A play that left judge points unreported (a note never judged) missed
  // them, and one on a chart the server cannot read proves nothing: no mark
  // of a play without a miss.
  out.noMiss = judgePoints > 0 && GamePlay::ScoreCalculator::IsFullCombo(misses, judgements, judgePoints);
  return out;
}

PlayFigures ReportedFigures(const Client& client) { return FiguresOf(ReportedGrades(client), client.playJudgePoints); }

bool GoalMet(int32_t kind, int32_t value, const PlayFigures& figures, int32_t judgePoints, uint32_t startHp,
             uint32_t endHp) {
  constexpr int32_t kGradeGoal = 7;
  if (kind == kGradeGoal) return figures.grade >= value;
  GamePlay::PlayFacts facts;
  facts.maxCombo = figures.maxCombo;
  facts.perfect = figures.perfect;
  facts.lesser = figures.great;
  facts.miss = figures.miss;
  facts.score = figures.score;
  facts.hp = static_cast<int32_t>(std::min<uint32_t>(endHp, INT32_MAX));
  facts.maxHp = static_cast<int32_t>(std::min<uint32_t>(startHp, INT32_MAX));
  facts.judgePoints = judgePoints;
  facts.maxScore = GamePlay::ScoreCalculator::MaxScoreOf(judgePoints);
  // The play's hit ratio as it counts it: every hit judged, over the
  // chart's judge points, in single precision.
  facts.accuracy = judgePoints > 0 ? static_cast<float>(figures.perfect + figures.great) / static_cast<float>(judgePoints)
                                   : 0.0f;
  return GamePlay::ScoreCalculator::RequirementState(kind, value, facts, GamePlay::kFromServerResult) !=
         GamePlay::kRequirementFailed;
}

std::vector<int> SpreadPlay(int32_t judgements, int32_t misses, int32_t greats) {
  std::vector<int> grades(static_cast<size_t>(std::max(judgements, 0)), 0);
  auto spread = [&grades](int32_t count, int grade) {
    const size_t n = grades.size();
    for (int32_t i = 0, placed = 0; placed < count && n > 0 && i < static_cast<int32_t>(n) * 2; ++i) {
      // Every (n / count)-th note, skipping one already changed.
      size_t at = static_cast<size_t>((static_cast<int64_t>(placed) * static_cast<int64_t>(n)) / count + i / 2) % n;
      if (grades[at] != 0) continue;
      grades[at] = grade;
      ++placed;
    }
  };
  spread(std::clamp(misses, 0, judgements), GamePlay::kGradeMiss);
  spread(std::clamp(greats, 0, judgements - std::clamp(misses, 0, judgements)), GamePlay::kGradeLesserHit);
  return grades;
}

uint32_t KeyModeMaximum(int32_t judgePoints) {
  if (judgePoints <= 0) return 0;
  return static_cast<uint32_t>(std::max(FiguresOf(SpreadPlay(judgePoints, 0, 0), judgePoints).score, 0));
}

PlayFigures PlayNearBelow(int32_t judgePoints, uint32_t target) {
  // The rank lists ask for the same few scores again and again; a search
  // costs a few hundred plays counted.
  static std::map<std::pair<int32_t, uint32_t>, PlayFigures> found;
  if (auto it = found.find({judgePoints, target}); it != found.end()) return it->second;
  const int32_t points = std::max(judgePoints, 0);
  auto play = [points](int32_t misses, int32_t greats) { return FiguresOf(SpreadPlay(points, misses, greats), points); };
  PlayFigures best = play(points, 0);
  // More misses or more greats never score more: for each miss count the
  // fewest greats that bring the play under the line, while a play with
  // that many misses can still beat the best found. One miss more needs no
  // more greats than the count before (a great turned miss scores less),
  // so after the first search the count only walks down: a list of dozens
  // of players is answered within the game's wait, sanitized too.
  int32_t greats = -1;
  const auto under = [&](int32_t k, int32_t g) { return static_cast<uint32_t>(play(k, g).score) <= target; };
  for (int32_t k = 0; k <= points; ++k) {
    if (play(k, 0).score <= best.score) break;
    const int32_t most = points - k;
    if (greats < 0) {
      if (!under(k, most)) continue;
      int32_t lo = 0, hi = most;
      while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (under(k, mid)) hi = mid;
        else lo = mid + 1;
      }
      greats = lo;
    } else {
      greats = std::min(greats, most);
      while (greats > 0 && under(k, greats - 1)) --greats;
    }
    const PlayFigures f = play(k, greats);
    if (f.score > best.score) best = f;
  }
  if (found.size() > 4096) found.clear();
  found[{judgePoints, target}] = best;
  return best;
}

int32_t ChartJudgePoints(uint16_t songId, uint8_t levelKey) {
  const TableSong* song = FindTableSong(songId);
  if (song == nullptr || levelKey < 1 || levelKey > 15 || (levelKey - 1) % 5 > 2) return 0;
  static const char* kLanes[] = {"4k", "5k", "6k"};
  static const char* kLevels[] = {"ez", "nm", "hd"};
  const std::string path = SongsDir() + "/" + song->resName + "/" + song->resName + "_" + kLanes[(levelKey - 1) / 5] +
                           "_" + kLevels[(levelKey - 1) % 5] + ".imd";
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->mirror = false;
  chart->keyMode = (levelKey - 1) / 5;
  if (!chart->Load(path)) return 0;
  const int32_t points = GamePlay::CountJudgePoints(*chart);
  chart->Reset();
  return points;
}

namespace {

// What follows a successful result: the song rank notice, the player's
// place on the chart's list by its best, which names the player passed
// when the play moved it past someone; and the level-up the result's
// experience reached (or, without one, the one play.txt's level-up line
// asks for).
void SendResultNotices(Context& ctx, const MessageRecord& req, uint16_t songId, uint8_t levelKey, uint32_t oldBest,
                       uint32_t newBest, int32_t score, int32_t levelsGained) {
  const PlayTerms& t = Terms();
  MessageRecord rank = AnswerTo(req, 216);
  SongRankChangeNotify& n = rank.SetBody<SongRankChangeNotify>();
  PassedPlayer passed;
  const PlaceChange place = SongPlaceChange(req, songId, levelKey, oldBest, newBest, passed);
  n.rankPosition = place.now;
  if (place.passed >= 0) {
    n.flag5 = 1;
    std::snprintf(n.text7, sizeof n.text7, "%s", passed.openId.c_str());
    std::snprintf(n.text8, sizeof n.text8, "%s", passed.nickname.c_str());
    n.value10 = passed.score;
    n.value11 = passed.rank;
    n.value12 = passed.roleId;
    n.value13 = static_cast<uint32_t>(std::max(score, 0));
  }
  std::printf("localserver: song rank %u (was %u)%s%s\n", place.now, place.before, place.passed >= 0 ? ", past " : "",
              passed.openId.c_str());
  Send(ctx.client, rank);
  if (levelsGained > 0) return SendLevelUp(ctx, req);
  if (!t.levelUp) return;
  MessageRecord up = AnswerTo(req, kSubMessageId);
  up.subId = 384;
  LevelUpNotify& l = up.SetBody<LevelUpNotify>();
  l.value1 = t.levelUpValues[0];
  l.value2 = t.levelUpValues[1];
  l.value3 = t.levelUpValues[2];
  l.value4 = t.levelUpValues[3];
  l.value5 = t.levelUpValues[4];
  Send(ctx.client, up);
}

void AnswerResult(Context& ctx, const MessageRecord& req) {
  const GameScoreRequest* score = req.Body<GameScoreRequest>();
  MessageRecord a = AnswerTo(req, 215);
  GameScoreResponse& r = a.SetBody<GameScoreResponse>();
  // Only the play the player started is scored.
  r.result = score ? CheckPlayResult(ctx.client, req, PlayKind::kKeyMode, score->songId, score->modeKey) : kNotThisPlay;
  if (r.result != 0) {
    Reply(ctx, a);
    return;
  }
  const PlayFigures scored = ReportedFigures(ctx.client);
  r.score = scored.score;
  r.grade = scored.grade;
  r.maxCombo = scored.maxCombo;
  r.perfectCount = scored.perfect;
  r.greatCount = scored.great;
  r.missCount = scored.miss;
  const uint16_t songId = score ? score->songId : ctx.client.playSongId;
  const uint8_t levelKey = score ? score->modeKey : ctx.client.playLevelKey;
  const uint32_t oldBest = BestScore(songId, levelKey);
  r.bestScore = static_cast<int32_t>(oldBest);
  // A failed song earns no experience.
  const bool finished = score && score->gameOver == 0;
  int32_t levelsGained = 0;
  if (finished && ctx.resultCode <= 0) {
    RecordScore(songId, levelKey, scored);
    CountProgress(Progress::kSongPlayed);
    r.expPart1 = Terms().experience[0];
    r.expPart2 = Terms().experience[1];
    r.expPart3 = Terms().experience[2];
    levelsGained = GrantResultExperience(r.expPart1, r.expPart2, r.expPart3);
  }
  r.rankValue = SongGlobalPlace(songId, levelKey, BestScore(songId, levelKey));
  std::printf("localserver: result of song %u chart %u: %d points, best %d, experience %d+%d+%d\n", songId, levelKey,
              r.score, r.bestScore, int{r.expPart1}, int{r.expPart2}, int{r.expPart3});
  Reply(ctx, a);
  // A failed play, or an answer made to fail on request, ranks nothing.
  if (r.result == 0 && !(score && score->gameOver != 0))
    SendResultNotices(ctx, req, songId, levelKey, oldBest, BestScore(songId, levelKey), r.score, levelsGained);
  if (r.result == 0) AfterPvpPlay(ctx, req, r.score);
  EndRunningPlay(ctx.client);
}

// The race's own answer: the score and the grade the reports earned, and
// the race value, the player's place in its race's ranking once the
// result is kept (0: not ranked).
void AnswerRaceResult(Context& ctx, const MessageRecord& req) {
  const RaceResultRequest* race = req.Body<RaceResultRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 321;
  RaceResultResponse& r = a.SetBody<RaceResultResponse>();
  if (race && ctx.client.playSongId == 0) ctx.client.playJudgePoints = ChartJudgePoints(race->songId, race->levelKey);
  const PlayFigures scored = ReportedFigures(ctx.client);
  r.value3 = static_cast<uint32_t>(std::max(scored.score, 0));
  r.flag4 = scored.grade;
  if (race && ctx.resultCode <= 0)
    r.value5 = RecordRaceResult(race->raceId, race->songId, race->levelKey, r.value3, scored.grade);
  std::printf("localserver: race result of song %u: %u points, grade %u, place %u\n", race ? race->songId : 0,
              r.value3, r.flag4, r.value5);
  Reply(ctx, a);
}

// The play start's currency byte that makes revives cost diamonds (the
// game shows the diamond price then), and the cost types of the two
// currencies.
constexpr uint8_t kDiamondsCurrency = 7;
constexpr int32_t kGoldCost = 1, kDiamondsCost = 7;

ReviveTerms KeyModeReviveTerms() {
  const PlayTerms& t = Terms();
  ReviveTerms terms;
  std::copy(std::begin(t.revivePrices), std::end(t.revivePrices), terms.prices);
  terms.diamonds = t.currency == kDiamondsCurrency;
  terms.freePerDay = t.freeRevives;
  return terms;
}

// The player's free revives of the day: the account's "revives" part.
struct DailyRevives {
  int64_t day = 0;  // days since 1970 (UTC) of `used`
  uint32_t used = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DailyRevives, day, used)

int64_t Today() { return static_cast<int64_t>(std::time(nullptr)) / 86400; }

uint32_t UsedToday() {
  const DailyRevives& d = AccountPart("revives", DailyRevives{});
  return d.day == Today() ? d.used : 0;
}

// A revive without a running play, of another play's song, or at a price
// the game offers no revive for (it ends the play instead).
constexpr uint16_t kNoRevive = 1;

void AnswerRevive(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 386;
  ReviveResponse& r = a.SetBody<ReviveResponse>();
  const auto* ask = req.Body<ReviveRequest>();
  uint16_t song = 0;
  const PlayKind kind = RunningPlayOf(ctx.client, &song);
  if (kind == PlayKind::kNone || ask == nullptr || ask->songId != song) {
    std::printf("localserver: a revive of song %u %s: refused with %u, nothing taken\n", ask ? ask->songId : 0,
                kind == PlayKind::kNone ? "without a running play" : "of another song than the running play's",
                unsigned{kNoRevive});
    r.result = kNoRevive;
    Reply(ctx, a);
    return;
  }
  const ReviveTerms terms = kind == PlayKind::kPaPa ? PaPaReviveTerms() : KeyModeReviveTerms();
  const uint32_t before = CountRevive();
  const int64_t price = terms.prices[std::min<uint32_t>(before, 4)];
  const uint16_t free = FreeRevivesToday(terms.freePerDay);
  if (free > 0) {
    DailyRevives& d = AccountPart("revives", DailyRevives{});
    d.used = UsedToday() + 1;
    d.day = Today();
    r.value = static_cast<uint16_t>(free - 1);
    std::printf("localserver: revive %u of the play: a free one, %u left today\n", before + 1, unsigned{r.value});
  } else if (price < 1) {
    std::printf("localserver: revive %u of the play: no revive is offered at %lld; refused with %u\n", before + 1,
                static_cast<long long>(price), unsigned{kNoRevive});
    r.result = kNoRevive;
  } else {
    r.result = Charge(terms.diamonds ? kDiamondsCost : kGoldCost, price, "the revive");
    if (r.result == 0) std::printf("localserver: revive %u of the play paid\n", before + 1);
  }
  if (r.result != 0) RefuseAccountChanges();
  Reply(ctx, a);
}

void LogPause(Context&, const MessageRecord&) { std::printf("localserver: the play paused\n"); }
void LogResume(Context&, const MessageRecord&) { std::printf("localserver: the play resumed\n"); }

}  // namespace

uint16_t FreeRevivesToday(uint16_t perDay) {
  return static_cast<uint16_t>(perDay - std::min<uint32_t>(UsedToday(), perDay));
}

bool AddPlayAnswers(AnswerTable& table, const std::string& dataDir) {
  SongsDir() = dataDir + "/http/res/song";
  bool missing = false;
  if (!LoadTerms(dataDir + "/play.txt", Terms(), &missing)) {
    if (!missing) return false;
    std::printf("localserver: the play terms are the defaults\n");
  }
  table.Add(107, &AnswerPlay);
  table.Add(109, &AnswerReport);
  table.Add(214, &AnswerResult);
  table.AddSub(320, &AnswerRaceResult);
  table.AddSub(385, &AnswerRevive);
  table.TakeSub(365, &LogPause);
  table.TakeSub(366, &LogResume);
  return true;
}

}  // namespace localserver
