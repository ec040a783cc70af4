// The song ranks (ranks.txt): a song's rank pages (111 -> 112) of the
// first tab (kind 2, the friends'), the global tab (kind 0) and the PaPa
// global tab (kind 14), with the player placed by its best on the chart
// (its key-mode best, on kind 14 its PaPa best of the song and
// difficulty: the account's; not at all without one) and the own rank in
// every page; a player without friends (a guest) has an empty first tab.
// The listed players' scores lie within the chart they are listed on.
// Another player's record beside the player's own (118 -> 119) and a PaPa
// player's detail (407 -> 408), the listed player's side a play of the
// chart; a challenge (361 -> 362, 0 or --answer 361=CODE) and the replay
// mark (417, logged).
//
// Rank kinds other areas own (the PaPa kinds 15 and 16, the races') are
// theirs: their answerers are asked first. A kind nobody lists is refused
// with 1.
//
// The floor ranking of everyone (111 of kind 20 -> 112) and last week's
// rank (494, sent after a login when the --after-login file asks) come
// from ranks.txt's "floor-ranking" and "last-week-..." lines.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_488_525.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr const char* kHeadPicture = "/head/player_100x60.png";
// The date every simulated player's record was played on (2026-06-01,
// noon UTC).
constexpr uint32_t kPlayedOn = 1780315200u;

struct KindList {
  uint16_t players = 0;  // the other players
  uint32_t top = 0;      // the first one's score
  uint32_t step = 0;     // the fall from one to the next
};

// Last week's rank as 494 tells it: the player's part, the rewards and
// how many friends are ranked above the player's own row.
struct LastWeek {
  uint32_t rank = 0, score = 0, players = 0;
  uint8_t flag1 = 0, flag2 = 0;
  uint32_t level = 1;
  uint16_t roleId = 0, roleLevel = 0;
  std::vector<RewardEntryInfo> rewards;
  uint16_t friends = 0;
};

struct RankData {
  std::map<uint8_t, KindList> kinds;
  std::vector<std::string> names;
  uint16_t opponentRole = 1;  // the role a rank change's passed player plays
  // "floor-ranking": everyone's floor ranking (kind 20), the player among
  // them by its floor score.
  uint16_t floorPlayers = 0;
  LastWeek lastWeek;
};

constexpr uint8_t kFloorRankingKind = 20;

RankData& Data() {
  static RankData data;
  return data;
}

