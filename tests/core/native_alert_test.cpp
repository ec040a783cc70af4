// Alerts through a recording presenter (the drawn popups are the
// bootstrap tests'), the loading count and the message helpers.
#include "core/native_alert.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "core/event_manager.h"
#include "fakes/recording_game.h"
#include "fakes/recording_presenter.h"
#include "platform/captions.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

using lbtest::RecordingPresenter;

// Each answer is paired with gGame->currentAlertId as it stands during the event, so a test also
// checks that the id was in place before the handlers ran.
class AnswerRecorder : public EventManagerHandler {
 public:
  void OnEvent(int id) override {
    if (id == GameEvent::kAlertConfirmed || id == GameEvent::kAlertCancelled)
      answers.push_back({id, gGame->currentAlertId});
  }
  std::vector<std::pair<int, int>> answers;  // (event, alert id)
};

class NativeAlertTest : public ::testing::Test {
 protected:
  // ResetForTesting empties what an earlier test left pending. Texts 76 and 77 supply the button
  // words that ShowTip and ShowConfirm are expected to show.
  void SetUp() override {
    lb::SetLogMuted(true);
    services.texts = {{76, "OK"}, {77, "Cancel"}};
    game = std::make_unique<GamePlay::Game>();
    game->SetServices(&services);
    NativeAlert::ResetForTesting();
    SetAlertPresenter(&presenter);
    EventManager::GetInstance()->AddHandler(&answers);
  }
  // The event manager and the alert code hold plain pointers to fixture members, so both are
  // detached here, before those members are destroyed.
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&answers);
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    game.reset();
    lb::SetLogMuted(false);
  }
  // The player presses button `index` of the newest alert; the answer is
  // delivered with the next frame's events.
  void Press(int index) {
    NativeAlert::OnMsgBoxClick(index);
    EventManager::GetInstance()->Update();
  }

  // Members are built in declaration order, and services takes log in its constructor, so log has
  // to stay above it.
  lbtest::CallLog log;
  lbtest::RecordingServices services{log};
  std::unique_ptr<GamePlay::Game> game;
  RecordingPresenter presenter;
  AnswerRecorder answers;
};

TEST_F(NativeAlertTest, AnswersComeBackNewestFirstWithTheirIds) {
  ShowMessageBox("", "hello", "Close");
  Press(0);
  ShowConfirmAlert(27, "", "sure?", "Yes", "No");
  Press(0);  // the cancel position
  ShowConfirmAlert(27, "", "sure?", "Yes", "No");
  Press(1);
  ShowAlertWithId(5, "", "five", "");
  ShowAlertWithId(6, "", "six", "");
  // Alerts 5 and 6 are both pending here. The first press answers 6, the second 5, which gives {1,
  // 6} before {1, 5}.
  Press(0);
  Press(0);
  Press(0);  // nothing pending: nothing happens
  using P = std::pair<int, int>;
  EXPECT_EQ(answers.answers, (std::vector<P>{{1, 0}, {2, 27}, {1, 27}, {1, 6}, {1, 5}}));
  // The cancel text is button 0; empty button texts take the platform's word.
  EXPECT_EQ(presenter.shown[1], "[] sure? <No> <Yes>");
  EXPECT_EQ(presenter.shown[3], "[] five <" + lb::CaptionText(lb::Caption::kOk) + ">");
}

TEST_F(NativeAlertTest, TextsAndKindsOfTheConvenienceForms) {
  NativeAlert::ShowConfirm(9, "go on?");
  NativeAlert::ShowTip("tip");
  ShowMessageBoxTwoTexts("T", "two", "first", "second");
  ShowOkAlert("T", "never in this build");
  // ShowMessageBoxTwoTexts shows its first button text and drops the second. ShowOkAlert adds
  // neither a shown line nor a pending entry, hence three of each.
  EXPECT_EQ(presenter.shown, (std::vector<std::string>{"[] go on? <Cancel> <OK>", "[] tip <OK>", "[T] two <first>"}));
  EXPECT_EQ(NativeAlert::PendingCount(), 3u);
}

TEST_F(NativeAlertTest, AnUnshownKindIsNotQueuedSoItCannotTakeAnAnswer) {
  ShowAlertWithId(5, "", "shown", "OK");
  // Were kind 3 queued without being shown, it would be the newest alert and the press below would
  // answer id 8 instead of 5.
  NativeAlert::ShowWithType(8, "", "kind 3", 3);
  EXPECT_EQ(NativeAlert::PendingCount(), 1u);
  EXPECT_EQ(presenter.shown.size(), 1u);
  Press(0);
  EXPECT_EQ(answers.answers, (std::vector<std::pair<int, int>>{{1, 5}}));
}

TEST_F(NativeAlertTest, ShowingAnAlertClearsTheCurrentId) {
  game->currentAlertId = 44;
  ShowMessageBox("", "m", "b");
  EXPECT_EQ(game->currentAlertId, 0);
}

TEST_F(NativeAlertTest, LoadingIsUpOnceAndOneHideTakesItDown) {
  uint32_t clock = 5000;
  lb::SetTimeSourceForTesting([&clock] { return clock; });
  ShowLoading();
  clock = 6000;
  // The second call comes at 6000 but leaves the time at 5000 and the spinner count at 1, so calls
  // are not counted and a single hide is enough.
  ShowLoading(true);
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_EQ(game->loadingShownTime, 5000u) << "the first showing stands";
  EXPECT_EQ(presenter.spinnerShown, 1);
  HideLoading();
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_EQ(game->loadingShownTime, 0u);
  EXPECT_EQ(presenter.spinnerHidden, 1);
  // The time is set with no loading showing. HideLoading must still clear it, yet leave the
  // presenter alone.
  game->loadingShownTime = 1;  // the login stage trips the watchdog this way
  HideLoading();
  EXPECT_EQ(game->loadingShownTime, 0u);
  EXPECT_EQ(presenter.spinnerHidden, 1) << "a second hide does nothing more";
  // The time source refers to the local clock variable, so it is taken out before the test
  // returns.
  lb::SetTimeSourceForTesting(nullptr);
}

TEST(MessageHelpers, FormatWStringTakesTableTextsAndCutsWholeCharacters) {
  std::wstring out;
  FormatWString(out, "%s %.f%%", {"Done", 42.6});
  EXPECT_EQ(out, L"Done 43%");
  FormatWString(out, "%d of %d %n", {3, 7});
  EXPECT_EQ(out, L"3 of 7 %n") << "a table text is never a printf format";

  // The result is cut at 511 bytes of UTF-8, counted before the conversion to wide characters.
  FormatWString(out, "%s", {std::string(600, 'a')});
  EXPECT_EQ(out, std::wstring(511, L'a'));
  // 510 ASCII bytes then a three-byte character straddling byte 511.
  FormatWString(out, "%s%s", {std::string(510, 'b'), "\xE4\xB8\xAD"});
  // The character would need bytes 511 to 513, so it is dropped whole and 510 letters remain.
  // Below, 508 + 3 is exactly 511 and it fits.
  EXPECT_EQ(out, std::wstring(510, L'b'));
  FormatWString(out, "%s%s", {std::string(508, 'c'), "\xE4\xB8\xAD"});
  EXPECT_EQ(out, std::wstring(508, L'c') + L"\x4E2D") << "a character that fits stays";
}

}  // namespace
