// The local server's accounts, from the real process and its SQLite file:
// every grant and spend path changes the account and the next balance
// answer, a forced result code (--answer) and a refusal change nothing, a
// request sent twice is answered once, accounts outlast a restart and
// thirty kill -9s, and a damaged or foreign file is refused, not wiped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "net/framing.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "raw_client.h"
#include "support/account_parts.h"
#include "support/child_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

// Starts a server process on a temporary state folder, talks to it in hand-built frames and holds
// three things against each other: the answer to a request, the balances and items asked for
// afterwards, and the parts stored in the account file. Player carries one connection, with Make
// building a request, and Ask sending it and waiting for the answer's key id. Tests that need
// known prices or claims edit a copy of the server's data first, because the process is given its
// folder at the start. Where a test starts the server twice, the first process lives in an inner
// scope, so that its destructor has run before the next one takes the same state folder. The code
// 1163 is what the tests expect when something already claimed or owned is asked for again.
constexpr uint16_t kTakenAlready = 1163;

// A player speaking frames itself: a test sets the request serial (the
// head's word0) and sends without waiting when it wants to.
class Player {
 public:
  Player(const lbtest::LocalServerProcess& server, const char* openId) : raw_(server.GamePort()) {
    head_.platform = 1;
    std::strncpy(head_.openId, openId, sizeof head_.openId - 1);
    // The head has to be filled before this, since Make copies it into the message. The login's
    // answer is not checked here: a login that got none shows up in the caller's later requests.
    MessageRecord login = Make(101);
    Ask(login, 102);
  }
  // A sub message travels inside the message kSubMessageId with its own id beside it, while a
  // plain one is prepared with the sub id 0. Callers pass one key id for both kinds and fill the
  // body afterwards.
  MessageRecord Make(int32_t keyId) {
    MessageRecord m;
    m.head = head_;
    const bool sub = SubId::IsSub(keyId);
    proto::PrepareBody(m, sub ? static_cast<int32_t>(kSubMessageId) : keyId, sub ? keyId : 0);
    return m;
  }
  // The ASSERT needs a function returning void, and it leaves Send alone: when a frame cannot be
  // built nothing is sent, the test is marked failed, and the caller goes on to wait for an
  // answer.
  void Send(const MessageRecord& m) {
    std::vector<uint8_t> frame(65535);
    size_t length = 0;
    ASSERT_EQ(proto::BuildFrame(m, proto::kNewestVersion, false, nullptr, frame.data(), frame.size(), nullptr, &length),
              0);
    // The buffer is as large as a frame may get here, so it is cut to the built length; otherwise
    // the unused rest would go out as well.
    frame.resize(length);
    raw_.Send(frame);
  }
  // The next message of that key id (others are kept in `seen`).
  std::shared_ptr<MessageRecord> Await(int32_t keyId) {
    // The bound keeps a stream of other messages from holding the test for ever; a Receive that
    // fails ends the wait at once with null.
    for (size_t i = 0; i < 200; ++i) {
      // Messages already received are searched before the socket is read again. A match moves
      // next_ past itself and so past whatever was skipped before it: with 517 and then 505
      // received, Await(505) followed by Await(517) no longer finds that 517. Await therefore has
      // to be called in the order in which the messages are expected.
      for (size_t j = next_; j < seen.size(); ++j)
        if (seen[j]->KeyId() == keyId) {
          next_ = j + 1;
          return seen[j];
        }
      auto m = std::make_shared<MessageRecord>();
      if (!raw_.Receive(*m, 2000)) return nullptr;
      seen.push_back(m);
    }
    return nullptr;
  }
  std::shared_ptr<MessageRecord> Ask(const MessageRecord& m, int32_t answerKey) {
    // Starting behind what has been received keeps an older message of the same key id, such as a
    // balance told unasked, from passing for this answer. Messages not yet read from the socket
    // are still considered.
    next_ = seen.size();
    Send(m);
    return Await(answerKey);
  }
  // The result is the first balance of the wanted kind that arrives after the request; a 352 of
  // another kind is passed over and the wait goes on.
  uint32_t Balance(uint8_t kind) {
    MessageRecord m = Make(351);
    m.Body<FetchBalanceRequest>()->balanceKind = kind;
    // The balances told after a change come unasked too; any of the kind
    // asked for holds the figure of now.
    for (auto a = Ask(m, 352); a; a = Await(352))
      if (a->Body<FetchBalanceResponse>()->balanceKind == kind) return a->Body<FetchBalanceResponse>()->balance;
    // Stands for no answer. As 4294967295 it lies above the 2147483647 an account may hold, so it
    // cannot be taken for a real balance.
    return 0xffffffffu;
  }
  // Without an answer the map is empty, which reads the same as owning nothing. Callers that index
  // it get 0 for an item that is not listed.
  std::map<int, int> Items() {
    auto a = Ask(Make(418), 419);
    std::map<int, int> owned;
    if (a)
      for (const ItemCountInfo& i : a->Body<FetchItemsResponse>()->items) owned[i.itemId] = i.count;
    return owned;
  }
  std::vector<std::shared_ptr<MessageRecord>> seen;

 private:
  nettest::RawClient raw_;
  MessageHead head_;
  size_t next_ = 0;
};

using lbtest::AccountOf;

// What the player sees: gold, diamonds, energy (the account's, which the
// next login answer carries) and the items of the next list.
struct Figures {
  int64_t gold = 0, diamonds = 0, energy = 0;
  std::map<int, int> items;
};

// Gold, diamonds and items are asked over the connection, energy is read from the file. The file
// comes last, so the questions before it have been answered by the time it is opened.
Figures FiguresOf(Player& p, const std::string& stateDir, const std::string& openId) {
  Figures f;
  f.gold = p.Balance(0);
  f.diamonds = p.Balance(1);
  f.items = p.Items();
  auto account = AccountOf(stateDir, openId);
  // An account that has no wallet part yet still has the 5 energy a new player starts with. A
  // wallet without an energy entry gives -1, which no expected figure matches by chance.
  f.energy = account.count("wallet") ? account["wallet"].value("energy", int64_t{-1}) : 5;
  return f;
}

std::string State(const lbtest::TempDir& dir) { return dir.path() + "/state"; }

// [SECTION] every grant and spend path

// The built data with a new player who has earned the day's stars, the
// star balance, the first daily task and quest 9999 already: the claims
// below have something to claim.
std::string EarnedData(lbtest::TempDir& data) {
  // The data is copied because the tests rewrite parts of it; changes to the built folder itself
  // would reach the other tests that use it.
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data.path() + "/server",
                        std::filesystem::copy_options::recursive);
  const std::string rewards = data.path() + "/server/rewards.txt";
  // The old text is read while the arguments are evaluated, before Write replaces the file, so the
  // new file is the old one with three lines added at its end.
  data.Write("server/rewards.txt",
             lbtest::ReadFile(rewards) + "stars 45 120\nprogress task 1 3\nprogress quest 9999 3\n");
  return data.path() + "/server";
}

