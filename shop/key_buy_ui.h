// The key shop's popup: one row per offer of the key offers table (a
// song's cover and name, its days, its price with the currency's picture,
// and for an item offer the item and its count), a line telling a
// purchase's result, the title and the close button over a mask.
//
// Rows keep their offer's id and their cover the song's id, and look both
// up each time they are used. A buy button asks for a confirmation (alert
// 50) that the key-buy manager turns into the purchase.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/song_offer_popup.h"
#include "shop/key_buy_ui_event.h"

namespace GamePlay {
struct ThingBuyRow;
}

class KeyBuyUIImpl;

// Layout class of "Tap/KeyBuy.uilayout".
class KeyBuyUI : public SongOfferPopupUI {
 public:
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static KeyBuyUIImpl* Create();

 protected:
  using SongOfferPopupUI::SongOfferPopupUI;
};

class KeyBuyUIImpl : public KeyBuyUI {
 public:
  static constexpr int32_t kBuyAlert = 50;
  // The offers' goods kind of an item of the buy list.
  static constexpr uint8_t kItemGoods = 5;

  static KeyBuyUIImpl* Create();
  KeyBuyUIImpl();

  // Rebuilds the rows and shows the popup; `listener` hears the close.
  void Show(GamePlay::KeyBuyUIImplEvent* listener);
  void Hide();
  // The offer whose buy button was pressed last; 0 for none.
  int32_t GetBuyId() const { return buyId_; }
  void ShowBuyResult(int32_t offerId);

  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void BuildList();
  // All parts, or (refreshOnly) the cover alone.
  void FillRow(MYUI::Control* row, const GamePlay::ThingBuyRow& offer, bool refreshOnly);
  void PressBuy(MYUI::Control* button);

  int32_t buyId_ = 0;
  GamePlay::KeyBuyUIImplEvent* listener_ = nullptr;
};
