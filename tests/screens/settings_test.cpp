// The settings screen through its real layout and touches: the version
// and platform texts, the switches and what they write, the pages, the
// tutorials and the logout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/game_config.h"
#include "platform/text_format.h"
#include "screenbase/song_download.h"
#include "screens/main_page/setting.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

using GamePlay::GameConfig;

// The fixture opens the one settings window through its real layout, and the tests press its
// controls by name. Each result is checked where it lands: in GameConfig, in the user
// configuration file on disk, or in the recorded page actions, shell calls, requests and sounds.
// GameConfig is a singleton, so it is loaded again on both sides of a test.
class SettingsScreenTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The start-up's read, which makes the user configuration file in this
    // test's data folder.
    if (!IsSkipped()) GameConfig::GetInstance()->LoadAll();
  }
  void TearDown() override {
    // Loaded before the base tears down, while the test's data folder is still in place.
    if (!IsSkipped()) GameConfig::GetInstance()->LoadAll();
    lbtest::ScreenTest::TearDown();
  }
  // The window is made once and then only shown again, so a test can tell what is set at the first
  // showing from what is set at every showing.
  SettingImpl* Open() {
    if (screen_ == nullptr) screen_ = static_cast<SettingImpl*>(Setting::Create());
    screen_->Show();
    Frames(1);
    return screen_;
  }
  // Reads the file itself and not the values in memory, which proves that a change was written. A
  // file that cannot be opened gives an empty string.
  static std::string UserConfigFile() {
    std::ifstream in(GameConfig::GetInstance()->GetPublicConfigPath("cz_user_config.xml"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  SettingImpl* screen_ = nullptr;
};

TEST_F(SettingsScreenTest, TheVersionTextKeepsTheFirstShowingsLoginNumbers) {
  // These must be set before the first Open, because the version text is composed then and kept.
  game->versionTextNumbers[0] = 7;
  game->versionTextNumbers[1] = 9;
  SettingImpl* s = Open();
  GameConfig* config = GameConfig::GetInstance();
  const std::wstring expected = lb::FormatTextW(
      "%s   %s(%d-%d-%d-%d)", {config->GetTableText(672), config->GetVersion(), config->GetVersionPathNumber(),
                               config->GetServerIndex(), 7, 9});
  EXPECT_EQ(s->LabelVersion->Text, expected);
  EXPECT_EQ(s->lblTitle->Text, config->GetTableTextW(65));

  game->versionTextNumbers[0] = 8;
  // The back button only hides the window, so the next Open shows the same object with its old
  // text.
  ASSERT_TRUE(Press("BtnBack"));
  EXPECT_FALSE(s->Visible);
  Open();
  EXPECT_EQ(s->LabelVersion->Text, expected) << "a later login does not change it";
}

TEST_F(SettingsScreenTest, TheLoginPlatformTextOnEveryShowing) {
  const struct {
    int platform;
    int text;  // 0: empty
  } cases[] = {{2, 666}, {1, 667}, {5, 1676}, {0, 0}};
  for (const auto& c : cases) {
    // Set before each Open: unlike the version text, this one follows the platform at every
    // showing.
    services.loginPlatform = c.platform;
    SettingImpl* s = Open();
    EXPECT_EQ(s->LabelLogout->Text, c.text ? GameConfig::GetInstance()->GetTableTextW(c.text) : L"") << c.platform;
  }
}

TEST_F(SettingsScreenTest, SwitchesInvertTheirValueWriteItAndClick) {
  GameConfig* config = GameConfig::GetInstance();
  SettingImpl* s = Open();
  const bool music = config->IsPlayMusic();
  // State 0 is the picture for on and 1 the one for off.
  EXPECT_EQ(s->MultiPicMusic->State, music ? 0u : 1u);
  const struct {
    const char* name;
    bool (GameConfig::*value)() const;
    const char* key;
  } switches[] = {{"MultiPicMusic", &GameConfig::IsPlayMusic, "PlayMusic"},
                  {"MultiPicShake", &GameConfig::IsShake, "Shake"},
                  {"MultiPicRotate", &GameConfig::IsCanAppRotate, "CanAppRotate"},
                  {"MultiPictureNote", &GameConfig::IsUseDefaultNote, "UseDefaultNote"}};
  for (const auto& sw : switches) {
    const bool first = (config->*sw.value)();
    // Two presses cover both directions, and the second one leaves the setting as it was found.
    for (bool expected : {!first, first}) {
      ClearRecords();
      ASSERT_TRUE(Press(sw.name)) << sw.name;
      EXPECT_EQ((config->*sw.value)(), expected) << sw.name;
      const std::string written = std::string("<") + sw.key + " value=\"" + (expected ? "1" : "0") + "\" />";
      EXPECT_NE(UserConfigFile().find(written), std::string::npos) << sw.name << " writes the file each time";
      EXPECT_EQ(Sounds(), (std::vector<int>{2})) << sw.name;
    }
  }
}

TEST_F(SettingsScreenTest, TheUseRoleSwitchSendsStoresAndStaysSilent) {
  SetConnected(true);
  GameConfig* config = GameConfig::GetInstance();
  // Set before Open, which takes the switch's picture from this value.
  config->SetServerSkillSwitch(true);
  SettingImpl* s = Open();
  EXPECT_EQ(s->MultiPictureUseRole->State, 0u);
  ASSERT_TRUE(Press("MultiPictureUseRole"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{478}));
  // The value turns as soon as the request is sent, without waiting for an answer.
  EXPECT_FALSE(config->GetServerSkillSwitch());
  EXPECT_EQ(s->MultiPictureUseRole->State, 1u);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SettingsScreenTest, PagesTutorialsDownloadsAndLogout) {
  std::string host = GameConfig::GetInstance()->GetWebPageHost();
  ASSERT_EQ(host.rfind("http", 0), 0u) << "the shipped configuration names a page host";
  while (!host.empty() && host.back() == '/') host.pop_back();
  const struct {
    const char* control;
    std::vector<std::string> actions;
    bool closes;
    std::vector<int> sounds;
  } cases[] = {
      {"LabelContract", {"1 " + host + "/contract.shtml"}, false, {2}},
      {"LabelPriacy", {"1 " + host + "/en-us/zc/privacypolicy.shtml"}, false, {2}},
      {"LabelService", {"1 " + host + "/en-us/zc/termsofservice.shtml"}, false, {2}},
      {"ButtonNormal", {"11"}, true, {}},
      {"BtnPaPa", {"12"}, true, {}},
      {"LabelBack", {}, true, {}},
  };
  for (const auto& c : cases) {
    // Some controls close the window, so every case starts by showing it again.
    SettingImpl* s = Open();
    router.actions.clear();
    ClearRecords();
    ASSERT_TRUE(Press(c.control)) << c.control;
    EXPECT_EQ(router.actions, c.actions) << c.control;
    EXPECT_EQ(!s->Visible, c.closes) << c.control;
    EXPECT_EQ(Sounds(), c.sounds) << c.control;
  }

  Open();
  ASSERT_TRUE(Press("ButtonDown"));
  EXPECT_NE(MYUI::FindVisibleControl("DownLoad"), nullptr) << "the song download window";
  // Puts the download window away before the settings are shown again for the logout.
  GamePlay::SongDownloadProp::GetInstance()->HideProgress();

  SettingImpl* s = Open();
  shell.calls.clear();
  ClearRecords();
  ASSERT_TRUE(Press("ButtonLogout"));
  EXPECT_FALSE(s->Visible);
  // The whole list is compared, so the logout must be the only shell call.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"LogoutAll"}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
}

TEST_F(SettingsScreenTest, TheSettingsScreen) {
  // Platform 0 would leave LabelLogout empty; platform 2 gives it a text, so that it is drawn and
  // can be checked against its neighbours.
  services.loginPlatform = 2;
  Open();
  Frames(1);
  SaveScreen("settings");
  // Every row's caption beside its switch or button, the page links and
  // the version under the card: all drawn, none over another.
  EXPECT_TRUE(DrawnApart(MYUI::FindVisibleControl("Setting"),
                         {"lblTitle", "BtnBack", "LabelBack", "LabelMusic", "MultiPicMusic", "LabelShake",
                          "MultiPicShake", "LabelRotate", "MultiPicRotate", "LabelNote", "MultiPictureNote",
                          "LabelUseRole", "MultiPictureUseRole", "LabelDownload", "ButtonDown", "ButtonNormal",
                          "BtnPaPa", "LabelLogout", "ButtonLogout", "LabelContract", "LabelPriacy", "LabelService",
                          "LabelVersion"}));
}

}  // namespace
