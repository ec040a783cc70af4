// The noble window through its shipped layout and tables: which tier and
// tabs a player sees, the tier's state line, its privilege rows and gift
// rows, the collect button; the membership popup: the level from the user
// information and the gift rows' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "data/download_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble/noble_ui.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/rewards/lumo_vip_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

// What the noble data holds: levels (seconds, -1 for ever) and gifts
// (available, received).
class NobleFixture : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base class may skip the test, but that leaves just its own SetUp, so the check keeps the
    // rest from running on a screen that was not made.
    if (IsSkipped()) return;
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    Noble()->Clear();
  }
  // The data goes before the screen does, and nothing is touched after a skip. The base class
  // comes last because it takes down what the test ran on.
  void TearDown() override {
    if (!IsSkipped()) {
      Noble()->Clear();
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  static GamePlay::NobleDataManager* Noble() { return GamePlay::NobleDataManager::GetInstance(); }
  // Gives the list straight to the manager. It adds to what is held, so a test that wants other
  // levels calls Clear() first; the -1 travels as an unsigned value and is read back as permanent.
  void Hold(std::vector<std::pair<uint8_t, int32_t>> levels) {
    NobleListNotify list;
    for (const auto& [level, seconds] : levels)
      list.nobles[list.nobleCount++] = {level, static_cast<uint32_t>(seconds)};
    const MessageRecord r = SubMessage(NobleListNotify::kId, list);
    Noble()->HanderMessage(&r);
  }
  // Each triple is gift id, available, received. An open window follows once the queued event is
  // handled, so tests run a frame before reading it.
  void Gifts(std::vector<std::array<int, 3>> gifts) {
    NobleGiftListNotify list;
    for (const auto& g : gifts)
      list.gifts[list.giftCount++] = {static_cast<uint16_t>(g[0]), static_cast<uint8_t>(g[1]),
                                      static_cast<uint8_t>(g[2])};
    const MessageRecord r = SubMessage(NobleGiftListNotify::kId, list);
    Noble()->HanderMessage(&r);
  }
};

// [SECTION] the noble window

class NobleWindowTest : public NobleFixture {
 protected:
  // The records are cleared after the opening frames, so later checks of sounds and requests see
  // only what the test itself causes. The answer may be null, which is why the tests assert it
  // before use.
  NobleUIImpl* Open() {
    GamePlay::NobleUIManager::GetInstance()->ShowNobleUI();
    NobleUIImpl* w = GamePlay::NobleUIManager::GetInstance()->GetNobleUI();
    if (w) Frames(2);
    ClearRecords();
    return w;
  }
  // Answers null for a missing list or an index past its end, so a short list fails a check
  // instead of reading outside it.
  static MYUI::Control* Row(MYUI::ListBoxAdv* list, size_t i) {
    return list && i < list->Children.size() ? list->Children[i] : nullptr;
  }
  // A missing label gives a text of its own, so the failed comparison names the problem and does
  // not pass for an empty label.
  static std::wstring TextOf(MYUI::Control* row, const char* name) {
    auto* label = ScreenKit::Child<MYUI::Label>(row, name);
    return label ? label->Text : L"(none)";
  }
};

TEST_F(NobleWindowTest, TheTierAndTabsFollowPlatformAndLevels) {
  // The two parameters are 186 and 187: in these cases 186 at "1" leaves only the gold tab on
  // platform 1, 187 does so on platform 2, and a guest gets only gold with both at "0". A tab
  // state of 0 means the tier is held, 1 that it is not.
  const struct {
    const char* what;
    int platform;
    const char *p186, *p187;
    std::vector<std::pair<uint8_t, int32_t>> held;
    bool goldOnly;
    int tier;
    uint32_t normalTab, goldTab;
  } cases[] = {
      {"platform 2, gold only", GamePlay::kPlatformLumo, "0", "1", {{1, 5000}}, true, 2, 0, 1},
      {"guest", GamePlay::kPlatformGuest, "0", "0", {{1, 5000}}, true, 2, 0, 1},
      {"platform 1, level 1 timed", GamePlay::kPlatformPalaver, "0", "0", {{1, 5000}}, false, 1, 0, 1},
      {"platform 2, nothing held", GamePlay::kPlatformLumo, "0", "0", {}, false, 1, 1, 1},
      {"platform 1 with 186", GamePlay::kPlatformPalaver, "1", "0", {{2, 5000}}, true, 2, 1, 0},
  };
  NobleUIImpl* w = Open();
  ASSERT_NE(w, nullptr);
  // Taken from the fresh layout, because Refresh moves the gold tab to 0 when the normal one is
  // hidden and has to put it back here when both show. It must differ from 0 for the check to tell
  // the two places apart.
  const int32_t goldX = w->GoldTabX();
  EXPECT_GT(goldX, 0);
  // One window goes through all the cases, so each also has to undo the one before it: the third
  // shows the normal tab again after two that hid it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetTableRows("vireo_SysParam_client", {{"186", c.p186}, {"187", c.p187}, {"191", "0"}});
    game->loginPlatform = c.platform;
    // Levels from the previous case would otherwise stay held and light the wrong tab.
    Noble()->Clear();
    Hold(c.held);
    w->Refresh();
    EXPECT_EQ(w->PanelNormal->Visible, !c.goldOnly);
    EXPECT_EQ(w->PanelGold->Position.x, c.goldOnly ? 0 : goldX);
    EXPECT_EQ(w->CurrentTier(), c.tier);
    EXPECT_EQ(w->MultiPictureGoldIcon->State, c.goldTab);
    EXPECT_EQ(w->MultiPictureGoldText->State, c.goldTab);
    // While the normal tab is hidden its pictures are not compared, so the normalTab value of
    // those rows is not used.
    if (!c.goldOnly) {
      EXPECT_EQ(w->MultiPictureNormalIcon->State, c.normalTab);
      EXPECT_EQ(w->MultiPictureNormalText->State, c.normalTab);
    }
    // The button of the tier on show is disabled, so a player can press only the other one.
    EXPECT_EQ(w->ButtonNormal->Enable, c.tier != 1);
    EXPECT_EQ(w->ButtonGold->Enable, c.tier != 2);
  }
}

