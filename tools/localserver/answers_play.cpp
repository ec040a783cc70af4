// Play: the play start (107 -> 108) with the revive terms of DATA/play.txt,
// the play reports (109 -> 110) and the result (214 -> 215), scored by a
// plain rule of this server's own from the grades the reports gave. Pause
// and resume (365, 366) are only logged.
#include <algorithm>
#include <cstdio>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct PlayTerms {
  int32_t revivePrices[5] = {10, 20, 40, 80, 160};
  uint8_t currency = 0;  // 7: diamonds, anything else gold
  int32_t shieldSeconds = 3;
  uint16_t freeRevives = 0;
  int32_t energy = 5;
};

PlayTerms& Terms() {
  static PlayTerms terms;
  return terms;
}

// Lines: "revive <p1> .. <p5>", "currency <byte>", "shield <seconds>",
// "free-revives <count>", "energy <count>".
bool LoadTerms(const std::string& path, PlayTerms& t, bool* missing) {
  return ReadDataFile(path, [&](const std::string& kind, std::istringstream& s, std::string& why) {
    long v = 0;
    if (kind == "revive") {
      for (int32_t& price : t.revivePrices)
        if (!(s >> price) || price < 0) return Refuse(why, "revive wants five prices of 0 or more");
    } else if (kind == "currency") {
      if (!(s >> v) || v < 0 || v > 255) return Refuse(why, "currency wants a byte");
      t.currency = static_cast<uint8_t>(v);
    } else if (kind == "shield") {
      if (!(s >> t.shieldSeconds) || t.shieldSeconds < 0) return Refuse(why, "shield wants seconds");
    } else if (kind == "free-revives") {
      if (!(s >> v) || v < 0 || v > 65535) return Refuse(why, "free-revives wants a count");
      t.freeRevives = static_cast<uint16_t>(v);
    } else if (kind == "energy") {
      if (!(s >> t.energy) || t.energy < 0) return Refuse(why, "energy wants a count");
    } else {
      return Refuse(why, "unknown line");
    }
    std::string extra;
    return !(s >> extra) || Refuse(why, "more values than the line takes");
  }, missing);
}

void AnswerPlay(Context& ctx, const MessageRecord& req) {
  const PlayRequest* play = req.Body<PlayRequest>();
  const PlayTerms& t = Terms();
  ctx.client.playSongId = play ? play->songId : 0;
  ctx.client.playLevelKey = play ? play->levelKey : 0;
  ctx.client.reportedGrades.clear();
  ctx.client.freeRevivesLeft = t.freeRevives;
  MessageRecord a = AnswerTo(req, 108);
  PlayResponse& r = a.SetBody<PlayResponse>();
  r.energy = t.energy;
  std::copy(std::begin(t.revivePrices), std::end(t.revivePrices), r.rewardValues);
  r.protectSeconds = t.shieldSeconds;
  r.modeFlag = t.currency;
  r.value12 = t.freeRevives;
  if (play) {
    r.itemCount = std::min<uint16_t>(play->itemCount, static_cast<uint16_t>(std::size(play->itemIds)));
    std::copy_n(play->itemIds, r.itemCount, r.itemIds);
  }
  Reply(ctx, a);
}

void AnswerReport(Context& ctx, const MessageRecord& req) {
  const ReportRequest* report = req.Body<ReportRequest>();
  MessageRecord a = AnswerTo(req, 110);
  ReportResponse& r = a.SetBody<ReportResponse>();
  if (report) {
    r.reportSeq = report->reportSeq;
    for (const JudgedNoteInfo& n : report->notes) ctx.client.reportedGrades[n.noteIndex] = n.grade;
    std::printf("localserver: report %d with %zu notes\n", report->reportSeq, report->notes.size());
  }
  Reply(ctx, a);
}

// Report grades 5 to 9 are the hits (5 best), 10 a miss. A hit is worth
// 1000 points down to 600; the grade follows the share of the best score.
void AnswerResult(Context& ctx, const MessageRecord& req) {
  const GameScoreRequest* score = req.Body<GameScoreRequest>();
  MessageRecord a = AnswerTo(req, 215);
  GameScoreResponse& r = a.SetBody<GameScoreResponse>();
  uint16_t combo = 0;
  int64_t points = 0;
  for (const auto& [index, grade] : ctx.client.reportedGrades) {
    (void)index;
    if (grade >= 5 && grade <= 9) {
      points += 1000 - (grade - 5) * 100;
      ++combo;
      r.maxCombo = std::max(r.maxCombo, combo);
      if (grade <= 8) ++r.perfectCount;
      else ++r.greatCount;
    } else {
      combo = 0;
      ++r.missCount;
    }
  }
  const int64_t most = static_cast<int64_t>(ctx.client.reportedGrades.size()) * 1000;
  r.score = static_cast<int32_t>(points);
  const int64_t share = most > 0 ? points * 100 / most : 0;
  r.grade = share >= 95 ? 7 : share >= 90 ? 6 : share >= 80 ? 5 : share >= 70 ? 4 : share >= 60 ? 3 : share >= 50 ? 2 : 1;
  const uint16_t songId = score ? score->songId : ctx.client.playSongId;
  const uint8_t levelKey = score ? score->modeKey : ctx.client.playLevelKey;
  r.bestScore = static_cast<int32_t>(BestScore(songId, levelKey));
  if (score && score->gameOver == 0) RecordScore(songId, levelKey, static_cast<uint32_t>(r.score));
  std::printf("localserver: result of song %u chart %u: %d points, best %d\n", songId, levelKey, r.score,
              r.bestScore);
  Reply(ctx, a);
}

// A free revive is used while there is one; the answer says how many are
// left.
void AnswerRevive(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 386;
  ReviveResponse& r = a.SetBody<ReviveResponse>();
  if (ctx.client.freeRevivesLeft > 0) --ctx.client.freeRevivesLeft;
  r.value = ctx.client.freeRevivesLeft;
  Reply(ctx, a);
}

void LogPause(Context&, const MessageRecord&) { std::printf("localserver: the play paused\n"); }
void LogResume(Context&, const MessageRecord&) { std::printf("localserver: the play resumed\n"); }

}  // namespace

bool AddPlayAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadTerms(dataDir + "/play.txt", Terms(), &missing)) {
    if (!missing) return false;
    std::printf("localserver: the play terms are the defaults\n");
  }
  table.Add(107, &AnswerPlay);
  table.Add(109, &AnswerReport);
  table.Add(214, &AnswerResult);
  table.AddSub(385, &AnswerRevive);
  table.AddSub(365, &LogPause);
  table.AddSub(366, &LogResume);
  return true;
}

}  // namespace localserver
