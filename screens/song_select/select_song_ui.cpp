// [SECTION] index: bindings | layout class | rows (filling, cover part,
// locks) | view (show, scroll, anchor, clearing) | row selection | unlock
// panel | grade letters
#include "screens/song_select/select_song_ui.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/score_calculator.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "screenbase/song_pictures.h"
#include "screens/song_select/select_song_stage.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::Bind;

// [SECTION] bindings

const ScreenKit::ControlBinding<SelectSongUI> kBindings[] = {
    Bind<&SelectSongUI::PanelSearch>("PanelSearch"),
    Bind<&SelectSongUI::ButtonSearch>("ButtonSearch"),
    Bind<&SelectSongUI::BtnSearchClose>("BtnSearchClose"),
    Bind<&SelectSongUI::EditBoxSearch>("EditBoxSearch"),
    Bind<&SelectSongUI::ButtonShop>("ButtonShop"),
    Bind<&SelectSongUI::Panel2>("Panel2"),
    Bind<&SelectSongUI::btnReceiveEnergy>("btnReceiveEnergy"),
    Bind<&SelectSongUI::Label9>("Label9"),
    Bind<&SelectSongUI::Label5>("Label5"),
    Bind<&SelectSongUI::Label4>("Label4"),
    Bind<&SelectSongUI::Label10>("Label10"),
    Bind<&SelectSongUI::Button5>("Button5"),
    Bind<&SelectSongUI::Label11>("Label11"),
    Bind<&SelectSongUI::picMask>("picMask"),
    Bind<&SelectSongUI::btnSongType>("btnSongType"),
    Bind<&SelectSongUI::Panel1>("Panel1"),
    Bind<&SelectSongUI::ListBoxAdv1>("ListBoxAdv1"),
    Bind<&SelectSongUI::Label3>("Label3"),
    Bind<&SelectSongUI::SelectSongListBoxAdv>("SelectSongListBoxAdv"),
    Bind<&SelectSongUI::ButtonMsgBox>("ButtonMsgBox"),
    Bind<&SelectSongUI::PictureMsgNumTips>("PictureMsgNumTips"),
    Bind<&SelectSongUI::Label20>("Label20"),
    Bind<&SelectSongUI::Button1>("Button1"),
    Bind<&SelectSongUI::Picture22>("Picture22"),
    Bind<&SelectSongUI::Label1>("Label1"),
    Bind<&SelectSongUI::Label2>("Label2"),
    Bind<&SelectSongUI::Button8>("Button8"),
    Bind<&SelectSongUI::Button7>("Button7"),
    Bind<&SelectSongUI::Button3>("Button3"),
    Bind<&SelectSongUI::Picture4>("Picture4"),
    Bind<&SelectSongUI::Picture3>("Picture3"),
    Bind<&SelectSongUI::Picture2>("Picture2"),
    Bind<&SelectSongUI::Picture1>("Picture1"),
    Bind<&SelectSongUI::Button6>("Button6"),
    Bind<&SelectSongUI::Picture20>("Picture20"),
    Bind<&SelectSongUI::Picture24>("Picture24"),
    Bind<&SelectSongUI::Picture21>("Picture21"),
};

// Texts of the text table.

constexpr int kSoundRefused = 13;

// Owned pairs that stand for the privilege kinds 1 and 2.
constexpr int32_t kPrivilegeLevel[3] = {0, 52, 53};
// Above this many seconds the limit shows days, else hours.
constexpr int32_t kDaysFromSeconds = 82801;
// The unlock panel's lines are built in 256-byte buffers.
constexpr size_t kUnlockLineBytes = 255;
// The cost kind of songs sold in a pack: the row shows the Buy mark in place of a price, and
// pressing it offers the shop while the song is neither bought nor in a free window.
constexpr int32_t kPackPriceKind = 3;

// Controls of a row, found by name inside it.
constexpr const char* kHiddenWithRow[] = {"SongNameTxt", "SingerTxt", "SelectBtn", "HotImg", "MultiTypeImg",
                                          "SelectImg", "TitleImg", "DownImg", "GoldImg", "Buyed", "Buy",
                                          "GlodTxt", "SilverImg", "FreeImg", "VIPImg", "TimeFreeImg", "PicHide",
                                          "PicLevel"};
