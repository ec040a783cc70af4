// Notice and advertisement pictures: cache names from the server's hash and
// the URL, the download into the image cache and its MD5 check, retries,
// the clean-up of shared pictures, the loader's own answers and the URL
// picture view.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/paths.h"
#include "sdk/game/image_url_view.h"
#include "sdk/game/orvik_logger.h"
#include "picture_fixture.h"

namespace sdktest {
namespace {

// A 32-digit hex digest that doubles as the stem of the expected cache file name. Tests that serve
// PngBytes("a") under it pass the MD5 check, and serving other bytes under it forces a mismatch.
const std::string kHashA = Md5Hex(PngBytes("a"));

// [SECTION] names

TEST(PictureNames, SuffixTypeAndCacheNameByUrl) {
  struct Case {
    const char* url;
    std::optional<std::string> suffix;
    int type;
  };
  // The suffix keeps the letter case of the URL while the type ignores it, so .PNG and .png both
  // give type 1. A trailing dot gives an empty suffix but an empty URL gives no suffix at all, and
  // text without a dot comes back whole behind a dot. Any other suffix here, such as .bmp, has
  // type 0.
  const Case cases[] = {
      {"http://h/p/b.PNG", ".PNG", 1},      {"http://h/p/b.png", ".png", 1}, {"http://h/p/c.jpeg", ".jpeg", 2},
      {"http://h/p/c.JPG", ".JPG", 2},      {"http://h/p/d.gif", ".gif", 3}, {"http://h/p/e.bmp", ".bmp", 0},
      {"nodotatall", ".nodotatall", 0},     {"http://h/p/f.", "", 0},        {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrvikImgManger::getPicSuffixName(c.url), c.suffix) << c.url;
    EXPECT_EQ(OrvikImgManger::getPicType(c.url), c.type) << c.url;
  }
  const std::string hash(32, 'a');
  // A cache name is 32 hex digits in either case, a dot and a short alphanumeric suffix.
  for (const std::string& good : {hash + ".PNG", hash + ".jpeg", std::string(32, 'F') + ".g1"})
    EXPECT_TRUE(OrvikImgManger::IsCacheName(good)) << good;
  // The last name matters most: "../../" and 26 letters make 32 characters, so a check of the
  // length alone would take it for a digest. The letter g is the first one past the hex digits,
  // and the six-letter suffix is too long.
  for (const std::string& bad : {hash + ".", hash + ".abcdef", hash + ".p/g", hash + ".png?v=1", hash,
                                 std::string(31, 'a') + ".png", std::string(32, 'g') + ".png",
                                 "../../" + std::string(26, 'a') + ".png"})
    EXPECT_FALSE(OrvikImgManger::IsCacheName(bad)) << bad;
}

// [SECTION] downloads and checks

TEST_F(PictureTest, APictureIsFetchedOnceCheckedAMomentLaterAndFoundByItsUrl) {
  Serve("b.PNG", PngBytes("a"));
  const std::string url = PicUrl("b.PNG");
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "n1");
  // addList only queues the download. The row reaches success, and the URL gets its path, once the
  // transfers have been pumped.
  ASSERT_TRUE(PumpTransfers());
  Json rows = Rows("n1");
  ASSERT_EQ(rows.size(), 1u);
  // The stem comes from the server's hash and the suffix from the URL, with its capitals kept.
  EXPECT_EQ(rows[0]["picName"], kHashA + ".PNG");
  EXPECT_EQ(rows[0]["picStatus"], "success");
  EXPECT_TRUE(rows[0]["localHashValue"].is_null()) << "checked one second later, not at once";
  const std::optional<std::string> path = Pictures()->getPathForUrl(url);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, GetCachesPath() + "/OrvikImageCache/" + kHashA + ".PNG");
  EXPECT_EQ(lbtest::ReadFile(*path), PngBytes("a"));

