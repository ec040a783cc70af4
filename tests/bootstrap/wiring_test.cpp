// The game object over the shipped wiring: every hook it calls must reach
// an owner or a marked gap ("... is not built yet"), never an interface's
// silent default. The drive goes through start-up, frames, a login, a
// token refresh, a lost connection, play, the loading time-out, a refused
// login notice, a logout and shut-down.
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/game.h"
#include "bootstrap/game_wiring.h"
#include "net/message_manager.h"
#include "platform/gaps.h"
#include "platform/paths.h"
#include "shell/shell.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// The game runs inside its bundle folder, as the executable puts it there.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::string& dir) {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) saved_ = buf;
    entered_ = chdir(dir.c_str()) == 0;
  }
  ~ScopedWorkingDir() {
    if (entered_ && !saved_.empty()) (void)chdir(saved_.c_str());
  }
  bool entered() const { return entered_; }

 private:
  std::string saved_;
  bool entered_ = false;
};

// No platform has a server: a login opens no socket.
struct NoServers : GamePlay::ConnectTargets {
  bool GameTarget(int32_t, GamePlay::ConnectTarget&) override { return false; }
  GamePlay::ConnectTarget NotifyTarget() override { return {}; }
};

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

class ShippedWiring : public lbtest::GlTest {};

TEST_F(ShippedWiring, EveryHookTheGameCallsIsWired) {
  lbtest::TempDir data;
  lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, data.path());
  ASSERT_TRUE(lb::EnsureDataFolders());
  ScopedWorkingDir cwd(LANEBEAT_BUNDLE_DIR);
  ASSERT_TRUE(cwd.entered());
  uint32_t now = 100000;
  lbtest::ScopedTimeSource clock([&now] { return now; });
  lbtest::ScopedLogMute mute;
  NoServers noServers;
  lb::ClearUnwiredHooks();
  shell::Install();  // as the executable does before the game object
  {
    GamePlay::BootFrameSteps steps;
    GamePlay::BootServices services;
    GamePlay::Game game;
    game.SetFrameSteps(&steps);
    game.SetServices(&services);
    game.InitEngine();
    GamePlay::MessageManager::GetInstance()->SetTargets(&noServers);
    game.InitResources();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        now += 16;
        game.Update();
        game.Render();
      }
    };
    frames(3);

    // A platform-1 login at the login stage: loading, song list, connect
    // (no server: logged out again), login request, push tags.
    game.ChangeStage(0);
    const char token[] = "access-token-0123";
    game.SetLoginIdentity(6, "OPENID", static_cast<int>(std::strlen(token)), token, 1, 0, nullptr);
    game.loginPlatform = 1;
    frames(1);  // the token refresh
    game.UpdateNatterToken("fresh-token-0123");
    game.reloginPending = true;
    frames(1);  // the lost connection is reported
    EXPECT_FALSE(game.reloginPending.load());
    (void)game.GetNoteTravelTime();
    game.SetPlaySpeed(3);

    game.ChangeStage(2);
    game.PauseGameplay(1);
    game.ResumeGameplay();
    game.RelayoutGameBoard();
    game.ClearGameStageFlag();
    game.ChangeStage(0);

    game.loadingShownTime = now;
    now += 60000;
    game.loginRefusedNotice = true;
    frames(2);  // loading time-out, refused-login notice, reachability
    game.Logout();
    game.StopNetworkThread();
  }
  const std::vector<std::string> unwired = lb::UnwiredHooksReached();
  EXPECT_TRUE(unwired.empty()) << "neither wired nor marked: " << Joined(unwired);
}

}  // namespace
