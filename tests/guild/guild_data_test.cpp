// The guild store as the server's answers change it, the records made from
// guild entries, and the task messages between the guild panels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "fakes/recording_presenter.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "net/message_record.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "support/scoped_state.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildKey;

// Wraps a body in a record. The key id is taken from the body type's own kId, so an answer cannot
// be paired with another message's id.
template <class Body>
MessageRecord Sub(const Body& body) {
  MessageRecord r;
  r.SetKeyId(Body::kId);
  r.SetBody<Body>() = body;
  return r;
}

// Hands the record straight to the store's handler, without a network or a frame in between, so a
// test can check the store on the next line. The record is a local, so its pointer is good just
// for the length of the call.
template <class Body>
void Answer(const Body& body) {
  const MessageRecord r = Sub(body);
  GuildDataManager::GetInstance()->HanderMessage(&r);
}

// Works for any body that has a result and a guildId. The remaining fields keep their defaults.
template <class Body>
Body WithId(uint16_t result, uint32_t a, uint32_t b) {
  Body body;
  body.result = result;
  body.guildId = LongId{a, b};
  return body;
}

// The count is read from body.guildIds because ids has been moved from by then. The result keeps
// its default, and the failing case sets it afterwards.
FetchAppliedGuildsResponse Applied(std::vector<LongId> ids) {
  FetchAppliedGuildsResponse body;
  body.guildIds = std::move(ids);
  body.guildCount = static_cast<uint8_t>(body.guildIds.size());
  return body;
}

// Fills in the same guild whatever the result is, so a refusal arrives with full data and the
// store has to go by the result.
FetchMyGuildInfoResponse MyGuild(uint16_t result) {
  FetchMyGuildInfoResponse body;
  body.result = result;
  body.guildId = LongId{0, 77};
  std::snprintf(body.guildName, sizeof body.guildName, "%s", "Night Owls");
  body.area = 2;
  body.joinSetting = 3;
  body.level = 9;
  body.memberCount = 4;
  body.memberLimit = 30;
  std::snprintf(body.leaderName, sizeof body.leaderName, "%s", "Selma");
  body.myPosition = 2;
  return body;
}

GuildHeroInfo Hero(const char* openId, uint32_t praises) {
  GuildHeroInfo h;
  std::snprintf(h.member.openId, sizeof h.member.openId, "%s", openId);
  h.praiseCount = praises;
  return h;
}

// The number of heroes is taken after the move, from the vector that now holds them.
FetchGuildHeroesResponse Heroes(uint32_t left, std::vector<GuildHeroInfo> heroes) {
  FetchGuildHeroesResponse body;
  body.praisesLeft = left;
  body.heroes = std::move(heroes);
  body.heroCount = static_cast<uint32_t>(body.heroes.size());
  return body;
}

GuildPraiseResponse Praise(uint16_t result, const char* openId, uint32_t left) {
  GuildPraiseResponse body;
  body.result = result;
  std::snprintf(body.openId, sizeof body.openId, "%s", openId);
  body.praisesLeft = left;
  return body;
}

// Returns just the second word of the keys, in list order. Keys that differ in their first word
// look alike here, which is why the test asks IsApplied about {1, 1} separately.
std::vector<uint32_t> AppliedSeconds() {
  std::vector<uint32_t> out;
  for (const GuildKey& k : GuildDataManager::GetInstance()->appliedGuilds) out.push_back(k.words[1]);
  return out;
}

// The store is a singleton shared by the tests in the process, so it is reset both before and
// after each test.
class GuildStore : public ::testing::Test {
 protected:
  void SetUp() override {
    GuildDataManager::GetInstance()->Reset();
    SetAlertPresenter(&alerts);
  }
  void TearDown() override {
    // The presenter is a member of the fixture and dies with it, so the global pointer to it is
    // taken away first.
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    GuildDataManager* store = GuildDataManager::GetInstance();
    store->Reset();
    // The song test leaves 65000 here, and a later test expects to start without a song.
    store->guildSongId = 0;
  }
  lbtest::RecordingPresenter alerts;
  lbtest::ScopedLogMute mute;
};

TEST_F(GuildStore, EitherWordOfTheIdMakesAGuild) {
  GuildDataManager* store = GuildDataManager::GetInstance();
  EXPECT_FALSE(store->HasGuild());
  store->details.guildId = GuildKey{{0, 5}};
  EXPECT_TRUE(store->HasGuild());
  store->details.guildId = GuildKey{{5, 0}};
  EXPECT_TRUE(store->HasGuild());
}

