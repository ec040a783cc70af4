// The song road between the main page and the loading stage: the PaPa
// mode's unlock (420 -> 421), a song difficulty's unlock (359 -> 360), the
// song list marks (143 -> 144) and the race best (338 -> 339). The rank
// pages (111) are answers_ranks.cpp's.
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
  table.Add(143, &AnswerMark);
  table.AddSub(338, &AnswerRaceBest);
  return true;
}

}  // namespace localserver
