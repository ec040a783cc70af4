/*
 * Draws the message list under its three tabs and passes the player's touches to the stage. The
 * stage sends names, counts and pages of messages in, and gets tab changes, tapped messages and
 * requests for more rows back. rowMessages_ links the button of a row to the index of its message
 * in the stage's tab, so it has to be emptied together with the list. A tab index here is the same
 * as the stage's, though the stage knows more tabs than the screen has buttons.
 */
#include "screens/messages/player_messages_ui.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/messages/player_messages_stage.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::Bind;

// Pairs a control's name in the layout with the member that receives it. OnLoaded binds through
// this table and logs the names that found no control.
const ScreenKit::ControlBinding<MsgBoxUI> kBindings[] = {
    Bind<&MsgBoxUI::pnlPlayer>("pnlPlayer"),
    Bind<&MsgBoxUI::btnLevel>("btnLevel"),
    Bind<&MsgBoxUI::picPlayerProfile>("picPlayerProfile"),
    Bind<&MsgBoxUI::lblPlayerName>("lblPlayerName"),
    Bind<&MsgBoxUI::Label4>("Label4"),
    Bind<&MsgBoxUI::Label5>("Label5"),
    Bind<&MsgBoxUI::Picture2>("Picture2"),
    Bind<&MsgBoxUI::Picture1>("Picture1"),
    Bind<&MsgBoxUI::Label20>("Label20"),
    Bind<&MsgBoxUI::Picture30>("Picture30"),
    Bind<&MsgBoxUI::InfoListBoxAdv>("InfoListBoxAdv"),
    Bind<&MsgBoxUI::Button1>("Button1"),
    Bind<&MsgBoxUI::Label3>("Label3"),
    Bind<&MsgBoxUI::Label8>("Label8"),
    Bind<&MsgBoxUI::Label7>("Label7"),
    Bind<&MsgBoxUI::Label6>("Label6"),
    Bind<&MsgBoxUI::Label1>("Label1"),
    Bind<&MsgBoxUI::Label2>("Label2"),
    Bind<&MsgBoxUI::Button8>("Button8"),
    Bind<&MsgBoxUI::Button7>("Button7"),
    Bind<&MsgBoxUI::Button3>("Button3"),
    Bind<&MsgBoxUI::Picture24>("Picture24"),
    Bind<&MsgBoxUI::Picture21>("Picture21"),
    Bind<&MsgBoxUI::Picture22>("Picture22"),
    Bind<&MsgBoxUI::Picture20>("Picture20"),
};

constexpr int32_t kNameWidth = 120;
constexpr int32_t kCenteredText = 4;
// Between the sender's name and the message.
constexpr int32_t kNameGap = 12;
// The game's dates are shown in its fixed time zone, UTC+8.
constexpr int64_t kZoneSeconds = 8 * 3600;

using GamePlay::FieldText;

void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

}  // namespace

void MsgBoxUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
  // A layout from the update folder may lack a control: the screen goes on
  // without it, and says so once.
  for (const std::string& name : ScreenKit::UnboundNames(*this, Bindings()))
    LB_LOG("MsgBoxUI: the layout has no %s; it is left out", name.c_str());
}

std::span<const ScreenKit::ControlBinding<MsgBoxUI>> MsgBoxUI::Bindings() { return kBindings; }

MYUI::Window* MsgBoxUI::Create() { return ScreenKit::CreateScreen<MsgBoxUIImpl>("MsgBox"); }

MsgBoxUIImpl* MsgBoxUIImpl::Create() {
  // The roots come first because the constructor already adds a sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new MsgBoxUIImpl();
}

MsgBoxUIImpl::MsgBoxUIImpl() { AddSpriteSet("MsgBox"); }

