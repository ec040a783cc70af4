// The PaPa play: its start on the data file's terms (387 -> 388), its
// reported judgements (389 -> 390), the random-luck draw after a won song
// paid with 300 of the first balance (409 -> 410, the rewards of the luck
// lines in turn) and its result (391 -> 392, with the data file's bonuses
// and experience), the best kept per song and difficulty, then the rank
// answer (414) and, when asked for, a level-up (384); a play in a versus
// room also ends its match (437, as a key-mode play's does). The PaPa song
// selection: the player's results of the songs asked for
// (401 -> 402), the PaPa champion with the player's own rank (405 -> 406)
// and the PaPa message count told after the login (411). The PaPa ranking
// (111 of kind 16 -> 112: the ranking lines with the caller at its own
// rank) and the PaPa message list (137 of kind 3 -> 138: the message
// kinds; 412 -> 413: pages of the messages of a kind). From DATA/papa.txt.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <iterator>
#include <vector>

#include "gameplay/papa/papa_play_state.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"

#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct SongResult {
  uint8_t stars = 0;
  uint32_t achievement = 0;
  uint32_t best = 0;
  uint32_t top = 0;
  std::string champion;  // empty: nobody holds the song
};

// One line of a song's rank list, as answered to a rank request of kind 15.
struct TopEntry {
  std::string openId, nickname;
  uint32_t score = 0;
};

// A message about another player's PaPa result, of one message kind.
struct PaPaMessage {
  uint8_t kind = 0;
  PaPaMsgEntry entry;
};

struct PaPaData {
  std::map<std::pair<uint32_t, uint8_t>, SongResult> results;  // by song id and difficulty
  std::map<std::pair<uint32_t, uint8_t>, std::vector<TopEntry>> tops;  // in file order
  std::vector<TopEntry> ranking;  // the other players of the PaPa ranking, best first
  std::vector<MsgBoxTabInfo> messageKinds;
  std::vector<PaPaMessage> messages;
  std::string champion, championName;
  uint32_t ownRank = 0;
  uint16_t messageCount = 0;
  // The play-start answer's terms.
  uint32_t randomNotes = 0;
  uint32_t revivePrices[5] = {10, 20, 30, 40, 50};
  uint32_t protectSeconds = 3;
  uint16_t freeRevives = 0;
  // Judgements reported since the last play start: the grade (0 to 3) by
  // note index, so a report sent again counts once.
  std::map<uint16_t, uint8_t> reported;
  // The rewards a draw gives (rows of the reward table, from 1), in turn,
  // each with what the row grants (its kind and amount; kind 0: nothing).
  struct LuckDraw {
    uint16_t row = 0;
    uint32_t kind = 0, amount = 0;
  };
  std::vector<LuckDraw> luck;
  size_t nextLuck = 0;
  // What every result carries besides the reported play.
  int32_t bonuses[3] = {};  // perfect, luck, combo
  uint16_t experience[3] = {};
  uint32_t rank = 0;
  uint8_t rankKind = 0;
  std::string rankTakenFrom;  // the first text of 414; empty: none
  bool levelUp = false;
  uint16_t levelUpValues[5] = {};
};

// What a draw costs of the first balance when no luck charm pays for it.
constexpr uint32_t kLuckDrawPrice = 300;
// The reward kind of luck charms, which are item 121.
constexpr uint32_t kLuckCharm = 121;

PaPaData& Data() {
  static PaPaData data;
  return data;
}

template <size_t N>
bool FitsField(const std::string& text) {
  return text.size() < N;
}

// Copies a text into a fixed field, cut to leave its terminator.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  field[n] = '\0';
}

