// The builders of the requests below 300: what each puts on the record,
// the identity head, the level keys, reports and their time-outs, and the
// connected test.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/song_catalogue.h"
#include "fakes/fake_request_sources.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"

using GamePlay::MessageManager;
namespace StageId = GamePlay::StageId;

namespace {

// The other members keep PlayIntent's defaults, so this play names a song and carries no items of
// its own.
const GamePlay::PlayIntent kSongTwo{.songId = 2};
// A play's reports and result name its own song, not the catalogue's
// current one (2).
const GamePlay::PlayIntent kPlayed{.songId = 9};

// A manager that counts as connected without a socket: requests stay in
// its queue for the test to read.
class BuilderTest : public ::testing::Test {
 protected:
  // The rig takes a port number, but these tests open no connection to it: SetUp raises the
  // connected flag by hand.
  BuilderTest() : rig(1), scoped(&sources) {}
  void SetUp() override {
    // The tests need all three stages: the game stage owns the time-outs of the reports, and a
    // login that gets no answer moves the player to the login stage.
    rig.AddStages({StageId::kMainPage, StageId::kGame, StageId::kLogin});
    rig.mgr.m_bConnected = true;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    // The catalogue is one object for the whole process, so it is emptied before loading here and
    // again in TearDown. Otherwise one test's songs would carry over into the next.
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
  }
  void TearDown() override {
    // No socket stands behind the flag, so it is taken back while the rig still exists; gtest runs
    // TearDown before the fixture's members are destroyed.
    rig.mgr.m_bConnected = false;
    GamePlay::SongCatalog::GetInstance()->ResetForTesting();
  }
  std::vector<MessageRecord> Sent() { return rig.mgr.QueuedRequests(); }
  // Returns a copy. Callers keep it in a named local while they read through the pointer from
  // Body, so that the pointer does not outlive its record.
  MessageRecord Last() {
    std::vector<MessageRecord> q = Sent();
    // back() on an empty vector is undefined, so an empty queue gives a blank record instead.
    return q.empty() ? MessageRecord{} : q.back();
  }
  // Packs the record as the pump would and reads it back.
  MessageRecord OnTheWire(const MessageRecord& r, int* rc = nullptr) {
    std::vector<uint8_t> buf(70000);
    proto::PackBuffer p{buf.data(), 0, buf.size()};
    int packed = PackMsg(r, p, proto::kNewestVersion);
    // A caller that expects the codec to refuse the record reads the code here; the returned
    // record then stays blank, because nothing is unpacked.
    if (rc) *rc = packed;
    MessageRecord back;
    if (packed == 0) {
      // The reader gets just the bytes that were written, not the whole buffer, so a body packed
      // too short cannot be filled up from the zeros behind it.
      proto::UnpackBuffer in{buf.data(), 0, p.used};
      EXPECT_EQ(UnpackMsg(back, in), 0);
    }
    return back;
  }

  // The order of these members matters: scoped holds a pointer to sources, so sources must be
  // built before it and destroyed after it. C++ builds members in declaration order and destroys
  // them in reverse.
  lbtest::ScopedLogMute mute;
  lbtest::NetRig rig;
  lbtest::FakeRequestSources sources;
  lbtest::ScopedRequestSources scoped;
};

// The expected machineName of a login, asked from the running system so that the test holds on any
// processor type.
std::string Machine() {
  utsname u{};
  uname(&u);
  return u.machine;
}

}  // namespace