TEST_F(GuildStore, AppliedGuildsFollowTheApplicationAnswers) {
  Answer(WithId<GuildApplyResponse>(0, 0, 1));
  Answer(WithId<GuildApplyResponse>(0, 0, 1));
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{1})) << "one id however often it is applied to";
  // Neither answer may touch the list: the first has a non-zero result, and the second withdraws
  // guild 9, which was not applied to.
  Answer(WithId<GuildApplyResponse>(5028, 0, 2));
  Answer(WithId<GuildApplyCancelResponse>(0, 0, 9));
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{1})) << "a refusal and an unknown withdrawal change nothing";
  EXPECT_TRUE(GuildDataManager::GetInstance()->IsApplied(GuildKey{{0, 1}}));
  EXPECT_FALSE(GuildDataManager::GetInstance()->IsApplied(GuildKey{{1, 1}})) << "both words compared";

  // The ids 4, 3, 4, 6 become 4, 3, 6: the first 4 keeps its place, the second is dropped, and the
  // earlier 1 is gone because the list is replaced, not extended.
  Answer(Applied({{0, 4}, {0, 3}, {0, 4}, {0, 6}}));
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{4, 3, 6})) << "507 replaces the list, in order, without twins";
  Answer(WithId<GuildApplyCancelResponse>(0, 0, 3));
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{4, 6}));
  FetchAppliedGuildsResponse failed = Applied({});
  // The failed answer carries an empty list, so a store that skipped the result check would lose 4
  // and 6 here.
  failed.result = 1;
  Answer(failed);
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{4, 6})) << "a failed 507 keeps the list";
  Answer(Applied({}));
  EXPECT_TRUE(AppliedSeconds().empty()) << "507 with no ids empties it";
}

TEST_F(GuildStore, TheGuildAnswerFillsOrClearsTheDetailsOnly) {
  GuildDataManager* store = GuildDataManager::GetInstance();
  Answer(WithId<GuildApplyResponse>(0, 0, 1));
  // Both values are planted before the guild answer, so that overwriting them with zeros would
  // show.
  store->details.areaRank = 3;
  store->details.praiseLeft = 2;
  Answer(MyGuild(0));
  EXPECT_TRUE(store->HasGuild());
  EXPECT_EQ(store->details.name, "Night Owls");
  EXPECT_EQ(store->details.area, 2u);
  EXPECT_EQ(store->details.joinRule, 3);
  EXPECT_EQ(store->details.leaderName, "Selma");
  EXPECT_EQ(store->details.role, 2);
  EXPECT_EQ(store->details.areaRank, 3) << "the area rank comes from its own answer";
  EXPECT_EQ(store->details.praiseLeft, 2) << "praises left come from the hero answers";

  Answer(MyGuild(7));
  EXPECT_TRUE(store->HasGuild()) << "another refusal leaves the details";
  // This result means the player has no guild and is the one refusal here that clears the details,
  // the area rank included. The applications are kept apart from the details and survive.
  Answer(MyGuild(ErrorId::kGuildNone));
  EXPECT_FALSE(store->HasGuild());
  EXPECT_TRUE(store->details.name.empty());
  EXPECT_EQ(store->details.areaRank, 0);
  EXPECT_EQ(AppliedSeconds(), (std::vector<uint32_t>{1})) << "no guild keeps the applications";
}

TEST_F(GuildStore, HeroesAreReplacedAndPraisesCounted) {
  GuildDataManager* store = GuildDataManager::GetInstance();
  Answer(Heroes(3, {Hero("a", 1), Hero("b", 2), Hero("c", 0)}));
  Answer(Heroes(2, {Hero("d", 5)}));
  ASSERT_EQ(store->details.heroes.size(), 1u) << "the second list replaces the first";
  EXPECT_EQ(store->details.heroes[0].openId, "d");
  EXPECT_EQ(store->details.heroes[0].praiseCount, 5);
  EXPECT_EQ(store->details.praiseLeft, 2);

  // The hero's count is raised by one in the store, 5 to 6, while the praises left are taken as
  // the answer states them.
  Answer(Praise(0, "d", 1));
  EXPECT_EQ(store->details.heroes[0].praiseCount, 6);
  EXPECT_EQ(store->details.praiseLeft, 1);
  Answer(Praise(0, "nobody", 0));
  EXPECT_EQ(store->details.heroes[0].praiseCount, 6) << "an unknown hero only moves the praises left";
  EXPECT_EQ(store->details.praiseLeft, 0);

  // The indicator is put up first so there is something to hide, and the counter is compared with
  // its value just before the answer. The refused answer carries 7 praises left, which must not
  // replace the 0.
  ShowLoading();
  const int hidden = alerts.spinnerHidden;
  Answer(Praise(9, "d", 7));
  EXPECT_EQ(alerts.spinnerHidden, hidden + 1) << "a failed praise still hides the loading indicator";
  EXPECT_EQ(store->details.praiseLeft, 0);
  EXPECT_EQ(store->details.heroes[0].praiseCount, 6);
}

