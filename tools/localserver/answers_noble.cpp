// Nobles: the levels and gifts told after each login (538, 539) from
// DATA/noble.txt and --noble, the gift collection (540 -> 541, then a
// new 539), and the role upgrade discount the held levels give.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// The collect request names a gift the player cannot take (not listed,
// not available or taken already).
constexpr uint16_t kGiftRefused = 1;
// Both send loops index the body's fixed arrays up to this number, so it must not exceed their
// size.
constexpr size_t kPerMessage = 4;

// Seconds of -1 mean for ever and 0 means run out. Nothing here counts them down.
struct NobleLevel {
  uint8_t level = 0;
  int32_t seconds = -1;
};

// received is only what noble.txt says; Received() adds what the account collected, so ask that
// instead of reading the field.
struct NobleGift {
  uint16_t id = 0;
  bool available = false;
  bool received = false;
};

// The discount maps may name levels the player does not hold; BestDiscount matches them against
// levels.
struct NobleData {
  std::vector<NobleLevel> levels;
  std::vector<NobleGift> gifts;
  std::map<uint8_t, int32_t> roleDiscounts;  // by level, in percent
  std::map<uint8_t, int32_t> itemDiscounts;
};

NobleData& Data() {
  static NobleData data;
  return data;
}

// The gifts the account collected (noble.txt's received ones count too).
struct Collected {
  std::vector<uint16_t> gifts;
};
// With the default variant, a stored part that lacks the key loads as an empty list instead of
// throwing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Collected, gifts)

bool Received(const NobleGift& g) {
  const auto& mine = AccountPart("noble", Collected{}).gifts;
  return g.received || std::find(mine.begin(), mine.end(), g.id) != mine.end();
}

// Keeps one row per level: "noble 3 -1" followed by "noble 3 3600" leaves level 3 once, in its old
// place, with 3600 seconds.
void HoldLevel(uint8_t level, int32_t seconds) {
  std::vector<NobleLevel>& levels = Data().levels;
  auto it = std::find_if(levels.begin(), levels.end(), [&](const NobleLevel& l) { return l.level == level; });
  // The insertion may move the vector's storage, so the iterator is taken anew from its result.
  if (it == levels.end()) it = levels.insert(levels.end(), NobleLevel{level, seconds});
  it->seconds = seconds;
}

// Each list goes in messages of four entries; an empty list still goes
// once, as the client counts on it.
void SendLevels(Context& ctx, const MessageRecord& req) {
  // Five levels go as a message of four and a message of one; exactly four go as one message,
  // since first is then 4 and the loop ends.
  const std::vector<NobleLevel>& levels = Data().levels;
  size_t first = 0;
  do {
    MessageRecord m = AnswerTo(req, kSubMessageId);
    m.subId = NobleListNotify::kId;
    NobleListNotify& body = m.SetBody<NobleListNotify>();
    for (size_t i = first; i < levels.size() && body.nobleCount < kPerMessage; ++i)
      body.nobles[body.nobleCount++] = {levels[i].level, static_cast<uint32_t>(levels[i].seconds)};
    first += kPerMessage;
    Send(ctx.client, m);
  } while (first < levels.size());
}

void SendGifts(Context& ctx, const MessageRecord& req) {
  const std::vector<NobleGift>& gifts = Data().gifts;
  size_t first = 0;
  do {
    MessageRecord m = AnswerTo(req, kSubMessageId);
    m.subId = NobleGiftListNotify::kId;
    NobleGiftListNotify& body = m.SetBody<NobleGiftListNotify>();
    // The received flag is worked out at each sending, so a gift collected a moment ago already
    // shows as taken.
    for (size_t i = first; i < gifts.size() && body.giftCount < kPerMessage; ++i)
      body.gifts[body.giftCount++] = {gifts[i].id, static_cast<uint8_t>(gifts[i].available),
                                      static_cast<uint8_t>(Received(gifts[i]))};
    first += kPerMessage;
    Send(ctx.client, m);
  } while (first < gifts.size());
}

