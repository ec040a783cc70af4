// Prizes bound to what paid for them, beside the ledger's table of faults
// (account_ledger_test.cpp), through the client's connection code against
// the real local server and read back from its account file: the wheel's
// prize taken after the spin that gave it, a claim of nothing won, an
// account from before prizes came with their spins, a second luck draw, a
// score exchange for days and the refused ones; and a revive that takes
// the price its popup shows, free revives counted per day.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "road_client.h"
#include "road_plays.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using nettest::LongAnswer;
using nettest::Pair;
using nettest::RoadClient;
using Answer = std::shared_ptr<MessageRecord>;

constexpr uint16_t kTakenAlready = 1163;
constexpr uint16_t kLuckCharm = 121;
// Songs the rows grant: Tide Gift 5 (the wheel's first prize, the score
// offer's song, exchange 2's) and Festival Beat 10 (exchange 1).
constexpr int kSong5 = 5, kSong10 = 10;
// How a song is held: not at all, for good, or for days.
enum Held : int { kNone = -1, kForGood = 0, kForDays = 1 };

// What the player holds of everything the rows move, from the account
// file; a part the player never changed is the data files' start (player.txt:
// 1200 gold, 35 diamonds; pvp.txt: 1500 versus score; wheel.txt: 20 keys).
struct Holdings {
  long long gold = 1200, diamonds = 35, score = 1500, keys = 20, charms = 0;
  Held song5 = kNone, song10 = kNone;
  size_t prizesUntaken = 0;  // the wheel's, given with their spins
  bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h) {
  return out << "gold " << h.gold << ", diamonds " << h.diamonds << ", score " << h.score << ", keys " << h.keys
             << ", charms " << h.charms << ", song 5 " << h.song5 << ", song 10 " << h.song10 << ", untaken "
             << h.prizesUntaken;
}

Holdings HoldingsOf(const std::string& state, const std::string& player) {
  auto a = lbtest::AccountOf(state, player);
  Holdings h;
  if (a.count("wallet")) {
    h.gold = Pair(a.at("wallet").at("balances"), 0, h.gold);
    h.diamonds = Pair(a.at("wallet").at("balances"), 1, h.diamonds);
  }
  if (a.count("versus")) h.score = a.at("versus").at("score").get<long long>();
  if (a.count("wheel")) {
    h.keys = a.at("wheel").at("keys").get<long long>();
    h.prizesUntaken = a.at("wheel").value("given", nlohmann::json::array()).size();
  }
  if (a.count("items")) h.charms = Pair(a.at("items").at("items"), kLuckCharm, 0);
  const auto song = [&](int id) {
    if (!a.count("songs")) return kNone;
    const long long until = Pair(a.at("songs").at("owned"), id, -1);
    return until < 0 ? kNone : until == 0 ? kForGood : kForDays;
  };
  h.song5 = song(kSong5);
  h.song10 = song(kSong10);
  return h;
}

// One row's server and player; a row may cut the line and start the
// server again on the same accounts, then goes on with a new connection.
class Road {
 public:
  Road(const std::vector<std::string>& args, lbtest::TempDir& state) : state_(state.path()) {
    std::vector<std::string> all = {"--state", state_};
    all.insert(all.end(), args.begin(), args.end());
    server_ = std::make_unique<lbtest::LocalServerProcess>(all);
    if (server_->Ready()) client_ = std::make_unique<RoadClient>(*server_, kPlayer);
  }
  bool Ready() const { return client_ != nullptr; }
  RoadClient& c() { return *client_; }
  lbtest::LocalServerProcess& server() { return *server_; }
  void Restart() {
    client_.reset();
    ASSERT_TRUE(server_->Restart()) << server_->Output();
    client_ = std::make_unique<RoadClient>(*server_, kPlayer);
  }
  Holdings Now() const { return HoldingsOf(state_, kPlayer); }
  const std::string& State() const { return state_; }
  static constexpr const char* kPlayer = "paid-prizes";

 private:
  std::string state_;
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  std::unique_ptr<RoadClient> client_;
};

// [SECTION] the requests, as the game sends them

