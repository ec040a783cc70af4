// The one store of the player's guild: its details (with the member, hero
// and application lists), the guilds the player has applied to and the
// guild song. It registers for the guild answers before any stage or panel
// exists, so every screen that handles the same answer reads the updated
// store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "gameplay/play/play_context.h"
#include "guild/guild_records.h"

namespace GamePlay {

class GuildDataManager : public MsgHander, public EventManagerHandler, public GuildSongView {
 public:
  // The membership alerts: the player turned out to have a guild (53) or
  // to have none (54); the current stage acts on their confirmation.
  static constexpr int32_t kHasGuildAlert = 53;
  static constexpr int32_t kNoGuildAlert = 54;

  static GuildDataManager* GetInstance();

  void HanderMessage(const MessageRecord* record) override;
  // Event 30 (logged out) forgets everything Reset forgets.
  void OnEvent(int eventId) override;

  bool HasGuild() const { return !details.guildId.IsZero(); }
  // Clears the details and empties appliedGuilds.
  void Reset();
  // Null before the login answer named a song, or for a song the table lacks.
  const GuildSongRow* GetGuildSongRow() const override;
  bool IsApplied(const GuildKey& id) const;
  void AddAppliedGuild(const GuildKey& id);
  void RemoveAppliedGuild(const GuildKey& id);
  std::string GetNotice() const { return details.notice; }

  // The player's guild. The member, hero and application panels fill its
  // lists; this store fills the rest from 517 and the heroes from 544.
  GuildDetailInfo details;
  std::vector<GuildKey> appliedGuilds;
  uint32_t guildSongId = 0;  // key of the guild song table; from the login answer

 private:
  GuildDataManager();
};

}  // namespace GamePlay