TEST_F(NobleWindowTest, TheStateLineTellsDaysLeftOrNotHeld) {
  game->loginPlatform = GamePlay::kPlatformLumo;
  // 90000 seconds are one day and one hour. The line says 2 days, since a started day counts as a
  // whole one.
  Hold({{2, 90000}});
  NobleUIImpl* w = Open();
  ASSERT_NE(w, nullptr);
  w->ShowTier(2);
  EXPECT_EQ(w->LabelTip->Text, L"Held: 2 days left");
  EXPECT_TRUE(w->LabelPayTip->Visible);
  EXPECT_EQ(w->LabelPayTip->Text, L"Gold nobles renew through top-up");

  Noble()->Clear();
  // A permanent level has 0 seconds remaining, as does one that is not held. The window therefore
  // shows the offer to become a gold noble and hides the renewal tip.
  Hold({{2, -1}});
  w->Refresh();
  EXPECT_EQ(w->MultiPictureGoldIcon->State, 1u) << "for ever counts as not held";
  w->ShowTier(2);
  EXPECT_EQ(w->LabelTip->Text, L"Not held: become a gold noble");
  EXPECT_FALSE(w->LabelPayTip->Visible);

  // The normal tier has its own line and renewal tip, and ShowTier has to replace both texts that
  // tier 2 left behind.
  w->ShowTier(1);
  EXPECT_EQ(w->LabelTip->Text, L"The normal tier: earned by playing");
  EXPECT_EQ(w->LabelPayTip->Text, L"Nobles renew by playing every day");
}

// Table 35 rows: the level with `used` entries of key 4, each described.
std::vector<std::string> LevelRow(int level, int giftId, int used, int written) {
  // The row has room for fifteen entries of 261 bytes: five for key and value, 256 for the text.
  // `written` says how many are filled and `used` what the row claims, so the two can disagree.
  std::string entries;
  for (int i = 0; i < 15; ++i) {
    std::string e(261 * 2, '0');
    if (i < written) {
      char head[11];
      std::snprintf(head, sizeof head, "04%02x000000", i + 1);
      // Key 4, then the value with its low byte first; the tenth entry starts with 040a000000. Ten
      // digits and the closing zero fill the buffer.
      e.replace(0, 10, head);
      const std::string desc = "Privilege " + std::to_string(i + 1);
      for (size_t k = 0; k < desc.size(); ++k) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[k]));
        // The text starts after the ten digits of the head and each character takes two more. The
        // zeros left behind it end the string.
        e.replace(10 + 2 * k, 2, hex);
      }
    }
    entries += e;
  }
  return {std::to_string(level), "Level", "0", std::to_string(giftId), std::to_string(used), entries, "0"};
}

