// The guild chat (stage 63) as the player meets it: the one store of
// messages and its rows, the time stamps, the player's own lines and what
// becomes of them, the new-message mark on the guild screen, polling and
// the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_im_stage.h"
#include "guild/guild_im_ui.h"
#include "guild/my_guild_stage.h"
#include "guild/my_guild_ui.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"

using GamePlay::GuildDataManager;
using GamePlay::GuildIMStage;
using GamePlay::MyGuildStage;
namespace StageId = GamePlay::StageId;

namespace {

// 2026-03-05 07:08:00 UTC.
constexpr int32_t kMorning = 1772694480;

struct Line {
  int32_t time;
  const char* sender;
  const char* text;
};

// Each test runs on a fresh pair of stages, but the guild data and message managers are singletons
// that outlive a test, so SetUp puts back the state the tests read. Server answers go in through
// Deliver, and what the client sends comes back through the observer into sent and ids. Time
// stamps are compared as text, so the whole test runs in UTC.
class GuildChatTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv, which may invalidate the pointer from
    // getenv. hadTz_ tells an unset TZ from an empty one, so TearDown can restore either.
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // localtime_r need not reread TZ by itself, so tzset must follow the change or the expected
    // hours could be off.
    tzset();
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::SetUp();
    // A skipped base set-up leaves myGuild and chat null. TearDown makes the same check before it
    // touches the game.
    if (IsSkipped()) return;
    AddStage(StageId::kMainPage);
    myGuild = new MyGuildStage(game.get());
    game->AddStage(myGuild);
    chat = new GuildIMStage(game.get());
    game->AddStage(chat);
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    game->elapsedSeconds = kMorning;
    GuildDataManager::GetInstance()->details.guildId.words[1] = 9;
    GuildDataManager::GetInstance()->details.name = "Night Owls";
    GuildDataManager::GetInstance()->details.role = 3;
    SetConnected(true);
    // -1 is the marker's value before any message has arrived; a number left by an earlier test
    // would change the cursor of the first fetch.
    GamePlay::MessageManager::GetInstance()->guildChatMarker = -1;
    // The login answer names who "me" is.
    MessageRecord login;
    login.head.msgId = static_cast<uint32_t>(MsgId::kLoginResponse);
    Deliver(login);
    // Installed after the login is delivered, so nothing sent during set-up is recorded. Both
    // vectors grow together: ids[i] is the key of sent[i].
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      sent.push_back(r);
      ids.push_back(r.KeyId());
    });
  }
  void TearDown() override {
    // The chat is left while its stage and the managers are still in their test state; the time
    // zone is put back last, after the base class has finished.
    if (!IsSkipped()) game->ChangeStage(StageId::kMainPage);
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::TearDown();
    if (hadTz_) {
      setenv("TZ", savedTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Entering sends a fetch by itself, so a test that counts requests calls Clear afterwards, or
  // before it when the fetch is what it checks.
  void EnterChat() {
    game->ChangeStage(GuildIMStage::kStageId);
    Frames(2);
  }
  // Forgets only the recorded traffic and alerts. The chat's stored messages and the marker stay.
  void Clear() {
    sent.clear();
    ids.clear();
    alerts.shown.clear();
    ClearRecords();
  }
  // Builds one server answer. An empty sender makes a system line, last is the cursor that the
  // marker takes over, and a result other than 0 makes it a refusal.
  static MessageRecord Messages(const std::vector<Line>& lines, int32_t last, int result = 0) {
    GetGuildMsgResponse a;
    a.result = static_cast<uint16_t>(result);
    for (const Line& l : lines) {
      GuildChatInfo& m = a.messages.emplace_back();
      m.time = static_cast<uint32_t>(l.time);
      std::snprintf(m.openId, sizeof m.openId, "%s", l.sender);
      // The text goes through "%s" and never serves as the format, so a line such as "Hi %s %n"
      // arrives unchanged. Text too long for the field is cut.
      std::snprintf(m.text, sizeof m.text, "%s", l.text);
    }
    // The count is one byte, so a batch must stay at 255 lines or fewer; the largest here has 20.
    a.bM_ucNumber = static_cast<uint8_t>(a.messages.size());
    a.msgCursor = static_cast<uint32_t>(last);
    return SubMessage(SubId::kGetGuildMsgResponse, a);
  }
  static MessageRecord SendAnswer(int result) {
    GuildMsgResponse a;
    a.result = static_cast<uint16_t>(result);
    return SubMessage(SubId::kGuildMsgResponse, a);
  }
  MYUI::ListBoxAdv* List() { return chat->Screen()->LstMsg; }
  MYUI::Control* Row(size_t i) { return List()->Items.at(i); }
  // Which panel a row shows: "sys", "left" or "right".
  std::string SideOf(size_t i) {
    MYUI::Control* row = Row(i);
    if (row->FindControlByName("PanelSys")->Visible) return "sys";
    if (row->FindControlByName("PanelLeft")->Visible) return "left";
    return row->FindControlByName("PanelRight")->Visible ? "right" : "none";
  }
  // A missing, a hidden and an empty label all read as L"", so expecting L"" proves only that no
  // text is shown.
  std::wstring Text(size_t i, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(Row(i)->FindControlByName(name));
    return label && label->Visible ? label->Text : L"";
  }
  std::vector<std::string> Stamps() {
    std::vector<std::string> out;
    for (const auto& r : chat->Records()) out.push_back(r.timeText);
    return out;
  }
  void Type(const std::wstring& text) { chat->Screen()->EdtSendMsg->SetText(text); }
  // Searches from the newest record back, because a fetch goes out right after each chat line and
  // sent.back() would be that fetch. Returns null when no line went out; use the pointer before
  // sent changes again.
  const GuildMsgRequest* LastLine() {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->KeyId() == SubId::kGuildMsgRequest) return it->Body<GuildMsgRequest>();
    return nullptr;
  }

  MyGuildStage* myGuild = nullptr;
  GuildIMStage* chat = nullptr;
  std::vector<MessageRecord> sent;
  std::vector<int32_t> ids;

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

// [SECTION] receiving

TEST_F(GuildChatTest, MessagesElsewhereMarkTheGuildScreenAndEnteringShowsThemAgain) {
  game->ChangeStage(MyGuildStage::kStageId);
  Frames(2);
  // The answer carries cursor 4 but no lines, and the marker must still be -1 afterwards.
  Deliver(Messages({}, 4));
  EXPECT_FALSE(myGuild->Screen()->BtnMsgTip->Visible) << "an empty answer changes nothing";
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->guildChatMarker, -1);
  Deliver(Messages({{kMorning, "", "Welcome!"}, {kMorning + 10, "owl", "Hi %s %n"}}, 6));
  EXPECT_TRUE(myGuild->Screen()->BtnMsgTip->Visible);
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->guildChatMarker, 6);
  // The marker is also kept as text in the player's config.
  EXPECT_EQ(GamePlay::GameConfig::GetInstance()->GetPlayerPublicConfig("GuildIMIdx"), "6");

  Clear();
  EnterChat();
  EXPECT_FALSE(myGuild->Screen()->BtnMsgTip->Visible);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kGetGuildMsgRequest});
  // The fetch asks from the stored marker, 6, not from the start.
  EXPECT_EQ(sent.back().Body<GetGuildMsgRequest>()->msgCursor, 6u);
  ASSERT_EQ(List()->Items.size(), 2u);
  EXPECT_EQ(SideOf(0), "sys");
  EXPECT_EQ(Text(0, "LblSysMsg"), L"Welcome!");
  EXPECT_EQ(Text(0, "LblSysTime"), L"") << "system lines carry no time";
  EXPECT_EQ(SideOf(1), "left");
  EXPECT_EQ(Text(1, "LblMsgLeft"), L"Hi %s %n") << "shown as sent, never a format";
  EXPECT_EQ(Text(1, "LblTimeLeft"), L"2026-3-5 07:08");
  EXPECT_EQ(chat->Screen()->LblGuildName->Text, L"Night Owls");

  // Away and back: the same rows at once, and a fetch all the same.
  ASSERT_TRUE(Press("btnHome"));
  EXPECT_EQ(game->GetCurrentStageId(), MyGuildStage::kStageId);
  // Leaving drops only the rows. The messages stay in the store, and the next visit builds the
  // rows from them.
  EXPECT_TRUE(List()->Items.empty());
  Clear();
  EnterChat();
  EXPECT_EQ(List()->Items.size(), 2u);
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kGetGuildMsgRequest});

  // A refusal is dropped silently.
  Deliver(Messages({{kMorning, "owl", "lost"}}, 9, 5024));
  EXPECT_EQ(List()->Items.size(), 2u);
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(GuildChatTest, AStampGoesOnTheFirstSenderLineAndAfterMoreThanFiveMinutes) {
  struct Case {
    int32_t time;
    const char* sender;
    const char* stamp;
  };
  // The limit is strict: 300 s gives no stamp, 301 s does. The line at +601 shows that the system
  // line at +900 left the clock alone, for otherwise it would lie before the clock and get no
  // stamp. The last line comes 301 s after the sender line before it and 302 s after the last
  // stamp.
  const Case cases[] = {
      {kMorning, "a", "2026-3-5 07:08"},
      {kMorning + 300, "b", ""},  // 300 s after: none
      {kMorning + 900, "", ""},   // a system line: never, and the clock stays
      {kMorning + 601, "a", "2026-3-5 07:18"},
      {kMorning + 602, "b", ""},
      {kMorning + 903, "c", "2026-3-5 07:23"},  // 301 s after
  };
  EnterChat();
  // Each line comes in an answer of its own, so the clock has to carry over from one answer to the
  // next.
  for (const Case& c : cases) Deliver(Messages({{c.time, c.sender, "x"}}, 1));
  std::vector<std::string> want;
  for (const Case& c : cases) want.push_back(c.stamp);
  EXPECT_EQ(Stamps(), want);
  // The clock is not reset with the store.
  chat->ClearMessages();
  // Only 1 s after the line at +903, so there is no stamp although the store is empty.
  Deliver(Messages({{kMorning + 904, "d", "x"}}, 2));
  EXPECT_EQ(Stamps(), std::vector<std::string>{""});
  // A line without a time is shown without a stamp, never as a day of 1970.
  chat->ClearMessages();
  Deliver(Messages({{0, "e", "x"}}, 3));
  EXPECT_EQ(Stamps(), std::vector<std::string>{""});
}

