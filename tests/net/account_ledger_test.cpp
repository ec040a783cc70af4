// The ledger: every request that moves money, points or items, sent as the
// game's screens send it (the account serial rule over the client's own
// connection) to the real local server, under every way its answer can go
// wrong: answered, lost and pressed again after the wait ran out, answered
// twice, answered again late, the line closed before the server took it,
// the line cut after it took it and before its answer went. Each row's
// account must then hold what one grant gives, the game must have taken
// one answer, and the balances it last heard must be the account's; once
// more after the server is started again on the same accounts, where the
// same request sent once more with its serial changes nothing.
//
// One server per fault (its switch names every row's request), all on one
// account file, then one restart for every row: a fresh player each.
//
// [SECTION] what an account holds
// [SECTION] the rows
// [SECTION] the faults
// [SECTION] the table
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/native_alert.h"
#include "net/answer_ledger.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_526_562.h"
#include "road_client.h"
#include "road_plays.h"
#include "screens/kit/account_request.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nettest::Pair;
using nettest::RoadClient;
using Json = nlohmann::json;

// [SECTION] what an account holds

// What the rows move, by name: "gold", "diamonds", "score points",
// "energy", "item <id>", "role <id>" (its level), "song <id>" (owned, for
// good or for days), "chart <song>:<key>" (bought), "papa mode",
// "versus score", "floor", "floor box", "stars", "star mall" (items taken),
// "wheel keys".
// A name not listed holds 0.
using Holdings = std::map<std::string, long long>;

// The lines of a data file, each split into its words.
std::vector<std::vector<std::string>> Lines(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream text(lbtest::ReadFile(path));
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (!w.empty() && w[0][0] != '#') lines.push_back(w);
  }
  return lines;
}

// A part of the account's figures: the names it holds begin with these.
struct PartNames {
  const char* part;
  std::vector<std::string> prefixes;
};
const PartNames kParts[] = {
    {"wallet", {"gold", "diamonds", "score points", "energy"}},
    {"items", {"item "}},
    {"roles", {"role "}},
    {"songs", {"song ", "chart "}},
    {"modes", {"papa mode"}},
    {"versus", {"versus score"}},
    {"tower", {"floor"}},
    {"rewards", {"stars", "star mall"}},
    {"wheel", {"wheel keys"}},
};

// What a new player holds, as the data files give it: an account keeps a
// part only once it changed.
Holdings FreshHoldings(const std::string& data, int floor) {
  Holdings h{{"floor", floor}, {"floor box", 1}};
  const char* const kBalances[] = {"gold", "diamonds", "score points"};
  for (const auto& w : Lines(data + "/player.txt")) {
    if (w[0] == "balance" && std::stoi(w[1]) < 3) h[kBalances[std::stoi(w[1])]] = std::stoll(w[2]);
    if (w[0] == "energy") h["energy"] = std::stoll(w[1]);
  }
  for (const auto& w : Lines(data + "/items.txt"))
    if (w[0] == "start") h["item " + w[1]] += std::stoll(w[2]);
  std::map<std::string, long long> levels;
  for (const auto& w : Lines(data + "/roles.txt")) {
    if (w[0] == "role") levels[w[1]] = std::stoll(w[2]);
    if (w[0] == "start")
      for (size_t i = 1; i < w.size(); ++i) h["role " + w[i]] = levels[w[i]];
  }
  for (const auto& w : Lines(data + "/songs.txt")) {
    if (w[0] == "owned")
      for (size_t i = 1; i < w.size(); ++i) h["song " + w[i]] = 1;
    if (w[0] == "bought")
      for (size_t i = 2; i < w.size(); ++i) h["chart " + w[1] + ":" + w[i]] = 1;
  }
  for (const auto& w : Lines(data + "/pvp.txt"))
    if (w[0] == "score") h["versus score"] = std::stoll(w[1]);
  for (const auto& w : Lines(data + "/rewards.txt"))
    if (w[0] == "stars") h["stars"] = std::stoll(w[2]);
  for (const auto& w : Lines(data + "/wheel.txt"))
    if (w[0] == "wheel") h["wheel keys"] = std::stoll(w[5]);
  std::erase_if(h, [](const auto& held) { return held.second == 0; });
  return h;
}

