// The connection manager's own messages: the login answer's branches, the
// follow-up balance requests, server notices and their links, the song
// changes, the survival entry and the switch.
#include <gtest/gtest.h>

#include <functional>

#include "core/event_manager.h"
#include "data/table_helper.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "tests/net/manager_fixture.h"

using nettest::ManagerTest;
namespace StageId = GamePlay::StageId;

namespace {

// Builds the messages these tests feed through Deliver and answers the alerts they raise. The
// connection manager, game and log behind rig, the recorded alerts and the song catalog are set up
// outside this class.
class OwnMessages : public ManagerTest {
 protected:
  // The strings go in with strcpy, which checks no length, so title, message and link must each
  // fit their field in ServerAlertNotify with the terminator. hasLink follows the link text: an
  // empty string gives 0.
  MessageRecord Notice(const char* title, const char* message, const char* link) {
    MessageRecord m;
    m.head.msgId = 145;
    ServerAlertNotify& n = m.SetBody<ServerAlertNotify>();
    std::strcpy(n.title, title);
    std::strcpy(n.message, message);
    std::strcpy(n.link, link);
    n.hasLink = link[0] ? 1 : 0;
    return m;
  }
  // Envelope for messages told apart by sub id. PrepareBody must run before the caller asks for
  // Body<T>(), and T has to be the type that belongs to subId, such as SongChangeNotify for 340.
  MessageRecord Sub(int32_t subId) {
    MessageRecord m;
    m.head.msgId = kSubMessageId;
    proto::PrepareBody(m, kSubMessageId, subId);
    return m;
  }
  // The player confirms the newest alert; the answer comes with the frame's
  // events.
  void Confirm() {
    NativeAlert::OnMsgBoxClick(1);
    EventManager::GetInstance()->Update();
  }
};

}  // namespace

TEST_F(OwnMessages, AnAcceptedLoginKeepsTheAnswerAndAsksForBothBalances) {
  rig.mgr.m_bConnected = true;
  const std::string pay = "pay-token-of-the-test";
  // Only the characters are copied, without a terminator; payTokenLength tells where the token
  // ends. The balance requests are later read as C strings, so their copy has to be terminated.
  std::memcpy(rig.game.payToken, pay.data(), pay.size());
  rig.game.payTokenLength = static_cast<int32_t>(pay.size());
  // The login request goes out first so that it takes the front of the queue and the two balance
  // requests line up behind it.
  rig.mgr.SendLoginRequest();
  MessageRecord a = LoginAnswer(0, {Song(1, 2)});
  LoginResponse* r = a.Body<LoginResponse>();
  r->serverVersion1 = 7;
  r->serverVersion2 = 8;
  r->mapLevel = 3;
  r->guildValue = 42;
  r->player.elapsedSeconds = 1234;
  r->settingFlag = 1;
  r->versusValue1 = 11;
  r->versusValue2 = 12;
  // Switched on beforehand so that the later false can only come from the answer: settingFlag has
  // the opposite sense, 1 meaning off.
  GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(true);
  Deliver(a);
  EXPECT_TRUE(rig.mgr.m_bLoggedIn);
  EXPECT_FALSE(rig.recon.HasResponseTimeout(5, 0));
  EXPECT_EQ(rig.game.versionTextNumbers[0], 7);
  EXPECT_EQ(rig.game.versionTextNumbers[1], 8);
  EXPECT_EQ(rig.game.elapsedSeconds, 1234);
  EXPECT_EQ(GamePlay::MapProgress::GetInstance()->GetLevel(), 3);
  EXPECT_TRUE(rig.Logged("SetGuildValue 42"));
  EXPECT_FALSE(GamePlay::GameConfig::GetInstance()->GetServerSkillSwitch()) << "flag 1 turns it off";
  // The second value is compared because it comes through as sent. The first, 11, lies above the
  // 0..7 that a rank level is held to.
  EXPECT_EQ(rig.mgr.GetVersusValues()[1], 12);
  std::vector<MessageRecord> q = rig.mgr.QueuedRequests();
  // Entry 0 is the login request; entries 1 and 2 are the balance requests for kinds 0 and 1, in
  // that order, hence the + 1 below.
  ASSERT_EQ(q.size(), 3u);
  for (int kind = 0; kind < 2; ++kind) {
    const MessageRecord& b = q[static_cast<size_t>(kind) + 1];
    EXPECT_EQ(b.head.msgId, 300u);
    EXPECT_EQ(b.subId, 351);
    EXPECT_STREQ(b.head.openId, "OPENID42");
    ASSERT_NE(b.Body<FetchBalanceRequest>(), nullptr);
    EXPECT_EQ(b.Body<FetchBalanceRequest>()->balanceKind, kind);
    EXPECT_EQ(std::string(b.Body<FetchBalanceRequest>()->payToken), pay);
  }
}

