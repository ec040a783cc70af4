// The mail box (stage 43) and its screen: the counts the answers keep
// whichever stage is current, the three tabs each fetched once per
// showing, the prize panels of system mails, receiving presents and
// prizes, and answers that arrive after the rows they name are gone.
#include "social/mail_box_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/request_fields.h"
#include "platform/utf8.h"
#include "social/mail_box_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::CopyText;
using GamePlay::NewMessageBoxStage;

// Server answers are handed straight to the stage through Handle, and requests come out through a
// send observer, so a test plays both sides in whatever order it needs, late and doubled answers
// included. Requests and answers pair up by sub id: 347 with 348, 368 with 369, 427 with 428, 371
// with 372, 482 with 483 and 332 with 333.
class NewMessageBoxTest : public lbtest::ScreenTest {
 protected:
  // The base SetUp can skip the test, and a skip returns from that function alone, so IsSkipped
  // must be asked before game is touched. The observer goes in after SetConnected, which keeps
  // anything sent during that call out of ids.
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();  // built from the tables the test loads
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    AddStage(GamePlay::StageId::kMainPage);
    stage = new NewMessageBoxStage(game.get());
    game->AddStage(stage);
    SetConnected(true);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId != kSubMessageId) return;
      ids.push_back(r.subId);
      // A present request is kept as action, colon, friend key: taking the present of friend-01
      // gives "0:friend-01", taking them all gives "1:" with an empty key.
      if (const auto* b = r.Body<MailActionRequest>(); b && r.subId == 332)
        received.push_back(std::to_string(b->action) + ":" + GamePlay::FieldText(b->mailKey));
    });
  }
  // Must run before a test uses screen, which is null until then. A failed ASSERT in here leaves
  // this helper but not the calling test, which goes on.
  void Open() {
    game->ChangeStage(NewMessageBoxStage::kStageId);
    screen = stage->GetScreen();
    ASSERT_NE(screen, nullptr);
    Frames(2);
  }
  // Nothing is routed through the game, so the stage need not be the current one. The record is
  // lent for this call, and a temporary from SubMessage lives long enough for it.
  void Handle(const MessageRecord& r) { stage->HanderMessage(&r); }
  static FriendInfo Gift(const char* id, const char* name, uint32_t count) {
    FriendInfo g;
    CopyText(g.openId, id);
    CopyText(g.nickName, name);
    g.value4 = count;
    return g;
  }
  // The count is taken from the answer's own vector after the move, as the parameter may be empty
  // by then.
  static FetchFriendGiftsResponse Gifts(std::vector<FriendInfo> gifts) {
    FetchFriendGiftsResponse a;
    a.gifts = std::move(gifts);
    a.giftCount = static_cast<uint16_t>(a.gifts.size());
    return a;
  }
  // Two sorts of mail travel in one answer: ids name rows of the mail table, while prizes bring
  // their own contents. Both counters have to match what was filled in, so they are set here and
  // not by the tests.
  static FetchMailListResponse Mails(std::vector<uint16_t> ids, std::vector<MailInfo> prizes = {}) {
    FetchMailListResponse a;
    for (uint16_t id : ids) a.ids[a.idCount++] = id;
    a.mails = std::move(prizes);
    a.mailCount = static_cast<uint16_t>(a.mails.size());
    return a;
  }
  // The second half of the mail id is fixed at 1, so an answer that names this mail must carry the
  // same pair, such as LongId{9001, 1}.
  static MailInfo Prize(uint32_t key, uint32_t kind, uint32_t id, uint32_t count) {
    MailInfo m;
    m.mailId = LongId{key, 1};
    m.value1 = kind;
    m.value2 = id;
    m.value3 = count;
    CopyText(m.text, "A prize mail");
    return m;
  }
  MYUI::Control* SystemRow(size_t i) { return screen->ListBoxAdv1->Items.at(i); }
  // Reads the control's own flag, so a shown panel inside a hidden row still counts as shown. The
  // name must exist in the row, since the lookup's result is used unchecked.
  static bool Shown(const MYUI::Control* row, const char* name) { return row->FindControlByName(name)->Visible; }
  static std::string PanelText(const MYUI::Control* row, int n) {
    auto* label = MYUI::ControlAs<MYUI::Label>(row->FindControlByName("lblPrize" + std::to_string(n) + "Content"));
    return WStringToUtf8(label->Text);
  }
  static uint32_t IconState(const MYUI::Control* row, int n) {
    return MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("mpicPrize" + std::to_string(n) + "Icon"))->State;
  }
  std::string Text(int32_t id) const { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

  NewMessageBoxStage* stage = nullptr;
  NewMessageBoxUIImpl* screen = nullptr;
  std::vector<int32_t> ids;
  std::vector<std::string> received;
};

