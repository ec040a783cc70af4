// The floor tower: the floor information (308 -> 309, asked by the floor
// start and by the main page), the pass offer (377 -> 378: the passes the
// player used today, the file's price) and the pass (326 -> 327, then the
// new floor's 309), from DATA/floor.txt. Every player (by open id) has a
// tower of their own: the floor they stand on and whether a box waits; a
// pass goes one floor up, and arriving at floor 6, 11, 16 ... leaves a box
// waiting. The waiting box opens (312 -> 313) with the next of the file's
// rewards, in turn, a song the player owns for good passed over; the price
// of a points box (380 -> 381) is the file's too.
//
// A floor result (310 -> 311) is scored as a song's result is, from the
// play's reports, and its goal (the floor node's, the map step's, the
// guild song's) judged by the game's own rule on the same figures: a
// finished play that meets it passes the floor as a pass does, then the
// player's floor rank among the friends (328) and the file's floor flag
// (364) come before the answer. A guild song's result (310 of play mode 9)
// climbs no floor; its finished score enters the guild song's member
// ranking (answers_guild.cpp). A friends' floor's (play mode 8) ranks the
// player among the friends who played it by its best there.
//
// Short floors: every player finds the file's "short" floors open on their
// first node. The list (373 -> 374) names them all, the ones the client
// has no table row for included; a reset (375 -> 376) puts a floor back on
// its first node. A 308 that names a short floor answers that floor's
// current node (a floor the file does not name is closed: 1175); its pass
// (326) and a result that meets the node's goal move that floor one node
// on, give a point, and leave its box ready when the last node is passed.
// Box type 1 opens a ready floor box, types 2 and 3 the points box. The
// friend ranks of the short floors (324 kinds 12 and 13) list the file's
// friends with the player among them by its short floors' score of the
// week, the player's place and value and a week key that changes weekly
// (kind 13 is the weekly summary's).
//
// Floor ranks (324 -> 325) of kinds 10 and 11 list the main page's
// friends with the player among them once it passed a floor (12 and 13 are
// the short floors', above); a friends' floor's ranks (499 of kind 19 ->
// 500) list the friends who played the floor asked, with the player once
// it played it; 499 of kind 18 is the main page's. The friends to invite
// to the friends' floors (495 -> 496) are the same players, those who
// helped the open map step marked invited; an invitation (497 -> 498)
// brings the open step its friend bonus in stars, once a friend for each
// step (answers_map.cpp), and one of a player who is no friend is
// refused. A guest has no friends: none to invite, none ranked beside it.
// Head pictures are served on the HTTP side.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/shared_structs.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_488_525.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint16_t kShortFloorClosed = 1175;
constexpr int32_t kBoxEvery = 5;
constexpr uint16_t kBoxGone = 1162;
// A box whose every reward is a song the player owns for good.
constexpr uint16_t kNoPrize = 1;
// The box types of 312 beside the tower's own (0).
constexpr uint8_t kShortNodeBox = 1, kPointsBoxFull = 2, kPointsBoxForPrice = 3;
constexpr uint8_t kShortRankKind = 12, kShortRankRefreshKind = 13;
constexpr uint16_t kRankPageMost = 25;
// A rank page or a friend page holds at most this many rows.
constexpr uint16_t kPageRows = 25;
// The floor rank kinds served here beside the short floors'.
constexpr uint8_t kFirstFloorRankKind = 10, kLastFloorRankKind = 11;
constexpr uint8_t kFriendsFloorRankKind = 19;
// The play mode a friends' floor's result names.
constexpr uint8_t kFriendsFloorPlayMode = 8;
// 498's refusal of an open id that names no friend.
constexpr uint16_t kNotAFriend = 1013;
constexpr const char* kHeadPicture = "/head/player_100x60.png";
// The pass ticket (an item) a pass takes before any price, and the pass
// offer's currency kinds (0 gold).
constexpr uint16_t kPassTicket = 403;
constexpr uint8_t kPassInDiamonds = 1;
// The points box's price is gold (a cost type of the game's tables), and
// the refusal when it is short.
constexpr int32_t kGoldCost = 2;
constexpr uint16_t kGoldShort = 1008;

// A reward as 313 carries it: a floor-reward row with its drawn id, or a
// raw kind and value (row 0).
struct Reward {
  int32_t rowId = 0;
  int32_t drawnId = 0;
  uint8_t kind = 0;
  int32_t value = 0;
};

struct Node {
  int32_t nodeId = 0;
  uint16_t songId = 0;
  uint8_t key = 0;
};

struct Tower {
  int32_t floor = 1;
  bool box = false;
  // The floors passed and their floor scores, in all and in the week
  // `week` (weeks from Monday, as the short floors' week key counts them).
  uint32_t passed = 0, weekPassed = 0;
  int64_t score = 0, weekScore = 0;
  int64_t week = 0;
  // The passes used on the day `passDay` (days since 1970).
  uint32_t passes = 0;
  int64_t passDay = 0;
};

struct ShortFloor {
  uint32_t id = 0;
  uint32_t progress = 1;
  bool box = false;
  uint32_t resetValue = 0;
  uint32_t seconds = 0;
  int32_t firstNode = 0;
  int32_t nodeCount = 0;
};

struct ShortFloors {
  std::vector<ShortFloor> floors;
  uint32_t collected = 0;
  uint32_t needed = 0;
  // The short floors' score of the week `week`: the scores of the plays
  // that took a node, which ranks the player among the friends.
  int64_t weekScore = 0;
  int64_t week = 0;
};

// The player's best on each friends' floor (by its floor number), which
// ranks it among the friends who played it.
struct FriendsFloors {
  std::map<std::string, uint32_t> bests;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Tower, floor, box, passed, weekPassed, score, weekScore, week, passes,
                                                passDay)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ShortFloor, id, progress, box, resetValue, seconds, firstNode, nodeCount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ShortFloors, floors, collected, needed, weekScore, week)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FriendsFloors, bests)

struct FloorData {
  std::map<int32_t, Node> nodes;  // by floor
  int32_t startFloor = 1;
  bool startBox = false;
  bool startGiven = false;  // --floor-start wins over the file's line
  int32_t passAmount = 100;
  uint8_t passKind = 0;
  std::vector<Reward> rewards;
  size_t nextReward = 0;
  int32_t boxPrice = 30;
  bool floorFlagGiven = false;  // "floorflag": a 364 before each result
  uint32_t floorFlag = 0;
  std::map<std::string, Tower> towers;  // by open id
  ShortFloors shortStart;                // what a new player starts with
  std::map<std::string, ShortFloors> shortFloors;  // by open id
  uint16_t rankFriends = 30;             // "shortrank": the friends ranked
  bool ownRefuses = false;               // the player refuses presents
};

FloorData& Data() {
  static FloorData data;
  return data;
}

// The player's tower and short floors: the account's "tower" and
// "short-floors" parts.
Tower& TowerOf(const MessageRecord&);

