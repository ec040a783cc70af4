/*
 * Keeps the items chosen for a play and spends them on judgements, and holds the owned items, the
 * price rates and the item page. SetSelectedItems turns the chosen ids into slots and charge
 * counters, and UseItem is the place where either is spent. The two Apply methods call it for a
 * judgement and return the grade that results, while Update ends timed effects in key mode. Init
 * registers for the server's messages: a login answer brings the rates and triggers the request
 * for the owned items, whose answer replaces the list.
 */
#include "shop/item_manager.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/screens/gaming_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "platform/log.h"
#include "screens/kit/papa_play_port.h"
#include "screens/kit/server_error.h"
#include "shop/buy_energy/buy_energy.h"
#include "shop/buy_energy_stage.h"
#include "shop/item_page/item_page_new.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

int CurrentStage() {
  Game* game = Game::GetInstance();
  return game ? game->GetCurrentStageId() : StageId::kNone;
}

// The key-mode play screen while that play is current.
GamingUIImpl* PlayHud() {
  if (CurrentStage() != StageId::kGame) return nullptr;
  GameStage* stage = GameStage::GetInstance();
  return stage ? stage->GetHud() : nullptr;
}

// Both ends belong to the range.
bool InRange(int32_t id, int32_t lo, int32_t hi) { return id >= lo && id <= hi; }

// Price-rate kinds of 363.
constexpr uint16_t kEnergyRateKind = 2;
constexpr uint16_t kItemRateKind = 3;
// Items 404 to 413 are the owned item types 1 to 10.
constexpr int32_t kTypedItemBase = 403;

}  // namespace

ItemManager* ItemManager::GetInstance() {
  static ItemManager* instance = new ItemManager();
  return instance;
}

// Resets the choice and the rates on every call, but registers once, so that a repeated call does
// not add a second handler or listener.
void ItemManager::Init() {
  ClearSelectedItems();
  lifeRecoverType = 0;
  itemPriceRate = 100;
  energyPriceRate = 100;
  if (registered_) return;
  registered_ = true;
  m_msgIds = {MsgId::kLoginResponse, MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // The page can be destroyed without this manager asking for it. Clearing the pointer keeps it
  // from dangling, and the next PrepareItemPage builds a new page.
  pageDestroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (itemPage_ && c == static_cast<MYUI::Control*>(itemPage_)) itemPage_ = nullptr;
  });
}

void ItemManager::ClearSelectedItems() {
  slots_.fill(0);
  selectedCount_ = 0;
  counters_ = PlayCounters{};
  EndTimedEffect();
}

// The stage and the play mode must already be current, because they decide what an id means. Items
// 1 and 6 in key mode give 3 saves and 5 upgrades; in survival the same two ids fill slots but add
// no charge.
void ItemManager::SetSelectedItems(const uint16_t* ids, int count) {
  // A refusal comes before anything is cleared, so the previous choice and its charges stay.
  if (count > kSlots - 1) {
    lb::Log("ItemManager: %d items for the play refused (at most %d)\n", count, kSlots - 1);
    return;
  }
  slots_.fill(0);
  counters_ = PlayCounters{};
  selectedCount_ = count;
  const bool keyMode = CurrentStage() == StageId::kGame;
  const bool papa = CurrentStage() == StageId::kPaPaGame;
  const bool survival = keyMode && CurrentPlayMode() == kPlaySurvival;
  // shownSaves and totalSaves rise together here, while items 355 to 357 raise only the total.
  // Choosing 301 and 355 in survival gives 6 shown and 11 in total.
  auto both = [this](int32_t n) {
    counters_.shownSaves += n;
    counters_.totalSaves += n;
  };
  for (int i = 0; i < count && ids; ++i) {
    const int32_t id = ids[i];
    slots_[static_cast<size_t>(i)] = id;
    lb::Log("ItemManager: slot %d holds item %d\n", i + 1, id);
    if (survival) {
      if (id == 301) both(6);
      else if (id == 302) both(12);
      else if (id == 303) counters_.upgrades += 3;
      else if (InRange(id, 351, 399)) {
        // A flag, not a count: a second item of the range changes nothing here.
        counters_.rangedItem = 1;
        if (id == 355) counters_.totalSaves += 5;
        if (id == 356) counters_.totalSaves += 8;
        if (id == 357) counters_.totalSaves += 10;
      }
    } else if (keyMode) {
      if (id == 1) both(3);
      else if (id == 10) both(9);
      else if (id == 6) counters_.upgrades += 5;
      else if (InRange(id, 51, 70)) counters_.rangedItem = 1;
    } else if (papa) {
      if (id == 101) both(5);
      else if (id == 123) both(9);
      else if (id == 102) counters_.upgrades += 5;
      else if (InRange(id, 201, 220)) counters_.rangedItem = 1;
    }
  }
  lb::Log("ItemManager: %d items for the play (saves %d/%d, upgrades %d, ranged %d)\n", std::max(count, 0),
          counters_.shownSaves, counters_.totalSaves, counters_.upgrades, counters_.rangedItem);
}

