// The role data: what the login answer and the role sub-messages leave in
// it, the catalogue's part of a role, the current role with its fallback,
// time-limited roles on a wrapping clock, property texts and the bonus.
#include "social/role_data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/event_manager.h"
#include "data/table_reader.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/codec.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_451_487.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace {

using GamePlay::RoleDataManager;
using GamePlay::RolePtr;

// The group comes last and defaults to 1, so {11, 5} is type 11 with value 5 in group 1, and {8,
// 2, 2} puts type 8 in group 2.
struct Prop {
  uint16_t type;
  uint32_t value;
  uint8_t group = 1;
};

// One role as the server would send it, before ToInfo turns it into the wire struct. The tests
// name just the fields they care about, as in {.id = 101, .base = 2, .seconds = 1}. Designated
// initializers must follow declaration order, so moving a field here breaks the calls that name
// it.
struct Entry {
  uint16_t id;
  uint16_t level = 1;
  const char* name = "Wren";
  uint8_t kind = 0;
  uint16_t maxLevel = 10;
  uint32_t price = 0;
  uint16_t percent = 100;
  uint16_t base = 0;
  uint32_t seconds = 0;
  std::vector<Prop> props = {};
};

RoleInfo ToInfo(const Entry& e) {
  RoleInfo r;
  r.roleId = e.id;
  std::memset(r.name, 0, sizeof r.name);
  // The copy is capped at the field's size. A name that fills the field has no terminator, while a
  // shorter one ends in the zeros written above.
  std::memcpy(r.name, e.name, std::min(sizeof r.name, std::strlen(e.name)));
  r.value3 = e.level;
  r.value4 = e.maxLevel;
  r.value7 = 2;
  r.value8 = e.price;
  r.state = e.kind;
  r.baseRoleId = e.base;
  // Seconds, although the clock the role is measured on counts milliseconds: an entry with 1 has 8
  // ms left after 992 ms.
  r.timeLeft = e.seconds;
  r.percent = e.percent;
  for (const Prop& p : e.props) {
    // The count doubles as the write position, so it must start at 0 and end as the number of
    // entries written. No bound is checked here: an Entry must not carry more props than the array
    // holds.
    RolePropertyEntry& out = r.properties[r.propertyCount++];
    out.propertyId = p.type;
    out.value1 = p.value;
    out.flag = p.group;
  }
  return r;
}

// The entries are copied in the order given, id 0 included, so a test can see what the handler
// itself leaves out or reorders.
MessageRecord List(const std::vector<Entry>& entries, uint16_t current) {
  MessageRecord m;
  m.SetKeyId(458);
  RoleList& l = m.SetBody<FetchRoleDataResponse>().roleList;
  for (const Entry& e : entries) l.roles[l.roleCount++] = ToInfo(e);
  l.currentRoleId = current;
  return m;
}

// Serves the answers whose body has both a result and a role. The sub id and the Body must be
// paired by the caller: 462 with RoleInfoResponse, 464 with RoleUpgradeResponse.
template <class Body>
MessageRecord Answer(int32_t sub, uint16_t result, const Entry& e) {
  MessageRecord m;
  m.SetKeyId(sub);
  Body& b = m.SetBody<Body>();
  b.result = result;
  b.role = ToInfo(e);
  return m;
}

// The answer to a choice carries an id and no role values, so it can change which role is current
// but not what a role holds.
MessageRecord Change(uint16_t result, uint16_t id) {
  MessageRecord m;
  m.SetKeyId(466);
  auto& b = m.SetBody<ChangeRoleResponse>();
  b.result = result;
  b.roleId = id;
  return m;
}

// Operation 0 adds the role, or applies it to one already listed; 1 removes it; the tests use 2 as
// an operation the handler does not know.
MessageRecord Push(const Entry& e, uint8_t op) {
  MessageRecord m;
  m.SetKeyId(473);
  auto& b = m.SetBody<RoleChangeNotify>();
  b.role = ToInfo(e);
  b.operation = op;
  return m;
}

// Percent and price travel as two separate numbers, which lets a test send a pair that no
// multiplication would give.
MessageRecord Price(uint16_t id, uint16_t percent, uint16_t price) {
  MessageRecord m;
  m.SetKeyId(474);
  auto& b = m.SetBody<RoleLevelNotify>();
  b.roleId = id;
  b.value1 = percent;
  b.value2 = price;
  return m;
}

