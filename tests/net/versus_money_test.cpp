// A versus entry's money under every way a match can go, and results held
// to the play that was started, from the real local server and its account
// file through the game's connection code: an entry of every cost kind
// comes back in what it took (a draw, no opponent within the game's wait);
// a match the game never took up is given back at the next login and its
// room refuses a start; a match whose play was left is lost at the next
// login or entry, while a game that logged in again after a lost line
// still gets its result; a draw is no reward in the summary; a result of
// another song, chart, kind or serial is refused and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "road_plays.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nettest::EnterAndMeet;

using nettest::kPerfectReport;
using nettest::LongAnswer;
using nettest::Pair;
using nettest::RoadClient;
using Json = nlohmann::json;

constexpr const char* kEasyChart = "first_light/first_light_4k_ez.imd";
// The player's start: 1200 gold, 35 diamonds, three tickets of room 1.
constexpr long long kGold = 1200, kDiamonds = 35;

// The shipped rooms and three of the tests': room 11 costs 150 of cost kind
// 2 (gold, as prices write it), room 12 costs 4 of kind 3 (diamonds), room
// 13 costs 10 of kind 4, which nobody pays in: the server refuses it.
std::string MoneyData(lbtest::TempDir& dir, const std::string& pvpLines = "") {
  lbtest::ServerDataWith(
      dir, {{"tables/vireo_room_client.csv",
             lbtest::BuiltServerFile("tables/vireo_room_client.csv") +
                 "11,1,2,150,1,30,40,0,1,1,0\n12,1,3,4,7,2,40,0,1,1,0\n13,1,4,10,1,10,10,0,1,1,0\n"},
            {"pvp.txt", lbtest::BuiltServerFile("pvp.txt") + "song 11 1 1\nsong 12 1 1\nsong 13 1 1\n" + pvpLines}});
  return dir.path();
}

struct Wallet {
  long long gold = 0, diamonds = 0, tickets = 0;
  bool operator==(const Wallet&) const = default;
};

Wallet WalletOf(const std::string& state, const std::string& player) {
  const auto account = lbtest::AccountOf(state, player);
  Wallet w{kGold, kDiamonds, 3};
  if (account.count("wallet")) {
    w.gold = Pair(account.at("wallet").at("balances"), 0, kGold);
    w.diamonds = Pair(account.at("wallet").at("balances"), 1, kDiamonds);
  }
  if (account.count("items")) w.tickets = Pair(account.at("items").at("items"), 404, 0);
  return w;
}

Json VersusOf(const std::string& state, const std::string& player) {
  const auto account = lbtest::AccountOf(state, player);
  return account.count("versus") ? account.at("versus") : Json::object();
}

// A PaPa play's start and result, each with `serial`; the result's answer.
std::shared_ptr<MessageRecord> StartPaPa(RoadClient& c, uint16_t song, uint8_t difficulty, uint32_t serial) {
  PaPaPlayRequest& start = c.Ask<PaPaPlayRequest>(300, 387);
  c.Request().head.word0 = serial;
  start.songId = song;
  start.difficulty = difficulty;
  return LongAnswer(c, 388);
}
std::shared_ptr<MessageRecord> PaPaResult(RoadClient& c, uint16_t song, uint8_t difficulty, uint32_t serial) {
  PaPaResultRequest& result = c.Ask<PaPaResultRequest>(300, 391);
  c.Request().head.word0 = serial;
  result.songId = song;
  result.difficulty = difficulty;
  return LongAnswer(c, 392);
}

// [SECTION] what an entry took comes back as it was taken