// ResetRow makes these unpressable in one place, because SetMarkState and SetShown, which show
// several of them later, leave the press flag alone.
constexpr const char* kMarksNotPressable[] = {"MultiTypeImg", "Buyed", "Buy", "FreeImg",
                                              "VIPImg", "TimeFreeImg", "PicHide", "PicLevel"};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::SongCatalog* Catalog() { return GamePlay::SongCatalog::GetInstance(); }
GamePlay::MessageManager* Connection() { return GamePlay::MessageManager::GetInstance(); }

// Accepts a null row, so callers can pass pendingRow_ or a missing item without testing it first.
MYUI::Control* Part(MYUI::Control* row, const char* name) { return row ? row->FindControlByName(name) : nullptr; }

void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
// Shown and left to the row under it (marks take no touches).
void ShowMark(MYUI::Control* c) {
  if (!c) return;
  c->SetVisible(true);
  c->SetCanPress(false);
}
void SetMarkState(MYUI::Control* c, uint32_t state) {
  // A part that is missing or of another control type is left as it is, so a layout may omit it.
  if (auto* m = MYUI::ControlAs<MYUI::MultiPicture>(c)) {
    m->SetVisible(true);
    m->SetState(state);
  }
}

// A resource name from the tables becomes a path: one safe component only.
bool SafeResourceName(const GamePlay::SongRecord* s) {
  if (lb::IsSafeComponent(s->resName)) return true;
  LB_LOG("SelectSongUIImpl...song %d: resource name \"%s\" is not one path component; no pictures", s->songId,
         s->resName.c_str());
  return false;
}

std::wstring LimitText(const GamePlay::SongRecord* s) {
  const uint32_t elapsedSeconds = (GetTimeMs() - s->limitStart) / 1000u;
  // Both sides are made signed before subtracting, so a limit that has run out gives a negative
  // number and not a huge unsigned one.
  const int32_t left = static_cast<int32_t>(s->limitSeconds) - static_cast<int32_t>(elapsedSeconds);
  if (left <= 0) return Config()->GetTableTextW(TextId::kEndingSoon);
  // Counts are rounded up, and the threshold lies just past 23 hours. 82800 seconds show as 23
  // hours; 82801 would round up to 24 hours and show as 1 day instead; 90000 show as 2 days.
  const bool days = left >= kDaysFromSeconds;
  const int32_t count = static_cast<int32_t>(
      std::ceil(static_cast<float>(left) / (days ? 86400.0f : 3600.0f)));
  const std::string unit = GamePlay::TimeUnitWord(days ? TextId::kDays : TextId::kHours, count);
  return Utf8ToWString(lb::FormatText("%d%s", {count, unit}));
}

// Removes and destroys every item, back at the top.
void EmptyList(MYUI::ListBoxAdv* list) {
  if (list == nullptr) return;
  // Works on a copy, because RemoveChild changes list->Items and would upset a loop over the live
  // vector.
  const std::vector<MYUI::Control*> items = list->Items;
  for (MYUI::Control* item : items) list->RemoveChild(item, 1);
  list->Invalidate();
  list->SetScrollY(0);
}

std::wstring UnlockLine(int32_t textId, std::string_view kinds, std::initializer_list<lb::TextArg> args) {
  std::string line = lb::FormatTextIfKinds(Config()->GetTableText(textId), kinds, args);
  // The limit counts UTF-8 bytes, so the cut has to come before the conversion to wide characters:
  // 255 bytes hold 85 characters of three bytes each.
  lb::CutUtf8(line, kUnlockLineBytes);
  return Utf8ToWString(line);
}

}  // namespace

// [SECTION] layout class