Answer Spin(RoadClient& c, uint32_t serial) {
  c.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 6;
  c.Request().head.word0 = serial;
  return LongAnswer(c, 313);
}
Answer Draw(RoadClient& c, uint32_t serial) {
  c.Ask<PaPaRandomLuckRequest>(300, 409);
  c.Request().head.word0 = serial;
  return LongAnswer(c, 410);
}
Answer Exchange(RoadClient& c, uint32_t id, uint32_t serial) {
  c.Ask<OpenPvpBoxRequest>(300, 438).boxId = id;
  c.Request().head.word0 = serial;
  return LongAnswer(c, 439);
}
Answer Revive(RoadClient& c, uint16_t song) {
  c.Ask<ReviveRequest>(300, 385).songId = song;
  return LongAnswer(c, 386);
}
uint16_t Result(const Answer& a) {
  if (a == nullptr) return 0xFFFF;
  if (const auto* spin = a->Body<OpenFloorBoxResponse>()) return spin->result;
  if (const auto* draw = a->Body<PaPaRandomLuckResponse>()) return draw->result;
  if (const auto* exchange = a->Body<OpenPvpBoxResponse>()) return exchange->result;
  if (const auto* revive = a->Body<ReviveResponse>()) return revive->result;
  if (const auto* prize = a->Body<ReceiveRewardResponse>()) return prize->result;
  return 0xFFFE;
}
// The table-29 reward a spin's answer names, the reward row a draw's does.
uint32_t Won(const Answer& a) {
  if (a == nullptr) return 0;
  if (const auto* spin = a->Body<OpenFloorBoxResponse>()) return spin->rewardId;
  if (const auto* draw = a->Body<PaPaRandomLuckResponse>()) return draw->songId;
  return 0;
}

// [SECTION] the table

struct Row {
  const char* name;
  std::vector<std::string> args;                                  // server switches
  std::vector<std::pair<std::string, std::string>> files;         // data files of the row's own
  std::function<void(Road&)> steps;
  Holdings after;
};

Holdings With(std::function<void(Holdings&)> change) {
  Holdings h;
  change(h);
  return h;
}

constexpr uint32_t kSerial = 7001;

// Writes a part of the player's account, as a server of an earlier
// version left it.
void WritePart(const std::string& state, const std::string& part, const std::string& value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((state + "/accounts.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO parts(open_id, part, value) VALUES(?, ?, ?)", -1, &st,
                               nullptr),
            SQLITE_OK);
  sqlite3_bind_text(st, 1, Road::kPlayer, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, part.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, value.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// What the ledger's table (account_ledger_test.cpp) does not walk: the
// prize taken after the spin that gave it, claims of nothing won, a second
// press, an account from before prizes came with their spins, the
// exchanges that give days or are refused.
std::vector<Row> Rows() {
  const auto charms = std::vector<std::pair<std::string, std::string>>{{"papa.txt", nettest::PaPaDrawsCharmsFirst()}};
  return {
      // The wheel waits (wheel.txt), so a spin is paid: 5 keys of 20; its
      // first prize is reward 3, song 5 for good.
      {"a spin gives its prize with it; the player's Continue only marks it taken", {}, {},
       [](Road& r) {
         const Answer a = Spin(r.c(), kSerial);
         EXPECT_EQ(Result(a), 0);
         EXPECT_EQ(Won(a), 3u);
         EXPECT_EQ(r.Now().prizesUntaken, 1u);
         r.c().Ask<ReceiveRewardRequest>(300, 482).rewardKey = LongId{3, kSong5};
         r.c().Send();
       },
       With([](Holdings& h) {
         h.keys = 15;
         h.song5 = kForGood;
       })},
      {"a claim for a prize never won, or taken already, is refused", {}, {},
       [](Road& r) {
         r.c().Ask<ReceiveRewardRequest>(300, 482).rewardKey = LongId{3, 99};
         EXPECT_EQ(Result(LongAnswer(r.c(), 483)), 1);
         EXPECT_TRUE(r.server().WaitFor("none the player won")) << r.server().Output();
       },
       Holdings{}},
      {"the prizes an account won before spins gave them are given with its next wheel request", {}, {},
       [](Road& r) {
         WritePart(r.State(), "wheel",
                   R"({"readyAt":4102444800,"spent":1,"keys":20,"next":1,"won":[[1,500,500],[5,121,3]]})");
         r.c().Ask<GetWFInfoRequest>(300, 480);
         ASSERT_NE(LongAnswer(r.c(), 481), nullptr);
         r.c().Ask<ReceiveRewardRequest>(300, 482).rewardKey = LongId{1, 500};
         EXPECT_EQ(Result(LongAnswer(r.c(), 483)), 1) << "given already, no second time";
       },
       With([](Holdings& h) {
         h.gold = 1200 + 500;
         h.charms = 3;
       })},
      // The PaPa luck draw: two charms first, 300 gold then.
      {"a second press is a second draw, paid with a charm won", {}, charms,
       [](Road& r) {
         EXPECT_EQ(Won(Draw(r.c(), kSerial)), 9u);
         const Answer a = Draw(r.c(), kSerial + 1);
         EXPECT_EQ(Result(a), 0);
         EXPECT_EQ(Won(a), 5u);
       },
       With([](Holdings& h) {
         h.gold = 1200 - 300 + 300;
         h.charms = 2 - 1;
       })},
      // The score exchange (table 22).
      {"exchange 2 gives song 5 for 7 days for 120", {}, {},
       [](Road& r) { EXPECT_EQ(Result(Exchange(r.c(), 2, kSerial)), 0); },
       With([](Holdings& h) {
         h.score = 1500 - 120;
         h.song5 = kForDays;
       })},
      {"an exchange of a song owned for good, one the table lacks or never lists, spends nothing", {}, {},
       [](Road& r) {
         EXPECT_EQ(Result(Exchange(r.c(), 5, kSerial)), kTakenAlready) << "song 1 is owned";
         EXPECT_EQ(Result(Exchange(r.c(), 99, kSerial + 1)), 1);
         EXPECT_EQ(Result(Exchange(r.c(), 0, kSerial + 2)), 1) << "row 0 is never listed";
         EXPECT_EQ(Result(Exchange(r.c(), 6, kSerial + 3)), 1) << "an item is no exchange's reward";
       },
       Holdings{}},
  };
}

TEST(PaidPrizes, EachPrizeIsGivenOnceForWhatPaidForIt) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    lbtest::TempDir state, data;
    std::vector<std::string> args = row.args;
    if (!row.files.empty()) {
      lbtest::ServerDataWith(data, row.files);
      args.insert(args.end(), {"--data", data.path()});
    }
    Road road(args, state);
    ASSERT_TRUE(road.Ready()) << road.server().Output();
    row.steps(road);
    // The last request's answer has come; a 482 has none, so one more
    // answered request makes sure it was taken first.
    road.c().Ask<FetchItemsRequest>(300, 418);
    ASSERT_NE(LongAnswer(road.c(), 419), nullptr);
    EXPECT_EQ(road.Now(), row.after) << road.server().Output();
  }
}

