// The item manager: the selection a play-start answer gives and its
// charges by stage and play mode, what using an item does, how items turn
// judgements, the timed effect, the owned list and the price rates from the
// server, and which stage sends the play start.
#include "shop/item_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "support/screen_test.h"

namespace {

using namespace GamePlay;  // the play modes and grades
using GamePlay::PlayResult;
using GamePlay::PlayStatistics;

enum class On { kKeyMode, kPaPa, kOther };

class ItemManagerTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skipped test builds nothing below, and TearDown makes the same check before it undoes
    // anything.
    if (IsSkipped()) return;
    items->Init();
    items->ownedItems.clear();
    PlayResult::GetInstance()->Reset();
    PlayStatistics::GetInstance()->Reset();
    // The real key-mode stage: its play-start senders are what
    // SendPlayMessage picks from.
    keyStage_ = std::make_unique<GamePlay::GameStage>(game.get());
    papaStage_ = std::make_unique<lbtest::RecordingStage>(game.get(), StageId::kPaPaGame, log);
    otherStage_ = std::make_unique<lbtest::RecordingStage>(game.get(), StageId::kSelectSong, log);
    // The callback reads a member of this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
    lb::SetTimeSourceForTesting([this] { return clock_; });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lb::SetTimeSourceForTesting(nullptr);
      // Cleared before the stages are destroyed, so the game never points at a dead stage.
      game->currentStage = nullptr;
      // Also ends a timed effect that a test left running, which the next test would otherwise
      // inherit.
      items->ClearSelectedItems();
      items->ownedItems.clear();
      // The stages were built on the game object of the base fixture, so they go before the base
      // tears down.
      keyStage_.reset();
      papaStage_.reset();
      otherStage_.reset();
    }
    ScreenTest::TearDown();
  }

  // Call it before Select: a later change of stage or mode is not a new selection, and the tests
  // rely on charges counted for the place set here.
  void Play(On where, int mode) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    game->currentStage = where == On::kKeyMode ? static_cast<GamePlay::IStage*>(keyStage_.get())
                         : where == On::kPaPa  ? static_cast<GamePlay::IStage*>(papaStage_.get())
                                               : static_cast<GamePlay::IStage*>(otherStage_.get());
  }
  void Select(const std::vector<uint16_t>& ids) { items->SetSelectedItems(ids.data(), static_cast<int>(ids.size())); }
  const ItemManager::PlayCounters& Counters() const { return items->GetPlayCounters(); }
  // Builds the text the recording presenter keeps for an error: an empty title in brackets, the
  // message, then the single OK button.
  static std::string ErrorBox(int32_t code) {
    GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    return "[] " + config->GetErrorText(code) + " <" + config->GetTableText(TextId::kMessageOk) + ">";
  }

  ItemManager* items = ItemManager::GetInstance();
  // The manager meets two times in these tests: this clock, which a test moves by assignment, and
  // the frame time passed to Update.
  uint32_t clock_ = 1000;

 private:
  std::unique_ptr<GamePlay::GameStage> keyStage_;
  std::unique_ptr<lbtest::RecordingStage> papaStage_, otherStage_;
};

// [SECTION] Selection

