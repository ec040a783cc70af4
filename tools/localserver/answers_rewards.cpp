// Daily rewards from DATA/rewards.txt, each player's progress kept in the
// account's "rewards" part: the login reward's day number and claim (the login answer's
// fields, 120 -> 121), the stars and the star mall (553 -> 552 and 554,
// 555 -> 556), the daily tasks and their chests (557 -> 558, 559 -> 560
// and 552, 561 -> 562 and 552) and the quests (422 -> 423, 425 -> 426
// followed by a 424 that marks the prize taken).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_526_562.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// Result codes of refused requests: not allowed now (a task not done, a
// chest still locked, a prize taken), too few stars, an unknown item.
constexpr uint16_t kRefused = 1;
constexpr uint16_t kTooFewStars = 2;
constexpr uint16_t kUnknownItem = 3;
// Quests travel in two lists of this length, so a player has at most 2 * 2 = 4; LoadRewards
// refuses a fifth and FillQuests splits them by position.
constexpr size_t kQuestsPerList = 2;
constexpr size_t kMaxTasks = 20;
// Bounds the exchanged ids in three places: loading the file, taking a new exchange and filling
// the star info answer. A change here has to suit all three.
constexpr size_t kMaxExchanged = 12;

// A daily task. The file gives id, target, stars and counts; progress and received belong to the
// player and are what to_json saves. The task is done once progress reaches target, and received
// stops a second payout.
struct Task {
  uint32_t id = 0;
  uint32_t target = 0;
  uint32_t stars = 0;
  // One byte wide, so CountProgress stops at 255 as well as at the target; a further step would
  // wrap to 0.
  uint8_t progress = 0;
  uint8_t received = 0;
  Progress counts = Progress::kSongPlayed;
};

// A chest opens once the day's stars reach its threshold. Opening one spends no stars, so several
// can open on the same total. Only taken is saved for the player; the other fields come from the
// file.
struct Chest {
  uint32_t threshold = 0;
  uint8_t kind = 0;
  uint32_t id = 0;
  uint32_t amount = 0;
  bool taken = false;
};

// What a reward hands over (the game's reward types; 0: nothing).
struct Prize {
  uint32_t type = 0, id = 0, count = 0;
};

// An offer of the star mall, found by period and id together. An exchange needs the period to
// match the current one, so lines for other periods can stand in the file without being on sale.
struct MallItem {
  uint32_t period = 0;
  uint32_t id = 0;
  uint32_t cost = 0;
  Prize prize;
};

// Like a Task, but it pays a prize instead of stars and its progress is a full 32-bit number, so
// it needs no cap at 255.
struct Quest {
  uint32_t id = 0;
  uint32_t progress = 0;
  uint32_t target = 0;
  uint8_t received = 0;
  Prize prize;
  Progress counts = Progress::kSongPlayed;
};

// The words rewards.txt names a task's or quest's progress with.
bool ReadProgressKind(std::istream& in, Progress& out) {
  static const std::pair<const char*, Progress> kWords[] = {
      {"song", Progress::kSongPlayed},   {"floor", Progress::kFloorFinished}, {"versus", Progress::kVersusPlayed},
      {"present", Progress::kEnergySent}, {"quests", Progress::kQuestsSeen},  {"papa", Progress::kPaPaPlayed},
      {"floor-combo", Progress::kFloorFullCombo}};
  std::string word;
  if (!(in >> word)) return false;
  // Words match exactly and in full. An unknown word leaves out untouched and returns false, which
  // makes the caller refuse the line.
  for (const auto& [name, kind] : kWords)
    if (word == name) {
      out = kind;
      return true;
    }
  return false;
}

// What rewards.txt gives a new player.
struct Rewards {
  uint8_t loginDay = 1;
  bool loginClaimed = false;
  // Two separate star counts: dailyStars is measured against the chest thresholds and is not
  // reduced here, while stars is the balance the mall spends. A task worth 10 adds 10 to both; an
  // exchange costing 30 lowers only stars.
  uint32_t dailyStars = 0;
  uint32_t stars = 0;
  uint32_t period = 1;
  std::vector<uint32_t> exchanged;
  std::vector<Task> tasks;
  Chest chests[4];
  std::vector<MallItem> mall;
  std::vector<Quest> quests;
  std::map<uint32_t, Prize> loginPrizes;  // by day of the popup, 1 to 7
};

