// The platform file download against a cpp-httplib peer: what is written
// to the caches folder, and the one outcome each transfer reports.
#include "core/file_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <numeric>
#include <thread>
#include <utility>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "support/temp_dir.h"

namespace {

// Responses and endings share one ordered log, so a test can compare the full story of a transfer.
// Piece sizes are kept apart because the network decides how a body is cut; tests look at their
// sum or that there were several.
class Outcomes : public FileDownloadListener {
 public:
  void OnResponse(int length) override { log.push_back("response " + std::to_string(length)); }
  void OnProgress(int bytes) override { chunks.push_back(bytes); }
  void OnFinished(const char* name) override { log.push_back(std::string("finished ") + name); }
  void OnFailed(const char* name) override { log.push_back(std::string("failed ") + name); }
  void OnBadResponse(const char* name) override { log.push_back(std::string("bad ") + name); }
  std::vector<std::string> log;
  std::vector<int> chunks;
};

// Letters a to z over and over: byte 25 is 'z', byte 26 is 'a' again. A lost or swapped piece
// therefore shows in a comparison, which a body of one repeated letter would hide.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string,
// so comparing it with a body fails instead of stopping the test.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The encoder writes to a path, so the picture goes through a temporary file. Each byte is 0x80,
// since the tests look at the size of the result and not at its colours.
std::string PngOf(int w, int h) {
  DecodedPicture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(size_t(w) * h * 4, 0x80);
  lbtest::TempDir dir;
  WritePicturePng(p, dir.path() + "/p.png");
  return ReadAll(dir.path() + "/p.png");
}

class FileDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    saved_ = lb::DataDir();
    lb::SetDataDir(dir_.path());
    FileDownload::SetListener(&outcomes);
    auto& s = peer.server();
    s.Get("/file.bin", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Bytes(3000), "application/octet-stream");
    });
    s.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      res.status = 206;
      res.set_header("Content-Range", "bytes 0-4999/5000");
      res.set_content(Bytes(5000), "application/octet-stream");
    });
    // The 404 has a body of its own, so a test can tell that those 400 bytes are not reported as
    // progress.
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(Bytes(400), "text/plain");
    });
    s.Get("/tiny", [](const httplib::Request&, httplib::Response& res) { res.set_content(Bytes(40), "text/plain"); });
    s.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngOf(300, 200), "image/png");
    });
    // Announced as a PNG, but the bytes are plain letters, which no picture decoder accepts.
    s.Get("/notapicture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Bytes(500), "image/png");
    });
    // The query chooses the file name in the answer's head, so each test can make the server
    // suggest the name it needs.
    s.Get("/named", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Content-Disposition", "attachment; filename=\"" + req.get_param_value("as") + "\"");
      res.set_content(Bytes(200), "application/octet-stream");
    });
    // Sent in chunks, so the head announces no length. Four pieces of 1000 bytes follow, each
    // after 30 ms; at offset 4000 done() ends the body.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 4000) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::string part = Bytes(1000);
        sink.write(part.data(), part.size());
        return true;
      });
    });
    ASSERT_TRUE(peer.Start());
  }
  void TearDown() override {
    // The transfer is stopped and the listener taken away first, because `outcomes` and `peer` are
    // members that end with the fixture.
    StopFileDownload();
    FileDownload::SetListener(nullptr);
    peer.Stop();
    lb::SetDataDir(saved_);
    lb::SetLogMuted(false);
  }
  // Pumps the transfers until the download is over.
  void Run() {
    // Transfers move on when Pump is called, so waiting without it would get nowhere. A start that
    // was refused at once is not running, and the loop is then skipped.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FileDownload::Instance()->IsRunning() && std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(FileDownload::Instance()->IsRunning()) << "the transfer never ended";
  }
  std::string Cached(const std::string& rel) const { return GetCachesPath() + "/" + rel; }

  lbtest::TempDir dir_;
  std::string saved_;
  lbtest::HttpPeer peer;
  Outcomes outcomes;
};