// [SECTION] the stage's counts and lists

TEST_F(NewMessageBoxTest, CountsFollowTheAnswersWhileTheBoxIsShut) {
  // Presents worth 1 and 2 count as 2: the presents are counted, not the units in them. The 356
  // that follows adds one more.
  Handle(SubMessage(348, Gifts({Gift("friend-01", "Friend 1", 1), Gift("friend-05", "Friend 5", 2)})));
  EXPECT_EQ(stage->EnergyCount(), 2);
  Handle(SubMessage(356, FriendInfo{}));
  EXPECT_EQ(stage->EnergyCount(), 3);
  // One table mail and one prize mail make 2.
  Handle(SubMessage(369, Mails({1}, {Prize(9001, 1, 0, 200)})));
  EXPECT_EQ(stage->SystemCount(), 2);

  // The wheel's reward answer lowers the count below what was counted:
  // it stays at 0, and no message box shows off the mail box.
  ReceiveRewardResponse reward;
  // The count runs 2, 1, 0, and the third answer finds it at 0 already.
  for (int i = 0; i < 3; ++i) Handle(SubMessage(483, reward));
  EXPECT_EQ(stage->SystemCount(), 0);
  EXPECT_TRUE(alerts.shown.empty());

  // A table mail's receipt is told wherever the player is.
  MailOperateResponse operated;
  operated.result = 1;  // the mail id comes first
  Handle(SubMessage(372, operated));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find(Text(TextId::kMailReceived)), std::string::npos);
  EXPECT_EQ(stage->SystemCount(), 0);

  // A refusal of another mail shows the server's text; one of the mail
  // received above is a second copy of our own receipt (a resend): taken
  // already, no error.
  MailOperateResponse refused;
  refused.result = 2;
  refused.mailIndex = 1;  // the result comes second
  Handle(SubMessage(372, refused));
  ASSERT_EQ(alerts.shown.size(), 2u);
  // The text is that of code 1, which came in mailIndex; the field called result holds 2, the
  // mail's id.
  EXPECT_NE(alerts.shown.back().find(GamePlay::GameConfig::GetInstance()->GetErrorText(1)), std::string::npos);
  refused.result = 1;
  Handle(SubMessage(372, refused));
  // The code 1163 stays in refused for the next case too. It is silent for mail 1, which was
  // received above, and tells a receipt for mail 3, which was not.
  refused.mailIndex = 1163;
  Handle(SubMessage(372, refused));
  EXPECT_EQ(alerts.shown.size(), 2u) << "no box for our own mail's second answer";
  // "Taken already" of a receipt whose first answer never came: received.
  refused.result = 3;
  Handle(SubMessage(372, refused));
  ASSERT_EQ(alerts.shown.size(), 3u);
  EXPECT_NE(alerts.shown.back().find(Text(TextId::kMailReceived)), std::string::npos);
}

