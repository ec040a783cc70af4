// What the player reads when something fails, through the real game and
// the real local server: each alert names what failed, and stays on
// screen until the player answers it (the script presses its button).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A one-button alert's button, once one shows.
#define LB_ANSWER_ALERT "press btnConfirm 150000\nwait 300\nquit\n"
// A two-button alert's first button.
#define LB_CANCEL_ALERT "press btnCancel 150000\nwait 300\nquit\n"
// A fresh data folder's first main page offers the tutorial first.
constexpr const char* kSkipTutorial = "wait-stage 11 60000\npress btnSkip 10000\n" LB_ANSWER_ALERT;
// The login screen's tutorial pages, then the guest button.
constexpr const char* kGuestButton =
    "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
    "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnGuestMask\n" LB_CANCEL_ALERT;

struct Case {
  const char* name;
  // Changes the server's copy of its data (null: the built data as it is).
  void (*change)(const std::string& tree);
  std::vector<std::string> serverArgs;
  std::vector<std::string> gameArgs;
  const char* script;
  const char* names;    // what the alert must say
  const char* notThis;  // what it said before, about something else
};

const Case kCases[] = {
    {"DigestListMissing", [](const std::string& tree) { fs::remove(tree + "/http/res/MD5List.zip"); }, {}, {},
     LB_ANSWER_ALERT, "] The song list could not be downloaded.", "The song could not be loaded."},
    {"SongAudioDiffersFromItsDigest",
     [](const std::string& tree) {
       fs::copy_file(tree + "/http/res/song/night_lanes/night_lanes.mp3", tree + "/http/res/song/first_light/first_light.mp3",
                     fs::copy_options::overwrite_existing);
     },
     {}, {"--dev-login", "digest-tester", "--dev-play", "1:4:0"}, kSkipTutorial,
     "[Song audio damaged] The song's audio arrived damaged", "pictures"},
    {"SongNotOnServer", [](const std::string& tree) { fs::remove(tree + "/http/res/song/first_light/first_light.mp3"); },
     {}, {"--dev-login", "not-on-server", "--dev-play", "1:4:0"}, kSkipTutorial,
     "] The song is not on the server", "could not be stored"},
    {"ChartDamaged",
     [](const std::string& tree) {
       std::ofstream(tree + "/http/res/song/first_light/first_light_4k_ez.imd", std::ios::binary | std::ios::trunc)
           << "not a chart";
     },
     {}, {"--dev-login", "damaged-chart", "--dev-play", "1:4:0"}, kSkipTutorial,
     "] The song's chart is damaged and cannot be played.", "could not be stored"},
    // A PaPa song's package the server does not have is a failed
    // download, not a file that could not be stored.
    {"PaPaSongNotOnServer",
     [](const std::string& tree) { fs::remove(tree + "/http/res/song/first_light/first_light_Papa_Easy.zip"); }, {},
     {"--dev-login", "papa-not-on-server", "--dev-play", "papa:1:1"}, kSkipTutorial,
     "[Loading failed] The song could not be loaded.", "could not be stored"},
    {"SignInServerAnswers500", nullptr, {"--sdk-answer", "/auth/guest_register/=500"}, {}, kGuestButton,
     "] The sign-in server did not answer", "newer version"},
};

class FailureTexts : public ::testing::TestWithParam<Case> {};

TEST_P(FailureTexts, TheAlertNamesWhatFailed) {
  const Case& c = GetParam();
  lbtest::TempDir dir;
  std::vector<std::string> serverArgs = c.serverArgs;
  if (c.change) {
    const std::string tree = dir.path() + "/server";
    fs::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", tree, fs::copy_options::recursive);
    c.change(tree);
    serverArgs.insert(serverArgs.end(), {"--data", tree});
  }
  lbtest::LocalServerProcess server(serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  std::vector<std::string> args = c.gameArgs;
  args.insert(args.end(), {"--script", dir.Write("case.script", c.script)});
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ScriptRunner: press btnC", 160000)) << game.Output() << server.Output();
  game.Stop();
  const std::string out = game.Output();
  ASSERT_NE(out.find("Alert: ["), std::string::npos) << out;
  const size_t at = out.find("Alert: [");
  const std::string alert = out.substr(at, out.find('\n', at) - at);
  EXPECT_NE(alert.find(c.names), std::string::npos) << alert;
  EXPECT_EQ(alert.find(c.notThis), std::string::npos) << alert;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
