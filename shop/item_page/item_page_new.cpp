/*
 * Fills and drives the page on which the player buys items before a play. Show rebuilds the list
 * from the buy table by stage and play mode, and a list row keeps its table entry id in UserValue,
 * through which badges, icons and purchases find their data again. A press on a row's button works
 * out the price afresh, checks the balance and notes a pending purchase before the request leaves.
 * HanderMessage drops that note on a refusal, and UpdateItemCount turns it into the tip for a
 * bought item. Close and Start both lead on through EndingStep.
 */
#include "shop/item_page/item_page_new.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/url_log.h"
#include "platform/utf8.h"
#include "screens/kit/account_request.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "shop/item_manager.h"
#include "shop/noble_data_manager.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/tween.h"
#include "ui/window_kit.h"

namespace GamePlay {

namespace {

const MYUI::ControlBinding<ItemPageNew> kBindings[] = {
    LB_BIND_CONTROL(ItemPageNew, pnlNotNoble), LB_BIND_CONTROL(ItemPageNew, lblNotNoble3),
    LB_BIND_CONTROL(ItemPageNew, lblNotNoble2), LB_BIND_CONTROL(ItemPageNew, lblNotNobel1),
    LB_BIND_CONTROL(ItemPageNew, pnlNoble), LB_BIND_CONTROL(ItemPageNew, mpicNoble),
    LB_BIND_CONTROL(ItemPageNew, lblNoble5), LB_BIND_CONTROL(ItemPageNew, lblNoble4),
    LB_BIND_CONTROL(ItemPageNew, lblNoble3), LB_BIND_CONTROL(ItemPageNew, lblNoble2),
    LB_BIND_CONTROL(ItemPageNew, lblNoble1), LB_BIND_CONTROL(ItemPageNew, picEffect),
    LB_BIND_CONTROL(ItemPageNew, Label2), LB_BIND_CONTROL(ItemPageNew, btnStart),
    LB_BIND_CONTROL(ItemPageNew, Picture2), LB_BIND_CONTROL(ItemPageNew, Label1),
    LB_BIND_CONTROL(ItemPageNew, lstItem), LB_BIND_CONTROL(ItemPageNew, btnClose),
    LB_BIND_CONTROL(ItemPageNew, m_pLblDiamond), LB_BIND_CONTROL(ItemPageNew, lblCoin),
    LB_BIND_CONTROL(ItemPageNew, lblTitle), LB_BIND_CONTROL(ItemPageNew, Picture1),
    LB_BIND_CONTROL(ItemPageNew, picMask),
};

constexpr int kButtonSound = 2, kBuyPressSound = 7, kBuySound = 29;
constexpr uint8_t kPlayItemKind = 5;
constexpr int32_t kSurvivalMode = 7;
constexpr int32_t kNormalSongMode = 0;
// The privilege types of table 35 read here: the item discount in percent
// and the gold tier's daily free items.
constexpr int32_t kDiscountPrivilege = 4, kDailyItemsPrivilege = 5;
constexpr int32_t kGoldLevel = 2, kNormalLevel = 1;
// Items that free tickets (item 500) pay for, rebuilt on every refresh
// because their price follows the ticket count.
constexpr int32_t kTicketItems[] = {9, 122, 306};
// RefreshNoblePanel and ComputeItemPrice do not spend this item; the page reads its owned count,
// which becomes the free count of the ticket items.
constexpr int32_t kFreeTicketItem = 500;
// The item the easiest difficulty of a normal song refuses.
constexpr int32_t kRefusedOnEasyItem = 8;
// Row of the system parameter table; a value other than 0 hides both noble panels.
constexpr int32_t kSwitchParam = 191;
constexpr int32_t kIconPriority = 1, kIconAttempts = 2;
constexpr float kTipAlpha = 0.6f;
constexpr int32_t kTipFadeMs = 3000;
constexpr int32_t kDescLineSpacing = 5;
constexpr int32_t kFreeBadgeOffset = -30;

// Accepts null, so a layout without the control does not stop the caller.
template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

int CurrentStage() {
  Game* game = Game::GetInstance();
  return game ? game->GetCurrentStageId() : StageId::kNone;
}

// The key-mode play stage's item-page-open mark (the PaPa stage, which
// the shop cannot reach, raises its own as it shows the page and lowers
// it on the page's event 11).
void SetPageOpenMark(bool open) {
  // The mark belongs to the key-mode stage, so on other stages it is left as it stands.
  if (CurrentStage() != StageId::kGame) return;
  if (GameStage* stage = GameStage::GetInstance()) stage->itemPageShown = open;
}

// The buy list's value blocks: prices in the first, icon, on-sale flag and
// sort order in the second (the icon has its own field).
int32_t GoldPrice(const BuyNewRow& r) { return lb::ByteReader(r.b135.data(), r.b135.size()).I32At(4); }
int32_t DiamondPrice(const BuyNewRow& r) { return lb::ByteReader(r.b135.data(), r.b135.size()).I32At(12); }
int32_t OnSale(const BuyNewRow& r) { return lb::ByteReader(r.b283.data(), r.b283.size()).I32At(0); }
int32_t SortOrder(const BuyNewRow& r) { return lb::ByteReader(r.b283.data(), r.b283.size()).I32At(4); }

bool IsTicketItem(int32_t itemId) {
  return std::find(std::begin(kTicketItems), std::end(kTicketItems), itemId) != std::end(kTicketItems);
}

// Decides by item number whether an item is offered here. On the PaPa stage 122 fits and 9 does
// not; on the key-mode stage 9 fits in ordinary modes, while survival mode takes 301 to 306
// instead. On any other stage all numbers pass.
bool FitsStage(int32_t itemId, int stage, int32_t mode) {
  if (stage == StageId::kPaPaGame) return itemId >= 101 && itemId <= 299;
  if (stage == StageId::kGame) return mode == kSurvivalMode ? itemId >= 301 && itemId <= 306 : itemId < 100;
  return true;
}

// Finds the table row behind a list row from the entry id that AddItemRow stored in UserValue. An
// id of 0 or below means the list row was not filled yet and gives null, so callers must test the
// result.
const BuyNewRow* RowOf(const MYUI::Control* item) {
  const TableReader* tables = TableReader::GetInstance();
  return item && tables && item->UserValue > 0 ? tables->Find<BuyNewRow>(item->UserValue) : nullptr;
}

// Row parts are looked up among the direct children only: a template may
// reuse a name inside a part.
using ScreenKit::DirectChild;

std::wstring Text(int32_t id) { return GameConfig::GetInstance()->GetTableTextW(id); }

// Converting a float outside the int32 range is undefined behaviour, so such values are caught
// first: too large gives INT32_MAX, too small or NaN gives 0. INT32_MAX as a float rounds up to
// 2147483648, which is why the comparison must stay strict.
int32_t Truncate(float v) {
  if (!(v > static_cast<float>(INT32_MIN)) || !(v < static_cast<float>(INT32_MAX))) return v > 0 ? INT32_MAX : 0;
  return static_cast<int32_t>(v);
}

// The value of the last entry of the type in the level's row (the row's
// count read up to the block's fifteen entries).
int32_t LastNobleValue(int32_t level, int32_t type) {
  const TableReader* tables = TableReader::GetInstance();
  const NobleRow* row = tables ? tables->Find<NobleRow>(level) : nullptr;
  if (row == nullptr) return 0;
  // Caps the stored count so that a larger one cannot read past the entry block; a count of 0 or
  // below skips the loop and the answer stays 0.
  const int32_t used = std::min<int32_t>(row->usedEntries, NobleRow::kEntries);
  int32_t value = 0;
  // There is no early exit because a later entry overrides an earlier one: with type 5 listed
  // first as 3 and then as 10, the result is 10.
  for (int32_t i = 0; i < used; ++i)
    if (row->EntryKey(i) == type) value = row->EntryValue(i);
  return value;
}

// Icon numbers name files in the caches: decimal digits only.
bool ParseIconName(const std::string& name, int32_t* icon) {
  static constexpr std::string_view kSuffix = ".png";
  // At least one and at most nine digits may precede the suffix. Nine digits reach 999999999 at
  // most, so the sum below cannot overflow an int32.
  if (name.size() <= kSuffix.size() || name.size() > kSuffix.size() + 9) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  int32_t value = 0;
  // Builds the number digit by digit: "1204.png" gives 1, 12, 120, 1204. The output is written
  // after the whole name has passed, so a rejected name leaves the caller's value alone.
  for (size_t i = 0; i + kSuffix.size() < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    value = value * 10 + (name[i] - '0');
  }
  *icon = value;
  return true;
}

}  // namespace

ItemPageNewUIImpl* ItemPageNew::Create() {
  return static_cast<ItemPageNewUIImpl*>(ScreenKit::CreateScreen<ItemPageNewUIImpl>(kScreen));
}

// The base class loads first, then the controls are bound to the members. Code that uses a bound
// control still tests it for null.
void ItemPageNew::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<ItemPageNew>> ItemPageNew::Bindings() { return kBindings; }

ItemPageNewUIImpl* ItemPageNewUIImpl::Create() {
  // The sprite roots are set before the object exists because its constructor already adds sprite
  // sets.
  ScreenKit::SetUiSpriteRoots();
  return new ItemPageNewUIImpl();
}

ItemPageNewUIImpl::ItemPageNewUIImpl() {
  AddSpriteSet("ItemPage");
  AddSpriteSet("ItemPage2");
  AddSpriteSet("PaPaGaming");
  // The message id is in the list before the dispatcher receives this handler.
  m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

// The dispatcher and the download manager were both handed a pointer to this page. Both must let
// go of it here, or a late answer or a finished icon would call into a destroyed object.
ItemPageNewUIImpl::~ItemPageNewUIImpl() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

// Prepares the page for one showing and may run many times on the same object, so whatever an
// earlier showing left behind is reset here: the ranged-item line, the tip, the rows, the scroll
// position and the selection.
void ItemPageNewUIImpl::Show() {
  Rise();
  PlayerDataUpdater* values = PlayerDataUpdater::GetInstance();
  values->ClearPendingAmount();
  if (lblTitle) lblTitle->SetText(Text(TextId::kItemsTitle));
  if (btnStart) btnStart->SetText(Text(TextId::kStart));
  // The page outlives many shows; the shared loader outlives its downloads.
  if (Picture1) Roles().ShowCurrentRolePicture(Picture1, nullptr);
  SetPageOpenMark(true);
  values->BindLabel(PlayerDataUpdater::kGold, lblCoin);
  values->BindLabel(PlayerDataUpdater::kDiamonds, m_pLblDiamond);
  SetShown(Picture2, false);
  SetShown(Label1, false);
  SetShown(Label2, false);
  if (lstItem) {
    // Old rows go before BuildItemList runs. AddItemRow reuses a row it finds for the same item,
    // so rows left from another stage or mode would stay in the list.
    lstItem->RemoveAllChildren(1);
    lstItem->InvalidateLayout();
    lstItem->SetDragScrollY(true);
    lstItem->SetDragScrollX(false);
    lstItem->SetScrollY(0);
  }
  // The badges are first drawn from the counts already held; the request at the end brings newer
  // ones.
  BuildItemList();
  ItemManager::GetInstance()->ClearSelectedItems();
  RefreshNoblePanel();
  // The counts kept since the last list miss what plays took since on the
  // server: the page asks, and its stage refreshes the rows on the answer.
  MessageManager::GetInstance()->SendFetchItems();
}

// Adds a row for the buy-list entries that are play items, on sale and fit for the current stage
// and mode, then shows the line for an owned ranged item if there is one.
void ItemPageNewUIImpl::BuildItemList() {
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return;
  std::vector<const BuyNewRow*> rows;
  for (int32_t i = 0, n = tables->Count<BuyNewRow>(); i < n; ++i)
    if (const BuyNewRow* row = tables->Row<BuyNewRow>(i)) rows.push_back(row);
  // Orders by the table's sort value, then by entry id for equal values. The order also settles
  // duplicates: if two entries sell the same item, the first one makes the row, except that for a
  // ticket item the later entry takes the row over.
  std::stable_sort(rows.begin(), rows.end(), [](const BuyNewRow* a, const BuyNewRow* b) {
    const int32_t sa = SortOrder(*a), sb = SortOrder(*b);
    return sa != sb ? sa < sb : a->entryId < b->entryId;
  });
  const int stage = CurrentStage();
  const int32_t mode = CurrentPlayMode();
  for (const BuyNewRow* row : rows)
    if (row->itemKind == kPlayItemKind && OnSale(*row) != 0 && FitsStage(row->itemId, stage, mode)) AddItemRow(row);

  // The first owned ranged item is matched against the lucky-item table, and the first matching
  // row supplies the text. Without an owned item or a match, the label and picture stay hidden as
  // Show left them.
  const ItemManager::OwnedItem* lucky = ItemManager::GetInstance()->FindRangedItem();
  if (lucky == nullptr) return;
  for (int32_t i = 0, n = tables->Count<LuckyItemRow>(); i < n; ++i) {
    const LuckyItemRow* row = tables->Row<LuckyItemRow>(i);
    if (row == nullptr || row->f2 != lucky->itemId) continue;
    if (Label1) Label1->SetText(Utf8ToWString(std::string(row->t6.view())));
    SetShown(Label1, true);
    SetShown(Picture2, true);
    return;
  }
}

MYUI::Control* ItemPageNewUIImpl::FindRowByItemId(int32_t itemId) const {
  if (lstItem == nullptr) return nullptr;
  for (MYUI::Control* item : lstItem->Children)
    if (const BuyNewRow* row = RowOf(item); row && row->itemId == itemId) return item;
  return nullptr;
}

// Gives the first list row that uses the icon; several may share it, which is why SetItemImage
// walks the whole list instead.
MYUI::Control* ItemPageNewUIImpl::FindRowByIcon(int32_t iconId) const {
  if (lstItem == nullptr) return nullptr;
  for (MYUI::Control* item : lstItem->Children)
    if (const BuyNewRow* row = RowOf(item); row && row->iconId == iconId) return item;
  return nullptr;
}

// Shows the owned count on the item's picture and hides the badge when the item is not owned or
// its count is below 1. It reads the item manager's current record, so calling it again after the
// counts change is enough to update it.
void ItemPageNewUIImpl::RefreshBadge(MYUI::Control* item, const BuyNewRow& row) {
  auto* badge = DirectChild<MYUI::Label>(DirectChild(item, "picItem"), "btnItemNum");
  if (badge == nullptr) return;
  const ItemManager::OwnedItem* owned = ItemManager::GetInstance()->FindItem(row.itemId);
  const int32_t count = owned ? owned->count : 0;
  LB_LOG("ItemPageNew: item %d shows %d owned", row.itemId, count);
  if (count >= 1) {
    badge->SetVisible(true);
    SetCountBadge(badge, count, 1, 0);
  } else {
    badge->SetVisible(false);
  }
}

// Creates the list row for a buy-list entry or updates the one already there. An existing row of
// an ordinary item gets a new badge and nothing more, while a ticket item passes through the whole
// fill again, price included.
void ItemPageNewUIImpl::AddItemRow(const BuyNewRow* row) {
  if (row == nullptr || lstItem == nullptr) return;
  MYUI::Control* item = FindRowByItemId(row->itemId);
  if (item && !IsTicketItem(row->itemId)) {
    RefreshBadge(item, *row);
    return;
  }
  if (item == nullptr) item = lstItem->AddItem();
  if (item == nullptr) return;
  // Must come before SetItemImage, which finds its rows through this value; without it a new row
  // would not receive its picture.
  item->UserValue = row->entryId;

  if (auto* desc = DirectChild<MYUI::Label>(item, "lblDesc")) {
    desc->SetVisible(true);
    desc->LineSpacing = kDescLineSpacing;
    desc->SetText(Utf8ToWString(std::string(row->t151.view())));
  }
  SetItemImage(row->iconId, true);
  RefreshBadge(item, *row);

  MYUI::Control* coin = DirectChild(item, "pnlCoin");
  MYUI::Control* coinOld = DirectChild(item, "pnlCoinOld");
  auto* price = DirectChild<MYUI::Label>(coin, "lblCoin");
  if (coin == nullptr || coinOld == nullptr || price == nullptr) return;
  price->SetVisible(true);
  // The price drawn here is for display. PressBuy computes its own when the button is pressed, so
  // a rate or ticket count that changed in between still counts.
  ItemPrice p;
  ComputeItemPrice(row, &p);
  // One currency applies to the current and the old price, so the coin and diamond pictures of
  // both panels switch together.
  const bool gold = p.currency == kCurrencyGold;
  SetShown(DirectChild(coin, "picCoin"), gold);
  SetShown(DirectChild(coinOld, "picCoinOld"), gold);
  SetShown(DirectChild(coin, "picDiamond"), !gold);
  SetShown(DirectChild(coinOld, "picDiamondOld"), !gold);

  auto* buy = DirectChild<MYUI::Button>(item, "btnBuy");
  auto* ribbon = DirectChild<MYUI::MultiPicture>(buy, "MultiPicture1");
  auto* buyText = DirectChild<MYUI::Label>(buy, "lblBtnText");
  int32_t level = 0;
  // Yields the percentage and, through level, the tier it comes from; the tier picks the ribbon
  // below.
  const int32_t discount = NobleDataManager::GetInstance()->GetBestPrivilege(kDiscountPrivilege, &level);
  // Without a discount the old price and the ribbon are hidden and the button carries its own
  // caption. With one, the button's own text is emptied and a separate label carries the caption
  // instead, so that it does not appear twice.
  if (discount <= 0) {
    coinOld->SetVisible(false);
    if (ribbon == nullptr) return;
    ribbon->SetVisible(false);
    if (buy) buy->SetText(Text(TextId::kBuy));
    if (buyText == nullptr) return;
    buyText->SetVisible(false);
  } else {
    coinOld->SetVisible(true);
    if (auto* old = DirectChild<MYUI::Label>(coinOld, "lblCoinOld")) old->SetText(TextUtil::IntToWString(p.oldPrice));
    if (ribbon == nullptr) return;
    if (level == kGoldLevel) {
      ribbon->SetVisible(true);
      ribbon->SetState(0);
      auto* free = DirectChild<MYUI::Label>(item, "btnFreeNum");
      if (free == nullptr) return;
      // The free count is above 0 for ticket items while free tickets are owned; for other items
      // it is 0 and the badge is hidden.
      free->SetVisible(p.freeCount >= 1);
      SetCountBadge(free, p.freeCount, 0, kFreeBadgeOffset);
    } else if (level == kNormalLevel) {
      ribbon->SetVisible(true);
      ribbon->SetState(1);
    }
    if (buy) buy->SetText(L"");
    if (buyText == nullptr) return;
    buyText->SetText(Text(TextId::kBuy));
    buyText->SetVisible(true);
    auto* tips = DirectChild<MYUI::Label>(coinOld, "lblTips");
    if (tips == nullptr) return;
    tips->SetText(Text(TextId::kNoblePriceTip));
  }
  // Both branches end here. A price of 0, from a free ticket or from the table, reads as the word
  // for free instead of a number.
  price->SetText(p.price == 0 ? Text(TextId::kFree) : TextUtil::IntToWString(p.price));
}

// Works out currency, old price, price to pay and free count for an entry. With a gold price of
// 250, a rate of 50 and a discount of 10, the old price is 125 and the price is 90 * 125 / 100 =
// 112, rounded down. The result is false, with the output untouched, if either pointer is null.
bool ItemPageNewUIImpl::ComputeItemPrice(const BuyNewRow* row, ItemPrice* out) {
  if (row == nullptr || out == nullptr) return false;
  ItemManager* items = ItemManager::GetInstance();
  const float rate = static_cast<float>(items->GetItemPriceRate()) / 100.0f;
  ItemPrice p;
  const int32_t diamonds = DiamondPrice(*row);
  // A diamond price other than 0 makes this a diamond item, and its gold price is then ignored.
  if (diamonds == 0) {
    p.oldPrice = Truncate(rate * static_cast<float>(GoldPrice(*row)));
    p.currency = kCurrencyGold;
  } else {
    p.oldPrice = Truncate(rate * static_cast<float>(diamonds));
    p.currency = kCurrencyDiamonds;
  }
  int32_t level = 0;
  const int32_t discount = NobleDataManager::GetInstance()->GetBestPrivilege(kDiscountPrivilege, &level);
  // Wide: a large price times the percentage passes the int range.
  const int64_t discounted = static_cast<int64_t>(100 - discount) * p.oldPrice / 100;
  p.price = static_cast<int32_t>(std::clamp<int64_t>(discounted, 0, INT32_MAX));
  // A free ticket replaces the discounted price for the gold tier alone. The old price is kept, so
  // the row can still show what the item would have cost.
  if (IsTicketItem(row->itemId) && level == kGoldLevel) {
    const ItemManager::OwnedItem* tickets = items->FindItem(kFreeTicketItem);
    if (tickets && tickets->count > 0) {
      p.price = 0;
      p.freeCount = tickets->count;
    }
  }
  *out = p;
  return true;
}

// Shows the gold tier's own benefits to a gold member and the offer to become one to everybody
// else, the normal tier included. The number of daily items comes from the gold tier's table row
// in both cases.
void ItemPageNewUIImpl::RefreshNoblePanel() {
  const int32_t dailyItems = LastNobleValue(kGoldLevel, kDailyItemsPrivilege);
  int32_t level = 0;
  const int32_t discount = NobleDataManager::GetInstance()->GetBestPrivilege(kDiscountPrivilege, &level);
  GameConfig* config = GameConfig::GetInstance();
  // A downloaded text: filled only when it takes exactly the number.
  auto discountText = [config](int32_t d) {
    // Turns a percentage off into tenths of the price left to pay: 20 gives 8, and 15 also gives 8
    // because the division drops the rest.
    return lb::FormatTextIfKinds(config->GetTableText(TextId::kNobleItemDiscount), "d", {(100 - d) / 10});
  };
  const std::string daily = std::to_string(dailyItems);
  if (level == kGoldLevel) {
    if (!pnlNotNoble || !pnlNoble || !lblNoble1 || !lblNoble2 || !lblNoble3 || !lblNoble4 || !lblNoble5) return;
    pnlNotNoble->SetVisible(false);
    pnlNoble->SetVisible(true);
    lblNoble1->SetText(Text(TextId::kNobleGoldTier));
    // The discount is written as one part of the pitch's sentence; alone
    // on its row it loses the joining ", ".
    std::string alone = discountText(discount);
    while (!alone.empty() && (alone.back() == ' ' || alone.back() == ',')) alone.pop_back();
    lblNoble2->SetText(Utf8ToWString(alone));
    lblNoble3->SetText(Text(TextId::kNobleDailyItems));
    lblNoble4->SetText(Utf8ToWString(daily));
    lblNoble5->SetText(Text(TextId::kNobleDailyItemsEnd));
  } else {
    if (!pnlNotNoble || !lblNotNobel1 || !lblNotNoble2 || !lblNotNoble3 || !pnlNoble) return;
    pnlNoble->SetVisible(false);
    pnlNotNoble->SetVisible(true);
    lblNotNobel1->SetText(Text(TextId::kNoblesReviveFree));
    lblNotNoble2->SetText(Text(TextId::kNoblePitch));
    // The offer names the gold tier's discount from the table, not the player's own, which may be
    // lower or absent.
    const int32_t goldDiscount = TableHelper::GetInstance()->GetNobleValue(kGoldLevel, kDiscountPrivilege);
    const std::string line = config->GetTableText(TextId::kNobleBecome) + config->GetTableText(TextId::kNobleGoldTier) +
                             discountText(goldDiscount) + config->GetTableText(TextId::kNobleDailyItems) + daily +
                             config->GetTableText(TextId::kNobleDailyItemsEnd);
    lblNotNoble3->SetText(Utf8ToWString(line));
  }
  const TableReader* tables = TableReader::GetInstance();
  const SysParamRow* param = tables ? tables->Find<SysParamRow>(kSwitchParam) : nullptr;
  // Runs last so that it overrides whichever panel was just shown. Both branches above return
  // early if a panel is missing, so neither pointer is null here.
  if (param && param->value != 0) {
    pnlNoble->SetVisible(false);
    pnlNotNoble->SetVisible(false);
  }
}

void ItemPageNewUIImpl::ShowIcon(MYUI::Control* item, const std::string& path) {
  auto* picture = DirectChild(item, "picItem");
  if (picture == nullptr) return;
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty()) return;  // does not decode: the template's picture stays
  // The same frame is already in place, so the picture is not set and redrawn again.
  if (picture->BackImageA.frame == image.frame) return;
  picture->BackImageA = image;
  picture->Invalidate();
}

// Puts an icon on the rows that use it if its file is in the caches, and otherwise asks for a
// download when that is allowed. OnFinish calls back in here once the file has arrived.
void ItemPageNewUIImpl::SetItemImage(int32_t iconId, bool mayDownload) {
  if (iconId < 0) {
    LB_LOG("FloorRewardBoxImpl::SetItemIamge=%d is not an icon number", iconId);
    return;
  }
  const std::string name = std::to_string(iconId);
  const std::string path = GetCachesResPath() + "icon/item/" + name + ".png";
  if (FileExists(path.c_str())) {
    LB_LOG("FloorRewardBoxImpl::SetItemIamge=%d.ExistFile=True", iconId);
    // Every row of the icon: two rows may share one picture.
    if (lstItem == nullptr) return;
    for (MYUI::Control* item : lstItem->Children)
      if (const BuyNewRow* row = RowOf(item); row && row->iconId == iconId) ShowIcon(item, path);
    return;
  }
  // OnFinish passes false, so a finished download whose file still cannot be found does not start
  // another one and loop.
  if (!mayDownload) return;
  // Queued beside whatever else downloads: the manager merges the same
  // address, and songs and other icons keep their place.
  LB_LOG("FloorRewardBoxImpl::SetItemIamge=%d.ExistFile=False", iconId);
  const std::string url = GameConfig::GetInstance()->GetSongResUrl() + "icon/item/" + name + ".png";
  LB_LOG("FloorRewardBoxImpl::SetItemIamge.Path=%s", lb::UrlForLog(url).c_str());
  DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/icon/item", this, kIconPriority, kIconAttempts,
                                             0, 0);
}

