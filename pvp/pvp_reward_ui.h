// The PVP reward popup: the reward summary (446) set into a sentence, the
// count between its two texts and three numbers below. The PVP main stage
// makes it on the first summary and shows it while results wait to be
// seen; it sends nothing and closes on its close button or its mask.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

struct PvpMainQueryResponse;

namespace MYUI {
class Button;
}  // namespace MYUI

// Layout class of "Tap/PvpReward.uilayout".
class PvpRewardUI : public MYUI::PopupWindow {
 public:
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpRewardUI>> Bindings();
  static MYUI::Window* Create();
};

class PvpRewardUIImpl : public PvpRewardUI {
 public:
  static PvpRewardUIImpl* Create();
  PvpRewardUIImpl();

  void Init() {}
  // Fills the popup from the summary and shows it.
  void Show(const PvpMainQueryResponse& summary);
  void Close();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
