// Versus matches against a simulated opponent, from DATA/pvp.txt and the
// room table (21): the entry (434 -> 435, paid with a ticket of the room or
// the room's cost in its currency, refused when short; sent again with its
// serial it gets its first answer), the opponent found (436, `match-wait`
// ms later, with a room id of the player's own and the room's song, while
// the search lasts; an entry whose match never started is given back in
// what it took), the match's play (a play start naming the match's room,
// its song and chart; a start naming any other room is refused), the match
// result (437, after the player's play result of that room: the player's
// score as the server counted it and the opponent's by the outcome, what
// the outcome brings credited by the room's row, then the versus score and
// balances as the account holds them; a match whose play started and was
// left is lost, as a game over), the rank level a match moves (477 before
// its 437), the result list (440 -> 441: the player's own decided matches,
// newest first, kept in the account), the comparison of a listed or played
// match (442 -> 443) and the reward summary (445 -> 446: what the matches
// brought since it was last shown). The versus score: told after the login
// and every match (447), spent on an exchange of table 22 (438 -> 447,
// 439: the row's reward given) and raised by a score offer of table 27
// (470 -> 471, 447), paid at the offer's price.
// The list of kind 1 holds the player's guild matches: those of the guild
// room.
// The owned items (the lottery ticket 402 among them) are items.txt's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/versus_wait.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

enum Outcome : int32_t { kWin = 0, kLose = 1, kDraw = 2 };

struct Song {
  uint16_t songId = 0;
  uint8_t difficulty = 0;
};

struct Opponent {
  std::string openId = "rival_01", nickname = "Rival";
  uint32_t rankLevel = 1;
  uint16_t roleId = 0;
  uint16_t noble = 0;
};

struct ResultRow {
  uint32_t roomType = 0;
  uint32_t state = 0;
  uint8_t flag = 0;
  std::string nickname;
  uint16_t badge = 1;
  uint32_t ownScore = 0, opponentScore = 0;
};

// The result id of the listed row i; the played matches keep their room id.
// The shipped room table's PaPa room: its comparisons count PaPa judgements
// and stars.
constexpr uint32_t kPaPaRoom = 3;
// The notes of a PaPa room's play the server has no reports of.
constexpr size_t kListedPaPaNotes = 60;
// 440's list of the player's guild matches (of the guild room) rather than
// all its versus matches.
constexpr uint8_t kGuildMatchList = 1;

LongId ListedId(size_t i) { return LongId{0x6000u + static_cast<uint32_t>(i), 0x9000u + static_cast<uint32_t>(i)}; }

// The server's search for an opponent ends a margin before the game stops
// waiting for one, so no opponent comes after the game said none was found.
constexpr int32_t kSearchMs = GamePlay::kVersusSearchMs;
// After a login, a match whose play started waits this long for that
// play's result (the game sends it at once when it logged in again after a
// lost line) before it counts as left: the game's own wait for a match's
// result.
constexpr int32_t kResumeMs = 25000;

struct PvpData {
  int32_t matchWaitMs = 3000;
  int32_t searchMs = kSearchMs;  // pvp.txt's search-wait (a test's)
  int32_t resumeMs = kResumeMs;  // pvp.txt's resume-wait (a test's)
  Opponent opponent;
  std::map<uint32_t, Song> songs;  // by room type
  int32_t outcome = kWin;
  bool outcomeGiven = false;  // --pvp-outcome wins over the file's line
  int32_t matchWaitGiven = -1;  // --match-wait, likewise
  bool noOpponent = false;
  bool foundFirst = false;  // the match found (436) goes ahead of its entry answer (435)
  std::vector<ResultRow> results;  // the history a new player starts with (a test's)
  int32_t rankLevel = 1;  // where a new player starts
  int32_t levelPoints[7] = {0, 0, 0, 0, 0, 0, 0};  // the rank points of levels 1 to 7
  int32_t rankStep[3] = {0, 0, 0};  // by outcome: win, lose, draw
  int32_t score = 0;
};

PvpData& Data() {
  static PvpData data;
  return data;
}

// A decided match of the player's, as its list row and its comparison show
// it: the room and its id, the opponent, the outcome (1 won, 2 lost, 4
// drawn), whether the reward summary has shown it, the versus score it
// brought, what a draw gave back (a reward type, 1 gold, 7 diamonds or 5
// the room's ticket, and how many; 0: nothing) and both plays ([score,
// good, perfect, great, miss, best, grade, reward]; empty for a line of
// pvp.txt's history, whose plays are made up from the line's scores as the
// comparison is asked).
struct OwnMatch {
  uint32_t room = 0, id1 = 0, id2 = 0;
  uint16_t song = 0;
  uint8_t level = 0;
  std::string openId, nickname;
  uint16_t badge = 1, noble = 0;
  uint32_t state = 0;
  uint8_t seen = 0;
  uint32_t score = 0;
  uint32_t backKind = 0, back = 0;
  uint32_t ownTarget = 0, theirTarget = 0;
  std::vector<uint32_t> own, theirs;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnMatch, room, id1, id2, song, level, openId, nickname, badge, noble,
                                                state, seen, score, backKind, back, ownTarget, theirTarget, own, theirs)

// What decided matches brought since the reward summary was last shown.
struct Unshown {
  uint32_t gold = 0, diamonds = 0, score = 0, matches = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Unshown, gold, diamonds, score, matches)

// The entry the player paid for whose match is not decided yet: its room,
// what it took (a ticket of the room, else the room's cost in its kind),
// the room id its match gets, whether the opponent was found (436 sent)
// and whether a play start named the match. One entry, one match: an entry
// whose match never started (no opponent when the search ended, or none
// the player's game took up: at the next login or entry) is given back;
// a started one is decided by its play's result, or lost when the play was
// left (no result after the next login, or the next entry or play start).
struct OpenEntry {
  uint32_t room = 0;  // 0: none open
  uint16_t ticket = 0;  // the item taken; 0: paid in the cost kind
  int32_t costKind = 0, cost = 0;
  uint32_t id1 = 0, id2 = 0;
  bool found = false;
  bool started = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OpenEntry, room, ticket, costKind, cost, id1, id2, found, started)

// The player's versus score, rank level and matches: the account's
// "versus" part, pvp.txt's at first.
struct Versus {
  int32_t score = 0;
  int32_t rankLevel = 1;
  std::vector<OwnMatch> matches;  // newest first
  Unshown unshown;
  uint32_t entries = 0;  // rooms entered, for each match's own room id
  OpenEntry entry;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Versus, score, rankLevel, matches, unshown, entries, entry)

// The list holds at most this many of the player's matches.
constexpr size_t kListedMatches = 20;

OwnMatch HistoryMatch(const ResultRow& row, size_t i);