// The login answer is told apart by its main message id, not by a key id as the role messages are.
MessageRecord Login(uint16_t result) {
  MessageRecord m;
  m.head.msgId = 102;
  m.SetBody<LoginResponse>().result = result;
  return m;
}

struct EventCounter : EventManagerHandler {
  // The comparison adds 1 for the role event and 0 for another id, so unrelated events leave the
  // count alone.
  void OnEvent(int id) override { count += id == GameEvent::kRoleDataChanged; }
  int count = 0;
};

// Catalogues of the test's own: roles 1 to 3 (3 has no picture of its own
// kind), a time-limited 101 lending role 2, property types without 11, and
// role 1 as the default role.
class RoleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::EnsureDataFolders();
    Table("vireo_SysParam_client", {{"105", "1"}});
    Table("vireo.character_client", {{"1", "11", "Title one", "Desc one", "n1", "n2", "n3", ""},
                                     {"2", "22", "Title two", "Desc two", "", "", "", ""},
                                     {"3", "0", "Title three", "", "", "", "", ""}});
    Table("vireo.timelimitcharacter_client", {{"101", "2", "3", "", "Lent two"}});
    std::vector<std::vector<std::string>> props;
    for (int type = 1; type <= 18; ++type) {
      // Type 11 stays unknown to the table, so that an entry carrying it can be seen to lose that
      // property.
      if (type == 11) continue;
      // The fifth column becomes the sign kind behind GetSignedValueText: "2" puts a plus before
      // the value, "3" a minus, "4" nothing, and "5" yields an empty text.
      const std::string sign = type == 3 ? "3" : type == 15 ? "4" : type == 16 ? "5" : "2";
      props.push_back({std::to_string(type), std::to_string(type), "0", std::to_string(200 + type), sign,
                       "Prop " + std::to_string(type), "", ""});
    }
    Table("vireo.characterproperty_client", props);
    // Each unit has a plural and a singular text with its leading space in the table, so 30 reads
    // "30 seconds" and 1 reads "1 second".
    Table("vireo_txt_client", {{"511", " seconds"}, {"710", " times"}, {"9111", " second"}, {"9162", " time"}});
    roles->ResetForTesting();
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    // Records the key id of each request reported to the observer. The lambda holds this fixture's
    // address, so TearDown must take it off before the fixture is destroyed.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      sent.push_back(r.KeyId());
    });
    // Events still queued from an earlier test would otherwise reach the new handler at the first
    // Update and spoil its count.
    EventManager::GetInstance()->ClearQueueForTesting();
    EventManager::GetInstance()->AddHandler(&events);
  }
  // The managers outlive the fixture, so whatever points into it is detached here. The time source
  // goes before the roles are reset because it refers to a local variable of the test body, which
  // no longer exists at this point.
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&events);
    GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
    GamePlay::MessageManager::GetInstance()->m_bConnected = false;
    lb::SetTimeSourceForTesting(nullptr);
    roles->ResetForTesting();
  }
  // Packs the rows, writes them where the reader looks for that table and loads them. An ASSERT in
  // a helper leaves just the helper; the test goes on with the failure recorded.
  void Table(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    const int32_t index = tablepack::TableIndexOf(name);
    ASSERT_GE(index, 0) << name;
    std::string bytes, error;
    ASSERT_TRUE(tablepack::PackTable(index, rows, bytes, error)) << error;
    const std::string path = reader.TablePath(index);
    // Demands that the path begins with the temporary folder before anything is written. The
    // substr below relies on it: it cuts off that prefix and the separator after it.
    ASSERT_EQ(path.rfind(dir.path(), 0), 0u) << path;
    dir.Write(path.substr(dir.path().size() + 1), bytes);
    reader.LoadTable(index);
  }
  // Returns how many role events this one message caused. The handler's event is queued, so
  // without the Update it would not have reached the counter before the count is read.
  int Deliver(const MessageRecord& m) {
    events.count = 0;
    roles->HanderMessage(&m);
    EventManager::GetInstance()->Update();
    return events.count;
  }
  // Keeps the list's own order, so comparing the result checks order as well as content.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const RolePtr& r : roles->GetRoles()) ids.push_back(r->RoleId);
    return ids;
  }

  // Members are built in this order and destroyed in reverse: the folders take their path from
  // dir, so dir must stand first.
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders{dir.path(), dir.path()};
  GamePlay::TableReader reader;
  RoleDataManager* roles = RoleDataManager::GetInstance();
  EventCounter events;
  std::vector<int32_t> sent;
};