void SelectSongUI::OnLoaded() {
  // The base class goes first, so the layout's controls are there when the bindings look them up
  // by name.
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<SelectSongUI>> SelectSongUI::Bindings() { return kBindings; }

MYUI::Window* SelectSongUI::Create() { return ScreenKit::CreateScreen<GamePlay::SelectSongUIImpl>("SelectSong"); }

namespace GamePlay {

SelectSongUIImpl* SelectSongUIImpl::Create() {
  // Set before the object is made, because the constructor already adds a sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new SelectSongUIImpl();
}

SelectSongUIImpl::SelectSongUIImpl() { AddSpriteSet("SelectSong"); }

// Without an edit box the text is empty, which RebuildForDifficulty takes as no search.
std::wstring SelectSongUIImpl::SearchText() const { return EditBoxSearch ? EditBoxSearch->Text : std::wstring(); }

// [SECTION] rows

int32_t SelectSongUIImpl::MissingPrivilege(const SongRecord* s) {
  const int32_t kind = s->PrivilegeKind();
  // Returns the kind the player lacks, or 0 when nothing is missing. The test also keeps the index
  // below inside kPrivilegeLevel: kind 1 looks for owned level 52, kind 2 for 53.
  if (kind != 1 && kind != 2) return 0;
  return Connection()->HasOwnedSongLevel(s->songId, kPrivilegeLevel[kind]) ? 0 : kind;
}

bool SelectSongUIImpl::IsLevelLocked(const SongRecord* s) {
  // The answer is for the difficulty chosen at this moment, so a change of difficulty makes the
  // locks on existing rows stale; RebuildForDifficulty makes the rows anew.
  return Connection()->IsSongLevelLocked(s->songId, SongChart::GetInstance()->difficulty);
}

void SelectSongUIImpl::AddSongRow(SongRecord* s, int32_t index, bool add) {
  // filledIds_ holds the rows whose contents are set, so scrolling over a row again costs nothing.
  // A row that was out of view is not in it and gets another try on the next scroll.
  if (s == nullptr || std::find(filledIds_.begin(), filledIds_.end(), s->songId) != filledIds_.end()) return;
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  MYUI::Control* row = nullptr;
  // With add set, FillList creates one item per song, in view or not, so that the list has its
  // full height. Without it, OnScrollY fills an item made earlier.
  if (add) {
    row = list->AddItem();
    if (row == nullptr) return;
    s->listItem = row;
    // Added together with the item, so a position in rowIds_ is also the row's position in the
    // list; the scroll anchor is computed from that.
    rowIds_.push_back(s->songId);
  } else {
    row = static_cast<MYUI::Control*>(s->listItem);
  }
  // Rows out of view stay empty, and their pictures are not requested until they are scrolled to.
  if (row == nullptr || !list->IsInVisibleRange(index * kRowHeight, kRowHeight, kRowsInView)) return;

  if (SelectSongStage* stage = SelectSongStage::GetInstance()) stage->RequestCover(s->resName);
  filledIds_.push_back(s->songId);
  // The code below mostly just turns on what applies, so the parts from the layout start hidden.
  ResetRow(row);
  if (MYUI::Control* button = Part(row, "SelectBtn")) {
    // OnClick finds the song of a pressed button through this pointer.
    s->listControl = button;
    button->SetVisible(true);
  }
  const bool limited = Catalog()->IsLimitTimeActive(s);

  if (auto* name = MYUI::ControlAs<MYUI::Label>(Part(row, "SongNameTxt"))) {
    name->SetVisible(true);
    // A limited song gets the narrower name, 200 against 300, since its row also shows the
    // remaining time.
    TextUtil::GetInstance()->FitWText(name, s->wideName, limited ? 200 : 300);
    name->SetCanPress(false);
    name->UserString = s->name;
    LB_LOG("歌曲 %s 加入索引", s->name.c_str());
  }
  if (auto* singer = MYUI::ControlAs<MYUI::Label>(Part(row, "SingerTxt"))) {
    singer->SetVisible(true);
    TextUtil::GetInstance()->FitWTextToBox(singer, s->artist);
    singer->SetCanPress(false);
    singer->UserString = WStringToUtf8(s->artist);
  }
  if (auto* limit = MYUI::ControlAs<MYUI::Label>(Part(row, "LabelLimitTime"))) {
    limit->SetVisible(limited);
    if (limited) limit->SetText(LimitText(s));
  }

  MYUI::Control* type = Part(row, "MultiTypeImg");
  // The first match in this chain wins, but the privilege test after it is separate and overrides
  // the result: a limited song of privilege kind 2 is set to 6 and ends at 4. When nothing
  // matches, the mark stays hidden from ResetRow.
  if (limited) SetMarkState(type, 6);
  else if (s->mark1) SetMarkState(type, 0);
  else if (s->mark2) SetMarkState(type, 1);
  else if (s->mark3) SetMarkState(type, 2);
  else if (s->hidden2) SetMarkState(type, 5);
  if (s->PrivilegeKind() == 2) SetMarkState(type, 4);
  else if (s->PrivilegeKind() == 1) SetMarkState(type, 3);

  if (MYUI::Control* eval = Part(row, "Eval")) {
    eval->SetCanPress(false);
    const ChartRecordInfo* record = Connection()->FindSongRecord(s->songId);
    const int32_t grade = record ? record->grade : 0;
    LB_LOG("SelectSongUIImpl: song %d shows grade %d, best %u", s->songId, grade, record ? record->score : 0u);
    // Grades 1 to 7 map to picture states 0 to 6. A song without a record has grade 0 and is
    // hidden here, because Eval is not among the parts ResetRow hides.
    if (grade >= 1 && grade <= 7) {
      SetMarkState(eval, static_cast<uint32_t>(grade - 1));
    } else {
      // A grade beyond SSS is not ours to show.
      eval->SetVisible(false);
    }
  }

  int32_t price = 0, kind = 0;
  Catalog()->GetLevelCost(s, price, kind);
  if (price > 0 && kind != kPackPriceKind) {
    if (auto* gold = MYUI::ControlAs<MYUI::Label>(Part(row, "GlodTxt"))) {
      ShowMark(gold);
      gold->SetText(TextUtil::IntToWString(price));
    }
  }
  // Kinds 1 and 2 put the gold or silver mark beside the price set above; a pack song gets the Buy
  // mark and no number.
  switch (kind) {
    case 0:
      // FreeImg follows the lock (SetRowLock).
      SetShown(Part(row, "PicHide"), s->hidden1);
      SetShown(Part(row, "PicLevel"), s->hidden3);
      break;
    case 1:
      ShowMark(Part(row, "GoldImg"));
      break;
    case 2:
      ShowMark(Part(row, "SilverImg"));
      break;
    case kPackPriceKind:
      ShowMark(Part(row, "Buy"));
      break;
    default:
      break;
  }
  FillRowCover(row, s);
  SetRowLock(row, s);
}

void SelectSongUIImpl::ResetRow(MYUI::Control* row) {
  if (row == nullptr) return;
  for (const char* name : kHiddenWithRow) SetShown(Part(row, name), false);
  for (const char* name : kMarksNotPressable)
    if (MYUI::Control* c = Part(row, name)) c->SetCanPress(false);
}

void SelectSongUIImpl::FillRowCover(MYUI::Control* row, SongRecord* s) {
  if (row == nullptr || s == nullptr) return;
  // OnFinish also calls this method, for a row that is already filled, so each part it handles is
  // set or hidden here without relying on ResetRow.
  if (MYUI::Control* reward = Part(row, "Reward")) {
    if (s->unlocked && s->hidden2) ShowMark(reward);
    else reward->SetVisible(false);
  }
  MYUI::Control* button = Part(row, "SelectBtn");
  if (button) s->listControl = button;
  // A rating of 0 means the song has no chart in this key mode: no pill.
  const int32_t level = Catalog()->GetSongLevel(s);
  if (auto* stars = MYUI::ControlAs<MYUI::MultiPicture>(Part(row, "MultiPicture1"))) {
    // States count from 0, so a rating of 1 is state 0.
    stars->SetState(static_cast<uint32_t>(level - 1));
    stars->SetCanPress(false);
    SetShown(stars, level > 0);
  }
  if (MYUI::Control* back = Part(row, "picSongDiffBG")) {
    back->SetCanPress(false);
    SetShown(back, level > 0);
  }
  MYUI::Control* title = Part(row, "TitleImg");
  MYUI::Control* down = Part(row, "DownImg");
  // Both pictures are hidden before the name check, so a song whose resource name is refused shows
  // neither.
  for (MYUI::Control* c : {title, down}) {
    if (!c) continue;
    c->SetVisible(false);
    c->SetCanPress(false);
  }
  SetShown(button, true);
  if (!SafeResourceName(s)) return;
  // The download mark means the music file is not on the device. A locked level does not show it,
  // as it has to be opened first.
  if (down && !lb::IsRegularFile(SongFiles::LocalPath(s->resName, ".mp3")) && !IsLevelLocked(s))
    down->SetVisible(true);
  // A title picture that does not decode leaves the row without it.
  SongFiles::ShowPicture(title, s->resName, SongFiles::kTitle,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "SelectSongUIImpl::SetRow"});
}

void SelectSongUIImpl::SetRowLock(MYUI::Control* row, const SongRecord* s) {
  // Two separate things lock a row: a privilege the player lacks, or a level not yet opened at the
  // current difficulty. Both are read afresh, so RefreshRowLock can call this right after a
  // purchase.
  const bool locked = MissingPrivilege(s) != 0 || IsLevelLocked(s);
  if (MYUI::Control* lock = Part(row, "LockImg")) lock->SetVisible(locked);
  // A free song's level that must be opened first is not free to play: the
  // FREE mark gives way to the lock, and comes back once it opens.
  int32_t price = 0, kind = 0;
  Catalog()->GetLevelCost(s, price, kind);
  SetShown(Part(row, "FreeImg"), kind == 0 && !s->hidden1 && !s->hidden3 && !locked);
}

void SelectSongUIImpl::RefreshRowLock(int32_t songId) {
  const SongRecord* s = Catalog()->FindSong(songId);
  // A song that is not in the present list has no item and is skipped; its lock is worked out when
  // its row is next filled.
  if (s && s->listItem) SetRowLock(static_cast<MYUI::Control*>(s->listItem), s);
}

// [SECTION] view

void SelectSongUIImpl::ShowRows(int32_t scrollY) {
  if (SelectSongListBoxAdv) SelectSongListBoxAdv->ShowItemRange(scrollY, kRowHeight, kRowsInView, 0);
}

void SelectSongUIImpl::ShowEmptyLine(bool empty) {
  // Not among kBindings, so it is looked up by name on each call, and a layout without it is
  // accepted.
  auto* line = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblEmptyList"));
  if (line == nullptr) return;
  if (empty) line->SetText(Config()->GetTableTextW(TextId::kSongListEmpty));
  line->SetVisible(empty);
}

int32_t SelectSongUIImpl::RestoreScrollAnchor() {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return 0;
  int32_t y = 0;
  if (anchorSongId_ != -1) {
    const auto at = std::find(rowIds_.begin(), rowIds_.end(), anchorSongId_);
    // The offset is how far the anchor row's top lay below the top of the view. With rows 100
    // high, position 5 and offset 70 give y = 500 - 70 = 430. An anchor song that is not in the
    // list leaves y at 0.
    if (at != rowIds_.end()) y = static_cast<int32_t>(at - rowIds_.begin()) * kRowHeight - anchorOffset_;
  }
  // The scroll range follows the rows just added.
  list->Layout();
  list->SetScrollY(y);
  // Returns the offset the list reports and not y, so ShowRows works from where the list really
  // stands.
  return list->OffsetY();
}

void SelectSongUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr || sender != SelectSongListBoxAdv) return;
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  list->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  if (list->Items.empty()) return;
  // A negative offset counts as 0, so the first row index cannot fall below 0.
  const int32_t top = std::max(list->OffsetY(), 0) / kRowHeight;
  SelectSongStage* stage = SelectSongStage::GetInstance();
  if (stage == nullptr) return;
  // Runs one row past kRowsInView, because a view that starts in the middle of a row also touches
  // the row after the last full one.
  for (int32_t k = 0; k <= kRowsInView; ++k)
    AddSongRow(stage->GetRowSong(static_cast<uint32_t>(top + k)), top + k, false);
}