Versus& Account() {
  static const Versus fresh = [] {
    Versus v{Data().score, Data().rankLevel, {}, {}, 0, {}};
    for (size_t i = 0; i < Data().results.size(); ++i) v.matches.push_back(HistoryMatch(Data().results[i], i));
    return v;
  }();
  return AccountPart("versus", fresh);
}

bool ReadOutcome(std::istream& in, int32_t& out) {
  std::string word;
  if (!(in >> word)) return false;
  if (word == "win") out = kWin;
  else if (word == "lose") out = kLose;
  else if (word == "draw") out = kDraw;
  else return false;
  return true;
}

template <size_t N>
bool Fits(const std::string& text, const char (&)[N]) {
  return text.size() < N;
}

bool LoadPvp(const std::string& path, PvpData& out, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "match-wait") {
          if (!ReadNumber(s, out.matchWaitMs) || out.matchWaitMs > 600000)
            return Refuse(why, "match-wait wants milliseconds up to 600000");
          return true;
        }
        if (kind == "search-wait" || kind == "resume-wait") {
          int32_t& ms = kind == "search-wait" ? out.searchMs : out.resumeMs;
          if (!ReadNumber(s, ms) || ms < 100 || ms > 600000)
            return Refuse(why, "search-wait and resume-wait want milliseconds of 100 to 600000");
          return true;
        }
        if (kind == "opponent") {
          Opponent o;
          if (!(s >> o.openId >> o.nickname) || !ReadNumber(s, o.rankLevel) || !ReadNumber(s, o.roleId) ||
              !ReadNumber(s, o.noble))
            return Refuse(why, "opponent wants an open id, a nickname, a rank level, a role id and a noble level");
          PvpMatchPlayerInfo probe;
          if (!Fits(o.openId, probe.openId) || !Fits(o.nickname, probe.nickName))
            return Refuse(why, "opponent open id or nickname too long");
          out.opponent = o;
          return true;
        }
        if (kind == "song") {
          uint32_t room = 0;
          Song song;
          if (!ReadNumber(s, room) || !ReadNumber(s, song.songId) || !ReadNumber(s, song.difficulty) ||
              song.songId == 0 || song.difficulty == 0)
            return Refuse(why, "song wants a room type, a song id and a difficulty code (both above 0)");
          out.songs[room] = song;
          return true;
        }
        if (kind == "outcome") {
          if (!ReadOutcome(s, out.outcome)) return Refuse(why, "outcome wants win, lose or draw");
          return true;
        }
        if (kind == "result") {
          ResultRow r;
          if (!ReadNumber(s, r.roomType) || !ReadNumber(s, r.state) || r.state > 4 || !ReadNumber(s, r.flag) ||
              !(s >> r.nickname) || !ReadNumber(s, r.badge) || !ReadNumber(s, r.ownScore) ||
              !ReadNumber(s, r.opponentScore))
            return Refuse(why,
                          "result wants a room type, a state 0 to 4, a flag, a nickname, a badge level and both "
                          "scores");
          PvpRecordInfo probe;
          if (!Fits(r.nickname, probe.nickName)) return Refuse(why, "result nickname too long");
          if (out.results.size() >= 20) return Refuse(why, "at most 20 result lines");
          out.results.push_back(r);
          return true;
        }
        if (kind == "rank-level") {
          std::string extra;
          if (!ReadNumber(s, out.rankLevel) || out.rankLevel < 1 || out.rankLevel > 7 || (s >> extra))
            return Refuse(why, "rank-level wants the level 1 to 7 a new player starts on (its points are "
                               "rank-points')");
          return true;
        }
        if (kind == "rank-points") {
          std::string extra;
          for (int32_t i = 0; i < 7; ++i)
            if (!ReadNumber(s, out.levelPoints[i]) || (i > 0 && out.levelPoints[i] < out.levelPoints[i - 1]))
              return Refuse(why, "rank-points wants the points of levels 1 to 7, never falling");
          if (s >> extra) return Refuse(why, "rank-points wants seven numbers");
          return true;
        }
        if (kind == "rank-step") {
          int32_t outcome = 0;
          long long step = 0;
          if (!ReadOutcome(s, outcome) || !(s >> step) || step < -6 || step > 6)
            return Refuse(why, "rank-step wants win, lose or draw and a step of -6 to +6");
          out.rankStep[outcome] = static_cast<int32_t>(step);
          return true;
        }
        if (kind == "score") {
          if (!ReadNumber(s, out.score) || out.score < 0) return Refuse(why, "score wants a versus score of 0 or more");
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

// The free entry tickets of rooms 1 to 10 are items 404 to 413.
constexpr uint16_t kFirstTicket = 404;
constexpr uint32_t kTicketRooms = 10;
constexpr uint16_t kNoSuchRoom = 1;
// A play start naming a versus room that is not the player's match to
// play (none found, given back, decided, or its play started already).
constexpr uint16_t kMatchNotOpen = 1215;
// The reward types of a currency (gold and diamonds) and of an item.
constexpr uint32_t kGoldReward = 1, kDiamondReward = 7, kItemReward = 5;

// What an entry took, as a reward type and count: its ticket, else its
// cost in the balance it was paid from; {0, 0} for nothing.
std::pair<uint32_t, uint32_t> EntryTook(const OpenEntry& e) {
  if (e.ticket != 0) return {kItemReward, 1};
  const int32_t balance = CostBalance(e.costKind);
  if (e.cost <= 0 || balance < 0) return {0, 0};
  return {balance == 0 ? kGoldReward : kDiamondReward, static_cast<uint32_t>(e.cost)};
}

// An entry is paid with a ticket of its room when the player holds one,
// else with the room's cost in its cost kind: 0 when paid (`entry` then
// says how), else the refusal the room list shows for it (1008 gold, 1202
// diamonds).
uint16_t PayEntry(uint32_t roomType, const RoomRow& row, OpenEntry& entry) {
  entry = OpenEntry{};
  entry.room = roomType;
  if (roomType >= 1 && roomType <= kTicketRooms) {
    const auto ticket = static_cast<uint16_t>(kFirstTicket + roomType - 1);
    if (OwnedItemCount(ticket) > 0 && TakeOwnedItems(ticket, 1)) {
      std::printf("localserver: versus room %u entered with ticket %u\n", roomType, ticket);
      entry.ticket = ticket;
      return 0;
    }
  }
  if (row.cost <= 0) return 0;
  entry.costKind = row.costKind;
  entry.cost = row.cost;
  return Charge(row.costKind, row.cost, "the versus entry");
}

// Gives back what the open entry took, in what it took, and closes it (the
// items and balances it changed go to the player after the answer). False
// when nothing could be given (logged).
bool GiveBackEntry(const char* why) {
  OpenEntry& e = Account().entry;
  const uint32_t room = e.room;
  bool ok = true;
  if (e.ticket != 0) {
    ok = GrantReward(kItemReward, e.ticket, 1);
    std::printf("localserver: versus room %u: %s; ticket %u given back\n", room, why, e.ticket);
  } else if (EntryTook(e).first != 0) {
    ok = GiveBackCharge(e.costKind, e.cost, "the versus entry");
    std::printf("localserver: versus room %u: %s; %d of kind %d given back\n", room, why, e.cost, e.costKind);
  } else {
    std::printf("localserver: versus room %u: %s; it took nothing\n", room, why);
  }
  if (!ok) std::printf("localserver: versus room %u: the entry could not be given back\n", room);
  e = OpenEntry{};
  return ok;
}

// The entry's number gives its match a room id of the player's own, which
// never repeats, across restarts.
LongId RoomIdOf(uint32_t number) { return LongId{0x5000 + number, 0x7000 + number}; }

// The opponent found for the entry of that number, unless it was given
// back or matched meanwhile.
MessageRecord MatchFound(const MessageRecord& req, uint32_t number) {
  PvpData& d = Data();
  const uint32_t roomType = req.Body<PvpEnterRequest>() ? req.Body<PvpEnterRequest>()->roomType : 0;
  MessageRecord found = Sub(req, 436);
  PvpMatchFoundNotify& n = found.SetBody<PvpMatchFoundNotify>();
  std::memcpy(n.player1.openId, req.head.openId, std::min(sizeof n.player1.openId - 1, sizeof req.head.openId));
  std::snprintf(n.player1.nickName, sizeof n.player1.nickName, "%s", PlayerNickname().c_str());
  std::snprintf(n.player2.openId, sizeof n.player2.openId, "%s", d.opponent.openId.c_str());
  std::snprintf(n.player2.nickName, sizeof n.player2.nickName, "%s", d.opponent.nickname.c_str());
  n.player2.value1 = d.opponent.rankLevel;
  n.player2.roleId = d.opponent.roleId;
  n.player2.value3 = d.opponent.noble;
  n.roomType = roomType;
  n.room.roomId = RoomIdOf(number);
  auto song = d.songs.find(roomType);
  if (song != d.songs.end()) {
    n.room.songId = song->second.songId;
    n.room.levelKey = song->second.difficulty;
  }
  Account().entry.found = true;
  std::printf("localserver: versus room %u: opponent %s, room %u/%u, song %u difficulty %u\n", roomType,
              d.opponent.nickname.c_str(), n.room.roomId.word1, n.room.roomId.word2, n.room.songId, n.room.levelKey);
  return found;
}

// Whether the open entry is still the one of that number, waiting for its
// opponent.
bool Seeking(uint32_t number) {
  const OpenEntry& e = Account().entry;
  return e.room != 0 && !e.found && e.id1 == RoomIdOf(number).word1 && e.id2 == RoomIdOf(number).word2;
}

void AnswerEnter(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<PvpEnterRequest>();
  const uint32_t roomType = ask ? ask->roomType : 0;
  MessageRecord a = Sub(req, 435);
  PvpEnterResponse& entry = a.SetBody<PvpEnterResponse>();
  entry.roomType = roomType;
  PvpData& d = Data();
  const RoomRow* row = roomType <= INT32_MAX ? FindRoomRow(static_cast<int32_t>(roomType)) : nullptr;
  if (row == nullptr) {
    entry.result = kNoSuchRoom;
    std::printf("localserver: versus room %u: entry refused with %u\n", roomType, unsigned{entry.result});
    Reply(ctx, a);
    return;
  }
  Versus& v = Account();
  // One entry, one match: an earlier entry whose match never started comes
  // back before this one is paid; one whose play started was left, and is
  // lost once this one is paid (a refused entry keeps nothing, so it tells
  // nothing either).
  if (v.entry.room != 0 && !v.entry.started) SettleOpenEntry(ctx, req, "the player entered again");
  OpenEntry paid;
  entry.result = PayEntry(roomType, *row, paid);
  if (entry.result != 0) {
    std::printf("localserver: versus room %u: entry refused with %u\n", roomType, unsigned{entry.result});
    Reply(ctx, a);
    return;
  }
  SettleOpenEntry(ctx, req, "the player entered again");
  const uint32_t number = ++v.entries;
  paid.id1 = RoomIdOf(number).word1;
  paid.id2 = RoomIdOf(number).word2;
  v.entry = paid;
  // The search ends when the game stops waiting: an opponent who would
  // come later never comes, and no match starts after the game gave up.
  const bool comes = !d.noOpponent && d.matchWaitMs < d.searchMs;
  const bool foundFirst = d.foundFirst && ctx.resultCode <= 0 && comes;
  if (foundFirst) {
    std::printf("localserver: versus room %u: the match found goes ahead of the entry answer\n", roomType);
    MessageRecord found = MatchFound(req, number);
    Reply(ctx, found);
    Reply(ctx, a);
    return;
  }
  Reply(ctx, a);
  if (ctx.resultCode > 0) return;
  if (!comes) {
    std::printf("localserver: versus room %u: no opponent will come within the search's %d ms\n", roomType,
                d.searchMs);
    AnswerLater(ctx.client, d.searchMs, req, [number](Context&, const MessageRecord&) {
      if (!Seeking(number)) return;
      GiveBackEntry("no opponent was found");
    });
    return;
  }
  std::printf("localserver: versus room %u: the opponent comes in %d ms\n", roomType, d.matchWaitMs);
  AnswerLater(ctx.client, d.matchWaitMs, req, [number](Context& later, const MessageRecord& asked) {
    if (!Seeking(number)) {
      std::printf("localserver: the versus entry %u was given back meanwhile: no opponent\n", number);
      return;
    }
    Send(later.client, MatchFound(asked, number));
  });
}

PvpPlayResultInfo ListedRecord(uint32_t target, uint32_t roomType, uint32_t reward);

PvpPlayResultInfo PlayOf(const std::vector<uint32_t>& v) {
  PvpPlayResultInfo p;
  if (v.size() < 8) return p;
  p.value2 = v[0];
  const auto count = [](uint32_t n) { return static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)); };
  p.count3 = count(v[1]);
  p.count4 = count(v[2]);
  p.count5 = count(v[3]);
  p.count6 = count(v[4]);
  p.count7 = count(v[5]);
  p.flag8 = static_cast<uint8_t>(std::min<uint32_t>(v[6], 0xFF));
  p.value10 = v[7];
  return p;
}