TEST_F(BuilderTest, LoginRequestFirstAndSecond) {
  rig.services.versionNumber = 10110003;
  rig.services.reachability = 1;
  const std::string pay(300, 'p');  // longer than the member: stops at its size
  // This fills the game's field to its last byte with no terminator, so the request's copy has to
  // stop by its own size. It comes out as 255 characters, which leaves one byte for the NUL.
  std::memcpy(rig.game.payToken, pay.data(), sizeof rig.game.payToken);
  rig.game.payTokenLength = 256;
  rig.mgr.SendLoginRequest();
  // A manager that is logged in sends no login, as the end of this test shows, so the flag is
  // cleared to let the second request through.
  rig.mgr.m_bLoggedIn = false;
  rig.mgr.SendLoginRequest();
  std::vector<MessageRecord> q = Sent();
  ASSERT_EQ(q.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const MessageRecord& r = q[i];
    EXPECT_EQ(r.head.msgId, 101u);
    EXPECT_EQ(r.head.version, 155);
    EXPECT_EQ(r.head.platform, 5);
    EXPECT_EQ(r.head.openIdHash, rig.game.openIdHash);
    EXPECT_STREQ(r.head.openId, "OPENID42");
    EXPECT_STREQ(r.head.openKey, "token-of-the-test");
    const LoginRequest* b = r.Body<LoginRequest>();
    ASSERT_NE(b, nullptr);
    // The second request is marked as a repeat although m_bLoggedIn was cleared before it, so the
    // mark does not depend on that flag.
    EXPECT_EQ(b->relogin, i == 0 ? 0 : 1);
    EXPECT_EQ(b->deviceType, 0) << "a desktop is of no handheld kind";
    EXPECT_EQ(b->netStatus, 1);
    EXPECT_EQ(b->value2, 2);
    EXPECT_EQ(b->text1[0], 0);
    EXPECT_EQ(b->clientVersion, 10110003);
    EXPECT_EQ(strnlen(b->payToken, sizeof b->payToken), 255u);
    EXPECT_EQ(b->channelId[0], 0);
    EXPECT_EQ(std::string(b->machineName), Machine());
    EXPECT_EQ(b->screenWidth, 960);
    EXPECT_EQ(b->screenHeight, 640);
    EXPECT_EQ(b->macAddress[0], 0) << "no en0 here, and no other interface stands in";
  }
  EXPECT_TRUE(rig.recon.HasResponseTimeout(5, 0));
  EXPECT_EQ(rig.recon.ResponseTimeoutCount(), 1u) << "the second login replaced the first's time-out";
  EXPECT_TRUE(rig.Logged("ShowLoading"));
  EXPECT_TRUE(rig.Logged("SetMapRefreshPending"));
  EXPECT_NE(rig.game.loginRequestTime, 0u);

  // Logged in: nothing more. No platform: the alert and a log-out.
  rig.mgr.m_bLoggedIn = true;
  // This call and the one without a platform are checked together below: the queue must still hold
  // just the first two requests.
  rig.mgr.SendLoginRequest();
  rig.mgr.m_bLoggedIn = false;
  rig.services.loginPlatform = 0;
  // The log is compared whole and in order below, so the lines of the earlier logins have to go
  // first.
  rig.log.clear();
  rig.mgr.SendLoginRequest();
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"HideLoading", "LogoutAll", "ShowSystemAlert 520 605 87"}));
}

// Answers are handed straight to HanderMessage and time is passed straight to the reconnect
// process, so neither a socket nor a real wait is involved.
TEST_F(BuilderTest, LoginAnswersEndTheWaitAndALostOneLeadsToTheLoginStage) {
  auto deliver = [&](uint16_t result) {
    MessageRecord a;
    a.head.msgId = 102;
    a.SetBody<LoginResponse>().result = result;
    rig.mgr.HanderMessage(&a);
  };
  rig.mgr.SendLoginRequest();
  deliver(1011);
  EXPECT_FALSE(rig.recon.HasResponseTimeout(5, 0)) << "any code ends the wait";
  EXPECT_FALSE(rig.mgr.m_bLoggedIn);

  // The refused answer left the manager logged out, which is why a second login can be sent and
  // its wait can start afresh.
  rig.mgr.SendLoginRequest();
  // The time goes by in steps because a frame above 1000 ms is not counted. A wait fires only once
  // it is below zero, so the extra 1 ms covers a wait of exactly 10000 ms.
  for (int i = 0; i < 10; ++i) rig.recon.Update(1000);
  rig.recon.Update(1);
  EXPECT_EQ(rig.game.GetCurrentStageId(), StageId::kLogin);
  deliver(0);  // late, still a normal answer
  EXPECT_TRUE(rig.mgr.m_bLoggedIn);
  ASSERT_NE(rig.mgr.GetLoginResponse(), nullptr);
}

