// The shop: the top-up window's exchange of diamonds for gold (322 naming
// an exchange id of shop.txt -> 323, then both balances as 352) and the key
// shop's offers (486 -> 487, then both balances). Any other goods of a 322
// go on to the answer that was there before (the items').
#include <cstdio>
#include <map>
#include <string>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// Answers two kinds of purchase from offers read out of shop.txt at startup. AddShopAnswers fills
// the shared ShopData and registers both handlers; each handler then looks up the requested id,
// spends the price, credits what was bought and replies. The balances follow the reply, and only
// when the purchase went through. Spending comes before crediting, so a refused credit has to go
// through RefuseAccountChanges. Goods ids without an exchange are handed to the handler registered
// earlier for the same request.
constexpr uint8_t kGoldKind = 0;
constexpr uint8_t kDiamondKind = 1;
constexpr uint16_t kNoGold = 1008;
constexpr uint16_t kNoDiamonds = 1205;
constexpr uint16_t kUnknownOffer = 1;
// Cost types of a key shop offer: gold or diamonds.
constexpr uint8_t kCostGold = 2;
constexpr uint8_t kCostDiamonds = 3;

struct Exchange {
  uint32_t gold = 0;
  uint32_t diamonds = 0;
};
// A key offer may give a song, an item or both. Zero ids mark the absent half, which is why the
// loader refuses 0 as a song or item id.
struct KeyOffer {
  uint8_t costType = 0;
  uint32_t cost = 0;
  uint16_t songId = 0;  // 0: no song time
  uint32_t days = 0;
  uint16_t itemId = 0;  // 0: no item
  uint32_t count = 0;
};
struct ShopData {
  std::map<uint32_t, Exchange> exchanges;
  std::map<uint32_t, KeyOffer> keyOffers;
  // Stays null when no earlier handler was registered; such a request then gets no reply from
  // here.
  AnswerFn otherGoods = nullptr;
};

ShopData& Data() {
  static ShopData data;
  return data;
}


void AnswerGoods(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<BuyGoodsRequest>();
  // A request without a readable body takes the same path as an unknown goods id, so `ask` is not
  // null past the check below.
  auto found = ask ? Data().exchanges.find(ask->goodsId) : Data().exchanges.end();
  if (found == Data().exchanges.end()) {
    if (Data().otherGoods) Data().otherGoods(ctx, req);
    return;
  }
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = BuyGoodsResponse::kId;
  BuyGoodsResponse& r = a.SetBody<BuyGoodsResponse>();
  r.goodsId = ask->goodsId;
  // A forced result code changes nothing on the server's side.
  bool taken = ctx.resultCode < 0 && SpendBalance(kDiamondKind, found->second.diamonds);
  if (ctx.resultCode < 0 && !taken) r.result = kNoGold;
  // The diamonds are already spent when the gold is refused, so clearing `taken` alone would not
  // be enough.
  if (taken && !AddBalance(kGoldKind, found->second.gold)) {
    taken = false;
    r.result = kPastLimit;
    RefuseAccountChanges();
  }
  if (taken) {
    std::printf("localserver: exchanged %u diamonds for %u gold (now %u gold, %u diamonds)\n", found->second.diamonds,
                found->second.gold, Balance(kGoldKind), Balance(kDiamondKind));
  } else {
    std::printf("localserver: exchange %u refused\n", ask->goodsId);
  }
  Reply(ctx, a);
  // Sent after the reply, so the client has the purchase result before the new balances.
  if (taken) SendBalances(ctx, req);
}