// The player's figures: each part the account keeps, else the new
// player's.
Holdings HoldingsOf(const std::string& state, const std::string& player, const Holdings& fresh) {
  const auto account = lbtest::AccountOf(state, player);
  Holdings h = fresh;
  for (const PartNames& p : kParts) {
    if (!account.count(p.part)) continue;
    std::erase_if(h, [&](const auto& held) {
      for (const std::string& prefix : p.prefixes)
        if (held.first.rfind(prefix, 0) == 0) return true;
      return false;
    });
  }
  const auto part = [&](const char* name) { return account.count(name) ? account.at(name) : Json(); };
  if (const Json wallet = part("wallet"); !wallet.is_null()) {
    const char* const kBalances[] = {"gold", "diamonds", "score points"};
    for (int kind = 0; kind < 3; ++kind) h[kBalances[kind]] = Pair(wallet.value("balances", Json::array()), kind, 0);
    h["energy"] = wallet.value("energy", 0LL);
  }
  if (const Json items = part("items"); !items.is_null())
    for (const Json& item : items.value("items", Json::array()))
      h["item " + std::to_string(item.at(0).get<int>())] = item.at(1).get<long long>();
  if (const Json roles = part("roles"); !roles.is_null())
    for (const Json& role : roles.value("roles", Json::array()))
      h["role " + std::to_string(role.value("id", 0))] = role.value("level", 0LL);
  if (const Json songs = part("songs"); !songs.is_null()) {
    for (const Json& song : songs.value("owned", Json::array()))
      h["song " + std::to_string(song.at(0).get<int>())] = 1;
    for (const Json& bought : songs.value("bought", Json::array()))
      for (int bit = 0; bit < 32; ++bit)
        if (bought.at(1).get<long long>() >> bit & 1)
          h["chart " + std::to_string(bought.at(0).get<int>()) + ":" + std::to_string(bit)] = 1;
  }
  if (const Json modes = part("modes"); !modes.is_null()) h["papa mode"] = modes.value("papa", false) ? 1 : 0;
  if (const Json versus = part("versus"); !versus.is_null()) h["versus score"] = versus.value("score", 0LL);
  if (const Json tower = part("tower"); !tower.is_null()) {
    h["floor"] = tower.value("floor", 0LL);
    h["floor box"] = tower.value("box", false) ? 1 : 0;
  }
  if (const Json rewards = part("rewards"); !rewards.is_null()) {
    h["stars"] = rewards.value("stars", 0LL);
    h["star mall"] = static_cast<long long>(rewards.value("exchanged", Json::array()).size());
  }
  if (const Json wheel = part("wheel"); !wheel.is_null()) h["wheel keys"] = wheel.value("keys", 0LL);
  std::erase_if(h, [](const auto& held) { return held.second == 0; });
  return h;
}

Holdings Plus(Holdings h, const Holdings& change) {
  for (const auto& [name, by] : change) h[name] += by;
  std::erase_if(h, [](const auto& held) { return held.second == 0; });
  return h;
}

// [SECTION] the rows

// A request that moves money, points or items, as the game sends it.
struct LedgerRow {
  const char* name;
  int32_t request;  // its key id (the sub id of 300)
  int32_t answer;   // its answer's key id
  // Fills the request on the client (RoadClient::Ask), as the screen does.
  std::function<void(RoadClient&)> fill;
  // What one grant changes.
  Holdings change;
  // What the account holds once the player logged in again after the
  // grant, where a login settles it otherwise (a versus entry whose match
  // never started is given back).
  std::optional<Holdings> afterLogin = std::nullopt;
  // Sent again, it gets its first answer (what was bought, the floor
  // reached, the prize), not "taken already".
  bool firstAnswerAgain = true;
  // What the player does first, outside the ledger (a revive's play).
  std::function<void(RoadClient&)> before = nullptr;
};

template <class Body>
std::function<void(RoadClient&)> Fill(int32_t id, std::function<void(Body&)> set = nullptr) {
  return [id, set](RoadClient& c) {
    Body& b = c.Ask<Body>(300, id);
    if (set) set(b);
  };
}

