/*
 * Fills a popup with the energy packages of the buy table and asks the player to confirm one.
 * Refresh rebuilds the rows and stores each package's id in its buy button. A click copies that id
 * to selectedGoodsId and raises the alert, and the purchase itself is sent by BuyEnergyStage after
 * the confirmation. The numbers in the question are read back from the row's labels, so they match
 * what the player sees.
 */
#include "shop/buy_energy/buy_energy.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "shop/item_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

const MYUI::ControlBinding<BuyEnergy> kBindings[] = {
    LB_BIND_CONTROL(BuyEnergy, lstBuyEnergy), LB_BIND_CONTROL(BuyEnergy, lblCoin),
    LB_BIND_CONTROL(BuyEnergy, btnClose),     LB_BIND_CONTROL(BuyEnergy, lblTitle),
    LB_BIND_CONTROL(BuyEnergy, picMask),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// The energy points and the gold price: the first two values of the row's
// first group of four.
struct Package {
  int32_t count = 0;
  int32_t price = 0;
};
// Bytes 0 to 3 hold the energy points and bytes 4 to 7 the gold price before the rate is applied.
Package PackageOf(const GamePlay::BuyNewRow& row) {
  lb::ByteReader values(row.b135.data(), row.b135.size());
  return {values.I32At(0), values.I32At(4)};
}

using ScreenKit::DirectChild;

}  // namespace

// The control pointers start null and are bound only here, after the base class has loaded.
void BuyEnergy::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<BuyEnergy>> BuyEnergy::Bindings() { return kBindings; }

// The downcast holds because CreateScreen is asked for exactly this class; a null stays null.
BuyEnergyUIImpl* BuyEnergy::Create() {
  return static_cast<BuyEnergyUIImpl*>(ScreenKit::CreateScreen<BuyEnergyUIImpl>("BuyEnergy"));
}

BuyEnergyUIImpl* BuyEnergyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new BuyEnergyUIImpl();
}

BuyEnergyUIImpl::BuyEnergyUIImpl() { AddSpriteSet("BuyEnergy"); }

// Price 99 at rate 50 gives 0.5 * 99 = 49.5, shown as 49; price 250 at rate 100 stays 250.
int32_t BuyEnergyUIImpl::RatedPrice(int32_t price, int32_t ratePercent) {
  const float shown = (static_cast<float>(ratePercent) / 100.0f) * static_cast<float>(price);
  // A table or a rate out of all measure still shows a number, never one
  // the conversion cannot hold.
  if (std::isnan(shown)) return 0;
  // Converting a float outside the int32 range is undefined, so both ends are clamped first.
  // 2147483648 is one past the largest int32, hence >= here; -2147483648 itself fits, hence the
  // strict < below.
  if (shown >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (shown < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(shown);
}

void BuyEnergyUIImpl::Refresh() {
  if (lblTitle) lblTitle->SetText(Config()->GetTableTextW(TextId::kBuyEnergyTitle));
  GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kGold, lblCoin);
  BuildList();
}

void BuyEnergyUIImpl::BuildList() {
  if (lstBuyEnergy == nullptr) return;
  lstBuyEnergy->RemoveAllChildren(1);
  lstBuyEnergy->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // Without tables the count is 0 and the list is simply left empty.
  const int32_t rows = tables ? tables->GetRowCount(GamePlay::BuyNewRow::kTable) : 0;
  // Read once before the loop, so all rows of one build share the same rate.
  const int32_t rate = GamePlay::ItemManager::GetInstance()->GetEnergyPriceRate();
  const std::wstring buyCaption = Config()->GetTableTextW(TextId::kBuy);
  for (int32_t i = 0; i < rows; ++i) {
    const GamePlay::BuyNewRow* row = tables->Row<GamePlay::BuyNewRow>(i);
    // The same table also holds the gold exchange offers, which have another kind.
    if (row == nullptr || row->itemKind != kEnergyKind) continue;
    MYUI::Control* item = lstBuyEnergy->AddItem();
    if (item == nullptr) return;
    auto* count = DirectChild<MYUI::Label>(item, "lblCount");
    // BuildConfirmText finds lblCount and lblCoin with these same lookups; change them together,
    // or the question loses its numbers.
    auto* price = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("lblCoin"));
    auto* buy = DirectChild<MYUI::Button>(item, "btnBuy");
    if (count == nullptr || price == nullptr || buy == nullptr) {
      // A row without its price or its button would sell blind: none of it
      // is shown, nor the packages after it.
      LB_LOG("BuyEnergyUIImpl::BuildList...the item template lacks lblCount, lblCoin or btnBuy: the list stops at "
             "package %d",
             static_cast<int>(row->entryId));
      lstBuyEnergy->RemoveChild(item, 1);
      return;
    }
    const Package package = PackageOf(*row);
    count->SetText(TextUtil::IntToWString(package.count));
    // The rated price is for display and for the question. The purchase sends the goods id, not
    // this number.
    price->SetText(TextUtil::IntToWString(RatedPrice(package.price, rate)));
    buy->SetText(buyCaption);
    // OnClick and BuyButtonOf both rely on this id. Zero means no package to both of them, so an
    // entry with id 0 could not be bought.
    buy->UserValue = row->entryId;
  }
}