TEST_F(GuildStore, LoggingOutForgetsTheGuildAndTheApplications) {
  GuildDataManager* store = GuildDataManager::GetInstance();
  Answer(MyGuild(0));
  Answer(WithId<GuildApplyResponse>(0, 0, 1));
  // The neighbouring event id is passed directly to the handler to show that it tests for the
  // exact event.
  store->OnEvent(GameEvent::kLoggedOut - 1);
  EXPECT_TRUE(store->HasGuild()) << "other events are ignored";
  // The logout goes through the event manager instead of a direct call, so the check also fails if
  // the store is not registered as a listener.
  EventManager::GetInstance()->PostEvent(GameEvent::kLoggedOut);
  EventManager::GetInstance()->Update();
  EXPECT_FALSE(store->HasGuild()) << "the store listens to the event manager itself";
  EXPECT_TRUE(store->appliedGuilds.empty());
}

TEST_F(GuildStore, NoSongRowBeforeTheLoginOrForAMissingRow) {
  GuildDataManager* store = GuildDataManager::GetInstance();
  // The song id is still 0 here. Callers have to expect a null row both for 0 and for an id the
  // table lacks, such as 65000.
  EXPECT_EQ(store->GetGuildSongRow(), nullptr);
  store->guildSongId = 65000;
  EXPECT_EQ(store->GetGuildSongRow(), nullptr);
}

// The texts contain percent signs on purpose: they would come out altered if the conversion used
// them as a printf format. Fields that have no source in the entry must stay at zero.
TEST(GuildRecords, AnEntryFillsOnlyTheFieldsItCarries) {
  GuildInfo entry;
  entry.guildId = LongId{1, 2};
  std::snprintf(entry.guildName, sizeof entry.guildName, "%s", "100% Combo");
  entry.level = 7;
  entry.activity = 1500;
  entry.memberCount = 4;
  entry.memberLimit = 20;
  std::snprintf(entry.leaderName, sizeof entry.leaderName, "%s", "Mira");
  std::snprintf(entry.announcement, sizeof entry.announcement, "%s", "50% %s");
  const GamePlay::GuildDetailInfo g = GamePlay::GuildDetailInfo::CreateFromEntry(entry);
  EXPECT_EQ(g.guildId, (GuildKey{{1, 2}}));
  EXPECT_EQ(g.name, "100% Combo");
  EXPECT_EQ(g.notice, "50% %s");
  EXPECT_EQ(g.level, 7);
  EXPECT_EQ(g.activity, 1500);
  EXPECT_EQ(g.memberMax, 20);
  EXPECT_EQ(g.leaderName, "Mira");
  EXPECT_EQ(g.area, 0u);
  EXPECT_EQ(g.joinRule, 0);
  EXPECT_EQ(g.activityNext, 0);
  EXPECT_EQ(g.areaRank, 0);
  EXPECT_EQ(g.role, 0);
  EXPECT_EQ(g.praiseLeft, 0);
}

// Writes "name:type" into a log shared by several receivers, so one list shows who got which
// message and in what order. The log is held by reference and must outlive the receiver.
class Receiver : public GamePlay::IMsgReciever {
 public:
  Receiver(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // The manager is a singleton that outlives the receiver, so the registrations are withdrawn
  // before the object goes.
  ~Receiver() override { GamePlay::TaskMsgManager::GetInstance()->UnregisterAll(this); }
  void OnTaskMsg(GamePlay::TaskMsg* msg) override { log_.push_back(name_ + ":" + msg->GetType()); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(GuildTaskMessages, EachReachesTheReceiversOfItsOwnNameOnly) {
  auto* manager = GamePlay::TaskMsgManager::GetInstance();
  // Declared before the receivers so that it is destroyed after them.
  std::vector<std::string> log;
  Receiver detail(log, "detail"), member(log, "member");
  // The order of registration matters: detail is registered before member for the same name and is
  // expected first in the log.
  manager->Register("TaskMsgGuildApplyProc", &detail);
  manager->Register("TaskMsgGuildApplyProc", &member);
  manager->Register("TaskMsgGuildBasicInfoChanged", &detail);
  GamePlay::TaskMsgGuildApplyProc applyProc;
  GamePlay::TaskMsgGuildBasicInfoChanged changed;
  GamePlay::TaskMsgGuildUpdateBasicInfoFrmSvr fromServer;
  GamePlay::TaskMsgGetGuildBasicInfo basicInfo;
  // Four messages give three log lines: the first has two receivers, the second has one, and the
  // last two have none.
  for (GamePlay::TaskMsg* msg : std::initializer_list<GamePlay::TaskMsg*>{&applyProc, &changed, &fromServer, &basicInfo})
    manager->Send(msg);
  EXPECT_EQ(log, (std::vector<std::string>{"detail:TaskMsgGuildApplyProc", "member:TaskMsgGuildApplyProc",
                                           "detail:TaskMsgGuildBasicInfoChanged"}))
      << "the detail panel first; names without receivers are dropped";
}

}  // namespace