// A running play of First Light, for a revive.
void PlayStarted(RoadClient& c) {
  ASSERT_NE(nettest::StartKeyPlay(c, 1, 1, "first_light/first_light_4k_ez.imd", {}, 77), nullptr);
}

// Every row runs under every fault.
std::vector<LedgerRow> Rows() {
  return {
      {"gold exchange 51: 600 gold for 6 diamonds", 322, 323,
       Fill<BuyGoodsRequest>(322, [](auto& b) { b.goodsId = 51; }), {{"gold", 600}, {"diamonds", -6}}},
      {"energy package 101: 1 energy for 100 gold", 322, 323,
       Fill<BuyGoodsRequest>(322, [](auto& b) { b.goodsId = 101; }), {{"gold", -100}, {"energy", 1}}},
      {"key offer 5: song 5 for 7 days and two of item 6 for 10 diamonds", 486, 487,
       Fill<KeyBuyRequest>(486, [](auto& b) { b.buyId = 5; }), {{"diamonds", -10}, {"item 6", 2}, {"song 5", 1}}},
      {"role 3 bought for 850 gold", 461, 462, Fill<RoleInfoRequest>(461, [](auto& b) { b.roleId = 3; }),
       {{"gold", -850}, {"role 3", 1}}},
      {"role 1 upgraded for 300 gold", 463, 464, Fill<RoleUpgradeRequest>(463, [](auto& b) { b.roleId = 1; }),
       {{"gold", -300}, {"role 1", 1}}},
      {"First Light's hard level unlocked for 400 gold", 359, 360,
       Fill<BuySongLevelRequest>(359,
                                 [](auto& b) {
                                   b.songId = 1;
                                   b.levelKey = 3;
                                 }),
       {{"gold", -400}, {"chart 1:3", 1}}},
      {"the PaPa mode unlocked for 1000 gold", 420, 421, Fill<SelectModeQueryRequest>(420),
       {{"gold", -1000}, {"papa mode", 1}}},
      {"versus score offer 1: 500 score and song 5 for 600 gold", 470, 471,
       Fill<PvpScoreQueryRequest>(470, [](auto& b) { b.value = 1; }),
       {{"gold", -600}, {"versus score", 500}, {"song 5", 1}}},
      {"versus score exchange 1: song 10 for 300 score", 438, 439,
       Fill<OpenPvpBoxRequest>(438, [](auto& b) { b.boxId = 1; }), {{"versus score", -300}, {"song 10", 1}}},
      {"floor pass for 20 diamonds", 326, 327, Fill<EnterFloorRequest>(326), {{"diamonds", -20}, {"floor", 1}}},
      {"the floor's reward box: 50 gold", 312, 313, Fill<OpenFloorBoxRequest>(312), {{"gold", 50}, {"floor box", -1}}},
      {"system mail 1: 500 gold, 20 energy, 5 diamonds", 371, 372,
       Fill<MailOperateRequest>(371, [](auto& b) { b.mailIndex = 1; }),
       {{"gold", 500}, {"energy", 20}, {"diamonds", 5}}, std::nullopt, false},
      {"daily task 1: 5 stars", 559, 560, Fill<ReceiveTaskRewardRequest>(559, [](auto& b) { b.taskId = 1; }),
       {{"stars", 5}}, std::nullopt, false},
      {"star mall item 1: 500 gold for 10 stars", 555, 556,
       Fill<StarMallExchangeRequest>(555,
                                     [](auto& b) {
                                       b.mallKey = 1;
                                       b.entryId = 1;
                                     }),
       {{"stars", -10}, {"gold", 500}, {"star mall", 1}}, std::nullopt, false},
      {"versus entry of room 1: one of its tickets", 434, 435, Fill<PvpEnterRequest>(434, [](auto& b) { b.roomType = 1; }),
       {{"item 404", -1}}, Holdings{}},
      // The wheel waits (wheel.txt), so a spin is paid; its first prize is
      // song 5, given with the spin.
      {"a paid wheel spin: 5 keys for its prize, song 5", 312, 313,
       Fill<OpenFloorBoxRequest>(312, [](auto& b) { b.boxIndex = 6; }), {{"wheel keys", -5}, {"song 5", 1}}},
      {"a PaPa luck draw: 300 gold for two luck charms", 409, 410, Fill<PaPaRandomLuckRequest>(409),
       {{"gold", -300}, {"item 121", 2}}},
      {"a running play's first revive: 10 diamonds", 385, 386,
       Fill<ReviveRequest>(385, [](auto& b) { b.songId = 1; }), {{"diamonds", -10}}, std::nullopt, true,
       PlayStarted},
  };
}