// A line of pvp.txt's history as a match of the player's; a won one
// brought its room's prize.
OwnMatch HistoryMatch(const ResultRow& row, size_t i) {
  OwnMatch m;
  m.room = row.roomType;
  const LongId id = ListedId(i);
  m.id1 = id.word1;
  m.id2 = id.word2;
  if (auto song = Data().songs.find(row.roomType); song != Data().songs.end()) {
    m.song = song->second.songId;
    m.level = song->second.difficulty;
  }
  m.openId = Data().opponent.openId;
  m.nickname = row.nickname;
  m.badge = row.badge;
  m.noble = Data().opponent.noble;
  m.state = row.state;
  m.seen = row.flag;
  const RoomRow* room = FindRoomRow(static_cast<int32_t>(std::min<uint32_t>(row.roomType, INT32_MAX)));
  m.score = row.state == 1 && room ? static_cast<uint32_t>(std::max(room->prize, 0)) : 0;
  m.ownTarget = row.ownScore;
  m.theirTarget = row.opponentScore;
  return m;
}

void AnswerResultList(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPvpInfoRequest>();
  MessageRecord a = Sub(req, 441);
  FetchPvpInfoResponse& r = a.SetBody<FetchPvpInfoResponse>();
  r.flag = ask ? ask->kind : 0;
  const bool guild = r.flag == kGuildMatchList;
  for (const OwnMatch& m : Account().matches) {
    if (r.records.size() >= kListedMatches) break;
    if (guild && m.room != kGuildMatchRoom) continue;
    PvpRecordInfo& e = r.records.emplace_back();
    e.roomType = m.room;
    e.matchId = LongId{m.id1, m.id2};
    std::snprintf(e.openId, sizeof e.openId, "%s", m.openId.c_str());
    std::snprintf(e.nickName, sizeof e.nickName, "%s", m.nickname.c_str());
    e.outcome = m.state;
    e.flag = m.seen;
    e.value5 = m.badge;
    e.value10 = m.score;
    // What a draw gave back, so the list names it as it came.
    e.value6 = m.backKind;
    e.value7 = m.back;
  }
  r.recordCount = static_cast<uint16_t>(r.records.size());
  std::printf("localserver: the player's %s matches: %u listed\n", guild ? "guild" : "versus", unsigned{r.recordCount});
  Reply(ctx, a);
}

