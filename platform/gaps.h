// Visible gaps in the wiring of the game.
//
// The game object reaches the layers above it through hook interfaces
// whose defaults do nothing. A hook whose owner is not built yet must not
// stay a silent no-op: the shipped wiring marks it with LogNotBuilt, which
// names what is missing once, at first use, so every run shows the gap
// until the owner is built. A hook that reaches an interface's own default
// was never wired nor marked: that is logged once too and remembered, so a
// test over the shipped wiring fails on it.
#pragma once

#include <string>
#include <vector>

namespace lb {

// "<where>: <missing> is not built yet", once per `missing`.
void LogNotBuilt(const char* where, const char* missing);
// What LogNotBuilt has named so far.
std::vector<std::string> NotBuiltReported();

// Called by an interface's default: "<hook> is not wired", once per hook.
void LogUnwired(const char* hook);
// The hooks that reached their defaults since the last clear.
std::vector<std::string> UnwiredHooksReached();
void ClearUnwiredHooks();

}  // namespace lb
