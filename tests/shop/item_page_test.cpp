// The item page before a play through its real layout, art and tables:
// the list for the stage and play mode, prices after the rate and the
// noble discount, purchases and their tips, the noble panels and icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/recording_presenter.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "shop/item_manager.h"
#include "shop/item_page/item_page_new.h"
#include "shop/noble_data_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::ItemManager;
using GamePlay::ItemPageNewUIImpl;
using GamePlay::ItemPrice;
using GamePlay::NobleDataManager;

// Stands in for the versus match that the page asks about rooms. No match is ever running, and a
// room counts as held as soon as either half of its id is non-zero.
class Match : public GamePlay::VersusMatchView {
 public:
  bool IsMatchRunning() const override { return false; }
  bool HoldsRoomId() const override { return roomHalves[0] != 0 || roomHalves[1] != 0; }
  int32_t roomHalves[2] = {0, 0};
};

// Fixture that puts the shared singletons (balance, nobles, owned items, downloads, difficulty)
// into a known state, then drives one page through its own entry points. Tests change that state
// first and call Open() afterwards. The helpers that read a row go through page, so they need an
// earlier Open().
class ItemPage : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // A skip inside the base SetUp returns from that function alone, so it has to be checked again
    // here before any singleton is touched.
    if (IsSkipped()) return;
    // The view and the downloader below are members of this fixture, while the singletons outlive
    // it. TearDown takes both pointers back before the members are destroyed.
    GamePlay::SetVersusMatchView(&match);
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloads);
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    NobleDataManager::GetInstance()->Clear();
    items->ownedItems.clear();
    items->itemPriceRate = 100;
    // Enough for what the tests buy: item 9 costs 100 gold and item 8 costs 5 diamonds. Tests of a
    // shortage lower the balance themselves.
    GamePlay::PlayerBalance::GetInstance()->coin = 1000;
    GamePlay::PlayerBalance::GetInstance()->diamond = 20;
    // Difficulty 0 makes the page refuse item 8 outside a room, which would spoil the purchases of
    // item 8 in the other tests.
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    AddStage(StageId::kGame);
    AddStage(StageId::kPaPaGame);
    AddStage(StageId::kMainPage);
    game->ChangeStage(StageId::kGame);
    game->playMode = GamePlay::kPlayNormal;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // A purchase leaves the wait box up until it is answered, and not every test answers its
      // last one.
      HideLoading();
      GamePlay::MessageManager::GetInstance()->m_bConnected = false;
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::SetVersusMatchView(nullptr);
      NobleDataManager::GetInstance()->Clear();
      items->ownedItems.clear();
      items->itemPriceRate = 100;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
    }
    // The base is torn down last, and also after a skip, when there is nothing of this fixture to
    // undo.
    lbtest::ScreenTest::TearDown();
  }
  // Creates the page on the first call and shows the same one again on later calls. A test can
  // therefore change the stage, the nobles or the owned items and open again to see the rows
  // follow.
  ItemPageNewUIImpl* Open() {
    if (page == nullptr) page = GamePlay::ItemPageNew::Create();
    page->LoadSpriteSets();
    page->SetVisible(true);
    page->Show();
    Frames(2);
    return page;
  }
  // Hands the manager a noble list as the server's notification would. The first number of a pair
  // is the noble level; the second goes out as an unsigned 32-bit value, so -1 travels as
  // 4294967295.
  static void HoldNobles(std::vector<std::pair<int, int32_t>> levels) {
    MessageRecord r;
    r.head.msgId = kSubMessageId;
    r.subId = SubId::kNobleListNotify;
    NobleListNotify& body = r.SetBody<NobleListNotify>();
    body.nobleCount = static_cast<uint16_t>(levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
      body.nobles[i] = {static_cast<uint8_t>(levels[i].first), static_cast<uint32_t>(levels[i].second)};
    // Without the clear, nobles from an earlier case could still count. An empty list thus leaves
    // the player without any.
    NobleDataManager::GetInstance()->Clear();
    NobleDataManager::GetInstance()->HanderMessage(&r);
  }
  // The item ids of the list, in list order.
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> ids;
    for (MYUI::Control* item : page->lstItem->Children) {
      // A list row carries the entry id of its goods, not the item id, so it is looked up in the
      // table. An unknown entry becomes -1, which fails the comparison instead of dereferencing
      // null.
      const auto* row = GamePlay::TableReader::GetInstance()->Find<GamePlay::BuyNewRow>(item->UserValue);
      ids.push_back(row ? row->itemId : -1);
    }
    return ids;
  }
  // Finds a named control inside the row of an item, or null when the item is not listed.
  MYUI::Control* Part(int32_t itemId, const char* name) const {
    MYUI::Control* item = page->FindRowByItemId(itemId);
    return item ? item->FindControlByName(name) : nullptr;
  }
  std::wstring TextOf(int32_t itemId, const char* name) const {
    auto* label = MYUI::ControlAs<MYUI::Label>(Part(itemId, name));
    return label ? label->Text : L"<none>";
  }
  // False for a hidden part and for a missing one alike.
  bool Shown(int32_t itemId, const char* name) const {
    MYUI::Control* c = Part(itemId, name);
    return c && c->Visible;
  }
  // The buy button of an item's row as its touch-up reaches the page (the
  // road test presses one through the touch screen).
  bool PressBuy(int32_t itemId) {
    // False means there was no button to press. True says that the touch was delivered, not that
    // the page accepted the purchase.
    MYUI::Control* button = Part(itemId, "btnBuy");
    if (button == nullptr) return false;
    MYUI::UIEventArgs args;
    args.Sender = button;
    page->OnTouchUp(&args);
    Frames(1);
    return true;
  }
  // Sets the count rather than adding to it, so a second call for the same item replaces the
  // first.
  void Own(int32_t itemId, int32_t count) { items->SetItemCount(itemId, count); }

  lbtest::FakePlatformDownloader downloads;
  Match match;
  ItemManager* items = ItemManager::GetInstance();
  ItemPageNewUIImpl* page = nullptr;
};