// An accepted login leads to request 457, and the answer to it is message 458. Until that arrives
// the list stays empty and no event is raised.
TEST_F(RoleDataTest, TheLoginAsksOnceAndTheListKeepsServerOrder) {
  EXPECT_EQ(Deliver(Login(1011)), 0);
  EXPECT_TRUE(sent.empty()) << "a refused login asks nothing";
  EXPECT_EQ(Deliver(Login(0)), 0);
  EXPECT_EQ(sent, std::vector<int32_t>{457});
  EXPECT_TRUE(roles->GetRoles().empty()) << "nothing else happens on the login";

  EXPECT_EQ(Deliver(List({{.id = 3}, {.id = 0}, {.id = 1}, {.id = 2}}, 2)), 1);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 1, 2})) << "an entry of id 0 is not listed";
  EXPECT_EQ(roles->GetCurrentRoleId(), 2);
  EXPECT_EQ(roles->GetCurrentRole()->RoleId, 2);
  // Role 2, named as current, is in the list, so no further request joins the one from the login.
  EXPECT_EQ(sent.size(), 1u);
  // The catalogue's part, by the role's own kind.
  EXPECT_EQ(roles->FindRole(1)->PictureId, 11);
  EXPECT_EQ(roles->FindRole(1)->Title, "Title one");
  EXPECT_EQ(roles->FindRole(1)->NoteImage3, "n3");
  // Role 101 is not listed, so this comes from the catalogue: 101 lends role 2, whose picture is
  // 22. An id in neither table gives 0.
  EXPECT_EQ(roles->GetRolePictureId(101), 22) << "a lent role shows its base role's picture";
  EXPECT_EQ(roles->GetRolePictureId(9), 0);
  EXPECT_EQ(roles->GetRolePictureId(0), 0);

  // Not a role message: no event.
  MessageRecord other;
  other.SetKeyId(459);
  EXPECT_EQ(Deliver(other), 0);
}

// The cases run on one list and each starts from what the case before left, so their order
// matters. For example, role 2 has level 4 after the purchase, keeps it through the upgrade of
// unlisted role 3, and then goes to 5.
TEST_F(RoleDataTest, AnswersAndPushesApplyOnlyWhereTheyShould) {
  Deliver(List({{.id = 1, .level = 1}, {.id = 2, .level = 1}}, 1));
  struct Case {
    const char* what;
    MessageRecord message;
    std::vector<int32_t> ids;
    int32_t level2;    // of role 2 afterwards (-1: not listed)
    int32_t current;
  } cases[] = {
      {"buy refused", Answer<RoleInfoResponse>(462, 5, {.id = 2, .level = 4}), {1, 2}, 1, 1},
      {"buy", Answer<RoleInfoResponse>(462, 0, {.id = 2, .level = 4}), {1, 2}, 4, 1},
      {"upgrade of an unlisted role", Answer<RoleUpgradeResponse>(464, 0, {.id = 3, .level = 9}), {1, 2}, 4, 1},
      {"upgrade", Answer<RoleUpgradeResponse>(464, 0, {.id = 2, .level = 5}), {1, 2}, 5, 1},
      {"choice refused", Change(7, 2), {1, 2}, 5, 1},
      {"choice", Change(0, 2), {1, 2}, 5, 2},
      {"push adds", Push({.id = 3}, 0), {1, 2, 3}, 5, 2},
      {"push applies to a listed role", Push({.id = 2, .level = 6}, 0), {1, 2, 3}, 6, 2},
      {"unknown operation", Push({.id = 1}, 2), {1, 2, 3}, 6, 2},
      {"push removes an unlisted role", Push({.id = 7}, 1), {1, 2, 3}, 6, 2},
      // The current role gone, the default role takes over.
      {"push removes", Push({.id = 2}, 1), {1, 3}, -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Deliver(c.message), 1) << c.what << ": one event, whatever the outcome";
    EXPECT_EQ(Ids(), c.ids) << c.what;
    const RolePtr two = roles->FindRole(2);
    EXPECT_EQ(two ? two->Level : -1, c.level2) << c.what;
    EXPECT_EQ(roles->GetCurrentRoleId(), c.current) << c.what;
  }

  // The price as the server sends it, not recomputed.
  EXPECT_EQ(Deliver(Price(3, 70, 123)), 1);
  // Role 3 was pushed with a price of 0, so 70 percent of it would be 0. Reading 123 shows that
  // the sent price was taken.
  EXPECT_EQ(roles->FindRole(3)->DiscountPercent, 70);
  EXPECT_EQ(roles->FindRole(3)->DiscountedPrice, 123);
  EXPECT_EQ(Deliver(Price(9, 70, 123)), 1);
}

