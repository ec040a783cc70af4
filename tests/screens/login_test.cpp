// The logo stage, the login screen and the login stage, driven as the game
// drives them, with the shell and the features above as doubles.
#include <gtest/gtest.h>

#include <regex>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/core_bodies.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/login/login_stage.h"
#include "screens/login/login_ui.h"
#include "screens/login/logo_stage.h"
#include "screens/login/logo_ui.h"
#include "support/scoped_state.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

using GamePlay::GameConfig;
namespace StageId = GamePlay::StageId;

// The tests here share process-wide singletons (the settings, the alerts, the message manager), so
// whatever one of them changes would reach the next unless it is put back. MakeScreen builds the
// login window without its stage and makes the calls by hand, which lets a test check the screen's
// own rules with no stage update in between.
class LoginTest : public lbtest::ScreenTest {
 protected:
  // The minutes source a test installs captures a local of that test by reference, and that local
  // is gone by the time this runs. It is therefore dropped before LoadAll and before the base
  // class takes its own state down.
  void TearDown() override {
    if (!IsSkipped()) {
      NativeAlert::ResetForTesting();
      GameConfig::GetInstance()->SetMinutesSourceForTesting(nullptr);
      GameConfig::GetInstance()->LoadAll();  // undo what a test read into it
    }
    lbtest::ScreenTest::TearDown();
  }
  // EnterScreen fills in the null window pointer through LoginUI::Create, and the cast relies on
  // that factory making a LoginUIImpl. Settings, clock and recorded timeouts that should shape the
  // first display have to be in place before this call, since it already ticks the screen once.
  LoginUIImpl* MakeScreen() {
    MYUI::Window* w = nullptr;
    ScreenKit::EnterScreen(w, &LoginUI::Create);
    auto* screen = static_cast<LoginUIImpl*>(w);
    screen->ShowVersion();
    screen->Reset();
    screen->Tick();  // the stage's first update
    Frames(1);
    return screen;
  }
  // Server settings read as GameCfg.xml would give them.
  void ReadSettings(const std::string& elements) {
    // The path is reused, so a second call in the same test overwrites the first file. The ASSERT
    // below leaves only this helper, not the calling test, and it needs the void return type.
    const std::string path = data_.Write("cfg.xml", "<GameInfo>" + elements + "</GameInfo>");
    ASSERT_TRUE(GameConfig::GetInstance()->ReadGameInfo(path));
  }
};

// The login stage is added first so that the logo has a stage to move on to. The second round
// shows that the count starts over on each entry: it needs 128 updates again, not fewer.
TEST_F(LoginTest, TheLogoLeadsToLoginAfterTwoSecondsOfCountedFrames) {
  AddStage(StageId::kLogin);
  auto* logo = new GamePlay::LogoStage(game.get());
  game->AddStage(logo);
  for (int entry = 0; entry < 2; ++entry) {
    game->ChangeStage(StageId::kLogo);
    MYUI::Window* window = logo->window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible);
    // Cleared after the stage change, so a true value at the end can only come from this round's
    // updates.
    game->logoDone = false;
    int updates = 0;
    // The cap of 500 turns a logo that never leaves into a failed count instead of an endless
    // loop.
    while (game->GetCurrentStageId() == StageId::kLogo && updates < 500) {
      logo->Update(16);
      ++updates;
    }
    EXPECT_EQ(updates, 128) << "three untimed updates, then 125 x 16 = 2,000 ms";
    EXPECT_TRUE(game->logoDone);
    EXPECT_FALSE(window->Visible);
    if (entry == 1) {
      EXPECT_EQ(logo->window, window) << "the window is reused";
    }
  }
}

TEST_F(LoginTest, PlatformPanelsShareTheRowByTheSecondPlatformsApp) {
  LoginUIImpl* screen = MakeScreen();
  // With two panels, each is centred in its own half of the row. For a row 1000 wide and panels
  // 200 wide, half is 500, the guest panel lands at (500 - 200) / 2 = 150 and the other at 500 +
  // 150 = 650.
  const int32_t half = screen->pnlLoginButton->CurrentSize.width / 2;
  EXPECT_FALSE(screen->PanelNatter->Visible);
  EXPECT_EQ(screen->PanelGuest->Position.x, (half - screen->PanelGuest->CurrentSize.width) / 2);
  EXPECT_EQ(screen->PanelLumo->Position.x, half + (half - screen->PanelLumo->CurrentSize.width) / 2);
  // The screen does not notice an installed app by itself; RefreshLoginButtons has to run again.
  // With three panels to show, the centring gives way to fixed positions.
  shell.installed = {1};
  screen->RefreshLoginButtons();
  EXPECT_TRUE(screen->PanelNatter->Visible);
  EXPECT_EQ(screen->PanelGuest->Position.x, 30);
  EXPECT_EQ(screen->PanelLumo->Position.x, 657);
}

