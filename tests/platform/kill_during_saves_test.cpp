// Every state file the game writes (settings, notice state and player
// records through lb::SaveXmlFile, the defaults and the keychain through
// their JSON object files, cached pictures and lists through
// lb::WriteWholeFile) goes through a temporary file renamed over the old
// one: a process killed at any moment leaves the old file or the new one,
// never a torn one. A child process saves all of them in a loop, each save
// alternating between two versions of a few hundred kilobytes; it is
// killed forty times at random moments, and after each kill every file
// must read back whole as one of its two versions.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tinyxml.h>

#include <random>
#include <string>

#include "platform/defaults.h"
#include "platform/json_file.h"
#include "platform/keychain_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Version `v` (0 or 1) of the text every file carries: long enough that a
// write takes many system calls, so kills land inside them.
std::string Payload(int v) { return std::string(200000, v == 0 ? 'a' : 'b'); }

bool SaveXml(const std::string& path, int v) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  auto* root = new TiXmlElement("UserConfig");
  root->SetAttribute("v", v);
  root->LinkEndChild(new TiXmlText(Payload(v).c_str()));
  doc.LinkEndChild(root);
  return lb::SaveXmlFile(doc, path);
}

// The version a file holds, or -1 when it is not whole.
int XmlVersion(const std::string& path) {
  TiXmlDocument doc;
  if (!lb::LoadXmlPath(doc, path) || !lb::IsXmlRoot(doc, "UserConfig")) return -1;
  int v = -1;
  doc.RootElement()->QueryIntAttribute("v", &v);
  const char* text = doc.RootElement()->GetText();
  return (v == 0 || v == 1) && text && Payload(v) == text ? v : -1;
}

int JsonVersion(const nlohmann::json& o, const char* key) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return -1;
  const std::string& s = o[key].get_ref<const std::string&>();
  return s == Payload(0) ? 0 : s == Payload(1) ? 1 : -1;
}

int RawVersion(const std::string& path) {
  std::string bytes;
  if (!lb::ReadWholeFile(path, &bytes)) return -1;
  return bytes == Payload(0) ? 0 : bytes == Payload(1) ? 1 : -1;
}

struct Files {
  std::string xml, json, raw;
};

// The child: saves every kind of state file over and over until killed.
[[noreturn]] void SaveForever(const Files& f) {
  for (int v = 1;; v ^= 1) {
    SaveXml(f.xml, v);
    lb::WriteJsonObjectFile(f.json, nlohmann::json{{"k", Payload(v)}}, "KillTest");
    lb::Defaults::Standard().SetString("k", Payload(v));
    lb::KeychainItem item;
    item.identifier = "kill-test";
    item.attributes["v_Data"] = Payload(v);
    lb::KeychainFile::Standard().Update(item);
    const std::string raw = Payload(v);
    lb::WriteWholeFile(f.raw, raw.data(), raw.size());
  }
}

TEST(KillDuringSaves, FortyKillsLeaveEveryFileWhole) {
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders("", dir.path() + "/data");
  lbtest::ScopedLogMute mute;
  lb::EnsureDataFolders();
  const Files f{dir.path() + "/data/Documents/UserConfig.xml", dir.path() + "/data/Documents/state.json",
                dir.path() + "/data/Library/Caches/list.bin"};
  // Every file exists whole before the first kill.
  ASSERT_TRUE(SaveXml(f.xml, 0));
  ASSERT_TRUE(lb::WriteJsonObjectFile(f.json, nlohmann::json{{"k", Payload(0)}}, "KillTest"));
  ASSERT_TRUE(lb::Defaults::Standard().SetString("k", Payload(0)));
  lb::KeychainItem item;
  item.identifier = "kill-test";
  item.attributes["v_Data"] = Payload(0);
  lb::KeychainFile::Standard().Delete(item.identifier);
  ASSERT_TRUE(lb::KeychainFile::Standard().Add(item));
  const std::string raw = Payload(0);
  ASSERT_TRUE(lb::WriteWholeFile(f.raw, raw.data(), raw.size()));

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delayUs(200, 15000);
  for (int kill = 0; kill < 40; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(f);
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_NE(XmlVersion(f.xml), -1);
    EXPECT_NE(JsonVersion(lb::ReadJsonObjectFile(f.json, "KillTest"), "k"), -1);
    lb::Defaults::Standard().Reload();
    const std::optional<std::string> d = lb::Defaults::Standard().GetString("k");
    EXPECT_TRUE(d && (*d == Payload(0) || *d == Payload(1)));
    lb::KeychainItem back;
    ASSERT_TRUE(lb::KeychainFile::Standard().Find("kill-test", &back));
    EXPECT_TRUE(back.attributes["v_Data"] == Payload(0) || back.attributes["v_Data"] == Payload(1));
    EXPECT_NE(RawVersion(f.raw), -1);
  }
}

}  // namespace
