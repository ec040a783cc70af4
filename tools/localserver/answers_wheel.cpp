// The wheel of fortune from DATA/wheel.txt: its state (480 -> 481), the
// spin (312 of box index 6 -> 313, the file's rewards in turn) and the
// reward handed back (482, the prize going into the account; a 482 of any
// other key stays with the mail's prize answer). Each player's wheel (the
// time of the next free spin, the paid spins, its keys, the rewards won
// and not yet taken) is the account's "wheel" part. The waiting time runs on the wall clock: a free spin
// (none left) restarts it, a paid spin takes its keys and counts as spent.
// Box indexes other than the wheel's stay with the floors' answer to 312.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>
#include <array>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint8_t kWheelBox = 6;
// The spin a player cannot pay for, and a closed wheel.
constexpr uint16_t kNoKeys = 5003;
constexpr uint16_t kClosed = 1;

struct WheelReward {
  uint32_t rowId = 0;  // table 29
  uint32_t kind = 0;
  uint32_t id = 0;
  uint32_t count = 1;
};

// A player's wheel.
struct Spins {
  int64_t readyAt = 0;  // wall-clock second of the next free spin
  uint32_t spent = 0;
  uint32_t keys = 0;
  uint64_t next = 0;
  std::vector<std::array<uint32_t, 3>> won;  // kind, id, count: not yet taken
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Spins, readyAt, spent, keys, next, won)

struct Wheel {
  bool open = false;
  uint32_t leftSeconds = 0;
  uint32_t spent = 0;
  uint32_t keyItem = 0;
  uint32_t keys = 0;
  uint32_t waitSeconds = 3600;  // what a free spin restarts
  uint32_t costStep = 0, costBase = 0, costTop = 0;  // as table 23's 115, 116, 117
  std::vector<WheelReward> rewards;
  int64_t startedAt = 0;  // when the server started
  bool ready = false;  // --wheel-ready
  AnswerFn otherBoxes = nullptr;
  AnswerFn otherRewards = nullptr;
};

