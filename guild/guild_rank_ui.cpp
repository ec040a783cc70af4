// [SECTION] index: bindings | showing and hiding | rows | touches and
// scrolling
#include "guild/guild_rank_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_captain_panel.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_rank_stage.h"
#include "net/message_manager.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::GuildArea;
using GamePlay::GuildDetailInfo;
using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<GuildRankUI> kBindings[] = {
    LB_BIND_CONTROL(GuildRankUI, LabelAnnoucement),
    LB_BIND_CONTROL(GuildRankUI, LabelAnnoucementDesc),
    LB_BIND_CONTROL(GuildRankUI, ButtonBack),
    LB_BIND_CONTROL(GuildRankUI, PictureHomeIcon),
    LB_BIND_CONTROL(GuildRankUI, LabelTitleRank),
    LB_BIND_CONTROL(GuildRankUI, LabelTitleNum),
    LB_BIND_CONTROL(GuildRankUI, LabelTitleLevel),
    LB_BIND_CONTROL(GuildRankUI, LabelTitleActive),
    LB_BIND_CONTROL(GuildRankUI, LabelTitleName),
    LB_BIND_CONTROL(GuildRankUI, PanelArea),
    LB_BIND_CONTROL(GuildRankUI, ListBoxAdvArea),
    LB_BIND_CONTROL(GuildRankUI, ButtonArea),
    LB_BIND_CONTROL(GuildRankUI, ListBoxGuild),
    LB_BIND_CONTROL(GuildRankUI, ButtonGuildInfo),
    LB_BIND_CONTROL(GuildRankUI, LabelCaptainName),
    LB_BIND_CONTROL(GuildRankUI, PictureBgSfx),
    LB_BIND_CONTROL(GuildRankUI, PictureLightSfx),
};

// Hundreds, tens, units: the same order as `places` in AddGuildRow, which pairs the two by index.
constexpr const char* const kRankDigits[3] = {"MPRank0", "MPRank1", "MPRank2"};

// The last page asked during the current pull past the end (-1: none).
int32_t gLastRequestOffset = -1;

const GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A null label is skipped, so callers can pass the result of a failed lookup straight in. Buttons
// go through here as well.
void SetLabel(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

void SetText(MYUI::Label* label, int32_t textId) { SetLabel(label, Config()->GetTableTextW(textId)); }

void PlayPickSound() { SoundManager::GetInstance()->PlaySound(ScreenKit::kBackSound); }

// The all-areas id has a name of its own and is not looked up. For another id the name stays empty
// unless the lookup fills it.
std::wstring AreaName(int32_t area) {
  if (area == static_cast<int32_t>(GamePlay::kAllAreasId)) return Utf8ToWString(GamePlay::AllAreasName());
  std::string name;
  GamePlay::FindGuildAreaName(static_cast<uint32_t>(area), name);
  return Utf8ToWString(name);
}

}  // namespace

void GuildRankUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildRankUI>> GuildRankUI::Bindings() { return kBindings; }

GuildRankUIImpl* GuildRankUI::Create() {
  return static_cast<GuildRankUIImpl*>(ScreenKit::CreateScreen<GuildRankUIImpl>("GuildRank"));
}

// The sprite roots are set before the constructor runs, since the constructor already adds a
// sprite set.
GuildRankUIImpl* GuildRankUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildRankUIImpl();
}

// The rows and the drop-down are the guild list's.
GuildRankUIImpl::GuildRankUIImpl() { AddSpriteSet("GuildList"); }

// [SECTION] showing and hiding

void GuildRankUIImpl::Init() {
  // The title is not among the bound members, so it is found by its name.
  SetText(MYUI::ControlAs<MYUI::Label>(FindControlByName("lblScreenTitle")), TextId::kGuildRankButton);
  SetText(LabelAnnoucementDesc, TextId::kGuildNoticeCaption);
  SetText(LabelTitleRank, TextId::kGuildRankColumn);
  SetText(LabelTitleName, TextId::kGuildColumnName);
  SetText(LabelTitleActive, TextId::kGuildColumnActivity);
  SetText(LabelTitleLevel, TextId::kGuildColumnLevel);
  SetText(LabelTitleNum, TextId::kGuildColumnMembers);
  SetLabel(ButtonGuildInfo, Config()->GetTableTextW(TextId::kGuildRankMyGuild));
  for (MYUI::ListBoxAdv* list : {ListBoxGuild, ListBoxAdvArea})
    if (list) list->SetDragScrollY(true);
  // The whole list is stored before the first row is made: AddAreaRow recognises an area by its
  // address inside areas_, so the loop must pass references to these elements and not copies.
  areas_ = GamePlay::ListRankAreas();
  for (const GuildArea& area : areas_) {
    AddAreaRow(area);
    // A player without a guild first sees a real area, not all of them.
    if (area_ == 0 && area.id != GamePlay::kAllAreasId) area_ = static_cast<int32_t>(area.id);
  }
}

