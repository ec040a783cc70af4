// The quest popup of the quest stage: a card per quest the stage keeps.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Label;
class ListBoxAdv;
}  // namespace MYUI

class QuestUIImpl;

// Layout class of "Tap/Quest.uilayout".
class QuestUI : public MYUI::PopupWindow {
 public:
  MYUI::Label* Label1 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<QuestUI>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static QuestUIImpl* Create();
};

// Until the cards show rewards and prizes, each shows the quest's name,
// description and progress.
class QuestUIImpl : public QuestUI {
 public:
  static QuestUIImpl* Create();
  QuestUIImpl();

  void Show();
  void Hide();
  void Refresh();
  void Update(int32_t elapsedMs) { (void)elapsedMs; }
};
