// Every offer a screen of the game lists, read from the game's own table
// sources as the screens read them, bought from the real local server by a
// player who can pay and by one who cannot: the price the screen shows
// leaves the account, or the refusal the game shows comes back and the
// account keeps everything. An offer in a currency the server takes no
// payment in, or one the server does not sell, fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "road_client.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/csv_cells.h"

namespace {

using nettest::RoadClient;

// One offer as a screen lists it: the request that buys it, the balance
// its price is in (0 gold, 1 diamonds) and the refusal of a short balance.
struct Offer {
  std::string what;
  int32_t subId = 0;
  uint32_t id = 0;
  uint8_t kind = 0;
  int64_t price = 0;
  uint16_t shortCode = 0;
};

// The rows of a table source, by column name.
std::vector<std::map<std::string, std::string>> Rows(const std::string& name) {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/" + name);
  std::vector<std::map<std::string, std::string>> rows;
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
  }
  EXPECT_FALSE(rows.empty()) << name;
  return rows;
}

long long Int(const std::map<std::string, std::string>& row, const std::string& column) {
  auto it = row.find(column);
  return it == row.end() ? 0 : std::stoll(it->second, nullptr, 0);
}

// The n-th little-endian 32-bit value of a hex block.
long long BlockValue(const std::string& hex, size_t n) {
  if (hex.size() < 8 * (n + 1)) return 0;
  uint32_t v = 0;
  for (size_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(std::stoul(hex.substr(8 * n + 2 * b, 2), nullptr, 16)) << (8 * b);
  return static_cast<int32_t>(v);
}

// A cost type of the score offers and the key shop: 2 gold, 3 diamonds,
// the only ones a screen shows a currency for and the server takes.
bool CostKind(long long costType, uint8_t& kind) {
  if (costType != 2 && costType != 3) return false;
  kind = costType == 2 ? 0 : 1;
  return true;
}

std::vector<Offer> ShippedOffers() {
  std::vector<Offer> offers;
  std::map<long long, bool> songs;
  for (const auto& r : Rows("vireo_song_client.csv")) songs[Int(r, "songId")] = true;
  // The key shop (table 31): every row with an id of 1 or more.
  for (const auto& r : Rows("vireo.thingbuy_client.csv")) {
    if (Int(r, "id") < 1) continue;
    Offer o{"key offer " + r.at("id"), KeyBuyRequest::kId, static_cast<uint32_t>(Int(r, "id"))};
    EXPECT_TRUE(CostKind(Int(r, "cost type"), o.kind)) << o.what << ": cost type " << r.at("cost type");
    o.price = Int(r, "cost");
    o.shortCode = o.kind == 0 ? 1008 : 1205;
    offers.push_back(o);
  }
  // The score offers (table 27) the popup lists: an id of 1 or more and a
  // song of the catalogue.
  for (const auto& r : Rows("vireo.scorebuy_client.csv")) {
    if (Int(r, "id") < 1 || !songs.count(Int(r, "song id"))) continue;
    Offer o{"score offer " + r.at("id"), PvpScoreQueryRequest::kId, static_cast<uint32_t>(Int(r, "id"))};
    EXPECT_TRUE(CostKind(Int(r, "cost type"), o.kind)) << o.what << ": cost type " << r.at("cost type");
    o.price = Int(r, "price");
    o.shortCode = o.kind == 0 ? 1008 : 1202;
    offers.push_back(o);
  }
  // The buy list (table 3): the top-up window's exchanges (kind 1: their
  // diamonds), the energy packages (kind 2: their gold at the shipped rate
  // of 100 percent) and the play items on sale (kind 5: gold, or the
  // diamonds where they are set).
  for (const auto& r : Rows("vireo_buynew_client.csv")) {
    const long long kind = Int(r, "item kind");
    const std::string& block = r.at("price block");
    Offer o{"goods " + r.at("entry"), BuyGoodsRequest::kId, static_cast<uint32_t>(Int(r, "entry"))};
    o.shortCode = 1008;
    if (kind == 1) {
      o.kind = 1;
      o.price = BlockValue(block, 3);
    } else if (kind == 2) {
      o.price = BlockValue(block, 1);
    } else if (kind == 5 && BlockValue(r.at("rest"), 0) != 0) {
      o.kind = BlockValue(block, 3) != 0 ? 1 : 0;
      o.price = BlockValue(block, o.kind == 1 ? 3 : 1);
    } else {
      continue;
    }
    offers.push_back(o);
  }
  // The versus rooms the room list shows (table 21), entered without a
  // ticket: their cost in gold (1) or diamonds (7).
  for (const auto& r : Rows("vireo_room_client.csv")) {
    const long long type = Int(r, "roomType"), songKind = Int(r, "songKind");
    if (type == 0 || type == 10 || Int(r, "listed") == 0 || (songKind != 1 && songKind != 2)) continue;
    Offer o{"versus room " + r.at("roomType"), PvpEnterRequest::kId, static_cast<uint32_t>(type)};
    EXPECT_TRUE(Int(r, "costKind") == 1 || Int(r, "costKind") == 7) << o.what;
    o.kind = Int(r, "costKind") == 1 ? 0 : 1;
    o.price = Int(r, "cost");
    o.shortCode = o.kind == 0 ? 1008 : 1202;
    offers.push_back(o);
  }
  return offers;
}

// The answer's result code of each request.
uint16_t ResultOf(RoadClient& client, const Offer& o) {
  std::shared_ptr<MessageRecord> a;
  switch (o.subId) {
    case KeyBuyRequest::kId:
      client.Ask<KeyBuyRequest>(300, o.subId).buyId = o.id;
      a = client.Answer(KeyBuyResponse::kId);
      return a ? a->Body<KeyBuyResponse>()->result : 0xFFFF;
    case PvpScoreQueryRequest::kId:
      client.Ask<PvpScoreQueryRequest>(300, o.subId).value = o.id;
      a = client.Answer(471);
      return a ? a->Body<PvpScoreQueryResponse>()->result : 0xFFFF;
    case BuyGoodsRequest::kId:
      client.Ask<BuyGoodsRequest>(300, o.subId).goodsId = o.id;
      a = client.Answer(BuyGoodsResponse::kId);
      return a ? a->Body<BuyGoodsResponse>()->result : 0xFFFF;
    default:
      client.Ask<PvpEnterRequest>(300, o.subId).roomType = o.id;
      a = client.Answer(435);
      return a ? a->Body<PvpEnterResponse>()->result : 0xFFFF;
  }
}

// The balance of a kind the account holds, `fresh` while the wallet holds
// none (the data files' start). A map kept by number is a list of pairs.
long long BalanceOf(const std::string& state, const std::string& player, uint8_t kind, long long fresh) {
  const auto account = lbtest::AccountOf(state, player);
  auto wallet = account.find("wallet");
  if (wallet == account.end() || !wallet->second.contains("balances")) return fresh;
  for (const auto& pair : wallet->second.at("balances"))
    if (pair.at(0).get<int>() == kind) return pair.at(1).get<long long>();
  return fresh;
}

// The built data with `balances` for a new player and no free versus
// tickets, so a room's entry is paid in its currency.
std::string DataWith(lbtest::TempDir& dir, const std::string& balances) {
  lbtest::ServerDataWith(dir, "player.txt", balances + "energy 5\n");
  std::string items;
  std::istringstream shipped(lbtest::BuiltServerFile("items.txt"));
  for (std::string line; std::getline(shipped, line);)
    if (line.rfind("start 40", 0) != 0 && line.rfind("start 41", 0) != 0) items += line + "\n";
  std::filesystem::remove(dir.path() + "/items.txt");
  dir.Write("items.txt", items);
  return dir.path();
}

TEST(Offers, EveryListedOfferIsPaidWithEnoughAndRefusedWithout) {
  const std::vector<Offer> offers = ShippedOffers();
  ASSERT_GE(offers.size(), 20u);
  const struct {
    const char* who;
    long long gold, diamonds;
    bool pays;
  } players[] = {{"rich", 1000000, 100000, true}, {"poor", 0, 0, false}};
  for (const auto& p : players) {
    SCOPED_TRACE(p.who);
    lbtest::TempDir data, state;
    const std::string balances =
        "balance 0 " + std::to_string(p.gold) + "\nbalance 1 " + std::to_string(p.diamonds) + "\nbalance 2 0\n";
    lbtest::LocalServerProcess server({"--data", DataWith(data, balances), "--state", state.path()});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    for (size_t i = 0; i < offers.size(); ++i) {
      const Offer& o = offers[i];
      SCOPED_TRACE(o.what);
      const std::string player = std::string(p.who) + "-" + std::to_string(i);
      RoadClient client(server, player.c_str());
      const long long fresh = o.kind == 0 ? p.gold : p.diamonds;
      const auto before = lbtest::AccountOf(state.path(), player);
      const uint16_t result = ResultOf(client, o);
      const long long after = BalanceOf(state.path(), player, o.kind, fresh);
      if (p.pays || o.price == 0) {
        EXPECT_EQ(result, 0) << server.Output();
        EXPECT_EQ(fresh - after, o.price);
      } else {
        EXPECT_EQ(result, o.shortCode);
        EXPECT_EQ(lbtest::AccountOf(state.path(), player), before) << "a refusal keeps nothing";
      }
    }
  }
}

}  // namespace
