// The score offers' popup over the versus score window: one row per offer
// of the offer table (a song's cover and name, its days, the score it
// brings and its price). A row's buy button asks for a confirmation (alert
// 47), which stage 48 turns into the purchase (470); the answer (471)
// shows its result line here. The list is built once; each opening
// re-applies the covers. Rows keep the offer id and their cover the song
// id, and look the offer and the song up each time they are used.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/song_offer_popup.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace GamePlay {
struct ScoreBuyRow;
}

// Layout class of "Tap/PvpScoreBuy.uilayout".
class PvpScoreBuyUI : public SongOfferPopupUI {
 public:
  static MYUI::Window* Create();

 protected:
  using SongOfferPopupUI::SongOfferPopupUI;
};

class PvpScoreBuyUIImpl : public PvpScoreBuyUI {
 public:
  static PvpScoreBuyUIImpl* Create();
  PvpScoreBuyUIImpl();

  void Init();
  void Open();
  void Close();
  // Sends the purchase the player confirmed (alert 47), once.
  void ConfirmBuy();
  void ShowBuyResult(int32_t offerId);

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  int32_t PendingOfferId() const { return pendingOfferId_; }

 private:
  void BuildList();
  void RefreshRows();
  // First fill (all texts) or refresh (the cover only).
  void SetRow(MYUI::Control* item, const GamePlay::ScoreBuyRow& row, bool firstFill);
  void PressBuy(MYUI::Control* button);

  int32_t pendingOfferId_ = 0;
};