std::string OpenIdOf(const MessageRecord& req) {
  return std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
}

int64_t WeekNow() { return (static_cast<int64_t>(std::time(nullptr)) / 86400 + 3) / 7; }

// The tower with its week's figures started anew once a new week began.
Tower& CurrentTower() {
  Tower& t = AccountPart("tower", Tower{Data().startFloor, Data().startBox});
  if (t.week != WeekNow() && (t.weekPassed != 0 || t.weekScore != 0)) {
    t.weekPassed = 0;
    t.weekScore = 0;
  }
  return t;
}

Tower& TowerOf(const MessageRecord&) { return CurrentTower(); }

void RecordFloorPassed(int32_t floor, uint32_t floorScore) {
  Tower& t = CurrentTower();
  t.week = WeekNow();
  ++t.passed;
  ++t.weekPassed;
  t.score = std::min<int64_t>(t.score + floorScore, kAccountLimit);
  t.weekScore = std::min<int64_t>(t.weekScore + floorScore, kAccountLimit);
  std::printf("localserver: floor %d passed: %u floors, %lld floor score (this week %u, %lld)\n", floor, t.passed,
              static_cast<long long>(t.score), t.weekPassed, static_cast<long long>(t.weekScore));
}

int64_t DayNow() { return static_cast<int64_t>(std::time(nullptr)) / 86400; }

// The passes the player used today.
uint32_t PassesToday() {
  const Tower& t = CurrentTower();
  return t.passDay == DayNow() ? t.passes : 0;
}

void CountPass() {
  Tower& t = CurrentTower();
  t.passes = PassesToday() + 1;
  t.passDay = DayNow();
}

// The short floors with the week's score started anew once a new week
// began.
ShortFloors& ShortsOf(const MessageRecord&) {
  ShortFloors& s = AccountPart("short-floors", Data().shortStart);
  if (s.week != WeekNow() && s.weekScore != 0) s.weekScore = 0;
  return s;
}

FriendsFloors& FriendsFloorsOf() { return AccountPart("friends-floors", FriendsFloors{}); }

uint32_t FriendsFloorBest(int32_t floor) {
  const auto& bests = FriendsFloorsOf().bests;
  auto it = bests.find(std::to_string(floor));
  return it == bests.end() ? 0 : it->second;
}

ShortFloor* FindShort(const MessageRecord& req, uint32_t id) {
  for (ShortFloor& f : ShortsOf(req).floors)
    if (f.id == id) return &f;
  return nullptr;
}

ShortFloorInfo InfoOf(const ShortFloor& f) {
  ShortFloorInfo info;
  info.floorId = f.id;
  info.progress = f.progress;
  info.boxReady = f.box ? 1 : 0;
  info.resetValue = f.resetValue;
  info.secondsLeft = f.seconds;
  return info;
}

// The node of a floor; the list repeats above its last floor.
Node NodeOf(int32_t floor) {
  const auto& nodes = Data().nodes;
  if (nodes.empty()) return {};
  if (auto it = nodes.find(floor); it != nodes.end()) return it->second;
  const int32_t last = nodes.rbegin()->first;
  const int32_t wrapped = (floor - 1) % last + 1;
  auto it = nodes.lower_bound(wrapped);
  return it == nodes.end() ? nodes.begin()->second : it->second;
}

// A node by its id; the first floor's node when no floor holds it.
Node NodeById(int32_t nodeId) {
  const auto& nodes = Data().nodes;
  for (const auto& [floor, node] : nodes)
    if (node.nodeId == nodeId) return node;
  return nodes.empty() ? Node{} : nodes.begin()->second;
}

// The node a short floor stands on (its last once it is finished).
Node ShortNode(const ShortFloor& f) {
  const auto step = static_cast<int32_t>(std::clamp<int64_t>(f.progress, 1, std::max(f.nodeCount, 1)) - 1);
  Node n = NodeById(f.firstNode + step);
  n.nodeId = f.firstNode + step;
  return n;
}

// One node on: a point, and the box once the last node is passed.
void PassShort(const MessageRecord& req, ShortFloor& f) {
  if (static_cast<int64_t>(f.progress) > f.nodeCount) return;
  ++f.progress;
  ++ShortsOf(req).collected;
  if (static_cast<int64_t>(f.progress) > f.nodeCount) f.box = true;
  std::printf("localserver: short floor %u now on node %u of %d%s\n", f.id, f.progress, f.nodeCount,
              f.box ? ", its box ready" : "");
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

void SendFloorInfo(Context& ctx, const MessageRecord& req, uint32_t shortFloorId) {
  MessageRecord a = Sub(req, 309);
  FetchFloorInfoResponse& r = a.SetBody<FetchFloorInfoResponse>();
  if (shortFloorId != 0) {
    const ShortFloor* f = FindShort(req, shortFloorId);
    if (f == nullptr) {
      r.result = kShortFloorClosed;
      Reply(ctx, a);
      return;
    }
    const Node node = ShortNode(*f);
    r.floorToken = f->progress;
    FloorStateInfo info;
    info.nodeId = static_cast<uint32_t>(node.nodeId);
    info.value2 = node.songId;
    info.flag3 = node.key;
    r.nodes.push_back(info);
    r.nodeCount = 1;
    std::printf("localserver: short floor %u node %u (node %d, song %u, key %u)\n", f->id, f->progress, node.nodeId,
                node.songId, node.key);
    Reply(ctx, a);
    return;
  }
  const Tower& tower = TowerOf(req);
  const Node node = NodeOf(tower.floor);
  r.floorToken = static_cast<uint32_t>(tower.floor);
  r.flag = tower.box ? 1 : 0;
  FloorStateInfo info;
  info.nodeId = static_cast<uint32_t>(node.nodeId);
  info.value2 = node.songId;
  info.flag3 = node.key;
  r.nodes.push_back(info);
  r.nodeCount = 1;
  std::printf("localserver: floor %d (node %d, song %u, key %u%s)\n", tower.floor, node.nodeId, node.songId,
              node.key, tower.box ? ", a box waits" : "");
  Reply(ctx, a);
}

void AnswerFloorInfo(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchFloorInfoRequest>();
  SendFloorInfo(ctx, req, ask ? ask->floorId : 0);
}

void AnswerPassOffer(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, 378);
  FloorStartResponse& r = a.SetBody<FloorStartResponse>();
  r.value1 = static_cast<uint16_t>(std::min<uint32_t>(PassesToday(), 0xFFFF));
  r.value2 = static_cast<uint32_t>(Data().passAmount);
  r.flag = Data().passKind;
  Reply(ctx, a);
}

// A pass is paid with a pass ticket when the player holds one (the offer
// then asks to use it), else with the offer's price in its currency; 0 when
// paid, else the refusal the floor start shows (1008 short of gold, 1202 of
// diamonds), taking nothing.
uint16_t PayForPass() {
  if (OwnedItemCount(kPassTicket) > 0) return TakeOwnedItems(kPassTicket, 1) ? 0 : kNotCompleted;
  const FloorData& d = Data();
  return Charge(d.passKind == kPassInDiamonds ? 3 : 2, d.passAmount, "a floor pass");
}

