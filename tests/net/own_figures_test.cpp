// The figures the local server answers about the asking player are its
// account's, from the real process and its account file: a versus match's
// entry, outcome, list, comparison and reward summary, and its result
// bounded by its chart; experience and levels, and a player level table it
// cannot use; the PaPa bonuses; the profile card; the floor result's combo
// and grade; the quests looked at; the main page's friends rank.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/md5.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "road_client.h"
#include "road_plays.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nettest::RoadClient;
using Json = nlohmann::json;

using nettest::NoTickets;
using nettest::Pair;
using nettest::Play;
const std::string& kSongs = nettest::kServedSongs;
constexpr uint8_t kPerfect = nettest::kPerfectReport, kMiss = nettest::kMissReport;

std::shared_ptr<MessageRecord> Answer(RoadClient& c, int32_t keyId) { return nettest::LongAnswer(c, keyId); }

// [SECTION] versus

// Room 2: 10 diamonds to enter, a win brings 200 gold and the prize of 150
// raised by the current role's 10 percent. A player enters, wins (every
// note perfect), and finds the match on its list with its comparison and
// in the reward summary once; the result sent again decides nothing (with
// the play's serial, as after a lost line, it gets its first answer, the
// match's result included, and credits nothing again); the
// summary asked again is empty; another player lists nothing; all of it
// stays across a restart.
TEST(OwnFigures, AVersusMatchIsPaidCreditedListedAndSummedUpOnce) {
  lbtest::TempDir data, state;
  const std::vector<std::string> args = {"--data", NoTickets(data), "--state", state.path(), "--pvp-outcome", "win"};
  lbtest::LocalServerProcess server(args);
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string player = "versus-winner";
  LongId matchId;
  {
    RoadClient c(server, player.c_str());
    c.Ask<PvpEnterRequest>(300, 434).roomType = 2;
    const size_t entered = c.ReceivedCount();
    auto entry = c.Answer(435);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Body<PvpEnterResponse>()->result, 0);
    auto account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 1, -1), 35 - 10) << "the entry's 10 diamonds";
    std::shared_ptr<MessageRecord> found;
    for (int i = 0; i < 10 && !found; ++i) found = c.Await(436, entered);
    ASSERT_NE(found, nullptr) << server.Output();
    const PvpRoomInfo room = found->Body<PvpMatchFoundNotify>()->room;
    matchId = room.roomId;
    const size_t played = c.ReceivedCount();
    constexpr uint32_t kSerial = 4242;
    ASSERT_NE(Play(c, room.songId, room.levelKey, "night_lanes/night_lanes_4k_nm.imd",
                   std::vector<uint8_t>(300, kPerfect), room.roomId, kSerial),
              nullptr);
    auto result = c.Await(437, played);
    ASSERT_NE(result, nullptr) << server.Output();
    const PvpMatchResultNotify& n = *result->Body<PvpMatchResultNotify>();
    EXPECT_GT(n.players[0].playResult.value2, n.players[1].playResult.value2) << "a win";
    EXPECT_EQ(n.players[0].playResult.value10, 165u) << "the prize the room card shows";
    account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200 + 200) << "the stake";
    EXPECT_EQ(account.at("versus").at("score").get<int>(), 1500 + 165);

    // The same result again: the match is decided already.
    const size_t again = c.ReceivedCount();
    GameScoreRequest& twice = c.Ask<GameScoreRequest>(214);
    twice.songId = room.songId;
    twice.modeKey = room.levelKey;
    ASSERT_NE(c.Answer(215), nullptr);
    EXPECT_EQ(c.Find(437, again), nullptr);
    EXPECT_EQ(lbtest::AccountOf(state.path(), player).at("versus"), account.at("versus"));

    // The result sent again with the play's serial: the first answer, the
    // match's result as it was, and the account as it stood.
    const auto before = lbtest::AccountOf(state.path(), player);
    const size_t resent = c.ReceivedCount();
    GameScoreRequest& copy = c.Ask<GameScoreRequest>(214);
    c.Request().head.word0 = kSerial;
    copy.songId = room.songId;
    copy.modeKey = room.levelKey;
    ASSERT_NE(c.Answer(215), nullptr);
    auto first = c.Await(437, resent);
    ASSERT_NE(first, nullptr) << server.Output();
    EXPECT_EQ(first->Body<PvpMatchResultNotify>()->players[0].playResult.value10, 165u);
    EXPECT_EQ(lbtest::AccountOf(state.path(), player), before) << "nothing credited twice";
    EXPECT_EQ(lbtest::Count(server.Output(), "versus room 2 outcome"), 1u) << server.Output();
  }
  // The list, the comparison and the summary, also after a restart.
  for (bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "at once");
    if (restarted) {
      ASSERT_TRUE(server.Restart()) << server.Output();
    }
    RoadClient c(server, player.c_str());
    c.Ask<FetchPvpInfoRequest>(300, 440).kind = 0;
    auto list = c.Answer(441);
    ASSERT_NE(list, nullptr);
    const auto& rows = list->Body<FetchPvpInfoResponse>()->records;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].matchId == matchId);
    EXPECT_EQ(rows[0].roomType, 2u);
    EXPECT_EQ(rows[0].outcome, 1u);
    EXPECT_EQ(rows[0].value10, 165u);
    EXPECT_STREQ(rows[0].nickName, "Rival");
    EXPECT_EQ(rows[0].flag, restarted ? 1 : 0) << "seen once the summary was shown";
    c.Ask<FetchPvpResultRequest>(300, 442).matchId = matchId;
    auto compare = c.Answer(443);
    ASSERT_NE(compare, nullptr);
    const auto* m = compare->Body<FetchPvpResultResponse>();
    EXPECT_EQ(m->result, 0);
    EXPECT_EQ(m->playResult1.count4, 300u) << "the match's own reports";
    EXPECT_EQ(m->playResult1.value10, 165u);
    EXPECT_GT(m->playResult1.value2, m->playResult2.value2);
    const auto before = lbtest::AccountOf(state.path(), player);
    c.Ask<PvpMainQueryRequest>(300, 445);
    auto summary = c.Answer(446);
    ASSERT_NE(summary, nullptr);
    const auto* s = summary->Body<PvpMainQueryResponse>();
    const std::vector<uint32_t> shown = {s->value2, s->value3, s->value4, s->value6};
    if (!restarted) {
      EXPECT_EQ(shown, (std::vector<uint32_t>{200, 0, 165, 1})) << "gold, diamonds, score, matches";
    } else {
      EXPECT_EQ(shown, (std::vector<uint32_t>{0, 0, 0, 0})) << "shown once";
      EXPECT_EQ(lbtest::AccountOf(state.path(), player), before) << "asked again, nothing changes";
    }
  }
  RoadClient other(server, "versus-other");
  other.Ask<FetchPvpInfoRequest>(300, 440).kind = 0;
  auto theirs = other.Answer(441);
  ASSERT_NE(theirs, nullptr);
  EXPECT_TRUE(theirs->Body<FetchPvpInfoResponse>()->records.empty()) << "another player's list is its own";
}

