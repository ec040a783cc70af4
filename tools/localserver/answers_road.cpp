// The song road between the main page and the loading stage: the PaPa
// mode's unlock (420 -> 421), a song difficulty's unlock (359 -> 360), the
// song information's short rank list (111 -> 112, three fixture players),
// the song list marks (143 -> 144) and the race best (338 -> 339).
#include <cstdio>
#include <iterator>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// The unlock is always granted (0) unless the command line asks otherwise.
void AnswerModeUnlock(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 421;
  a.SetBody<SelectModeQueryResponse>();
  Reply(ctx, a);
}

// The chart is always unlocked: the answer names the song and the chart.
void AnswerChartUnlock(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 360;
  BuySongLevelResponse& r = a.SetBody<BuySongLevelResponse>();
  if (const auto* ask = req.Body<BuySongLevelRequest>()) {
    r.songId = ask->songId;
    r.levelKey = ask->levelKey;
  }
  Reply(ctx, a);
}

// The same three players top every song's list.
void AnswerRank(Context& ctx, const MessageRecord& req) {
  if (AnswerPaPaRank(ctx, req)) return;
  if (AnswerRaceRank(ctx, req)) return;
  static const struct {
    const char* nickname;
    uint32_t score;
  } kPlayers[] = {{"Jonas", 950000}, {"Tove", 910000}, {"Ravi", 870000}};
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  if (const auto* ask = req.Body<FetchRankRequest>()) {
    r.value2 = ask->songId;
    r.value3 = ask->levelKey;
    r.rankKind = ask->rankKind;
  }
  r.wM_ushNumber = static_cast<uint16_t>(std::size(kPlayers));
  for (size_t i = 0; i < std::size(kPlayers); ++i) {
    std::snprintf(r.entries[i].nickName, sizeof r.entries[i].nickName, "%s", kPlayers[i].nickname);
    std::snprintf(r.entries[i].openId, sizeof r.entries[i].openId, "fixture-%s", kPlayers[i].nickname);
    r.entries[i].score = kPlayers[i].score;
  }
  Reply(ctx, a);
}

// Marks are always taken: the answer repeats the song and the flag.
void AnswerMark(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, 144);
  MarkSongResponse& r = a.SetBody<MarkSongResponse>();
  if (const auto* ask = req.Body<MarkSongRequest>()) {
    r.songId = ask->songId;
    r.mark = ask->mark;
  }
  Reply(ctx, a);
}

void AnswerRaceBest(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 339;
  a.SetBody<FetchMusicInfoResponse>().value1 = 777000;
  Reply(ctx, a);
}

}  // namespace

bool AddRoadAnswers(AnswerTable& table, const std::string&) {
  table.AddSub(420, &AnswerModeUnlock);
  table.AddSub(359, &AnswerChartUnlock);
  table.Add(111, &AnswerRank);
  table.Add(143, &AnswerMark);
  table.AddSub(338, &AnswerRaceBest);
  return true;
}

}  // namespace localserver
