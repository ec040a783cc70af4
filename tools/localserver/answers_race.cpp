// Races: the race information (316 -> 317) with the phase of each
// division's race and the player's sign-up state, kept per open id; the
// sign-up (314 -> 315), which keeps the kind as the state; the race songs
// (318 -> 319) of each division, from DATA/race.txt; the race ranking of
// each division and kind (111 with tab 4 -> 112, then 141 with the page's
// head addresses). A division may count every player as signed up
// ("everyone"), so its race songs open at once.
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
constexpr size_t kMaxSongs = 8;

struct Division {
  uint8_t phase = 0;
  uint8_t songsFlag = 0;
  uint8_t everyone = 0;  // the sign-up state of a player who never signed up
  std::vector<RaceSongInfo> songs;
};

// A division's ranking of one kind: that many players with falling scores,
// the caller at its own rank (0: not on it).
struct Ranking {
  uint16_t players = 0;
  uint16_t ownRank = 0;
};

struct RaceData {
  std::map<uint32_t, Division> divisions;
  std::map<std::pair<uint32_t, uint8_t>, Ranking> rankings;
  // Sign-up state by open id and division.
  std::map<std::string, std::map<uint32_t, uint8_t>> signedUp;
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
            unsigned id16 = 0, level = 0, grade = 0;
            if (std::sscanf(song.c_str(), "%u:%u:%u", &id16, &level, &grade) != 3 || id16 > 0xFFFF || level > 255 ||
                grade > 255)
              return Refuse(why, "a race song is <song id>:<level key>:<evaluation>");
            info.songId = static_cast<uint16_t>(id16);
            info.value1 = static_cast<uint8_t>(level);
            info.value2 = static_cast<uint8_t>(grade);
            d.songs.push_back(info);
          }
          if (d.songs.size() > kMaxSongs) return Refuse(why, "a division has at most 8 race songs");
          return true;
        }
        if (kind == "ranking") {
          uint32_t id = 0;
          uint8_t rankingKind = 0;
          Ranking r;
          if (!ReadNumber(s, id) || !ReadNumber(s, rankingKind) || !ReadNumber(s, r.players) ||
              !ReadNumber(s, r.ownRank))
            return Refuse(why, "ranking wants a division id, a kind, a number of players and an own rank");
          if (r.ownRank > r.players + 1) return Refuse(why, "the own rank lies past the end of the ranking");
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

uint8_t& SignUpState(const MessageRecord& req, uint32_t division) {
  std::map<uint32_t, uint8_t>& own = Data().signedUp[OpenIdOf(req)];
  auto it = own.find(division);
  if (it != own.end()) return it->second;
  auto d = Data().divisions.find(division);
  return own[division] = d == Data().divisions.end() ? 0 : d->second.everyone;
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
    r.signUpState = SignUpState(req, asked->raceId);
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
  if (Data().divisions.count(asked->raceId) == 0) {
    r.result = kUnknownDivision;
  } else if (ctx.resultCode <= 0) {
    // Kept only when the answer says so: a forced error signs up nobody.
    SignUpState(req, asked->raceId) = asked->division;
    r.signUpState = asked->division;
  }
  std::printf("localserver: race sign-up in division %u, kind %u\n", asked->raceId, asked->division);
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
    r.signUpState = SignUpState(req, asked->raceId);
    r.songs = it->second.songs;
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

// Player `i` (0-based) of a division's ranking, the caller in its place.
RankPlayerInfo RankedPlayer(uint32_t division, uint8_t kind, const Ranking& ranking, size_t i,
                            const std::string& caller) {
  RankPlayerInfo p;
  p.score = kTopScore - static_cast<uint32_t>(i) * kScoreStep;
  Put(p.text4, HeadAddress());
  const size_t own = ranking.ownRank;
  if (own != 0 && i + 1 == own) {
    Put(p.openId, caller);
    Put(p.nickName, PlayerNickname());
    return p;
  }
  const size_t n = own != 0 && i + 1 > own ? i - 1 : i;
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
  const auto it = Data().rankings.find({division, kind});
  const Ranking ranking = it == Data().rankings.end() ? Ranking{} : it->second;
  const size_t total = ranking.players + (ranking.ownRank != 0 ? 1u : 0u);
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.rankKind = ask.rankKind;
  r.value9 = ask.firstIndex;
  r.value12 = ranking.ownRank;
  MessageRecord heads = AnswerTo(req, 141);
  FetchHeadUrlResponse& h = heads.SetBody<FetchHeadUrlResponse>();
  const size_t room = std::min<size_t>(ask.count, std::size(r.entries));
  for (size_t i = ask.firstIndex; i < total && r.wM_ushNumber < room; ++i) {
    RankPlayerInfo& row = r.entries[r.wM_ushNumber++] = RankedPlayer(division, kind, ranking, i, caller);
    if (h.players.size() < proto::ListLimit(FetchHeadUrlResponse::Desc(), "players")) {
      HeadUrlInfo info;
      std::memcpy(info.openId, row.openId, sizeof info.openId);
      std::memcpy(info.headUrl, row.text4, sizeof info.headUrl);
      h.players.push_back(info);
    }
  }
  h.playerCount = static_cast<uint8_t>(h.players.size());
  std::printf("localserver: race ranking of division %u kind %u from %u: %u of %zu players, own rank %u\n",
              division, kind, ask.firstIndex, r.wM_ushNumber, total, ranking.ownRank);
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