void AnswerCollectGift(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ReceiveNobleGiftRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = ReceiveNobleGiftResponse::kId;
  ReceiveNobleGiftResponse& r = a.SetBody<ReceiveNobleGiftResponse>();
  // Without a body the id is 0, which then goes through the same lookup as any other.
  r.giftId = ask ? ask->giftId : 0;
  std::vector<NobleGift>& gifts = Data().gifts;
  auto it = std::find_if(gifts.begin(), gifts.end(), [&](const NobleGift& g) { return g.id == r.giftId; });
  // The end test must come first, as the other two read through the iterator. Asking Received()
  // here is what stops a gift from being collected twice.
  if (it == gifts.end() || !it->available || Received(*it)) {
    r.result = kGiftRefused;
  } else {
    // The collection is noted in the account and the row from noble.txt stays as loaded. It must
    // happen before SendGifts below, which reads it back through Received().
    AccountPart("noble", Collected{}).gifts.push_back(it->id);
    std::printf("localserver: noble gift %u collected\n", r.giftId);
  }
  Reply(ctx, a);
  // The new gift list follows the reply, so the client has its result first. A refused request
  // changes nothing and gets no list; result is set only on refusal, so this test counts on it
  // starting at 0.
  if (r.result == 0 && ctx.resultCode <= 0) SendGifts(ctx, req);
}

// Lines: see the head of noble.txt.
bool LoadNoble(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        std::string extra;
        if (kind == "noble") {
          uint8_t level = 0;
          // Read wider than it is stored so that the range can be checked before the cast:
          // 3000000000 is refused, not wrapped to a negative number.
          long long seconds = 0;
          // If a further word can be read into extra, the line holds too much and is refused; the
          // other kinds do the same.
          if (!ReadNumber(s, level) || !(s >> seconds) || seconds < -1 || seconds > INT32_MAX || (s >> extra))
            return Refuse(why, "noble wants a level and the seconds left (-1 for ever)");
          HoldLevel(level, static_cast<int32_t>(seconds));
        } else if (kind == "role-discount" || kind == "item-discount") {
          // Both discount kinds share this check and differ only in the map they fill. A second
          // line for the same level replaces the first.
          uint8_t level = 0;
          int32_t percent = 0;
          if (!ReadNumber(s, level) || !(s >> percent) || percent < 0 || percent > 100 || (s >> extra))
            return Refuse(why, "a discount wants a level and a percentage from 0 to 100");
          (kind == "role-discount" ? Data().roleDiscounts : Data().itemDiscounts)[level] = percent;
        } else if (kind == "gift") {
          NobleGift g;
          uint8_t available = 0, received = 0;
          if (!ReadNumber(s, g.id) || !ReadNumber(s, available) || !ReadNumber(s, received) || (s >> extra))
            return Refuse(why, "gift wants an id and the available and received flags");
          // Any number but 0 counts as set.
          g.available = available != 0;
          g.received = received != 0;
          Data().gifts.push_back(g);
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

// Goes by the same rule as a noble line: a level already held gets the new seconds, another one is
// added at the end.
void SetNobleHold(uint8_t level, int32_t seconds) { HoldLevel(level, seconds); }

namespace {
// The largest discount among the held levels counts, not their sum: levels 2 and 5 with 10 and 25
// percent give 25, and once level 5 has 0 seconds they give 10. With no match the result is 0.
int32_t BestDiscount(const std::map<uint8_t, int32_t>& discounts) {
  int32_t best = 0;
  for (const NobleLevel& l : Data().levels) {
    if (l.seconds == 0) continue;  // run out
    // Looked up with find, as a held level may have no discount line and the map is const.
    const auto it = discounts.find(l.level);
    if (it != discounts.end()) best = std::max(best, it->second);
  }
  return best;
}
}  // namespace

int32_t RoleUpgradeDiscount() { return BestDiscount(Data().roleDiscounts); }
int32_t ItemDiscount() { return BestDiscount(Data().itemDiscounts); }

// Both lists are sent even when empty, levels before gifts.
void SendNobles(Context& ctx, const MessageRecord& login) {
  SendLevels(ctx, login);
  SendGifts(ctx, login);
}

bool AddNobleAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  // Only a file that exists and fails to load stops the set-up. Without one there are no gifts,
  // and the handler registered below refuses each collection.
  if (!LoadNoble(dataDir + "/noble.txt", &missing) && !missing) return false;
  table.AddSub(ReceiveNobleGiftRequest::kId, &AnswerCollectGift);
  return true;
}

}  // namespace localserver
