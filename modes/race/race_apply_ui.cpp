/*
 * Shows the race's texts on two pages that share one window. A table ties each label to a field of
 * the race row and to a page; ShowPage fills the labels from it and blanks those of the other
 * page, while MarkTab sets the two tab buttons to match. Refresh always starts on page 1, and a
 * touch on a tab calls the same pair, which must be given the same page to stay in step.
 */
#include "modes/race/race_apply_ui.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/label.h"

using GamePlay::MatchRow;
using GamePlay::RowText;

namespace {

// Label3b and Label4b are bound by an explicit layout name that differs from the member's own:
// they ask for "Label3" and "Label4".
const MYUI::ControlBinding<RaceApplyUI> kBindings[] = {
    LB_BIND_CONTROL(RaceApplyUI, ButtonBack), LB_BIND_CONTROL(RaceApplyUI, Label1),
    LB_BIND_CONTROL(RaceApplyUI, ButtonPhone), LB_BIND_CONTROL(RaceApplyUI, ButtonPad),
    LB_BIND_CONTROL(RaceApplyUI, Button1),     LB_BIND_CONTROL(RaceApplyUI, Button2),
    LB_BIND_CONTROL(RaceApplyUI, Label2),      LB_BIND_CONTROL(RaceApplyUI, Label5),
    LB_BIND_CONTROL(RaceApplyUI, Label11),     LB_BIND_CONTROL(RaceApplyUI, Label12),
    LB_BIND_CONTROL(RaceApplyUI, Label10),     LB_BIND_CONTROL(RaceApplyUI, Label18),
    LB_BIND_CONTROL(RaceApplyUI, Label19),     LB_BIND_CONTROL(RaceApplyUI, Label8),
    LB_BIND_CONTROL(RaceApplyUI, Label3),      LB_BIND_CONTROL(RaceApplyUI, Label4),
    LB_BIND_CONTROL(RaceApplyUI, Label6),      LB_BIND_CONTROL(RaceApplyUI, Label7),
    LB_BIND_CONTROL(RaceApplyUI, Picture20),   LB_BIND_CONTROL(RaceApplyUI, Label9),
    LB_BIND_CONTROL(RaceApplyUI, Label13),     LB_BIND_CONTROL(RaceApplyUI, Label14),
    LB_BIND_CONTROL(RaceApplyUI, Label15),     LB_BIND_CONTROL(RaceApplyUI, Label16),
    LB_BIND_CONTROL(RaceApplyUI, Label17),     MYUI::Bind<&RaceApplyUI::Label3b>("Label3"),
    MYUI::Bind<&RaceApplyUI::Label4b>("Label4"), LB_BIND_CONTROL(RaceApplyUI, Picture21),
    LB_BIND_CONTROL(RaceApplyUI, Picture22),   LB_BIND_CONTROL(RaceApplyUI, Picture24),
};

// A page label and the race row's text it shows; the long texts wrap with
// a wider line gap.
struct PageText {
  // Pointers to members, so one constant table serves whichever screen and race row ShowPage
  // applies them to.
  MYUI::Label* RaceApplyUI::*label;
  const RowText MatchRow::*text;
  // Either 1 or 2. ShowPage compares with these two values alone, so an entry with another number
  // would be blanked on both pages.
  int page;
  bool wideGap;
};
// A new text needs only an entry here, with its label bound above; both loops in ShowPage then
// pick it up.
constexpr PageText kPageTexts[] = {
    {&RaceApplyUI::Label2, &MatchRow::t212, 1, false},   {&RaceApplyUI::Label5, &MatchRow::t276, 1, false},
    {&RaceApplyUI::Label11, &MatchRow::t340, 1, false},  {&RaceApplyUI::Label12, &MatchRow::t540, 1, false},
    {&RaceApplyUI::Label10, &MatchRow::t604, 1, false},  {&RaceApplyUI::Label18, &MatchRow::t804, 1, false},
    {&RaceApplyUI::Label19, &MatchRow::t868, 1, true},   {&RaceApplyUI::Label8, &MatchRow::t1892, 2, true},
    {&RaceApplyUI::Label3, &MatchRow::t2092, 2, true},   {&RaceApplyUI::Label4, &MatchRow::t2292, 2, true},
    {&RaceApplyUI::Label6, &MatchRow::t2492, 2, true},   {&RaceApplyUI::Label7, &MatchRow::t2692, 2, true},
};
constexpr int32_t kWideLineGap = 20;
constexpr uint8_t kLoopRepeats = 1;

}  // namespace

void RaceApplyUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<RaceApplyUI>> RaceApplyUI::Bindings() { return kBindings; }

MYUI::Window* RaceApplyUI::Create() { return ScreenKit::CreateScreen<RaceApplyUIImpl>("RaceApply"); }

RaceApplyUIImpl* RaceApplyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RaceApplyUIImpl();
}

RaceApplyUIImpl::RaceApplyUIImpl() { AddSpriteSet("RaceApply"); }

void RaceApplyUIImpl::Refresh() {
  if (Label1) Label1->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBack));
  ScreenKit::SetShown(ButtonPhone, false);
  ScreenKit::SetShown(ButtonPad, false);
  ShowPage(1);
  MarkTab(1);
  if (Picture20) {
    Picture20->SetLoopAnimPlaying(true);
    Picture20->SetCanPress(false);
    Picture20->SetLoopAnimOption(kLoopRepeats);
  }
}

// The disabled tab marks the page shown.
void RaceApplyUIImpl::MarkTab(int page) {
  // Page 1 disables Button1 and enables Button2; any other page does the reverse, the same split
  // ShowPage makes.
  if (Button1) Button1->SetEnabled(page != 1);
  if (Button2) Button2->SetEnabled(page == 1);
}

void RaceApplyUIImpl::ShowPage(int page) {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const MatchRow* row = game && tables ? tables->Find<MatchRow>(game->raceDivisionKey) : nullptr;
  // Without a row the labels keep the text they had, though the callers still go on to mark the
  // tab.
  if (row == nullptr) return;
  // Labels of both pages are filled here, and the next loop empties the ones that do not belong.
  // For page 2, Label2 receives t212 and is then blanked because its page is 1, while Label8 keeps
  // t1892. Since the texts are read from the row each time, blanking loses nothing when the player
  // turns back.
  for (const PageText& t : kPageTexts) {
    MYUI::Label* label = this->*t.label;
    if (label == nullptr) continue;
    if (t.wideGap) label->LineSpacing = kWideLineGap;
    // Read within the row's field; a character cut at its end is dropped.
    label->SetText(Utf8ToWString((row->*t.text).view()));
  }
  for (const PageText& t : kPageTexts)
    if (MYUI::Label* label = this->*t.label; label && t.page != (page == 1 ? 1 : 2)) label->SetText(L"");
}

void RaceApplyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // With a null sender refused, labels and buttons left unbound cannot match below.
  if (s == nullptr || game == nullptr) return;
  if (s == ButtonBack || s == Label1) {
    ScreenKit::PlayBackSound();
    // Back leads to the race's home stage, not the main page; entering it redraws the sign-up area
    // with any flag changed here.
    game->ChangeStage(GamePlay::StageId::kMusicRace);
  } else if (s == Button1 || s == Button2) {
    const int page = s == Button1 ? 1 : 2;
    ScreenKit::PlayButtonSound();
    ShowPage(page);
    MarkTab(page);
  }
}
