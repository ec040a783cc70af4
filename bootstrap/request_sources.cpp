/*
 * Answers queries about the current play, match, song selection and guild by reading the game's
 * shared instances at the moment of each call. Nothing is stored here, so two calls can differ if
 * the game state changes between them. Where no match or floor start exists, the getters fall back
 * to a default id or 0, while the indexed lookups report a bad index by returning false.
 */
#include "bootstrap/request_sources.h"

#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "guild/guild_data_manager.h"
#include "modes/floor/floor_start.h"
#include "modes/papa/select_song_info.h"
#include "pvp/pvp_state_stage.h"

namespace GamePlay {

LongId BootRequestSources::MatchRoomId() const {
  const PvpStateStage* match = PvpStateStage::GetInstance();
  LongId id;
  if (match == nullptr) return id;
  id.word1 = match->RoomId[0];
  id.word2 = match->RoomId[1];
  return id;
}

// A result of 0 covers both no match and a match whose SongDifficulty is 0, so it can't be used to
// test for a match.
int32_t BootRequestSources::MatchLevelKey() const {
  const PvpStateStage* match = PvpStateStage::GetInstance();
  return match ? match->SongDifficulty : 0;
}

int32_t BootRequestSources::ChartKeyMode() const { return SongChart::GetInstance()->keyMode; }

int32_t BootRequestSources::ChartDifficulty() const { return SongChart::GetInstance()->difficulty; }

std::string BootRequestSources::ChartSongName() const { return SongChart::GetInstance()->GetSongName(); }

// The rank pages carry the selection's song and difficulty (a key-mode
// song: the key-mode song chosen last and its chart key).
int32_t BootRequestSources::SelectionSongId() const { return PaPaGaming::SelectSongInfo::GetInstance()->GetSongId(); }
int32_t BootRequestSources::SelectionLevelKey() const {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetDifficulty();
}

// The PaPa start names the items chosen for it; without them every slot
// of a chosen count would go out as item 0.
std::vector<uint16_t> BootRequestSources::SelectedItems() const { return CurrentItemView().GetSelectedIds(); }

int32_t BootRequestSources::JudgementCount() const {
  return static_cast<int32_t>(PlayResult::GetInstance()->judgements.size());
}

// On false, grade and recorded keep whatever the caller had in them. With three judgements, n = 2
// reads the last one and n = 3 returns false.
bool BootRequestSources::Judgement(int32_t n, int32_t& grade, int32_t recorded[3]) const {
  const std::vector<ResultJudgement>& list = PlayResult::GetInstance()->judgements;
  // The sign test must come first: cast to size_t, -1 would become a huge value.
  if (n < 0 || static_cast<size_t>(n) >= list.size()) return false;
  const ResultJudgement& j = list[static_cast<size_t>(n)];
  grade = j.grade;
  recorded[0] = j.kind;
  recorded[1] = j.touchTime;
  recorded[2] = j.noteOrdinal;
  return true;
}

int32_t BootRequestSources::ReportGrade(int32_t n) const { return PlayResult::GetInstance()->GetReportGrade(n); }

// Follows the same contract as Judgement: an index outside 0 to kSpanCount - 1 returns false and
// leaves span unwritten. The ordinal pair goes in slots 0 and 1, the note pair in 2 and 3.
bool BootRequestSources::SuperTimeSpan(int i, int32_t span[4]) const {
  if (i < 0 || i >= SkillEffectState::kSpanCount) return false;
  const SuperTimeNoteInfo& s = SkillEffectState::GetInstance()->GetSpan(i);
  span[0] = s.firstOrdinal;
  span[1] = s.lastOrdinal;
  span[2] = s.firstNote;
  span[3] = s.lastNote;
  return true;
}

void BootRequestSources::FillStatistics(StatsProfile profile, PlayResultStats* block) const {
  const PlayStatistics* stats = PlayStatistics::GetInstance();
  switch (profile) {
    case StatsProfile::GameScore: stats->FillGameResult(block); break;
    case StatsProfile::FloorResult: stats->FillFloorResult(block); break;
    case StatsProfile::RaceResult: stats->FillRaceResult(block); break;
    case StatsProfile::PaPaResult: stats->FillPaPaResult(block); break;
    case StatsProfile::SurviveResult: stats->FillSurviveResult(block); break;
    // Full writes nothing, so the block keeps the caller's contents.
    case StatsProfile::Full: break;
  }
}

int32_t BootRequestSources::FloorNodeId() const {
  const FloorStart* floor = FloorStart::Current();
  return floor ? floor->shortFloorId : 0;
}

LongId BootRequestSources::GuildId() const {
  const GuildDataManager* guild = GuildDataManager::GetInstance();
  return LongId{guild->details.guildId.words[0], guild->details.guildId.words[1]};
}

}  // namespace GamePlay
