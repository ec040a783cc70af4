// The simulated guilds (DATA/guild.txt): the guild list of an area
// (528 -> 529), a guild by name (530 -> 531), applying (504 -> 505) and
// withdrawing (508 -> 509), the guilds applied to (506 -> 507), creating a
// guild (502 -> 503) and the player's guild (516 -> 517); the login
// answer's guild song comes from the file's song line. The player's guild
// screen: its area rank (549), name and area (518), notice and join rule
// (520), members (522), role changes (524), removals (526), leaving (510);
// the applications (512, 514), the heroes and their praises (543, 545) and
// the guild chat (534, 536), whose simulated members post a line now and
// then while a player polls.
//
// Ranks: the guilds of an area by activity (532 -> 533, 20 a page; area 0
// ranks every area), counting the file's "rankguilds" besides its guild
// lines, a guild without activity not ranked (its area rank, 549, is 0);
// the guild song's member ranking (547 of kind 1 -> 548, 20 a page): the
// file's "songscore" lines of the guild's simulated members and the best
// guild song score every player member finished (kept with the guilds);
// 547 of kind 0 is the guild match's week rank. A player member's row
// shows its level as its account holds it.
//
// The guild match: the week rank (547 of kind 0 -> 548, 20 a page) of the
// player's own guild's members: its simulated members by their guild
// points of the week (1850 down by 50, in the order of their member
// lines), the players who joined it by theirs and the asking player among
// them by the guild points its guild matches brought this week (the
// accounts'; a player is not ranked before one); the match notice (551
// after the login) when a
// "matchnotice" line asks for it. The player's guild matches themselves
// are its versus matches of the guild room (answers_pvp.cpp).
//
// Joining follows the guild's join rule: an open guild (2) takes the
// player at once (505, then the player's guild 517), a closed one (3)
// refuses (5042), one by permission (1) keeps the application, which its
// simulated leader accepts or refuses after a while when guild.txt's
// "leader-decides" line says so (then 517, or a 509 that withdraws it).
// The guilds, their members, the memberships and the applications are kept
// in the account file (KeepWorldState), so they outlast a restart. --guild
// ID:ROLE makes every player a member of guild ID unless the player made
// or joined a guild of their own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr size_t kListMax = 20;  // guilds a list answer carries
constexpr size_t kAppliedMax = 30;

struct GuildSwitch {
  uint64_t guildId = 0;
  uint32_t role = 0;
};

GuildSwitch& Switch() {
  static GuildSwitch s;
  return s;
}

GuildWorld& World() {
  static GuildWorld world;
  return world;
}

constexpr size_t kRankPage = 20;  // guilds a rank answer carries
constexpr size_t kSongRankPage = 20;
constexpr uint8_t kWeekRankKind = 0, kSongRankKind = 1;

// Guilds that only the rank lists know: the rest of the world's guilds,
// which nobody here joins or applies to.
std::vector<SimGuild>& RankOnlyGuilds() {
  static std::vector<SimGuild> guilds;
  return guilds;
}

// A simulated member's score on the guild song, by guild.
struct SongScore {
  std::string openId, nickname;
  uint32_t score = 0;
  uint16_t roleId = 0, roleLevel = 0;
};
std::map<uint64_t, std::vector<SongScore>>& SongScores() {
  static std::map<uint64_t, std::vector<SongScore>> scores;
  return scores;
}
// The best guild song score each player finished, by open id (kept with
// the guilds in the account file).
std::map<std::string, uint32_t>& PlayedScores() {
  return World().songBests;
}

struct GuildMatchData {
  bool notice = false;
};

GuildMatchData& MatchData() {
  static GuildMatchData data;
  return data;
}

// The [SECTION] guild match's own lines of guild.txt; false when `kind` is
// none of them.
bool LoadMatchLine(const std::string& kind, std::istringstream& in, std::string& why, bool& ok);

std::string OpenIdOf(const MessageRecord& req) {
  return std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
}

template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

MessageRecord SubAnswer(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

LongId WireId(uint64_t id) { return LongId{static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id)}; }
uint64_t IdOf(const LongId& id) { return (static_cast<uint64_t>(id.word1) << 32) | id.word2; }

// The rest of a line without its leading blanks.
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
  return rest;
}

// The applications, heroes and chat of the player's guild screen: data
// lines of their own, kept per guild (defined with their answers below).
bool IsSocialLine(const std::string& kind);
bool LoadSocialLine(const std::string& kind, std::istringstream& in, std::string& why);

bool LoadGuilds(const std::string& path, bool* missing) {
  GuildWorld& w = World();
  return ReadDataFile(
      path,
      [&w](const std::string& kind, std::istringstream& in, std::string& why) {
        if (kind == "song") {
          if (!ReadNumber(in, w.songId)) return Refuse(why, "song wants a guild song id");
          return true;
        }
        if (kind == "guild") {
          SimGuild g;
          uint32_t id = 0;
          uint8_t area = 0;
          if (!ReadNumber(in, id) || id == 0 || !ReadNumber(in, area) || !ReadNumber(in, g.joinRule) ||
              !ReadNumber(in, g.level) || !ReadNumber(in, g.activity) || !ReadNumber(in, g.activityNext) ||
              !ReadNumber(in, g.capacity))
            return Refuse(why, "guild wants an id above 0, an area (0-255), a join rule, level, activity, "
                               "activity needed and capacity");
          g.id = id;
          g.area = area;
          if (g.joinRule < 1 || g.joinRule > 3) return Refuse(why, "join rule 1, 2 or 3");
          if (FindGuild(g.id)) return Refuse(why, "a second guild with that id");
          const std::string rest = Rest(in);
          const size_t bar = rest.find(" | ");
          g.name = rest.substr(0, bar);
          g.notice = bar == std::string::npos ? std::string() : rest.substr(bar + 3);
          if (g.name.empty() || g.name.size() > 63) return Refuse(why, "a name of 1-63 bytes");
          if (g.notice.size() > 127) return Refuse(why, "a notice of at most 127 bytes");
          for (const SimGuild& other : w.guilds)
            if (other.name == g.name) return Refuse(why, "a second guild with that name");
          w.guilds.push_back(g);
          return true;
        }
        if (kind == "member") {
          uint32_t guildId = 0;
          SimMember m;
          if (!ReadNumber(in, guildId) || !(in >> m.openId) || !ReadNumber(in, m.role) || !ReadNumber(in, m.level) ||
              !ReadNumber(in, m.todayVitality) || !ReadNumber(in, m.totalVitality))
            return Refuse(why, "member wants a guild id, an open id, a role, level, vitality today and in total");
          m.nickname = Rest(in);
          SimGuild* g = FindGuild(guildId);
          if (g == nullptr) return Refuse(why, "member of a guild without a guild line above");
          if (m.role < 1 || m.role > 3) return Refuse(why, "role 1, 2 or 3");
          if (m.openId.size() > 63 || m.nickname.empty() || m.nickname.size() > 36)
            return Refuse(why, "an open id of at most 63 bytes and a nickname of 1-36 bytes");
          if (m.role == 1 && g->LeaderIndex() >= 0) return Refuse(why, "a second leader");
          g->members.push_back(m);
          return true;
        }
        if (kind == "rankguilds") {
          uint8_t area = 0;
          uint32_t count = 0;
          if (!ReadNumber(in, area) || area == 0 || !ReadNumber(in, count) || count == 0 || count > 1000)
            return Refuse(why, "rankguilds wants an area (1-255) and a count (1-1000)");
          for (uint32_t i = 0; i < count; ++i) {
            SimGuild g;
            g.id = 900000 + RankOnlyGuilds().size();
            g.area = area;
            g.joinRule = 3;
            g.level = 11 - i % 10;
            g.activity = 3600 - 110 * i;
            g.capacity = 30;
            g.name = "Far Guild " + std::to_string(RankOnlyGuilds().size() + 1);
            g.notice = "A guild of area " + std::to_string(area) + ".";
            g.members.push_back(SimMember{"far-leader-" + std::to_string(g.id), "Captain " + std::to_string(i + 1), 1,
                                          20, 0, 0});
            RankOnlyGuilds().push_back(std::move(g));
          }
          return true;
        }
        if (kind == "songscore") {
          uint32_t guildId = 0;
          SongScore e;
          if (!ReadNumber(in, guildId) || !(in >> e.openId) || !ReadNumber(in, e.score) || !ReadNumber(in, e.roleId) ||
              !ReadNumber(in, e.roleLevel))
            return Refuse(why, "songscore wants a guild id, a member's open id, a score, a role id and level");
          SimGuild* g = FindGuild(guildId);
          if (g == nullptr) return Refuse(why, "songscore of a guild without a guild line above");
          const auto m = std::find_if(g->members.begin(), g->members.end(),
                                      [&](const SimMember& member) { return member.openId == e.openId; });
          if (m == g->members.end())
            return Refuse(why, "songscore of an open id that is no member line above (a player's score is its own)");
          e.nickname = m->nickname;
          SongScores()[guildId].push_back(e);
          return true;
        }
        if (kind == "leader-decides") {
          uint32_t id = 0;
          std::string what, extra;
          SimGuild* g = nullptr;
          int32_t ms = 0;
          if (!ReadNumber(in, id) || (g = FindGuild(id)) == nullptr || !(in >> what) ||
              (what != "accept" && what != "refuse") || !ReadNumber(in, ms) || ms > 600000 || (in >> extra))
            return Refuse(why, "leader-decides wants a guild named above, accept or refuse and milliseconds (at "
                               "most 600000)");
          g->decision = what == "accept" ? 1 : 2;
          g->decisionMs = ms;
          return true;
        }
        if (IsSocialLine(kind)) return LoadSocialLine(kind, in, why);
        bool ok = false;
        if (LoadMatchLine(kind, in, why, ok)) return ok;
        return Refuse(why, "unknown line");
      },
      missing);
}

