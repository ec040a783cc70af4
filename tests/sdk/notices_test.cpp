// Stored notices: the SDK server's notice answer stored per account,
// withdrawn and expired by the server's time, refused whole when it is
// hostile; the older table migrated; picture notices read only once their
// pictures are ready; and the game's read through the facade.
#include <gtest/gtest.h>

#include <map>

#include "sdk/game/lq_common_methods.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"
#include "picture_fixture.h"

namespace sdktest {
namespace {

// Server answers go in as JSON text through OpenApiHttp, and each test then checks what they left
// behind: the rows, the announcement job, the pictures and the log. Rows are read back raw through
// MessageDBHelper, or as the game gets them through PushHelper and the facade, which narrow them
// by account, type and scene. A picture notice has two more steps between answer and read, the
// transfer and then the check of its hash. The tests share the fixture's clock, its information
// file and the singletons behind these calls.
const std::string kHashA = Md5Hex(PngBytes("a"));

// Supplies builders for answers and notices plus short reads. The builders' defaults form an
// answer that is accepted, so a test states only the member it is about.
class NoticeTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // Both entries matter: with an empty information file LQGetNoticeData returns nothing, and the
    // landscape orientation is what makes getScreenDir give 2.
    Info("<key>NeedNotice</key><true/><key>UISupportedInterfaceOrientations</key><array>"
         "<string>UIInterfaceOrientationLandscapeLeft</string></array>");
    // The job manager is a singleton, so a job left by an earlier test would make AnnouncementJob
    // true before any answer came.
    OrvikJobManger::sharedInstance()->ResetForTesting();
  }
  void TearDown() override {
    OrvikJobManger::sharedInstance()->ResetForTesting();
    PictureTest::TearDown();
  }
  void Answer(const Json& answer) { OpenApiHttp::sharedInstance()->parserMSGDataWithData(answer.dump()); }
  static Json Notice(const std::string& id, const Json& more = Json::object()) {
    Json n = {{"msgid", id}, {"appid", "app"}, {"title", "T " + id}, {"msgContent", "C " + id},
              {"noticeType", 0}, {"beginTime", "100"}, {"endTime", "5000"}, {"scene", "12"}};
    // Members in `more` replace the defaults of the same name and add the rest. Without "openid"
    // the row is stored with an empty openId, which a read for account "g" also returns.
    n.update(more);
    return n;
  }
  // Lists as vectors: a braced list of one notice would be the notice itself.
  static Json Ok(const std::vector<Json>& list, int64_t sendTime = 500, const std::vector<Json>& invalid = {}) {
    // The default sendTime of 500 lies before the default endTime of 5000, so an answer built from
    // defaults expires none of its own notices.
    return Json{{"ret", 0}, {"sendTime", sendTime}, {"appid", "answer-app"}, {"list", Json(list)},
                {"invalidMsgid", Json(invalid)}};
  }
  Json AllRows() {
    return MessageDBHelper::shareInstance()->query(Json::object(), Json{{"by", "messageId"}});
  }
  // The scene is fixed to "12", the one Notice() gives by default; a notice with another scene
  // would not show up here.
  std::vector<std::string> Read(int type, const std::string& openId = "g") {
    std::vector<std::string> ids;
    for (const PushMessageDataModel& m :
         PushHelper::sharedInstance()->getMSGDataModelArrayWithOpenId(openId, type, std::string("12")))
      ids.push_back(m.msgID);
    return ids;
  }
  bool AnnouncementJob() { return OrvikJobManger::sharedInstance()->FindJob(OrvikAnnouncementJob::kJobId) != nullptr; }
};

