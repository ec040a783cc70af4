// Survival: the friends' ranking pages (452 -> 453) by start and count,
// the asking player's own row among them, and the result of a run (454 ->
// 455, whose value is the seconds received, then the rank-change record
// 456), from DATA/survival.txt.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/subs_451_487.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr uint16_t kPageLimit = 25;

struct SurvivalData {
  uint16_t friends = 0;
  uint32_t bestSeconds = 0;
  uint32_t step = 0;
  uint16_t selfRank = 0;  // 0: the player is not listed
  uint16_t zeros = 0;
  uint32_t ownA = 0, ownB = 0;
  uint32_t rank = 0, percent = 0;
  uint8_t mark = 0;
  uint8_t rankChanged = 0;
};

SurvivalData& Data() {
  static SurvivalData data;
  return data;
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

uint16_t Total() {
  const SurvivalData& d = Data();
  return static_cast<uint16_t>(d.friends + (d.selfRank != 0 ? 1 : 0) + d.zeros);
}

// Row i (0-based) of the whole ranking: the friends with falling seconds,
// the player's own row at its rank, the friends without a run at the end.
RankPlayerInfo RowAt(uint16_t i, const std::string& ownOpenId) {
  const SurvivalData& d = Data();
  RankPlayerInfo e;
  const uint16_t self = d.selfRank == 0 ? 0xFFFF : static_cast<uint16_t>(d.selfRank - 1);
  if (i == self) {
    Put(e.openId, ownOpenId);
    Put(e.nickName, "Me");
    e.score = d.ownB;
    return e;
  }
  const uint16_t f = i > self ? static_cast<uint16_t>(i - 1) : i;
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
  const uint32_t drop = d.step * f;
  e.score = drop >= d.bestSeconds ? 1u : d.bestSeconds - drop;
  return e;
}

void AnswerRankPage(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<SurviveBeginRequest>();
  if (ask == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = SurviveBeginResponse::kId;
  SurviveBeginResponse& r = a.SetBody<SurviveBeginResponse>();
  const uint16_t total = Total();
  const uint16_t from = std::min(ask->first, total);
  const uint16_t n = static_cast<uint16_t>(std::min<int>({ask->count, kPageLimit, total - from}));
  const std::string own(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  r.total = total;
  r.first = from;
  for (uint16_t i = 0; i < n; ++i) r.entries.push_back(RowAt(static_cast<uint16_t>(from + i), own));
  r.entryCount = n;
  r.value2 = Data().ownA;
  r.value3 = Data().ownB;
  std::printf("localserver: survival ranking of activity %u: rows %u to %u of %u\n", ask->activityId, from,
              from + n, total);
  Reply(ctx, a);
}

void AnswerResult(Context& ctx, const MessageRecord& req) {
  const auto* run = req.Body<SurviveResultRequest>();
  if (run == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = SurviveResultResponse::kId;
  SurviveResultResponse& r = a.SetBody<SurviveResultResponse>();
  r.value2 = Data().rank;
  r.shownNumber = run->playSeconds;
  r.percent = Data().percent;
  r.flag = Data().mark;
  std::printf("localserver: survival result of activity %u, song %u, code %u: %u s\n", run->activityId, run->songId,
              run->levelKey, run->playSeconds);
  Reply(ctx, a);
  if (ctx.resultCode > 0) return;
  MessageRecord change = AnswerTo(req, kSubMessageId);
  change.subId = SurviveRecordNotify::kId;
  SurviveRecordNotify& c = change.SetBody<SurviveRecordNotify>();
  c.value5 = Data().rankChanged;
  Put(c.openId, std::string(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId)));
  Put(c.nickName, "Me");
  Send(ctx.client, change);
}

// Lines: "friends <count> <best seconds> <step>", "self <rank>",
// "zero <count>", "own <value A> <value B>", "result <rank> <percentage>
// <mark 0-1>", "rank-change <0|1>".
bool LoadSurvival(const std::string& path, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        SurvivalData& d = Data();
        std::string extra;
        bool ok = false;
        if (kind == "friends") ok = ReadNumber(s, d.friends) && ReadNumber(s, d.bestSeconds) && ReadNumber(s, d.step);
        else if (kind == "self") ok = ReadNumber(s, d.selfRank);
        else if (kind == "zero") ok = ReadNumber(s, d.zeros);
        else if (kind == "own") ok = ReadNumber(s, d.ownA) && ReadNumber(s, d.ownB);
        else if (kind == "result") ok = ReadNumber(s, d.rank) && ReadNumber(s, d.percent) && ReadNumber(s, d.mark) && d.mark <= 1;
        else if (kind == "rank-change") ok = ReadNumber(s, d.rankChanged) && d.rankChanged <= 1;
        else return Refuse(why, "unknown line");
        if (!ok || (s >> extra)) return Refuse(why, "wrong numbers for this line (see the file's head)");
        if (d.friends > 1000 || d.zeros > 1000) return Refuse(why, "at most 1000 rows of a kind");
        if (d.selfRank > d.friends + 1) return Refuse(why, "self ranks within the friends");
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