TEST_F(OwnMessages, ARefusedLoginKeepsWhatWasStoredAndShowsItsAlert) {
  // Two separate stores are filled first: song 1 in the stored login answer, song 3 in the song
  // data. The refused answers carry song 9, which must turn up in neither.
  Deliver(LoginAnswer(0, {Song(1, 2)}));
  Deliver(SongData({Song(3, 1)}));
  rig.game.ChangeStage(StageId::kLogin);
  struct Case {
    uint16_t result;
    size_t alerts;
    int alertId;  // -1: none
    bool refusedNotice;
  } cases[] = {{1011, 0, -1, true}, {1134, 1, 0, false}, {77, 1, 26, false}};
  // Result 1011 raises the notice flag and no alert, 1134 an alert with id 0, and 77 an alert with
  // id 26. Each round resets the alerts, the flag and the logged-in state, so that its checks see
  // only its own answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    alerts.shown.clear();
    rig.game.loginRefusedNotice = false;
    rig.mgr.m_bLoggedIn = true;
    MessageRecord refused = LoginAnswer(c.result, {Song(9, 9)});
    refused.Body<LoginResponse>()->serverVersion1 = 5;
    refused.Body<LoginResponse>()->serverVersion2 = 6;
    Deliver(refused);
    EXPECT_FALSE(rig.mgr.m_bLoggedIn);
    // The version numbers are taken from a refused answer too, unlike its songs.
    EXPECT_TRUE(rig.Logged("SetLoginVersionText 5 6"));
    EXPECT_EQ(rig.game.loginRefusedNotice, c.refusedNotice);
    ASSERT_EQ(alerts.shown.size(), c.alerts);
    if (c.alertId >= 0) {
      // The alert's id is read after the player confirms it, so the 1011 case, which shows none,
      // skips this step.
      Confirm();
      EXPECT_EQ(rig.game.currentAlertId, c.alertId);
    }
    EXPECT_EQ(rig.mgr.GetLoginResponse()->player.songRecords.songs[0].songId, 1) << "the stored answer stays";
    EXPECT_EQ(RecordIds(), (std::vector<uint16_t>{3})) << "and the song data";
    EXPECT_EQ(rig.game.GetCurrentStageId(), StageId::kLogin);
  }
}

TEST_F(OwnMessages, NoticesOpenTheirLinksNewestFirst) {
  Deliver(Notice("One", "first notice", "https://a.test/1"));
  Deliver(Notice("", "", "https://a.test/ignored"));  // no message: nothing
  Deliver(Notice("Two", "second notice", "https://a.test/2"));
  Deliver(Notice("Three", "no link here", ""));
  Deliver(Notice("Four", "a link of another kind", "file:///etc/passwd"));
  EXPECT_EQ(alerts.shown.size(), 4u);
  // Each alert shown has an entry here, even the one without a link and the one with a file: link.
  // That keeps entries and alerts in step, so a confirmation takes the entry of its own notice.
  EXPECT_EQ(rig.flow.PendingNoticeLinks().size(), 4u);

  // Confirmed from the top: Four is dropped for its file: link, Three has nothing to open, then
  // Two and One open, which gives the order 2, 1 below.
  for (int i = 0; i < 4; ++i) Confirm();
  std::vector<std::string> opened;
  for (const std::string& line : rig.log)
    if (line.rfind("OpenSdkUrl ", 0) == 0) opened.push_back(line);
  EXPECT_EQ(opened, (std::vector<std::string>{"OpenSdkUrl https://a.test/2", "OpenSdkUrl https://a.test/1"}));
  EXPECT_TRUE(rig.flow.PendingNoticeLinks().empty());
  EXPECT_EQ(rig.game.currentAlertId, 0);

  // Confirming another alert opens nothing.
  Deliver(Notice("Five", "kept", "https://a.test/5"));
  // This alert lies above notice Five and is no notice itself, so confirming it must leave Five's
  // link waiting.
  ShowAlertWithId(3, "", "another", "ok");
  Confirm();
  EXPECT_EQ(rig.flow.PendingNoticeLinks().size(), 1u);
}