TEST_F(NewMessageBoxTest, FriendMessagesAreReplacedAndFollowTheirActions) {
  FetchMailPageResponse page;
  page.kind = NewMessageBoxStage::kFriendMessageKind;
  page.mails.resize(2);
  CopyText(page.mails[0].senderName, "Friend 1");
  CopyText(page.mails[0].content, "Thanks!");
  // value4 is the action the row's button leads to; the first message leaves it unset.
  page.mails[1].value4 = 16;
  // Fields filled to their last byte: the screen reads no further, and
  // their row cuts them with an ellipsis.
  std::memset(page.mails[1].senderName, 'n', sizeof page.mails[1].senderName);
  std::memset(page.mails[1].content, 't', sizeof page.mails[1].content);
  outsideTexts_.push_back(std::wstring(sizeof page.mails[1].senderName - 1, L'n'));
  page.mailCount = 2;
  Handle(SubMessage(428, page));
  EXPECT_EQ(stage->FriendMessageCount(), 2) << "kept while the box is shut";

  Open();
  ASSERT_TRUE(Press("picUnSelect2"));
  // The page handled while the box was shut does not fill this showing: the tip stands until the
  // answer below arrives.
  EXPECT_TRUE(screen->LabelFriendTip->Visible);
  Handle(SubMessage(428, page));
  ASSERT_EQ(screen->ListBoxAdv2->Items.size(), 2u);
  EXPECT_FALSE(screen->LabelFriendTip->Visible);
  // The clicks go straight to OnClick with the button as sender, without a touch. Both rows are
  // clicked, so an action from the first would show as a second entry.
  MYUI::UIEventArgs a = MYUI::SenderRecord(screen->ListBoxAdv2->Items[1]->FindControlByName("btnBGBlue"));
  screen->OnClick(&a);
  a = MYUI::SenderRecord(screen->ListBoxAdv2->Items[0]->FindControlByName("btnBGBlue"));
  screen->OnClick(&a);
  EXPECT_EQ(router.actions, (std::vector<std::string>{"16"})) << "the first message has no action";
  auto* desc = MYUI::ControlAs<MYUI::Label>(screen->ListBoxAdv2->Items[0]->FindControlByName("lblDesc"));
  EXPECT_EQ(WStringToUtf8(desc->Text), "Friend 1: Thanks!");
  Frames(1);
  SaveScreen("mail_friends_test");

  page.mails.resize(1);
  page.mailCount = 1;
  Handle(SubMessage(428, page));
  EXPECT_EQ(screen->ListBoxAdv2->Items.size(), 1u) << "replaced";

  // Rows of an earlier showing outlive the messages, which leaving empties.
  game->ChangeStage(GamePlay::StageId::kMainPage);
  // No 428 has been handled in this showing, so the old row has no message behind it, and a click
  // on it must come to nothing.
  game->ChangeStage(NewMessageBoxStage::kStageId);
  router.actions.clear();
  a = MYUI::SenderRecord(screen->ListBoxAdv2->Items[0]->FindControlByName("btnBGBlue"));
  screen->OnClick(&a);
  EXPECT_TRUE(router.actions.empty());

  FetchMailPageResponse otherKind = page;
  otherKind.kind = 3;
  Handle(SubMessage(428, otherKind));
  EXPECT_EQ(stage->FriendMessageCount(), 0) << "another list kind fills nothing";
}

TEST_F(NewMessageBoxTest, TheNewMailQuestionReentersTheBoxOnItsSystemTab) {
  Open();
  Handle(SubMessage(370, MailNoticeNotify{}));
  ASSERT_EQ(NativeAlert::PendingCount(), 1u);
  NativeAlert::OnMsgBoxClick(1);
  EventManager::GetInstance()->Update();
  // The box was the current stage before the question too, so this check alone would not prove the
  // re-entry; the change of tab below does.
  EXPECT_EQ(game->GetCurrentStageId(), NewMessageBoxStage::kStageId);
  EXPECT_EQ(screen->CurrentTab(), NewMessageBoxUIImpl::kSystemTab);
  EXPECT_TRUE(screen->PanelSys->Visible);
  EXPECT_FALSE(screen->PanelEngergy->Visible);
  EXPECT_EQ(game->currentAlertId, 0);
}

// [SECTION] the tabs