TEST_F(ItemManagerTest, SelectionChargesFollowTheStageAndThePlayMode) {
  const struct {
    const char* what;
    On where;
    int mode;
    std::vector<uint16_t> ids;
    // Shown and total saves differ only in survival, where some items add to the total alone: 301
    // with 355 gives 6 shown out of 11. In key mode item 1 adds 3 to both, so two of them give 6
    // and 6.
    int shown, total, upgrades, ranged;
  } cases[] = {
      {"1 twice in key mode", On::kKeyMode, kPlayNormal, {1, 1}, 6, 6, 0, 0},
      {"10, 6 and a ranged item in key mode", On::kKeyMode, kPlayFloor, {10, 6, 55}, 9, 9, 5, 1},
      {"301 + 355 in survival", On::kKeyMode, kPlaySurvival, {301, 355}, 6, 11, 0, 1},
      {"302, 356, 357 in survival", On::kKeyMode, kPlaySurvival, {302, 356, 357}, 12, 30, 0, 1},
      {"303 in survival", On::kKeyMode, kPlaySurvival, {303}, 0, 0, 3, 0},
      {"key-mode items in survival", On::kKeyMode, kPlaySurvival, {1, 6, 10}, 0, 0, 0, 0},
      {"PaPa items in key mode", On::kKeyMode, kPlayNormal, {101, 123, 102}, 0, 0, 0, 0},
      {"PaPa items on stage 33", On::kPaPa, kPlayPaPa, {101, 123, 102, 205}, 14, 14, 5, 1},
      {"key-mode items on stage 33", On::kPaPa, kPlayPaPa, {1, 6, 55}, 0, 0, 0, 0},
      {"items on another stage", On::kOther, kPlayNormal, {1, 6, 101}, 0, 0, 0, 0},
      {"unknown ids take slots, add nothing", On::kKeyMode, kPlayNormal, {999, 65535, 0}, 0, 0, 0, 0},
  };
  // Nothing is cleared between cases, so each selection must replace the charges of the one
  // before.
  for (const auto& c : cases) {
    Play(c.where, c.mode);
    Select(c.ids);
    EXPECT_EQ(Counters().shownSaves, c.shown) << c.what;
    EXPECT_EQ(Counters().totalSaves, c.total) << c.what;
    EXPECT_EQ(Counters().upgrades, c.upgrades) << c.what;
    EXPECT_EQ(Counters().rangedItem, c.ranged) << c.what;
    // Ids that are unknown or belong to another mode still take a slot, though they add no charge.
    EXPECT_EQ(items->GetSelectedCount(), static_cast<int>(c.ids.size())) << c.what;
    EXPECT_EQ(items->GetSelectedItems()[c.ids.size() - 1], c.ids.back()) << c.what;
  }
}

TEST_F(ItemManagerTest, NinetyNineIdsAreTakenAHundredLeaveTheSelectionAsItWas) {
  Play(On::kKeyMode, kPlayNormal);
  Select(std::vector<uint16_t>(99, 1));
  EXPECT_EQ(items->GetSelectedCount(), 99);
  // 99 slots of item 1 at 3 saves each make 297.
  EXPECT_EQ(Counters().shownSaves, 297);

  // One id too many refuses the whole list instead of cutting it to 99. The different item makes
  // this visible: slot 0 still holds 1, and no upgrades appear.
  Select(std::vector<uint16_t>(100, 6));
  EXPECT_EQ(items->GetSelectedCount(), 99);
  EXPECT_EQ(items->GetSelectedItems()[0], 1);
  EXPECT_EQ(Counters().shownSaves, 297);
  EXPECT_EQ(Counters().upgrades, 0);
}

// [SECTION] Using items

TEST_F(ItemManagerTest, SaveChargesAreSpentShownFirstThenTotalOnly) {
  // Survival 301 + 355: six saves lower both counts, five more the total only.
  Play(On::kKeyMode, kPlaySurvival);
  Select({301, 355});
  for (int miss = 1; miss <= 11; ++miss) {
    // After miss 6 the counts are 0 shown and 5 total, and after miss 11 both are 0, so the
    // twelfth miss below stays a miss.
    EXPECT_EQ(items->ApplyProtectItems(kGradeMiss, 0), kGradeLesserHit) << miss;
    EXPECT_EQ(Counters().shownSaves, miss <= 6 ? 6 - miss : 0) << miss;
    EXPECT_EQ(Counters().totalSaves, 11 - miss) << miss;
  }
  EXPECT_EQ(items->ApplyProtectItems(kGradeMiss, 0), kGradeMiss);
  // Counts the misses that were saved, so the twelfth is not in it.
  EXPECT_EQ(PlayStatistics::GetInstance()->saveCount, 11);

  // Key mode, 1 twice: the seventh miss is not saved.
  Play(On::kKeyMode, kPlayNormal);
  Select({1, 1});
  for (int miss = 1; miss <= 6; ++miss) EXPECT_EQ(items->ApplyProtectItems(kGradeMiss, 0), kGradeLesserHit) << miss;
  EXPECT_EQ(items->ApplyProtectItems(kGradeMiss, 0), kGradeMiss);
}

