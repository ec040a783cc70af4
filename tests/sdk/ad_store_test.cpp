// The advertisement store: positions and their ad lists as the server sends
// them, the relation rows, the pause and recommendation queries, the
// clean-up before new data, and the reply and request of the ad helper.
#include <gtest/gtest.h>

#include "sdk/game/advertisement_helper.h"
#include "sdk/game/advertisement_store.h"
#include "picture_fixture.h"

namespace sdktest {
namespace {

// Saves ads and positions built from JSON and reads them back through the store's own queries, so
// parsing, writing and selecting are checked together. An ad and a position are joined by relation
// rows, which saving a position writes from its id list, and the pause query depends on them. The
// store, the helper and the job manager are shared instances, so each step sees what the one
// before it left behind. The helper's clean-up and reply parsing are called directly, in that
// order.
class AdStoreTest : public PictureTest {
 protected:
  AdvertisementDBHelper* Store() { return AdvertisementDBHelper::shareInstance(); }
  Json Relations() {
    return Store()->dbHelper->query("select * from ADVERTISEMENTPOSRELAINFO order by posid, adid");
  }
  static std::vector<std::string> Ids(const std::vector<AdvertisementInfo>& ads) {
    std::vector<std::string> ids;
    for (const AdvertisementInfo& ad : ads) ids.push_back(ad.adID);
    return ids;
  }
  // An empty picture name leaves out both picUrl and hashValue, which makes an ad with no picture
  // at all. Otherwise the hash is taken from PngBytes of the same name, so it fits the download
  // only if the test serves those bytes under that name.
  Json Ad(const std::string& id, const std::string& picture, double timestamp = 100) {
    Json ad = {{"adid", id}, {"timestamp", timestamp}, {"beginTime", 1}, {"endTime", 2}, {"jumpUrl", "http://j/" + id}};
    if (!picture.empty()) {
      ad["picUrl"] = PicUrl(picture);
      ad["hashValue"] = Md5Hex(PngBytes(picture));
    }
    return ad;
  }
};

TEST_F(AdStoreTest, APositionKeepsTheTextsAndNumbersOfItsAdList) {
  // 12 and 5.0 come back as "12" and "5", while the object and the null are skipped, so five
  // entries leave three ids in their original order.
  const Json dict = {{"posid", 1}, {"pLooptime", 2.5}, {"adids", {12, "34", Json::object(), nullptr, 5.0}}};
  AdvertisementPosInfo pos = AdvertisementPosInfo::getInfoByDict(dict);
  EXPECT_EQ(pos.posID, "1");
  EXPECT_EQ(pos.loopInternal, 2.5);
  EXPECT_EQ(pos.adIds, (std::vector<std::string>{"12", "34", "5"}));
  EXPECT_FALSE(pos.adPosUrl);
  EXPECT_EQ(pos.toDict(), (Json{{"posid", "1"}, {"adUrl", ""}, {"pLooptime", 2.5}}));
  EXPECT_TRUE(AdvertisementPosInfo::getInfoByDict(Json{{"adids", "12"}}).adIds.empty()) << "not a list";
  EXPECT_EQ(AdvertisementInfo::getInfoByDict(Json{{"adid", 1234}}).adID, "1234");
}

TEST_F(AdStoreTest, PositionsRelationsAndWhatEachQueryReturns) {
  Serve("a.png", PngBytes("a.png"));
  Serve("b.png", PngBytes("b.png"));
  for (const Json& ad : {Ad("a", "a.png"), Ad("b", "b.png"), Ad("bare", "")})
    ASSERT_TRUE(AdvertisementInfo::getInfoByDict(ad).saveToDB());
  // Position 1 shows a, b and the ad without a picture; position 3 shares
  // b and has a page; position 4 has no page.
  ASSERT_TRUE(AdvertisementPosInfo::getInfoByDict(Json{{"posid", "1"}, {"pLooptime", 2}, {"adids", {"a", "b", "bare"}}})
                  .saveToDB());
  ASSERT_TRUE(AdvertisementPosInfo::getInfoByDict(
                  Json{{"posid", 3}, {"pLooptime", 5}, {"adUrl", "http://h/recommend.html"}, {"adids", {"b"}}})
                  .saveToDB());
  ASSERT_TRUE(AdvertisementPosInfo::getInfoByDict(Json{{"posid", "4"}, {"adids", {"a"}}}).saveToDB());
  // One row per position and ad: three for position 1 and one each for 3 and 4. The ad b takes two
  // of them, so a key on adid alone would lose a row.
  EXPECT_EQ(Relations().size(), 5u);
  EXPECT_EQ(Store()->dbHelper->query("select * from ADVERTISEMENTPOSRELAINFO where adid='b'").size(), 2u);

  // Still downloading counts: the picture is registered.
  EXPECT_EQ(Ids(AdvertisementDBHelper::getPauseAdInfo()), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(PumpTransfers());
  const std::vector<AdvertisementInfo> pause = AdvertisementDBHelper::getPauseAdInfo();
  ASSERT_EQ(Ids(pause), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lbtest::ReadFile(pause[1].getPicLocalPath().value_or("")), PngBytes("b.png"));
  EXPECT_EQ(pause[1].adJumpUrl, std::optional<std::string>("http://j/b"));
  EXPECT_EQ(Rows("ad_a").size(), 1u) << "pictures under \"ad_\" + the id";

  const std::vector<AdvertisementPosInfo> web = AdvertisementDBHelper::getWebRecommAdInfo();
  ASSERT_EQ(web.size(), 1u);
  EXPECT_EQ(web[0].adPosUrl, std::optional<std::string>("http://h/recommend.html"));
  const Json four = Store()->dbHelper->query("select * from ADVERTISEMENTPOSINFO where posid='4'");
  ASSERT_EQ(four.size(), 1u);
  EXPECT_EQ(four[0]["adUrl"], "") << "stored with the empty text";
  ASSERT_EQ(AdvertisementDBHelper::getPauseAdPosInfo().size(), 1u);
  // The loop time of 2 identifies position 1, since position 3 was saved with 5 and position 4
  // with none.
  EXPECT_EQ(AdvertisementDBHelper::getPauseAdPosInfo()[0].loopInternal, 2);
  EXPECT_EQ(AdvertisementDBHelper::getAllAdInfo().size(), 3u);
}

TEST_F(AdStoreTest, CleaningEmptiesThePositionsAndDropsOnlyAdsDatedAfterNow) {
  for (const Json& ad : {Ad("past", "p.png", static_cast<double>(now - 1)), Ad("future", "f.png", now + 100.0)})
    ASSERT_TRUE(AdvertisementInfo::getInfoByDict(ad).saveToDB());
  ASSERT_TRUE(AdvertisementPosInfo::getInfoByDict(Json{{"posid", "1"}, {"adids", {"past", "future"}}}).saveToDB());
  // Both ads are visible before the clean-up, so the empty result afterwards comes from it and not
  // from a failed save.
  ASSERT_EQ(AdvertisementDBHelper::getPauseAdInfo().size(), 2u);
  AdvertisementHelper::sharedInstance()->cleanAdData();
  EXPECT_TRUE(AdvertisementDBHelper::getPauseAdInfo().empty());
  EXPECT_TRUE(AdvertisementDBHelper::getPauseAdPosInfo().empty());
  EXPECT_TRUE(Relations().empty());
  EXPECT_EQ(Ids(AdvertisementDBHelper::getAllAdInfo()), std::vector<std::string>{"past"});
}

TEST_F(AdStoreTest, OnlyASuccessfulReplyIsStoredAndEveryReplyReArmsTheJob) {
  Serve("r1.png", PngBytes("r1.png"));
  // Each list carries one entry that is no dictionary, a text and a 7. They are passed over
  // without losing their neighbours: two ads and two relations are stored.
  const Json reply = {{"ret", 0},
                      {"msg", "success"},
                      {"adInfoList", {Ad("r1", "r1.png"), "not an ad", Ad("r2", "")}},
                      {"adPosList", {{{"posid", "1"}, {"pLooptime", 2}, {"adids", {"r1", "r2"}}}, 7}}};
  AdvertisementHelper::sharedInstance()->cleanAdData();
  AdvertisementHelper::sharedInstance()->parserAdvertiseData(reply);
  EXPECT_EQ(AdvertisementDBHelper::getAllAdInfo().size(), 2u);
  EXPECT_EQ(Relations().size(), 2u);
  EXPECT_EQ(Ids(AdvertisementDBHelper::getPauseAdInfo()), std::vector<std::string>{"r1"});
  EXPECT_NE(OrvikJobManger::sharedInstance()->FindJob(OrvikAdvertisementJob::kJobId), nullptr);

  // Not a success: nothing stored (the clean-up before it already ran).
  Json refused = reply;
  // ret is still 0 here, so that number alone does not make a reply a success.
  refused["msg"] = "busy";
  AdvertisementHelper::sharedInstance()->cleanAdData();
  AdvertisementHelper::sharedInstance()->parserAdvertiseData(refused);
  EXPECT_TRUE(Relations().empty());
  // The job manager outlives the test, so the job armed above would otherwise stay registered for
  // the next one.
  OrvikJobManger::sharedInstance()->ResetForTesting();
}

}  // namespace
}  // namespace sdktest