TEST_F(NewMessageBoxTest, EachTabAsksOncePerShowing) {
  Open();
  ASSERT_TRUE(Press("picUnSelect1"));
  ASSERT_TRUE(Press("picUnSelect2"));
  ASSERT_TRUE(Press("Picture2"));
  ASSERT_TRUE(Press("picUnSelect1"));
  // 347 goes out on opening, without a press. No answer is handled in this test, so coming back to
  // a tab must not ask again even while its first request is open.
  EXPECT_EQ(ids, (std::vector<int32_t>{347, 368, 427}));
  game->ChangeStage(GamePlay::StageId::kMainPage);
  ids.clear();
  game->ChangeStage(NewMessageBoxStage::kStageId);
  Frames(1);
  ASSERT_TRUE(Press("picUnSelect1"));
  EXPECT_EQ(ids, (std::vector<int32_t>{347, 368}));
}

// [SECTION] system mails

TEST_F(NewMessageBoxTest, PrizePanelsFollowThePrizeKinds) {
  Open();
  ASSERT_TRUE(Press("picUnSelect1"));
  // Table 11 as shipped: 1 three amounts, 3 a song for days,
  // 4 a role, 6 coins of kind 11, 7 no prize, 99 no row.
  Handle(SubMessage(369, Mails({1, 3, 4, 6, 7, 99}, {Prize(9002, 10, 102, 3), Prize(9003, 42, 0, 1)})));
  // Eight mails are named and seven rows made. Table mails come first in the order sent, then the
  // prize mails: rows 0 to 4 are mails 1, 3, 4, 6 and 7, rows 5 and 6 are prizes 9002 and 9003.
  ASSERT_EQ(screen->ListBoxAdv1->Items.size(), 7u) << "mail 99 has no row: left out";

  // 500 gold, 20 energy and 5 diamonds: each in a panel of its own.
  MYUI::Control* three = SystemRow(0);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Shown(three, ("pnlPrize" + std::to_string(n)).c_str())) << n;
  EXPECT_EQ(PanelText(three, 1), "500");
  EXPECT_EQ(IconState(three, 1), 1u);
  EXPECT_EQ(PanelText(three, 2), "20");
  EXPECT_EQ(IconState(three, 2), 2u);
  EXPECT_EQ(PanelText(three, 3), "5");
  EXPECT_EQ(IconState(three, 3), 7u);

  MYUI::Control* song = SystemRow(1);
  // A song takes the third panel although it is the mail's single prize, so the first two must be
  // hidden and not merely left empty.
  EXPECT_FALSE(Shown(song, "pnlPrize1"));
  EXPECT_FALSE(Shown(song, "pnlPrize2"));
  EXPECT_TRUE(Shown(song, "pnlPrize3"));
  EXPECT_EQ(PanelText(song, 3), "Long Road x7" + Text(TextId::kDays));

  EXPECT_EQ(PanelText(SystemRow(2), 3), "") << "a role the player does not own";
  EXPECT_EQ(IconState(SystemRow(2), 3), 9u);
  EXPECT_EQ(IconState(SystemRow(3), 1), 0u) << "kind 11";

  MYUI::Control* none = SystemRow(4);
  // With no prize the second panel lies at the same x as the first.
  EXPECT_EQ(none->FindControlByName("pnlPrize2")->Position.x, none->FindControlByName("pnlPrize1")->Position.x);

  EXPECT_EQ(IconState(SystemRow(5), 3), 9u) << "kind 10";
  EXPECT_EQ(PanelText(SystemRow(5), 3), "Harper x3" + Text(TextId::kDays));
  // Kind 42 matches no prize panel: the mail keeps its row, with the three panels hidden.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Shown(SystemRow(6), ("pnlPrize" + std::to_string(n)).c_str()));

  Frames(2);
  SaveScreen("mail");
}