TEST_F(ItemManagerTest, UseItemDrawsOnChargesOrOnTheSelectedSlots) {
  PlayResult* result = PlayResult::GetInstance();

  Play(On::kKeyMode, kPlaySurvival);
  // Item 357 adds 10 to the total and nothing to the shown count, so one use leaves 9 and 0.
  Select({357});
  EXPECT_TRUE(items->UseItem(301)) << "301 draws on the total charges of 357";
  EXPECT_EQ(Counters().totalSaves, 9);
  EXPECT_EQ(Counters().shownSaves, 0);

  Play(On::kKeyMode, kPlayNormal);
  Select({8});
  for (int use = 0; use < 5; ++use) EXPECT_TRUE(items->UseItem(8)) << "a kept item acts all play";
  EXPECT_EQ(items->GetSelectedItems()[0], 8);

  // The 7 sits between the two slots holding 2 to show that a use empties only a slot with the id
  // asked for.
  Select({2, 7, 2});
  result->maxHp = 100;
  result->hp = 10;
  EXPECT_TRUE(items->UseItem(2));
  // Item 2 fills the HP to the maximum whatever was left: 10 and then 5 both become 100.
  EXPECT_EQ(result->hp, 100);
  result->hp = 5;
  EXPECT_TRUE(items->UseItem(2));
  EXPECT_EQ(result->hp, 100);
  EXPECT_FALSE(items->UseItem(2)) << "one use per slot holding 2";
  EXPECT_EQ(items->GetSelectedItems()[1], 7);

  Select({});
  EXPECT_FALSE(items->UseItem(303)) << "outside survival 303 must be selected";
  Select({303});
  EXPECT_TRUE(items->UseItem(303));
  EXPECT_TRUE(items->UseItem(303)) << "and is kept";
  // In survival 303 brings 3 upgrades. Here it brings none and works only by being in a slot.
  EXPECT_EQ(Counters().upgrades, 0);
  EXPECT_FALSE(items->IsItemEffectRunning()) << "no timed effect outside survival";
}

TEST_F(ItemManagerTest, HpItemsRaiseTheMaximumOnce) {
  Play(On::kKeyMode, kPlaySurvival);
  const struct {
    uint16_t id;
    int32_t raise;
  } cases[] = {{3, 5000}, {358, 3000}, {359, 6000}, {360, 10000}};
  for (const auto& c : cases) {
    PlayResult* result = PlayResult::GetInstance();
    // Set again for each item, since the raise stays in the shared result: item 3 takes 10000 to
    // 15000 and leaves the current HP at 4000.
    result->maxHp = 10000;
    result->hp = 4000;
    Select({c.id});
    EXPECT_TRUE(items->UseItem(c.id)) << c.id;
    EXPECT_EQ(result->maxHp, 10000 + c.raise) << c.id;
    EXPECT_EQ(result->hp, 4000) << c.id;
    EXPECT_FALSE(items->UseItem(c.id)) << c.id << " is consumed";
  }
}

// Item 103 raises what every later head hit adds to the PaPa level gauge;
// using it again does not compound.
TEST_F(ItemManagerTest, TheGaugeItemRaisesTheHeadHitGainOnce) {
  Play(On::kPaPa, kPlayPaPa);
  // A static value that outlives the test, so it is set here and put back at the end.
  GamePlay::PaPaPlayState::gaugeFactor = 1.0f;
  Select({103});
  EXPECT_TRUE(items->UseItem(103));
  EXPECT_FLOAT_EQ(GamePlay::PaPaPlayState::gaugeFactor, 1.5f);
  // The second use succeeds because the item stays in its slot, but the factor is set and not
  // multiplied: compounding would give 2.25.
  EXPECT_TRUE(items->UseItem(103));
  EXPECT_FLOAT_EQ(GamePlay::PaPaPlayState::gaugeFactor, 1.5f);
  GamePlay::PaPaPlayState::gaugeFactor = 1.0f;
}

// [SECTION] Judgements

