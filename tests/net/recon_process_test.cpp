// Answer time-outs, the reconnect against loopback peers, and the prompt
// a lost connection brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "net/protocol/core_bodies.h"
#include "net/recon_process.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"
#include "tests/net/loopback_peer.h"

using GamePlay::ReconProcess;

using nettest::ClosedPort;
using nettest::Frame;
using nettest::LoopbackPeer;
namespace StageId = GamePlay::StageId;

namespace {

struct Owner : ResponseTimeoutHandler {
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void(int, int)> during;
  void OnResponseTimeout(int id, int code) override {
    log->push_back(name + " " + std::to_string(id) + "," + std::to_string(code));
    if (during) during(id, code);
  }
};

MessageRecord LoginAnswer(uint16_t result) {
  MessageRecord a;
  a.head.msgId = 102;
  a.SetBody<LoginResponse>().result = result;
  return a;
}

}  // namespace

TEST(ResponseTimeouts, ReplaceFireBelowZeroAndSkipLongFrames) {
  lbtest::ScopedLogMute mute;
  ReconProcess recon;
  std::vector<std::string> fired;
  Owner a, b;
  a.log = b.log = &fired;
  a.name = "a";
  b.name = "b";

  // The same key replaces owner and time; another code is another entry.
  recon.AddResponseTimeout(1, &a, 7, 100);
  recon.AddResponseTimeout(1, &b, 7, 50);
  recon.AddResponseTimeout(1, &a, 8, 60);
  EXPECT_EQ(recon.ResponseTimeoutCount(), 2u);

  recon.Update(50);  // (1,7) at exactly 0 waits
  EXPECT_TRUE(fired.empty());
  recon.Update(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"b 1,7"}));
  EXPECT_FALSE(recon.HasResponseTimeout(1, 7));

  // A frame above 1000 ms counts for nothing; 1000 itself counts.
  recon.Update(1001);
  EXPECT_EQ(fired.size(), 1u);
  recon.Update(9);
  EXPECT_EQ(fired.size(), 1u) << "(1,8) is at 0";
  recon.Update(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"b 1,7", "a 1,8"}));
  EXPECT_EQ(recon.ResponseTimeoutCount(), 0u);

  // Without an owner the entry simply expires.
  recon.AddResponseTimeout(3, nullptr, 0, 0);
  recon.Update(1);
  EXPECT_EQ(recon.ResponseTimeoutCount(), 0u);
  recon.RemoveResponseTimeout(9, 9);  // unknown: nothing
}

TEST(ResponseTimeouts, AnOwnerMayChangeTheListDuringItsCall) {
  lbtest::ScopedLogMute mute;
  ReconProcess recon;
  std::vector<std::string> fired;
  Owner a, b, c;
  a.log = b.log = c.log = &fired;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  a.during = [&](int, int) {
    EXPECT_FALSE(recon.HasResponseTimeout(1, 1)) << "its own entry is gone before the call";
    recon.RemoveResponseTimeout(2, 2);               // due in this frame too: never fires
    recon.AddResponseTimeout(4, &c, 4, 0);           // new: waits for the next frame
    recon.AddResponseTimeout(1, &a, 1, 500);         // its own key again: a fresh entry
  };
  recon.AddResponseTimeout(1, &a, 1, 5);
  recon.AddResponseTimeout(2, &b, 2, 5);
  recon.AddResponseTimeout(3, &b, 3, 5);
  recon.Update(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"a 1,1", "b 3,3"}));
  EXPECT_TRUE(recon.HasResponseTimeout(4, 4));
  EXPECT_TRUE(recon.HasResponseTimeout(1, 1));
  recon.Update(1);
  EXPECT_EQ(fired.back(), "c 4,4");
}

// The four outcomes, each against its own peer.
TEST(Reconnect, OutcomesAgainstLoopbackPeers) {
  lbtest::ScopedLogMute mute;
  struct Case {
    const char* name;
    bool listen;
    int answer;  // -1: the peer stays silent
    int result;
  } cases[] = {
      {"logged in", true, 0, 0},
      {"refused port", false, -1, 1},
      {"login refused", true, 1011, 2},
      {"silent peer", true, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackPeer peer;
    lbtest::NetRig rig(c.listen ? peer.port() : ClosedPort());
    rig.AddStages({StageId::kMainPage});
    rig.recon.ReqReconnect(rig.Waiting(StageId::kMainPage), ReconProcess::kReconnectLimitMs);
    EXPECT_TRUE(rig.recon.IsReconnecting());
    const std::string heard = "OnReconnectResult 25 " + std::to_string(c.result);
    if (c.listen) {
      // No time passes for the reconnect while the connection is made.
      ASSERT_TRUE(rig.RunUntil([&] { return rig.mgr.m_bConnected && rig.mgr.SendQueueSize() == 0; }, 4000, 0));
      ASSERT_TRUE(peer.Accept());
      MessageRecord login;
      std::vector<uint8_t> frame = peer.ReadFrame();
      ASSERT_GT(frame.size(), 4u);
      proto::UnpackBuffer in{frame.data() + 4, 0, frame.size() - 4};
      ASSERT_EQ(UnpackMsg(login, in), 0);
      EXPECT_EQ(login.head.msgId, 101u);
      if (c.answer >= 0) peer.Send(Frame(LoginAnswer(static_cast<uint16_t>(c.answer))));
    }
    if (c.result == 3) {
      // The limit is 6000 ms of frames: at exactly 0 left it still waits.
      for (int i = 0; i < 6; ++i) rig.Frame(1000);
      EXPECT_FALSE(rig.Logged(heard));
      rig.Frame(1);
    }
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged(heard); })) << ::testing::PrintToString(rig.log);
    EXPECT_FALSE(rig.recon.IsReconnecting());
    EXPECT_EQ(rig.Count(heard), 1u);
  }
}