// The built data with a new player who has earned stars and the first
// daily task, a floor box waiting on the floor the tower starts on, luck
// draws that give two luck charms first, and no free revives.
constexpr int kStartFloor = 6;
std::vector<std::string> LedgerServer(const lbtest::TempDir& data, const lbtest::TempDir& state) {
  lbtest::ServerDataWith(data, {{"rewards.txt", lbtest::BuiltServerFile("rewards.txt") +
                                                    "stars 45 120\nprogress task 1 3\n"},
                                {"papa.txt", nettest::PaPaDrawsCharmsFirst()},
                                {"play.txt", lbtest::BuiltServerFile("play.txt") + "free-revives 0\n"}});
  return {"--data", data.path(), "--state", state.path(), "--floor-start", std::to_string(kStartFloor) + ":box"};
}

// The account file and what a new player holds.
struct Ledger {
  std::string state;
  Holdings fresh;
  Holdings Of(const std::string& player) const { return HoldingsOf(state, player, fresh); }
};

// The answer's result code ("taken already" among them), as the server
// sets it: the mail receipt carries it in its second field.
int32_t ResultOf(const MessageRecord& answer) {
  const proto::StructDesc* d = answer.body.Desc();
  if (d == nullptr || answer.body.Data() == nullptr) return -1;
  const char* field = answer.KeyId() == 372 ? "mailIndex" : "result";
  for (size_t i = 0; i < d->fieldCount; ++i)
    if (std::strcmp(d->fields[i].name, field) == 0) {
      uint16_t v = 0;
      std::memcpy(&v, static_cast<const uint8_t*>(answer.body.Data()) + d->fields[i].offset, sizeof v);
      return v;
    }
  return -1;
}

// The answer the game takes as done: its first answer again where the
// row keeps one, else that or "taken already".
void ExpectDone(const LedgerRow& row, const MessageRecord& answer) {
  const int32_t result = ResultOf(answer);
  if (row.firstAnswerAgain) EXPECT_EQ(result, 0) << "what was given, not \"taken already\"";
  else EXPECT_TRUE(result == 0 || result == 1163) << "taken as done: " << result;
}

// [SECTION] the faults

enum class Fault { kNone, kLost, kTwice, kLate, kClosed, kCut };

struct FaultCase {
  Fault fault;
  const char* name;
  const char* serverSwitch;  // given once for each row's request; null: none
};

constexpr int kLateMs = 150;

const FaultCase kFaults[] = {
    {Fault::kNone, "answered", nullptr},
    {Fault::kLost, "answer lost, pressed again", "--drop-answer"},
    {Fault::kTwice, "answered twice", "--twice"},
    {Fault::kLate, "answered again late", "--late-copy"},
    {Fault::kClosed, "line closed before the answer, pressed again", "--close-after"},
    {Fault::kCut, "line cut after the account changed, pressed again", "--cut-answer"},
};

// One row under one fault: its player, the serial its last press carried,
// and what the player held before it.
struct LedgerRun {
  const LedgerRow* row;
  const FaultCase* fault;
  std::string player;
  uint32_t serial = 0;
  Holdings start;
};

// The row's request sent as its screen sends it: through the account
// serial rule, which stamps the head's word0.
uint32_t Press(RoadClient& c, const LedgerRow& row) {
  uint32_t serial = 0;
  row.fill(c);
  c.Manager().SetSerialChooser([&](const MessageRecord& r) { return serial = ScreenKit::AccountRequestSerial(r); });
  c.Send();
  c.Manager().SetSerialChooser(nullptr);
  return serial;
}

