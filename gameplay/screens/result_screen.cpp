/*
 * Fills and shows the controls the result screens share, through protected methods for a derived
 * screen to call once its layout has set the control pointers. A null pointer is skipped, so a
 * layout may lack a control. ShowWaysOut sets Button3 and Label7 along with its group and so
 * overrides ShowShareButton; a screen that brings the buttons back has to settle sharing again
 * afterwards.
 */
#include "gameplay/screens/result_screen.h"

#include <initializer_list>
#include <vector>

#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/result_skill_rows.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

}  // namespace

void ResultScreenUI::WriteCaptions(int playMode) {
  if (Label15) Label15->SetText(Text(playMode == GamePlay::kPlayRace ? TextId::kRaceResult : TextId::kSongCleared));
  if (Label11) Label11->SetText(Text(TextId::kBackToSongs));
  if (Label7) Label7->SetText(Text(TextId::kShare));
  if (Label16) Label16->SetText(Text(TextId::kRanks));
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label11, Label8, Label16})
    if (c) c->SetCanPress(false);
  if (Label10) Label10->SetText(L"");
}

void ResultScreenUI::ShowShareButton(bool canShare) {
  SetShown(Button3, canShare);
  SetShown(Label7, canShare);
}

void ResultScreenUI::ShowWaysOut(bool shown, bool inMatch) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Button3, btnOnceMore, Label8, PictureShareSfx, Label7})
    SetShown(c, shown);
  // These four need both conditions: with `shown` true they still stay hidden inside a match, and
  // with `shown` false they go in either case.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Button2, Label11, Button1, Label16})
    SetShown(c, shown && !inMatch);
}

void ResultScreenUI::ShowSkillEffects(bool withSkills, int32_t score, int32_t experience) {
  std::vector<GamePlay::ResultSkillEntry> list;
  if (withSkills) GamePlay::SkillEffectState::GetInstance()->BuildResultSkillList(list, score, experience);
  // Without skills the list stays empty, so the fill answers false and the panel is hidden.
  SetShown(PanelRoleTip, GamePlay::FillResultSkillRows(ListBoxAdvProperty, list));
}
