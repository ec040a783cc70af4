// Alerts and the spinner as the player sees them: popups loaded from the
// bundle's layout, drawn headless with the common art and answered by
// touches through the touch screen, the same road a finger takes.
#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "bootstrap/game_wiring.h"
#include "bootstrap/system_alert_view.h"
#include "core/event_manager.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "gameplay/screens/game_pause_ui.h"
#include "gameplay/screens/pause_choice.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "platform/log.h"
#include "ui/bundle_screen.h"
#include "ui/button.h"

namespace {

using GamePlay::SystemAlertPresenter;
using GamePlay::SystemAlertWindow;

class Texts : public GamePlay::BootServices {
 public:
  std::string GetTableText(int id) override { return id == 76 ? "OK" : id == 77 ? "Cancel" : ""; }
};

class Answers : public EventManagerHandler {
 public:
  void OnEvent(int id) override {
    if (id == GameEvent::kAlertConfirmed || id == GameEvent::kAlertCancelled) got.push_back({id, gGame->currentAlertId});
  }
  std::vector<std::pair<int, int>> got;
};

class SystemAlerts : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    lb::SetLogMuted(true);
    game_ = std::make_unique<GamePlay::Game>();
    game_->SetServices(&texts_);
    NativeAlert::ResetForTesting();
    SetAlertPresenter(SystemAlertPresenter::GetInstance());
    EventManager::GetInstance()->AddHandler(&answers_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      EventManager::GetInstance()->RemoveHandler(&answers_);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
      HideLoading();
      SystemAlertPresenter::GetInstance()->Reset();
      game_.reset();
      lb::SetLogMuted(false);
    }
    lbtest::BundleScreen::TearDown();
  }

  // One frame of the game: touches, UI, events, the drawing with the
  // spinner on top.
  void AlertFrame() {
    screen_.DispatchPending();
    manager_->Update(0.016f);
    EventManager::GetInstance()->Update();
    lbtest::SetPendingDraw(nullptr);  // this frame is drawn here
    display_->BeginFrame();
    manager_->Render();
    SystemAlertPresenter::GetInstance()->DrawSpinner(1000);
    display_->EndFrame();
  }
  // A tap on the centre of `control`.
  void Tap(MYUI::Control* control) {
    ASSERT_NE(control, nullptr);
    MYUI::Point p = control->GetScreenPosition();
    int x = p.x + control->CurrentSize.width / 2, y = p.y + control->CurrentSize.height / 2;
    screen_.HandleTouch(x, y, 0, 1);
    AlertFrame();
    screen_.HandleTouch(x, y, 2, 1);
    AlertFrame();
  }
  SystemAlertWindow* Newest() {
    const auto& shown = SystemAlertPresenter::GetInstance()->Shown();
    return shown.empty() ? nullptr : shown.back();
  }
  Texts texts_;
  std::unique_ptr<GamePlay::Game> game_;
  Answers answers_;
};

using Got = std::vector<std::pair<int, int>>;

TEST_F(SystemAlerts, OneButtonAlertIsAnsweredByItsButton) {
  ShowMessageBox("", "The connection to the server was lost.", "Close");
  ASSERT_NE(Newest(), nullptr);
  EXPECT_FALSE(Newest()->btnCancel->Visible) << "the one button is the confirm button";
  EXPECT_EQ(Newest()->btnConfirm->Text, L"Close");
  EXPECT_FALSE(Newest()->lblTitle->Visible) << "an empty title shows none";
  AlertFrame();
  SaveScreen("alert_one_button");
  // The shade dims what is behind; the single button sits mid-panel.
  EXPECT_LT((PixelAt(100, 100) >> 24), 0x10u);
  Tap(Newest()->btnConfirm);
  EXPECT_EQ(answers_.got, (Got{{1, 0}}));
  EXPECT_EQ(Newest(), nullptr);
  EXPECT_EQ(NativeAlert::PendingCount(), 0u);
}

// The novice play's fixed message has no text of the table: its CJK
// characters come from the fallback font, in the message and on the button.
TEST_F(SystemAlerts, TheNoviceMessageDrawsItsCjkText) {
  ShowMessageBox("", GamePlay::kNoviceBackText, GamePlay::kNoviceBackButton);
  ASSERT_NE(Newest(), nullptr);
  AlertFrame();
  SaveScreen("alert_novice_cjk");
  auto bright = [&](MYUI::Control* c) {
    const MYUI::Point p = c->GetScreenPosition();
    return BrightPixels(p.x, p.y, p.x + c->CurrentSize.width, p.y + c->CurrentSize.height);
  };
  // Eighteen glyphs of 20 px draw a few hundred white pixels; none drawn,
  // or only boxes' outlines, stay far below.
  EXPECT_GT(bright(Newest()->lblMessage), 400);
  EXPECT_GT(bright(Newest()->btnConfirm), 40);
  Tap(Newest()->btnConfirm);
  EXPECT_EQ(Newest(), nullptr);
}