// An entry the player cannot pay is refused with the game's text for it,
// finds no opponent and changes nothing; a ticket pays instead of the cost.
TEST(OwnFigures, AVersusEntryWithoutEnoughIsRefusedAndATicketPays) {
  lbtest::TempDir data, state;
  lbtest::ServerDataWith(data, "player.txt", "balance 0 40\nbalance 1 5\nenergy 5\n");
  lbtest::LocalServerProcess server({"--data", data.path(), "--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "short-entry");
  const struct {
    uint32_t room;
    uint16_t result;
  } cases[] = {{2, 1202}, {4, 1008}, {99, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.room);
    const auto before = lbtest::AccountOf(state.path(), "short-entry");
    c.Ask<PvpEnterRequest>(300, 434).roomType = k.room;
    const size_t sent = c.ReceivedCount();
    auto a = c.Answer(435);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Body<PvpEnterResponse>()->result, k.result);
    EXPECT_EQ(lbtest::AccountOf(state.path(), "short-entry"), before);
    EXPECT_EQ(c.Find(436, sent), nullptr);
  }
  // Room 1 costs 100 gold: the player's three tickets of room 1 pay.
  c.Ask<PvpEnterRequest>(300, 434).roomType = 1;
  auto a = c.Answer(435);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Body<PvpEnterResponse>()->result, 0);
  const auto account = lbtest::AccountOf(state.path(), "short-entry");
  ASSERT_TRUE(account.count("wallet") && account.count("items")) << server.Output();
  EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, 40), 40);
  EXPECT_NE(account.at("items").dump().find("[404,2]"), std::string::npos) << account.at("items").dump();
}

// An entry sent again with its serial (its answer timed out) gets its
// first answer: one payment, one opponent.
TEST(OwnFigures, AVersusEntrySentAgainWithItsSerialIsPaidOnce) {
  lbtest::TempDir data, state;
  lbtest::LocalServerProcess server({"--data", NoTickets(data), "--state", state.path(), "--match-wait", "600"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "entry-twice");
  const size_t sent = c.ReceivedCount();
  for (int copy = 0; copy < 2; ++copy) {
    c.Ask<PvpEnterRequest>(300, 434).roomType = 4;
    c.Request().head.word0 = 9001;
    auto a = Answer(c, 435);
    ASSERT_NE(a, nullptr) << copy;
    EXPECT_EQ(a->Body<PvpEnterResponse>()->result, 0) << copy;
  }
  ASSERT_NE(c.Await(436, sent), nullptr) << server.Output();
  c.Await(436, c.ReceivedCount());  // the while a second opponent would take to come
  size_t found = 0;
  for (size_t i = sent; i < c.ReceivedCount(); ++i) found += c.At(i)->KeyId() == 436 ? 1 : 0;
  EXPECT_EQ(found, 1u);
  const auto account = lbtest::AccountOf(state.path(), "entry-twice");
  EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200 - 50) << "room 4's 50 gold, once";
  EXPECT_EQ(account.at("versus").at("entries").get<int>(), 1);
}