  // The check is a timed step of its own, so pumping the transfers does not run it. Only after it
  // does the row hold the digest of the file on disk.
  RunChecks();
  rows = Rows("n1");
  EXPECT_EQ(rows[0]["localHashValue"], kHashA);
  EXPECT_EQ(MismatchReports(), 0u);

  // A second message with the same picture takes the cached file.
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "n2");
  ASSERT_TRUE(PumpTransfers());
  EXPECT_EQ(Rows("n2")[0]["picStatus"], "success");
  // The count covers both messages: n2 reached success without a second request to the server.
  EXPECT_EQ(Fetches("b.PNG"), 1u);
}

// Each notice answer repeats its pictures: a checked picture whose file is
// still there stays finished, so its notice never drops out in between.
TEST_F(PictureTest, ARepeatedPictureKeepsItsCheckWhileItsFileIsThere) {
  Serve("r.png", PngBytes("a"));
  const Json list = Json::array({Picture(PicUrl("r.png"), kHashA, 2)});
  Pictures()->addList(list, "n1");
  ASSERT_TRUE(PumpTransfers());
  // The check has to finish before the list is added again, because the digest it writes is what
  // the repeat must leave alone.
  RunChecks();
  ASSERT_EQ(Rows("n1")[0]["localHashValue"], kHashA);

  Pictures()->addList(list, "n1");
  Json rows = Rows("n1");
  EXPECT_EQ(rows[0]["picStatus"], "success");
  EXPECT_EQ(rows[0]["localHashValue"], kHashA);
  // Nothing is pending, so the digest above is the one kept from the first check and not a cleared
  // value waiting to be filled again.
  EXPECT_EQ(Pictures()->PendingChecks(), 0u);
  EXPECT_EQ(Fetches("r.png"), 1u);

  // Without its file it starts over: fetched and checked again.
  const std::string file = *Pictures()->getPathForUrl(PicUrl("r.png"));
  // Only the file goes. The row still says success and holds its digest, so addList has to look at
  // the disk to notice that the picture is gone.
  ASSERT_EQ(::unlink(file.c_str()), 0);
  Pictures()->addList(list, "n1");
  // The old digest is cleared by addList itself, before any transfer runs. Otherwise the row would
  // vouch for a file that does not exist yet.
  EXPECT_TRUE(Rows("n1")[0]["localHashValue"].is_null());
  ASSERT_TRUE(PumpTransfers());
  RunChecks();
  rows = Rows("n1");
  EXPECT_EQ(rows[0]["picStatus"], "success");
  EXPECT_EQ(rows[0]["localHashValue"], kHashA);
  EXPECT_EQ(FetchesAfterPump("r.png", 2), 2u);
}

TEST_F(PictureTest, PicturesWhoseNameTheServerWouldMakeUnsafeAreSkipped) {
  Serve("ok.png", PngBytes("a"));
  // Four unusable entries come before a good one, which shows that a bad entry is skipped alone
  // and does not end the list. The first hash is 22 characters of path plus 10 letters, so it has
  // the length of a digest. The second URL has slashes after its last dot, the third a
  // seven-letter suffix, and the fourth entry has no URL.
  Pictures()->addList(Json::array({Picture(PicUrl("ok.png"), "../../../../etc/passwd" + std::string(10, 'a')),
                                   Picture(PicUrl("x.png?v=/../../z"), kHashA),
                                   Picture(PicUrl("long.suffixx"), kHashA),
                                   Json{{"hashValue", kHashA}},
                                   Picture(PicUrl("ok.png"), kHashA)}),
                      "n1");
  ASSERT_TRUE(PumpTransfers());
  const Json rows = Rows("n1");
  ASSERT_EQ(rows.size(), 1u) << rows.dump();
  EXPECT_EQ(rows[0]["picName"], kHashA + ".png");
  EXPECT_NE(lbtest::ReadFile(OrvikLogger::LogPath()).find("skipped"), std::string::npos);
  // Nothing but the one name reached the cache folder.
  EXPECT_EQ(Fetches("ok.png"), 1u);
}

