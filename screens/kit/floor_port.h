// What the screens ask of the floor mode: the floor start stage's state,
// the friends' floor invitations and the reward box stage. The floor mode
// answers; bootstrap wires it. Every default logs once that it is not wired
// and answers "no floor", so a screen runs without it and a test installs
// a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class FloorPort {
 public:
  virtual ~FloorPort() = default;

  // The floor start stage was opened for a short floor.
  virtual bool IsShortFloorStart();
  // The goal of the current floor node as text; empty without one.
  virtual std::wstring GetFloorGoalText();
  // The floor start stage fetches its floor information again on entry.
  virtual void SetFloorRefetch(bool refetch);
  // While set, the floor action answers that the floors are closed.
  virtual void SetFloorClosed(bool closed);
  // The friends' floor invitation popup, asking for the first friends.
  virtual void ShowFriendsFloorInvite();
  // The reward box stage (24) opened on the versus score's box (type 5).
  virtual void OpenVersusRewardBox();
};

// Not owned; null restores the defaults.
void SetFloorPort(FloorPort* port);
FloorPort& Floors();

}  // namespace GamePlay
