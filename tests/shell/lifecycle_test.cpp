// The lifecycle by stage (the connection against a loopback peer), the
// order of the delegate's messages, the wake-up record and the device.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "gameplay/play/play_result.h"
#include "net/message_manager.h"
#include "platform/note_center.h"
#include "platform/services.h"
#include "sdk/push/hv_push.h"
#include "shell/app_lifecycle.h"
#include "shell/ul_delegate.h"
#include "shell_fixture.h"
#include "shop/energy_monitor.h"
#include "support/temp_dir.h"

namespace shelltest {
namespace {

// A listening socket on a free loopback port.
class Listener {
 public:
  // Nothing here accepts a connection. The kernel completes the handshake for clients waiting in
  // the listen queue, which is enough for the client to count as connected.
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and bind picks a free one; getsockname below reads back which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    // Goes in as the buffer's size and comes back as the size of the address.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Sends each game connection to the loopback peer, whatever id is asked for. The notify target
// stays empty.
struct LoopTargets : GamePlay::ConnectTargets {
  int port = 0;
  bool GameTarget(int32_t, GamePlay::ConnectTarget& out) override {
    out.host = "127.0.0.1";
    out.port = port;
    return true;
  }
  GamePlay::ConnectTarget NotifyTarget() override { return {}; }
};

// Adds a real connection to the shell fixture. The message manager is shared and keeps a pointer
// to this fixture's targets, so SetUp hands it over and TearDown has to take it back.
class LifecycleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    targets.port = peer.port();
    mgr()->SetTargets(&targets);
    mgr()->SetWaitsForTesting(1000, 20000);
  }
  void TearDown() override {
    // The connection is closed first, then the targets are detached while they still exist, and
    // the base fixture goes last.
    mgr()->CloseConnect(0);
    mgr()->SetTargets(nullptr);
    ShellTest::TearDown();
  }
  GamePlay::MessageManager* mgr() { return GamePlay::MessageManager::GetInstance(); }
  // Connecting finishes inside Update, so this polls for at most 200 steps and returns whether it
  // got there. Callers assert the result, since a failed connect would otherwise look like one
  // closed by the lifecycle.
  bool Connect() {
    mgr()->OpenConnect(5);
    for (int i = 0; i < 200 && !mgr()->m_bConnected; ++i) mgr()->Update(50);
    return mgr()->m_bConnected;
  }

