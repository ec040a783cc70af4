// The SDK server's relation, share, location and feedback answers as the
// game receives them: persons and their pictures, failures, and answers
// that lie (not objects, overlong texts, huge lists).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/game/openapi_http.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using Json = nlohmann::json;

// Feeds answers straight into the parsers of the shared OpenApiHttp, with no request sent, and
// reads back what the inherited observer_ recorded.
class AnswersTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The observer has to be set before a parser is called, since the tests see a parser's result
    // only through observer_.
    Sdk()->LQSetObserver(&observer_);
  }
  OpenApiHttp* Client() { return OpenApiHttp::sharedInstance(); }
  // The one relation the answer delivered.
  RelationRet Relation(const Json& answer) {
    // Emptied on each call, so the count below covers this answer alone and a test can call
    // Relation again and again.
    observer_.relations.clear();
    Client()->parserRelationResultWithDict(answer);
    // A fatal ASSERT cannot be used in a function that returns a value. The check is therefore an
    // EXPECT, and an empty RelationRet stands in when nothing arrived, so that the index is never
    // out of range.
    EXPECT_EQ(observer_.relations.size(), 1u);
    return observer_.relations.empty() ? RelationRet{} : observer_.relations[0];
  }
};

// Each row parses one answer and compares flag and persons. The picture rows show how one base
// address becomes three sizes: figureurl_lumo "u/" gives u/40, u/40 and u/100, while picture "p"
// gives p/46, p/96 and p/132. Ready-made sizes such as picture40 are taken as they are, and the
// small one then also serves as the middle one.
TEST_F(AnswersTest, PersonsAndTheirPictures) {
  struct Case {
    const char* name;
    Json answer;
    int flag;
    // The five texts must stand in the order of the vector built in the loop below. An empty outer
    // list means that the answer delivers no person at all, as with ret 3.
    std::vector<std::vector<std::string>> persons;  // nick, gender, small, middle, large
  } cases[] = {
      {"no lists: the answer is the person",
       {{"ret", 0}, {"nickName", "me"}, {"figureurl_lumo", "u/"}},
       0,
       {{"me", "", "u/40", "u/40", "u/100"}}},
      {"ret 3: no persons", {{"ret", 3}, {"msg", "busy"}, {"nickName", "me"}}, 3, {}},
      {"sex 2 over gender", {{"ret", 0}, {"gender", "男"}, {"sex", 2}}, 0, {{"", "女", "", "", ""}}},
      {"sex 1", {{"ret", 0}, {"gender", "女"}, {"sex", 1}}, 0, {{"", "男", "", "", ""}}},
      {"sex 0 keeps gender", {{"ret", 0}, {"gender", "男"}, {"sex", 0}}, 0, {{"", "男", "", "", ""}}},
      {"picture", {{"ret", 0}, {"picture", "p"}}, 0, {{"", "", "p/46", "p/96", "p/132"}}},
      {"picture40 and 100", {{"ret", 0}, {"picture40", "s"}, {"picture100", "l"}}, 0, {{"", "", "s", "s", "l"}}},
      {"only lumopicture", {{"ret", 0}, {"lumopicture", "q"}}, 0, {{"", "", "q", "", ""}}},
      {"a number is no picture text", {{"ret", 0}, {"figureurl_lumo", 5}, {"picture", "p"}}, 0,
       {{"", "", "p/46", "p/96", "p/132"}}},
      {"lists: elements in order, non-objects skipped",
       {{"ret", 0}, {"lists", {{{"nickName", "a"}}, 7, "x", {{"nickName", "b"}}}}},
       0,
       {{"a", "", "", "", ""}, {"b", "", "", "", ""}}},
      {"a person with an overlong text is skipped",
       {{"ret", 0}, {"lists", {{{"nickName", std::string(4097, 'n')}}, {{"nickName", "b"}, {"city", "c"}}}}},
       0,
       {{"b", "", "", "", ""}}},
      {"lists that is no array: the answer is the person", {{"ret", 0}, {"lists", "x"}, {"nickName", "me"}}, 0,
       {{"me", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RelationRet ret = Relation(c.answer);
    EXPECT_EQ(ret.flag, c.flag);
    // Fatal, because the loop below indexes ret.persons by the expected count.
    ASSERT_EQ(ret.persons.size(), c.persons.size());
    for (size_t i = 0; i < c.persons.size(); ++i) {
      const PersonInfo& p = ret.persons[i];
      EXPECT_EQ((std::vector<std::string>{p.nickName, p.gender, p.pictureSmall, p.pictureMiddle, p.pictureLarge}),
                c.persons[i]);
      EXPECT_TRUE(p.isFriend) << "a friend unless told otherwise";
    }
  }
  // A failed answer still reaches the game as one relation, with its msg as the desc.
  EXPECT_EQ(Relation({{"ret", 3}, {"msg", "busy"}}).desc, "busy");
  // Covers the fields the table leaves out. Some keys differ from the field they fill: language
  // ends up in lang, and is_friend 0 turns off the default of true. The extension belongs to the
  // whole relation, not to the person.
  const RelationRet detailed = Relation({{"ret", 0},          {"openid", "o"},    {"provice", "pv"},
                                         {"city", "ct"},      {"is_friend", 0},   {"distance", 42},
                                         {"language", "zh"},  {"country", "CN"},  {"gpsCity", "g"},
                                         {"orvikExtInfo", 7}});
  ASSERT_EQ(detailed.persons.size(), 1u);
  const PersonInfo& p = detailed.persons[0];
  EXPECT_EQ((std::vector<std::string>{p.openId, p.provice, p.city, p.lang, p.country, p.gpsCity}),
            (std::vector<std::string>{"o", "pv", "ct", "zh", "CN", "g"}));
  EXPECT_FALSE(p.isFriend);
  EXPECT_EQ(p.distance, 42);
  EXPECT_EQ(detailed.extInfo, "7") << "a number read as its text";

  // A list longer than 500 is cut.
  Json lists = Json::array();
  // The names run from "0" to "500", so the last name tells which end was cut: with "499" at the
  // back, the first 500 were kept and "500" was dropped.
  for (int i = 0; i < 501; ++i) lists.push_back({{"nickName", std::to_string(i)}});
  const RelationRet many = Relation({{"ret", 0}, {"lists", lists}});
  ASSERT_EQ(many.persons.size(), 500u);
  EXPECT_EQ(many.persons.back().nickName, "499");
}

// One answer is parsed under two logins. It has no openid of its own, so the "nr-player" in the
// second result can come only from the stored login; under the Lumo login the field stays empty.
TEST_F(AnswersTest, TheNrProfileCarriesTheOwnOpenIdOfAnNrLoginOnly) {
  const Json answer = {{"ret", 0}, {"nickname", "nick"}, {"province", "pv"}, {"sex", 2}};
  Store(Login(2, "lumo-player", {{1, "a", now + 100}}));
  Client()->parserNRUserInfoInfoWithDict(answer);
  Store(Login(1, "nr-player", {{3, "a", now + 100}}));
  Client()->parserNRUserInfoInfoWithDict(answer);
  ASSERT_EQ(observer_.relations.size(), 2u);
  ASSERT_EQ(observer_.relations[0].persons.size(), 1u);
  EXPECT_EQ(observer_.relations[0].persons[0].openId, "");
  EXPECT_EQ(observer_.relations[1].persons[0].openId, "nr-player");
  EXPECT_EQ(observer_.relations[1].persons[0].nickName, "nick");
  EXPECT_EQ(observer_.relations[1].persons[0].provice, "pv");
  EXPECT_EQ(observer_.relations[1].persons[0].gender, "女");
}

// Every unusable answer goes through all five parsers, and each must report its own fixed failure
// instead of staying silent. The ret 0 in the overlong rows does not help: the flag is the
// failure's, not the answer's.
TEST_F(AnswersTest, UnusableAnswersTakeTheirFailureRow) {
  // At the top level an overlong text spoils the whole answer, whereas in a list it costs only the
  // person who carries it.
  const std::string longText(4097, 'm');
  struct Case {
    const char* name;
    Json answer;
  } unusable[] = {
      {"an array", Json::array({1})},
      {"a number", 5},
      {"null", nullptr},
      {"an overlong msg", {{"ret", 0}, {"msg", longText}}},
      {"an overlong extension", {{"ret", 0}, {"orvikExtInfo", longText}}},
  };
  for (const Case& c : unusable) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh value empties all the lists but keeps the object's address, so the pointer
    // registered in SetUp stays good.
    observer_ = RecordingObserver();
    Client()->parserRelationResultWithDict(c.answer);
    Client()->parserNRUserInfoInfoWithDict(c.answer);
    Client()->parserLocationResultWithDict(c.answer);
    Client()->parseFeedbackResultWithDict(c.answer);
    // This parser takes the raw text, not a parsed value, hence the dump. The platform comes from
    // the caller, so it is known even when the answer is useless.
    Client()->parserShareResultWithData(c.answer.dump(), ePlatform_Lumo);
    // Two, because the relation parser and the NR profile parser both report as relations.
    ASSERT_EQ(observer_.relations.size(), 2u);
    for (const RelationRet& r : observer_.relations) {
      EXPECT_EQ(r.flag, -1);
      EXPECT_EQ(r.desc, "Query失败");
      EXPECT_TRUE(r.persons.empty());
    }
    ASSERT_EQ(observer_.locations.size(), 1u);
    EXPECT_EQ(observer_.locations[0].flag, -5);
    EXPECT_EQ(observer_.locations[0].desc, "定位接口返回的数据错误");
    ASSERT_EQ(observer_.feedbacks.size(), 1u);
    EXPECT_EQ(observer_.feedbacks[0], (std::pair<int, std::string>{-1, "反馈接口返回的数据错误"}));
    ASSERT_EQ(observer_.shares.size(), 1u);
    EXPECT_EQ(observer_.shares[0].flag, -1);
    EXPECT_EQ(observer_.shares[0].desc, "分享失败");
    EXPECT_EQ(observer_.shares[0].platform, 2);
  }
  // Bytes that are no JSON at all share the share's failure.
  observer_ = RecordingObserver();
  Client()->parserShareResultWithData("\x01not json", ePlatform_NR);
  ASSERT_EQ(observer_.shares.size(), 1u);
  EXPECT_EQ(observer_.shares[0].platform, 1);

  // Usable ones deliver their values.
  observer_ = RecordingObserver();
  // A ret other than 0 does not make an answer unusable: the 5 is handed on as the flag together
  // with its extension.
  Client()->parserShareResultWithData(Json{{"ret", 5}, {"msg", "m"}, {"orvikExtInfo", "e"}}.dump(), ePlatform_NR);
  Client()->parseFeedbackResultWithDict({{"ret", 0}, {"msg", "thanks"}});
  // An empty array counts as a list with nobody in it, so no person is delivered.
  Client()->parserLocationResultWithDict({{"ret", 0}, {"lists", Json::array()}});
  ASSERT_EQ(observer_.shares.size(), 1u);
  EXPECT_EQ(observer_.shares[0].flag, 5);
  EXPECT_EQ(observer_.shares[0].extInfo, "e");
  EXPECT_EQ(observer_.feedbacks[0], (std::pair<int, std::string>{0, "thanks"}));
  ASSERT_EQ(observer_.locations.size(), 1u);
  EXPECT_EQ(observer_.locations[0].flag, 0);
  EXPECT_TRUE(observer_.locations[0].persons.empty());
}

}  // namespace
}  // namespace sdktest