TEST_F(BuilderTest, ReportsOf1234NotesTakeTheirNumbersAndTimeOuts) {
  for (int i = 0; i < 1234; ++i) {
    lbtest::FakeRequestSources::Judged j;
    // Grades run 0 to 5 over and over, so the expected grade of a note can be worked out from its
    // index alone.
    j.grade = i % 6;
    j.recorded[0] = i % 2;  // the even ones carry details
    j.recorded[1] = 1000 + i;
    j.recorded[2] = 0x10000 + i;  // cut to 16 bits
    sources.judged.push_back(j);
  }
  // Report numbers continue from the manager's counter, so the test compares against its value at
  // the start instead of assuming zero.
  const int32_t before = rig.mgr.ReportCounter();
  // A report takes at most 500 notes from its starting index: 1234 notes give 500, 500 and 234.
  // The call at 1234 finds no notes left, yet it still sends a report with its own number and
  // time-out.
  for (int first : {0, 500, 1000, 1234}) rig.mgr.SendReport(kPlayed, first);
  std::vector<MessageRecord> q = Sent();
  ASSERT_EQ(q.size(), 4u);
  struct Want {
    size_t notes;
    uint16_t firstIndex;
  } want[] = {{500, 0}, {500, 500}, {234, 1000}, {0, 0}};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const ReportRequest* b = q[k].Body<ReportRequest>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->songId, 9);
    EXPECT_EQ(b->noteCount, want[k].notes);
    EXPECT_EQ(b->reportSeq, before + static_cast<int32_t>(k) + 1);
    EXPECT_TRUE(rig.recon.HasResponseTimeout(1, b->reportSeq));
    // An empty report has to leave the loop body here, because front() on an empty vector is
    // undefined.
    if (want[k].notes == 0) {
      EXPECT_EQ(b->detailCount, 0);
      EXPECT_EQ(b->gradeSum, 0);
      continue;
    }
    EXPECT_EQ(b->notes.front().noteIndex, want[k].firstIndex);
    // Each part starts at an even index and has an even length, so exactly half its notes carry
    // details: 250, 250 and 117.
    EXPECT_EQ(b->detailCount, want[k].notes / 2);
    int32_t sum = 0;
    for (const JudgedNoteInfo& n : b->notes) {
      int g = (n.noteIndex % 6);
      // Judged grades 0 to 5 go out as 5 to 10. Note 503, for example, has 503 % 6 = 5 and is sent
      // as 10.
      EXPECT_EQ(n.grade, g <= 4 ? g + 5 : 10);
      sum += n.grade;
    }
    EXPECT_EQ(b->gradeSum, sum);
    EXPECT_EQ(b->details.front().value1, want[k].firstIndex);
    // The detail takes recorded[1] of its note: the second report starts at note 500, so its first
    // detail holds 1500.
    EXPECT_EQ(b->details.front().value2, 1000u + want[k].firstIndex);
  }
  // Each report's time-out is its own, owned by the key-mode game stage.
  for (int i = 0; i < 15; ++i) rig.recon.Update(1000);
  // The fifteen steps add up to 15000 ms, and this last millisecond takes a wait of exactly that
  // length below zero.
  rig.recon.Update(1);
  // The logged numbers are the stage, the request's id and its code. The code is the report's
  // number, which keeps the four waits apart under one id.
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(rig.Logged("OnResponseTimeout 2 1 " + std::to_string(before + k)));
}

