/*
 * Turns the protocol's fixed-size entries into records that own their text, so a record outlives
 * the message it was read from. Each factory starts from a default record and copies what the
 * entry carries, which leaves the other fields at their defaults.
 */
#include "guild/guild_records.h"

#include <cstring>

#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"

namespace GamePlay {

namespace {

// The codec ends every text inside its member; the bound only guards a
// record filled some other way.
template <size_t N>
std::string Text(const char (&field)[N]) {
  // A field without a terminator yields all N bytes and is not read beyond its end.
  return std::string(field, strnlen(field, N));
}

}  // namespace

GuildMemberInfo GuildMemberInfo::FromEntry(const GuildMemberEntryInfo& entry, uint32_t praiseCount) {
  GuildMemberInfo m;
  m.openId = Text(entry.openId);
  m.nickname = Text(entry.nickName);
  m.role = entry.position;
  m.level = static_cast<int32_t>(entry.level);
  m.totalVitality = static_cast<int32_t>(entry.vitality);
  m.todayVitality = static_cast<int32_t>(entry.todayVitality);
  // Comes from the caller, not from the entry; 0 when none is passed.
  m.praiseCount = static_cast<int32_t>(praiseCount);
  return m;
}

GuildApplyInfo GuildApplyInfo::FromEntry(const GuildApplicantInfo& entry) {
  GuildApplyInfo a;
  a.openId = Text(entry.openId);
  a.nickname = Text(entry.nickName);
  a.level = static_cast<int32_t>(entry.level);
  a.secondValue = static_cast<int32_t>(entry.value2);
  a.applyKey = entry.applyId;
  return a;
}

GuildDetailInfo GuildDetailInfo::CreateFromEntry(const GuildInfo& entry) {
  GuildDetailInfo g;
  g.guildId.words[0] = entry.guildId.word1;
  g.guildId.words[1] = entry.guildId.word2;
  g.name = Text(entry.guildName);
  g.level = static_cast<int32_t>(entry.level);
  g.activity = static_cast<int32_t>(entry.activity);
  g.memberCount = static_cast<int32_t>(entry.memberCount);
  g.memberMax = static_cast<int32_t>(entry.memberLimit);
  g.leaderOpenId = Text(entry.leaderOpenId);
  g.leaderName = Text(entry.leaderName);
  g.notice = Text(entry.announcement);
  return g;
}

// Assigning a fresh record resets every field and empties the three lists.
void GuildDetailInfo::Clear() { *this = GuildDetailInfo(); }

}  // namespace GamePlay