// The screen's wait ran out, or the line went under it: the press made
// again is the same request, and an answer that still comes for the
// first is dropped (the screen kit's part).
void WaitEndedUnanswered(RoadClient& c, const LedgerRow& row) {
  NoteLoadingTimedOut();
  c.Manager().WriteOffAnswers(GamePlay::AnswerLedger::CountedAnswerOf(row.request));
}

// Everything the server sent before an item list asked for now has been
// taken by the client (a line keeps its order).
void Settle(RoadClient& c) {
  c.Ask<FetchItemsRequest>(300, 418);
  ASSERT_NE(nettest::LongAnswer(c, 419), nullptr);
}

// What the game asks after every login: both balances.
void LoggedIn(RoadClient& c) {
  for (uint8_t kind : {0, 1}) {
    c.Ask<FetchBalanceRequest>(300, 351).balanceKind = kind;
    c.Send();
  }
  Settle(c);
}

// The balance of a kind (gold 0, diamonds 1) the client last heard.
long long LastBalance(const RoadClient& c, uint8_t kind) {
  for (size_t i = c.ReceivedCount(); i-- > 0;)
    if (c.At(i)->KeyId() == 352 && c.At(i)->Body<FetchBalanceResponse>()->balanceKind == kind)
      return c.At(i)->Body<FetchBalanceResponse>()->balance;
  return -1;
}

// After Settle: every figure the server sent has come.
void ExpectFiguresHeard(const RoadClient& c, const Holdings& held) {
  EXPECT_EQ(LastBalance(c, 0), held.count("gold") ? held.at("gold") : 0) << "the gold the game shows";
  EXPECT_EQ(LastBalance(c, 1), held.count("diamonds") ? held.at("diamonds") : 0) << "the diamonds it shows";
}

size_t AnswersTaken(const RoadClient& c, int32_t answer, size_t from) {
  size_t n = 0;
  for (size_t i = from; i < c.ReceivedCount(); ++i) n += c.At(i)->KeyId() == answer;
  return n;
}

// A new player, logged in, whose account holds every part the rows read.
std::unique_ptr<RoadClient> NewPlayer(lbtest::LocalServerProcess& server, const std::string& player) {
  auto c = std::make_unique<RoadClient>(server, player.c_str());
  LoggedIn(*c);
  c->Ask<FetchRoleDataRequest>(300, 457);
  nettest::LongAnswer(*c, 458);
  c->Ask<FetchFloorInfoRequest>(300, 308);
  nettest::LongAnswer(*c, 309);
  c->Ask<FetchStarDailyRequest>(300, 557);
  nettest::LongAnswer(*c, 558);
  return c;
}

void Walk(lbtest::LocalServerProcess& server, const Ledger& ledger, LedgerRun& run) {
  const LedgerRow& row = *run.row;
  auto c = NewPlayer(server, run.player);
  if (row.before) row.before(*c);
  run.start = ledger.Of(run.player);
  const std::string lost = "the answer to " + std::to_string(row.request) + " is made and kept, but never sent";
  const std::string sent = "localserver: sent " + proto::MessageName(kSubMessageId, row.answer) + "\n";
  const size_t lostBefore = lbtest::Count(server.Output(), lost), sentBefore = lbtest::Count(server.Output(), sent);
  const size_t from = c->ReceivedCount();
  run.serial = Press(*c, row);
  const Fault fault = run.fault->fault;
  if (fault == Fault::kLost) {
    c->TickUntil([&] { return lbtest::Count(server.Output(), lost) > lostBefore; });
    ASSERT_TRUE(server.WaitFor(lost, lostBefore + 1)) << server.Output();
    WaitEndedUnanswered(*c, row);
    EXPECT_EQ(Press(*c, row), run.serial) << "pressed again after the time-out: the same request";
  } else if (fault == Fault::kClosed || fault == Fault::kCut) {
    ASSERT_TRUE(c->WaitLineClosed()) << server.Output();
    WaitEndedUnanswered(*c, row);
    c->Connect();
    LoggedIn(*c);
    EXPECT_EQ(Press(*c, row), run.serial) << "pressed again after the reconnect: the same request";
  }
  auto answer = nettest::LaterMessage(*c, row.answer, from);
  ASSERT_NE(answer, nullptr) << server.Output();
  ExpectDone(row, *answer);
  // The copy the network held back has gone before the settling answer.
  if (fault == Fault::kLate) ASSERT_TRUE(server.WaitFor(sent, sentBefore + 2)) << server.Output();
  Settle(*c);
  EXPECT_EQ(AnswersTaken(*c, row.answer, from), 1u) << "the game took one answer";
  // A login after the grant settles what the row says it settles.
  const bool loginAfterGrant = fault == Fault::kCut && row.afterLogin;
  const Holdings now = ledger.Of(run.player);
  EXPECT_EQ(now, Plus(run.start, loginAfterGrant ? *row.afterLogin : row.change));
  ExpectFiguresHeard(*c, now);
}

