/*
 * Drives the process-wide GameConfig through small XML files and checks what its getters answer
 * afterwards. The fixture puts the bundle and data folders in temporary directories; one helper
 * writes the shipped file and runs a full load, the other lays a server settings file over the
 * values of the last load. Because the object outlives each test, some values survive from load to
 * load, so the order of loads inside a test is part of what it checks. The later tests also cover
 * lane keys, the login block after timeouts, the tutorial record and texts taken from binary
 * tables.
 */
#include "data/game_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/key_input.h"
#include "platform/log.h"

#include "data/table_reader.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "table_file.h"

namespace GamePlay {
namespace {

// The configuration is one object for the process: each test points the
// folders at fresh temporary ones and reloads.
class GameConfigTest : public testing::Test {
 protected:
  // The old folders are saved before they are replaced, since TearDown has nothing else to restore
  // them from. EnsureDataFolders comes after SetDataDir so that it works on the temporary folder
  // and not on the previous one.
  void SetUp() override {
    oldBundle_ = lb::BundleDir();
    oldData_ = lb::DataDir();
    lb::SetBundleDir(bundle_.path());
    lb::SetDataDir(data_.path());
    lb::EnsureDataFolders();
    config_->SetIdentityForTesting(kPlatformLumo, "player@example");
  }
  // Runs before the fixture's members are destroyed, so the process no longer points at the
  // temporary directories when they go away. The values inside GameConfig are not reset here; a
  // test that depends on a setting has to load it itself.
  void TearDown() override {
    lb::SetBundleDir(oldBundle_);
    lb::SetDataDir(oldData_);
  }
  // The network argument is pasted in as a sibling of the Text section, so it can hold another
  // section as well, such as Keyboard. The default item matters: a file with an empty TipText
  // makes LoadAll return false, as IncompleteFilesStopTheLoad shows.
  bool LoadBundle(const std::string& network, const std::string& items = "<Item name=\"a\">x</Item>") {
    bundle_.Write("GameConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><GameConfig><Text><TipText>" + items +
                                        "</TipText></Text>" + network + "</GameConfig>");
    return config_->LoadAll();
  }
  // Calls ReadGameInfo alone, without LoadAll, so the body is applied on top of whatever the last
  // load left. Call LoadBundle first when a test needs known starting values.
  bool ReadCfg(const std::string& body) {
    return config_->ReadGameInfo(data_.Write("GameCfg.xml", "<GameInfo>" + body + "</GameInfo>"));
  }