// Resets what the last visit left: touch flags, highlight, selection and an open drop-down.
// GuildRankStage::Enter calls this before it reads GetArea.
void GuildRankUIImpl::Show() {
  areaScrolled_ = false;
  guildScrolled_ = false;
  touching_ = false;
  HighlightAreaRow(nullptr);
  SelectGuildRow(nullptr);
  GamePlay::GuildDataManager* store = GamePlay::GuildDataManager::GetInstance();
  // Without a guild, area_ keeps the area picked last, or the one Init chose, so the caption below
  // matches the page the stage asks for.
  if (store->HasGuild()) area_ = static_cast<int32_t>(store->details.area);
  SetLabel(ButtonArea, AreaName(area_));
  SetShown(PanelArea, false);
  // Paired with ReleaseSpriteSets in Hide; the sets are held only between the two calls.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

// The rows are dropped along with the sprites, so the next entry starts from an empty list and
// fetches again.
void GuildRankUIImpl::Hide() {
  ClearGuildList();
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] rows

void GuildRankUIImpl::ClearGuildList() {
  // The records go together with the rows, because a row's user value is an index into this
  // vector.
  rowGuilds_.clear();
  if (ListBoxGuild == nullptr) return;
  // A copy, since RemoveChild changes Items while the loop is still walking it.
  const std::vector<MYUI::Control*> items = ListBoxGuild->Items;
  for (MYUI::Control* item : items) {
    // A removed row that is still referenced somewhere must not point at a record added later
    // under the same index.
    item->UserValue = kNoRecord;
    ListBoxGuild->RemoveChild(item, 1);
  }
  ListBoxGuild->Invalidate();
  ListBoxGuild->SetScrollY(0);
}

// Appends one row and its own copy of the guild. The record is stored only once the row exists, so
// rows and records stay in step; a missing list or a failed AddItem returns null and stores
// nothing.
MYUI::Control* GuildRankUIImpl::AddGuildRow(const GuildDetailInfo& guild, int32_t rank) {
  if (ListBoxGuild == nullptr) return nullptr;
  MYUI::Control* row = ListBoxGuild->AddItem();
  if (row == nullptr) return nullptr;
  // Taken before the push, so it is the index the new record will get: with 20 records present,
  // the new row gets 20.
  row->UserValue = static_cast<int32_t>(rowGuilds_.size());
  rowGuilds_.push_back(guild);
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelName"), Utf8ToWString(guild.name));
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelActive"), lb::FormatTextW("%d", {guild.activity}));
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelLevel"), lb::FormatTextW("LV%d", {guild.level}));
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelNum"), lb::FormatTextW("%d/%d", {guild.memberCount, guild.memberMax}));
  // Ranks 1 to 3 show a medal and hide the digits; other ranks do the reverse. Medal states count
  // from 0, so rank 1 is state 0.
  const bool top = rank >= 1 && rank <= 3;
  auto* medal = ScreenKit::DirectChild<MYUI::MultiPicture>(row, "MPTop3");
  SetShown(medal, top);
  if (medal && top) medal->SetState(static_cast<uint32_t>(rank - 1));
  // Every later rank shows three places, the hundreds first; the places
  // above them do not show.
  const int32_t places[3] = {rank / 100 % 10, rank / 10 % 10, rank % 10};
  for (int i = 0; i < 3; ++i) {
    auto* digit = ScreenKit::DirectChild<MYUI::MultiPicture>(row, kRankDigits[i]);
    SetShown(digit, !top);
    // The remainder of a negative rank is zero or negative in C++, so it is raised to 0 before the
    // cast to an unsigned state.
    if (digit && !top) digit->SetState(static_cast<uint32_t>(places[i] < 0 ? 0 : places[i]));
  }
  // A new row starts with the unselected background; SelectGuildRow swaps the two pictures.
  SetShown(ScreenKit::DirectChild(row, "PictureBG0"), true);
  SetShown(ScreenKit::DirectChild(row, "PictureBG1"), false);
  ListBoxGuild->InvalidateLayout();
  return row;
}

// `area` must be an element of areas_. An area from elsewhere still gets a row, but one with
// kNoRecord, which AreaOfRow answers with null.
MYUI::Control* GuildRankUIImpl::AddAreaRow(const GuildArea& area) {
  if (ListBoxAdvArea == nullptr) return nullptr;
  MYUI::Control* item = ListBoxAdvArea->AddItem();
  if (item == nullptr) return nullptr;
  item->UserValue = kNoRecord;
  for (size_t i = 0; i < areas_.size(); ++i)
    if (&areas_[i] == &area) item->UserValue = static_cast<int32_t>(i);
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(item, "LabelArea"), Utf8ToWString(area.name));
  SetShown(ScreenKit::DirectChild(item, "PictureSelect"), false);
  return item;
}

