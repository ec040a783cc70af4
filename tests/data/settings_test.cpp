/*
 * Tests the player's settings file, the public key and value file and the accounts file against a
 * temporary data folder. The fixture points the global paths at that folder; tests then write
 * files, call GameConfig or UserConfig, and check both the values in memory and the XML left on
 * disk. GameConfig is one shared instance, so values set by one case stay in memory until a load
 * or a setter replaces them. FileWrites counts real replacements of a file through inotify. Much
 * of the code deals with damage: what is set aside, what is made anew and what must stay
 * untouched.
 */
#include <sys/inotify.h>
#include <tinyxml.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

#include "platform/log.h"

#include "app/game.h"
#include "data/game_config.h"
#include "data/user_config.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/xml_file.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace GamePlay {
namespace {

// Gives each test its own data folder and a tiny bundle configuration. The paths are global state,
// so they are saved before the switch and put back afterwards.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    oldData_ = lb::DataDir();
    oldBundle_ = lb::BundleDir();
    lb::SetDataDir(data_.path());
    lb::SetBundleDir(data_.path() + "/bundle");
    data_.Write("bundle/GameConfig.xml", "<GameConfig><Text><TipText><Item name=\"k\">t</Item></TipText></Text></GameConfig>");
    // Needs the new data folder set first, or the folders would be made under the old one.
    lb::EnsureDataFolders();
    config_->SetIdentityForTesting(kPlatformLumo, "someone@host");
  }
  // Runs before the members are destroyed, so the global paths no longer name data_ when it goes
  // away.
  void TearDown() override {
    lb::SetDataDir(oldData_);
    lb::SetBundleDir(oldBundle_);
  }
  std::string Docs(const std::string& name) { return GetDocumentsPath() + "/" + name; }
  // "name=value" for every child of the file's root, in order.
  std::vector<std::string> Elements(const std::string& name) {
    // A file that does not parse gives an empty list, so a test that indexes the result relies on
    // the file being readable. A child without a value attribute shows as "?", which keeps it
    // apart from an empty value such as "UpdatePromptDate=".
    TiXmlDocument doc;
    std::vector<std::string> out;
    if (!doc.LoadFile(Docs(name).c_str()) || !doc.RootElement()) return out;
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
      out.push_back(std::string(e->Value()) + "=" + (e->Attribute("value") ? e->Attribute("value") : "?"));
    return out;
  }

  lbtest::TempDir data_;
  std::string oldData_, oldBundle_;
  GameConfig* config_ = GameConfig::GetInstance();
  // Loading pushes the play speed into this object, which is why tests read game_.playSpeed rather
  // than a getter.
  Game game_;
};

TEST_F(SettingsTest, FirstStartCreatesTheSettingsFile) {
  lbtest::ScopedLogMute mute;
  EXPECT_TRUE(config_->LoadAll());  // the defaults, then the missing file
  EXPECT_EQ(Elements("cz_user_config.xml"),
            (std::vector<std::string>{"PlayMusic=1", "CanAppRotate=1", "Shake=1", "UseDefaultNote=0", "PlaySpeed=2",
                                      "UpdatePromptDate="}));
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lbtest::ReadFile(Docs("cz_user_config.xml")).rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u);
  EXPECT_EQ(game_.playSpeed, 2);
}

TEST_F(SettingsTest, ReadingAppliesAndWritesBack) {
  data_.Write("Documents/cz_user_config.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><UserConfig><PlayMusic value=\"2\"/><PlaySpeed value=\"7\"/>"
              "<CanAppRotate value=\"0\"/><GameFeteVer value=\"12\"/><UpdatePromptDate value=\"2024-01-02 03\"/>"
              "</UserConfig>");
  // Switched on beforehand, so that finding it off after the read is the work of the loaded value.
  SetOrientationNotifications(1);
  ASSERT_TRUE(config_->ReadUserConfig());
  // The file says 2, which counts as off and is written back as 0, as the check of the first
  // element below shows.
  EXPECT_FALSE(config_->IsPlayMusic());
  EXPECT_FALSE(config_->IsCanAppRotate());
  EXPECT_FALSE(config_->IsPreviousCanAppRotate());
  // The loaded switch reaches the orientation setting, and the setter
  // switches it back.
  EXPECT_EQ(GetOrientationSetting(), 0);
  EXPECT_FALSE(OrientationNotificationsOn());
  EXPECT_TRUE(config_->SetCanAppRotate(true));
  EXPECT_EQ(GetOrientationSetting(), 1);
  EXPECT_TRUE(OrientationNotificationsOn());
  // The setter changes the current switch only; the previous value stays as it was loaded.
  EXPECT_FALSE(config_->IsPreviousCanAppRotate());
  EXPECT_EQ(game_.playSpeed, 7);
  EXPECT_EQ(config_->GetFeteValue(), 12);
  EXPECT_EQ(config_->GetUpdatePromptDate(), "2024-01-02 03");
  EXPECT_EQ(Elements("cz_user_config.xml")[0], "PlayMusic=0");

  // Setters persist across a reload; a new element goes after the others.
  EXPECT_TRUE(config_->SetShake(false));
  // PlayMusic already has an element, so it changes in place and Shake, which the file did not
  // have, stays last.
  EXPECT_TRUE(config_->SetPlayMusic(true));
  EXPECT_EQ(Elements("cz_user_config.xml").back(), "Shake=0");
  ASSERT_TRUE(config_->LoadAll());  // defaults first, then the file
  EXPECT_TRUE(config_->IsPlayMusic());
  // The default for Shake is on, so off can only have come from the file.
  EXPECT_FALSE(config_->IsShake());
}

