/*
 * Rebuilds a list box from skill entries and reports whether there was anything to list, so the
 * answer can serve directly as the visibility of the panel around it.
 */
#include "gameplay/screens/result_skill_rows.h"

#include <string>

#include "ui/label.h"
#include "ui/list_box.h"

namespace GamePlay {

bool FillResultSkillRows(MYUI::ListBoxAdv* box, const std::vector<ResultSkillEntry>& entries) {
  if (entries.empty() || box == nullptr) return false;
  // Walks a copy of Items, because taking children out while walking the live list would upset the
  // iteration.
  for (MYUI::Control* old : std::vector<MYUI::Control*>(box->Items)) {
    box->RemoveChild(old, 0);
    old->Destroy();
  }
  for (const ResultSkillEntry& e : entries) {
    MYUI::Control* item = box->AddItem();
    if (!item) continue;
    auto* perfect = dynamic_cast<MYUI::Label*>(item->FindControlByName("LabelPerfect"));
    auto* miss = dynamic_cast<MYUI::Label*>(item->FindControlByName("LabelMiss"));
    auto* other = dynamic_cast<MYUI::Label*>(item->FindControlByName("LabelOther"));
    auto* value = dynamic_cast<MYUI::Label*>(item->FindControlByName("LabelAddValue"));
    // Each row carries all three captions; a skill other than the two named here uses LabelOther,
    // and the loop below hides the captions not chosen.
    MYUI::Label* mine = e.skill == kSkillGreatToPerfect ? perfect : e.skill == kSkillMissToGreat ? miss : other;
    for (MYUI::Label* l : {perfect, miss, other})
      if (l) l->SetVisible(l == mine);
    if (mine) mine->SetText(e.text);
    // Kind 2 adds (a count or an amount); the others take away.
    if (value) value->SetText((e.valueKind == 2 ? L"+" : L"-") + std::to_wstring(e.value));
  }
  return true;
}

}  // namespace GamePlay