// The play records the comparison shows. A key-mode record's counts are
// perfect (count4), great (count5) and miss (count6); this game judges no
// "good" (count3 stays 0); the grade is the rank rule's 1 to 7. A PaPa
// record's are amazing (count7), perfect, great and miss by the PaPa
// grades 0 to 3, its grade the stars 0 to 5.
PvpPlayResultInfo KeyRecord(const PlayFigures& f, uint32_t reward) {
  PvpPlayResultInfo p;
  p.value2 = static_cast<uint32_t>(std::max(f.score, 0));
  p.count4 = f.perfect;
  p.count5 = f.great;
  p.count6 = f.miss;
  p.flag8 = f.grade;
  p.value10 = reward;
  return p;
}

PvpPlayResultInfo PaPaRecord(const PaPaFigures& f, uint32_t reward) {
  PvpPlayResultInfo p;
  p.value2 = f.score;
  const auto count = [](uint32_t n) { return static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)); };
  p.count7 = count(f.counts[0]);
  p.count4 = count(f.counts[1]);
  p.count5 = count(f.counts[2]);
  p.count6 = count(f.counts[3]);
  p.flag8 = f.stars;
  p.value10 = reward;
  return p;
}

std::vector<uint8_t> SpreadPaPa(size_t notes, size_t misses) {
  std::vector<int> keyMode = SpreadPlay(static_cast<int32_t>(notes), static_cast<int32_t>(misses), 0);
  std::vector<uint8_t> out;
  for (int g : keyMode) out.push_back(g == 0 ? 0 : 3);
  return out;
}

// The simulated opponent plays the player's chart, as many notes, by the
// same rules: to lose it misses until it scores below the player, to win
// it misses fewer until it scores above (all perfect at best), to draw it
// plays as the player did.
PlayFigures KeyOpponent(const std::vector<int>& own, int32_t judgePoints, int32_t outcome) {
  const int32_t notes = own.empty() ? judgePoints : static_cast<int32_t>(own.size());
  const PlayFigures mine = FiguresOf(own, judgePoints);
  if (outcome == kDraw) return mine;
  if (outcome == kWin) {
    for (int32_t k = 1; k <= notes; ++k) {
      PlayFigures f = FiguresOf(SpreadPlay(notes, k, 0), judgePoints);
      if (f.score < mine.score) return f;
    }
    return FiguresOf(SpreadPlay(notes, notes, 0), judgePoints);
  }
  for (int32_t k = std::min<int32_t>(mine.miss, notes); k >= 0; --k) {
    PlayFigures f = FiguresOf(SpreadPlay(notes, k, 0), judgePoints);
    if (f.score > mine.score) return f;
  }
  return FiguresOf(SpreadPlay(notes, 0, 0), judgePoints);
}

PaPaFigures PaPaOpponent(const std::vector<uint8_t>& own, int32_t outcome) {
  const PaPaFigures mine = PaPaFiguresOf(own);
  if (outcome == kDraw) return mine;
  // A play that reported nothing (left before its first note) is met on a
  // chart of the listed matches' length.
  const size_t notes = own.empty() ? kListedPaPaNotes : own.size();
  if (outcome == kWin) {
    for (size_t k = 1; k <= notes; ++k) {
      PaPaFigures f = PaPaFiguresOf(SpreadPaPa(notes, k));
      if (f.score < mine.score) return f;
    }
    return PaPaFiguresOf(SpreadPaPa(notes, notes));
  }
  for (size_t k = std::min<size_t>(mine.counts[3], notes) + 1; k-- > 0;) {
    PaPaFigures f = PaPaFiguresOf(SpreadPaPa(notes, k));
    if (f.score > mine.score) return f;
  }
  return PaPaFiguresOf(SpreadPaPa(notes, 0));
}

// What a versus result that scores above its match's chart carries, and
// one whose chart the server cannot read (its entry given back).
constexpr uint16_t kResultPastItsChart = 1;
constexpr uint16_t kResultUnbound = 1216;

// The most a play of a room's chart (its pvp.txt song line) scores: every
// judge point at the best grade; 0 when the server cannot read the chart.
uint32_t MatchMaximum(uint32_t roomType) {
  const auto song = Data().songs.find(roomType);
  if (song == Data().songs.end()) return 0;
  const bool papa = roomType == kPaPaRoom;
  const int32_t points = papa ? PaPaChartJudgePoints(song->second.songId, song->second.difficulty)
                              : ChartJudgePoints(song->second.songId, song->second.difficulty);
  if (points <= 0) return 0;
  return papa ? PaPaFiguresOf(SpreadPaPa(static_cast<size_t>(points), 0)).score : KeyModeMaximum(points);
}