TEST_F(RoleDataTest, ALaterEntryChangesValuesButNotWhatTheFirstSet) {
  Deliver(List({{.id = 1, .level = 1, .name = "Wren", .kind = 1, .props = {{8, 2, 2}, {11, 5}, {14, 10}}}}, 1));
  // Holding the pointer lets the test see that later messages change this same record, and what
  // becomes of it once the list drops it.
  const RolePtr held = roles->FindRole(1);
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->IsNew);
  EXPECT_EQ(held->Properties.size(), 2u) << "type 11 is not in the property table";

  Deliver(Answer<RoleInfoResponse>(
      462, 0,
      {.id = 1, .level = 5, .name = "Other", .kind = 2, .maxLevel = 20, .price = 1000, .percent = 85,
       .props = {{14, 15}}}));
  EXPECT_EQ(held->Name, "Wren");
  EXPECT_TRUE(held->IsNew);
  // Kind 1 in the first entry made the role new. The later entry says kind 2, and neither flag
  // follows it.
  EXPECT_FALSE(held->IsUnopened());
  EXPECT_EQ(held->MaxLevel, 10);
  EXPECT_EQ(held->PictureId, 11);
  EXPECT_EQ(held->Level, 5);
  // The price does follow the later entry: 1000 at 85 percent is 850.
  EXPECT_EQ(held->DiscountedPrice, 850);
  EXPECT_EQ(held->GetPropertyValue(14), 15);
  EXPECT_EQ(held->GetPropertyValue(8), 0) << "the properties are rebuilt";

  // A new list replaces the records; the one a screen holds keeps its last
  // values instead of going away under it.
  Deliver(List({{.id = 2}}, 2));
  EXPECT_EQ(roles->FindRole(1), nullptr);
  EXPECT_EQ(held->Name, "Wren");
  EXPECT_EQ(held->Level, 5);
  Deliver(Push({.id = 2}, 1));
  EXPECT_TRUE(roles->GetRoles().empty());
}

TEST_F(RoleDataTest, AMissingCurrentRoleFallsBackAndAsksOnce) {
  // Parameter 105 (role 1) is listed: it becomes current, asked for once.
  Deliver(List({{.id = 1}, {.id = 2}}, 9));
  // The list names 9 as current but does not contain it, so the default takes its place and the
  // list is requested again.
  EXPECT_EQ(roles->GetCurrentRoleId(), 1);
  EXPECT_EQ(roles->GetCurrentRolePictureId(), 11);
  EXPECT_EQ(sent, std::vector<int32_t>{457});

  // Nor is parameter 105 listed: queries keep the one request outstanding
  // until the list comes or the wait runs out.
  uint32_t now = 5000;
  lb::SetTimeSourceForTesting([&] { return now; });
  sent.clear();
  // With neither 9 nor role 1 in the list there is no role to return, yet the id query still
  // answers 1.
  Deliver(List({{.id = 2}}, 9));
  // Ten queries in all, and still a single request, since the clock stands still at 5000.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(roles->GetCurrentRole(), nullptr);
    EXPECT_EQ(roles->GetCurrentRoleId(), 1);
  }
  EXPECT_EQ(sent, std::vector<int32_t>{457});
  // The wait counts as over once exactly kFetchRetryMs has passed, not a millisecond later.
  now += RoleDataManager::kFetchRetryMs;
  roles->GetCurrentRolePictureId();
  EXPECT_EQ(sent, (std::vector<int32_t>{457, 457}));
  Deliver(List({{.id = 2}}, 9));
  roles->GetCurrentRoleId();
  // The clock has not moved since the second request, so the third can come only from the new list
  // having ended the wait.
  EXPECT_EQ(sent.size(), 3u) << "a new list ends the wait";

  // The novice mode plays without a role and asks nothing; the id query
  // still checks.
  GamePlay::Game game;
  game.playMode = GamePlay::kPlayNovice;
  Deliver(List({{.id = 2}}, 9));
  sent.clear();
  EXPECT_EQ(roles->GetCurrentRole(), nullptr);
  EXPECT_FALSE(roles->HasCurrentRole());
  EXPECT_TRUE(sent.empty());
  roles->GetCurrentRoleId();
  EXPECT_EQ(sent, std::vector<int32_t>{457});
}