void SelectSongUIImpl::ReleasePendingRow() {
  if (pendingRow_ == nullptr) return;
  // SelectSongRow disabled this button when it took the row; without this the row could not be
  // pressed again.
  if (MYUI::Control* button = Part(pendingRow_, "SelectBtn")) button->SetEnabled(true);
  pendingRow_ = nullptr;
}

void SelectSongUIImpl::UnbindRows() {
  SongCatalog* catalog = Catalog();
  // Goes by id through the catalogue, so a song that has since left it is skipped. rowIds_ must
  // still be complete at this point.
  for (int32_t id : rowIds_) {
    if (SongRecord* s = catalog->FindSong(id)) {
      s->listItem = nullptr;
      s->listControl = nullptr;
    }
  }
}

void SelectSongUIImpl::DestroyRows() {
  // The catalogue's pointers are cleared before the controls are destroyed, so a late picture or a
  // lock refresh finds null and not a dead row.
  UnbindRows();
  EmptyList(SelectSongListBoxAdv);
  // The pending row died with the rows.
  pendingRow_ = nullptr;
}

void SelectSongUIImpl::ClearSongRows() {
  DestroyRows();
  // Cleared after DestroyRows, which needs the ids to find the songs to unbind.
  rowIds_.clear();
  filledIds_.clear();
}