// The front login control greys a platform out and one alert tells how
// long; without the tip there is no alert.
TEST_F(LoginTest, LockedPlatformsAreGreyedWithOneTip) {
  shell.installed = {1};
  // One retry is allowed per platform, so a single recorded timeout is enough to lock it. The two
  // disable durations differ, 30 and 90, and the clock step at the end of the test has to exceed
  // both.
  ReadSettings(
      "<LumoFrontLoginControlEnabled>1</LumoFrontLoginControlEnabled><NRFrontLoginControlEnabled>1</NRFrontLoginControlEnabled>"
      "<LumoFrontLoginControlRetryTimes>1</LumoFrontLoginControlRetryTimes><NRFrontLoginControlRetryTimes>1</NRFrontLoginControlRetryTimes>"
      "<LumoFrontLoginControlDuration>60</LumoFrontLoginControlDuration><NRFrontLoginControlDuration>60</NRFrontLoginControlDuration>"
      "<LumoFrontLoginDisableDuration>30</LumoFrontLoginDisableDuration><NRFrontLoginDisableDuration>90</NRFrontLoginDisableDuration>"
      "<FrontLoginControlTipEnabled>1</FrontLoginControlTipEnabled>");
  GameConfig* config = GameConfig::GetInstance();
  int64_t now = 500000;
  // Captured by reference, so adding to now later moves the clock the settings read.
  config->SetMinutesSourceForTesting([&now] { return now; });
  // Recorded before the screen exists, so the lock and its alert must come from building the
  // screen, with no extra refresh.
  config->RecordLoginTimeout(GamePlay::kPlatformLumo);
  LoginUIImpl* screen = MakeScreen();
  EXPECT_EQ(NativeAlert::PendingCount(), 1u) << "Lumo locked: text 1407";
  // A locked platform changes in three places at once: the mask that takes the touch is hidden,
  // the grey icon is shown and the button itself is disabled.
  EXPECT_FALSE(screen->BtnLumoLoginMask->Visible);
  EXPECT_TRUE(screen->PicLumoIconGray->Visible);
  EXPECT_FALSE(screen->BtnLumoLogin->Enable);
  EXPECT_TRUE(screen->BtnPalaverLoginMask->Visible);

  // Pending alerts add up until they are reset, so each step clears them first and then counts
  // only what its own refresh raised.
  NativeAlert::ResetForTesting();
  config->RecordLoginTimeout(GamePlay::kPlatformPalaver);
  screen->RefreshLoginButtons();
  EXPECT_EQ(NativeAlert::PendingCount(), 1u) << "both locked: one alert, text 1406";
  EXPECT_FALSE(screen->BtnPalaverLoginMask->Visible);

  NativeAlert::ResetForTesting();
  ReadSettings("<FrontLoginControlTipEnabled>0</FrontLoginControlTipEnabled>");
  screen->RefreshLoginButtons();
  EXPECT_EQ(NativeAlert::PendingCount(), 0u) << "no tip";
  // 100 is past the longer disable duration of 90 as well as the 30 set for Lumo. The lock is
  // worked out again on refresh, so moving the clock alone would leave the button grey.
  now += 100;
  screen->RefreshLoginButtons();
  EXPECT_TRUE(screen->BtnLumoLoginMask->Visible) << "the lock ran out";
}

TEST_F(LoginTest, TouchesWaitForTheTutorialAndTheRaceForALogin) {
  GameConfig::GetInstance()->info.LoginTag = 2;
  GameConfig::GetInstance()->info.LoingTagUrl = "https://127.0.0.1/event/";
  MakeScreen();
  ASSERT_FALSE(GameConfig::GetInstance()->IsNoviceDone());
  // The press itself must succeed, so the empty call list means the touch was held back and not
  // that the button was missing.
  ASSERT_TRUE(Press("BtnGuestMask"));
  EXPECT_TRUE(shell.calls.empty()) << "the tutorial pages come first";
  GameConfig::GetInstance()->ReadNoviceFile();
  GameConfig::GetInstance()->SetNoviceDone();
  ASSERT_TRUE(Press("BtnGuestMask"));
  ASSERT_TRUE(Press("BtnLumoLoginMask"));
  ASSERT_TRUE(Press("ButtonRace"));
  // The whole list is compared: the guest and Lumo presses give one call each, and the race press
  // in between adds nothing.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"LoginPlatform 5", "LoginPlatform 2"})) << "no race before a login";
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = true;
  ASSERT_TRUE(Press("ButtonRace"));
  // The flag lives on the shared message manager, so it goes back as soon as the press is done and
  // later tests do not start logged in.
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
  EXPECT_EQ(shell.calls.back(), "OpenSdkUrl https://127.0.0.1/event/");
  ASSERT_TRUE(Press("Button39"));
  EXPECT_FALSE(MYUI::FindVisibleControl("ButtonRace"));
  EXPECT_TRUE(MYUI::FindVisibleControl("Button38"));
}

