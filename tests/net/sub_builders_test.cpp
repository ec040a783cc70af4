// The sub-message builders: every one's sub id, the values that need care,
// the PaPa play's three requests, the guild chat's reduced head, texts cut
// to their members, and the connected test.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/stage_id.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "net/request_sources.h"
#include "tests/net/manager_fixture.h"

using GamePlay::MessageManager;
using GamePlay::PaPaJudgementEntry;
using nettest::ManagerTest;
namespace StageId = GamePlay::StageId;

namespace {

// The played song differs from the catalogue's current one (2), so a
// result that named the selection's song would show.
const GamePlay::PlayIntent kPlayed{.songId = 9};

// The fixture lets the builders run without a server: the connected flag is set by hand, requests
// stay in the manager's queue, and the tests read them there or pack them themselves.
class SubBuilders : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // With the flag false, the builders tried below queue nothing except the map entry, so nearly
    // every check would find an empty queue.
    rig.mgr.m_bConnected = true;
  }
  void TearDown() override {
    // The flag was set without a connection behind it, so it is taken back before the base class
    // tears down.
    rig.mgr.m_bConnected = false;
    ManagerTest::TearDown();
  }
  // Returns a copy of the newest request, or an empty record when nothing is queued. Tests that
  // keep a pointer from Body hold the copy in a local first, since the pointer must not outlive
  // its record.
  MessageRecord Last() {
    std::vector<MessageRecord> q = rig.mgr.QueuedRequests();
    return q.empty() ? MessageRecord{} : q.back();
  }
  // Packs as the pump would at `version`; the bytes after the head.
  std::vector<uint8_t> Body(const MessageRecord& r, int version) {
    std::vector<uint8_t> buf(70000), head(1000);
    proto::PackBuffer p{buf.data(), 0, buf.size()};
    EXPECT_EQ(PackMsg(r, p, version), 0);
    // The head is packed a second time on its own just to learn its length. Cutting that many
    // bytes off the whole message leaves the sub id and the body.
    proto::PackBuffer h{head.data(), 0, head.size()};
    PackMsgHead(r.head, h);
    return std::vector<uint8_t>(buf.begin() + static_cast<long>(h.used), buf.begin() + static_cast<long>(p.used));
  }
};

}  // namespace

