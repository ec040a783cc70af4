// The key shop through its shipped layout, art and offers table: the rows
// it lists (and what an offer without a song, an item or a known cost type
// keeps from the template), the confirmation and the purchase it sends,
// the server's answers, one cover download reaching every row of its song,
// and closing back to the wheel.
#include "shop/key_buy_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "net/protocol/subs_451_487.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "shop/key_buy_ui.h"
#include "shop/wheel_fortune_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::KeyBuyManager;

// Fixture that opens the shop on the shipped tables and plays both other sides: the player, by
// touches and alert events, and the server, by delivered answers. An observer on outgoing messages
// notes each purchase, so tests can tell what was sent from what was merely asked.
class KeyShopTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    manager->Init();
    auto* messages = GamePlay::MessageManager::GetInstance();
    messages->m_bConnected = true;
    // Being logged in is a condition for buying; a test below takes it away and expects nothing to
    // go out.
    messages->m_bLoggedIn = true;
    // Other messages pass unnoted. Both vectors grow together, so the same index in each describes
    // one purchase.
    messages->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId != kSubMessageId || r.subId != 486) return;
      bought.push_back(r.Body<KeyBuyRequest>()->buyId);
      serials.push_back(r.head.word0);
    });
    // Answer() runs the queue, and events left from an earlier test would be handled along with
    // its own.
    EventManager::GetInstance()->ClearQueueForTesting();
    manager->ShowKeyBuyUI();
    popup = manager->GetPopup();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    // Opening the shop is over by now; its sounds and alerts must not count in the tests, which
    // compare whole lists.
    ClearRecords();
  }

  // Read from the list box at each call, so rows rebuilt by another ShowKeyBuyUI() are seen. Fetch
  // them again after one.
  std::vector<MYUI::Control*> Rows() const { return popup->ListBoxAdvPvpScoreBuy->Items; }
  static std::wstring TextOf(MYUI::Control* row, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(row ? row->FindControlByName(name) : nullptr);
    return label ? label->Text : L"<none>";
  }
  // Unlike TextOf, this needs a real row that contains the cost picture.
  static uint32_t CostState(MYUI::Control* row) {
    return MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("MultiPicCostType"))->State;
  }
  // Plays a press on an alert button. The id says whose alert it was and the event says which
  // button; running the queue at once makes the effect visible on return.
  void Answer(int32_t id, int eventId) {
    game->currentAlertId = id;
    EventManager::GetInstance()->PostEvent(eventId);
    EventManager::GetInstance()->Update();
  }
  // The server's answer to a purchase: result 0 is success, anything else is an error code, and
  // offer is the id of the row bought.
  void Answer487(uint16_t result, uint32_t offer) {
    KeyBuyResponse a;
    a.result = result;
    a.value1 = offer;
    Deliver(SubMessage(487, a));
  }
  // Empty when no alert was shown, so a comparison fails cleanly instead of reading past an empty
  // list.
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  static std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  static std::string Error(int32_t code) { return GamePlay::GameConfig::GetInstance()->GetErrorText(code); }

  KeyBuyManager* manager = KeyBuyManager::GetInstance();
  KeyBuyUIImpl* popup = nullptr;
  std::vector<uint32_t> bought;
  std::vector<uint32_t> serials;  // each purchase's head word0
};

// [SECTION] the rows