// An entry whose opponent never came (its answer lost with the line, or no
// opponent at all) is given back whole at the player's next login: the
// ticket as a ticket, the cost in its kind; entered again, it is paid once
// and its opponent comes.
TEST(OwnFigures, AVersusEntryWhoseOpponentNeverCameIsGivenBack) {
  const struct {
    const char* what;
    const char* serverSwitch;
    uint32_t room;
    bool tickets;
    long long goldSpent;
    const char* ticketsLeft;  // of room 1 after the entry again
  } cases[] = {
      {"the line cut on the entry's answer", "--cut-answer", 4, false, 50, nullptr},
      {"a ticket room, the line cut", "--cut-answer", 1, true, 0, "[404,2]"},
      {"no opponent", "--pvp-no-opponent", 4, false, 50, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    lbtest::TempDir data, state;
    std::vector<std::string> args = {"--state", state.path(), "--match-wait", "300", k.serverSwitch};
    if (std::string(k.serverSwitch) == "--cut-answer") args.push_back("434");
    if (!k.tickets) args.insert(args.end(), {"--data", NoTickets(data)});
    lbtest::LocalServerProcess server(args);
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    const std::string player = std::string("lost-entry-") + std::to_string(k.room);
    {
      RoadClient first(server, player.c_str());
      first.Ask<PvpEnterRequest>(300, 434).roomType = k.room;
      first.Request().head.word0 = 31;
      first.Answer(435);
    }
    const auto paid = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(paid.at("versus").at("entry").at("room").get<uint32_t>(), k.room) << "the entry was taken";
    RoadClient again(server, player.c_str());
    auto account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200) << "given back";
    if (k.tickets) { EXPECT_NE(account.at("items").dump().find("[404,3]"), std::string::npos) << account.at("items"); }
    EXPECT_TRUE(lbtest::Has(server.Output(), "given back")) << server.Output();
    if (std::string(k.serverSwitch) == "--pvp-no-opponent") continue;
    const size_t sent = again.ReceivedCount();
    again.Ask<PvpEnterRequest>(300, 434).roomType = k.room;
    again.Request().head.word0 = 32;
    auto a = Answer(again, 435);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Body<PvpEnterResponse>()->result, 0);
    ASSERT_NE(again.Await(436, sent), nullptr) << server.Output();
    account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200 - k.goldSpent) << "one payment";
    if (k.ticketsLeft) { EXPECT_NE(account.at("items").dump().find(k.ticketsLeft), std::string::npos); }
  }
}

