// Items: each player's owned items (DATA/items.txt's start list for a new
// player), the owned-item list (418 -> 419), the items a play start names
// (only those owned go back in its answer, and their counts fall), the
// purchases of energy packages and play items (322 -> 323, then the
// player's values 191 with the new energy), and the answer 344 to 343.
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

constexpr uint16_t kNoGold = 1008;
constexpr uint16_t kUnknownGoods = 1;
constexpr uint8_t kGoldKind = 0;
constexpr uint8_t kDiamondKind = 1;
constexpr uint16_t kMaxItemCount = 65535;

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
  std::vector<uint16_t> playItems;  // --play-items
  std::map<std::string, std::vector<ItemCountInfo>> owned;  // by open id
};

ItemsData& Data() {
  static ItemsData data;
  return data;
}

std::string OpenIdOf(const MessageRecord& req) {
  return std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
}

std::vector<ItemCountInfo>& OwnedBy(const MessageRecord& req) {
  auto [it, added] = Data().owned.try_emplace(OpenIdOf(req), Data().start);
  return it->second;
}

void AddOwned(std::vector<ItemCountInfo>& owned, uint16_t itemId, uint32_t count) {
  auto it = std::find_if(owned.begin(), owned.end(), [&](const ItemCountInfo& i) { return i.itemId == itemId; });
  if (it == owned.end()) it = owned.insert(owned.end(), ItemCountInfo{itemId, 0});
  it->count = static_cast<uint16_t>(std::min<uint32_t>(it->count + count, kMaxItemCount));
}

void AnswerOwnedItems(Context& ctx, const MessageRecord& req) {
  const std::vector<ItemCountInfo>& owned = OwnedBy(req);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = FetchItemsResponse::kId;
  FetchItemsResponse& r = a.SetBody<FetchItemsResponse>();
  // The list holds 100 entries at most; the rest waits for a later list.
  const size_t shown = std::min<size_t>(owned.size(), 100);
  r.items.assign(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(shown));
  r.itemCount = static_cast<uint16_t>(shown);
  Reply(ctx, a);
}

void SendPlayerValues(Context& ctx, const MessageRecord& req) {
  MessageRecord values = AnswerTo(req, 191);
  PlayerValuesNotify& v = values.SetBody<PlayerValuesNotify>();
  v.balance1 = Balance(kGoldKind);
  v.balance2 = Balance(1);
  v.level = 1;  // every player's level here (the login answer's, at least 1)
  v.energy = PlayerEnergy();
  v.energyWait = -1;  // the countdown runs on
  Send(ctx.client, values);
}

void AnswerBuyGoods(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<BuyGoodsRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = BuyGoodsResponse::kId;
  BuyGoodsResponse& r = a.SetBody<BuyGoodsResponse>();
  r.goodsId = ask ? ask->goodsId : 0;
  auto found = ask ? Data().goods.find(ask->goodsId) : Data().goods.end();
  if (found == Data().goods.end()) {
    r.result = kUnknownGoods;
  } else if (!SpendBalance(found->second.diamonds ? kDiamondKind : kGoldKind, found->second.gold)) {
    r.result = kNoGold;
  } else if (found->second.energy) {
    AddPlayerEnergy(static_cast<int32_t>(found->second.points));
    std::printf("localserver: bought %u energy for %u gold (now %d)\n", found->second.points, found->second.gold,
                PlayerEnergy());
  } else {
    AddOwned(OwnedBy(req), found->second.itemId, 1);
    r.flag1 = 1;  // an item, not energy
    std::printf("localserver: bought item %u for %u gold\n", found->second.itemId, found->second.gold);
  }
  Reply(ctx, a);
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
            if (s >> currency) {
              if (currency != "diamonds") return Refuse(why, "an item's price is gold or diamonds");
              g.diamonds = true;
            }
          } else {
            return Refuse(why, "goods are energy or item");
          }
          if (s >> extra) return Refuse(why, "more values than the line takes");
          d.goods[id] = g;
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

void SetPlayItems(const std::vector<uint16_t>& ids) { Data().playItems = ids; }

uint16_t EnergyPriceRate() { return Data().energyRate; }
uint16_t ItemPriceRate() { return Data().itemRate; }

std::span<const uint16_t> KeyModeSlotItems(uint8_t mode) {
  static constexpr uint16_t kKeyMode[] = {1, 6, 9};
  static constexpr uint16_t kSurvival[] = {301, 303, 306};
  return mode == 7 ? std::span<const uint16_t>(kSurvival) : std::span<const uint16_t>(kKeyMode);
}

std::span<const uint16_t> PaPaSlotItems() {
  static constexpr uint16_t kPaPa[] = {101, 102, 122};
  return kPaPa;
}

uint16_t TakePlayItems(const MessageRecord& req, const uint16_t* asked, uint16_t askedCount, uint16_t* out,
                       uint16_t room, std::span<const uint16_t> slotItems) {
  std::vector<ItemCountInfo>& owned = OwnedBy(req);
  uint16_t n = 0;
  if (askedCount == 0) {
    for (uint16_t id : slotItems) {
      auto it = std::find_if(owned.begin(), owned.end(),
                             [&](const ItemCountInfo& o) { return o.itemId == id && o.count > 0; });
      if (it == owned.end() || n >= room) continue;
      --it->count;
      out[n++] = id;
    }
  }
  for (uint16_t i = 0; i < askedCount && n < room; ++i) {
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&](const ItemCountInfo& o) { return o.itemId == asked[i] && o.count > 0; });
    if (it == owned.end()) {
      std::printf("localserver: play item %u is not owned\n", asked[i]);
      continue;
    }
    --it->count;
    out[n++] = asked[i];
  }
  for (uint16_t id : Data().playItems)
    if (n < room) out[n++] = id;
  return n;
}

bool AddItemAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadItems(dataDir + "/items.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no items.txt: players own no items\n");
  }
  table.AddSub(418, &AnswerOwnedItems);
  table.AddSub(322, &AnswerBuyGoods);
  table.AddSub(343, &AnswerQuery343);
  return true;
}

}  // namespace localserver
