/*
 * Fills the role card and the three skill slots of a play HUD, and looks up the icon numbers of
 * items and skills. RefreshSkillSlots decides which skill each slot holds and keeps its type in
 * the picture's UserValue; UpdateTimedSkillCooldown later finds the timed skill by that value.
 * Both share shownCooldown_, the seconds last written to the label, so the refresh has to come
 * before the per-frame updates.
 */
#include "gameplay/screens/play_hud.h"

#include <algorithm>
#include <array>

#include "data/table_helper.h"
#include "data/table_records.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

using GamePlay::SkillEffectState;

// Skills shown in the slots are the role's properties of group 2; the
// timed skill shows a cooldown instead of charges.
constexpr int32_t kSkillGroup = 2;
constexpr int32_t kSlotSkills[] = {GamePlay::kSkillMissToGreat,     GamePlay::kSkillGreatToPerfect,
                                   GamePlay::kSkillAutoHit,         GamePlay::kSkillMissToGreatLate,
                                   GamePlay::kSkillTimed,           GamePlay::kSkillMissToPerfect};

void SetShown(MYUI::Control* c, bool visible) {
  if (c) c->SetVisible(visible);
}

bool IsSlotSkill(int32_t type) {
  return std::find(std::begin(kSlotSkills), std::end(kSlotSkills), type) != std::end(kSlotSkills);
}

// The controls of one slot; each may be null when the layout lacks it, so every use checks first.
struct SkillSlot {
  MYUI::Picture* picture;
  MYUI::Button* count;
  MYUI::Picture* shade;
  MYUI::Label* cooldown;
};

}  // namespace

namespace GamePlay {

int32_t ItemIconOf(int32_t itemId) {
  const BuyNewRow* row = TableHelper::GetInstance()->FindBuyNewByItem(itemId);
  return row ? row->iconId : -1;
}

int32_t SkillIconOf(int32_t type) {
  const CharacterPropertyRow* row = TableHelper::GetInstance()->FindCharacterProperty(type);
  return row ? row->displayId : -1;
}

int32_t IconIdOfFile(const std::string& name) {
  constexpr size_t kSuffix = 4, kMaxDigits = 9;
  // At most nine digits are taken, so the largest id, 999999999, still fits an int32_t. A bare
  // ".png" has no digits and gives -1.
  if (name.size() <= kSuffix || name.size() - kSuffix > kMaxDigits ||
      name.compare(name.size() - kSuffix, kSuffix, ".png") != 0)
    return -1;
  int32_t id = 0;
  for (size_t i = 0; i + kSuffix < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    // For "12.png" the id goes 0, 1, 12.
    id = id * 10 + (name[i] - '0');
  }
  return id;
}

}  // namespace GamePlay

void PlayHudUI::FillRoleCard() {
  const GamePlay::PlayRoleView& role = GamePlay::CurrentRoleView();
  // The result links keep one role picture loader per control, so a late
  // download still lands in this card only.
  if (Picture36) GamePlay::CurrentResultLinks().ShowRolePicture(Picture36);
  if (Label7) Label7->SetText(role.GetCurrentRoleName());
  SetShown(Panel2, true);
  int first = 0, second = 0;
  SkillEffectState::GetInstance()->GetShownSkills(first, second);
  // A skill number of 0, or one without property texts, hides both labels of its row, so texts
  // from an earlier fill never stay visible.
  auto fill = [&](int skill, MYUI::Label* name, MYUI::Label* value) {
    std::wstring n, v;
    const bool has = skill != 0 && role.GetPropertyTexts(skill, n, v);
    if (has && name) name->SetText(n + L" ");
    if (has && value) value->SetText(v);
    SetShown(name, has);
    SetShown(value, has);
  };
  fill(first, Label8, Label9);
  // The second row's labels run the other way round: Label11 is the name and Label10 the value.
  fill(second, Label11, Label10);
}