// Shows the tip for a bought item, using the price and currency noted when the button was pressed.
// Goods that this page has no pending purchase for are ignored, and so is an entry id missing from
// the table.
void ItemPageNewUIImpl::UpdateItemCount(int32_t goodsId) {
  auto entry = std::find_if(pending_.begin(), pending_.end(),
                            [goodsId](const PendingPurchase& p) { return p.goodsId == goodsId; });
  if (entry == pending_.end()) return;
  const TableReader* tables = TableReader::GetInstance();
  const BuyNewRow* row = tables ? tables->Find<BuyNewRow>(goodsId) : nullptr;
  if (row == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  const int32_t textId = entry->currency == kCurrencyDiamonds ? TextId::kItemBoughtForDiamonds : TextId::kItemBoughtForGold;
  // A downloaded text: filled only when it takes the price and the name.
  const std::string tip = lb::FormatTextIfKinds(config->GetTableText(textId), "ds", {entry->price, row->t7.view()});
  // The entry is used up once its price is in the text; after the erase the iterator is no longer
  // valid and must not be read.
  pending_.erase(entry);
  LB_LOG("FloorRewardBoxImpl::UpdateItemCount goods %d tip", goodsId);
  if (Label2 == nullptr) return;
  Label2->SetVisible(true);
  // An earlier tip may have faded partly or fully, so the opacity is put back before the new fade
  // starts.
  if (Label2->Alpha != kTipAlpha) {
    Label2->Alpha = kTipAlpha;
    Label2->Invalidate();
  }
  Label2->SetText(Utf8ToWString(tip));
  TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, Label2, kTipFadeMs, 0.0f, 0);
}