TEST_F(OwnMessages, SongChangesSurvivalEntryAndTheSwitch) {
  catalog->FindSong(1)->hidden1 = true;  // a song that can run a limit time
  MessageRecord login = LoginAnswer(0);
  HiddenSongsInfo& h = login.Body<LoginResponse>()->hiddenSongs;
  // Two places short of the 1000 the list holds, so the next two changes fill indexes 998 and 999
  // and the third finds it full.
  h.hiddenCount = 998;
  Deliver(login);
  auto change = [&](uint16_t song, uint8_t kind, uint32_t seconds) {
    MessageRecord m = Sub(340);
    *m.Body<SongChangeNotify>() = SongChangeNotify{song, kind, seconds};
    Deliver(m);
  };
  // A reference into the stored answer, so the checks see what later song changes do to it without
  // fetching it again.
  const HiddenSongsInfo& kept = rig.mgr.GetLoginResponse()->hiddenSongs;
  change(1, 1, 60);
  change(1, 1, 60);
  EXPECT_EQ(kept.hiddenCount, 1000);
  EXPECT_EQ(kept.hiddenSongs[998], 1);
  EXPECT_EQ(kept.hiddenSongs[999], 1) << "the list may hold an id twice";
  EXPECT_EQ(catalog->FindSong(1)->limitSeconds, 60u);
  EXPECT_TRUE(rig.Logged("ClearNewFlag 0"));

  // Cleared so that the next ClearNewFlag line can only come from the change that follows.
  rig.log.clear();
  change(2, 0, 0);  // the list is full: the song is hidden all the same
  EXPECT_EQ(kept.hiddenCount, 1000);
  EXPECT_TRUE(catalog->FindSong(2)->unlocked);
  EXPECT_TRUE(rig.Logged("ClearNewFlag 0"));
  rig.log.clear();
  // Kind 5 is neither of the kinds used above, 0 and 1, and must leave both the song and the new
  // flag alone.
  change(3, 5, 0);
  EXPECT_FALSE(catalog->FindSong(3)->unlocked);
  EXPECT_FALSE(rig.Logged("ClearNewFlag 0"));

  MessageRecord entry = Sub(451);
  *entry.Body<FetchSurviveActInfoResponse>() = FetchSurviveActInfoResponse{0, 77, 12, 3};
  Deliver(entry);
  *entry.Body<FetchSurviveActInfoResponse>() = FetchSurviveActInfoResponse{5, 88, 13, 4};
  // The leading 5 is the result, where 0 means accepted. The other fields all differ from the
  // first answer, so a partial overwrite would show.
  Deliver(entry);  // refused: kept as it was
  EXPECT_EQ(rig.mgr.GetSurvivalEntry().value, 77);
  EXPECT_EQ(rig.mgr.GetSurvivalEntry().songId, 12);
  EXPECT_EQ(rig.mgr.GetSurvivalEntry().level, 3);

  MessageRecord sw = Sub(479);
  *sw.Body<SettingSwitchResponse>() = SettingSwitchResponse{0, 0};
  Deliver(sw);
  EXPECT_TRUE(GamePlay::GameConfig::GetInstance()->GetServerSkillSwitch());
  *sw.Body<SettingSwitchResponse>() = SettingSwitchResponse{1, 1};
  // The same 1 turns the switch off when it comes as a login flag, so a refused answer that was
  // applied by mistake would show as false.
  Deliver(sw);
  EXPECT_TRUE(GamePlay::GameConfig::GetInstance()->GetServerSkillSwitch()) << "a refused answer changes nothing";
}

