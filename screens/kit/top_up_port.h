// What the screens ask of the shop's top-up window: made once by the
// screen that offers it, then opened and refreshed. The shop answers;
// bootstrap wires it. Every default logs once that it is not wired and
// makes no window, so a screen runs without it and a test installs a
// double (tests/fakes/).
#pragma once

#include <cstdint>

namespace MYUI {
class Window;
}  // namespace MYUI

namespace GamePlay {

class TopUpPort {
 public:
  virtual ~TopUpPort() = default;

  // The top-up window, made hidden; Open shows it on a tab (2: diamonds to
  // gold).
  virtual MYUI::Window* CreateBuyGold();
  virtual void OpenBuyGold(MYUI::Window* buyGold, int32_t tab);
  virtual void RefreshBuyGold(MYUI::Window* buyGold);
};

// Not owned; null restores the defaults.
void SetTopUpPort(TopUpPort* port);
TopUpPort& TopUp();

}  // namespace GamePlay