TEST_F(SubBuilders, EverySubIdWithItsHead) {
  MessageManager& m = rig.mgr;
  const std::string token = "access-token";
  struct Case {
    // A sub id need not be unique in the table: 308 stands twice, as SendFetchFloorInfo and
    // SendFetchFloorState send the same request id.
    int subId;
    std::function<void()> build;
  } cases[] = {
      {308, [&] { m.SendFetchFloorInfo(); }},       {308, [&] { m.SendFetchFloorState(); }},
      {310, [&] { m.SendFloorResult(0, 1, 2, 3); }}, {312, [&] { m.SendOpenFloorBox(1); }},
      {314, [&] { m.SendRaceApply(1, 2); }},        {316, [&] { m.SendEnterRace(1); }},
      {318, [&] { m.SendGALA2013GetSong(1); }},     {320, [&] { m.SendSummarize(kPlayed, 1, 2, 3, 4); }},
      {322, [&] { m.SendBuyGoods(7, 0); }},         {324, [&] { m.SendFetchFloorRank(10, 0, 25); }},
      {326, [&] { m.SendFloorQuery(); }},           {332, [&] { m.SendMessageBoxAction(1, "key"); }},
      {338, [&] { m.SendFetchMusicInfo(2, 1, 2); }},   {347, [&] { m.SendFetchFriendGifts(); }},
      {355, [&] { m.SendActivityEvent(1, 2); }},    {359, [&] { m.SendSelectSong(2, 1); }},
      {365, [&] { m.SendGamePause(); }},            {366, [&] { m.SendGameResume(); }},
      {373, [&] { m.SendMainPageQuery(); }},        {385, [&] { m.SendRevive(2, 1); }},
      {387, [&] { m.SendPaPaPlay(1, 1, 3, 0); }},   {389, [&] { m.SendPaPaReport(1, 1, {}, 0); }},
      {391, [&] { m.SendPaPaResult(1, 1, 0); }},    {412, [&] { m.SendPaPaPageQuery(1, 0, 20); }},
      {418, [&] { m.SendFetchItems(); }},           {420, [&] { m.SendSelectModeQuery(); }},
      {422, [&] { m.SendFetchQuests(); }},          {425, [&] { m.SendReceiveQuestPrize(1, 2); }},
      {429, [&] { m.SendMainPageFlag(0); }},        {433, [&] { m.SendOperationReport(1, 2); }},
      {434, [&] { m.SendPvpEnter(3); }},            {438, [&] { m.SendOpenPvpBox(1); }},
      {440, [&] { m.SendFetchPvpInfo(1); }},        {442, [&] { m.SendFetchPvpResult(1, 2); }},
      {445, [&] { m.SendPvpMainQuery(); }},         {450, [&] { m.SendFetchSurviveActInfo(); }},
      {452, [&] { m.SendSurviveBegin(1, 0, 20); }}, {454, [&] { m.SendSurviveResult(kPlayed, 1, 2); }},
      {457, [&] { m.SendFetchRoleData(); }},        {461, [&] { m.SendRoleInfoRequest(1); }},
      {463, [&] { m.SendRoleUpgrade(1); }},         {465, [&] { m.SendChangeRole(1); }},
      {470, [&] { m.SendPvpScoreQuery(1); }},       {478, [&] { m.SendSettingSwitch(1); }},
      {482, [&] { m.SendReceiveReward(1, 2); }},    {484, [&] { m.SendRefreshToken(); }},
      {490, [&] { m.SendMapEnter(); }},             {495, [&] { m.SendFriendsFloorAction(1, 2); }},
      {497, [&] { m.SendFriendsFloorInvite("f"); }}, {499, [&] { m.SendFetchFriendFloorRank(18, 0, 25, 0); }},
      {502, [&] { m.SendCreateGuild("g", 1); }},    {504, [&] { m.SendGuildApply(1, 2); }},
      {506, [&] { m.SendGuildListRefresh(); }},     {508, [&] { m.SendGuildApplyCancel(1, 2); }},
      {516, [&] { m.SendFetchMyGuildInfo(); }},     {518, [&] { m.SendModifyGuild("g", 1, 2); }},
      {520, [&] { m.SendGuildJoinSetting(1, 2, 1, "t"); }}, {528, [&] { m.SendFetchGuildList(1); }},
      {530, [&] { m.SendFindGuild("g"); }},         {532, [&] { m.SendFetchGuildRank(1, 0, 20); }},
      {543, [&] { m.SendFetchGuildHeroes(); }},     {545, [&] { m.SendGuildPraise("p", 1); }},
      {547, [&] { m.SendFetchGuildPage(1, 2, 3); }},
      {486, [&] { m.SendKeyBuy(5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subId);
    const size_t before = rig.mgr.QueuedRequests().size();
    c.build();
    // Exactly one request per call. It stops the test on failure, because Last would otherwise
    // return the request of an earlier case and the checks below would judge the wrong one.
    ASSERT_EQ(rig.mgr.QueuedRequests().size(), before + 1);
    const MessageRecord r = Last();
    EXPECT_EQ(r.head.msgId, 300u);
    EXPECT_EQ(r.subId, c.subId);
    EXPECT_NE(r.body.Desc(), nullptr);
    // No builder is given these three values; they come from the state the base fixture prepared,
    // so this shows that each builder fills the common head.
    EXPECT_STREQ(r.head.openId, "OPENID42");
    EXPECT_STREQ(r.head.openKey, "token-of-the-test");
    EXPECT_EQ(r.head.platform, 5);
    // Every one packs at the newest version.
    std::vector<uint8_t> buf(70000);
    proto::PackBuffer p{buf.data(), 0, buf.size()};
    EXPECT_EQ(PackMsg(r, p, proto::kNewestVersion), 0);
  }

  // Not connected: nothing, but for the map entry, which waits in the
  // queue and is dropped by the next open.
  rig.mgr.m_bConnected = false;
  const size_t before = rig.mgr.QueuedRequests().size();
  // Every builder runs again with the flag off. The queue may grow by one over the whole round,
  // and the last sub id tells that the one is the map entry.
  for (const Case& c : cases) c.build();
  EXPECT_EQ(rig.mgr.QueuedRequests().size(), before + 1);
  EXPECT_EQ(Last().subId, 490);
  rig.mgr.OpenConnect(5);
  EXPECT_EQ(rig.mgr.SendQueueSize(), 0u);
}

TEST_F(SubBuilders, ValuesInTheirWireOrder) {
  MessageManager& m = rig.mgr;
  // These values reach the requests without being passed to the builders. Key mode 1 and
  // difficulty 2 give the chart key 5 + 2 + 1 = 8 that the race and survival results carry.
  sources.floorNodeId = 31;
  sources.keyMode = 1;
  sources.difficulty = 2;
  rig.game.raceId = 909;
  sources.stats.hitCount = 55;

  m.SendFloorResult(1, 80, 77, 8);
  const MessageRecord floor = Last();
  const FloorResultRequest* f = floor.Body<FloorResultRequest>();
  EXPECT_EQ(f->gameOver, 1);
  EXPECT_EQ(f->hp, 80u);
  EXPECT_EQ(f->floorToken, 77u);
  EXPECT_EQ(f->floorId, 31u);
  EXPECT_EQ(f->stats.hitCount, 55u);
  EXPECT_EQ(f->playMode, 8);
  // The fake sources remember which profile the statistics were last asked for, so this tells that
  // the builder asked for the floor's set and not another result's.
  EXPECT_EQ(sources.lastProfile, StatsProfile::FloorResult);

  m.SendSummarize(kPlayed, 1, 2, 99, 4);
  const MessageRecord race = Last();
  const RaceResultRequest* rr = race.Body<RaceResultRequest>();
  // The race id is the last argument here, not the 909 of the game state. SendFetchMusicInfo below
  // does the opposite: it takes no race id and sends 909.
  EXPECT_EQ(rr->raceId, 4u);
  EXPECT_EQ(rr->signUpState, 1);
  EXPECT_EQ(rr->division, 2);
  EXPECT_EQ(rr->songId, 9) << "the played song";
  EXPECT_EQ(rr->levelKey, 8);
  EXPECT_EQ(sources.lastProfile, StatsProfile::RaceResult);

  m.SendFetchMusicInfo(2, 3, 4);
  const MessageRecord music = Last();
  EXPECT_EQ(music.Body<FetchMusicInfoRequest>()->raceId, 909u);
  EXPECT_EQ(music.Body<FetchMusicInfoRequest>()->division, 4);

  m.SendSelectSong(2, 0);
  // The difficulty is the argument 0 and not the current 2, while the key mode is still the
  // current one: 5 + 0 + 1 = 6.
  EXPECT_EQ(Last().Body<BuySongLevelRequest>()->levelKey, 6) << "the chart's key mode, the given difficulty";

  m.SendReceiveQuestPrize(1, 2);
  const MessageRecord quest = Last();
  // The quest id is the first argument and value1 the second; the two differ here so that a swap
  // would show.
  EXPECT_EQ(quest.Body<ReceiveQuestPrizeRequest>()->value1, 2u);
  EXPECT_EQ(quest.Body<ReceiveQuestPrizeRequest>()->questId, 1u);

  m.SendOperationReport(5, 6);
  EXPECT_EQ(Last().Body<OperationReportRequest>()->count, 1u);

  // The request carries the opposite of the argument: 1 goes out as switchOn 0, and 0 as switchOn
  // 1. A caller that passes the wanted state gets the reverse.
  m.SendSettingSwitch(1);
  EXPECT_EQ(Last().Body<SettingSwitchRequest>()->switchOn, 0);
  m.SendSettingSwitch(0);
  EXPECT_EQ(Last().Body<SettingSwitchRequest>()->switchOn, 1);

  // The arguments are kind, first, count and floor, in that order. Four different numbers make
  // sure that no two members can be exchanged unseen.
  m.SendFetchFriendFloorRank(18, 5, 25, 3);
  const MessageRecord friends = Last();
  const FetchFriendFloorRankRequest* fr = friends.Body<FetchFriendFloorRankRequest>();
  EXPECT_EQ(fr->kind, 18);
  EXPECT_EQ(fr->floor, 3);
  EXPECT_EQ(fr->first, 5);
  EXPECT_EQ(fr->count, 25);

  // Unlike the friend rank above, the kind comes last here, after first and count.
  m.SendFetchGuildPage(1, 2, 3);
  const MessageRecord page = Last();
  EXPECT_EQ(page.Body<FetchGuildPageRequest>()->kind, 3);
  EXPECT_EQ(page.Body<FetchGuildPageRequest>()->first, 1);
  EXPECT_EQ(page.Body<FetchGuildPageRequest>()->count, 2);

  m.SendSurviveResult(kPlayed, 12, 95);
  const MessageRecord survive = Last();
  const SurviveResultRequest* s = survive.Body<SurviveResultRequest>();
  EXPECT_EQ(s->activityId, 12u);
  EXPECT_EQ(s->songId, 9) << "the played song";
  EXPECT_EQ(s->levelKey, 8);
  EXPECT_EQ(s->value1, 0);
  EXPECT_EQ(s->playSeconds, 95u);
  EXPECT_EQ(sources.lastProfile, StatsProfile::SurviveResult);

  m.SendFetchPvpResult(7, 8);
  EXPECT_EQ(Last().Body<FetchPvpResultRequest>()->matchId, (LongId{7, 8}));
  EXPECT_TRUE(rig.Logged("ShowLoading"));

  // A play without a song sends no race or survival result; a song the
  // catalogue does not hold, no music information.
  const size_t queued = rig.mgr.QueuedRequests().size();
  m.SendSummarize(GamePlay::PlayIntent{}, 1, 2, 3, 4);
  m.SendFetchMusicInfo(-1, 1, 2);
  m.SendFetchMusicInfo(9999, 1, 2);
  m.SendSurviveResult(GamePlay::PlayIntent{}, 1, 2);
  EXPECT_EQ(rig.mgr.QueuedRequests().size(), queued);
}

TEST_F(SubBuilders, ThePaPaPlayStartReportAndResult) {
  sources.items = {401, 402};
  sources.roomId = LongId{3, 4};
  rig.mgr.SendPaPaPlay(501, 2, 1234, 2);
  const MessageRecord play = Last();
  const PaPaPlayRequest* p = play.Body<PaPaPlayRequest>();
  EXPECT_EQ(p->songId, 501);
  EXPECT_EQ(p->difficulty, 2);
  // The member is one byte, so only the low eight bits of the seconds are sent: 1234 - 4 * 256 =
  // 210.
  EXPECT_EQ(p->playedSeconds, 1234 % 256);
  EXPECT_EQ(p->itemCount, 2);
  EXPECT_EQ(p->itemIds[1], 402);
  EXPECT_EQ(p->flag, 1);
  EXPECT_EQ(p->roomId, (LongId{3, 4}));
  // A play start waits for its answer, so sending it also starts a response timeout.
  EXPECT_TRUE(rig.recon.HasResponseTimeout(9, 0));

  // More entries than one report can hold. The three remainders give neighbouring entries
  // different values, so a report that began one entry off would not match.
  std::vector<PaPaJudgementEntry> list(450);
  for (size_t i = 0; i < list.size(); ++i)
    list[i] = PaPaJudgementEntry{static_cast<int32_t>(i % 3), static_cast<uint8_t>(i % 5), static_cast<uint8_t>(i % 2)};
  const int32_t before = rig.mgr.PaPaReportCounter();
  rig.mgr.SendPaPaReport(501, 2, list, 400);
  const MessageRecord report = Last();
  const PaPaReportRequest* r = report.Body<PaPaReportRequest>();
  EXPECT_EQ(r->songId, 501);
  EXPECT_EQ(r->difficulty, 2);
  // The last argument is the first entry to send: from 400 the list of 450 has 50 left. Each note
  // keeps its index in the whole list, 400 to 449, not its place in the report.
  ASSERT_EQ(r->noteCount, 50);
  EXPECT_EQ(r->notes.front().noteIndex, 400);
  EXPECT_EQ(r->notes.back().noteIndex, 449);
  // The judgement goes out one higher than it is stored: entry 401 holds 401 % 3 = 2 and is sent
  // as 3.
  EXPECT_EQ(r->notes[1].judgement, 401 % 3 + 1);
  EXPECT_EQ(r->notes[1].noteKind, 401 % 5) << "the random mark";
  // The entry's third value picks the flag: 0 at entry 400 is sent as 2, and 1 at entry 401 is
  // sent as 1.
  EXPECT_EQ(r->notes[0].flag, 2) << "a later hold point";
  EXPECT_EQ(r->notes[1].flag, 1) << "a note's first judgement";
  EXPECT_EQ(r->reportSeq, static_cast<uint32_t>(before + 1));
  rig.mgr.SendPaPaReport(501, 2, list, 0);
  // One report takes at most 200 notes, even with 450 waiting. The whole list therefore needs
  // three, starting at 0, 200 and 400, with 200, 200 and 50 notes.
  EXPECT_EQ(Last().Body<PaPaReportRequest>()->noteCount, 200);
  // The counter goes up by one for each report and the raised value is sent, so the first report
  // carried before + 1.
  EXPECT_EQ(rig.mgr.PaPaReportCounter(), before + 2);
  EXPECT_EQ(rig.mgr.ReportCounter(), 0) << "the key-mode counter is its own";

  // The game-over result goes first on purpose: once the ordinary one below has started its
  // timeout, the check that this one starts none could no longer be made.
  rig.mgr.SendPaPaResult(501, 2, 1);
  const MessageRecord resultRecord = Last();
  const PaPaResultRequest* result = resultRecord.Body<PaPaResultRequest>();
  EXPECT_EQ(result->songId, 501);
  EXPECT_EQ(result->difficulty, 2);
  EXPECT_EQ(result->gameOver, 1);
  EXPECT_FALSE(rig.recon.HasResponseTimeout(7, 0)) << "flag 1 waits for nothing";
  EXPECT_EQ(sources.lastProfile, StatsProfile::PaPaResult);
  rig.mgr.SendPaPaResult(501, 2, 0);
  EXPECT_TRUE(rig.recon.HasResponseTimeout(7, 0));
}

// A song the requests cannot hold whole would reach the server as another
// song: nothing goes.
TEST_F(SubBuilders, APaPaSongTheRequestsCannotHoldSendsNothing) {
  const std::vector<PaPaJudgementEntry> list(3);
  const size_t queued = rig.mgr.QueuedRequests().size();
  // A song id must fit 1 to 65535 and a difficulty 1 to 255. Cut to their members, 65536 and 256
  // would both turn into 0, and song -1 into 65535, a song id that is allowed.
  const std::pair<int, int> unsendable[] = {{0, 1}, {-1, 1}, {65536, 1}, {1, 0}, {1, -1}, {1, 256}};
  for (auto [songId, difficulty] : unsendable) {
    rig.mgr.SendPaPaPlay(songId, difficulty, 1, 0);
    rig.mgr.SendPaPaReport(songId, difficulty, list, 0);
    rig.mgr.SendPaPaResult(songId, difficulty, 0);
    EXPECT_EQ(rig.mgr.QueuedRequests().size(), queued) << songId << "/" << difficulty;
  }
  // A refused play must not start the timeout either, or the client would wait for an answer to a
  // request it never sent.
  EXPECT_FALSE(rig.recon.HasResponseTimeout(9, 0));
  rig.mgr.SendPaPaPlay(65535, 255, 1, 0);
  EXPECT_EQ(Last().Body<PaPaPlayRequest>()->songId, 65535) << "the widest pair still goes";
}

TEST_F(SubBuilders, TextsStopAtTheirMembersAndTokensTravel) {
  // Longer than any of the text members tried here, so each builder has to cut it.
  const std::string longText(200, 'x');
  struct Case {
    int subId;
    std::function<void()> build;
    std::function<const char*(const MessageRecord&)> text;
    // The length expected in the request. A long text stops at 63 or 127 characters, which leaves
    // one byte for the ending zero; the short mail key passes whole with its 6.
    size_t want;
  } cases[] = {
      {502, [&] { rig.mgr.SendCreateGuild(longText.c_str(), 1); },
       [](const MessageRecord& r) { return r.Body<CreateGuildRequest>()->guildName; }, 63},
      {530, [&] { rig.mgr.SendFindGuild(longText.c_str()); },
       [](const MessageRecord& r) { return r.Body<FindGuildRequest>()->text; }, 63},
      {518, [&] { rig.mgr.SendModifyGuild(longText.c_str(), 0, 0); },
       [](const MessageRecord& r) { return r.Body<ModifyGuildRequest>()->guildName; }, 63},
      {545, [&] { rig.mgr.SendGuildPraise(longText.c_str(), 1); },
       [](const MessageRecord& r) { return r.Body<GuildPraiseRequest>()->openId; }, 63},
      {497, [&] { rig.mgr.SendFriendsFloorInvite(longText.c_str()); },
       [](const MessageRecord& r) { return r.Body<FriendsFloorInviteRequest>()->friendOpenId; }, 63},
      {520, [&] { rig.mgr.SendGuildJoinSetting(1, 2, 1, longText.c_str()); },
       [](const MessageRecord& r) { return r.Body<GuildJoinSettingRequest>()->announcement[0]; }, 127},
      {534, [&] { rig.mgr.SendGuildMsgRequest(longText.c_str()); },
       [](const MessageRecord& r) { return r.Body<GuildMsgRequest>()->text; }, 127},
      {332, [&] { rig.mgr.SendMessageBoxAction(2, "mail-7"); },
       [](const MessageRecord& r) { return r.Body<MailActionRequest>()->mailKey; }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subId);
    c.build();
    const MessageRecord r = Last();
    ASSERT_EQ(r.subId, c.subId);
    EXPECT_EQ(strnlen(c.text(r), 256), c.want);
  }

  const std::string pay(256, 'p');  // the whole member: 255 go out
  // Copied as raw bytes because the token fills the member to its end and no ending zero fits. The
  // length beside it says 256, and the builder must still send a text that ends, so the last
  // character is given up.
  std::memcpy(rig.game.payToken, pay.data(), pay.size());
  rig.game.payTokenLength = 256;
  rig.mgr.SendBuyGoods(11, 0);
  const MessageRecord goods = Last();
  EXPECT_EQ(strnlen(goods.Body<BuyGoodsRequest>()->payToken, 256), 255u);
  EXPECT_EQ(goods.Body<BuyGoodsRequest>()->goodsId, 11u);
  rig.mgr.SendRefreshToken();
  EXPECT_STREQ(Last().Body<RefreshTokenRequest>()->openKey, "token-of-the-test");
}

TEST_F(SubBuilders, TheGuildChatPairCarriesOnlyItsIdAndTheOpenId) {
  sources.guildId = LongId{0x01020304, 0x05060708};
  // The cursor in the request is unsigned, so a marker of -1 goes out as 0xFFFFFFFF.
  rig.mgr.guildChatMarker = -1;
  rig.mgr.SendGuildMsgRequest("hello");
  rig.mgr.SendGetGuildMsg();
  std::vector<MessageRecord> q = rig.mgr.QueuedRequests();
  ASSERT_EQ(q.size(), 2u);
  for (const MessageRecord& r : q) {
    EXPECT_EQ(r.head.msgId, 300u);
    EXPECT_STREQ(r.head.openId, "OPENID42");
    // Only the open id is filled in. The other sub-messages send platform 5 and the open key in
    // the same head, so a shared head filler cannot be used unchanged for these two.
    EXPECT_EQ(r.head.openIdHash, 0u);
    EXPECT_EQ(r.head.platform, 0);
    EXPECT_EQ(r.head.openKey[0], 0);
  }
  EXPECT_EQ(q[0].Body<GuildMsgRequest>()->guildId, sources.guildId);
  EXPECT_EQ(q[1].Body<GetGuildMsgRequest>()->msgCursor, 0xFFFFFFFFu);

  // At version 141 the chat request is its sub id alone; at 142 it has its
  // body.
  EXPECT_EQ(Body(q[0], 141), (std::vector<uint8_t>{0, 0, 2, 22}));
  // The four bytes at version 141 are the sub id, highest byte first: 2 * 256 + 22 = 534. Anything
  // longer than four therefore means that a body follows.
  EXPECT_GT(Body(q[0], 142).size(), 4u);
}

TEST_F(SubBuilders, GuildNamesAreCutAtTheLastWholeCharacter) {
  MessageManager& m = rig.mgr;
  // 21 three-byte characters fill 63 bytes; one ASCII letter before them
  // leaves room for only 20 of them.
  std::string star;
  // 22 characters make 66 bytes, three more than the 63 that fit, so even the name without a
  // letter in front is cut.
  for (int i = 0; i < 22; ++i) star += "\xe6\x98\x9f";
  const struct {
    std::string name;
    // Bytes that go out. After "ab" 61 bytes are left, which hold 20 whole characters: 2 + 60 =
    // 62. One-byte letters use all 63, and a short name is not touched.
    size_t sent;
  } cases[] = {{star, 63}, {"a" + star, 61}, {"ab" + star, 62}, {std::string(70, 'n'), 63}, {"Owls", 4}};
  for (const auto& c : cases) {
    m.SendCreateGuild(c.name.c_str(), 4);
    const MessageRecord created = Last();
    const CreateGuildRequest* create = created.Body<CreateGuildRequest>();
    ASSERT_NE(create, nullptr);
    // Comparing the text and not just its length also catches a cut inside a character, which
    // would leave one or two stray bytes at the end.
    EXPECT_EQ(std::string(create->guildName), c.name.substr(0, c.sent));
    EXPECT_EQ(create->area, 4);
    m.SendModifyGuild(c.name.c_str(), 1, 3);
    const MessageRecord modified = Last();
    const ModifyGuildRequest* modify = modified.Body<ModifyGuildRequest>();
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(std::string(modify->guildName), c.name.substr(0, c.sent));
    // The second argument says whether an area is given and the third is the area, stored as the
    // first element of a list; SendCreateGuild takes the area alone.
    EXPECT_EQ(modify->hasArea, 1);
    EXPECT_EQ(modify->area[0], 3);
  }
}