// A listed match's play (pvp.txt's result lines) by the same rules: the
// play on the room's chart whose score comes nearest to the line's without
// passing it. A PaPa room's play counts a chart of kListedPaPaNotes.
PvpPlayResultInfo ListedRecord(uint32_t target, uint32_t roomType, uint32_t reward) {
  const auto song = Data().songs.find(roomType);
  if (roomType == kPaPaRoom) {
    for (size_t k = 0; k <= kListedPaPaNotes; ++k) {
      const PaPaFigures f = PaPaFiguresOf(SpreadPaPa(kListedPaPaNotes, k));
      if (f.score <= target) return PaPaRecord(f, reward);
    }
    return PaPaRecord(PaPaFigures{}, reward);
  }
  const int32_t points = song == Data().songs.end() ? 0 : ChartJudgePoints(song->second.songId, song->second.difficulty);
  return KeyRecord(PlayNearBelow(points, target), reward);
}

void AnswerCompare(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPvpResultRequest>();
  MessageRecord a = Sub(req, 443);
  FetchPvpResultResponse& r = a.SetBody<FetchPvpResultResponse>();
  const LongId id = ask ? ask->matchId : LongId{};
  for (const OwnMatch& m : Account().matches) {
    if (m.id1 != id.word1 || m.id2 != id.word2) continue;
    r.roomType = m.room;
    r.room.roomId = id;
    r.room.songId = m.song;
    r.room.levelKey = m.level;
    const bool won = m.state == 1;
    r.playResult1 = m.own.empty() ? ListedRecord(m.ownTarget, m.room, won ? m.score : 0) : PlayOf(m.own);
    r.playResult2 = m.theirs.empty() ? ListedRecord(m.theirTarget, m.room, 0) : PlayOf(m.theirs);
    std::snprintf(r.openId, sizeof r.openId, "%s", m.openId.c_str());
    std::snprintf(r.nickName, sizeof r.nickName, "%s", m.nickname.c_str());
    r.value2 = m.own.empty() ? r.playResult1.value2 / 100 : 0;
    r.value3 = m.noble;
    std::printf("localserver: versus comparison of %u/%u\n", id.word1, id.word2);
    Reply(ctx, a);
    return;
  }
  std::printf("localserver: versus comparison of %u/%u: no such match\n", id.word1, id.word2);
  r.result = 1;
  Reply(ctx, a);
}

// The summary of what the matches brought since it was last shown (gold,
// diamonds, versus score and how many matches), shown once: it then
// starts again from nothing, and the listed matches count as seen.
void AnswerReward(Context& ctx, const MessageRecord& req) {
  Versus& v = Account();
  MessageRecord a = Sub(req, 446);
  PvpMainQueryResponse& r = a.SetBody<PvpMainQueryResponse>();
  r.value1 = 1;
  r.value2 = v.unshown.gold;
  r.value3 = v.unshown.diamonds;
  r.value4 = v.unshown.score;
  r.value6 = static_cast<uint8_t>(std::min<uint32_t>(v.unshown.matches, 0xFF));
  std::printf("localserver: versus reward summary: %u gold, %u diamonds, %u score from %u matches\n", r.value2,
              r.value3, r.value4, v.unshown.matches);
  if (ctx.resultCode <= 0) {
    v.unshown = Unshown{};
    for (OwnMatch& m : v.matches) m.seen = 1;
  }
  Reply(ctx, a);
}

}  // namespace

void SetPvpNoOpponent() { Data().noOpponent = true; }
void SetPvpFoundFirst() { Data().foundFirst = true; }

int32_t PvpRankLevel() { return Account().rankLevel; }
int32_t PvpRankPoints() { return Data().levelPoints[std::clamp(Account().rankLevel, 1, 7) - 1]; }

void SetPvpMatchWait(int32_t ms) { Data().matchWaitGiven = ms; }

void SetPvpOutcome(int32_t outcome) {
  Data().outcome = outcome;
  Data().outcomeGiven = true;
}

