// The PaPa play: its start on the data file's terms (387 -> 388), its
// reported judgements (389 -> 390), the random-luck draw after a won song
// paid with 300 of the first balance (409 -> 410, the rewards of the luck
// lines in turn) and its result (391 -> 392: its bonuses paid in gold from
// the play's reports at the data file's rates, and its experience), the
// best kept per song and difficulty, then the rank
// answer (414) and, when asked for, a level-up (384); a play in a versus
// room also ends its match (437, as a key-mode play's does). The PaPa song
// selection: the player's results of the songs asked for
// (401 -> 402), the PaPa champion with the player's own rank (405 -> 406)
// and the PaPa message count told after the login (411). The PaPa ranking
// (111 of kind 16 -> 112: the ranking lines with the caller at its own
// rank) and the PaPa message list (137 of kind 3 -> 138: the message
// kinds; 412 -> 413: pages of the messages of a kind). From DATA/papa.txt.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>
#include <iterator>
#include <vector>

#include "gameplay/chart/papa_chart_stem.h"
#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/score_calculator.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"

#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "platform/unzip.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// The other players' best of a song and difficulty and who holds it.
struct SongTop {
  uint32_t top = 0;
  std::string champion;  // empty: nobody holds the song
};

// A play as the rank detail shows it: its score, stars and counts by
// grade (0 to 2 hits, 3 a miss).
struct KeptPlay {
  uint32_t score = 0;
  uint8_t stars = 0;
  std::array<uint32_t, 4> counts{};
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(KeptPlay, score, stars, counts)

// The player's own result of a song and difficulty, kept in the account:
// the best stars, marks and score of any play, the play that set the best
// and this week's best play (`week` counts weeks from a Monday). A result
// kept before plays were kept has no `bestPlay`: its best shows its best
// stars and no counts.
struct OwnResult {
  uint8_t stars = 0;
  uint32_t achievement = 0;  // 1 all combo, 2 all perfect
  uint32_t best = 0;
  KeptPlay bestPlay, weekPlay;
  int64_t week = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnResult, stars, achievement, best, bestPlay, weekPlay, week)

int64_t WeekNow() { return (static_cast<int64_t>(std::time(nullptr)) / 86400 + 3) / 7; }

// A finished play beside the kept best and this week's best.
void KeepBestPlays(OwnResult& kept, const PaPaFigures& play) {
  const KeptPlay p{play.score, play.stars, {play.counts[0], play.counts[1], play.counts[2], play.counts[3]}};
  if (play.score > kept.bestPlay.score && play.score >= kept.best) kept.bestPlay = p;
  if (kept.week != WeekNow()) kept.weekPlay = KeptPlay{};
  if (play.score > kept.weekPlay.score) {
    kept.weekPlay = p;
    kept.week = WeekNow();
  }
}

// The account's "papa" part: results by "<song>:<difficulty>".
struct OwnPaPa {
  std::map<std::string, OwnResult> results;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnPaPa, results)

OwnPaPa& Own() { return AccountPart("papa", OwnPaPa{}); }

std::string ResultKey(uint32_t songId, uint8_t difficulty) {
  return std::to_string(songId) + ":" + std::to_string(difficulty);
}

OwnResult OwnResultOf(uint32_t songId, uint8_t difficulty) {
  auto it = Own().results.find(ResultKey(songId, difficulty));
  return it == Own().results.end() ? OwnResult{} : it->second;
}

uint32_t OwnTotal() {
  uint64_t total = 0;
  for (const auto& [key, r] : Own().results) total += r.best;
  return static_cast<uint32_t>(std::min<uint64_t>(total, INT32_MAX));
}

// The place the own total earns among the ranking lines; 0: not ranked.
uint32_t OwnRank();

// One line of a song's rank list, as answered to a rank request of kind 15.
struct TopEntry {
  std::string openId, nickname;
  uint32_t score = 0;
};

// A message about another player's PaPa result, of one message kind.
struct PaPaMessage {
  uint8_t kind = 0;
  PaPaMsgEntry entry;
};

struct PaPaData {
  std::map<std::pair<uint32_t, uint8_t>, SongTop> tops1;  // by song id and difficulty
  std::map<std::pair<uint32_t, uint8_t>, std::vector<TopEntry>> tops;  // in file order
  std::vector<TopEntry> ranking;  // the other players of the PaPa ranking, best first
  std::vector<MsgBoxTabInfo> messageKinds;
  std::vector<PaPaMessage> messages;
  std::string champion, championName;
  uint16_t messageCount = 0;
  // The play-start answer's terms.
  uint32_t randomNotes = 0;
  uint32_t revivePrices[5] = {10, 20, 30, 40, 50};
  uint32_t protectSeconds = 3;
  uint16_t freeRevives = 0;
  // The rewards a draw gives (rows of the reward table, from 1), in turn,
  // each with what the row grants (its kind and amount; kind 0: nothing).
  struct LuckDraw {
    uint16_t row = 0;
    uint32_t kind = 0, amount = 0;
  };
  std::vector<LuckDraw> luck;
  size_t nextLuck = 0;
  // The gold each bonus of a result pays: per note of the best grade, per
  // star, per note of the longest run without a miss.
  int32_t bonuses[3] = {};  // perfect, luck, combo
  uint16_t experience[3] = {};
  bool levelUp = false;
  uint16_t levelUpValues[5] = {};
};

// The play mode of a PaPa song, as the running play keeps it.
constexpr uint8_t kPaPaPlayMode = 5;
// What a draw costs of the first balance when no luck charm pays for it.
constexpr uint32_t kLuckDrawPrice = 300;
// The reward kind of luck charms, which are item 121.
constexpr uint32_t kLuckCharm = 121;

PaPaData& Data() {
  static PaPaData data;
  return data;
}

// The song packages the server serves (DATA/http/res/song/<res>/).
std::string& PaPaSongsDir() {
  static std::string dir;
  return dir;
}

template <size_t N>
bool FitsField(const std::string& text) {
  return text.size() < N;
}

// Copies a text into a fixed field, cut to leave its terminator.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  field[n] = '\0';
}