TEST_F(NoticeTest, ANoticeIsOneRowPerAccountReplacedByItsLaterCopyAndWithdrawnForAll) {
  Answer(Ok({Notice("n1", {{"openid", "p1"}, {"title", "first"}}), Notice("n1", {{"openid", "p2"}})}, 500));
  EXPECT_TRUE(AnnouncementJob());
  // Only p1's copy is sent again, so p2's row has to keep its time of 500.
  Answer(Ok({Notice("n1", {{"openid", "p1"}, {"title", "second"}})}, 600));
  Json rows = AllRows();
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  // Both rows have the same messageId, so sorting by it cannot tell them apart; the account does.
  for (const Json& r : rows) {
    if (r["openId"] == "p1") {
      EXPECT_EQ(r["messageTitle"], "second");
      EXPECT_EQ(r["updateTime"], 600);
    } else {
      EXPECT_EQ(r["openId"], "p2");
      EXPECT_EQ(r["updateTime"], 500);
    }
  }
  // The withdrawal names an id and no account, which is why both rows go. Time cannot be the
  // cause, as 700 is still before the endTime of 5000.
  Answer(Ok({}, 700, {Json{{"invalidMsgid", "n1"}}}));
  EXPECT_TRUE(AllRows().empty());
}

TEST_F(NoticeTest, StoredValuesAsTheAnswerGivesThem) {
  // No "noticeType", no own "appid", numbers where texts belong, and ids
  // that would be SQL if they were ever spliced into a statement.
  Json bare = Notice("x' OR '1'='1", {{"beginTime", 100}, {"msgContent", 42}});
  // Notice() fills in both members, so they have to be removed to reach the fallbacks: -1 for the
  // type and the answer's own "appid" for the app.
  bare.erase("noticeType");
  bare.erase("appid");
  Answer(Ok({bare, Notice("n2", {{"noticeType", 1}, {"openid", "g"}})}));
  // Spliced into the statement, this id would turn the condition into one that is true for both
  // rows, and the size would be 2 instead of 1.
  const Json rows = MessageDBHelper::shareInstance()->query(Json{{"messageId", "x' OR '1'='1"}}, Json());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["noticeType"], -1);
  EXPECT_EQ(rows[0]["appid"], "answer-app");
  EXPECT_EQ(rows[0]["messageContent"], "42");
  // One time was sent as a number and the other as text; both come back as numbers.
  EXPECT_EQ(rows[0]["beginTime"], 100);
  EXPECT_EQ(rows[0]["endTime"], 5000);
  EXPECT_EQ(rows[0]["openId"], "");
  EXPECT_EQ(rows[0]["contentType"], 0);
  EXPECT_EQ(AllRows().size(), 2u);

  // No read by type selects the notice without a type; its model says 1.
  now = 1000;
  // The rows were stored under "answer-app" and "app". Giving both the app id that belongs to
  // account "g" leaves the type as the only reason for a read to pass over the first one.
  MessageDBHelper::shareInstance()->update(Json{{"appid", LQCommonMethods::getPushReqAppID(std::string("g"))}},
                                           Json{{"scene", "12"}});
  for (int type : {0, 1, 2})
    for (const std::string& id : Read(type)) EXPECT_NE(id, "x' OR '1'='1") << "type " << type;
  // n2 has type 1 and is still found, because a read of type 2 covers both kinds.
  EXPECT_EQ(Read(2), std::vector<std::string>{"n2"});
  std::optional<PushMessageDataModel> model = PushMessageDataModel::parserDataFromJSON(rows[0]);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->noticeType(), 1);
}

TEST_F(NoticeTest, TheServersTimeEndsNoticesStrictlyBeforeIt) {
  // The answer's time of 900 is before both ends, so both notices are stored first and only the
  // next answer can remove one.
  Answer(Ok({Notice("ends999", {{"endTime", "999"}}), Notice("ends1000", {{"endTime", "1000"}})}, 900));
  ASSERT_EQ(AllRows().size(), 2u);
  // 999 is less than 1000 and goes; 1000 is not less than 1000 and stays.
  Answer(Ok({}, 1000));
  const Json rows = AllRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["messageId"], "ends1000");
  // Found by its text: "sendTime" may come as a text of digits.
  Answer(Ok({}, 0));
  Json answer = Ok({});
  // One second past the remaining notice's end: the row disappears only if the text is read as the
  // number 1001.
  answer["sendTime"] = "1001";
  Answer(answer);
  EXPECT_TRUE(AllRows().empty());
}

