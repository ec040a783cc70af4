// The quest popup of the quest stage: a card per quest slot with its name,
// kind, description, its progress or its prize state, its reward and, for a
// noble, the noble bonus on it; a complete quest's prize is requested here.
// The cards change only with the next quest list from the server.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct QuestEntry;
}

class QuestUIImpl;

// Layout class of "Tap/Quest.uilayout".
class QuestUI : public MYUI::PopupWindow {
 public:
  MYUI::Panel* pnlNotNoble = nullptr;
  MYUI::Label* lblNotNoble2 = nullptr;
  MYUI::Panel* pnlNoble = nullptr;
  MYUI::MultiPicture* mpicNoble = nullptr;
  MYUI::Label* lblNoble2 = nullptr;
  MYUI::Label* lblNoble1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* PicEff = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Picture* Picture6 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<QuestUI>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static QuestUIImpl* Create();
};

class QuestUIImpl : public QuestUI {
 public:
  // Quest ids from here up are special quests, with their own effect.
  static constexpr int32_t kFirstSpecialQuest = 10000;
  // The noble privilege of the quest bonus.
  static constexpr int32_t kQuestPrivilege = 8;

  static QuestUIImpl* Create();
  QuestUIImpl();

  void Show();
  void Hide();
  // Rebuilds the cards from the stage's quest slots.
  void Refresh();
  void Update(int32_t elapsedMs) { (void)elapsedMs; }
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override { (void)args; }

  // A bar's value from 0 to 1: progress over target; for a target of 0 or
  // less, full once the progress reaches it.
  static float BarValue(int32_t progress, int32_t target);

 private:
  void FillCard(MYUI::Control* card, const GamePlay::QuestEntry& quest);
  void CentreCards();

  MYUI::Rect listRoom_;  // the row's room as the layout gives it
};