TEST_F(NobleWindowTest, PrivilegeRowsAreCaptionedAndStriped) {
  // Level 1 is an honest row of ten. Level 2 claims 200 entries but has only fifteen, which is the
  // most the list may show.
  SetTableRows("vireo_noble_client", {LevelRow(1, 11, 10, 10), LevelRow(2, 12, 200, 15)});
  game->loginPlatform = GamePlay::kPlatformLumo;
  NobleUIImpl* w = Open();
  ASSERT_NE(w, nullptr);
  w->ShowTier(1);
  ASSERT_EQ(w->ListBoxAdvRight->Children.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    MYUI::Control* row = Row(w->ListBoxAdvRight, i);
    EXPECT_EQ(TextOf(row, "LabelRight"), L"Privilege " + std::to_wstring(i + 1)) << i;
    EXPECT_EQ(TextOf(row, "LabelDesc"), L"Privilege " + std::to_wstring(i + 1)) << i;
    // The background shows on rows 0, 2, 4 and so on, which makes the stripes.
    EXPECT_EQ(ScreenKit::Child(row, "PictureBG")->Visible, i % 2 == 0) << i;
  }
  EXPECT_EQ(w->LabelRightTip->Text, L"10 privileges");
  // The index counts from 0, so 14 is the last of the fifteen names and 15 is already outside.
  EXPECT_EQ(NobleUIImpl::GetPrivilegeName(14), L"Privilege 15");
  EXPECT_EQ(NobleUIImpl::GetPrivilegeName(15), L"") << "past the list";

  w->ShowTier(2);
  EXPECT_EQ(w->ListBoxAdvRight->Children.size(), 15u) << "a row claiming 200 shows its fifteen";
  EXPECT_EQ(w->LabelRightTip->Text, L"15 privileges");
}

TEST_F(NobleWindowTest, GiftRowsPairEntriesAndTheButtonCollects) {
  game->loginPlatform = GamePlay::kPlatformLumo;
  Hold({{1, 5000}});
  Gifts({{11, 1, 0}});
  NobleUIImpl* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CurrentTier(), 1);
  EXPECT_EQ(w->LabelGiftTip->Text, L"Noble gift");
  // A row holds two entries, so three need two rows, and the second half of the last row has to be
  // hidden.
  ASSERT_EQ(w->ListBoxAdvGift->Children.size(), 2u) << "three entries, two rows";
  MYUI::Control* second = Row(w->ListBoxAdvGift, 1);
  EXPECT_EQ(TextOf(Row(w->ListBoxAdvGift, 0), "LabelCount0"), L"x300");
  EXPECT_EQ(TextOf(Row(w->ListBoxAdvGift, 0), "LabelCount1"), L"x2");
  EXPECT_EQ(TextOf(second, "LabelCount0"), L"x7 days") << "a song for seven days";
  // No song icon exists: the slot keeps its gift box rather than standing empty.
  MYUI::Picture* songIcon = ScreenKit::Child<MYUI::Picture>(second, "PictureIcon0");
  EXPECT_FALSE(songIcon->BackImageA.IsEmpty());
  // The pixels can be read only after a frame has drawn the window.
  Frames(1);
  const MYUI::Point at = songIcon->GetScreenPosition();
  // The picture having an image does not prove that it shows. More than 200 inked pixels inside
  // its rectangle do.
  EXPECT_GT(InkInside(at.x, at.y, at.x + songIcon->CurrentSize.width, at.y + songIcon->CurrentSize.height), 200);
  EXPECT_FALSE(ScreenKit::Child(second, "PanelItem1")->Visible);
  EXPECT_TRUE(w->ButtonGet->Enable);
  EXPECT_EQ(w->ButtonGet->Text, L"Collect");
  EXPECT_TRUE(DrawnApart(w, {"PanelTabs", "LabelTip", "LabelRight", "ListBoxAdvRight", "LabelGift", "LabelGiftTip",
                             "ListBoxAdvGift", "ButtonGet", "ButtonClose"}));
  SaveScreen("noble_window_normal");

  ASSERT_TRUE(Press("ButtonGet"));
  // One press sends exactly one request. Nothing answers it here, so the list below plays the
  // server and marks the gift as received.
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{SubId::kReceiveNobleGiftRequest});
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  Gifts({{11, 1, 1}});
  Frames(1);
  EXPECT_FALSE(w->ButtonGet->Enable);
  EXPECT_EQ(w->ButtonGet->Text, L"Claimed");

  // Drops the collect request and its sound, so the sound compared below is that of the tab alone.
  ClearRecords();
  ASSERT_TRUE(Press("ButtonGold"));
  EXPECT_EQ(w->CurrentTier(), 2);
  EXPECT_EQ(w->LabelGiftTip->Text, L"Gold noble gift");
  EXPECT_EQ(w->ListBoxAdvGift->Children.size(), 3u);
  EXPECT_FALSE(w->ButtonGet->Enable) << "gift 12 is not offered";
  EXPECT_EQ(Sounds(), std::vector<int>{3});

  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_FALSE(w->Visible);
  Gifts({{11, 1, 0}});
  Frames(1);
  EXPECT_FALSE(w->ButtonGet->Enable) << "a closed window hears nothing";
}

