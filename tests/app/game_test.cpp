/*
 * Tests Game against recording fakes: stages, frame steps and services write their calls into one
 * shared log, so a test can check which calls came and in what order. The fixture makes a new Game
 * for each test and gives it a clock that the test moves by hand, so timeouts pass without
 * waiting; the network thread test also waits in real time. A test typically enters a stage,
 * clears the log, makes a call and compares the log. The event manager and the message dispatcher
 * outlive a single game, so handlers added to them must be taken out again.
 */
#include "app/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "fakes/recording_game.h"
#include "net/message_record.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

using GamePlay::Game;
using lbtest::CallLog;

// Records events into the shared log together with the stage current at
// that moment.
class EventRecorder : public EventManagerHandler {
 public:
  explicit EventRecorder(CallLog& log) : log_(log) {}
  void OnEvent(int id) override {
    log_.push_back("event " + std::to_string(id) + " in " + std::to_string(gGame->GetCurrentStageId()));
  }
  // Logged as "send id/param", apart from the plain "event id" entries. In the stage change tests
  // these arrive during the change itself, while plain events wait for the event manager's Update.
  void OnEventParam(int id, int param) override {
    log_.push_back("send " + std::to_string(id) + "/" + std::to_string(param) + " in " +
                   std::to_string(gGame->GetCurrentStageId()));
  }

 private:
  CallLog& log_;
};

class MessageRecorder : public GamePlay::MsgHander {
 public:
  explicit MessageRecorder(CallLog& log) : log_(log) { m_msgIds = {102}; }
  void HanderMessage(const MessageRecord*) override { log_.push_back("HanderMessage"); }

 private:
  CallLog& log_;
};

// TearDown follows a fixed order. The event recorder goes first because it reads gGame, then the
// game, and then one last Update drains queued events so that none reach the next test.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    // The time source captures the fixture, so TearDown has to take it out before the fixture is
    // gone.
    lb::SetTimeSourceForTesting([this] { return clock.load(); });
    game = std::make_unique<Game>();
    game->SetFrameSteps(&steps);
    game->SetServices(&services);
  }
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&events);
    game.reset();
    EventManager::GetInstance()->Update();
    lb::SetTimeSourceForTesting(nullptr);
    lb::SetLogMuted(false);
  }
  void AddStages(std::initializer_list<int> ids) {
    // The game takes over the stages and deletes them with itself.
    for (int id : ids) game->AddStage(new lbtest::RecordingStage(game.get(), id, log));
  }
  bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

  // Starts well above zero, so a test can turn this unsigned clock back by 500 without wrapping.
  std::atomic<uint32_t> clock{100000};
  // Stands before the recorders, which are built from it, and so outlives them.
  CallLog log;
  lbtest::RecordingSteps steps{log};
  lbtest::RecordingServices services{log};
  std::unique_ptr<Game> game;
  EventRecorder events{log};
};

TEST_F(GameTest, FreshGameAndIdentityHash) {
  EXPECT_EQ(gGame, game.get());
  EXPECT_EQ(game->playSpeed, 1);
  // The starting value is not the hash of an empty id, which is 0 in the cases below.
  EXPECT_EQ(game->openIdHash, 9998u);
  EXPECT_EQ(game->GetCurrentStageId(), -1);
  EXPECT_EQ(game->GetPreviousStageId(), 0);
  const char zero[256] = {};
  EXPECT_EQ(std::memcmp(game->openId, zero, 64), 0);
  EXPECT_EQ(std::memcmp(game->accessToken, zero, 256), 0);
  EXPECT_EQ(std::memcmp(game->payToken, zero, 256), 0);

  struct Case {
    std::string id;
    uint32_t hash;
  } cases[] = {
      {"abc", 3595878u},
      {"", 0u},
      {std::string(64, 'a'), 1627558976u},  // no terminator: exactly 64 bytes
  };
  for (const Case& c : cases) {
    // Zeroed first, so a short id ends at a zero byte, while the id of 64 characters fills the
    // field to its end.
    char field[Game::kOpenIdSize] = {};
    std::memcpy(field, c.id.data(), c.id.size());
    EXPECT_EQ(Game::HashOpenId(field), c.hash) << c.id;
  }
}