// An item already used up reads 0 but keeps its place, so the list is as long as the choice was.
// The clamp turns a negative count into an empty list.
std::vector<uint16_t> ItemManager::GetSelectedIds() const {
  std::vector<uint16_t> ids;
  for (int i = 0; i < std::clamp(selectedCount_, 0, kSlots); ++i)
    ids.push_back(static_cast<uint16_t>(slots_[static_cast<size_t>(i)]));
  return ids;
}

// Takes milliseconds. EndTimedEffect sets the elapsed time back to 0, so an effect started after
// another has ended gets its full duration.
void ItemManager::StartTimedEffect(int32_t ms) {
  effectDurationMs_ = ms;
  itemEffectRunning_ = true;
  PlayStatistics::GetInstance()->StartItemTimer();
}

void ItemManager::EndTimedEffect() {
  // Lets callers end the effect without asking whether one runs, and keeps the statistics timer
  // from being ended without a start.
  if (!itemEffectRunning_) return;
  itemEffectRunning_ = false;
  effectElapsedMs_ = 0;
  if (GamingUIImpl* hud = PlayHud()) hud->HideLifeXPEffect();
  PlayStatistics::GetInstance()->EndItemTimer();
}

// Sends the display to the screen of the current stage; in any other stage nothing is shown.
// UseItem passes refreshSlots as true for the charge items, whose counters have just changed.
void ItemManager::ShowUsedItem(int32_t itemId, bool refreshSlots) {
  if (CurrentStage() == StageId::kPaPaGame) {
    PaPaPlay().OnPaPaItemUsed(itemId, refreshSlots);
    return;
  }
  GamingUIImpl* hud = PlayHud();
  if (!hud) return;
  hud->PlayItemUsedEffect(itemId);
  if (refreshSlots) hud->RefreshItemSlots();
}