bool LoadPaPa(const std::string& path, PaPaData& out, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "song-top") {
          uint32_t song = 0;
          uint8_t difficulty = 0;
          SongTop t;
          if (!ReadNumber(s, song) || !ReadNumber(s, difficulty) || !ReadNumber(s, t.top) || !(s >> t.champion))
            return Refuse(why, "song-top wants song id, difficulty, the top score and its holder (- for none)");
          if (t.champion == "-") t.champion.clear();
          if (!FitsField<sizeof(PaPaEntryInfo::text7)>(t.champion)) return Refuse(why, "champion open id too long");
          out.tops1[{song, difficulty}] = t;
          return true;
        }
        if (kind == "top") {
          uint32_t song = 0;
          uint8_t difficulty = 0;
          TopEntry e;
          if (!ReadNumber(s, song) || !ReadNumber(s, difficulty) || !(s >> e.openId >> e.nickname) ||
              !ReadNumber(s, e.score))
            return Refuse(why, "top wants song id, difficulty, open id, nickname and score");
          if (!FitsField<sizeof(RankPlayerInfo::openId)>(e.openId) ||
              !FitsField<sizeof(RankPlayerInfo::nickName)>(e.nickname))
            return Refuse(why, "top open id or nickname too long");
          auto& list = out.tops[{song, difficulty}];
          if (list.size() >= std::size(FetchRankResponse{}.entries)) return Refuse(why, "too many top lines for a song");
          list.push_back(e);
          return true;
        }
        if (kind == "ranking") {
          TopEntry e;
          if (!(s >> e.openId >> e.nickname) || !ReadNumber(s, e.score))
            return Refuse(why, "ranking wants open id, nickname and score");
          if (!FitsField<sizeof(RankPlayerInfo::openId)>(e.openId) ||
              !FitsField<sizeof(RankPlayerInfo::nickName)>(e.nickname))
            return Refuse(why, "ranking open id or nickname too long");
          if (!out.ranking.empty() && out.ranking.back().score < e.score)
            return Refuse(why, "ranking lines go from the best score down");
          out.ranking.push_back(e);
          return true;
        }
        if (kind == "message-kind") {
          MsgBoxTabInfo k;
          std::string name;
          if (!ReadNumber(s, k.kind) || !ReadNumber(s, k.count) || !(s >> name))
            return Refuse(why, "message-kind wants a kind, an unread count and a name");
          if (out.messageKinds.size() >= proto::ListLimit(FetchMsgBoxResponse::Desc(), "tabs"))
            return Refuse(why, "more message kinds than the answer holds");
          Put(k.name, name);
          out.messageKinds.push_back(k);
          return true;
        }
        if (kind == "message") {
          PaPaMessage m;
          std::string openId, nickname, text;
          if (!ReadNumber(s, m.kind) || !ReadNumber(s, m.entry.value2) || !ReadNumber(s, m.entry.flag) ||
              !ReadNumber(s, m.entry.value1) || !(s >> openId >> nickname))
            return Refuse(why, "message wants a kind, a song id, a difficulty, a time, an open id, a nickname and a text");
          std::getline(s >> std::ws, text);
          if (!FitsField<sizeof(PaPaMsgEntry::openId)>(openId) || !FitsField<sizeof(PaPaMsgEntry::nickName)>(nickname) ||
              !FitsField<sizeof(PaPaMsgEntry::text2)>(text))
            return Refuse(why, "message open id, nickname or text too long");
          Put(m.entry.openId, openId);
          Put(m.entry.nickName, nickname);
          Put(m.entry.text2, text);
          out.messages.push_back(m);
          return true;
        }
        if (kind == "champion") {
          if (!(s >> out.champion >> out.championName)) return Refuse(why, "champion wants an open id and a nickname");
          if (!FitsField<sizeof(FetchPaPaPlayerResponse::openId)>(out.champion) ||
              !FitsField<sizeof(FetchPaPaPlayerResponse::nickName)>(out.championName))
            return Refuse(why, "champion open id or nickname too long");
          return true;
        }
        if (kind == "message-count")
          return ReadNumber(s, out.messageCount) || Refuse(why, "message-count wants a number up to 65535");
        if (kind == "random-notes") return ReadNumber(s, out.randomNotes) || Refuse(why, "random-notes wants a count");
        if (kind == "revive-prices") {
          for (uint32_t& p : out.revivePrices)
            if (!ReadNumber(s, p) || p == 0) return Refuse(why, "revive-prices wants five positive prices");
          return true;
        }
        if (kind == "protect-seconds")
          return ReadNumber(s, out.protectSeconds) || Refuse(why, "protect-seconds wants a number");
        if (kind == "luck") {
          PaPaData::LuckDraw draw;
          if (!ReadNumber(s, draw.row) || draw.row == 0) return Refuse(why, "luck wants a reward row from 1");
          if (!(s >> std::ws).eof()) {
            std::string extra;
            if (!ReadNumber(s, draw.kind) || !ReadNumber(s, draw.amount) || (s >> extra) ||
                (draw.kind != 1 && draw.kind != 2 && draw.kind != 7 && draw.kind != kLuckCharm) || draw.amount == 0)
              return Refuse(why, "luck wants a reward row, then its kind (1 gold, 2 energy, 7 diamonds, 121 luck "
                                 "charms) and a positive amount");
          }
          out.luck.push_back(draw);
          return true;
        }
        if (kind == "free-revives")
          return ReadNumber(s, out.freeRevives) || Refuse(why, "free-revives wants a number up to 65535");
        if (kind == "result-bonus") {
          for (int32_t& b : out.bonuses)
            if (!ReadNumber(s, b)) return Refuse(why, "result-bonus wants three bonuses of 0 or more");
          return true;
        }
        if (kind == "result-experience") {
          for (uint16_t& e : out.experience)
            if (!ReadNumber(s, e)) return Refuse(why, "result-experience wants three parts up to 65535");
          return true;
        }
        if (kind == "level-up") {
          for (uint16_t& value : out.levelUpValues) {
            long long v = 0;
            if (!(s >> v) || v < -32768 || v > 65535) return Refuse(why, "level-up wants five 16-bit values");
            value = static_cast<uint16_t>(v);
          }
          out.levelUp = true;
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

// Each pair asked for, in its order: its record, or nothing played yet.
void AnswerRecords(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<FetchPaPaRecordsRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 402;
  FetchPaPaRecordsResponse& r = a.SetBody<FetchPaPaRecordsResponse>();
  const std::string self = AccountPlayer();
  for (const ValueFlagInfo& pair : asked->songs) {
    SongTop top;
    if (auto it = Data().tops1.find({pair.songId, pair.difficulty}); it != Data().tops1.end()) top = it->second;
    const OwnResult own = OwnResultOf(pair.songId, pair.difficulty);
    // The player who beat the other players' best holds the song.
    if (own.best > top.top) top = SongTop{own.best, self};
    PaPaEntryInfo e;
    e.value1 = pair.songId;
    e.flag2 = pair.difficulty;
    e.flag3 = own.stars;
    e.value4 = own.achievement;
    e.value5 = own.best;
    e.value6 = top.top;
    Put(e.text7, top.champion);
    r.records.push_back(e);
  }
  r.recordCount = static_cast<int32_t>(r.records.size());
  std::printf("localserver: PaPa records of %d songs\n", r.recordCount);
  Reply(ctx, a);
}

void AnswerChampion(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 406;
  FetchPaPaPlayerResponse& r = a.SetBody<FetchPaPaPlayerResponse>();
  const PaPaData& d = Data();
  std::memcpy(r.openId, d.champion.data(), d.champion.size());
  std::memcpy(r.nickName, d.championName.data(), d.championName.size());
  r.value2 = OwnRank();
  Reply(ctx, a);
}

// The play starts on the data file's terms; the chosen items come back as
// granted.
void AnswerPlay(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<PaPaPlayRequest>();
  if (asked == nullptr) return;
  PaPaData& d = Data();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 388;
  PaPaPlayResponse& r = a.SetBody<PaPaPlayResponse>();
  // A start in a versus room is its match's play, or nothing; the match's
  // play costs nothing. The client takes the energy of this answer and its
  // countdown.
  if (asked->roomId.IsZero()) r.result = SpendPlayEnergy("the PaPa play start");
  if (r.result == 0) r.result = TakeMatchPlayStart(ctx, req, asked->roomId, asked->songId, asked->difficulty);
  r.energy = static_cast<uint32_t>(PlayerEnergy());
  r.nextEnergyTime = static_cast<uint32_t>(PlayerEnergyCountdown());
  if (r.result != 0) {
    Reply(ctx, a);
    return;
  }
  // A new play: the earlier one's reports, of either kind, are not its.
  ctx.client.papaReported.clear();
  ctx.client.reportedGrades.clear();
  // A start in a versus room makes its result the match's.
  ctx.client.playRoom = asked->roomId;
  ctx.client.playSongId = asked->songId;
  ctx.client.playLevelKey = asked->difficulty;
  ctx.client.playJudgePoints = PaPaChartJudgePoints(asked->songId, asked->difficulty);
  StartRunningPlay(ctx.client, req, PlayKind::kPaPa, kPaPaPlayMode);
  r.randomNoteCount = d.randomNotes;
  std::copy(std::begin(d.revivePrices), std::end(d.revivePrices), r.rewardValues);
  r.timeLimit = d.protectSeconds;
  const auto count = static_cast<uint16_t>(std::min<size_t>(asked->itemCount, std::size(asked->itemIds)));
  r.itemCount = TakePlayItems(req, asked->itemIds, count, r.itemIds, static_cast<uint16_t>(std::size(r.itemIds)),
                              PaPaSlotItems());
  r.value3 = FreeRevivesToday(d.freeRevives);
  std::printf("localserver: PaPa play of song %u difficulty %u with %u items\n", asked->songId, asked->difficulty,
              r.itemCount);
  Reply(ctx, a);
}

void AnswerReport(Context& ctx, const MessageRecord& req) {
  const auto* report = req.Body<PaPaReportRequest>();
  if (report == nullptr) return;
  // The wire carries grade + 1.
  for (const PaPaNoteJudgement& j : report->notes)
    if (j.judgement >= 1 && j.judgement <= 4) ctx.client.papaReported[j.noteIndex] = static_cast<uint8_t>(j.judgement - 1);
  std::printf("localserver: PaPa report of %zu judgements\n", report->notes.size());
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 390;
  a.SetBody<PaPaReportResponse>().value = report->reportSeq;
  Reply(ctx, a);
}

// The other players of a PaPa song's list (its top lines), best first,
// their scores within the song's chart of that difficulty.
std::vector<TopEntry> TopsOf(uint32_t songId, uint8_t difficulty) {
  auto it = Data().tops.find({songId, difficulty});
  if (it == Data().tops.end()) return {};
  std::vector<TopEntry> tops = it->second;
  std::vector<uint32_t> scores;
  for (const TopEntry& e : tops) scores.push_back(e.score);
  BoundToChart(scores, PaPaChart(songId, difficulty));
  for (size_t i = 0; i < tops.size(); ++i) tops[i].score = scores[i];
  return tops;
}

std::vector<uint32_t> TopScores(const std::vector<TopEntry>& tops) {
  std::vector<uint32_t> scores;
  for (const TopEntry& e : tops) scores.push_back(e.score);
  return scores;
}

// What follows every answered result: the player's place on the song's
// list by its best (414; kind 1, naming the player passed, when the play
// moved it past someone), and the level-up its experience reached or,
// without one, the one the data file asks for (384).
void SendResultNotices(Context& ctx, const MessageRecord& req, uint32_t songId, uint8_t difficulty, uint32_t oldBest,
                       uint32_t newBest, int32_t levelsGained) {
  const PaPaData& d = Data();
  MessageRecord rank = AnswerTo(req, kSubMessageId);
  rank.subId = 414;
  PaPaPlayerInfoNotify& n = rank.SetBody<PaPaPlayerInfoNotify>();
  n.songId = static_cast<uint16_t>(songId);
  n.difficulty = difficulty;
  const std::vector<TopEntry> tops = TopsOf(songId, difficulty);
  const PlaceChange place = ChangeOfPlace(TopScores(tops), oldBest, newBest);
  n.value1 = place.now;
  if (place.passed >= 0) {
    const TopEntry& passed = tops[static_cast<size_t>(place.passed)];
    n.kind = 1;
    Put(n.openId, passed.openId);
    Put(n.nickName, passed.nickname);
    n.value3 = passed.score;
    n.value4 = place.now + 1;
  }
  Send(ctx.client, rank);
  std::printf("localserver: PaPa rank %u (was %u)%s%s\n", place.now, place.before, place.passed >= 0 ? ", past " : "",
              place.passed >= 0 ? tops[static_cast<size_t>(place.passed)].openId.c_str() : "");
  if (levelsGained > 0) return SendLevelUp(ctx, req);
  if (!d.levelUp) return;
  MessageRecord up = AnswerTo(req, kSubMessageId);
  up.subId = 384;
  LevelUpNotify& l = up.SetBody<LevelUpNotify>();
  l.value1 = d.levelUpValues[0];
  l.value2 = d.levelUpValues[1];
  l.value3 = d.levelUpValues[2];
  l.value4 = d.levelUpValues[3];
  l.value5 = d.levelUpValues[4];
  Send(ctx.client, up);
}

// Stars from the share of best hits among the reported judgements; the
// score is the game's own PaPa count of them. Reports past the chart's
// judge points are not counted, and all combo (or all perfect) needs every
// judge point reported without a miss.
void AnswerResult(Context& ctx, const MessageRecord& req) {
  const auto* result = req.Body<PaPaResultRequest>();
  if (result == nullptr) return;
  // Only the play the player started is scored.
  const uint16_t refused = CheckPlayResult(ctx.client, req, PlayKind::kPaPa, result->songId, result->difficulty);
  // The game-over screen sends its result without waiting for an answer:
  // it ends the play, and a versus match lost with it.
  if (result->gameOver != 0) {
    std::printf("localserver: PaPa song %u difficulty %u lost; not answered\n", result->songId, result->difficulty);
    if (refused != 0) {
      // Not the play's: its serial stays unanswered, as a refusal's.
      RefuseAccountChanges();
      return;
    }
    AfterPvpPlay(ctx, req, -1);
    EndRunningPlay(ctx.client);
    return;
  }
  if (refused != 0) {
    MessageRecord a = AnswerTo(req, kSubMessageId);
    a.subId = 392;
    a.SetBody<PaPaResultResponse>().result = refused;
    Reply(ctx, a);
    return;
  }
  PaPaData& d = Data();
  const std::vector<uint8_t> grades = ReportedPaPaGrades(ctx.client);
  // The longest run without a miss, in note order.
  uint32_t run = 0, longestRun = 0;
  for (uint8_t grade : grades) {
    run = grade == 3 ? 0 : run + 1;
    longestRun = std::max(longestRun, run);
  }
  const PaPaFigures figures = PaPaFiguresOf(grades);
  const uint32_t* g = figures.counts;
  const uint32_t total = static_cast<uint32_t>(grades.size());
  const uint32_t score = figures.score;
  const uint8_t stars = figures.stars;
  // All combo, and all perfect when every judgement was of the best grade;
  // a chart the server cannot read proves neither.
  const int32_t points = ctx.client.playJudgePoints;
  const bool fullCombo = points > 0 && GamePlay::ScoreCalculator::IsFullCombo(g[3], total, points);
  const uint8_t achievement = !fullCombo ? 0 : g[0] == total ? 2 : 1;
  OwnResult& kept = Own().results[ResultKey(result->songId, result->difficulty)];
  const uint32_t previousBest = kept.best;
  // The bonuses are the play's own: its best-grade notes, its stars and its
  // longest run, each at the data file's rate in gold.
  const auto pay = [](uint64_t count, int32_t rate) {
    return static_cast<uint32_t>(std::min<uint64_t>(count * static_cast<uint64_t>(std::max(rate, 0)), INT32_MAX));
  };
  uint32_t bonus[3] = {pay(g[0], d.bonuses[0]), pay(stars, d.bonuses[1]), pay(longestRun, d.bonuses[2])};
  uint16_t experience[3] = {d.experience[0], d.experience[1], d.experience[2]};
  int32_t levelsGained = 0;
  if (ctx.resultCode <= 0) {
    kept.stars = std::max(kept.stars, stars);
    kept.achievement = std::max<uint32_t>(kept.achievement, achievement);
    KeepBestPlays(kept, figures);
    kept.best = std::max(kept.best, score);
    CountProgress(Progress::kPaPaPlayed);
    const uint64_t gold = uint64_t{bonus[0]} + bonus[1] + bonus[2];
    if (gold > 0 && (gold > static_cast<uint64_t>(kAccountLimit) || !AddBalance(0, static_cast<uint32_t>(gold)))) {
      // Gold the account cannot hold is not shown as paid.
      std::printf("localserver: PaPa bonuses of %llu gold not paid: past the limit\n",
                  static_cast<unsigned long long>(gold));
      bonus[0] = bonus[1] = bonus[2] = 0;
    }
    levelsGained = GrantResultExperience(experience[0], experience[1], experience[2]);
  } else {
    bonus[0] = bonus[1] = bonus[2] = 0;
    experience[0] = experience[1] = experience[2] = 0;
  }
  std::printf("localserver: PaPa result of song %u difficulty %u: score %u stars %u grades %u,%u,%u,%u\n",
              result->songId, result->difficulty, score, stars, g[0], g[1], g[2], g[3]);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 392;
  PaPaResultResponse& r = a.SetBody<PaPaResultResponse>();
  r.flag1 = stars;
  r.flag2 = achievement;
  r.value1 = score;
  r.bestValue = previousBest;
  r.value2 = static_cast<uint16_t>(std::min<uint32_t>(longestRun, 0xFFFF));
  r.value3 = bonus[0];
  r.value4 = bonus[1];
  r.value5 = bonus[2];
  r.value6 = experience[0];
  r.value7 = experience[1];
  r.value8 = experience[2];
  const auto count = [](uint32_t n) { return static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)); };
  r.value9 = count(g[0]);
  r.value10 = count(g[1]);
  r.value11 = count(g[2]);
  r.value12 = count(g[3]);
  Reply(ctx, a);
  SendResultNotices(ctx, req, result->songId, result->difficulty, previousBest, kept.best, levelsGained);
  if (ctx.resultCode <= 0 && bonus[0] + bonus[1] + bonus[2] > 0) SendBalances(ctx, req);
  AfterPvpPlay(ctx, req, static_cast<int32_t>(std::min<uint32_t>(score, INT32_MAX)));
  EndRunningPlay(ctx.client);
}