// The figures are changes, not totals: -6 diamonds means six fewer than just before the request.
// An answerKey of -1 marks a request that gets no answer, and an empty items map says that no
// count may change.
struct PathCase {
  const char* name;
  std::function<MessageRecord(Player&)> request;
  int32_t answerKey;
  int64_t gold, diamonds, energy;
  std::map<int, int> items;  // changes of counts
};

// Answered by 323. The ids used here are 20 (item 1 for 60 gold), 23 (item 8 for 5 diamonds), 51
// (600 gold for 6 diamonds) and 101 (1 energy for 100 gold).
MessageRecord Goods(Player& p, uint32_t id) {
  MessageRecord m = p.Make(322);
  m.Body<BuyGoodsRequest>()->goodsId = id;
  return m;
}

// The cases share one account and run in order, so the claims stand before the purchases. The
// energy package, item 1, role 3 and the upgrade cost 100 + 60 + 850 + 300 = 1310 gold, more than
// the 1200 at the start; a case moved up can fail for lack of funds. The two spins and the two
// draws depend on their order as well, since each expects the next prize in turn.
TEST(AccountAnswers, EveryGrantAndSpendPathReachesTheAccountAndTheNextBalance) {
  lbtest::TempDir dir, data;
  lbtest::LocalServerProcess server(
      {"--data", EarnedData(data), "--state", State(dir), "--login-reward", "--wheel-ready"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-PATHS");
  // player.txt: 1200 gold, 35 diamonds, 5 energy; items.txt's start items.
  const PathCase cases[] = {
      {"system mail 1: 500 gold, 20 energy, 5 diamonds",
       [](Player& p) {
         MessageRecord m = p.Make(371);
         m.Body<MailOperateRequest>()->mailIndex = 1;
         return m;
       },
       372, 500, 5, 20, {}},
      {"system mail 2: item 2 and a song",
       [](Player& p) {
         MessageRecord m = p.Make(371);
         m.Body<MailOperateRequest>()->mailIndex = 2;
         return m;
       },
       372, 0, 0, 0, {{2, 1}}},
      {"prize mail 9001: 200 gold",
       [](Player& p) {
         MessageRecord m = p.Make(482);
         m.Body<ReceiveRewardRequest>()->rewardKey = LongId{9001, 1};
         return m;
       },
       483, 200, 0, 0, {}},
      {"login reward of day 1: 100 gold", [](Player& p) { return p.Make(120); }, 121, 100, 0, 0, {}},
      {"key offer 5: 10 diamonds for two of item 6",
       [](Player& p) {
         MessageRecord m = p.Make(486);
         m.Body<KeyBuyRequest>()->buyId = 5;
         return m;
       },
       487, 0, -10, 0, {{6, 2}}},
      {"quest 9999: 150 gold",
       [](Player& p) {
         MessageRecord m = p.Make(425);
         m.Body<ReceiveQuestPrizeRequest>()->questId = 9999;
         return m;
       },
       426, 150, 0, 0, {}},
      {"star chest 1: 200 gold",
       [](Player& p) {
         MessageRecord m = p.Make(561);
         m.Body<ReceiveListedRewardRequest>()->entryId = 1;
         return m;
       },
       562, 200, 0, 0, {}},
      {"star mall item 1: 500 gold for 10 stars",
       [](Player& p) {
         MessageRecord m = p.Make(555);
         m.Body<StarMallExchangeRequest>()->mallKey = 1;
         m.Body<StarMallExchangeRequest>()->entryId = 1;
         return m;
       },
       556, 500, 0, 0, {}},
      {"gold exchange 51: 600 gold for 6 diamonds", [](Player& p) { return Goods(p, 51); }, 323, 600, -6, 0, {}},
      {"energy package 101: 1 energy for 100 gold", [](Player& p) { return Goods(p, 101); }, 323, -100, 0, 1, {}},
      {"energy presents: 4 energy from three friends",
       [](Player& p) {
         MessageRecord m = p.Make(332);
         m.Body<MailActionRequest>()->action = 1;
         return m;
       },
       333, 0, 0, 4, {}},
      {"item 1 at its list price, 60 gold", [](Player& p) { return Goods(p, 20); }, 323, -60, 0, 0, {{1, 1}}},
      {"item 8 for 5 diamonds", [](Player& p) { return Goods(p, 23); }, 323, 0, -5, 0, {{8, 1}}},
      {"role 3 bought: 1000 gold at 85 percent",
       [](Player& p) {
         MessageRecord m = p.Make(461);
         m.Body<RoleInfoRequest>()->roleId = 3;
         return m;
       },
       462, -850, 0, 0, {}},
      {"role 1 upgraded: 300 gold",
       [](Player& p) {
         MessageRecord m = p.Make(463);
         m.Body<RoleUpgradeRequest>()->roleId = 1;
         return m;
       },
       464, -300, 0, 0, {}},
      {"a free spin of the wheel: its first prize, a song, given with it",
       [](Player& p) {
         MessageRecord m = p.Make(312);
         m.Body<OpenFloorBoxRequest>()->boxIndex = 6;
         return m;
       },
       313, 0, 0, 0, {}},
      {"the wheel's first prize taken",
       [](Player& p) {
         MessageRecord m = p.Make(482);
         m.Body<ReceiveRewardRequest>()->rewardKey = LongId{3, 5};
         return m;
       },
       -1, 0, 0, 0, {}},
      {"a paid spin: 5 keys, and its prize, three of item 1",
       [](Player& p) {
         // The request is the same as for the free spin. What makes this one cost keys is that the
         // free spin has been used by the earlier case.
         MessageRecord m = p.Make(312);
         m.Body<OpenFloorBoxRequest>()->boxIndex = 6;
         return m;
       },
       313, 0, 0, 0, {{1, 3}}},
      {"the wheel's second prize taken: nothing more",
       [](Player& p) {
         MessageRecord m = p.Make(482);
         m.Body<ReceiveRewardRequest>()->rewardKey = LongId{5, 1};
         return m;
       },
       -1, 0, 0, 0, {}},
      // papa.txt's draws in turn: row 5 (300 gold), row 9 (two luck charms).
      {"a PaPa luck draw: 300 gold paid, row 5's 300 gold won", [](Player& p) { return p.Make(409); }, 410, 0, 0, 0,
       {}},
      {"a PaPa luck draw: 300 gold paid, row 9's two luck charms won", [](Player& p) { return p.Make(409); }, 410,
       -300, 0, 0, {{121, 2}}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a wrong figure in one case does not carry over into the
    // differences of the next.
    const Figures before = FiguresOf(p, State(dir), "ACCT-PATHS");
    MessageRecord request = c.request(p);
    if (c.answerKey > 0) {
      // Only the arrival of an answer is checked here, not its result code; a refusal shows in the
      // figures, which then miss the expected change.
      ASSERT_NE(p.Ask(request, c.answerKey), nullptr) << server.Output();
    } else {
      // The questions asked by FiguresOf go out on the same connection after this request, so
      // their answers serve as the sign that it has been dealt with.
      p.Send(request);  // the wheel's own reward has no answer
    }
    const Figures after = FiguresOf(p, State(dir), "ACCT-PATHS");
    EXPECT_EQ(after.gold - before.gold, c.gold);
    EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds);
    EXPECT_EQ(after.energy - before.energy, c.energy);
    // An id not owned before counts as 0, so the first item 8 appears as 1. Unchanged counts are
    // left out, and the comparison with c.items is exact: an extra item granted by mistake fails
    // the case just as a missing one does.
    std::map<int, int> changed;
    for (const auto& [id, count] : after.items)
      if (count != (before.items.count(id) ? before.items.at(id) : 0))
        changed[id] = count - (before.items.count(id) ? before.items.at(id) : 0);
    EXPECT_EQ(changed, c.items);
  }
  const auto account = AccountOf(State(dir), "ACCT-PATHS");
  EXPECT_EQ(account.at("wheel").at("keys").get<int>(), 15) << "the paid spin took five of 20 keys";
  ASSERT_TRUE(account.count("roles"));
  // Searched as text in the compact dump, which has no spaces. This works while id and level stand
  // next to each other there; a new field sorted between the two would break the match without any
  // role being wrong.
  EXPECT_NE(account.at("roles").dump().find("\"id\":3,\"level\":1"), std::string::npos) << account.at("roles").dump();

  // A play that names no items gets every owned play item of its mode.
  MessageRecord play = p.Make(107);
  auto started = p.Ask(play, 108);
  ASSERT_NE(started, nullptr);
  // Only the first itemCount entries of the array belong to the answer, so the vector is built
  // from that range.
  std::vector<int> given(started->Body<PlayResponse>()->itemIds,
                         started->Body<PlayResponse>()->itemIds + started->Body<PlayResponse>()->itemCount);
  // The two luck charms, item 121, are owned too but are not expected here: being owned is not
  // enough to be given to a play.
  EXPECT_EQ(given, (std::vector<int>{1, 6, 8, 2})) << "item 8 bought above is among them";
  // Indexing gives 0 both for an item listed with no count and for one gone from the list, so
  // either way of reporting the spent item passes.
  EXPECT_EQ(p.Items()[8], 0) << "the play spent it";
}

TEST(AccountAnswers, TheItemPageChargesThePriceItShows) {
  lbtest::TempDir dir;
  // A gold noble's items cost 20 percent less (noble.txt), as the page shows.
  lbtest::LocalServerProcess server({"--state", State(dir), "--noble", "2:-1"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-NOBLE");
  // Item 1 costs 60 gold; 20 percent less makes 48, which leaves 1200 - 48 = 1152.
  auto bought = p.Ask(Goods(p, 20), 323);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Body<BuyGoodsResponse>()->result, 0);
  EXPECT_EQ(p.Balance(0), 1200u - 48u);
}

// [SECTION] refusals and forced errors change nothing

TEST(AccountAnswers, RefusalsAndLimitsLeaveTheAccountAsItWas) {
  lbtest::TempDir dir;
  lbtest::TempDir data;
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data.path() + "/server",
                        std::filesystem::copy_options::recursive);
  // Gold at the top: any gold granted would pass what an account holds.
  data.Write("server/player.txt", "balance 0 2147483600\nbalance 1 3\nenergy 5\n");
  lbtest::LocalServerProcess server({"--data", data.path() + "/server", "--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-LIMIT");
  // Taken after the login, so whatever the login itself stores is already in it and does not count
  // as a change.
  const auto start = AccountOf(State(dir), "ACCT-LIMIT");

  MessageRecord mail = p.Make(371);
  // 2147483600 + 500 is 453 above the largest balance of 2147483647. The mail also holds 5
  // diamonds and 20 energy that would fit, and the check of 3 diamonds below shows that a grant is
  // kept whole or not at all.
  mail.Body<MailOperateRequest>()->mailIndex = 1;  // 500 gold among its prizes
  auto answer = p.Ask(mail, 372);
  ASSERT_NE(answer, nullptr);
  // The answer carries its result code in the mailIndex field: 0 for a mail received, 1212 for one
  // past the limit.
  EXPECT_EQ(answer->Body<MailOperateResponse>()->mailIndex, 1212) << "the grant would pass 2^31 - 1";
  auto exchanged = p.Ask(Goods(p, 51), 323);
  ASSERT_NE(exchanged, nullptr);
  // The 600 gold of this exchange would pass the limit too. The expected 1008 says that the
  // missing diamonds are reported ahead of that.
  EXPECT_EQ(exchanged->Body<BuyGoodsResponse>()->result, 1008) << "6 diamonds wanted, 3 held";
  auto diamonds = p.Ask(Goods(p, 23), 323);
  ASSERT_NE(diamonds, nullptr);
  EXPECT_EQ(diamonds->Body<BuyGoodsResponse>()->result, 1008) << "item 8 costs 5 diamonds, 3 held";
  EXPECT_EQ(p.Balance(0), 2147483600u);
  EXPECT_EQ(p.Balance(1), 3u);
  EXPECT_EQ(p.Items().count(8), 0u);
  EXPECT_EQ(AccountOf(State(dir), "ACCT-LIMIT"), start) << "nothing of the refused answers was kept";
}

// Each state-changing request: how to make it, and its answer's key id.
struct Changing {
  // The id is both the request's key id and the one named to --answer, while make builds the
  // message, so the two have to agree in each row.
  const char* name;
  int32_t id;
  std::function<MessageRecord(Player&)> make;
  int32_t answerKey;
  bool otherPlayer = false;  // made by a second player (one guild each)
};

std::vector<Changing> ChangingRequests() {
  // Gives back a function that makes the request and then fills its body. It captures the id and
  // the filler by value because it is called long after this helper has returned.
  auto sub = [](int32_t id, std::function<void(MessageRecord&)> fill) {
    return [id, fill](Player& p) {
      MessageRecord m = p.Make(id);
      fill(m);
      return m;
    };
  };
  return {
      {"mail receipt", 371, sub(371, [](MessageRecord& m) { m.Body<MailOperateRequest>()->mailIndex = 1; }), 372},
      {"prize mail", 482, sub(482, [](MessageRecord& m) { m.Body<ReceiveRewardRequest>()->rewardKey = {9001, 1}; }), 483},
      {"login reward", 120, sub(120, [](MessageRecord&) {}), 121},
      {"item purchase", 322, sub(322, [](MessageRecord& m) { m.Body<BuyGoodsRequest>()->goodsId = 20; }), 323},
      {"key offer", 486, sub(486, [](MessageRecord& m) { m.Body<KeyBuyRequest>()->buyId = 5; }), 487},
      {"quest prize", 425, sub(425, [](MessageRecord& m) { m.Body<ReceiveQuestPrizeRequest>()->questId = 9999; }), 426},
      {"daily task", 559, sub(559, [](MessageRecord& m) { m.Body<ReceiveTaskRewardRequest>()->taskId = 1; }), 560},
      {"star chest", 561, sub(561, [](MessageRecord& m) { m.Body<ReceiveListedRewardRequest>()->entryId = 1; }), 562},
      {"star mall", 555,
       sub(555,
           [](MessageRecord& m) {
             m.Body<StarMallExchangeRequest>()->mallKey = 1;
             m.Body<StarMallExchangeRequest>()->entryId = 1;
           }),
       556},
      {"energy presents", 332, sub(332, [](MessageRecord& m) { m.Body<MailActionRequest>()->action = 1; }), 333},
      {"energy present", 329,
       sub(329, [](MessageRecord& m) { std::strcpy(m.Body<PresentEnergyRequest>()->friendOpenId, "friend-01"); }), 330},
      {"energy ask", 403,
       sub(403, [](MessageRecord& m) { std::strcpy(m.Body<AskEnergyRequest>()->friendOpenId, "friend-02"); }), 404},
      {"role purchase", 461, sub(461, [](MessageRecord& m) { m.Body<RoleInfoRequest>()->roleId = 3; }), 462},
      {"role upgrade", 463, sub(463, [](MessageRecord& m) { m.Body<RoleUpgradeRequest>()->roleId = 1; }), 464},
      {"role change", 465, sub(465, [](MessageRecord& m) { m.Body<ChangeRoleRequest>()->roleId = 2; }), 466},
      {"wheel spin", 312, sub(312, [](MessageRecord& m) { m.Body<OpenFloorBoxRequest>()->boxIndex = 6; }), 313},
      {"guild creation", 502,
       sub(502,
           [](MessageRecord& m) {
             // Creating a guild makes the player a member, and a member's application is refused
             // with 5028. The second player does it so that the first can still apply in the next
             // row.
             std::strcpy(m.Body<CreateGuildRequest>()->guildName, "Walkers");
             m.Body<CreateGuildRequest>()->area = 1;
           }),
       503, true},
      {"guild application", 504, sub(504, [](MessageRecord& m) { m.Body<GuildApplyRequest>()->guildId = {0, 1002}; }),
       505},
      {"play start", 107, sub(107, [](MessageRecord&) {}), 108},
  };
}

// [SECTION] --answer ID=CODE: the account and the next answers as before

TEST(AccountAnswers, AForcedResultCodeChangesNothingAndTheSameRequestAfterwardsDoes) {
  lbtest::TempDir dir, data;
  std::vector<std::string> args = {"--data", EarnedData(data), "--state", State(dir), "--login-reward", "--wheel-ready"};
  const std::vector<Changing> walk = ChangingRequests();
  for (const Changing& c : walk) {
    args.push_back("--answer");
    // Gives arguments such as 371=2, one for each request in the list. The forced code holds for
    // one answer: the second walk below sends the same requests to the same process and expects
    // them to work.
    args.push_back(std::to_string(c.id) + "=2");
  }
  lbtest::LocalServerProcess server(args);
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player first(server, "ACCT-WALK"), second(server, "ACCT-WALK-2");
  for (const Changing& c : walk) {
    SCOPED_TRACE(c.name);
    Player& p = c.otherPlayer ? second : first;
    const std::string id = c.otherPlayer ? "ACCT-WALK-2" : "ACCT-WALK";
    const auto before = AccountOf(State(dir), id);
    // The name * holds what belongs to no single player, here the guilds. Without it a guild
    // created in spite of the forced code would go unnoticed, since it need not show in the
    // player's own parts.
    const auto world = AccountOf(State(dir), "*");
    // This comes after the snapshot of the file, so the comparison below also covers the balance
    // and item questions: they must not store anything either.
    const Figures seen = FiguresOf(p, State(dir), id);
    ASSERT_NE(p.Ask(c.make(p), c.answerKey), nullptr) << server.Output();
    EXPECT_EQ(AccountOf(State(dir), id), before);
    EXPECT_EQ(AccountOf(State(dir), "*"), world) << "the guilds as they were";
    const Figures now = FiguresOf(p, State(dir), id);
    EXPECT_EQ(now.gold, seen.gold);
    EXPECT_EQ(now.diamonds, seen.diamonds);
    EXPECT_EQ(now.items, seen.items);
  }
  // The same requests, not forced: each one changes the account or the
  // guilds, so the walk above would have seen a slip.
  for (const Changing& c : walk) {
    SCOPED_TRACE(c.name);
    Player& p = c.otherPlayer ? second : first;
    const std::string id = c.otherPlayer ? "ACCT-WALK-2" : "ACCT-WALK";
    const auto before = AccountOf(State(dir), id);
    const auto world = AccountOf(State(dir), "*");
    auto answer = p.Ask(c.make(p), c.answerKey);
    ASSERT_NE(answer, nullptr);
    // Either part may be the one that changes: a purchase alters the player's account, a guild's
    // creation may show among the guilds. The file is read straight after the answer, so the
    // change has to be stored by the time the server answers.
    EXPECT_TRUE(AccountOf(State(dir), id) != before || AccountOf(State(dir), "*") != world);
  }
}

// [SECTION] the same request twice

TEST(AccountAnswers, TheSameRequestTwiceIsAnsweredOnce) {
  lbtest::TempDir dir, data;
  lbtest::LocalServerProcess server({"--data", EarnedData(data), "--state", State(dir), "--login-reward"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-TWICE");

  // A purchase resent with its serial is charged once, and answered as
  // the first was: the goods it bought.
  MessageRecord buy = Goods(p, 20);
  // The serial is what makes the second sending the same request. Both carry 41, so the second is
  // met with the first one's answer and no new purchase is made.
  buy.head.word0 = 41;
  auto first = p.Ask(buy, 323);
  auto second = p.Ask(buy, 323);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Body<BuyGoodsResponse>()->result, 0);
  EXPECT_EQ(second->Body<BuyGoodsResponse>()->result, 0);
  EXPECT_EQ(second->Body<BuyGoodsResponse>()->goodsId, 20u);
  EXPECT_EQ(p.Balance(0), 1200u - 60u);
  // A new player starts with two of item 1, so one purchase makes three. Charged twice, the
  // account would hold four of them and 1080 gold in place of 1140.
  EXPECT_EQ(p.Items()[1], 3);
  buy.head.word0 = 42;  // a new purchase
  ASSERT_NE(p.Ask(buy, 323), nullptr);
  EXPECT_EQ(p.Balance(0), 1200u - 120u);

  // Claims sent twice in a row, without waiting: one grant each.
  struct Claim {
    // The answers keep their result codes in different fields (mailIndex, result, value1), so each
    // claim brings a function that reads its own.
    const char* name;
    MessageRecord request;
    int32_t answerKey;
    std::function<int(const MessageRecord&)> result;
  };
  MessageRecord mail = p.Make(371);
  mail.Body<MailOperateRequest>()->mailIndex = 1;
  MessageRecord prize = p.Make(482);
  prize.Body<ReceiveRewardRequest>()->rewardKey = {9001, 1};
  MessageRecord quest = p.Make(425);
  quest.Body<ReceiveQuestPrizeRequest>()->questId = 9999;
  const Claim claims[] = {
      {"mail", mail, 372, [](const MessageRecord& m) { return m.Body<MailOperateResponse>()->mailIndex; }},
      {"prize mail", prize, 483, [](const MessageRecord& m) { return m.Body<ReceiveRewardResponse>()->result; }},
      {"login reward", p.Make(120), 121, [](const MessageRecord& m) { return m.Body<ActiveLoginResponse>()->result; }},
      {"quest", quest, 426,
       [](const MessageRecord& m) { return static_cast<int>(m.Body<ReceiveQuestPrizeResponse>()->value1); }},
  };
  const uint32_t goldBefore = p.Balance(0);
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    // Neither request is waited for before the other leaves. The first answer is still unread when
    // Ask sets its starting point, so Ask returns that one and the Await after it returns the
    // second.
    p.Send(c.request);
    auto a = p.Ask(c.request, c.answerKey);
    auto b = p.Await(c.answerKey);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c.result(*a), 0);
    // No serial is set for the claims in this test, and the second one gets a refusal of its own
    // rather than the first answer again.
    EXPECT_EQ(c.result(*b), kTakenAlready);
  }
  // 500 from the mail, 200 from the prize mail, 100 from the login reward and 150 from the quest
  // make 950. A claim granted twice would raise the sum by its own amount.
  EXPECT_EQ(p.Balance(0), goldBefore + 500 + 200 + 100 + 150) << "each claim granted once";
}

// [SECTION] restarts, kills and damaged files

TEST(AccountAnswers, FiguresAndTheGuildStandAfterARestart) {
  lbtest::TempDir dir;
  uint32_t gold = 0;
  std::map<int, int> items;
  {
    lbtest::LocalServerProcess server({"--state", State(dir)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    Player p(server, "ACCT-RESTART");
    ASSERT_NE(p.Ask(Goods(p, 23), 323), nullptr);
    ASSERT_NE(p.Ask(Goods(p, 51), 323), nullptr);
    MessageRecord join = p.Make(504);
    join.Body<GuildApplyRequest>()->guildId = {0, 1002};  // Lane Runners: anyone may join
    auto joined = p.Ask(join, 505);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->Body<GuildApplyResponse>()->result, 0);
    // This works because the guild's information follows the answer 505 that was just found; sent
    // ahead of it, it would have been skipped.
    auto guild = p.Await(517);
    ASSERT_NE(guild, nullptr) << "the player's guild follows unasked";
    EXPECT_STREQ(guild->Body<FetchMyGuildInfoResponse>()->guildName, "Lane Runners");
    // Gold and items are remembered as the first process told them, while the diamonds below are
    // worked out: 35 less 5 for item 8 and 6 for the exchange leaves 24.
    gold = p.Balance(0);
    items = p.Items();
  }
  lbtest::LocalServerProcess server({"--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-RESTART");
  EXPECT_EQ(p.Balance(0), gold);
  EXPECT_EQ(p.Balance(1), 35u - 5u - 6u);
  EXPECT_EQ(p.Items(), items);
  auto guild = p.Ask(p.Make(516), 517);
  ASSERT_NE(guild, nullptr);
  EXPECT_EQ(guild->Body<FetchMyGuildInfoResponse>()->result, 0);
  EXPECT_STREQ(guild->Body<FetchMyGuildInfoResponse>()->guildName, "Lane Runners");
}

TEST(AccountAnswers, ApplicationsFollowTheGuildsJoinRules) {
  lbtest::TempDir dir, data;
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data.path() + "/server",
                        std::filesystem::copy_options::recursive);
  // Added at the end, so the guilds already in the file stay. The stream is a temporary that
  // closes at the end of this statement, which puts the lines on disk before the server starts.
  std::ofstream(data.path() + "/server/guild.txt", std::ios::app)
      << "leader-decides 1005 accept 50\nleader-decides 1003 refuse 50\n";
  lbtest::LocalServerProcess server({"--data", data.path() + "/server", "--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  auto apply = [](Player& p, uint32_t guild) {
    MessageRecord m = p.Make(504);
    m.Body<GuildApplyRequest>()->guildId = {0, guild};
    auto a = p.Ask(m, 505);
    // No answer becomes -1, which cannot be mistaken for the 0 of an accepted request.
    return a ? static_cast<int>(a->Body<GuildApplyResponse>()->result) : -1;
  };
  Player closed(server, "ACCT-CLOSED");
  EXPECT_EQ(apply(closed, 1004), 5042) << "Quiet Keys lets nobody in";
  Player waits(server, "ACCT-WAITS");
  // Here 0 says that the application was taken, not that the player is in. The membership arrives
  // with the 517 awaited next, and the application to 1002 below is refused because of it.
  EXPECT_EQ(apply(waits, 1005), 0);
  auto accepted = waits.Await(517);
  ASSERT_NE(accepted, nullptr) << "the leader accepts after 50 ms";
  EXPECT_STREQ(accepted->Body<FetchMyGuildInfoResponse>()->guildName, "Morning Beat");
  EXPECT_EQ(apply(waits, 1002), 5028) << "a member applies nowhere";
  Player refused(server, "ACCT-REFUSED");
  EXPECT_EQ(apply(refused, 1003), 0);
  auto withdrawn = refused.Await(509);
  ASSERT_NE(withdrawn, nullptr) << "the leader of 100% Combo refuses after its delay";
  // Asked only once the 509 has arrived, so the refusal has happened by then. The code 5024 is the
  // answer for a player without a guild, where a member gets 0.
  auto none = refused.Ask(refused.Make(516), 517);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Body<FetchMyGuildInfoResponse>()->result, 5024);
}

// [SECTION] prices: what the tables say is charged, bad rows refused

// The built data with table sources edited for the case: score offers past
// the limits and with bad prices, and a guild that holds one player.
std::string PricedData(lbtest::TempDir& data, const std::string& playerTxt) {
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data.path() + "/server",
                        std::filesystem::copy_options::recursive);
  data.Write("server/player.txt", playerTxt);
  // Replaces the whole table, so the offers are just these rows, found by their first column. The
  // id 3 is left out, and the case of a missing offer relies on that; a new row must not use it.
  data.Write("server/tables/vireo.scorebuy_client.csv",
             "id,kind,song id,time value,score amount,cost type,price\n"
             "1,1,5,30,500,2,600\n"            // the shipped offer
             "2,1,5,7,200,3,20\n"              // diamonds
             "5,1,5,30,500,2,-10\n"            // a negative price
             "6,1,5,30,500,2,2147483647\n"     // a price at the 32-bit limit
             "7,1,99,30,500,2,10\n"            // a song the song table lacks
             "8,1,5,30,2147483647,2,10\n"      // a score past what the account holds
             "9,1,5,30,500,5,10\n"             // a currency nobody pays in
             "10,1,4,30,500,2,10\n");          // a song a new player owns for good
  std::ofstream(data.path() + "/server/guild.txt", std::ios::app)
      << "guild 7001 1 1 1 0 0 1 Only One | Full.\nmember 7001 full-leader 1 1 0 0 Leader\n";
  return data.path() + "/server";
}

TEST(AccountAnswers, EveryPriceIsTheTablesAndBadOffersChangeNothing) {
  lbtest::TempDir dir, data;
  lbtest::LocalServerProcess server(
      {"--data", PricedData(data, "balance 0 2147483000\nbalance 1 30\nenergy 5\n"), "--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-PRICES");
  // The offer's id travels in the request's value field, and -1 again stands for no answer.
  auto offer = [&p](uint32_t id) {
    MessageRecord m = p.Make(470);
    m.Body<PvpScoreQueryRequest>()->value = id;
    auto a = p.Ask(m, 471);
    return a ? static_cast<int>(a->Body<PvpScoreQueryResponse>()->result) : -1;
  };
  // The key names a chart by difficulty and lanes together: 2, 7 and 12 are the normal level for
  // the different lane counts, 3 is hard on four lanes. The account stores a bought level as the
  // bit of that number.
  auto unlock = [&p](uint16_t song, uint8_t key) {
    MessageRecord m = p.Make(359);
    m.Body<BuySongLevelRequest>()->songId = song;
    m.Body<BuySongLevelRequest>()->levelKey = key;
    auto a = p.Ask(m, 360);
    return a ? static_cast<int>(a->Body<BuySongLevelResponse>()->result) : -1;
  };
  // The order counts. Offer 2 works with 30 diamonds and is then refused with 10 left, each
  // "again" case needs its purchase before it, and offer 6 asks 2147483647 of the 2147482400 gold
  // that offer 1 left.
  const struct {
    const char* what;
    std::function<int()> ask;
    int result;
    int64_t gold, diamonds;
  } cases[] = {
      {"offer 1: 600 gold for 500 score and Tide Gift for 30 days", [&] { return offer(1); }, 0, -600, 0},
      {"offer 2: 20 diamonds", [&] { return offer(2); }, 0, 0, -20},
      {"offer 2 again: 10 diamonds left", [&] { return offer(2); }, 1202, 0, 0},
      {"an offer table 27 lacks", [&] { return offer(3); }, 1, 0, 0},
      {"a negative price", [&] { return offer(5); }, 1, 0, 0},
      {"a price the gold cannot reach", [&] { return offer(6); }, 1008, 0, 0},
      {"a song the song table lacks", [&] { return offer(7); }, 1, 0, 0},
      {"a score past the limit", [&] { return offer(8); }, 1212, 0, 0},
      {"a currency nobody pays in", [&] { return offer(9); }, 1, 0, 0},
      {"days of Ember Trail, owned for good", [&] { return offer(10); }, kTakenAlready, 0, 0},
      {"First Light's hard level on four lanes: 400 gold", [&] { return unlock(1, 3); }, 0, -400, 0},
      {"the same level again", [&] { return unlock(1, 3); }, kTakenAlready, 0, 0},
      {"Night Lanes' normal, bought at the start", [&] { return unlock(2, 2); }, kTakenAlready, 0, 0},
      {"Open Weekend's normal on five lanes: 200 gold", [&] { return unlock(9, 7); }, 0, -200, 0},
      {"an easy level, never locked", [&] { return unlock(9, 1); }, 1, 0, 0},
      {"a song without the lock", [&] { return unlock(3, 2); }, 1, 0, 0},
      {"a song the table lacks", [&] { return unlock(999, 2); }, 1, 0, 0},
      {"a chart key past 15", [&] { return unlock(9, 18); }, 1, 0, 0},
      {"the PaPa mode: 1000 gold", [&] { return static_cast<int>(p.Ask(p.Make(420), 421)->Body<SelectModeQueryResponse>()->result); }, 0, -1000, 0},
      {"the PaPa mode again", [&] { return static_cast<int>(p.Ask(p.Make(420), 421)->Body<SelectModeQueryResponse>()->result); }, kTakenAlready, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = AccountOf(State(dir), "ACCT-PRICES");
    // Held as 64-bit signed numbers because the differences can be negative. In the 32 unsigned
    // bits of the answer, a charge of 600 would come out as 4294966696.
    const int64_t gold = p.Balance(0), diamonds = p.Balance(1);
    EXPECT_EQ(c.ask(), c.result) << server.Output();
    EXPECT_EQ(static_cast<int64_t>(p.Balance(0)) - gold, c.gold);
    EXPECT_EQ(static_cast<int64_t>(p.Balance(1)) - diamonds, c.diamonds);
    // The balances alone would miss a score, a song or a level stored without payment, so for a
    // refusal the whole account has to be equal to the one before.
    if (c.result != 0) {
      EXPECT_EQ(AccountOf(State(dir), "ACCT-PRICES"), before) << "a refusal keeps nothing";
    }
  }
  const auto account = AccountOf(State(dir), "ACCT-PRICES");
  // 1500 is the score before any offer; offers 1 and 2 add 500 and 200, which makes 2200. The
  // refused offers add nothing.
  EXPECT_EQ(account.at("versus").at("score").get<int>(), 1500 + 500 + 200);
  // Matched only as far as the comma, because the second number depends on when the test runs. The
  // entry for song 4 can be matched whole: 0 marks a song owned for good.
  EXPECT_NE(account.at("songs").at("owned").dump().find("[5,"), std::string::npos) << "Tide Gift for its days";
  EXPECT_NE(account.at("songs").at("owned").dump().find("[4,0]"), std::string::npos) << "Ember Trail still for good";
  // By song: First Light's normal levels from the start and its hard one
  // bought; Open Weekend's five-lane normal.
  const std::string bought = account.at("songs").at("bought").dump();
  // Bits 2, 3, 7 and 12 make 4 + 8 + 128 + 4096 = 4236, so the entry looked for is [1,4236]. For
  // song 9 bit 7 alone gives [9,128].
  EXPECT_NE(bought.find("[1," + std::to_string((1u << 2) | (1u << 3) | (1u << 7) | (1u << 12)) + "]"), std::string::npos)
      << bought;
  EXPECT_NE(bought.find("[9," + std::to_string(1u << 7) + "]"), std::string::npos) << bought;
  EXPECT_EQ(account.at("modes").at("papa").get<bool>(), true);
  // The next login says what was bought: the PaPa mode's flag and the
  // levels' bought bits in the song data.
  Player again(server, "ACCT-PRICES");
  std::shared_ptr<MessageRecord> login;
  // The constructor waits for the login's answer but does not hand it on, so it is taken from the
  // messages the player has kept.
  for (const auto& m : again.seen)
    if (m->KeyId() == 102) login = m;
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Body<LoginResponse>()->flag10, 1);
}

// A price the tables lack: a score offer row without its price refuses the
// whole table (named in the log), a game information file without the
// PaPa mode's price refuses the unlock; nothing is charged either way.
TEST(AccountAnswers, APriceTheTablesLackIsRefusedNamedAndChargesNothing) {
  lbtest::TempDir dir, data;
  const std::string served = PricedData(data, "balance 0 5000\nbalance 1 35\nenergy 5\n");
  // Has to come after PricedData, which writes a complete table to the same place. The row ends
  // behind its last comma, so the price cell is there but empty.
  data.Write("server/tables/vireo.scorebuy_client.csv",
             "id,kind,song id,time value,score amount,cost type,price\n1,1,4,30,500,2,\n");
  const std::string info = lbtest::ReadFile(served + "/tables/GameInfo.xml");
  const size_t at = info.find("<LockCoinPapaMode>");
  ASSERT_NE(at, std::string::npos);
  // Leaves out the text from the tag to the end of its line, which removes the whole entry as long
  // as it stands on one line.
  data.Write("server/tables/GameInfo.xml", info.substr(0, at) + info.substr(info.find('\n', at) + 1));
  lbtest::LocalServerProcess server({"--data", served, "--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  EXPECT_NE(server.Output().find("vireo.scorebuy_client.csv:2: a score offer's cells are 32-bit numbers"),
            std::string::npos)
      << server.Output();
  Player p(server, "ACCT-NO-PRICE");
  MessageRecord buy = p.Make(470);
  buy.Body<PvpScoreQueryRequest>()->value = 1;
  auto offered = p.Ask(buy, 471);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->Body<PvpScoreQueryResponse>()->result, 1);
  auto unlocked = p.Ask(p.Make(420), 421);
  ASSERT_NE(unlocked, nullptr);
  EXPECT_EQ(unlocked->Body<SelectModeQueryResponse>()->result, 1);
  EXPECT_EQ(p.Balance(0), 5000u);
  const auto account = AccountOf(State(dir), "ACCT-NO-PRICE");
  // The parts are absent rather than empty: a refused purchase does not even begin a versus score
  // or a list of modes.
  EXPECT_FALSE(account.count("versus"));
  EXPECT_FALSE(account.count("modes"));
}

TEST(AccountAnswers, GuildApplicationsToAFullOrOwnGuildAndASecondAcceptAreRefused) {
  lbtest::TempDir dir, data;
  lbtest::LocalServerProcess server(
      {"--data", PricedData(data, "balance 0 1200\nbalance 1 35\nenergy 5\n"), "--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player a(server, "ACCT-LEADER"), b(server, "ACCT-APPLICANT");
  MessageRecord create = a.Make(502);
  std::strcpy(create.Body<CreateGuildRequest>()->guildName, "Keepers");
  create.Body<CreateGuildRequest>()->area = 1;
  auto made = a.Ask(create, 503);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->Body<CreateGuildResponse>()->result, 0);
  // The new guild's id is taken from the answer, since the server chooses it.
  const LongId id = made->Body<CreateGuildResponse>()->guildId;
  auto apply = [](Player& p, LongId guild) {
    MessageRecord m = p.Make(504);
    m.Body<GuildApplyRequest>()->guildId = guild;
    auto r = p.Ask(m, 505);
    return r ? static_cast<int>(r->Body<GuildApplyResponse>()->result) : -1;
  };
  // Three refusals or results from one helper: 5028 for the leader, who is a member already, 5043
  // for the guild with room for one player, and 0 for an application that waits for the leader.
  EXPECT_EQ(apply(a, id), 5028) << "its own guild";
  EXPECT_EQ(apply(b, LongId{0, 7001}), 5043) << "a full guild";
  EXPECT_EQ(apply(b, id), 0);
  MessageRecord page = a.Make(512);
  page.Body<FetchGuildApplicantsRequest>()->count = 20;
  auto listed = a.Ask(page, 513);
  ASSERT_NE(listed, nullptr);
  const auto* applicants = listed->Body<FetchGuildApplicantsResponse>();
  ASSERT_EQ(applicants->applicants.size(), 1u);
  EXPECT_STREQ(applicants->applicants[0].nickName, "ACCT-APPLICANT") << "by the applicant's own name";
  MessageRecord accept = a.Make(514);
  // The application is named by the id from the leader's list together with the applicant's open
  // id, so the list has to be fetched before it can be accepted.
  accept.Body<GuildApplicantReplyRequest>()->applyId = applicants->applicants[0].applyId;
  std::strcpy(accept.Body<GuildApplicantReplyRequest>()->openId, "ACCT-APPLICANT");
  accept.Body<GuildApplicantReplyRequest>()->decision = 1;
  auto first = a.Ask(accept, 515);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Body<GuildApplicantReplyResponse>()->result, 0);
  // The message comes on the applicant's own connection, without a request from there. It follows
  // the 505 found by apply, so this Await can still see it.
  ASSERT_NE(b.Await(517), nullptr) << "the applicant, connected, is told at once";
  // Taken after the first acceptance has been stored. The second one must leave it alone, or the
  // applicant could be entered into the guild twice.
  const auto world = AccountOf(State(dir), "*");
  auto second = a.Ask(accept, 515);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Body<GuildApplicantReplyResponse>()->result, 5040) << "no longer open";
  EXPECT_EQ(AccountOf(State(dir), "*"), world);
  auto mine = b.Ask(b.Make(516), 517);
  ASSERT_NE(mine, nullptr);
  EXPECT_STREQ(mine->Body<FetchMyGuildInfoResponse>()->guildName, "Keepers");
}

// A part the file holds damaged: the answer that needs it fails with its
// own code, and the account keeps its row as it was.
TEST(AccountAnswers, ADamagedPartFailsTheAnswerThatNeedsItAndKeepsIt) {
  lbtest::TempDir dir;
  {
    lbtest::LocalServerProcess server({"--state", State(dir)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    Player p(server, "ACCT-DAMAGED");
    // This purchase makes sure that a wallet row is stored. An UPDATE that matches no row also
    // returns SQLITE_OK, so without it the damage below could miss unnoticed.
    ASSERT_EQ(p.Ask(Goods(p, 20), 323)->Body<BuyGoodsResponse>()->result, 0);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((State(dir) + "/accounts.sqlite").c_str(), &db), SQLITE_OK);
  // Done while no server runs on the file. Only the wallet's value is broken; the file stays a
  // sound database, so the next server opens it and meets the damage when it needs that part.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE parts SET value = '{\"balances\": [broken' WHERE open_id = 'ACCT-DAMAGED' "
                             "AND part = 'wallet'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // The rows as text: the damaged one does not parse.
  auto rows = [&dir] {
    std::string all;
    sqlite3* db = nullptr;
    sqlite3_open((State(dir) + "/accounts.sqlite").c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT part, value FROM parts WHERE open_id = 'ACCT-DAMAGED' ORDER BY part", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      all += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
             reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "\n";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return all;
  };
  lbtest::LocalServerProcess server({"--state", State(dir)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player p(server, "ACCT-DAMAGED");
  // Taken after the login, so that the comparison covers what the failed purchase does and nothing
  // else.
  const std::string before = rows();
  auto bought = p.Ask(Goods(p, 20), 323);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Body<BuyGoodsResponse>()->result, 1213) << "could not be completed";
  EXPECT_EQ(rows(), before);
  EXPECT_NE(server.Output().find("part wallet of ACCT-DAMAGED's account cannot be read"), std::string::npos)
      << server.Output();
}

// The pid the server's listening line names.
pid_t ServerPid(const lbtest::LocalServerProcess& server) {
  const std::string out = server.Output();
  const size_t at = out.find(" pid ");
  // The text searched for is five characters long, so the number starts at + 5, and stoi stops at
  // the first character that is no digit. Without the text the result is -1, which the caller
  // checks before it sends a signal.
  return at == std::string::npos ? -1 : static_cast<pid_t>(std::stoi(out.substr(at + 5)));
}

TEST(AccountAnswers, ThirtyKillsDuringPurchasesAndClaimsLeaveEveryAccountWhole) {
  lbtest::TempDir dir, data;
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data.path() + "/server",
                        std::filesystem::copy_options::recursive);
  // Enough to last: a round sends three exchanges and three purchases, so thirty rounds take at
  // most 540 diamonds and 5400 gold. No request is refused for lack of funds, which keeps the sums
  // below simple.
  data.Write("server/player.txt", "balance 0 1000000\nbalance 1 100000\nenergy 5\n");
  const std::vector<std::string> args = {"--data", data.path() + "/server", "--state", State(dir)};
  // A fixed seed gives the same row of waiting times on each run, though the moment the kill hits
  // the server still varies with the machine.
  std::mt19937 rng(20261215);
  // The rounds share one state folder, so each starts from the file the last kill left, and its
  // figures add up over the rounds.
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      lbtest::LocalServerProcess server(args);
      ASSERT_TRUE(server.Ready()) << "the account file opens after the kill: " << server.Output();
      Player p(server, "ACCT-KILL");
      // Nothing is awaited in this loop, so the kill can fall between or within the requests still
      // being worked on.
      for (int i = 0; i < 12; ++i) {
        switch (i % 4) {
          case 0: p.Send(Goods(p, 51)); break;
          case 1: p.Send(Goods(p, 20)); break;
          case 2: {
            MessageRecord m = p.Make(371);
            // Runs through mails 1 to 5 and begins again, so from the sixth round on a mail may be
            // asked for that was received before. The sums below name mail 1 alone, which requires
            // that the other four give no gold, diamonds, energy or item 1.
            m.Body<MailOperateRequest>()->mailIndex = static_cast<uint16_t>(1 + round % 5);
            p.Send(m);
            break;
          }
          default: {
            MessageRecord m = p.Make(482);
            m.Body<ReceiveRewardRequest>()->rewardKey = {9001, 1};
            p.Send(m);
          }
        }
      }
      ::usleep(std::uniform_int_distribution<int>(0, 12000)(rng));
      // Read after a random wait of up to 12 ms. SIGKILL cannot be caught, so the server gets no
      // chance to finish or tidy up.
      const pid_t pid = ServerPid(server);
      ASSERT_GT(pid, 0);
      ::kill(pid, SIGKILL);
    }
    // What the file holds adds up: every exchange, purchase and claim whole
    // and once.
    auto account = AccountOf(State(dir), "ACCT-KILL");
    if (!account.count("wallet")) continue;  // killed before the first answer
    const auto& wallet = account["wallet"];
    // Balances are stored as pairs of kind and amount; a kind that is not listed counts as 0.
    auto balance = [&](int kind) {
      for (const auto& pair : wallet.at("balances"))
        if (pair.at(0).get<int>() == kind) return pair.at(1).get<int64_t>();
      return int64_t{0};
    };
    std::vector<int> received;
    std::vector<std::vector<uint32_t>> prizes;
    if (account.count("mail")) {
      received = account["mail"].at("receivedMails").get<std::vector<int>>();
      prizes = account["mail"].at("receivedPrizes").get<std::vector<std::vector<uint32_t>>>();
    }
    const std::set<int> unique(received.begin(), received.end());
    // A set drops repeats, so a smaller set would mean that a mail was entered twice.
    ASSERT_EQ(unique.size(), received.size()) << "no mail received twice";
    ASSERT_LE(prizes.size(), 1u);
    // Both are 0 or 1 and serve as factors in the sums: a claim either counts with its full amount
    // or not at all.
    const int64_t mail1 = unique.count(1), prize = static_cast<int64_t>(prizes.size());
    // The two of item 1 a new player starts with, used while no items part is stored. Whatever
    // lies above two was bought.
    int64_t item1 = 2;
    if (account.count("items"))
      for (const auto& pair : account["items"].at("items"))
        if (pair.at(0).get<int>() == 1) item1 = pair.at(1).get<int64_t>();
    const int64_t bought = item1 - 2;
    // Diamonds leave the account only through the exchange and enter it only through mail 1. With
    // 99987 left and the mail received, 100005 - 99987 = 18 were spent, which is three exchanges;
    // a remainder would mean one was stored in part.
    const int64_t exchanged = (100000 + 5 * mail1 - balance(1));
    ASSERT_EQ(exchanged % 6, 0) << wallet.dump();
    // Ties gold to the other parts. Three exchanges, three purchases, the mail and the prize give
    // 1000000 + 1800 - 180 + 500 + 200 = 1002320. Items stored without their charge, or diamonds
    // taken without the gold, break the sum.
    EXPECT_EQ(balance(0), 1000000 + 600 * (exchanged / 6) - 60 * bought + 500 * mail1 + 200 * prize) << wallet.dump();
    EXPECT_EQ(wallet.at("energy").get<int64_t>(), 5 + 20 * mail1);
  }
}

TEST(AccountAnswers, ADamagedOrForeignFileIsRefusedAndKept) {
  lbtest::TempDir dir;
  const std::string junk = "this is not a database, and it is somebody's";
  dir.Write("state/accounts.sqlite", junk);
  {
    lbtest::LocalServerProcess server({"--state", State(dir)});
    EXPECT_FALSE(server.Ready());
    EXPECT_NE(server.Output().find("accounts.sqlite cannot be used"), std::string::npos) << server.Output();
  }
  // Checked after the refusing process is gone, so a change made while it shut down would be seen
  // as well.
  EXPECT_EQ(lbtest::ReadFile(State(dir) + "/accounts.sqlite"), junk) << "never wiped";

  // Another program's database: readable, but not ours.
  std::filesystem::remove(State(dir) + "/accounts.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((State(dir) + "/accounts.sqlite").c_str(), &db), SQLITE_OK);
  // A well-formed database this time, so opening it succeeds and the refusal has to come from what
  // it holds. The different message shows that the two cases are told apart.
  sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  {
    lbtest::LocalServerProcess server({"--state", State(dir)});
    EXPECT_FALSE(server.Ready());
    EXPECT_NE(server.Output().find("no account format line"), std::string::npos) << server.Output();
  }
  // --reset-accounts sets it aside and begins a new one.
  lbtest::LocalServerProcess server({"--state", State(dir), "--reset-accounts"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  bool aside = false;
  // The file's new name is known only by its beginning; rfind with position 0 tests just that. The
  // rest of the name is left open.
  for (const auto& e : std::filesystem::directory_iterator(State(dir)))
    aside = aside || e.path().filename().string().rfind("accounts.sqlite.damaged-", 0) == 0;
  EXPECT_TRUE(aside);
}

TEST(AccountAnswers, ResetPlayerStartsOnePlayerAgain) {
  lbtest::TempDir dir;
  {
    lbtest::LocalServerProcess server({"--state", State(dir)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    Player a(server, "ACCT-RESET-A");
    Player b(server, "ACCT-RESET-B");
    // Both players spend 60 gold before the restart. Otherwise a reset account and an untouched
    // one would both show 1200, and the test could not tell them apart.
    ASSERT_NE(a.Ask(Goods(a, 20), 323), nullptr);
    ASSERT_NE(b.Ask(Goods(b, 20), 323), nullptr);
  }
  lbtest::LocalServerProcess server({"--state", State(dir), "--reset-player", "ACCT-RESET-A"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  Player a(server, "ACCT-RESET-A");
  Player b(server, "ACCT-RESET-B");
  // The first player is back at the starting gold, while the second keeps 1200 - 60 = 1140: the
  // option reaches the named account and leaves the other alone.
  EXPECT_EQ(a.Balance(0), 1200u);
  EXPECT_EQ(b.Balance(0), 1140u);
}

}  // namespace
