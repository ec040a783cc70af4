/*
 * Shows the messages as rows and turns touches into navigation. The stage calls Reset on entering,
 * then AddEntries and ShowNewMarks for each page of the current kind; scrolling near the end calls
 * back into the stage for more. A click finds its row, fetches the entry at the same index from
 * the stage, fills the shared rank request and changes to the rank stage. This works only while
 * rows and the stage's entries keep the same order and number.
 */
#include "modes/papa/papa_messages_ui.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/rank_open_context.h"
#include "modes/papa/papa_messages_stage.h"
#include "modes/papa/select_song_info.h"
#include "net/request_fields.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

const MYUI::ControlBinding<PaPaMsgBoxUI> kBindings[] = {
    LB_BIND_CONTROL(PaPaMsgBoxUI, LabelTip),        LB_BIND_CONTROL(PaPaMsgBoxUI, PanelPlayer),
    LB_BIND_CONTROL(PaPaMsgBoxUI, BtnLevel),        LB_BIND_CONTROL(PaPaMsgBoxUI, PicPlayerProfile),
    LB_BIND_CONTROL(PaPaMsgBoxUI, LabelPlayerName), LB_BIND_CONTROL(PaPaMsgBoxUI, MsgListBoxAdv),
    LB_BIND_CONTROL(PaPaMsgBoxUI, BtnReturn),       LB_BIND_CONTROL(PaPaMsgBoxUI, LabelReturn),
};

// A row's tag: song id x 10 + difficulty.
constexpr int32_t kTagBase = 10;

using GamePlay::FieldText;

// The label sized to its text and `gap` more; that width.
int32_t FitToText(MYUI::Label* label, int32_t gap) {
  // The width comes from the label's present text, so the text must be set before this is called.
  const int32_t width = TextUtil::GetInstance()->MeasureText(label, WStringToUtf8(label->Text).c_str()) + gap;
  ScreenKit::SetControlWidth(label, width);
  return width;
}

GamePlay::PaPaMsgBoxStage* Stage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // The cast gives null when the stage found is of another type; callers check for null.
  return game ? dynamic_cast<GamePlay::PaPaMsgBoxStage*>(game->FindStage(GamePlay::PaPaMsgBoxStage::kStageId))
              : nullptr;
}

}  // namespace

void PaPaMsgBoxUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PaPaMsgBoxUI>> PaPaMsgBoxUI::Bindings() { return kBindings; }

MYUI::Window* PaPaMsgBoxUI::Create() { return ScreenKit::CreateScreen<PaPaMsgBoxUIImpl>(kScreen); }

PaPaMsgBoxUIImpl* PaPaMsgBoxUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaMsgBoxUIImpl();
}

PaPaMsgBoxUIImpl::PaPaMsgBoxUIImpl() { AddSpriteSet("MsgBox"); }

// [SECTION] The window and the list

void PaPaMsgBoxUIImpl::Reset() {
  // Rows of an earlier visit must go, because the stage has its entries emptied on entering too.
  ClearList();
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  if (LabelReturn) LabelReturn->SetText(config->GetTableTextW(TextId::kBack));
  if (LabelTip) {
    // The empty-list text stands until AddEntries finds rows in the list.
    LabelTip->SetVisible(true);
    LabelTip->SetText(config->GetTableTextW(TextId::kPaPaMessagesEmpty));
  }
  GamePlay::PlayerDataHelper* self = GamePlay::PlayerDataHelper::GetInstance();
  self->SetSelfName(LabelPlayerName, kOwnNameWidth);
  self->SetSelfHead(PicPlayerProfile);
  GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kLevel, BtnLevel);
}

void PaPaMsgBoxUIImpl::ClearList() {
  if (MsgListBoxAdv == nullptr) return;
  MsgListBoxAdv->SetScrollY(0);
  // Removing a child can change Items, so the loop runs over a copy.
  const std::vector<MYUI::Control*> items = MsgListBoxAdv->Items;
  for (MYUI::Control* item : items) MsgListBoxAdv->RemoveChild(item, 1);
  MsgListBoxAdv->Invalidate();
}