// Looks goods up by entry id, not item id: Goods(22) is the row that sells item 9.
const GamePlay::BuyNewRow* Goods(int32_t entry) { return GamePlay::TableReader::GetInstance()->Find<GamePlay::BuyNewRow>(entry); }

// Checks the price calculation alone first, then the same rules in the labels of the drawn rows.
TEST_F(ItemPage, PricesAfterTheRateAndTheNobleDiscount) {
  // Entries of the bundle's table: 22 item 9 for 100 gold, 23 item 8 for
  // 5 diamonds, 42 item 122 for 3 diamonds. Level 1 takes 10 %, level 2
  // 20 %.
  const struct {
    // A price reads: what is paid, the price before the noble discount, the currency (1 gold, 2
    // diamonds) and the tickets that can pay. The rate comes first: 100 at rate 90 is 90, and 20 %
    // off makes 72. Fractions are dropped: 5 diamonds less 10 % is 4.5, so 4, and 3 less 10 % is
    // 2.7, so 2.
    const char* what;
    int32_t entry, rate;
    std::vector<std::pair<int, int32_t>> nobles;
    int32_t tickets;
    ItemPrice price;
  } cases[] = {
      {"list price", 22, 100, {}, 0, {100, 100, 1, 0}},
      {"rate 90 and 20 % off", 22, 90, {{2, -1}}, 0, {72, 90, 1, 0}},
      {"diamonds, 10 % off, truncated", 23, 100, {{1, 500}}, 5, {4, 5, 2, 0}},
      {"tickets pay for item 122 at level 2", 42, 100, {{2, -1}}, 3, {0, 3, 2, 3}},
      {"tickets need level 2", 42, 100, {{1, -1}}, 3, {2, 3, 2, 0}},
      {"tickets only pay for 9, 122, 306", 23, 100, {{2, -1}}, 3, {4, 5, 2, 0}},
  };
  for (const auto& c : cases) {
    items->ownedItems.clear();
    // Item 500 is the ticket. With no tickets the owned list stays empty instead of holding an
    // entry of zero.
    if (c.tickets) Own(500, c.tickets);
    items->itemPriceRate = c.rate;
    HoldNobles(c.nobles);
    ItemPrice p;
    ASSERT_TRUE(ItemPageNewUIImpl::ComputeItemPrice(Goods(c.entry), &p)) << c.what;
    EXPECT_EQ(p, c.price) << c.what;
  }
  // Four different values, so that a write to any field on the failing path would show.
  ItemPrice untouched{1, 2, 3, 4};
  EXPECT_FALSE(ItemPageNewUIImpl::ComputeItemPrice(nullptr, &untouched));
  EXPECT_EQ(untouched, (ItemPrice{1, 2, 3, 4}));

  // The rows as drawn: no discount hides the old price; level 2 with
  // tickets shows "Free" on item 122 and the ticket count.
  items->ownedItems.clear();
  items->itemPriceRate = 100;
  HoldNobles({});
  Open();
  EXPECT_EQ(TextOf(9, "lblCoin"), L"100");
  EXPECT_FALSE(Shown(9, "pnlCoinOld"));
  EXPECT_EQ(TextOf(9, "btnBuy"), L"Buy");
  EXPECT_TRUE(Shown(8, "picDiamond"));
  EXPECT_FALSE(Shown(8, "picCoin"));

  // Item 122 is on the PaPa list and not on that of a normal song, so the stage has to change
  // before the page opens again.
  game->ChangeStage(StageId::kPaPaGame);
  Own(500, 3);
  HoldNobles({{2, -1}});
  Open();
  EXPECT_EQ(TextOf(122, "lblCoin"), L"Free");
  EXPECT_TRUE(Shown(122, "pnlCoinOld"));
  EXPECT_EQ(TextOf(122, "lblCoinOld"), L"3");
  EXPECT_TRUE(Shown(122, "btnFreeNum"));
  EXPECT_EQ(TextOf(122, "btnFreeNum"), L"3");
  // When tickets pay, the button's own caption is empty and a separate label carries the word,
  // beside the ticket count.
  EXPECT_EQ(TextOf(122, "btnBuy"), L"");
  EXPECT_EQ(TextOf(122, "lblBtnText"), L"Buy");
  EXPECT_FALSE(Shown(101, "btnFreeNum")) << "no tickets pay for item 101";
}

