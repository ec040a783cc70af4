// The noble data: levels counted down between the server's lists, the
// privileges read from table 35, the gifts and their collection.
#include "shop/noble_data_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/table_reader.h"
#include "fakes/recording_presenter.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace {

using GamePlay::NobleDataManager;

// Keeps a count per event id, so a test can compare the whole map: an unexpected id fails the
// comparison just as a wrong count does.
struct EventCounter : EventManagerHandler {
  void OnEvent(int id) override { ++seen[id]; }
  std::map<int, int> seen;
};

// A table-35 row: level, gift id and its entries (type, value); `count`
// overrides the used-entry count.
std::vector<std::string> NobleRow(int level, int giftId, std::vector<std::pair<int, int>> entries, int count = -1) {
  // Each entry becomes 261 bytes of hex: the type in one byte, the value in four with the low byte
  // first, then 256 zero bytes. The pair (4, 10) starts with 040a000000.
  std::string hex;
  for (const auto& [type, value] : entries) {
    char entry[11];
    // Made unsigned before shifting, so a negative value is written as its two's complement bytes:
    // -3 becomes fdffffff.
    const uint32_t v = static_cast<uint32_t>(value);
    std::snprintf(entry, sizeof entry, "%02x%02x%02x%02x%02x", type, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                  v >> 24);
    hex += entry;
    hex += std::string(256 * 2, '0');
  }
  // A row without entries still carries one zero byte, so the cell is never an empty string.
  if (hex.empty()) hex = "00";
  // With the default of -1 the count matches the entries given; a test passes its own to make a
  // row claim more than it holds, such as 200 for fifteen.
  const int used = count >= 0 ? count : static_cast<int>(entries.size());
  return {std::to_string(level), "Level " + std::to_string(level), "0", std::to_string(giftId),
          std::to_string(used), hex, "0"};
}

class NobleDataTest : public ::testing::Test {
 protected:
  // The manager, the message manager and the event queue are shared by the whole process, so each
  // test clears the noble data first and TearDown undoes what is hooked up here. Parameter 191 at
  // "0" leaves the nobles switched on.
  void SetUp() override {
    noble->Clear();
    Table("vireo_SysParam_client", {{"191", "0"}});
    Table("vireo_noble_client", {NobleRow(1, 11, {{4, 10}, {7, 1}}), NobleRow(2, 12, {{7, 2}, {4, 20}, {5, 3}}),
                                 NobleRow(3, 13, {{4, 50}})});
    Table("vireo_txt_client", {{"549", "Collected"}, {"87", "OK"}, {"1062", "Close"}});
    Table("errno_main_client", {{"1008", "ERR_GOLD", "Not enough"}});
    SetAlertPresenter(&alerts);
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    // Notes the sub id of each request with its gift id, or -1 when the body is of another type.
    // The lambda holds this fixture, so TearDown has to take it off again.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      const auto* body = r.Body<ReceiveNobleGiftRequest>();
      sent.push_back({r.KeyId(), body ? body->giftId : -1});
    });
    // Events still queued from an earlier test would otherwise be counted by the first Events()
    // call of this one.
    EventManager::GetInstance()->ClearQueueForTesting();
    EventManager::GetInstance()->AddHandler(&events);
  }
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&events);
    GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
    GamePlay::MessageManager::GetInstance()->m_bConnected = false;
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    noble->Clear();
  }
  // Packs the rows, writes them where the reader looks for that table and loads it, so a test can
  // swap a table halfway through. A failed ASSERT leaves just this helper; the test itself goes
  // on.
  void Table(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    const int32_t index = tablepack::TableIndexOf(name);
    ASSERT_GE(index, 0) << name;
    std::string bytes, error;
    ASSERT_TRUE(tablepack::PackTable(index, rows, bytes, error)) << error;
    // The reader answers a path below the temporary folder, while Write takes a name relative to
    // it, so the folder and its slash are cut off.
    const std::string path = reader.TablePath(index);
    dir.Write(path.substr(dir.path().size() + 1), bytes);
    reader.LoadTable(index);
  }
  // Delivers a message and the frame's events; answers the events seen.
  std::map<int, int> Deliver(const MessageRecord& m) {
    noble->HanderMessage(&m);
    return Events();
  }
  std::map<int, int> Tick(uint32_t ms) {
    noble->Tick(ms);
    return Events();
  }
  std::map<int, int> Events() {
    // Cleared before the queue runs, so the answer covers just the events posted since the last
    // call.
    events.seen.clear();
    EventManager::GetInstance()->Update();
    return events.seen;
  }
  static MessageRecord Levels(std::vector<std::pair<int, int32_t>> levels) {
    MessageRecord r;
    r.head.msgId = kSubMessageId;
    r.subId = SubId::kNobleListNotify;
    NobleListNotify& body = r.SetBody<NobleListNotify>();
    // The count is the list's full size although at most four records are copied, so a test must
    // not pass more than four levels.
    body.nobleCount = static_cast<uint16_t>(levels.size());
    for (size_t i = 0; i < levels.size() && i < 4; ++i)
      body.nobles[i] = {static_cast<uint8_t>(levels[i].first), static_cast<uint32_t>(levels[i].second)};
    return r;
  }
  // Each triple is gift id, available flag, received flag. As with the levels, no more than four
  // are copied.
  static MessageRecord Gifts(std::vector<std::array<int, 3>> gifts) {
    MessageRecord r;
    r.head.msgId = kSubMessageId;
    r.subId = SubId::kNobleGiftListNotify;
    NobleGiftListNotify& body = r.SetBody<NobleGiftListNotify>();
    body.giftCount = static_cast<uint16_t>(gifts.size());
    for (size_t i = 0; i < gifts.size() && i < 4; ++i)
      body.gifts[i] = {static_cast<uint16_t>(gifts[i][0]), static_cast<uint8_t>(gifts[i][1]),
                       static_cast<uint8_t>(gifts[i][2])};
    return r;
  }
  // A result of 0 is a successful collection; other values are looked up as error numbers, such as
  // 1008 in the error table of SetUp.
  static MessageRecord Collected(int result, int giftId) {
    MessageRecord r;
    r.head.msgId = kSubMessageId;
    r.subId = SubId::kReceiveNobleGiftResponse;
    ReceiveNobleGiftResponse& body = r.SetBody<ReceiveNobleGiftResponse>();
    body.result = static_cast<uint16_t>(result);
    body.giftId = static_cast<uint16_t>(giftId);
    return r;
  }

  // Must stay ahead of the folders, whose initializer reads its path. Members are destroyed in
  // reverse, so the folders are given back before the directory goes.
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders{dir.path(), dir.path()};
  GamePlay::TableReader reader;
  NobleDataManager* noble = NobleDataManager::GetInstance();
  lbtest::RecordingPresenter alerts;
  EventCounter events;
  std::vector<std::pair<int32_t, int32_t>> sent;
};

