/*
 * Lets the player browse guilds by area or search, read one guild's details and apply to it or
 * withdraw. Show drops the last choice and requests the current area's list; answers come in
 * through SetGuildList and SetFoundGuild. A filled row's UserValue is its index in rowGuilds_, and
 * picking the row copies that record into selected_, so the choice outlives the rows. OnTouchDown
 * and OnScrollY set the flags that tell a tap from a drag, and OnTouchUp acts on them before
 * clearing them. Init has to run once before the first Show.
 */
#include "guild/guild_list_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_areas.h"
#include "guild/guild_captain_panel.h"
#include "guild/guild_data_manager.h"
#include "net/message_manager.h"
#include "net/protocol/subs_526_562.h"
#include "platform/utf8.h"
#include "screens/kit/account_request.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildDetailInfo;
using ScreenKit::SetShown;

const MYUI::ControlBinding<GuildListUI> kBindings[] = {
    LB_BIND_CONTROL(GuildListUI, LabelAnnoucement),
    LB_BIND_CONTROL(GuildListUI, LabelAnnoucementDesc),
    LB_BIND_CONTROL(GuildListUI, LabelCaptainName),
    LB_BIND_CONTROL(GuildListUI, ButtonBack),
    LB_BIND_CONTROL(GuildListUI, ButtonArea),
    LB_BIND_CONTROL(GuildListUI, PanelArea),
    LB_BIND_CONTROL(GuildListUI, ListBoxAdvArea),
    LB_BIND_CONTROL(GuildListUI, EditBoxSearch),
    LB_BIND_CONTROL(GuildListUI, LabelSearchTip),
    LB_BIND_CONTROL(GuildListUI, ButtonSearch),
    LB_BIND_CONTROL(GuildListUI, LabelTitleNum),
    LB_BIND_CONTROL(GuildListUI, LabelTitleLevel),
    LB_BIND_CONTROL(GuildListUI, LabelTitleActive),
    LB_BIND_CONTROL(GuildListUI, LabelTitleName),
    LB_BIND_CONTROL(GuildListUI, ListBoxGuild),
    LB_BIND_CONTROL(GuildListUI, ButtonApply),
    LB_BIND_CONTROL(GuildListUI, ButtonCreat),
    LB_BIND_CONTROL(GuildListUI, PictureBgSfx),
    LB_BIND_CONTROL(GuildListUI, PictureLightSfx),
};

// Picking a guild or an area; buttons play the button sound.
constexpr int kPickSound = ScreenKit::kBackSound;

const GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
std::wstring TextW(int32_t id) { return Config()->GetTableTextW(id); }
std::string Text(int32_t id) { return Config()->GetTableText(id); }

// Buttons and the edit box are passed here as well as labels, and a control missing from the
// layout is skipped.
void SetLabel(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}


}  // namespace

// [SECTION] layout class

void GuildListUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildListUI>> GuildListUI::Bindings() { return kBindings; }

GuildListUIImpl* GuildListUI::Create() {
  return static_cast<GuildListUIImpl*>(ScreenKit::CreateScreen<GuildListUIImpl>("GuildList"));
}

// [SECTION] behaviour class

GuildListUIImpl* GuildListUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildListUIImpl();
}

GuildListUIImpl::GuildListUIImpl() { AddSpriteSet("GuildList"); }

void GuildListUIImpl::Init() {
  SetLabel(LabelAnnoucementDesc, TextW(TextId::kGuildNoticeCaption));
  SetLabel(LabelTitleName, TextW(TextId::kGuildColumnName));
  SetLabel(LabelTitleActive, TextW(TextId::kGuildColumnActivity));
  SetLabel(LabelTitleLevel, TextW(TextId::kGuildColumnLevel));
  SetLabel(LabelTitleNum, TextW(TextId::kGuildColumnMembers));
  SetLabel(LabelSearchTip, TextW(TextId::kGuildSearchHint));
  SetLabel(ButtonCreat, TextW(TextId::kGuildCreate));
  for (MYUI::ListBoxAdv* list : {ListBoxGuild, ListBoxAdvArea})
    if (list) list->SetDragScrollY(true);
  // The area items are added without clearing the list, so a second Init would double them. The
  // first area listed becomes the current one, since a currentArea_ of 0 stands for none chosen
  // yet.
  for (const GamePlay::GuildArea& area : GamePlay::ListGuildAreas()) {
    if (currentArea_ == 0) currentArea_ = area.id;
    AddAreaItem(static_cast<int32_t>(area.id), area.name.c_str());
  }
}