// Returns true when the item took effect; on false nothing has been spent. The Apply methods rely
// on that: they simply try an item and read the answer as "there was one".
bool ItemManager::UseItem(int32_t itemId) {
  const bool survival = CurrentPlayMode() == kPlaySurvival;
  // Saves and upgrades are charges: they work whatever the slots hold.
  if (itemId == 1 || itemId == 101 || itemId == 301 || itemId == 302 || InRange(itemId, 355, 357)) {
    // All of these ids draw on the one pool totalSaves, whichever item filled it. With 6 shown and
    // 11 in total, six uses of 301 leave 0 and 5; the next five still work, and shownSaves stays
    // at 0.
    if (counters_.totalSaves < 1) return false;
    --counters_.totalSaves;
    if ((itemId == 1 || itemId == 101 || itemId == 301 || itemId == 302) && counters_.shownSaves >= 1)
      --counters_.shownSaves;
    ShowUsedItem(itemId, true);
    return true;
  }
  // Draws on the same upgrades counter as items 6 and 102, but buys three seconds of the timed
  // effect.
  if (survival && itemId == 303) {
    if (counters_.upgrades < 1) return false;
    --counters_.upgrades;
    StartTimedEffect(3000);
    if (GamingUIImpl* hud = PlayHud()) hud->ShowLifeXPEffect();
    ShowUsedItem(itemId, true);
    return true;
  }
  if (itemId == 6 || itemId == 102) {
    if (counters_.upgrades < 1) return false;
    --counters_.upgrades;
    ShowUsedItem(itemId, true);
    return true;
  }
  // Any other item works only when it was chosen for this play.
  auto slot = std::find(slots_.begin(), slots_.begin() + std::clamp(selectedCount_, 0, kSlots), itemId);
  // Item 0 must be refused before the slot counts as found: used-up slots hold 0 and would match
  // it.
  if (itemId == 0 || slot == slots_.begin() + std::clamp(selectedCount_, 0, kSlots)) return false;
  PlayResult* result = PlayResult::GetInstance();
  GamingUIImpl* hud = PlayHud();
  bool consumed = false;
  switch (itemId) {
    case 2:
      consumed = true;
      result->hp = result->maxHp;
      if (hud) hud->PlayLifeFillEffect();
      break;
    case 3:
      consumed = true;
      result->AddMaxHp(50);
      break;
    case 4:
      consumed = true;
      StartTimedEffect(10000);
      if (hud) hud->ShowLifeXPEffect();
      break;
    case 8:
      if (hud) hud->PlayLifeXP2Effect();
      break;
    case 70:
      if (hud) hud->PlayBloodEffect();
      break;
    // Truncating first keeps repeated uses from adding up: a factor of 1 becomes 1.5, and a second
    // use gives trunc(1.5) * 1.5, again 1.5. Repeats are possible because the slot is not emptied.
    case 103:
      // The gauge gain of every head hit for the rest of the song.
      PaPaPlayState::gaugeFactor = std::trunc(PaPaPlayState::gaugeFactor) * 1.5f;
      if (CurrentStage() == StageId::kPaPaGame) PaPaPlay().PlayPaPaStartEffect();
      break;
    case 220:
      if (CurrentStage() == StageId::kPaPaGame) PaPaPlay().PlayPaPaBloodEffect();
      break;
    case 351: case 352: case 353: case 354: {
      // Indexed by the distance from 351, so item 353 runs for 10000 ms. A new case label needs an
      // entry here too.
      static constexpr int32_t kMs[] = {5000, 8000, 10000, 12000};
      consumed = true;
      StartTimedEffect(kMs[itemId - 351]);
      if (hud) hud->ShowLifeXPEffect();
      break;
    }
    case 358: consumed = true; result->AddMaxHp(30); break;
    case 359: consumed = true; result->AddMaxHp(60); break;
    case 360: consumed = true; result->AddMaxHp(100); break;
    default:
      break;
  }
  // Emptying the slot makes the item work once per choice. Items that leave consumed false, such
  // as the lane items 304 and 305, can be used again for as long as the choice lasts.
  if (consumed) *slot = 0;
  ShowUsedItem(itemId, false);
  return true;
}

// One line per judgement that an item turned, so a play's log shows what
// its charges did. Lane items turn every judgement of their lane and are
// not logged.
int ItemManager::Turned(int from, int to) const {
  lb::Log("ItemManager: judgement %d -> %d (saves %d/%d, upgrades %d)\n", from, to, counters_.shownSaves,
          counters_.totalSaves, counters_.upgrades);
  return to;
}

// Takes a judgement and its lane and returns the grade that counts, spending charges on the way.
// Survival tries the lane item first and then saves a miss; the other modes can also raise a
// lesser hit.
int ItemManager::ApplyProtectItems(int grade, int lane) {
  PlayStatistics* stats = PlayStatistics::GetInstance();
  GamingUIImpl* hud = PlayHud();
  if (CurrentPlayMode() == kPlaySurvival) {
    const int32_t laneItem = lane == 2 ? 305 : lane == 1 ? 304 : 0;
    // Without the chosen lane item UseItem fails and the normal rules below apply. With it, any
    // grade in that lane becomes 2, a miss included, and neither charges nor the save and upgrade
    // statistics change.
    if (laneItem != 0 && UseItem(laneItem)) {
      if (GameStage* stage = GameStage::GetInstance()) stage->ShowLanePress(lane, true);
      return 2;
    }
    // While a timed effect runs, a miss comes back as it was and costs no charge.
    if (grade == kGradeMiss && !itemEffectRunning_) {
      bool saved = false;
      // Stops at the first success, so one miss costs one save.
      for (int32_t id : {301, 302, 355, 356, 357})
        if ((saved = UseItem(id))) break;
      // Only when no save is left: an upgrade is spent instead, which turns this miss and starts
      // the three-second effect. It is counted as a save in the statistics all the same.
      if (!saved) saved = UseItem(303);
      if (!saved) return kGradeMiss;
      ++stats->saveCount;
      if (hud) hud->PlayMissToGreatEffect();
      return Turned(grade, kGradeLesserHit);
    }
    return grade;
  }
  if (grade == kGradeLesserHit) {
    if (!UseItem(6)) return grade;
    ++stats->upgradeCount;
    if (hud) hud->PlayGreatToPerfectEffect();
    return Turned(grade, 2);
  }
  if (grade == kGradeMiss) {
    // The save comes first: without one the miss stands and no upgrade is touched. With 3 saves
    // and 5 upgrades, a miss leaves 2 and 4 and returns grade 2; with no upgrade left it ends as a
    // lesser hit.
    if (!UseItem(1)) return grade;
    ++stats->saveCount;
    if (UseItem(6)) {
      ++stats->upgradeCount;
      if (hud) hud->PlayMissToPerfectEffect();
      return Turned(grade, 2);
    }
    if (hud) hud->PlayMissToGreatEffect();
    return Turned(grade, kGradeLesserHit);
  }
  return grade;
}

