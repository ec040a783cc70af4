// Races: the race information (316 -> 317) with the phase of each
// division's race and the player's sign-up state, the account's; the
// sign-up (314 -> 315), which keeps the kind as the state (a division
// race.txt lacks, or a kind of 0, is refused); the race songs
// (318 -> 319) of each division, from DATA/race.txt, each with the
// player's best grade on it; the race ranking of each division and kind
// (111 with tab 4 -> 112, then 141 with the page's head addresses). A
// division may count every player as signed up ("everyone"), so its race
// songs open at once.
//
// The player's race results are the account's: each race song's best
// score and grade in its race, whose sum is the player's race score, which
// places it in the race's ranking of the kind it signed up with.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/codec.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint16_t kUnknownDivision = 1;  // the error table's "something went wrong"
constexpr uint8_t kNotSignedUp = 0;
constexpr size_t kMaxSongs = 8;

struct Division {
  uint8_t phase = 0;
  uint8_t songsFlag = 0;
  uint8_t everyone = 0;  // the sign-up state of a player who never signed up
  std::vector<RaceSongInfo> songs;
};

// A division's ranking of one kind: that many other players with falling
// scores.
struct Ranking {
  uint16_t players = 0;
};

struct RaceData {
  std::map<uint32_t, Division> divisions;
  std::map<std::pair<uint32_t, uint8_t>, Ranking> rankings;
};

RaceData& Data() {
  static RaceData data;
  return data;
}

