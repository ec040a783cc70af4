/*
 * Runs the guild popup in both its forms: one sends a request to create a guild, the other,
 * derived from it, a request to change the stored one. Init must run once to fill the texts and
 * the area list; after that, Show sets the starting name and area for an opening. A press
 * highlights an area, a drag sets scrolled_, and the release goes through HandleRelease, which
 * sets chosenArea_, toggles the area panel, closes the popup or calls the virtual Submit. Submit
 * checks the input and compares it with GuildDataManager before the request goes to
 * MessageManager.
 */
#include "guild/guild_creat_ui.h"

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_areas.h"
#include "guild/guild_data_manager.h"
#include "net/message_manager.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GuildDataManager;
using ScreenKit::SetShown;

const MYUI::ControlBinding<GuildCreatUI> kBindings[] = {
    LB_BIND_CONTROL(GuildCreatUI, PanelArea),
    LB_BIND_CONTROL(GuildCreatUI, ListBoxAdvArea),
    LB_BIND_CONTROL(GuildCreatUI, ButtonClose),
    LB_BIND_CONTROL(GuildCreatUI, LabelTitle),
    LB_BIND_CONTROL(GuildCreatUI, LabelNameTip),
    LB_BIND_CONTROL(GuildCreatUI, EditBoxGuildName),
    LB_BIND_CONTROL(GuildCreatUI, ButtonArea),
    LB_BIND_CONTROL(GuildCreatUI, LabelGuildTip),
    LB_BIND_CONTROL(GuildCreatUI, LabelAreaDesc),
    LB_BIND_CONTROL(GuildCreatUI, LabelNameDesc),
    LB_BIND_CONTROL(GuildCreatUI, ButtonCancel),
    LB_BIND_CONTROL(GuildCreatUI, ButtonCreat),
    LB_BIND_CONTROL(GuildCreatUI, PicMask),
};

constexpr int kPickSound = ScreenKit::kBackSound;
constexpr const char* kLayout = "GuildCreat";

const GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
std::string Text(int32_t id) { return Config()->GetTableText(id); }

// Buttons and the name box come through here as well, since they convert to Label; a control the
// layout lacks is skipped.
void SetLabel(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

// Only tells the player; the popup, the typed name and the chosen area stay as they are.
void Refuse(int32_t textId) { ShowMessageBox("", Text(textId), Text(TextId::kMessageOk)); }

}  // namespace

// [SECTION] layout class

void GuildCreatUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildCreatUI>> GuildCreatUI::Bindings() { return kBindings; }

GuildCreatUIImpl* GuildCreatUI::Create() {
  return static_cast<GuildCreatUIImpl*>(ScreenKit::CreateScreen<GuildCreatUIImpl>(kLayout));
}

// [SECTION] create popup

GuildCreatUIImpl* GuildCreatUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildCreatUIImpl();
}

// Each call appends the areas to the list again, so a second one would show every area twice.
void GuildCreatUIImpl::Init() {
  SetLabel(LabelNameDesc, Config()->GetTableTextW(TextId::kGuildNameCaption));
  SetLabel(LabelAreaDesc, Config()->GetTableTextW(TextId::kGuildAreaCaption));
  SetLabel(LabelNameTip, Config()->GetTableTextW(TextId::kGuildNameHint));
  SetLabel(ButtonCreat, Config()->GetTableTextW(TextId::kBoxOk));
  SetLabel(ButtonCancel, Config()->GetTableTextW(TextId::kBoxCancel));
  // A touch on the hint reaches the name box under it.
  if (LabelNameTip) LabelNameTip->SetCanPress(false);
  SetLabel(LabelTitle, Config()->GetTableTextW(TextId::kGuildCreate));
  SetLabel(LabelGuildTip, Config()->GetTableTextW(TextId::kGuildCreateTip));
  if (ListBoxAdvArea) ListBoxAdvArea->SetDragScrollY(true);
  for (const GamePlay::GuildArea& area : GamePlay::ListGuildAreas())
    AddAreaItem(static_cast<int32_t>(area.id), area.name.c_str());
}