TEST_F(NobleWindowTest, ATierWithoutARowShowsEmptyLists) {
  // Two different gaps: tier 1 has no row at all, while tier 2 has one whose gift 99 is unknown.
  // The first empties the privileges and disables the button; the second still lists its one
  // privilege but no gift.
  SetTableRows("vireo_noble_client", {LevelRow(2, 99, 1, 1)});
  game->loginPlatform = GamePlay::kPlatformLumo;
  NobleUIImpl* w = Open();
  ASSERT_NE(w, nullptr);
  w->ShowTier(1);
  EXPECT_TRUE(w->ListBoxAdvRight->Children.empty());
  EXPECT_FALSE(w->ButtonGet->Enable);
  w->ShowTier(2);
  EXPECT_EQ(w->ListBoxAdvRight->Children.size(), 1u);
  EXPECT_TRUE(w->ListBoxAdvGift->Children.empty()) << "gift 99 has no row";
  EXPECT_EQ(w->LabelGiftTip->Text, L"");
}

// [SECTION] the membership

class MembershipTest : public NobleFixture {
 protected:
  void SetUp() override {
    NobleFixture::SetUp();
    if (IsSkipped()) return;
    game->loginPlatform = GamePlay::kPlatformLumo;
    Manager()->Init();
    // An empty user information puts both membership flags at 0, so a test starts from level 0
    // whatever ran before it.
    GamePlay::MessageManager::GetInstance()->SetUserInfo(UserInfoNotify{});
    events.clear();
    EventManager::GetInstance()->AddHandler(&recorder);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The recorder is a member of this fixture, so it has to leave the event manager before the
      // fixture is destroyed.
      EventManager::GetInstance()->RemoveHandler(&recorder);
      if (LumoVIPUIImpl* p = Manager()->Popup()) p->Hide();
      // Other screens' tests meet a process without the manager listening.
      GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(Manager());
      EventManager::GetInstance()->RemoveHandler(Manager());
      GamePlay::MessageManager::GetInstance()->SetUserInfo(UserInfoNotify{});
    }
    NobleFixture::TearDown();
  }
  static GamePlay::LumoVIPManager* Manager() { return GamePlay::LumoVIPManager::GetInstance(); }
  // Builds the message from the two flags the level is read from: flag4 for the first membership
  // step, flag7 for the second.
  static MessageRecord UserInfo(uint8_t vip, uint8_t halo) {
    UserInfoNotify body;
    body.flag4 = vip;
    body.flag7 = halo;
    return Message(MsgId::kUserInfoNotify, body);
  }
  LumoVIPUIImpl* Open() {
    Manager()->ShowVIPUI();
    Frames(2);
    ClearRecords();
    return Manager()->Popup();
  }
  struct Recorder : EventManagerHandler {
    explicit Recorder(std::vector<int>& e) : events(e) {}
    void OnEvent(int id) override { events.push_back(id); }
    std::vector<int>& events;
  };
  // Stands before the recorder, which keeps a reference to it.
  std::vector<int> events;
  Recorder recorder{events};
};

TEST_F(MembershipTest, TheLevelComesFromTheUserInformation) {
  // On platform 2 with parameter 194 at "1", both flags give level 2, the first alone 1 and none
  // 0. The last three rows miss the platform or the parameter, so the level is 0 whatever the
  // flags say.
  const struct {
    int platform;
    const char* param194;
    uint8_t vip, halo;
    int level;
    bool enabled;
  } cases[] = {{2, "1", 1, 1, 2, true},  {2, "1", 0, 0, 0, true},  {2, "1", 1, 0, 1, true},
               {1, "1", 1, 1, 0, false}, {2, "0", 1, 1, 0, false}, {5, "1", 0, 1, 0, false}};
  for (const auto& c : cases) {
    SetTableRows("vireo_SysParam_client", {{"194", c.param194}, {"191", "0"}});
    game->loginPlatform = c.platform;
    UserInfoNotify info;
    info.flag4 = c.vip;
    info.flag7 = c.halo;
    GamePlay::MessageManager::GetInstance()->SetUserInfo(info);
    EXPECT_EQ(Manager()->GetVipLevel(), c.level) << c.platform << " " << c.param194 << " " << int(c.vip);
    EXPECT_EQ(Manager()->IsMembershipEnabled(), c.enabled) << c.platform << " " << c.param194;
  }
}