// How a match ends, by the account: a draw gives back what its entry took
// in its kind (a ticket as a ticket; a room whose entry took nothing has
// no draw rule), a game over loses whatever the play scored and its record
// holds the notes reported before it. After every match the versus score
// (447) and the balances (352) come ahead of its result, as the account
// holds them.
TEST(OwnFigures, AVersusMatchEndsByItsRulesAndTellsTheAccountsFigures) {
  const struct {
    const char* what;
    const char* outcome;
    uint32_t room;
    bool tickets;
    bool gameOver;
    uint32_t state;  // as the list shows it: 1 won, 2 lost, 4 drawn
    long long gold;  // after the match
    const char* ticketsAfter;
  } cases[] = {
      {"a draw in a ticket room", "draw", 1, true, false, 4, 1200, "[404,3]"},
      {"a draw in a gold room", "draw", 4, false, false, 4, 1200, nullptr},
      {"a draw in a room whose entry took nothing", "draw", 10, false, false, 4, 1200, nullptr},
      {"a game over", "win", 4, false, true, 2, 1150, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    lbtest::TempDir data, state;
    std::vector<std::string> args = {"--state", state.path(), "--match-wait", "300", "--pvp-outcome", k.outcome};
    if (!k.tickets) args.insert(args.end(), {"--data", NoTickets(data)});
    lbtest::LocalServerProcess server(args);
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    const std::string player = "match-end";
    RoadClient c(server, player.c_str());
    auto found = nettest::EnterAndMeet(c, k.room);
    ASSERT_NE(found, nullptr) << server.Output();
    const PvpRoomInfo room = found->Body<PvpMatchFoundNotify>()->room;
    const size_t played = c.ReceivedCount();
    // A run of 37; a game over comes after the misses that emptied the life.
    std::vector<uint8_t> codes(37, kPerfect);
    if (k.gameOver) codes.insert(codes.end(), 11, kMiss);
    ASSERT_NE(Play(c, room.songId, room.levelKey, "first_light/first_light_4k_ez.imd", codes, room.roomId, 5,
                   k.gameOver),
              nullptr);
    auto result = c.Await(437, played);
    ASSERT_NE(result, nullptr) << server.Output();
    size_t at437 = 0, at447 = 0, at352 = 0;
    for (size_t i = played; i < c.ReceivedCount(); ++i) {
      const int32_t key = c.At(i)->KeyId();
      if (key == 437) at437 = i;
      if (key == 447 && at447 == 0) at447 = i;
      if (key == 352 && at352 == 0) at352 = i;
    }
    EXPECT_NE(at447, 0u);
    EXPECT_NE(at352, 0u);
    EXPECT_LT(at447, at437);
    EXPECT_LT(at352, at437);
    const auto account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(c.At(at447)->Body<PlayerValueNotify>()->playerValue, account.at("versus").at("score").get<uint32_t>());
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), k.gold);
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 1, -1), 35) << "no diamonds from a draw";
    if (k.ticketsAfter) { EXPECT_NE(account.at("items").dump().find(k.ticketsAfter), std::string::npos); }
    const auto& match = account.at("versus").at("matches").at(0);
    EXPECT_EQ(match.at("state").get<uint32_t>(), k.state);
    const PvpMatchResultNotify& n = *result->Body<PvpMatchResultNotify>();
    EXPECT_EQ(n.players[0].playResult.count4, 37) << "the play's own notes";
    EXPECT_GT(n.players[0].playResult.value2, 0u);
    EXPECT_TRUE(account.at("versus").at("entry").at("room").get<uint32_t>() == 0) << "decided";
    if (k.room == 10) { EXPECT_TRUE(lbtest::Has(server.Output(), "no draw rule")) << server.Output(); }
  }
}

// The built data, shadowed by symlinks, with the file at `relative` (below
// the data folder) holding `text` instead.
std::string WithFile(lbtest::TempDir& dir, const std::string& relative, const std::string& text) {
  namespace fs = std::filesystem;
  fs::path built = std::string(LANEBEAT_BINARY_DIR) + "/server", into = dir.path();
  for (const auto& part : fs::path(relative)) {
    for (const auto& e : fs::directory_iterator(built))
      if (e.path().filename() != part) fs::create_symlink(e.path(), into / e.path().filename());
    built /= part;
    into /= part;
    if (fs::is_directory(built)) fs::create_directory(into);
  }
  std::ofstream(into, std::ios::binary) << text;
  return dir.path();
}