TEST_F(LoginTest, TheWaitingTextCyclesAtMostOnceASecond) {
  uint32_t now = 100000;
  // Declared after now, so the clock is released before the variable it reads.
  lbtest::ScopedTimeSource clock([&now] { return now; });
  LoginUIImpl* screen = MakeScreen();
  // The entry's first tick already stepped to 1448.
  EXPECT_EQ(screen->Label4->Text, GameConfig::GetInstance()->GetTableTextW(1448));
  screen->ShowLoginButtons(false);  // a login runs: the wait starts now
  EXPECT_TRUE(screen->Label4->Visible);
  EXPECT_FALSE(screen->pnlLoginButton->Visible);
  // The texts run 1447, 1448, 1449 and round again. The wait starts at 100000, so 100999 is 1 ms
  // short and 101000 steps to 1449; 101500 is only 500 ms after that step, and 102000 wraps to
  // 1447. At 104100, 1100 ms have passed and the text still moves by one.
  const struct {
    uint32_t at;
    int32_t text;
  } steps[] = {{100999, 1448}, {101000, 1449}, {101500, 1449}, {102000, 1447}, {103000, 1448}, {104100, 1449}};
  for (const auto& s : steps) {
    now = s.at;
    screen->AnimateWaitingText(1);
    EXPECT_EQ(screen->Label4->Text, GameConfig::GetInstance()->GetTableTextW(s.text)) << s.at;
  }
  screen->ShowLoginButtons(true);
  now = 104500;
  screen->ShowLoginButtons(false);  // hiding the buttons restarts the wait
  // 900 ms after the restart at 104500, but 1300 ms after the last step at 104100: without the
  // restart the text would have changed here. The restart leaves the text itself at 1449.
  now = 105400;
  screen->AnimateWaitingText(1);
  EXPECT_EQ(screen->Label4->Text, GameConfig::GetInstance()->GetTableTextW(1449)) << "still waiting";
  now = 105500;
  screen->AnimateWaitingText(1);
  EXPECT_EQ(screen->Label4->Text, GameConfig::GetInstance()->GetTableTextW(1447));
}

// The login screen as a new player meets it: the game's copyright line
// under the buttons (the bundle's setting, shown whole), every text read
// right by the drawn-text check.
TEST_F(LoginTest, TheScreenCarriesTheGamesCopyrightLine) {
  LoginUIImpl* screen = MakeScreen();
  Frames(2);
  ASSERT_NE(screen->LabelCopyRight, nullptr);
  const std::string line = screen->LabelCopyRight->GetTextA();
  EXPECT_EQ(line, GameConfig::GetInstance()->GetCopyright());
  EXPECT_EQ(line.rfind("\xC2\xA9 ", 0), 0u) << line << ": a copyright line opens with its sign";
  EXPECT_TRUE(DrawnApart(screen, {"LabelCopyRight"}));
  SaveScreen("login_screen");
}

TEST_F(LoginTest, TheVersionTextCarriesTheRefusedAnswersNumber) {
  std::string config = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/GameConfig.xml");
  // The pattern stops at the next tag, so only the element's own text is replaced and the rest of
  // the bundle's settings stay as they are.
  config = std::regex_replace(config, std::regex("<Version>[^<]*</Version>"), "<Version>2.5.3.0</Version>");
  config = std::regex_replace(config, std::regex("<HttpVersionPath>[^<]*</HttpVersionPath>"),
                              "<HttpVersionPath>Ver2.5.3_Root_IOS/</HttpVersionPath>");
  data_.Write("Documents/Upgrade/GameConfig.xml", config);
  ASSERT_TRUE(GameConfig::GetInstance()->LoadAll());
  // Read after LoadAll, because a reload would undo it.
  ReadSettings("<ServerPortFerryLumo>39103</ServerPortFerryLumo>");
  services.loginPlatform = GamePlay::kPlatformLumo;
  LoginUIImpl* screen = MakeScreen();
  // The 3 and the 7 in the expected text are these two arguments, and its tail is the version
  // written into the settings above.
  screen->SetVersionText(3, 7);
  EXPECT_EQ(screen->Label2->GetTextA(), "(12-3-7-2.5.3.0)");
  screen->SetVersionText(0, 0);
}

}  // namespace