TEST_F(BuilderTest, SpansLevelKeysAndTheResult) {
  // Only the middle span is complete. The first has nothing set and the last has -1 as its second
  // index, so both are left out and one span is sent.
  sources.spans = {{-1, -1, -1, -1}, {3, 9, 1200, 2400}, {5, -1, 3000, 3100}};
  sources.judged.resize(2);
  rig.mgr.SendReport(kPlayed, 0);
  const MessageRecord reportRecord = Last();
  const ReportRequest* report = reportRecord.Body<ReportRequest>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->spanCount, 1);
  EXPECT_EQ(report->spans[0].firstIndex, 3);
  EXPECT_EQ(report->spans[0].lastTime, 2400);

  // The chart rule, and the match's key only while both room words are set.
  struct Case {
    LongId room;
    int want;
  } cases[] = {{{0, 0}, 1 * 5 + 2 + 1}, {{7, 0}, 8}, {{7, 9}, 13}};
  // The chart's key is key mode times 5 plus difficulty plus 1, here 1 * 5 + 2 + 1 = 8. A room id
  // with one word set still gives 8; with both set, MatchLevelKey gives the room's 13.
  sources.keyMode = 1;
  sources.difficulty = 2;
  sources.matchLevelKey = 13;
  for (const Case& c : cases) {
    sources.roomId = c.room;
    EXPECT_EQ(MessageManager::MatchLevelKey(), c.want);
    // The chart's own key stays at 8 in every case, whatever the room id holds.
    EXPECT_EQ(MessageManager::ChartLevelKey(), 8);
  }

  // The last case left a full room id. Without this reset the result could carry the room's key
  // instead of the chart's 8 that is expected below.
  sources.roomId = {};
  sources.stats.hitCount = 77;
  sources.stats.endHp = 5;
  rig.game.playSpeed = 3;
  rig.mgr.SendResult(kPlayed, 1);
  const MessageRecord resultRecord = Last();
  const GameScoreRequest* result = resultRecord.Body<GameScoreRequest>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->songId, 9);
  EXPECT_EQ(result->modeKey, 8);
  EXPECT_EQ(result->gameOver, 1);
  EXPECT_EQ(result->playSpeed, 3);
  EXPECT_EQ(result->stats.hitCount, 77u);
  // The fake remembers which profile the statistics were asked for with, so this checks the
  // builder's choice and not just the copied numbers.
  EXPECT_EQ(sources.lastProfile, StatsProfile::GameScore);
  EXPECT_FALSE(rig.recon.HasResponseTimeout(0, 0)) << "the result registers nothing here";

  // A play without a song: no report, no result.
  const size_t queued = Sent().size();
  rig.mgr.SendReport(GamePlay::PlayIntent{}, 0);
  rig.mgr.SendResult(GamePlay::PlayIntent{}, 0);
  EXPECT_EQ(Sent().size(), queued);
}