TEST_F(MembershipTest, AUserInformationIsKeptAndTold) {
  Deliver(UserInfo(1, 0));
  Frames(1);
  EXPECT_EQ(Manager()->GetVipLevel(), 1);
  // Counted by id because other events may pass through the same frame; this one must come exactly
  // once.
  EXPECT_EQ(std::count(events.begin(), events.end(), GameEvent::kMembershipChanged), 1);

  // A 113 whose body did not decode changes nothing.
  MessageRecord empty;
  empty.head.msgId = MsgId::kUserInfoNotify;
  Manager()->HanderMessage(&empty);
  EXPECT_EQ(Manager()->GetVipLevel(), 1);
}

TEST_F(MembershipTest, GiftRowsOfferTheFirstGiftThenTheSecond) {
  // Gift 1 is already received, so the member side moves on to gift 3, which is open. Gift 2
  // belongs to the halo side and is not available yet.
  Gifts({{1, 1, 1}, {3, 1, 0}, {2, 0, 0}});
  LumoVIPUIImpl* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->FindControlByName("pnlOpen")->Visible);
  EXPECT_EQ(p->lblNum1->Text, L"300") << "gift 3's entries";
  EXPECT_EQ(p->Label1->Text, L"15");
  EXPECT_FALSE(p->Picture4->Visible) << "gift 3 has two entries";
  EXPECT_TRUE(p->btnGetVIP->Enable);
  EXPECT_EQ(p->btnGetVIP->Text, L"Receive");
  // With gift 1 received the player counts as renewing, and the button and the gift's caption
  // change with it.
  EXPECT_EQ(p->btnOpenVIP->Text, L"Renew membership");
  EXPECT_EQ(p->Label6->Text, L"Member renewal gift");
  // Gift 2 has five entries: three show.
  EXPECT_EQ(p->Label5->Text, L"500");
  EXPECT_EQ(p->Label4->Text, L"30");
  EXPECT_EQ(p->Label3->Text, L"2");
  EXPECT_FALSE(p->btnGetHalo->Enable);
  EXPECT_EQ(p->btnGetHalo->Text, L"Receive");
  EXPECT_EQ(p->btnOpenHalo->Text, L"Become Halo");
  EXPECT_EQ(p->lblTitle->Text, L"Member");
  EXPECT_TRUE(DrawnApart(p, {"lblTitle", "LabelDesc", "lblRight", "lblVipTips2", "Label6", "btnGetVIP",
                             "LabelHaloGift", "btnGetHalo"}));
  SaveScreen("membership");

  ASSERT_TRUE(Press("btnGetVIP"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{SubId::kReceiveNobleGiftRequest});
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  // Now gift 3 is received too. Nothing is left to offer on the member side, so the button is
  // disabled and reads Done.
  Gifts({{1, 1, 1}, {3, 1, 1}, {2, 0, 0}});
  Frames(1);
  EXPECT_FALSE(p->btnGetVIP->Enable);
  EXPECT_EQ(p->btnGetVIP->Text, L"Done");
}

TEST_F(MembershipTest, OpenButtonsOnlySoundAndAHiddenPopupIsLeftAlone) {
  // Gift 1 is not received, so its entries stay on show even though it cannot be collected yet,
  // and the wording is that for a new member.
  Gifts({{1, 0, 0}});
  LumoVIPUIImpl* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->lblNum1->Text, L"200") << "gift 1's entries";
  EXPECT_FALSE(p->btnGetVIP->Enable);
  EXPECT_EQ(p->btnOpenVIP->Text, L"Become a member");
  // The popup hides this panel, so the test shows it by hand and runs a frame before the button
  // inside can be pressed.
  p->FindControlByName("pnlOpen")->SetVisible(true);
  Frames(1);
  ASSERT_TRUE(Press("btnOpenVIP"));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(p->Visible);
  // A marker: a repaint would put a number over it. Both messages that refresh an open popup
  // follow, and the text must survive them.
  p->lblNum1->SetTextA("untouched");
  Deliver(UserInfo(0, 1));
  Gifts({{1, 1, 1}});
  Frames(1);
  EXPECT_EQ(p->lblNum1->Text, L"untouched");
}

}  // namespace