// A drawn match gives back what its entry took, to where it came from,
// and says so (437's own play: the reward type and count; the list row
// likewise); the reward summary counts the matches and nothing that came
// back. A room the server could not give back is refused like an unknown
// one, and neither changes the account.
TEST(VersusMoney, ADrawGivesEveryCostKindBackAsItWasTakenAndIsNoReward) {
  lbtest::TempDir data, state;
  lbtest::LocalServerProcess server({"--data", MoneyData(data), "--state", state.path(), "--pvp-outcome", "draw"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  EXPECT_TRUE(lbtest::Has(server.Output(), "versus room 13 costs 10 of kind 4, which cannot be given back"))
      << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string player = "drawer";
  RoadClient c(server, player.c_str());
  for (uint32_t room : {13u, 99u}) {
    SCOPED_TRACE(room);
    const auto before = lbtest::AccountOf(state.path(), player);
    c.Ask<PvpEnterRequest>(300, 434).roomType = room;
    auto refused = LongAnswer(c, 435);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Body<PvpEnterResponse>()->result, 1);
    EXPECT_EQ(lbtest::AccountOf(state.path(), player), before);
  }
  const struct {
    uint32_t room;
    const char* chart;  // of the room's song in pvp.txt
    Wallet paid;        // what the entry took
    uint32_t backKind, back;
  } rooms[] = {
      {1, kEasyChart, {0, 0, 1}, 5, 1},                          // the room's ticket
      {11, kEasyChart, {150, 0, 0}, 1, 150},                     // cost kind 2: gold
      {12, kEasyChart, {0, 4, 0}, 7, 4},                         // cost kind 3: diamonds
      {2, "night_lanes/night_lanes_4k_nm.imd", {0, 10, 0}, 7, 10},  // cost kind 7: diamonds
  };
  uint32_t serial = 500;
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.room);
    const Wallet before = WalletOf(state.path(), player);
    auto found = EnterAndMeet(c, r.room);
    ASSERT_NE(found, nullptr) << server.Output();
    const Wallet during = WalletOf(state.path(), player);
    EXPECT_EQ(during, (Wallet{before.gold - r.paid.gold, before.diamonds - r.paid.diamonds,
                              before.tickets - r.paid.tickets}));
    const PvpRoomInfo match = found->Body<PvpMatchFoundNotify>()->room;
    const size_t played = c.ReceivedCount();
    ASSERT_NE(nettest::Play(c, match.songId, match.levelKey, r.chart, std::vector<uint8_t>(37, kPerfectReport),
                            match.roomId, ++serial),
              nullptr);
    auto result = c.Await(437, played);
    ASSERT_NE(result, nullptr) << server.Output();
    const PvpPlayResultInfo& own = result->Body<PvpMatchResultNotify>()->players[0].playResult;
    EXPECT_EQ(own.value2, result->Body<PvpMatchResultNotify>()->players[1].playResult.value2) << "a draw";
    EXPECT_EQ(own.value9, r.backKind);
    EXPECT_EQ(own.value11, r.back);
    EXPECT_EQ(own.value10, 0u) << "no prize";
    EXPECT_EQ(WalletOf(state.path(), player), before) << "given back where it came from";
  }
  c.Ask<FetchPvpInfoRequest>(300, 440).kind = 0;
  auto list = LongAnswer(c, 441);
  ASSERT_NE(list, nullptr);
  const auto& rows = list->Body<FetchPvpInfoResponse>()->records;
  ASSERT_EQ(rows.size(), std::size(rooms));
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rooms[std::size(rooms) - 1 - i];  // newest first
    SCOPED_TRACE(r.room);
    EXPECT_EQ(rows[i].outcome, 4u);
    EXPECT_EQ(rows[i].value6, r.backKind);
    EXPECT_EQ(rows[i].value7, r.back);
  }
  c.Ask<PvpMainQueryRequest>(300, 445);
  auto summary = LongAnswer(c, 446);
  ASSERT_NE(summary, nullptr);
  const auto* s = summary->Body<PvpMainQueryResponse>();
  EXPECT_EQ((std::vector<uint32_t>{s->value2, s->value3, s->value4, s->value6}),
            (std::vector<uint32_t>{0, 0, 0, 4}))
      << "gold, diamonds, score won; the matches";
}