// What both forms reset alike. The name and chosenArea_ are left out because each Show sets its
// own.
void GuildCreatUIImpl::ResetForShow() {
  if (ListBoxAdvArea) ListBoxAdvArea->SetScrollY(0);
  SetShown(PanelArea, false);
  HighlightAreaItem(nullptr);
}

void GuildCreatUIImpl::Show() {
  // A drag flag left from the last opening would make the first tap on an area count as the end of
  // a scroll and choose nothing.
  scrolled_ = false;
  chosenArea_ = 0;
  SetLabel(EditBoxGuildName, L"");
  ShowAreaButton(0);
  SetShown(LabelNameTip, true);
  // The popup still opens behind this alert; Submit repeats the test, so no create request goes
  // out while the store holds a guild.
  if (GuildDataManager::GetInstance()->HasGuild())
    ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", Text(TextId::kGuildMembershipChanged),
                    Text(TextId::kMessageOk));
  ResetForShow();
  if (!Visible) SetVisible(true);
  // Over the screen that opened it, which may have been shown since.
  BringToFront();
}

void GuildCreatUIImpl::Hide() {
  if (Visible) SetVisible(false);
}

// The area's id travels in UserValue, and HandleRelease reads it back when the entry is tapped.
// Null when there is no list or no entry could be made.
MYUI::Control* GuildCreatUIImpl::AddAreaItem(int32_t areaId, const char* areaName) {
  if (ListBoxAdvArea == nullptr) return nullptr;
  MYUI::Control* item = ListBoxAdvArea->AddItem();
  if (item == nullptr) return nullptr;
  item->UserValue = areaId;
  SetLabel(dynamic_cast<MYUI::Label*>(ScreenKit::DirectChild(item, "LabelArea")), Utf8ToWString(areaName ? areaName : ""));
  SetShown(ScreenKit::DirectChild(item, "PictureSelect"), false);
  return item;
}

// One pass marks `item` and unmarks the rest, so at most one entry is highlighted; nullptr matches
// no entry and clears them all.
void GuildCreatUIImpl::HighlightAreaItem(MYUI::Control* item) {
  if (ListBoxAdvArea == nullptr) return;
  for (MYUI::Control* area : ListBoxAdvArea->Items) SetShown(ScreenKit::DirectChild(area, "PictureSelect"), area == item);
}

// Without a name box the result is empty, which CheckInput refuses like a blank name.
std::string GuildCreatUIImpl::TypedName() const {
  return EditBoxGuildName ? WStringToUtf8(EditBoxGuildName->Text) : std::string();
}

// Changes the button alone; chosenArea_ is the caller's to set. Area 0 and an id the table lacks
// both give the "choose" text.
void GuildCreatUIImpl::ShowAreaButton(uint32_t area) {
  std::string name;
  if (area != 0 && GamePlay::FindGuildAreaName(area, name)) {
    SetLabel(ButtonArea, Utf8ToWString(name));
  } else {
    SetLabel(ButtonArea, Config()->GetTableTextW(TextId::kGuildChooseArea));
  }
}

// The name is tested first, so with both missing the player hears about the name only. Area 0
// counts as no choice.
bool GuildCreatUIImpl::CheckInput(const std::string& name) const {
  if (name.empty()) {
    Refuse(TextId::kGuildNameEmpty);
    return false;
  }
  if (chosenArea_ == 0) {
    Refuse(TextId::kGuildNoArea);
    return false;
  }
  return true;
}