// [SECTION] revives

// A key-mode play's start of First Light, easy, with `serial`; the free
// revives its answer says are left today.
int FreeRevivesAtStart(RoadClient& c, uint32_t serial) {
  const Answer a = nettest::StartKeyPlay(c, 1, 1, "first_light/first_light_4k_ez.imd", {}, serial);
  return a ? a->Body<PlayResponse>()->value12 : -1;
}

// play.txt: prices 10, 20, 40, 80, 160 by the play's revives, in diamonds,
// one free revive a day. papa.txt: 10, 20, ... in gold, one free a day,
// the same day's count.
TEST(PaidPrizes, ARevivePaysThePriceItsPopupShowsAndFreeRevivesCountPerDay) {
  lbtest::TempDir state;
  Road road({}, state);
  ASSERT_TRUE(road.Ready()) << road.server().Output();
  EXPECT_EQ(Result(Revive(road.c(), 1)), 1) << "no play runs";
  EXPECT_EQ(road.Now(), Holdings{});

  EXPECT_EQ(FreeRevivesAtStart(road.c(), 11), 1);
  const Answer free = Revive(road.c(), 1);
  EXPECT_EQ(Result(free), 0);
  EXPECT_EQ(free->Body<ReviveResponse>()->value, 0) << "none left today";
  EXPECT_EQ(Result(Revive(road.c(), 2)), 1) << "another song than the play's";
  EXPECT_EQ(Result(Revive(road.c(), 1)), 0) << "the play's second revive: 20 diamonds";
  EXPECT_EQ(road.Now().diamonds, 35 - 20);

  // A new play: the day's free revive stays used, also after a restart;
  // its first revive costs the first price.
  road.Restart();
  EXPECT_EQ(FreeRevivesAtStart(road.c(), 12), 0);
  EXPECT_EQ(Result(Revive(road.c(), 1)), 0);
  EXPECT_EQ(road.Now().diamonds, 35 - 20 - 10);
  EXPECT_EQ(Result(Revive(road.c(), 1)), 1202) << "20 wanted, 5 held";
  EXPECT_EQ(road.Now().diamonds, 5) << "a refused revive takes nothing";

  // A PaPa play's revives are gold, its free one the same day's.
  PaPaPlayRequest& start = road.c().Ask<PaPaPlayRequest>(300, 387);
  start.songId = 1;
  start.difficulty = 1;
  road.c().Request().head.word0 = 13;
  const Answer papa = LongAnswer(road.c(), 388);
  ASSERT_NE(papa, nullptr);
  EXPECT_EQ(papa->Body<PaPaPlayResponse>()->value3, 0) << "the day's free revive was used";
  EXPECT_EQ(Result(Revive(road.c(), 1)), 0);
  const Holdings now = road.Now();
  EXPECT_EQ(now.gold, 1200 - 10);
  EXPECT_EQ(now.diamonds, 5);
}

}  // namespace
