/*
 * Fills a window whose area drop-down is built once by Init and whose guild list is emptied on
 * each Open and Close. Every area row keeps in UserValue the index of its own record in records_.
 * A click therefore travels from the touched part up to its row, from the row to its record, and
 * from there to area_ and the button's text. Init has to run before the first Open, which
 * otherwise finds neither rows nor a default area. Open may run many times, and takes the area
 * from the guild's details whenever there is a guild.
 */
#include "guild/guild_song_rank_ui.h"

#include <string>

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_areas.h"
#include "guild/guild_captain_panel.h"
#include "guild/guild_data_manager.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using ScreenKit::SetShown;

const MYUI::ControlBinding<GuildSongRankUI> kBindings[] = {
    LB_BIND_CONTROL(GuildSongRankUI, LabelAnnoucement), LB_BIND_CONTROL(GuildSongRankUI, LabelAnnoucementDesc),
    LB_BIND_CONTROL(GuildSongRankUI, ButtonBack),       LB_BIND_CONTROL(GuildSongRankUI, PictureHomeIcon),
    LB_BIND_CONTROL(GuildSongRankUI, LabelChangeArea),  LB_BIND_CONTROL(GuildSongRankUI, LabelTitleRank),
    LB_BIND_CONTROL(GuildSongRankUI, LabelTitleLevel),  LB_BIND_CONTROL(GuildSongRankUI, LabelTitleActive),
    LB_BIND_CONTROL(GuildSongRankUI, LabelTitleName),   LB_BIND_CONTROL(GuildSongRankUI, PanelArea),
    LB_BIND_CONTROL(GuildSongRankUI, ListBoxAdvArea),   LB_BIND_CONTROL(GuildSongRankUI, ButtonArea),
    LB_BIND_CONTROL(GuildSongRankUI, ListBoxGuild),     LB_BIND_CONTROL(GuildSongRankUI, LabelCaptainName),
    LB_BIND_CONTROL(GuildSongRankUI, PictureBgSfx),     LB_BIND_CONTROL(GuildSongRankUI, LabelResetTips),
    LB_BIND_CONTROL(GuildSongRankUI, PictureLightSfx),  LB_BIND_CONTROL(GuildSongRankUI, LabelScoreTips),
};