void GuildCreatUIImpl::Submit() {
  const std::string name = TypedName();
  if (!CheckInput(name)) return;
  // The store can change while the popup is open, since an answer with the player's guild details
  // may arrive after Show made the same test.
  if (GuildDataManager::GetInstance()->HasGuild()) {
    ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", Text(TextId::kGuildMembershipChanged),
                    Text(TextId::kMessageOk));
    return;
  }
  // Reached only when a request really goes out: a refusal above returns first and leaves no
  // loading display waiting for an answer.
  ShowLoading();
  GamePlay::MessageManager::GetInstance()->SendCreateGuild(name.c_str(), static_cast<int>(chosenArea_));
}

// A touch may land on a child of an entry, so this climbs the parents until it reaches the list's
// direct child. From "LabelArea" it takes one step, to the entry holding it. The list itself, and
// controls outside it, give null.
MYUI::Control* GuildCreatUIImpl::AreaItemOf(MYUI::Control* control) const {
  if (ListBoxAdvArea == nullptr || control == nullptr || control == ListBoxAdvArea ||
      !ListBoxAdvArea->ContainsDescendant(control))
    return nullptr;
  MYUI::Control* item = control;
  while (item && item->Parent != ListBoxAdvArea) item = item->Parent;
  return item;
}

void GuildCreatUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  // Set before the early return, so that OnScrollY can tell a finger's drag from a scroll made by
  // code.
  touching_ = true;
  if (scrolled_) return;
  if (MYUI::Control* item = AreaItemOf(args ? args->Sender : nullptr)) HighlightAreaItem(item);
}

void GuildCreatUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Must run before the flags are cleared: HandleRelease reads scrolled_ to tell a tap from the
  // end of a drag.
  if (MYUI::Control* s = args ? args->Sender : nullptr) HandleRelease(s);
  scrolled_ = false;
  touching_ = false;
}

// The order of the tests matters. Buttons come before scrolled_, so they respond even after a
// drag; scrolled_ comes before the entries, so a drag that ends over an area chooses nothing.
void GuildCreatUIImpl::HandleRelease(MYUI::Control* s) {
  if (s == ButtonCreat) {
    Submit();
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonCancel || s == ButtonClose) {
    Hide();
    SoundManager::GetInstance()->PlaySound(kPickSound);
  } else if (s == ButtonArea) {
    if (PanelArea) SetShown(PanelArea, !PanelArea->Visible);
    // Whether the panel opens or closes, the mark of an earlier press is dropped.
    HighlightAreaItem(nullptr);
    ScreenKit::PlayButtonSound();
  } else if (scrolled_) {
    HighlightAreaItem(nullptr);
  } else if (MYUI::Control* item = AreaItemOf(s)) {
    std::string name;
    const uint32_t area = static_cast<uint32_t>(item->UserValue);
    // The id is looked up again for its name; if the table has no usable row, the earlier choice
    // and the open panel stay.
    if (GamePlay::FindGuildAreaName(area, name)) {
      chosenArea_ = area;
      SetShown(PanelArea, false);
      SetLabel(ButtonArea, Utf8ToWString(name));
    }
    SoundManager::GetInstance()->PlaySound(kPickSound);
  } else {
    // A release on anything else, the list's own empty space included, closes the area panel.
    SetShown(PanelArea, false);
  }
}

// The hint goes as soon as input begins, before a character is typed; OnInputEnd brings it back if
// the box is still empty.
void GuildCreatUIImpl::OnInputBegin(MYUI::UIEventArgs* args) {
  if (args && args->Sender == EditBoxGuildName) SetShown(LabelNameTip, false);
}

void GuildCreatUIImpl::OnInputEnd(MYUI::UIEventArgs* args) {
  if (args && args->Sender == EditBoxGuildName && EditBoxGuildName)
    SetShown(LabelNameTip, EditBoxGuildName->Text.empty());
}

