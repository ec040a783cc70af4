// What the request builders read of the layers above the connection: the
// loaded chart, the versus match, the song selection, the chosen items,
// the running play with its statistics, the floor and the guild.
//
// Those layers sit above net/, so bootstrap installs one object that asks
// them; until it does (and in tests that install none) every answer is
// "nothing there": no chart chosen, no match, no items, an empty play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

namespace GamePlay {

// One entry of the PaPa play's judgement list, as its report sends it.
struct PaPaJudgementEntry {
  int32_t grade = 0;
  uint8_t randomMark = 0;
  uint8_t head = 0;  // 1 for a note's first judgement, 0 for a later hold point
};

class RequestSources {
 public:
  virtual ~RequestSources() = default;

  // The loaded key-mode chart: key-mode index (0 four lanes, 1 five, 2 six),
  // difficulty index (0 easy, 1 normal, 2 hard) and the song's name.
  virtual int32_t ChartKeyMode() const { return 0; }
  virtual int32_t ChartDifficulty() const { return 0; }
  virtual std::string ChartSongName() const { return std::string(); }

  // The versus state's matched room (both words 0 outside a match) and the
  // level key the match-found notice gave.
  virtual LongId MatchRoomId() const { return LongId{}; }
  virtual int32_t MatchLevelKey() const { return 0; }

  // The current song selection, which the rank pages ask about: its song
  // id and level key.
  virtual int32_t SelectionSongId() const { return 0; }
  virtual int32_t SelectionLevelKey() const { return 0; }

  // The item manager's selected items, in order: what the PaPa start
  // names (a key-mode play carries its own in its intent).
  virtual std::vector<uint16_t> SelectedItems() const { return {}; }

  // The key-mode play result's judgement list: the final grade and the
  // three values recorded with it; false for an index outside the list.
  virtual int32_t JudgementCount() const { return 0; }
  virtual bool Judgement(int32_t n, int32_t& grade, int32_t recorded[3]) const {
    (void)n;
    (void)grade;
    (void)recorded;
    return false;
  }
  // Report code of judgement n: grades 0-4 give 5-9, anything else 10.
  virtual int32_t ReportGrade(int32_t n) const {
    (void)n;
    return 10;
  }
  // Super-time span i of the skill state: first and last note index, first
  // and last note time (-1 until the span started); false when none.
  virtual bool SuperTimeSpan(int i, int32_t span[4]) const {
    (void)i;
    (void)span;
    return false;
  }

  // Writes the play statistics into a result request's block, as the
  // carrier of `profile` takes them (end HP of the play result, or of the
  // PaPa play for the PaPa and survival results).
  virtual void FillStatistics(StatsProfile profile, PlayResultStats* block) const {
    (void)profile;
    (void)block;
  }

  // What the floor requests (308, 310, 312, 326) carry of the floor start
  // stage: its short floor id, 0 for the floor tower.
  virtual int32_t FloorNodeId() const { return 0; }
  // The player's guild, in the order its two words are held.
  virtual LongId GuildId() const { return LongId{}; }
};

// Installs the sources (null: the do-nothing answers). Not owned.
void SetRequestSources(RequestSources* sources);
RequestSources& GetRequestSources();

}  // namespace GamePlay