void AnswerPass(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<EnterFloorRequest>();
  const uint32_t shortFloorId = ask ? ask->floorId : 0;
  MessageRecord a = Sub(req, 327);
  EnterFloorResponse& r = a.SetBody<EnterFloorResponse>();
  // The client takes the energy of this answer and its countdown.
  r.energy = static_cast<uint32_t>(PlayerEnergy());
  r.nextEnergyTime = static_cast<uint32_t>(PlayerEnergyCountdown());
  const auto refused = [&](uint16_t code, uint32_t at) {
    std::printf("localserver: pass refused (%u): %u gold, %u diamonds, %u pass tickets held\n", code, Balance(0),
                Balance(1), OwnedItemCount(kPassTicket));
    RefuseAccountChanges();
    r.result = code;
    r.value2 = at;
    Reply(ctx, a);
  };
  if (shortFloorId != 0) {
    ShortFloor* f = FindShort(req, shortFloorId);
    if (f == nullptr) {
      r.result = kShortFloorClosed;
      Reply(ctx, a);
      return;
    }
    if (ctx.resultCode <= 0) {
      if (const uint16_t code = PayForPass(); code != 0) return refused(code, f->progress);
      PassShort(req, *f);
      CountPass();
    }
    r.value2 = f->progress;
    Reply(ctx, a);
    if (ctx.resultCode <= 0 && static_cast<int64_t>(f->progress) <= f->nodeCount) {
      Context plain{ctx.client, ctx.rng, -1};
      SendFloorInfo(plain, req, shortFloorId);
    }
    return;
  }
  Tower& tower = TowerOf(req);
  // An answer the command line turns into an error passes nothing; the
  // two notices that come with a pass still pass.
  const bool passes = ctx.resultCode <= 0 || ctx.resultCode == 1205 || ctx.resultCode == 5003;
  if (passes) {
    if (const uint16_t code = PayForPass(); code != 0) return refused(code, static_cast<uint32_t>(tower.floor));
    CountPass();
    CountProgress(Progress::kFloorFinished);
    ++tower.floor;
    if (tower.floor > kBoxEvery && (tower.floor - 1) % kBoxEvery == 0) tower.box = true;
  }
  r.value2 = static_cast<uint32_t>(tower.floor);
  std::printf("localserver: pass to floor %d%s\n", tower.floor, tower.box ? ", a box waits" : "");
  Reply(ctx, a);
  // The new floor's node follows, as after any change of floor.
  if (passes) {
    Context plain{ctx.client, ctx.rng, -1};
    SendFloorInfo(plain, req, 0);
  }
}

// The waiting box opens; a floor box that does not wait is gone (1162).
// Node and points boxes of the short floors open as they are asked.
void AnswerOpenBox(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<OpenFloorBoxRequest>();
  MessageRecord a = Sub(req, 313);
  OpenFloorBoxResponse& r = a.SetBody<OpenFloorBoxResponse>();
  Tower& tower = TowerOf(req);
  const bool floorBox = ask == nullptr || ask->boxIndex == 0;
  if (floorBox && !tower.box) {
    r.result = kBoxGone;
    std::printf("localserver: no box waits on floor %d\n", tower.floor);
    Reply(ctx, a);
    return;
  }
  ShortFloor* shortBox = nullptr;
  if (ask != nullptr && ask->boxIndex == kShortNodeBox) {
    shortBox = FindShort(req, ask->floorId);
    if (shortBox == nullptr || !shortBox->box) {
      r.result = kBoxGone;
      std::printf("localserver: no box waits on short floor %u\n", ask->floorId);
      Reply(ctx, a);
      return;
    }
  }
  // The points box opens full for nothing, before it is full for its price.
  if (ask != nullptr && ask->boxIndex == kPointsBoxFull && ShortsOf(req).collected < ShortsOf(req).needed) {
    r.result = kBoxGone;
    std::printf("localserver: the points box is not full (%u of %u)\n", ShortsOf(req).collected,
                ShortsOf(req).needed);
    Reply(ctx, a);
    return;
  }
  if (ask != nullptr && ask->boxIndex == kPointsBoxForPrice && ctx.resultCode <= 0) {
    if (const uint16_t code = Charge(kGoldCost, Data().boxPrice, "the points box"); code != 0) {
      r.result = code;
      std::printf("localserver: the points box for %d gold refused (%u): %u gold held\n", Data().boxPrice, code,
                  Balance(0));
      RefuseAccountChanges();
      Reply(ctx, a);
      return;
    }
  }
  if (ask != nullptr && ctx.resultCode <= 0) {
    ShortFloors& shorts = ShortsOf(req);
    if (shortBox != nullptr) shortBox->box = false;
    else if (ask->boxIndex == kPointsBoxFull) shorts.collected -= std::min(shorts.collected, shorts.needed);
    else if (ask->boxIndex == kPointsBoxForPrice) shorts.collected = 0;
  }
  FloorData& d = Data();
  // The rewards in turn; a song the player owns for good is no prize: it
  // is passed over for the next reward in turn.
  Reward reward{0, 0, 1, 50};
  int32_t kind = reward.kind, amount = reward.value;
  bool found = d.rewards.empty();
  for (size_t tries = 0; tries < d.rewards.size() && !found; ++tries) {
    reward = d.rewards[d.nextReward++ % d.rewards.size()];
    kind = reward.kind;
    amount = reward.value;
    if (reward.rowId != 0 && !FloorRewardRow(reward.rowId, kind, amount)) kind = amount = 0;
    // A drawn id of 0 names no song (a raw reward carries none), even when
    // the account holds song 0.
    const bool ownedSong = reward.drawnId > 0 && IsOwnedSongPrize(kind, reward.drawnId);
    if (ownedSong) std::printf("localserver: box reward %d is song %d, owned for good: passed over\n", reward.rowId,
                               reward.drawnId);
    found = !ownedSong;
  }
  if (!found) {
    r.result = kNoPrize;
    std::printf("localserver: every box reward is a song the player owns\n");
    RefuseAccountChanges();
    Reply(ctx, a);
    return;
  }
  if (ctx.resultCode <= 0 && floorBox) tower.box = false;
  // The reward goes into the account (a kind the account does not hold is
  // only shown).
  const bool songOrRole = kind == 3 || kind == 9;
  if (ctx.resultCode <= 0 && (amount > 0 || songOrRole) &&
      !GrantReward(static_cast<uint32_t>(kind), static_cast<uint32_t>(std::max(reward.drawnId, 0)),
                   static_cast<uint32_t>(std::max(amount, 0))) &&
      (kind == 1 || kind == 2 || kind == 5 || kind == 6 || kind == 7 || kind == 11)) {
    r.result = kPastLimit;
    RefuseAccountChanges();
  }
  r.rewardId = static_cast<uint32_t>(reward.rowId);
  r.kind = reward.kind;
  r.value1 = static_cast<uint32_t>(reward.value);
  r.value2 = static_cast<uint32_t>(reward.drawnId);
  std::printf("localserver: box %u opened: row %d, kind %u, value %d, id %d\n", ask ? ask->boxIndex : 0,
              reward.rowId, reward.kind, reward.value, reward.drawnId);
  Reply(ctx, a);
}