// Resets the screen before it becomes visible: no rows, no marks, no chosen guild, and the area
// panel closed. currentArea_ is kept, so a return visit starts in the area last picked.
void GuildListUIImpl::Show() {
  areaScrolled_ = false;
  guildScrolled_ = false;
  ClearGuildList();
  HighlightAreaItem(nullptr);
  SelectGuildRow(nullptr);
  std::string areaName;
  GamePlay::FindGuildAreaName(currentArea_, areaName);
  SetLabel(ButtonArea, Utf8ToWString(areaName));
  SetShown(PanelArea, false);
  SetShown(LabelSearchTip, true);
  SetLabel(EditBoxSearch, L"");
  ShowLoading();
  // The remembered applications are emptied before the requests go out, so nothing that an answer
  // adds is wiped afterwards.
  GuildDataManager::GetInstance()->appliedGuilds.clear();
  GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
  server->SendFetchGuildList(static_cast<int>(currentArea_));
  server->SendGuildListRefresh();
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void GuildListUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// Replaces the rows but not the choice: selected_ is a copy, so the details and the apply button
// keep showing the guild picked earlier, while no new row is marked.
void GuildListUIImpl::SetGuildList(std::span<const GuildInfo> guilds) {
  ClearGuildList();
  rowGuilds_.reserve(guilds.size());
  for (const GuildInfo& entry : guilds) {
    const GuildDetailInfo guild = GuildDetailInfo::CreateFromEntry(entry);
    AddGuildRow(&guild);
  }
  // Short lists are filled up with empty rows: three guilds fewer than kMinRows give three of
  // them, and a list of kMinRows or more gives none.
  for (int32_t n = static_cast<int32_t>(guilds.size()); n < kMinRows; ++n) AddGuildRow(nullptr);
}

// The search result stands alone in the list, without empty rows below it, and isn't selected
// until the player touches it.
void GuildListUIImpl::SetFoundGuild(const GuildInfo& entry) {
  ClearGuildList();
  const GuildDetailInfo guild = GuildDetailInfo::CreateFromEntry(entry);
  // The found row is no area item: no area stays marked.
  HighlightAreaItem(AddGuildRow(&guild));
}

// Passes the current choice back in, which copies nothing but asks the store again whether the
// guild is applied to. That is how the button's caption changes after an answer.
void GuildListUIImpl::RefreshSelectedGuild() { ShowGuildDetails(SelectedGuild()); }

// Adds a filled row, or an empty one for a null guild. The return value is null if the list is
// absent or gives no item.
MYUI::Control* GuildListUIImpl::AddGuildRow(const GuildDetailInfo* guild) {
  if (ListBoxGuild == nullptr) return nullptr;
  MYUI::Control* row = ListBoxGuild->AddItem();
  if (row == nullptr) return nullptr;
  // The row counts as empty until its guild is stored below, so the early return for a null guild
  // leaves no index behind.
  row->UserValue = kEmptyRow;
  const char* const texts[] = {"LabelName", "LabelActive", "LabelLevel", "LabelNum"};
  for (const char* name : texts) SetShown(ScreenKit::DirectChild(row, name), guild != nullptr);
  for (const char* name : {"MPTop3", "MPRank0", "MPRank1", "MPRank2"}) SetShown(ScreenKit::DirectChild(row, name), false);
  // PictureBG0 is the look of a row that isn't chosen and PictureBG1 that of the chosen one;
  // SelectGuildRow swaps them.
  SetShown(ScreenKit::DirectChild(row, "PictureBG0"), true);
  SetShown(ScreenKit::DirectChild(row, "PictureBG1"), false);
  if (guild == nullptr) return row;
  // The index is taken before the push, when the size equals the position the new record will get:
  // the first guild finds size 0 and is stored at 0.
  row->UserValue = static_cast<int32_t>(rowGuilds_.size());
  rowGuilds_.push_back(*guild);
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelName"), Utf8ToWString(guild->name));
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelActive"), TextUtil::IntToWString(guild->activity));
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelLevel"), TextUtil::IntToWString(guild->level));
  // Members are shown as count and limit, so 12 of 30 reads "12/30".
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(row, "LabelNum"), TextUtil::IntToWString(guild->memberCount) + L"/" +
                                           TextUtil::IntToWString(guild->memberMax));
  return row;
}