MYUI::Control* BuyEnergyUIImpl::BuyButtonOf(int32_t goodsId) const {
  if (lstBuyEnergy == nullptr || goodsId == 0) return nullptr;
  // A lambda cannot name itself, so it receives itself as a parameter to search the tree depth
  // first.
  auto find = [goodsId](auto& self, MYUI::Control* c) -> MYUI::Control* {
    if (c->name == "btnBuy" && c->UserValue == goodsId) return c;
    for (MYUI::Control* child : c->Children)
      if (MYUI::Control* found = child ? self(self, child) : nullptr) return found;
    return nullptr;
  };
  return find(find, lstBuyEnergy);
}

std::string BuyEnergyUIImpl::BuildConfirmText(MYUI::Control* button) const {
  if (button == nullptr || lstBuyEnergy == nullptr || !lstBuyEnergy->ContainsDescendant(button)) return {};
  // Climbs from the button to the list's direct child, which is the package's row. The descendant
  // test above makes sure the climb meets the list.
  MYUI::Control* item = button;
  while (item->Parent != nullptr && item->Parent != lstBuyEnergy) item = item->Parent;
  auto textOf = [](MYUI::Control* c) {
    auto* label = MYUI::ControlAs<MYUI::Label>(c);
    return label ? label->GetTextA() : std::string();
  };
  const GamePlay::GameConfig* config = Config();
  // For a row showing 50 points at 200 gold, the pieces are the spend text, "200", the for text,
  // "50" and the end text.
  return config->GetTableText(TextId::kBuyEnergyAskSpend) + textOf(item->FindControlByName("lblCoin")) +
         config->GetTableText(TextId::kBuyEnergyAskFor) + textOf(DirectChild<MYUI::Control>(item, "lblCount")) +
         config->GetTableText(TextId::kBuyEnergyAskEnd);
}

// Nothing happens on the press; closing waits for the release in OnTouchUp.
void BuyEnergyUIImpl::OnTouchDown(MYUI::UIEventArgs*) {}

void BuyEnergyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s != btnClose && s != picMask) return;
  if (Visible) SetVisible(false);
  // A tap on the mask closes the popup silently; only the close button makes a sound.
  if (s == btnClose) ScreenKit::PlayButtonSound();
}

void BuyEnergyUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  // All rows' buttons share one name, so the stored id tells the packages apart.
  if (s->name != "btnBuy" || s->UserValue == 0) return;
  // Stored before the alert is raised, because the confirmation handler reads it to know what to
  // buy.
  selectedGoodsId = s->UserValue;
  const GamePlay::GameConfig* config = Config();
  ShowConfirmAlert(kBuyAlert, "", BuildConfirmText(s), config->GetTableText(TextId::kBuyEnergyConfirm),
                   config->GetTableText(TextId::kBuyEnergyCancel));
  ScreenKit::PlayButtonSound();
}