bool LoadRanks(const std::string& path, RankData& data, bool* missing) {
  return ReadDataFile(
      path,
      [&data](const std::string& kind, std::istringstream& in, std::string& why) {
        if (kind == "list") {
          uint8_t rankKind = 0;
          KindList list;
          if (!ReadNumber(in, rankKind) || !ReadNumber(in, list.players) || !ReadNumber(in, list.top) ||
              !ReadNumber(in, list.step))
            return Refuse(why, "list needs a kind, a player count, a top score and a step");
          if (list.players > 1000) return Refuse(why, "more than 1000 players in a list");
          if (static_cast<uint64_t>(list.step) * list.players > list.top)
            return Refuse(why, "the scores would fall below 0");
          data.kinds[rankKind] = list;
          return true;
        }
        if (kind == "opponent-role") {
          if (!ReadNumber(in, data.opponentRole)) return Refuse(why, "opponent-role needs a 16-bit role id");
          return true;
        }
        if (kind == "name") {
          std::string name;
          if (!(in >> name) || name.size() >= sizeof RankPlayerInfo{}.nickName) return Refuse(why, "a name of 1-36 bytes");
          data.names.push_back(name);
          return true;
        }
        if (kind == "floor-ranking") {
          std::string extra;
          if (!ReadNumber(in, data.floorPlayers) || data.floorPlayers > 2000 || (in >> extra))
            return Refuse(why, "floor-ranking wants at most 2000 players (the player's place is its floor score's)");
          return true;
        }
        LastWeek& w = data.lastWeek;
        if (kind == "last-week-own") {
          if (!ReadNumber(in, w.rank) || !ReadNumber(in, w.score) || !ReadNumber(in, w.players) ||
              !ReadNumber(in, w.flag1) || !ReadNumber(in, w.flag2) || !ReadNumber(in, w.level) ||
              !ReadNumber(in, w.roleId) || !ReadNumber(in, w.roleLevel))
            return Refuse(why, "last-week-own wants rank, score, players, two flags, level, role id and role level");
          return true;
        }
        if (kind == "last-week-reward") {
          RewardEntryInfo r;
          if (!ReadNumber(in, r.rewardType) || !ReadNumber(in, r.itemId) || !ReadNumber(in, r.amount))
            return Refuse(why, "last-week-reward wants a type, an id and a count");
          if (w.rewards.size() >= proto::ListLimit(LastWeekRankNotify::Desc(), "rewards"))
            return Refuse(why, "more rewards than 494 carries");
          w.rewards.push_back(r);
          return true;
        }
        if (kind == "last-week-friends") {
          if (!ReadNumber(in, w.friends) || w.friends > proto::ListLimit(LastWeekRankNotify::Desc(), "entries"))
            return Refuse(why, "last-week-friends wants a count up to what 494 carries");
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

std::string OpenIdOf(const MessageRecord& req) {
  return std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
}

// One place of a kind's list: the player or another player.
struct Place {
  bool self = false;
  uint32_t score = 0;
  std::string openId, nickname;
};

constexpr uint8_t kEveryoneKind = 0, kFriendsKind = 2, kPaPaEveryoneKind = 14;
constexpr uint16_t kUnknownRankKind = 1;

// The others of a kind's list on a chart, by falling score. Each kind
// lists players of its own, so a detail asked by open id finds the one
// its list showed.
std::vector<Place> Others(uint8_t kind, const KindList& list, const ListedChart& chart) {
  std::vector<uint32_t> scores;
  for (uint16_t i = 0; i < list.players; ++i) scores.push_back(list.top - list.step * i);
  BoundToChart(scores, chart);
  std::vector<Place> out;
  const RankData& data = Data();
  for (uint16_t i = 0; i < list.players; ++i) {
    Place p;
    p.score = scores[i];
    p.openId = (kind == kFriendsKind ? "rank-player-" : "rank" + std::to_string(kind) + "-player-") +
               std::to_string(i + 1);
    p.nickname = data.names.empty() ? p.openId : data.names[i % data.names.size()];
    if (!data.names.empty() && i >= data.names.size()) p.nickname += std::to_string(i / data.names.size() + 1);
    out.push_back(p);
  }
  return out;
}

// The chart a kind's list of a song is on: the PaPa chart of the song and
// difficulty for the PaPa kind, else the key-mode chart of the level key.
ListedChart ChartOfKind(uint8_t kind, uint16_t songId, uint8_t levelKey) {
  return kind == kPaPaEveryoneKind ? PaPaChart(songId, levelKey) : KeyModeChart(songId, levelKey);
}

// The player's own figure on a kind's list: its PaPa best of the song and
// difficulty on the PaPa kind, else its key-mode best of the chart.
uint32_t OwnBestOf(uint8_t kind, uint16_t songId, uint8_t levelKey) {
  return kind == kPaPaEveryoneKind ? OwnPaPaBest(songId, levelKey, false).score : BestScore(songId, levelKey);
}

// A kind's list as the asking player sees it: none of the friends' for a
// player without friends.
const KindList* ListOf(uint8_t kind, const MessageRecord& req) {
  auto it = Data().kinds.find(kind);
  if (it == Data().kinds.end()) return nullptr;
  static const KindList kNobody;
  return kind == kFriendsKind && !HasFriends(req) ? &kNobody : &it->second;
}

std::vector<uint32_t> ScoresOf(const std::vector<Place>& places) {
  std::vector<uint32_t> scores;
  for (const Place& p : places) scores.push_back(p.score);
  return scores;
}

// The whole list of a kind on a chart: the others, and the player at the
// place its best earns (nowhere for 0).
std::vector<Place> Ranking(uint8_t kind, const KindList& list, const ListedChart& chart, uint32_t own,
                           const std::string& selfId) {
  std::vector<Place> out = Others(kind, list, chart);
  const uint32_t place = PlaceAmong(ScoresOf(out), own);
  if (place == 0) return out;
  out.insert(out.begin() + static_cast<long>(place - 1), Place{true, own, selfId, PlayerNickname()});
  return out;
}

}  // namespace

uint32_t PlaceAmong(const std::vector<uint32_t>& others, uint32_t own) {
  if (own == 0) return 0;
  return 1 + static_cast<uint32_t>(std::count_if(others.begin(), others.end(), [own](uint32_t s) { return s > own; }));
}

PlaceChange ChangeOfPlace(const std::vector<uint32_t>& others, uint32_t oldBest, uint32_t newBest) {
  PlaceChange c;
  c.before = PlaceAmong(others, oldBest);
  c.now = PlaceAmong(others, std::max(oldBest, newBest));
  // Passed: above the player before (or ranked at all, when it was not),
  // at or below it now; the best of them stands just below it.
  for (size_t i = 0; i < others.size(); ++i) {
    const uint32_t s = others[i];
    if (s == 0 || s <= oldBest || s > newBest) continue;
    if (c.passed < 0 || s > others[static_cast<size_t>(c.passed)]) c.passed = static_cast<int32_t>(i);
  }
  return c;
}

ListedChart KeyModeChart(uint16_t songId, uint8_t levelKey) {
  ListedChart c;
  c.judgePoints = ChartJudgePoints(songId, levelKey);
  c.maximum = KeyModeMaximum(c.judgePoints);
  return c;
}

ListedChart PaPaChart(uint32_t songId, uint8_t difficulty) {
  ListedChart c;
  c.papa = true;
  c.judgePoints = PaPaChartJudgePoints(songId, difficulty);
  c.maximum = c.judgePoints > 0 ? PaPaPlayNearBelow(c.judgePoints, UINT32_MAX).score : 0;
  return c;
}

void BoundToChart(std::vector<uint32_t>& scores, const ListedChart& chart) {
  if (chart.maximum == 0 || scores.empty()) return;
  const uint32_t top = *std::max_element(scores.begin(), scores.end());
  for (uint32_t& score : scores) {
    if (top > chart.maximum) score = static_cast<uint32_t>(uint64_t{score} * chart.maximum / top);
    score = chart.papa ? PaPaPlayNearBelow(chart.judgePoints, score).score
                       : static_cast<uint32_t>(std::max(PlayNearBelow(chart.judgePoints, score).score, 0));
  }
}

PlaceChange SongPlaceChange(const MessageRecord& request, uint16_t songId, uint8_t levelKey, uint32_t oldBest,
                            uint32_t newBest, PassedPlayer& passed) {
  // Among no friends the player has no place, and passes nobody.
  if (!HasFriends(request)) return PlaceChange{};
  auto it = Data().kinds.find(kFriendsKind);
  const std::vector<Place> others =
      it != Data().kinds.end() ? Others(kFriendsKind, it->second, KeyModeChart(songId, levelKey)) : std::vector<Place>{};
  const PlaceChange c = ChangeOfPlace(ScoresOf(others), oldBest, newBest);
  if (c.passed >= 0) {
    const Place& p = others[static_cast<size_t>(c.passed)];
    passed.openId = p.openId;
    passed.nickname = p.nickname;
    passed.score = p.score;
    passed.rank = c.now + 1;
    passed.roleId = Data().opponentRole;
  }
  return c;
}

uint32_t SongGlobalPlace(uint16_t songId, uint8_t levelKey, uint32_t best) {
  auto it = Data().kinds.find(kEveryoneKind);
  if (it == Data().kinds.end()) return 0;
  return PlaceAmong(ScoresOf(Others(kEveryoneKind, it->second, KeyModeChart(songId, levelKey))), best);
}

namespace {

bool AnswerSongRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankRequest>();
  if (ask == nullptr) return false;
  const KindList* list = ListOf(ask->rankKind, req);
  if (list == nullptr) return false;
  // A player without friends is on no friends' list, not even its own.
  const uint32_t own =
      ask->rankKind == kFriendsKind && !HasFriends(req) ? 0 : OwnBestOf(ask->rankKind, ask->songId, ask->levelKey);
  const std::vector<Place> ranking =
      Ranking(ask->rankKind, *list, ChartOfKind(ask->rankKind, ask->songId, ask->levelKey), own, OpenIdOf(req));
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.value2 = ask->songId;
  r.value3 = ask->levelKey;
  r.rankKind = ask->rankKind;
  r.value9 = ask->firstIndex;
  const std::string head = "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + kHeadPicture;
  for (size_t i = 0; i < ranking.size(); ++i)
    if (ranking[i].self) r.value12 = static_cast<uint32_t>(i + 1);
  for (size_t i = ask->firstIndex; i < ranking.size() && r.wM_ushNumber < std::min<uint16_t>(ask->count, 25); ++i) {
    RankPlayerInfo& e = r.entries[r.wM_ushNumber++];
    e.score = ranking[i].score;
    Put(e.openId, ranking[i].openId);
    Put(e.nickName, ranking[i].nickname);
    Put(e.text4, head);
  }
  std::printf("localserver: song rank kind %u of song %u chart %u from %u: %u players, own rank %u\n", ask->rankKind,
              ask->songId, ask->levelKey, ask->firstIndex, r.wM_ushNumber, r.value12);
  Reply(ctx, a);
  return true;
}

// A kind no list of the server's has: refused, so a screen asking for it
// shows no made-up players.
void RefuseRankKind(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.result = kUnknownRankKind;
  if (const auto* ask = req.Body<FetchRankRequest>()) {
    r.value2 = ask->songId;
    r.value3 = ask->levelKey;
    r.rankKind = ask->rankKind;
  }
  std::printf("localserver: rank request of kind %u: no such list; refused with %u\n", unsigned{r.rankKind},
              unsigned{kUnknownRankKind});
  Reply(ctx, a);
}

// Kinds other areas answer come first; then this area's lists.
void AnswerRank(Context& ctx, const MessageRecord& req) {
  for (RankKindAnswer other : RankKindAnswers())
    if (other(ctx, req)) return;
  if (AnswerSongRank(ctx, req)) return;
  RefuseRankKind(ctx, req);
}

uint8_t GradeOf(uint32_t score) { return static_cast<uint8_t>(score >= 120000 ? 7 : 1 + score / 20000); }

// The other player's score in a kind's list of that chart; 0 for a player
// it does not hold.
uint32_t ListedScore(uint8_t kind, uint16_t songId, uint8_t levelKey, const std::string& openId,
                     const MessageRecord& req) {
  const KindList* list = ListOf(kind, req);
  if (list == nullptr) return 0;
  for (const Place& p : Others(kind, *list, ChartOfKind(kind, songId, levelKey)))
    if (p.openId == openId) return p.score;
  return 0;
}

// The player's own record is its best of the chart, from the account (none
// when it never finished it); the other side is the listed player's.
void AnswerSongRankDetail(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchSongRankDetailRequest>();
  if (ask == nullptr) return;
  const std::string other(ask->openId, strnlen(ask->openId, sizeof ask->openId));
  MessageRecord a = AnswerTo(req, 119);
  FetchSongRankDetailResponse& r = a.SetBody<FetchSongRankDetailResponse>();
  r.record1 = OwnBestRecord(ask->songId, ask->modeKey);
  // The player's own row of a list: both sides are its own record.
  if (other == OpenIdOf(req)) {
    r.record2 = r.record1;
    std::printf("localserver: song rank detail of the player itself on song %u chart %u: own %u\n", ask->songId,
                ask->modeKey, r.record1.score);
    Reply(ctx, a);
    return;
  }
  uint32_t theirs = ListedScore(kFriendsKind, ask->songId, ask->modeKey, other, req);
  if (theirs == 0) theirs = ListedScore(kEveryoneKind, ask->songId, ask->modeKey, other, req);
  const ListedChart chart = KeyModeChart(ask->songId, ask->modeKey);
  if (theirs == 0) {
    // A message's sender the lists do not hold: a good play of the chart.
    std::vector<uint32_t> sender{90000};
    BoundToChart(sender, chart);
    theirs = sender[0];
  }
  r.record2.modeKey = ask->modeKey;
  r.record2.recordTime = kPlayedOn;
  if (chart.judgePoints > 0) {
    // The listed player's play of the chart: its counts are its judge
    // points, its grade the rank rule's.
    const PlayFigures play = PlayNearBelow(chart.judgePoints, theirs);
    r.record2.score = static_cast<uint32_t>(std::max(play.score, 0));
    r.record2.grade = play.grade;
    r.record2.count1 = play.perfect;
    r.record2.count2 = play.great;
    r.record2.count4 = play.miss;
  } else {
    // A chart the server cannot read bounds nothing and counts nothing.
    r.record2.score = theirs;
    r.record2.grade = GradeOf(theirs);
  }
  const ChartRecordInfo& own = r.record1;
  std::printf("localserver: song rank detail of %s on song %u chart %u: own %u (grade %u, %u/%u/%u/%u, at %u) "
              "against %u\n",
              other.c_str(), ask->songId, ask->modeKey, own.score, own.grade, own.count1, own.count2, own.count3,
              own.count4, own.recordTime, theirs);
  Reply(ctx, a);
}

// A side of the PaPa detail: its first set is the all-time best, its
// second this week's best.
void FillPaPaSide(PlayerRankDetailInfo& d, const PaPaFigures& allTime, const PaPaFigures& week) {
  const auto count = [](uint32_t n) { return static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)); };
  d.flag3 = allTime.stars;
  d.value4 = allTime.score;
  d.count6 = count(allTime.counts[0]);
  d.count7 = count(allTime.counts[1]);
  d.count8 = count(allTime.counts[2]);
  d.count9 = count(allTime.counts[3]);
  d.flag12 = week.stars;
  d.value13 = week.score;
  d.count15 = count(week.counts[0]);
  d.count16 = count(week.counts[1]);
  d.count17 = count(week.counts[2]);
  d.count18 = count(week.counts[3]);
}

// A simulated PaPa player's play of the chart with its listed score: its
// counts are the chart's notes (only the score, with no counts, on a chart
// the server cannot read).
PaPaFigures ListedPaPaPlay(const ListedChart& chart, uint32_t score) {
  if (chart.judgePoints > 0) return PaPaPlayNearBelow(chart.judgePoints, score);
  PaPaFigures f;
  f.score = score;
  return f;
}

// The player's own side is its PaPa best of the song and difficulty, from
// the account (all time, and this week's); the other side the listed
// player's score on the song's list (the first tab's) or the global tab's.
void AnswerPaPaDetail(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankDetailRequest>();
  if (ask == nullptr) return;
  const std::string other(ask->openId, strnlen(ask->openId, sizeof ask->openId));
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 408;
  FetchRankDetailResponse& r = a.SetBody<FetchRankDetailResponse>();
  r.flag2 = ask->kind;
  Put(r.openId, other);
  const ListedChart chart = PaPaChart(ask->songId, ask->value1);
  uint32_t theirs = PaPaListedScore(ask->songId, ask->value1, other);
  if (theirs == 0) theirs = ListedScore(kPaPaEveryoneKind, ask->songId, ask->value1, other, req);
  if (theirs == 0) {
    // A message's sender the lists do not hold.
    std::vector<uint32_t> sender{400};
    BoundToChart(sender, chart);
    theirs = sender[0];
  }
  const PaPaFigures allTime = OwnPaPaBest(ask->songId, ask->value1, false);
  const PaPaFigures week = OwnPaPaBest(ask->songId, ask->value1, true);
  FillPaPaSide(r.detail1, allTime, week);
  // The player's own row: both sides are its own bests.
  if (other == OpenIdOf(req))
    r.detail2 = r.detail1;
  else
    FillPaPaSide(r.detail2, ListedPaPaPlay(chart, theirs), ListedPaPaPlay(chart, theirs));
  std::printf("localserver: PaPa detail of %s on song %u difficulty %u, set %u: own %u (this week %u) against %u\n",
              other.c_str(), ask->songId, ask->value1, ask->kind, allTime.score, week.score, theirs);
  Reply(ctx, a);
}

void AnswerChallenge(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FriendNoticeRequest>();
  if (ask == nullptr) return;
  std::printf("localserver: challenge of type %u to %.*s on song %u difficulty %u\n", ask->kind,
              static_cast<int>(strnlen(ask->friendOpenId, sizeof ask->friendOpenId)), ask->friendOpenId, ask->songId,
              ask->difficulty);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 362;
  a.SetBody<FriendNoticeResponse>();
  Reply(ctx, a);
}

void LogReplayMark(Context&, const MessageRecord& req) {
  const auto* ask = req.Body<RankFlagRequest>();
  std::printf("localserver: replay mark %u\n", ask ? ask->value : 0u);
}

// Everyone's floor ranking: floor-player-1 ... by falling score, the
// player among them by its floor score (not before a floor is passed);
// pages of at most 25.
bool AnswerFloorRanking(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankRequest>();
  if (ask == nullptr || ask->rankKind != kFloorRankingKind) return false;
  const RankData& data = Data();
  std::vector<uint32_t> others;
  for (uint32_t n = 1; n <= data.floorPlayers; ++n) others.push_back(120000u - 50u * n);
  const uint32_t own = OwnFloorRecord().score;
  const uint32_t ownPlace = PlaceAmong(others, own);
  const uint32_t total = data.floorPlayers + (ownPlace != 0 ? 1u : 0u);
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.rankKind = ask->rankKind;
  r.value9 = ask->firstIndex;
  r.value12 = ownPlace;
  const std::string head = "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + kHeadPicture;
  const uint16_t most = std::min<uint16_t>(ask->count, 25);
  for (uint32_t place = ask->firstIndex + 1u; place <= total && r.wM_ushNumber < most; ++place) {
    RankPlayerInfo& e = r.entries[r.wM_ushNumber++];
    if (place == ownPlace) {
      e.score = own;
      Put(e.openId, OpenIdOf(req));
      Put(e.nickName, PlayerNickname());
      continue;
    }
    const uint32_t n = ownPlace != 0 && place > ownPlace ? place - 1 : place;
    e.score = others[n - 1];
    Put(e.openId, "floor-player-" + std::to_string(n));
    Put(e.nickName, data.names.empty() ? "Player " + std::to_string(n) : data.names[n % data.names.size()] + std::to_string(n));
    Put(e.text4, head);
  }
  std::printf("localserver: floor ranking from %u: %u of %u players, own rank %u\n", ask->firstIndex, r.wM_ushNumber,
              total, ownPlace);
  Reply(ctx, a);
  return true;
}

bool& LastWeekWanted() {
  static bool wanted = false;
  return wanted;
}

}  // namespace