TEST(Reconnect, ASecondRequestJoinsTheRunningOneAndEachListenerHearsOnce) {
  lbtest::ScopedLogMute mute;
  LoopbackPeer peer;
  lbtest::NetRig rig(peer.port());
  rig.AddStages({StageId::kMainPage, StageId::kSummarize});
  ResponseTimeoutHandler* page = rig.Waiting(StageId::kMainPage);
  ResponseTimeoutHandler* summary = rig.Waiting(StageId::kSummarize);
  rig.recon.ReqReconnect(page, 6000);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.mgr.m_bConnected && rig.mgr.SendQueueSize() == 0; }));
  ASSERT_TRUE(peer.Accept());
  rig.recon.ReqReconnect(page, 6000);
  rig.recon.ReqReconnect(summary, 6000);
  rig.Frame();
  EXPECT_TRUE(rig.mgr.m_bConnected) << "the running connection was not reopened";
  EXPECT_FALSE(peer.HasPending());
  peer.ReadFrame();
  peer.Send(Frame(LoginAnswer(0)));
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.recon.IsReconnecting(); }));
  rig.Frame();
  EXPECT_EQ(rig.Count("OnReconnectResult 25 0"), 1u);
  EXPECT_EQ(rig.Count("OnReconnectResult 6 0"), 1u);
}

TEST(ConnectionLost, ThePromptWaitsOutsidePlayAndIsDroppedOnceConnected) {
  lbtest::ScopedLogMute mute;
  const std::string prompt = "ShowGameBox 520 519 521 522";
  for (int playStage : {StageId::kGame, StageId::kPaPaGame}) {
    SCOPED_TRACE(playStage);
    LoopbackPeer peer;
    lbtest::NetRig rig(peer.port());
    rig.AddStages({playStage, StageId::kMainPage});
    rig.game.SetReloginPending(true);
    for (int i = 0; i < 5; ++i) rig.Frame(16);
    EXPECT_TRUE(rig.Logged("ReportConnectionLost"));
    EXPECT_TRUE(rig.flow.IsPromptPending());
    EXPECT_FALSE(rig.Logged(prompt));
    rig.game.ChangeStage(StageId::kMainPage);
    rig.Frame(16);
    EXPECT_EQ(rig.Count(prompt), 1u);
    EXPECT_TRUE(rig.flow.IsWaitBoxShown());
  }
  // Before the song, on the play stage's item page, the player is at a
  // menu: the prompt comes at once.
  for (int playStage : {StageId::kGame, StageId::kPaPaGame}) {
    SCOPED_TRACE(playStage);
    lbtest::NetRig rig(ClosedPort());
    rig.AddStages({playStage});
    dynamic_cast<lbtest::WaitingStage*>(rig.Waiting(playStage))->holdsPrompt = false;
    rig.game.SetReloginPending(true);
    rig.Frame(16);
    rig.Frame(16);
    EXPECT_EQ(rig.Count(prompt), 1u);
  }
  // A reconnect that sees the connection first drops the pending prompt.
  LoopbackPeer peer;
  lbtest::NetRig rig(peer.port());
  rig.AddStages({StageId::kGame, StageId::kMainPage});
  rig.game.SetReloginPending(true);
  rig.Frame(16);
  ASSERT_TRUE(rig.flow.IsPromptPending());
  rig.recon.ReqReconnect(nullptr, 6000);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.flow.IsPromptPending(); }));
  rig.game.ChangeStage(StageId::kMainPage);
  rig.Frame(16);
  EXPECT_FALSE(rig.Logged(prompt));
}