MYUI::Control* GuildListUIImpl::AddAreaItem(int32_t areaId, const char* areaName) {
  if (ListBoxAdvArea == nullptr) return nullptr;
  MYUI::Control* item = ListBoxAdvArea->AddItem();
  if (item == nullptr) return nullptr;
  // The area's id travels in UserValue, from where PickArea reads it back. In the guild list the
  // same field holds an index instead.
  item->UserValue = areaId;
  SetLabel(ScreenKit::DirectChild<MYUI::Label>(item, "LabelArea"), Utf8ToWString(areaName ? areaName : ""));
  SetShown(ScreenKit::DirectChild(item, "PictureSelect"), false);
  return item;
}

const GuildDetailInfo* GuildListUIImpl::GuildOfRow(const MYUI::Control* row) const {
  // The parent is checked because area items use UserValue too: an area with id 3 would otherwise
  // be read as the fourth guild.
  if (row == nullptr || ListBoxGuild == nullptr || row->Parent != ListBoxGuild) return nullptr;
  // Negative values are refused before the cast to an unsigned type, and an index past the end is
  // refused as well. The pointer returned below holds only until rowGuilds_ next changes.
  if (row->UserValue < 0 || static_cast<size_t>(row->UserValue) >= rowGuilds_.size()) return nullptr;
  return &rowGuilds_[static_cast<size_t>(row->UserValue)];
}

// Every row is repainted, so the earlier choice loses its mark without being remembered. A null
// row matches no item: all rows become plain and the details are cleared. An empty row clears the
// details too.
void GuildListUIImpl::SelectGuildRow(MYUI::Control* row) {
  if (ListBoxGuild) {
    for (MYUI::Control* item : ListBoxGuild->Items) {
      SetShown(ScreenKit::DirectChild(item, "PictureBG1"), item == row);
      SetShown(ScreenKit::DirectChild(item, "PictureBG0"), item != row);
    }
  }
  ShowGuildDetails(GuildOfRow(row));
}

void GuildListUIImpl::HighlightAreaItem(MYUI::Control* item) {
  if (ListBoxAdvArea == nullptr) return;
  // At most one area stays marked. Null, or a control from elsewhere, matches none and so removes
  // the mark.
  for (MYUI::Control* area : ListBoxAdvArea->Items) SetShown(ScreenKit::DirectChild(area, "PictureSelect"), area == item);
}

void GuildListUIImpl::ShowGuildDetails(const GuildDetailInfo* guild) {
  // The record may be the current choice itself: copy before replacing it.
  if (guild == nullptr) {
    selected_.reset();
  } else if (guild != SelectedGuild()) {
    // The record is copied because ClearGuildList empties rowGuilds_ on each reload; a pointer
    // into it would be left dangling.
    selected_ = *guild;
  }
  // The choice is read again after the update, so everything below shows the kept copy and not the
  // caller's record.
  const GuildDetailInfo* shown = SelectedGuild();
  // The leader's crown and the notice's caption belong to a chosen guild:
  // until a pick, one line says how to make it, and there is nothing to
  // apply to.
  GamePlay::ShowCaptainPanelParts(this, LabelAnnoucementDesc, shown != nullptr);
  if (ButtonApply) ButtonApply->SetEnabled(shown != nullptr);
  if (shown == nullptr) {
    SetLabel(LabelCaptainName, L"");
    SetLabel(LabelAnnoucement, L"");
    SetLabel(ButtonApply, TextW(TextId::kGuildApply));
    return;
  }
  if (LabelCaptainName) TextUtil::GetInstance()->FitText(LabelCaptainName, shown->leaderName.c_str(), kLeaderWidth);
  SetLabel(LabelAnnoucement, Utf8ToWString(shown->notice));
  // The caption follows the store, by the same test that Apply uses to choose between applying and
  // withdrawing, so the button says what a press will do.
  const bool applied = GuildDataManager::GetInstance()->IsApplied(shown->guildId);
  SetLabel(ButtonApply, TextW(applied ? TextId::kGuildWithdraw : TextId::kGuildApply));
}