// The player's guild and role: a guild the player made, else --guild's.
SimGuild* GuildOf(const std::string& openId, uint32_t* role) {
  GuildWorld& w = World();
  auto own = w.memberships.find(openId);
  if (own != w.memberships.end()) {
    if (role) *role = own->second.role;
    return FindGuild(own->second.guildId);
  }
  if (Switch().guildId == 0) return nullptr;
  if (role) *role = Switch().role;
  return FindGuild(Switch().guildId);
}

void FillEntry(GuildInfo& e, const SimGuild& g, const std::string& playerOpenId) {
  e.guildId = WireId(g.id);
  Put(e.guildName, g.name);
  e.level = g.level;
  e.activity = g.activity;
  e.memberCount = g.MemberCount();
  e.memberLimit = g.capacity;
  Put(e.leaderOpenId, g.LeaderOpenId(playerOpenId));
  Put(e.leaderName, g.LeaderName());
  Put(e.announcement, g.notice);
}

void AnswerList(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchGuildListRequest>();
  MessageRecord a = SubAnswer(req, 529);
  FetchGuildListResponse& r = a.SetBody<FetchGuildListResponse>();
  const uint32_t area = ask ? ask->area : 0;
  for (const SimGuild& g : World().guilds) {
    if (g.area != area || r.guilds.size() >= kListMax) continue;
    FillEntry(r.guilds.emplace_back(), g, OpenIdOf(req));
  }
  r.guildCount = static_cast<uint16_t>(r.guilds.size());
  std::printf("localserver: guild list of area %u: %u guilds\n", area, r.guildCount);
  Reply(ctx, a);
}

void AnswerFind(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FindGuildRequest>();
  const std::string name = ask ? Text(ask->text) : std::string();
  MessageRecord a = SubAnswer(req, 531);
  FindGuildResponse& r = a.SetBody<FindGuildResponse>();
  const SimGuild* found = nullptr;
  for (const SimGuild& g : World().guilds)
    if (g.name == name) found = &g;
  if (found) {
    FillEntry(r.guild, *found, OpenIdOf(req));
  } else {
    r.result = kGuildNotFound;
  }
  std::printf("localserver: guild search \"%s\": %s\n", name.c_str(), found ? "found" : "none");
  Reply(ctx, a);
}

// Join rules: 1 by permission, 2 open, 3 closed.
constexpr uint32_t kJoinOpen = 2, kJoinClosed = 3;
constexpr uint32_t kLeaderAccepts = 1;

// A member line of a player joining now.
SimMember JoiningLine(const std::string& openId) {
  SimMember m;
  m.openId = openId;
  m.nickname = NicknameOf(openId);
  m.role = 3;
  m.level = 1;
  return m;
}

void Join(SimGuild& g, const std::string& openId) {
  g.members.push_back(JoiningLine(openId));
  World().memberships[openId] = {g.id, 3};
  World().applied[openId].clear();
}

void FillMyGuild(const MessageRecord& req, FetchMyGuildInfoResponse& r, const SimGuild* g, uint32_t role);

// The player's guild told unasked (after joining).
void SendMyGuild(Context& ctx, const MessageRecord& req) {
  uint32_t role = 0;
  const SimGuild* g = GuildOf(OpenIdOf(req), &role);
  MessageRecord m = SubAnswer(req, 517);
  FillMyGuild(req, m.SetBody<FetchMyGuildInfoResponse>(), g, role);
  Send(ctx.client, m);
}

// A message head for another player than the one asking.
MessageRecord HeadFor(const std::string& openId) {
  MessageRecord m;
  m.head.msgId = kSubMessageId;
  Put(m.head.openId, openId);
  return m;
}

// A leader's decision on another player's application, told to that
// player at once when connected, else after its next login: taken in, its
// guild (517); turned down, the withdrawal answer with that result (509).
void TellApplicant(const std::string& openId, uint64_t guildId, bool accepted) {
  MessageRecord head = HeadFor(openId);
  MessageRecord m;
  if (accepted) {
    uint32_t role = 0;
    const SimGuild* g = GuildOf(openId, &role);
    m = SubAnswer(head, 517);
    FillMyGuild(head, m.SetBody<FetchMyGuildInfoResponse>(), g, role);
  } else {
    m = SubAnswer(head, 509);
    GuildApplyCancelResponse& r = m.SetBody<GuildApplyCancelResponse>();
    r.result = kGuildRefusedYou;
    r.guildId = WireId(guildId);
  }
  if (SendToPlayer(openId, m)) {
    std::printf("localserver: %s told of the guild's decision\n", openId.c_str());
    return;
  }
  if (!accepted) World().refusals[openId].push_back(guildId);
}

// The players (not guild.txt's applicants) whose application to the guild
// is open, oldest first.
std::vector<std::string> PlayerApplicants(uint64_t guildId) {
  std::vector<std::string> out;
  for (const auto& [openId, ids] : World().applied)
    if (std::find(ids.begin(), ids.end(), guildId) != ids.end()) out.push_back(openId);
  return out;
}

// A player's application key: the same for the same player and guild, and
// apart from guild.txt's applicants' (which count from 7001).
uint32_t PlayerApplyKey(const std::string& openId, uint64_t guildId) {
  uint32_t h = 2166136261u;
  for (char c : openId + "#" + std::to_string(guildId)) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return 0x10000000u | (h & 0x0FFFFFFFu);
}

