// One way for every answer that hands out a reward of the game's reward
// types to put it into the player's account.
#include <cstdio>

#include "tools/localserver/server.h"

namespace localserver {

bool GrantReward(uint32_t type, uint32_t id, uint32_t count) {
  constexpr uint8_t kGold = 0, kDiamonds = 1;
  bool ok = false;
  switch (type) {
    case 1:
    case 11: ok = AddBalance(kGold, count); break;
    case 2: ok = count <= static_cast<uint32_t>(kAccountLimit) && AddPlayerEnergy(static_cast<int32_t>(count)); break;
    case 5: ok = id <= 0xffff && AddOwnedItem(static_cast<uint16_t>(id), count); break;
    case 6: ok = AddExperience(count); break;
    case 7: ok = AddBalance(kDiamonds, count); break;
    case 3: ok = id <= 0xffff && GrantSong(static_cast<uint16_t>(id), 0); break;
    case 8: ok = id <= 0xffff && GrantSong(static_cast<uint16_t>(id), count); break;
    case 9: ok = id <= 0xffff && GrantRole(static_cast<uint16_t>(id), 0); break;
    case 10: ok = id <= 0xffff && GrantRole(static_cast<uint16_t>(id), count); break;
    default: std::printf("localserver: reward type %u is not one the account holds\n", type); return false;
  }
  std::printf("localserver: reward type %u id %u count %u %s\n", type, id, count, ok ? "granted" : "refused");
  return ok;
}

uint16_t Charge(int32_t costType, int64_t price, const char* what) {
  constexpr uint16_t kGoldShort = 1008, kDiamondsShort = 1202, kBadOffer = 1;
  const bool gold = costType == 1 || costType == 2;
  const bool diamonds = costType == 3 || costType == 7;
  if ((!gold && !diamonds) || price < 0 || price > kAccountLimit) {
    std::printf("localserver: %s: cost type %d and price %lld are not a price; nothing charged\n", what, costType,
                static_cast<long long>(price));
    return kBadOffer;
  }
  const uint8_t kind = gold ? 0 : 1;
  if (!SpendBalance(kind, static_cast<uint32_t>(price))) {
    std::printf("localserver: %s costs %lld %s, the player has %u\n", what, static_cast<long long>(price),
                gold ? "gold" : "diamonds", Balance(kind));
    return gold ? kGoldShort : kDiamondsShort;
  }
  std::printf("localserver: %s: %lld %s paid\n", what, static_cast<long long>(price), gold ? "gold" : "diamonds");
  return 0;
}

}  // namespace localserver