// A draw: paid with a luck charm when the player holds one (the window
// lets a player with a charm and no gold draw), else from the first
// balance; its reward the next luck line's.
bool PayLuckDraw() {
  if (OwnedItemCount(kLuckCharm) > 0 && TakeOwnedItems(kLuckCharm, 1)) {
    std::printf("localserver: PaPa draw paid with a luck charm\n");
    return true;
  }
  if (!SpendBalance(0, kLuckDrawPrice)) return false;
  std::printf("localserver: PaPa draw paid with %u gold\n", kLuckDrawPrice);
  return true;
}

void AnswerLuck(Context& ctx, const MessageRecord& req) {
  PaPaData& d = Data();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = PaPaRandomLuckResponse::kId;
  PaPaRandomLuckResponse& r = a.SetBody<PaPaRandomLuckResponse>();
  if (d.luck.empty()) {
    std::printf("localserver: PaPa draw without luck lines; refused\n");
    r.result = 1;
  } else if (ctx.resultCode < 0 && !PayLuckDraw()) {
    std::printf("localserver: PaPa draw refused: no luck charm and the balance is short\n");
    r.result = 1008;
  } else {
    const PaPaData::LuckDraw& draw = d.luck[d.nextLuck++ % d.luck.size()];
    r.songId = draw.row;
    std::printf("localserver: PaPa draw gives reward %u\n", r.songId);
    // The row's prize goes to the account with the draw; one past what the
    // account holds refuses the draw whole (nothing paid, nothing given).
    const bool forced = ctx.resultCode >= 0;
    const bool given = draw.kind == 0 || forced ||
                       (draw.kind == kLuckCharm ? GrantReward(5, kLuckCharm, draw.amount)
                                                : GrantReward(draw.kind, 0, draw.amount));
    if (!given) {
      r.songId = 0;
      r.result = kPastLimit;
      RefuseAccountChanges();
    }
  }
  Reply(ctx, a);
}

