#include "shop/buy_gold.h"

#include "platform/gaps.h"
#include "screens/kit/screen_kit.h"

MYUI::Window* BuyGold::Create() { return ScreenKit::CreateScreen<BuyGoldImpl>("BuyGold"); }

BuyGoldImpl* BuyGoldImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new BuyGoldImpl();
}

BuyGoldImpl::BuyGoldImpl() { AddSpriteSet("MessageBox"); }

void BuyGoldImpl::Open(int32_t tab) {
  tab_ = tab;
  Refresh();
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void BuyGoldImpl::Refresh() { lb::LogNotBuilt("BuyGoldImpl::Refresh", "the top-up tabs (gold, diamonds, exchange)"); }
