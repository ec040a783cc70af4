// The local server's items, from the real process: each player's owned
// items from items.txt, a play start that takes only owned items (and
// lowers their counts), --play-items, purchases of energy and items paid
// from player.txt's gold, and the price rates of the login answer and of
// an --after-login file.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using nettest::RoadClient;

namespace {

// An item used up stays in the map with count 0 as long as the server still lists it, so the
// comparisons tell "none left" from "not listed". Without an answer the map is empty.
std::map<int, int> Owned(RoadClient& client) {
  client.Ask<FetchItemsRequest>(300, 418);
  auto answer = client.Answer(419);
  std::map<int, int> owned;
  if (!answer) return owned;
  for (const ItemCountInfo& i : answer->Body<FetchItemsResponse>()->items) owned[i.itemId] = i.count;
  return owned;
}

// Starts a play with these items and gives the ids the server's answer lists, in its order. Only
// the first itemCount ids of the answer are read. The ids are copied into the request's own array,
// so the list must fit it.
std::vector<int> PlayWith(RoadClient& client, std::vector<uint16_t> ids) {
  PlayRequest& play = client.Ask<PlayRequest>(107);
  play.itemCount = static_cast<uint16_t>(ids.size());
  std::copy(ids.begin(), ids.end(), play.itemIds);
  auto answer = client.Answer(108);
  std::vector<int> taken;
  if (!answer) return taken;
  const PlayResponse* r = answer->Body<PlayResponse>();
  for (int i = 0; i < r->itemCount; ++i) taken.push_back(r->itemIds[i]);
  return taken;
}

}  // namespace

TEST(ItemAnswers, OwnedItemsArePlayersOwnAndPlaysSpendThem) {
  lbtest::LocalServerProcess server(std::vector<std::string>{"--play-items", "6,1"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "ITEMS-A");
  const auto login = client.Find(102);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Body<LoginResponse>()->activity.energyPriceRate, 100);
  EXPECT_EQ(login->Body<LoginResponse>()->activity.itemPriceRate, 100);

  const std::map<int, int> start{{1, 2}, {6, 1}, {10, 1}, {402, 1}, {404, 3}};
  EXPECT_EQ(Owned(client), start);
  // 10 is owned; 2 is not; 6 is owned once; the switch adds 6 and 1.
  EXPECT_EQ(PlayWith(client, {10, 2, 6}), (std::vector<int>{10, 6, 6, 1}));
  // The answer named 6 twice, but only the owned one was spent, from 1 to 0; the ids added by the
  // switch cost nothing, so item 1 still counts 2.
  EXPECT_EQ(Owned(client), (std::map<int, int>{{1, 2}, {6, 0}, {10, 0}, {402, 1}, {404, 3}}));
  // The 6 in this answer is the switch's, not the one asked for.
  EXPECT_EQ(PlayWith(client, {6}), (std::vector<int>{6, 1})) << "none left of 6";

  // Joins after the first player has spent items, so a stock shared between players would show
  // here.
  RoadClient other(server, "ITEMS-B");
  EXPECT_EQ(Owned(other), start) << "another player starts from the file";
}

TEST(ItemAnswers, PurchasesPayWithGoldAndRaiseTheEnergy) {
  lbtest::LocalServerProcess server(std::vector<std::string>{"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "ITEMS-C");
  // Gives the result code and the energy told afterwards, with -1 for the energy when the purchase
  // was refused or no values came.
  auto buy = [&](uint32_t goods) {
    BuyGoodsRequest& b = client.Ask<BuyGoodsRequest>(300, 322);
    b.goodsId = goods;
    std::strcpy(b.payToken, "pay-token-of-item-tests");
    // The count is taken before waiting for the answer, so the values notice (191) is found
    // whether it arrives before or after it. A refused purchase does not wait for one.
    const size_t before = client.ReceivedCount();
    auto answer = client.Answer(323);
    const int result = answer ? answer->Body<BuyGoodsResponse>()->result : -1;
    auto values = result == 0 ? client.Await(191, before) : nullptr;
    return std::pair<int, int>{result, values ? values->Body<PlayerValuesNotify>()->energy : -1};
  };
  // Gold 1200 and energy 5 (player.txt); goods of items.txt.
  EXPECT_EQ(buy(102), (std::pair<int, int>{0, 10})) << "5 energy for 450";
  // The gold goes from 1200 to 750 with the first purchase and to 670 with this one; an item
  // leaves the energy at 10.
  EXPECT_EQ(buy(7), (std::pair<int, int>{0, 10})) << "item 6 for 80";
  EXPECT_EQ(Owned(client)[6], 2);
  EXPECT_EQ(buy(103), (std::pair<int, int>{1008, -1})) << "800 gold, 670 left";
  EXPECT_EQ(buy(555), (std::pair<int, int>{1, -1})) << "no such goods";
  // The two refusals before this cost nothing that would prevent a further purchase, and the
  // energy goes on from 10.
  EXPECT_EQ(buy(101), (std::pair<int, int>{0, 11}));

  client.Ask<Query343Request>(300, 343);
  auto answer = client.Answer(344);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->Body<Query343Response>()->result, 0);
  // The output is read after the last answer, so the dump already holds all the purchases above.
  const std::string dump = server.Output();
  EXPECT_EQ(dump.find("pay-token-of-item-tests"), std::string::npos) << "the pay token is dumped as its length only";
  EXPECT_NE(dump.find("payToken (secret, 23 characters)"), std::string::npos) << dump;
}

TEST(ItemAnswers, PriceRatesAfterTheLoginAndErrorsAskedFor) {
  lbtest::TempDir dir;
  const std::string after = dir.Write("after.txt", "price-rate 2 80\nprice-rate 3 120\n");
  // The --answer switch makes the server answer request 418 with result 1008, once: the second
  // request below gets the real list.
  lbtest::LocalServerProcess server({"--after-login", after, "--answer", "418=1008"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "ITEMS-D");
  // The search starts at the first message received, since the notice follows the login and may
  // have come before the client's constructor returned. The file's first line, kind 2 with 80, is
  // the one expected first.
  auto energy = client.Await(363, 0);
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->Body<LimitUpdateNotify>()->kind, 2);
  EXPECT_EQ(energy->Body<LimitUpdateNotify>()->value, 80u);

  client.Ask<FetchItemsRequest>(300, 418);
  auto refused = client.Answer(419);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Body<FetchItemsResponse>()->result, 1008);
  EXPECT_EQ(Owned(client).size(), 5u) << "the next list comes whole";

  // The line lacks its rate, and a file that cannot be read in full keeps the server from getting
  // ready.
  const std::string bad = dir.Write("bad.txt", "price-rate 2\n");
  lbtest::LocalServerProcess refusedFile({"--after-login", bad});
  EXPECT_FALSE(refusedFile.Ready());
}