bool LoadPaPa(const std::string& path, PaPaData& out, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "record") {
          uint32_t song = 0;
          uint8_t difficulty = 0;
          SongResult r;
          if (!ReadNumber(s, song) || !ReadNumber(s, difficulty) || !ReadNumber(s, r.stars) ||
              !ReadNumber(s, r.achievement) || !ReadNumber(s, r.best) || !ReadNumber(s, r.top) || !(s >> r.champion))
            return Refuse(why, "record wants song id, difficulty, stars, achievement, best, top and champion (- for none)");
          if (r.champion == "-") r.champion.clear();
          if (!FitsField<sizeof(PaPaEntryInfo::text7)>(r.champion)) return Refuse(why, "champion open id too long");
          out.results[{song, difficulty}] = r;
          return true;
        }
        if (kind == "top") {
          uint32_t song = 0;
          uint8_t difficulty = 0;
          TopEntry e;
          if (!ReadNumber(s, song) || !ReadNumber(s, difficulty) || !(s >> e.openId >> e.nickname) ||
              !ReadNumber(s, e.score))
            return Refuse(why, "top wants song id, difficulty, open id, nickname and score");
          if (!FitsField<sizeof(RankPlayerInfo::openId)>(e.openId) ||
              !FitsField<sizeof(RankPlayerInfo::nickName)>(e.nickname))
            return Refuse(why, "top open id or nickname too long");
          auto& list = out.tops[{song, difficulty}];
          if (list.size() >= std::size(FetchRankResponse{}.entries)) return Refuse(why, "too many top lines for a song");
          list.push_back(e);
          return true;
        }
        if (kind == "ranking") {
          TopEntry e;
          if (!(s >> e.openId >> e.nickname) || !ReadNumber(s, e.score))
            return Refuse(why, "ranking wants open id, nickname and score");
          if (!FitsField<sizeof(RankPlayerInfo::openId)>(e.openId) ||
              !FitsField<sizeof(RankPlayerInfo::nickName)>(e.nickname))
            return Refuse(why, "ranking open id or nickname too long");
          if (!out.ranking.empty() && out.ranking.back().score < e.score)
            return Refuse(why, "ranking lines go from the best score down");
          out.ranking.push_back(e);
          return true;
        }
        if (kind == "message-kind") {
          MsgBoxTabInfo k;
          std::string name;
          if (!ReadNumber(s, k.kind) || !ReadNumber(s, k.count) || !(s >> name))
            return Refuse(why, "message-kind wants a kind, an unread count and a name");
          if (out.messageKinds.size() >= proto::ListLimit(FetchMsgBoxResponse::Desc(), "tabs"))
            return Refuse(why, "more message kinds than the answer holds");
          Put(k.name, name);
          out.messageKinds.push_back(k);
          return true;
        }
        if (kind == "message") {
          PaPaMessage m;
          std::string openId, nickname, text;
          if (!ReadNumber(s, m.kind) || !ReadNumber(s, m.entry.value2) || !ReadNumber(s, m.entry.flag) ||
              !ReadNumber(s, m.entry.value1) || !(s >> openId >> nickname))
            return Refuse(why, "message wants a kind, a song id, a difficulty, a time, an open id, a nickname and a text");
          std::getline(s >> std::ws, text);
          if (!FitsField<sizeof(PaPaMsgEntry::openId)>(openId) || !FitsField<sizeof(PaPaMsgEntry::nickName)>(nickname) ||
              !FitsField<sizeof(PaPaMsgEntry::text2)>(text))
            return Refuse(why, "message open id, nickname or text too long");
          Put(m.entry.openId, openId);
          Put(m.entry.nickName, nickname);
          Put(m.entry.text2, text);
          out.messages.push_back(m);
          return true;
        }
        if (kind == "champion") {
          if (!(s >> out.champion >> out.championName)) return Refuse(why, "champion wants an open id and a nickname");
          if (!FitsField<sizeof(FetchPaPaPlayerResponse::openId)>(out.champion) ||
              !FitsField<sizeof(FetchPaPaPlayerResponse::nickName)>(out.championName))
            return Refuse(why, "champion open id or nickname too long");
          return true;
        }
        if (kind == "own-rank") return ReadNumber(s, out.ownRank) || Refuse(why, "own-rank wants a number");
        if (kind == "message-count")
          return ReadNumber(s, out.messageCount) || Refuse(why, "message-count wants a number up to 65535");
        if (kind == "random-notes") return ReadNumber(s, out.randomNotes) || Refuse(why, "random-notes wants a count");
        if (kind == "revive-prices") {
          for (uint32_t& p : out.revivePrices)
            if (!ReadNumber(s, p) || p == 0) return Refuse(why, "revive-prices wants five positive prices");
          return true;
        }
        if (kind == "protect-seconds")
          return ReadNumber(s, out.protectSeconds) || Refuse(why, "protect-seconds wants a number");
        if (kind == "luck") {
          PaPaData::LuckDraw draw;
          if (!ReadNumber(s, draw.row) || draw.row == 0) return Refuse(why, "luck wants a reward row from 1");
          if (!(s >> std::ws).eof()) {
            std::string extra;
            if (!ReadNumber(s, draw.kind) || !ReadNumber(s, draw.amount) || (s >> extra) ||
                (draw.kind != 1 && draw.kind != 2 && draw.kind != 7 && draw.kind != kLuckCharm) || draw.amount == 0)
              return Refuse(why, "luck wants a reward row, then its kind (1 gold, 2 energy, 7 diamonds, 121 luck "
                                 "charms) and a positive amount");
          }
          out.luck.push_back(draw);
          return true;
        }
        if (kind == "free-revives")
          return ReadNumber(s, out.freeRevives) || Refuse(why, "free-revives wants a number up to 65535");
        if (kind == "result-bonus") {
          for (int32_t& b : out.bonuses)
            if (!ReadNumber(s, b)) return Refuse(why, "result-bonus wants three bonuses of 0 or more");
          return true;
        }
        if (kind == "result-experience") {
          for (uint16_t& e : out.experience)
            if (!ReadNumber(s, e)) return Refuse(why, "result-experience wants three parts up to 65535");
          return true;
        }
        if (kind == "rank") {
          if (!ReadNumber(s, out.rank) || out.rank > 0x7FFFFFFF || !ReadNumber(s, out.rankKind))
            return Refuse(why, "rank wants a rank and a kind byte");
          if (!(s >> out.rankTakenFrom)) out.rankTakenFrom.clear();
          if (!FitsField<sizeof(PaPaPlayerInfoNotify::openId)>(out.rankTakenFrom))
            return Refuse(why, "rank's open id too long");
          return true;
        }
        if (kind == "level-up") {
          for (uint16_t& value : out.levelUpValues) {
            long long v = 0;
            if (!(s >> v) || v < -32768 || v > 65535) return Refuse(why, "level-up wants five 16-bit values");
            value = static_cast<uint16_t>(v);
          }
          out.levelUp = true;
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

// Each pair asked for, in its order: its record, or nothing played yet.
void AnswerRecords(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<FetchPaPaRecordsRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 402;
  FetchPaPaRecordsResponse& r = a.SetBody<FetchPaPaRecordsResponse>();
  for (const ValueFlagInfo& pair : asked->songs) {
    SongResult result;
    if (auto it = Data().results.find({pair.songId, pair.difficulty}); it != Data().results.end()) result = it->second;
    PaPaEntryInfo e;
    e.value1 = pair.songId;
    e.flag2 = pair.difficulty;
    e.flag3 = result.stars;
    e.value4 = result.achievement;
    e.value5 = result.best;
    e.value6 = result.top;
    std::memcpy(e.text7, result.champion.data(), result.champion.size());
    r.records.push_back(e);
  }
  r.recordCount = static_cast<int32_t>(r.records.size());
  std::printf("localserver: PaPa records of %d songs\n", r.recordCount);
  Reply(ctx, a);
}

void AnswerChampion(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 406;
  FetchPaPaPlayerResponse& r = a.SetBody<FetchPaPaPlayerResponse>();
  const PaPaData& d = Data();
  std::memcpy(r.openId, d.champion.data(), d.champion.size());
  std::memcpy(r.nickName, d.championName.data(), d.championName.size());
  r.value2 = d.ownRank;
  Reply(ctx, a);
}

// The play starts on the data file's terms; the chosen items come back as
// granted.
void AnswerPlay(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<PaPaPlayRequest>();
  if (asked == nullptr) return;
  PaPaData& d = Data();
  d.reported.clear();
  // A start in a versus room makes its result the match's.
  ctx.client.playRoom = asked->roomId;
  ctx.client.playSongId = asked->songId;
  ctx.client.playLevelKey = asked->difficulty;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 388;
  PaPaPlayResponse& r = a.SetBody<PaPaPlayResponse>();
  // The client takes the energy of this answer; the countdown runs on.
  r.energy = static_cast<uint32_t>(PlayerEnergy());
  r.nextEnergyTime = static_cast<uint32_t>(-1);
  r.randomNoteCount = d.randomNotes;
  std::copy(std::begin(d.revivePrices), std::end(d.revivePrices), r.rewardValues);
  r.timeLimit = d.protectSeconds;
  const auto count = static_cast<uint16_t>(std::min<size_t>(asked->itemCount, std::size(asked->itemIds)));
  r.itemCount = TakePlayItems(req, asked->itemIds, count, r.itemIds, static_cast<uint16_t>(std::size(r.itemIds)),
                              PaPaSlotItems());
  r.value3 = d.freeRevives;
  std::printf("localserver: PaPa play of song %u difficulty %u with %u items\n", asked->songId, asked->difficulty,
              r.itemCount);
  Reply(ctx, a);
}

void AnswerReport(Context& ctx, const MessageRecord& req) {
  const auto* report = req.Body<PaPaReportRequest>();
  if (report == nullptr) return;
  // The wire carries grade + 1.
  for (const PaPaNoteJudgement& j : report->notes)
    if (j.judgement >= 1 && j.judgement <= 4) Data().reported[j.noteIndex] = static_cast<uint8_t>(j.judgement - 1);
  std::printf("localserver: PaPa report of %zu judgements\n", report->notes.size());
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 390;
  a.SetBody<PaPaReportResponse>().value = report->reportSeq;
  Reply(ctx, a);
}

// What follows every answered result: the player's rank on the song's
// list (414), and the level-up when the data file asks for one (384).
void SendResultNotices(Context& ctx, const MessageRecord& req, uint32_t songId, uint8_t difficulty) {
  const PaPaData& d = Data();
  MessageRecord rank = AnswerTo(req, kSubMessageId);
  rank.subId = 414;
  PaPaPlayerInfoNotify& n = rank.SetBody<PaPaPlayerInfoNotify>();
  n.songId = static_cast<uint16_t>(songId);
  n.difficulty = difficulty;
  n.value1 = d.rank;
  n.kind = d.rankKind;
  std::memcpy(n.openId, d.rankTakenFrom.data(), d.rankTakenFrom.size());
  Send(ctx.client, rank);
  std::printf("localserver: PaPa rank %u of kind %u\n", d.rank, d.rankKind);
  if (!d.levelUp) return;
  MessageRecord up = AnswerTo(req, kSubMessageId);
  up.subId = 384;
  LevelUpNotify& l = up.SetBody<LevelUpNotify>();
  l.value1 = d.levelUpValues[0];
  l.value2 = d.levelUpValues[1];
  l.value3 = d.levelUpValues[2];
  l.value4 = d.levelUpValues[3];
  l.value5 = d.levelUpValues[4];
  Send(ctx.client, up);
}

// Stars from the share of best hits among the reported judgements; the
// score is the game's own PaPa count of them.
void AnswerResult(Context& ctx, const MessageRecord& req) {
  const auto* result = req.Body<PaPaResultRequest>();
  if (result == nullptr) return;
  // The game-over screen sends its result without waiting for an answer.
  if (result->gameOver != 0) {
    std::printf("localserver: PaPa song %u difficulty %u lost; not answered\n", result->songId, result->difficulty);
    return;
  }
  PaPaData& d = Data();
  uint32_t g[4] = {};
  // The longest run without a miss, in note order.
  uint32_t run = 0, longestRun = 0;
  for (const auto& [index, grade] : d.reported) {
    ++g[grade];
    run = grade == 3 ? 0 : run + 1;
    longestRun = std::max(longestRun, run);
  }
  const uint32_t total = g[0] + g[1] + g[2] + g[3];
  // The play's own rule, so the answer carries the score the play counted.
  uint32_t score = 0;
  for (int grade = 0; grade < 3; ++grade)
    score += g[grade] * static_cast<uint32_t>(GamePlay::PaPaPlayState::ScoreOfGrade(grade));
  const uint8_t stars = total == 0 ? 0 : static_cast<uint8_t>((5ull * (3ull * g[0] + 2ull * g[1] + g[2])) / (3ull * total));
  const uint8_t achievement = total == 0 || g[3] != 0 ? 0 : g[0] == total ? 2 : 1;
  SongResult& kept = d.results[{result->songId, result->difficulty}];
  const uint32_t previousBest = kept.best;
  kept.stars = std::max(kept.stars, stars);
  kept.achievement = std::max<uint32_t>(kept.achievement, achievement);
  kept.best = std::max(kept.best, score);
  kept.top = std::max(kept.top, kept.best);
  std::printf("localserver: PaPa result of song %u difficulty %u: score %u stars %u grades %u,%u,%u,%u\n",
              result->songId, result->difficulty, score, stars, g[0], g[1], g[2], g[3]);
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 392;
  PaPaResultResponse& r = a.SetBody<PaPaResultResponse>();
  r.flag1 = stars;
  r.flag2 = achievement;
  r.value1 = score;
  r.bestValue = previousBest;
  r.value2 = static_cast<uint16_t>(std::min<uint32_t>(longestRun, 0xFFFF));
  r.value3 = static_cast<uint32_t>(d.bonuses[0]);
  r.value4 = static_cast<uint32_t>(d.bonuses[1]);
  r.value5 = static_cast<uint32_t>(d.bonuses[2]);
  r.value6 = d.experience[0];
  r.value7 = d.experience[1];
  r.value8 = d.experience[2];
  const auto count = [](uint32_t n) { return static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)); };
  r.value9 = count(g[0]);
  r.value10 = count(g[1]);
  r.value11 = count(g[2]);
  r.value12 = count(g[3]);
  Reply(ctx, a);
  SendResultNotices(ctx, req, result->songId, result->difficulty);
  AfterPvpPlay(ctx, req, static_cast<int32_t>(std::min<uint32_t>(score, INT32_MAX)));
}

