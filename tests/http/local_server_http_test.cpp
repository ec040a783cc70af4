// The local server's HTTP side as the game uses it: a download of a served
// archive, unpacked over an existing file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/file_download.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/unzip.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

// Finished reduces a transfer's end to one string, outcome and file name, which the test compares
// after pumping HTTP until the downloader stops running. The test first points the data folder at
// a temporary directory and installs the listener, since both are process-wide, and puts them back
// at the end. A transfer still running at the deadline leaves the string empty, so the comparison
// fails.
class Finished : public FileDownloadListener {
 public:
  void OnResponse(int) override {}
  void OnProgress(int) override {}
  void OnFinished(const char* name) override { outcome = std::string("finished ") + name; }
  void OnFailed(const char* name) override { outcome = std::string("failed ") + name; }
  void OnBadResponse(const char* name) override { outcome = std::string("bad ") + name; }
  std::string outcome;
};

TEST(LocalServerHttp, AServedArchiveIsUnpackedOverAnExistingFile) {
  lb::SetLogMuted(true);
  lbtest::TempDir dir;
  const std::string saved = lb::DataDir();
  lb::SetDataDir(dir.path());
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready());
  // Written beforehand, so finding the new text later proves that unpacking replaces a file and
  // does not merely create one.
  const std::string old = dir.Write("Library/Caches/res/unpacked/readme.txt", "the old text\n");
  Finished finished;
  FileDownload::SetListener(&finished);
  StartFileDownload((server.HttpBase() + "files/pack.zip").c_str(), "pack.zip", 0, "res/zip", 0, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (FileDownload::Instance()->IsRunning() && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(finished.outcome, "finished pack.zip");
  EXPECT_TRUE(UnzipCachedFile("res/zip", "pack.zip", "res/unpacked"));
  EXPECT_EQ(lbtest::ReadFile(old), "Unpacked from the local server's pack.zip.\n");
  EXPECT_NE(server.Output().find("http GET /files/pack.zip 206"), std::string::npos)
      << "a ranged request for the whole file";

  // Nothing outside the document root, however the path is written.
  finished.outcome.clear();
  // The dots are sent percent-encoded, and the server's log shows them decoded as /../songs.txt:
  // the refusal applies to the decoded path.
  StartFileDownload((server.HttpBase() + "%2e%2e/songs.txt").c_str(), "songs.txt", 0, "res/zip", 0, 0);
  // The second transfer gets thirty seconds of its own, whatever the first one used.
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (FileDownload::Instance()->IsRunning() && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(finished.outcome, "bad songs.txt");
  EXPECT_NE(server.Output().find("http refused path /../songs.txt"), std::string::npos);
  FileDownload::SetListener(nullptr);
  lb::SetDataDir(saved);
  lb::SetLogMuted(false);
}

}  // namespace
