// Roles (DATA/roles.txt): the role list (457 -> 458), buying (461 -> 462,
// the price taken from the balances of player.txt, 1008 when short),
// upgrading (463 -> 464, one level up to the maximum, its cost less the
// held nobles' role discount taken the same way) and choosing the current role (465 -> 466, owned roles only).
// Each player starts with the file's start roles and current role; what
// changed (levels, properties, roles granted) is the account's "roles"
// part.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "data/error_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// A request the role's state does not allow (buying an owned or unopened
// role, upgrading past the maximum, choosing a role not owned).
constexpr uint16_t kRoleRefused = 1401;

// A role of the player's list as it differs from its role line: its
// level (0: not owned), state, properties' current and next values and,
// for a role granted for days, the second it runs out (0: never).
struct OwnedRole {
  uint16_t id = 0;
  uint16_t level = 0;
  uint8_t state = 0;
  std::vector<std::array<uint32_t, 2>> props;
  int64_t until = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnedRole, id, level, state, props, until)

struct PlayerRoles {
  std::vector<OwnedRole> roles;
  uint16_t current = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerRoles, roles, current)

struct RoleData {
  std::map<uint16_t, RoleInfo> catalogue;  // every role line, by id
  std::vector<uint16_t> start;
  uint16_t current = 0;
};

RoleData& Data() {
  static RoleData data;
  return data;
}

// The ten values of a profile answer, in the answer's order.
using ProfileValues = std::array<uint32_t, 10>;

struct ProfileData {
  std::map<std::string, ProfileValues> byOpenId;
};

ProfileData& Profiles() {
  static ProfileData data;
  return data;
}

OwnedRole FromLine(const RoleInfo& line) {
  OwnedRole o;
  o.id = line.roleId;
  o.level = line.value3;
  o.state = line.state;
  for (uint8_t i = 0; i < line.propertyCount; ++i) o.props.push_back({line.properties[i].value1, line.properties[i].value2});
  return o;
}

// The role as the answers send it: its line with the player's changes.
RoleInfo Shown(const OwnedRole& o) {
  RoleInfo r = Data().catalogue.at(o.id);
  r.value3 = o.until != 0 && o.until <= static_cast<int64_t>(std::time(nullptr)) ? 0 : o.level;
  r.state = o.state;
  for (size_t i = 0; i < o.props.size() && i < r.propertyCount; ++i) {
    r.properties[i].value1 = o.props[i][0];
    r.properties[i].value2 = o.props[i][1];
  }
  return r;
}

PlayerRoles& RolesOf(const MessageRecord&) {
  static const PlayerRoles fresh = [] {
    PlayerRoles p;
    for (uint16_t id : Data().start) p.roles.push_back(FromLine(Data().catalogue.at(id)));
    p.current = Data().current;
    return p;
  }();
  return AccountPart("roles", fresh);
}

OwnedRole* FindRole(PlayerRoles& player, uint16_t id) {
  for (OwnedRole& r : player.roles)
    if (r.id == id && Data().catalogue.count(id)) return &r;
  return nullptr;
}

// Cost types 2, 3 and 4 are paid from the balances of kinds 0 (gold), 1
// (diamonds) and 2 (score points); type 1 is free, others never enough.
bool Pay(uint8_t costType, uint32_t amount) {
  switch (costType) {
    case 1:
      return true;
    case 2:
    case 3:
    case 4:
      return SpendBalance(static_cast<uint8_t>(costType - 2), amount);
    default:
      return false;
  }
}

void AnswerRoleList(Context& ctx, const MessageRecord& req) {
  PlayerRoles& player = RolesOf(req);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 458;
  RoleList& list = a.SetBody<FetchRoleDataResponse>().roleList;
  for (const OwnedRole& o : player.roles)
    if (Data().catalogue.count(o.id) && list.roleCount < std::size(list.roles)) list.roles[list.roleCount++] = Shown(o);
  list.currentRoleId = player.current;
  Reply(ctx, a);
}