// The account keeps what a player changed; what the world offers (costs,
// targets, prizes) stays the file's, so an edited file reaches every player.
void to_json(nlohmann::json& j, const Rewards& r) {
  j = nlohmann::json{{"loginDay", r.loginDay}, {"loginClaimed", r.loginClaimed}, {"dailyStars", r.dailyStars},
                     {"stars", r.stars},       {"exchanged", r.exchanged}};
  // Each entry is a two-number array, progress first and received second, keyed by the id as text.
  // from_json reads them by position, so the order has to stay the same on both sides. With no
  // tasks the key is absent.
  for (const Task& t : r.tasks) j["tasks"][std::to_string(t.id)] = {t.progress, t.received};
  for (const Chest& c : r.chests) j["chests"].push_back(c.taken);
  for (const Quest& q : r.quests) j["quests"][std::to_string(q.id)] = {q.progress, q.received};
}

// Lays saved progress over an r that already holds the file's tasks, chests and quests. A missing
// key keeps the value r had. Saved entries are looked up by the ids in r, so one whose id has left
// the file is ignored, and a task new to the file keeps its starting progress.
void from_json(const nlohmann::json& j, Rewards& r) {
  r.loginDay = j.value("loginDay", r.loginDay);
  r.loginClaimed = j.value("loginClaimed", r.loginClaimed);
  r.dailyStars = j.value("dailyStars", r.dailyStars);
  r.stars = j.value("stars", r.stars);
  r.exchanged = j.value("exchanged", r.exchanged);
  // Stands in for an absent part, so the loops below need no special case. It is a named object
  // because the references bound to it must stay valid until the function ends.
  const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json& tasks = j.contains("tasks") ? j.at("tasks") : none;
  for (Task& t : r.tasks)
    if (auto it = tasks.find(std::to_string(t.id)); it != tasks.end()) {
      t.progress = it->at(0).get<uint8_t>();
      t.received = it->at(1).get<uint8_t>();
    }
  // Chests are saved by position, not by id. The loop stops at the shorter of four and the saved
  // length, so a short array leaves the remaining chests as they were.
  if (j.contains("chests"))
    for (size_t i = 0; i < 4 && i < j.at("chests").size(); ++i) r.chests[i].taken = j.at("chests").at(i).get<bool>();
  const nlohmann::json& quests = j.contains("quests") ? j.at("quests") : none;
  for (Quest& q : r.quests)
    if (auto it = quests.find(std::to_string(q.id)); it != quests.end()) {
      q.progress = it->at(0).get<uint32_t>();
      q.received = it->at(1).get<uint8_t>();
    }
}

// The single copy of what rewards.txt says. LoadRewards fills it, Of copies it as a new player's
// start, and AnswerLoginReward looks up login prizes in it directly.
Rewards& Shipped() {
  static Rewards rewards;
  return rewards;
}

// Read once, when Of builds its starting state. Setting it after the first call of Of changes
// nothing.
bool gOfferLoginReward = false;

// Each player starts from the file's state and keeps what changed.
Rewards& Of(const MessageRecord&) {
  // Built on the first call and never again, so the file must be loaded and OfferLoginReward
  // called before anything reaches Of. The request is not looked at, which is why CountProgress
  // can pass an empty one.
  static const Rewards fresh = [] {
    Rewards r = Shipped();
    // Tests and roads find the main page free unless they ask for the
    // reward.
    if (!gOfferLoginReward) r.loginClaimed = true;
    return r;
  }();
  return AccountPart("rewards", fresh);
}

// Hands a prize to the account; false (the answer then keeps nothing) past
// a limit.
bool Give(const Prize& p) { return p.type == 0 || GrantReward(p.type, p.id, p.count); }

// Starts an answer to req that goes out as a sub message: the outer id is the shared kSubMessageId
// and subId names the actual answer.
MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord m = AnswerTo(req, kSubMessageId);
  m.subId = subId;
  return m;
}

// Tells the client both star counts as they stand now. Handlers that change stars call it after
// their own reply, so it has to run once the account holds the new numbers.
void SendStarValues(Context& ctx, const MessageRecord& req) {
  const Rewards& r = Of(req);
  MessageRecord m = Sub(req, StarValuesNotify::kId);
  StarValuesNotify& body = m.SetBody<StarValuesNotify>();
  body.dailyStars = r.dailyStars;
  body.mallStars = r.stars;
  Send(ctx.client, m);
}

// [SECTION] login reward

