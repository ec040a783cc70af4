// Remote pictures made into textures, their draws, the in-memory cache and
// the one-day disk cache, against the local server's HTTP.
#include "app/remote_texture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/sprite_renderer.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/gl_fixture.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so a missing built picture
// shows only later, in the expectations on the texture.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// libpng's write callback. It is called again and again with successive pieces of the file, so it
// appends to the vector that png_set_write_fn was given as its io pointer.
void AppendPng(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// A 4-bit palette PNG without transparency: a picture of fewer than 8 bits
// per component and no alpha.
std::vector<uint8_t> PalettePng(const std::vector<png_color>& palette, const std::vector<uint8_t>& indices, int w,
                                int h) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, w, h, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Two pixels share a byte, and an odd width rounds up: 3 pixels take 2 bytes.
  std::vector<uint8_t> row((w + 1) / 2);
  for (int y = 0; y < h; ++y) {
    // The row buffer is reused and the pixels are ORed in, so the last row's bits have to go
    // first.
    std::fill(row.begin(), row.end(), 0);
    // PNG puts the left pixel of a pair in the high four bits: indices 0, 1, 2 become the bytes
    // 0x01, 0x20. An index must stay below 16, or it would spill into its neighbour.
    for (int x = 0; x < w; ++x) row[x / 2] |= uint8_t(indices[size_t(y) * w + x] << (x % 2 ? 0 : 4));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Gives each test an emptied manager, a data folder of its own, a clock it can move and a coin it
// can fix. The manager is a singleton that outlives the fixture, so whatever SetUp hands it
// TearDown takes back.
class RemoteTextureTest : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    // A skipped test leaves the manager pointer null and nothing replaced, which is why TearDown
    // asks the same question before it undoes anything.
    if (IsSkipped()) return;
    lb::SetLogMuted(true);
    saved_ = lb::DataDir();
    lb::SetDataDir(dir_.path());
    manager = RemoteTextureManager::getInstance();
    manager->ResetForTesting();
    // The lambda reads the member at each call, so a test moves time by adding to now. It holds a
    // pointer to this fixture and must be taken out before the fixture dies.
    manager->SetClockForTesting([this] { return now; });
    // With 0 a cached picture is not revealed on request; the coin test sets 1 to get the other
    // outcome.
    manager->SetCoinForTesting([] { return 0; });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      manager->ResetForTesting();
      manager->SetClockForTesting(nullptr);
      manager->SetCoinForTesting(nullptr);
      lb::SetDataDir(saved_);
      lb::SetLogMuted(false);
    }
    lbtest::GlTest::TearDown();
  }
  // Stands in for a finished download: the bytes are set as the response and the texture is made
  // at once, without connect(), so no server is needed.
  std::shared_ptr<RemoteTexture> FromBytes(std::vector<uint8_t> bytes) {
    auto t = RemoteTexture::remoteTextureFromURL("http://127.0.0.1/pic.png");
    t->setResponseData(std::move(bytes));
    t->textureGenerate();
    return t;
  }
  // Downloads advance through Pump(), so the wait has to call it. The deadline turns a stuck
  // download into a failure; that ASSERT leaves only this helper, and the calling test goes on.
  void Finish(const std::shared_ptr<RemoteTexture>& t) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (t->IsDownloading() && std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(t->IsDownloading());
  }

  lbtest::TempDir dir_;
  std::string saved_;
  RemoteTextureManager* manager = nullptr;
  // In seconds, as kDaySeconds is added to it.
  int64_t now = 1700000000;
};

TEST_F(RemoteTextureTest, PowerOfTwoTextureWithThePicturesCorner) {
  auto t = FromBytes(ReadBytes(std::string(LANEBEAT_BINARY_DIR) + "/server/http/head/player_100x60.png"));
  EXPECT_EQ(t->pixelsWide(), 128);
  EXPECT_EQ(t->pixelsHigh(), 64);
  EXPECT_EQ(t->pixelFormat(), RemoteTexture::kRGBA8888) << "8 bits per component";
  EXPECT_NE(t->texName(), 0u);
  float uv[4][2];
  t->TexCoords(0, {0, 0, 100, 60}, uv);
  // The 100x60 picture sits in a 128x64 texture, so its far corner is at 100/128 = 0.78125 and
  // 60/64 = 0.9375, not at 1.
  EXPECT_FLOAT_EQ(uv[3][0], 0.78125f);
  EXPECT_FLOAT_EQ(uv[3][1], 0.9375f);
  EXPECT_FLOAT_EQ(uv[0][0], 0.0f);

  auto jpeg = FromBytes(ReadBytes(std::string(LANEBEAT_BINARY_DIR) + "/server/http/cover/cover_1.jpg"));
  EXPECT_EQ(jpeg->pixelFormat(), RemoteTexture::kRGBA8888);
  EXPECT_EQ(jpeg->pixelsWide(), 128);
  EXPECT_EQ(jpeg->pixelsHigh(), 128);

  // Bytes that are no picture give an object that can still be asked: its size is zero and it has
  // no GL texture.
  auto broken = FromBytes({'n', 'o', 'p', 'e'});
  EXPECT_EQ(broken->pixelsWide(), 0);
  EXPECT_EQ(broken->contentSize()[0], 0.0f);
  EXPECT_EQ(broken->texName(), 0u);
}

