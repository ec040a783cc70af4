/*
 * Keeps the player's guild state current from server answers, so that screens can read it from one
 * place. The first GetInstance call builds the object and registers it for sub-messages and
 * events. HanderMessage then picks the answer by its sub id and copies its fields into `details`
 * or appliedGuilds, while the log-out event empties both through Reset.
 */
#include "guild/guild_data_manager.h"

#include <algorithm>
#include <cstring>

#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/table_helper.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"

namespace GamePlay {

namespace {

GuildKey KeyOf(const LongId& id) { return GuildKey{{id.word1, id.word2}}; }

// A field filled to its last byte has no terminator, so the search stops at N: a four-byte field
// holding "abcd" gives all four characters.
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Leaves the heroes and praiseLeft alone, as other answers fill those.
void SetGuildDetails(GuildDetailInfo& d, const FetchMyGuildInfoResponse& a) {
  d.guildId = KeyOf(a.guildId);
  d.name = Text(a.guildName);
  d.area = a.area;
  d.joinRule = a.joinSetting;
  d.level = static_cast<int32_t>(a.level);
  d.activity = static_cast<int32_t>(a.activity);
  d.activityNext = static_cast<int32_t>(a.activityMax);
  d.notice = Text(a.announcement);
  d.memberCount = static_cast<int32_t>(a.memberCount);
  d.memberMax = static_cast<int32_t>(a.memberLimit);
  d.leaderOpenId = Text(a.leaderOpenId);
  d.leaderName = Text(a.leaderName);
  d.role = a.myPosition;
}

}  // namespace

GuildDataManager* GuildDataManager::GetInstance() {
  // Never deleted, so the handlers registered in the constructor stay valid until the program
  // ends.
  static GuildDataManager* instance = new GuildDataManager();
  return instance;
}

GuildDataManager::GuildDataManager() {
  // Filled before registering, so the dispatcher finds the wanted id in place when it receives the
  // handler.
  m_msgIds = {MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
}

void GuildDataManager::Reset() {
  details.Clear();
  appliedGuilds.clear();
}

void GuildDataManager::OnEvent(int eventId) {
  if (eventId == GameEvent::kLoggedOut) Reset();
}

const GuildSongRow* GuildDataManager::GetGuildSongRow() const {
  if (guildSongId == 0) return nullptr;
  return TableHelper::GetInstance()->FindGuildSong(static_cast<int32_t>(guildSongId));
}

bool GuildDataManager::IsApplied(const GuildKey& id) const {
  return std::find(appliedGuilds.begin(), appliedGuilds.end(), id) != appliedGuilds.end();
}

void GuildDataManager::AddAppliedGuild(const GuildKey& id) {
  if (!IsApplied(id)) appliedGuilds.push_back(id);
}

// Erasing one match is enough, because AddAppliedGuild lets in no second copy; an id not in the
// list changes nothing.
void GuildDataManager::RemoveAppliedGuild(const GuildKey& id) {
  auto it = std::find(appliedGuilds.begin(), appliedGuilds.end(), id);
  if (it != appliedGuilds.end()) appliedGuilds.erase(it);
}

void GuildDataManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kGuildApplyResponse:
      if (const auto* a = record->Body<GuildApplyResponse>(); a && a->result == 0) AddAppliedGuild(KeyOf(a->guildId));
      break;
    case SubId::kGuildApplyCancelResponse:
      if (const auto* a = record->Body<GuildApplyCancelResponse>(); a && a->result == 0)
        RemoveAppliedGuild(KeyOf(a->guildId));
      break;
    case SubId::kFetchAppliedGuildsResponse:
      if (const auto* a = record->Body<FetchAppliedGuildsResponse>(); a && a->result == 0) {
        // The answer replaces the whole list; a failed one never gets here, so the old list
        // survives it.
        appliedGuilds.clear();
        for (const LongId& id : a->guildIds) AddAppliedGuild(KeyOf(id));
      }
      break;
    case SubId::kFetchMyGuildInfoResponse:
      if (const auto* a = record->Body<FetchMyGuildInfoResponse>()) {
        // This error is a real answer, that the player has no guild, so the stored one is dropped.
        // Other errors say nothing about membership and leave the details as they were.
        if (a->result == ErrorId::kGuildNone) {
          details.Clear();
        } else if (a->result == 0) {
          SetGuildDetails(details, *a);
        }
      }
      break;
    case SubId::kFetchGuildHeroesResponse:
      if (const auto* a = record->Body<FetchGuildHeroesResponse>(); a && a->result == 0) {
        details.praiseLeft = static_cast<int32_t>(a->praisesLeft);
        details.heroes.clear();
        for (const GuildHeroInfo& h : a->heroes) details.heroes.push_back(GuildMemberInfo::FromEntry(h.member, h.praiseCount));
      }
      break;
    case SubId::kGuildPraiseResponse:
      // Comes before the result is looked at, so that a refused praise also ends the loading
      // display.
      HideLoading();
      if (const auto* a = record->Body<GuildPraiseResponse>(); a && a->result == 0) {
        details.praiseLeft = static_cast<int32_t>(a->praisesLeft);
        const std::string praised = Text(a->openId);
        // The count is raised here without fetching the heroes again: 12 praises become 13. If the
        // praised player is not in the list, only praiseLeft changes.
        for (GuildMemberInfo& hero : details.heroes) {
          if (hero.openId == praised) {
            ++hero.praiseCount;
            break;
          }
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace GamePlay