// The server seeks an opponent only as long as the game waits for one: an
// opponent who would come later never does, and the entry comes back in
// what it took when the search ends (the test's search is shortened).
TEST(VersusMoney, TheSearchEndsWithTheGamesWaitAndGivesTheEntryBack) {
  lbtest::TempDir data, state;
  lbtest::LocalServerProcess server(
      {"--data", MoneyData(data, "search-wait 1000\n"), "--state", state.path(), "--match-wait", "2000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string player = "unmatched";
  RoadClient c(server, player.c_str());
  const size_t from = c.ReceivedCount();
  size_t searches = 0;
  for (uint32_t room : {1u, 11u, 12u}) {
    SCOPED_TRACE(room);
    const Wallet before = WalletOf(state.path(), player);
    c.Ask<PvpEnterRequest>(300, 434).roomType = room;
    auto entered = LongAnswer(c, 435);
    ASSERT_NE(entered, nullptr);
    ASSERT_EQ(entered->Body<PvpEnterResponse>()->result, 0);
    EXPECT_NE(WalletOf(state.path(), player), before) << "paid";
    ASSERT_TRUE(lbtest::RecordComes([&] { return WalletOf(state.path(), player) == before; }))
        << "given back\n" << server.Output();
    EXPECT_TRUE(server.WaitFor("no opponent was found", ++searches)) << server.Output();
    EXPECT_EQ(VersusOf(state.path(), player).at("entry").at("room").get<uint32_t>(), 0u);
  }
  // The while the last opponent would have taken to come.
  c.Await(436, c.ReceivedCount());
  EXPECT_EQ(c.Find(436, from), nullptr) << "no match after the search";
}

// [SECTION] a match never started, a match left

// The match found, but the game never took it up (its notice lost): the
// next login gives the entry back in its kind, and the match's room then
// refuses a start, changing nothing.
TEST(VersusMoney, AMatchTheGameNeverTookUpIsGivenBackAtTheNextLogin) {
  lbtest::TempDir data, state;
  lbtest::LocalServerProcess server({"--data", MoneyData(data), "--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string player = "notice-lost";
  PvpRoomInfo match;
  {
    RoadClient c(server, player.c_str());
    auto found = EnterAndMeet(c, 11);
    ASSERT_NE(found, nullptr) << server.Output();
    match = found->Body<PvpMatchFoundNotify>()->room;
    EXPECT_EQ(WalletOf(state.path(), player).gold, kGold - 150);
  }
  RoadClient again(server, player.c_str());
  EXPECT_EQ(WalletOf(state.path(), player), (Wallet{kGold, kDiamonds, 3})) << server.Output();
  EXPECT_EQ(VersusOf(state.path(), player).at("entry").at("room").get<uint32_t>(), 0u);
  const auto before = lbtest::AccountOf(state.path(), player);
  auto start = nettest::StartKeyPlay(again, match.songId, match.levelKey, kEasyChart, match.roomId, 41);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Body<PlayResponse>()->result, 1215);
  EXPECT_EQ(lbtest::AccountOf(state.path(), player), before);
}

// A match whose play started and was left (the game gone) is lost, as a
// game over is: at the next login once its result has not come, or at the
// next entry; its entry stays spent, the rank level takes its step down,
// the list shows it lost and the summary counts it without a reward. A
// game that logged in again after a lost line and sends its play's result
// gets the match decided by it.
TEST(VersusMoney, AMatchLeftAfterItsPlayStartedIsLostAtTheNextLoginOrEntry) {
  const struct {
    const char* how;
    bool resultAfterLogin;
    bool enterAgain;
    uint32_t state;            // as the list shows it
    const char* resumeWait;  // how long the login waits for the result
  } cases[] = {
      {"the game gone, logged in again", false, false, 2, "400"},
      {"entered again", false, true, 2, "400"},
      {"the line lost, its result sent after the login", true, false, 1, "20000"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.how);
    lbtest::TempDir data, state;
    lbtest::LocalServerProcess server({"--data", MoneyData(data, std::string("resume-wait ") + k.resumeWait +
                                                                   "\nrank-level 3\n"),
                                       "--state", state.path(), "--pvp-outcome", "win"});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    const std::string player = "leaver";
    constexpr uint32_t kSerial = 61;
    const std::vector<uint8_t> reported(20, kPerfectReport);
    PvpRoomInfo match;
    std::unique_ptr<RoadClient> c = std::make_unique<RoadClient>(server, player.c_str());
    auto found = EnterAndMeet(*c, 4);
    ASSERT_NE(found, nullptr) << server.Output();
    match = found->Body<PvpMatchFoundNotify>()->room;
    auto start = nettest::StartKeyPlay(*c, match.songId, match.levelKey, kEasyChart, match.roomId, kSerial);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->Body<PlayResponse>()->result, 0);
    ASSERT_NE(nettest::ReportKeyPlay(*c, reported, kSerial), nullptr);
    if (k.enterAgain) {
      c->Ask<PvpEnterRequest>(300, 434).roomType = 4;
      ASSERT_NE(LongAnswer(*c, 435), nullptr);
    } else {
      c.reset();
      c = std::make_unique<RoadClient>(server, player.c_str());
    }
    if (k.resultAfterLogin) {
      const size_t sent = c->ReceivedCount();
      ASSERT_NE(nettest::ReportKeyPlay(*c, std::vector<uint8_t>(37, kPerfectReport), kSerial), nullptr);
      ASSERT_NE(nettest::SendKeyResult(*c, match.songId, match.levelKey, kSerial), nullptr);
      ASSERT_NE(c->Await(437, sent), nullptr) << server.Output();
    } else if (!k.enterAgain) {
      // The login decides the left match after its wait for the result.
      ASSERT_TRUE(lbtest::RecordComes(
          [&] { return VersusOf(state.path(), player).value("matches", Json::array()).size() == 1; }))
          << server.Output();
    }
    const Json versus = VersusOf(state.path(), player);
    ASSERT_EQ(versus.at("matches").size(), 1u) << server.Output();
    EXPECT_EQ(versus.at("matches").at(0).at("state").get<uint32_t>(), k.state);
    EXPECT_EQ(lbtest::Count(server.Output(), "versus result of room "), 1u) << "decided once\n" << server.Output();
    const long long spent = k.enterAgain ? 100 : 50;  // room 4's 50 gold, once a match
    EXPECT_EQ(WalletOf(state.path(), player).gold, kGold - spent + (k.state == 1 ? 50 : 0)) << "a win's stake";
    EXPECT_EQ(versus.at("rankLevel").get<int>(), k.state == 2 ? 2 : 4) << "pvp.txt's level 3, a step each way";
    if (k.state != 2) continue;
    EXPECT_EQ(versus.at("matches").at(0).at("own").at(4).get<int>(), 0) << "the reported notes, no misses";
    EXPECT_EQ(versus.at("matches").at(0).at("own").at(2).get<int>(), 20) << "the notes reported before it was left";
    c->Ask<PvpMainQueryRequest>(300, 445);
    auto summary = LongAnswer(*c, 446);
    ASSERT_NE(summary, nullptr);
    const auto* s = summary->Body<PvpMainQueryResponse>();
    EXPECT_EQ((std::vector<uint32_t>{s->value2, s->value3, s->value4, s->value6}), (std::vector<uint32_t>{0, 0, 0, 1}));
  }
}

// [SECTION] a result is the started play's

// A key-mode play of song 1's easy four lanes and a PaPa play: a result of
// another song, chart, kind, serial or play mode is refused (1214) and
// changes nothing; the play's own is scored once, and then no other.
TEST(VersusMoney, OnlyTheStartedPlaysResultIsTaken) {
  lbtest::TempDir data, state;
  lbtest::LocalServerProcess server({"--data", MoneyData(data), "--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string player = "binder";
  RoadClient c(server, player.c_str());
  const auto refusedKey = [&](uint16_t song, uint8_t key, uint32_t serial) {
    const auto before = lbtest::AccountOf(state.path(), player);
    auto a = nettest::SendKeyResult(c, song, key, serial);
    EXPECT_EQ(lbtest::AccountOf(state.path(), player), before);
    return a ? a->Body<GameScoreResponse>()->result : -1;
  };
  EXPECT_EQ(refusedKey(1, 1, 0), 1214) << "no play started";
  ASSERT_NE(nettest::StartKeyPlay(c, 1, 1, kEasyChart, {}, 77), nullptr);
  ASSERT_NE(nettest::ReportKeyPlay(c, std::vector<uint8_t>(37, kPerfectReport), 77), nullptr);
  const struct {
    const char* what;
    uint16_t song;
    uint8_t key;
    uint32_t serial;
  } wrong[] = {{"another song", 2, 1, 77}, {"another chart", 1, 2, 77}, {"another serial", 1, 1, 78}};
  for (const auto& w : wrong) EXPECT_EQ(refusedKey(w.song, w.key, w.serial), 1214) << w.what;
  {
    const auto before = lbtest::AccountOf(state.path(), player);
    auto papa = PaPaResult(c, 1, 1, 77);
    ASSERT_NE(papa, nullptr);
    EXPECT_EQ(papa->Body<PaPaResultResponse>()->result, 1214) << "a PaPa result of a key-mode play";
    EXPECT_EQ(lbtest::AccountOf(state.path(), player), before);
  }
  auto own = nettest::SendKeyResult(c, 1, 1, 77);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Body<GameScoreResponse>()->result, 0);
  EXPECT_GT(own->Body<GameScoreResponse>()->score, 0);
  EXPECT_EQ(refusedKey(1, 1, 79), 1214) << "the play is over";

  // A floor's play (mode 1) sends its own result: a 214 is not its.
  ASSERT_NE(nettest::StartKeyPlay(c, 1, 1, kEasyChart, {}, 80, 1), nullptr);
  EXPECT_EQ(refusedKey(1, 1, 80), 1214) << "a floor's play";

  // A garbled PaPa result: no song of the play, no bonus paid.
  ASSERT_NE(StartPaPa(c, 1, 1, 90), nullptr);
  {
    const auto before = lbtest::AccountOf(state.path(), player);
    auto garbled = PaPaResult(c, 2394, 1, 90);
    ASSERT_NE(garbled, nullptr);
    EXPECT_EQ(garbled->Body<PaPaResultResponse>()->result, 1214);
    EXPECT_EQ(lbtest::AccountOf(state.path(), player), before);
    EXPECT_EQ(refusedKey(1, 1, 90), 1214) << "a key-mode result of a PaPa play";
  }
  auto papa = PaPaResult(c, 1, 1, 90);
  ASSERT_NE(papa, nullptr);
  EXPECT_EQ(papa->Body<PaPaResultResponse>()->result, 0);

  // A match's play: a result with another serial decides nothing.
  auto found = EnterAndMeet(c, 4);
  ASSERT_NE(found, nullptr) << server.Output();
  const PvpRoomInfo match = found->Body<PvpMatchFoundNotify>()->room;
  ASSERT_NE(nettest::StartKeyPlay(c, match.songId, match.levelKey, kEasyChart, match.roomId, 95), nullptr);
  const size_t sent = c.ReceivedCount();
  EXPECT_EQ(refusedKey(match.songId, match.levelKey, 96), 1214);
  EXPECT_EQ(c.Find(437, sent), nullptr);
  EXPECT_TRUE(VersusOf(state.path(), player).at("entry").at("started").get<bool>()) << "still the player's to play";
}

}  // namespace