  Listener peer;
  LoopTargets targets;
};

// Stage 10 is the shop; 25 and 0 stand for the stages where resigning drops the connection.
TEST_F(LifecycleTest, ResigningKeepsTheConnectionOnlyInTheShop) {
  struct Case {
    int stage;
    bool keeps;
  } cases[] = {{10, true}, {25, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EnterStage(c.stage);
    ASSERT_TRUE(Connect());
    ULDelegate::applicationWillResignActive();
    EXPECT_EQ(mgr()->m_bConnected.load(), c.keeps);
    // The shop row leaves its connection open, so each row closes it to let the next one start
    // unconnected.
    mgr()->CloseConnect(0);
  }
}

TEST_F(LifecycleTest, ResigningPausesPlayAndStopsSoundElsewhere) {
  EnterStage(2);
  ULDelegate::applicationWillResignActive();
  EXPECT_TRUE(Logged("PausePlay 2 1"));
  // Survival with no hit points left is not paused.
  EnterStage(2);
  // Both conditions are needed for the exception: survival mode and hit points at 0.
  game->playMode = GamePlay::kPlaySurvival;
  GamePlay::PlayResult::GetInstance()->hp = 0;
  ULDelegate::applicationWillResignActive();
  EXPECT_FALSE(Logged("PausePlay 2 1"));
}

// An empty token blocks the login even on stage 25, where the same call with "tok" logs in.
TEST_F(LifecycleTest, BecomingActiveLogsInAgainOnlyAwayFromLoginAndShop) {
  struct Case {
    int stage;
    const char* token;
    bool logsIn;
  } cases[] = {{0, "tok", false}, {10, "tok", false}, {25, "tok", true}, {25, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EnterStage(c.stage);
    game->loginPlatform = 1;
    std::strcpy(game->accessToken, c.token);
    // A row that logs in leaves this set, so it is cleared for the next one.
    game->loggingIn = false;
    ULDelegate::applicationDidBecomeActive();
    // The three signs go together: the connection is opened, the request is sent and the game is
    // marked as logging in.
    EXPECT_EQ(Logged("OpenConnectFerry 1"), c.logsIn);
    EXPECT_EQ(Logged("SendLoginRequest"), c.logsIn);
    EXPECT_EQ(game->loggingIn, c.logsIn);
  }
}

TEST_F(LifecycleTest, BecomingActiveRunsTheStagesForegroundWork) {
  EnterStage(2);
  game->loginNotified = true;
  // Set beforehand, like loginNotified, so the checks below show that becoming active clears both.
  GamePlay::EnergyMonitor::GetInstance()->SetEnergySpent(true);
  // Forgets music from earlier tests, which could otherwise still be the menu music.
  SoundManager::GetInstance()->ResetForTesting();
  ULDelegate::applicationDidBecomeActive();
  EXPECT_TRUE(log.empty()) << "no music, no hook, no stage change on the play stage";
  EXPECT_NE(SoundManager::GetInstance()->currentMusicId(), SoundManager::kMenuMusic);
  EXPECT_FALSE(game->loginNotified);
  EXPECT_FALSE(GamePlay::EnergyMonitor::GetInstance()->IsEnergySpent());

  // Stage 1, unlike the play stage, is left and entered again when the app comes back.
  EnterStage(1);
  ULDelegate::applicationDidBecomeActive();
  EXPECT_TRUE(Logged("Leave 1"));
  EXPECT_TRUE(Logged("Enter 1"));
}

// Repeated events must be dropped and skipped steps filled in. FocusGained while active, a second
// FocusLost, Minimised or Terminate add nothing, while Minimised straight from the active state
// first resigns and then enters the background.
TEST_F(ShellTest, LifecycleMessagesFollowThePhonesOrder) {
  // Print lines of the delegate go to standard output.
  testing::internal::CaptureStdout();
  std::vector<std::string> notes;
  std::vector<int> observers;
  for (const char* name : {lb::kNoteWillResignActive, lb::kNoteDidEnterBackground, lb::kNoteWillEnterForeground,
                           lb::kNoteDidBecomeActive, lb::kNoteWillTerminate}) {
    // The callbacks hold a reference to the local list, so they are removed again before the test
    // ends.
    observers.push_back(lb::NoteCenter::Default().Add(name, [&](const std::string& n) { notes.push_back(n); }));
  }
  {
    std::vector<std::string> animation;
    AppLifecycle app;
    app.SetAnimationHooks([&] { animation.push_back("stop"); }, [&] { animation.push_back("start"); });
    app.FocusGained();  // before the launch: nothing
    app.Launch();
    app.FocusGained();  // already active
    app.FocusLost();
    app.FocusLost();
    app.FocusGained();
    app.Minimised();
    app.Minimised();
    app.Restored();
    app.Terminate();
    app.Terminate();
    // Each start belongs to becoming active: the launch, the regained focus and the restore. The
    // stops come from the lost focus, the minimising and the terminating.
    EXPECT_EQ(animation, (std::vector<std::string>{"start", "stop", "start", "stop", "start", "stop"}));
    EXPECT_EQ(app.state(), AppState::kTerminated);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < out.size()) {
    // Without a final newline this is npos. substr then takes the rest of the text, and the loop
    // breaks before npos + 1 could wrap to 0.
    size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    // 12 is the length of "ULDelegate::"; lines without that prefix are ignored.
    if (line.rfind("ULDelegate::", 0) == 0) lines.push_back(line.substr(12));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"applicationDidFinishLaunching", "applicationDidBecomeActive",
                                             "applicationWillResignActive", "applicationDidBecomeActive",
                                             "applicationWillResignActive", "applicationDidEnterBackground",
                                             "applicationWillEnterForeground", "applicationDidBecomeActive",
                                             "applicationWillTerminate"}));
  // One entry shorter than the printed lines, because no observer was added for the end of
  // launching.
  EXPECT_EQ(notes, (std::vector<std::string>{"DidBecomeActive", "WillResignActive", "DidBecomeActive",
                                             "WillResignActive", "DidEnterBackground", "WillEnterForeground",
                                             "DidBecomeActive", "WillTerminate"}));
  for (int id : observers) lb::NoteCenter::Default().Remove(id);
  EXPECT_EQ(gGame, nullptr) << "terminating ends the game object";
  game.release();  // already deleted by the delegate
}

// The account is compared by platform and by id with its explicit length. A match clears the
// record silently, another id on the same platform shows a notice, and another platform asks a
// question with two buttons.
TEST_F(ShellTest, WakeupOfTheSameAccountShowsNothingAnotherAsks) {
  GamePlay::WakeupRecord* record = GamePlay::WakeupRecord::GetInstance();
  game->loginPlatform = 2;
  std::strcpy(game->openId, "LUMO-ME");
  record->Set(2, 7, "LUMO-ME");
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(record->platform(), 0) << "cleared";
  record->Set(2, 8, "LUMO-YOU");
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"T166|T1062"}));
  // Answers the open box before the next wake-up, and makes its alert id visible in the game
  // object.
  NativeAlert::OnMsgBoxClick(0);
  EXPECT_EQ(game->currentAlertId, 28);

  // A full 64-byte id has no terminator: compared by its length.
  std::string full(64, 'a');
  std::memcpy(game->openId, full.data(), 64);
  alerts.shown.clear();
  record->Set(2, 64, full.data());
  EXPECT_TRUE(alerts.shown.empty());
  const std::string longer = full + "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
  record->Set(2, static_cast<int>(longer.size()), longer.data());
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"T166|T1062"})) << "a longer id is another account";
  NativeAlert::OnMsgBoxClick(0);
  alerts.shown.clear();
  // The first 63 bytes match, so a comparison over only the given length would wrongly accept this
  // id.
  record->Set(2, 63, full.data());
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"T166|T1062"})) << "so is a shorter one";
  NativeAlert::OnMsgBoxClick(0);
  alerts.shown.clear();

  // Another platform asks to switch; no login yet starts one.
  std::strcpy(game->openId, "LUMO-ME");
  record->Set(1, 5, "NR-ID");
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"T555|T580,T579"}));
  // The same wake-up as before, but with nobody logged in there is nothing to switch from, so the
  // login starts without a question.
  game->loginPlatform = 0;
  sdk.calls.clear();
  record->Set(1, 5, "NR-ID");
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"SetPermission 0x00FFFFFF", "Login 1"}));
}