// A draw: paid from the first balance, its reward the next luck line's.
void AnswerLuck(Context& ctx, const MessageRecord& req) {
  PaPaData& d = Data();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = PaPaRandomLuckResponse::kId;
  PaPaRandomLuckResponse& r = a.SetBody<PaPaRandomLuckResponse>();
  if (d.luck.empty()) {
    std::printf("localserver: PaPa draw without luck lines; refused\n");
    r.result = 1;
  } else if (ctx.resultCode < 0 && !SpendBalance(0, kLuckDrawPrice)) {
    std::printf("localserver: PaPa draw refused: the balance is short\n");
    r.result = 1008;
  } else {
    const PaPaData::LuckDraw& draw = d.luck[d.nextLuck++ % d.luck.size()];
    r.songId = draw.row;
    std::printf("localserver: PaPa draw gives reward %u\n", r.songId);
    // The row's prize goes to the account with the draw; one past what the
    // account holds refuses the draw whole (nothing paid, nothing given).
    const bool forced = ctx.resultCode >= 0;
    const bool given = draw.kind == 0 || forced ||
                       (draw.kind == kLuckCharm ? GrantReward(5, kLuckCharm, draw.amount)
                                                : GrantReward(draw.kind, 0, draw.amount));
    if (!given) {
      r.songId = 0;
      r.result = kPastLimit;
      RefuseAccountChanges();
    }
  }
  Reply(ctx, a);
}