using Log = std::vector<std::string>;

TEST_F(FileDownloadTest, FilesAreWrittenWholeAndByteForByte) {
  StartFileDownload((peer.Url("/file.bin") + "\r\n").c_str(), "file.bin", 0, "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 3000", "finished file.bin"})) << "the length came from the answer";
  EXPECT_EQ(ReadAll(Cached("res/data/file.bin")), Bytes(3000));
  // The pieces must add up to the body, however many there were.
  EXPECT_EQ(std::accumulate(outcomes.chunks.begin(), outcomes.chunks.end(), 0), 3000);
  EXPECT_EQ(peer.seen().back().path, "/file.bin") << "the line end was not sent";
  EXPECT_TRUE(lb::IsRegularFile(Cached("res/data/CACHEDIR.TAG"))) << "the new folder is marked as a cache";

  outcomes.log.clear();
  // Here the caller states the length itself, the same 5000 that the answer has.
  StartFileDownload(peer.Url("/partial").c_str(), "part.bin", 5000, "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 5000", "finished part.bin"}));
  EXPECT_EQ(ReadAll(Cached("res/data/part.bin")), Bytes(5000)) << "a 206 answer is the whole file";

  outcomes.log.clear();
  StartFileDownload(peer.Url("/tiny").c_str(), "tiny.txt", 0, "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 40", "finished tiny.txt"})) << "a small body is written too";
  EXPECT_EQ(ReadAll(Cached("res/data/tiny.txt")), Bytes(40));
}

// A picture of another shape than its target keeps its aspect: its middle
// part of the target's shape fills the target, never squeezed (a 100 x 60
// head in a 64 x 64 one keeps its middle square).
TEST(PictureScale, APictureKeepsItsAspectAndItsMiddle) {
  // Lying and standing pictures are both tried, as a different axis is cropped in each.
  for (const bool wide : {true, false}) {
    DecodedPicture in;
    in.width = wide ? 100 : 60;
    in.height = wide ? 60 : 100;
    in.rgba.resize(size_t(in.width) * in.height * 4);
    // Outer bands red, the middle square green.
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) {
        const int along = wide ? x : y;
        // The long side is 100 and the short one 60, so the middle square leaves (100 - 60) / 2 =
        // 20 on either side: 20 to 79 is green.
        const bool middle = along >= 20 && along < 80;
        uint8_t* px = &in.rgba[(size_t(y) * in.width + x) * 4];
        px[0] = middle ? 0 : 255;
        px[1] = middle ? 255 : 0;
        px[2] = 0;
        px[3] = 255;
      }
    const DecodedPicture out = ScalePicture(in, 64, 64);
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 64);
    // The corners tell cropping from squeezing: 100 squeezed into 64 would leave red bands about
    // 13 pixels wide at two edges, and so red corners.
    for (const auto [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}, std::pair{32, 32}}) {
      const uint8_t* px = &out.rgba[(size_t(y) * 64 + x) * 4];
      // The limits are loose because scaling may blend a little red into the pixels at the border
      // of the square.
      EXPECT_LT(px[0], 40) << wide << " " << x << "," << y;
      EXPECT_GT(px[1], 200) << wide << " " << x << "," << y;
    }
  }
}

