// What the screens of the PaPa play ask of its stage and layer: whether
// the item page shows, the play-start request, an item acted, and the
// layer's start and blood effects. The PaPa mode answers; bootstrap wires
// it. Every default logs once that it is not wired and does nothing, so a
// screen runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class Control;
class Picture;
}  // namespace MYUI

namespace GamePlay {

class PaPaPlayPort {
 public:
  virtual ~PaPaPlayPort() = default;

  // The PaPa play stage shows its item page (it then takes the answers of
  // item purchases itself).
  virtual bool IsPaPaItemPageShown();
  // The PaPa play stage's play-start request (the item page and the role
  // panel are done).
  virtual void SendPaPaPlayRequest();
  // An item acted in the PaPa play: its notice to the stage, then the item
  // slots redrawn when its charges changed.
  virtual void OnPaPaItemUsed(int32_t itemId, bool refreshSlots);
  // The PaPa play layer's start effect (score-gain item) or blood effect
  // (protection item).
  virtual void PlayPaPaStartEffect();
  virtual void PlayPaPaBloodEffect();
};

// Not owned; null restores the defaults.
void SetPaPaPlayPort(PaPaPlayPort* port);
PaPaPlayPort& PaPaPlay();

}  // namespace GamePlay