// The first three cases have lists of 4, 3 and 3 items with nothing in common. The last holds the
// same ten, interleaved by sort order. One page serves all the cases, so rows left over from the
// case before would fail the comparison.
TEST_F(ItemPage, TheListFollowsTheStageAndThePlayMode) {
  const struct {
    const char* what;
    int stage;
    int32_t mode;
    std::vector<int32_t> items;
  } cases[] = {
      // Sort orders 1, 2, 3, 3: the equal ones by entry id (22 before 23);
      // item 2 is off sale.
      {"normal song", StageId::kGame, 0, {1, 6, 9, 8}},
      {"survival", StageId::kGame, 7, {301, 303, 306}},
      {"PaPa", StageId::kPaPaGame, 5, {101, 102, 122}},
      {"elsewhere every item on sale", StageId::kMainPage, 0, {1, 301, 101, 6, 303, 102, 9, 8, 306, 122}},
  };
  for (const auto& c : cases) {
    game->ChangeStage(c.stage);
    game->playMode = static_cast<GamePlay::PlayMode>(c.mode);
    Open();
    EXPECT_EQ(Listed(), c.items) << c.what;
  }

  // Refreshing (a 419 while open): a listed item only gets its badge; the
  // ticket items are rebuilt in their own row.
  game->ChangeStage(StageId::kGame);
  game->playMode = GamePlay::kPlayNormal;
  Open();
  // Kept to compare pointers later: after the refresh, item 1 must still be the same control and
  // not a new one with equal contents.
  MYUI::Control* first = page->FindRowByItemId(1);
  EXPECT_FALSE(Shown(1, "btnItemNum"));
  Own(1, 4);
  Own(9, 2);
  page->BuildItemList();
  EXPECT_EQ(Listed(), (std::vector<int32_t>{1, 6, 9, 8}));
  EXPECT_EQ(page->FindRowByItemId(1), first);
  EXPECT_TRUE(Shown(1, "btnItemNum"));
  EXPECT_EQ(TextOf(1, "btnItemNum"), L"4");
  EXPECT_EQ(TextOf(9, "btnItemNum"), L"2");

  // A row of table 3 that is gone changes nothing.
  page->AddItemRow(nullptr);
  EXPECT_EQ(Listed().size(), 4u);
}

// The line and its picture appear together, and only for an owned item with a text in the table.
// What the player owns is read when the page opens, hence an Open() after each change.
TEST_F(ItemPage, TheLuckyItemText) {
  Open();
  EXPECT_FALSE(page->Label1->Visible);
  Own(56, 1);  // ranged, but table 20 has no row for it
  Open();
  EXPECT_FALSE(page->Label1->Visible);
  EXPECT_FALSE(page->Picture2->Visible);
  items->ownedItems.clear();
  Own(55, 1);
  Open();
  EXPECT_TRUE(page->Label1->Visible && page->Picture2->Visible);
  EXPECT_EQ(page->Label1->Text, L"Lucky clover: every perfect hit may double its score.");
}