TEST_F(FileDownloadTest, PngNamesAreDecodedScaledAndWrittenAsPng) {
  // The answer is 300 x 200 and the target 128 x 128, so the size found in the file shows that
  // scaling took place before writing.
  StartFileDownload(peer.Url("/big.png").c_str(), "head.png", 0, "res/head", 128, 128);
  Run();
  EXPECT_EQ(outcomes.log.back(), "finished head.png");
  std::string bytes = ReadAll(Cached("res/head/head.png"));
  DecodedPicture p;
  ASSERT_TRUE(DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &p, "head"));
  EXPECT_EQ(p.width, 128);
  EXPECT_EQ(p.height, 128);

  // A JPEG under a ".png" name keeps its own size and becomes a PNG.
  const std::string jpeg = ReadAll(std::string(LANEBEAT_BINARY_DIR) + "/server/http/cover/cover_1.jpg");
  ASSERT_FALSE(jpeg.empty());
  // The handler holds its own copy of the bytes, as it runs on the peer's side while this test
  // waits.
  peer.server().Get("/cover", [jpeg](const httplib::Request&, httplib::Response& res) {
    res.set_content(jpeg, "image/jpeg");
  });
  // A target of 0 x 0 asks for no scaling.
  StartFileDownload(peer.Url("/cover").c_str(), "cover.png", 0, "res/cover", 0, 0);
  Run();
  bytes = ReadAll(Cached("res/cover/cover.png"));
  ASSERT_TRUE(DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &p, "cover"));
  // A PNG file starts with one non-letter byte and then these three letters, so this tells the
  // written format from the JPEG that was sent.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(p.width, 120);
  EXPECT_EQ(p.height, 90);

  outcomes.log.clear();
  StartFileDownload(peer.Url("/notapicture.png").c_str(), "broken.png", 0, "res/head", 0, 0);
  Run();
  // 500 is the length of the body, not a status. The answer itself was good, so its length is
  // reported first; the failure comes from decoding.
  EXPECT_EQ(outcomes.log, (Log{"response 500", "failed broken.png"}));
  EXPECT_FALSE(lb::IsRegularFile(Cached("res/head/broken.png")));

  // ".png" inside a name is not a picture: the bytes are kept as they came.
  outcomes.log.clear();
  StartFileDownload(peer.Url("/notapicture.png").c_str(), "notes.png.txt", 0, "res/head", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 500", "finished notes.png.txt"}));
  EXPECT_EQ(ReadAll(Cached("res/head/notes.png.txt")), Bytes(500));
}

TEST_F(FileDownloadTest, EachTransferEndsWithOneOutcome) {
  StartFileDownload(peer.Url("/missing").c_str(), "gone.bin", 0, "res/data", 0, 0);
  Run();
  // Not even the length is reported for a refused status: a "response 400" line would fail this.
  EXPECT_EQ(outcomes.log, (Log{"bad gone.bin"})) << "nothing after the body of a 404";
  EXPECT_TRUE(outcomes.chunks.empty());

  outcomes.log.clear();
  // Nothing answers on this port, so there is no response line before the failure.
  StartFileDownload(("http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/x").c_str(), "x.bin", 0,
                    "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"failed x.bin"}));

  // A folder that cannot be made (a file stands where it would be).
  dir_.Write("Library/Caches/blocked", "a file");
  outcomes.log.clear();
  StartFileDownload(peer.Url("/file.bin").c_str(), "file.bin", 0, "blocked/sub", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"failed file.bin"}));

  // Requests turned down for what they ask: a scheme other than http, an address with more than
  // 520 characters, and a name or a folder that climbs out of its place with "..".
  struct Refused {
    std::string url, name, sub;
  } refused[] = {
      {"ftp://127.0.0.1/file.bin", "file.bin", "res"},
      {peer.Url("/") + std::string(520, 'a'), "file.bin", "res"},
      {peer.Url("/file.bin"), "../escape.bin", "res"},
      {peer.Url("/file.bin"), "file.bin", "../../outside"},
  };
  for (const Refused& r : refused) {
    outcomes.log.clear();
    // There is no Run() here: the failure must be in the log when the call returns, before any
    // pumping.
    StartFileDownload(r.url.c_str(), r.name.c_str(), 0, r.sub.c_str(), 0, 0);
    EXPECT_EQ(outcomes.log, (Log{"failed " + r.name})) << r.url.substr(0, 40) << " " << r.name << " " << r.sub;
    EXPECT_FALSE(FileDownload::Instance()->IsRunning());
  }
}