TEST(ConnectionLost, LoginAndLogoStagesAlertAndLogOut) {
  lbtest::ScopedLogMute mute;
  for (int stage : {StageId::kLogin, StageId::kStartUpLogo, StageId::kLogo}) {
    SCOPED_TRACE(stage);
    lbtest::NetRig rig(ClosedPort());
    rig.AddStages({stage});
    rig.log.clear();
    rig.flow.LineLost();
    rig.Frame(16);
    EXPECT_EQ(rig.log.size() >= 3 ? std::vector<std::string>(rig.log.begin(), rig.log.begin() + 3)
                                  : rig.log,
              (std::vector<std::string>{"ShowSystemAlert 1058 1054 1062", "LogoutAll", "HideLoading"}));
    EXPECT_FALSE(rig.flow.IsPromptPending());
    EXPECT_FALSE(rig.services.boxShown);
  }
  // A prompt held back by a song is dropped once the player is logged out
  // to the login stage, which makes its own connection.
  lbtest::NetRig rig(ClosedPort());
  rig.AddStages({StageId::kGame, StageId::kLogin});
  rig.flow.LineLost();
  rig.Frame(16);
  ASSERT_TRUE(rig.flow.IsPromptPending());
  rig.game.ChangeStage(StageId::kLogin);
  rig.Frame(16);
  EXPECT_FALSE(rig.flow.IsPromptPending());
  EXPECT_FALSE(rig.services.boxShown);
}

TEST(ConnectionLost, PromptButtonsAndTheResultStagesHooks) {
  lbtest::ScopedLogMute mute;
  // Log-out: the summary is told of the box opening and closing; the
  // game-over stage only of the opening.
  struct Case {
    int stage;
    bool toldOnClose;
  } cases[] = {{StageId::kSummarize, true}, {StageId::kGameOver, false}, {StageId::kMainPage, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    lbtest::NetRig rig(ClosedPort());
    rig.AddStages({c.stage});
    rig.flow.LineLost();
    rig.Frame(16);
    ASSERT_TRUE(rig.services.boxShown);
    const std::string id = std::to_string(c.stage);
    EXPECT_EQ(rig.Logged("OnReconnectPopup " + id + " 0"), c.stage != StageId::kMainPage);
    rig.services.AnswerBox(2);
    EXPECT_TRUE(rig.Logged("LogoutAll"));
    EXPECT_FALSE(rig.flow.IsWaitBoxShown());
    EXPECT_EQ(rig.Logged("OnReconnectPopup " + id + " 1"), c.toldOnClose);
  }

  // Retry: the reconnecting box (517) and a reconnect; a failed one puts
  // the prompt up again.
  lbtest::NetRig rig(ClosedPort());
  rig.AddStages({StageId::kMainPage});
  rig.flow.LineLost();
  rig.Frame(16);
  rig.services.AnswerBox(1);
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 517 -1 -1"));
  EXPECT_TRUE(rig.recon.IsReconnecting());
  EXPECT_TRUE(rig.flow.IsWaitBoxShown());
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.recon.IsReconnecting(); }));
  EXPECT_EQ(rig.Count("ShowGameBox 520 519 521 522"), 2u);
}

// The answers the screen in front waits for went with the line: when the
// prompt comes, their time is up at once (the screen joins the prompt and
// asks again after Retry, instead of a prompt of its own seconds later).
// Another owner's wait, and a song that holds the prompt back, keep theirs.
TEST(ConnectionLost, TheScreenInFrontsAnswersRunOutWithThePrompt) {
  lbtest::ScopedLogMute mute;
  const std::string prompt = "ShowGameBox 520 519 521 522";
  lbtest::NetRig rig(ClosedPort());
  rig.AddStages({StageId::kGame, StageId::kSummarize});
  std::vector<std::string> fired;
  Owner elsewhere;
  elsewhere.log = &fired;
  elsewhere.name = "elsewhere";
  rig.game.ChangeStage(StageId::kGame);
  rig.recon.AddResponseTimeout(6, rig.Waiting(StageId::kGame), 0, 8000);
  rig.flow.LineLost();
  rig.Frame(16);
  EXPECT_FALSE(rig.Logged("OnResponseTimeout 2 6 0")) << "held back by the song";
  rig.game.ChangeStage(StageId::kSummarize);
  rig.recon.AddResponseTimeout(0, rig.Waiting(StageId::kSummarize), 0, 6000);
  rig.recon.AddResponseTimeout(1, &elsewhere, 3, 15000);
  rig.Frame(16);
  EXPECT_EQ(rig.Count(prompt), 1u);
  EXPECT_TRUE(rig.Logged("OnResponseTimeout 6 0 0"));
  EXPECT_FALSE(rig.recon.HasResponseTimeout(0, 0));
  EXPECT_TRUE(rig.recon.HasResponseTimeout(1, 3)) << "not the screen in front's";
  EXPECT_TRUE(rig.recon.HasResponseTimeout(6, 0)) << "the play stage is not in front";
  EXPECT_TRUE(fired.empty());
  rig.recon.RemoveResponseTimeout(1, 3);
  rig.recon.RemoveResponseTimeout(6, 0);
}