// A versus result counts the play's reports as its result does, none past
// its chart's judge points, so it never passes the chart's maximum. One of
// a chart the server cannot read (nothing bounds its reports) calls the
// match off: 437 with its error, the match neither decided, listed nor
// credited, and its entry given back, also after a restart.
TEST(OwnFigures, AVersusResultCountsWithinItsChartAndOneItCannotBoundGivesTheEntryBack) {
  // First Light, four lanes, easy (room 1's): 177 judge points, 83460 at
  // most. PaPa room 3 plays First Light's easy PaPa chart: 53 points, 12
  // each at the best grade.
  constexpr uint16_t kEasyPoints = 177, kPaPaPoints = 53;
  const struct {
    const char* what;
    uint32_t room;
    uint16_t reported;       // every one at the best grade
    bool damagedPackage;     // the PaPa chart's package the server serves
    uint16_t result;         // of the 437
    uint32_t score;          // the 437's own play, when decided
  } cases[] = {
      {"reports past the room's chart", 1, kEasyPoints + 40, false, 0, 83460},
      {"PaPa reports past the room's chart", 3, kPaPaPoints + 40, false, 0, 12u * kPaPaPoints},
      {"a PaPa chart the server cannot read", 3, 400, true, 1216, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    lbtest::TempDir state, data;
    std::vector<std::string> args = {"--state", state.path(), "--match-wait", "300", "--pvp-outcome", "win"};
    if (k.damagedPackage) {
      args.push_back("--data");
      args.push_back(WithFile(data, "http/res/song/first_light/first_light_Papa_Easy.zip", "not a zip"));
    }
    lbtest::LocalServerProcess server(args);
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    const std::string player = "versus-bounds";
    RoadClient c(server, player.c_str());
    const auto unentered = lbtest::AccountOf(state.path(), player);
    auto found = nettest::EnterAndMeet(c, k.room);
    ASSERT_NE(found, nullptr) << server.Output();
    const PvpRoomInfo room = found->Body<PvpMatchFoundNotify>()->room;
    const auto before = lbtest::AccountOf(state.path(), player);
    const size_t played = c.ReceivedCount();
    int64_t bonuses = 0;  // a PaPa result's gold
    if (k.room != 3) {
      ASSERT_NE(Play(c, room.songId, room.levelKey, "first_light/first_light_4k_ez.imd",
                     std::vector<uint8_t>(k.reported, kPerfect), room.roomId),
                nullptr);
    } else {
      PaPaPlayRequest& start = c.Ask<PaPaPlayRequest>(300, 387);
      start.songId = room.songId;
      start.difficulty = room.levelKey;
      start.roomId = room.roomId;
      ASSERT_NE(Answer(c, 388), nullptr);
      // In pieces of 200, as the game sends them; the wire carries the grade + 1.
      for (uint16_t first = 0; first < k.reported; first += 200) {
        PaPaReportRequest& report = c.Ask<PaPaReportRequest>(300, 389);
        for (uint16_t i = first; i < std::min<int>(first + 200, k.reported); ++i)
          report.notes.push_back(PaPaNoteJudgement{i, 1});
        report.noteCount = static_cast<uint16_t>(report.notes.size());
        ASSERT_NE(Answer(c, 390), nullptr);
      }
      PaPaResultRequest& result = c.Ask<PaPaResultRequest>(300, 391);
      result.songId = room.songId;
      result.difficulty = room.levelKey;
      auto scored = Answer(c, 392);
      ASSERT_NE(scored, nullptr);
      const PaPaResultResponse& paid = *scored->Body<PaPaResultResponse>();
      bonuses = int64_t{paid.value3} + paid.value4 + paid.value5;
    }
    auto match = c.Await(437, played);
    ASSERT_NE(match, nullptr) << server.Output();
    const PvpMatchResultNotify& n = *match->Body<PvpMatchResultNotify>();
    EXPECT_EQ(n.result, k.result);
    const auto account = lbtest::AccountOf(state.path(), player);
    EXPECT_EQ(account.at("versus").value("entry", Json::object()).value("room", 0u), 0u) << "the entry is spent";
    if (k.result == 0) {
      EXPECT_EQ(n.players[0].playResult.value2, k.score) << "the chart's maximum, not above";
      EXPECT_EQ(k.room == 3 ? n.players[0].playResult.count7 : n.players[0].playResult.count4,
                k.room == 3 ? kPaPaPoints : kEasyPoints);
      continue;
    }
    EXPECT_TRUE(lbtest::Has(server.Output(), "cannot be read to bound them")) << server.Output();
    // Room 3's entry: 100 gold of the new player's 1200.
    const auto gold = [](const auto& a) {
      return a.count("wallet") ? Pair(a.at("wallet").at("balances"), 0, 1200) : 1200;
    };
    EXPECT_EQ(gold(before), 1200 - 100) << "the entry was paid";
    const auto items = [](const auto& a) { return a.count("items") ? a.at("items") : Json(); };
    for (const bool restarted : {false, true}) {
      SCOPED_TRACE(restarted ? "after a restart" : "at once");
      if (restarted) ASSERT_TRUE(server.Restart()) << server.Output();
      const auto now = lbtest::AccountOf(state.path(), player);
      EXPECT_EQ(now.at("versus").at("score"), before.at("versus").at("score")) << "nothing credited";
      EXPECT_EQ(gold(now), 1200 + bonuses) << "the entry's cost given back";
      EXPECT_EQ(items(now), items(unentered));
      EXPECT_EQ(now.at("versus").value("entry", Json::object()).value("room", 0u), 0u) << "no entry open";
      EXPECT_TRUE(now.at("versus").value("matches", Json::array()).empty()) << "nothing decided";
    }
  }
}

// [SECTION] experience and levels

// The account's level part; empty while the player has gathered none.
Json LevelPart(const std::string& state, const std::string& player) {
  const auto account = lbtest::AccountOf(state, player);
  return account.count("level") ? account.at("level") : Json::object();
}

// A data folder of the built data whose player level table is `levels`.
std::string WithLevels(lbtest::TempDir& dir, const std::string& levels, const std::string& experience) {
  namespace fs = std::filesystem;
  const std::string built = std::string(LANEBEAT_BINARY_DIR) + "/server";
  for (const auto& e : fs::directory_iterator(built)) {
    const std::string name = e.path().filename().string();
    if (name != "tables" && name != "play.txt") fs::create_symlink(e.path(), dir.path() + "/" + name);
  }
  for (const auto& e : fs::directory_iterator(built + "/tables"))
    if (e.path().filename() != "vireo_level_client.csv") {
      fs::create_directories(dir.path() + "/tables");
      fs::create_symlink(e.path(), dir.path() + "/tables/" + e.path().filename().string());
    }
  dir.Write("tables/vireo_level_client.csv", "level,f4,f8,f12,f16,songUnlock\n" + levels);
  dir.Write("play.txt", lbtest::BuiltServerFile("play.txt") + "result-experience " + experience + "\n");
  return dir.path();
}

// Two plays of 70 experience each on levels of 100 and 200: the second
// raises the level to 2 with 40 left, says so (384, then 191) and the
// next login carries it. A table the level cannot be completed by adds
// nothing: the result shows no experience and the account stays.
TEST(OwnFigures, ExperienceRaisesTheLevelByTheTableAndABadTableAddsNothing) {
  const struct {
    const char* what;
    std::string levels;
    int32_t level;  // after two plays
    int64_t experience;
    uint16_t shown;  // the second result's experience sum
  } cases[] = {
      {"levels of 100 and 200", "1,100,0,0,0,0\n2,200,0,0,0,0\n3,300,0,0,0,0\n", 2, 40, 70},
      {"level 2's row missing", "1,100,0,0,0,0\n3,300,0,0,0,0\n", 1, 70, 0},
      {"a threshold of 0", "1,0,0,0,0,0\n2,200,0,0,0,0\n", 1, 0, 0},
      {"a negative threshold", "1,-5,0,0,0,0\n", 1, 0, 0},
      {"the last row is the top level: its bar fills", "1,100,0,0,0,0\n", 1, 100, 30},
  };
  lbtest::TempDir kept;  // the first case's account, level 2
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    lbtest::TempDir data, own;
    const lbtest::TempDir& state = k.level == 2 ? kept : own;
    lbtest::LocalServerProcess server(
        {"--data", WithLevels(data, k.levels, "50 15 5"), "--state", state.path()});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    const std::string player = "climber";
    {
      RoadClient c(server, player.c_str());
      ASSERT_NE(Play(c, 1, 2, "first_light/first_light_4k_nm.imd", std::vector<uint8_t>(253, kPerfect)), nullptr);
      const size_t before = c.ReceivedCount();
      auto second = Play(c, 1, 2, "first_light/first_light_4k_nm.imd", std::vector<uint8_t>(253, kPerfect));
      ASSERT_NE(second, nullptr);
      const auto* r = second->Body<GameScoreResponse>();
      EXPECT_EQ(r->expPart1 + r->expPart2 + r->expPart3, k.shown);
      // The rank notice, then the level-up and the values.
      ASSERT_NE(c.Await(216, before), nullptr);
      std::shared_ptr<MessageRecord> up = c.Find(384, before);
      for (int i = 0; i < 10 && k.level == 2 && up == nullptr; ++i) up = c.Await(384, before);
      EXPECT_EQ(up != nullptr, k.level == 2);
      if (up) {
        EXPECT_EQ(up->Body<LevelUpNotify>()->value1, 2);
      }
      if (auto values = c.Find(191, before)) {
        EXPECT_EQ(values->Body<PlayerValuesNotify>()->level, 2u);
      }
    }
    const Json level = LevelPart(state.path(), player);
    EXPECT_EQ(level.value("level", 1), k.level);
    EXPECT_EQ(level.value("experience", int64_t{0}), k.experience);
    RoadClient again(server, player.c_str());
    const auto* login = again.Find(102)->Body<LoginResponse>();
    EXPECT_EQ(login->player.value5, k.level);
    EXPECT_EQ(login->player.value6, k.experience);
  }
  // The level-2 account under a table whose last row is level 1: its level
  // is past the table, and a play adds nothing.
  lbtest::TempDir data;
  lbtest::LocalServerProcess server({"--data", WithLevels(data, "1,100,0,0,0,0\n", "50 15 5"), "--state", kept.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const Json before = LevelPart(kept.path(), "climber");
  RoadClient c(server, "climber");
  auto played = Play(c, 1, 2, "first_light/first_light_4k_nm.imd", std::vector<uint8_t>(253, kPerfect));
  ASSERT_NE(played, nullptr);
  const auto* r = played->Body<GameScoreResponse>();
  EXPECT_EQ(r->expPart1 + r->expPart2 + r->expPart3, 0);
  const Json after = LevelPart(kept.path(), "climber");
  EXPECT_EQ(after.value("level", 0), before.value("level", -1));
  EXPECT_EQ(after.value("experience", 0), before.value("experience", -1));
  EXPECT_NE(server.Output().find("past the level table's last row"), std::string::npos) << server.Output();
}

// [SECTION] PaPa bonuses

// A play with a miss after three best notes: the bonuses are the play's
// own (5 gold a best note, 20 a star, 5 a note of the longest run) and
// their gold reaches the account.
TEST(OwnFigures, PaPaBonusesComeFromThePlayAndArePaid) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "papa-bonus");
  PaPaPlayRequest& start = c.Ask<PaPaPlayRequest>(300, 387);
  start.songId = 1;
  start.difficulty = 1;
  ASSERT_NE(c.Answer(388), nullptr);
  auto& report = c.Ask<PaPaReportRequest>(300, 389);
  uint16_t note = 0;
  // The wire's grade + 1: best, best, best, miss, great, best.
  for (uint8_t grade : {1, 1, 1, 4, 2, 1}) report.notes.push_back(PaPaNoteJudgement{note++, grade});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  ASSERT_NE(c.Answer(390), nullptr);
  auto& result = c.Ask<PaPaResultRequest>(300, 391);
  result.songId = 1;
  result.difficulty = 1;
  auto answer = c.Answer(392);
  ASSERT_NE(answer, nullptr);
  const auto* r = answer->Body<PaPaResultResponse>();
  const uint32_t stars = r->flag1;
  EXPECT_EQ(r->value2, 3u) << "the longest run";
  EXPECT_EQ((std::vector<uint32_t>{r->value3, r->value4, r->value5}), (std::vector<uint32_t>{4 * 5, stars * 20, 3 * 5}));
  const auto account = lbtest::AccountOf(state.path(), "papa-bonus");
  EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200 + 20 + stars * 20 + 15);
}

