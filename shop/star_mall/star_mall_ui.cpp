/*
 * Shows the star mall: the current period's exchange items from the table, laid out several to a
 * list row, with the player's star count above. Refresh rebuilds the list only when the star
 * manager's period differs from the group on show; otherwise it just updates the existing slots.
 * Each slot's button keeps its exchange id in UserValue, and both the redraw and the click start
 * from that id. A click sends the exchange through the manager and changes nothing on screen
 * itself, so a later Refresh has to show the result.
 */
#include "shop/star_mall/star_mall_ui.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "core/stage_id.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screenbase/icon_manager.h"
#include "screens/kit/screen_kit.h"
#include "shop/star_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::StarMallExchangeRow;
using ScreenKit::SetShown;

using W = StarMallUI;
const MYUI::ControlBinding<W> kBindings[] = {
    LB_BIND_CONTROL(W, LabelTile),      LB_BIND_CONTROL(W, ButtonClose),    LB_BIND_CONTROL(W, LabelTime),
    LB_BIND_CONTROL(W, LabelTimeDesc),  LB_BIND_CONTROL(W, LabelStarValue), LB_BIND_CONTROL(W, LabelStarDesc),
    LB_BIND_CONTROL(W, ListBoxAdvMall), LB_BIND_CONTROL(W, PictureBgSfx),
};

constexpr float kMaskAlpha = 0.5f;

GamePlay::StarManager* Stars() { return GamePlay::StarManager::GetInstance(); }

// A slot's control: "<name><slot>", under the row or under the slot's
// button.
MYUI::Control* SlotPart(MYUI::Control* under, const char* name, int32_t slot) {
  // Slot 2 of "BtnItem" is the child named "BtnItem2"; the parts inside that button carry the same
  // number.
  return ScreenKit::Child(under, (std::string(name) + std::to_string(slot)).c_str());
}

std::wstring StarCount(int32_t stars) { return Utf8ToWString(lb::FormatText("X%d", {stars})); }

// Rewards of these two types are drawn with the song frame and cover, the rest with the plain
// icon.
bool IsSong(int32_t rewardType) { return rewardType == 3 || rewardType == 8; }

}  // namespace

// [SECTION] Binding and creating

void StarMallUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<StarMallUI>> StarMallUI::Bindings() { return kBindings; }

StarMallUIImpl* StarMallUI::Create() {
  return static_cast<StarMallUIImpl*>(ScreenKit::CreateScreen<StarMallUIImpl>("StarMall"));
}

StarMallUIImpl* StarMallUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new StarMallUIImpl();
}

StarMallUIImpl::StarMallUIImpl() { AddSpriteSet("Star"); }

void StarMallUIImpl::SetStaticTexts() {
  ScreenKit::SetText(LabelStarDesc, TextId::kStarMallStarDesc);
  ScreenKit::SetText(LabelTimeDesc, TextId::kStarMallTimeDesc);
  ScreenKit::SetText(LabelTime, TextId::kStarMallTime);
  ScreenKit::SetText(LabelTile, TextId::kStarMallTitle);
}

// [SECTION] Showing and refreshing

void StarMallUIImpl::Show() {
  // Paired with the release in Hide.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  Refresh();
}

void StarMallUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void StarMallUIImpl::Refresh() {
  GamePlay::StarManager* stars = Stars();
  if (LabelStarValue) LabelStarValue->SetText(StarCount(stars->Stars));
  // The same period means the same items, so the rows and the scroll position are kept and only
  // the slots' states are brought up to date.
  if (stars->Period == shownGroup_) {
    RefreshButtons();
    return;
  }
  shownGroup_ = stars->Period;
  if (ListBoxAdvMall == nullptr) return;
  // Copied because removing a child changes the list's own Items while the loop runs.
  const std::vector<MYUI::Control*> items = ListBoxAdvMall->Items;
  for (MYUI::Control* item : items) ListBoxAdvMall->RemoveChild(item, 1);
  ListBoxAdvMall->Layout();
  ListBoxAdvMall->SetScrollX(0);

  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t n = tables ? tables->Count<StarMallExchangeRow>() : 0;
  std::vector<const StarMallExchangeRow*> collected;
  for (int32_t i = 0; i < n; ++i) {
    const StarMallExchangeRow* row = tables->Row<StarMallExchangeRow>(i);
    // Rows of other periods are skipped, so the slots fill without gaps in table order.
    if (row == nullptr || row->mallGroup != shownGroup_) continue;
    collected.push_back(row);
    if (collected.size() == kSlotsPerRow) {
      // AddRow only views the vector during the call, which is why it can be cleared and reused
      // straight after.
      AddRow(collected);
      collected.clear();
    }
  }
  // The last row may be only partly filled; AddRow passes null for the slots left over, and they
  // are hidden.
  if (!collected.empty()) AddRow(collected);
  ListBoxAdvMall->SetScrollX(0);
}