// Runs on every entry and so brings a window used before back to its start: no rows, no badges and
// the first tab shown as selected.
void MsgBoxUIImpl::Init() {
  ClearList();
  if (InfoListBoxAdv) InfoListBoxAdv->SetDragScrollY(true);
  for (MYUI::Label* badge : {Label4, Label20, Label5}) {
    // A badge that is already centred is skipped; a changed one has to be told, so that its layout
    // follows the new alignment.
    if (badge == nullptr || badge->TextAlign == kCenteredText) continue;
    badge->TextAlign = kCenteredText;
    MYUI::UIEventArgs a = MYUI::SenderRecord(badge);
    badge->NotifyLayoutChanged(&a);
  }
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Label4), static_cast<MYUI::Control*>(Picture1),
                           static_cast<MYUI::Control*>(Label20), static_cast<MYUI::Control*>(Picture30),
                           static_cast<MYUI::Control*>(Label5), static_cast<MYUI::Control*>(Picture2)})
    SetShown(c, false);
  // A disabled button stands for the selected tab. If another kind was selected on an earlier
  // visit, SelectTab sets the buttons right when the list arrives.
  if (Button8) Button8->SetEnabled(false);
  for (MYUI::Picture* p : {Picture20, Picture21}) {
    if (p == nullptr) continue;
    p->SetLoopAnimPlaying(true);
    p->SetLoopAnimOption(1);
    p->SetCanPress(false);
  }
  for (MYUI::Picture* p : {Picture22, Picture24}) {
    if (p == nullptr) continue;
    p->SetVisible(false);
    p->SetCanPress(false);
  }
  if (Label3) Label3->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBack));
  GamePlay::PlayerDataHelper* self = GamePlay::PlayerDataHelper::GetInstance();
  self->SetSelfName(lblPlayerName, kNameWidth);
  self->SetSelfHead(picPlayerProfile);
  GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kLevel, btnLevel);
}

// A count below 1 hides both the number and its background. Counts of 0, 3 and 0 leave only
// Label20 and Picture30 showing, with a 3.
void MsgBoxUIImpl::SetBadges(int32_t tab0, int32_t tab1, int32_t tab2) {
  const struct {
    MYUI::Label* number;
    MYUI::Picture* back;
    int32_t count;
  } badges[] = {{Label4, Picture1, tab0}, {Label20, Picture30, tab1}, {Label5, Picture2, tab2}};
  for (const auto& b : badges) {
    SetShown(b.number, b.count >= 1);
    SetShown(b.back, b.count >= 1);
    if (b.count >= 1) TextUtil::GetInstance()->SetLabelNumber(b.number, b.count);
  }
}

void MsgBoxUIImpl::SetTabName(int32_t index, const std::string& utf8Name) {
  MYUI::Label* names[] = {Label6, Label7, Label8};
  // The stage offers the names of all six tabs; those with index 3 to 5 have no label and end
  // here.
  if (index < 0 || index > 2 || names[index] == nullptr) return;
  names[index]->SetText(Utf8ToWString(utf8Name));
}

// Serves both a tap on a tab button and the stage when a later list arrives. The stage is called
// first and refills the list through ClearList and FillList; the look of the tabs follows.
void MsgBoxUIImpl::SelectTab(int32_t index) {
  if (index < 0 || index > 2) return;
  if (stage_) stage_->SelectTab(index);
  MYUI::Button* buttons[] = {Button8, Button7, Button3};
  MYUI::Label* names[] = {Label6, Label7, Label8};
  MYUI::Label* numbers[] = {Label4, Label20, Label5};
  MYUI::Picture* backs[] = {Picture1, Picture30, Picture2};
  // Front to back: the badge over the name over the button.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(buttons[index]), static_cast<MYUI::Control*>(names[index]),
                           static_cast<MYUI::Control*>(backs[index]), static_cast<MYUI::Control*>(numbers[index])})
    if (c) c->BringToFront();
  for (int32_t i = 0; i < 3; ++i)
    if (buttons[i]) buttons[i]->SetEnabled(i != index);
  // The open tab needs no badge. The stage still keeps its count to mark the new rows.
  SetShown(numbers[index], false);
  SetShown(backs[index], false);
}

