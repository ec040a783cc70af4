// [SECTION] index: bindings | texts | places | the own part | closing
#include "ranks/week_rank_sum_ui.h"

#include <initializer_list>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/text_format.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/winner_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<WeekRankSum> kBindings[] = {
    LB_BIND_CONTROL(WeekRankSum, Label15),        LB_BIND_CONTROL(WeekRankSum, btnOnceMore),
    LB_BIND_CONTROL(WeekRankSum, picMask),        LB_BIND_CONTROL(WeekRankSum, Panel1),
    LB_BIND_CONTROL(WeekRankSum, Panel2),         LB_BIND_CONTROL(WeekRankSum, Panel3),
    LB_BIND_CONTROL(WeekRankSum, Picture2),       LB_BIND_CONTROL(WeekRankSum, Picture6),
    LB_BIND_CONTROL(WeekRankSum, Picture11),      LB_BIND_CONTROL(WeekRankSum, Label1),
    LB_BIND_CONTROL(WeekRankSum, Label4),         LB_BIND_CONTROL(WeekRankSum, Label7),
    LB_BIND_CONTROL(WeekRankSum, Label2),         LB_BIND_CONTROL(WeekRankSum, Label5),
    LB_BIND_CONTROL(WeekRankSum, Label8),         LB_BIND_CONTROL(WeekRankSum, Label3),
    LB_BIND_CONTROL(WeekRankSum, Label6),         LB_BIND_CONTROL(WeekRankSum, Label9),
    LB_BIND_CONTROL(WeekRankSum, Panel5),         LB_BIND_CONTROL(WeekRankSum, Panel6),
    LB_BIND_CONTROL(WeekRankSum, Panel7),         LB_BIND_CONTROL(WeekRankSum, Label17),
    LB_BIND_CONTROL(WeekRankSum, Label16),        LB_BIND_CONTROL(WeekRankSum, Label20),
    LB_BIND_CONTROL(WeekRankSum, Label18),        LB_BIND_CONTROL(WeekRankSum, Label19),
    LB_BIND_CONTROL(WeekRankSum, Label21),        LB_BIND_CONTROL(WeekRankSum, Picture13),
    LB_BIND_CONTROL(WeekRankSum, Label10),        LB_BIND_CONTROL(WeekRankSum, Label11),
    LB_BIND_CONTROL(WeekRankSum, Label12),        LB_BIND_CONTROL(WeekRankSum, Panel8),
    LB_BIND_CONTROL(WeekRankSum, Label22),        LB_BIND_CONTROL(WeekRankSum, Label23),
    LB_BIND_CONTROL(WeekRankSum, MultiPicture14), LB_BIND_CONTROL(WeekRankSum, MultiPicture16),
    LB_BIND_CONTROL(WeekRankSum, MultiPicture15), LB_BIND_CONTROL(WeekRankSum, Label13),
    LB_BIND_CONTROL(WeekRankSum, Label14),
};

constexpr int32_t kRowNameWidth = 170;
constexpr int32_t kSelfNameWidth = 120;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

// Numbers go through here so that a label absent from the layout is skipped.
void SetNumber(MYUI::Label* label, int32_t value) {
  if (label) label->SetText(lb::FormatTextW("%d", {value}));
}

}  // namespace

// The control fields are null until BindControls has run over the table above, so code that
// touches them checks for null.
void WeekRankSum::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<WeekRankSum>> WeekRankSum::Bindings() { return kBindings; }

// The object made is a WeekRankSumImpl behind a Window pointer, which is what makes the manager's
// static_cast down to WeekRankSumImpl valid.
MYUI::Window* WeekRankSum::Create() { return ScreenKit::CreateScreen<WeekRankSumImpl>("WeekRankSum"); }

WeekRankSumImpl* WeekRankSumImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new WeekRankSumImpl();
}

// Registers the sprite set by name, so that ReleaseSpriteSets in Close and LoadSpriteSets before
// the next showing have something to act on.
WeekRankSumImpl::WeekRankSumImpl() { AddSpriteSet("WeekRankSum"); }

// [SECTION] texts

void WeekRankSumImpl::SetTexts(int32_t kind) {
  // SetRankEntry, SetSelfEntry and OnTouchUp all choose their labels or actions by this value, so
  // it has to be current before they run.
  kind_ = kind;
  SetText(Label15, kind == kWeeklyKind ? TextId::kWeekRankSumTitle : TextId::kWinnerRewardTitle);
  if (btnOnceMore) btnOnceMore->SetText(Config()->GetTableTextW(TextId::kBoxOk));
  // The popup is reused, and SetSelfEntry may have put the no-value text into Label12 last time;
  // this puts the normal caption back.
  for (MYUI::Label* caption : {Label9, Label6, Label3, Label12}) SetText(caption, TextId::kFriendsFloorScore);
  SetText(Label13, TextId::kWeekRankSumOwnPlace);
  SetText(Label14, TextId::kWeeklyRanking);
  // Rows start hidden and SetRankEntry shows those it fills. With two places given, Panel3 stays
  // hidden instead of keeping a player from an earlier showing.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Panel1, Panel2, Panel3, Panel5, Panel6, Panel7, Panel8})
    SetShown(c, false);
  for (MYUI::Label* caption : {Label18, Label19, Label21, Label23}) SetText(caption, TextId::kPaPaRankScore);
}

