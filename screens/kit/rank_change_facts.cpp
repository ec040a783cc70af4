/*
 * Turns four kinds of rank-change record into one RankChangeFacts, so readers need not know which
 * numbered field holds what. Each overload copies the own score and rank, then the rival's id,
 * name, score, rank and role; the text fields go through FieldText. The key-mode and PaPa
 * overloads also read live game state (play mode, started song, current selection), so they must
 * run before that state moves on to another song.
 */
#include "screens/kit/rank_change_facts.h"

#include <algorithm>

#include "data/song_catalogue.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "net/message_manager.h"
#include "net/request_fields.h"
#include "screens/kit/song_selection_port.h"

namespace ScreenKit {

using GamePlay::FieldText;

RankChangeFacts FactsOf(const GamePlay::SongRankChangeRecord& record) {
  const SongRankChangeNotify& b = record.body;
  RankChangeFacts f;
  if (GamePlay::CurrentPlayMode() == GamePlay::kPlayFriendsFloor) {
    f.ownScore = b.value13;
  } else if (const GamePlay::SongRecord* song = GamePlay::StartedSong()) {
    if (const ChartRecordInfo* best = GamePlay::MessageManager::GetInstance()->FindSongRecord(song->songId))
      f.ownScore = best->score;
  }
  // The cast to int32_t comes before the widening to long long: a field holding 4294967295 ends as
  // -1, not as a huge rank.
  f.ownRank = static_cast<int32_t>(b.rankPosition);
  f.rivalId = FieldText(b.text7);
  f.rivalName = FieldText(b.text8);
  f.rivalScore = static_cast<int32_t>(b.value10);
  f.rivalRank = static_cast<int32_t>(b.value11);
  f.rivalRole = b.value12;
  return f;
}

// The numbers in the field names do not carry over between records: value3 is the own score here
// but the rival's score in the PaPa notice.
RankChangeFacts FactsOf(const GamePlay::FloorRankChangeRecord& record) {
  const FloorPlayerInfoNotify& b = record.body;
  RankChangeFacts f;
  f.ownScore = static_cast<int32_t>(b.value3);
  f.ownRank = b.value2;
  f.rivalId = FieldText(b.openId);
  f.rivalName = FieldText(b.nickName);
  f.rivalScore = static_cast<int32_t>(b.value5);
  f.rivalRank = static_cast<int32_t>(b.value6);
  f.rivalRole = b.value7;
  return f;
}

RankChangeFacts FactsOf(const GamePlay::SurviveRankChangeRecord& record) {
  const SurviveRecordNotify& b = record.body;
  RankChangeFacts f;
  f.ownScore = static_cast<int32_t>(b.value10);
  f.ownRank = static_cast<int32_t>(b.value4);
  f.rivalId = FieldText(b.openId);
  f.rivalName = FieldText(b.nickName);
  f.rivalScore = static_cast<int32_t>(b.value7);
  f.rivalRank = static_cast<int32_t>(b.value8);
  f.rivalRole = b.value11;
  return f;
}

RankChangeFacts FactsOf(const GamePlay::PaPaRankChangeRecord& record) {
  const PaPaPlayerInfoNotify& b = record.body;
  RankChangeFacts f;
  f.ownScore = std::max(GamePlay::SongSelection().GetPaPaBestScore(GamePlay::SongSelection().GetSelectedSongId(), GamePlay::SongSelection().GetSelectedDifficulty()), 0);
  f.ownRank = static_cast<int32_t>(b.value1);
  f.rivalId = FieldText(b.openId);
  f.rivalName = FieldText(b.nickName);
  f.rivalScore = static_cast<int32_t>(b.value3);
  f.rivalRank = static_cast<int32_t>(b.value4);
  f.rivalRole = b.value5;
  return f;
}

}  // namespace ScreenKit