TEST_F(ItemManagerTest, ItemsTurnJudgements) {
  const struct {
    const char* what;
    On where;
    int mode;
    std::vector<uint16_t> ids;
    uint16_t timedFirst;  // an item used before the judgement (0: none)
    // The grades use two scales. In key mode a miss is 5, a save makes it 4 and an upgrade then
    // makes it 2. On the PaPa stage a miss is 3, a save makes it 2 and an upgrade makes it 1.
    int grade, lane, expected;
  } cases[] = {
      {"key great with an upgrade", On::kKeyMode, kPlayNormal, {6}, 0, 4, 0, 2},
      {"key miss with a save, no upgrade", On::kKeyMode, kPlayNormal, {1}, 0, 5, 0, 4},
      {"key miss with a save and an upgrade", On::kKeyMode, kPlayNormal, {1, 6}, 0, 5, 0, 2},
      {"key miss without a save", On::kKeyMode, kPlayNormal, {6}, 0, 5, 0, 5},
      {"key perfect stays", On::kKeyMode, kPlayNormal, {1, 6}, 0, 1, 0, 1},
      {"survival 304, lane 1, perfect", On::kKeyMode, kPlaySurvival, {304}, 0, 0, 1, 2},
      {"survival 304, lane 1, great", On::kKeyMode, kPlaySurvival, {304}, 0, 4, 1, 2},
      {"survival 304, lane 1, miss", On::kKeyMode, kPlaySurvival, {304}, 0, 5, 1, 2},
      {"survival 305, lane 2, miss", On::kKeyMode, kPlaySurvival, {305}, 0, 5, 2, 2},
      {"survival 304 on lane 2", On::kKeyMode, kPlaySurvival, {304}, 0, 4, 2, 4},
      {"survival miss while a timed effect runs", On::kKeyMode, kPlaySurvival, {301, 351}, 351, 5, 0, 5},
      {"survival miss saved by 303", On::kKeyMode, kPlaySurvival, {303}, 0, 5, 0, 4},
      {"PaPa miss with 101 and 102", On::kPaPa, kPlayPaPa, {101, 102}, 0, 3, 255, 1},
      {"PaPa miss with only 102", On::kPaPa, kPlayPaPa, {102}, 0, 3, 255, 3},
      {"PaPa 2 with 102", On::kPaPa, kPlayPaPa, {102}, 0, 2, 255, 1},
  };
  for (const auto& c : cases) {
    Play(c.where, c.mode);
    // Ends the timed effect of an earlier case. Selecting over it is not relied on, because a
    // running effect would leave the next survival miss unsaved.
    items->ClearSelectedItems();
    Select(c.ids);
    if (c.timedFirst != 0) {
      ASSERT_TRUE(items->UseItem(c.timedFirst)) << c.what;
    }
    // A copy, because Counters returns a reference to the live values and would compare them with
    // themselves.
    const ItemManager::PlayCounters before = Counters();
    // PaPa judgements have no lane, so the lane column is not read for those rows.
    const int got = c.where == On::kPaPa ? items->ApplyUpgradeItems(c.grade) : items->ApplyProtectItems(c.grade, c.lane);
    EXPECT_EQ(got, c.expected) << c.what;
    if (c.timedFirst != 0) {
      EXPECT_EQ(Counters().totalSaves, before.totalSaves) << c.what << ": nothing spent";
    }
  }
  // A lane item is never consumed.
  Play(On::kKeyMode, kPlaySurvival);
  Select({304});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items->ApplyProtectItems(kGradeMiss, 1), 2);
}

// [SECTION] The timed effect

TEST_F(ItemManagerTest, TimedEffectCountsOnlyKeyModeFramesAndEndsPastItsDuration) {
  Play(On::kKeyMode, kPlayNormal);
  Select({4});
  // Gives the manager a frame time before the item is used, so the effect is measured from 1000.
  items->Update(1000);
  ASSERT_TRUE(items->UseItem(4));
  ASSERT_TRUE(items->IsItemEffectRunning());
  items->Update(6000);

  Play(On::kOther, kPlayNormal);
  // By plain time this frame lies 59000 ms after the start and would end the effect, so its
  // survival shows that other stages are not counted.
  items->Update(60000);
  EXPECT_TRUE(items->IsItemEffectRunning()) << "frames elsewhere count nothing";

  Play(On::kKeyMode, kPlayNormal);
  items->Update(11000);
  EXPECT_TRUE(items->IsItemEffectRunning()) << "10,000 ms exactly";
  // The effect ends only once more than 10000 ms have passed since 1000, so the frame at 11000
  // keeps it and this one ends it.
  items->Update(11001);
  EXPECT_FALSE(items->IsItemEffectRunning());
}