// The simulated leader's decision on the application of `req` (504), if
// it is still open and the player still in no guild.
void DecideApplication(Context& ctx, const MessageRecord& req) {
  const GuildApplyRequest* ask = req.Body<GuildApplyRequest>();
  const uint64_t id = ask ? IdOf(ask->guildId) : 0;
  const std::string openId = OpenIdOf(req);
  std::vector<uint64_t>& applied = World().applied[openId];
  SimGuild* g = FindGuild(id);
  const auto at = std::find(applied.begin(), applied.end(), id);
  if (g == nullptr || at == applied.end() || GuildOf(openId, nullptr)) return;
  const bool accept = g->decision == kLeaderAccepts && g->MemberCount() < g->capacity;
  std::printf("localserver: the leader of guild %llu %s the application of %s\n",
              static_cast<unsigned long long>(id), accept ? "accepts" : "refuses", openId.c_str());
  if (accept) {
    Join(*g, openId);
    SendMyGuild(ctx, req);
    return;
  }
  applied.erase(at);
  MessageRecord m = SubAnswer(req, 509);
  m.SetBody<GuildApplyCancelResponse>().guildId = WireId(id);
  Send(ctx.client, m);
}

// 504 and 508 share their answer's shape.
template <class Answer>
void AnswerApplication(Context& ctx, const MessageRecord& req, bool apply) {
  const GuildApplyRequest* ask = req.Body<GuildApplyRequest>();
  if (!apply) ask = req.Body<GuildApplyCancelRequest>();
  const uint64_t id = ask ? IdOf(ask->guildId) : 0;
  MessageRecord a = SubAnswer(req, apply ? 505 : 509);
  Answer& r = a.SetBody<Answer>();
  r.guildId = WireId(id);
  const std::string openId = OpenIdOf(req);
  std::vector<uint64_t>& applied = World().applied[openId];
  const auto at = std::find(applied.begin(), applied.end(), id);
  SimGuild* g = FindGuild(id);
  bool joined = false;
  if (g == nullptr) {
    r.result = kGuildNotFound;
  } else if (apply && GuildOf(openId, nullptr)) {
    r.result = kGuildAlreadyMember;
  } else if (apply && g->joinRule == kJoinClosed) {
    r.result = kGuildClosed;
  } else if (apply && g->MemberCount() >= g->capacity) {
    r.result = kGuildFull;
  } else if (apply && g->joinRule == kJoinOpen) {
    Join(*g, openId);
    joined = true;
  } else if (apply && at == applied.end() && applied.size() >= kAppliedMax) {
    r.result = kGuildTooManyApplications;
  } else if (apply) {
    if (at == applied.end()) applied.push_back(id);
  } else if (at != applied.end()) {
    applied.erase(at);
  }
  std::printf("localserver: %s guild %llu: result %u%s\n", apply ? "apply to" : "withdraw from",
              static_cast<unsigned long long>(id), r.result, joined ? ", joined" : "");
  Reply(ctx, a);
  if (r.result != 0 || ctx.resultCode > 0) return;
  if (joined) SendMyGuild(ctx, req);
  else if (apply && g->decision != 0) AnswerLater(ctx.client, g->decisionMs, req, &DecideApplication);
}

void AnswerApply(Context& ctx, const MessageRecord& req) { AnswerApplication<GuildApplyResponse>(ctx, req, true); }
void AnswerWithdraw(Context& ctx, const MessageRecord& req) {
  AnswerApplication<GuildApplyCancelResponse>(ctx, req, false);
}

void AnswerApplied(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 507);
  FetchAppliedGuildsResponse& r = a.SetBody<FetchAppliedGuildsResponse>();
  for (uint64_t id : World().applied[OpenIdOf(req)]) r.guildIds.push_back(WireId(id));
  r.guildCount = static_cast<uint8_t>(r.guildIds.size());
  Reply(ctx, a);
}

void AnswerCreate(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<CreateGuildRequest>();
  MessageRecord a = SubAnswer(req, 503);
  CreateGuildResponse& r = a.SetBody<CreateGuildResponse>();
  const std::string openId = OpenIdOf(req);
  const std::string name = ask ? Text(ask->guildName) : std::string();
  GuildWorld& w = World();
  const bool taken =
      std::any_of(w.guilds.begin(), w.guilds.end(), [&name](const SimGuild& g) { return g.name == name; });
  if (GuildOf(openId, nullptr)) {
    r.result = kGuildAlreadyMember;
  } else if (name.empty() || ask == nullptr || ask->area == 0) {
    r.result = kGuildBadRequest;
  } else if (taken) {
    r.result = kGuildNameTaken;
  } else {
    SimGuild g;
    for (const SimGuild& other : w.guilds) g.id = std::max(g.id, other.id);
    ++g.id;
    g.area = ask->area;
    g.joinRule = 1;
    g.level = 1;
    g.activityNext = 1000;
    g.capacity = 30;
    g.name = name;
    SimMember leader;
    leader.openId = openId;
    leader.nickname = PlayerNickname();
    leader.role = 1;
    leader.level = 1;
    g.members.push_back(leader);
    w.guilds.push_back(g);
    w.memberships[openId] = {g.id, 1};
    w.applied[openId].clear();
    r.guildId = WireId(g.id);
  }
  std::printf("localserver: create guild \"%s\" in area %u: result %u\n", name.c_str(), ask ? ask->area : 0,
              r.result);
  Reply(ctx, a);
}

void AnswerMyGuild(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 517);
  FetchMyGuildInfoResponse& r = a.SetBody<FetchMyGuildInfoResponse>();
  uint32_t role = 0;
  const SimGuild* g = GuildOf(OpenIdOf(req), &role);
  FillMyGuild(req, r, g, role);
  std::printf("localserver: the player's guild: %s\n", g ? g->name.c_str() : "none");
  Reply(ctx, a);
}

void FillMyGuild(const MessageRecord& req, FetchMyGuildInfoResponse& r, const SimGuild* g, uint32_t role) {
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    r.guildId = WireId(g->id);
    Put(r.guildName, g->name);
    r.area = static_cast<uint8_t>(g->area);
    r.joinSetting = static_cast<uint8_t>(g->joinRule);
    r.level = g->level;
    r.activity = g->activity;
    r.activityMax = g->activityNext;
    Put(r.announcement, g->notice);
    r.memberCount = g->MemberCount();
    r.memberLimit = g->capacity;
    Put(r.leaderOpenId, g->LeaderOpenId(OpenIdOf(req)));
    Put(r.leaderName, g->LeaderName());
    r.myPosition = static_cast<uint8_t>(role);
  }
}

}  // namespace

int SimGuild::LeaderIndex() const {
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].role == 1) return static_cast<int>(i);
  return -1;
}

std::string SimGuild::LeaderOpenId(const std::string& playerOpenId) const {
  if (playerLeads) return playerOpenId;
  const int at = LeaderIndex();
  return at < 0 ? std::string() : members[static_cast<size_t>(at)].openId;
}

std::string SimGuild::LeaderName() const {
  if (playerLeads) return PlayerNickname();
  const int at = LeaderIndex();
  return at < 0 ? std::string() : members[static_cast<size_t>(at)].nickname;
}

uint32_t SimGuild::MemberCount() const {
  // A --guild member is nobody's member line.
  const bool switchedIn = Switch().guildId == id;
  return static_cast<uint32_t>(members.size()) + (switchedIn ? 1 : 0);
}

GuildWorld& Guilds() { return World(); }

SimGuild* FindGuild(uint64_t id) {
  for (SimGuild& g : World().guilds)
    if (g.id == id) return &g;
  return nullptr;
}

SimGuild* PlayerGuild(const MessageRecord& req, uint32_t* role) { return GuildOf(OpenIdOf(req), role); }

uint32_t GuildSongId() { return World().songId; }

void RecordGuildSongScore(const MessageRecord& req, uint32_t score) {
  uint32_t& best = PlayedScores()[OpenIdOf(req)];
  best = std::max(best, score);
}

void SetGuildMembership(uint64_t guildId, uint32_t role) { Switch() = {guildId, role}; }

// [SECTION] the player's guild screen: its rank in the area (549), its
// settings (518, 520), the member list (522) and what the roles do with it
// (524, 526), leaving (510) and the guild chat (536, no messages yet)