std::vector<RankKindAnswer>& RankKindAnswers() {
  static std::vector<RankKindAnswer> answers = {&AnswerPaPaRank, &AnswerRaceRank, &AnswerFloorRanking};
  return answers;
}

void WantLastWeekRank() { LastWeekWanted() = true; }

void SendLastWeekRank(Context& ctx, const MessageRecord& login) {
  if (!LastWeekWanted()) return;
  const LastWeek& w = Data().lastWeek;
  MessageRecord m = AnswerTo(login, kSubMessageId);
  m.subId = 494;
  LastWeekRankNotify& n = m.SetBody<LastWeekRankNotify>();
  n.rank = w.rank;
  n.score = w.score;
  n.value1 = w.players;
  n.flag1 = w.flag1;
  n.flag2 = w.flag2;
  Put(n.nickName, PlayerNickname());
  n.level = w.level;
  n.roleId = w.roleId;
  n.roleLevel = w.roleLevel;
  n.rewards = w.rewards;
  n.rewardCount = static_cast<int32_t>(w.rewards.size());
  for (uint16_t i = 0; i < w.friends; ++i) {
    FloorRankPlayerInfo e;
    Put(e.openId, "friend-" + std::string(i + 1u < 10 ? "0" : "") + std::to_string(i + 1u));
    Put(e.nickName, "Friend " + std::to_string(i + 1u));
    e.score = 140000u - 4500u * i;
    e.level = 10u + i % 20u;
    e.roleId = static_cast<uint16_t>(i % 3 == 2 ? 0 : 1 + i % 2);
    e.roleLevel = static_cast<uint16_t>(1 + i % 9);
    n.entries.push_back(e);
  }
  n.entryCount = static_cast<uint16_t>(n.entries.size());
  std::printf("localserver: last week's rank %u sent with %zu rewards and %zu players\n", w.rank, n.rewards.size(),
              n.entries.size());
  Send(ctx.client, m);
}

bool AddRankAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadRanks(dataDir + "/ranks.txt", Data(), &missing)) {
    if (!missing) return false;
    Data() = RankData{};
    std::printf("localserver: no song ranks\n");
  }
  table.Add(111, &AnswerRank);
  table.Add(118, &AnswerSongRankDetail);
  table.AddSub(407, &AnswerPaPaDetail);
  table.AddSub(361, &AnswerChallenge);
  table.TakeSub(417, &LogReplayMark);
  return true;
}

}  // namespace localserver