TEST_F(RemoteTextureTest, LowDepthPicturesWithoutAlphaArePackedAs565) {
  // One row of three pixels, one for each palette entry; the width of 3 is rounded up to 4.
  auto t = FromBytes(PalettePng({{255, 0, 0}, {0x10, 0x20, 0x30}, {0, 255, 0}}, {0, 1, 2}, 3, 1));
  ASSERT_EQ(t->pixelFormat(), RemoteTexture::kRGB565);
  ASSERT_EQ(t->pixelsWide(), 4);
  uint16_t px[3];
  std::memcpy(px, t->Pixels().data(), sizeof px);
  EXPECT_EQ(px[0], 0xF800);
  // 5-6-5 keeps the top bits of each component: 0x10 >> 3 = 2, 0x20 >> 2 = 8, 0x30 >> 3 = 6.
  EXPECT_EQ(px[1], (2 << 11) | (8 << 5) | 6);
  EXPECT_EQ(px[2], 0x07E0);
}

TEST_F(RemoteTextureTest, BandDrawsCutTheMiddleOfAFiftyUnitPicture) {
  auto t = FromBytes(ReadBytes(std::string(LANEBEAT_BINARY_DIR) + "/server/http/head/player_100x60.png"));
  SpriteRenderer renderer;
  SpriteRendererCache cache;
  renderer.SetCache(&cache);
  // The picture counts as 50 units high, and a band of 30 is cut from its middle: units 10 to 40.
  // Scaled by maxT, v runs from 0.1875 to 0.75, while u keeps the picture's full width.
  t->drawInRect1({10, 20, 50, 30}, &renderer);
  ASSERT_EQ(cache.Records().size(), 1u);
  const SpriteVertex* v = cache.Records()[0].vertices;  // TL, BR, BL, TL, TR, BR
  const float maxT = 60.0f / 64.0f;
  EXPECT_FLOAT_EQ(v[0].v, 10.0f / 50 * maxT);
  EXPECT_FLOAT_EQ(v[1].v, 40.0f / 50 * maxT);
  EXPECT_FLOAT_EQ(v[1].u, 100.0f / 128);
  EXPECT_FLOAT_EQ(v[1].x, 60.0f);
  EXPECT_FLOAT_EQ(v[1].y, 50.0f);
  float uv[4][2];
  // Here the cut is across: 20 of 50 units from the middle are units 15 to 35, again scaled by the
  // 100/128 of the texture that the picture fills.
  t->TexCoords(2, {0, 0, 20, 40}, uv);
  EXPECT_FLOAT_EQ(uv[0][0], 15.0f / 50 * (100.0f / 128));
  EXPECT_FLOAT_EQ(uv[1][0], 35.0f / 50 * (100.0f / 128));
}

TEST_F(RemoteTextureTest, AnEighthTextureEvictsTheUnpinnedOnesOnlyTheCacheHolds) {
  std::vector<std::shared_ptr<RemoteTexture>> held;
  for (int i = 0; i < 7; ++i) {
    auto t = RemoteTexture::remoteTextureFromURL(("u" + std::to_string(i)).c_str());
    t->setUin("player" + std::to_string(i));
    manager->addTexture(t->getURL(), t, 0);
    if (i == 1) held.push_back(t);  // a screen still shows it
  }
  manager->setURLFixed("u2", true);
  ASSERT_EQ(manager->CachedCount(), 7u);
  auto eighth = RemoteTexture::remoteTextureFromURL("u7");
  eighth->setUin("player7");
  manager->addTexture("u7", eighth, 0);
  // u1, u2 and the new u7 remain. The loop let go of u0 and u3 to u6, so the cache was their only
  // holder and all five went.
  EXPECT_EQ(manager->CachedCount(), 3u);
  EXPECT_NE(manager->getTexture("u1"), nullptr) << "held by another";
  EXPECT_NE(manager->getTexture("u2"), nullptr) << "pinned";
  EXPECT_NE(manager->getTexture("u7"), nullptr);
  EXPECT_EQ(manager->getTexture("u0"), nullptr);

  // The same address again pins the cached one and keeps it.
  auto again = RemoteTexture::remoteTextureFromURL("u1");
  again->setUin("player1");
  manager->addTexture("u1", again, 0);
  EXPECT_TRUE(manager->getTexture("u1")->getURLFixed());
  EXPECT_NE(manager->getTexture("u1"), again);
}