// After the restart: the account as the row left it (or as a login
// settles it), the figures the login told, and the same request once more
// with its serial changing nothing.
void Recheck(lbtest::LocalServerProcess& server, const Ledger& ledger, const LedgerRun& run) {
  const LedgerRow& row = *run.row;
  const Holdings expected = Plus(run.start, row.afterLogin ? *row.afterLogin : row.change);
  RoadClient c(server, run.player.c_str());
  LoggedIn(c);
  EXPECT_EQ(ledger.Of(run.player), expected);
  ExpectFiguresHeard(c, expected);
  const size_t from = c.ReceivedCount();
  row.fill(c);
  c.Request().head.word0 = run.serial;
  auto again = nettest::LongAnswer(c, row.answer);
  ASSERT_NE(again, nullptr) << server.Output();
  ExpectDone(row, *again);
  Settle(c);
  EXPECT_EQ(ledger.Of(run.player), expected) << "the same request once more";
  ExpectFiguresHeard(c, expected);
  EXPECT_EQ(AnswersTaken(c, row.answer, from), 1u);
}

// [SECTION] the table

TEST(AccountLedger, EveryRequestThatMovesMoneyIsChargedAndGrantedOnceWhateverBecomesOfItsAnswer) {
  lbtest::TempDir data, state;
  const std::vector<std::string> base = LedgerServer(data, state);
  const Ledger ledger{state.path(), FreshHoldings(data.path(), kStartFloor)};
  const std::vector<LedgerRow> rows = Rows();
  lbtest::ScopedLogMute mute;
  std::vector<LedgerRun> runs;
  for (const FaultCase& fault : kFaults) {
    // A switch acts on the next request of its id: rows that share an id
    // meet the fault on servers of their own.
    std::vector<const LedgerRow*> left;
    for (const LedgerRow& row : rows) left.push_back(&row);
    while (!left.empty()) {
      std::vector<const LedgerRow*> batch, later;
      std::set<int32_t> ids;
      for (const LedgerRow* row : left) (ids.insert(row->request).second ? batch : later).push_back(row);
      left = later;
      std::vector<std::string> args = base;
      if (fault.serverSwitch != nullptr)
        for (int32_t id : ids) {
          args.push_back(fault.serverSwitch);
          args.push_back(std::to_string(id) +
                         (fault.fault == Fault::kLate ? "=" + std::to_string(kLateMs) : std::string()));
        }
      lbtest::LocalServerProcess server(args);
      ASSERT_TRUE(server.Ready()) << server.Output();
      for (const LedgerRow* row : batch) {
        LedgerRun run{row, &fault, "ledger-" + std::to_string(runs.size())};
        SCOPED_TRACE(std::string(row->name) + ", " + fault.name + " (" + run.player + ")");
        Walk(server, ledger, run);
        runs.push_back(run);
      }
    }
  }
  lbtest::LocalServerProcess restarted(base);
  ASSERT_TRUE(restarted.Ready()) << restarted.Output();
  for (const LedgerRun& run : runs) {
    SCOPED_TRACE(std::string(run.row->name) + ", " + run.fault->name + ", after a restart (" + run.player + ")");
    Recheck(restarted, ledger, run);
  }
}

}  // namespace
