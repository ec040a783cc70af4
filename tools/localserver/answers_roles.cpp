// Roles (DATA/roles.txt): the role list (457 -> 458), buying (461 -> 462,
// the price taken from the balances of player.txt, 1008 when short),
// upgrading (463 -> 464, one level up to the maximum, its cost less the
// held nobles' role discount taken the same way) and choosing the current role (465 -> 466, owned roles only).
// Each player (open id) starts with the file's start roles and current
// role; their changes last as long as the server runs.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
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

struct PlayerRoles {
  std::vector<RoleInfo> roles;
  uint16_t current = 0;
};

struct RoleData {
  std::map<uint16_t, RoleInfo> catalogue;  // every role line, by id
  std::vector<uint16_t> start;
  uint16_t current = 0;
  std::map<std::string, PlayerRoles> players;
};

RoleData& Data() {
  static RoleData data;
  return data;
}

// The ten values of a profile answer, in the answer's order.
using ProfileValues = std::array<uint32_t, 10>;

struct ProfileData {
  std::map<std::string, ProfileValues> byOpenId;
  bool hasSelf = false;
  ProfileValues self{};
};

ProfileData& Profiles() {
  static ProfileData data;
  return data;
}

PlayerRoles& RolesOf(const MessageRecord& req) {
  const std::string openId(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  auto [it, made] = Data().players.try_emplace(openId);
  if (made) {
    for (uint16_t id : Data().start) it->second.roles.push_back(Data().catalogue.at(id));
    it->second.current = Data().current;
  }
  return it->second;
}

RoleInfo* FindRole(PlayerRoles& player, uint16_t id) {
  for (RoleInfo& r : player.roles)
    if (r.roleId == id) return &r;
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
  list.roleCount = static_cast<uint8_t>(player.roles.size());
  std::copy(player.roles.begin(), player.roles.end(), list.roles);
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
  RoleInfo* role = FindRole(player, id);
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
  if (role) r.role = *role;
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
  const RoleInfo* role = FindRole(player, id);
  if (ctx.resultCode > 0) {
    // An error asked for on the command line changes nothing here.
  } else if (role && role->value3 > 0) {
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
  if (auto it = d.byOpenId.find(target); it != d.byOpenId.end()) {
    v = it->second;
  } else if (d.hasSelf && target == asker) {
    v = d.self;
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
//     "self" as the open id: whoever asks for their own profile.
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
        ProfileData& d = Profiles();
        if (openId == "self") {
          d.hasSelf = true;
          d.self = v;
        } else if (!d.byOpenId.emplace(openId, v).second) {
          return Refuse(why, "profile listed twice");
        }
        return true;
      },
      missing);
}

}  // namespace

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
