// What both play screens' HUDs have (the key-mode play's and the PaPa
// play's): the role card that slides in before the first note, the three
// skill slots with their charges and the timed skill's cooldown, and the
// three item slots. A play screen's layout class derives from it and adds
// the rest of its layout; the screen says how its card slides, which items
// its slots hold and how their icons arrive.
#pragma once

#include <cstdint>
#include <string>

#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
// The icon number of what a slot holds: the buy-list row of its item, the
// catalogue row of its skill; -1 when there is no row.
int32_t ItemIconOf(int32_t itemId);
int32_t SkillIconOf(int32_t type);
// "<digits>.png" gives the icon number; anything else -1.
int32_t IconIdOfFile(const std::string& name);
}  // namespace GamePlay

class PlayHudUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture36 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* PanelAllCombo = nullptr;
  MYUI::Picture* m_pItemShade3 = nullptr;
  MYUI::Picture* m_pItemShade2 = nullptr;
  MYUI::Picture* m_picEffectItem3 = nullptr;
  MYUI::Picture* m_picEffectItem2 = nullptr;
  MYUI::Picture* m_picItem3 = nullptr;
  MYUI::Picture* m_picItem2 = nullptr;
  MYUI::Picture* m_picEffectItem1 = nullptr;
  MYUI::Picture* m_pItemShade1 = nullptr;
  MYUI::Picture* m_picItem1 = nullptr;
  MYUI::Label* m_lblCD3 = nullptr;
  MYUI::Label* m_lblCD2 = nullptr;
  MYUI::Label* m_lblCD1 = nullptr;
  MYUI::Picture* m_picEffectSkill2 = nullptr;
  MYUI::Picture* m_shade3 = nullptr;
  MYUI::Picture* m_shade2 = nullptr;
  MYUI::Picture* m_picEffectSkill3 = nullptr;
  MYUI::Picture* m_picSkill2 = nullptr;
  MYUI::Button* m_pBtnSkillNum2 = nullptr;
  MYUI::Picture* m_picSkill3 = nullptr;
  MYUI::Button* m_pBtnSkillNum3 = nullptr;
  MYUI::Picture* m_picEffectSkill1 = nullptr;
  MYUI::Picture* m_shade1 = nullptr;
  MYUI::Picture* m_picSkill1 = nullptr;
  MYUI::Button* m_pBtnSkillNum1 = nullptr;

  // The role's slot skills, in the role's order, three at the most: a
  // skill with charges shows their count, the timed skill its cooldown. A
  // play without skills (none chosen, a versus room that blocks them, no
  // role) shows empty slots.
  void RefreshSkillSlots();
  // Every frame: the timed skill's slot shows its seconds and shade while
  // it cools down.
  void UpdateTimedSkillCooldown();
  // Shows the icon `iconId` in the slot that holds it once its file is
  // there; `downloadAllowed` fetches a missing one. The layout alone keeps
  // its own slot pictures.
  virtual void SetSlotIcon(int32_t iconId, bool downloadAllowed) {
    (void)iconId;
    (void)downloadAllowed;
  }

 protected:
  // The role card: the role's picture and name, and the two skills it
  // names, each a name and a value (a skill without texts hides its row).
  void FillRoleCard();
  // Set, the refresh logs each slot it fills under this name.
  const char* slotLogName_ = nullptr;

 private:
  int32_t shownCooldown_ = -1;  // the seconds the timed skill's label shows
};
