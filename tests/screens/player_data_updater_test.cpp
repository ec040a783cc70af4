// The player data updater: labels bound to the player's numbers, the
// messages that change them, the item purchase answers and the alert
// confirmations it acts on.
#include <gtest/gtest.h>

#include "app/shell_bridge.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "fakes/recording_presenter.h"
#include "gameplay/game_stage.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "support/screen_test.h"

namespace {

using GamePlay::PlayerBalance;
using GamePlay::PlayerDataUpdater;

// Checks the link between the player's numbers and the screen: labels bound to a value type, the
// server messages that change the values, and the alerts that follow. A test binds labels,
// delivers a message or lets time pass through Update, and compares label texts, recorded alerts
// or recorded shell calls. This bridge keeps the shell calls in order, so logging out before
// logging in again can be checked. The updater and the balance are singletons, which is why the
// fixture puts their values back after each test.
class RecordingBridge : public ShellBridge {
 public:
  void LogoutAll() override { calls.push_back("LogoutAll"); }
  // The platform number goes into the text, so one comparison covers both the order of calls and
  // the argument.
  void LoginPlatform(int platform) override { calls.push_back("Login " + std::to_string(platform)); }
  void ResetGuestId() override { calls.push_back("ResetGuestId"); }
  std::vector<std::string> calls;
};

class UpdaterTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    updater = PlayerDataUpdater::GetInstance();
    SetAlertPresenter(&alerts);
    SetShellBridge(&bridge);
    NativeAlert::ResetForTesting();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The bridge and the presenter are members of the fixture, so the global pointers to them
      // are cleared before it is destroyed.
      SetShellBridge(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
      // Releasing a label also takes it out of the updater's bindings, so none of them carries
      // over into the next test.
      for (MYUI::Label* l : labels) l->Release();
      *PlayerBalance::GetInstance() = {};
      updater->pendingAmount = 0;
      updater->versusValue = 0;
      updater->versusFlag1 = updater->versusFlag2 = false;
    }
    ScreenTest::TearDown();
  }
  // Binding writes the label's text at once, so values that should show in the first text are set
  // before this call. The label is also kept for release in TearDown.
  MYUI::Label* NewLabel(int32_t type) {
    auto* l = new MYUI::Label();
    labels.push_back(l);
    updater->BindLabel(type, l);
    return l;
  }
  // Expected texts are read from the game's own table, so the tests do not depend on its wording.
  static std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // Kind 0 changes the coins and kind 1 the diamonds. The result is narrowed to 16 bits, so codes
  // must stay within 0 to 65535.
  static MessageRecord Balance(int32_t result, uint32_t amount, uint8_t kind) {
    FetchBalanceResponse b;
    b.result = uint16_t(result);
    b.balance = amount;
    b.balanceKind = kind;
    return SubMessage(352, b);
  }

  PlayerDataUpdater* updater = nullptr;
  lbtest::RecordingPresenter alerts;
  RecordingBridge bridge;
  std::vector<MYUI::Label*> labels;
};

TEST_F(UpdaterTest, BindingOnceAndHiddenLabelsCatchUpOnTheNextRefresh) {
  MYUI::Label* coin = NewLabel(PlayerDataUpdater::kGold);
  updater->BindLabel(PlayerDataUpdater::kGold, coin);
  // Neither the repeated binding nor the null one adds an entry, so the list still holds the one
  // label.
  updater->BindLabel(PlayerDataUpdater::kGold, nullptr);
  EXPECT_EQ(updater->BoundLabels(PlayerDataUpdater::kGold), (std::vector<MYUI::Label*>{coin}));
  EXPECT_EQ(coin->Text, L"0") << "bound labels get their text at once";

  MYUI::Label* hidden = NewLabel(PlayerDataUpdater::kGold);
  hidden->Visible = false;
  PlayerValuesNotify n;
  n.balance1 = 1500;
  n.balance2 = 30;
  n.level = 4;
  // Set to a value other than the message's level of 4, so an overwrite of the PvP level would be
  // noticed.
  GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(2);
  Deliver(Message(191, n));
  EXPECT_EQ(coin->Text, L"1500");
  EXPECT_EQ(hidden->Text, L"0") << "a hidden label keeps its text";
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->PvpRankLevel(), 2) << "the values' level is the player level";
  hidden->Visible = true;
  updater->RefreshLabels(PlayerDataUpdater::kGold);
  EXPECT_EQ(hidden->Text, L"1500");

  // A destroyed label leaves its bindings.
  labels.pop_back();
  // It was taken out of labels just before, or TearDown would release it a second time.
  hidden->Release();
  EXPECT_EQ(updater->BoundLabels(PlayerDataUpdater::kGold), (std::vector<MYUI::Label*>{coin}));
  // The refresh walks the bindings again and must not reach the destroyed label.
  updater->RefreshLabels(PlayerDataUpdater::kGold);
}