namespace {

// Puts the real login stage into the game, with the neighbouring stages it can be entered from or
// left for. The tests reach the screen through the stage's window instead of MakeScreen.
class LoginStageTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked again
    // before the game is touched.
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kStartUpLogo}) AddStage(id);
    login = new GamePlay::LoginStage(game.get());
    game->AddStage(login);
    SetConnected(true);
    GameConfig::GetInstance()->ReadNoviceFile();
    GameConfig::GetInstance()->SetNoviceDone();
  }
  void TearDown() override {
    // Reset after every test, so a network state forced by one does not decide whether the next
    // sees the mobile-data alert.
    if (!IsSkipped()) SetReachabilityForTesting(-1);
    LoginTest::TearDown();
  }
  // Compares the whole recorded line, arguments included.
  bool Called(const std::string& call) const {
    return std::find(shell.calls.begin(), shell.calls.end(), call) != shell.calls.end();
  }
  GamePlay::LoginStage* login = nullptr;
};

// The first entry of the process comes from start-up: the posts request,
// the SDK notice and the mobile-data alert, no automatic login. A later
// entry (after a logout) logs in automatically once.
TEST_F(LoginStageTest, FirstEntryAsksForPostsLaterOnesLogIn) {
  SetReachabilityForTesting(2);
  // This flag is how the stage tells an arrival from start-up. The stage clears it on reading, so
  // the later entries below count as returns without further setup.
  game->logoDone = true;
  game->ChangeStage(StageId::kLogin);
  login->Update(16);
  login->Update(16);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{1501}));
  EXPECT_TRUE(Called("ShowSdkNotice 0 11"));
  EXPECT_FALSE(Called("AutoLogin"));
  EXPECT_EQ(NativeAlert::PendingCount(), 1u) << "texts 1061 and 1062";
  EXPECT_FALSE(game->logoDone) << "read and cleared";
  EXPECT_EQ(Sounds(), (std::vector<int>{15})) << "the title music";

  game->ChangeStage(StageId::kMainPage);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{1501, 105})) << "leaving asks for the song list";
  ClearRecords();
  shell.calls.clear();
  game->ChangeStage(StageId::kLogin);
  login->Update(16);
  login->Update(16);
  // Counted instead of merely looked up, so a second automatic login in the second update would
  // show.
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "AutoLogin"), 1);
  EXPECT_FALSE(Called("ShowSdkNotice 0 11"));
  // The alerts were not reset in between, so this one is still the alert of the first entry.
  EXPECT_EQ(NativeAlert::PendingCount(), 1u) << "no second mobile-data alert";
  EXPECT_TRUE(RequestIds().empty());
  // Once per start: a later visit (after a logout, a stored login that
  // failed) leaves the login to the player.
  game->ChangeStage(StageId::kMainPage);
  shell.calls.clear();
  game->ChangeStage(StageId::kLogin);
  login->Update(16);
  login->Update(16);
  EXPECT_FALSE(Called("AutoLogin"));
  ClearRecords();

  game->playMode = GamePlay::kPlayNovice;
  game->ChangeStage(StageId::kMainPage);
  EXPECT_TRUE(RequestIds().empty()) << "no song list for the novice play";
}

// The notify line the logo opened may still be connecting when the login
// stage comes: the posts request waits for it rather than going nowhere
// (the login waits for the posts), and goes once when the line stands.
TEST_F(LoginStageTest, ThePostsRequestWaitsForTheLineTheLogoOpened) {
  GamePlay::MessageManager* line = GamePlay::MessageManager::GetInstance();
  SetConnected(false);
  line->OpenNotifyConnect();  // nothing ticks it here: it stays connecting
  ASSERT_TRUE(line->IsConnecting());
  game->logoDone = true;
  game->ChangeStage(StageId::kLogin);
  for (int i = 0; i < 3; ++i) login->Update(16);
  EXPECT_TRUE(RequestIds().empty()) << "not on a line still connecting";
  // Stands for the line coming up. Three more updates follow, and the exact list below shows that
  // the request is not repeated on each of them.
  SetConnected(true);
  for (int i = 0; i < 3; ++i) login->Update(16);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{1501}));
  // Undoes the half-open connection on the shared manager and leaves it connected, as SetUp did.
  line->CloseConnect(0);
  SetConnected(true);
}