namespace {

// A player's member line, the --guild player made up from the switch.
SimMember PlayerLine(const std::string& openId, uint32_t role) {
  SimMember m;
  m.openId = openId;
  m.nickname = PlayerNickname();
  m.role = role;
  m.level = static_cast<uint32_t>(PlayerLevelNow());
  return m;
}

// Whether an open id is a player's (the asking one, or one who made or
// joined a guild here) rather than a simulated member's.
bool IsPlayer(const std::string& openId, const std::string& asking) {
  return openId == asking || World().memberships.count(openId) != 0;
}

// The guild's members as the player's screen lists them: the lines, and
// the --guild player, who is on none of them.
std::vector<SimMember> MembersOf(const SimGuild& g, const std::string& openId, uint32_t role) {
  std::vector<SimMember> out = g.members;
  const bool listed =
      std::any_of(out.begin(), out.end(), [&openId](const SimMember& m) { return m.openId == openId; });
  if (!listed) out.push_back(PlayerLine(openId, role));
  return out;
}

// The guilds of an area (0: all) with activity, the higher first.
std::vector<const SimGuild*> RankedGuilds(uint32_t area);

// Sets the requesting player's own role, where it is kept.
void SetPlayerRole(SimGuild& g, const std::string& openId, uint32_t role) {
  GuildWorld& w = World();
  auto own = w.memberships.find(openId);
  if (own != w.memberships.end()) {
    own->second.role = role;
    for (SimMember& m : g.members)
      if (m.openId == openId) m.role = role;
    return;
  }
  Switch().role = role;
  g.playerLeads = role == 1;
}

void AnswerAreaRank(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 550);
  FetchMyGuildRankResponse& r = a.SetBody<FetchMyGuildRankResponse>();
  const SimGuild* g = GuildOf(OpenIdOf(req), nullptr);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    // Its place on the area's rank list; a guild without activity is not
    // on it.
    const std::vector<const SimGuild*> ranked = RankedGuilds(g->area);
    const auto at = std::find(ranked.begin(), ranked.end(), g);
    r.rank = at == ranked.end() ? 0 : static_cast<uint32_t>(at - ranked.begin() + 1);
  }
  std::printf("localserver: the guild's area rank: %u\n", r.rank);
  Reply(ctx, a);
}

void AnswerModify(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ModifyGuildRequest>();
  MessageRecord a = SubAnswer(req, 519);
  ModifyGuildResponse& r = a.SetBody<ModifyGuildResponse>();
  uint32_t role = 0;
  SimGuild* g = GuildOf(OpenIdOf(req), &role);
  const std::string name = ask ? Text(ask->guildName) : std::string();
  const bool taken = std::any_of(World().guilds.begin(), World().guilds.end(),
                                 [&](const SimGuild& other) { return other.name == name && &other != g; });
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (role != 1 && role != 2) {
    r.result = kGuildNotAllowed;
  } else if (ask == nullptr || (ask->hasArea && ask->area[0] == 0)) {
    r.result = kGuildBadRequest;
  } else if (taken) {
    r.result = kGuildNameTaken;
  } else {
    if (!name.empty()) g->name = name;
    if (ask->hasArea) g->area = ask->area[0];
    Put(r.guildName, g->name);
  }
  std::printf("localserver: guild settings: name \"%s\", area %s: result %u\n", name.c_str(),
              ask && ask->hasArea ? std::to_string(ask->area[0]).c_str() : "kept", r.result);
  Reply(ctx, a);
}

void AnswerJoinSetting(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<GuildJoinSettingRequest>();
  MessageRecord a = SubAnswer(req, 521);
  GuildJoinSettingResponse& r = a.SetBody<GuildJoinSettingResponse>();
  uint32_t role = 0;
  SimGuild* g = GuildOf(OpenIdOf(req), &role);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (role != 1 && role != 2) {
    r.result = kGuildNotAllowed;
  } else if (ask == nullptr || (ask->hasJoinSetting && (ask->joinSetting[0] < 1 || ask->joinSetting[0] > 3))) {
    r.result = kGuildBadRequest;
  } else {
    if (ask->hasJoinSetting) g->joinRule = ask->joinSetting[0];
    if (ask->hasAnnouncement) g->notice = Text(ask->announcement[0]);
  }
  std::printf("localserver: guild join rule and notice: result %u\n", r.result);
  Reply(ctx, a);
}

void AnswerMembers(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 523);
  FetchGuildMembersResponse& r = a.SetBody<FetchGuildMembersResponse>();
  uint32_t role = 0;
  const std::string openId = OpenIdOf(req);
  const SimGuild* g = GuildOf(openId, &role);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    for (const SimMember& m : MembersOf(*g, openId, role)) {
      if (r.members.size() >= 100) break;
      GuildMemberEntryInfo& e = r.members.emplace_back();
      Put(e.openId, m.openId);
      Put(e.nickName, m.nickname);
      e.position = static_cast<uint8_t>(m.role);
      // A player's level is its account's, whenever it was listed.
      e.level = IsPlayer(m.openId, openId) ? static_cast<uint32_t>(PlayerLevelOf(m.openId)) : m.level;
      e.vitality = m.totalVitality;
      e.todayVitality = m.todayVitality;
    }
  }
  r.memberCount = static_cast<uint32_t>(r.members.size());
  std::printf("localserver: guild members: %u\n", r.memberCount);
  Reply(ctx, a);
}

// Who may do what to whom: the leader anything to anyone else, an elite
// removes members; the answer's result code.
uint16_t RoleCheck(uint32_t myRole, const SimMember* target, bool removal, uint32_t newRole) {
  if (target == nullptr) return kGuildNotFound;
  if (removal) return (myRole == 1 || (myRole == 2 && target->role == 3)) ? 0 : kGuildNotAllowed;
  if (myRole != 1 || target->role == 1 || newRole < 1 || newRole > 3) return kGuildNotAllowed;
  return 0;
}

SimMember* MemberLine(SimGuild& g, const std::string& openId) {
  for (SimMember& m : g.members)
    if (m.openId == openId) return &m;
  return nullptr;
}

void AnswerRole(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<SetGuildMemberPositionRequest>();
  MessageRecord a = SubAnswer(req, 525);
  SetGuildMemberPositionResponse& r = a.SetBody<SetGuildMemberPositionResponse>();
  const std::string openId = OpenIdOf(req), target = ask ? Text(ask->openId) : std::string();
  Put(r.openId, target);
  uint32_t role = 0;
  SimGuild* g = GuildOf(openId, &role);
  SimMember* line = g && target != openId ? MemberLine(*g, target) : nullptr;
  const uint32_t newRole = ask ? ask->position : 0;
  r.result = g == nullptr ? kGuildNoGuild : RoleCheck(role, line, false, newRole);
  if (r.result == 0) {
    line->role = newRole;
    // One leader: handing over makes the player an elite.
    if (newRole == 1) SetPlayerRole(*g, openId, 2);
  }
  std::printf("localserver: guild role of %s to %u: result %u\n", target.c_str(), newRole, r.result);
  Reply(ctx, a);
}

void AnswerRemove(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<RemoveGuildMemberRequest>();
  MessageRecord a = SubAnswer(req, 527);
  RemoveGuildMemberResponse& r = a.SetBody<RemoveGuildMemberResponse>();
  const std::string openId = OpenIdOf(req), target = ask ? Text(ask->openId) : std::string();
  Put(r.openId, target);
  uint32_t role = 0;
  SimGuild* g = GuildOf(openId, &role);
  SimMember* line = g && target != openId ? MemberLine(*g, target) : nullptr;
  r.result = g == nullptr ? kGuildNoGuild : RoleCheck(role, line, true, 0);
  if (r.result == 0) {
    g->members.erase(g->members.begin() + (line - g->members.data()));
    World().memberships.erase(target);
  }
  std::printf("localserver: remove %s from the guild: result %u\n", target.c_str(), r.result);
  Reply(ctx, a);
}