// Works with items 101 and 102, where a lower number is the raised grade: a save turns 3 into 2
// and an upgrade turns 2 into 1. One judgement can take both steps, so a 3 with both charges at
// hand ends as 1.
int ItemManager::ApplyUpgradeItems(int grade) {
  PlayStatistics* stats = PlayStatistics::GetInstance();
  // The grade as it came in, so that a double step is logged once, as 3 -> 1.
  const int judged = grade;
  if (grade == 3) {
    if (!UseItem(101)) return 3;
    ++stats->saveCount;
    grade = 2;
  }
  if (grade == 2) {
    // A 2 that finds no upgrade has not changed and is not logged; a 3 that was just saved is
    // logged as 3 -> 2.
    if (!UseItem(102)) return judged == 2 ? 2 : Turned(judged, 2);
    ++stats->upgradeCount;
    return Turned(judged, 1);
  }
  return grade;
}

void ItemManager::Update(uint32_t nowMs) {
  if (CurrentStage() != StageId::kGame) return;
  if (itemEffectRunning_) {
    // The unsigned difference stays right when the clock wraps: from 4294967290 to 10 it is 16 ms.
    effectElapsedMs_ += static_cast<int32_t>(nowMs - lastTickMs_);
    if (effectElapsedMs_ > effectDurationMs_) EndTimedEffect();
  }
  // Kept up to date without an effect too, so that the first step of a new effect counts one frame
  // and not the time since the last effect.
  lastTickMs_ = nowMs;
}

void ItemManager::ShowItemPanels() {
  // Anything below 1 means there is no recovery to show; Init sets 0.
  if (lifeRecoverType < 1) return;
  if (GamingUIImpl* hud = PlayHud()) hud->PlayLifeRecoverEffect(lifeRecoverType);
}

// Picks the start request that fits the current stage and play mode. A mode without a case sends
// nothing.
void ItemManager::SendPlayMessage() {
  if (CurrentStage() == StageId::kPaPaGame) {
    PaPaPlay().SendPaPaPlayRequest();
    return;
  }
  if (CurrentStage() != StageId::kGame) return;
  GameStage* stage = GameStage::GetInstance();
  if (!stage) return;
  switch (CurrentPlayMode()) {
    case kPlayNormal: stage->SendPlayStart(); break;
    case kPlayFloor:
    case kPlayFriendsFloor: stage->SendPlayStartFloor(); break;
    case kPlaySurvival: stage->SendPlayStartSurvive(); break;
    case kPlayGuildSong: stage->SendPlayStartMode9(); break;
    default: break;
  }
}

// Builds the page on first need and leaves it hidden with its sprites loaded, so it can be called
// ahead of ShowItemPage.
void ItemManager::PrepareItemPage() {
  if (!itemPage_) itemPage_ = ItemPageNew::Create();
  if (!itemPage_) return;
  itemPage_->LoadSpriteSets();
  if (itemPage_->Visible) itemPage_->SetVisible(false);
}

void ItemManager::ShowItemPage() {
  PrepareItemPage();
  if (!itemPage_) return;
  itemPage_->SetVisible(true);
  itemPage_->Show();
}

void ItemManager::HideItemPage() {
  if (!itemPage_) return;
  if (itemPage_->Visible) itemPage_->SetVisible(false);
  // Done for a page that is already hidden as well, so one that was prepared but not shown gives
  // up its sprites too. The page object itself is kept for the next time.
  itemPage_->ReleaseSpriteSets();
}

void ItemManager::RefreshItemPage() {
  if (itemPage_) itemPage_->BuildItemList();
}

// Updates only the page; the count in ownedItems is not changed here.
void ItemManager::OnItemBought(int32_t goodsId) {
  if (!itemPage_) return;
  itemPage_->UpdateItemCount(goodsId);
  if (goodsId == 12 || goodsId == 306) itemPage_->PlayBuyEffect();
}