TEST_F(KeyShopTest, TheShippedOffersInTableOrder) {
  const std::vector<MYUI::Control*> rows = Rows();
  ASSERT_EQ(rows.size(), 5u) << "the offer of id 0 is left out";
  const struct {
    int32_t id;
    const wchar_t* name;
    const wchar_t* time;
    const wchar_t* value;
    const wchar_t* score;
    uint32_t costState;
  } want[] = {
      {1, L"Tide Gift", L"30 days", L"20 to pay", L"Song", 0},
      {2, L"Festival Beat", L"7 days", L"600 to pay", L"Miss save x5", 1},
      {3, L"Tide Gift", L"14 days", L"300 to pay", L"Song", 1},  // item 999 has no buy-list row
      {4, L"Festival Beat", L"30 days", L"50 to pay", L"Song", 0},
      {5, L"Tide Gift", L"7 days", L"10 to pay", L"Upgrade x2", 0},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->UserValue, want[i].id) << i;
    EXPECT_EQ(TextOf(rows[i], "LabelName"), want[i].name) << i;
    EXPECT_EQ(TextOf(rows[i], "LabelTime"), want[i].time) << i;
    EXPECT_EQ(TextOf(rows[i], "LabelValue"), want[i].value) << i;
    EXPECT_EQ(TextOf(rows[i], "LabelScore"), want[i].score) << i;
    EXPECT_EQ(CostState(rows[i]), want[i].costState) << i;
    EXPECT_FALSE(rows[i]->FindControlByName("PictureBG1")->Visible) << i;
  }
  EXPECT_EQ(popup->LabelTitle->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(1446));
  EXPECT_FALSE(popup->LabelResult->Visible);
  EXPECT_TRUE(DrawnApart(popup, {"LabelTitle", "ButtonClose", "ListBoxAdvPvpScoreBuy"}));
  SaveScreen("key_shop");
}

// An offer whose song the catalogue lacks keeps the template row and
// cannot be bought.
TEST_F(KeyShopTest, AnOfferWithoutItsSongKeepsTheTemplateRow) {
  // Two offers go in and one row comes out: the one with the negative id is dropped, as id 0 is in
  // the shipped table.
  SetTableRows("vireo.thingbuy_client", {{"7", "0", "99", "30", "5", "1", "2", "2", "40", "0"},
                                         {"-3", "0", "1", "30", "0", "0", "1", "2", "40", "0"}});
  // SetUp already showed the shipped offers, so the shop is shown again to build its rows from the
  // replaced table.
  manager->ShowKeyBuyUI();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(TextOf(Rows()[0], "LabelName"), L"");
  EXPECT_TRUE(Rows()[0]->FindControlByName("PictureBG1")->Visible);
  ClearRecords();
  MYUI::UIEventArgs args;
  args.Sender = Rows()[0]->FindControlByName("BtnScore");
  popup->OnTouchUp(&args);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(Sounds().empty());
  // 0 stands for no offer chosen, so a later confirmation would have nothing to name.
  EXPECT_EQ(popup->GetBuyId(), 0);
}

// [SECTION] buying

TEST_F(KeyShopTest, ABuyButtonAsksAndTheConfirmationSendsTheOffer) {
  MYUI::UIEventArgs args;
  args.Sender = Rows()[0]->FindControlByName("BtnScore");
  popup->OnTouchUp(&args);
  EXPECT_EQ(LastAlert(), "[] Pay 20 for Tide Gift x1? <" + Text(88) + "> <" + Text(87) + ">");
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(popup->GetBuyId(), 1);

  Answer(KeyBuyManager::kBuyAlert, GameEvent::kAlertCancelled);
  EXPECT_TRUE(bought.empty());
  Answer(35, GameEvent::kAlertConfirmed);
  EXPECT_TRUE(bought.empty()) << "another owner's alert";
  Answer(KeyBuyManager::kBuyAlert, GameEvent::kAlertConfirmed);
  EXPECT_EQ(bought, std::vector<uint32_t>{1});
  EXPECT_EQ(game->currentAlertId, 0);
  // Paid for: under the wait box, with the serial the server answers once.
  EXPECT_TRUE(IsLoadingShown());
  ASSERT_EQ(serials.size(), 1u);
  EXPECT_NE(serials[0], 0u);
  Answer487(0, 1);
  EXPECT_FALSE(IsLoadingShown()) << "the answer takes the wait box down";

  // The wait box is already down here, so the login is the one thing that can hold this purchase
  // back.
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
  Answer(KeyBuyManager::kBuyAlert, GameEvent::kAlertConfirmed);
  EXPECT_EQ(bought.size(), 1u) << "logged out: nothing goes";
}