TEST_F(RoleDataTest, ALentRoleRunsOutAcrossTheClocksWrap) {
  // This is 256 ms before the 32-bit clock wraps to 0. At 0x2E0, which is 736, the elapsed time is
  // 256 + 736 = 992 ms, and an unsigned subtraction gives just that. Comparing the two raw clock
  // values would put the later moment first.
  uint32_t now = 0xFFFFFF00u;
  lb::SetTimeSourceForTesting([&] { return now; });
  Deliver(List({{.id = 1}, {.id = 101, .base = 2, .seconds = 1, .props = {{1, 7}, {8, 2, 2}}}}, 101));
  const RolePtr lent = roles->GetCurrentRole();
  ASSERT_TRUE(lent);
  EXPECT_TRUE(lent->IsTimeLimited);
  // A lent role has its own title from the time-limited table but takes the picture of its base,
  // role 2.
  EXPECT_EQ(lent->Title, "Lent two");
  EXPECT_EQ(lent->PictureId, 22);
  EXPECT_FALSE(roles->IsDefaultRole(lent.get()));

  now = 0x2E0;  // 992 ms later, past the wrap
  EXPECT_TRUE(lent->IsUsable());
  EXPECT_EQ(lent->GetRemainingTime(), 8u);
  EXPECT_EQ(roles->GetCurrentRoleId(), 101);
  sent.clear();
  now = 0x2F0;  // 1008 ms later
  EXPECT_FALSE(lent->IsUsable());
  EXPECT_EQ(lent->GetRemainingTime(), 0u);
  // Types 1 and 8 were sent with values, so the zeros show that a role past its time gives no
  // property at all.
  for (int type = 1; type <= 18; ++type) EXPECT_EQ(lent->GetPropertyValue(type), 0) << type;
  EXPECT_EQ(roles->GetCurrentRoleId(), 1) << "the default role takes over";
  EXPECT_EQ(sent, std::vector<int32_t>{457});

  // A lent role whose base is the default role counts as the default.
  Deliver(List({{.id = 101, .base = 1, .seconds = 60}}, 101));
  EXPECT_TRUE(roles->IsDefaultRole(roles->FindRole(101).get()));
  EXPECT_FALSE(roles->IsDefaultRole(nullptr));
}

TEST_F(RoleDataTest, PropertyValueTexts) {
  // Type 7 is kept in hundredths, so 150 reads 1.5. For counted units a value of 1 picks the
  // singular text.
  const struct {
    uint16_t type;
    int32_t value;
    const char* text;
    const char* signedText;
  } cases[] = {
      {7, 150, "1.5", "+1.5"},       {3, 20, "20%", "-20%"},      {9, 2, "2 times", "+2 times"},
      {17, 1, "1 time", "+1 time"},   {16, 30, "30 seconds", ""}, {16, 1, "1 second", ""},
      {18, 5, "5%", "+5%"},          {15, 4, "4%", "4%"},
  };
  for (const auto& c : cases) {
    Deliver(List({{.id = 1, .props = {{c.type, static_cast<uint32_t>(c.value)}}}}, 1));
    const GamePlay::RolePropertyInfo* p = roles->FindRole(1)->FindProperty(c.type);
    ASSERT_NE(p, nullptr) << c.type;
    EXPECT_EQ(p->GetValueText(c.value), c.text) << c.type;
    EXPECT_EQ(p->GetSignedValueText(c.value), c.signedText) << c.type << " sign " << p->SignKind;
  }
}