void AnswerLoginReward(Context& ctx, const MessageRecord& req) {
  Rewards& r = Of(req);
  MessageRecord a = AnswerTo(req, ActiveLoginResponse::kId);
  ActiveLoginResponse& body = a.SetBody<ActiveLoginResponse>();
  body.result = r.loginClaimed ? kTakenAlready : 0;
  // The account changes only when the request is allowed and ctx.resultCode is not positive. The
  // other claiming handlers follow the same rule, so a positive code leaves the player's state
  // alone.
  if (body.result == 0 && ctx.resultCode <= 0) {
    r.loginClaimed = true;
    // Days 1 to 7 of each fourteen-day cycle are the popup's.
    const uint32_t day = r.loginDay == 0 ? 0 : (r.loginDay - 1u) % 14u + 1u;
    auto prize = Shipped().loginPrizes.find(day);
    if (prize != Shipped().loginPrizes.end() && !Give(prize->second)) {
      // loginClaimed was already set above, so a prize past a limit has to withdraw the account's
      // changes along with reporting the failure.
      body.result = kPastLimit;
      RefuseAccountChanges();
    }
    std::printf("localserver: login reward of day %u claimed\n", static_cast<unsigned>(r.loginDay));
  }
  Reply(ctx, a);
}

// [SECTION] stars and the star mall

void AnswerStarInfo(Context& ctx, const MessageRecord& req) {
  const Rewards& r = Of(req);
  // The star counts go out before the list of exchanged items, as a message of their own.
  SendStarValues(ctx, req);
  MessageRecord a = Sub(req, FetchStarInfoResponse::kId);
  FetchStarInfoResponse& body = a.SetBody<FetchStarInfoResponse>();
  for (uint32_t id : r.exchanged) {
    if (body.valueCount >= kMaxExchanged) break;
    body.values[body.valueCount++] = id;
  }
  Reply(ctx, a);
}

// Exchanges stars for a mall item. The checks run from unknown item to too few stars and the first
// that fails sets the result; only then are stars taken, the id noted and the prize given. On
// success the new star counts follow the reply.
void AnswerExchange(Context& ctx, const MessageRecord& req) {
  Rewards& r = Of(req);
  const auto* ask = req.Body<StarMallExchangeRequest>();
  MessageRecord a = Sub(req, StarMallExchangeResponse::kId);
  StarMallExchangeResponse& body = a.SetBody<StarMallExchangeResponse>();
  body.mallKey = r.period;
  body.entryId = ask ? ask->entryId : 0;
  // With no readable body the lambda matches nothing, so item is the end and the request falls
  // into the unknown item case.
  auto item = std::find_if(r.mall.begin(), r.mall.end(), [&](const MallItem& m) {
    return ask && m.period == ask->mallKey && m.id == ask->entryId;
  });
  const bool taken = std::find(r.exchanged.begin(), r.exchanged.end(), body.entryId) != r.exchanged.end();
  // This check has to come first: the branches after it read item, which is valid only once the
  // end has been ruled out.
  if (ask == nullptr || ask->mallKey != r.period || item == r.mall.end()) {
    body.result = kUnknownItem;
  } else if (taken || IsOwnedSongPrize(item->prize.type, item->prize.id)) {
    // A song the player owns for good is nothing to exchange stars for.
    body.result = kTakenAlready;
  } else if (r.exchanged.size() >= kMaxExchanged) {
    body.result = kRefused;
  } else if (item->cost > r.stars) {
    body.result = kTooFewStars;
  }
  if (body.result == 0 && ctx.resultCode <= 0) {
    r.stars -= item->cost;
    r.exchanged.push_back(item->id);
    // The stars are already taken and the id noted at this point, so a refused prize must undo
    // both through RefuseAccountChanges.
    if (!Give(item->prize)) {
      body.result = kPastLimit;
      RefuseAccountChanges();
    }
  }
  Reply(ctx, a);
  if (body.result == 0 && ctx.resultCode <= 0) SendStarValues(ctx, req);
}

// [SECTION] daily tasks and chests

void AnswerDailyTasks(Context& ctx, const MessageRecord& req) {
  const Rewards& r = Of(req);
  MessageRecord a = Sub(req, FetchStarDailyResponse::kId);
  StarTaskListInfo& list = a.SetBody<FetchStarDailyResponse>().taskList;
  for (const Task& t : r.tasks) {
    if (list.tasks.size() >= kMaxTasks) break;
    list.tasks.push_back({t.id, t.progress, t.received});
  }
  // The count is taken from the list after filling, so the two agree; with at most 20 tasks it
  // fits the byte.
  list.taskCount = static_cast<uint8_t>(list.tasks.size());
  for (size_t i = 0; i < 4; ++i) list.values[i] = r.chests[i].taken ? 1 : 0;
  Reply(ctx, a);
}