void AnswerLeave(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 511);
  LeaveGuildResponse& r = a.SetBody<LeaveGuildResponse>();
  const std::string openId = OpenIdOf(req);
  uint32_t role = 0;
  SimGuild* g = GuildOf(openId, &role);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (role == 1) {
    r.result = kGuildLeaderStays;
  } else {
    if (SimMember* line = MemberLine(*g, openId)) g->members.erase(g->members.begin() + (line - g->members.data()));
    // A membership of guild 0 is none, and outweighs --guild for this player.
    World().memberships[openId] = {0, 0};
  }
  std::printf("localserver: leave the guild: result %u\n", r.result);
  Reply(ctx, a);
}

// [SECTION] applications (512, 514), heroes and praises (543, 545) and the
// guild chat (534, 536)

constexpr size_t kApplicationsPerPage = 20;
constexpr size_t kHeroesMax = 100;
constexpr size_t kChatPerAnswer = 20;
// A simulated member posts a line at every this many polls.
constexpr int kPollsPerLine = 2;
// Seeded lines lie this far apart, so each shows its own time stamp.
constexpr int32_t kSeedGapSeconds = 420;

struct SimApplicant {
  std::string openId, nickname;
  uint32_t level = 1;
  uint32_t key = 0;
};
struct SimChatLine {
  int32_t seq = 0;
  uint32_t time = 0;
  std::string sender;  // empty: a system line
  std::string text;
};
struct GuildSocial {
  std::vector<SimApplicant> applicants;
  std::vector<std::pair<std::string, uint32_t>> praises;  // the heroes' order and counts
  std::vector<SimChatLine> chat;
  std::vector<SimChatLine> chatter;  // still to be posted, in order
  size_t nextChatter = 0;
  int polls = 0;
};
// The praises a player has left on the day `day` (days since 1970).
struct PraiseDay {
  int64_t day = 0;
  int32_t left = 0;
};
struct SocialWorld {
  std::map<uint64_t, GuildSocial> guilds;
  uint32_t praisesPerDay = 3;
  std::map<std::string, PraiseDay> praisesLeft;  // by open id
  uint32_t nextKey = 7001;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SimApplicant, openId, nickname, level, key)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SimChatLine, seq, time, sender, text)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GuildSocial, applicants, praises, chat, chatter, nextChatter, polls)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PraiseDay, day, left)

SocialWorld& Social() {
  static SocialWorld world;
  return world;
}

int32_t NextSeq(const GuildSocial& g) { return g.chat.empty() ? 1 : g.chat.back().seq + 1; }

// What players did in the guilds (the applications decided, the praises
// given and left, the chat and how far the members' chatter went) is kept
// with the guilds, so it outlasts a restart; a guild new in the file keeps
// the file's.
nlohmann::json SaveSocialWorld() {
  const SocialWorld& w = Social();
  nlohmann::json guilds = nlohmann::json::object();
  for (const auto& [id, g] : w.guilds) guilds[std::to_string(id)] = g;
  return {{"guilds", guilds}, {"praisesLeft", w.praisesLeft}};
}

void LoadSocialWorld(const nlohmann::json& j) {
  SocialWorld& w = Social();
  for (const auto& [id, g] : j.at("guilds").items()) {
    char* end = nullptr;
    const uint64_t guildId = std::strtoull(id.c_str(), &end, 10);
    if (end != nullptr && *end == '\0' && w.guilds.count(guildId) != 0) w.guilds[guildId] = g.get<GuildSocial>();
  }
  w.praisesLeft = j.at("praisesLeft").get<std::map<std::string, PraiseDay>>();
}

bool IsSocialLine(const std::string& kind) {
  return kind == "apply" || kind == "hero" || kind == "praises" || kind == "chat" || kind == "chatter";
}

bool LoadSocialLine(const std::string& kind, std::istringstream& in, std::string& why) {
  SocialWorld& w = Social();
  if (kind == "praises") {
    if (!ReadNumber(in, w.praisesPerDay)) return Refuse(why, "praises wants the praises a player has each day");
    return true;
  }
  uint32_t guildId = 0;
  if (!ReadNumber(in, guildId) || FindGuild(guildId) == nullptr)
    return Refuse(why, "wants the id of a guild on a guild line above");
  GuildSocial& g = w.guilds[guildId];
  if (kind == "apply") {
    SimApplicant a;
    if (!(in >> a.openId) || !ReadNumber(in, a.level)) return Refuse(why, "apply wants an open id, a level and a nickname");
    a.nickname = Rest(in);
    if (a.openId.size() > 63 || a.nickname.empty() || a.nickname.size() > 36)
      return Refuse(why, "an open id of at most 63 bytes and a nickname of 1-36 bytes");
    a.key = w.nextKey++;
    g.applicants.push_back(a);
    return true;
  }
  if (kind == "hero") {
    std::string openId;
    uint32_t count = 0;
    if (!(in >> openId) || !ReadNumber(in, count)) return Refuse(why, "hero wants a member's open id and its praises");
    g.praises.emplace_back(openId, count);
    return true;
  }
  SimChatLine line;
  if (!(in >> line.sender)) return Refuse(why, "chat wants a sender's open id (- for the system) and a text");
  if (line.sender == "-") line.sender.clear();
  line.text = Rest(in);
  if (line.text.empty() || line.text.size() > 127 || line.sender.size() > 63)
    return Refuse(why, "a text of 1-127 bytes from an open id of at most 63 bytes");
  if (kind == "chat") {
    line.seq = NextSeq(g);
    g.chat.push_back(line);
  } else {
    g.chatter.push_back(line);
  }
  return true;
}

// Gives the seeded lines their times, apart and ending now.
void StampSeededChat() {
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  for (auto& [id, g] : Social().guilds) {
    const size_t n = g.chat.size();
    for (size_t i = 0; i < n; ++i) g.chat[i].time = now - static_cast<uint32_t>((n - i) * kSeedGapSeconds);
  }
}

GuildSocial* SocialOf(const MessageRecord& req, uint32_t* role, SimGuild** guild = nullptr) {
  SimGuild* g = GuildOf(OpenIdOf(req), role);
  if (guild) *guild = g;
  return g ? &Social().guilds[g->id] : nullptr;
}

void AnswerApplications(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchGuildApplicantsRequest>();
  MessageRecord a = SubAnswer(req, 513);
  FetchGuildApplicantsResponse& r = a.SetBody<FetchGuildApplicantsResponse>();
  uint32_t role = 0;
  SimGuild* guild = nullptr;
  GuildSocial* g = SocialOf(req, &role, &guild);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (role != 1 && role != 2) {
    r.result = kGuildNotAllowed;
  } else {
    // guild.txt's applicants, then the players who applied, oldest first.
    std::vector<SimApplicant> all = g->applicants;
    for (const std::string& openId : PlayerApplicants(guild->id))
      all.push_back(SimApplicant{openId, NicknameOf(openId), 1, PlayerApplyKey(openId, guild->id)});
    const size_t from = std::min<size_t>(ask ? ask->cursor : 0, all.size());
    const size_t count = std::min<size_t>(ask ? ask->count : 0, kApplicationsPerPage);
    for (size_t i = from; i < all.size() && r.applicants.size() < count; ++i) {
      const SimApplicant& s = all[i];
      GuildApplicantInfo& e = r.applicants.emplace_back();
      Put(e.openId, s.openId);
      Put(e.nickName, s.nickname);
      e.level = s.level;
      e.applyId = s.key;
    }
    r.cursor = static_cast<uint32_t>(from + r.applicants.size());
    r.noMore = r.cursor >= all.size() ? 1 : 0;
    r.value1 = static_cast<uint32_t>(all.size());
  }
  r.applicantCount = static_cast<uint32_t>(r.applicants.size());
  std::printf("localserver: guild applications from %u: %u of %u\n", ask ? ask->cursor : 0, r.applicantCount, r.value1);
  Reply(ctx, a);
}