TEST_F(BuilderTest, PlayRequestNamesItemsAndModes) {
  struct Case {
    std::string songName;
    std::string wantName;  // 32 bytes
  } names[] = {{std::string(40, 'n'), std::string(32, 'n')},
               {"Night", std::string("Night") + std::string(27, '\0')}};
  for (const Case& c : names) {
    sources.songName = c.songName;
    rig.mgr.SendPlayRequest(kSongTwo, 1500, GamePlay::kPlayNormal, 0, 0);
    const MessageRecord bRecord = Last();
    const PlayRequest* b = bRecord.Body<PlayRequest>();
    ASSERT_NE(b, nullptr);
    // A name that fills all 32 bytes has no terminator, so the comparison reads a fixed length. It
    // also checks that a short name is padded with zeros to the end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->songName), 32), c.wantName);
    // The field holds one byte, so a longer time wraps round: 1500 seconds are sent as 220.
    EXPECT_EQ(b->playedSeconds, 1500 % 256);
    EXPECT_EQ(b->flag, 1);
  }
  EXPECT_TRUE(rig.recon.HasResponseTimeout(6, 0));
  EXPECT_TRUE(rig.Logged("ShowLoading"));

  // The song and the chart are the play's own, whatever the catalogue
  // and the loaded chart hold; a versus room names its own level.
  sources.keyMode = 0;
  sources.difficulty = 0;
  const GamePlay::PlayIntent six{.songId = 9, .keyMode = 2, .difficulty = 1};
  rig.mgr.SendPlayRequest(six, 0, GamePlay::kPlayNormal, 0, 0);
  const MessageRecord sixRecord = Last();
  EXPECT_EQ(sixRecord.Body<PlayRequest>()->songId, 9);
  // The sources' chart would give 0 * 5 + 0 + 1 = 1, so the expected 12 can only come from the
  // intent's own key mode and difficulty.
  EXPECT_EQ(sixRecord.Body<PlayRequest>()->levelKey, 2 * 5 + 1 + 1);
  sources.roomId = {7, 9};
  sources.matchLevelKey = 13;
  rig.mgr.SendPlayRequest(six, 0, GamePlay::kPlayNormal, 0, 0);
  const MessageRecord roomRecord = Last();
  EXPECT_EQ(roomRecord.Body<PlayRequest>()->levelKey, 13);
  sources.roomId = {};

  // Mode values by mode.
  struct Mode {
    GamePlay::PlayMode mode;
    uint32_t value;
    int32_t value2;
  } modes[] = {{GamePlay::kPlayFriendsFloor, 0, 22}, {GamePlay::kPlayFloor, 11, 22}, {GamePlay::kPlayRace, 11, 22},
               {GamePlay::kPlayNormal, 11, 0},       {GamePlay::kPlayGuildSong, 11, 0}};
  // Each call passes 22 and then 11. The 11 becomes modeValue except in the friends' floor mode,
  // and the 22 becomes modeValue2 only in the two floor modes and the race.
  for (const Mode& m : modes) {
    rig.mgr.SendPlayRequest(kSongTwo, 0, m.mode, 22, 11);
    const MessageRecord bRecord = Last();
    const PlayRequest* b = bRecord.Body<PlayRequest>();
    EXPECT_EQ(b->modeValue, m.value) << m.mode;
    EXPECT_EQ(b->modeValue2, m.value2) << m.mode;
  }

  // The items are the play's own, whatever the item holder lists: none go
  // as none; three go out; four are kept as taken and refused by the codec.
  sources.items = {7, 7, 7, 7};
  const MessageRecord noneBack = OnTheWire(Last());
  ASSERT_NE(noneBack.Body<PlayRequest>(), nullptr);
  EXPECT_EQ(noneBack.Body<PlayRequest>()->itemCount, 0);
  EXPECT_EQ(noneBack.Body<PlayRequest>()->itemIds[0], 0);
  const uint16_t taken[] = {301, 302, 303, 304};
  GamePlay::PlayIntent withItems = kSongTwo;
  withItems.TakeItems(std::span(taken, 3));
  rig.mgr.SendPlayRequest(withItems, 0, GamePlay::kPlayNormal, 0, 0);
  MessageRecord three = Last();
  const MessageRecord threeBack = OnTheWire(three);
  ASSERT_NE(threeBack.Body<PlayRequest>(), nullptr);
  EXPECT_EQ(threeBack.Body<PlayRequest>()->itemCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(threeBack.Body<PlayRequest>()->itemIds[i], taken[i]) << i;
  withItems.TakeItems(taken);
  rig.mgr.SendPlayRequest(withItems, 0, GamePlay::kPlayNormal, 0, 0);
  const MessageRecord fourRecord = Last();
  const PlayRequest* four = fourRecord.Body<PlayRequest>();
  EXPECT_EQ(four->itemCount, 4);
  EXPECT_EQ(four->itemIds[2], 303);
  int rc = 0;
  // The code in rc is all that matters here: the fourth item makes packing fail, so the record
  // that comes back is blank.
  OnTheWire(Last(), &rc);
  EXPECT_EQ(rc, proto::kOverLimit);
}

TEST_F(BuilderTest, HeadsAndBodiesOfTheSmallRequests) {
  const std::string longId(64, 'a');  // fills the game's field: no NUL
  std::memcpy(rig.game.openId, longId.data(), 64);
  rig.game.openIdLength = 64;
  // The rank request takes its song and level from this selection, 44 and 6. The PaPa one takes
  // them from its arguments, 9 and 3, even though both use the same body type.
  sources.selectionSongId = 44;
  sources.selectionLevelKey = 6;
  const std::string player(80, 'q');
  rig.mgr.SendFetchRank(2, 25, 25, 3, 4, 5);
  rig.mgr.SendFetchPaPaRank(9, 3, 1, 0, 3);
  rig.mgr.SendFetchSongRankDetail(2, player.c_str());
  rig.mgr.SendBuyJing(1, 2, 3);
  rig.mgr.SendFetchMsgBox(4);
  rig.mgr.SendFetchHeadUrl("friend");
  rig.mgr.SendMarkSong(12, 1);
  rig.mgr.SendFetchPost();
  rig.mgr.SendFetchSongList();
  rig.mgr.SendFetchSongsInfo();
  rig.mgr.SendLogout();
  // The checks below find each request by its position, so they depend on the order of the calls
  // above. A new call in between shifts all the indexes after it.
  std::vector<MessageRecord> q = Sent();
  ASSERT_EQ(q.size(), 11u);
  EXPECT_EQ(strnlen(q[0].head.openId, 64), 63u) << "the head's copy stops at its member";
  const FetchRankRequest* rank = q[0].Body<FetchRankRequest>();
  EXPECT_EQ(rank->songId, 44);
  EXPECT_EQ(rank->levelKey, 6);
  EXPECT_EQ(rank->rankKind, 2);
  // The last three arguments land in reverse order: 3, 4 and 5 were passed, and value1 holds the 5
  // while value3 holds the 3.
  EXPECT_EQ(rank->value1, 5);
  EXPECT_EQ(rank->value2, 4);
  EXPECT_EQ(rank->value3, 3);
  const FetchRankRequest* papa = q[1].Body<FetchRankRequest>();
  EXPECT_EQ(papa->songId, 9);
  EXPECT_EQ(papa->levelKey, 3);
  EXPECT_EQ(papa->value1 + papa->value2 + papa->value3, 0);
  EXPECT_EQ(papa->count, 3);
  const FetchSongRankDetailRequest* detail = q[2].Body<FetchSongRankDetailRequest>();
  EXPECT_EQ(detail->songId, 2);
  EXPECT_EQ(strnlen(detail->openId, 64), 63u);
  const FetchMsgBoxPageRequest* jing = q[3].Body<FetchMsgBoxPageRequest>();
  EXPECT_EQ(jing->kind + jing->start + jing->pageSize, 6);
  EXPECT_EQ(q[4].Body<FetchMsgBoxRequest>()->flag1, 0);
  EXPECT_EQ(q[4].Body<FetchMsgBoxRequest>()->kind, 4);
  ASSERT_EQ(q[5].Body<FetchHeadUrlRequest>()->playerCount, 1);
  EXPECT_STREQ(q[5].Body<FetchHeadUrlRequest>()->players[0].openId, "friend");
  EXPECT_EQ(q[6].Body<MarkSongRequest>()->mark, 1);
  // The post request: version and hash only.
  EXPECT_EQ(q[7].head.msgId, 1501u);
  EXPECT_EQ(q[7].head.platform, 0);
  EXPECT_EQ(q[7].head.openId[0], 0);
  EXPECT_EQ(q[7].head.openKey[0], 0);
  EXPECT_EQ(q[7].head.openIdHash, rig.game.openIdHash);
  EXPECT_EQ(q[7].Body<YARN_FetchPostRequest>()->flag, 1);
  EXPECT_EQ(q[9].Body<FetchSongRequest>()->clientVersion, rig.services.versionNumber);
  EXPECT_EQ(q[10].head.msgId, 103u);
  EXPECT_TRUE(rig.mgr.m_bLogoutSent);
  rig.mgr.m_bLogoutSent = false;
}

TEST_F(BuilderTest, NotConnectedNothingIsQueuedButLoginAndActiveLogin) {
  rig.mgr.m_bConnected = false;
  sources.judged.resize(3);
  const std::vector<std::function<void()>> builders = {
      [&] { rig.mgr.SendLogout(); },
      [&] { rig.mgr.SendFetchSongList(); },
      [&] { rig.mgr.SendFetchSongsInfo(); },
      [&] { rig.mgr.SendPlayRequest(kSongTwo, 0, GamePlay::kPlayNormal, 0, 0); },
      [&] { rig.mgr.SendReport(kPlayed, 0); },
      [&] { rig.mgr.SendResult(kPlayed, 0); },
      [&] { rig.mgr.SendFetchRank(0, 0, 25, 0, 0, 0); },
      [&] { rig.mgr.SendFetchPaPaRank(1, 1, 0, 0, 3); },
      [&] { rig.mgr.SendFetchSongRankDetail(2, "x"); },
      [&] { rig.mgr.SendBuyJing(1, 1, 1); },
      [&] { rig.mgr.SendFetchMsgBox(1); },
      [&] { rig.mgr.SendFetchHeadUrl("x"); },
      [&] { rig.mgr.SendMarkSong(1, 1); },
      [&] { rig.mgr.SendFetchPost(); },
  };
  for (const auto& build : builders) build();
  EXPECT_EQ(Sent().size(), 0u);
  // A wait registered for a request that was not queued would later report a time-out for
  // something that was not sent.
  EXPECT_EQ(rig.recon.ResponseTimeoutCount(), 0u);
  // These two are queued even without a connection, and in the order they were called.
  rig.mgr.SendActiveLoginRequest(3);
  rig.mgr.SendLoginRequest();
  std::vector<MessageRecord> q = Sent();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].Body<ActiveLoginRequest>()->day, 3);
  EXPECT_EQ(q[1].head.msgId, 101u);
  EXPECT_TRUE(rig.recon.HasResponseTimeout(5, 0));
}