// Marks one row and unmarks the others in the same pass. Null matches no item and so clears the
// highlight.
void GuildRankUIImpl::HighlightAreaRow(MYUI::Control* row) {
  if (ListBoxAdvArea == nullptr) return;
  for (MYUI::Control* item : ListBoxAdvArea->Items) SetShown(ScreenKit::DirectChild(item, "PictureSelect"), item == row);
}

// The parent check matters because area rows carry small indexes too and would otherwise pick an
// unrelated guild. The pointer leads into rowGuilds_, so use it before a row is added or the list
// is cleared.
const GuildDetailInfo* GuildRankUIImpl::GuildOfRow(const MYUI::Control* row) const {
  if (row == nullptr || ListBoxGuild == nullptr || row->Parent != ListBoxGuild) return nullptr;
  if (row->UserValue < 0 || static_cast<size_t>(row->UserValue) >= rowGuilds_.size()) return nullptr;
  return &rowGuilds_[static_cast<size_t>(row->UserValue)];
}

// The same checks for the drop-down. Only Init fills areas_, so this pointer outlasts changes to
// the guild rows.
const GuildArea* GuildRankUIImpl::AreaOfRow(const MYUI::Control* row) const {
  if (row == nullptr || ListBoxAdvArea == nullptr || row->Parent != ListBoxAdvArea) return nullptr;
  if (row->UserValue < 0 || static_cast<size_t>(row->UserValue) >= areas_.size()) return nullptr;
  return &areas_[static_cast<size_t>(row->UserValue)];
}

// Updates the row backgrounds first, then the captain and notice. A row without a record counts as
// no choice for the captain and notice.
void GuildRankUIImpl::SelectGuildRow(MYUI::Control* row) {
  if (ListBoxGuild) {
    for (MYUI::Control* item : ListBoxGuild->Items) {
      SetShown(ScreenKit::DirectChild(item, "PictureBG0"), item != row);
      SetShown(ScreenKit::DirectChild(item, "PictureBG1"), item == row);
    }
  }
  const GuildDetailInfo* guild = GuildOfRow(row);
  GamePlay::ShowCaptainPanelParts(this, LabelAnnoucementDesc, guild != nullptr);
  if (guild == nullptr) {
    SetLabel(LabelCaptainName, L"");
    SetLabel(LabelAnnoucement, L"");
    return;
  }
  if (LabelCaptainName) TextUtil::GetInstance()->FitText(LabelCaptainName, guild->leaderName.c_str(), kCaptainWidth);
  SetLabel(LabelAnnoucement, Utf8ToWString(guild->notice));
}

// Doubles as the start of the next page, since starts count from 0: with 20 rows shown, the next
// page starts at 20.
int32_t GuildRankUIImpl::GetGuildRowCount() const {
  return ListBoxGuild ? static_cast<int32_t>(ListBoxGuild->Items.size()) : 0;
}

// [SECTION] touches and scrolling

MYUI::Control* GuildRankUIImpl::ItemOf(MYUI::ListBoxAdv* list, MYUI::Control* control) {
  // Climbs from the touched control to the list's direct child, so a touch on a label inside a row
  // yields the row. The list itself and controls outside it yield null.
  if (list == nullptr || control == nullptr || control == list || !list->ContainsDescendant(control)) return nullptr;
  MYUI::Control* item = control;
  while (item && item->Parent != list) item = item->Parent;
  return item;
}

void GuildRankUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  touching_ = true;
  if (areaScrolled_) return;
  // Marks the row under the finger at once; a drag of the area list takes the mark away again in
  // OnScrollY.
  if (MYUI::Control* item = ItemOf(ListBoxAdvArea, args ? args->Sender : nullptr)) HighlightAreaRow(item);
}

void GuildRankUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Runs before the flags are reset, because HandleRelease reads them to tell a tap from a drag.
  if (MYUI::Control* s = args ? args->Sender : nullptr) HandleRelease(s);
  areaScrolled_ = false;
  guildScrolled_ = false;
  touching_ = false;
}

void GuildRankUIImpl::HandleRelease(MYUI::Control* s) {
  if (s == ButtonBack || s == ButtonGuildInfo) {
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kMyGuild);
    PlayPickSound();
  } else if (s == ButtonArea) {
    PlayPickSound();
    if (PanelArea) SetShown(PanelArea, !PanelArea->Visible);
    HighlightAreaRow(nullptr);
  } else {
    // A tap goes through both pickers. On a guild row PickGuild selects it, then PickArea finds no
    // area row and closes the drop-down. After a drag of the guild list only the closing remains.
    if (!guildScrolled_) PickGuild(s);
    // A drag inside the drop-down picks nothing and leaves it open.
    if (areaScrolled_) {
      HighlightAreaRow(nullptr);
      return;
    }
    PickArea(s);
  }
}

void GuildRankUIImpl::PickGuild(MYUI::Control* control) {
  MYUI::Control* row = ItemOf(ListBoxGuild, control);
  // Touches outside the guild list end here, silently and with the selection unchanged.
  if (row == nullptr || GuildOfRow(row) == nullptr) return;
  SelectGuildRow(row);
  PlayPickSound();
}

void GuildRankUIImpl::PickArea(MYUI::Control* control) {
  MYUI::Control* row = ItemOf(ListBoxAdvArea, control);
  // A release anywhere outside the area rows closes the drop-down.
  if (row == nullptr) {
    SetShown(PanelArea, false);
    return;
  }
  const GuildArea* area = AreaOfRow(row);
  if (area == nullptr) {
    PlayPickSound();
    return;
  }
  const int32_t id = static_cast<int32_t>(area->id);
  // Picking the current area again sends nothing and only closes the drop-down.
  if (id != area_) {
    // The rows stay until the new area's first page replaces them.
    ShowLoading();
    // Sent directly and not through RequestPage, which would refuse when the old area's rows
    // already fill its total.
    GamePlay::MessageManager::GetInstance()->SendFetchGuildRank(id, 0, GamePlay::GuildRankStage::kPageSize);
  }
  area_ = id;
  SetShown(PanelArea, false);
  SetLabel(ButtonArea, Utf8ToWString(area->name));
  PlayPickSound();
}

void GuildRankUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == ListBoxAdvArea) {
    // Only a finger's drag marks the touch: a list scrolled back by a
    // reload is none.
    if (touching_ && !areaScrolled_) {
      // At most one of the two flags is set: the list dragged last in this touch owns it.
      areaScrolled_ = true;
      guildScrolled_ = false;
      HighlightAreaRow(nullptr);
    }
  } else if (s == ListBoxGuild && ListBoxGuild) {
    if (touching_ && !guildScrolled_) {
      guildScrolled_ = true;
      areaScrolled_ = false;
    }
    const int32_t offset = static_cast<int32_t>(ListBoxGuild->ScrollY);
    // Only a position beyond the maximum is a pull past the end: with a maximum of 500, resting at
    // 500 asks for nothing.
    if (offset > static_cast<int32_t>(ListBoxGuild->MaxScrollY)) {
      if (gLastRequestOffset != -1 && offset >= gLastRequestOffset) return;
      gLastRequestOffset = offset;
      // The stage decides whether more guilds are left; before it is made or after it is destroyed
      // the pull does nothing.
      if (GamePlay::GuildRankStage* stage = GamePlay::GuildRankStage::GetInstance())
        stage->RequestPage(area_, GetGuildRowCount());
    } else {
      // Back inside the range, the marker is reset so that the next pull can ask again.
      gLastRequestOffset = -1;
    }
  }
}