void GuildListUIImpl::ClearGuildList() {
  rowGuilds_.clear();
  if (ListBoxGuild == nullptr) return;
  // The loop runs over a copy of the item list, because RemoveChild changes Items and would upset
  // a loop over the list itself.
  const std::vector<MYUI::Control*> items = ListBoxGuild->Items;
  for (MYUI::Control* item : items) {
    item->UserValue = kEmptyRow;
    ListBoxGuild->RemoveChild(item, 1);
  }
  ListBoxGuild->Invalidate();
  // A new list starts at its top, even if the old one was scrolled far down.
  ListBoxGuild->SetScrollY(0);
}

// Finds the list item that a touched control belongs to: a touch on a label inside a row climbs
// parent by parent until the parent is the list, and yields the row. The list itself and controls
// outside it give null.
MYUI::Control* GuildListUIImpl::ItemOf(MYUI::ListBoxAdv* list, MYUI::Control* control) {
  if (list == nullptr || control == nullptr || control == list || !list->ContainsDescendant(control)) return nullptr;
  MYUI::Control* item = control;
  while (item && item->Parent != list) item = item->Parent;
  return item;
}

void GuildListUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // This is set for any touch, before the early return, because OnScrollY ignores scrolling while
  // no finger is down.
  touching_ = true;
  if (areaScrolled_) return;
  // An area is marked as soon as it is touched, but it is picked only on release; a drag in
  // between takes the mark away again.
  if (MYUI::Control* item = ItemOf(ListBoxAdvArea, s)) HighlightAreaItem(item);
}

// The release is handled before the flags are cleared, since HandleRelease needs them to tell a
// tap from a drag. They are cleared without a sender too, so one lost release can't affect the
// next touch.
void GuildListUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (MYUI::Control* s = args ? args->Sender : nullptr) HandleRelease(s);
  areaScrolled_ = false;
  guildScrolled_ = false;
  touching_ = false;
}

void GuildListUIImpl::HandleRelease(MYUI::Control* s) {
  if (s == ButtonBack) {
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kMainPage);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonCreat) {
    // A player whose store already holds a guild gets the membership alert instead of the create
    // popup. The popup itself is opened by the stage, which listens for the posted event.
    if (GuildDataManager::GetInstance()->HasGuild()) {
      ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", Text(TextId::kGuildMembershipChanged),
                      Text(TextId::kMessageOk));
    } else {
      EventManager::GetInstance()->PostEvent(GameEvent::kGuildListButton);
    }
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonApply) {
    Apply();
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonArea) {
    // The button opens and closes the area panel in turn, and either way the panel is left with no
    // item marked.
    if (PanelArea) SetShown(PanelArea, !PanelArea->Visible);
    HighlightAreaItem(nullptr);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonSearch) {
    Search();
    ScreenKit::PlayButtonSound();
  } else {
    // Both lists are tried for a touch that hit no button. A tap on a guild row picks the guild,
    // and PickArea, finding no area under it, closes the area panel. After a drag in the area list
    // the mark is removed and the panel stays open.
    if (!guildScrolled_) PickRow(s);
    if (areaScrolled_) {
      HighlightAreaItem(nullptr);
    } else {
      PickArea(s);
    }
  }
}