template <class Answer>
void AnswerRoleEntry(Context& ctx, const MessageRecord& req, int32_t subId, bool upgrade) {
  const auto* ask = req.Body<RoleInfoRequest>();
  const auto* askUp = req.Body<RoleUpgradeRequest>();
  const uint16_t id = upgrade ? (askUp ? askUp->roleId : 0) : (ask ? ask->roleId : 0);
  PlayerRoles& player = RolesOf(req);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  Answer& r = a.template SetBody<Answer>();
  OwnedRole* owned = FindRole(player, id);
  RoleInfo shown = owned ? Shown(*owned) : RoleInfo{};
  RoleInfo* role = owned ? &shown : nullptr;
  if (ctx.resultCode > 0) {
    // An error asked for on the command line changes nothing here.
  } else if (role == nullptr) {
    r.result = kRoleRefused;
  } else if (!upgrade) {
    const uint32_t price = static_cast<uint32_t>(uint64_t{role->value8} * role->percent / 100);
    if (role->value3 != 0 || role->state == 2) {
      r.result = kRoleRefused;
    } else if (!Pay(role->value7, price)) {
      r.result = ErrorId::kNoGold;
    } else {
      role->value3 = 1;
      role->state = 0;
    }
  } else {
    // The noble price the game shows is the one taken.
    const uint32_t cost = static_cast<uint32_t>(uint64_t{role->value6} * (100 - RoleUpgradeDiscount()) / 100);
    if (role->value3 == 0 || role->value3 >= role->value4) {
      r.result = kRoleRefused;
    } else if (!Pay(role->value5, cost)) {
      r.result = ErrorId::kNoGold;
    } else {
      ++role->value3;
      for (uint8_t i = 0; i < role->propertyCount; ++i) {
        RolePropertyEntry& p = role->properties[i];
        const uint32_t step = p.value2 > p.value1 ? p.value2 - p.value1 : 0;
        p.value1 = p.value2;
        p.value2 = std::min(p.value3, p.value2 + step);
      }
    }
  }
  if (role) {
    r.role = *role;
    if (r.result == 0 && ctx.resultCode <= 0) {
      // The line's level and properties become the account's.
      const int64_t until = owned->until;
      *owned = FromLine(*role);
      owned->until = role->value3 == 0 ? 0 : until;
      if (!upgrade) owned->until = 0;  // bought for good
    }
  }
  lb::Log("localserver: role %u %s: result %u\n", static_cast<unsigned>(id), upgrade ? "upgrade" : "bought",
          static_cast<unsigned>(r.result));
  Reply(ctx, a);
}

void AnswerBuy(Context& ctx, const MessageRecord& req) { AnswerRoleEntry<RoleInfoResponse>(ctx, req, 462, false); }
void AnswerUpgrade(Context& ctx, const MessageRecord& req) {
  AnswerRoleEntry<RoleUpgradeResponse>(ctx, req, 464, true);
}

void AnswerChange(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ChangeRoleRequest>();
  const uint16_t id = ask ? ask->roleId : 0;
  PlayerRoles& player = RolesOf(req);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 466;
  ChangeRoleResponse& r = a.SetBody<ChangeRoleResponse>();
  r.roleId = id;
  const OwnedRole* owned = FindRole(player, id);
  if (ctx.resultCode > 0) {
    // An error asked for on the command line changes nothing here.
  } else if (owned && Shown(*owned).value3 > 0) {
    player.current = id;
  } else {
    r.result = kRoleRefused;
  }
  Reply(ctx, a);
}

