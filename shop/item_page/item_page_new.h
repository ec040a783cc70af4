// The item page shown before a play: the player buys play items and then
// starts the play (btnStart) or closes the page (btnClose). The play
// stage makes and shows it through the item manager.
//
// ItemPageNew is the layout class of "Tap/ItemPageNew.uilayout";
// ItemPageNewUIImpl fills it: the items of table 3 on sale for the play
// about to start, their prices after the server's rate and the noble
// discount, the owned counts, the noble panels and the purchases. It also
// takes the item icons' downloads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/msg_hander.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {

struct BuyNewRow;

class ItemPageNewUIImpl;

// What an item costs the player now: the price after the rate and the
// noble discount, the price before the discount, the currency (1 gold,
// 2 diamonds) and how many free tickets pay for it.
struct ItemPrice {
  int32_t price = 0;
  int32_t oldPrice = 0;
  int32_t currency = 0;
  int32_t freeCount = 0;
  bool operator==(const ItemPrice&) const = default;
};

class ItemPageNew : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "ItemPageNew";

  // The page as its behaviour object, hidden, added to the UI root.
  static ItemPageNewUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ItemPageNew>> Bindings();

  MYUI::Panel* pnlNotNoble = nullptr;
  MYUI::Label* lblNotNoble3 = nullptr;
  MYUI::Label* lblNotNoble2 = nullptr;
  MYUI::Label* lblNotNobel1 = nullptr;
  MYUI::Panel* pnlNoble = nullptr;
  MYUI::MultiPicture* mpicNoble = nullptr;
  MYUI::Label* lblNoble5 = nullptr;
  MYUI::Label* lblNoble4 = nullptr;
  MYUI::Label* lblNoble3 = nullptr;
  MYUI::Label* lblNoble2 = nullptr;
  MYUI::Label* lblNoble1 = nullptr;
  MYUI::Picture* picEffect = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* btnStart = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::ListBoxAdv* lstItem = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* m_pLblDiamond = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* picMask = nullptr;
};

class ItemPageNewUIImpl : public ItemPageNew, public DownResultHandler, public MsgHander {
 public:
  static constexpr int32_t kCurrencyGold = 1, kCurrencyDiamonds = 2;
  // The alerts raised when the balance is short; their answers are the
  // shop's.
  static constexpr int32_t kNoGoldAlertId = 35, kNoDiamondsAlertId = 43;

  // A purchase sent and not yet answered.
  struct PendingPurchase {
    int32_t goodsId = 0;
    int32_t price = 0;
    int32_t currency = 0;
  };

  static ItemPageNewUIImpl* Create();
  ItemPageNewUIImpl();
  ~ItemPageNewUIImpl() override;

  // Fills the page; the caller made it visible.
  void Show();
  using ItemPageNew::Show;
  // Adds the rows on sale for the current stage and play mode, or
  // refreshes those already listed; the lucky item's text.
  void BuildItemList();
  // The tip of the first pending purchase of the goods (a successful 323).
  void UpdateItemCount(int32_t goodsId);
  void PlayBuyEffect();
  void RefreshNoblePanel();
  void AddItemRow(const BuyNewRow* row);
  // False, with `out` untouched, without a row.
  static bool ComputeItemPrice(const BuyNewRow* row, ItemPrice* out);
  MYUI::Control* FindRowByItemId(int32_t itemId) const;
  MYUI::Control* FindRowByIcon(int32_t iconId) const;
  // Shows the icon in the rows that use it; a missing file is queued for
  // download when `mayDownload`.
  void SetItemImage(int32_t iconId, bool mayDownload);
  const std::vector<PendingPurchase>& PendingPurchases() const { return pending_; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  // A refused purchase (323 with a result) ends its pending entry.
  void HanderMessage(const MessageRecord* record) override;

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

 private:
  // Closing and starting: the marks, the sound, the page hidden.
  void Leave();
  // The play starts, or the start panel opens (event 11).
  void EndingStep();
  void PressBuy(MYUI::Control* button);
  void RefreshBadge(MYUI::Control* item, const BuyNewRow& row);
  void ShowIcon(MYUI::Control* item, const std::string& path);

  std::vector<PendingPurchase> pending_;
  // A purchase of this page waits for its answer under the wait box.
  bool buyOnItsWay_ = false;
};

}  // namespace GamePlay