void StarMallUIImpl::RefreshButtons() {
  if (ListBoxAdvMall == nullptr) return;
  for (MYUI::Control* item : ListBoxAdvMall->Items)
    for (int32_t slot = 0; slot < kSlotsPerRow; ++slot) UpdateSlot(slot, SlotPart(item, "BtnItem", slot));
}

// [SECTION] Rows and slots

void StarMallUIImpl::AddRow(std::span<const StarMallExchangeRow* const> rows) {
  MYUI::Control* item = ListBoxAdvMall ? ListBoxAdvMall->AddItem() : nullptr;
  if (item == nullptr) return;
  for (int32_t slot = 0; slot < kSlotsPerRow; ++slot)
    SetupSlot(slot, item, static_cast<size_t>(slot) < rows.size() ? rows[static_cast<size_t>(slot)] : nullptr);
}

void StarMallUIImpl::SetupSlot(int32_t slot, MYUI::Control* item, const StarMallExchangeRow* row) {
  MYUI::Control* button = SlotPart(item, "BtnItem", slot);
  if (button == nullptr) return;
  if (row == nullptr) {
    button->SetVisible(false);
    // OnClick ignores ids of 0 or less, so an unused slot can never send an exchange.
    button->UserValue = 0;
    return;
  }
  button->SetVisible(true);
  // Must be set before UpdateSlot below, which finds its table row through this id.
  button->UserValue = row->exchangeId;
  if (auto* name = MYUI::ControlAs<MYUI::Label>(SlotPart(button, "LabelName", slot)))
    name->SetText(Utf8ToWString(row->rewardName.view()));
  if (auto* price = MYUI::ControlAs<MYUI::Label>(SlotPart(button, "LabelStarValue", slot)))
    price->SetText(StarCount(row->starPrice));
  UpdateSlot(slot, button);
  if (MYUI::Control* mask = SlotPart(button, "PictureMask", slot)) mask->Alpha = kMaskAlpha;
}

// Everything that can change after the row is built is set here, so both a new slot and a later
// refresh go through it. The name and price are not touched again.
void StarMallUIImpl::UpdateSlot(int32_t slot, MYUI::Control* button) {
  if (button == nullptr) return;
  const StarMallExchangeRow* row = Stars()->FindMallRow(button->UserValue);
  if (row == nullptr) return;
  MYUI::Control* icon = SlotPart(button, "PictureIcon", slot);
  MYUI::Control* frame = SlotPart(button, "PicSongRect", slot);
  MYUI::Control* cover = SlotPart(button, "PicSongCover", slot);
  const bool song = IsSong(row->rewardType);
  SetShown(icon, !song);
  SetShown(frame, song);
  SetShown(cover, song);
  // The picture is requested into whichever of the two controls was just made visible; the other
  // stays hidden.
  MYUI::Control* picture = song ? cover : icon;
  if (picture != nullptr) GamePlay::IconManager::GetInstance()->RequestIcon(row->rewardType, row->rewardId, picture);
  // Asked for the group on show, so the mask and lock belong to the items the player actually
  // sees.
  const bool exchanged = Stars()->IsExchanged(shownGroup_, row->exchangeId);
  SetShown(SlotPart(button, "PictureMask", slot), exchanged);
  SetShown(SlotPart(button, "PictureLock", slot), exchanged);
}

// [SECTION] Touches

void StarMallUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr) return;
  if (sender == ButtonClose) {
    // Closing leaves the stage for the main page instead of hiding the window here.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kMainPage);
    ScreenKit::PlayButtonSound();
    return;
  }
  // Matches the button of any slot, whatever its number, and drops every other sender.
  if (sender->name.find("BtnItem") == std::string::npos || sender->UserValue <= 0) return;
  // An item already exchanged in this group sends nothing.
  if (!Stars()->IsExchanged(shownGroup_, sender->UserValue)) Stars()->SendStarMallExchange(shownGroup_, sender->UserValue);
}