// A tap on an empty row gives the button sound and leaves the present choice as it is. A control
// outside the guild list does nothing.
void GuildListUIImpl::PickRow(MYUI::Control* control) {
  MYUI::Control* row = ItemOf(ListBoxGuild, control);
  if (row == nullptr) return;
  if (GuildOfRow(row)) {
    SelectGuildRow(row);
    SoundManager::GetInstance()->PlaySound(kPickSound);
  } else {
    ScreenKit::PlayButtonSound();
  }
}

void GuildListUIImpl::PickArea(MYUI::Control* control) {
  MYUI::Control* item = ItemOf(ListBoxAdvArea, control);
  // A touch anywhere outside the area items closes the panel and keeps the current area.
  if (item == nullptr) {
    SetShown(PanelArea, false);
    return;
  }
  std::string name;
  const uint32_t area = static_cast<uint32_t>(item->UserValue);
  if (!GamePlay::FindGuildAreaName(area, name)) return;
  // The list is requested only for a different area; touching the current one just closes the
  // panel and sets the caption again. The comparison has to come before currentArea_ is
  // overwritten below.
  if (area != currentArea_) {
    ShowLoading();
    GamePlay::MessageManager::GetInstance()->SendFetchGuildList(static_cast<int>(area));
  }
  currentArea_ = area;
  SetShown(PanelArea, false);
  SetLabel(ButtonArea, Utf8ToWString(name));
  SoundManager::GetInstance()->PlaySound(kPickSound);
}

// An empty search asks for the current area's list again, which is the way back from a search
// result. The indicator shown here is taken down by the stage when the answer arrives.
void GuildListUIImpl::Search() {
  const std::string text = EditBoxSearch ? WStringToUtf8(EditBoxSearch->Text) : std::string();
  ShowLoading();
  if (text.empty()) {
    GamePlay::MessageManager::GetInstance()->SendFetchGuildList(static_cast<int>(currentArea_));
  } else {
    GamePlay::MessageManager::GetInstance()->SendFindGuild(text.c_str());
  }
}

void GuildListUIImpl::Apply() {
  const GuildDetailInfo* guild = SelectedGuild();
  GuildDataManager* store = GuildDataManager::GetInstance();
  if (guild == nullptr) {
    ShowMessageBox("", Text(TextId::kGuildChooseFirst), Text(TextId::kMessageOk));
  } else if (store->HasGuild()) {
    ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", Text(TextId::kGuildMembershipChanged),
                    Text(TextId::kMessageOk));
  } else {
    GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
    const GamePlay::GuildKey id = guild->guildId;
    const bool applied = store->IsApplied(id);
    // The function captures local variables by reference, so it has to be called before Apply
    // returns; it must not be stored for later. The stage releases ButtonApply when the answer
    // comes, whether it was accepted or refused.
    ScreenKit::SendAccountRequest(ButtonApply, [&] {
      if (applied) {
        server->SendGuildApplyCancel(id.words[0], id.words[1]);
      } else {
        server->SendGuildApply(id.words[0], id.words[1]);
      }
    });
  }
}

void GuildListUIImpl::OnInputBegin(MYUI::UIEventArgs* args) {
  if (args && args->Sender == EditBoxSearch) SetShown(LabelSearchTip, false);
}

// The tip comes back only if the box was left empty, so it doesn't lie over typed words.
void GuildListUIImpl::OnInputEnd(MYUI::UIEventArgs* args) {
  if (args && args->Sender == EditBoxSearch && EditBoxSearch) SetShown(LabelSearchTip, EditBoxSearch->Text.empty());
}

void GuildListUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Only a finger's drag counts: a list scrolled back by a reload is none.
  if (s == nullptr || !touching_) return;
  // A drag in the guild list also clears areaScrolled_. The release then goes to PickArea, which
  // closes the area panel, while guildScrolled_ keeps the row under the finger from being picked.
  if (s == ListBoxAdvArea) {
    areaScrolled_ = true;
  } else if (s == ListBoxGuild && !guildScrolled_) {
    guildScrolled_ = true;
    areaScrolled_ = false;
  }
}