TEST_F(GameTest, NoteTravelTimeBySpeedAndBonus) {
  // Bonuses 0 and 50 shorten or keep a time for each speed, such as 2200 ms and 1825 ms at speed
  // 1. The bonuses 100 and 25 stand for values without a time and give 0.
  struct Case {
    int speed, bonus, ms;
  } cases[] = {{1, 0, 2200}, {1, 50, 1825}, {2, 0, 1450}, {2, 50, 1125}, {3, 0, 900},
               {3, 50, 780}, {4, 0, 700},   {4, 50, 350},  {4, 100, 0},  {1, 25, 0}};
  for (const Case& c : cases) {
    game->SetPlaySpeed(c.speed);
    services.speedBonus = c.bonus;
    EXPECT_EQ(game->GetNoteTravelTime(), c.ms) << c.speed << " + " << c.bonus;
  }
  // Setting the speed also stores it through the services. The log is not cleared between rows, so
  // one entry for speed 4 is enough.
  EXPECT_TRUE(Logged("StorePlaySpeed 4"));
}

TEST_F(GameTest, LoginIdentityIsTakenOnlyOnTheLoginStageAndOnlyWhenItFits) {
  AddStages({0, 25});
  // Longer than the largest length in the table, 257, so a copy of that size would still read
  // inside the string.
  const std::string big(300, 'k');
  // The token minimum counts for platform 1 alone: 3 bytes against a minimum of 10 fail there but
  // pass on platform 2, and a minimum of -1 switches the test off. The size limits are inclusive,
  // so 64 bytes of open id and 256 of either token are stored, while 65 and 257 are refused. An
  // empty token is stored but starts no login.
  struct Case {
    const char* name;
    int stage;
    int platform;
    int openIdLen;
    int tokenLen;
    int payLen;
    int minToken;
    bool stored;     // identity stored
    bool connects;   // login started
  } cases[] = {
      {"lumo short token", 0, 2, 3, 3, 3, 10, true, true},
      {"natter below minimum", 0, 1, 3, 3, 3, 10, false, false},
      {"natter without minimum", 0, 1, 3, 3, 3, -1, true, true},
      {"natter at minimum", 0, 1, 3, 10, 0, 10, true, true},
      {"empty token", 0, 5, 3, 0, 0, 10, true, false},
      {"open id of 64 bytes", 0, 2, 64, 3, 3, 10, true, true},
      {"open id of 65 bytes", 0, 2, 65, 3, 3, 10, false, false},
      {"token of 257 bytes", 0, 2, 3, 257, 3, 10, false, false},
      {"token of 256 bytes", 0, 2, 3, 256, 256, 10, true, true},
      {"pay token of 257 bytes", 0, 2, 3, 3, 257, 10, false, false},
      {"negative length", 0, 2, -1, 3, 3, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->ChangeStage(c.stage);
    log.clear();
    // Otherwise a login started by one row would still be marked in the next.
    game->loggingIn = false;
    std::memset(game->openId, 'x', sizeof(game->openId));  // stale identity
    game->openIdLength = 64;
    services.settings.minNatterTokenLength = c.minToken;
    game->SetLoginIdentity(c.openIdLen, big.data(), c.tokenLen, big.data(), c.platform, c.payLen, big.data());
    EXPECT_EQ(game->loginPlatform, c.platform);
    // The platform and the map flag are set before the lengths are judged, so refused rows expect
    // them as well.
    EXPECT_EQ(log.front(), "SetMapRefreshPending");
    EXPECT_EQ(game->openIdLength, c.stored ? c.openIdLen : 0);
    EXPECT_EQ(game->accessTokenLength, c.stored ? c.tokenLen : 0);
    // A refused identity must also wipe the old one: the stale 'x' has to become a zero byte, not
    // stay in place.
    EXPECT_EQ(game->openId[0], c.stored && c.openIdLen > 0 ? 'k' : '\0');
    EXPECT_EQ(game->loggingIn, c.connects);
    EXPECT_EQ(Logged("OpenConnectFerry " + std::to_string(c.platform)), c.connects);
  }

  // The login sequence itself.
  services.versionNumber = 10020003;
  game->ChangeStage(0);
  log.clear();
  // A null pay token is accepted here because its length is 0.
  game->SetLoginIdentity(3, "abc", 3, "tok", 2, 0, nullptr);
  EXPECT_EQ(game->openIdHash, 3595878u);
  EXPECT_EQ(log, (CallLog{"SetMapRefreshPending", "ShowLoading", "ClearSongList", "OpenConnectFerry 2",
                          "SendLoginRequest", "SetPushTag 10020003", "SetPushTag PhoneLumo",
                          "DeletePushTag Palaver"}));

  // Outside the login stage only the platform and the map flag change.
  game->ChangeStage(25);
  log.clear();
  game->SetLoginIdentity(3, "xyz", 3, "tok", 1, 0, nullptr);
  EXPECT_EQ(log, (CallLog{"SetMapRefreshPending"}));
  EXPECT_EQ(game->loginPlatform, 1);
  EXPECT_STREQ(game->openId, "abc");
}

TEST_F(GameTest, LogoutSendsWhileTheIdentityStandsThenClearsIt) {
  AddStages({0});
  game->ChangeStage(0);
  game->SetLoginIdentity(3, "abc", 3, "tok", 2, 0, nullptr);
  // Delivers the event left from the stage change before the recorder is added, so that the log
  // later holds just what Logout raises.
  EventManager::GetInstance()->Update();
  EventManager::GetInstance()->AddHandler(&events);
  game->loginRefusedNotice = true;
  game->raceDivisionStep = 3;
  game->raceAccountFlag = 1;
  // Without a login under way, the check below that Logout ends it would prove nothing.
  ASSERT_TRUE(game->loggingIn);
  log.clear();
  game->Logout();
  EventManager::GetInstance()->Update();
  // The logout message still carries "abc", so it has to be sent before the identity is cleared.
  // Event 30 is queued and comes with the Update after it.
  EXPECT_EQ(log, (CallLog{"ClearSongSelectionEntry", "SendLogout abc", "event 30 in 0"}));
  EXPECT_EQ(game->loginPlatform, 0);
  EXPECT_FALSE(game->loginRefusedNotice);
  EXPECT_FALSE(game->loggingIn);
  EXPECT_EQ(game->raceDivisionStep, 0);
  EXPECT_EQ(game->raceAccountFlag, 0);
  EXPECT_EQ(game->openIdLength, 0);
  EXPECT_EQ(game->openId[0], '\0');
  // The hash outlives the identity: it still belongs to "abc" although the open id is empty.
  EXPECT_EQ(game->openIdHash, 3595878u);
}

TEST_F(GameTest, PushTagsFollowThePlatform) {
  services.versionNumber = 7;
  // Platforms 1 and 2 each set their own tag and delete the other's, so switching platform leaves
  // no old tag behind. Platforms 5 and 0 touch the version tag alone.
  struct Case {
    int platform;
    CallLog calls;
  } cases[] = {
      {2, {"SetPushTag 7", "SetPushTag PhoneLumo", "DeletePushTag Palaver"}},
      {1, {"SetPushTag 7", "SetPushTag Palaver", "DeletePushTag PhoneLumo"}},
      {5, {"SetPushTag 7"}},
      {0, {"SetPushTag 7"}},
  };
  for (const Case& c : cases) {
    log.clear();
    game->UpdatePushTags(c.platform);
    EXPECT_EQ(log, c.calls) << c.platform;
  }
}

TEST_F(GameTest, NatterTokenRefreshOnlyForNatterAndOnlyWhenItFits) {
  // UpdateNatterToken goes by the platform the services report; the game's own loginPlatform is
  // not set in this test.
  services.loginPlatform = 2;
  game->UpdateNatterToken("newtoken");
  EXPECT_EQ(game->accessTokenLength, 0);
  services.loginPlatform = 1;
  game->UpdateNatterToken(std::string(257, 't'));
  EXPECT_EQ(game->accessTokenLength, 0);
  EXPECT_FALSE(Logged("SendRefreshToken"));
  game->UpdateNatterToken("newtoken");
  EXPECT_EQ(game->accessTokenLength, 8);
  // The one refreshed token fills both the access token and the pay token, 8 bytes each.
  EXPECT_EQ(game->payTokenLength, 8);
  EXPECT_STREQ(game->payToken, "newtoken");
  EXPECT_TRUE(Logged("SendRefreshToken"));
}

TEST_F(GameTest, ChangeStageSequence) {
  AddStages({13, 0, 25});
  EventManager::GetInstance()->AddHandler(&events);
  game->ChangeStage(13);
  EventManager::GetInstance()->Update();
  log.clear();

  game->ChangeStage(0);
  EventManager::GetInstance()->Update();
  // Event 25 is sent at once, with the new id as its parameter, while the old stage is still
  // current. Event 24 is queued and arrives after the new stage was entered.
  EXPECT_EQ(log, (CallLog{"send 25/0 in 13", "Leave 13", "ReleaseStageTextures", "Enter 0", "event 24 in 0"}));
  EXPECT_EQ(game->GetPreviousStageId(), 13);

  // Re-entering the current stage keeps the previous one.
  log.clear();
  game->ChangeStage(0);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(log, (CallLog{"send 25/0 in 0", "Leave 0", "ReleaseStageTextures", "Enter 0", "event 24 in 0"}));
  EXPECT_EQ(game->GetPreviousStageId(), 13);

  // An unknown id leaves no stage current but still raises both events.
  log.clear();
  game->ChangeStage(99);
  EventManager::GetInstance()->Update();
  // The old stage is left and its textures are released as usual, but no Enter follows and event
  // 24 finds -1 as the current stage.
  EXPECT_EQ(log, (CallLog{"send 25/99 in 0", "Leave 0", "ReleaseStageTextures", "event 24 in -1"}));
  EXPECT_EQ(game->GetCurrentStageId(), -1);
  EXPECT_EQ(game->GetPreviousStageId(), 0);
  EXPECT_EQ(game->FindStage(99), nullptr);
  EXPECT_EQ(game->GetStage(25)->GetStageId(), 25);

  // Rendering without a current stage counts as a stage outside play.
  log.clear();
  game->Render();
  game->Render();
  EXPECT_EQ(std::count(log.begin(), log.end(), "BeginFrame"), 1);
}

// A stage that registers through the base's helpers and leaves nothing
// behind itself, as most stages do: the base takes it out of the event
// manager and the dispatcher when its game deletes it, so a later game's
// events and messages never reach the freed stage.
class ListeningStage : public lbtest::RecordingStage {
 public:
  ListeningStage(Game* game, int id, CallLog& log) : RecordingStage(game, id, log) {
    ListenToEvents();
    WantMessage(102);
  }
};

TEST_F(GameTest, ADeletedStageLeavesTheEventManagerAndTheDispatcher) {
  // Both counts are compared with their values at the start, since these shared objects may
  // already hold other handlers.
  const size_t events = EventManager::GetInstance()->HandlerCount();
  const size_t messages = GamePlay::MessageDispatcher::GetInstance()->HandlerCount();
  game->AddStage(new ListeningStage(game.get(), 13, log));
  game->AddStage(new ListeningStage(game.get(), 0, log));
  EXPECT_EQ(EventManager::GetInstance()->HandlerCount(), events + 2);
  EXPECT_EQ(GamePlay::MessageDispatcher::GetInstance()->HandlerCount(), messages + 2);
  game.reset();
  EXPECT_EQ(EventManager::GetInstance()->HandlerCount(), events);
  EXPECT_EQ(GamePlay::MessageDispatcher::GetInstance()->HandlerCount(), messages);

  // The next game's stage change reaches only its own listeners.
  game = std::make_unique<Game>();
  game->SetFrameSteps(&steps);
  game->SetServices(&services);
  AddStages({13});
  log.clear();
  game->ChangeStage(13);
  EventManager::GetInstance()->Update();
  // The change raises both events again; a freed stage still registered would be called here.
  EXPECT_TRUE(Logged("Enter 13"));
}

TEST_F(GameTest, StartUpOrder) {
  game->InitEngine();
  game->InitResources();
  EXPECT_EQ(log, (CallLog{"CreateEngine", "CreateConnection", "LoadConfig", "CreateManagers",
                          "CreateLateManagers", "StartLayersAndSound", "LoadSpriteResources",
                          "LoadUserConfig", "CreatePlayerData", "LoadLayers", "CreateStages"}));
  // Both times are set during start-up, so the first frame measures from there and not from zero.
  EXPECT_EQ(game->now, clock.load());
  EXPECT_EQ(game->previousFrameTime, clock.load());
}

TEST_F(GameTest, UpdateRunsItsStepsInOrder) {
  AddStages({25});
  game->ChangeStage(25);
  MessageRecorder handler(log);
  GamePlay::MessageDispatcher* d = GamePlay::MessageDispatcher::GetInstance();
  d->RegisterHandler(&handler);
  {
    // The dispatcher's mutex is held by the caller during a push, not taken inside PushMessage by
    // this test's convention.
    std::lock_guard<std::mutex> lock(d->GetMutex());
    d->PushMessage(102, std::make_shared<MessageRecord>(), 0);
  }
  // This frame also uses up the message pushed above. The recorder is added after it, so event 24
  // does not show in the log compared below.
  game->Update();  // delivers event 24 of the change
  EventManager::GetInstance()->AddHandler(&events);
  EventManager::GetInstance()->PostEvent(4);
  log.clear();
  clock += 40;
  game->Update();
  // The handler is a local object, so it must leave the dispatcher before the test returns.
  d->UnregisterHandler(&handler);
  // The message went in the first frame; the second has none left.
  EXPECT_EQ(log, (CallLog{"DispatchTouches", "TickDisplayTimers", "UpdateGameTimer", "DispatchDisplayEvents",
                          "UpdateShareLog", "UpdateCamera", "StageUpdate 25", "UpdateTopBar",
                          "UpdateDownloads", "UpdateLayers", "UpdateTweens", "UpdateUi",
                          "DispatchDisplayEvents", "UpdateSound", "FlushDisplayDeletes", "BuildRenderList",
                          "UpdateHoverTarget", "TickEnergy", "UpdateReconnect", "UpdatePlayerData", "event 4 in 25",
                          "UpdateItems", "UpdateTrialSongs", "UpdatePublicNotices", "UpdateInnerNotices",
                          "UpdateInnerRace", "PollLogoConfig", "TickWheelFortune", "UpdateKeyBuy",
                          "UpdateLastWeekRank", "TickNoble", "UpdatePopups"}));
  // The 40 ms reach the steps as whole milliseconds and the UI as 0.04 seconds.
  EXPECT_EQ(steps.lastDelta, 40);
  EXPECT_FLOAT_EQ(steps.lastUiSeconds, 0.04f);

  // The message of the first frame came between the camera and the stage.
  log.clear();
  d->RegisterHandler(&handler);
  {
    std::lock_guard<std::mutex> lock(d->GetMutex());
    d->PushMessage(102, std::make_shared<MessageRecord>(), 0);
  }
  game->Update();
  d->UnregisterHandler(&handler);
  // Gives an entry's position in the log, so neighbouring steps differ by exactly 1. A missing
  // entry gives the log's size.
  auto at = [&](const char* name) { return std::find(log.begin(), log.end(), name) - log.begin(); };
  EXPECT_EQ(at("HanderMessage"), at("UpdateCamera") + 1);
  EXPECT_EQ(at("StageUpdate 25"), at("HanderMessage") + 1);

  // A clock that went back gives a zero frame time, never a negative one.
  clock -= 500;
  // The clock is unsigned, so without a guard, going back 500 ms would come out as an enormous
  // frame time.
  game->Update();
  EXPECT_EQ(steps.lastDelta, 0);
}

TEST_F(GameTest, RenderDrawsEveryFrameOnlyInThePlayStages) {
  AddStages({2, 33, 25});
  // Each digit is one Render call, 1 when it drew. Stages 2 and 33 draw on all four calls, while
  // stage 25 draws on every second one, giving "1010".
  struct Case {
    int stage;
    const char* drawn;  // per call, four calls
  } cases[] = {{2, "1111"}, {33, "1111"}, {25, "1010"}};
  int logoHides = 0;
  for (const Case& c : cases) {
    game->ChangeStage(c.stage);
    std::string drawn;
    for (int i = 0; i < 4; ++i) {
      log.clear();
      game->Render();
      drawn += Logged("BeginFrame") ? '1' : '0';
      // Added up across the calls because the log is cleared before each of them.
      logoHides += static_cast<int>(std::count(log.begin(), log.end(), "HideLogo"));
    }
    EXPECT_EQ(drawn, c.drawn) << c.stage;
  }
  game->ChangeStage(2);
  log.clear();
  game->Render();
  EXPECT_EQ(log, (CallLog{"BeginFrame", "BeginLayerRender", "RenderUi", "EndLayerRender", "EndFrame"}));
  // The launch logo went with the very first drawn frame, and only then.
  EXPECT_EQ(logoHides, 1);
}

TEST_F(GameTest, NetworkThreadStartsOnTheFirstFrameAndIsRestartedAfterItDied) {
  // Atomic because the tick below runs on the network thread while the test reads and sets these
  // values.
  std::atomic<int> ticks{0};
  std::atomic<bool> die{false};
  game->SetNetworkTick(
      [&] {
        ++ticks;
        // Returning false ends the thread, which is how the test lets it die.
        return !die.load();
      },
      1);
  EXPECT_FALSE(game->IsNetworkThreadStarted());
  game->Update();
  game->Update();  // same millisecond: no second thread
  EXPECT_TRUE(game->IsNetworkThreadStarted());
  // Bounded only so a broken thread fails instead of hanging: a loaded
  // machine may leave the thread unscheduled for seconds.
  auto waitFor = [](auto cond) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return cond();
  };
  ASSERT_TRUE(waitFor([&] { return ticks.load() > 0; }));

  die = true;
  ASSERT_TRUE(waitFor([&] { return !game->IsNetworkThreadAlive(); }));
  const uint32_t start = clock.load();
  // The clock has stood still since the thread started, so this is exactly 5000 ms later. The
  // check needs more than that, and 5001 sets it off.
  clock = start + 5000;
  game->Update();
  EXPECT_TRUE(game->IsNetworkThreadStarted());  // not checked yet
  unsigned lines = lb::LogLineCount();
  clock = start + 5001;
  game->Update();
  EXPECT_FALSE(game->IsNetworkThreadStarted());
  // The log is muted by the fixture but still counts its lines, so the report of the dead thread
  // can be checked.
  EXPECT_EQ(lb::LogLineCount(), lines + 1);

  die = false;
  int before = ticks.load();
  // Finding the dead thread and starting a new one take two frames: the one before cleared the
  // started flag, and this one starts the thread.
  game->Update();
  EXPECT_TRUE(game->IsNetworkThreadStarted());
  EXPECT_TRUE(waitFor([&] { return ticks.load() > before; }));
  EXPECT_TRUE(game->IsNetworkThreadAlive());

  // Shut-down ends the thread and waits for it.
  game->StopNetworkThread();
  // The tick refers to locals of this test, so the thread must have ended before the test returns.
  EXPECT_FALSE(game->IsNetworkThreadAlive());
  int after = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ticks.load(), after);
}