void SetLabel(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

std::wstring TextW(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

// Rows repeat the same part names, so parts are looked up within one row instead of being bound as
// members. A null row gives a null part.
MYUI::Control* ItemPart(MYUI::Control* item, const char* name) {
  return item ? item->FindControlByName(name) : nullptr;
}

}  // namespace

// [SECTION] layout class

void GuildSongRankUI::OnLoaded() {
  // The bound members stay null until BindControls has run, so nothing may rely on them earlier.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildSongRankUI>> GuildSongRankUI::Bindings() { return kBindings; }

GamePlay::GuildSongRankUIImpl* GuildSongRankUI::Create() {
  return static_cast<GamePlay::GuildSongRankUIImpl*>(
      ScreenKit::CreateScreen<GamePlay::GuildSongRankUIImpl>("GuildSongRank"));
}

// [SECTION] behaviour class

namespace GamePlay {

GuildSongRankUIImpl* GuildSongRankUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildSongRankUIImpl();
}

// The sprite set is only named here; Open loads it and Close releases it.
GuildSongRankUIImpl::GuildSongRankUIImpl() { AddSpriteSet("GuildList"); }

void GuildSongRankUIImpl::Init() {
  SetLabel(MYUI::ControlAs<MYUI::Label>(FindControlByName("lblScreenTitle")), TextW(TextId::kGuildSongRankButton));
  SetLabel(LabelTitleRank, TextW(TextId::kGuildRankColumn));
  SetLabel(LabelTitleName, TextW(TextId::kGuildColumnName));
  SetLabel(LabelTitleActive, TextW(TextId::kGuildSongRankColumnScore));
  SetLabel(LabelTitleLevel, TextW(TextId::kGuildColumnLevel));
  SetLabel(LabelResetTips, TextW(TextId::kGuildSongRenewal));
  SetLabel(LabelAnnoucementDesc, TextW(TextId::kGuildNoticeCaption));
  SetLabel(LabelScoreTips, TextW(TextId::kGuildSongRankScoreTips));
  SetLabel(LabelChangeArea, TextW(TextId::kGuildSongRankChangeArea));
  // The empty captain name is also a signal: ShowEmptyList reads it to decide whether the
  // captain's parts show.
  SetLabel(LabelCaptainName, L"");
  SetLabel(LabelAnnoucement, L"");
  if (ListBoxAdvArea) ListBoxAdvArea->SetDragScrollY(true);
  // All areas must be added first to hold record 0. Neither the rows nor records_ are cleared
  // here, so a second Init would list every area twice.
  AddAreaItem({kAllAreas, GamePlay::AllAreasName(), 0});
  for (const GuildArea& area : ListGuildAreas()) {
    AddAreaItem({static_cast<uint16_t>(area.id), area.name, 0});
    // Only the first area becomes the default, since area_ is no longer kNoArea afterwards. With
    // areas 3 and 7 it ends as 3; with no areas it stays -1.
    if (area_ == kNoArea) area_ = static_cast<int32_t>(area.id);
  }
}

void GuildSongRankUIImpl::Open() {
  ClearGuildList();
  GuildDataManager* guild = GuildDataManager::GetInstance();
  // The guild's own area replaces whatever was picked on an earlier visit. Without a guild, the
  // last pick or Init's default stays.
  if (guild->HasGuild()) area_ = static_cast<int32_t>(guild->details.area);
  // Stays empty for kNoArea: the check below keeps -1 from being cast to 4294967295 and looked up
  // as an id.
  std::string name;
  // The all-areas entry has no row of its own: it shows no name here.
  if (area_ >= 0) FindGuildAreaName(static_cast<uint32_t>(area_), name);
  SetLabel(ButtonArea, Utf8ToWString(name));
  SetShown(PanelArea, false);
  // Sprites are loaded before the window shows, and Close releases them only after hiding it, so
  // it is not visible without them.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void GuildSongRankUIImpl::Close() {
  ClearGuildList();
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

MYUI::Control* GuildSongRankUIImpl::AddAreaItem(const AreaRecord& record) {
  if (ListBoxAdvArea == nullptr) return nullptr;
  MYUI::Control* row = ListBoxAdvArea->AddItem();
  if (row == nullptr) return nullptr;
  // Taken before the push, the size is the new record's index: with 2 records held, the row gets 2
  // and the record lands in slot 2. A row that could not be made adds no record, which keeps the
  // two in step.
  row->UserValue = static_cast<int32_t>(records_.size());
  records_.push_back(record);
  SetLabel(MYUI::ControlAs<MYUI::Label>(ItemPart(row, "LabelArea")), Utf8ToWString(record.name));
  SetShown(ItemPart(row, "PictureSelect"), false);
  return row;
}

void GuildSongRankUIImpl::MarkSelectedArea(MYUI::Control* row) {
  if (ListBoxAdvArea == nullptr) return;
  // Each row's mark is set on every call, so the previous choice loses its mark without having to
  // be remembered.
  for (MYUI::Control* item : ListBoxAdvArea->Items) SetShown(ItemPart(item, "PictureSelect"), item == row);
}

void GuildSongRankUIImpl::ClearGuildList() {
  if (ListBoxGuild == nullptr) return;
  // Works on a copy, because RemoveChild changes Items and would upset a loop running over it.
  const std::vector<MYUI::Control*> items = ListBoxGuild->Items;
  for (MYUI::Control* item : items) {
    item->UserValue = 0;
    ListBoxGuild->RemoveChild(item, 1);
  }
  ListBoxGuild->Invalidate();
  ListBoxGuild->SetScrollY(0);
  // Must follow the removal, since it looks at what is left in Items.
  ShowEmptyList();
}

// The list never gets rows: a line says so instead of a blank box, and the
// captain's crown and the notice's caption wait for a captain to show.
void GuildSongRankUIImpl::ShowEmptyList() {
  // A missing list box counts as an empty one, so the line still shows.
  const bool empty = ListBoxGuild == nullptr || ListBoxGuild->Items.empty();
  if (auto* line = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblEmptyList"))) {
    if (empty) line->SetText(TextW(TextId::kGuildSongRankEmpty));
    SetShown(line, empty);
  }
  GamePlay::ShowCaptainPanelParts(this, LabelAnnoucementDesc, LabelCaptainName && !LabelCaptainName->Text.empty());
}

// The parent is checked first, as a user value means a record index only on rows of the area list.
// The pointer leads into records_, so adding another area may invalidate it.
const GuildSongRankUIImpl::AreaRecord* GuildSongRankUIImpl::RecordOfRow(const MYUI::Control* row) const {
  if (row == nullptr || ListBoxAdvArea == nullptr || row->Parent != ListBoxAdvArea) return nullptr;
  if (row->UserValue < 0 || static_cast<size_t>(row->UserValue) >= records_.size()) return nullptr;
  return &records_[static_cast<size_t>(row->UserValue)];
}

MYUI::Control* GuildSongRankUIImpl::AreaRowOf(MYUI::Control* control) const {
  // Establishes that the control lies within the list, so the climb below ends at the child of the
  // list that holds it.
  if (ListBoxAdvArea == nullptr || control == nullptr || !ListBoxAdvArea->ContainsDescendant(control)) return nullptr;
  MYUI::Control* row = control;
  while (row && row->Parent != ListBoxAdvArea) row = row->Parent;
  return row;
}

void GuildSongRankUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  GuildSongRankUI::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == ButtonBack) {
    ScreenKit::PlayButtonSound();
    Game::GetInstance()->ChangeStage(StageId::kGuildSongStart);
  } else if (s == ButtonArea) {
    ScreenKit::PlayButtonSound();
    // Opening or closing the drop-down drops the mark, though area_ keeps its value.
    MarkSelectedArea(nullptr);
    if (PanelArea) SetShown(PanelArea, !PanelArea->Visible);
  }
}

void GuildSongRankUIImpl::OnClick(MYUI::UIEventArgs* args) {
  GuildSongRankUI::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // Touching either background closes the drop-down and leaves the area as it was.
  if (s->name == "PictureBG0" || s->name == "PictureBG1") {
    SetShown(PanelArea, false);
  } else if (s->name == "LabelArea" || s->name == "PictureSelect") {
    // These names occur in every row, so PickArea works out which row was meant from the control
    // itself.
    PickArea(s);
  }
}

void GuildSongRankUIImpl::PickArea(MYUI::Control* sender) {
  ScreenKit::PlayButtonSound();
  MYUI::Control* row = AreaRowOf(sender);
  MarkSelectedArea(row);
  const AreaRecord* record = RecordOfRow(row);
  // A control outside the area list ends here: all marks are gone by then, but area_, the button
  // and the panel are unchanged.
  if (record == nullptr) return;
  area_ = record->id;
  // Named even when it was the area already: all areas has no table row,
  // so its button was opened empty.
  SetLabel(ButtonArea, Utf8ToWString(record->name));
  SetShown(PanelArea, false);
}

}  // namespace GamePlay