TEST_F(SystemAlerts, TwoButtonAlertAnswersCancelAndConfirm) {
  ShowConfirmAlert(27, "Another account", "Log in with the other account?", "Switch", "Stay");
  AlertFrame();
  SaveScreen("alert_two_buttons");
  Tap(Newest()->btnCancel);
  ShowConfirmAlert(27, "Another account", "Log in with the other account?", "Switch", "Stay");
  Tap(Newest()->btnConfirm);
  EXPECT_EQ(answers_.got, (Got{{2, 27}, {1, 27}}));
}

// The back key on an alert answers as its cancel: the cancel button of
// two, the lone button of one (which answers at the cancel's place).
TEST_F(SystemAlerts, TheBackKeyPressesTheCancelOrTheOneButton) {
  ShowConfirmAlert(27, "Another account", "Log in with the other account?", "Switch", "Stay");
  AlertFrame();
  EXPECT_EQ(MYUI::FindBackControl(), Newest()->btnCancel);
  Tap(MYUI::FindBackControl());
  ShowMessageBox("", "The connection to the server was lost.", "Close");
  AlertFrame();
  EXPECT_EQ(MYUI::FindBackControl(), Newest()->btnConfirm);
  Tap(MYUI::FindBackControl());
  EXPECT_EQ(answers_.got, (Got{{2, 27}, {1, 0}}));
}

TEST_F(SystemAlerts, TheNewestIsOnTopAndStaysInFrontOfLaterScreens) {
  ShowAlertWithId(5, "", "five", "");
  SystemAlertWindow* five = Newest();
  ShowAlertWithId(6, "", "six", "");
  // A stage entered afterwards adds its screen: the alerts stay in front.
  auto* screenWindow = new MYUI::FixedWindow();
  screenWindow->CurrentSize = {960, 640};
  manager_->AddChild(screenWindow, 1);
  screenWindow->SetVisible(true);
  AlertFrame();
  // Both alerts cover the same place: a tap there reaches the newest only.
  Tap(five->btnConfirm);
  EXPECT_EQ(answers_.got, (Got{{1, 6}}));
  EXPECT_EQ(Newest(), five);
  Tap(five->btnConfirm);
  EXPECT_EQ(answers_.got, (Got{{1, 6}, {1, 5}}));
}

TEST_F(SystemAlerts, SpinnerIsDrawnWhileLoadingIsUp) {
  ShowLoading();
  ShowLoading();
  AlertFrame();
  SaveScreen("loading_spinner");
  const SpinnerFrame& f = SystemAlertPresenter::GetInstance()->Spinner().Frame();
  EXPECT_EQ(f.x, 448);
  EXPECT_EQ(f.y, 288);
  // The leading dot of the first picture, at the top of the ring.
  EXPECT_GT((PixelAt(480, 298) >> 24) & 0xFF, 0xC0u);
  HideLoading();
  AlertFrame();
  EXPECT_LT((PixelAt(480, 298) >> 24) & 0xFF, 0x10u);
}

TEST(GameTimerLogin, ASuccessfulLoginAnswerSetsTheServerClock) {
  GamePlay::BootServices services;
  services.CreateManagers();  // installs the login answer's reader
  GamePlay::GameTimer* timer = GamePlay::GameTimer::GetInstance();
  MessageRecord record;
  record.head.msgId = 102;
  LoginResponse& answer = record.SetBody<LoginResponse>();
  answer.player.elapsedSeconds = 2147484;  // times 1000 is past 2^31
  answer.result = 1;
  timer->SetServerSeconds(7);
  timer->HanderMessage(&record);
  EXPECT_EQ(timer->serverTimeMs, 7000) << "a failed login changes nothing";
  answer.result = 0;
  timer->pendingMs = 60;
  timer->HanderMessage(&record);
  EXPECT_EQ(timer->serverTimeMs, 2147484000LL);
  EXPECT_EQ(timer->pendingMs, 0);
  timer->HanderMessage(nullptr);
  EXPECT_EQ(timer->serverTimeMs, 2147484000LL);
}

}  // namespace
