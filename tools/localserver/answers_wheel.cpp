// The wheel of fortune from DATA/wheel.txt: its state (480 -> 481), the
// spin (312 of box index 6 -> 313, the file's rewards in turn) and the
// reward taken (482). Each player's wheel (the time of the next free spin,
// the paid spins, its keys, the prizes given and not yet taken) is the
// account's "wheel" part. The waiting time runs on the wall clock: a free
// spin (none left) restarts it, a paid spin takes its keys and counts as
// spent.
//
// A prize goes into the account with the spin that won it, in the spin's
// own transaction: a spin whose answer is lost, or whose game is killed
// before the player takes the prize, has paid for a prize the account
// holds. The game asks a spin whose answer never came again with its
// serial, and gets the first answer (first_answers.cpp), so it shows the
// prize that was won. The 482 of the player's Continue only marks the
// prize taken. Box indexes other than the wheel's stay with the floors'
// answer to 312, 482s of other keys with the mail's prize answer.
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

// A player's wheel. Prizes are kind, id, count.
struct Spins {
  int64_t readyAt = 0;  // wall-clock second of the next free spin
  uint32_t spent = 0;
  uint32_t keys = 0;
  uint64_t next = 0;
  // Won before the server gave a prize with its spin, and never given: an
  // account of that time gets them with its next wheel request.
  std::vector<std::array<uint32_t, 3>> won;
  // Given with their spins, not yet taken by the player.
  std::vector<std::array<uint32_t, 3>> given;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Spins, readyAt, spent, keys, next, won, given)

// A player who closes the wheel without taking its prizes leaves them
// here; the oldest go first past this many.
constexpr size_t kGivenKept = 16;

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

// Into the account: the wheel's own types (9 a role for count days, 4 its
// keys), the others as every reward. False, granting nothing, past what an
// account holds.
bool GivePrize(uint32_t kind, uint32_t id, uint32_t count) {
  if (kind == 9) return id <= 0xffff && GrantRole(static_cast<uint16_t>(id), count);
  if (kind == 4) {
    if (Player().keys + static_cast<int64_t>(count) > kAccountLimit) return false;
    Player().keys += count;
    return true;
  }
  return GrantReward(kind, id, count);
}

// Prizes an account kept from before the spin gave them, given now; false
// (nothing given) past what the account holds.
bool GiveOldPrizes() {
  Spins& p = Player();
  for (const auto& [kind, id, count] : p.won) {
    if (!GivePrize(kind, id, count)) return false;
    std::printf("localserver: the wheel's prize (kind %u, id %u), won before and never given, is given now\n", kind,
                id);
  }
  p.won.clear();
  return true;
}

void AnswerInfo(Context& ctx, const MessageRecord& req) {
  Wheel& w = Data();
  MessageRecord a = Sub(req, GetWFInfoResponse::kId);
  GetWFInfoResponse& r = a.SetBody<GetWFInfoResponse>();
  r.open = w.open ? 1 : 0;
  r.leftTime = SecondsLeft();
  r.spendTime = Player().spent;
  r.itemId = w.keyItem;
  if (!GiveOldPrizes()) RefuseAccountChanges();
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
  if (!GiveOldPrizes() || !GivePrize(reward.kind, reward.id, reward.count)) {
    std::printf("localserver: the wheel's prize (kind %u, id %u) is past what the account holds: the spin is "
                "refused, nothing spent\n",
                reward.kind, reward.id);
    r.result = kPastLimit;
    RefuseAccountChanges();
    Reply(ctx, a);
    return;
  }
  r.rewardId = reward.rowId;
  r.extra = LongId{reward.kind, reward.id};
  p.given.push_back({reward.kind, reward.id, reward.count});
  if (p.given.size() > kGivenKept) p.given.erase(p.given.begin());
  std::printf("localserver: %s spin wins reward %u (kind %u, id %u), given with the spin\n", free ? "a free" : "a paid",
              reward.rowId, reward.kind, reward.id);
  Reply(ctx, a);
}

// The player takes a prize the wheel shows: one its spin gave is only
// marked taken; one of an account from before is given now. Any other key
// is the mail's.
void AnswerReward(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ReceiveRewardRequest>();
  Wheel& w = Data();
  Spins& p = Player();
  const auto named = [&](const auto& prize) {
    return ask && prize[0] == ask->rewardKey.word1 && prize[1] == ask->rewardKey.word2;
  };
  if (auto it = std::find_if(p.given.begin(), p.given.end(), named); it != p.given.end()) {
    std::printf("localserver: the wheel's reward taken (kind %u, id %u), given with its spin\n", (*it)[0], (*it)[1]);
    p.given.erase(it);
    return;
  }
  auto it = std::find_if(p.won.begin(), p.won.end(), named);
  if (it == p.won.end()) {
    if (w.otherRewards) w.otherRewards(ctx, req);
    return;
  }
  const auto [kind, id, count] = *it;
  p.won.erase(it);
  const bool given = GivePrize(kind, id, count);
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