void AnswerKeyBuy(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<KeyBuyRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = KeyBuyResponse::kId;
  KeyBuyResponse& r = a.SetBody<KeyBuyResponse>();
  // Without a body the id is 0 and the lookup is skipped, which ends as an unknown offer unless a
  // result code is forced.
  r.value1 = ask ? ask->buyId : 0;
  auto found = ask ? Data().keyOffers.find(ask->buyId) : Data().keyOffers.end();
  bool taken = false;
  if (ctx.resultCode >= 0) {
    // The command line's code; nothing is spent.
  } else if (found == Data().keyOffers.end()) {
    r.result = kUnknownOffer;
  } else if (found->second.songId != 0 && OwnsSongForGood(found->second.songId)) {
    // Days of a song owned for good would buy nothing.
    std::printf("localserver: key offer %u sells song %u, which the player owns\n", r.value1, found->second.songId);
    r.result = kTakenAlready;
  } else {
    const KeyOffer& o = found->second;
    // Anything but diamonds means gold here; that holds because the loader admits only cost types
    // 2 and 3.
    const bool diamonds = o.costType == kCostDiamonds;
    taken = SpendBalance(diamonds ? kDiamondKind : kGoldKind, o.cost);
    if (!taken) r.result = diamonds ? kNoDiamonds : kNoGold;
    // The song is granted before the item, so an item refusal can come after both the payment and
    // the song grant. Zero days reach GrantSong as a grant for good.
    if (taken && ((o.songId != 0 && !GrantSong(o.songId, o.days)) || (o.itemId != 0 && !AddOwnedItem(o.itemId, o.count)))) {
      taken = false;
      r.result = kPastLimit;
      RefuseAccountChanges();
    }
  }
  std::printf("localserver: key offer %u %s\n", r.value1, taken ? "bought" : "refused");
  Reply(ctx, a);
  if (taken) SendBalances(ctx, req);
}

// Lines: see the head of shop.txt.
bool LoadShop(const std::string& path, bool* missing) {
  ShopData& d = Data();
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        std::string extra;
        uint32_t id = 0;
        if (kind == "exchange") {
          Exchange e;
          if (!ReadNumber(s, id) || !ReadNumber(s, e.gold) || !ReadNumber(s, e.diamonds) || (s >> extra))
            return Refuse(why, "exchange wants a goods id, the gold and the diamonds");
          // "exchange 7 600 60" makes goods id 7 give 600 gold for 60 diamonds. A later line with
          // the same id replaces the earlier one.
          d.exchanges[id] = e;
        } else if (kind == "key-offer") {
          KeyOffer o;
          if (!ReadNumber(s, id) || !ReadNumber(s, o.costType) || !ReadNumber(s, o.cost))
            return Refuse(why, "key-offer wants an offer id, a cost type and a cost");
          if (o.costType != kCostGold && o.costType != kCostDiamonds) return Refuse(why, "a cost type is 2 or 3");
          // Reads the gives in either order. "key-offer 5 3 60 song 101 7" sells song 101 for 7
          // days at 60 diamonds; a second "song" fails the zero test on songId and is refused.
          for (std::string what; s >> what;) {
            if (what == "song" && o.songId == 0 && ReadNumber(s, o.songId) && o.songId != 0 && ReadNumber(s, o.days))
              continue;
            if (what == "item" && o.itemId == 0 && ReadNumber(s, o.itemId) && o.itemId != 0 && ReadNumber(s, o.count))
              continue;
            return Refuse(why, "a key offer gives \"song <song id> <days>\" and \"item <item id> <count>\", once each");
          }
          d.keyOffers[id] = o;
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

void SendBalances(Context& ctx, const MessageRecord& req) {
  // One message per balance, gold first; both go out even if only one changed.
  for (uint8_t kind : {kGoldKind, kDiamondKind}) {
    MessageRecord m = AnswerTo(req, kSubMessageId);
    m.subId = FetchBalanceResponse::kId;
    FetchBalanceResponse& b = m.SetBody<FetchBalanceResponse>();
    b.balanceKind = kind;
    b.balance = Balance(kind);
    Send(ctx.client, m);
  }
}

bool AddShopAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadShop(dataDir + "/shop.txt", &missing)) {
    // Only an absent file is tolerated; a malformed one stops the setup.
    if (!missing) return false;
    std::printf("localserver: no shop.txt: nothing to exchange or buy with keys\n");
  }
  MessageRecord goods;
  goods.head.msgId = kSubMessageId;
  goods.subId = BuyGoodsRequest::kId;
  // Must be looked up before AnswerGoods is registered under the same id, or the fallback could be
  // AnswerGoods itself and call itself endlessly. The handler for other goods therefore has to be
  // in the table before this function runs.
  Data().otherGoods = table.Find(goods);
  table.AddSub(BuyGoodsRequest::kId, &AnswerGoods);
  table.AddSub(KeyBuyRequest::kId, &AnswerKeyBuy);
  return true;
}

}  // namespace localserver