// Pays a finished task's stars once. There is no prize to give and so no limit to run into: the
// stars go straight onto both counts.
void AnswerTaskReward(Context& ctx, const MessageRecord& req) {
  Rewards& r = Of(req);
  const auto* ask = req.Body<ReceiveTaskRewardRequest>();
  MessageRecord a = Sub(req, ReceiveTaskRewardResponse::kId);
  ReceiveTaskRewardResponse& body = a.SetBody<ReceiveTaskRewardResponse>();
  body.taskId = ask ? ask->taskId : 0;
  auto task = std::find_if(r.tasks.begin(), r.tasks.end(), [&](const Task& t) { return t.id == body.taskId; });
  // Done means finished and not yet paid: progress 3 of target 3 with received 0 passes, 2 of 3
  // does not. An unknown id gives the end iterator, which is tested before task is read.
  const bool done = task != r.tasks.end() && task->progress >= task->target && task->received == 0;
  const bool before = task != r.tasks.end() && task->received != 0;
  // A task paid before is told apart from one that is unfinished or unknown; the last two share
  // kRefused.
  body.result = done ? 0 : before ? kTakenAlready : kRefused;
  if (done && ctx.resultCode <= 0) {
    task->received = 1;
    r.dailyStars += task->stars;
    r.stars += task->stars;
    body.value1 = task->stars;
  }
  Reply(ctx, a);
  if (done && ctx.resultCode <= 0) SendStarValues(ctx, req);
}

void AnswerChest(Context& ctx, const MessageRecord& req) {
  Rewards& r = Of(req);
  const auto* ask = req.Body<ReceiveListedRewardRequest>();
  MessageRecord a = Sub(req, ReceiveListedRewardResponse::kId);
  ReceiveListedRewardResponse& body = a.SetBody<ReceiveListedRewardResponse>();
  body.entryId = ask ? ask->entryId : 0;
  // Chests are numbered from 1 on the wire and from 0 in the array: entry 4 is chests[3]. Entry 0,
  // which a missing body also gives, and numbers above 4 yield no chest and are refused.
  Chest* chest = body.entryId >= 1 && body.entryId <= 4 ? &r.chests[body.entryId - 1] : nullptr;
  const bool open = chest != nullptr && !chest->taken && r.dailyStars >= chest->threshold;
  body.result = open ? 0 : chest != nullptr && chest->taken ? kTakenAlready : kRefused;
  if (open) {
    body.value2 = chest->amount;
    body.value3 = chest->kind;
    body.value4 = chest->id;
  }
  if (open && ctx.resultCode <= 0) {
    chest->taken = true;
    if (!Give(Prize{chest->kind, chest->id, chest->amount})) {
      body.result = kPastLimit;
      RefuseAccountChanges();
    }
  }
  Reply(ctx, a);
}

// [SECTION] quests

template <class Body>
void FillQuests(const Rewards& r, Body& body) {
  for (size_t i = 0; i < r.quests.size() && i < 2 * kQuestsPerList; ++i) {
    const Quest& q = r.quests[i];
    // The place in the file decides the list: with three quests the first two go to quests1 and
    // the third to quests2.
    std::vector<QuestStateInfo>& list = i < kQuestsPerList ? body.quests1 : body.quests2;
    list.push_back({q.id, q.progress, q.received});
  }
  body.questCount1 = static_cast<int32_t>(body.quests1.size());
  body.questCount2 = static_cast<int32_t>(body.quests2.size());
}

void AnswerQuests(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, FetchQuestsResponse::kId);
  FillQuests(Of(req), a.SetBody<FetchQuestsResponse>());
  Reply(ctx, a);
}