// A downloaded question with other placeholders shows as written.
TEST_F(KeyShopTest, AQuestionWithOtherPlaceholdersIsShownAsWritten) {
  // The shipped question fills in a price, a name and a count, which this one has no matching
  // places for. Texts 87 and 88 are set as well because the alert's buttons read them.
  SetTableRows("vireo_txt_client", {{"1443", "Pay %s now %n"}, {"87", "OK"}, {"88", "Cancel"}});
  MYUI::UIEventArgs args;
  args.Sender = Rows()[1]->FindControlByName("BtnScore");
  popup->OnTouchUp(&args);
  EXPECT_EQ(LastAlert(), "[] Pay %s now %n <Cancel> <OK>");
}

// The answers: a success shows its line only while the popup is up; the
// diamonds refusal offers diamonds; others are a box.
TEST_F(KeyShopTest, TheServersAnswers) {
  popup->SetVisible(false);
  Answer487(0, 2);
  EXPECT_FALSE(popup->LabelResult->Visible) << "hidden: nothing";
  EXPECT_TRUE(Sounds().empty());

  // The popup has to be up again before the same answer can show its line and play its sound.
  manager->ShowKeyBuyUI();
  Answer487(0, 2);
  EXPECT_TRUE(popup->LabelResult->Visible);
  EXPECT_EQ(popup->LabelResult->Text, L"Bought! +5");
  EXPECT_EQ(Sounds(), std::vector<int>{18});

  // Two buttons mark the alert that offers diamonds; the other errors below get a single one.
  const std::string buttons = " <" + Text(77) + "> <" + Text(76) + ">";
  Answer487(1205, 1);
  EXPECT_EQ(LastAlert(), "[] " + Error(1205) + buttons);
  Answer487(1, 1);
  EXPECT_EQ(LastAlert(), "[] " + Error(1) + " <" + Text(1062) + ">");
  Answer487(4321, 1);
  EXPECT_EQ(LastAlert(), "[] " + Error(4321) + " <" + Text(1062) + ">") << "an unknown code";
  EXPECT_EQ(GamePlay::PlayerBalance::GetInstance()->diamond, 0) << "balances wait for the server's";
}

// [SECTION] covers and closing

TEST_F(KeyShopTest, OneCoverDownloadReachesEveryRowOfItsSong) {
  // Rows 0 and 4 are offers 1 and 5, both for Tide Gift. One finished download must fill both,
  // while row 1 belongs to another song.
  MYUI::Control* first = Rows()[0]->FindControlByName("PictureCover");
  MYUI::Control* last = Rows()[4]->FindControlByName("PictureCover");
  EXPECT_FALSE(first->Visible) << "not cached: asked for";
  lb::FrameImage cover;
  cover.width = cover.height = 8;
  // Four bytes a pixel: 8 x 8 x 4 makes 256, as the given width and height require.
  cover.rgba.assign(8 * 8 * 4, 0xC0);
  const std::string folder = data_.path() + "/Library/Caches/res/song/tide_gift";
  lb::MakeDirs(folder);
  // The file has to be in place before OnFinish, which receives just a name and finds the picture
  // in the cache folder.
  ASSERT_TRUE(lb::WritePng(folder + "/tide_gift.png", cover));
  popup->OnFinish("tide_gift.png");
  EXPECT_TRUE(first->Visible);
  EXPECT_TRUE(last->Visible);
  EXPECT_FALSE(Rows()[1]->FindControlByName("PictureCover")->Visible) << "another song's";

  // A cover that does not decode: the row goes on without it.
  data_.Write("Library/Caches/res/song/festival_beat/festival_beat.png", "not a picture");
  popup->OnFinish("festival_beat.png");
  EXPECT_FALSE(Rows()[1]->FindControlByName("PictureCover")->Visible);
}

TEST_F(KeyShopTest, ClosingGoesBackToTheWheel) {
  GamePlay::WheelFortuneManager* wheel = GamePlay::WheelFortuneManager::GetInstance();
  // The wheel is a singleton whose count may already have grown in earlier tests, so the check is
  // for one more and not for a fixed number.
  const int before = wheel->enterCount;
  MYUI::UIEventArgs args;
  args.Sender = popup->ButtonClose;
  popup->OnTouchUp(&args);
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(wheel->enterCount, before + 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2})) << "the button, then the wheel opening";
}

}  // namespace