void SelectSongUIImpl::ClearLists() {
  // The row ids and the anchor stay for the next entry; the rows and the
  // catalogue's bindings to them go.
  DestroyRows();
  EmptyList(ListBoxAdv1);
  // These pointers belong to the items just destroyed, and OnClick compares senders with them.
  typeItems_.clear();
}

void SelectSongUIImpl::RebuildForDifficulty() {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  int32_t y = list->OffsetY();
  LB_LOG("scrollPos===%d", y);
  y = std::max(y, 0);
  const int32_t items = static_cast<int32_t>(list->Items.size());
  const int32_t ids = static_cast<int32_t>(rowIds_.size());
  // Anchors on the row after the topmost one, limited to the last row. With rows 100 high and y =
  // 250, j is 3 and the offset 300 - 250 = 50, so restoring gives 300 - 50 = 250 again. With no
  // rows the minimum is -1, which becomes 0.
  int32_t j = std::min({y / kRowHeight + 1, items - 1, ids - 1});
  if (j < 1) j = 0;
  if (!rowIds_.empty()) {
    anchorSongId_ = rowIds_[static_cast<size_t>(j)];
    anchorOffset_ = j * kRowHeight - y;
  }
  // The anchor has to be taken before this, because emptying the list scrolls it back to 0.
  DestroyRows();
  Catalog()->ClearListControls();
  SelectSongStage* stage = SelectSongStage::GetInstance();
  // When another stage is current the rows are just dropped; the next Refresh of the song list
  // builds them.
  if (stage == nullptr || Game::GetInstance()->GetCurrentStageId() != SelectSongStage::kStageId) return;
  const std::wstring text = SearchText();
  // A search in progress is applied again, so changing the difficulty does not bring back the rows
  // it had removed.
  if (text.empty()) stage->RebuildList();
  else stage->SearchSongs(text);
}

