// The connection's roads against the real local server: the game's
// development login, a whole play's requests from the real builders with the
// game's own sources, and a reconnect after the server dropped the line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bootstrap/request_sources.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/song_catalogue.h"
#include "fakes/fake_request_sources.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"

using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;
namespace StageId = GamePlay::StageId;

namespace {

// The play the requests belong to: First Light.
const GamePlay::PlayIntent kPlayed{.songId = 1};

// Gathers the answers a test waits for: a record the dispatcher passes for one of the ids is
// stored by value in got, in order of arrival, so the tests can count the records and pick them by
// index. The dispatcher is given this object's address, so the destructor has to unregister it
// before the object goes.
struct Inbox : GamePlay::MsgHander {
  explicit Inbox(std::vector<int32_t> ids) {
    // The ids are set before registering, so the dispatcher never meets a handler with an empty
    // list.
    m_msgIds = std::move(ids);
    MessageDispatcher::GetInstance()->RegisterHandler(this);
  }
  ~Inbox() override { MessageDispatcher::GetInstance()->UnregisterHandler(this); }
  void HanderMessage(const MessageRecord* r) override { got.push_back(*r); }
  std::vector<MessageRecord> got;
};

// Connects and logs in with the rig's identity.
void LogIn(lbtest::NetRig& rig) {
  rig.mgr.OpenConnectFerry(GamePlay::kPlatformGuest);
  rig.mgr.SendLoginRequest();
  // A failed ASSERT in a helper returns from the helper alone: the calling test records the
  // failure and carries on without a login.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.mgr.m_bLoggedIn.load(); })) << ::testing::PrintToString(rig.log);
}

// Puts the process-wide singletons that the request builders read into a known state for one test.
// They outlive the test, so the constructor clears what an earlier one may have left before it
// fills them, and the destructor empties the judgements and the catalogue again. The key mode, the
// difficulty and the statistics are set here but not restored at the end.
class PlayState {
 public:
  PlayState() : sources_(&bootSources_) {
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    EXPECT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 0;
    GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
    result->judgements.clear();
    // The first value is 5 for i = 0, 7, 14 up to 1232, which makes 1232 / 7 + 1 = 177 of the 1234
    // judgements, and 0 for the rest. The play test expects that 177 as its miss count, so the two
    // change together.
    for (int i = 0; i < 1234; ++i) result->AddJudgement(GamePlay::ResultJudgement{i % 7 == 0 ? 5 : 0, 0, i, i});
    GamePlay::PlayStatistics::GetInstance()->Reset();
  }
  ~PlayState() {
    GamePlay::PlayResult::GetInstance()->judgements.clear();
    GamePlay::SongCatalog::GetInstance()->ResetForTesting();
  }

 private:
  // Declared before sources_, which takes its address in the constructor; members are destroyed in
  // reverse, so the pointer holds for the whole life of sources_.
  GamePlay::BootRequestSources bootSources_;
  lbtest::ScopedRequestSources sources_;
};

}  // namespace

// Login, the two balances with the pay token, the song data and the main
// page: the game's own road, as --dev-login drives it.
TEST(NetRoad, DevLoginReachesTheMainPageWithoutShowingItsToken) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::GameProcess game({"--dev-login", "road-tester:sekrit-token"}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 0 -> 25")) << game.Output() << server.Output();
  // No script quits this game, so Stop ends it; the outputs are copied afterwards and the searches
  // below run over fixed texts.
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  const std::string served = server.Output();
  EXPECT_NE(out.find("Game::ChangeStage 13 -> 0"), std::string::npos) << out;
  EXPECT_NE(served.find("game received MsgID_Login_Request"), std::string::npos) << served;
  EXPECT_NE(served.find("sent MsgID_Login_Response"), std::string::npos) << served;
  EXPECT_NE(served.find("openId \"road-tester\""), std::string::npos) << served;
  // The log gives only the length of the part after the colon, here 12 characters.
  EXPECT_NE(served.find("openKey (secret, 12 characters)"), std::string::npos) << served;
  EXPECT_NE(served.find("platform 5"), std::string::npos) << served;
  EXPECT_NE(out.find("LoginResponse::Result=0"), std::string::npos) << out;
  EXPECT_NE(out.find("Recv: MsgID_FetchSong_Response"), std::string::npos) << out;
  // In this order: the two balances (kind 0, then 1), encrypted, then the
  // song data request.
  const size_t first = served.find("game received MsgID_FetchBalance_Request encrypted");
  // Starting one past the first hit finds the next one. Had the first search failed, npos + 1
  // wraps to 0, this search fails too, and the ASSERT on second covers both.
  const size_t second = served.find("game received MsgID_FetchBalance_Request encrypted", first + 1);
  const size_t songs = served.find("game received MsgID_FetchSong_Request encrypted");
  ASSERT_NE(second, std::string::npos) << served;
  ASSERT_NE(songs, std::string::npos) << served;
  EXPECT_LT(second, songs);
  EXPECT_LT(served.find("balanceKind 0", first), served.find("balanceKind 1", first));
  EXPECT_NE(served.find("sent MsgID_FetchSong_Response"), std::string::npos) << served;
  // Searching for the token's first part also catches a log that prints it cut short.
  EXPECT_EQ(out.find("sekrit"), std::string::npos) << "no token in the game's log";
  EXPECT_EQ(served.find("sekrit"), std::string::npos) << "nor in the server's";
}