TEST_F(PictureTest, AFailedDownloadStaysUnfinishedUntilARetryFetchesIt) {
  const std::string url = PicUrl("late.png");
  // Nothing is served at this address yet, so the first transfer fails.
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "n1");
  ASSERT_TRUE(PumpTransfers());
  Json rows = Rows("n1");
  ASSERT_EQ(rows.size(), 1u);
  // The row is written before the download and keeps a null status when it fails. There is no
  // status word for failure, so null covers both waiting and failed.
  EXPECT_TRUE(rows[0]["picStatus"].is_null());
  EXPECT_FALSE(Pictures()->getPathForUrl(url)) << "a failed download is not registered";

  Serve("late.png", PngBytes("a"));
  Pictures()->reLoadFailedPic();
  // The list still holds the picture here because the retry has only been started. Its transfer
  // runs in the pump below.
  EXPECT_EQ(Pictures()->PicFailArray().size(), 1u);
  ASSERT_TRUE(PumpTransfers());
  RunChecks();
  rows = Rows("n1");
  EXPECT_EQ(rows[0]["picStatus"], "success");
  EXPECT_EQ(rows[0]["localHashValue"], kHashA);
  // The failed request counts as well: one that found nothing and one that brought the picture.
  EXPECT_EQ(FetchesAfterPump("late.png", 2), 2u);

  // A new manager (the next start) knows the picture from the table alone.
  OrvikImgManger::ResetForTesting();
  EXPECT_TRUE(Pictures()->getPathForUrl(url));
  // The row now reads as finished, so a manager that starts from the table has nothing to retry.
  EXPECT_TRUE(Pictures()->PicFailArray().empty());
}

TEST_F(PictureTest, AWrongMd5IsRecordedAndReportedOnceAndThePictureKept) {
  Serve("w.png", PngBytes("not what the hash says"));
  const std::string url = PicUrl("w.png");
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "n1");
  ASSERT_TRUE(PumpTransfers());
  RunChecks();
  Json rows = Rows("n1");
  // The row records the digest of the bytes that came, not a mere flag, so it can be compared with
  // hashValue later.
  EXPECT_EQ(rows[0]["localHashValue"], Md5Hex(PngBytes("not what the hash says")));
  EXPECT_EQ(MismatchReports(), 1u);
  EXPECT_TRUE(Pictures()->getPathForUrl(url)) << "kept in the cache and in use";
  EXPECT_NE(lbtest::ReadFile(OrvikLogger::LogPath()).find("md5 value is different"), std::string::npos);
  // Finished pictures are not retried, so not checked again.
  Pictures()->reLoadFailedPic();
  ASSERT_TRUE(PumpTransfers());
  RunChecks();
  // This is a total for the whole test. A second check of the kept file would raise it to 2.
  EXPECT_EQ(MismatchReports(), 1u);
}

TEST_F(PictureTest, ADownloadOverTenMebibytesIsStoppedAndCountsAsFailed) {
  // The filler alone is as long as the limit, so the picture bytes in front of it push the body
  // just past it.
  Serve("huge.png", PngBytes("h") + std::string(FSImageLoader::kMaxPictureBytes, 'x'));
  Pictures()->addList(Json::array({Picture(PicUrl("huge.png"), kHashA)}), "n1");
  ASSERT_TRUE(PumpTransfers());
  EXPECT_TRUE(Rows("n1")[0]["picStatus"].is_null());
  // The part that did arrive must not stay under the final cache name, where a later lookup would
  // take it for the whole picture.
  EXPECT_FALSE(lb::IsRegularFile(GetCachesPath() + "/OrvikImageCache/" + kHashA + ".png"));
}

