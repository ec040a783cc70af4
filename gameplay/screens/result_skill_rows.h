// The rows of the role skills a play used, as every result screen lists
// them: one row per skill, the skill's own caption label shown (a saved
// perfect, a saved miss or another skill) and its amount signed.
#pragma once

#include <vector>

#include "gameplay/play/skill_effect_state.h"

namespace MYUI {
class ListBoxAdv;
}

namespace GamePlay {

// Replaces the rows of `box` with one per entry. An empty list or no box
// leaves the rows as they are and answers false: the caller hides the
// panel.
bool FillResultSkillRows(MYUI::ListBoxAdv* box, const std::vector<ResultSkillEntry>& entries);

}  // namespace GamePlay
