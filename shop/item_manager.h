// The player's items: those the player owns (as the server last listed
// them), those chosen for a play (the play-start answer sets them), their
// per-play counters, what using one does to the running play, and the two
// price rates the shop applies. The play rules and the play stage reach it
// as their PlayItemView.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/msg_hander.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

struct BuyNewRow;
class ItemPageNewUIImpl;

class ItemManager : public PlayItemView, public MsgHander {
 public:
  static constexpr int kSlots = 100;

  // What remains of the chosen items for the play: the shown and the total
  // miss-save charges, the upgrade charges, the ranged-item flag.
  struct PlayCounters {
    int32_t shownSaves = 0;
    int32_t totalSaves = 0;
    int32_t upgrades = 0;
    int32_t rangedItem = 0;
  };

  static ItemManager* GetInstance();
  // Takes the login answer (rates, then the owned-item request) and the
  // item answers from then on; called once at engine start-up.
  void Init();
  // With the clock's current time in ms, not a frame time.
  void Update(uint32_t nowMs);

  bool UseItem(int32_t itemId) override;
  int ApplyProtectItems(int grade, int lane) override;
  int ApplyUpgradeItems(int grade) override;
  bool IsItemEffectRunning() const override { return itemEffectRunning_; }

  // Also ends a timed effect that still runs: the next play must not
  // inherit it, nor count the gap into its statistics.
  void ClearSelectedItems() override;
  // More than 99 ids leave the selection as it was.
  void SetSelectedItems(const uint16_t* ids, int count) override;
  int GetSelectedCount() const override { return selectedCount_; }
  const std::array<int32_t, kSlots>& GetSelectedItems() const { return slots_; }
  std::vector<uint16_t> GetSelectedIds() const override;
  const PlayCounters& GetPlayCounters() const { return counters_; }
  // The HUD's item slots count the shown saves, the upgrades and the
  // ranged-item flag.
  std::array<int32_t, 3> GetPlayItemCounts() const override {
    return {counters_.shownSaves, counters_.upgrades, counters_.rangedItem};
  }
  // The play-start request through the sender of the current stage and
  // play mode.
  void SendPlayMessage() override;
  void ShowItemPanels() override;

  void PrepareItemPage() override;
  void ShowItemPage() override;
  void HideItemPage() override;
  void RefreshItemPage() override;
  void OnItemBought(int32_t goodsId) override;
  void PlayItemPageBuyEffect() override;
  ItemPageNewUIImpl* GetItemPage() const { return itemPage_; }

  // The first buy-list row (table 3) of the item, in row order.
  static const BuyNewRow* FindBuyRow(int32_t itemId);

  int32_t lifeRecoverType = 0;
  // Owned items, in the order the server listed them.
  struct OwnedItem {
    int32_t itemId = 0;
    int32_t count = 0;
  };
  // The owned count of item 403 + type for type 1 to 10; 0 for any other
  // type or an item not owned.
  int32_t GetItemCountByType(int32_t type) const;
  // The owned record of an item, or null.
  const OwnedItem* FindItem(int32_t itemId) const;
  // The first owned record of a ranged family (51-70, 201-220, 351-399), or null.
  const OwnedItem* FindRangedItem() const;
  // Sets the count of the first owned record of the item, or adds one.
  void SetItemCount(int32_t itemId, int32_t count);
  const std::vector<OwnedItem>& GetOwnedItems() const { return ownedItems; }
  // Percent of the list price (100 until the server sets them): the item
  // page's prices and the buy-energy popup's. A rate of 0 or below is kept
  // as sent; callers multiply by it and never divide.
  int32_t GetItemPriceRate() const { return itemPriceRate; }
  int32_t GetEnergyPriceRate() const { return energyPriceRate; }
  // The login answer (rates, then 418), the owned-item list (419), the
  // price-rate changes (363) and the answer 344.
  void HanderMessage(const MessageRecord* record) override;
  std::vector<OwnedItem> ownedItems;
  int32_t itemPriceRate = 100;
  int32_t energyPriceRate = 100;

 private:
  ItemManager() = default;
  void StartTimedEffect(int32_t ms);
  // Logs a judgement an item turned; answers `to`.
  int Turned(int from, int to) const;
  // Stops a running timed effect and closes its time in the statistics.
  void EndTimedEffect();
  void OnOwnedItems(const MessageRecord* record);
  void OnPriceRate(const MessageRecord* record);
  // The HUD's answer to a used item, when the key-mode play is current.
  void ShowUsedItem(int32_t itemId, bool refreshSlots);

  std::array<int32_t, kSlots> slots_{};
  int selectedCount_ = 0;
  PlayCounters counters_;
  bool itemEffectRunning_ = false;
  int32_t effectDurationMs_ = 0;
  int32_t effectElapsedMs_ = 0;
  uint32_t lastTickMs_ = 0;
  ItemPageNewUIImpl* itemPage_ = nullptr;
  int32_t pageDestroyedToken_ = 0;
  bool registered_ = false;
};

}  // namespace GamePlay