// Numbers the game counts on, multiplies or looks a picture up by are held
// to their ranges where the login answer and a song change bring them, and
// each one out of range is logged: the seconds counter keeps a year of room
// below the int32's end, the versus rank level stays a level, a song's
// limit time an int32 of seconds that counts whole past 49 days.
TEST_F(OwnMessages, ReceivedNumbersAreHeldToTheirRanges) {
  catalog->FindSong(1)->hidden1 = true;  // songs that can run a limit time
  catalog->FindSong(2)->hidden1 = true;
  // Runs one delivery with logging on and returns what it printed. The earlier mute state is put
  // back before the text is handed over, so the rest of the test stays as quiet as it was.
  const auto said = [](const std::function<void()>& deliver) {
    const bool was = lb::SetLogMuted(false);
    testing::internal::CaptureStdout();
    deliver();
    lb::SetLogMuted(was);
    return testing::internal::GetCapturedStdout();
  };
  // 366 days are 31622400 seconds, and 2147483647 - 31622400 = 2115861247, the upper bound in the
  // expected log lines.
  constexpr int32_t kLatest = INT32_MAX - 366 * 86400;
  const struct {
    int32_t elapsed;
    uint32_t rankLevel;
    uint32_t limit;
    int32_t keptElapsed, keptLevel;
    uint32_t keptLimit;
    const char* logged;  // null: nothing out of range
  } logins[] = {
      {1234, 3, 60, 1234, 3, 60, nullptr},
      {INT32_MAX, 3, 60, kLatest, 3, 60,
       "MessageManager::HandleLoginAnswer: elapsedSeconds 2147483647 from the server is outside 0..2115861247: "
       "2115861247 taken"},
      {-7, 3, 60, 0, 3, 60, "elapsedSeconds -7 from the server is outside 0..2115861247: 0 taken"},
      {0, 0x80000000u, 60, 0, 7, 60,
       "MessageManager::SetLoginResponse: versus rank level 2147483648 from the server is outside 0..7: 7 taken"},
      {0, 8, 60, 0, 7, 60, "versus rank level 8 from the server is outside 0..7: 7 taken"},
      {0, 7, 0xFFFFFFFFu, 0, 7, INT32_MAX,
       "MessageManager::ApplyHiddenSongs: limit seconds 4294967295 from the server is outside 0..2147483647: "
       "2147483647 taken"},
  };
  for (const auto& c : logins) {
    SCOPED_TRACE(c.logged ? c.logged : "in range");
    MessageRecord a = LoginAnswer(0);
    LoginResponse* r = a.Body<LoginResponse>();
    r->player.elapsedSeconds = c.elapsed;
    // The level arrives unsigned: 0x80000000 has to be held at 7. Read as an int32 it would be
    // negative and end up at 0 instead.
    r->versusValue1 = c.rankLevel;
    r->hiddenSongs.limitSongs[0] = LimitTimeSongInfo{1, c.limit};
    r->hiddenSongs.limitCount = 1;
    const std::string out = said([&] { Deliver(a); });
    EXPECT_EQ(rig.game.elapsedSeconds, c.keptElapsed);
    EXPECT_EQ(rig.mgr.PvpRankLevel(), c.keptLevel);
    EXPECT_EQ(catalog->FindSong(1)->limitSeconds, c.keptLimit);
    // Checked in both directions: a row without expected text must print no range message at all,
    // and the others must print one.
    EXPECT_EQ(out.find("from the server is outside") != std::string::npos, c.logged != nullptr) << out;
    if (c.logged) EXPECT_NE(out.find(c.logged), std::string::npos) << out;
  }

  // A song change's limit: past the int32 it is held there; past 49 days
  // of milliseconds it still counts whole.
  uint32_t now = 1000;
  // The clock reads now by reference, in milliseconds, so adding to now moves time on for the
  // catalog.
  lbtest::ScopedTimeSource clock([&] { return now; });
  const auto change = [&](uint16_t song, uint32_t seconds) {
    MessageRecord m = Sub(340);
    *m.Body<SongChangeNotify>() = SongChangeNotify{song, 1, seconds};
    return said([&] { Deliver(m); });
  };
  EXPECT_NE(change(2, 0xFFFFFFFFu).find("MessageManager::HanderMessage: limitSeconds 4294967295 from the server is "
                                        "outside 0..2147483647: 2147483647 taken"),
            std::string::npos);
  EXPECT_EQ(catalog->FindSong(2)->limitSeconds, static_cast<uint32_t>(INT32_MAX));
  const uint32_t fiftyDays = 4294968;  // x 1000 wraps a uint32 to 704 ms
  EXPECT_EQ(change(1, fiftyDays).find("outside"), std::string::npos);
  // A limit wrapped to 704 ms would have run out long before this minute is over.
  now += 60 * 1000;
  EXPECT_TRUE(catalog->IsLimitTimeActiveById(1)) << "a limit of 50 days ran out in a minute";
  // The unsigned factor matters: 49 days are 4233600000 ms, too many for an int but still within a
  // uint32. In all 4233660 seconds have passed, short of the 4294968 allowed.
  now += 49u * 86400 * 1000;
  EXPECT_TRUE(catalog->IsLimitTimeActiveById(1));
}
