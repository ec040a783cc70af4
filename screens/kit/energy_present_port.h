// What the friend rank rows ask of the energy presents between friends:
// whether the player accepts them, the rows whose present and ask buttons
// the feature decides, and the present, ask and list requests. The shop's
// energy-present stage answers; bootstrap wires it. Every default logs once
// that it is not wired and does nothing, so a screen runs without it and a
// test installs a double (tests/fakes/).
#pragma once

#include <string>

namespace MYUI {
class Control;
}  // namespace MYUI

namespace GamePlay {

class EnergyPresentPort {
 public:
  virtual ~EnergyPresentPort() = default;

  // The player accepts energy presents.
  virtual bool IsEnergyReceiveOn();
  // The energy-present handler exists (it takes the present answers).
  virtual void EnsurePresentEnergy();
  // The friend rows whose energy buttons the present feature decides.
  virtual void AddEnergyRow(MYUI::Control* row);
  virtual void RemoveEnergyRowsOf(MYUI::Control* list);
  virtual void SetEnergyPresented(const std::string& openId);
  virtual void PresentEnergyTo(const std::string& openId);
  virtual void AskEnergyFrom(const std::string& openId);
  virtual void SendFetchPresentList();
};

// Not owned; null restores the defaults.
void SetEnergyPresentPort(EnergyPresentPort* port);
EnergyPresentPort& EnergyPresents();

}  // namespace GamePlay
