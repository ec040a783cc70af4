// The guild records: a guild's details, a member (or hero) of the player's
// guild, and an application to it. Records are plain values: every holder
// keeps its own copy, so nothing points into a store that may be cleared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GuildInfo;
struct GuildMemberEntryInfo;
struct GuildApplicantInfo;

namespace GamePlay {

// Two words in the order they travel; both 0 means no guild.
struct GuildKey {
  uint32_t words[2] = {0, 0};
  bool IsZero() const { return words[0] == 0 && words[1] == 0; }
  bool operator==(const GuildKey&) const = default;
};

class GuildMemberInfo {
 public:
  virtual ~GuildMemberInfo() = default;
  // A member entry of the member list (523) or the hero list (544, whose
  // praise count follows each entry).
  static GuildMemberInfo FromEntry(const GuildMemberEntryInfo& entry, uint32_t praiseCount = 0);

  std::string openId;    // the key members are found by
  std::string nickname;  // UTF-8
  int32_t level = 0;
  uint32_t role = 0;  // 1 leader, 2 elite, 3 member
  int32_t todayVitality = 0;
  int32_t totalVitality = 0;
  int32_t praiseCount = 0;
};

class GuildApplyInfo {
 public:
  virtual ~GuildApplyInfo() = default;
  static GuildApplyInfo FromEntry(const GuildApplicantInfo& entry);

  std::string openId;    // the key applications are found and answered by
  std::string nickname;  // UTF-8
  int32_t level = 0;
  int32_t secondValue = 0;  // carried, never read
  uint32_t applyKey = 0;    // sent back when the application is answered
};

class GuildDetailInfo {
 public:
  virtual ~GuildDetailInfo() = default;
  // A guild entry of the list, search and rank answers; the lists stay
  // empty and the fields the entry lacks stay cleared.
  static GuildDetailInfo CreateFromEntry(const GuildInfo& entry);
  void Clear();

  GuildKey guildId;
  uint32_t area = 0;     // key of the area table
  uint8_t joinRule = 0;  // 1 by permission, 2 no rule, 3 deny all
  std::string name;      // UTF-8, at most 63 bytes
  std::string notice;    // UTF-8, at most 127 bytes
  int32_t level = 0;
  int32_t activity = 0;
  int32_t activityNext = 0;
  int32_t areaRank = 0;  // 0: not ranked
  int32_t memberCount = 0;
  int32_t memberMax = 0;
  int32_t role = 0;  // the player's own: 1 leader, 2 elite, 3 member, 0 unknown
  int32_t praiseLeft = 0;
  std::string leaderOpenId;
  std::string leaderName;
  std::vector<GuildMemberInfo> members;
  std::vector<GuildMemberInfo> heroes;
  std::vector<GuildApplyInfo> applications;
};

}  // namespace GamePlay