TEST_F(ItemManagerTest, ClearingTheSelectionEndsTheEffectSoTheNextPlayDoesNotInheritIt) {
  Play(On::kKeyMode, kPlayNormal);
  Select({4});
  items->Update(1000);
  // The statistics go by this clock and not by the frame time: used at 2000 and cleared at 5000
  // gives 3000.
  clock_ = 2000;
  ASSERT_TRUE(items->UseItem(4));
  clock_ = 5000;
  items->ClearSelectedItems();  // the play stage is left
  EXPECT_FALSE(items->IsItemEffectRunning());
  EXPECT_EQ(PlayStatistics::GetInstance()->itemEffectTotal, 3000);

  // The next play, long after: nothing of the gap is counted.
  PlayStatistics::GetInstance()->Reset();
  clock_ = 900000;
  items->Update(900000);
  EXPECT_EQ(PlayStatistics::GetInstance()->itemEffectTotal, 0);
}

// [SECTION] Server messages

TEST_F(ItemManagerTest, TheLoginSetsBothRatesAndAsksForTheOwnedItemsOnce) {
  // The request for the owned items is sent only over a connection, so the test marks one as open.
  GamePlay::MessageManager::GetInstance()->m_bConnected = true;
  LoginResponse login;
  login.result = 1011;  // the item manager takes a refused login's rates too
  login.activity.energyPriceRate = 80;
  login.activity.itemPriceRate = 90;
  const MessageRecord record = Message(102, login);
  items->HanderMessage(&record);
  EXPECT_EQ(items->GetEnergyPriceRate(), 80);
  EXPECT_EQ(items->GetItemPriceRate(), 90);
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{300, 418}}));
}

TEST_F(ItemManagerTest, OwnedListsReplaceTheListAndErrorsKeepIt) {
  auto list = [](uint16_t result, std::vector<ItemCountInfo> entries) {
    FetchItemsResponse body;
    body.result = result;
    // Taken before the entries are moved away on the next line. Afterwards the vector could no
    // longer be relied on for its size.
    body.itemCount = static_cast<uint16_t>(entries.size());
    body.items = std::move(entries);
    return SubMessage(419, body);
  };
  // Five records but four items: the second 402 overwrites the count of the first, 2 becoming 5,
  // and adds no entry. Item 55 stands before 210, which decides the ranged item found below.
  const MessageRecord first = list(0, {{402, 2}, {405, 3}, {55, 1}, {402, 5}, {210, 4}});
  items->HanderMessage(&first);
  ASSERT_NE(items->FindItem(402), nullptr);
  EXPECT_EQ(items->FindItem(402)->count, 5) << "a repeated id sets the first record";
  EXPECT_EQ(items->GetOwnedItems().size(), 4u);
  EXPECT_EQ(items->GetItemCountByType(2), 3) << "item 405 is type 2";
  // Types outside the known range count as 0 and must not index past a table.
  for (int type : {0, 11, -1}) EXPECT_EQ(items->GetItemCountByType(type), 0) << type;
  ASSERT_NE(items->FindRangedItem(), nullptr);
  EXPECT_EQ(items->FindRangedItem()->itemId, 55) << "the first ranged item in list order";

  // The refused answer carries an empty list, so a handler that stored it before checking the
  // result would wipe the four items.
  const MessageRecord refused = list(1008, {});
  items->HanderMessage(&refused);
  EXPECT_EQ(items->GetOwnedItems().size(), 4u);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0], ErrorBox(1008));

  Query343Response failed;
  failed.result = 1008;
  const MessageRecord answer344 = SubMessage(344, failed);
  items->HanderMessage(&answer344);
  EXPECT_EQ(alerts.shown.size(), 2u);
  // The first record already holds its own copy of the body, so the same local can be reused for
  // the successful answer, which adds no alert.
  failed.result = 0;
  const MessageRecord fine344 = SubMessage(344, failed);
  items->HanderMessage(&fine344);
  EXPECT_EQ(alerts.shown.size(), 2u);

  // An accepted empty list is a real answer and clears everything, unlike the refused one above.
  const MessageRecord empty = list(0, {});
  items->HanderMessage(&empty);
  EXPECT_TRUE(items->GetOwnedItems().empty());
  EXPECT_EQ(items->FindItem(402), nullptr);
  EXPECT_EQ(items->FindRangedItem(), nullptr);
}

