// The manager of the top bar window (no stage id). Screens show it on
// entry (the main page without the back button) and hide it on leaving;
// the frame loop ticks its energy units; it answers the messages and
// events that change what the bar shows.
#pragma once

#include <cstdint>

#include "core/event_manager.h"
#include "core/msg_hander.h"

class TopBarUIImpl;

namespace GamePlay {

class TopBarStage : public MsgHander, public EventManagerHandler {
 public:
  static TopBarStage* GetInstance();

  void Show(bool withBack);
  // Hides the bar and the top-up window and releases the bar's textures.
  void Hide();
  void EnsureWindow();
  // Per frame: the energy units of a visible bar follow the energy.
  void UpdateEnergyUnits(int elapsedMs);
  void OpenBuyGold(int32_t tab);
  // Null until the first Show, EnsureWindow or OpenBuyGold.
  TopBarUIImpl* GetWindow() const { return window_; }

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

 private:
  TopBarStage();
  TopBarUIImpl* window_ = nullptr;
};

}  // namespace GamePlay