void GuildCreatUIImpl::OnInputTextChanged(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender != EditBoxGuildName || EditBoxGuildName == nullptr) return;
  // The box counts what the server keeps: bytes, up to the last whole
  // character, whatever the keyboard's own measure allows.
  std::string name = TypedName();
  // Bytes are compared, not characters: 21 characters of three bytes make 63 and pass, while a
  // 22nd makes 66 and is cut back to 21.
  if (name.size() <= kNameBytes) return;
  lb::CutUtf8(name, kNameBytes);
  const std::wstring kept = Utf8ToWString(name);
  // Both the shown text and the input text take the cut name, so the two agree. Should this raise
  // the handler again, the name now fits and it returns at once.
  EditBoxGuildName->SetText(kept);
  EditBoxGuildName->SetInputText(kept);
}

void GuildCreatUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  // Only a finger's drag: the list scrolled back by Show is no drag.
  if (touching_ && args && args->Sender) scrolled_ = true;
}

// [SECTION] change popup

MyGuildModifyUIImpl* MyGuildModifyUIImpl::CreatePopup() {
  // Uses the create popup's layout, so the bindings and touch handling are inherited unchanged.
  return static_cast<MyGuildModifyUIImpl*>(ScreenKit::CreateScreen<MyGuildModifyUIImpl>(kLayout));
}

MyGuildModifyUIImpl* MyGuildModifyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MyGuildModifyUIImpl();
}

MyGuildModifyUIImpl::MyGuildModifyUIImpl() { AddSpriteSet("GuildList"); }

void MyGuildModifyUIImpl::Init() {
  // The base comes first because it writes the creating title and tip, which the next two lines
  // replace.
  GuildCreatUIImpl::Init();
  SetLabel(LabelTitle, Config()->GetTableTextW(TextId::kGuildChangeTitle));
  SetLabel(LabelGuildTip, Config()->GetTableTextW(TextId::kGuildChangeTip));
}

// Does not call the base Show, which would empty the name and area and raise the alert for players
// who do have a guild.
void MyGuildModifyUIImpl::Show() {
  scrolled_ = false;
  const GuildDataManager* store = GuildDataManager::GetInstance();
  if (store->HasGuild()) {
    // Starting from the stored area lets Submit see an untouched choice as no change.
    chosenArea_ = store->details.area;
    SetLabel(EditBoxGuildName, Utf8ToWString(store->details.name));
    SetShown(LabelNameTip, false);
    ShowAreaButton(chosenArea_);
  } else {
    chosenArea_ = 0;
    SetLabel(EditBoxGuildName, L"");
    SetShown(LabelNameTip, true);
    ShowAreaButton(0);
    ShowAlertWithId(GuildDataManager::kNoGuildAlert, "", Text(TextId::kGuildMembershipChanged),
                    Text(TextId::kMessageOk));
  }
  ResetForShow();
  // This form names a sprite set in its constructor, so the set is loaded before the window is
  // made visible.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  BringToFront();
}

// With "Moon" in area 3 stored, choosing area 5 sends an empty name, flag 1 and area 5; typing
// "Star" instead sends "Star", flag 0 and area 3. With neither changed the popup just closes.
void MyGuildModifyUIImpl::Submit() {
  std::string name = TypedName();
  if (!CheckInput(name)) return;
  const GuildDataManager* store = GuildDataManager::GetInstance();
  if (!store->HasGuild()) {
    ShowAlertWithId(GuildDataManager::kNoGuildAlert, "", Text(TextId::kGuildNotMember), Text(TextId::kMessageOk));
    return;
  }
  const bool areaChanged = chosenArea_ != store->details.area;
  if (!areaChanged && name == store->details.name) {
    Hide();
    return;
  }
  // An empty name stands for "not renamed". It cannot be mistaken for a blank entry, because
  // CheckInput has already refused those.
  if (name == store->details.name) name.clear();
  ShowLoading();
  GamePlay::MessageManager::GetInstance()->SendModifyGuild(name.c_str(), areaChanged ? 1 : 0,
                                                           static_cast<int>(chosenArea_));
}
