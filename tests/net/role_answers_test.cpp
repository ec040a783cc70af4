// The local server's roles, from the real process: each player's list from
// roles.txt, buying and upgrading paid from player.txt's balances, the
// choice of an owned role, errors asked for on the command line, and the
// role pushes of an --after-login file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using nettest::RoadClient;

namespace {

std::vector<int> ListedIds(RoadClient& client, uint16_t& current) {
  client.Ask<FetchRoleDataRequest>(300, 457);
  auto answer = client.Answer(458);
  std::vector<int> ids;
  if (!answer) return ids;
  const RoleList& list = answer->Body<FetchRoleDataResponse>()->roleList;
  for (int i = 0; i < list.roleCount; ++i) ids.push_back(list.roles[i].roleId);
  current = list.currentRoleId;
  return ids;
}

// The answer's result code and the role's level in it.
std::pair<int, int> Buy(RoadClient& client, uint16_t id, bool upgrade = false) {
  if (upgrade) client.Ask<RoleUpgradeRequest>(300, 463).roleId = id;
  else client.Ask<RoleInfoRequest>(300, 461).roleId = id;
  auto answer = client.Answer(upgrade ? 464 : 462);
  if (!answer) return {-1, -1};
  const RoleInfoResponse* r = upgrade ? answer->Body<RoleUpgradeResponse>() : answer->Body<RoleInfoResponse>();
  return {r->result, r->role.value3};
}

int Choose(RoadClient& client, uint16_t id) {
  client.Ask<ChangeRoleRequest>(300, 465).roleId = id;
  auto answer = client.Answer(466);
  return answer ? answer->Body<ChangeRoleResponse>()->result : -1;
}

}  // namespace

TEST(RoleAnswers, ListsPurchasesUpgradesAndTheCurrentRole) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "ROLES-A");
  uint16_t current = 0;
  EXPECT_EQ(ListedIds(client, current), (std::vector<int>{1, 2, 3, 4, 5, 6, 101}));
  EXPECT_EQ(current, 1);

  // Gold 1200, diamonds 35, score points 500 (player.txt).
  const struct {
    const char* what;
    uint16_t id;
    bool upgrade;
    int result, level;
  } steps[] = {
      {"gold at 85%: 850", 3, false, 0, 1},
      {"owned already", 3, false, 1401, 1},
      {"unopened", 5, false, 1401, 0},
      {"diamonds", 4, false, 0, 1},
      {"score points", 6, false, 0, 1},
      {"upgrade for 300 gold", 1, true, 0, 4},
      {"gold short", 1, true, 1008, 4},
      {"not owned", 7, true, 1401, 0},
      {"at the maximum", 101, true, 1401, 3},
  };
  for (const auto& s : steps) {
    const auto [result, level] = Buy(client, s.id, s.upgrade);
    EXPECT_EQ(result, s.result) << s.what;
    if (s.id != 7) {
      EXPECT_EQ(level, s.level) << s.what;
    }
  }

  EXPECT_EQ(Choose(client, 5), 1401) << "not owned";
  EXPECT_EQ(Choose(client, 2), 0);
  ListedIds(client, current);
  EXPECT_EQ(current, 2);

  // Another player starts from the file.
  RoadClient other(server, "ROLES-B");
  ListedIds(other, current);
  EXPECT_EQ(current, 1);
}

// A gold noble's upgrade costs the noble price the game shows (20 % off,
// noble.txt): 1200 gold pays five upgrades at 240 where the list price of
// 300 pays four.
TEST(RoleAnswers, UpgradesCostTheNoblePrice) {
  const struct {
    std::vector<std::string> args;
    int paid;
  } cases[] = {{{}, 4}, {{"--noble", "2:-1"}, 5}, {{"--noble", "1:-1"}, 4}, {{"--noble", "2:0"}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no noble" : c.args[1]);
    lbtest::LocalServerProcess server(c.args);
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    RoadClient client(server, "ROLES-N");
    int paid = 0;
    while (paid < 7 && Buy(client, 1, true).first == 0) ++paid;
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(Buy(client, 1, true).first, 1008) << "then the gold runs short";
  }
}

TEST(RoleAnswers, ErrorsAskedForAndPushesAfterTheLogin) {
  lbtest::TempDir dir;
  const std::string after = dir.Write("after.txt", "role-add 7\nrole-remove 2\nrole-price 3 70 700\n");
  lbtest::LocalServerProcess server({"--answer", "461=1008", "--answer", "465=5", "--after-login", after});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "ROLES-C");
  auto added = client.Await(473, 0);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Body<RoleChangeNotify>()->role.roleId, 7);
  EXPECT_EQ(added->Body<RoleChangeNotify>()->operation, 0);
  auto price = client.Await(474, 0);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->Body<RoleLevelNotify>()->value1, 70);
  EXPECT_EQ(price->Body<RoleLevelNotify>()->value2, 700);

  // The error comes and the role stays on sale.
  EXPECT_EQ(Buy(client, 3), (std::pair<int, int>{1008, 0}));
  EXPECT_EQ(Buy(client, 3), (std::pair<int, int>{0, 1}));
  EXPECT_EQ(Choose(client, 2), 5);
  uint16_t current = 0;
  ListedIds(client, current);
  EXPECT_EQ(current, 1);

  // A file line the server cannot use stops it.
  const std::string bad = dir.Write("bad.txt", "role-add 999\n");
  lbtest::LocalServerProcess refused({"--after-login", bad});
  EXPECT_FALSE(refused.Ready());
}

// Profiles: a listed friend's values in the answer's order, the asker's
// own from its account (a new one holds nothing yet), zeros for anyone else.
TEST(RoleAnswers, ProfilesOfFriendsOfThePlayerAndOfStrangers) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "PROFILE-A");
  auto ask = [&client](const char* openId) {
    std::snprintf(client.Ask<FetchPersonalInfoRequest>(300, 382).openId, 64, "%s", openId);
    auto answer = client.Answer(383);
    FetchPersonalInfoResponse r;
    if (answer) r = *answer->Body<FetchPersonalInfoResponse>();
    else r.result = 0xFFFF;
    return std::vector<uint32_t>{r.result, r.value1, r.value4, r.value7, r.value10};
  };
  EXPECT_EQ(ask("friend-01"), (std::vector<uint32_t>{0, 9, 120, 3, 1200}));
  EXPECT_EQ(ask("PROFILE-A"), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(ask("nobody"), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
}