void MsgBoxUIImpl::ClearList() {
  // Both refer to rows that are about to go, so they are dropped before the rows. A pointer left
  // behind would later be used on a removed row.
  highlighted_ = nullptr;
  rowMessages_.clear();
  if (InfoListBoxAdv == nullptr) return;
  // Walks a copy, because removing a child changes the list's own Items.
  const std::vector<MYUI::Control*> items = InfoListBoxAdv->Items;
  for (MYUI::Control* item : items) InfoListBoxAdv->RemoveChild(item, 1);
  // Without this a newly filled list would open at the old list's offset.
  InfoListBoxAdv->SetScrollY(0);
}

// Adds the eight hours and then reads the result as UTC, so the device's own time zone has no
// effect: 0 becomes "1970-1-1 08:00". The sum is made in 64 bits, as a late 32-bit time could
// wrap.
std::wstring MsgBoxUIImpl::FormatTime(uint32_t unixSeconds) {
  const std::time_t local = static_cast<std::time_t>(static_cast<int64_t>(unixSeconds) + kZoneSeconds);
  std::tm t{};
  gmtime_r(&local, &t);
  return Utf8ToWString(lb::FormatText("%d-%d-%d %02d:%02d",
                                      {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min}));
}

// Gives the row its normal look, then places the message right behind the name. Both widths are
// measured from the text, so they must be settled before the message gets its position.
void MsgBoxUIImpl::FillRow(MYUI::Control* row, const MsgBoxEntryInfo& message) {
  // These are children of the row, not the window's members with the same names.
  for (const char* normal : {"Picture1", "Picture2"}) SetShown(ScreenKit::DirectChild(row, normal), true);
  for (const char* lit : {"Picture3", "Picture4", "Label20", "Picture30"}) SetShown(ScreenKit::DirectChild(row, lit), false);
  auto* name = ScreenKit::DirectChild<MYUI::Label>(row, "UserNameTxt");
  auto* text = ScreenKit::DirectChild<MYUI::Label>(row, "InfoTxt");
  TextUtil* util = TextUtil::GetInstance();
  const std::string nameText = FieldText(message.senderName);
  const std::string bodyText = FieldText(message.text);
  int32_t nameWidth = 0, textWidth = 0;
  if (name) {
    name->SetText(Utf8ToWString(nameText));
    name->SetCanPress(false);
    nameWidth = util->MeasureText(name, WStringToUtf8(name->Text).c_str()) + kNameGap;
    ScreenKit::SetControlWidth(name, nameWidth);
  }
  if (text) {
    text->SetText(Utf8ToWString(bodyText));
    text->SetCanPress(false);
    textWidth = util->MeasureText(text, WStringToUtf8(text->Text).c_str());
    ScreenKit::SetControlWidth(text, textWidth);
  }
  // If the message is 90 narrower than kRowTextWidth, the name is fitted into 90, or into
  // kMinNameWidth if that is larger.
  if (name && nameWidth + textWidth > kRowTextWidth) {
    // The name gives way to the message, never below its minimum.
    util->FitText(name, WStringToUtf8(name->Text).c_str(), std::max(kRowTextWidth - textWidth, kMinNameWidth));
    // The fitted name may be shorter, so it is measured again; the message's position depends on
    // this width.
    nameWidth = util->MeasureText(name, WStringToUtf8(name->Text).c_str()) + kNameGap;
    ScreenKit::SetControlWidth(name, nameWidth);
  }
  if (name && text) ScreenKit::SetControlX(text, name->Position.x + name->CurrentSize.width);
  if (auto* time = ScreenKit::DirectChild<MYUI::Label>(row, "TimeTxt")) {
    time->SetText(FormatTime(message.time));
    time->SetCanPress(false);
  }
}

// Adds rows behind those already there, so a change of tab needs ClearList first. firstIndex is
// the place of messages[0] in the stage's tab: with 25, the third row of the page stands for
// message 27.
void MsgBoxUIImpl::FillList(const std::vector<MsgBoxEntryInfo>& messages, int32_t firstIndex) {
  HideLoading();
  if (InfoListBoxAdv == nullptr) return;
  for (size_t i = 0; i < messages.size(); ++i) {
    MYUI::Control* row = InfoListBoxAdv->AddItem();
    // The rows made so far stay usable, with their indices intact.
    if (row == nullptr) break;
    if (MYUI::Control* button = ScreenKit::DirectChild(row, "SelectBtn"))
      rowMessages_[button] = firstIndex + static_cast<int32_t>(i);
    FillRow(row, messages[i]);
  }
  InfoListBoxAdv->Layout();
  // OnScrollY does the same while scrolling; here it is needed because new rows arrive without a
  // scroll.
  InfoListBoxAdv->ShowVisibleItems(kRowHeight, kRowsInView, 0);
}