TEST_F(ItemPage, BuyingChecksTheBalanceAndTipsEachPurchaseOnce) {
  Open();
  // Below the 100 gold that item 9 costs. The diamonds are lowered to 4 further down, one short of
  // item 8.
  GamePlay::PlayerBalance::GetInstance()->coin = 50;
  // Drops what opening the page recorded, so the checks below see the presses alone.
  ClearRecords();
  ASSERT_TRUE(PressBuy(9));
  ASSERT_FALSE(alerts.shown.empty());
  // A recorded alert reads as its title in brackets, its text, then its buttons in order. The
  // title is empty here.
  EXPECT_EQ(alerts.shown.back(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kNotEnoughGold) + " <Cancel> <OK>");
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{});
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 7), Sounds().end());
  NativeAlert::ResetForTesting();

  GamePlay::PlayerBalance::GetInstance()->diamond = 4;
  ASSERT_TRUE(PressBuy(8));
  EXPECT_EQ(alerts.shown.back(), "[] You do not have enough diamonds. Get some more? <Cancel> <OK>");
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{});
  EXPECT_TRUE(page->PendingPurchases().empty());
  NativeAlert::ResetForTesting();

  GamePlay::PlayerBalance::GetInstance()->coin = 1000;
  ASSERT_TRUE(PressBuy(9));
  EXPECT_TRUE(IsLoadingShown()) << "the purchase waits under the wait box";
  ASSERT_TRUE(PressBuy(9));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{SubId::kBuyGoodsRequest}) << "a second press while it waits sends nothing";
  HideLoading();  // as the frame loop's time-out does
  ASSERT_TRUE(PressBuy(9));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kBuyGoodsRequest, SubId::kBuyGoodsRequest}));
  ASSERT_EQ(page->PendingPurchases().size(), 2u);
  // A waiting purchase is kept by its entry id, 22, and not by item id 9. The answers below use
  // the same number.
  EXPECT_EQ(page->PendingPurchases()[0].goodsId, 22);

  // The first answer tips the first purchase; a refusal ends the second.
  page->UpdateItemCount(22);
  EXPECT_TRUE(page->Label2->Visible);
  EXPECT_EQ(page->Label2->Text, L"Spent 100 gold on Wide lanes.");
  EXPECT_FLOAT_EQ(page->Label2->Alpha, 0.6f);
  // Both waiting purchases are for entry 22. The success before took one of them, so this refusal
  // has exactly one left to end.
  BuyGoodsResponse refused;
  refused.result = 1008;
  refused.goodsId = 22;
  Deliver(SubMessage(SubId::kBuyGoodsResponse, refused));
  EXPECT_TRUE(page->PendingPurchases().empty());
  // Blanked first, because the tip of the earlier purchase would otherwise still stand there and
  // hide whether a new one was written.
  page->Label2->SetText(L"");
  page->UpdateItemCount(22);
  EXPECT_EQ(page->Label2->Text, L"") << "no purchase waits: no tip";

  // A tip text whose placeholders do not fit shows as written.
  SetTableRows("vireo_txt_client", {{"793", "%s for %d %n"}});
  GamePlay::PlayerBalance::GetInstance()->diamond = 20;
  ASSERT_TRUE(PressBuy(8));
  page->UpdateItemCount(23);
  EXPECT_EQ(page->Label2->Text, L"%s for %d %n");
  // An answer for goods table 3 lacks shows nothing.
  page->Label2->SetText(L"");
  page->UpdateItemCount(9999);
  EXPECT_EQ(page->Label2->Text, L"");
  SaveScreen("item_page_tip");
}