TEST_F(GuildChatTest, AnOwnLineIsStampedWithTheDayItWasWritten) {
  game->SetElapsedSeconds(0);  // a login answer that left the server time out
  EnterChat();
  Type(L"Guild song at nine?");
  ASSERT_TRUE(Press("BtnSend"));
  ASSERT_EQ(chat->Records().size(), 1u);
  const time_t now = static_cast<time_t>(lb::WallClockSeconds());
  struct tm local {};
  ASSERT_NE(localtime_r(&now, &local), nullptr);
  // tm_year counts from 1900 and tm_mon from 0, and the stamp has no leading zeros in its date.
  // The closing space keeps the 1st from matching the 12th.
  const std::string today = std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                            std::to_string(local.tm_mday) + " ";
  EXPECT_EQ(chat->Records()[0].timeText.rfind(today, 0), 0u) << chat->Records()[0].timeText;
}

TEST_F(GuildChatTest, FiftyRowsAndRecordsAtMostTheOldestGoingFirst) {
  EnterChat();
  for (int i = 0; i < 3; ++i) {
    std::vector<Line> lines;
    // Line holds bare pointers, so texts gets its full size first and outlives the Messages call;
    // growing it in the loop could move the strings.
    std::vector<std::string> texts(20);
    for (int j = 0; j < 20; ++j) {
      texts[j] = std::to_string(i * 20 + j);
      lines.push_back({kMorning + i * 20 + j, "owl", texts[j].c_str()});
    }
    Deliver(Messages(lines, i));
  }
  ASSERT_EQ(chat->Records().size(), 50u);
  // Sixty lines numbered 0 to 59 went in, so keeping 50 drops 0 to 9.
  EXPECT_EQ(chat->Records().front().content, "10");
  ASSERT_EQ(List()->Items.size(), 50u);
  EXPECT_EQ(Text(0, "LblMsgLeft"), L"10");
  EXPECT_EQ(Text(49, "LblMsgLeft"), L"59");
}