void ItemPageNewUIImpl::PlayBuyEffect() {
  if (picEffect) {
    picEffect->SetVisible(true);
    picEffect->RestartLoopAnim();
    // The effect picture must not take presses meant for the page beneath it.
    picEffect->SetCanPress(false);
    picEffect->SetLoopAnimOption(1);
  }
  SoundManager::GetInstance()->PlaySound(kBuySound);
}

// The steps shared by Close and Start. It lowers the open mark and tells the stage that the choice
// is made; the caller decides what happens to the selection and then calls EndingStep.
void ItemPageNewUIImpl::Leave() {
  SetPageOpenMark(false);
  SoundManager::GetInstance()->PlaySound(kButtonSound);
  if (Visible) SetVisible(false);
  if (GameStage* stage = GameStage::GetInstance()) stage->itemChoiceDone = true;
}

// Hands control back after the page closes. An ordinary key-mode play is requested directly; in
// skill mode and on other stages an event is posted, and its listeners carry on.
void ItemPageNewUIImpl::EndingStep() {
  if (CurrentStage() == StageId::kGame && !SkillEffectState::GetInstance()->IsSkillMode()) {
    ItemManager::GetInstance()->SendPlayMessage();
    return;
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
}

void ItemPageNewUIImpl::PressBuy(MYUI::Control* button) {
  MYUI::Control* item = button;
  while (item != nullptr && item->Parent != lstItem) item = item->Parent;
  if (item == nullptr) return;
  SoundManager::GetInstance()->PlaySound(kBuyPressSound);
  const BuyNewRow* row = RowOf(item);
  if (row == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  // No match room means both halves of its id are 0; one zero half is
  // still a room.
  if (row->itemId == kRefusedOnEasyItem && CurrentStage() == StageId::kGame && CurrentPlayMode() == kNormalSongMode &&
      SongChart::GetInstance()->difficulty == 0 && !CurrentMatchView().HoldsRoomId()) {
    ShowMessageBox("", config->GetTableText(TextId::kItemRefusedOnEasy), config->GetTableText(TextId::kClose));
    return;
  }
  // Nothing is sent when the balance is below the price: 111 gold against a price of 112 raises
  // the alert, while exactly 112 passes.
  ItemPrice p;
  ComputeItemPrice(row, &p);
  PlayerDataUpdater* values = PlayerDataUpdater::GetInstance();
  if (p.currency == kCurrencyGold && values->GetValue(PlayerDataUpdater::kGold) < p.price) {
    ShowConfirmAlert(kNoGoldAlertId, "", config->GetTableText(TextId::kNotEnoughGold),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
    return;
  }
  if (p.currency == kCurrencyDiamonds && values->GetValue(PlayerDataUpdater::kDiamonds) < p.price) {
    ShowConfirmAlert(kNoDiamondsAlertId, "", config->GetTableText(TextId::kNotEnoughDiamonds),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
    return;
  }
  // The function captures its surroundings by reference, so it must run before PressBuy returns.
  // The price and currency are noted as they are now, because the rate, discount or ticket count
  // may differ by the time the answer comes.
  ScreenKit::SendAccountRequest(button, [&] {
    pending_.push_back(PendingPurchase{row->entryId, p.price, p.currency});
    MessageManager::GetInstance()->SendBuyGoods(row->entryId, 0);
    buyOnItsWay_ = true;
  });
}

void ItemPageNewUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // Closing does not call off the play: it goes on to EndingStep just as Start does, but clears
  // the selection first, since EndingStep may send the play request at once.
  if (s == btnClose) {
    Leave();
    ItemManager::GetInstance()->ClearSelectedItems();
    PlayerDataUpdater::GetInstance()->ClearPendingAmount();
    EndingStep();
  } else if (s == btnStart) {
    Leave();
    PlayerDataUpdater::GetInstance()->ClearPendingAmount();
    MessageManager::GetInstance()->SendFetchItems();
    EndingStep();
  } else if (s->name == "btnBuy" && lstItem && lstItem->ContainsDescendant(s)) {
    PressBuy(s);
  }
}

void ItemPageNewUIImpl::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kBuyGoodsResponse) return;
  const BuyGoodsResponse* answer = record->Body<BuyGoodsResponse>();
  // The purchase this page sent is answered: the wait box it raised goes.
  if (buyOnItsWay_) {
    // The flag tells an answer to this page's request from one to another screen's, whose wait box
    // must stay. It is lowered before the result is examined, so a refusal or an unreadable body
    // frees the buttons too.
    buyOnItsWay_ = false;
    HideLoading();
    // The page shows the purchase where it stands: another may follow.
    ScreenKit::ReleaseAccountButtons(lstItem, "btnBuy");
  }
  // On success the pending entry is left in place, because UpdateItemCount still needs its price
  // and currency.
  if (answer == nullptr || answer->result == 0) return;
  // A refused purchase is never answered again: its entry would otherwise
  // stay, and a later success of the same goods would show its price.
  const int32_t goods = static_cast<int32_t>(answer->goodsId);
  auto entry =
      std::find_if(pending_.begin(), pending_.end(), [goods](const PendingPurchase& p) { return p.goodsId == goods; });
  // One entry goes per refusal, the oldest for these goods, so a second purchase of the same goods
  // keeps its own.
  if (entry != pending_.end()) pending_.erase(entry);
}

void ItemPageNewUIImpl::OnFinish(const std::string& name) {
  LB_LOG("FloorRewardBoxImpl::OnFinish=%s", name.c_str());
  int32_t icon = 0;
  if (!ParseIconName(name, &icon)) {
    LB_LOG("FloorRewardBoxImpl::OnFinish \"%s\" is not an icon file name: no icon", name.c_str());
    return;
  }
  // The file name was built from the icon number in SetItemImage, so reading it back is enough to
  // find the rows that wait for the picture.
  SetItemImage(icon, false);
}
void ItemPageNewUIImpl::OnError(const std::string& name) { LB_LOG("FloorRewardBoxImpl::OnError=%s", name.c_str()); }
void ItemPageNewUIImpl::OnFileError(const std::string& name) {
  LB_LOG("FloorRewardBoxImpl::OnFileError=%s", name.c_str());
}

}  // namespace GamePlay
