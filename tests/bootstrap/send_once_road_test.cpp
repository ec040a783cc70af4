// A request that changes the player's account goes out once per press: two
// presses 30 ms apart on the login reward's accept, a mail's receive, the
// wheel's spin, an item's buy, a guild application, a daily task's reward
// and a quest's prize reach the local server as one request each, and the
// player sees no error box. The server leaves the request unanswered
// (`--ignore ID`), so the second press always meets the request on its way,
// whatever the machine's speed; the game runs on the stepped clock, the
// second press two frames after the first. A press after the answer came,
// while its screen still shows the claim, sends nothing either: the button
// is spent until the screen has shown the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;

std::string TwoPresses(const std::string& name) { return "press " + name + "\nwait 30\npress " + name + "\n"; }

struct Case {
  const char* what;
  std::vector<std::string> serverArgs;  // "AFTER" becomes the after-login file
  std::vector<std::string> gameArgs;
  bool tutorialSeen;
  std::string script;
  const char* request;  // the request's name in the server's dump
};

TEST(SendOnceRoad, TwoQuickPressesSendOneRequestAndShowNoError) {
  const std::string toMain = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n";
  const Case cases[] = {
      {"the login reward's accept", {"--login-reward", "--ignore", "120"}, {}, false,
       toMain + "wait-shown BtnAccept 10000\nwait 500\n" + TwoPresses("BtnAccept") + "wait 1500\nquit\n",
       "received MsgID_ActiveLogin_Request"},
      {"a mail's receive", {"--after-login", "AFTER", "--ignore", "371"}, {}, false,
       "wait-stage 11 60000\npress btnCancel 10000\nwait 300\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
       "press BtnMsg 5000\nwait-stage 43 5000\nwait 500\npress picUnSelect1 5000\nwait-shown btnReceivePrize 5000\n"
       "wait 1000\n" + TwoPresses("btnReceivePrize") + "wait 1500\nquit\n",
       "received MsgID_MailOperate_Request"},
      {"the wheel's spin", {"--wheel-ready", "--ignore", "312"}, {}, false,
       "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait-shown btnGetWF 10000\nwait 1500\n" +
           TwoPresses("btnGetWF") + "wait 1500\nquit\n",
       "received MsgID_OpenFloorBox_Request"},
      {"an item's buy", {"--noble", "2:90000", "--ignore", "322"}, {"--dev-play", "1:4:0"}, false,
       "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 2 90000\nwait-shown lstItem 20000\nwait 2500\n" +
           TwoPresses("btnBuy") + "wait 1500\nquit\n",
       "received MsgID_BuyGoods_Request"},
      {"the login reward's accept, pressed again after its answer", {"--login-reward"}, {}, false,
       toMain + "wait-shown BtnAccept 10000\nwait 500\npress BtnAccept\nwait 150\ntap 150 386\nwait 1500\nquit\n",
       "received MsgID_ActiveLogin_Request"},
      {"a daily task's reward", {"EARNED", "--ignore", "559"}, {}, false,
       toMain + "press BtnDailyActivity 10000\nwait-shown ButtonGoto 5000\nwait 2000\n" + TwoPresses("ButtonGoto") +
           "wait 1500\nquit\n",
       "received MsgID_ReceiveTaskReward_Request"},
      {"a quest's prize", {"EARNED", "--ignore", "425"}, {}, false,
       toMain + "press BtnDailyActivity 10000\nwait-shown ButtonGoto 5000\nwait 2000\ntap 745 205\n"
                "wait-stage 12 5000\nwait 1500\n" + TwoPresses("btnReceivePrize") + "wait 1500\nquit\n",
       "received MsgID_ReceiveQuestPrize_Request"},
      {"a guild application", {"--ignore", "504"}, {}, true,
       "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
       "press LabelName 5000\nwait 300\n" + TwoPresses("ButtonApply") + "wait 1500\nquit\n",
       "received MsgID_GuildApply_Request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lbtest::TempDir dir;
    std::vector<std::string> serverArgs = {"--dump"};
    for (const std::string& a : c.serverArgs) {
      if (a == "EARNED") {
        // A new player with the first daily task and quest 9999 done.
        const std::string data = dir.path() + "/server";
        std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data,
                              std::filesystem::copy_options::recursive);
        dir.Write("server/rewards.txt",
                  lbtest::ReadFile(data + "/rewards.txt") + "progress task 1 3\nprogress quest 9999 3\n");
        serverArgs.insert(serverArgs.end(), {"--data", data});
        continue;
      }
      serverArgs.push_back(a == "AFTER" ? dir.Write("after.txt", "mail 6\n") : a);
    }
    lbtest::LocalServerProcess server(serverArgs);
    ASSERT_TRUE(server.Ready()) << server.Output();
    std::vector<std::string> args = {"--dev-login", "double-presser", "--dev-frame-step", "16",
                                     "--script", dir.Write("twice.script", c.script)};
    args.insert(args.end(), c.gameArgs.begin(), c.gameArgs.end());
    std::string dataDir;
    if (c.tutorialSeen) {
      dir.Write("data/Documents/publicconfig.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?><PublicConfig><IsLearn value=\"True\"/></PublicConfig>");
      dataDir = dir.path() + "/data";
    }
    lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output(), dump = server.Output();
    EXPECT_EQ(Count(dump, c.request), 1u) << dump;
    // What the player saw after the first press: no error of the server.
    const size_t pressed = out.find("ScriptRunner: press");
    const std::string after = pressed == std::string::npos ? out : out.substr(pressed);
    EXPECT_EQ(Count(after, "Something went wrong on the server"), 0u) << after;
    EXPECT_EQ(Count(after, "You have received this already."), 0u) << after;
  }
}

}  // namespace
