// The connection as the game runs it, on 127.0.0.1: a game object with
// recording services and waiting stages, a connection manager, its
// reconnect procedure and the game's side of its reports wired to each
// other. Each frame runs one network
// tick by hand, then the game object's frame, whose reconnect step counts
// a fixed number of milliseconds: time-outs follow the frames, never the
// wall clock.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/connection_flow.h"
#include "app/frame_steps.h"
#include "app/game.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "fakes/recording_game.h"
#include "net/message_manager.h"
#include "net/recon_process.h"

namespace lbtest {

class NetRig {
 public:
  struct Targets : GamePlay::ConnectTargets {
    int port = 0;
    bool GameTarget(int32_t, GamePlay::ConnectTarget& out) override {
      out.host = "127.0.0.1";
      out.port = port;
      return true;
    }
    GamePlay::ConnectTarget NotifyTarget() override { return {}; }
  };
  struct Steps : GamePlay::FrameSteps {
    GamePlay::ReconProcess* recon = nullptr;
    GamePlay::ConnectionFlow* flow = nullptr;
    int stepMs = 1;
    void UpdateReconnect(int) override {
      recon->Update(stepMs);
      flow->Update(stepMs);
    }
  };

  explicit NetRig(int port) {
    targets.port = port;
    steps.recon = &recon;
    steps.flow = &flow;
    flow.SetRecon(&recon);
    GamePlay::SetConnectionReports(&flow);
    game.SetFrameSteps(&steps);
    game.SetServices(&services);
    services.loginPlatform = GamePlay::kPlatformGuest;
    services.onConnectionLost = [this] { flow.LineLost(); };
    mgr.Init();
    recon.Init();
    mgr.SetTargets(&targets);
    mgr.SetRecon(&recon);
    mgr.SetLostReporter([this](bool lost) { game.SetReloginPending(lost); });
    mgr.SetWaitsForTesting(2000, 2000);
    recon.SetManager(&mgr);
    SetIdentity("OPENID42", "token-of-the-test");
  }
  ~NetRig() {
    mgr.CloseConnect(0);
    game.StopNetworkThread();
    GamePlay::SetConnectionReports(nullptr);
  }

  void SetIdentity(const std::string& openId, const std::string& token) {
    std::memset(game.openId, 0, sizeof game.openId);
    std::memcpy(game.openId, openId.data(), std::min(openId.size(), sizeof game.openId));
    game.openIdLength = static_cast<int32_t>(std::min(openId.size(), sizeof game.openId));
    std::memset(game.accessToken, 0, sizeof game.accessToken);
    std::memcpy(game.accessToken, token.data(), std::min(token.size(), sizeof game.accessToken));
    game.accessTokenLength = static_cast<int32_t>(std::min(token.size(), sizeof game.accessToken));
    game.UpdateOpenIdHash();
  }

  // Waiting stages with these ids; the first becomes current.
  void AddStages(std::initializer_list<int> ids) {
    for (int id : ids) game.AddStage(new WaitingStage(&game, id, log));
    if (ids.size() > 0) game.ChangeStage(*ids.begin());
  }
  ::ResponseTimeoutHandler* Waiting(int id) {
    return dynamic_cast<::ResponseTimeoutHandler*>(game.FindStage(id));
  }

  void Frame(int reconnectMs = 1) {
    mgr.Update(50);
    steps.stepMs = reconnectMs;
    game.Update();
  }
  // Frames (with a short real pause for the peer) until `done`.
  template <class Done>
  bool RunUntil(Done done, int frames = 4000, int reconnectMs = 1) {
    for (int i = 0; i < frames && !done(); ++i) {
      Frame(reconnectMs);
      ::usleep(1000);
    }
    return done();
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  size_t Count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

  CallLog log;
  Steps steps;
  RecordingServices services{log};
  GamePlay::Game game;
  Targets targets;
  GamePlay::MessageManager mgr;
  GamePlay::ReconProcess recon;
  GamePlay::ConnectionFlow flow;
};

}  // namespace lbtest