TEST_F(BuilderTest, RequestRecordAndKeptRecords) {
  MessageRecord& r = rig.mgr.PrepareRequest();
  EXPECT_EQ(r.head.msgId, 0u);
  EXPECT_EQ(r.head.version, 155);
  EXPECT_EQ(r.head.platform, 5);
  EXPECT_EQ(r.body.Desc(), nullptr);
  // The record is copied first, so clearing it does not touch the one that PrepareRequest handed
  // out by reference.
  MessageRecord own = r;
  MessageManager::ClearRequest(own);
  EXPECT_EQ(own.head.version, 0);

  // Only the bit 0x04 counts: it decides the returned value and is the only one left afterwards.
  // 0x0E gives 1 and leaves 0x04, while 0x0A lacks the bit, gives 0 and leaves nothing.
  struct Case {
    uint8_t byte;
    int taken;
    uint8_t left;
  } cases[] = {{0x0E, 1, 0x04}, {0x0A, 0, 0x00}, {0x04, 1, 0x04}};
  for (const Case& c : cases) {
    MessageRecord a;
    a.head.msgId = 102;
    a.SetBody<LoginResponse>().activity.flags4 = c.byte;
    a.Body<LoginResponse>()->activity.activeLoginFlag = 9;
    rig.mgr.SetLoginResponse(a);
    EXPECT_EQ(rig.mgr.GetActiveLoginFlag(), 9);
    EXPECT_EQ(rig.mgr.TakeActiveLoginShown(), c.taken) << int(c.byte);
    EXPECT_EQ(rig.mgr.GetLoginResponse()->activity.flags4, c.left);
  }
  rig.mgr.SetActiveLoginShown();
  EXPECT_EQ(rig.mgr.GetLoginResponse()->activity.flags4, 0x04);

  MessageRecord score;
  score.head.msgId = 215;
  GameScoreResponse& s = score.SetBody<GameScoreResponse>();
  s.grade = 6;
  s.score = 812345;
  s.flag8 = 1;
  s.perfectCount = 99;
  rig.mgr.SetLastResult(&score);
  // A null answer leaves the kept result as it was, so the score and flag of the first call can
  // still be read below.
  rig.mgr.SetLastResult(nullptr);
  EXPECT_EQ(rig.mgr.GetLastResult().score, 812345);
  EXPECT_EQ(rig.mgr.GetLastResult().flag8, 1);
}