void ItemManager::PlayItemPageBuyEffect() {
  if (itemPage_) itemPage_->PlayBuyEffect();
}

const BuyNewRow* ItemManager::FindBuyRow(int32_t itemId) { return TableHelper::GetInstance()->FindBuyNewByItem(itemId); }

// Type 3 looks up item 406, for example. A type outside 1 to 10 and an item that is not owned both
// give 0.
int32_t ItemManager::GetItemCountByType(int32_t type) const {
  if (type < 1 || type > 10) return 0;
  const OwnedItem* item = FindItem(kTypedItemBase + type);
  return item ? item->count : 0;
}

// Overwrites or appends, which keeps one entry per id. A count of 0 does not remove the entry, so
// FindItem can return an item with none left.
void ItemManager::SetItemCount(int32_t itemId, int32_t count) {
  for (OwnedItem& item : ownedItems) {
    if (item.itemId == itemId) {
      item.count = count;
      return;
    }
  }
  ownedItems.push_back(OwnedItem{itemId, count});
}

// The pointer leads into ownedItems: it is good only until an item is added or a new list arrives.
const ItemManager::OwnedItem* ItemManager::FindItem(int32_t itemId) const {
  for (const OwnedItem& item : ownedItems)
    if (item.itemId == itemId) return &item;
  return nullptr;
}

// The ranges are those that set rangedItem in SetSelectedItems for key mode, PaPa and survival, so
// they have to change together. The first match in list order wins, whatever its count.
const ItemManager::OwnedItem* ItemManager::FindRangedItem() const {
  for (const OwnedItem& item : ownedItems)
    if (InRange(item.itemId, 51, 70) || InRange(item.itemId, 201, 220) || InRange(item.itemId, 351, 399)) return &item;
  return nullptr;
}

void ItemManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    // Whatever the result: a refused login's rates are the server's too.
    if (const auto* login = record->Body<LoginResponse>()) {
      energyPriceRate = login->activity.energyPriceRate;
      itemPriceRate = login->activity.itemPriceRate;
    }
    // The answer comes back as a sub-message and ends in OnOwnedItems.
    MessageManager::GetInstance()->SendFetchItems();
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  switch (record->subId) {
    case SubId::kFetchItemsResponse:
      OnOwnedItems(record);
      break;
    case SubId::kLimitUpdateNotify:
      OnPriceRate(record);
      break;
    case SubId::kQuery343Response:
      if (const auto* a = record->Body<Query343Response>(); a && a->result != 0) ScreenKit::ShowServerError(a->result);
      break;
    default:
      break;
  }
}

void ItemManager::OnOwnedItems(const MessageRecord* record) {
  const auto* list = record->Body<FetchItemsResponse>();
  if (list == nullptr) return;
  if (list->result != 0) {
    lb::Log("ItemManager: the owned-item list was refused (%d); the old list stays\n", list->result);
    ScreenKit::ShowServerError(list->result);
    return;
  }
  // Cleared only once the answer is known to be good. If an id comes twice, the later count wins:
  // 2 and then 3 leave one entry with 3.
  ownedItems.clear();
  for (const ItemCountInfo& item : list->items) SetItemCount(item.itemId, item.count);
  lb::Log("ItemManager: %zu owned items\n", ownedItems.size());
  // The counts the item pages show.
  for (const ItemCountInfo& item : list->items) lb::Log("ItemManager: item %d x%d\n", int{item.itemId}, int{item.count});
}

// The kind decides which rate is replaced, and other kinds are ignored. A new energy rate also
// refreshes the buy-energy popup if there is one, while a new item rate is only stored.
void ItemManager::OnPriceRate(const MessageRecord* record) {
  const auto* change = record->Body<LimitUpdateNotify>();
  if (change == nullptr) return;
  const auto rate = static_cast<int32_t>(change->value);
  if (change->kind == kEnergyRateKind) {
    energyPriceRate = rate;
    if (BuyEnergyUIImpl* popup = BuyEnergyStage::GetInstance()->GetBuyEnergyUI()) popup->Refresh();
    else lb::Log("ItemManager: energy price rate %d; no buy-energy popup to refresh\n", rate);
  } else if (change->kind == kItemRateKind) {
    itemPriceRate = rate;
  }
}

}  // namespace GamePlay