// [SECTION] the profile card, the floor result, the quests, the friends rank

std::vector<uint32_t> OwnProfile(RoadClient& c, const char* openId) {
  std::snprintf(c.Ask<FetchPersonalInfoRequest>(300, 382).openId, 64, "%s", openId);
  auto a = c.Answer(383);
  if (a == nullptr) return {};
  const auto* r = a->Body<FetchPersonalInfoResponse>();
  return {r->value1, r->value2, r->value3, r->value4, r->value5, r->value6, r->value7, r->value8, r->value9, r->value10};
}

// A new account's card holds zeros; an SSS play without a miss, a PaPa
// play and a floor passed move its crowns, floors, scores and stars by
// what they earned, and the main page's friends rank places the player by
// its floor score.
TEST(OwnFigures, TheOwnProfileAndFriendsRankAreTheAccountsFigures) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "profiled");
  EXPECT_EQ(OwnProfile(c, "profiled"), std::vector<uint32_t>(10, 0));

  ASSERT_NE(Play(c, 1, 2, "first_light/first_light_4k_nm.imd", std::vector<uint8_t>(253, kPerfect)), nullptr);
  PaPaPlayRequest& start = c.Ask<PaPaPlayRequest>(300, 387);
  start.songId = 1;
  start.difficulty = 1;
  ASSERT_NE(c.Answer(388), nullptr);
  auto& report = c.Ask<PaPaReportRequest>(300, 389);
  for (uint16_t i = 0; i < 10; ++i) report.notes.push_back(PaPaNoteJudgement{i, 1});
  report.noteCount = 10;
  ASSERT_NE(c.Answer(390), nullptr);
  auto& papa = c.Ask<PaPaResultRequest>(300, 391);
  papa.songId = 1;
  papa.difficulty = 1;
  ASSERT_NE(c.Answer(392), nullptr);
  FloorResultRequest& floor = c.Ask<FloorResultRequest>(300, 310);
  floor.stats.hitCount = 90;
  floor.stats.missCount = 10;
  auto floorResult = c.Answer(311);
  ASSERT_NE(floorResult, nullptr);
  const uint32_t floorScore = floorResult->Body<FloorResultResponse>()->value8;

  const std::vector<uint32_t> card = OwnProfile(c, "profiled");
  ASSERT_EQ(card.size(), 10u);
  // The floor's D on First Light's easy chart is a chart played too.
  EXPECT_EQ((std::vector<uint32_t>{card[0], card[1], card[2]}), (std::vector<uint32_t>{1, 1, 2}))
      << "crowns: SSS, no miss, played";
  EXPECT_EQ((std::vector<uint32_t>{card[3], card[4], card[7], card[8]}),
            (std::vector<uint32_t>{1, 1, floorScore, floorScore}));
  EXPECT_EQ(card[9], 5u + 5u) << "an SSS chart's stars and the PaPa play's";

  // The 30 friends of main_page.txt score 300000 down to 39000: the player,
  // by its own floor score, comes after them, on the second page.
  auto& ask = c.Ask<FetchFriendFloorRankRequest>(300, 499);
  ask.kind = 18;
  ask.first = 25;
  ask.count = 25;
  auto page = c.Answer(500);
  ASSERT_NE(page, nullptr);
  const auto* ranks = page->Body<FetchFriendFloorRankResponse>();
  EXPECT_EQ(ranks->total, 31);
  EXPECT_EQ(ranks->value2, 31u) << "placed by its own floor score";
  ASSERT_FALSE(ranks->entries.empty());
  EXPECT_STREQ(ranks->entries.back().openId, "profiled");
  EXPECT_EQ(ranks->entries.back().score, floorScore);
}