void AnswerApplicationDecision(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<GuildApplicantReplyRequest>();
  MessageRecord a = SubAnswer(req, 515);
  GuildApplicantReplyResponse& r = a.SetBody<GuildApplicantReplyResponse>();
  const std::string target = ask ? Text(ask->openId) : std::string();
  Put(r.openId, target);
  uint32_t role = 0;
  SimGuild* guild = nullptr;
  GuildSocial* g = SocialOf(req, &role, &guild);
  auto it = g ? std::find_if(g->applicants.begin(), g->applicants.end(),
                             [&](const SimApplicant& s) { return s.openId == target && s.key == ask->applyId; })
              : std::vector<SimApplicant>::iterator();
  // A player's own application, by its key.
  const std::vector<std::string> players = guild ? PlayerApplicants(guild->id) : std::vector<std::string>();
  const bool player = ask && std::find(players.begin(), players.end(), target) != players.end() &&
                      ask->applyId == PlayerApplyKey(target, guild->id);
  const bool accept = ask && ask->decision == 1;
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (role != 1 && role != 2) {
    r.result = kGuildNotAllowed;
  } else if (player) {
    std::vector<uint64_t>& applied = World().applied[target];
    if (accept && GuildOf(target, nullptr) != nullptr) {
      // Taken in elsewhere meanwhile: the application is over.
      applied.clear();
      r.result = kGuildApplicationGone;
    } else if (accept && guild->MemberCount() >= guild->capacity) {
      r.result = kGuildFull;
    } else if (accept) {
      Join(*guild, target);
      TellApplicant(target, guild->id, true);
    } else {
      applied.erase(std::find(applied.begin(), applied.end(), guild->id));
      TellApplicant(target, guild->id, false);
    }
  } else if (it == g->applicants.end()) {
    r.result = kGuildApplicationGone;
  } else {
    if (ask->decision == 1) {
      // The accepted player joins the world as a member.
      SimMember m;
      m.openId = it->openId;
      m.nickname = it->nickname;
      m.level = it->level;
      guild->members.push_back(m);
    }
    g->applicants.erase(it);
  }
  std::printf("localserver: guild application of %s %s: result %u\n", target.c_str(),
              ask && ask->decision == 1 ? "accepted" : "rejected", r.result);
  Reply(ctx, a);
}

uint32_t PraisesOf(const GuildSocial& g, const std::string& openId) {
  for (const auto& [id, count] : g.praises)
    if (id == openId) return count;
  return 0;
}

// The praises a player may still give today: guild.txt's count each day.
int32_t& PraisesLeft(const std::string& openId) {
  SocialWorld& w = Social();
  const int64_t today = static_cast<int64_t>(std::time(nullptr)) / 86400;
  PraiseDay& d = w.praisesLeft[openId];
  if (d.day != today) d = PraiseDay{today, static_cast<int32_t>(w.praisesPerDay)};
  return d.left;
}

void AnswerHeroes(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 544);
  FetchGuildHeroesResponse& r = a.SetBody<FetchGuildHeroesResponse>();
  uint32_t role = 0;
  SimGuild* guild = nullptr;
  const std::string openId = OpenIdOf(req);
  GuildSocial* g = SocialOf(req, &role, &guild);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    // The hero lines' order first, then the other members.
    std::vector<SimMember> members = MembersOf(*guild, openId, role);
    std::stable_sort(members.begin(), members.end(), [g](const SimMember& x, const SimMember& y) {
      auto rank = [g](const SimMember& m) {
        for (size_t i = 0; i < g->praises.size(); ++i)
          if (g->praises[i].first == m.openId) return i;
        return g->praises.size();
      };
      return rank(x) < rank(y);
    });
    for (const SimMember& m : members) {
      if (r.heroes.size() >= kHeroesMax) break;
      GuildHeroInfo& h = r.heroes.emplace_back();
      Put(h.member.openId, m.openId);
      Put(h.member.nickName, m.nickname);
      h.member.position = static_cast<uint8_t>(m.role);
      h.member.level = m.level;
      h.member.vitality = m.totalVitality;
      h.member.todayVitality = m.todayVitality;
      h.praiseCount = PraisesOf(*g, m.openId);
    }
    r.praisesLeft = static_cast<uint32_t>(std::max(0, PraisesLeft(openId)));
  }
  r.heroCount = static_cast<uint32_t>(r.heroes.size());
  std::printf("localserver: guild heroes: %u, praises left %u\n", r.heroCount, r.praisesLeft);
  Reply(ctx, a);
}

void AnswerPraise(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<GuildPraiseRequest>();
  MessageRecord a = SubAnswer(req, 546);
  GuildPraiseResponse& r = a.SetBody<GuildPraiseResponse>();
  const std::string openId = OpenIdOf(req), target = ask ? Text(ask->openId) : std::string();
  Put(r.openId, target);
  r.value1 = ask ? ask->kind : 0;
  uint32_t role = 0;
  SimGuild* guild = nullptr;
  GuildSocial* g = SocialOf(req, &role, &guild);
  const bool listed = guild && MemberLine(*guild, target) != nullptr;
  int32_t& left = PraisesLeft(openId);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (!listed || target == openId) {
    r.result = kGuildNotAllowed;
  } else if (ask->kind != 1 && ask->kind != 2) {
    r.result = kGuildBadRequest;
  } else if (left < 1) {
    r.result = kGuildNoPraiseLeft;
  } else {
    --left;
    bool counted = false;
    for (auto& [id, count] : g->praises)
      if (id == target) {
        ++count;
        counted = true;
      }
    if (!counted) g->praises.emplace_back(target, 1);
  }
  r.praisesLeft = static_cast<uint32_t>(std::max(0, left));
  std::printf("localserver: guild praise of %s, kind %u: result %u\n", target.c_str(), r.value1, r.result);
  Reply(ctx, a);
}

void AnswerChatLine(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<GuildMsgRequest>();
  MessageRecord a = SubAnswer(req, 535);
  GuildMsgResponse& r = a.SetBody<GuildMsgResponse>();
  GuildSocial* g = SocialOf(req, nullptr);
  const std::string text = ask ? Text(ask->text) : std::string();
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else if (text.empty()) {
    r.result = kGuildBadRequest;
  } else {
    g->chat.push_back({NextSeq(*g), static_cast<uint32_t>(std::time(nullptr)), OpenIdOf(req), text});
  }
  std::printf("localserver: guild chat line \"%s\": result %u\n", text.c_str(), r.result);
  Reply(ctx, a);
}

void AnswerChat(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<GetGuildMsgRequest>();
  MessageRecord a = SubAnswer(req, 537);
  GetGuildMsgResponse& r = a.SetBody<GetGuildMsgResponse>();
  // All bits set: the player has seen nothing yet.
  const int32_t after = ask ? static_cast<int32_t>(ask->msgCursor) : -1;
  r.msgCursor = static_cast<uint32_t>(after);
  GuildSocial* g = SocialOf(req, nullptr);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    if (++g->polls % kPollsPerLine == 0 && g->nextChatter < g->chatter.size()) {
      SimChatLine line = g->chatter[g->nextChatter++];
      line.seq = NextSeq(*g);
      line.time = static_cast<uint32_t>(std::time(nullptr));
      g->chat.push_back(line);
    }
    for (const SimChatLine& line : g->chat) {
      if (line.seq <= after) continue;
      if (r.messages.size() >= kChatPerAnswer) break;
      GuildChatInfo& m = r.messages.emplace_back();
      m.time = line.time;
      Put(m.openId, line.sender);
      Put(m.text, line.text);
      r.msgCursor = static_cast<uint32_t>(line.seq);
    }
  }
  r.bM_ucNumber = static_cast<uint8_t>(r.messages.size());
  std::printf("localserver: guild chat after %d: %u lines\n", after, r.bM_ucNumber);
  Reply(ctx, a);
}

