// The PVP result list (the window of stage 45): one row per recent match
// with the opponent's head and name, the rank badge, the match's state
// (waiting for the result, or decided with what it brought) and, for a
// decided match, the button that asks for its comparison.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window.h"

struct FetchPvpInfoResponse;

namespace MYUI {
class Button;
}  // namespace MYUI

// Layout class of "Tap/PvpList.uilayout".
class PvpListUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* BlankDesc = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Picture* Picture6 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpListUI>> Bindings();
  static MYUI::Window* Create();
};

class PvpListUIImpl : public PvpListUI {
 public:
  static PvpListUIImpl* Create();
  PvpListUIImpl();

  void Init();
  void Show();
  void Hide();
  void Update(int32_t deltaMs) { (void)deltaMs; }
  // Rebuilds the rows from a result list answer, in the server's order.
  void FillList(const FetchPvpInfoResponse& list);
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
