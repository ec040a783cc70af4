// What the screens ask of the shop's energy: the count and its texts on
// the top bar, whether plays cost energy, the unit a start spends and gives
// back when its play never began, and the purchase popup. The shop's
// energy monitor answers; bootstrap wires it. Every default logs once that
// it is not wired and answers "no energy, nothing charged", so a screen
// runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class EnergyPort {
 public:
  virtual ~EnergyPort() = default;

  virtual int32_t GetEnergyCount();
  virtual void SetEnergyCount(int32_t energy);
  // Energy above five as text, empty at five or less.
  virtual std::wstring GetExtraEnergyText();
  // Time to the next energy as clock text, empty when full. The text is
  // the port's own, good until the next call: a label refreshed ten times
  // a second copies it only when it changed.
  virtual const std::wstring& GetEnergyCountdownText();
  // Plays cost energy (the monitor's cost switch).
  virtual bool IsEnergyCharged();
  // The energy of the play about to start was spent (and is given back
  // when the player backs out of the loading).
  virtual bool IsEnergySpent();
  virtual void SetEnergySpent(bool spent);
  virtual void ShowBuyEnergy();

  // A start that did not reach its play gives its spent energy back, once;
  // true when there was one to give.
  bool GiveBackSpentEnergy();
};

// Not owned; null restores the defaults.
void SetEnergyPort(EnergyPort* port);
EnergyPort& Energy();

}  // namespace GamePlay
