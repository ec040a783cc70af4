// The guild's answer to the screens' guild port: the guild data manager,
// asked when called.
#pragma once

#include "screens/kit/guild_port.h"

namespace GamePlay {

class GuildStorePort : public GuildPort {
 public:
  void ResetGuildData() override;
  bool HasGuild() override;
};

}  // namespace GamePlay