// The ranking lines with the caller at its own rank (none at own rank 0),
// between the scores of its neighbours.
std::vector<TopEntry> RankingWith(const std::string& callerId) {
  const PaPaData& d = Data();
  std::vector<TopEntry> list = d.ranking;
  if (d.ownRank == 0) return list;
  const size_t at = std::min<size_t>(d.ownRank - 1, list.size());
  TopEntry self;
  self.openId = callerId;
  self.nickname = PlayerNickname();
  const uint32_t below = at < list.size() ? list[at].score : 0;
  self.score = at > 0 ? below + (list[at - 1].score - below) / 2 : below + 1000;
  list.insert(list.begin() + static_cast<ptrdiff_t>(at), self);
  return list;
}

void AnswerRanking(Context& ctx, const MessageRecord& req, const FetchRankRequest& ask) {
  const std::string caller(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
  const std::vector<TopEntry> list = RankingWith(caller);
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.rankKind = ask.rankKind;
  r.value8 = static_cast<uint16_t>(list.size());
  r.value9 = ask.firstIndex;
  r.value12 = Data().ownRank == 0 ? 0 : static_cast<uint32_t>(std::min<size_t>(Data().ownRank, list.size()));
  const size_t room = std::min<size_t>(ask.count, std::size(r.entries));
  for (size_t i = ask.firstIndex; i < list.size() && r.wM_ushNumber < room; ++i) {
    RankPlayerInfo& row = r.entries[r.wM_ushNumber++];
    Put(row.openId, list[i].openId);
    Put(row.nickName, list[i].nickname);
    row.score = list[i].score;
  }
  std::printf("localserver: PaPa ranking from %u: %u of %zu players\n", ask.firstIndex, r.wM_ushNumber, list.size());
  Reply(ctx, a);
}

// A page of one kind's messages: from the first index asked for, at most
// the count asked for and what the answer holds.
void AnswerMessagePage(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPaPaMsgBoxRequest>();
  if (ask == nullptr) return;
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 413;
  FetchPaPaMsgBoxResponse& r = a.SetBody<FetchPaPaMsgBoxResponse>();
  r.kind = ask->kind;
  r.start = ask->start;
  const size_t room = std::min<size_t>(ask->count, proto::ListLimit(FetchPaPaMsgBoxResponse::Desc(), "entries"));
  size_t seen = 0;
  for (const PaPaMessage& m : Data().messages) {
    if (m.kind != ask->kind) continue;
    if (seen++ >= ask->start && r.entries.size() < room) r.entries.push_back(m.entry);
  }
  r.total = static_cast<uint16_t>(seen);
  r.entryCount = static_cast<uint16_t>(r.entries.size());
  std::printf("localserver: PaPa messages of kind %u from %u: %u of %u\n", ask->kind, ask->start, r.entryCount,
              r.total);
  Reply(ctx, a);
}

}  // namespace