TEST_F(GuildChatTest, AnotherLoginOrLeavingTheGuildEmptiesTheChat) {
  EnterChat();
  Deliver(Messages({{kMorning, "owl", "hello"}}, 3));
  ASSERT_EQ(List()->Items.size(), 1u);
  MessageRecord login;
  login.head.msgId = static_cast<uint32_t>(MsgId::kLoginResponse);
  Deliver(login);
  EXPECT_EQ(chat->Records().size(), 1u) << "the same player again";
  // The same login record now counts as another player, because the player's id is read from the
  // game.
  std::snprintf(game->openId, sizeof game->openId, "%s", "someone-else");
  Deliver(login);
  EXPECT_TRUE(chat->Records().empty());
  EXPECT_TRUE(List()->Items.empty());
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->guildChatMarker, -1);

  Deliver(Messages({{kMorning, "owl", "hello"}}, 3));
  LeaveGuildResponse refused;
  refused.result = 5032;
  Deliver(SubMessage(SubId::kLeaveGuildResponse, refused));
  EXPECT_EQ(chat->Records().size(), 1u);
  Deliver(SubMessage(SubId::kLeaveGuildResponse, LeaveGuildResponse{}));
  EXPECT_TRUE(chat->Records().empty());
}

// [SECTION] sending