// Counts the times a file of a folder is replaced or rewritten, through the
// kernel's own notices.
class FileWrites {
 public:
  FileWrites(const std::string& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK);
    // A rename onto the name arrives as IN_MOVED_TO and a direct rewrite as IN_CLOSE_WRITE, so
    // both ways of saving are seen.
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileWrites() {
    if (fd_ >= 0) close(fd_);
  }
  bool Watching() const { return fd_ >= 0; }
  // Writes of the file since the last call.
  int Take() {
    // The descriptor does not block, so read returns -1 once the queue is empty and the loop ends.
    // Events come whole and never split over two reads, and the buffer is aligned for the cast to
    // inotify_event.
    int n = 0;
    alignas(inotify_event) char buf[4096];
    ssize_t got;
    while ((got = read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        // The full name must match, so writing "cz_user_config.xml.tmp" on the way to a save does
        // not count. Events without a name have len 0.
        if (e->len > 0 && name_ == e->name) ++n;
        // Records vary in length: len covers the name with its padding, and the next record starts
        // right after it.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// Start-up writes the settings file at most once, however many settings the
// fill sets; setters called later still write at once.
TEST_F(SettingsTest, StartUpWritesTheSettingsFileOnce) {
  FileWrites writes(GetDocumentsPath(), "cz_user_config.xml");
  ASSERT_TRUE(writes.Watching());
  // The order matters, because the last case loads the file that the second one left.
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    int expected;
  } cases[] = {
      {"first start", nullptr, 1},
      {"values to normalise and one missing", "<UserConfig><PlayMusic value=\"2\"/><Shake value=\"0\"/></UserConfig>", 1},
      {"every value already there", nullptr, 0},  // the file the case before left
  };
  lbtest::ScopedLogMute mute;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file) data_.Write("Documents/cz_user_config.xml", c.file);
    // Only the first start matches both conditions; the last case also has no text but expects 0
    // writes, so its file stays.
    if (c.expected == 1 && !c.file) std::remove(Docs("cz_user_config.xml").c_str());
    // Throws away the events caused by preparing the case, so that only writes made by LoadAll are
    // counted.
    writes.Take();
    ASSERT_TRUE(config_->LoadAll());
    EXPECT_EQ(writes.Take(), c.expected);
  }
  EXPECT_EQ(Elements("cz_user_config.xml"), (std::vector<std::string>{"PlayMusic=0", "Shake=0", "PlaySpeed=2"}));

  EXPECT_TRUE(config_->SetShake(true));
  EXPECT_TRUE(config_->SetPlaySpeed(4));
  // One write for each of the two setters.
  EXPECT_EQ(writes.Take(), 2);
  EXPECT_EQ(Elements("cz_user_config.xml"), (std::vector<std::string>{"PlayMusic=0", "Shake=1", "PlaySpeed=4"}));
}

TEST_F(SettingsTest, FailedSaveIsReported) {
  data_.Write("Documents/cz_user_config.xml", "<UserConfig/>");
  // A folder stands where the temporary file would be opened for writing, so the save fails before
  // it touches the real file.
  ASSERT_TRUE(lb::MakeDirs(Docs("cz_user_config.xml.tmp")));  // the save cannot write its file
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(config_->SetUseDefaultNote(true));
  // The new value holds in memory even though it did not reach the disk.
  EXPECT_TRUE(config_->IsUseDefaultNote());
  EXPECT_EQ(lbtest::ReadFile(Docs("cz_user_config.xml")), "<UserConfig/>");
}

TEST_F(SettingsTest, PublicConfigKeys) {
  EXPECT_EQ(config_->GetPublicConfig("JudgeOffsetTime"), "");
  // A key that is not stored counts as changed.
  EXPECT_TRUE(config_->IsPublicConfigChanged("floorhelp", "3"));
  ASSERT_TRUE(config_->SetPublicConfig("IsLearn", "True"));
  ASSERT_TRUE(config_->SetPublicConfig("floorhelp", "3"));
  ASSERT_TRUE(config_->SetPublicConfig("IsLearn", "False"));
  // The second value for IsLearn replaced the first in place, so it still comes before floorhelp.
  EXPECT_EQ(Elements("publicconfig.xml"), (std::vector<std::string>{"IsLearn=False", "floorhelp=3"}));
  EXPECT_FALSE(config_->IsPublicConfigChanged("floorhelp", "3"));
  EXPECT_TRUE(config_->IsPublicConfigChanged("floorhelp", "4"));
  EXPECT_EQ(config_->GetPublicConfig("JudgeOffsetTime"), "");
  lbtest::ScopedLogMute mute;
  // A space cannot stand in an XML element name, so the key is refused.
  EXPECT_FALSE(config_->SetPublicConfig("bad key", "1"));
}

// Any open id gives a valid element name of its own, and values of one
// player are not seen by another.
TEST_F(SettingsTest, PlayerKeysAreValidNamesPerPlayer) {
  // '@' becomes '-', and other characters that do not fit become '_' and their hex code: a space
  // gives _20 and '/' gives _2F. The underscore is itself escaped as _5F, so the id "a_20b" cannot
  // share a name with "a b".
  struct Case {
    const char* openId;
    const char* name;
  } cases[] = {
      {"someone@host", "GuildIMIdx_someone-host"},
      {"a b/<c>", "GuildIMIdx_a_20b_2F_3Cc_3E"},
      {"a_20b", "GuildIMIdx_a_5F20b"},
      {"", "GuildIMIdx_"},
  };
  for (const Case& c : cases) {
    config_->SetIdentityForTesting(kPlatformLumo, c.openId);
    EXPECT_EQ(config_->PlayerConfigName("GuildIMIdx"), c.name);
    EXPECT_TRUE(config_->SetPlayerPublicConfig("GuildIMIdx", c.openId)) << c.openId;
  }
  // Reads back only after all ids were written, so two ids sharing one element would show as a
  // wrong value.
  for (const Case& c : cases) {
    config_->SetIdentityForTesting(kPlatformLumo, c.openId);
    EXPECT_EQ(config_->GetPlayerPublicConfig("GuildIMIdx"), c.openId);
  }
  config_->SetIdentityForTesting(kPlatformLumo, "someone@host");
  EXPECT_EQ(config_->GetPlayerKeyId(), "someone-host");
}

TEST_F(SettingsTest, UnreadablePublicConfigIsNeverReplaced) {
  const std::string broken = "<PublicConfig><IsLearn value=\"True\"/><floorhelp";
  data_.Write("Documents/publicconfig.xml", broken);
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(config_->SetPublicConfig("JudgeOffsetTime", "20"));
  // The IsLearn element is complete in the broken text, yet nothing is taken from a file that does
  // not parse.
  EXPECT_EQ(config_->GetPublicConfig("IsLearn"), "");
  EXPECT_EQ(lbtest::ReadFile(Docs("publicconfig.xml")), broken);

  data_.Write("Documents/publicconfig.xml", "<Other/>");
  EXPECT_FALSE(config_->SetPublicConfig("IsLearn", "True"));
  // With a foreign root the answer is false, unlike a key that is merely absent from a good file.
  EXPECT_FALSE(config_->IsPublicConfigChanged("IsLearn", "True"));
}

// A settings file that cannot be read is kept beside as ".bad" before the
// defaults replace it; a missing one is simply created.
TEST_F(SettingsTest, DamagedSettingsAreKeptBesideBeforeTheDefaults) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", "<?xml version=\"1.0\"?><UserConfig><PlayMusic value=\"0\"/><Upda"},
      {"another root", "<Other><PlayMusic value=\"0\"/></Other>"},
      {"too deep", [] {
         std::string s = "<UserConfig>";
         for (int i = 0; i < 40000; ++i) s += "<a>";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data_.Write("Documents/cz_user_config.xml", c.text);
    // Removes the copy from the case before, so the text compared below was set aside by this
    // read.
    std::remove(Docs("cz_user_config.xml.bad").c_str());
    const unsigned lines = lb::LogLineCount();
    lb::SetLogMuted(true);
    EXPECT_TRUE(config_->ReadUserConfig());
    lb::SetLogMuted(false);
    EXPECT_EQ(lbtest::ReadFile(Docs("cz_user_config.xml.bad")), c.text);
    // The line counter goes up even while the log is muted.
    EXPECT_GT(lb::LogLineCount(), lines);
    EXPECT_EQ(Elements("cz_user_config.xml").size(), 6u) << "a fresh file with the settings in use";
    EXPECT_TRUE(config_->SetShake(false)) << "and the settings save again";
  }
  std::remove(Docs("cz_user_config.xml.bad").c_str());
  std::remove(Docs("cz_user_config.xml").c_str());
  EXPECT_TRUE(config_->ReadUserConfig());
  EXPECT_FALSE(lb::IsRegularFile(Docs("cz_user_config.xml.bad"))) << "nothing to keep when there was no file";
}