// The points box's price, or 1008 when the player's gold is short of it
// (the box screen then offers the gold exchange); it is paid when the box
// opens.
void AnswerBoxPrice(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, 381);
  FetchBoxInfoResponse& r = a.SetBody<FetchBoxInfoResponse>();
  r.boxValue = static_cast<uint32_t>(Data().boxPrice);
  if (Balance(0) < r.boxValue) r.result = kGoldShort;
  Reply(ctx, a);
}

void AnswerShortFloorList(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, 374);
  FetchShortFloorResponse& r = a.SetBody<FetchShortFloorResponse>();
  const ShortFloors& shorts = ShortsOf(req);
  for (const ShortFloor& f : shorts.floors) r.floors.push_back(InfoOf(f));
  r.floorCount = static_cast<uint16_t>(r.floors.size());
  r.collected = shorts.collected;
  r.needed = shorts.needed;
  std::printf("localserver: %zu short floors, points %u of %u\n", r.floors.size(), shorts.collected, shorts.needed);
  Reply(ctx, a);
}

void AnswerShortFloorReset(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ShortFloorActionRequest>();
  MessageRecord a = Sub(req, 376);
  ShortFloorActionResponse& r = a.SetBody<ShortFloorActionResponse>();
  ShortFloor* f = ask ? FindShort(req, ask->floorId) : nullptr;
  if (f == nullptr) {
    r.result = kShortFloorClosed;
    Reply(ctx, a);
    return;
  }
  if (ctx.resultCode <= 0) {
    f->progress = 1;
    f->box = false;
  }
  r.floor = InfoOf(*f);
  std::printf("localserver: short floor %u reset\n", f->id);
  Reply(ctx, a);
}

// Lines: "node <floor> <node id> <song id> <key>", "start <floor> [box]",
// "pass <amount> <kind>", "reward row <row id> <drawn id>", "reward kind
// <kind> <value>", "boxprice <price>", "floorflag <value>", "short <id>
// <reset value> <seconds left> <first node id> <node count>", "points
// <needed>", "shortrank <friends> [refuses]".
bool LoadFloors(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [](const std::string& kind, std::istringstream& s, std::string& why) {
        FloorData& d = Data();
        std::string extra;
        if (kind == "node") {
          int32_t floor = 0;
          Node n;
          if (!ReadNumber(s, floor) || floor < 1 || !ReadNumber(s, n.nodeId) || !ReadNumber(s, n.songId) ||
              !ReadNumber(s, n.key))
            return Refuse(why, "node wants a floor from 1, a node id, a song id and a key");
          if (n.key < 1 || n.key > 15) return Refuse(why, "a node key is 1 to 15 (key mode x 5 + difficulty + 1)");
          if (!d.nodes.emplace(floor, n).second) return Refuse(why, "that floor has a node already");
        } else if (kind == "start") {
          int32_t floor = 0;
          if (!ReadNumber(s, floor) || floor < 1) return Refuse(why, "start wants a floor from 1");
          std::string box;
          if (s >> box && box != "box") return Refuse(why, "start takes a floor and, optionally, box");
          if (!d.startGiven) {
            d.startFloor = floor;
            d.startBox = box == "box";
          }
        } else if (kind == "reward") {
          std::string how;
          Reward r;
          s >> how;
          if (how == "row") {
            if (!ReadNumber(s, r.rowId) || r.rowId == 0 || !ReadNumber(s, r.drawnId))
              return Refuse(why, "reward row wants a row id other than 0 and a drawn id");
          } else if (how == "kind") {
            if (!ReadNumber(s, r.kind) || !ReadNumber(s, r.value))
              return Refuse(why, "reward kind wants a kind and a value");
          } else {
            return Refuse(why, "reward is \"row <row id> <drawn id>\" or \"kind <kind> <value>\"");
          }
          d.rewards.push_back(r);
        } else if (kind == "floorflag") {
          if (!ReadNumber(s, d.floorFlag)) return Refuse(why, "floorflag wants a value (0 closes the tower)");
          d.floorFlagGiven = true;
        } else if (kind == "boxprice") {
          if (!ReadNumber(s, d.boxPrice)) return Refuse(why, "boxprice wants a price");
        } else if (kind == "short") {
          // A new player stands on every floor's first node, no box ready.
          ShortFloor f;
          if (!ReadNumber(s, f.id) || f.id == 0 || !ReadNumber(s, f.resetValue) || !ReadNumber(s, f.seconds) ||
              !ReadNumber(s, f.firstNode) || !ReadNumber(s, f.nodeCount) || f.nodeCount < 1)
            return Refuse(why, "short wants an id from 1, a reset value, the seconds left, the first node id and a "
                               "node count from 1");
          if (d.shortStart.floors.size() >= proto::ListLimit(FetchShortFloorResponse::Desc(), "floors"))
            return Refuse(why, "more short floors than the list answer holds");
          d.shortStart.floors.push_back(f);
        } else if (kind == "points") {
          if (!ReadNumber(s, d.shortStart.needed) || d.shortStart.needed == 0)
            return Refuse(why, "points wants the points a box needs (a new player has none collected)");
        } else if (kind == "shortrank") {
          std::string refuses;
          if (!ReadNumber(s, d.rankFriends) || d.rankFriends > 1000)
            return Refuse(why, "shortrank wants the friends ranked (at most 1000; the player stands among them by "
                               "its own score)");
          if (s >> refuses && refuses != "refuses") return Refuse(why, "shortrank takes, last, only \"refuses\"");
          d.ownRefuses = refuses == "refuses";
        } else if (kind == "pass") {
          if (!ReadNumber(s, d.passAmount) || !ReadNumber(s, d.passKind) || d.passKind > kPassInDiamonds)
            return Refuse(why, "pass wants an amount and a kind, 0 gold or 1 diamonds (the passes used are the "
                               "player's own)");
        } else {
          return Refuse(why, "unknown line");
        }
        return !(s >> extra) || Refuse(why, "more values than the line takes");
      },
      missing);
}

}  // namespace