TEST(NetRoad, APlaysRequestsFromTheRealBuildersAndTheirAnswers) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  PlayState play;
  lbtest::NetRig rig(server.GamePort());
  rig.AddStages({StageId::kGame});
  Inbox inbox({108, 110, 215});
  // Balance and revive answers share message id 300 and differ by subId. Their own inbox keeps
  // them out of the positions counted in the other one. Both inboxes exist before LogIn, because
  // the login already brings the balances.
  Inbox subs({300});
  LogIn(rig);
  // Builds a new vector of copies on each call, so the count grows while the rig runs. The result
  // is a temporary: the checks below read a body within the same expression and keep no pointer to
  // it.
  auto sub = [&](int32_t id) {
    std::vector<MessageRecord> found;
    for (const MessageRecord& r : subs.got)
      if (r.subId == id) found.push_back(r);
    return found;
  };
  // The balances the login asked for, by kind (player.txt).
  ASSERT_TRUE(rig.RunUntil([&] { return sub(352).size() == 2; })) << server.Output();
  EXPECT_EQ(sub(352)[0].Body<FetchBalanceResponse>()->balance, 1200u);
  EXPECT_EQ(sub(352)[1].Body<FetchBalanceResponse>()->balanceKind, 1);

  rig.mgr.SendPlayRequest(kPlayed, 0, GamePlay::kPlayNormal, 0, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 1; }));
  const PlayResponse* start = inbox.got[0].Body<PlayResponse>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->result, 0);
  EXPECT_EQ(start->rewardValues[4], 160);
  EXPECT_EQ(start->protectSeconds, 3);

  // Each request starts at the next slice of the judgements. Three requests cover 1234 for a step
  // from 412 to 616; a step outside that range changes the counts of 4 and 5 expected here and
  // below.
  for (int first = 0; first < 1234; first += MessageManager::kReportNotesPerRequest) rig.mgr.SendReport(kPlayed, first);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 4; }));
  // Index 0 is the answer to the play request, so index k is the k-th report's answer, numbered
  // from 1.
  for (int k = 1; k <= 3; ++k) {
    const ReportResponse* r = inbox.got[static_cast<size_t>(k)].Body<ReportResponse>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reportSeq, k);
  }

  // A revive of the running play: play.txt's one free revive of the day.
  rig.mgr.SendRevive(1, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return sub(386).size() == 1; })) << server.Output();
  EXPECT_EQ(sub(386)[0].Body<ReviveResponse>()->result, 0);
  EXPECT_EQ(sub(386)[0].Body<ReviveResponse>()->value, 0) << "none left today";

  rig.mgr.SendResult(kPlayed, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 5; }));
  const GameScoreResponse* score = inbox.got[4].Body<GameScoreResponse>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->result, 0);
  EXPECT_EQ(score->bestScore, 0) << "a new player's first play of the chart: no best before it";
  EXPECT_EQ(score->missCount, 177) << "every seventh judgement missed";
  EXPECT_GT(score->score, 0);
  EXPECT_NE(server.Output().find("game received MsgID_GameScore_Request"), std::string::npos) << server.Output();

}