TEST_F(GameTest, ReloginWaitsForAStageOutsideTheLogos) {
  AddStages({13, 8, 0});
  // The request has to survive the frames without a stage and those in stages 13 and 8, and is
  // then reported in stage 0.
  game->SetReloginPending(true);
  game->Update();  // no stage yet
  game->ChangeStage(13);
  game->Update();
  game->ChangeStage(8);
  game->Update();
  EXPECT_FALSE(Logged("ReportConnectionLost"));
  game->ChangeStage(0);
  game->Update();
  // A second frame in the same stage shows that the report also clears the request.
  game->Update();
  EXPECT_EQ(std::count(log.begin(), log.end(), "ReportConnectionLost"), 1);
  EXPECT_FALSE(game->reloginPending.load());
}

TEST_F(GameTest, AlertsOfTheFrameLoop) {
  // The login-refused alert is shown once per run, however often it is set.
  game->loginRefusedNotice = true;
  game->Update();
  // Taking the flag down and setting it again must not bring the alert back.
  game->loginRefusedNotice = false;
  game->Update();
  game->loginRefusedNotice = true;
  game->Update();
  EXPECT_EQ(std::count(log.begin(), log.end(), "ShowSystemAlert 1058 1059 1062"), 1);

  // The loading indicator is taken down after the configured time.
  services.settings.normalTimeOutMs = 20000;
  game->loadingShownTime = clock.load();
  // Exactly 20000 ms is still within the limit; one more millisecond hides the indicator and shows
  // the alert.
  clock += 20000;
  game->Update();
  EXPECT_FALSE(Logged("HideLoading"));
  clock += 1;
  game->Update();
  EXPECT_TRUE(Logged("HideLoading"));
  EXPECT_TRUE(Logged("ShowSystemAlert -1 1143 1062"));
}