TEST_F(UpdaterTest, TextsOfEachValueType) {
  PlayerBalance::GetInstance()->coin = 900;
  PlayerBalance::GetInstance()->diamond = 12;
  // Gold is shown less the pending amount: 900 - 100 gives the 800 in the first case.
  updater->pendingAmount = 100;
  updater->versusValue = 77;
  const struct {
    int32_t type, energy, level;
    const wchar_t* text;
  } cases[] = {
      {PlayerDataUpdater::kGold, 5, 1, L"800"},
      {PlayerDataUpdater::kExtraEnergy, 7, 1, L"2"},
      {PlayerDataUpdater::kExtraEnergy, 4, 1, L""},
      {PlayerDataUpdater::kEnergyCountdown, 3, 1, L"04:59"},
      {PlayerDataUpdater::kEnergyCountdown, 6, 1, L""},
      {PlayerDataUpdater::kLevel, 5, 12, L"Lv 12"},
      {PlayerDataUpdater::kLevel, 5, -1, L""},
      {PlayerDataUpdater::kDiamonds, 5, 1, L"12"},
      {PlayerDataUpdater::kVersusValue, 5, 1, L"77"},
      {9, 5, 1, L""},
  };
  // Extra energy is what exceeds five, so 7 shows 2 and 4 shows nothing. The countdown is the
  // other way round: it shows at 3 and is empty at 6.
  for (const auto& c : cases) {
    links.energy = c.energy;
    links.level = c.level;
    EXPECT_EQ(updater->FormatValue(c.type), c.text) << c.type << " energy " << c.energy;
  }
  // An unknown type has the value -1, while its text is empty.
  EXPECT_EQ(updater->GetValue(9), -1);
  updater->ClearPendingAmount();
  EXPECT_EQ(updater->GetValue(PlayerDataUpdater::kGold), 900);
}

TEST_F(UpdaterTest, BalancesFromTheServer) {
  MYUI::Label* coin = NewLabel(PlayerDataUpdater::kGold);
  MYUI::Label* diamond = NewLabel(PlayerDataUpdater::kDiamonds);
  // Tells the two messages apart: 191 shows 1000 in full, while 352 shows 400 - 50 = 350.
  updater->pendingAmount = 50;
  PlayerValuesNotify n;
  n.balance1 = 1000;
  // The largest signed 32-bit value, which must reach the label unchanged.
  n.balance2 = 2147483647;
  Deliver(Message(191, n));
  EXPECT_EQ(coin->Text, L"1000") << "191 shows the balance itself";
  EXPECT_EQ(diamond->Text, L"2147483647") << "as received";

  Deliver(Balance(0, 400, 0));
  EXPECT_EQ(PlayerBalance::GetInstance()->coin, 400);
  EXPECT_EQ(coin->Text, L"350") << "352 shows the balance less the pending amount";
  Deliver(Balance(0, 9, 1));
  EXPECT_EQ(diamond->Text, L"9");
  Deliver(Balance(0, 5, 2));
  // The amount of 5 would show if a failed result were taken, and result 7 raises no alert either.
  Deliver(Balance(7, 5, 0));
  EXPECT_EQ(coin->Text, L"350") << "another kind or a failure changes nothing";
  EXPECT_EQ(diamond->Text, L"9");
  EXPECT_TRUE(alerts.shown.empty());
  Deliver(Balance(4006, 0, 0));
  // The recorded form is the title in brackets, the text, then the buttons; the title is empty
  // here.
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[] " + Text(159) + " <" + Text(77) + "> <" + Text(76) + ">"}));
  // Its confirmation is alert 12's: the updater logs out.
  NativeAlert::OnMsgBoxClick(1);
  // The click only queues the confirmation, so the updater acts on it once the events are run.
  EventManager::GetInstance()->Update();
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"LogoutAll"}));
}