TEST_F(GuildChatTest, ASentLineIsEchoedOnTheRightAndTheServersCopyIsSkipped) {
  EnterChat();
  // Before the first send, the player's lines from the server are shown.
  Deliver(Messages({{kMorning, "me", "from before"}}, 2));
  ASSERT_EQ(List()->Items.size(), 1u);
  EXPECT_EQ(SideOf(0), "right");
  Clear();
  ASSERT_TRUE(Press("BtnSend"));
  EXPECT_TRUE(ids.empty()) << "an empty box sends nothing";

  Type(L"Guild song at nine?");
  ASSERT_TRUE(Press("BtnSend"));
  // The line goes first and a fetch follows at once, without waiting for the poll.
  ASSERT_EQ(ids, (std::vector<int32_t>{SubId::kGuildMsgRequest, SubId::kGetGuildMsgRequest}));
  EXPECT_STREQ(LastLine()->text, "Guild song at nine?");
  EXPECT_EQ(chat->Screen()->EdtSendMsg->Text, L"");
  ASSERT_EQ(List()->Items.size(), 2u);
  EXPECT_EQ(SideOf(1), "right");
  EXPECT_EQ(Text(1, "LblMsgRight"), L"Guild song at nine?");
  // The bubble ends 120 before the row's right edge.
  MYUI::Control* bubble = Row(1)->FindControlByName("LblMsgRight");
  EXPECT_EQ(bubble->Position.x + bubble->PreferredSize.width, Row(1)->FindControlByName("PanelRight")->CurrentSize.width - 120);

  // Two lines arrive but only one row is added: the player's own is already there as the echo, so
  // 2 rows become 3.
  Deliver(Messages({{kMorning + 5, "me", "Guild song at nine?"}, {kMorning + 6, "owl", "Yes!"}}, 4));
  ASSERT_EQ(List()->Items.size(), 3u);
  EXPECT_EQ(Text(2, "LblMsgLeft"), L"Yes!");
}

TEST_F(GuildChatTest, ALongLineIsCutOnACharacterAndShownAsSent) {
  EnterChat();
  // 50 three-byte characters: 150 bytes; 42 whole ones fit in 127.
  Type(std::wstring(50, L'\x97f3'));
  ASSERT_TRUE(Press("BtnSend"));
  ASSERT_NE(LastLine(), nullptr);
  EXPECT_EQ(Utf8ToWString(LastLine()->text), std::wstring(42, L'\x97f3'));
  EXPECT_EQ(Text(0, "LblMsgRight"), std::wstring(42, L'\x97f3')) << "the echo is what went out";
  // 42 x 3 = 126 bytes; a 43rd character would need 129. The store holds the cut text, not the 150
  // bytes typed.
  EXPECT_EQ(chat->Records().back().content.size(), 126u);
}

