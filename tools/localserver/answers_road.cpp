// The song road between the main page and the loading stage: the PaPa
// mode's unlock (420 -> 421) and a song difficulty's unlock (359 -> 360),
// both paid from the account's gold at the game information file's prices,
// the song list marks (143 -> 144) and the race best (338 -> 339). The rank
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

// The PaPa mode's unlock: paid with the game information file's
// LockCoinPapaMode gold and kept in the account ("modes"), which the login
// answer's mode flag reads. A player who has it already pays nothing again.
struct Modes {
  bool papa = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Modes, papa)

Modes& ModesOf() { return AccountPart("modes", Modes{}); }

void AnswerModeUnlock(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 421;
  SelectModeQueryResponse& r = a.SetBody<SelectModeQueryResponse>();
  int64_t price = 0;
  if (ModesOf().papa) {
    r.result = kTakenAlready;
  } else if (!GameInfoNumber("LockCoinPapaMode", price)) {
    std::printf("localserver: the PaPa mode's price is unknown; nothing charged\n");
    r.result = 1;
  } else if ((r.result = Charge(1, price, "the PaPa mode's unlock")) == 0) {
    ModesOf().papa = true;
  }
  std::printf("localserver: PaPa mode unlock: result %u\n", r.result);
  Reply(ctx, a);
}

// A locked difficulty of a song bought at the game information file's
// LockCoin price of its level (normal: LockCoinEasyToNormal, hard:
// LockCoinNormalToHard); the chart stays bought in the account, so the
// song data answer carries its bought bit from then on.
void AnswerChartUnlock(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 360;
  BuySongLevelResponse& r = a.SetBody<BuySongLevelResponse>();
  const auto* ask = req.Body<BuySongLevelRequest>();
  if (ask) {
    r.songId = ask->songId;
    r.levelKey = ask->levelKey;
  }
  const TableSong* song = ask ? FindTableSong(ask->songId) : nullptr;
  const int difficulty = ask && ask->levelKey >= 1 && ask->levelKey <= 15 ? (ask->levelKey - 1) % 5 : -1;
  int64_t price = 0;
  constexpr uint16_t kNothingToBuy = 1;
  if (song == nullptr || !song->lockTag || (difficulty != 1 && difficulty != 2)) {
    std::printf("localserver: song %u chart %u has no lock to buy\n", ask ? ask->songId : 0, ask ? ask->levelKey : 0);
    r.result = kNothingToBuy;
  } else if (IsChartBought(ask->songId, ask->levelKey)) {
    r.result = kTakenAlready;
  } else if (!GameInfoNumber(difficulty == 1 ? "LockCoinEasyToNormal" : "LockCoinNormalToHard", price)) {
    std::printf("localserver: the unlock price of difficulty %d is unknown; nothing charged\n", difficulty);
    r.result = kNothingToBuy;
  } else if ((r.result = Charge(1, price, "the song level's unlock")) == 0) {
    BuyChart(ask->songId, ask->levelKey);
  }
  std::printf("localserver: unlock of song %u chart %u: result %u\n", r.songId, r.levelKey, r.result);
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

// The player's best of the race song in its race, the account's.
void AnswerRaceBest(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 339;
  FetchMusicInfoResponse& r = a.SetBody<FetchMusicInfoResponse>();
  if (const auto* ask = req.Body<FetchMusicInfoRequest>()) {
    r.value1 = RaceBestScore(ask->raceId, ask->songId, ask->levelKey);
    std::printf("localserver: race best of song %u chart %u in race %u: %u\n", ask->songId, ask->levelKey,
                ask->raceId, r.value1);
  }
  Reply(ctx, a);
}

}  // namespace

bool PaPaModeUnlocked() { return ModesOf().papa; }

bool AddRoadAnswers(AnswerTable& table, const std::string&) {
  table.AddSub(420, &AnswerModeUnlock);
  table.AddSub(359, &AnswerChartUnlock);
  table.Add(143, &AnswerMark);
  table.AddSub(338, &AnswerRaceBest);
  return true;
}

}  // namespace localserver