  lbtest::TempDir bundle_, data_;
  std::string oldBundle_, oldData_;
  GameConfig* config_ = GameConfig::GetInstance();
};

TEST_F(GameConfigTest, FirstItemOfAKeyWinsAcrossLoads) {
  // Two items share the name Greeting to show that the earlier one stands within a file. Spaced
  // has leading, inner and trailing blanks, which must come back unchanged.
  ASSERT_TRUE(LoadBundle("", "<Item name=\"Greeting\">first</Item><Item name=\"Greeting\">second</Item>"
                             "<Item name=\"Spaced\">  two  words </Item>"));
  EXPECT_EQ(config_->GetText("Greeting"), "first");
  EXPECT_EQ(config_->GetText("Spaced"), "  two  words ");
  // Texts are kept between loads, so "third" meets an existing Greeting and is dropped. For the
  // same reason a text name asserted here must not be given another value by a test that runs
  // earlier in the process.
  ASSERT_TRUE(LoadBundle("", "<Item name=\"Greeting\">third</Item>"));
  EXPECT_EQ(config_->GetText("Greeting"), "first");
  EXPECT_EQ(config_->GetText("Unknown"), "");
}

TEST_F(GameConfigTest, IncompleteFilesStopTheLoad) {
  lbtest::ScopedLogMute mute;
  // Each entry breaks one requirement: a TipText without items, no Text section at all, a root
  // that is not GameConfig, and XML that is cut off.
  const char* files[] = {"<GameConfig><Text><TipText></TipText></Text></GameConfig>", "<GameConfig/>",
                         "<Other><Text><TipText><Item name=\"a\">x</Item></TipText></Text></Other>", "<GameConfig"};
  for (const char* f : files) {
    bundle_.Write("GameConfig.xml", f);
    EXPECT_FALSE(config_->LoadAll()) << f;
  }
  // The last case is no file at all. The data folder is new for this test and holds no updated
  // copy that the load could use instead.
  std::remove((bundle_.path() + "/GameConfig.xml").c_str());
  EXPECT_FALSE(config_->LoadAll());
  // No player settings file was created by a failed load.
  EXPECT_FALSE(lb::IsRegularFile(GetDocumentsPath() + "/cz_user_config.xml"));
}

TEST_F(GameConfigTest, EndpointsPerPlatform) {
  // Entries below a list's new count are kept from the earlier load.
  ASSERT_TRUE(LoadBundle("<Network><ServerIPFerryLumoCnt>2</ServerIPFerryLumoCnt>"
                         "<ServerIPFerryLumo0>kept</ServerIPFerryLumo0></Network>"));
  // Setting the count to 0 discards the entry "kept" from the load before. The next load raises
  // the count to 2 but names only entry 1, so entry 0 must come back empty rather than as "kept".
  ASSERT_TRUE(LoadBundle(
      "<Network><ServerIPFerryLumoCnt>0</ServerIPFerryLumoCnt></Network>"));
  EXPECT_EQ(config_->GetGatewayCount(2), 0);
  ASSERT_TRUE(LoadBundle(
      "<Network><ServerIPPalaver>p.host</ServerIPPalaver><ServerPortPalaver>7001</ServerPortPalaver>"
      "<ServerIPLumo>l.host</ServerIPLumo><ServerPortLumo>7002</ServerPortLumo>"
      "<ServerIPGuest>g.host</ServerIPGuest><ServerPortGuest>7005x</ServerPortGuest>"
      "<NotifyServerIP>n.host</NotifyServerIP><NotifyServerPort>9100</NotifyServerPort>"
      "<Version>1.0.11.3</Version><HttpURL>http://h/</HttpURL>"
      "<ServerIPFerryLumoCnt>2</ServerIPFerryLumoCnt><ServerIPFerryLumo1>gw.l</ServerIPFerryLumo1>"
      "<ServerPortFerryLumo>8003</ServerPortFerryLumo><ServerPortFerryGuest>8015</ServerPortFerryGuest>"
      "<NotifyIpFerryCnt>1</NotifyIpFerryCnt><NotifyIpFerry0>ngw</NotifyIpFerry0>"
      "<UseFerryLogin>1</UseFerryLogin></Network>"));
  // Platforms 1 and 5 get no gateway count in the file and answer the default of 3, while platform
  // 2 answers its configured 2. The guest port "7005x" reads as 7005 because the digits end at the
  // x. Platform 3 has no server and gives an empty address and zeros.
  struct Case {
    int32_t platform;
    const char* ip;
    int32_t port, gateways;
  } cases[] = {{1, "p.host", 7001, 3}, {2, "l.host", 7002, 2}, {5, "g.host", 7005, 3}, {3, "", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    EXPECT_EQ(config_->GetServerIP(c.platform), c.ip);
    EXPECT_EQ(config_->GetServerPort(c.platform), c.port);
    EXPECT_EQ(config_->GetGatewayCount(c.platform), c.gateways);
  }
  // Index 0 is inside the count but was never filled, and index 2 is past the end of a list of
  // two. Both give an empty string, so a caller cannot tell them apart by the result.
  EXPECT_EQ(config_->GetGatewayIP(2, 0), "");
  EXPECT_EQ(config_->GetGatewayIP(2, 1), "gw.l");
  EXPECT_EQ(config_->GetGatewayIP(2, 2), "");
  EXPECT_EQ(config_->GetNotifyGatewayIP(0), "ngw");
  EXPECT_EQ(config_->GetNotifyGatewayIP(-1), "");
  EXPECT_EQ(config_->GetNotifyServerPort(), 9100);
  EXPECT_EQ(config_->GetUseFerryLogin(), 1);
  EXPECT_EQ(config_->GetVersionNumber(), 10110003);
  EXPECT_EQ(config_->GetServerIndex(), 3);
  EXPECT_EQ(config_->GetServerIndexFor(5), 5);
  EXPECT_EQ(config_->GetServerIndexFor(4), 0);
}

TEST_F(GameConfigTest, VersionNumbers) {
  // Missing parts count as 0: "2.1" gives 20,000,000 + 1,000,000. In "x.1" the unreadable first
  // part makes the whole number 0, and the 1 behind it is not counted.
  struct Case {
    const char* version;
    int32_t number;
  } cases[] = {{"1.0.11.3", 10110003}, {"2.1", 21000000}, {"", 0}, {"0.0.0.7", 7}, {"x.1", 0}};
  for (const Case& c : cases) EXPECT_EQ(GameConfig::VersionNumberOf(c.version), c.number) << c.version;
}

// The version folder's number: the twelve rows, matched exactly.
TEST_F(GameConfigTest, VersionPathNumbers) {
  // The order of the rows is the expected result, since row i must map to i + 1. A row moved or
  // inserted in the middle changes the numbers expected of those after it.
  const char* const rows[] = {"InternalTest_Root_IOS/", "VersionTestIOS/",    "Ver2.0.2_Root_IOS/",
                              "Ver2.0.4_Root_IOS/",     "Ver2.2.1_Root_IOS/", "Ver2.3.1_Root_IOS/",
                              "Ver2.3.2_Root_IOS/",     "Ver2.4.1_Root_IOS/", "Ver2.4.2_Root_IOS/",
                              "Ver2.5.1_Root_IOS/",     "Ver2.5.2_Root_IOS/", "Ver2.5.3_Root_IOS/"};
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(GameConfig::VersionPathNumberOf(rows[i]), i + 1) << rows[i];
  // Near misses must give 0, the answer for no match: a missing final slash, other letter case, an
  // empty string and a version that has no row.
  for (const char* other : {"Ver2.5.3_Root_IOS", "ver2.5.3_root_ios/", "", "Ver2.5.4_Root_IOS/"})
    EXPECT_EQ(GameConfig::VersionPathNumberOf(other), 0) << other;
}

TEST_F(GameConfigTest, UpgradeCopyWinsOverTheBundle) {
  data_.Write("Documents/Upgrade/GameConfig.xml",
              "<GameConfig><Text><TipText><Item name=\"u\">x</Item></TipText></Text>"
              "<Network><Version>3.0.0.0</Version></Network></GameConfig>");
  ASSERT_TRUE(LoadBundle("<Network><Version>1.0.0.0</Version></Network>"));
  EXPECT_EQ(config_->GetVersion(), "3.0.0.0");
}

TEST_F(GameConfigTest, ServerSettingsOverrideAndShrink) {
  ASSERT_TRUE(LoadBundle("<Network><HttpURL>http://h/</HttpURL>"
                         "<ServerIPFerryPalaver0>a</ServerIPFerryPalaver0><ServerIPFerryPalaver1>b</ServerIPFerryPalaver1>"
                         "<ServerIPFerryPalaver2>c</ServerIPFerryPalaver2></Network>"));
  // No count was given, so the list has its default length of 3, which is just enough for the
  // three addresses above.
  ASSERT_EQ(config_->GetGatewayCount(1), 3);
  EXPECT_EQ(config_->GetLoginTimeOutDuration(), 6000);
  EXPECT_EQ(config_->GetNormalTimeOutDuration(), 20000);
  EXPECT_EQ(config_->GetHttpTablePath(), "http://h/");

  // Every value here tests a different rule: the count shrinks the list, 8 seconds become 8000
  // milliseconds, -3 is refused so 20000 stands, any 5 counts as enabled, and the table path is
  // appended to HttpURL.
  ASSERT_TRUE(ReadCfg("<ServerIPFerryPalaverCnt>1</ServerIPFerryPalaverCnt><LoginTimeOutDuration>8</LoginTimeOutDuration>"
                      "<NormalTimeOutDuration>-3</NormalTimeOutDuration><NRLoginEnabled>5</NRLoginEnabled>"
                      "<HttpTablePath>tables/</HttpTablePath><ServerIPGuest>guest.host</ServerIPGuest>"));
  EXPECT_EQ(config_->GetGatewayCount(1), 1);
  EXPECT_EQ(config_->GetGatewayIP(1, 0), "a");
  EXPECT_EQ(config_->GetLoginTimeOutDuration(), 8000);
  EXPECT_EQ(config_->GetNormalTimeOutDuration(), 20000);
  EXPECT_TRUE(config_->IsLoginEnabled(1));
  EXPECT_EQ(config_->GetHttpTablePath(), "http://h/tables/");
  EXPECT_EQ(config_->GetServerIP(5), "guest.host");

  // Raising the count from 1 to 2 must not bring "b" back, because the shrink before dropped it;
  // the new slot is empty. A login timeout of 0 returns to the default 6000 and does not leave the
  // 8000 set a moment ago.
  ASSERT_TRUE(ReadCfg("<ServerIPFerryPalaverCnt>2</ServerIPFerryPalaverCnt><ServerIPFerryPalaver0>z</ServerIPFerryPalaver0>"
                      "<LoginTimeOutDuration>0</LoginTimeOutDuration><NRLoginEnabled>0</NRLoginEnabled>"
                      "<NotifyIpFerryCnt>100000</NotifyIpFerryCnt>"));
  EXPECT_EQ(config_->GetGatewayCount(1), 2);
  EXPECT_EQ(config_->GetGatewayIP(1, 0), "z");
  EXPECT_EQ(config_->GetGatewayIP(1, 1), "");
  EXPECT_EQ(config_->GetLoginTimeOutDuration(), 6000);
  EXPECT_FALSE(config_->IsLoginEnabled(1));
  EXPECT_EQ(config_->GetNotifyGatewayCount(), GameConfig::kMaxAddressCount);
  EXPECT_EQ(config_->GetServerIP(5), "guest.host");  // a missing key keeps its value

  lbtest::ScopedLogMute mute;
  // This file is well formed but has the wrong root, so its 9 must not turn into 9000
  // milliseconds. Together with the missing file it shows that a refused read leaves the earlier
  // settings in place.
  EXPECT_FALSE(config_->ReadGameInfo(data_.Write("Other.xml", "<GameConfig><LoginTimeOutDuration>9</LoginTimeOutDuration></GameConfig>")));
  EXPECT_FALSE(config_->ReadGameInfo(data_.path() + "/missing.xml"));
  EXPECT_EQ(config_->GetLoginTimeOutDuration(), 6000);
}

// A setting out of its range, in the shipped file, its updated copy or the
// server settings file, is never used as it stands: it is clamped to the
// nearest bound, or refused so its default stands (a port, where the bound
// would be as wrong as the value), with a line naming it.
TEST_F(GameConfigTest, SettingsOutOfRangeAreClampedOrRefused) {
  // UseFerryLogin is clamped from 7 to 1; the other rows are refused and expect their default. The
  // 3000000 seconds would be 3,000,000,000 milliseconds, more than the 2,147,483,647 an int32_t
  // can hold, so 20000 stands. The port 99999999999 does not fit in 32 bits either and must not
  // wrap round to some valid port.
  struct Case {
    const char* where;  // "shipped", "upgrade" or "server"
    const char* key;
    const char* value;
    std::function<int32_t(GameConfig&)> read;
    int32_t expected;
  } cases[] = {
      {"shipped", "ServerPortLumo", "70000", [](GameConfig& c) { return c.GetServerPort(kPlatformLumo); }, 0},
      {"shipped", "ServerPortPalaver", "-5", [](GameConfig& c) { return c.GetServerPort(kPlatformPalaver); }, 0},
      {"upgrade", "UseFerryLogin", "7", [](GameConfig& c) { return c.GetUseFerryLogin(); }, 1},
      {"upgrade", "NotifyServerPort", "99999999999", [](GameConfig& c) { return c.GetNotifyServerPort(); }, 0},
      {"server", "ServerPortFerryGuest", "123456", [](GameConfig& c) { return c.GetGatewayPort(kPlatformGuest); }, 0},
      {"server", "LoginTimeOutDuration", "-3", [](GameConfig& c) { return c.GetLoginTimeOutDuration(); }, 6000},
      {"server", "NormalTimeOutDuration", "3000000", [](GameConfig& c) { return c.GetNormalTimeOutDuration(); },
       20000},
      {"server", "NRDynamicLoginTrigerId", "-1", [](GameConfig& c) { return c.GetDynamicLoginTriggerId(kPlatformPalaver); },
       1169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.key + "=" + c.value);
    const std::string element = std::string("<") + c.key + ">" + c.value + "</" + c.key + ">";
    // An updated copy left by an earlier row would win over the bundle and hide the setting under
    // test, so it is removed before each case.
    std::remove((data_.path() + "/Documents/Upgrade/GameConfig.xml").c_str());
    // Capturing starts before the load because the line about a bad value is written while the
    // file is read. The log is not muted in this test for the same reason.
    testing::internal::CaptureStdout();
    if (std::string(c.where) == "upgrade") {
      data_.Write("Documents/Upgrade/GameConfig.xml",
                  "<GameConfig><Text><TipText><Item name=\"u\">x</Item></TipText></Text><Network>" + element +
                      "</Network></GameConfig>");
      ASSERT_TRUE(config_->LoadAll());
    } else if (std::string(c.where) == "shipped") {
      ASSERT_TRUE(LoadBundle("<Network>" + element + "</Network>"));
    } else {
      // The plain load first puts the defaults back, so the result of a server row comes from its
      // own element and not from the row before.
      ASSERT_TRUE(LoadBundle(""));
      ASSERT_TRUE(ReadCfg(element));
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.read(*config_), c.expected);
    EXPECT_NE(log.find(std::string("GameConfig setting ") + c.key + "=" ), std::string::npos) << log;
  }
  std::remove((data_.path() + "/Documents/Upgrade/GameConfig.xml").c_str());
  // Values inside their ranges pass untouched and leave no line.
  testing::internal::CaptureStdout();
  // 65535 is the highest port and still inside the range, and 0 is a valid value for
  // UseFerryLogin, so neither may be reported.
  ASSERT_TRUE(LoadBundle("<Network><ServerPortLumo>65535</ServerPortLumo><UseFerryLogin>0</UseFerryLogin></Network>"));
  ASSERT_TRUE(ReadCfg("<LoginTimeOutDuration>600</LoginTimeOutDuration>"));
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("GameConfig setting"), std::string::npos);
  EXPECT_EQ(config_->GetServerPort(kPlatformLumo), 65535);
  EXPECT_EQ(config_->GetLoginTimeOutDuration(), 600000);
}

TEST_F(GameConfigTest, LaneKeysComeFromTheKeyboardSectionOrFallBackWithALine) {
  // Turns the key codes into their names joined by single blanks, so a wrong key shows up readably
  // in a failure. An empty key list gives an empty string.
  auto names = [this](int lanes) {
    std::string out;
    for (int k : config_->GetLaneKeys(lanes)) out += (out.empty() ? "" : " ") + lb::KeyName(k);
    return out;
  };
  ASSERT_TRUE(LoadBundle(""));
  EXPECT_EQ(names(4), "D F J K");
  EXPECT_EQ(names(5), "D F Space J K");
  EXPECT_EQ(names(6), "S D F J K L");
  // No keys exist for seven lanes, and the answer is an empty list rather than the keys of a
  // neighbouring lane count.
  EXPECT_EQ(names(7), "");

  testing::internal::CaptureStdout();
  // Three outcomes in one load: lower-case letters are accepted for four lanes, while the other
  // two lists are refused. A refusal affects only its own lane count and replaces the whole list,
  // not just the bad key.
  ASSERT_TRUE(LoadBundle("<Keyboard><LaneKeys4>a s Semicolon l</LaneKeys4>"
                         "<LaneKeys5>D F D J K</LaneKeys5><LaneKeys6>S D F J K Ell</LaneKeys6></Keyboard>"));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(names(4), "A S Semicolon L");
  EXPECT_EQ(names(5), "D F Space J K") << "a key named twice";
  EXPECT_EQ(names(6), "S D F J K L") << "an unknown name";
  EXPECT_NE(log.find("GameConfig setting LaneKeys5=\"D F D J K\" refused (D is named twice): \"D F Space J K\" stands"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("GameConfig setting LaneKeys6="), std::string::npos) << log;
  // The accepted list must leave no line, even though its letters were written in another case
  // than KeyName prints.
  EXPECT_EQ(log.find("LaneKeys4"), std::string::npos) << log;
  // The next load starts from the defaults again.
  ASSERT_TRUE(LoadBundle(""));
  EXPECT_EQ(names(4), "D F J K");
}

TEST_F(GameConfigTest, FrontLoginControlClosesAndReopens) {
  ASSERT_TRUE(LoadBundle(""));
  // Three timeouts within 60 minutes close the login of this platform for 30 minutes. The expected
  // times below all follow from these numbers.
  ASSERT_TRUE(ReadCfg("<LumoFrontLoginControlEnabled>1</LumoFrontLoginControlEnabled>"
                      "<LumoFrontLoginControlRetryTimes>3</LumoFrontLoginControlRetryTimes>"
                      "<LumoFrontLoginControlDuration>60</LumoFrontLoginControlDuration>"
                      "<LumoFrontLoginDisableDuration>30</LumoFrontLoginDisableDuration>"));
  int64_t now = 1000000;
  // The lambda captures now by reference, so assigning to now moves the clock that GameConfig
  // sees, without any waiting.
  config_->SetMinutesSourceForTesting([&now] { return now; });
  lbtest::ScopedLogMute mute;  // the record file starts missing
  // Two timeouts here plus one of another platform make three records in all, but only the
  // platform's own count, so the login stays open.
  for (int i = 0; i < 2; ++i) config_->RecordLoginTimeout(kPlatformLumo);
  config_->RecordLoginTimeout(kPlatformPalaver);
  EXPECT_TRUE(config_->CheckFrontLoginControl(kPlatformLumo));  // two of three
  config_->RecordLoginTimeout(kPlatformLumo);

  // The third timeout falls at minute 0, so 30 minutes remain at once and 1 remains at minute 29.
  // From minute 30 on the login is open, and the remaining time keeps the last figure of the
  // closed period, which is why 1 is expected again.
  struct Case {
    int64_t after;
    bool open;
    int32_t remaining;
  } cases[] = {{0, false, 30}, {29, false, 1}, {30, true, 1}, {59, true, 1}};
  for (const Case& c : cases) {
    now = 1000000 + c.after;
    // The check has to come before GetFrontLoginRemaining, since it is the check that works out
    // the remaining time.
    EXPECT_EQ(config_->CheckFrontLoginControl(kPlatformLumo), c.open) << c.after;
    EXPECT_EQ(config_->GetFrontLoginRemaining(kPlatformLumo), c.remaining) << c.after;
  }
  EXPECT_EQ(config_->CountLoginControlRecords(kPlatformLumo), 3);
  // At minute 60 the control period is over, and this check deletes the three records of the
  // platform. At minute 59 they were all still counted.
  now = 1000060;
  EXPECT_TRUE(config_->CheckFrontLoginControl(kPlatformLumo));
  EXPECT_EQ(config_->CountLoginControlRecords(kPlatformLumo), 0);
  EXPECT_EQ(config_->CountLoginControlRecords(kPlatformPalaver), 1);  // other platform kept
  EXPECT_TRUE(config_->CheckFrontLoginControl(kPlatformGuest));
  // The installed lambda refers to the local variable now, and GameConfig lives on after this
  // test, so it must be taken out before now goes out of scope.
  config_->SetMinutesSourceForTesting(nullptr);
}

TEST_F(GameConfigTest, TheNoviceRecordHoldsTheVersionThatFinishedTheTutorial) {
  lbtest::ScopedLogMute mute;
  ASSERT_TRUE(LoadBundle("<Network><Version>1.2.0.3</Version></Network>"));
  const std::string path = config_->GetNovicePath();
  EXPECT_TRUE(lb::IsRegularFile(path)) << "the load makes the file";
  EXPECT_FALSE(config_->IsNoviceDone());
  config_->SetNoviceDone();
  // The second call is deliberate: marking the tutorial done again must not add another record for
  // the same version.
  config_->SetNoviceDone();
  EXPECT_TRUE(config_->IsNoviceDone());
  const std::string text = lbtest::ReadFile(path);
  EXPECT_NE(text.find("<novice version=\"1.2.0.3\""), std::string::npos) << text;
  // Searches for a further "<novice" starting one character after the first; finding none means
  // that the file holds exactly one record.
  EXPECT_EQ(text.find("<novice", text.find("<novice") + 1), std::string::npos) << "one record: " << text;
  // A new client version shows the tutorial again.
  ASSERT_TRUE(LoadBundle("<Network><Version>1.3.0.0</Version></Network>"));
  EXPECT_FALSE(config_->IsNoviceDone());
  // Without the file nothing is recorded (the load creates it).
  std::remove(path.c_str());
  config_->SetNoviceDone();
  EXPECT_FALSE(lb::IsRegularFile(path));
}

TEST_F(GameConfigTest, TextsByNumberComeFromTheTables) {
  TableReader reader;
  // Builds one row of 260 bytes: the number in the first 4, the text from offset 4, and zeros in
  // what is left. The length must agree with the unit set on the table below.
  auto text = [](int32_t id, const std::string& t) {
    std::string r(260, '\0');
    lbtest::PutI32(r, 0, id);
    lbtest::PutText(r, 4, t);
    return r;
  };
  lbtest::TableFile f;
  f.unit = 260;
  // The blanks in " h " and " min" are part of the texts, because the login tip is put together
  // without adding its own. Row 7 writes the letter A as \x41, since a plain A after \xA0 would be
  // read as another hex digit.
  f.rows = {text(1156, " h "), text(1157, " min"), text(7, "\xE4\xBD\xA0\x41")};
  bundle_.Write("Table/vireo_txt_client.bin", f.Bytes());
  reader.LoadTable(kTableText);
  EXPECT_EQ(config_->GetTableText(1157), " min");
  // The three UTF-8 bytes E4 BD A0 are the one character U+4F60. The literal is split in two so
  // that the A does not become part of the hex escape.
  EXPECT_EQ(config_->GetTableTextW(7), std::wstring(L"\x4F60" L"A"));
  EXPECT_EQ(config_->GetTableText(8), "");
  // No error table: the code is still named, never an empty message.
  EXPECT_EQ(config_->GetErrorRowText(1), "");
  EXPECT_EQ(config_->GetErrorText(1), "The server refused this (error 1).");
  // 125 minutes are 2 * 60 + 5, so both texts are used. The 45 minutes below are less than an
  // hour, and the hour part is left out instead of showing 0.
  EXPECT_EQ(config_->FormatFrontLoginTip(125), "2 h 5 min");
  EXPECT_EQ(config_->FormatFrontLoginTip(45), "45 min");
}

}  // namespace
}  // namespace GamePlay
