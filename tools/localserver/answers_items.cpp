// Items: each player's owned items (the account's "items" part;
// DATA/items.txt's start list for a new player), the owned-item list
// (418 -> 419), the items a play start names (only those owned go back in
// its answer, and their counts fall), the purchases of energy packages and
// play items (322 -> 323, then the player's values 191 with the new energy)
// at the price the pages show (the login answer's rate, then the best
// noble discount for items), and the answer 344 to 343.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_418_450.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// Answered when either balance is short, diamonds as well as gold.
constexpr uint16_t kNoGold = 1008;
constexpr uint16_t kUnknownGoods = 1;
constexpr uint8_t kGoldKind = 0;
constexpr uint8_t kDiamondKind = 1;
// Counts are kept in 32 bits but sent in 16, so whatever raises a count must stop here, or the
// cast in AnswerOwnedItems would drop the high bits.
constexpr uint16_t kMaxItemCount = 65535;

// One purchasable entry. `energy` decides which field counts: `points` for energy, `itemId` for an
// item; the other stays 0.
struct Goods {
  bool energy = false;
  uint16_t itemId = 0;
  uint32_t points = 0;  // energy points
  uint32_t gold = 0;  // the price, in diamonds when `diamonds`
  bool diamonds = false;
};

struct ItemsData {
  std::vector<ItemCountInfo> start;
  uint16_t energyRate = 100;
  uint16_t itemRate = 100;
  std::map<uint32_t, Goods> goods;
  // Added to every play's answer without being owned or counted down.
  std::vector<uint16_t> playItems;  // --play-items
};

// The account's items, in the order they were first owned.
struct OwnedItems {
  // Item id and count. Taking items only lowers the count, so a used-up item keeps its place with
  // 0.
  std::vector<std::pair<uint16_t, uint32_t>> items;
};
// The member name is also the JSON key. A stored part without it reads as an empty list, not as
// the start list.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnedItems, items)

ItemsData& Data() {
  static ItemsData data;
  return data;
}

// The start list is copied once, at the first call. LoadItems and AddStartItem must have run by
// then, as later additions reach no new player.
std::vector<std::pair<uint16_t, uint32_t>>& Owned() {
  static const OwnedItems fresh = [] {
    OwnedItems o;
    for (const ItemCountInfo& i : Data().start) o.items.emplace_back(i.itemId, i.count);
    return o;
  }();
  return AccountPart("items", fresh).items;
}

// The pointer goes into the vector itself, so it must not be used after an item is appended.
std::pair<uint16_t, uint32_t>* FindOwned(uint16_t itemId) {
  for (auto& item : Owned())
    if (item.first == itemId) return &item;
  return nullptr;
}

// Takes one of the item; false when none is owned.
bool TakeOne(uint16_t itemId) {
  auto* item = FindOwned(itemId);
  if (item == nullptr || item->second == 0) return false;
  --item->second;
  return true;
}

void AnswerOwnedItems(Context& ctx, const MessageRecord& req) {
  const auto& owned = Owned();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = FetchItemsResponse::kId;
  FetchItemsResponse& r = a.SetBody<FetchItemsResponse>();
  // The list holds 100 entries at most; the rest waits for a later list.
  for (size_t i = 0; i < owned.size() && i < 100; ++i)
    r.items.push_back(ItemCountInfo{owned[i].first, static_cast<uint16_t>(owned[i].second)});
  r.itemCount = static_cast<uint16_t>(r.items.size());
  Reply(ctx, a);
}

// What a page shows for a price at a rate (percent): the same float sum,
// so the charge is the figure the player read.
uint32_t Rated(uint32_t price, uint16_t rate) {
  // The fraction is dropped by the final cast: a price of 99 at 75 percent is 74.25 and costs 74.
  const float shown = (static_cast<float>(rate) / 100.0f) * static_cast<float>(price);
  if (!(shown > 0.0f)) return 0;
  // Caps the sum before the cast, since a float too large for uint32_t has no defined conversion.
  // 4000000000 at 200 percent would be one.
  if (shown >= 2147483647.0f) return 0x7fffffff;
  return static_cast<uint32_t>(shown);
}

