// Plays and versus entries through a RoadClient, as the game sends them:
// a key-mode play's start naming its chart by digest, its report and its
// result, each with the play's serial; the account's figures read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/md5.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace nettest {

inline const std::string kServedSongs = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";

// The answer of the request filled, waited for longer than one round of
// the client's ticks: the server may be scoring against a chart it reads
// for the first time on a loaded machine.
inline std::shared_ptr<MessageRecord> LongAnswer(RoadClient& c, int32_t keyId) {
  const size_t from = c.ReceivedCount();
  std::shared_ptr<MessageRecord> a = c.Answer(keyId);
  for (int i = 0; i < 20 && a == nullptr; ++i) a = c.Await(keyId, from);
  return a;
}

// A message of `keyId` arrived since `from` (one the server sends after an
// answer), waited for a few rounds of the client's ticks.
inline std::shared_ptr<MessageRecord> LaterMessage(RoadClient& c, int32_t keyId, size_t from) {
  std::shared_ptr<MessageRecord> a = c.Await(keyId, from);
  for (int i = 0; i < 5 && a == nullptr; ++i) a = c.Await(keyId, from);
  return a;
}

// Enters `room` and waits for its opponent; the match found (436), or none.
inline std::shared_ptr<MessageRecord> EnterAndMeet(RoadClient& c, uint32_t room) {
  const size_t from = c.ReceivedCount();
  c.Ask<PvpEnterRequest>(300, 434).roomType = room;
  auto entered = LongAnswer(c, 435);
  if (entered == nullptr || entered->Body<PvpEnterResponse>()->result != 0) {
    ADD_FAILURE() << "room " << room << " not entered";
    return nullptr;
  }
  std::shared_ptr<MessageRecord> found;
  for (int i = 0; i < 10 && !found; ++i) found = c.Await(436, from);
  return found;
}

// A PaPa play through its start (387), its report of `hits` best notes
// then `misses` (389) and its result (391); the result's answer (392), or
// none when an answer did not come. `resultFrom` gets the count received
// before the result, for the notices that follow it.
inline std::shared_ptr<MessageRecord> PlayPaPa(RoadClient& c, uint16_t song, uint8_t difficulty, uint16_t hits,
                                               uint16_t misses, size_t* resultFrom = nullptr) {
  PaPaPlayRequest& start = c.Ask<PaPaPlayRequest>(300, 387);
  start.songId = song;
  start.difficulty = difficulty;
  if (LongAnswer(c, 388) == nullptr) return nullptr;
  PaPaReportRequest& report = c.Ask<PaPaReportRequest>(300, 389);
  for (uint16_t i = 0; i < hits + misses; ++i) report.notes.push_back(PaPaNoteJudgement{i, uint8_t(i < hits ? 1 : 4)});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  if (LongAnswer(c, 390) == nullptr) return nullptr;
  PaPaResultRequest& result = c.Ask<PaPaResultRequest>(300, 391);
  result.songId = song;
  result.difficulty = difficulty;
  if (resultFrom != nullptr) *resultFrom = c.ReceivedCount();
  return LongAnswer(c, 392);
}

// A page of a song's rank list (111 of `kind`, 25 rows from `first`); an
// empty page, and a failure, when no answer came.
inline FetchRankResponse RankPage(RoadClient& c, uint8_t kind, uint16_t song, uint8_t levelKey, uint16_t first = 0) {
  FetchRankRequest& ask = c.Ask<FetchRankRequest>(111);
  ask.songId = song;
  ask.levelKey = levelKey;
  ask.rankKind = kind;
  ask.firstIndex = first;
  ask.count = 25;
  auto page = LongAnswer(c, 112);
  if (page == nullptr) ADD_FAILURE() << "no rank page of kind " << int{kind};
  return page ? *page->Body<FetchRankResponse>() : FetchRankResponse{};
}

// A report grade: 5 perfect, 10 a miss.
inline constexpr uint8_t kPerfectReport = 5, kMissReport = 10;

