// Digests, the resource MD5 list and its fetch, and the file stream.
#include "data/md5.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "engine/stream.h"
#include "fakes/fake_platform_downloader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::GameConfig;

// Feeds the whole string in one call and serves as the reference for input that arrives in pieces
// or from a file.
std::string Digest(const std::string& s) {
  MD5 md5;
  md5.Update(s.data(), s.size());
  return md5.ToString();
}

TEST(Md5, RfcVectorsAndAStateThatGoesOn) {
  EXPECT_EQ(Digest(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Digest("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Digest("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Digest("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");

  // Asking for the digest must not end the calculation. It is taken after "ab", and adding "c"
  // still has to give the digest of "abc"; a repeated request without new bytes reuses the first
  // result.
  MD5 md5;
  md5.Update("ab", 2);
  EXPECT_EQ(md5.ToString(), Digest("ab"));
  EXPECT_EQ(md5.ToString(), Digest("ab"));
  EXPECT_EQ(md5.FinishCount(), 1) << "computed once";
  md5.Update("c", 1);
  EXPECT_EQ(md5.ToString(), "900150983cd24fb0d6963f7d28e17f72") << "the digest of every byte fed";
}

TEST(Md5, FilesAreStreamed) {
  lbtest::TempDir dir;
  std::string bytes;
  // The values run through all 256 bytes, zero included. The length is 46 blocks of 64 bytes plus
  // 56, which leaves no room for the MD5 length field in the last block, so the padding spills
  // into one more.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7);
  const std::string path = dir.Write("f.bin", bytes);
  EXPECT_EQ(MD5::OfFile(path), Digest(bytes));
  // A missing file is not reported as an error: the result is the digest of empty input, the same
  // as Digest("").
  EXPECT_EQ(MD5::OfFile(dir.path() + "/missing"), "d41d8cd98f00b204e9800998ecf8427e");
}

class Md5List : public ::testing::Test {
 protected:
  void SetUp() override {
    // The addresses of the shipped configuration and the served settings.
    GameConfig::GetInstance()->LoadAll();
    // Has to follow LoadAll, since the served settings are laid over the shipped ones and the
    // fetch address comes from the result.
    GameConfig::GetInstance()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml");
    m_ = DownloadManager::GetInstance();
    m_->SetPlatformForTesting(&platform_);
    m_->ResetForTesting();
    NativeAlert::ResetForTesting();
  }
  void TearDown() override {
    m_->ResetForTesting();
    m_->SetPlatformForTesting(nullptr);
    NativeAlert::ResetForTesting();
  }
  std::string Res(const std::string& name) const { return GetCachesPath() + "/res/" + name; }
  void WriteList(const std::string& body) { dir_.Write("Library/Caches/res/MD5List.xml", body); }
  // The manager's fetch ends: the archive (if given) lies in res.
  void FinishFetch(const std::vector<lbtest::ZipEntry>* entries) {
    // The first Update starts the download, then the archive is put in place by hand, and
    // OnFinished only reports the end. The list is unpacked and read by the second Update, so
    // checks belong after this helper.
    ASSERT_EQ(m_->QueuedCount(2), 1u) << "the list is fetched";
    m_->Update();
    ASSERT_EQ(platform_.log.back(), "start res/MD5List.zip http://127.0.0.1:39102/res/MD5List.zip");
    if (entries) {
      ASSERT_TRUE(lbtest::MakeZip(Res("MD5List.zip"), *entries));
    }
    m_->OnFinished("MD5List.zip");
    m_->Update();
  }

  lbtest::TempDir dir_;
  lbtest::ScopedLogMute mute_;
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, dir_.path()};
  DownloadManager* m_ = nullptr;
  lbtest::FakePlatformDownloader platform_;
};

// Version 4 with two traps: a.mp3 appears twice with different digests, and novalue has no value
// attribute.
const char kList[] =
    "<MD5><_md5version_ value=\"4\"/><a.mp3 value=\"111\"/><a.mp3 value=\"222\"/><b.imd value=\"333\"/>"
    "<novalue/></MD5>";

TEST_F(Md5List, TheAnnouncedVersionDecidesBetweenReadingAndFetching) {
  GameConfig* config = GameConfig::GetInstance();
  WriteList(kList);
  config->CheckMD5List(4);
  EXPECT_EQ(m_->QueuedCount(2), 0u) << "equal version: read at once";
  EXPECT_FALSE(config->IsMD5ListOutdated());
  EXPECT_TRUE(config->IsTextEqual("a.mp3", "111")) << "the first of a name stands";
  EXPECT_FALSE(config->IsTextEqual("a.mp3", "222"));
  // A name that is not in the list matches any digest. A true result therefore does not prove that
  // a file was listed, which is why later checks look for false.
  EXPECT_TRUE(config->IsTextEqual("unlisted.mp3", "anything"));
  EXPECT_TRUE(config->IsTextEqual("novalue", "x")) << "an element without a value is skipped";

  // Each of these lists must lead to a fetch: a version other than the announced one, no file, no
  // version element, or a version that reads as 0 instead of 4.
  struct Case {
    const char* what;
    const char* list;  // null: no local list
    int announced;
  } cases[] = {{"other version", kList, 5},
               {"no list", nullptr, 4},
               {"no version element", "<MD5><a.mp3 value=\"1\"/></MD5>", 4},
               {"a version that is not a number", "<MD5><_md5version_ value=\"four\"/></MD5>", 4}};
  for (const Case& c : cases) {
    m_->ResetForTesting();
    // Without this, the list unpacked by the previous row would still be there in the case that
    // needs none.
    std::remove(Res("MD5List.xml").c_str());
    if (c.list) WriteList(c.list);
    config->CheckMD5List(c.announced);
    EXPECT_TRUE(config->IsMD5ListOutdated()) << c.what;
    std::vector<lbtest::ZipEntry> fresh = {{"MD5List.xml", "<MD5><_md5version_ value=\"5\"/><c.imd value=\"9\"/></MD5>"}};
    FinishFetch(&fresh);
    // The fetched list gives c.imd the value 9, so comparing with 8 is false only if that list was
    // really read; an unlisted name would give true.
    EXPECT_FALSE(config->IsTextEqual("c.imd", "8")) << c.what << ": the fetched list is read";
    EXPECT_FALSE(lb::IsRegularFile(Res("MD5List.zip"))) << c.what << ": the archive is deleted";
  }
  m_->ResetForTesting();
  WriteList("<MD5><_md5version_ value=\"four\"/></MD5>");
  // The text "four" reads as 0, which equals the announced 0, so the local list is accepted and
  // nothing is queued.
  config->CheckMD5List(0);
  EXPECT_EQ(m_->QueuedCount(2), 0u) << "not a number reads as 0";
}

TEST_F(Md5List, ABadArchiveKeepsTheDigests) {
  GameConfig* config = GameConfig::GetInstance();
  WriteList(kList);
  config->CheckMD5List(4);
  ASSERT_FALSE(config->IsTextEqual("b.imd", "0"));
  // The entry name climbs out of the res folder. It must be refused with an alert, and the check
  // for MD5List.xml one level up proves that nothing was written there.
  const std::vector<lbtest::ZipEntry> escaping = {{"../MD5List.xml", "<MD5/>"}};
  const std::vector<lbtest::ZipEntry> without = {{"readme.txt", "no list here"}};
  struct Case {
    const char* what;
    const std::vector<lbtest::ZipEntry>* entries;
    bool alert;
  } cases[] = {{"an entry leaving its folder", &escaping, true}, {"no MD5List.xml inside", &without, false}};
  for (const Case& c : cases) {
    m_->ResetForTesting();
    NativeAlert::ResetForTesting();
    config->CheckMD5List(5);
    FinishFetch(c.entries);
    // b.imd is only in the old list, so a false answer shows that its digest is still loaded after
    // the bad archive.
    EXPECT_FALSE(config->IsTextEqual("b.imd", "0")) << c.what << ": the old digests stay";
    EXPECT_EQ(NativeAlert::PendingCount(), c.alert ? 1u : 0u) << c.what;
    EXPECT_FALSE(lb::IsRegularFile(GetCachesPath() + "/MD5List.xml")) << c.what;
  }
  // A failed fetch alerts the same way.
  m_->ResetForTesting();
  NativeAlert::ResetForTesting();
  // The download is reported as failed twice, with updates between for the manager to react, and a
  // single alert is expected at the end.
  config->CheckMD5List(6);
  m_->Update();
  m_->OnFailed("MD5List.zip");
  m_->Update();
  m_->Update();
  m_->OnFailed("MD5List.zip");
  m_->Update();
  EXPECT_EQ(NativeAlert::PendingCount(), 1u);
}

TEST(FileStreamTest, LengthKeepsThePositionAndAClosedStreamFailsHarmlessly) {
  lbtest::TempDir dir;
  const std::string path = dir.Write("s.bin", std::string(100, 'x'));
  FileStream s;
  ASSERT_TRUE(s.Open(path, "rb"));
  // Moving away from the start makes the next check meaningful: GetLength must report all 100
  // bytes and still leave the position at 10.
  ASSERT_EQ(s.Seek(10, 0), 0);
  EXPECT_EQ(s.GetLength(), 100);
  EXPECT_EQ(s.Tell(), 10);
  char buf[8];
  EXPECT_EQ(s.Read(buf, 8), 8);
  s.Close();
  // A second Close must do nothing. Afterwards Read and Write report 0 bytes, while Seek, Tell and
  // GetLength answer -1, because 0 would be a valid position or length.
  s.Close();
  EXPECT_EQ(s.handle, 0u);
  EXPECT_EQ(s.Read(buf, 8), 0);
  EXPECT_EQ(s.Write(buf, 8), 0);
  EXPECT_EQ(s.Seek(0, 0), -1);
  EXPECT_EQ(s.Tell(), -1);
  EXPECT_EQ(s.GetLength(), -1);
  FileStream never;  // destroyed without ever holding a file
}

}  // namespace