// Energy takes only its rate; an item takes its rate and then the discount, rounding down each
// time. An item of 199 at 50 percent gives 99, and a discount of 15 makes it 85 * 99 / 100 = 84.
uint32_t ItemPrice(const Goods& g) {
  if (g.energy) return Rated(g.gold, Data().energyRate);
  const int64_t old = Rated(g.gold, Data().itemRate);
  return static_cast<uint32_t>(static_cast<int64_t>(100 - ItemDiscount()) * old / 100);
}

// The charge comes before the delivery, so every later failure must set `r.result`; that is what
// leads to RefuseAccountChanges below.
void AnswerBuyGoods(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<BuyGoodsRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = BuyGoodsResponse::kId;
  BuyGoodsResponse& r = a.SetBody<BuyGoodsResponse>();
  r.goodsId = ask ? ask->goodsId : 0;
  auto found = ask ? Data().goods.find(ask->goodsId) : Data().goods.end();
  const uint32_t price = found == Data().goods.end() ? 0 : ItemPrice(found->second);
  if (found == Data().goods.end()) {
    // A request whose body cannot be read ends here too, with goods id 0.
    r.result = kUnknownGoods;
  } else if (!SpendBalance(found->second.diamonds ? kDiamondKind : kGoldKind, price)) {
    r.result = kNoGold;
  } else if (found->second.energy) {
    // The size test must come first: AddPlayerEnergy takes a signed number, and 4294967295 points
    // would turn into -1 and take energy away.
    if (found->second.points > 0x7fffffffu || !AddPlayerEnergy(static_cast<int32_t>(found->second.points))) {
      r.result = kPastLimit;
      std::printf("localserver: %u energy refused: past what the player may hold; nothing paid\n", found->second.points);
    } else {
      std::printf("localserver: bought %u energy for %u gold (now %d)\n", found->second.points, price, PlayerEnergy());
    }
  } else if (!AddOwnedItem(found->second.itemId, 1)) {
    r.result = kPastLimit;
  } else {
    r.flag1 = 1;  // an item, not energy
    std::printf("localserver: bought item %u for %u %s\n", found->second.itemId, price,
                found->second.diamonds ? "diamonds" : "gold");
  }
  // Drops a payment already made when the energy or the item could not be added.
  if (r.result != 0) RefuseAccountChanges();
  Reply(ctx, a);
  // The new balances and energy follow the answer, and only after a purchase that went through.
  if (r.result == 0 && ctx.resultCode <= 0) SendPlayerValues(ctx, req);
}

void AnswerQuery343(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = Query343Response::kId;
  a.SetBody<Query343Response>();
  Reply(ctx, a);
}