// Every settings file of a start, damaged as a disk or a killed write
// damages it: the one that does not read whole (or is of another layout)
// is set aside as ".bad" and made anew, and the others keep their values.
// The accounts file takes a root of another name as its own.
TEST_F(SettingsTest, ASettingsFileThatDoesNotReadWholeIsSetAsideAndMadeAnew) {
  const struct {
    const char* file;  // under Documents
    std::string good;
  } files[] = {
      {"cz_user_config.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UserConfig><PlayMusic value=\"0\"/><PlaySpeed value=\"3\"/>"
       "</UserConfig>\n"},
      {"publicconfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PublicConfig><IsLearn value=\"True\"/>"
                           "</PublicConfig>\n"},
      {"Upgrade/UserConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UserConfig><Account Name=\"me\">"
                                 "<speed value=\"3\"/></Account></UserConfig>\n"},
  };
  const struct {
    const char* how;
    std::string (*damage)(const std::string&);
  } damages[] = {
      {"cut inside its declaration", [](const std::string& t) { return t.substr(0, 20); }},
      {"cut in half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
      {"garbled", [](const std::string& t) {
         std::string g = t;
         // The middle third becomes 0xFF, a byte that cannot occur in UTF-8.
         for (size_t i = t.size() / 3; i < 2 * t.size() / 3; ++i) g[i] = static_cast<char>(0xFF);
         return g;
       }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"of another layout", [](const std::string& t) {
         // Renames the root in its opening and closing tags, so the file still parses but has an
         // unexpected root.
         return std::regex_replace(t, std::regex("(</?)(UserConfig|PublicConfig)\\b"), "$1Settings2");
       }},
  };
  lbtest::ScopedLogMute mute;
  for (const auto& f : files) {
    for (const auto& d : damages) {
      SCOPED_TRACE(std::string(f.file) + " " + d.how);
      // Restores all three files and drops old ".bad" copies, so one start's repairs cannot carry
      // over into the next.
      for (const auto& g : files) {
        data_.Write(std::string("Documents/") + g.file, g.good);
        std::remove(Docs(std::string(g.file) + ".bad").c_str());
      }
      const std::string damaged = d.damage(f.good);
      data_.Write(std::string("Documents/") + f.file, damaged);
      // A start: the configuration, then the accounts, saved at the end.
      ASSERT_TRUE(config_->LoadAll());
      const bool accounts = std::string(f.file) == "Upgrade/UserConfig.xml";
      EXPECT_TRUE(UserConfig::GetInstance()->Load());
      // The accounts file alone takes a root of another name as its own.
      const bool setAside = !(accounts && std::string(d.how) == "of another layout");
      // The account "me" is lost only when its own file was set aside. Damage to another file, or
      // just a renamed root, leaves it at 1.
      EXPECT_EQ(UserConfig::GetInstance()->Accounts().count("me"), accounts && setAside ? 0u : 1u);
      // Comes before the file checks, because the accounts are saved at the end.
      UserConfig::Release();
      EXPECT_EQ(lbtest::ReadFile(Docs(std::string(f.file) + ".bad")), setAside ? damaged : "");
      TiXmlDocument doc;
      EXPECT_TRUE(lb::LoadXmlPath(doc, Docs(f.file))) << "made anew, whole: " << lbtest::ReadFile(Docs(f.file));
      // Nothing else lost.
      if (std::string(f.file) != "cz_user_config.xml") {
        EXPECT_EQ(Elements("cz_user_config.xml")[0], "PlayMusic=0");
        EXPECT_EQ(game_.playSpeed, 3);
      }
      if (std::string(f.file) != "publicconfig.xml") {
        EXPECT_EQ(config_->GetPublicConfig("IsLearn"), "True");
      }
      if (!accounts) {
        EXPECT_NE(lbtest::ReadFile(Docs("Upgrade/UserConfig.xml")).find("<Account Name=\"me\">"), std::string::npos);
      }
    }
  }
}

TEST_F(SettingsTest, FailedSaveLogsTheSystemsReason) {
  data_.Write("Documents/cz_user_config.xml", "<UserConfig/>");
  ASSERT_TRUE(lb::MakeDirs(Docs("cz_user_config.xml.tmp")));
  // Captured rather than muted, since the text itself is checked: opening a folder for writing
  // fails with EISDIR, and its strerror text must appear in the log.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(config_->SetShake(true));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(std::strerror(EISDIR)), std::string::npos) << out;
}

}  // namespace
}  // namespace GamePlay