TEST_F(NewMessageBoxTest, ReceivingMailsRemovesTheirRows) {
  Open();
  ASSERT_TRUE(Press("picUnSelect1"));
  Handle(SubMessage(369, Mails({2}, {Prize(9001, 1, 0, 200)})));
  Frames(1);
  // Drops the 347 and 368 of opening the tabs, so the list below holds receipts alone.
  ids.clear();
  // Both buttons are looked up before a row goes, as the row numbers shift once one is removed.
  auto* tableButton = SystemRow(0)->FindControlByName("btnReceivePrize");
  auto* prizeButton = SystemRow(1)->FindControlByName("btnReceivePrize");
  MYUI::UIEventArgs a = MYUI::SenderRecord(tableButton);
  screen->OnClick(&a);
  a = MYUI::SenderRecord(prizeButton);
  screen->OnClick(&a);
  EXPECT_EQ(ids, (std::vector<int32_t>{371})) << "one receipt at a time: the first waits under the wait box";
  HideLoading();  // as its answer would
  // The record still names the prize button, so this repeats the click that was ignored. A table
  // mail is received with 371, a prize mail with 482.
  screen->OnClick(&a);
  EXPECT_EQ(ids, (std::vector<int32_t>{371, 482}));
  EXPECT_EQ(screen->SelectedMailId(), 2);

  ReceiveRewardResponse reward;
  reward.rewardKey = LongId{9001, 1};
  // The answers come in the opposite order to the requests, so the rows must be found by the ids
  // in the answers: the pair {9001, 1} for the prize, and 2 in the result field for the table
  // mail.
  Handle(SubMessage(483, reward));
  MailOperateResponse operated;
  operated.result = 2;
  Handle(SubMessage(372, operated));
  EXPECT_TRUE(screen->ListBoxAdv1->Items.empty());
  EXPECT_TRUE(screen->LabelPrizeTip->Visible);
  EXPECT_EQ(stage->SystemCount(), 0);
  EXPECT_EQ(alerts.shown.size(), 2u) << "both receipts told on the mail box";
}

// [SECTION] energy presents

TEST_F(NewMessageBoxTest, ReceivingPresentsOneByOneOrAll) {
  Open();
  Handle(SubMessage(348, Gifts({Gift("friend-01", "Friend 1", 1), Gift("friend-05", "Friend 5", 2),
                                Gift("friend-02", "Friend 2", 1)})));
  Frames(2);
  ASSERT_EQ(screen->lstbtnReceiveEnergy->Items.size(), 3u);
  EXPECT_TRUE(screen->btnReceiveAll->Visible);
  SaveScreen("mail_energy_test");
  auto* button = screen->lstbtnReceiveEnergy->Items[0]->FindControlByName("btnReceiveEnergy");
  MYUI::UIEventArgs a = MYUI::SenderRecord(button);
  screen->OnClick(&a);
  ASSERT_TRUE(Press("btnReceiveAll"));
  // Unlike the receipts of system mails, the second request goes out before the first is answered.
  EXPECT_EQ(received, (std::vector<std::string>{"0:friend-01", "1:"}));

  // The answer sets no field and names no friend. The row of friend-01 is found from the earlier
  // single request, even though a request for everything was sent after it.
  Handle(SubMessage(333, MailActionResponse{}));
  EXPECT_EQ(stage->EnergyCount(), 2);
  EXPECT_EQ(screen->FindEnergyRow("friend-01"), nullptr);
  EXPECT_EQ(screen->lstbtnReceiveEnergy->Items.size(), 2u);

  // A list rebuilt between a receipt and its answer: the answer finds no
  // row of that friend and removes nothing else.
  a = MYUI::SenderRecord(screen->lstbtnReceiveEnergy->Items[0]->FindControlByName("btnReceiveEnergy"));
  screen->OnClick(&a);
  // The present asked for was that of friend-05, and the new list holds friend-02 and friend-04,
  // so both rows must stay.
  Handle(SubMessage(348, Gifts({Gift("friend-02", "Friend 2", 1), Gift("friend-04", "Friend 4", 1)})));
  Handle(SubMessage(333, MailActionResponse{}));
  EXPECT_EQ(screen->lstbtnReceiveEnergy->Items.size(), 2u);

  MailActionResponse all;
  all.clearAll = 1;
  Handle(SubMessage(333, all));
  EXPECT_EQ(stage->EnergyCount(), 0);
  EXPECT_TRUE(screen->lstbtnReceiveEnergy->Items.empty());
  EXPECT_TRUE(screen->lblNoEnergyTips->Visible);
  EXPECT_FALSE(screen->btnReceiveAll->Visible);
  EXPECT_FALSE(screen->ButtonEnergy->Visible);
}

}  // namespace