namespace {

// The outcomes as the list and the summary count them.
constexpr uint32_t kWon = 1, kLost = 2, kDrawn = 4;

// The prize as the room list shows it: raised by the current role's bonus
// (property 14, percent).
uint32_t RaisedPrize(int32_t prize) {
  const int64_t raised = static_cast<int64_t>(std::max(prize, 0)) * (CurrentRoleProperty(14) + 100) / 100;
  return static_cast<uint32_t>(std::clamp<int64_t>(raised, 0, kAccountLimit));
}

// What an outcome brought: the versus score, and what a draw gave back
// (a reward type and count; 0: nothing).
struct Credited {
  uint32_t score = 0;
  uint32_t backKind = 0, back = 0;
};

// What an outcome brings by its room's row, into the account and the next
// reward summary: a win the stake in its kind and the raised prize in
// versus score; a draw gives back what the match's entry took, in what it
// took (its ticket, or its cost to the balance it came from: a room whose
// entry took nothing has no draw rule); a loss nothing. The summary counts
// the match and what it won, never what came back. Nothing at all when any
// of it would pass what the account holds.
Credited CreditOutcome(uint32_t roomType, uint32_t state, const OpenEntry& entry) {
  Credited got;
  const RoomRow* row = roomType <= INT32_MAX ? FindRoomRow(static_cast<int32_t>(roomType)) : nullptr;
  if (row == nullptr) return got;
  int64_t gold = 0, diamonds = 0, score = 0;
  if (state == kWon) {
    if (row->stakeKind == 1) gold = std::max(row->stake, 0);
    else if (row->stakeKind == 7) diamonds = std::max(row->stake, 0);
    else if (row->stake > 0)
      std::printf("localserver: versus room %u: kind %d is no currency; %d not given\n", roomType, row->stakeKind,
                  row->stake);
    score = RaisedPrize(row->prize);
  }
  const auto [backKind, back] = state == kDrawn ? EntryTook(entry) : std::pair<uint32_t, uint32_t>{0, 0};
  if (state == kDrawn && backKind == 0)
    std::printf("localserver: versus room %u: a draw, and its entry took nothing: no draw rule\n", roomType);
  const int64_t goldBack = backKind == kGoldReward ? back : 0, diamondsBack = backKind == kDiamondReward ? back : 0;
  Versus& v = Account();
  if (Balance(0) + gold + goldBack > kAccountLimit || Balance(1) + diamonds + diamondsBack > kAccountLimit ||
      static_cast<int64_t>(v.score) + score > kAccountLimit) {
    std::printf("localserver: versus room %u: what the match brings is past what the account holds; not given\n",
                roomType);
    ++v.unshown.matches;
    return got;
  }
  if (backKind == kItemReward && !GrantReward(kItemReward, entry.ticket, 1)) {
    std::printf("localserver: versus room %u: ticket %u cannot be given back\n", roomType, entry.ticket);
  } else if (backKind == kGoldReward || backKind == kDiamondReward) {
    GiveBackCharge(entry.costKind, entry.cost, "the drawn match's entry");
  }
  if (backKind != 0) {
    got.backKind = backKind;
    got.back = back;
  }
  AddBalance(0, static_cast<uint32_t>(gold));
  AddBalance(1, static_cast<uint32_t>(diamonds));
  v.score += static_cast<int32_t>(score);
  v.unshown.gold = static_cast<uint32_t>(std::min<int64_t>(v.unshown.gold + gold, kAccountLimit));
  v.unshown.diamonds = static_cast<uint32_t>(std::min<int64_t>(v.unshown.diamonds + diamonds, kAccountLimit));
  v.unshown.score = static_cast<uint32_t>(std::min<int64_t>(v.unshown.score + score, kAccountLimit));
  ++v.unshown.matches;
  got.score = static_cast<uint32_t>(score);
  const std::string backText = got.backKind == kItemReward   ? "; given back: ticket " + std::to_string(entry.ticket)
                               : got.backKind == kGoldReward ? "; given back: " + std::to_string(got.back) + " gold"
                               : got.backKind != 0 ? "; given back: " + std::to_string(got.back) + " diamonds"
                                                   : std::string();
  std::printf("localserver: versus room %u outcome %u: %lld gold, %lld diamonds, %lld versus score (%d now)%s\n",
              roomType, state, static_cast<long long>(gold), static_cast<long long>(diamonds),
              static_cast<long long>(score), v.score, backText.c_str());
  return got;
}

std::vector<uint32_t> Stored(const PvpPlayResultInfo& p) {
  return {p.value2, p.count3, p.count4, p.count5, p.count6, p.count7, p.flag8, p.value10};
}

// The player's match, newest first, kept to what the list shows.
void KeepMatch(const PvpMatchResultNotify& n, uint32_t state, const Credited& got) {
  OwnMatch m;
  m.room = n.roomType;
  m.id1 = n.room.roomId.word1;
  m.id2 = n.room.roomId.word2;
  m.song = n.room.songId;
  m.level = n.room.levelKey;
  m.openId.assign(n.players[1].openId, strnlen(n.players[1].openId, sizeof n.players[1].openId));
  m.nickname.assign(n.players[1].nickName, strnlen(n.players[1].nickName, sizeof n.players[1].nickName));
  m.badge = n.players[1].value1;
  m.noble = n.players[1].value4;
  m.state = state;
  m.score = got.score;
  m.backKind = got.backKind;
  m.back = got.back;
  m.own = Stored(n.players[0].playResult);
  m.theirs = Stored(n.players[1].playResult);
  std::vector<OwnMatch>& matches = Account().matches;
  matches.insert(matches.begin(), m);
  if (matches.size() > kListedMatches) matches.resize(kListedMatches);
  if (m.room == kGuildMatchRoom) CountGuildMatch(state);
}

// Decides the open entry's match: by the scores (the player's `score` as
// the server counted it; below 0, its record's), or lost when its play
// failed (a game over, or a play that was left: it counts the notes the
// connection's running play reported, when it is the match's). Then the
// rank level (477), the versus score (447), the balances and the match's
// result (437) go to the player, as a match's end always sends them.
void DecideMatch(Context& ctx, const MessageRecord& request, bool failed, int32_t score) {
  Client& c = ctx.client;
  PvpData& d = Data();
  const OpenEntry entry = Account().entry;
  Account().entry = OpenEntry{};
  const LongId roomId{entry.id1, entry.id2};
  // The connection's running play is the match's when its start named the
  // room; a match left by a game that is gone has only the account's.
  const bool ownPlay = c.playRoom == roomId;
  const auto song = d.songs.find(entry.room);
  MessageRecord m = Sub(request, 437);
  PvpMatchResultNotify& n = m.SetBody<PvpMatchResultNotify>();
  n.roomType = entry.room;
  n.room.roomId = roomId;
  n.room.songId = ownPlay ? c.playSongId : song != d.songs.end() ? song->second.songId : 0;
  n.room.levelKey = ownPlay ? c.playLevelKey : song != d.songs.end() ? song->second.difficulty : 0;
  const int32_t planned = failed ? kLose : d.outcome;
  const uint32_t noReward = 0;  // set once the scores decide
  if (entry.room == kPaPaRoom) {
    // The play's own reports as its result counted them: none past its
    // chart's judge points.
    const std::vector<uint8_t> grades = ownPlay ? ReportedPaPaGrades(c) : std::vector<uint8_t>{};
    n.players[0].playResult = PaPaRecord(PaPaFiguresOf(grades), noReward);
    n.players[1].playResult = PaPaRecord(PaPaOpponent(grades, planned), noReward);
  } else {
    const std::vector<int> grades = ownPlay ? ReportedGrades(c) : std::vector<int>{};
    const int32_t points = ownPlay && c.playJudgePoints > 0 ? c.playJudgePoints
                                                            : ChartJudgePoints(n.room.songId, n.room.levelKey);
    n.players[0].playResult = KeyRecord(FiguresOf(grades, points), noReward);
    n.players[1].playResult = KeyRecord(KeyOpponent(grades, points, planned), noReward);
  }
  const int32_t own =
      score >= 0 ? score : static_cast<int32_t>(std::min<uint32_t>(n.players[0].playResult.value2, INT32_MAX));
  const uint32_t most = MatchMaximum(entry.room);
  if (most == 0 || static_cast<uint32_t>(own) > most) {
    // A result that scores past its chart is not the play's: the match is
    // not decided by it. One the server cannot bound at all (the room's
    // chart unreadable) is nobody's fault: the match is called off and its
    // entry given back.
    const bool unbound = most == 0;
    if (unbound) {
      std::printf("localserver: versus result of room %u/%u: %d points, and its chart cannot be read to bound them; "
                  "the match is called off\n",
                  roomId.word1, roomId.word2, own);
      Account().entry = entry;
      GiveBackEntry("its result could not be bounded");
    } else {
      std::printf("localserver: versus result of room %u/%u refused: %d points, above the %u its chart allows\n",
                  roomId.word1, roomId.word2, own, most);
    }
    // The answer is made anew: nothing of the body taken apart above may
    // be read once SetBody has replaced it.
    const PvpRoomInfo room = n.room;
    MessageRecord refused = Sub(request, 437);
    PvpMatchResultNotify& r = refused.SetBody<PvpMatchResultNotify>();
    r.result = unbound ? kResultUnbound : kResultPastItsChart;
    r.roomType = entry.room;
    r.room = room;
    c.playRoom = LongId{};
    if (unbound) SendBalances(ctx, request);
    Send(c, refused);
    return;
  }
  if (failed && n.players[1].playResult.value2 <= static_cast<uint32_t>(own)) {
    // The match screen decides by the scores: a lost match never shows the
    // opponent below the player.
    std::printf("localserver: versus room %u: no play of the chart beats %d; the opponent's score is put above it\n",
                entry.room, own);
    n.players[1].playResult.value2 = static_cast<uint32_t>(own) + 1;
  }
  const int32_t other = static_cast<int32_t>(std::min<uint32_t>(n.players[1].playResult.value2, INT32_MAX));
  std::memcpy(n.players[0].openId, request.head.openId,
              std::min(sizeof n.players[0].openId - 1, sizeof request.head.openId));
  std::snprintf(n.players[0].nickName, sizeof n.players[0].nickName, "%s", PlayerNickname().c_str());
  std::snprintf(n.players[1].openId, sizeof n.players[1].openId, "%s", d.opponent.openId.c_str());
  std::snprintf(n.players[1].nickName, sizeof n.players[1].nickName, "%s", d.opponent.nickname.c_str());
  n.players[1].value1 = static_cast<uint16_t>(d.opponent.rankLevel);
  n.players[1].value4 = d.opponent.noble;
  std::printf("localserver: versus result of room %u/%u: %d against %d%s\n", roomId.word1, roomId.word2, own, other,
              failed ? " (a game over)" : "");
  // The scores decide, as the match screen shows them; a failed play
  // loses whatever it scored.
  const uint32_t state = failed || own < other ? kLost : own > other ? kWon : kDrawn;
  const int32_t outcome = state == kWon ? kWin : state == kLost ? kLose : kDraw;
  const Credited got = CreditOutcome(n.roomType, state, entry);
  n.players[0].playResult.value10 = got.score;
  // What a draw gave back, so the match screen shows it as it came: a
  // ticket as a ticket.
  n.players[0].playResult.value9 = got.backKind;
  n.players[0].playResult.value11 = got.back;
  if (state == kLost) {
    const RoomRow* row = FindRoomRow(static_cast<int32_t>(std::min<uint32_t>(n.roomType, INT32_MAX)));
    n.players[1].playResult.value10 = row ? static_cast<uint32_t>(std::max(row->prize, 0)) : 0;
  }
  KeepMatch(n, state, got);
  c.playRoom = LongId{};
  CountProgress(Progress::kVersusPlayed);
  const int32_t level = std::clamp(Account().rankLevel + d.rankStep[outcome], 1, 7);
  if (level != Account().rankLevel) {
    Account().rankLevel = level;
    MessageRecord rank = Sub(request, 477);
    PlayerValuePairNotify& p = rank.SetBody<PlayerValuePairNotify>();
    p.value1 = static_cast<uint32_t>(level);
    p.value2 = static_cast<uint32_t>(PvpRankPoints());
    std::printf("localserver: versus rank level now %d, %u rank points\n", level, p.value2);
    Send(c, rank);
  }
  // Whatever the outcome, the figures the versus screens show come as the
  // account holds them now, ahead of the result that names them.
  SendPvpScore(ctx, request);
  SendBalances(ctx, request);
  Send(c, m);
}

// A match whose play started and was left (the game gone, or playing
// something else) is lost, as a game over is: its entry spent, its rank
// step taken, listed.
void DecideLeftMatch(Context& ctx, const MessageRecord& request, const char* why) {
  const OpenEntry& e = Account().entry;
  std::printf("localserver: versus room %u: the match %u/%u was left (%s); it counts as lost\n", e.room, e.id1, e.id2,
              why);
  DecideMatch(ctx, request, true, -1);
}

}  // namespace

