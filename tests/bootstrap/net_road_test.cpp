// The connection's roads against the real local server: the game's
// development login, a whole play's requests from the real builders with the
// game's own sources, and a reconnect after the server dropped the line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/message_dispatcher.h"
#include "app/stage_id.h"
#include "bootstrap/request_sources.h"
#include "data/song_catalogue.h"
#include "fakes/fake_request_sources.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"

using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;
namespace StageId = GamePlay::StageId;

namespace {

struct Inbox : GamePlay::MsgHander {
  explicit Inbox(std::vector<int32_t> ids) {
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
  ASSERT_TRUE(rig.RunUntil([&] { return rig.mgr.m_bLoggedIn.load(); })) << ::testing::PrintToString(rig.log);
}

class PlayState {
 public:
  PlayState() : sources_(&bootSources_) {
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    EXPECT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    catalog->SetCurrentSongId(1);
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 0;
    GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
    result->judgements.clear();
    for (int i = 0; i < 1234; ++i) result->AddJudgement(GamePlay::ResultJudgement{i % 7 == 0 ? 5 : 0, 0, i, i});
    GamePlay::PlayStatistics::GetInstance()->Reset();
  }
  ~PlayState() {
    GamePlay::PlayResult::GetInstance()->judgements.clear();
    GamePlay::SongCatalog::GetInstance()->ResetForTesting();
  }

 private:
  GamePlay::BootRequestSources bootSources_;
  lbtest::ScopedRequestSources sources_;
};

}  // namespace

TEST(NetRoad, DevLoginLogsInWithoutShowingItsToken) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::GameProcess game({"--dev-login", "road-tester:sekrit-token"}, server.GamePort(), server.NotifyPort());
  ASSERT_TRUE(game.WaitFor("LoginResponse::Result=0")) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  const std::string served = server.Output();
  EXPECT_NE(out.find("Game::ChangeStage 13 -> 0"), std::string::npos) << out;
  EXPECT_NE(served.find("game received MsgID_Login_Request"), std::string::npos) << served;
  EXPECT_NE(served.find("sent MsgID_Login_Response"), std::string::npos) << served;
  EXPECT_NE(served.find("openId \"road-tester\""), std::string::npos) << served;
  EXPECT_NE(served.find("openKey (secret, 12 characters)"), std::string::npos) << served;
  EXPECT_NE(served.find("platform 5"), std::string::npos) << served;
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
  LogIn(rig);

  rig.mgr.SendPlayRequest(1, 0, 0, 0, 0, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 1; }));
  const PlayResponse* start = inbox.got[0].Body<PlayResponse>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->result, 0);
  EXPECT_EQ(start->rewardValues[4], 160);
  EXPECT_EQ(start->protectSeconds, 3);

  for (int first = 0; first < 1234; first += MessageManager::kReportNotesPerRequest) rig.mgr.SendReport(first);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 4; }));
  for (int k = 1; k <= 3; ++k) {
    const ReportResponse* r = inbox.got[static_cast<size_t>(k)].Body<ReportResponse>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reportSeq, k);
  }

  rig.mgr.SendResult(0);
  ASSERT_TRUE(rig.RunUntil([&] { return inbox.got.size() == 5; }));
  const GameScoreResponse* score = inbox.got[4].Body<GameScoreResponse>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->result, 0);
  EXPECT_EQ(score->bestScore, 812000) << "song 1's easy four-lane chart in songs.txt";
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

  rig.mgr.SendReport(0);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.services.boxShown; })) << ::testing::PrintToString(rig.log);
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 519 521 522"));
  rig.services.AnswerBox(1);
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 517 -1 -1"));
  ASSERT_TRUE(rig.recon.IsReconnecting());
  rig.recon.ReqReconnect(rig.Waiting(StageId::kMainPage), 6000);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged("OnReconnectResult 25 0"); })) << ::testing::PrintToString(rig.log);
  EXPECT_TRUE(rig.mgr.m_bLoggedIn);
  EXPECT_TRUE(rig.Logged("HideGameBox")) << "the reconnecting box closes";
  const std::string served = server.Output();
  const size_t second = served.find("relogin 1");
  EXPECT_NE(second, std::string::npos) << served;
  EXPECT_NE(served.find("relogin 0"), std::string::npos) << served;
}