// The ranking lines with the caller at the place its own total (the sum
// of its best PaPa scores) earns; a player without a PaPa play is not
// ranked.
std::vector<TopEntry> RankingWith(const std::string& callerId) {
  std::vector<TopEntry> list = Data().ranking;
  const uint32_t total = OwnTotal();
  if (total == 0) return list;
  TopEntry self;
  self.openId = callerId;
  self.nickname = PlayerNickname();
  self.score = total;
  auto at = std::find_if(list.begin(), list.end(), [total](const TopEntry& e) { return e.score < total; });
  list.insert(at, self);
  return list;
}

void AnswerRanking(Context& ctx, const MessageRecord& req, const FetchRankRequest& ask) {
  const std::string caller(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  const std::vector<TopEntry> list = RankingWith(caller);
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.rankKind = ask.rankKind;
  r.value8 = static_cast<uint16_t>(list.size());
  r.value9 = ask.firstIndex;
  r.value12 = OwnRank();
  const size_t room = std::min<size_t>(ask.count, std::size(r.entries));
  for (size_t i = ask.firstIndex; i < list.size() && r.wM_ushNumber < room; ++i) {
    RankPlayerInfo& row = r.entries[r.wM_ushNumber++];
    Put(row.openId, list[i].openId);
    Put(row.nickName, list[i].nickname);
    row.score = list[i].score;
  }
  std::printf("localserver: PaPa ranking from %u: %u of %zu players\n", ask.firstIndex, r.wM_ushNumber, list.size());
  Reply(ctx, a);
}

// A page of one kind's messages: from the first index asked for, at most
// the count asked for and what the answer holds.
void AnswerMessagePage(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPaPaMsgBoxRequest>();
  if (ask == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 413;
  FetchPaPaMsgBoxResponse& r = a.SetBody<FetchPaPaMsgBoxResponse>();
  r.kind = ask->kind;
  r.start = ask->start;
  const size_t room = std::min<size_t>(ask->count, proto::ListLimit(FetchPaPaMsgBoxResponse::Desc(), "entries"));
  size_t seen = 0;
  for (const PaPaMessage& m : Data().messages) {
    if (m.kind != ask->kind) continue;
    if (seen++ >= ask->start && r.entries.size() < room) r.entries.push_back(m.entry);
  }
  r.total = static_cast<uint16_t>(seen);
  r.entryCount = static_cast<uint16_t>(r.entries.size());
  std::printf("localserver: PaPa messages of kind %u from %u: %u of %u\n", ask->kind, ask->start, r.entryCount,
              r.total);
  Reply(ctx, a);
}

uint32_t OwnRank() {
  const uint32_t total = OwnTotal();
  if (total == 0) return 0;
  uint32_t rank = 1;
  for (const TopEntry& e : Data().ranking)
    if (e.score >= total) ++rank;
  return rank;
}

}  // namespace

int32_t PaPaChartJudgePoints(uint32_t songId, uint8_t difficulty) {
  const std::string res = PaPaSongResName(songId, difficulty);
  if (res.empty() || difficulty < 1 || difficulty > 3) {
    std::printf("localserver: no PaPa song %u of difficulty %u: the play is not bounded by a chart\n", songId,
                difficulty);
    return 0;
  }
  // The package the game fetches, read as the game reads what it unpacks.
  const std::string stem = GamePlay::PaPaGaming::ChartStem(res, difficulty);
  const std::string zip = PaPaSongsDir() + "/" + res + "/" + stem + ".zip";
  std::string text;
  GamePlay::PaPaGaming::SongData chart;
  if (!ReadZipEntry(zip, stem + ".mde", GamePlay::PaPaGaming::SongData::kMaxFileBytes, text) ||
      !chart.LoadFromMemory(text.data(), text.size(), zip) || chart.damaged) {
    std::printf("localserver: no readable PaPa chart in %s: the play is not bounded by a chart\n", zip.c_str());
    return 0;
  }
  return static_cast<int32_t>(std::min<int64_t>(chart.CountJudgePoints(), INT32_MAX));
}

// The play's own rule, so an answer carries the score the play counted;
// stars by the share of the best grades.
PaPaFigures PaPaFiguresOf(const std::vector<uint8_t>& grades) {
  PaPaFigures f;
  for (uint8_t grade : grades) ++f.counts[std::min<uint8_t>(grade, 3)];
  for (int grade = 0; grade < 3; ++grade)
    f.score += f.counts[grade] * static_cast<uint32_t>(GamePlay::PaPaPlayState::ScoreOfGrade(grade));
  const uint64_t total = grades.size();
  const uint32_t* g = f.counts;
  f.stars = total == 0 ? 0 : static_cast<uint8_t>((5ull * (3ull * g[0] + 2ull * g[1] + g[2])) / (3ull * total));
  return f;
}

PaPaFigures PaPaPlayNearBelow(int32_t notes, uint32_t target) {
  const int32_t n = std::clamp(notes, 0, 100000);
  const int32_t best = GamePlay::PaPaPlayState::ScoreOfGrade(0), second = GamePlay::PaPaPlayState::ScoreOfGrade(1),
                third = GamePlay::PaPaPlayState::ScoreOfGrade(2);
  // No play scores more than every note at the best grade.
  const int64_t want = std::min<int64_t>(target, int64_t{n} * best);
  int64_t found = -1;
  int32_t counts[3] = {0, 0, 0};
  // The most notes of the best grade first; for each, the most of the
  // second, then of the third, that stay within the target.
  for (int32_t a = static_cast<int32_t>(std::min<int64_t>(n, target / std::max(best, 1))); a >= 0 && found != want;
       --a) {
    const int64_t afterA = static_cast<int64_t>(target) - int64_t{a} * best;
    for (int32_t p = static_cast<int32_t>(std::min<int64_t>(n - a, afterA / std::max(second, 1))); p >= 0; --p) {
      const int64_t rest = afterA - int64_t{p} * second;
      const int32_t g = static_cast<int32_t>(std::min<int64_t>(n - a - p, rest / std::max(third, 1)));
      const int64_t score = int64_t{a} * best + int64_t{p} * second + int64_t{g} * third;
      if (score > found) {
        found = score;
        counts[0] = a;
        counts[1] = p;
        counts[2] = g;
      }
      if (found == want) break;
    }
  }
  std::vector<uint8_t> grades;
  for (uint8_t grade = 0; grade < 3; ++grade) grades.insert(grades.end(), static_cast<size_t>(counts[grade]), grade);
  grades.resize(static_cast<size_t>(n), 3);
  return PaPaFiguresOf(grades);
}

uint32_t OwnPaPaStars() {
  uint32_t stars = 0;
  for (const auto& [key, r] : Own().results) stars += r.stars;
  return stars;
}

void AnswerPaPaMessageKinds(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, 138);
  FetchMsgBoxResponse& r = a.SetBody<FetchMsgBoxResponse>();
  r.tabs = Data().messageKinds;
  r.tabCount = static_cast<uint8_t>(r.tabs.size());
  r.kind = kPaPaMessageKind;
  Reply(ctx, a);
}

