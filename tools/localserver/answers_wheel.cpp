// The wheel of fortune from DATA/wheel.txt: its state (480 -> 481), the
// spin (312 of box index 6 -> 313, the file's rewards in turn) and the
// reward handed back (482, logged; a 482 of any other key stays with the
// mail's prize answer). One wheel for every player while the
// server runs. The waiting time runs on the server's clock: a free spin
// (none left) restarts it, a paid spin takes its keys and counts as spent.
// Box indexes other than the wheel's stay with the floors' answer to 312.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kWheelBox = 6;
// The spin a player cannot pay for, and a closed wheel.
constexpr uint16_t kNoKeys = 5003;
constexpr uint16_t kClosed = 1;

struct WheelReward {
  uint32_t rowId = 0;  // table 29
  uint32_t kind = 0;
  uint32_t id = 0;
};

struct Wheel {
  bool open = false;
  uint32_t leftSeconds = 0;
  uint32_t spent = 0;
  uint32_t keyItem = 0;
  uint32_t keys = 0;
  uint32_t waitSeconds = 3600;  // what a free spin restarts
  uint32_t costStep = 0, costBase = 0, costTop = 0;  // as table 23's 115, 116, 117
  std::vector<WheelReward> rewards;
  size_t next = 0;
  Clock::time_point readyAt;
  bool ready = false;  // --wheel-ready
  AnswerFn otherBoxes = nullptr;
  AnswerFn otherRewards = nullptr;
  std::vector<LongId> won;  // rewards not yet taken
};

Wheel& Data() {
  static Wheel wheel;
  return wheel;
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

uint32_t SecondsLeft() {
  const Wheel& w = Data();
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(w.readyAt - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<uint32_t>(left);
}

uint32_t SpinCost() {
  const Wheel& w = Data();
  return std::min(w.costTop, w.costBase + w.costStep * w.spent);
}

void AnswerInfo(Context& ctx, const MessageRecord& req) {
  Wheel& w = Data();
  MessageRecord a = Sub(req, GetWFInfoResponse::kId);
  GetWFInfoResponse& r = a.SetBody<GetWFInfoResponse>();
  r.open = w.open ? 1 : 0;
  r.leftTime = SecondsLeft();
  r.spendTime = w.spent;
  r.itemId = w.keyItem;
  r.itemNum = w.keys;
  std::printf("localserver: wheel %s, %u s to the free spin, %u paid spins, %u keys of item %u\n",
              w.open ? "open" : "closed", r.leftTime, w.spent, w.keys, w.keyItem);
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
  } else if (!free && w.keys < SpinCost()) {
    r.result = kNoKeys;
    std::printf("localserver: a paid spin wants %u keys, the player holds %u\n", SpinCost(), w.keys);
  }
  if (r.result != 0 || ctx.resultCode > 0) {
    Reply(ctx, a);
    return;
  }
  const WheelReward& reward = w.rewards[w.next++ % w.rewards.size()];
  if (free) {
    w.readyAt = Clock::now() + std::chrono::seconds(w.waitSeconds);
  } else {
    w.keys -= SpinCost();
    ++w.spent;
  }
  r.rewardId = reward.rowId;
  r.extra = LongId{reward.kind, reward.id};
  w.won.push_back(r.extra);
  std::printf("localserver: %s spin wins reward %u (kind %u, id %u)\n", free ? "a free" : "a paid", reward.rowId,
              reward.kind, reward.id);
  Reply(ctx, a);
}

void AnswerReward(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<ReceiveRewardRequest>();
  Wheel& w = Data();
  auto it = ask ? std::find(w.won.begin(), w.won.end(), ask->rewardKey) : w.won.end();
  if (it == w.won.end()) {
    if (w.otherRewards) w.otherRewards(ctx, req);
    return;
  }
  std::printf("localserver: the wheel's reward taken (kind %u, id %u)\n", it->word1, it->word2);
  w.won.erase(it);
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
          if (!ReadNumber(s, r.rowId) || !ReadNumber(s, r.kind) || !ReadNumber(s, r.id) || (s >> extra))
            return Refuse(why, "reward wants a table-29 id, a kind and an id");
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
  w.readyAt = Clock::now() + std::chrono::seconds(w.leftSeconds);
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