void PlayHudUI::RefreshSkillSlots() {
  const SkillSlot slots[] = {{m_picSkill1, m_pBtnSkillNum1, m_shade1, m_lblCD1},
                             {m_picSkill2, m_pBtnSkillNum2, m_shade2, m_lblCD2},
                             {m_picSkill3, m_pBtnSkillNum3, m_shade3, m_lblCD3}};
  // All slots are emptied before the early return below, so a play without skills shows none.
  // Resetting UserValue also stops the per-frame update from finding the timed skill in a slot it
  // has left.
  for (const SkillSlot& slot : slots) {
    if (slot.picture) {
      slot.picture->SetVisible(false);
      slot.picture->UserValue = 0;
    }
    SetShown(slot.count, false);
    SetShown(slot.shade, false);
    SetShown(slot.cooldown, false);
  }
  shownCooldown_ = -1;  // the timed skill may land in another slot's label
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  if (!skills->IsSkillMode() || skills->IsPvpRoomSkillBlocked() || !GamePlay::HasCurrentRole()) return;
  // Counts filled slots, not the role's types, so a skipped skill leaves no gap: if the first type
  // has 0 charges and the second has 2, the second takes slot 1.
  size_t next = 0;
  for (const int32_t type : GamePlay::CurrentRoleView().GetPropertyTypes(kSkillGroup)) {
    if (next == std::size(slots)) break;
    // The timed skill is let through without a look at its charges, since its slot shows a
    // cooldown.
    if (!IsSlotSkill(type) || (type != GamePlay::kSkillTimed && skills->GetSkillCharges(type) == 0)) continue;
    const SkillSlot& slot = slots[next++];
    if (slotLogName_) LB_LOG("%s skill slot %d", slotLogName_, type);
    if (slot.picture) {
      slot.picture->UserValue = type;
      slot.picture->SetVisible(true);
    }
    if (type == GamePlay::kSkillTimed) {
      // The cooldown label itself appears with the next frame's update.
      if (const int32_t seconds = skills->GetTimedSkillSeconds(); seconds > 0) {
        if (slot.cooldown) slot.cooldown->SetText(std::to_wstring(seconds));
        // Recorded with the text, so the next update only has to show the label, not build the
        // same text again.
        shownCooldown_ = seconds;
        SetShown(slot.shade, true);
      }
    } else {
      SetCountBadge(slot.count, skills->GetSkillCharges(type), 2, 0);
    }
    // A skill without a catalogue row gives -1 and asks for no icon; its slot still shows.
    if (const int32_t icon = GamePlay::SkillIconOf(type); icon >= 0) SetSlotIcon(icon, true);
  }
}

void PlayHudUI::UpdateTimedSkillCooldown() {
  const SkillSlot slots[] = {{m_picSkill1, m_pBtnSkillNum1, m_shade1, m_lblCD1},
                             {m_picSkill2, m_pBtnSkillNum2, m_shade2, m_lblCD2},
                             {m_picSkill3, m_pBtnSkillNum3, m_shade3, m_lblCD3}};
  for (const SkillSlot& slot : slots) {
    if (!slot.picture || slot.picture->UserValue != GamePlay::kSkillTimed) continue;
    const int32_t seconds = SkillEffectState::GetInstance()->GetTimedSkillSeconds();
    // At 0 seconds the label and shade are hidden but the text and shownCooldown_ stay, so a new
    // cooldown rewrites the label only if its seconds differ from the last ones shown.
    const bool cooling = seconds >= 1;
    // Set only when the second changes: no text is built on the other
    // frames, and a label redraws its text on every set.
    if (cooling && slot.cooldown && seconds != shownCooldown_) {
      slot.cooldown->SetText(std::to_wstring(seconds));
      shownCooldown_ = seconds;
    }
    SetShown(slot.cooldown, cooling);
    SetShown(slot.shade, cooling);
    // The refresh result has one slot to serve here: the search ends at the first that holds the
    // timed skill.
    return;
  }
}