// The friends (friend-01 ...) by falling scores, and the player among them
// by its short floors' score of the week (not at all before a node is
// taken).
bool AnswerShortFloorRanks(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchFloorRankRequest>();
  if (ask == nullptr || (ask->kind != kShortRankKind && ask->kind != kShortRankRefreshKind)) return false;
  const FloorData& d = Data();
  std::vector<uint32_t> friends;
  for (uint32_t f = 1; f <= d.rankFriends; ++f) friends.push_back(f * 5000u < 200000u ? 200000u - 5000u * f : 1u);
  const uint32_t own = static_cast<uint32_t>(std::clamp<int64_t>(ShortsOf(req).weekScore, 0, kAccountLimit));
  const uint32_t ownPlace = PlaceAmong(friends, own);
  MessageRecord a = Sub(req, 325);
  FetchFloorRankResponse& r = a.SetBody<FetchFloorRankResponse>();
  const uint16_t total = static_cast<uint16_t>(d.rankFriends + (ownPlace != 0 ? 1u : 0u));
  const uint16_t from = std::min(ask->start, total);
  const uint16_t n = static_cast<uint16_t>(std::min<int>(std::min(ask->count, kRankPageMost), total - from));
  r.kind = ask->kind;
  r.total = total;
  r.start = from;
  for (uint16_t i = 0; i < n; ++i) {
    const uint32_t place = from + i + 1u;
    WeekRankPlayerInfo e;
    if (place == ownPlace) {
      e.score = own;
      std::snprintf(e.openId, sizeof e.openId, "%s", OpenIdOf(req).c_str());
      std::snprintf(e.nickName, sizeof e.nickName, "%s", PlayerNickname().c_str());
      e.flag5 = d.ownRefuses ? 1 : 0;
      e.value6 = static_cast<uint32_t>(PlayerLevelNow());
    } else {
      const unsigned friendNo = ownPlace != 0 && place > ownPlace ? place - 1u : place;
      e.score = friends[friendNo - 1];
      std::snprintf(e.openId, sizeof e.openId, "friend-%02u", friendNo);
      std::snprintf(e.nickName, sizeof e.nickName, "Friend %u", friendNo);
      e.flag5 = friendNo % 3 == 0 ? 1 : 0;
      e.value6 = 10u + friendNo % 20u;
      e.value7 = static_cast<uint16_t>(1 + friendNo % 2);
      e.value8 = static_cast<uint16_t>(1 + friendNo % 9);
      e.value9 = friendNo % 6u;
    }
    r.entries.push_back(e);
  }
  r.entryCount = n;
  // Every page carries the player's own place and value, and the week's
  // key, which changes every Monday 00:00 UTC: the weekly summary is
  // shown once a week.
  r.value1 = ownPlace;
  r.value2 = own;
  r.value3 = static_cast<uint32_t>((std::time(nullptr) / 86400 + 3) / 7);
  std::printf("localserver: short floor ranks kind %u from %u, %u rows of %u, own place %u, week %u\n", ask->kind,
              from, n, total, ownPlace, r.value3);
  Reply(ctx, a);
  return true;
}

void SetFloorStart(int32_t floor, bool box) {
  Data().startFloor = floor;
  Data().startBox = box;
  Data().startGiven = true;
}

namespace {

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}


std::string FriendId(uint16_t i) {
  char id[16];
  std::snprintf(id, sizeof id, "friend-%02u", i + 1u);
  return id;
}

std::string HeadAddress() { return "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + kHeadPicture; }

// A ranked player: friend i (0-based) or, with i = -1, the player.
struct Ranked {
  int32_t friendIndex = -1;
  uint32_t score = 0;
};

// The map step that plays a friends' floor; false for a floor no step of
// the level plays.
bool StepOfFloor(uint16_t floor, MapStep& out) {
  const size_t steps = proto::ListLimit(MapEnterResponse::Desc(), "entries");
  for (int32_t step = 1; step <= static_cast<int32_t>(steps); ++step)
    if (FindMapStep(MapLevel(), step, out) && out.floor == floor) return true;
  return false;
}

// The friends a kind ranks (of a friends' floor, those who played it, by
// scores its step's chart allows), by falling score.
std::vector<uint32_t> FriendScores(uint8_t kind, uint16_t floor) {
  const uint16_t friends = FriendCount();
  std::vector<uint32_t> scores;
  if (kind == kFriendsFloorRankKind) {
    const uint16_t played = std::min<uint16_t>(friends, static_cast<uint16_t>(4 + floor % 7));
    for (uint16_t i = 0; i < played; ++i) scores.push_back(200000u - 7000u * i + 300u * floor);
    if (MapStep step; StepOfFloor(floor, step)) BoundToChart(scores, KeyModeChart(step.songId, step.levelKey));
  } else {
    for (uint16_t i = 0; i < friends; ++i) {
      const uint32_t fall = 9000u * i + 4000u * static_cast<uint32_t>(kind - kFirstFloorRankKind);
      scores.push_back(fall < 300000u ? 300000u - fall : 1u);
    }
  }
  return scores;
}

// The player's own figure of a kind: its floor score in all, or this
// week's (kind 11), or its best on the friends' floor.
uint32_t OwnFloorScore(uint8_t kind, uint16_t floor) {
  if (kind == kFriendsFloorRankKind) return FriendsFloorBest(floor);
  const Tower& own = CurrentTower();
  return static_cast<uint32_t>(std::clamp<int64_t>(kind == kLastFloorRankKind ? own.weekScore : own.score, 0,
                                                   kAccountLimit));
}

// The list a kind ranks: the friends and the player at the place its own
// figure earns (not at all without one), best first.
std::vector<Ranked> RankList(uint8_t kind, uint16_t floor) {
  const std::vector<uint32_t> scores = FriendScores(kind, floor);
  std::vector<Ranked> list;
  for (size_t i = 0; i < scores.size(); ++i) list.push_back({static_cast<int32_t>(i), scores[i]});
  const uint32_t own = OwnFloorScore(kind, floor);
  if (const uint32_t place = PlaceAmong(scores, own); place != 0)
    list.insert(list.begin() + static_cast<long>(place - 1), Ranked{-1, own});
  return list;
}

template <class Entry>
Entry RankedEntry(const Ranked& r, const MessageRecord& req) {
  Entry e;
  e.score = r.score;
  if (r.friendIndex < 0) {
    Put(e.openId, OpenIdOf(req));
    Put(e.nickName, PlayerNickname());
  } else {
    Put(e.openId, FriendId(static_cast<uint16_t>(r.friendIndex)));
    Put(e.nickName, "Friend " + std::to_string(r.friendIndex + 1));
  }
  return e;
}

uint32_t OwnRank(const std::vector<Ranked>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].friendIndex < 0) return static_cast<uint32_t>(i + 1);
  return 0;
}

}  // namespace

FloorRecord OwnFloorRecord() {
  const Tower& t = CurrentTower();
  FloorRecord r;
  r.floors = t.passed;
  r.weekFloors = t.weekPassed;
  r.score = static_cast<uint32_t>(std::clamp<int64_t>(t.score, 0, kAccountLimit));
  r.weekScore = static_cast<uint32_t>(std::clamp<int64_t>(t.weekScore, 0, kAccountLimit));
  // Not ranked before a floor is passed (the profile shows "-").
  r.rank = r.score > 0 ? OwnRank(RankList(kFirstFloorRankKind, 0)) : 0;
  r.weekRank = r.weekScore > 0 ? OwnRank(RankList(kLastFloorRankKind, 0)) : 0;
  return r;
}

