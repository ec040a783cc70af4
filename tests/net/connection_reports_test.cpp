// The connection reports and the game decides: with a recording side in
// place of the game's, the answers and losses that lead to a stage, a box,
// an alert or a sound are only reported, each once, and the screen stays
// as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/connection_reports.h"
#include "net/protocol/bodies_116_160.h"
#include "tests/net/manager_fixture.h"

using nettest::ManagerTest;
using nettest::SoundsPlayed;
namespace StageId = GamePlay::StageId;

namespace {

struct RecordingReports : GamePlay::ConnectionReports {
  std::vector<std::string> heard;
  void RequestOnClosedLine() override { heard.push_back("RequestOnClosedLine"); }
  void LoginAnswered(const GamePlay::LoginAnswerReport& a) override {
    heard.push_back("LoginAnswered " + std::to_string(a.result) + " " + std::to_string(a.serverVersion1) + "." +
                    std::to_string(a.serverVersion2));
  }
  void LoginUnanswered() override { heard.push_back("LoginUnanswered"); }
  void LoginWithoutPlatform() override { heard.push_back("LoginWithoutPlatform"); }
  void ChartUnlocked(bool newSong) override { heard.push_back(newSong ? "ChartUnlocked new" : "ChartUnlocked"); }
  void SongDataKept() override { heard.push_back("SongDataKept"); }
  void ServerNotice(const std::string& title, const std::string& message, const std::string& link) override {
    heard.push_back("ServerNotice " + title + "|" + message + "|" + link);
  }
};

class ConnectionReportsTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    GamePlay::SetConnectionReports(&reports);
  }
  void TearDown() override {
    GamePlay::SetConnectionReports(&rig.flow);
    ManagerTest::TearDown();
  }
  void Notice(const char* title, const char* message, const char* link) {
    MessageRecord m;
    m.head.msgId = 145;
    ServerAlertNotify& n = m.SetBody<ServerAlertNotify>();
    std::strcpy(n.title, title);
    std::strcpy(n.message, message);
    std::strcpy(n.link, link);
    n.hasLink = link[0] ? 1 : 0;
    Deliver(m);
  }
  void ChartUpdate(uint16_t song, uint8_t key, uint8_t flag) {
    MessageRecord m;
    m.head.msgId = 142;
    m.SetBody<ChartStateChangeNotify>() = ChartStateChangeNotify{song, key, flag};
    Deliver(m);
  }
  RecordingReports reports;
};

}  // namespace

TEST_F(ConnectionReportsTest, TheConnectionOnlyReportsWhatLedToAStageABoxOrASound) {
  rig.game.ChangeStage(StageId::kMainPage);
  rig.log.clear();

  MessageRecord refused = LoginAnswer(1011);
  refused.Body<LoginResponse>()->serverVersion1 = 5;
  refused.Body<LoginResponse>()->serverVersion2 = 6;
  Deliver(refused);
  rig.mgr.OnResponseTimeout(GamePlay::MessageManager::kLoginTimeoutId, 0);
  Deliver(LoginAnswer(0, {Song(1, 2, {{1, 1}})}));
  Deliver(SongData({Song(1, 2, {{1, 1}})}));
  ChartUpdate(1, 2, 1);  // a chart the song lacks
  ChartUpdate(9, 1, 1);  // a song the records did not hold
  Notice("Title", "a notice", "https://a.test/n");
  Notice("Empty", "", "https://a.test/none");  // nothing to show
  Notice("", "no link", "");
  rig.mgr.SendFetchFriendGifts();  // logged in, the line closed

  EXPECT_EQ(reports.heard, (std::vector<std::string>{"LoginAnswered 1011 5.6", "LoginUnanswered", "LoginAnswered 0 0.0",
                                                     "SongDataKept", "ChartUnlocked", "ChartUnlocked new",
                                                     "ServerNotice Title|a notice|https://a.test/n",
                                                     "ServerNotice |no link|", "RequestOnClosedLine"}));
  EXPECT_EQ(rig.game.GetCurrentStageId(), StageId::kMainPage);
  EXPECT_TRUE(alerts.shown.empty()) << ::testing::PrintToString(alerts.shown);
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_FALSE(rig.services.boxShown);
  for (const char* line : {"SetLoginVersionText 5 6", "LogoutAll", "ShowSystemAlert"})
    EXPECT_FALSE(rig.Logged(line)) << line;

  // A login with no platform to log in through is reported, not answered.
  rig.services.loginPlatform = 0;
  rig.mgr.m_bLoggedIn = false;
  rig.mgr.SendLoginRequest();
  EXPECT_EQ(reports.heard.back(), "LoginWithoutPlatform");
  EXPECT_FALSE(rig.Logged("LogoutAll"));
}