void SelectSongUIImpl::ClearScrollAnchor() {
  anchorSongId_ = -1;
  anchorOffset_ = 0;
}

// [SECTION] row selection

void SelectSongUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr) return;
  if (Catalog()->FindSongByControl(sender)) {
    SelectSongRow(sender);
    return;
  }
  const auto type = std::find(typeItems_.begin(), typeItems_.end(), sender);
  if (type == typeItems_.end()) return;
  // The position in typeItems_ is the song type itself, and the tab texts follow kFirstSongTab in
  // the same order: type 3 uses kFirstSongTab + 3.
  const int32_t t = static_cast<int32_t>(type - typeItems_.begin());
  // Done before SetSongType, whose FillList restores the anchor; the new type thus starts at the
  // top.
  ClearScrollAnchor();
  if (btnSongType) btnSongType->SetText(Config()->GetTableTextW(TextId::kFirstSongTab + t));
  if (SelectSongStage* stage = SelectSongStage::GetInstance()) stage->SetSongType(t);
  ScreenKit::PlayButtonSound();
}

void SelectSongUIImpl::SelectSongRow(MYUI::Control* button) {
  SongRecord* s = Catalog()->FindSongByControl(button);
  if (s == nullptr) return;
  GameConfig* config = Config();
  // The checks run in a fixed order: privilege, level lock, then song pack. The first two return
  // before the song is chosen, so Update has no new song to open.
  if (const int32_t missing = MissingPrivilege(s)) {
    ShowConfirmAlert(SelectSongStage::kPrivilegeAlertId, "",
                     config->GetTableText(missing == 1 ? TextId::kMembersOnly : TextId::kNoblesOnly),
                     config->GetTableText(TextId::kGo), config->GetTableText(TextId::kNotNow));
    ScreenKit::PlayButtonSound();
    if (MYUI::Control* pending = Part(pendingRow_, "SelectBtn")) pending->SetEnabled(true);
    return;
  }
  if (IsLevelLocked(s)) {
    // Stored before the panel opens, and kept until ShowUnlockPanel(false) sets it back to -1.
    pendingUnlockSong_ = s->songId;
    ShowUnlockPanel(true);
    SoundManager::GetInstance()->PlaySound(kSoundRefused);
    return;
  }
  // The earlier row is released before the new one is disabled. If the same row is pressed again,
  // the other order would leave its button enabled.
  if (MYUI::Control* pending = Part(pendingRow_, "SelectBtn")) pending->SetEnabled(true);
  auto* row = static_cast<MYUI::Control*>(s->listItem);
  if (row == nullptr) return;
  if (MYUI::Control* own = Part(row, "SelectBtn")) own->SetEnabled(false);
  pendingRow_ = row;
  if (SelectSongStage* stage = SelectSongStage::GetInstance()) stage->ChooseSong(s->songId);

  int32_t price = 0, kind = 0;
  Catalog()->GetLevelCost(s, price, kind);
  // A pack song can still be played once bought or while its free window runs. Otherwise this
  // returns before startFlag_ is set, so the song stays chosen but this press does not start it.
  if (kind == kPackPriceKind && !Connection()->IsSongBought(s->songId) && !s->IsFreeWindowRunning()) {
    ShowConfirmAlert(SelectSongStage::kShopAlertId, config->GetTableText(TextId::kInSongPack), "",
                     config->GetTableText(TextId::kGo), config->GetTableText(TextId::kNotNow));
    ScreenKit::PlayButtonSound();
    if (MYUI::Control* own = Part(row, "SelectBtn")) own->SetEnabled(true);
    return;
  }

  startFlag_ = true;
  // ClearLists destroys the items but keeps rowIds_, so the search covers no more ids than there
  // are items.
  const size_t searched = std::min(SelectSongListBoxAdv ? SelectSongListBoxAdv->Items.size() : 0, rowIds_.size());
  const auto end = rowIds_.begin() + static_cast<std::ptrdiff_t>(searched);
  const auto at = std::find(rowIds_.begin(), end, s->songId);
  const int32_t j = at == end ? 0 : static_cast<int32_t>(at - rowIds_.begin());
  anchorSongId_ = s->songId;
  // Remembers where the row stood in the view, for the way back: with rows 100 high, position 5
  // and a scroll offset of 430 give 500 - 430 = 70, and RestoreScrollAnchor turns that into 430
  // again.
  anchorOffset_ = j * kRowHeight - (SelectSongListBoxAdv ? SelectSongListBoxAdv->OffsetY() : 0);
  ScreenKit::PlayButtonSound();
  // The stage is about to change, so title pictures still queued for these rows are no longer
  // needed.
  DownloadManager::GetInstance()->CancelAll();
}