std::wstring PaPaMsgBoxUIImpl::FormatDay(int32_t seconds) {
  const std::time_t at = static_cast<std::time_t>(std::max(seconds, 0));
  std::tm t{};
  // On failure the day is left empty and the row is still shown.
  if (localtime_r(&at, &t) == nullptr) return std::wstring();
  // The year counts from 1900 and the month from 0, so 126 and 2 become 2026 and 3.
  return Utf8ToWString(lb::FormatText("%d-%d-%d ", {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}));
}

// Appends a row for each entry and leaves earlier rows in place. An empty page still ends the
// loading display and updates the tip.
void PaPaMsgBoxUIImpl::AddEntries(const std::vector<PaPaMsgEntry>& entries) {
  HideLoading();
  if (MsgListBoxAdv == nullptr) return;
  TextUtil* util = TextUtil::GetInstance();
  for (const PaPaMsgEntry& entry : entries) {
    MYUI::Control* row = MsgListBoxAdv->AddItem();
    // Stops adding, but the rows made so far are still laid out below.
    if (row == nullptr) break;
    // Song 1234 with difficulty 2 becomes 12342, which OnClick splits again. The difficulty must
    // stay within 0 to 9, or it would spill into the song id.
    row->UserValue = static_cast<int32_t>(entry.value2) * kTagBase + entry.flag;
    SetRowPressed(row, false);
    // A row starts without its new marks; ShowNewMarks turns them on afterwards.
    SetShown(ScreenKit::DirectChild(row, "Label20"), false);
    SetShown(ScreenKit::DirectChild(row, "Picture30"), false);
    MYUI::Label* name = ScreenKit::DirectChild<MYUI::Label>(row, "UserNameTxt");
    MYUI::Label* text = ScreenKit::DirectChild<MYUI::Label>(row, "InfoTxt");
    int32_t nameWidth = 0, textWidth = 0;
    // Both labels take the width of their text, so the message follows
    // the name whatever their layout sizes.
    if (name) {
      // The labels refuse presses, leaving touches to the row's SelectBtn, the control that
      // FindRowOfButton looks for.
      name->SetCanPress(false);
      name->SetText(Utf8ToWString(FieldText(entry.nickName)));
      nameWidth = FitToText(name, kNameGap);
    }
    if (text) {
      text->SetCanPress(false);
      text->SetText(Utf8ToWString(FieldText(entry.text2)));
      textWidth = FitToText(text, 0);
    }
    if (name && nameWidth + textWidth > kRowTextWidth) {
      // The message is what the row is for: its sender's name gives way,
      // never below a readable width.
      const std::string full = WStringToUtf8(name->Text);
      // A text 700 wide leaves the name 200. One of 850 would leave 50, so the minimum of 100
      // applies and the row runs past the shared width.
      util->FitText(name, full.c_str(), std::max(kRowTextWidth - textWidth, kMinNameWidth));
      // The name was refitted, so its width is measured again before the message is placed after
      // it.
      nameWidth = FitToText(name, kNameGap);
    }
    if (name && text) ScreenKit::SetControlX(text, name->Position.x + nameWidth);
    if (MYUI::Label* time = ScreenKit::DirectChild<MYUI::Label>(row, "TimeTxt")) {
      time->SetCanPress(false);
      // value1 is taken as seconds since 1970.
      time->SetText(FormatDay(static_cast<int32_t>(entry.value1)));
    }
  }
  // Judged by the whole list and not by this page, so an empty later page does not bring the tip
  // back.
  SetShown(LabelTip, MsgListBoxAdv->Items.empty());
  MsgListBoxAdv->Layout();
  MsgListBoxAdv->ShowVisibleItems(kRowHeight, kRowsInView, 0);
}

// Switches the marks of the first rows only. A negative count marks none, and 30 with 25 rows
// marks all 25.
void PaPaMsgBoxUIImpl::ShowNewMarks(int32_t count, bool show) {
  if (MsgListBoxAdv == nullptr) return;
  const size_t marked = std::min(static_cast<size_t>(std::max(count, 0)), MsgListBoxAdv->Items.size());
  for (size_t i = 0; i < marked; ++i) {
    SetShown(ScreenKit::DirectChild(MsgListBoxAdv->Items[i], "Label20"), show);
    SetShown(ScreenKit::DirectChild(MsgListBoxAdv->Items[i], "Picture30"), show);
  }
}

