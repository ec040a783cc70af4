// What the screens ask of the guild feature: whether the player has a
// guild, and forgetting its details at a new login. The guild data manager
// answers; bootstrap wires it. Every default logs once that it is not wired
// and answers "no guild", so a screen runs without it and a test installs
// a double (tests/fakes/).
#pragma once

namespace GamePlay {

class GuildPort {
 public:
  virtual ~GuildPort() = default;

  // Forget the player's guild details and applications.
  virtual void ResetGuildData();
  virtual bool HasGuild();
};

// Not owned; null restores the defaults.
void SetGuildPort(GuildPort* port);
GuildPort& Guild();

}  // namespace GamePlay