// A key-mode play's start naming the chart (a file under the served
// songs) by its digest, with `serial`; its answer (108).
inline std::shared_ptr<MessageRecord> StartKeyPlay(RoadClient& c, uint16_t song, uint8_t levelKey,
                                                   const std::string& chart, LongId room = {}, uint32_t serial = 0,
                                                   uint8_t mode = 0) {
  const std::string digest = MD5::OfFile(kServedSongs + chart);
  PlayRequest& start = c.Ask<PlayRequest>(107);
  c.Request().head.word0 = serial;
  start.songId = song;
  start.levelKey = levelKey;
  start.mode = mode;
  start.roomId = room;
  std::memcpy(start.songName, digest.data(), std::min(digest.size(), sizeof start.songName));
  return LongAnswer(c, 108);
}

// The play's report of `codes` by note index, with `serial`; its answer.
inline std::shared_ptr<MessageRecord> ReportKeyPlay(RoadClient& c, const std::vector<uint8_t>& codes,
                                                    uint32_t serial = 0) {
  ReportRequest& report = c.Ask<ReportRequest>(109);
  c.Request().head.word0 = serial;
  for (size_t i = 0; i < codes.size(); ++i) report.notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), codes[i]});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  return LongAnswer(c, 110);
}

// The play's result (failed when `gameOver`), with `serial`; its answer.
inline std::shared_ptr<MessageRecord> SendKeyResult(RoadClient& c, uint16_t song, uint8_t levelKey,
                                                    uint32_t serial = 0, bool gameOver = false) {
  GameScoreRequest& result = c.Ask<GameScoreRequest>(214);
  c.Request().head.word0 = serial;
  result.songId = song;
  result.modeKey = levelKey;
  result.gameOver = gameOver ? 1 : 0;
  return LongAnswer(c, 215);
}

// A whole key-mode play: start, report, result; the result's answer (215).
inline std::shared_ptr<MessageRecord> Play(RoadClient& c, uint16_t song, uint8_t levelKey, const std::string& chart,
                                           const std::vector<uint8_t>& codes, LongId room = {}, uint32_t serial = 0,
                                           bool gameOver = false) {
  if (StartKeyPlay(c, song, levelKey, chart, room, serial) == nullptr) {
    ADD_FAILURE() << "no play start answer";
    return nullptr;
  }
  if (ReportKeyPlay(c, codes, serial) == nullptr) {
    ADD_FAILURE() << "no report answer";
    return nullptr;
  }
  return SendKeyResult(c, song, levelKey, serial, gameOver);
}

// The value of `key` in an account's [key, value] pairs; `fresh` without.
inline long long Pair(const nlohmann::json& pairs, int key, long long fresh) {
  for (const nlohmann::json& p : pairs)
    if (p.at(0).get<int>() == key) return p.at(1).get<long long>();
  return fresh;
}

// The built papa.txt whose luck draws give two luck charms first (row 9),
// then 300 gold (row 5): a draw made twice shows in the account.
inline std::string PaPaDrawsCharmsFirst() {
  std::istringstream built(lbtest::BuiltServerFile("papa.txt"));
  std::string kept;
  for (std::string line; std::getline(built, line);)
    if (line.rfind("luck ", 0) != 0) kept += line + "\n";
  return kept + "luck 9 121 2\nluck 5 1 300\n";
}

// The built data with a new player holding no free tickets, in `dir`, with
// `more` files of its own.
inline std::string NoTickets(lbtest::TempDir& dir, std::vector<std::pair<std::string, std::string>> more = {}) {
  std::string items;
  std::istringstream shipped(lbtest::BuiltServerFile("items.txt"));
  for (std::string line; std::getline(shipped, line);)
    if (line.rfind("start 404", 0) != 0) items += line + "\n";
  more.emplace_back("items.txt", items);
  lbtest::ServerDataWith(dir, more);
  return dir.path();
}

}  // namespace nettest