// Compares control pointers row by row, so a touch on another part of a row finds nothing. The
// index is written only on a match.
MYUI::Control* PaPaMsgBoxUIImpl::FindRowOfButton(const MYUI::Control* control, int32_t* index) const {
  if (control == nullptr || MsgListBoxAdv == nullptr) return nullptr;
  const std::vector<MYUI::Control*>& rows = MsgListBoxAdv->Items;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (ScreenKit::DirectChild(rows[i], "SelectBtn") != control) continue;
    if (index) *index = static_cast<int32_t>(i);
    return rows[i];
  }
  return nullptr;
}

// Pictures 1 and 2 form the normal look, 3 and 4 the pressed one; exactly one pair is shown.
void PaPaMsgBoxUIImpl::SetRowPressed(MYUI::Control* row, bool pressed) {
  SetShown(ScreenKit::DirectChild(row, "Picture1"), !pressed);
  SetShown(ScreenKit::DirectChild(row, "Picture2"), !pressed);
  SetShown(ScreenKit::DirectChild(row, "Picture3"), pressed);
  SetShown(ScreenKit::DirectChild(row, "Picture4"), pressed);
}

// [SECTION] Touches and scrolling

void PaPaMsgBoxUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  if (MYUI::Control* row = FindRowOfButton(args ? args->Sender : nullptr, nullptr)) SetRowPressed(row, true);
}

void PaPaMsgBoxUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == BtnReturn || s == LabelReturn) {
    ScreenKit::PlayBackSound();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kPaPaSelectSong);
  }
  // After a touch on the return controls this finds no row and does nothing.
  if (MYUI::Control* row = FindRowOfButton(s, nullptr)) SetRowPressed(row, false);
}

void PaPaMsgBoxUIImpl::OnClick(MYUI::UIEventArgs* args) {
  int32_t index = -1;
  MYUI::Control* row = FindRowOfButton(args ? args->Sender : nullptr, &index);
  GamePlay::PaPaMsgBoxStage* stage = Stage();
  if (row == nullptr || stage == nullptr) return;
  const PaPaMsgEntry* entry = stage->GetEntry(index);
  // The row and the stage's list are separate, so the index is checked again on the stage's side.
  if (entry == nullptr) return;
  ScreenKit::PlayButtonSound();
  const int32_t tag = row->UserValue;
  // Reverses the tag made in AddEntries: 12342 gives song 1234 and difficulty 2.
  const int32_t songId = tag / kTagBase, difficulty = tag % kTagBase;
  GamePlay::RankOpenContext& request = GamePlay::CurrentRankOpen();
  // This request is shared, so it is filled completely before the stage change below.
  request.papaEntry = *entry;
  // The open id may fill its field without a terminator; the copy keeps one.
  std::memset(request.playerKey, 0, sizeof request.playerKey);
  // Copies at most one byte less than the field holds, so the last zero from the memset remains.
  std::memcpy(request.playerKey, entry->openId, strnlen(entry->openId, sizeof request.playerKey - 1));
  request.songId = songId;
  request.chartKey = difficulty;
  request.callerStage = GamePlay::PaPaMsgBoxStage::kStageId;
  GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->SelectPaPaSong(
      songId, difficulty, GamePlay::PaPaGaming::SelectSongInfo::kSourcePaPa);
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kRank);
}

void PaPaMsgBoxUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  (void)args;
  MYUI::ListBoxAdv* list = MsgListBoxAdv;
  if (list == nullptr) return;
  // Runs on every scroll, before the early return, so that row visibility follows the position
  // even when no page is due.
  list->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  // With a MaxScrollY of 1000, offsets from 900 on ask for more. Repeated calls are fine, as
  // RequestNextPage refuses while a page is outstanding or the kind is complete.
  if (list->Items.empty() || list->OffsetY() < list->MaxScrollY - kMoreMargin) return;
  if (GamePlay::PaPaMsgBoxStage* stage = Stage()) stage->RequestNextPage();
}