TEST_F(FileDownloadTest, TheServersNameIsTakenOnlyAsOnePlainName) {
  // The empty name leaves the choice to the answer's Content-Disposition header.
  StartFileDownload(peer.Url("/named?as=given.bin").c_str(), "", 0, "res/named", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log.back(), "finished given.bin");
  EXPECT_TRUE(lb::IsRegularFile(Cached("res/named/given.bin")));
  StartFileDownload(peer.Url("/named?as=../../evil.bin").c_str(), "", 0, "res/named", 0, 0);
  Run();
  // The failure carries the name as the server sent it, since the caller gave none.
  EXPECT_EQ(outcomes.log.back(), "failed ../../evil.bin");
  // From res/named, "../../evil.bin" climbs two folders and would land here, directly in the
  // caches folder.
  EXPECT_FALSE(lb::IsRegularFile(GetCachesPath() + "/evil.bin"));
}

TEST_F(FileDownloadTest, StoppingOrReplacingATransferTellsNothing) {
  StartFileDownload(peer.Url("/slow").c_str(), "slow.bin", 0, "res/data", 0, 0);
  // The body's first piece comes after 30 ms, and these pumps do not wait in between, so the stop
  // falls early in the transfer.
  for (int i = 0; i < 5; ++i) lb::http::Pump();
  StopFileDownload();
  // At least 100 ms of further pumping gives a late report of the stopped transfer the time to
  // show up.
  for (int i = 0; i < 50; ++i) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Whether the head arrived before the stop is a matter of timing, so a response line is allowed
  // but no ending. rfind from position 0 tests whether the line starts with the word.
  for (const std::string& line : outcomes.log) EXPECT_EQ(line.rfind("response", 0), 0u) << line;
  EXPECT_FALSE(lb::IsRegularFile(Cached("res/data/slow.bin")));

  // A new start while one runs: the first is cancelled untold.
  outcomes.log.clear();
  StartFileDownload(peer.Url("/slow").c_str(), "first.bin", 0, "res/data", 0, 0);
  // Nothing is pumped between the two starts, so the first transfer has no chance to report even
  // its response.
  StartFileDownload(peer.Url("/file.bin").c_str(), "second.bin", 0, "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 3000", "finished second.bin"}));
  EXPECT_FALSE(lb::IsRegularFile(Cached("res/data/first.bin")));
}

TEST_F(FileDownloadTest, ProgressRisesWithASlowBody) {
  // The chunked answer announces no length, so the 4000 reported below is the one given here.
  StartFileDownload(peer.Url("/slow").c_str(), "slow.bin", 4000, "res/data", 0, 0);
  Run();
  EXPECT_EQ(outcomes.log, (Log{"response 4000", "finished slow.bin"}));
  EXPECT_GT(outcomes.chunks.size(), 1u) << "the body came in pieces";
  EXPECT_EQ(std::accumulate(outcomes.chunks.begin(), outcomes.chunks.end(), 0), 4000);
}

// The transfer layer's own limit: a body beyond the cap fails the transfer.
class CapListener : public lb::http::Listener {
 public:
  // Counts what is handed over, so the test can check that the bytes past the cap are held back.
  void OnData(int, const char*, size_t n) override { received += n; }
  void OnDone(int, bool ok_, const std::string& why) override {
    done = true;
    ok = ok_;
    error = why;
  }
  size_t received = 0;
  // `ok` starts as true so that a false at the end must have come from OnDone.
  bool done = false, ok = true;
  std::string error;
};

// Talks to the transfer layer directly, without FileDownload: a body of 3000 bytes meets a cap of
// 1000.
TEST_F(FileDownloadTest, ABodyOverItsCapFailsTheTransfer) {
  CapListener listener;
  lb::http::Request request;
  request.url = peer.Url("/file.bin");
  request.maxBodyBytes = 1000;
  // A positive result means the transfer was started. If it was not, OnDone could not be relied
  // on, and waiting for it would be pointless.
  ASSERT_GT(lb::http::Start(request, &listener), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!listener.done && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(listener.done);
  EXPECT_FALSE(listener.ok);
  EXPECT_LE(listener.received, 1000u);
  EXPECT_NE(listener.error.find("1000"), std::string::npos) << "names the cap: " << listener.error;
}

}  // namespace