// [SECTION] places

void WeekRankSumImpl::SetRankEntry(int32_t index, const std::string& openId, const std::string& nickname,
                                   int32_t value) {
  // One line of controls per place, so the code below is the same for all three. The control
  // numbers follow no pattern: place 1 writes its weekly value to Label5 but its other value to
  // Label16.
  struct Place {
    MYUI::Panel* row;
    MYUI::Picture* head;
    MYUI::Label* name;
    MYUI::Label* weeklyValue;
    MYUI::Label* otherValue;
    MYUI::Label* caption;
    MYUI::Panel* box;
  };
  const Place places[] = {{Panel1, Picture2, Label1, Label2, Label17, Label3, Panel5},
                          {Panel2, Picture6, Label4, Label5, Label16, Label6, Panel6},
                          {Panel3, Picture11, Label7, Label8, Label20, Label9, Panel7}};
  if (index < 0 || index >= static_cast<int32_t>(std::size(places))) return;
  const Place& p = places[index];
  const bool weekly = kind_ == kWeeklyKind;
  // The weekly kind uses the caption and value label, other kinds use the box. Both sides are set
  // on each call, because the previous showing may have been of the other kind.
  SetShown(p.box, !weekly);
  SetShown(p.caption, weekly);
  SetShown(p.weeklyValue, weekly);
  // Only an exact zero hides the row, and it returns before the head and name are requested.
  if (value == 0) {
    SetShown(p.row, false);
    return;
  }
  SetShown(p.row, true);
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetHeadPicture(openId, p.head, 0);
  if (p.name) heads->SetName(p.name, nickname.c_str(), kRowNameWidth);
  // For index 0 the number goes to Label2 in the weekly kind and to Label17 otherwise.
  SetNumber(weekly ? p.weeklyValue : p.otherValue, value);
}

// [SECTION] the own part

void WeekRankSumImpl::SetSelfEntry(int32_t rank, int32_t value) {
  // Picture and name of the player are set whether or not there is a value; only the number,
  // digits and caption depend on it.
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetSelfHead(Picture13);
  heads->SetSelfName(Label10, kSelfNameWidth);
  const bool weekly = kind_ == kWeeklyKind;
  SetShown(Panel8, !weekly);
  SetShown(Label12, weekly);
  SetShown(Label11, weekly);
  // Label11 belongs to the weekly kind and Label22 to the others. The visibility set next applies
  // to the chosen label alone.
  MYUI::Label* valueLabel = weekly ? Label11 : Label22;
  SetShown(valueLabel, value > 0);
  // The order is 14, 16, 15, not numeric. SetRankDigits gets the pictures in this order, so
  // sorting them would swap two digits.
  MYUI::MultiPicture* const digits[] = {MultiPicture14, MultiPicture16, MultiPicture15};
  if (value > 0) {
    SetNumber(valueLabel, value);
    SetText(Label23, TextId::kPaPaRankScore);
    // Three pictures cannot show a place past 999: they show 999 rather
    // than a state that draws the control's background.
    SetRankDigits(digits, rank < 0 ? 0 : rank);
    // Kept as received, while the digits show a negative rank as 0. Outside 1 to 3 it leads
    // OnTouchUp to the general text.
    ownRank_ = rank;
    return;
  }
  // No value means no place to show: the digits are hidden and also put back to state 0, so no old
  // digit is left in them.
  for (MYUI::MultiPicture* d : digits) {
    SetShown(d, false);
    if (d) d->SetState(0);
  }
  if (valueLabel) valueLabel->SetText(L"");
  // The no-value text takes the place of the caption, which stays visible in the weekly kind while
  // the number is hidden.
  SetText(weekly ? Label12 : Label23, TextId::kWeekRankSumNoValue);
  // A rank that came without a value is dropped: rank 2 with value 0 is kept as 0, so closing
  // shows the general text rather than the one for second place.
  ownRank_ = 0;
}

// [SECTION] closing

void WeekRankSumImpl::Close() {
  // The sprite sets are released even if the popup was already hidden. ShowFilled loads them again
  // before it makes the popup visible.
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void WeekRankSumImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  // Only the button and the mask close the popup; a touch on another control is ignored.
  if (args->Sender != btnOnceMore && args->Sender != picMask) return;
  if (kind_ == kWeeklyKind) {
    static constexpr int32_t kByPlace[] = {TextId::kWeekRankSumFirst, TextId::kWeekRankSumSecond,
                                           TextId::kWeekRankSumThird};
    // Places count from 1 and the array from 0, so place 2 takes kByPlace[1]. Place 0, meaning no
    // value, and places from 4 on take the general text.
    const int32_t text = ownRank_ >= 1 && ownRank_ <= 3 ? kByPlace[ownRank_ - 1] : TextId::kWeekRankSumOther;
    ShowMessageBox("", Config()->GetTableText(text), Config()->GetTableText(TextId::kMessageOk));
  }
  Close();
  // Close leaves kind_ unchanged, so it can still be tested here. The reward description opens
  // only once the popup is hidden.
  if (kind_ != kWeeklyKind) GamePlay::Winners().ShowWinnerRewardDesc();
}