TEST_F(UpdaterTest, VersusValuesAndFlags) {
  MYUI::Label* versus = NewLabel(PlayerDataUpdater::kVersusValue);
  LoginResponse login;
  login.versusValue1 = 640;
  login.flag13 = 1;
  // A value other than 0 and 1, to show that nonzero alone does not set the flag.
  login.flag14 = 2;
  Deliver(Message(102, login));
  EXPECT_EQ(versus->Text, L"640");
  EXPECT_TRUE(updater->versusFlag1);
  EXPECT_FALSE(updater->versusFlag2) << "only 1 sets a flag";
  PlayerValueNotify value;
  value.playerValue = 700;
  Deliver(SubMessage(447, value));
  EXPECT_EQ(updater->versusValue, 700);
  PlayerFlagNotify flag;
  // Sent with its default contents, which clears the flag that the login had set.
  Deliver(SubMessage(476, flag));
  EXPECT_FALSE(updater->versusFlag1);
  PlayerValuePairNotify rank;
  // The first value becomes the PvP rank level and the second the progress within it.
  rank.value1 = 3;
  rank.value2 = 45;
  Deliver(SubMessage(477, rank));
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->PvpRankLevel(), 3);
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->PvpRankProgress(), 45);
  Deliver(SubMessage(999, rank));  // an unknown sub-message changes nothing
  EXPECT_EQ(updater->versusValue, 700);
}

TEST_F(UpdaterTest, CountdownRefreshesEvery100MsWithoutExtraEnergy) {
  links.energy = 3;
  MYUI::Label* countdown = NewLabel(PlayerDataUpdater::kEnergyCountdown);
  EXPECT_EQ(countdown->Text, L"04:59");
  links.countdownText = L"04:58";
  updater->Update(60);
  EXPECT_EQ(countdown->Text, L"04:59");
  // 60 + 40 reaches the 100 ms that a refresh needs; 60 alone did not.
  updater->Update(40);
  EXPECT_EQ(countdown->Text, L"04:58") << "100 ms gathered";
  links.countdownText = L"04:57";
  // One short of 100, so any time left over from the last refresh would show the new text too
  // early.
  updater->Update(99);
  EXPECT_EQ(countdown->Text, L"04:58") << "the gathered time starts again";
  links.energy = 6;
  updater->Update(500);
  EXPECT_EQ(countdown->Text, L"") << "over five the countdown empties, not frozen under the extra energy";
}