// [SECTION] unlock panel

void SelectSongUIImpl::ShowUnlockPanel(bool show) {
  if (Panel2) Panel2->SetVisible(show);
  // The panel is filled at each showing, because its texts depend on the difficulty at that
  // moment.
  if (!show) pendingUnlockSong_ = -1;
  else FillUnlockPanel();
}

void SelectSongUIImpl::FillUnlockPanel() {
  GameConfig* config = Config();
  if (Label11) Label11->SetText(config->GetTableTextW(TextId::kUnlockDifficulty));
  // The condition names the level below the one to be opened. Difficulty 1 asks for a grade on
  // Easy and uses the Easy-to-Normal price; any other value asks for a grade on Normal and uses
  // the Normal-to-Hard price.
  const bool toNormal = SongChart::GetInstance()->difficulty == 1;
  const std::string level = config->GetTableText(toNormal ? TextId::kEasy : TextId::kNormal);
  const std::string grade = GradeLetter(toNormal ? config->info.LockEasyToNormal : config->info.LockNormalToHard);
  const int32_t price = toNormal ? config->info.LockCoinEasyToNormal : config->info.LockCoinNormalToHard;
  if (Label4) Label4->SetText(UnlockLine(TextId::kUnlockByGrade, "ss", {level, grade}));
  if (Label5) Label5->SetText(UnlockLine(TextId::kUnlockNowForGold, "d", {price}));
  if (Label9) Label9->SetVisible(false);
  if (btnReceiveEnergy) btnReceiveEnergy->SetText(config->GetTableTextW(TextId::kUnlock));
}

}  // namespace GamePlay