TEST_F(NoticeTest, AnAnswerThatIsNotASuccessOrIsHostileStoresNothing) {
  Answer(Ok({Notice("kept")}));
  ASSERT_EQ(AllRows().size(), 1u);
  // The accepted answer may have left a job; it is cleared so that a job seen in the loop can only
  // come from a refused answer.
  OrvikJobManger::sharedInstance()->ResetForTesting();

  std::vector<Json> manyNotices;
  // 201 entries, one more than the limit of 200.
  for (int i = 0; i < 201; ++i) manyNotices.push_back(Notice("m" + std::to_string(i)));
  Json manyPictures = Json::array();
  for (int i = 0; i < 201; ++i) manyPictures.push_back(Picture("http://h/p.png", kHashA));
  Json failed = Ok({Notice("n")});
  failed["ret"] = 1;
  Json noTime = Ok({Notice("n")});
  noTime.erase("sendTime");
  struct Case {
    const char* what;
    std::string data;
  };
  // Builds an answer that would be stored but for the one member replaced, so a refusal can be put
  // down to that member.
  auto with = [](const char* key, const Json& value) {
    Json a = Ok({Notice("n")});
    a[key] = value;
    return a.dump();
  };
  // The withdrawals name "kept", so applying even one of them would delete the row that the loop
  // expects to find.
  const Case cases[] = {
      {"not JSON", "{\"ret\": 0, \"sendTime\""},
      {"an array", Json::array({Ok({Notice("n")})}).dump()},
      {"a list over 200", Ok(manyNotices).dump()},
      {"pictures over 200", Ok({Notice("n", {{"contentType", 1}, {"picUrlList", manyPictures}})}).dump()},
      {"withdrawals over 200", Ok({}, 500, std::vector<Json>(201, Json{{"invalidMsgid", "kept"}})).dump()},
      {"a text over 64 kB", Ok({Notice("n", {{"msgContent", std::string(64 * 1024 + 1, 'x')}})}).dump()},
      {"a sendTime of letters", with("sendTime", "12a")},
      {"a sendTime that is an object", with("sendTime", Json{{"t", 1}})},
      {"a sendTime that is negative text", with("sendTime", "-5")},
      {"ret not 0", failed.dump()},
      {"no sendTime", noTime.dump()},
  };
  for (const Case& c : cases) {
    // Passed on directly, since Answer() takes a Json and the first case is not valid JSON.
    OpenApiHttp::sharedInstance()->parserMSGDataWithData(c.data);
    const Json rows = AllRows();
    ASSERT_EQ(rows.size(), 1u) << c.what;
    EXPECT_EQ(rows[0]["messageId"], "kept") << c.what;
    EXPECT_FALSE(AnnouncementJob()) << c.what;
  }
  // The answer with 201 pictures must be refused before any of its pictures is recorded.
  EXPECT_TRUE(PicDBHelper::shareInstance()->query(Json::object(), Json()).empty());
  const std::string log = lbtest::ReadFile(OrvikLogger::LogPath());
  EXPECT_NE(log.find("a list holds 201 entries"), std::string::npos);
  EXPECT_NE(log.find("\"sendTime\" is not a number"), std::string::npos);
  // Counts and ids, never the notices' texts.
  EXPECT_EQ(log.find("C kept"), std::string::npos);
  // A run of 100 is enough to notice a long piece of the 65,537-byte text, even if the log had cut
  // it short.
  EXPECT_EQ(log.find(std::string(100, 'x')), std::string::npos);
}