TEST_F(LoginStageTest, ALoginThatNeverAnswersIsTimedOut) {
  ReadSettings("<LoginTimeOutDuration>0</LoginTimeOutDuration>");
  // A configured 0 does not mean an instant timeout: the getter returns 6000, and the times below
  // are built on that.
  ASSERT_EQ(GameConfig::GetInstance()->GetLoginTimeOutDuration(), 6000);
  uint32_t now = 50000;
  lbtest::ScopedTimeSource clock([&now] { return now; });
  services.loginPlatform = GamePlay::kPlatformLumo;
  game->ChangeStage(StageId::kLogin);
  // A non-zero time marks a login as under way, and the stage measures the timeout from it.
  game->loginRequestTime = now;
  // The limit itself still passes: at 56000 exactly 6000 ms have gone by and nothing happens,
  // while at 56001 the login is given up.
  now += 6000;
  login->Update(16);
  EXPECT_EQ(game->loginRequestTime, now - 6000) << "not yet";
  now += 1;
  login->Update(16);
  EXPECT_EQ(game->loginRequestTime, 0u);
  EXPECT_EQ(game->loadingShownTime, 1u) << "the frame loop's loading alert follows";
  EXPECT_TRUE(Called("LogoutAll"));
  // The timeout is booked to the platform held in the services, which is why that is set before
  // the stage is entered.
  EXPECT_EQ(GameConfig::GetInstance()->CountLoginControlRecords(GamePlay::kPlatformLumo), 1) << "counted";
}

TEST_F(LoginStageTest, TheLoginAnswer) {
  game->ChangeStage(StageId::kLogin);
  LoginUIImpl* screen = login->GetWindow();
  ASSERT_NE(screen, nullptr);
  // Sets up the look of a running login, loading alert up and buttons hidden, so the refused
  // answer has something to undo.
  game->loadingShownTime = 1;
  screen->ShowLoginButtons(false);
  LoginResponse refused;
  refused.result = 1001;
  Deliver(Message(102, refused));
  EXPECT_EQ(game->loadingShownTime, 0u);
  EXPECT_TRUE(screen->pnlLoginButton->Visible) << "the buttons are back";
  EXPECT_TRUE(RequestIds().empty());
  game->currentAlertId = 26;  // the connection manager's alert, confirmed
  // Posting only queues the event; the handler runs in the Update that follows.
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_TRUE(Called("LogoutAll"));

  // A default-built response stands for an accepted login, in contrast to the 1001 above.
  Deliver(Message(102, LoginResponse{}));
  const std::vector<int32_t> ids = RequestIds();  // the connection manager's own follow-ups too
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 167), 1) << "the song data";
  // The order counts here, and since the list covers the whole test it also shows that the refused
  // answer touched none of these features.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"ClearShareRecords", "ResetGuildData", "SendShareReport",
                                                   "SetFloorRefetch 1"}));
}

TEST_F(LoginStageTest, TheBannerShowsWhenItIsAPicture) {
  GameConfig::GetInstance()->info.LoginTag = 2;
  game->ChangeStage(StageId::kLogin);
  LoginUIImpl* screen = login->GetWindow();
  EXPECT_TRUE(screen->ButtonRace->Visible);
  const std::string res = "Library/Caches/res/";
  // The name says picture but the content does not, so the stage has to go by whether the file
  // loads. OnFinish is called by hand in place of a finished download, and the file must be there
  // first.
  data_.Write(res + "banner.png", "not a picture");
  login->OnFinish("banner.png");
  EXPECT_TRUE(screen->Picture37->BackImageA.IsEmpty());
  data_.Write(res + "banner.png",
              lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/data/res/ui/MessageBox.png"));
  login->OnFinish("banner.png");
  EXPECT_FALSE(screen->Picture37->BackImageA.IsEmpty());
  EXPECT_TRUE(screen->Picture37->Visible);

  // The tag takes effect on entry, so the stage is left and entered again. The screen pointer
  // taken earlier is still used afterwards, which relies on the stage keeping its window.
  GameConfig::GetInstance()->info.LoginTag = 0;
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(StageId::kLogin);
  EXPECT_FALSE(screen->ButtonRace->Visible) << "no event panel without a login tag";
}

}  // namespace