void AnswerProfile(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPersonalInfoRequest>();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 383;
  FetchPersonalInfoResponse& r = a.SetBody<FetchPersonalInfoResponse>();
  if (ask == nullptr) {
    r.result = kRoleRefused;
    Reply(ctx, a);
    return;
  }
  const std::string target(ask->openId, strnlen(ask->openId, sizeof ask->openId));
  const std::string asker(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  ProfileValues v{};
  const ProfileData& d = Profiles();
  if (target == asker) {
    // The player's own card is what its account holds.
    const SongTally songs = OwnSongTally();
    const FloorRecord floors = OwnFloorRecord();
    v = {songs.sss, songs.noMiss, songs.played, floors.floors, floors.weekFloors, floors.rank, floors.weekRank,
         floors.score, floors.weekScore, songs.stars + OwnPaPaStars()};
    std::printf("localserver: own profile: crowns %u %u %u, floors %u (%u this week), stars %u\n", v[0], v[1], v[2],
                v[3], v[4], v[9]);
  } else if (auto it = d.byOpenId.find(target); it != d.byOpenId.end()) {
    v = it->second;
  }
  uint32_t* out[] = {&r.value1, &r.value2, &r.value3, &r.value4, &r.value5,
                     &r.value6, &r.value7, &r.value8, &r.value9, &r.value10};
  for (size_t i = 0; i < v.size(); ++i) *out[i] = v[i];
  Reply(ctx, a);
}

bool NoMore(std::istringstream& s) {
  std::string extra;
  return !(s >> extra);
}

// Lines:
//   role <id> <level> <max level> <upgrade cost type> <upgrade cost>
//        <buy cost type> <buy price> <kind> <base role> <seconds>
//        <discount percent> <name>
//     kind 1 new, 2 unopened; base role not 0 for a time-limited role,
//     which lasts <seconds> from each answer; the name is the rest of the
//     line (at most 21 bytes).
//   prop <type> <value> <next value> <max value> <group>
//     a property of the role line above it (at most 6); group 1 base, 2 skill
//   start <id> ...   the roles every player starts with, in this order
//   current <id>     the current role a new player starts with
bool LoadRoles(const std::string& path, bool* missing) {
  RoleInfo* last = nullptr;
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        RoleData& d = Data();
        if (kind == "role") {
          RoleInfo r;
          if (!ReadNumber(s, r.roleId) || !ReadNumber(s, r.value3) || !ReadNumber(s, r.value4) ||
              !ReadNumber(s, r.value5) || !ReadNumber(s, r.value6) || !ReadNumber(s, r.value7) ||
              !ReadNumber(s, r.value8) || !ReadNumber(s, r.state) || !ReadNumber(s, r.baseRoleId) ||
              !ReadNumber(s, r.timeLeft) || !ReadNumber(s, r.percent))
            return Refuse(why, "role wants eleven numbers and a name");
          std::string name;
          std::getline(s >> std::ws, name);
          if (name.empty() || name.size() >= sizeof r.name) return Refuse(why, "role name empty or longer than 21 bytes");
          std::copy(name.begin(), name.end(), r.name);
          if (d.catalogue.count(r.roleId)) return Refuse(why, "role listed twice");
          last = &(d.catalogue[r.roleId] = r);
          return true;
        }
        if (kind == "prop") {
          if (last == nullptr) return Refuse(why, "prop before any role");
          if (last->propertyCount >= std::size(last->properties)) return Refuse(why, "more than 6 props");
          RolePropertyEntry& p = last->properties[last->propertyCount];
          if (!ReadNumber(s, p.propertyId) || !ReadNumber(s, p.value1) || !ReadNumber(s, p.value2) ||
              !ReadNumber(s, p.value3) || !ReadNumber(s, p.flag) || !NoMore(s))
            return Refuse(why, "prop wants a type, three values and a group");
          ++last->propertyCount;
          return true;
        }
        if (kind == "start") {
          uint16_t id = 0;
          while (ReadNumber(s, id)) {
            if (!d.catalogue.count(id)) return Refuse(why, "start names a role without a role line");
            d.start.push_back(id);
          }
          if (!s.eof()) return Refuse(why, "start wants role ids");
          if (d.start.size() > std::size(RoleList{}.roles)) return Refuse(why, "more than 40 start roles");
          return true;
        }
        if (kind == "current") {
          if (!ReadNumber(s, d.current) || !NoMore(s)) return Refuse(why, "current wants a role id");
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

// Lines:
//   profile <open id> <crowns 1> <crowns 2> <crowns 3> <total floors>
//           <week floors> <total rank> <week rank> <total score>
//           <week score> <stars>
//     the other players' cards; whoever asks for their own gets its
//     account's figures, so no line stands for the asking player.
bool LoadProfiles(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind != "profile") return Refuse(why, "unknown line");
        std::string openId;
        ProfileValues v{};
        if (!(s >> openId) || openId.size() >= sizeof FetchPersonalInfoRequest{}.openId)
          return Refuse(why, "profile wants an open id of at most 63 bytes");
        for (uint32_t& x : v)
          if (!ReadNumber(s, x)) return Refuse(why, "profile wants ten numbers after the open id");
        if (!NoMore(s)) return Refuse(why, "profile wants ten numbers after the open id");
        if (openId == "self") return Refuse(why, "the asking player's own card is its account's: no \"self\" line");
        if (!Profiles().byOpenId.emplace(openId, v).second) return Refuse(why, "profile listed twice");
        return true;
      },
      missing);
}

}  // namespace