// Comparing with these asserts one event of this kind and none of any other.
const std::map<int, int> kLevelsChanged{{GameEvent::kNobleLevelEnded, 1}};
const std::map<int, int> kGiftsChanged{{GameEvent::kNobleDataChanged, 1}};

TEST_F(NobleDataTest, AResentLevelKeepsItsElapsedTimeAndTimedLevelsEndOnTime) {
  EXPECT_EQ(Deliver(Levels({{1, 3600}})), kLevelsChanged);
  EXPECT_TRUE(Tick(600000).empty());
  // Seconds are asked for but milliseconds are ticked: 3600 - 600000 / 1000 = 3000.
  EXPECT_EQ(noble->GetRemainingSeconds(1), 3000);
  // The new duration replaces the old one while the ten minutes already counted stay: 7200 - 600 =
  // 6600. A restarted count would answer 7200.
  Deliver(Levels({{1, 7200}}));
  ASSERT_EQ(noble->Levels().size(), 1u);
  EXPECT_EQ(noble->Levels()[0].elapsed, 600000);
  EXPECT_EQ(noble->GetRemainingSeconds(1), 6600);

  // Two seconds: still there at 1999 ms, gone with one event at 2000.
  Deliver(Levels({{3, 2}}));
  EXPECT_TRUE(Tick(1999).empty());
  // With one millisecond left the answer is still 1, so a level that has not ended does not report
  // 0 here.
  EXPECT_EQ(noble->GetRemainingSeconds(3), 1);
  EXPECT_EQ(Tick(1), kLevelsChanged);
  EXPECT_EQ(noble->FindLevel(3), nullptr);
  // Level 1 was not in the last list and is still held: a list adds or updates records and does
  // not drop those it leaves out.
  EXPECT_NE(noble->FindLevel(1), nullptr);

  // Two ending in one tick: two events, the level behind them stays.
  noble->Clear();
  Deliver(Levels({{1, 5}, {3, 5}, {2, 100}}));
  // Both ending records stand ahead of level 2, so the loop removes twice while it walks the list.
  // Skipping a record after a removal would leave level 3 in place or level 2 without its 5000 ms.
  EXPECT_EQ(Tick(5000), (std::map<int, int>{{GameEvent::kNobleLevelEnded, 2}}));
  ASSERT_EQ(noble->Levels().size(), 1u);
  EXPECT_EQ(noble->Levels()[0].level, 2);
  EXPECT_EQ(noble->Levels()[0].elapsed, 5000) << "the record that moved up still counts this tick";

  // A long level does not wrap its millisecond counter.
  noble->Clear();
  Deliver(Levels({{1, 40 * 86400}}));
  // Thirty days are 2,592,000,000 ms, past the signed 32-bit limit of 2,147,483,647, so a counter
  // of that type would have turned negative here. Ten of the forty days must remain.
  for (int day = 0; day < 30; ++day) Tick(86400000);
  EXPECT_EQ(noble->GetRemainingSeconds(1), 10 * 86400);
}