// Hands out a finished quest's prize. The prize is given before the reply, since a limit can still
// change the result, and received is set after it, so that the update sent last shows the quest as
// taken.
void AnswerQuestPrize(Context& ctx, const MessageRecord& req) {
  Rewards& r = Of(req);
  const auto* ask = req.Body<ReceiveQuestPrizeRequest>();
  MessageRecord a = Sub(req, ReceiveQuestPrizeResponse::kId);
  ReceiveQuestPrizeResponse& body = a.SetBody<ReceiveQuestPrizeResponse>();
  const uint32_t id = ask ? ask->questId : 0;
  auto quest = std::find_if(r.quests.begin(), r.quests.end(), [&](const Quest& q) { return q.id == id; });
  const bool due = quest != r.quests.end() && quest->progress >= quest->target && quest->received == 0;
  const bool before = quest != r.quests.end() && quest->received != 0;
  body.value1 = due ? 0 : before ? kTakenAlready : kRefused;
  body.value2 = id;
  if (due && ctx.resultCode <= 0 && !Give(quest->prize)) {
    body.value1 = kPastLimit;
    RefuseAccountChanges();
  }
  Reply(ctx, a);
  // Past this line quest is a valid entry: value1 is 0 only when the quest was due and its prize
  // went through. A prize past a limit leaves received at 0.
  if (body.value1 != 0 || ctx.resultCode > 0) return;
  quest->received = 1;
  std::printf("localserver: quest %u prize taken\n", id);
  MessageRecord update = Sub(req, QuestUpdateNotify::kId);
  // Runs after received is set, because it copies the quests' state as it is at this moment.
  FillQuests(r, update.SetBody<QuestUpdateNotify>());
  Send(ctx.client, update);
}

// An optional prize at the end of a line: "<type> <id> <count>" or nothing.
bool ReadPrize(std::istringstream& s, Prize& p) {
  std::string extra;
  // Skips blanks to see whether anything is left on the line. Nothing left is a valid line without
  // a prize, and p keeps type 0, which Give accepts as nothing to hand over.
  if (!(s >> std::ws) || s.eof()) return true;
  // Once a prize is begun all three numbers are required, and a further word after them fails the
  // line.
  return ReadNumber(s, p.type) && ReadNumber(s, p.id) && ReadNumber(s, p.count) && !(s >> extra);
}

// Lines: see the head of rewards.txt.
bool LoadRewards(const std::string& path, bool* missing) {
  Rewards& r = Shipped();
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        // Catches leftover text: if a word can still be read after a line's last field, the line
        // is refused.
        std::string extra;
        if (kind == "login-day") {
          if (!ReadNumber(s, r.loginDay) || (s >> extra)) return Refuse(why, "login-day wants a day number 0 to 255");
        } else if (kind == "stars") {
          if (!ReadNumber(s, r.dailyStars) || !ReadNumber(s, r.stars) || (s >> extra))
            return Refuse(why, "stars wants the day's stars and the balance");
        } else if (kind == "period") {
          if (!ReadNumber(s, r.period) || (s >> extra)) return Refuse(why, "period wants a number");
        } else if (kind == "task") {
          Task t;
          if (!ReadNumber(s, t.id) || !ReadNumber(s, t.target) || !ReadNumber(s, t.stars) ||
              !ReadProgressKind(s, t.counts) || (s >> extra))
            return Refuse(why, "task wants an id, the target, the stars and what it counts (song, floor, versus, "
                               "present, quests or papa)");
          if (r.tasks.size() >= kMaxTasks) return Refuse(why, "at most 20 tasks");
          r.tasks.push_back(t);
        } else if (kind == "chest") {
          uint32_t index = 0;
          Chest c;
          if (!ReadNumber(s, index) || index < 1 || index > 4 || !ReadNumber(s, c.threshold) || !ReadNumber(s, c.kind) ||
              !ReadNumber(s, c.id) || !ReadNumber(s, c.amount) || (s >> extra))
            return Refuse(why, "chest wants its number 1 to 4, the threshold, the reward kind, id and amount");
          // A later line for the same chest number replaces the earlier one; numbers without a
          // line keep the defaults.
          r.chests[index - 1] = c;
        } else if (kind == "mall") {
          MallItem m;
          if (!ReadNumber(s, m.period) || !ReadNumber(s, m.id) || !ReadNumber(s, m.cost) || !ReadPrize(s, m.prize))
            return Refuse(why, "mall wants the period, the item id, its cost in stars and a prize's type, id and count");
          r.mall.push_back(m);
        } else if (kind == "login-reward") {
          uint32_t day = 0;
          Prize p;
          // ReadPrize accepts an absent prize, so type 0 is refused separately: a login-reward
          // line has to hand over something.
          if (!ReadNumber(s, day) || day < 1 || day > 7 || !ReadPrize(s, p) || p.type == 0)
            return Refuse(why, "login-reward wants a day 1 to 7 and a prize's type, id and count");
          r.loginPrizes[day] = p;
        } else if (kind == "progress") {
          // What a new player starts with done (a test's data; none shipped).
          std::string which;
          uint32_t id = 0, n = 0;
          if (!(s >> which) || !ReadNumber(s, id) || !ReadNumber(s, n) || (s >> extra))
            return Refuse(why, "progress wants task or quest, its id and the progress");
          bool found = false;
          if (which == "task")
            for (Task& t : r.tasks)
              if (t.id == id) t.progress = static_cast<uint8_t>(std::min<uint32_t>(n, t.target)), found = true;
          if (which == "quest")
            for (Quest& q : r.quests)
              if (q.id == id) q.progress = std::min(n, q.target), found = true;
          if (!found) return Refuse(why, "progress names no task or quest line above");
        } else if (kind == "exchanged") {
          uint32_t id = 0;
          if (!ReadNumber(s, id) || (s >> extra)) return Refuse(why, "exchanged wants an item id");
          if (r.exchanged.size() >= kMaxExchanged) return Refuse(why, "at most 12 exchanged items");
          r.exchanged.push_back(id);
        } else if (kind == "quest") {
          Quest q;
          if (!ReadNumber(s, q.id) || !ReadNumber(s, q.target) || !ReadProgressKind(s, q.counts) ||
              !ReadPrize(s, q.prize))
            return Refuse(why, "quest wants an id, the target, what it counts (song, floor, floor-combo, versus, present, "
                               "quests or papa) and a prize's type, id and count");
          if (r.quests.size() >= 2 * kQuestsPerList) return Refuse(why, "at most 4 quests");
          // The game shows a quest by its row of the quest table and calls
          // it done by that row's target: a quest it has no row for, or
          // another target, could never be completed on its screen.
          int64_t target = 0;
          // Both checks apply only when the quest table was read; without it, any id and target
          // are accepted. QuestTarget also fills target, which the second check compares.
          if (QuestTableRead() && !QuestTarget(q.id, target))
            return Refuse(why, "quest id without a row of the quest table (19)");
          if (QuestTableRead() && target != q.target)
            return Refuse(why, "a quest's target is its row's of the quest table (19)");
          r.quests.push_back(q);
        } else {
          return Refuse(why, "unknown line");
        }
        return true;
      },
      missing);
}

}  // namespace