Wheel& Data() {
  static Wheel wheel;
  return wheel;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

Spins& Player() {
  const Wheel& w = Data();
  Spins fresh;
  fresh.readyAt = w.startedAt + w.leftSeconds;
  fresh.spent = w.spent;
  fresh.keys = w.keys;
  return AccountPart("wheel", fresh);
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

uint32_t SecondsLeft() {
  const int64_t left = Player().readyAt - Now();
  return left <= 0 ? 0 : static_cast<uint32_t>(left);
}

uint32_t SpinCost() {
  const Wheel& w = Data();
  return std::min<uint64_t>(w.costTop, w.costBase + static_cast<uint64_t>(w.costStep) * Player().spent);
}

uint32_t Keys() { return Player().keys; }

void AnswerInfo(Context& ctx, const MessageRecord& req) {
  Wheel& w = Data();
  MessageRecord a = Sub(req, GetWFInfoResponse::kId);
  GetWFInfoResponse& r = a.SetBody<GetWFInfoResponse>();
  r.open = w.open ? 1 : 0;
  r.leftTime = SecondsLeft();
  r.spendTime = Player().spent;
  r.itemId = w.keyItem;
  r.itemNum = Keys();
  std::printf("localserver: wheel %s, %u s to the free spin, %u paid spins, %u keys of item %u\n",
              w.open ? "open" : "closed", r.leftTime, r.spendTime, r.itemNum, w.keyItem);
  Reply(ctx, a);
}

void AnswerSpin(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<OpenFloorBoxRequest>();
  Wheel& w = Data();
  if (ask == nullptr || ask->boxIndex != kWheelBox) {
    if (w.otherBoxes) w.otherBoxes(ctx, req);
    return;
  }
  MessageRecord a = Sub(req, OpenFloorBoxResponse::kId);
  OpenFloorBoxResponse& r = a.SetBody<OpenFloorBoxResponse>();
  const bool free = SecondsLeft() == 0;
  if (!w.open || w.rewards.empty()) {
    r.result = kClosed;
    std::printf("localserver: the wheel is closed\n");
  } else if (!free && Keys() < SpinCost()) {
    r.result = kNoKeys;
    std::printf("localserver: a paid spin wants %u keys, the player holds %u\n", SpinCost(), Keys());
  }
  if (r.result != 0 || ctx.resultCode > 0) {
    Reply(ctx, a);
    return;
  }
  Spins& p = Player();
  // A song the player owns for good is no prize: the spin wins the next
  // prize in turn instead.
  const WheelReward* found = nullptr;
  for (size_t tries = 0; tries < w.rewards.size() && found == nullptr; ++tries) {
    const WheelReward& next = w.rewards[p.next++ % w.rewards.size()];
    const bool ownedSong = IsOwnedSongPrize(next.kind, next.id);
    if (ownedSong) std::printf("localserver: the wheel passes reward %u: song %u is owned\n", next.rowId, next.id);
    else found = &next;
  }
  if (found == nullptr) {
    r.result = kClosed;
    std::printf("localserver: every prize of the wheel is a song the player owns\n");
    RefuseAccountChanges();
    Reply(ctx, a);
    return;
  }
  const WheelReward& reward = *found;
  if (free) {
    p.readyAt = Now() + w.waitSeconds;
  } else {
    p.keys -= SpinCost();
    ++p.spent;
  }
  r.rewardId = reward.rowId;
  r.extra = LongId{reward.kind, reward.id};
  p.won.push_back({reward.kind, reward.id, reward.count});
  std::printf("localserver: %s spin wins reward %u (kind %u, id %u)\n", free ? "a free" : "a paid", reward.rowId,
              reward.kind, reward.id);
  Reply(ctx, a);
}

void AnswerReward(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ReceiveRewardRequest>();
  Wheel& w = Data();
  auto& won = Player().won;
  auto it = ask ? std::find_if(won.begin(), won.end(),
                               [&](const auto& p) { return p[0] == ask->rewardKey.word1 && p[1] == ask->rewardKey.word2; })
                : won.end();
  if (it == won.end()) {
    if (w.otherRewards) w.otherRewards(ctx, req);
    return;
  }
  const auto [kind, id, count] = *it;
  won.erase(it);
  // The wheel's own types: 9 a role for count days, 4 its keys; the
  // others as everywhere.
  bool given = true;
  if (kind == 9) given = id <= 0xffff && GrantRole(static_cast<uint16_t>(id), count);
  else if (kind == 4) given = Player().keys + static_cast<int64_t>(count) <= kAccountLimit && (Player().keys += count, true);
  else given = GrantReward(kind, id, count);
  std::printf("localserver: the wheel's reward taken (kind %u, id %u), count %u%s\n", kind, id, count,
              given ? "" : ": past the account's limit");
  if (!given) RefuseAccountChanges();
}

// Lines: see the head of wheel.txt.
bool LoadWheel(const std::string& path, bool* missing) {
  Wheel& w = Data();
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        std::string extra;
        if (kind == "wheel") {
          uint32_t open = 0;
          if (!ReadNumber(s, open) || open > 1 || !ReadNumber(s, w.leftSeconds) || !ReadNumber(s, w.spent) ||
              !ReadNumber(s, w.keyItem) || !ReadNumber(s, w.keys) || (s >> extra))
            return Refuse(why, "wheel wants open 0|1, the seconds left, the paid spins, the key item and the keys");
          w.open = open == 1;
        } else if (kind == "wait") {
          if (!ReadNumber(s, w.waitSeconds) || (s >> extra)) return Refuse(why, "wait wants seconds");
        } else if (kind == "cost") {
          if (!ReadNumber(s, w.costStep) || !ReadNumber(s, w.costBase) || !ReadNumber(s, w.costTop) || (s >> extra))
            return Refuse(why, "cost wants the step, the base and the highest cost");
        } else if (kind == "reward") {
          WheelReward r;
          if (!ReadNumber(s, r.rowId) || !ReadNumber(s, r.kind) || !ReadNumber(s, r.id))
            return Refuse(why, "reward wants a table-29 id, a kind, an id and a count");
          if (!(s >> std::ws).eof() && (!ReadNumber(s, r.count) || (s >> extra)))
            return Refuse(why, "reward wants a table-29 id, a kind, an id and a count");
          w.rewards.push_back(r);
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

void SetWheelReady() { Data().ready = true; }

bool AddWheelAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadWheel(dataDir + "/wheel.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no wheel.txt: the wheel is closed\n");
  }
  Wheel& w = Data();
  if (w.ready) w.leftSeconds = 0;
  w.startedAt = Now();
  MessageRecord box;
  box.head.msgId = kSubMessageId;
  box.subId = OpenFloorBoxRequest::kId;
  w.otherBoxes = table.Find(box);
  MessageRecord reward = box;
  reward.subId = ReceiveRewardRequest::kId;
  w.otherRewards = table.Find(reward);
  table.AddSub(GetWFInfoRequest::kId, &AnswerInfo);
  table.AddSub(OpenFloorBoxRequest::kId, &AnswerSpin);
  table.AddSub(ReceiveRewardRequest::kId, &AnswerReward);
  return true;
}

}  // namespace localserver