namespace {

void AnswerFloorRanks(Context& ctx, const MessageRecord& req) {
  if (AnswerShortFloorRanks(ctx, req)) return;
  const auto* ask = req.Body<FetchFloorRankRequest>();
  if (ask == nullptr) return;
  MessageRecord a = Sub(req, 325);
  FetchFloorRankResponse& r = a.SetBody<FetchFloorRankResponse>();
  r.kind = ask->kind;
  if (ask->kind < kFirstFloorRankKind || ask->kind > kLastFloorRankKind) {
    std::printf("localserver: floor rank kind %u is not served: an empty page\n", ask->kind);
    Reply(ctx, a);
    return;
  }
  const std::vector<Ranked> list = RankList(ask->kind, 0);
  const size_t from = std::min<size_t>(ask->start, list.size());
  const size_t n = std::min<size_t>({ask->count, kPageRows, list.size() - from});
  r.total = static_cast<uint16_t>(list.size());
  r.start = static_cast<uint16_t>(from);
  for (size_t i = from; i < from + n; ++i) {
    WeekRankPlayerInfo e = RankedEntry<WeekRankPlayerInfo>(list[i], req);
    Put(e.text4, HeadAddress());
    e.value6 = 10u + static_cast<uint32_t>(i % 20);
    r.entries.push_back(e);
  }
  r.entryCount = static_cast<uint16_t>(n);
  r.value1 = OwnRank(list);
  Reply(ctx, a);
}

void AnswerFriendsFloorRanks(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchFriendFloorRankRequest>();
  if (ask == nullptr) return;
  if (ask->kind != kFriendsFloorRankKind) {
    AnswerMainPageFriendRanks(ctx, req);
    return;
  }
  MessageRecord a = Sub(req, 500);
  FetchFriendFloorRankResponse& r = a.SetBody<FetchFriendFloorRankResponse>();
  const std::vector<Ranked> list = RankList(ask->kind, ask->floor);
  const size_t from = std::min<size_t>(ask->first, list.size());
  const size_t n = std::min<size_t>({ask->count, kPageRows, list.size() - from});
  r.kind = ask->kind;
  r.value1 = ask->floor;
  r.total = static_cast<uint16_t>(list.size());
  r.first = static_cast<uint16_t>(from);
  for (size_t i = from; i < from + n; ++i) {
    FloorRankPlayerInfo e = RankedEntry<FloorRankPlayerInfo>(list[i], req);
    Put(e.text1, HeadAddress());
    e.level = 10u + static_cast<uint32_t>(i % 20);
    e.roleId = static_cast<uint16_t>(i % 3 == 2 ? 0 : 1 + i % 2);
    e.roleLevel = static_cast<uint16_t>(1 + i % 9);
    e.badgeLevel = static_cast<uint32_t>(i % 6);
    r.entries.push_back(e);
  }
  r.entryCount = static_cast<uint16_t>(n);
  r.value2 = OwnRank(list);
  std::printf("localserver: friends' floor %u ranks from %zu: %zu of %zu\n", ask->floor, from, n, list.size());
  Reply(ctx, a);
}

// Friend kinds cycle through 1 (a reward for inviting), 7 (another
// reward) and 0 (none).
uint8_t FriendKind(uint16_t i) {
  constexpr uint8_t kKinds[3] = {1, 7, 0};
  return kKinds[i % 3];
}

void AnswerFloorFriends(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchFloorFriendsRequest>();
  if (ask == nullptr) return;
  MessageRecord a = Sub(req, 496);
  FetchFloorFriendsResponse& r = a.SetBody<FetchFloorFriendsResponse>();
  const uint16_t total = HasFriends(req) ? FriendCount() : 0;
  const uint16_t from = std::min(ask->first, total);
  const uint16_t n = static_cast<uint16_t>(std::min<int>({ask->count, kPageRows, total - from}));
  const std::vector<std::string> invited = OpenMapStepHelpers();
  r.total = total;
  r.first = from;
  for (uint16_t i = from; i < from + n; ++i) {
    FloorFriendInfo f;
    Put(f.openId, FriendId(i));
    Put(f.nickName, "Friend " + std::to_string(i + 1));
    Put(f.text1, HeadAddress());
    f.invited = std::find(invited.begin(), invited.end(), FriendId(i)) != invited.end() ? 1 : 0;
    f.kind = FriendKind(i);
    r.entries.push_back(f);
  }
  r.entryCount = n;
  Reply(ctx, a);
}

void AnswerInvite(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FriendsFloorInviteRequest>();
  if (ask == nullptr) return;
  MessageRecord a = Sub(req, 498);
  FriendsFloorInviteResponse& r = a.SetBody<FriendsFloorInviteResponse>();
  const std::string id(ask->friendOpenId, strnlen(ask->friendOpenId, sizeof ask->friendOpenId));
  bool known = false;
  for (uint16_t i = 0; i < FriendCount() && !known && HasFriends(req); ++i) known = FriendId(i) == id;
  if (!known) {
    r.result = kNotAFriend;
    std::printf("localserver: friends' floor invitation of %s: no friend of the player; refused with %u\n",
                id.c_str(), unsigned{kNotAFriend});
  } else {
    r.result = HelpOpenMapStep(ctx, req, id);
  }
  Reply(ctx, a);
}

}  // namespace

// [SECTION] a floor result (310 -> 311)