void SettleOpenEntry(Context& ctx, const MessageRecord& request, const char* why) {
  const OpenEntry& e = Account().entry;
  if (e.room == 0) return;
  if (!e.found) {
    GiveBackEntry((std::string("its match never came before ") + why).c_str());
  } else if (!e.started) {
    // Its opponent was sent, but no play of it started: the game may never
    // have seen it (the notice lost, the line cut), and the match is called
    // off.
    GiveBackEntry((std::string("its match never started before ") + why).c_str());
  } else {
    DecideLeftMatch(ctx, request, why);
  }
}

uint16_t TakeMatchPlayStart(Context& ctx, const MessageRecord& start, const LongId& room, uint16_t songId,
                            uint8_t levelKey) {
  OpenEntry& e = Account().entry;
  if (room.IsZero()) {
    // A play of the player's own while its match's play ran: that one was
    // left.
    if (e.room != 0 && e.started) DecideLeftMatch(ctx, start, "the player started another play");
    return 0;
  }
  const char* why = nullptr;
  const auto song = Data().songs.find(e.room);
  if (e.room == 0) why = "no match of the player's is open";
  else if (!(room == LongId{e.id1, e.id2})) why = "it is not the player's match";
  else if (!e.found) why = "its opponent was not found yet";
  else if (e.started) why = "its play started already";
  else if (song == Data().songs.end() || song->second.songId != songId || song->second.difficulty != levelKey)
    why = "the match plays another song or chart";
  if (why != nullptr) {
    std::printf("localserver: a play start in versus room %u/%u of song %u chart %u: %s; refused with %u\n",
                room.word1, room.word2, songId, levelKey, why, unsigned{kMatchNotOpen});
    return kMatchNotOpen;
  }
  e.started = true;
  std::printf("localserver: versus room %u: the match %u/%u's play starts\n", e.room, e.id1, e.id2);
  return 0;
}

void AfterPvpPlay(Context& ctx, const MessageRecord& result, int32_t score) {
  const OpenEntry& e = Account().entry;
  const Client& c = ctx.client;
  if (c.playRoom.IsZero() || e.room == 0 || !e.started || !(c.playRoom == LongId{e.id1, e.id2})) return;
  // A play that ended in a game over loses its match, whatever it scored
  // before.
  const auto* keyResult = result.Body<GameScoreRequest>();
  const auto* papaResult = result.Body<PaPaResultRequest>();
  const bool failed = (keyResult && keyResult->gameOver != 0) || (papaResult && papaResult->gameOver != 0);
  DecideMatch(ctx, result, failed, score);
}