TEST(Device, MachineIdentifiersComeBackRaw) {
  EXPECT_FALSE(GetMachineName().empty());
  EXPECT_EQ(GetDeviceModelName(), GetMachineName());
  // Names come back unchanged whether or not they look like a phone model.
  for (const char* id : {"x86_64", "aarch64", "Model2,2", "riscv64"}) EXPECT_EQ(PlatformString(id), id);
  lb::SetMachineNameForTesting("Model3,1");
  EXPECT_EQ(GetDeviceModelName(), "Model3,1");
  EXPECT_FALSE(IsOlderPhone()) << "no model table: the older-model test answers false";
  lb::SetMachineNameForTesting("");
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(GetMacAddress(), "");
  EXPECT_EQ(GetScreenWidth(), 960);
  EXPECT_EQ(GetScreenHeight(), 640);
}

TEST(Push, KeysComeFromTheInformationFileWithTheShippedDefaults) {
  lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, "");
  EXPECT_EQ(shell::PushAppKeyFor("com.karvane.game.cadenzo"), "HX9TB3MV6RQA");
  lbtest::TempDir dir;
  dir.Write("Info.xml", "<plist><dict><key>LumoAppID</key><string>1</string></dict></plist>");
  // Covers the first folder with one whose information file has no push keys, so the answers below
  // can only be the defaults.
  lbtest::ScopedFolders empty(dir.path(), "");
  EXPECT_EQ(shell::PushAppKeyFor("com.foxglove.corvetta"), "QM4R7ZKW2PEH");
  EXPECT_EQ(shell::PushAppKeyFor("com.karvane.game.cadenzo"), "HX9TB3MV6RQA");
  // An application id that has no default gets an empty key instead of another application's.
  EXPECT_EQ(shell::PushAppKeyFor("org.example.other"), "");
}

}  // namespace
}  // namespace shelltest