bool LoadRace(const std::string& path, RaceData& out, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "division") {
          uint32_t id = 0;
          Division d;
          if (!ReadNumber(s, id) || !ReadNumber(s, d.phase)) return Refuse(why, "division wants an id and a phase 0-255");
          out.divisions[id].phase = d.phase;
          return true;
        }
        if (kind == "everyone") {
          uint32_t id = 0;
          unsigned state = 0;
          if (!ReadNumber(s, id) || !(s >> state) || state < 1 || state > 2)
            return Refuse(why, "everyone wants a division id and a sign-up state 1-2");
          out.divisions[id].everyone = static_cast<uint8_t>(state);
          return true;
        }
        if (kind == "songs") {
          uint32_t id = 0;
          uint8_t flag = 0;
          if (!ReadNumber(s, id) || !ReadNumber(s, flag)) return Refuse(why, "songs wants a division id and a flag");
          Division& d = out.divisions[id];
          d.songsFlag = flag;
          d.songs.clear();
          std::string song;
          while (s >> song) {
            RaceSongInfo info;
            unsigned id16 = 0, level = 0;
            char extra = 0;
            if (std::sscanf(song.c_str(), "%u:%u%c", &id16, &level, &extra) != 2 || id16 > 0xFFFF || level > 255)
              return Refuse(why, "a race song is <song id>:<level key> (its evaluation is the player's own)");
            info.songId = static_cast<uint16_t>(id16);
            info.value1 = static_cast<uint8_t>(level);
            d.songs.push_back(info);
          }
          if (d.songs.size() > kMaxSongs) return Refuse(why, "a division has at most 8 race songs");
          return true;
        }
        if (kind == "ranking") {
          uint32_t id = 0;
          uint8_t rankingKind = 0;
          Ranking r;
          std::string extra;
          if (!ReadNumber(s, id) || !ReadNumber(s, rankingKind) || !ReadNumber(s, r.players) || (s >> extra))
            return Refuse(why, "ranking wants a division id, a kind and a number of players (the player's own "
                               "place is its race score's)");
          out.rankings[{id, rankingKind}] = r;
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

std::string OpenIdOf(const MessageRecord& req) {
  return std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
}

// A race song's best in a race, and the account's part that keeps them by
// "race:song:level key".
struct RaceBest {
  uint32_t score = 0;
  uint8_t grade = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RaceBest, score, grade)
// The account's "races" part: the race songs' bests, and the kind the
// player signed up with in each division (by division id).
struct RaceRecords {
  std::map<std::string, RaceBest> bests;
  std::map<std::string, uint8_t> signedUp;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RaceRecords, bests, signedUp)

RaceRecords& Records() { return AccountPart("races", RaceRecords{}); }

std::string BestKey(uint32_t raceId, uint16_t songId, uint8_t levelKey) {
  return std::to_string(raceId) + ":" + std::to_string(songId) + ":" + std::to_string(levelKey);
}

RaceBest BestOf(uint32_t raceId, uint16_t songId, uint8_t levelKey) {
  const auto& bests = Records().bests;
  auto it = bests.find(BestKey(raceId, songId, levelKey));
  return it == bests.end() ? RaceBest{} : it->second;
}

// The player's race score: its bests of the race's songs together.
uint32_t RaceScore(uint32_t raceId) {
  const std::string prefix = std::to_string(raceId) + ":";
  uint64_t sum = 0;
  for (const auto& [key, best] : Records().bests)
    if (key.compare(0, prefix.size(), prefix) == 0) sum += best.score;
  return static_cast<uint32_t>(std::min<uint64_t>(sum, kAccountLimit));
}

// The kind the player signed up with in a division; a division that
// counts everyone as signed up gives its state to a player who never did.
uint8_t SignUpState(uint32_t division) {
  const auto& own = Records().signedUp;
  if (auto it = own.find(std::to_string(division)); it != own.end()) return it->second;
  auto d = Data().divisions.find(division);
  return d == Data().divisions.end() ? 0 : d->second.everyone;
}

void AnswerInformation(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<FetchRaceInfoRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = FetchRaceInfoResponse::kId;
  FetchRaceInfoResponse& r = a.SetBody<FetchRaceInfoResponse>();
  r.raceId = asked->raceId;
  auto it = Data().divisions.find(asked->raceId);
  if (it == Data().divisions.end()) {
    r.result = kUnknownDivision;
  } else {
    r.division = it->second.phase;
    r.signUpState = SignUpState(asked->raceId);
  }
  std::printf("localserver: race information of division %u: phase %u, signed up %u\n", asked->raceId, r.division,
              r.signUpState);
  Reply(ctx, a);
}

void AnswerSignUp(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<RaceApplyRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = RaceApplyResponse::kId;
  RaceApplyResponse& r = a.SetBody<RaceApplyResponse>();
  r.raceId = asked->raceId;
  if (Data().divisions.count(asked->raceId) == 0 || asked->division == kNotSignedUp) {
    r.result = kUnknownDivision;
    std::printf("localserver: race sign-up in division %u, kind %u: %s; refused with %u\n", asked->raceId,
                asked->division, asked->division == kNotSignedUp ? "no kind" : "race.txt has no such division",
                unsigned{kUnknownDivision});
  } else {
    // The answer's transaction keeps it: a forced error signs up nobody.
    Records().signedUp[std::to_string(asked->raceId)] = asked->division;
    r.signUpState = asked->division;
    std::printf("localserver: race sign-up in division %u, kind %u\n", asked->raceId, asked->division);
  }
  Reply(ctx, a);
}

void AnswerSongs(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<GALA2013GetSongRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = GALA2013GetSongResponse::kId;
  GALA2013GetSongResponse& r = a.SetBody<GALA2013GetSongResponse>();
  r.raceId = asked->raceId;
  auto it = Data().divisions.find(asked->raceId);
  if (it == Data().divisions.end()) {
    r.result = kUnknownDivision;
  } else {
    r.flag = it->second.songsFlag;
    r.division = it->second.phase;
    r.signUpState = SignUpState(asked->raceId);
    r.songs = it->second.songs;
    // Each song's evaluation is the player's best grade on it in this race.
    for (RaceSongInfo& song : r.songs) song.value2 = BestOf(asked->raceId, song.songId, song.value1).grade;
    r.songCount = static_cast<uint16_t>(r.songs.size());
  }
  std::printf("localserver: race songs of division %u: %u songs\n", asked->raceId, r.songCount);
  Reply(ctx, a);
}

// [SECTION] the race ranking

constexpr uint8_t kRaceRankTab = 4;
constexpr uint32_t kTopScore = 980000, kScoreStep = 3100;
constexpr const char* kHeadPicture = "head/player_100x60.png";
constexpr const char* kNames[] = {"Aiko", "Bram", "Cleo", "Dario", "Edda", "Finn", "Greta", "Hugo", "Ines", "Jules"};

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

std::string HeadAddress() {
  return "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + "/" + kHeadPicture;
}

std::vector<uint32_t> OtherScores(const Ranking& ranking) {
  std::vector<uint32_t> scores;
  for (uint32_t i = 0; i < ranking.players; ++i) scores.push_back(kTopScore > i * kScoreStep ? kTopScore - i * kScoreStep : 1);
  return scores;
}

Ranking RankingOf(uint32_t division, uint8_t kind) {
  const auto it = Data().rankings.find({division, kind});
  return it == Data().rankings.end() ? Ranking{} : it->second;
}

// The player's place in a division's ranking of a kind: by its race score,
// in the kind it signed up with; 0 elsewhere and before a race result.
uint32_t OwnPlace(uint32_t division, uint8_t kind) {
  const uint8_t state = SignUpState(division);
  if (state == kNotSignedUp || state != kind) return 0;
  return PlaceAmong(OtherScores(RankingOf(division, kind)), RaceScore(division));
}

// Player `i` (0-based) of a division's ranking, the caller in its place.
RankPlayerInfo RankedPlayer(uint32_t division, uint8_t kind, const std::vector<uint32_t>& scores, size_t own, size_t i,
                            const std::string& caller, uint32_t ownScore) {
  RankPlayerInfo p;
  Put(p.text4, HeadAddress());
  if (own != 0 && i + 1 == own) {
    p.score = ownScore;
    Put(p.openId, caller);
    Put(p.nickName, PlayerNickname());
    return p;
  }
  const size_t n = own != 0 && i + 1 > own ? i - 1 : i;
  p.score = scores[n];
  char id[64];
  std::snprintf(id, sizeof id, "racer-%u-%u-%03zu", division, kind, n + 1);
  Put(p.openId, id);
  Put(p.nickName, std::string(kNames[n % std::size(kNames)]) + " " + std::to_string(n + 1));
  return p;
}

void AnswerRanking(Context& ctx, const MessageRecord& req, const FetchRankRequest& ask) {
  const uint32_t division = ask.value1;
  const uint8_t kind = ask.value2;
  const std::string caller = OpenIdOf(req);
  const std::vector<uint32_t> scores = OtherScores(RankingOf(division, kind));
  const uint32_t own = OwnPlace(division, kind);
  const size_t total = scores.size() + (own != 0 ? 1u : 0u);
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.rankKind = ask.rankKind;
  r.value9 = ask.firstIndex;
  r.value12 = own;
  MessageRecord heads = AnswerTo(req, 141);
  FetchHeadUrlResponse& h = heads.SetBody<FetchHeadUrlResponse>();
  const size_t room = std::min<size_t>(ask.count, std::size(r.entries));
  // Read only when a row is listed: a race part that cannot be read fails
  // the answer, and an empty page never needed it.
  const uint32_t ownScore = ask.firstIndex < total && r.wM_ushNumber < room ? RaceScore(division) : 0;
  for (size_t i = ask.firstIndex; i < total && r.wM_ushNumber < room; ++i) {
    RankPlayerInfo& row = r.entries[r.wM_ushNumber++] =
        RankedPlayer(division, kind, scores, own, i, caller, ownScore);
    if (h.players.size() < proto::ListLimit(FetchHeadUrlResponse::Desc(), "players")) {
      HeadUrlInfo info;
      std::memcpy(info.openId, row.openId, sizeof info.openId);
      std::memcpy(info.headUrl, row.text4, sizeof info.headUrl);
      h.players.push_back(info);
    }
  }
  h.playerCount = static_cast<uint8_t>(h.players.size());
  std::printf("localserver: race ranking of division %u kind %u from %u: %u of %zu players, own rank %u\n",
              division, kind, ask.firstIndex, r.wM_ushNumber, total, own);
  Reply(ctx, a);
  if (r.wM_ushNumber > 0) Send(ctx.client, heads);
}

}  // namespace