// The floor result grades and counts a play as the song result does: the
// same reports give the same grade, and the combo is the longest run.
TEST(OwnFigures, AFloorResultGradesAsTheSongResultAndItsComboIsTheLongestRun) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  std::vector<uint8_t> codes(253, kPerfect);
  for (size_t i = 0; i < codes.size(); i += 27) codes[i] = kMiss;  // 10 misses, a longest run of 26
  RoadClient song(server, "song-grader");
  auto songResult = Play(song, 1, 2, "first_light/first_light_4k_nm.imd", codes);
  ASSERT_NE(songResult, nullptr) << server.Output();
  RoadClient floor(server, "floor-grader");
  // The shipped tower's first floor plays First Light's normal chart.
  PlayRequest& start = floor.Ask<PlayRequest>(107);
  const std::string digest = MD5::OfFile(kSongs + "first_light/first_light_4k_nm.imd");
  start.songId = 1;
  start.levelKey = 2;
  start.mode = 1;
  std::memcpy(start.songName, digest.data(), sizeof start.songName);
  ASSERT_NE(Answer(floor, 108), nullptr);
  ReportRequest& report = floor.Ask<ReportRequest>(109);
  for (size_t i = 0; i < codes.size(); ++i) report.notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), codes[i]});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  ASSERT_NE(Answer(floor, 110), nullptr);
  FloorResultRequest& result = floor.Ask<FloorResultRequest>(300, 310);
  result.stats.hitCount = 243;
  result.stats.missCount = 10;
  auto answer = Answer(floor, 311);
  ASSERT_NE(answer, nullptr);
  const auto* f = answer->Body<FloorResultResponse>();
  const auto* s = songResult->Body<GameScoreResponse>();
  EXPECT_EQ(f->flag1, s->grade);
  EXPECT_EQ(f->value3, static_cast<uint32_t>(s->score));
  EXPECT_EQ(f->value4, 26u) << "the longest run, not the hits";
  EXPECT_EQ(f->value5, 243u);
  EXPECT_EQ(f->value7, 10u);
}