TEST_F(PictureTest, CleaningKeepsAPictureUntilItsLastMessageGoes) {
  Serve("shared.png", PngBytes("a"));
  const std::string url = PicUrl("shared.png");
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "n1");
  // The same URL and hash under a second message id give a second row but share one file, so a
  // file may go only when no row refers to it any more.
  Pictures()->addList(Json::array({Picture(url, kHashA)}), "ad_7");
  ASSERT_TRUE(PumpTransfers());
  // The path is taken now because getPathForUrl gives none after the last clean-up, and the test
  // still has to look for the file then.
  const std::string file = *Pictures()->getPathForUrl(url);

  Pictures()->cleanPicInfo(Json{{"invalidMsgid", "n1"}});
  EXPECT_TRUE(Rows("n1").empty());
  EXPECT_TRUE(lb::IsRegularFile(file)) << "another message still shows it";
  EXPECT_TRUE(Pictures()->getPathForUrl(url));

  // The clean-up takes the message id under either key, invalidMsgid above or messageId here.
  Pictures()->cleanPicInfo(Json{{"messageId", "ad_7"}});
  EXPECT_TRUE(Rows("ad_7").empty());
  EXPECT_FALSE(lb::IsRegularFile(file));
  EXPECT_FALSE(Pictures()->getPathForUrl(url));

  // A check due after the clean-up writes nothing back.
  RunChecks();
  EXPECT_TRUE(PicDBHelper::shareInstance()->query(Json::object(), Json()).empty());
}

TEST_F(PictureTest, TheLoaderAnswersAMissingUrlOnceAndACachedOneWithoutTheNetwork) {
  int calls = 0;
  std::optional<ImageLoadError> error;
  FSImageLoader::sharedInstance()->loadImageForURL(
      std::nullopt, [&](const std::optional<std::string>& data, const std::optional<ImageLoadError>& e) {
        ++calls;
        EXPECT_FALSE(data);
        error = e;
      });
  ASSERT_TRUE(PumpTransfers());
  // Exactly one call: a missing URL must neither leave the caller waiting nor be answered a second
  // time by the pump.
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 412);
  EXPECT_EQ(error->description, "You must set a url");
  EXPECT_EQ(FSImageLoader::sharedInstance()->timeoutInterval(), 30);

  // A file of the cache under the registered name is handed over at once.
  const std::string url = PicUrl("never-served.png");
  // This registers the name for the URL without a row or a download. The loader needs both halves,
  // the name to find the file and the stored bytes to hand over.
  Pictures()->getValueFromDict(Json{{"picUrl", url}, {"picName", kHashA + ".png"}});
  ASSERT_TRUE(OrvikImageCache::StoreData("cached bytes", kHashA + ".png"));
  std::optional<std::string> got;
  FSImageLoader::sharedInstance()->loadImageForURL(
      url, [&](const std::optional<std::string>& data, const std::optional<ImageLoadError>&) { got = data; });
  // No pump stands between the call and this line, so the block must have run inside
  // loadImageForURL. The bytes are no picture, which shows that a cached file is passed on as it
  // is.
  EXPECT_EQ(got, std::optional<std::string>("cached bytes"));
  EXPECT_EQ(FSImageLoader::sharedInstance()->RunningCount(), 0u);
  EXPECT_EQ(Fetches("never-served.png"), 0u);
}

TEST_F(PictureTest, FileMd5OfNoPathAMissingFileAndAFile) {
  // No path gives an empty string, while a path that cannot be read gives no value. Callers have
  // to tell the two apart.
  EXPECT_EQ(MD5Check::getFileMD5WithPath(std::nullopt), std::optional<std::string>(""));
  EXPECT_EQ(MD5Check::getFileMD5WithPath(dir_.path() + "/missing"), std::nullopt);
  EXPECT_EQ(MD5Check::getFileMD5WithPath(dir_.path()), std::nullopt) << "a folder reads as nothing";
  // 20000 bytes are two full chunks and a rest of 3616, so the digest is right only if the last
  // short read adds just the bytes it got.
  const std::string big(20000, 'q');  // more than two 8192-byte chunks
  EXPECT_EQ(MD5Check::getFileMD5WithPath(dir_.Write("f.bin", big)), std::optional<std::string>(Md5Hex(big)));
}