TEST_F(GuildChatTest, ALineThatCannotGoOrIsRefusedIsNeverShownAsSent) {
  EnterChat();
  Clear();
  SetConnected(false);
  Type(L"hello?");
  ASSERT_TRUE(Press("BtnSend"));
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(List()->Items.empty()) << "no echo for what did not go";
  EXPECT_EQ(chat->Screen()->EdtSendMsg->Text, L"hello?") << "kept for another try";
  ASSERT_EQ(alerts.shown.size(), 1u);
  const auto* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(alerts.shown[0], "[] " + config->GetTableText(TextId::kGuildChatOffline) + " <" +
                                 config->GetTableText(TextId::kMessageOk) + ">");
  EXPECT_FALSE(chat->Sent());

  // Two lines out; the server takes the first and refuses the second.
  SetConnected(true);
  // The box still holds "hello?", so this press sends it without typing it again.
  ASSERT_TRUE(Press("BtnSend"));
  Type(L"second");
  ASSERT_TRUE(Press("BtnSend"));
  ASSERT_EQ(List()->Items.size(), 2u);
  // These answers name no line, so they are matched to the sent lines in order: 0 settles "hello?"
  // and 5024 marks "second" as failed.
  Deliver(SendAnswer(0));
  Deliver(SendAnswer(5024));
  Frames(1);
  EXPECT_FALSE(chat->Records()[0].failed);
  EXPECT_TRUE(chat->Records()[1].failed);
  EXPECT_EQ(Text(1, "LblTimeRight"), config->GetTableTextW(TextId::kGuildChatNotSent));
  EXPECT_EQ(Text(0, "LblTimeRight").rfind(L"20", 0), 0u) << "today's stamp";
  // The mark stays when the rows are made again.
  ASSERT_TRUE(Press("btnHome"));
  EnterChat();
  // The rows were built anew here, so the mark must come from the stored record.
  EXPECT_EQ(Text(1, "LblTimeRight"), config->GetTableTextW(TextId::kGuildChatNotSent));
}

// [SECTION] polling and the keyboard

TEST_F(GuildChatTest, ThePollRunsOnVisibleTimeOnly) {
  EnterChat();
  Clear();
  // Update is called directly to control the time to the millisecond: one short of the period
  // sends nothing, and the next one completes it.
  chat->Update(GuildIMStage::kPollMs - 1);
  EXPECT_TRUE(ids.empty());
  chat->Update(1);
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kGetGuildMsgRequest});
  EXPECT_EQ(chat->PollClock(), 0);
  game->ChangeStage(StageId::kMainPage);
  Clear();
  // Twice the period passes while another stage is current, and no fetch goes out.
  chat->Update(GuildIMStage::kPollMs * 2);
  EXPECT_TRUE(ids.empty());
}

TEST_F(GuildChatTest, TheListFitsAboveTheKeyboardAndComesBackWithoutIt) {
  EnterChat();
  GuildIMUIImpl* ui = chat->Screen();
  const int32_t main = ui->PanelMain->CurrentSize.height, list = ui->LstMsg->CurrentSize.height;
  // No on-screen keyboard: (320 - 0) x 2 = 640, held at the layout's room.
  ui->OnKeyboardHeight(0);
  EXPECT_EQ(ui->PanelMain->CurrentSize.height, main);
  EXPECT_EQ(ui->LstMsg->CurrentSize.height, list);
  ui->OnKeyboardHeight(100);
  // (320 - 100) x 2 = 440 for the panel, and the list is 15 less, 425.
  EXPECT_EQ(ui->PanelMain->CurrentSize.height, 440);
  EXPECT_EQ(ui->LstMsg->CurrentSize.height, 425);
  MYUI::UIEventArgs end;
  end.Sender = ui->EdtSendMsg;
  ui->OnInputEnd(&end);
  EXPECT_EQ(ui->PanelMain->CurrentSize.height, main);
  EXPECT_EQ(ui->LstMsg->CurrentSize.height, list);
  EXPECT_EQ(ui->PanelGuildMsgBG->Position.y, 0);
}

// [SECTION] picture

TEST_F(GuildChatTest, PictureOfTheChat) {
  EnterChat();
  // One picture shows all three kinds of row: a system line, lines from others on the left and the
  // player's echo on the right. The second sender line comes 10 s after the first, so it has no
  // stamp.
  Deliver(Messages({{kMorning - 900, "", "Welcome to Night Owls! Be kind and play often."},
                    {kMorning - 600, "owl-1", "Guild song tonight at nine, everyone in?"},
                    {kMorning - 590, "owl-2", "Count me in. 100% combo or bust!"}},
                   3));
  Type(L"I will bring the hard chart!");
  ASSERT_TRUE(Press("BtnSend"));
  Frames(2);
  EXPECT_TRUE(DrawnApart(chat->Screen(), {"btnHome", "LblGuildName", "EdtSendMsg", "BtnSend"}));
  SaveScreen("guild_chat");
}

}  // namespace