TEST_F(RemoteTextureTest, APictureIsFetchedOnceADay) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready());
  const std::string url = server.HttpBase() + "head/player_100x60.png";
  // Counts the server's own log lines for a successful GET, so an answer from either cache leaves
  // the number as it was.
  auto gets = [&] {
    const std::string log = server.Output();
    size_t n = 0;
    for (size_t at = 0; (at = log.find("http GET /head/player_100x60.png 200", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  // The id holds a parent folder step and a space, to show that neither reaches the file name.
  auto first = manager->requestTextureWithURL(url.c_str(), "../player one", 2, 0);
  Finish(first);
  EXPECT_TRUE(first->isLoadingFinish());
  EXPECT_EQ(first->pixelsWide(), 128);
  const std::string path = RemoteTextureManager::PicturePath("../player one", 2);
  EXPECT_EQ(path.find("player"), std::string::npos) << "the player id is not a path: " << path;
  EXPECT_TRUE(lb::IsRegularFile(path));
  EXPECT_EQ(gets(), 1u);

  now += 3600;
  auto second = manager->requestTextureWithURL(url.c_str(), "../player one", 2, 0);
  EXPECT_EQ(second, first) << "from memory";
  manager->ResetForTesting();  // as after a restart: the disk cache answers
  auto third = manager->requestTextureWithURL(url.c_str(), "../player one", 2, 0);
  // Checked before any pump: the disk copy is read within the request itself.
  EXPECT_FALSE(third->IsDownloading());
  EXPECT_EQ(third->pixelsWide(), 128);
  EXPECT_EQ(gets(), 1u) << "no second request reached the server";

  // The clock now stands a day and an hour after the fetch. The reset empties the memory cache, so
  // the age of the disk copy decides.
  now += RemoteTextureManager::kDaySeconds;
  manager->ResetForTesting();
  auto fourth = manager->requestTextureWithURL(url.c_str(), "../player one", 2, 0);
  Finish(fourth);
  EXPECT_EQ(gets(), 2u) << "a day later it is fetched again";
}

TEST_F(RemoteTextureTest, AnUnreadableTimeRecordSendsTheRequestToTheNetwork) {
  const std::string path = RemoteTextureManager::PicturePath("p", 1);
  // PicturePath gives a full path, but Write wants one relative to the folder, so the folder and
  // its slash are cut off.
  dir_.Write(path.substr(dir_.path().size() + 1), "picture bytes");
  // The time record lies beside the picture under the same name plus .cfg; "12ab" starts like a
  // number but is not one.
  dir_.Write(path.substr(dir_.path().size() + 1) + ".cfg", "12ab\n");
  auto t = manager->requestTextureWithURL("http://127.0.0.1:1/x.png", "p", 1, 0);
  EXPECT_TRUE(t->IsDownloading()) << "the record was made anew, so the picture is fetched";
}

// A download keeps its texture when every holder has let it go, until the
// download ends; the manager's reset ends it at once.
TEST_F(RemoteTextureTest, ADownloadKeepsItsTextureUntilItEndsOrTheManagerIsReset) {
  // Weak pointers watch the textures without keeping them. The block below drops the test's own
  // references, so afterwards only a running download can hold one.
  std::weak_ptr<RemoteTexture> ended, reset;
  {
    auto refused = RemoteTexture::remoteTextureFromURL("http://127.0.0.1:1/x.png");
    refused->connect();
    ASSERT_TRUE(refused->IsDownloading());
    // This has to come before the second texture connects, as pumping here would move that
    // download along too.
    Finish(refused);
    // Never pumped, so it is still under way at the reset.
    auto pending = RemoteTexture::remoteTextureFromURL("http://127.0.0.1:1/y.png");
    pending->connect();
    ASSERT_TRUE(pending->IsDownloading());
    ended = refused;
    reset = pending;
  }
  EXPECT_TRUE(ended.expired()) << "its download is over";
  ASSERT_FALSE(reset.expired()) << "its download holds it";
  manager->ResetForTesting();
  EXPECT_TRUE(reset.expired());
}

}  // namespace

namespace {

TEST_F(RemoteTextureTest, CachedPicturesAreRevealedByTheCoinAtMostThreeTimes) {
  manager->SetCoinForTesting([] { return 1; });
  auto t = RemoteTexture::remoteTextureFromURL("u");
  t->setUin("player");
  t->setTimestamp(now);
  manager->addTexture("u", t, 0);
  // Requests one to three are revealed and counted; four and five find the limit reached and leave
  // the texture unrevealed.
  for (int i = 0; i < 5; ++i) manager->requestTextureWithURL("u", "player", 1, 0);
  EXPECT_EQ(manager->flipHeadCount(), 3);
  EXPECT_FALSE(t->isLoadingFinish()) << "the fourth and fifth were not revealed";
  // With the count back at 0 the limit cannot be what holds the next request back, only the coin.
  manager->clearFlipHeadCount();
  manager->SetCoinForTesting([] { return 0; });
  manager->requestTextureWithURL("u", "player", 1, 0);
  EXPECT_FALSE(t->isLoadingFinish());
  EXPECT_EQ(manager->flipHeadCount(), 0);
}

}  // namespace
