// One way for every answer that hands out a reward of the game's reward
// types to put it into the player's account.
#include <cstdio>

#include "tools/localserver/server.h"

namespace localserver {

// Maps reward and cost type numbers onto the account calls that change balances, items, songs and
// roles, and logs each outcome. Rewards go through one switch, while charging and giving back both
// look up the balance with CostBalance, so the same cost type and price return to the balance that
// paid. The two numberings are separate: type 2 is energy as a reward but gold as a cost.
bool GrantReward(uint32_t type, uint32_t id, uint32_t count) {
  constexpr uint8_t kGold = 0, kDiamonds = 1;
  bool ok = false;
  switch (type) {
    case 1:
    case 11: ok = AddBalance(kGold, count); break;
    case 2: ok = count <= static_cast<uint32_t>(kAccountLimit) && AddPlayerEnergy(static_cast<int32_t>(count)); break;
    // The range test must come before the cast: id 65537 would otherwise be cut to 1 and grant a
    // different item.
    case 5: ok = id <= 0xffff && AddOwnedItem(static_cast<uint16_t>(id), count); break;
    case 6: ok = AddExperience(count); break;
    case 7: ok = AddBalance(kDiamonds, count); break;
    // Types 3 and 9 pass 0 and ignore count; 8 and 10 pass count on.
    case 3: ok = id <= 0xffff && GrantSong(static_cast<uint16_t>(id), 0); break;
    case 8: ok = id <= 0xffff && GrantSong(static_cast<uint16_t>(id), count); break;
    case 9: ok = id <= 0xffff && GrantRole(static_cast<uint16_t>(id), 0); break;
    case 10: ok = id <= 0xffff && GrantRole(static_cast<uint16_t>(id), count); break;
    default: std::printf("localserver: reward type %u is not one the account holds\n", type); return false;
  }
  std::printf("localserver: reward type %u id %u count %u %s\n", type, id, count, ok ? "granted" : "refused");
  return ok;
}

// Returns 0 for gold, 1 for diamonds and -1 for an unknown type, which callers must reject before
// narrowing, since -1 becomes 255 as uint8_t.
int32_t CostBalance(int32_t costType) {
  if (costType == 1 || costType == 2) return 0;
  if (costType == 3 || costType == 7) return 1;
  return -1;
}

uint16_t Charge(int32_t costType, int64_t price, const char* what) {
  constexpr uint16_t kGoldShort = 1008, kDiamondsShort = 1202, kBadOffer = 1;
  const int32_t balance = CostBalance(costType);
  // Checked in 64 bits, because a price of 4294967297 would shrink to 1 in the uint32_t cast
  // below.
  if (balance < 0 || price < 0 || price > kAccountLimit) {
    std::printf("localserver: %s: cost type %d and price %lld are not a price; nothing charged\n", what, costType,
                static_cast<long long>(price));
    return kBadOffer;
  }
  const bool gold = balance == 0;
  const uint8_t kind = static_cast<uint8_t>(balance);
  if (!SpendBalance(kind, static_cast<uint32_t>(price))) {
    std::printf("localserver: %s costs %lld %s, the player has %u\n", what, static_cast<long long>(price),
                gold ? "gold" : "diamonds", Balance(kind));
    return gold ? kGoldShort : kDiamondsShort;
  }
  std::printf("localserver: %s: %lld %s paid\n", what, static_cast<long long>(price), gold ? "gold" : "diamonds");
  return 0;
}

bool GiveBackCharge(int32_t costType, int64_t price, const char* what) {
  const int32_t balance = CostBalance(costType);
  // The short circuit keeps AddBalance from running on a bad type or price.
  if (balance < 0 || price < 0 || price > kAccountLimit ||
      !AddBalance(static_cast<uint8_t>(balance), static_cast<uint32_t>(price))) {
    std::printf("localserver: %s: %lld of cost type %d cannot be given back\n", what, static_cast<long long>(price),
                costType);
    return false;
  }
  std::printf("localserver: %s: %lld %s given back\n", what, static_cast<long long>(price),
              balance == 0 ? "gold" : "diamonds");
  return true;
}

}  // namespace localserver