void AnswerPaPaMessageKinds(Context& ctx, const MessageRecord& req) {
  MessageRecord a = AnswerTo(req, 138);
  FetchMsgBoxResponse& r = a.SetBody<FetchMsgBoxResponse>();
  r.tabs = Data().messageKinds;
  r.tabCount = static_cast<uint8_t>(r.tabs.size());
  r.kind = kPaPaMessageKind;
  Reply(ctx, a);
}

bool AnswerPaPaRank(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchRankRequest>();
  if (ask == nullptr) return false;
  if (ask->rankKind == kPaPaRankingKind) {
    AnswerRanking(ctx, req, *ask);
    return true;
  }
  if (ask->rankKind != kPaPaRankKind) return false;
  MessageRecord a = AnswerTo(req, 112);
  FetchRankResponse& r = a.SetBody<FetchRankResponse>();
  r.value2 = ask->songId;
  r.value3 = ask->levelKey;
  r.rankKind = ask->rankKind;
  uint16_t n = 0;
  if (auto it = Data().tops.find({ask->songId, ask->levelKey}); it != Data().tops.end()) {
    for (const TopEntry& e : it->second) {
      if (n < ask->firstIndex) {
        ++n;
        continue;
      }
      if (r.wM_ushNumber >= ask->count) break;
      RankPlayerInfo& row = r.entries[r.wM_ushNumber++];
      std::memcpy(row.openId, e.openId.data(), e.openId.size());
      std::memcpy(row.nickName, e.nickname.data(), e.nickname.size());
      row.score = e.score;
      ++n;
    }
  }
  std::printf("localserver: PaPa rank of song %u difficulty %u: %u players\n", ask->songId, ask->levelKey,
              r.wM_ushNumber);
  Reply(ctx, a);
  return true;
}

void SendPaPaMessageCount(Context& ctx, const MessageRecord& login) {
  MessageRecord n = AnswerTo(login, kSubMessageId);
  n.subId = PaPaBadgeNotify::kId;
  n.SetBody<PaPaBadgeNotify>().count = Data().messageCount;
  Send(ctx.client, n);
}

bool AddPaPaAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadPaPa(dataDir + "/papa.txt", Data(), &missing)) {
    if (!missing) return false;
    Data() = PaPaData{};
    std::printf("localserver: no PaPa records\n");
  }
  table.AddSub(401, &AnswerRecords);
  table.AddSub(405, &AnswerChampion);
  table.AddSub(412, &AnswerMessagePage);
  table.AddSub(387, &AnswerPlay);
  table.AddSub(389, &AnswerReport);
  table.AddSub(391, &AnswerResult);
  table.AddSub(PaPaRandomLuckRequest::kId, &AnswerLuck);
  return true;
}

}  // namespace localserver