bool AnswerPaPaRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankRequest>();
  if (ask == nullptr) return false;
  if (ask->rankKind == kPaPaRankingKind) {
    AnswerRanking(ctx, req, *ask);
    return true;
  }
  if (ask->rankKind != kPaPaRankKind) return false;
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.value2 = ask->songId;
  r.value3 = ask->levelKey;
  r.rankKind = ask->rankKind;
  // The song's list names its champion (the song selection takes the first
  // row as it) for every player, a guest too; the player stands on it by
  // its own PaPa best.
  std::vector<TopEntry> list = TopsOf(ask->songId, ask->levelKey);
  const uint32_t best = OwnResultOf(ask->songId, ask->levelKey).best;
  const uint32_t place = PlaceAmong(TopScores(list), best);
  if (place != 0)
    list.insert(list.begin() + static_cast<long>(place - 1), TopEntry{AccountPlayer(), PlayerNickname(), best});
  r.value12 = place;
  r.value9 = ask->firstIndex;
  const size_t room = std::min<size_t>(ask->count, std::size(r.entries));
  for (size_t i = ask->firstIndex; i < list.size() && r.wM_ushNumber < room; ++i) {
    RankPlayerInfo& row = r.entries[r.wM_ushNumber++];
    Put(row.openId, list[i].openId);
    Put(row.nickName, list[i].nickname);
    row.score = list[i].score;
  }
  std::printf("localserver: PaPa rank of song %u difficulty %u: %u players, own rank %u\n", ask->songId,
              ask->levelKey, r.wM_ushNumber, place);
  Reply(ctx, a);
  return true;
}