std::vector<const SimGuild*> RankedGuilds(uint32_t area) {
  std::vector<const SimGuild*> out;
  for (const std::vector<SimGuild>* list : {&World().guilds, &RankOnlyGuilds()})
    for (const SimGuild& g : *list)
      if ((area == 0 || g.area == area) && g.activity > 0) out.push_back(&g);
  std::stable_sort(out.begin(), out.end(),
                   [](const SimGuild* a, const SimGuild* b) { return a->activity > b->activity; });
  return out;
}

void AnswerGuildRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchGuildRankRequest>();
  MessageRecord a = SubAnswer(req, 533);
  FetchGuildRankResponse& r = a.SetBody<FetchGuildRankResponse>();
  const uint32_t area = ask ? ask->area : 0;
  const std::vector<const SimGuild*> ranked = RankedGuilds(area);
  const size_t first = ask ? ask->first : 0;
  const size_t want = std::min<size_t>(ask ? ask->count : 0, kRankPage);
  for (size_t i = first; i < ranked.size() && r.guilds.size() < want; ++i)
    FillEntry(r.guilds.emplace_back(), *ranked[i], OpenIdOf(req));
  r.total = static_cast<uint16_t>(ranked.size());
  r.first = static_cast<uint16_t>(first);
  r.guildCount = static_cast<uint16_t>(r.guilds.size());
  std::printf("localserver: guild rank of area %u from %zu: %u of %u\n", area, first, r.guildCount, r.total);
  Reply(ctx, a);
}

// The guild match's week rank (547 of kind 0), for a member of a guild.
void AnswerGuildWeekRank(Context& ctx, const MessageRecord& req) {
  MessageRecord a = SubAnswer(req, 548);
  FetchGuildPageResponse& r = a.SetBody<FetchGuildPageResponse>();
  r.kind = kWeekRankKind;
  if (GuildOf(OpenIdOf(req), nullptr) == nullptr) {
    r.result = kGuildNoGuild;
  } else {
    FillGuildWeekRank(req, r);
  }
  Reply(ctx, a);
}

// The guild song's ranking of a guild, best first: its simulated members'
// scores and every player member's best (none before a finished play).
std::vector<SongScore> GuildSongRanking(const SimGuild& g, const std::string& asking) {
  // Players first, so a player stands ahead of a simulated member's equal
  // score, as every list places the player.
  std::vector<SongScore> ranked;
  for (const auto& [openId, best] : PlayedScores()) {
    if (best == 0 || GuildOf(openId, nullptr) != &g) continue;
    const bool asks = openId == asking;
    ranked.push_back(SongScore{openId, asks ? PlayerNickname() : NicknameOf(openId), best, 0, 0});
  }
  auto fileScores = SongScores().find(g.id);
  if (fileScores != SongScores().end()) ranked.insert(ranked.end(), fileScores->second.begin(), fileScores->second.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const SongScore& x, const SongScore& y) { return x.score > y.score; });
  return ranked;
}

// The guild song's member ranking (547 of kind 1), best score first.
void AnswerGuildSongRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchGuildPageRequest>();
  MessageRecord a = SubAnswer(req, 548);
  FetchGuildPageResponse& r = a.SetBody<FetchGuildPageResponse>();
  r.kind = kSongRankKind;
  const SimGuild* g = GuildOf(OpenIdOf(req), nullptr);
  if (g == nullptr) {
    r.result = kGuildNoGuild;
    Reply(ctx, a);
    return;
  }
  const std::vector<SongScore> ranked = GuildSongRanking(*g, OpenIdOf(req));
  const size_t first = ask ? ask->first : 0;
  const size_t want = std::min<size_t>(ask ? ask->count : 0, kSongRankPage);
  for (size_t i = first; i < ranked.size() && r.entries.size() < want; ++i) {
    GuildSongPlayerInfo& e = r.entries.emplace_back();
    e.score = ranked[i].score;
    Put(e.openId, ranked[i].openId);
    Put(e.nickName, ranked[i].nickname);
    e.roleId = ranked[i].roleId;
    e.roleLevel = ranked[i].roleLevel;
  }
  r.total = static_cast<uint16_t>(ranked.size());
  r.first = static_cast<uint16_t>(first);
  r.entryCount = static_cast<uint16_t>(r.entries.size());
  std::printf("localserver: guild song rank from %zu: %u of %u\n", first, r.entryCount, r.total);
  Reply(ctx, a);
}

void AnswerGuildPage(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchGuildPageRequest>();
  if (ask && ask->kind == kSongRankKind) {
    AnswerGuildSongRank(ctx, req);
  } else {
    AnswerGuildWeekRank(ctx, req);
  }
}

void AddMyGuildAnswers(AnswerTable& table) {
  table.AddSub(532, &AnswerGuildRank);
  table.AddSub(547, &AnswerGuildPage);
  table.AddSub(510, &AnswerLeave);
  table.AddSub(518, &AnswerModify);
  table.AddSub(520, &AnswerJoinSetting);
  table.AddSub(522, &AnswerMembers);
  table.AddSub(524, &AnswerRole);
  table.AddSub(526, &AnswerRemove);
  table.AddSub(512, &AnswerApplications);
  table.AddSub(514, &AnswerApplicationDecision);
  table.AddSub(534, &AnswerChatLine);
  table.AddSub(536, &AnswerChat);
  table.AddSub(543, &AnswerHeroes);
  table.AddSub(545, &AnswerPraise);
  table.AddSub(549, &AnswerAreaRank);
}

}  // namespace

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SimMember, openId, nickname, role, level, todayVitality, totalVitality)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SimGuild, id, area, joinRule, level, activity, activityNext, capacity,
                                                decision, decisionMs, name, notice, members)

namespace {

// The guilds as guild.txt made them: what a stored state is laid over.
std::vector<SimGuild>& FileGuilds() {
  static std::vector<SimGuild> guilds;
  return guilds;
}

nlohmann::json SaveGuildWorld() {
  const GuildWorld& w = World();
  nlohmann::json j = {{"guilds", w.guilds},
                      {"memberships", nlohmann::json::object()},
                      {"applied", w.applied},
                      {"refusals", w.refusals},
                      {"songBests", w.songBests}};
  for (const auto& [openId, m] : w.memberships) j["memberships"][openId] = {m.guildId, m.role};
  return j;
}

// A stored guild replaces the file's of its id; one the file lacks (made
// by a player) joins them; a guild new in the file stays as the file has
// it.
void LoadGuildWorld(const nlohmann::json& j) {
  GuildWorld& w = World();
  std::vector<SimGuild> guilds = FileGuilds();
  for (const SimGuild& stored : j.at("guilds").get<std::vector<SimGuild>>()) {
    auto same = std::find_if(guilds.begin(), guilds.end(), [&](const SimGuild& g) { return g.id == stored.id; });
    if (same == guilds.end()) {
      guilds.push_back(stored);
    } else {
      const bool leads = same->playerLeads;
      *same = stored;
      same->playerLeads = leads;
    }
  }
  w.guilds = std::move(guilds);
  w.memberships.clear();
  for (const auto& [openId, m] : j.at("memberships").items())
    w.memberships[openId] = {m.at(0).get<uint64_t>(), m.at(1).get<uint32_t>()};
  w.applied = j.at("applied").get<std::map<std::string, std::vector<uint64_t>>>();
  w.refusals = j.value("refusals", std::map<std::string, std::vector<uint64_t>>{});
  w.songBests = j.value("songBests", std::map<std::string, uint32_t>{});
}

}  // namespace

void SendGuildRefusals(Context& ctx, const MessageRecord& login) {
  auto it = World().refusals.find(OpenIdOf(login));
  if (it == World().refusals.end()) return;
  for (uint64_t id : it->second) {
    MessageRecord m = SubAnswer(login, 509);
    GuildApplyCancelResponse& r = m.SetBody<GuildApplyCancelResponse>();
    r.result = kGuildRefusedYou;
    r.guildId = WireId(id);
    Send(ctx.client, m);
  }
  World().refusals.erase(it);
}