TEST_F(RoleDataTest, TheBonusPercentageStaysInTheIntRange) {
  EXPECT_EQ(roles->ApplyBonusPercent(100, true, 0), 100) << "no role";
  Deliver(List({{.id = 1, .props = {{14, 15}}}, {.id = 2}}, 1));
  // The current role's property 14 holds 15, so 100 becomes 100 * 115 / 100 = 115. Role 2 has no
  // properties and leaves the amount as it is.
  EXPECT_EQ(roles->ApplyBonusPercent(100, true, 0), 115);
  EXPECT_EQ(roles->ApplyBonusPercent(100, false, 2), 100);
  // 2,300,000,000 would not fit an int. The result stops at the limit instead of wrapping to the
  // other sign.
  EXPECT_EQ(roles->ApplyBonusPercent(2000000000, true, 0), INT_MAX);
  EXPECT_EQ(roles->ApplyBonusPercent(-2000000000, true, 0), INT_MIN);
  // -7 * 115 / 100 is -8.05. Rounding down would give -9.
  EXPECT_EQ(roles->ApplyBonusPercent(-7, true, 0), -8) << "truncates toward zero";
}

// The field is 22 bytes and need not end in a zero. Twenty letters and a lone lead byte lose that
// byte, while nineteen letters and a whole three-byte character fill all 22 and stay complete.
TEST(RoleNames, AFullOrCutNameIsReadSafely) {
  const struct {
    std::string field;
    std::string name;
  } cases[] = {
      {"Wren", "Wren"},
      {std::string(22, 'a'), std::string(22, 'a')},                       // no terminator: up to the end
      {std::string(20, 'a') + "\xC3", std::string(20, 'a')},              // a two-byte character cut
      {std::string(19, 'a') + "\xE4\xB8", std::string(19, 'a')},          // a three-byte character cut
      {std::string(19, 'a') + "\xE4\xB8\x80", std::string(19, 'a') + "\xE4\xB8\x80"},
  };
  for (const auto& c : cases) {
    // Zeroed afresh for each case, so a short name is terminated and nothing of the previous one
    // remains behind it.
    char field[22] = {};
    std::memcpy(field, c.field.data(), std::min(c.field.size(), sizeof field));
    EXPECT_EQ(GamePlay::RoleNameOf(field, sizeof field), c.name) << c.field.size();
  }
}

// The codec refuses a role list over its limits before any handler sees it.
TEST(RoleCodec, ListsOverTheirLimitsAreRefused) {
  FetchRoleDataResponse good;
  good.roleList.roleCount = 1;
  good.roleList.roles[0].roleId = 1;
  uint8_t bytes[8192];
  proto::PackBuffer pb{bytes, 0, sizeof bytes};
  // Packing a valid list first gives bytes that are right everywhere but in the one spot changed
  // below.
  ASSERT_EQ(proto::Pack(&good, pb, proto::kNewestVersion), 0);
  // The list count, then the role: id, its empty name (a 4-byte length and
  // the terminator), 14 bytes of levels and prices, the property count.
  constexpr size_t kCountAt = 0, kPropertyCountAt = 1 + 2 + 5 + 14;
  for (const auto& [at, value] : {std::pair{kCountAt, 41}, std::pair{kPropertyCountAt, 7}}) {
    // Each round spoils one byte of a fresh copy: byte 0 becomes 41 roles, or byte 1 + 2 + 5 + 14
    // = 22 becomes 7 properties. A refusal therefore belongs to that count alone.
    std::vector<uint8_t> bad(bytes, bytes + pb.used);
    bad[at] = static_cast<uint8_t>(value);
    FetchRoleDataResponse back;
    proto::UnpackBuffer ub{bad.data(), 0, bad.size()};
    EXPECT_NE(proto::Unpack(&back, ub, proto::kNewestVersion), 0) << at;
  }
}

}  // namespace