// One prompt at a time, answered only by its two buttons: a second lost
// connection and a stage's failed reconnect while it waits add nobody a
// second box, and its retry reaches everyone who asked.
TEST(ConnectionLost, OnePromptWhileOneWaits) {
  lbtest::ScopedLogMute mute;
  const std::string prompt = "ShowGameBox 520 519 521 522";
  lbtest::NetRig rig(ClosedPort());
  rig.AddStages({StageId::kSummarize});
  rig.flow.LineLost();
  rig.Frame(16);
  ASSERT_EQ(rig.Count(prompt), 1u);
  EXPECT_FALSE(rig.services.box.closable) << "no close cross, no closing mask";

  rig.flow.LineLost();
  rig.Frame(16);
  rig.flow.ShowReconnectPrompt(rig.Waiting(StageId::kSummarize));
  rig.Frame(16);
  EXPECT_EQ(rig.Count(prompt), 1u);
  EXPECT_FALSE(rig.flow.IsPromptPending());

  rig.services.AnswerBox(1);
  EXPECT_TRUE(rig.Logged("StartReconnect 6")) << "the stage hears the retry too";
  EXPECT_TRUE(rig.Logged("ShowGameBox 520 517 -1 -1"));

  // Once the prompt is gone (here: a box of its own replaced it), the
  // next loss brings it back.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.recon.IsReconnecting(); }));
  EXPECT_EQ(rig.Count(prompt), 2u) << "the failed retry";
  rig.services.HideGameBox();
  rig.flow.ShowReconnectPrompt(nullptr);
  EXPECT_EQ(rig.Count(prompt), 3u);
}

// A request asked for on a closed line after a login takes the player to
// the prompt instead of going nowhere; not before a login, not on the login
// stage, and not while a connect attempt runs (its outcome is reported).
TEST(ConnectionLost, ARequestOnAClosedLineBringsThePrompt) {
  lbtest::ScopedLogMute mute;
  const std::string prompt = "ShowGameBox 520 519 521 522";
  struct Case {
    const char* name;
    int stage;
    bool loggedIn, connecting, prompted;
  } cases[] = {
      {"main page after a login", StageId::kMainPage, true, false, true},
      {"item page of a play", StageId::kGame, true, false, true},
      {"never logged in", StageId::kMainPage, false, false, false},
      {"login stage", StageId::kLogin, true, false, false},
      {"a connect attempt runs", StageId::kMainPage, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackPeer peer;
    lbtest::NetRig rig(peer.port());
    rig.AddStages({c.stage});
    if (auto* play = dynamic_cast<lbtest::WaitingStage*>(rig.Waiting(StageId::kGame))) play->holdsPrompt = false;
    if (c.loggedIn) rig.mgr.SetLoginResponse(LoginAnswer(0));
    if (c.connecting) rig.mgr.OpenConnectFerry(GamePlay::kPlatformGuest);
    rig.mgr.SendFetchFriendGifts();
    rig.mgr.SendFetchFriendGifts();
    rig.Frame(16);
    EXPECT_EQ(rig.Count(prompt), c.prompted ? 1u : 0u);
    EXPECT_EQ(rig.mgr.SendQueueSize(), 0u) << "nothing is queued for a line that is not there";
  }
}

// A line that ends after the login, whole or in the middle of a frame,
// ends in the prompt, never in a wait that lasts.
TEST(ConnectionLost, ALineThatEndsAfterTheLoginEndsInThePrompt) {
  lbtest::ScopedLogMute mute;
  const std::string prompt = "ShowGameBox 520 519 521 522";
  for (bool halfFrame : {false, true}) {
    SCOPED_TRACE(halfFrame ? "in the middle of a frame" : "after the login answer");
    auto peer = std::make_unique<LoopbackPeer>();
    lbtest::NetRig rig(peer->port());
    rig.AddStages({StageId::kMainPage});
    rig.recon.ReqReconnect(rig.Waiting(StageId::kMainPage), ReconProcess::kReconnectLimitMs);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.mgr.m_bConnected && rig.mgr.SendQueueSize() == 0; }, 4000, 0));
    ASSERT_TRUE(peer->Accept());
    peer->ReadFrame();
    peer->Send(Frame(LoginAnswer(0)));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged("OnReconnectResult 25 0"); }));
    if (halfFrame) {
      const std::vector<uint8_t> next = Frame(LoginAnswer(0));
      peer->Send(std::vector<uint8_t>(next.begin(), next.begin() + static_cast<long>(next.size() / 2)));
    }
    peer.reset();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Logged(prompt); })) << ::testing::PrintToString(rig.log);
    EXPECT_EQ(rig.Count(prompt), 1u);
  }
}