TEST_F(PictureTest, AnOlderTestLayoutOfTheTableIsMigratedWithItsRows) {
  // The helpers are dropped so that the next shareInstance call sets up its table again and meets
  // the old layout created below.
  ResetTableHelpersForTesting();
  DBHelper* db = DBHelper::shareInstance();
  ASSERT_TRUE(db->sqlUpdateOperation(
      "CREATE TABLE PICINFO(messageId text, picUrl text, hashValue text, picName text, testFlag integer)",
      Json::array()));
  ASSERT_TRUE(db->sqlUpdateOperation("INSERT INTO PICINFO VALUES('n1', 'http://h/a.png', ?, ?, 1)",
                                     Json::array({kHashA, kHashA + ".png"})));
  // The result is not used: creating the helper is what migrates the table.
  PicDBHelper::shareInstance();
  const std::string sql = db->tableSql("PICINFO").value_or("");
  // A missing table would pass this search because of the empty default, but the search for the
  // key below would then fail.
  EXPECT_EQ(sql.find("test"), std::string::npos) << sql;
  // With both columns in the key, one picture can belong to several messages but has only one row
  // in each.
  EXPECT_NE(sql.find("PRIMARY KEY(hashValue,messageId)"), std::string::npos) << sql;
  const Json rows = Rows("n1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["picName"], kHashA + ".png");
  EXPECT_EQ(rows[0]["picUrl"], "http://h/a.png");
}

// [SECTION] the URL picture view

TEST_F(PictureTest, TheUrlViewShowsAFileWithoutTheNetworkAndKeepsWhatItFetched) {
  const std::string placeholder = GetBundlePath() + "/defalut.png";
  ImageURLView view;
  int changes = 0;
  view.onPictureChanged = [&] { ++changes; };
  const std::string file = dir_.Write("local.png", PngBytes("local"));
  view.setUrlPath(file);
  EXPECT_EQ(view.ShownPicture(), file);
  EXPECT_FALSE(view.HasConnection());

  Serve("remote.png", PngBytes("remote"));
  view.setUrlPath(PicUrl("remote.png"));
  // The local picture shown before is given up as soon as the new address is set, so the view
  // never shows the old picture for the new address.
  EXPECT_TRUE(view.ShowsPlaceholder()) << "until the picture came";
  ASSERT_TRUE(PumpTransfers());
  const std::optional<std::string> cached = ImageURLView::cachePath(PicUrl("remote.png"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(view.ShownPicture(), *cached);
  EXPECT_EQ(lbtest::ReadFile(*cached), PngBytes("remote"));
  // At least three changes: the local file, the placeholder and the fetched picture. Further
  // notices are allowed.
  EXPECT_GE(changes, 3);

  // Another view of the same address takes the cached copy.
  ImageURLView again;
  again.setUrlPath(PicUrl("remote.png"));
  // Nothing was pumped for this view, so the cached copy is found inside setUrlPath.
  EXPECT_EQ(again.ShownPicture(), *cached);
  EXPECT_EQ(Fetches("remote.png"), 1u);

  // What is not a picture, or never came, leaves the placeholder.
  Serve("page.png", "<html>not a picture</html>");
  ImageURLView page;
  page.setUrlPath(PicUrl("page.png"));
  ASSERT_TRUE(PumpTransfers());
  EXPECT_EQ(page.ShownPicture(), placeholder);
  ImageURLView missing;
  missing.setUrlPath(PicUrl("missing.png"));
  ASSERT_TRUE(PumpTransfers());
  EXPECT_TRUE(missing.ShowsPlaceholder());
  // Having no cache path at all also counts as having no file, hence the empty default.
  EXPECT_FALSE(lb::IsRegularFile(ImageURLView::cachePath(PicUrl("missing.png")).value_or("")));
  EXPECT_EQ(ImageURLView::cachePath(""), std::nullopt);
}

}  // namespace
}  // namespace sdktest