TEST_F(GameTest, ReachabilityIsSampledOutsidePlayWhileTheDownloadProgressShows) {
  AddStages({2, 25});
  EventManager::GetInstance()->AddHandler(&events);
  services.progressShown = true;
  services.reachability = 2;
  // In stage 2 no sample is taken although 9000 ms pass, so stage 25 samples in its first frames
  // without further waiting. The last row waits long enough again, but the reachability is still
  // 2, and an unchanged value raises no event.
  struct Step {
    int stage;
    uint32_t advance;
    bool posted;
  } steps_[] = {{2, 9000, false}, {25, 0, true}, {25, 9000, false}};
  for (const Step& s : steps_) {
    game->ChangeStage(s.stage);
    clock += s.advance;
    log.clear();
    // Two frames, because an event posted late in one frame is delivered in the next.
    game->Update();
    game->Update();
    EXPECT_EQ(Logged("event 8 in " + std::to_string(s.stage)), s.posted) << s.stage;
  }
  services.reachability = 1;
  // With the value changed to 1 and more than 8000 ms gone, the next sample raises the event.
  clock += 8001;
  log.clear();
  game->Update();
  game->Update();
  EXPECT_TRUE(Logged("event 8 in 25"));
}

TEST_F(GameTest, PlayOperationsReachOnlyTheCurrentPlayStage) {
  AddStages({2, 33, 25});
  struct Case {
    int stage;
    const char* pause;
  } cases[] = {{2, "PausePlay 2 7"}, {33, "PausePlay 33 7"}, {25, nullptr}};
  for (const Case& c : cases) {
    game->ChangeStage(c.stage);
    log.clear();
    // The 7 must arrive at the stage unchanged, behind the stage's own id in the log entry.
    game->PauseGameplay(7);
    game->ResumeGameplay();
    if (c.pause) {
      EXPECT_EQ(log, (CallLog{c.pause, "ResumePlay " + std::to_string(c.stage)}));
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
}

TEST_F(GameTest, NatterTokenIsRefreshedAtOnceThenEveryFiveMinutes) {
  // The frame loop goes by the game's own platform here, unlike UpdateNatterToken, which asks the
  // services.
  game->loginPlatform = 1;
  game->Update();
  clock += 299999;
  game->Update();
  clock += 1;
  game->Update();
  // One refresh comes in the first frame and one at exactly 300000 ms; the frame at 299999 adds
  // none. This limit is met when reached, whereas the loading limit has to be exceeded.
  EXPECT_EQ(std::count(log.begin(), log.end(), "RefreshNatterToken"), 2);
}

}  // namespace