TEST_F(ItemManagerTest, PriceRateChangesByKind) {
  auto rate = [](uint16_t kind, uint32_t value) {
    LimitUpdateNotify body;
    body.kind = kind;
    body.value = value;
    return SubMessage(363, body);
  };
  // Kind 2 is the energy rate and kind 3 the item rate. Kind 9 is neither and must leave both
  // alone.
  const MessageRecord energy = rate(2, 70), item = rate(3, 120), unknown = rate(9, 5), zero = rate(3, 0);
  items->HanderMessage(&energy);  // no buy-energy popup can be made yet: logged, nothing shown
  EXPECT_EQ(items->GetEnergyPriceRate(), 70);
  // Still the rate it had before, so a change of one kind does not spill into the other.
  EXPECT_EQ(items->GetItemPriceRate(), 100);
  items->HanderMessage(&item);
  EXPECT_EQ(items->GetItemPriceRate(), 120);
  items->HanderMessage(&unknown);
  EXPECT_EQ(items->GetEnergyPriceRate(), 70);
  EXPECT_EQ(items->GetItemPriceRate(), 120);
  items->HanderMessage(&zero);
  EXPECT_EQ(items->GetItemPriceRate(), 0) << "kept as sent";
}

// [SECTION] The play start

TEST_F(ItemManagerTest, SendPlayMessagePicksTheSenderOfTheStageAndMode) {
  GamePlay::MessageManager::GetInstance()->m_bConnected = true;
  std::vector<int> modes;  // the mode byte of each 107 queued
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&](const MessageRecord& r) {
    // Other messages queued by a play start are passed over, so the list holds the play requests
    // alone.
    if (r.head.msgId == 107) modes.push_back(r.Body<PlayRequest>()->mode);
  });
  const struct {
    On where;
    int mode;
    // In key mode the stage sends its own play mode, except for the PaPa mode, which sends nothing
    // there. The PaPa stage asks through its own link whatever the mode is.
    int sentMode;  // -1: no 107
    int papaRequests;
  } cases[] = {
      {On::kKeyMode, kPlayNormal, kPlayNormal, 0},    {On::kKeyMode, kPlayFloor, kPlayFloor, 0},
      {On::kKeyMode, kPlayFriendsFloor, kPlayFriendsFloor, 0}, {On::kKeyMode, kPlaySurvival, kPlaySurvival, 0},
      {On::kKeyMode, kPlayGuildSong, kPlayGuildSong, 0}, {On::kKeyMode, kPlayPaPa, -1, 0},
      {On::kPaPa, kPlayPaPa, -1, 1},                  {On::kPaPa, kPlayNormal, -1, 1},
      {On::kOther, kPlayNormal, -1, 0},
  };
  for (const auto& c : cases) {
    // Both records are emptied for each case, so a request left from the case before cannot
    // satisfy this one.
    modes.clear();
    links.papaPlayRequests = 0;
    Play(c.where, c.mode);
    items->SendPlayMessage();
    EXPECT_EQ(modes, c.sentMode < 0 ? std::vector<int>{} : std::vector<int>{c.sentMode}) << c.mode;
    EXPECT_EQ(links.papaPlayRequests, c.papaRequests) << c.mode;
  }
  // The play starts sent above leave a wait for the server's answer, which never comes here, so it
  // is removed before it can run out in a later test.
  GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(GamePlay::MessageManager::kPlayTimeoutId, 0);
}

}  // namespace