TEST_F(NobleDataTest, PermanentAndBadDurations) {
  Deliver(Levels({{2, NobleDataManager::kPermanent}, {1, -5}}));
  EXPECT_TRUE(noble->HasNobleLevelTwo());
  // A permanent level answers 0 just like one that is not held, so the remaining time alone cannot
  // tell the two apart.
  EXPECT_EQ(noble->GetRemainingSeconds(2), 0);
  EXPECT_EQ(noble->GetRemainingSeconds(4), 0) << "not held";
  EXPECT_EQ(Tick(16), kLevelsChanged) << "a negative duration other than -1 is spent";
  EXPECT_EQ(noble->FindLevel(1), nullptr);
  // Nearly 25 days in a single tick: a permanent level is not timed, so it neither ends nor posts
  // an event.
  EXPECT_TRUE(Tick(0x7FFFFFFF).empty());
  EXPECT_TRUE(noble->HasNobleLevelTwo());
}

TEST_F(NobleDataTest, BestPrivilegeRules) {
  // Level 1: type 4 = 10, type 7 = 1. Level 2: 7 = 2, 4 = 20, 5 = 3.
  // Level 3: 4 = 50. Level 9 has no row.
  const struct {
    // Each row gives the held levels and the privilege type, then the best value with its level
    // over all levels, then the same over the basic ones, which leave out level 3.
    const char* what;
    std::vector<std::pair<int, int32_t>> held;
    int type;
    int32_t best, level, basic, basicLevel;
  } cases[] = {
      {"nothing held", {}, 4, 0, 0, 0, 0},
      {"the greatest wins", {{1, -1}, {2, -1}}, 4, 20, 2, 20, 2},
      {"basic ignores level 3", {{1, -1}, {3, -1}, {2, -1}}, 4, 50, 3, 20, 2},
      {"a level without a row gives 0", {{9, -1}}, 4, 0, 0, 0, 0},
      {"a type nobody has", {{1, -1}, {2, -1}}, 8, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    noble->Clear();
    Deliver(Levels(c.held));
    // Started at -1 so that an expected 0 proves the call wrote the level even when it found
    // nothing.
    int32_t level = -1, basicLevel = -1;
    EXPECT_EQ(noble->GetBestPrivilege(c.type, &level), c.best) << c.what;
    EXPECT_EQ(level, c.level) << c.what;
    EXPECT_EQ(noble->GetBestBasicPrivilege(c.type, &basicLevel), c.basic) << c.what;
    EXPECT_EQ(basicLevel, c.basicLevel) << c.what;
    EXPECT_EQ(noble->GetMaxPrivilegeValue(c.type), c.best) << c.what;
    // The level is optional: a caller that wants just the value may pass null.
    EXPECT_EQ(noble->GetBestPrivilege(c.type, nullptr), c.best) << c.what;
  }

  // Equal values keep the earlier record; values of 0 or below never win.
  Table("vireo_noble_client", {NobleRow(1, 11, {{4, 5}, {6, -3}}), NobleRow(2, 12, {{4, 5}, {6, -1}})});
  // Both orders are tried because the level numbers must not decide a tie: the answer is the level
  // delivered first, 2 in one pass and 1 in the other.
  for (const auto& order : {std::vector<std::pair<int, int32_t>>{{2, -1}, {1, -1}}, {{1, -1}, {2, -1}}}) {
    // Without this the second pass would start from the records the first one left, and its own
    // order would not be tested.
    noble->Clear();
    Deliver(Levels(order));
    int32_t level = 0;
    EXPECT_EQ(noble->GetBestPrivilege(4, &level), 5);
    EXPECT_EQ(level, order[0].first);
    // Type 6 is -3 and -1 here. Even the greater of them does not beat the starting 0, so the
    // level is reset to 0 as well.
    EXPECT_EQ(noble->GetBestPrivilege(6, &level), 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(noble->GetMaxPrivilegeValue(6), 0);
  }

  // A row that claims more than 15 entries reads the 15 it has.
  std::vector<std::pair<int, int>> fifteen;
  // Type 4 stands in the last of the fifteen places and nowhere else, so finding its 40 proves
  // that the fifteenth entry is still read.
  for (int i = 0; i < 15; ++i) fifteen.push_back({i == 14 ? 4 : 1, 40});
  Table("vireo_noble_client", {NobleRow(1, 11, fifteen, 200)});
  noble->Clear();
  Deliver(Levels({{1, -1}}));
  EXPECT_EQ(noble->GetBestPrivilege(4, nullptr), 40);
  EXPECT_EQ(noble->GetBestPrivilege(2, nullptr), 0);
}

TEST_F(NobleDataTest, GiftsAndTheirCollection) {
  EXPECT_EQ(Deliver(Gifts({})), kGiftsChanged) << "an empty list still tells the screens";
  EXPECT_EQ(Deliver(Levels({})), kLevelsChanged);

  // The level without a row comes first on purpose: the search for an uncollected gift has to pass
  // over it and go on to level 1, whose row names gift 11.
  Deliver(Levels({{9, -1}, {1, -1}}));
  Deliver(Gifts({{11, 1, 0}, {12, 1, 1}}));
  EXPECT_TRUE(noble->IsGiftAvailable(11));
  EXPECT_FALSE(noble->IsGiftReceived(11));
  EXPECT_TRUE(noble->IsGiftReceived(12));
  EXPECT_FALSE(noble->IsGiftAvailable(99));
  EXPECT_TRUE(noble->HasUnreceivedGift()) << "level 9 has no row and is skipped";

  // Collecting: only a listed gift is asked for.
  noble->SendReceiveGift(99);
  EXPECT_TRUE(sent.empty());
  noble->SendReceiveGift(11);
  EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{SubId::kReceiveNobleGiftRequest, 11}}));

  // A refusal shows the error text and changes nothing.
  EXPECT_TRUE(Deliver(Collected(1008, 11)).empty());
  // The presenter writes title, text and button. Here the text comes from the error table and the
  // button from text 1062; a success uses texts 549 and 87.
  EXPECT_EQ(alerts.shown.back(), "[] Not enough <Close>");
  EXPECT_FALSE(noble->IsGiftReceived(11));

  // Success marks the gift; an unknown gift only shows the box.
  EXPECT_EQ(Deliver(Collected(0, 11)), kGiftsChanged);
  EXPECT_EQ(alerts.shown.back(), "[] Collected <OK>");
  EXPECT_TRUE(noble->IsGiftReceived(11));
  EXPECT_FALSE(noble->HasUnreceivedGift());
  // Counted before the answer for gift 77, which is in no list: the box still appears, but no
  // change event follows.
  const size_t shown = alerts.shown.size();
  EXPECT_TRUE(Deliver(Collected(0, 77)).empty());
  EXPECT_EQ(alerts.shown.size(), shown + 1);

  // A resent entry updates in place, in first-arrival order.
  Deliver(Gifts({{13, 1, 0}, {11, 0, 0}}));
  // Gifts 11 and 12 are left from the first list and 13 is appended. The server's received flag of
  // 0 also overrides the 1 that the successful answer had set on gift 11.
  ASSERT_EQ(noble->Gifts().size(), 3u);
  EXPECT_EQ(noble->Gifts()[0].giftId, 11);
  EXPECT_FALSE(noble->IsGiftReceived(11));
  EXPECT_EQ(noble->Gifts()[2].giftId, 13);
}

