// Visible gaps in the wiring of the game.
//
// The game object reaches the layers above it through hook interfaces
// whose defaults do nothing. A hook that reaches an interface's own default
// was never wired: that is logged once and remembered, so a test over the
// shipped wiring fails on it rather than the game going silently quiet.
#pragma once

#include <string>
#include <vector>

namespace lb {

// Called by an interface's default: "<hook> is not wired", once per hook.
void LogUnwired(const char* hook);
// The hooks that reached their defaults since the last clear.
std::vector<std::string> UnwiredHooksReached();
void ClearUnwiredHooks();

}  // namespace lb