int32_t CurrentRoleProperty(uint16_t propertyId) {
  PlayerRoles& player = RolesOf(MessageRecord{});
  const OwnedRole* owned = FindRole(player, player.current);
  if (owned == nullptr) return 0;
  const RoleInfo shown = Shown(*owned);
  // A time-limited role past its time is not held: its properties count
  // for nothing, as the game counts them.
  if (shown.value3 == 0) return 0;
  for (uint8_t i = 0; i < shown.propertyCount && i < std::size(shown.properties); ++i)
    if (shown.properties[i].propertyId == propertyId)
      return static_cast<int32_t>(std::min<uint32_t>(shown.properties[i].value1, INT32_MAX));
  return 0;
}

bool GrantRole(uint16_t roleId, uint32_t days) {
  auto line = Data().catalogue.find(roleId);
  if (line == Data().catalogue.end()) {
    // A gap of the data, not of the account: the rest of a claim goes on.
    std::printf("localserver: role %u has no line in roles.txt; not held\n", roleId);
    return true;
  }
  PlayerRoles& player = RolesOf(MessageRecord{});
  OwnedRole* owned = FindRole(player, roleId);
  if (owned == nullptr) {
    if (player.roles.size() >= std::size(RoleList{}.roles)) return false;
    owned = &player.roles.emplace_back(FromLine(line->second));
    owned->level = 0;
  }
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const bool ownedNow = Shown(*owned).value3 > 0;
  if (days == 0) {
    owned->until = 0;
  } else if (!ownedNow || owned->until != 0) {
    owned->until = std::max(owned->until, now) + static_cast<int64_t>(days) * 86400;
  }
  owned->level = std::max<uint16_t>(owned->level, 1);
  owned->state = 0;
  return true;
}

bool OwnsRoleForGood(uint16_t roleId) {
  const OwnedRole* owned = FindRole(RolesOf(MessageRecord{}), roleId);
  return owned != nullptr && owned->until == 0 && Shown(*owned).value3 > 0;
}

bool RoleEntryOf(uint16_t roleId, RoleInfo& out) {
  auto it = Data().catalogue.find(roleId);
  if (it == Data().catalogue.end()) return false;
  out = it->second;
  return true;
}

bool AddRoleAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadRoles(dataDir + "/roles.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no roles\n");
  }
  table.AddSub(457, &AnswerRoleList);
  table.AddSub(461, &AnswerBuy);
  table.AddSub(463, &AnswerUpgrade);
  table.AddSub(465, &AnswerChange);
  missing = false;
  if (!LoadProfiles(dataDir + "/profiles.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no profiles\n");
  }
  table.AddSub(382, &AnswerProfile);
  return true;
}

}  // namespace localserver