namespace {

MessageRecord ScoreNotice(const MessageRecord& req, int32_t score) {
  MessageRecord m = Sub(req, 447);
  m.SetBody<PlayerValueNotify>().playerValue = static_cast<uint32_t>(score);
  return m;
}

// A score exchange of table 22: paid in versus score, it brings what its
// row names, as the reward box shows it (a song, for good or for days; a
// role, likewise). An id the table lacks, a kind it cannot give, and a song
// or role the player owns for good (the window offers neither) are refused
// and spend nothing.
void AnswerExchange(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<OpenPvpBoxRequest>();
  const uint32_t id = ask ? ask->boxId : 0;
  MessageRecord a = Sub(req, 439);
  OpenPvpBoxResponse& r = a.SetBody<OpenPvpBoxResponse>();
  r.exchangeId = id;
  constexpr uint16_t kNoSuchExchange = 1;
  const ScoreExchange* row = id <= INT32_MAX ? FindScoreExchange(static_cast<int32_t>(id)) : nullptr;
  const bool song = row && (row->kind == 3 || row->kind == 8), role = row && (row->kind == 9 || row->kind == 10);
  const bool days = row && (row->kind == 8 || row->kind == 10);
  if (row == nullptr || (!song && !role) || row->rewardId < 0 || row->rewardId > 0xFFFF || row->cost < 0 ||
      (days && row->amount <= 0)) {
    std::printf("localserver: versus score exchange %u is no exchange of table 22: refused with %u, nothing spent\n",
                id, unsigned{kNoSuchExchange});
    r.result = kNoSuchExchange;
  } else if ((song && OwnsSongForGood(static_cast<uint16_t>(row->rewardId))) ||
             (role && OwnsRoleForGood(static_cast<uint16_t>(row->rewardId)))) {
    std::printf("localserver: versus score exchange %u: the player owns %s %d for good: nothing spent\n", id,
                song ? "song" : "role", row->rewardId);
    r.result = kTakenAlready;
  } else if (row->cost > Account().score) {
    std::printf("localserver: versus score exchange %u costs %d, the player has %d\n", id, row->cost, Account().score);
    r.result = kNoSuchExchange;
  } else if (!GrantReward(static_cast<uint32_t>(row->kind), static_cast<uint32_t>(row->rewardId),
                          static_cast<uint32_t>(days ? row->amount : 0))) {
    r.result = kPastLimit;
    RefuseAccountChanges();
  } else {
    Account().score -= row->cost;
    std::printf("localserver: versus score exchange %u: %d spent, %d left; reward type %d id %d given\n", id,
                row->cost, Account().score, row->kind, row->rewardId);
    if (ctx.resultCode <= 0) Send(ctx.client, ScoreNotice(req, Account().score));
  }
  Reply(ctx, a);
}

// A score offer of table 27: paid at its price in its currency, it brings
// what its row shows, its score and its song for its days; an offer the
// table lacks, or whose song the song table lacks (the game does not list
// it), is refused, and so is one of days of a song the player owns for
// good (1163, as the key shop refuses it).
void AnswerScoreBuy(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<PvpScoreQueryRequest>();
  const uint32_t id = ask ? ask->value : 0;
  MessageRecord a = Sub(req, 471);
  PvpScoreQueryResponse& r = a.SetBody<PvpScoreQueryResponse>();
  r.value1 = id;
  constexpr uint16_t kNoSuchOffer = 1;
  const ScoreOffer* offer = id <= INT32_MAX ? FindScoreOffer(static_cast<int32_t>(id)) : nullptr;
  const bool songListed = offer && offer->songId > 0 && offer->songId <= 0xFFFF &&
                          FindTableSong(static_cast<uint16_t>(offer->songId)) != nullptr;
  if (offer == nullptr || !songListed || offer->score < 0 || offer->days < 0) {
    std::printf("localserver: versus score offer %u is not an offer of table 27: nothing charged\n", id);
    r.result = kNoSuchOffer;
  } else if (OwnsSongForGood(static_cast<uint16_t>(offer->songId))) {
    // A song the player owns for good is nothing to sell, for days or for
    // good.
    std::printf("localserver: versus score offer %u: song %d is owned for good: nothing charged\n", id, offer->songId);
    r.result = kTakenAlready;
  } else if (static_cast<int64_t>(Account().score) + offer->score > kAccountLimit) {
    std::printf("localserver: versus score offer %u: past the limit\n", id);
    r.result = kPastLimit;
  } else if ((r.result = Charge(offer->costType, offer->price, "the versus score offer")) == 0) {
    if (!GrantSong(static_cast<uint16_t>(offer->songId), static_cast<uint32_t>(offer->days))) {
      r.result = kPastLimit;
      RefuseAccountChanges();
    } else {
      Account().score += offer->score;
      std::printf("localserver: versus score offer %u: %d score and song %d for %d days, %d now\n", id, offer->score,
                  offer->songId, offer->days, Account().score);
    }
  }
  Reply(ctx, a);
  if (r.result == 0 && ctx.resultCode <= 0) Send(ctx.client, ScoreNotice(req, Account().score));
}

}  // namespace

void SendPvpScore(Context& ctx, const MessageRecord& request) {
  Send(ctx.client, ScoreNotice(request, Account().score));
}

void SendVersusAfterLogin(Context& ctx, const MessageRecord& login) {
  const OpenEntry& e = Account().entry;
  if (e.room != 0 && !e.started) {
    // A new login ends the search of the line before it: an entry whose
    // match never started (no opponent yet, or one the game never took up:
    // the notice or the line lost) is given back, as it stands in the
    // account. A start naming that match is refused from now on.
    SettleOpenEntry(ctx, login, "the player logged in again");
    SendBalances(ctx, login);
  } else if (e.room != 0) {
    // A game that logged in again after a lost line sends its play's result
    // at once; a game that was gone left the match.
    const LongId id{e.id1, e.id2};
    std::printf("localserver: versus room %u: the match %u/%u's play started; its result is awaited %d ms\n",
                e.room, id.word1, id.word2, Data().resumeMs);
    AnswerLater(ctx.client, Data().resumeMs, login, [id](Context& later, const MessageRecord& asked) {
      const OpenEntry& now = Account().entry;
      if (now.room == 0 || !now.started || !(LongId{now.id1, now.id2} == id)) return;
      DecideLeftMatch(later, asked, "no result of its play came after the player logged in again");
    });
  }
  SendPvpScore(ctx, login);
}

bool AddPvpAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  PvpData& d = Data();
  const int32_t given = d.outcome;
  if (!LoadPvp(dataDir + "/pvp.txt", d, &missing)) {
    if (!missing) return false;
    std::printf("localserver: the versus answers are the defaults\n");
  }
  if (d.outcomeGiven) d.outcome = given;
  if (d.matchWaitGiven >= 0) d.matchWaitMs = d.matchWaitGiven;
  table.AddSub(434, &AnswerEnter);
  table.AddSub(440, &AnswerResultList);
  table.AddSub(442, &AnswerCompare);
  table.AddSub(445, &AnswerReward);
  table.AddSub(438, &AnswerExchange);
  table.AddSub(470, &AnswerScoreBuy);
  return true;
}

}  // namespace localserver