// A visit of the quests (the quest stage's operation report) moves the
// daily task that counts it; another report moves nothing.
TEST(OwnFigures, TheQuestsLookedAtMoveTheirDailyTask) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "quest-visitor");
  auto progress = [&c] {
    c.Ask<FetchStarDailyRequest>(300, FetchStarDailyRequest::kId);
    auto a = c.Answer(FetchStarDailyResponse::kId);
    uint32_t p = 0xFFFF;
    if (a)
      for (const auto& t : a->Body<FetchStarDailyResponse>()->taskList.tasks)
        if (t.taskId == 5) p = t.progress;
    return p;
  };
  EXPECT_EQ(progress(), 0u);
  for (uint32_t operation : {45u, 13u}) {
    OperationReportRequest& r = c.Ask<OperationReportRequest>(300, 433);
    r.operationId = operation;
    r.count = 1;
    c.Send();
  }
  EXPECT_EQ(progress(), 1u);
}

// A quest the game has no row for: a rewards.txt line naming one, or one
// whose target is not its row's, stops the server, named; a prize asked
// for such an id is refused and keeps nothing.
TEST(OwnFigures, AQuestWithoutATableRowIsRefused) {
  for (const char* line : {"quest 4242 1 song 1 0 10\n", "quest 9999 5 song 1 0 150\n"}) {
    SCOPED_TRACE(line);
    lbtest::TempDir data;
    lbtest::ServerDataWith(data, "rewards.txt", lbtest::BuiltServerFile("rewards.txt") + line);
    lbtest::LocalServerProcess server({"--data", data.path()});
    EXPECT_FALSE(server.Ready());
    EXPECT_NE(server.Output().find("rewards.txt"), std::string::npos) << server.Output();
    EXPECT_NE(server.Output().find("quest table (19)"), std::string::npos) << server.Output();
  }
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "quest-asker");
  const auto before = lbtest::AccountOf(state.path(), "quest-asker");
  c.Ask<ReceiveQuestPrizeRequest>(300, 425).questId = 4242;
  auto a = Answer(c, 426);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->Body<ReceiveQuestPrizeResponse>()->value1, 0u);
  EXPECT_EQ(lbtest::AccountOf(state.path(), "quest-asker"), before);
}

}  // namespace