// Parameter 191 at "1" turns the level and privilege queries off without touching the records, so
// setting it back to "0" brings level two back with no new message.
TEST_F(NobleDataTest, TheSwitchAndLogout) {
  Deliver(Levels({{2, 100}, {1, -1}}));
  Deliver(Gifts({{12, 1, 0}}));
  Table("vireo_SysParam_client", {{"191", "1"}});
  EXPECT_FALSE(noble->IsNobleEnabled());
  EXPECT_FALSE(noble->HasNobleLevelTwo());
  // Again not 0, so that the check below shows the call clears the level even when the nobles are
  // switched off.
  int32_t level = -1;
  EXPECT_EQ(noble->GetBestPrivilege(4, &level), 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(noble->GetMaxPrivilegeValue(4), 0);
  EXPECT_EQ(noble->GetRemainingSeconds(2), 0);
  EXPECT_FALSE(noble->HasUnreceivedGift());
  EXPECT_TRUE(noble->IsGiftAvailable(12)) << "the gift queries ignore the switch";
  Table("vireo_SysParam_client", {{"191", "0"}});
  EXPECT_TRUE(noble->HasNobleLevelTwo());

  // Called directly instead of through the queue, so the Events() check below sees only what the
  // clearing itself might post.
  noble->OnEvent(GameEvent::kLoggedOut);
  EXPECT_TRUE(noble->Levels().empty());
  EXPECT_TRUE(noble->Gifts().empty());
  EXPECT_TRUE(Events().empty()) << "logout clears silently";
}

}  // namespace