TEST_F(NoticeTest, AnOlderTableKeyedByTheIdAloneIsMigratedWithItsRows) {
  // The old table has to exist before MessageDBHelper::shareInstance() is called below, because
  // that call does the migration.
  ResetTableHelpersForTesting();
  DBHelper* db = DBHelper::shareInstance();
  // The earlier layout, columns in its own order and without the later ones.
  ASSERT_TRUE(db->sqlUpdateOperation(
      "CREATE TABLE MESSAGEINFO(messageId text, appid text, messageContent text, messageTitle text, "
      "noticeType integer, beginTime integer, endTime integer, updateTime integer, openId text, "
      "PRIMARY KEY(messageId))",
      Json::array()));
  // The values follow the old column order, with the content before the title.
  ASSERT_TRUE(db->sqlUpdateOperation("INSERT INTO MESSAGEINFO VALUES('old', 'app', 'body', 'title', 0, 1, 2, 3, 'p1')",
                                     Json::array()));
  MessageDBHelper* table = MessageDBHelper::shareInstance();
  const std::string sql = db->tableSql("MESSAGEINFO").value_or("");
  EXPECT_NE(sql.find("PRIMARY KEY(messageId,openId)"), std::string::npos) << sql;
  Json rows = table->query(Json::object(), Json());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["messageId"], "old");
  // Different texts in the two columns would reveal a copy that mixed them up.
  EXPECT_EQ(rows[0]["messageTitle"], "title");
  EXPECT_EQ(rows[0]["messageContent"], "body");
  EXPECT_EQ(rows[0]["updateTime"], 3);
  EXPECT_EQ(rows[0]["openId"], "p1");
  EXPECT_TRUE(rows[0]["scene"].is_null());
  // Now one id holds a row per account.
  EXPECT_TRUE(table->insert(Json{{"messageId", "old"}, {"openId", "p2"}}));
  // The old key, the id alone, would have rejected this second row.
  EXPECT_EQ(table->query(Json::object(), Json()).size(), 2u);
  EXPECT_FALSE(db->tableSql("MESSAGEINFO_old"));
}

TEST_F(NoticeTest, APictureNoticeIsReadOnlyOnceItsLandscapePictureIsDownloadedAndVerified) {
  // LQGetNoticeData takes no open id, so the facade part needs "g" stored as a login and its
  // platform made current.
  Store(Login(5, "g", {{6, "t", now + 100}}));
  Sdk()->SetCurrentPlatform(5);
  const std::string app = LQCommonMethods::getPushReqAppID(std::string("g"));
  ASSERT_EQ(LQCommonMethods::getScreenDir(), 2);
  // The hash of other bytes: this picture downloads without trouble and then fails its check.
  const std::string wrong = Md5Hex(PngBytes("other"));
  // The notice runs from 10 seconds before the fixture's clock to 10 seconds after it, so its time
  // never keeps it from being read.
  auto pictureNotice = [&](const std::string& id, const Json& picture) {
    return Notice(id, {{"appid", app}, {"contentType", 1}, {"picUrlList", Json::array({picture})},
                       {"beginTime", std::to_string(now - 10)}, {"endTime", std::to_string(now + 10)}});
  };
  Serve("l.png", PngBytes("a"));
  Serve("p.png", PngBytes("a"));
  Serve("w.png", PngBytes("a"));
  // The three served files have the same bytes; the picture notices differ in direction, in the
  // promised hash, or in having no file at all.
  Answer(Ok({pictureNotice("landscape", {Picture(PicUrl("l.png"), kHashA, 2)}),
             pictureNotice("portrait", {Picture(PicUrl("p.png"), kHashA, 1)}),
             pictureNotice("wrong", {Picture(PicUrl("w.png"), wrong, 2)}),
             pictureNotice("missing", {Picture(PicUrl("gone.png"), Md5Hex("gone"), 2)}),
             Notice("text", {{"appid", app}, {"beginTime", std::to_string(now - 10)},
                             {"endTime", std::to_string(now + 10)}})},
            now));
  EXPECT_EQ(Read(0), std::vector<std::string>{"text"}) << "nothing downloaded yet";
  ASSERT_TRUE(PumpTransfers());
  EXPECT_EQ(Read(0), std::vector<std::string>{"text"}) << "downloaded, not yet verified";
  // The transfer alone is not enough; the landscape notice appears only after this step has
  // compared the hashes.
  RunChecks();
  const std::vector<PushMessageDataModel> models =
      PushHelper::sharedInstance()->getMSGDataModelArrayWithOpenId(std::string("g"), 0, std::string("12"));
  // One answer gave both the same time: their order is the store's.
  std::map<std::string, PushMessageDataModel> byId;
  for (const PushMessageDataModel& m : models) byId.emplace(m.msgID, m);
  ASSERT_EQ(byId.size(), 2u);
  // Each count is 0 or 1, so a sum of 2 means that both ids are present.
  ASSERT_EQ(byId.count("landscape") + byId.count("text"), 2u);
  const PushMessageDataModel& picture = byId.at("landscape");
  ASSERT_EQ(picture.picArray.size(), 1u);
  EXPECT_EQ(picture.picArray[0].screenDir, 2);
  EXPECT_EQ(picture.picArray[0].type, 1);
  EXPECT_EQ(lbtest::ReadFile(picture.picArray[0].picPath), PngBytes("a"));
  // Reading picture notices retried the one that never came.
  ASSERT_TRUE(PumpTransfers());
  // One fetch came from the answer and one from the retry; the two reads since the failure did not
  // add a third.
  EXPECT_EQ(FetchesAfterPump("gone.png", 2), 2u);

  // The game's read: type 2 is both kinds, pictures included.
  std::map<std::string, NoticeInfo> infos;
  for (const NoticeInfo& info : Sdk()->LQGetNoticeData(2, "12")) infos.emplace(info.msg_id, info);
  ASSERT_EQ(infos.size(), 2u);
  // A missing id would yield an empty NoticeInfo here, which the content type check then catches.
  const NoticeInfo& withPicture = infos["landscape"];
  EXPECT_EQ(withPicture.content_type, 1);
  ASSERT_EQ(withPicture.picture.size(), 1u);
  EXPECT_EQ(withPicture.picture[0].hash_value, kHashA);
  EXPECT_EQ(withPicture.picture[0].screen_dir, 2);
  EXPECT_EQ(withPicture.picture[0].pic_path, picture.picArray[0].picPath);
  EXPECT_EQ(infos["text"].msg_title, "T text");
  EXPECT_EQ(infos["text"].msg_scene, "12");
  EXPECT_EQ(infos["text"].msg_type, eMSG_NOTICETYPE_ALERT);
  EXPECT_TRUE(Sdk()->LQGetNoticeData(2, "11").empty());
  // The same read gave two notices above, so the missing setting is what empties it.
  Info("");
  EXPECT_TRUE(Sdk()->LQGetNoticeData(2, "12").empty()) << "notices switched off";
}