// At difficulty 0 a press on item 8 ends in an alert and sends nothing, unless the player is in a
// room. Each half of the room id is tried alone, so testing just one of them would fail a case.
TEST_F(ItemPage, TheEasiestDifficultyRefusesItemEightOutsideARoom) {
  GamePlay::SongChart::GetInstance()->difficulty = 0;
  Open();
  ClearRecords();
  const struct {
    const char* what;
    int32_t low, high;
    bool refused;
  } cases[] = {
      {"no room", 0, 0, true},
      {"a room id with one zero half is a room", 0, 7, false},
      {"the other half", 7, 0, false},
  };
  for (const auto& c : cases) {
    match.roomHalves[0] = c.low;
    match.roomHalves[1] = c.high;
    // Requests add up over the cases, so each case counts from here: 0 more when refused, 1 more
    // when bought.
    const size_t before = Requests().size();
    alerts.shown.clear();
    HideLoading();  // the purchase before was answered
    ASSERT_TRUE(PressBuy(8));
    EXPECT_EQ(!alerts.shown.empty() && alerts.shown.back().find("easiest") != std::string::npos, c.refused) << c.what;
    EXPECT_EQ(Requests().size() - before, c.refused ? 0u : 1u) << c.what;
    NativeAlert::ResetForTesting();
  }
}

// Level 2 shows the noble panel; level 1 shows the other one, which invites to the next level.
// Level 1 still has its own discount, so item 9 costs 90 there and 80 at level 2.
TEST_F(ItemPage, NoblePanels) {
  HoldNobles({{2, 90000}});
  Open();
  EXPECT_TRUE(page->pnlNoble->Visible);
  EXPECT_FALSE(page->pnlNotNoble->Visible);
  EXPECT_EQ(page->lblNoble2->Text, L"items at 8/10 price") << "alone on its row, without the sentence's \", \"";
  EXPECT_EQ(page->lblNoble4->Text, L"3");
  EXPECT_TRUE(Shown(9, "pnlCoinOld"));
  EXPECT_EQ(TextOf(9, "lblCoin"), L"80");
  EXPECT_EQ(TextOf(9, "lblTips"), L"Noble price");
  // The tip is read whole, beside the price it names.
  EXPECT_TRUE(DrawnApart(page->FindRowByItemId(9), {"lblDesc", "lblTips", "pnlCoin", "btnBuy"}));
  SaveScreen("item_page_noble");

  HoldNobles({{1, -1}});
  Open();
  EXPECT_FALSE(page->pnlNoble->Visible);
  EXPECT_TRUE(page->pnlNotNoble->Visible);
  EXPECT_EQ(page->lblNotNoble3->Text, L"Become a Gold noble: items at 8/10 price, free items a day: 3 tickets");
  EXPECT_EQ(TextOf(9, "lblCoin"), L"90");

  // The text is one part of a longer sentence, so the check searches for it instead of comparing
  // the whole label.
  SetTableRows("vireo_txt_client", {{"1621", "%s off"}});
  page->RefreshNoblePanel();
  EXPECT_NE(page->lblNotNoble3->Text.find(L"%s off"), std::wstring::npos);

  // With this parameter at 1 both panels are hidden, whatever noble level is held.
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  page->RefreshNoblePanel();
  EXPECT_FALSE(page->pnlNoble->Visible);
  EXPECT_FALSE(page->pnlNotNoble->Visible);
}

TEST_F(ItemPage, IconsQueueWithoutCancellingAndBadFilesChangeNothing) {
  GamePlay::DownloadManager* dm = GamePlay::DownloadManager::GetInstance();
  // Queued before the page opens, so that the icon requests meet a download already under way or
  // waiting.
  dm->AddRequest("http://127.0.0.1:1/res/song/a/a.mp3", "a.mp3", "res/song/a", nullptr, 1, 1, 0, 0);
  Open();
  // Every icon of the list is queued beside the song, nothing cancelled.
  EXPECT_EQ(std::count(downloads.log.begin(), downloads.log.end(), "stop"), 0);
  // The song may be in flight or still queued, and the sum accepts either.
  EXPECT_GE(dm->QueuedCount(1) + (dm->IsBusy() ? 1u : 0u), 1u) << "the song still waits";

  MYUI::Control* picture = Part(9, "picItem");
  ASSERT_NE(picture, nullptr);
  const auto* before = picture->BackImageA.frame;
  // A name that is not an icon number, and a file that does not decode.
  page->OnFinish("../9.png");
  page->OnFinish("x9.png");
  EXPECT_EQ(picture->BackImageA.frame, before);
  lb::MakeDirs(GetCachesResPath() + "icon/item");
  // Here the name is a proper icon number and the file exists, so the decoding itself is what
  // fails. The picture has to keep the frame it had.
  data_.Write("Library/Caches/res/icon/item/19.png", "not a picture");
  page->OnFinish("19.png");
  EXPECT_EQ(picture->BackImageA.frame, before);
}

}  // namespace