TEST(NetRoad, AClosedLineBringsThePromptAndARetryLogsInAgain) {
  lbtest::LocalServerProcess server({"--close-after", "109", "--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  PlayState play;
  lbtest::NetRig rig(server.GamePort());
  rig.AddStages({StageId::kMainPage, StageId::kGame});
  LogIn(rig);

  // No play is started first: the report is there to make the server drop the line.
  rig.mgr.SendReport(kPlayed, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.services.boxShown; })) << ::testing::PrintToString(rig.log);
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 519 521 522"));
  // Answer 1 chooses the retry. The question gives way to the reconnecting box, and the reconnect
  // is requested only once that state is confirmed.
  rig.services.AnswerBox(1);
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 517 -1 -1"));
  ASSERT_TRUE(rig.recon.IsReconnecting());
  rig.recon.ReqReconnect(rig.Waiting(StageId::kMainPage), 6000);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged("OnReconnectResult 25 0"); })) << ::testing::PrintToString(rig.log);
  EXPECT_TRUE(rig.mgr.m_bLoggedIn);
  EXPECT_TRUE(rig.Logged("HideGameBox")) << "the reconnecting box closes";
  const std::string served = server.Output();
  // The dump tells the logins apart: relogin 0 is the first, relogin 1 the one made by the retry.
  const size_t second = served.find("relogin 1");
  EXPECT_NE(second, std::string::npos) << served;
  EXPECT_NE(served.find("relogin 0"), std::string::npos) << served;
}

// What the server sends unasked after a login: notices (one without a
// message), a chart flag, owned levels and a song change; confirming the
// notices opens their links, newest first.
TEST(NetRoad, NoticesAndChangesTheServerSendsAfterLogin) {
  // Declared before the server, so the folder outlives the process that was given a file in it.
  lbtest::TempDir dir;
  const std::string file = dir.Write("after-login.txt",
                                     "notice News|First notice|https://a.test/1\n"
                                     "notice Empty||https://a.test/never\n"
                                     "notice News|Second notice|https://a.test/2\n"
                                     "chart 2 1 1\n"
                                     "levels 3:2 4:1\n"
                                     "song-change 3 0 0\n");
  lbtest::LocalServerProcess server({"--after-login", file});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  PlayState play;
  lbtest::NetRig rig(server.GamePort());
  rig.AddStages({StageId::kMainPage});
  LogIn(rig);
  // The checks below count on the whole file having been handled by the time this line is logged.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged("ClearNewFlag 0"); })) << server.Output();
  // Three notices were sent, but the one without a message leaves no link.
  EXPECT_EQ(rig.flow.PendingNoticeLinks().size(), 2u);
  EXPECT_TRUE(rig.mgr.HasOwnedSongLevel(3, 2));
  EXPECT_TRUE(GamePlay::SongCatalog::GetInstance()->FindSong(3)->unlocked);
  // Three alerts: the two notices and the chart's, newest on top.
  EXPECT_EQ(NativeAlert::PendingCount(), 3u);
  // Ends only because each click takes one alert off the pending count. Three clicks give two
  // links, as the chart's alert has none.
  while (NativeAlert::PendingCount() > 0) {
    NativeAlert::OnMsgBoxClick(1);
    rig.Frame();
  }
  std::vector<std::string> opened;
  for (const std::string& line : rig.log)
    if (line.rfind("OpenSdkUrl ", 0) == 0) opened.push_back(line);
  EXPECT_EQ(opened, (std::vector<std::string>{"OpenSdkUrl https://a.test/2", "OpenSdkUrl https://a.test/1"}));
  NativeAlert::ResetForTesting();
}

// The statistics block of a result goes out as the play statistics filled
// it: minimums of 0 or below as 0.
TEST(NetRoad, ResultStatisticsFromThePlayStatistics) {
  lbtest::ScopedLogMute mute;
  PlayState play;
  lbtest::NetRig rig(1);
  // No server is behind this rig. Marking it connected lets the requests queue up, where the test
  // can read them unsent.
  rig.mgr.m_bConnected = true;
  GamePlay::PlayStatistics* stats = GamePlay::PlayStatistics::GetInstance();
  stats->AddDamage(30);
  stats->hitCount = 12;
  rig.mgr.SendFloorResult(0, 70, 0, 0);
  rig.mgr.SendResult(kPlayed, 0);
  std::vector<MessageRecord> q = rig.mgr.QueuedRequests();
  ASSERT_EQ(q.size(), 2u);
  // Refers into the queued record, so q has to stay alive and unchanged while floor is used.
  const PlayResultStats& floor = q[0].Body<FloorResultRequest>()->stats;
  EXPECT_EQ(floor.hitCount, 12u);
  EXPECT_EQ(floor.damageMin, 30u);
  EXPECT_EQ(floor.regenMin, 0u) << "no regeneration: the minimum of -1 goes out as 0";
  // The result request is checked as well, since both requests carry a statistics block.
  EXPECT_EQ(q[1].Body<GameScoreRequest>()->stats.regenMin, 0u);
  rig.mgr.m_bConnected = false;
  // The statistics are shared by the process, and PlayState's destructor leaves them alone.
  stats->Reset();
}