bool AddGuildAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  const std::string path = dataDir + "/guild.txt";
  if (!LoadGuilds(path, &missing)) {
    if (!missing) return false;
    std::printf("localserver: no guilds\n");
  }
  for (const SimGuild& g : World().guilds) {
    if (g.LeaderIndex() < 0) {
      std::printf("localserver: %s: guild %llu has no member of role 1\n", path.c_str(),
                  static_cast<unsigned long long>(g.id));
      return false;
    }
  }
  if (Switch().guildId != 0) {
    SimGuild* g = FindGuild(Switch().guildId);
    if (g == nullptr) {
      std::printf("localserver: --guild names guild %llu, which %s lacks\n",
                  static_cast<unsigned long long>(Switch().guildId), path.c_str());
      return false;
    }
    if (Switch().role == 1) {
      g->members[static_cast<size_t>(g->LeaderIndex())].role = 2;
      g->playerLeads = true;
    }
  }
  StampSeededChat();
  FileGuilds() = World().guilds;
  KeepWorldState("guilds", &SaveGuildWorld, &LoadGuildWorld);
  KeepWorldState("guild-social", &SaveSocialWorld, &LoadSocialWorld);
  table.AddSub(502, &AnswerCreate);
  table.AddSub(504, &AnswerApply);
  table.AddSub(506, &AnswerApplied);
  table.AddSub(508, &AnswerWithdraw);
  table.AddSub(516, &AnswerMyGuild);
  table.AddSub(528, &AnswerList);
  table.AddSub(530, &AnswerFind);
  AddMyGuildAnswers(table);
  return true;
}

// [SECTION] the guild match: its week rank and its notice

namespace {

constexpr size_t kWeekRankPage = 20;

bool LoadMatchLine(const std::string& kind, std::istringstream&, std::string& why, bool& ok) {
  GuildMatchData& d = MatchData();
  if (kind == "weekrank") {
    ok = Refuse(why, "weekrank lines are gone: the week rank lists the player's own guild's members");
    return true;
  }
  if (kind == "matchnotice") {
    d.notice = true;
    ok = true;
    return true;
  }
  if (kind == "match") {
    ok = Refuse(why, "match lines are gone: a player's guild matches are its own (a test gives a new player some "
                     "with pvp.txt's result lines of room 10)");
    return true;
  }
  return false;
}

// The guild points the player's guild matches brought in the week `week`
// (weeks from a Monday): the account's "guild-week" part.
struct GuildWeek {
  int64_t week = 0;
  uint32_t points = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GuildWeek, week, points)

int64_t WeekNow() { return (static_cast<int64_t>(std::time(nullptr)) / 86400 + 3) / 7; }

GuildWeek& OwnGuildWeek() {
  GuildWeek& w = AccountPart("guild-week", GuildWeek{});
  if (w.week != WeekNow() && w.points != 0) w = GuildWeek{};
  return w;
}

// The simulated members' scores of the week, best first.
uint32_t OtherWeekScore(uint32_t i) { return 50 * i < 1800 ? 1850 - 50 * i : 50; }

// A member of the guild on its week rank: a simulated member's line or a
// player who joined, and its guild points of the week.
struct WeekMember {
  const SimMember* member = nullptr;
  uint32_t points = 0;
};

// A player member's guild points of this week, as its account keeps them;
// 0 before a guild match this week.
uint32_t PlayerWeekPoints(const std::string& openId) {
  GuildWeek w;
  return ReadPlayerPartAs(openId, "guild-week", w) && w.week == WeekNow() ? w.points : 0;
}

// The guild's members but the asking player, best first: the member
// lines by the week's scores in turn, the players who joined by their
// own points (not before a guild match this week).
std::vector<WeekMember> WeekMembers(const SimGuild& g, const std::string& asking) {
  std::vector<WeekMember> ranked;
  uint32_t simulated = 0;
  for (const SimMember& m : g.members) {
    if (m.openId == asking) continue;
    auto player = World().memberships.find(m.openId);
    if (player != World().memberships.end() && player->second.guildId == g.id) {
      if (const uint32_t points = PlayerWeekPoints(m.openId); points > 0) ranked.push_back({&m, points});
      continue;
    }
    ranked.push_back({&m, OtherWeekScore(simulated++)});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const WeekMember& x, const WeekMember& y) { return x.points > y.points; });
  return ranked;
}

void FillWeekRow(GuildSongPlayerInfo& e, const WeekMember& w, uint32_t place) {
  e.score = w.points;
  Put(e.openId, w.member->openId);
  Put(e.nickName, w.member->nickname);
  e.level = w.member->level;
  e.roleId = static_cast<uint16_t>(place % 6 + 1);
  e.roleLevel = static_cast<uint16_t>(place % 5 + 1);
}

}  // namespace

void CountGuildMatch(uint32_t outcome) {
  constexpr uint32_t kWon = 1, kLost = 2, kDrawn = 4;
  const int32_t parameter = outcome == kWon ? 170 : outcome == kLost ? 172 : outcome == kDrawn ? 174 : 0;
  int64_t points = 0;
  if (parameter == 0 || !SystemParameter(parameter, points) || points <= 0) {
    std::printf("localserver: guild match of outcome %u brings no guild points (parameter %d)\n", outcome, parameter);
    return;
  }
  GuildWeek& w = OwnGuildWeek();
  w.week = WeekNow();
  w.points = static_cast<uint32_t>(std::min<int64_t>(int64_t{w.points} + points, kAccountLimit));
  std::printf("localserver: guild match of outcome %u: %lld guild points, %u this week\n", outcome,
              static_cast<long long>(points), w.points);
}

void FillGuildWeekRank(const MessageRecord& req, FetchGuildPageResponse& r) {
  const auto* ask = req.Body<FetchGuildPageRequest>();
  const SimGuild* g = GuildOf(OpenIdOf(req), nullptr);
  const std::vector<WeekMember> others = g ? WeekMembers(*g, OpenIdOf(req)) : std::vector<WeekMember>{};
  std::vector<uint32_t> scores;
  for (const WeekMember& w : others) scores.push_back(w.points);
  const uint32_t own = OwnGuildWeek().points;
  const uint32_t place = PlaceAmong(scores, own);
  const uint32_t total = static_cast<uint32_t>(others.size()) + (place != 0 ? 1 : 0);
  const uint32_t first = ask ? ask->first : 0;
  const size_t want = std::min<size_t>(ask ? ask->count : 0, kWeekRankPage);
  for (uint32_t i = first; i < total && r.entries.size() < want; ++i) {
    GuildSongPlayerInfo& e = r.entries.emplace_back();
    if (i + 1 == place) {
      e.score = own;
      Put(e.openId, OpenIdOf(req));
      Put(e.nickName, PlayerNickname());
      e.level = static_cast<uint32_t>(PlayerLevelNow());
      continue;
    }
    const uint32_t other = place != 0 && i + 1 > place ? i - 1 : i;
    FillWeekRow(e, others[other], other);
  }
  r.total = static_cast<uint16_t>(total);
  r.first = static_cast<uint16_t>(first);
  r.entryCount = static_cast<uint16_t>(r.entries.size());
  std::printf("localserver: guild week rank of guild %llu from %u: %u of %u, own place %u with %u guild points\n",
              static_cast<unsigned long long>(g ? g->id : 0), first, r.entryCount, total, place, own);
}

void SendGuildMatchNotice(Context& ctx, const MessageRecord& login) {
  if (!MatchData().notice) return;
  MessageRecord m = SubAnswer(login, SubId::kGuildPvpStateNotify);
  m.SetBody<GuildPvpStateNotify>().flag = 1;
  Send(ctx.client, m);
}

}  // namespace localserver