PaPaFigures OwnPaPaBest(uint32_t songId, uint8_t difficulty, bool thisWeek) {
  const OwnResult own = OwnResultOf(songId, difficulty);
  PaPaFigures f;
  const KeptPlay& p = thisWeek ? own.weekPlay : own.bestPlay;
  if (thisWeek && own.week != WeekNow()) return f;
  if (!thisWeek && p.score < own.best) {
    f.score = own.best;
    f.stars = own.stars;
    return f;
  }
  f.score = p.score;
  f.stars = p.stars;
  std::copy(p.counts.begin(), p.counts.end(), f.counts);
  return f;
}

uint32_t PaPaListedScore(uint32_t songId, uint8_t difficulty, const std::string& openId) {
  for (const TopEntry& e : TopsOf(songId, difficulty))
    if (e.openId == openId) return e.score;
  return 0;
}

void SendPaPaMessageCount(Context& ctx, const MessageRecord& login) {
  MessageRecord n = AnswerTo(login, kSubMessageId);
  n.subId = PaPaBadgeNotify::kId;
  n.SetBody<PaPaBadgeNotify>().count = Data().messageCount;
  Send(ctx.client, n);
}

ReviveTerms PaPaReviveTerms() {
  const PaPaData& d = Data();
  ReviveTerms terms;
  std::copy(std::begin(d.revivePrices), std::end(d.revivePrices), terms.prices);
  terms.freePerDay = d.freeRevives;
  return terms;
}

bool AddPaPaAnswers(AnswerTable& table, const std::string& dataDir) {
  PaPaSongsDir() = dataDir + "/http/res/song";
  bool missing = false;
  if (!LoadPaPa(dataDir + "/papa.txt", Data(), &missing)) {
    if (!missing) return false;
    Data() = PaPaData{};
    std::printf("localserver: no PaPa records\n");
  }
  table.AddSub(401, &AnswerRecords);
  table.AddSub(405, &AnswerChampion);
  table.AddSub(412, &AnswerMessagePage);
  table.AddSub(387, &AnswerPlay);
  table.AddSub(389, &AnswerReport);
  table.AddSub(391, &AnswerResult);
  table.AddSub(PaPaRandomLuckRequest::kId, &AnswerLuck);
  return true;
}

}  // namespace localserver