namespace {

// A floor play, scored as a song's result is: from the play's reports (its
// score, counts, longest run and the rank rule's grade on the chart it
// named), or, for a result without reports (a test's), from its hit and
// miss counts played out evenly on the chart of the floor's song. Its goal
// is judged by the game's own rule on those figures; a play that was not
// finished (or an answer turned into an error) meets none.
struct FloorPlay {
  PlayFigures figures;
  int32_t judgePoints = 0;
  bool finished = false;
  bool goalMet = false;
  uint32_t best = 0;  // the song's best on that chart before the play
};

FloorPlay ScoreFloorPlay(Context& ctx, const FloorResultRequest& ask, uint16_t songId, uint8_t key, const Goal* goal) {
  FloorPlay p;
  Client& client = ctx.client;
  if (!client.reportedGrades.empty()) {
    // The reports are the started play's, on the chart its start named; a
    // play whose start this server never saw is judged on the floor's.
    if (client.playSongId == 0) {
      client.playJudgePoints = ChartJudgePoints(songId, key);
    } else {
      songId = client.playSongId;
      key = client.playLevelKey;
    }
    p.figures = ReportedFigures(client);
    p.judgePoints = client.playJudgePoints;
  } else {
    const int64_t hits = ask.stats.hitCount, misses = ask.stats.missCount;
    const int32_t notes = static_cast<int32_t>(std::min<int64_t>(hits + misses, 100000));
    const int32_t points = ChartJudgePoints(songId, key);
    p.judgePoints = points > 0 ? points : notes;
    p.figures = FiguresOf(SpreadPlay(std::min(notes, p.judgePoints), static_cast<int32_t>(std::min<int64_t>(misses, notes)), 0),
                          p.judgePoints);
  }
  p.finished = ask.gameOver == 0 && ctx.resultCode <= 0;
  p.goalMet = p.finished && (goal == nullptr || GoalMet(goal->kind, goal->value, p.figures, p.judgePoints,
                                                        ask.stats.startHp, ask.stats.endHp));
  p.best = BestScore(songId, key);
  // The result screen keeps a finished play as the song's best where it
  // beats it; so does the account.
  if (p.finished && songId != 0)
    RecordScore(songId, key, p.figures);
  std::printf("localserver: floor play of song %u chart %u: %d points, grade %u, combo %u, %u/%u/%u, goal %d %d %s\n",
              songId, key, p.figures.score, p.figures.grade, unsigned{p.figures.maxCombo}, unsigned{p.figures.perfect},
              unsigned{p.figures.great}, unsigned{p.figures.miss}, goal ? goal->kind : 0, goal ? goal->value : 0,
              p.goalMet ? "met" : "not met");
  return p;
}

void FillPlay(FloorResultResponse& r, const FloorPlay& p) {
  r.flag1 = p.figures.grade;
  r.value3 = static_cast<uint32_t>(std::max(p.figures.score, 0));
  r.value4 = p.figures.maxCombo;
  r.value5 = p.figures.perfect;
  r.value6 = p.figures.great;
  r.value7 = p.figures.miss;
  r.value12 = p.best;
  r.flag2 = p.goalMet ? 1 : 0;
}

// A finished floor play's experience (a lost one's less), into the account.
int32_t FloorExperience(Context& ctx, FloorResultResponse& r, bool finished) {
  if (ctx.resultCode > 0) return 0;
  r.value13 = static_cast<uint16_t>(finished ? 20 : 5);
  return GrantResultExperience(r.value13, r.value14, r.value15);
}

// A friend a floor rank change names as passed.
PassedPlayer PassedFriend(int32_t index, const std::vector<uint32_t>& scores, uint32_t rank) {
  PassedPlayer p;
  p.openId = FriendId(static_cast<uint16_t>(index));
  p.nickname = "Friend " + std::to_string(index + 1);
  p.score = scores[static_cast<size_t>(index)];
  p.rank = rank;
  p.roleId = static_cast<uint16_t>(1 + index % 2);
  return p;
}

// The tower: a play that meets its floor's goal passes the floor (one up,
// a box waiting at 6, 11, 16 ...) and adds its floor score (the floor
// times 1000 plus the hits); then the player's place among the friends by
// its floor score (328, the popup when it passed one), and the floor flag
// of floor.txt (364), before the answer.
void AnswerTowerResult(Context& ctx, const MessageRecord& req, const FloorResultRequest& ask) {
  MessageRecord a = Sub(req, 311);
  FloorResultResponse& r = a.SetBody<FloorResultResponse>();
  Tower& tower = TowerOf(req);
  const Node node = NodeOf(tower.floor);
  Goal goal;
  const bool hasGoal = FloorNodeGoal(node.nodeId, goal);
  const FloorPlay p = ScoreFloorPlay(ctx, ask, node.songId, node.key, hasGoal ? &goal : nullptr);
  FillPlay(r, p);
  const uint32_t hits = static_cast<uint32_t>(p.figures.perfect) + p.figures.great;
  r.value8 = static_cast<uint32_t>(tower.floor) * 1000 + hits;
  r.value9 = p.goalMet ? 10 : 0;
  const int32_t levelsGained = FloorExperience(ctx, r, p.finished);
  const uint32_t oldScore = OwnFloorScore(kFirstFloorRankKind, 0);
  if (p.goalMet) {
    CountProgress(Progress::kFloorFinished);
    if (p.figures.noMiss) CountProgress(Progress::kFloorFullCombo);
    RecordFloorPassed(tower.floor, r.value8);
    ++tower.floor;
    if (tower.floor > kBoxEvery && (tower.floor - 1) % kBoxEvery == 0) tower.box = true;
  }
  r.flag3 = p.goalMet && tower.box ? 1 : 0;
  Context plain{ctx.client, ctx.rng, -1};
  const uint32_t newScore = OwnFloorScore(kFirstFloorRankKind, 0);
  const std::vector<uint32_t> friends = FriendScores(kFirstFloorRankKind, 0);
  const PlaceChange place = ChangeOfPlace(friends, oldScore, newScore);
  if (ask.gameOver == 0 && place.now != 0) {
    MessageRecord n = Sub(req, 328);
    FloorPlayerInfoNotify& change = n.SetBody<FloorPlayerInfoNotify>();
    change.value2 = static_cast<uint16_t>(std::min<uint32_t>(place.now, 0xFFFF));
    change.value3 = newScore;
    if (place.passed >= 0) {
      const PassedPlayer passed = PassedFriend(place.passed, friends, place.now + 1);
      change.flag = 1;
      Put(change.openId, passed.openId);
      Put(change.nickName, passed.nickname);
      Put(change.text3, HeadAddress());
      change.value5 = passed.score;
      change.value6 = passed.rank;
      change.value7 = passed.roleId;
    }
    std::printf("localserver: floor rank %u (was %u)%s\n", place.now, place.before, change.flag ? ", up" : "");
    Reply(plain, n);
  }
  if (Data().floorFlagGiven) {
    MessageRecord n = Sub(req, 364);
    n.SetBody<FloorFlagNotify>().value = Data().floorFlag;
    std::printf("localserver: floor flag %u\n", Data().floorFlag);
    Reply(plain, n);
  }
  std::printf("localserver: floor result %s, grade %u, score %u, combo %u (best %u), now floor %d%s\n",
              ask.gameOver != 0 ? "lost" : p.goalMet ? "passed" : "short of its goal", r.flag1, r.value3,
              unsigned{r.value4}, p.best, tower.floor, tower.box ? ", a box waits" : "");
  Reply(ctx, a);
  if (levelsGained > 0) SendLevelUp(ctx, req);
}

// A short floor: a play that meets its node's goal takes the node (a
// point, the box after the last) and adds its score to the week's.
void AnswerShortResult(Context& ctx, const MessageRecord& req, const FloorResultRequest& ask, ShortFloor& f) {
  MessageRecord a = Sub(req, 311);
  FloorResultResponse& r = a.SetBody<FloorResultResponse>();
  const Node node = ShortNode(f);
  Goal goal;
  const bool hasGoal = FloorNodeGoal(node.nodeId, goal);
  const FloorPlay p = ScoreFloorPlay(ctx, ask, node.songId, node.key, hasGoal ? &goal : nullptr);
  FillPlay(r, p);
  // As a tower floor's: the node times 1000 plus the hits; the point a
  // node taken brings is the points gained.
  r.value8 = f.progress * 1000 + static_cast<uint32_t>(p.figures.perfect) + p.figures.great;
  r.value9 = p.goalMet ? 1 : 0;
  if (p.goalMet) {
    PassShort(req, f);
    ShortFloors& shorts = ShortsOf(req);
    shorts.weekScore = std::min<int64_t>(shorts.weekScore + r.value3, kAccountLimit);
    shorts.week = WeekNow();
  }
  r.flag3 = p.goalMet && f.box ? 1 : 0;
  const int32_t levelsGained = FloorExperience(ctx, r, p.finished);
  std::printf("localserver: short floor %u result %s\n", f.id,
              ask.gameOver != 0 ? "lost" : p.goalMet ? "passed" : "short of its goal");
  Reply(ctx, a);
  if (levelsGained > 0) SendLevelUp(ctx, req);
}

// A friends' floor (a map step): its goal and song are the step's; a
// play that meets the goal passes the step on the map when it is the next
// open one; a finished play keeps its best on the step's floor, which
// places the player among the friends who played it; passing one sends the
// rank change (216) the result screen's popup shows.
void AnswerFriendsFloorResult(Context& ctx, const MessageRecord& req, const FloorResultRequest& ask) {
  MessageRecord a = Sub(req, 311);
  FloorResultResponse& r = a.SetBody<FloorResultResponse>();
  MapStep step;
  const bool known = FindMapStep(MapLevel(), static_cast<int32_t>(std::min<uint32_t>(ask.floorToken, INT32_MAX)), step);
  if (!known) {
    step.songId = ctx.client.playSongId;
    step.levelKey = ctx.client.playLevelKey;
    step.floor = static_cast<int32_t>(std::min<uint32_t>(ask.floorToken, INT32_MAX));
  }
  const FloorPlay p = ScoreFloorPlay(ctx, ask, step.songId, step.levelKey, known ? &step.goal : nullptr);
  FillPlay(r, p);
  // A map step the table lacks is no step of the map: nothing to pass.
  if (known && ctx.resultCode <= 0)
    RecordMapStepResult(static_cast<int32_t>(ask.floorToken), p.figures.grade, p.goalMet);
  const uint16_t floor = static_cast<uint16_t>(std::clamp(step.floor, 0, 0xFFFF));
  const uint32_t oldBest = FriendsFloorBest(floor);
  if (p.finished) {
    uint32_t& best = FriendsFloorsOf().bests[std::to_string(floor)];
    best = std::max(best, r.value3);
  }
  // A player without friends is ranked among nobody.
  const std::vector<uint32_t> friends =
      HasFriends(req) ? FriendScores(kFriendsFloorRankKind, floor) : std::vector<uint32_t>{};
  const PlaceChange place =
      HasFriends(req) ? ChangeOfPlace(friends, oldBest, FriendsFloorBest(floor)) : PlaceChange{};
  r.value17 = place.now;
  r.value16 = place.passed >= 0 ? 1 : 0;
  const int32_t levelsGained = FloorExperience(ctx, r, p.finished);
  std::printf("localserver: friends' floor %u (step %u) result %s, rank %u (was %u)\n", floor, ask.floorToken,
              ask.gameOver != 0 ? "lost" : p.goalMet ? "passed" : "short of its goal", place.now, place.before);
  Reply(ctx, a);
  if (place.passed >= 0 && ctx.resultCode <= 0) {
    const PassedPlayer passed = PassedFriend(place.passed, friends, place.now + 1);
    MessageRecord m = AnswerTo(req, 216);
    SongRankChangeNotify& n = m.SetBody<SongRankChangeNotify>();
    n.rankPosition = place.now;
    n.flag5 = 1;
    Put(n.text7, passed.openId);
    Put(n.text8, passed.nickname);
    n.value10 = passed.score;
    n.value11 = passed.rank;
    n.value12 = passed.roleId;
    n.value13 = r.value3;
    Send(ctx.client, m);
  }
  if (levelsGained > 0) SendLevelUp(ctx, req);
}

// A guild song, scored as a floor play, climbs no floor; its goal is the
// guild song's target, and a finished play's score counts in the guild
// song's member ranking.
void AnswerGuildSongResult(Context& ctx, const MessageRecord& req, const FloorResultRequest& ask) {
  MessageRecord a = Sub(req, 311);
  FloorResultResponse& r = a.SetBody<FloorResultResponse>();
  TableGuildSong song;
  const bool known = FindGuildSong(GuildSongId(), song);
  if (!known) {
    song.songId = ctx.client.playSongId;
    song.levelKey = ctx.client.playLevelKey;
  }
  const FloorPlay p = ScoreFloorPlay(ctx, ask, song.songId, song.levelKey, known ? &song.goal : nullptr);
  FillPlay(r, p);
  if (p.finished) RecordGuildSongScore(req, r.value3);
  const int32_t levelsGained = FloorExperience(ctx, r, p.finished);
  std::printf("localserver: guild song result %s, score %u\n",
              ask.gameOver != 0 ? "lost" : p.goalMet ? "passed" : "short of its goal", r.value3);
  Reply(ctx, a);
  if (levelsGained > 0) SendLevelUp(ctx, req);
}

void AnswerFloorResult(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FloorResultRequest>();
  if (ask == nullptr) {
    MessageRecord a = Sub(req, 311);
    a.SetBody<FloorResultResponse>().result = 1;
    Reply(ctx, a);
    return;
  }
  if (ask->playMode == kGuildSongPlayMode) return AnswerGuildSongResult(ctx, req, *ask);
  if (ask->playMode == kFriendsFloorPlayMode) return AnswerFriendsFloorResult(ctx, req, *ask);
  if (ShortFloor* f = ask->floorId != 0 ? FindShort(req, ask->floorId) : nullptr)
    return AnswerShortResult(ctx, req, *ask, *f);
  AnswerTowerResult(ctx, req, *ask);
}

}  // namespace

bool AddFloorAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadFloors(dataDir + "/floor.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no floor nodes\n");
  }
  table.AddSub(308, &AnswerFloorInfo);
  table.AddSub(377, &AnswerPassOffer);
  table.AddSub(326, &AnswerPass);
  table.AddSub(312, &AnswerOpenBox);
  table.AddSub(380, &AnswerBoxPrice);
  table.AddSub(310, &AnswerFloorResult);
  table.AddSub(324, &AnswerFloorRanks);
  table.AddSub(499, &AnswerFriendsFloorRanks);
  table.AddSub(495, &AnswerFloorFriends);
  table.AddSub(497, &AnswerInvite);
  table.AddSub(373, &AnswerShortFloorList);
  table.AddSub(375, &AnswerShortFloorReset);
  return true;
}

}  // namespace localserver