// Must be called before the first use of Of, which fixes the starting state for new players.
void OfferLoginReward() { gOfferLoginReward = true; }

// Moves each task and quest that counts this kind forward by one, so one event can advance
// several. Progress stops at the target, which keeps a finished one finished; prizes are not given
// here but when the client asks.
void CountProgress(Progress kind) {
  Rewards& r = Of(MessageRecord{});
  for (Task& t : r.tasks)
    if (t.counts == kind && t.progress < t.target && t.progress < 0xFF) ++t.progress;
  for (Quest& q : r.quests)
    if (q.counts == kind && q.progress < q.target) ++q.progress;
}

void FillLoginRewards(const MessageRecord& req, LoginResponse& answer) {
  const Rewards& r = Of(req);
  answer.activity.activeLoginFlag = r.loginDay;
  // Bit 2 tells the client the day's reward was taken already.
  answer.activity.flags4 = r.loginClaimed ? 0x04 : 0;
  // The same period AnswerExchange compares a request's mallKey with.
  answer.starValue = r.period;
  std::printf("localserver: login reward day %u %s, star mall period %u\n", static_cast<unsigned>(r.loginDay),
              r.loginClaimed ? "claimed" : "unclaimed", r.period);
}

// Loads the file first, then registers the handlers. A missing rewards.txt is accepted and the
// answers work from the defaults, without tasks, mall items or quests; a file that is there but
// cannot be loaded returns false before any handler is added.
bool AddRewardAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadRewards(dataDir + "/rewards.txt", &missing) && !missing) return false;
  table.Add(ActiveLoginRequest::kId, &AnswerLoginReward);
  table.AddSub(FetchStarInfoRequest::kId, &AnswerStarInfo);
  table.AddSub(StarMallExchangeRequest::kId, &AnswerExchange);
  table.AddSub(FetchStarDailyRequest::kId, &AnswerDailyTasks);
  table.AddSub(ReceiveTaskRewardRequest::kId, &AnswerTaskReward);
  table.AddSub(ReceiveListedRewardRequest::kId, &AnswerChest);
  table.AddSub(FetchQuestsRequest::kId, &AnswerQuests);
  table.AddSub(ReceiveQuestPrizeRequest::kId, &AnswerQuestPrize);
  return true;
}

}  // namespace localserver