// Works from the top of the list, whatever page was added last. A count of 30 with 25 rows marks
// 25.
void MsgBoxUIImpl::MarkNew(int32_t count, bool visible) {
  if (InfoListBoxAdv == nullptr) return;
  // The negative case is cut off before the cast, since -1 as a size_t would be huge and mark
  // every row.
  const size_t marked = std::min(static_cast<size_t>(std::max(count, 0)), InfoListBoxAdv->Items.size());
  for (size_t i = 0; i < marked; ++i) {
    MYUI::Control* row = InfoListBoxAdv->Items[i];
    SetShown(ScreenKit::DirectChild(row, "Label20"), visible);
    SetShown(ScreenKit::DirectChild(row, "Picture30"), visible);
  }
}

// Keeps at most one row lit: the old one returns to normal before the new one lights up. Null only
// clears the light.
void MsgBoxUIImpl::SetHighlightedRow(MYUI::Control* row) {
  auto look = [](MYUI::Control* r, bool lit) {
    SetShown(ScreenKit::DirectChild(r, "Picture1"), !lit);
    SetShown(ScreenKit::DirectChild(r, "Picture2"), !lit);
    SetShown(ScreenKit::DirectChild(r, "Picture3"), lit);
    SetShown(ScreenKit::DirectChild(r, "Picture4"), lit);
  };
  if (highlighted_) look(highlighted_, false);
  highlighted_ = row;
  if (row) look(row, true);
}

// The control must sit directly in a row and the row directly in the list; anything else gives
// null, which SetHighlightedRow takes as no row.
MYUI::Control* MsgBoxUIImpl::RowOf(MYUI::Control* control) const {
  if (control == nullptr || InfoListBoxAdv == nullptr) return nullptr;
  MYUI::Control* row = control->Parent;
  return row && row->Parent == InfoListBoxAdv ? row : nullptr;
}

// Reacts only to the row buttons known to rowMessages_. The tabs and the way back act on release.
void MsgBoxUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || rowMessages_.count(s) == 0) return;
  SetHighlightedRow(RowOf(s));
  ScreenKit::PlayButtonSound();
}

void MsgBoxUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s != nullptr) {
    if (s == Button1 || s == Label3) {
      ScreenKit::PlayBackSound();
      GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kSelectSong);
    } else if (s == Button8 || s == Button7 || s == Button3) {
      ScreenKit::PlayButtonSound();
      SelectTab(s == Button8 ? 0 : s == Button7 ? 1 : 2);
    }
  }
  // Any release ends the highlight, whichever control sent it. The change of stage above may
  // already have hidden the screen, in which case the rows are left alone.
  if (Visible) SetHighlightedRow(nullptr);
}

void MsgBoxUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // The lookup does two jobs: it tells a row button from other controls and yields the message
  // index that the stage expects.
  auto it = s ? rowMessages_.find(s) : rowMessages_.end();
  if (it == rowMessages_.end()) return;
  lastTapped_ = it->second;
  if (stage_) stage_->OpenMessage(lastTapped_);
}

void MsgBoxUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MYUI::ListBoxAdv* list = InfoListBoxAdv;
  if (list == nullptr || args == nullptr || args->Sender != list) return;
  list->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  // Asks for the next page shortly before the end. Were the margin 100, a list with a MaxScrollY
  // of 1000 would ask from offset 900 on. This can hold for many scroll steps in a row;
  // RequestMore sends nothing while a page is under way or when all are loaded.
  if (!list->Items.empty() && list->OffsetY() >= list->MaxScrollY - kMoreMargin && stage_) stage_->RequestMore();
}