TEST_F(UpdaterTest, ItemPurchaseAnswers) {
  // The second column holds the item's kind: 31 is of kind one, while 32 has kind 3 and brings no
  // box when bought.
  SetTableRows("vireo_buynew_client",
               {{"31", "1", "31", "", "", "", "0", ""}, {"32", "3", "32", "", "", "", "0", ""}});
  EXPECT_TRUE(updater->IsItemKindOne(31));
  EXPECT_FALSE(updater->IsItemKindTwo(31));
  // 31 + 65536 is 65567, whose low 16 bits are 31 again, so an id cut to 16 bits would match by
  // mistake.
  EXPECT_FALSE(updater->IsItemKindOne(31 + 65536)) << "ids above 65535 never match";
  GamePlay::GameStage play(game.get());
  AddStage(GamePlay::StageId::kPaPaGame);
  const std::string box = " <" + Text(1062) + ">";
  const std::string confirm = " <" + Text(77) + "> <" + Text(76) + ">";
  const struct {
    const char* what;
    // 2 picks the local play stage and 33 the PaPa game stage added above.
    int stage;  // -1 none
    bool itemPage;
    uint16_t result;
    uint8_t flag1;
    uint32_t goods;
    std::string alert;  // empty: none
  } cases[] = {
      {"kind 1 bought", -1, false, 0, 0, 31, "[] " + Text(1065) + box},
      {"another kind", -1, false, 0, 0, 32, ""},
      {"flag set", -1, false, 0, 1, 31, ""},
      {"not enough currency", -1, false, 4006, 0, 31, "[] " + Text(159) + confirm},
      {"no gold", -1, false, 1008, 0, 31, "[] " + Text(156) + confirm},
      {"another code", -1, false, 1203, 0, 31, "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(1203) + box},
      {"playing, item page closed", 2, false, 4006, 0, 31, ""},
      {"playing, item page open", 2, true, 4006, 0, 31, "[] " + Text(159) + confirm},
      // The play stage's own box for a bought item of the first kind.
      {"playing, bought", 2, true, 0, 0, 31, "[] " + Text(1065) + box},
      {"PaPa, item page closed", 33, false, 1008, 0, 31, ""},
      {"PaPa, item page open", 33, true, 1008, 0, 31, "[] " + Text(156) + confirm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.shown.clear();
    // The cast gives both branches of the choice the same pointer type.
    game->currentStage = c.stage == 2 ? static_cast<GamePlay::IStage*>(&play)
                                      : c.stage == 33 ? game->FindStage(33) : nullptr;
    // The play stage has its own item page flag and the PaPa page is read through links, so both
    // are set for each case. While playing, the currency alerts appear only with the page open.
    play.itemPageShown = links.papaItemPage = c.itemPage;
    BuyGoodsResponse a;
    a.result = c.result;
    a.flag1 = c.flag1;
    a.goodsId = c.goods;
    Deliver(SubMessage(323, a));
    // The whole list is compared, so a second box for the same answer fails just as a missing one
    // does.
    EXPECT_EQ(alerts.shown, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
  }
  // The play stage is a local object, so the game must stop pointing at it before the test ends.
  game->currentStage = nullptr;
}

TEST_F(UpdaterTest, AlertConfirmations) {
  const struct {
    int32_t alertId;
    std::vector<std::string> calls;
    // A handled alert sets the id back to 0, while an id the updater does not know, such as 5,
    // stays for others.
    int32_t idAfter;
    int hidden;  // spinner hidden
  } cases[] = {
      {27, {"LogoutAll", "Login 1"}, 0, 1},
      {28, {"LogoutAll", "Login 2"}, 0, 1},
      {26, {"LogoutAll"}, 0, 1},
      {58, {"ResetGuestId"}, 0, 0},
      {5, {}, 5, 0},
  };
  for (const auto& c : cases) {
    bridge.calls.clear();
    alerts.spinnerHidden = 0;
    // Gives each case a spinner to hide. Alerts 26, 27 and 28 hide it once; 58 resets the guest id
    // and leaves it showing.
    ShowLoading();
    // The event carries no id, so the alert it confirms has to be set here before it is posted.
    gGame->currentAlertId = c.alertId;
    EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
    EventManager::GetInstance()->Update();
    EXPECT_EQ(bridge.calls, c.calls) << c.alertId;
    EXPECT_EQ(gGame->currentAlertId, c.idAfter) << c.alertId;
    EXPECT_EQ(alerts.spinnerHidden, c.hidden) << c.alertId;
    // Comes after the count was compared, so this clean-up cannot affect the result, and the next
    // case starts from zero.
    HideLoading();
  }
  gGame->currentAlertId = 0;
}

}  // namespace
