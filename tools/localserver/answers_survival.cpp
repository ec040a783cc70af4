// Survival: the friends' ranking pages (452 -> 453) by start and count,
// with the asking player's own row among them, the friends' runs a
// survival play passes (467 after its start) and the result of a run
// (454 -> 455, whose value is the seconds received, then the rank-change
// record 456). The friends are DATA/survival.txt's; the player's best run
// is the account's, and places it among them: a new player is not ranked.
// A guest has no friends (the start screen says friends need an account):
// it is ranked among nobody and passes nobody.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint16_t kPageLimit = 25;
// A percentage the result screen leaves out (nobody to be better than).
constexpr uint32_t kNoPercentage = 0xFFFFFFFFu;

struct SurvivalData {
  uint16_t friends = 0;
  uint32_t bestSeconds = 0;
  uint32_t step = 0;
  uint16_t zeros = 0;
};

SurvivalData& Data() {
  static SurvivalData data;
  return data;
}

// The player's best run of each activity, in seconds.
struct SurvivalRecord {
  std::map<std::string, uint32_t> bests;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SurvivalRecord, bests)

SurvivalRecord& Record() { return AccountPart("survival", SurvivalRecord{}); }

uint32_t BestOf(uint32_t activityId) {
  const auto& bests = Record().bests;
  auto it = bests.find(std::to_string(activityId));
  return it == bests.end() ? 0 : it->second;
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The friends' seconds, best first: those with a run, then those without;
// none for a guest.
std::vector<uint32_t> FriendSeconds(const MessageRecord& req) {
  const SurvivalData& d = Data();
  std::vector<uint32_t> seconds;
  if (!HasFriends(req)) return seconds;
  for (uint32_t f = 0; f < d.friends; ++f) {
    const uint32_t drop = d.step * f;
    seconds.push_back(drop >= d.bestSeconds ? 1u : d.bestSeconds - drop);
  }
  seconds.insert(seconds.end(), d.zeros, 0u);
  return seconds;
}

RankPlayerInfo FriendRow(uint32_t f, uint32_t seconds) {
  const SurvivalData& d = Data();
  RankPlayerInfo e;
  char id[24];
  if (f >= d.friends) {
    std::snprintf(id, sizeof id, "newcomer-%02u", f - d.friends + 1u);
    Put(e.openId, id);
    Put(e.nickName, "Newcomer " + std::to_string(f - d.friends + 1));
    return e;
  }
  std::snprintf(id, sizeof id, "friend-%02u", f + 1u);
  Put(e.openId, id);
  Put(e.nickName, "Friend " + std::to_string(f + 1));
  e.score = seconds;
  return e;
}

void AnswerRankPage(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<SurviveBeginRequest>();
  if (ask == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = SurviveBeginResponse::kId;
  SurviveBeginResponse& r = a.SetBody<SurviveBeginResponse>();
  const std::vector<uint32_t> friends = FriendSeconds(req);
  const uint32_t best = BestOf(ask->activityId);
  const uint32_t own = friends.empty() ? 0 : PlaceAmong(friends, best);
  const uint16_t total = static_cast<uint16_t>(friends.size() + (own != 0 ? 1 : 0));
  const uint16_t from = std::min(ask->first, total);
  const uint16_t n = static_cast<uint16_t>(std::min<int>({ask->count, kPageLimit, total - from}));
  const std::string openId(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  r.total = total;
  r.first = from;
  for (uint32_t i = from; i < from + n; ++i) {
    if (own != 0 && i + 1 == own) {
      RankPlayerInfo e;
      Put(e.openId, openId);
      Put(e.nickName, PlayerNickname());
      e.score = best;
      r.entries.push_back(e);
      continue;
    }
    const uint32_t f = own != 0 && i + 1 > own ? i - 1 : i;
    r.entries.push_back(FriendRow(f, friends[f]));
  }
  r.entryCount = n;
  // The own record of the start screen: the place and the best seconds.
  r.value2 = own;
  r.value3 = best;
  std::printf("localserver: survival ranking of activity %u: rows %u to %u of %u, own place %u, best %u s\n",
              ask->activityId, from, from + n, total, own, best);
  Reply(ctx, a);
}

// A run's seconds: kept as the best when they beat it; the answer names
// the place the best earns, the share of the others it is better than,
// and the mark of a new best; the record that follows names the friend
// passed when the run moved the player past one.
void AnswerResult(Context& ctx, const MessageRecord& req) {
  const auto* run = req.Body<SurviveResultRequest>();
  if (run == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = SurviveResultResponse::kId;
  SurviveResultResponse& r = a.SetBody<SurviveResultResponse>();
  const std::vector<uint32_t> friends = FriendSeconds(req);
  const uint32_t oldBest = BestOf(run->activityId);
  const uint32_t seconds = std::min<uint32_t>(run->playSeconds, static_cast<uint32_t>(kAccountLimit));
  if (ctx.resultCode <= 0 && seconds > oldBest) Record().bests[std::to_string(run->activityId)] = seconds;
  const uint32_t best = std::max(oldBest, seconds);
  PlaceChange place = ChangeOfPlace(friends, oldBest, best);
  if (friends.empty()) place = PlaceChange{};  // ranked among nobody
  const size_t below = static_cast<size_t>(std::count_if(friends.begin(), friends.end(), [best](uint32_t s) { return s <= best; }));
  r.value2 = place.now;
  r.shownNumber = run->playSeconds;
  r.percent = place.now == 0 || friends.empty() ? kNoPercentage : static_cast<uint32_t>(below * 100 / friends.size());
  r.flag = seconds > oldBest ? 1 : 0;
  std::printf("localserver: survival result of activity %u, song %u, code %u: %u s (best %u), place %u\n",
              run->activityId, run->songId, run->levelKey, run->playSeconds, best, place.now);
  Reply(ctx, a);
  if (ctx.resultCode > 0) return;
  MessageRecord change = AnswerTo(req, kSubMessageId);
  change.subId = SurviveRecordNotify::kId;
  SurviveRecordNotify& c = change.SetBody<SurviveRecordNotify>();
  c.value4 = place.now;
  c.value10 = best;
  // The friend named is the one the end screen leads its passed friends
  // with: the best run strictly below the new best that was not below the
  // old one. A friend the run only drew level with ranks behind the player
  // but was not passed.
  int32_t passedFriend = -1;
  for (size_t i = 0; i < friends.size(); ++i) {
    const uint32_t s = friends[i];
    if (s == 0 || s >= best || (oldBest != 0 && s < oldBest)) continue;
    if (passedFriend < 0 || s > friends[static_cast<size_t>(passedFriend)]) passedFriend = static_cast<int32_t>(i);
  }
  if (seconds > oldBest && passedFriend >= 0) {
    const uint32_t f = static_cast<uint32_t>(passedFriend);
    const RankPlayerInfo passed = FriendRow(f, friends[f]);
    c.value5 = 1;
    std::memcpy(c.openId, passed.openId, sizeof c.openId);
    std::memcpy(c.nickName, passed.nickName, sizeof c.nickName);
    c.value7 = friends[f];
    // Its place now: behind those above it and the player.
    c.value8 = 2 + static_cast<uint32_t>(std::count_if(friends.begin(), friends.end(), [&](uint32_t o) { return o > friends[f]; }));
    c.value11 = static_cast<uint16_t>(1 + f % 2);
  }
  Send(ctx.client, change);
}

}  // namespace

void SendSurvivalRivals(Context& ctx, const MessageRecord& start) {
  // Weakest first: the end screen shows the last ones it passed first, so
  // the one just passed leads them, as the rank change names it.
  std::vector<uint32_t> friends = FriendSeconds(start);
  std::vector<uint32_t> order;
  for (uint32_t f = 0; f < friends.size(); ++f)
    if (friends[f] > 0) order.push_back(f);
  std::reverse(order.begin(), order.end());
  const size_t room = proto::ListLimit(GamePlayerListNotify::Desc(), "entries");
  for (size_t from = 0; from < order.size(); from += room) {
    MessageRecord m = AnswerTo(start, kSubMessageId);
    m.subId = GamePlayerListNotify::kId;
    GamePlayerListNotify& n = m.SetBody<GamePlayerListNotify>();
    for (size_t i = from; i < order.size() && i < from + room; ++i) {
      const RankPlayerInfo row = FriendRow(order[i], friends[order[i]]);
      GamePlayerValueInfo& e = n.entries.emplace_back();
      std::memcpy(e.openId, row.openId, sizeof e.openId);
      std::memcpy(e.nickName, row.nickName, sizeof e.nickName);
      e.value = row.score;
    }
    n.entryCount = static_cast<uint16_t>(n.entries.size());
    Send(ctx.client, m);
  }
  std::printf("localserver: survival play's friends: %zu runs told\n", order.size());
}

namespace {

// Lines: "friends <count> <best seconds> <step>", "zero <count>".
bool LoadSurvival(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        SurvivalData& d = Data();
        std::string extra;
        bool ok = false;
        if (kind == "friends") ok = ReadNumber(s, d.friends) && ReadNumber(s, d.bestSeconds) && ReadNumber(s, d.step);
        else if (kind == "zero") ok = ReadNumber(s, d.zeros);
        else return Refuse(why, "unknown line (the player's own figures are its account's)");
        if (!ok || (s >> extra)) return Refuse(why, "wrong numbers for this line (see the file's head)");
        if (d.friends > 1000 || d.zeros > 1000) return Refuse(why, "at most 1000 rows of a kind");
        return true;
      },
      missing);
}

}  // namespace

bool AddSurvivalAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadSurvival(dataDir + "/survival.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no survival ranking\n");
  }
  table.AddSub(SurviveBeginRequest::kId, &AnswerRankPage);
  table.AddSub(SurviveResultRequest::kId, &AnswerResult);
  return true;
}

}  // namespace localserver