// Lines: see the head of items.txt.
bool LoadItems(const std::string& path, bool* missing) {
  ItemsData& d = Data();
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        std::string extra;
        if (kind == "start") {
          ItemCountInfo item;
          if (!ReadNumber(s, item.itemId) || !ReadNumber(s, item.count) || (s >> extra))
            return Refuse(why, "start wants an item id and a count");
          // The same 100 entries that one owned-item answer can hold.
          if (d.start.size() >= 100) return Refuse(why, "more than 100 start items");
          d.start.push_back(item);
        } else if (kind == "rates") {
          if (!ReadNumber(s, d.energyRate) || !ReadNumber(s, d.itemRate) || (s >> extra))
            return Refuse(why, "rates wants the energy and the item percent");
        } else if (kind == "goods") {
          uint32_t id = 0;
          std::string what;
          Goods g;
          if (!ReadNumber(s, id) || !(s >> what)) return Refuse(why, "goods wants an id and energy or item");
          if (what == "energy") {
            g.energy = true;
            if (!ReadNumber(s, g.points) || !ReadNumber(s, g.gold)) return Refuse(why, "energy wants points and gold");
          } else if (what == "item") {
            if (!ReadNumber(s, g.itemId) || !ReadNumber(s, g.gold)) return Refuse(why, "item wants an item id and gold");
            std::string currency;
            // The currency word is optional: "goods 7 item 301 50" costs gold, and with "diamonds"
            // at the end it costs diamonds.
            if (s >> currency) {
              if (currency != "diamonds") return Refuse(why, "an item's price is gold or diamonds");
              g.diamonds = true;
            }
          } else {
            return Refuse(why, "goods are energy or item");
          }
          if (s >> extra) return Refuse(why, "more values than the line takes");
          // A later line with the same id replaces the earlier one.
          d.goods[id] = g;
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

void SendOwnedItems(Context& ctx, const MessageRecord& req) {
  // Read in a transaction of its own: the answer's has ended.
  BeginAccountAnswer(req, false);
  AnswerOwnedItems(ctx, req);
  EndAccountAnswer(false);
}

void SetPlayItems(const std::vector<uint16_t>& ids) { Data().playItems = ids; }

// The login answer carries both rates, so they must be the ones ItemPrice charges by.
uint16_t EnergyPriceRate() { return Data().energyRate; }
uint16_t ItemPriceRate() { return Data().itemRate; }

// Mode 7 has its own list and every other value gets the key list. The arrays are static, so the
// spans stay valid after the return.
std::span<const uint16_t> KeyModeSlotItems(uint8_t mode) {
  // The item page's play items of each mode (the buy list's kind-5 rows).
  static constexpr uint16_t kKeyMode[] = {1, 6, 8, 9, 2};
  static constexpr uint16_t kSurvival[] = {301, 303, 306};
  return mode == 7 ? std::span<const uint16_t>(kSurvival) : std::span<const uint16_t>(kKeyMode);
}

std::span<const uint16_t> PaPaSlotItems() {
  static constexpr uint16_t kPaPa[] = {101, 102, 122, 150};
  return kPaPa;
}

// Adds to an existing entry, because FindOwned stops at the first match. The total is capped:
// 65000 and 1000 more give 65535.
void AddStartItem(uint16_t itemId, uint32_t count) {
  for (ItemCountInfo& i : Data().start)
    if (i.itemId == itemId) {
      i.count = static_cast<uint16_t>(std::min<uint32_t>(i.count + count, kMaxItemCount));
      return;
    }
  Data().start.push_back(ItemCountInfo{itemId, static_cast<uint16_t>(std::min<uint32_t>(count, kMaxItemCount))});
}

// All or nothing, unlike AddStartItem: with 65530 owned, adding 10 is refused and the count stays
// 65530.
bool AddOwnedItem(uint16_t itemId, uint32_t count) {
  auto* item = FindOwned(itemId);
  const uint64_t now = (item ? item->second : 0) + static_cast<uint64_t>(count);
  if (now > kMaxItemCount) {
    std::printf("localserver: item %u: %llu would pass the count an item list holds\n", itemId,
                static_cast<unsigned long long>(now));
    return false;
  }
  if (item == nullptr) item = &Owned().emplace_back(itemId, 0);
  item->second = static_cast<uint32_t>(now);
  return true;
}

uint32_t OwnedItemCount(uint16_t itemId) {
  const auto* item = FindOwned(itemId);
  return item ? item->second : 0;
}

// Takes the whole count or nothing. A count of 0 succeeds even for an item never owned.
bool TakeOwnedItems(uint16_t itemId, uint32_t count) {
  auto* item = FindOwned(itemId);
  if (count == 0) return true;
  if (item == nullptr || item->second < count) return false;
  item->second -= count;
  return true;
}

// Fills `out` with at most `room` ids and returns how many. With nothing asked for, one of each
// owned slot item is used instead.
uint16_t TakePlayItems(const MessageRecord& req, const uint16_t* asked, uint16_t askedCount, uint16_t* out,
                       uint16_t room, std::span<const uint16_t> slotItems) {
  (void)req;
  uint16_t n = 0;
  if (askedCount == 0) {
    for (uint16_t id : slotItems)
      if (n < room && TakeOne(id)) out[n++] = id;
  }
  // Room is checked before TakeOne, so no item is spent that the answer cannot name. An id asked
  // for twice costs two: with one owned, it goes out once.
  for (uint16_t i = 0; i < askedCount && n < room; ++i) {
    if (!TakeOne(asked[i])) {
      std::printf("localserver: play item %u is not owned\n", asked[i]);
      continue;
    }
    out[n++] = asked[i];
  }
  for (uint16_t id : Data().playItems)
    if (n < room) out[n++] = id;
  return n;
}

bool AddItemAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadItems(dataDir + "/items.txt", &missing)) {
    // Only a missing file is tolerated: rates stay at 100 percent and, with no goods known, each
    // purchase is answered as unknown. A file that fails to load stops the setup.
    if (!missing) return false;
    std::printf("localserver: no items.txt: players own no items\n");
  }
  table.AddSub(418, &AnswerOwnedItems);
  table.AddSub(322, &AnswerBuyGoods);
  table.AddSub(343, &AnswerQuery343);
  return true;
}

}  // namespace localserver