// The window never turns: the shipped information file names the two
// landscape orientations only, so picture notices need a landscape picture.
TEST(NoticeModel, TheShippedGameIsLandscapeOnly) {
  lbtest::ScopedLogMute mute;
  lbtest::TempDir data;
  // Declared after `data` and so destroyed before it, while the temporary directory still exists.
  lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, data.path());
  EXPECT_EQ(LQCommonMethods::getScreenDir(), 2);
  const Json portraitOnly = Json::array({Json{{"picStatus", "success"}, {"screenDir", 1}, {"hashValue", "h"},
                                              {"localHashValue", "h"}}});
  // The picture is downloaded and its hashes agree, so its direction is all that rules it out.
  EXPECT_FALSE(PushMessageDataModel::screenCompare(portraitOnly));
  Json both = portraitOnly;
  both.push_back(Json{{"picStatus", "success"}, {"screenDir", 2}, {"hashValue", "k"}, {"localHashValue", "k"}});
  EXPECT_TRUE(PushMessageDataModel::screenCompare(both));
  // The hashes still match; the status alone makes the comparison fail.
  both[1]["picStatus"] = nullptr;
  EXPECT_FALSE(PushMessageDataModel::screenCompare(both)) << "a picture still on its way";
}

TEST(NoticeModel, TextAndPictureNameHelpers) {
  EXPECT_EQ(PushMessageDataModel::getCString(std::nullopt), "");
  EXPECT_EQ(PushMessageDataModel::getCString(std::string("公告")), "公告");
  // The name runs from after the last slash to the first dot, so "abc.tar.gz" gives "abc" and not
  // "abc.tar". A path that ends in a slash gives an empty name.
  const std::pair<std::optional<std::string>, std::string> names[] = {
      {std::string("a/b/abc.png"), "abc"}, {std::string("abc.tar.gz"), "abc"}, {std::string("noext"), "noext"},
      {std::string("a/b/"), ""},          {std::string(""), ""},             {std::nullopt, ""}};
  for (const auto& [path, name] : names) EXPECT_EQ(PushMessageDataModel::getHashValue(path), name) << path.value_or("(none)");
}

}  // namespace
}  // namespace sdktest