bool AnswerRaceRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankRequest>();
  if (ask == nullptr || ask->rankKind != kRaceRankTab) return false;
  AnswerRanking(ctx, req, *ask);
  return true;
}

uint32_t RaceBestScore(uint32_t raceId, uint16_t songId, uint8_t levelKey) {
  return BestOf(raceId, songId, levelKey).score;
}

uint32_t RecordRaceResult(uint32_t raceId, uint16_t songId, uint8_t levelKey, uint32_t score, uint8_t grade) {
  RaceBest& best = Records().bests[BestKey(raceId, songId, levelKey)];
  best.score = std::max(best.score, score);
  best.grade = std::max(best.grade, grade);
  // OwnPlace gives 0 when the player did not sign up.
  return OwnPlace(raceId, SignUpState(raceId));
}

bool AddRaceAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadRace(dataDir + "/race.txt", Data(), &missing)) {
    if (!missing) return false;
    Data() = RaceData{};
    std::printf("localserver: no races\n");
  }
  table.AddSub(RaceApplyRequest::kId, &AnswerSignUp);
  table.AddSub(FetchRaceInfoRequest::kId, &AnswerInformation);
  table.AddSub(GALA2013GetSongRequest::kId, &AnswerSongs);
  return true;
}

}  // namespace localserver
