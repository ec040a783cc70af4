// The game-centre message parts: their JSON texts (compared parsed, since
// members have no order), their refusals and their log lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/paths.h"
#include "sdk_fixture.h"
#include "sdk/game/nr_message_parts.h"
#include "sdk/game/orvik_logger.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Message parts are turned into JSON, refused or destroyed, and the tests check the returned text,
// the message type and the lines added to the log. The log is a file that keeps growing, so each
// check notes its size first, acts, and then looks only at what came after. The folders lie in a
// temporary directory of the fixture, which keeps the log of one test apart from the next. A
// second fixture sends parts through the facade and compares the calls recorded by the server.
class NRMessageParts : public ::testing::Test {
 protected:
  // The folders point into a new temporary directory, where the caches folder does not exist until
  // it is made here.
  void SetUp() override { lb::MakeDirs(GetCachesPath()); }
  std::string Log() { return lbtest::ReadFile(OrvikLogger::LogPath()); }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  lbtest::ScopedLogMute mute_;
  // Has to stay above folders_, whose initialiser reads its path; members are built in the order
  // of declaration and destroyed in reverse.
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
};

TEST_F(NRMessageParts, EachPartSerialisesOrRefusesWithOneLine) {
  struct Case {
    const char* what;
    std::function<std::string(eNRMessageType&)> make;
    const char* json;        // parsed and compared; "" for a refusal
    eNRMessageType type;     // after the call (the facade starts at text)
    const char* refusal;     // the line a refusal writes (the writer turns "***" into "#")
  };
  // The constructors take height before width, so ("p", 80, 120) gives a width of 120 and a height
  // of 80; the link takes its icon before its page. An empty text is refused in the cases below,
  // while a size of 0 is not. A refused part leaves the type at text.
  const Case cases[] = {
      {"web button", [](eNRMessageType&) { return ButtonWebview("Play", "x").parserToJsonString(); },
       R"({"type":"web","name":"Play","webview":{"url":"x"}})", eNRMessageType_Text, nullptr},
      {"app button", [](eNRMessageType&) { return ButtonApp("Go", "ext=1").parserToJsonString(); },
       R"({"type":"app","name":"Go","app":{"message_ext":"ext=1"}})", eNRMessageType_Text, nullptr},
      {"rank button", [](eNRMessageType&) { return ButtonRankView("R", "Week", "Open", "m").parserToJsonString(); },
       R"({"type":"rank","name":"R","rankview":{"title":"Week","button_name":"Open","message_ext":"m"}})",
       eNRMessageType_Text, nullptr},
      {"rank button without button name",
       [](eNRMessageType&) { return ButtonRankView("R", "Week", "", "m").parserToJsonString(); }, "",
       eNRMessageType_Text,
       "virtual std::string ButtonRankView::parserToJsonString()# buttonrankview param empty, cannot parser"},
      {"image", [](eNRMessageType& t) { return TypeInfoImage("p", 80, 120).parserToJsonString(t); },
       R"({"picurl":"p","width":120,"height":80})", eNRMessageType_Image, nullptr},
      {"image of no size", [](eNRMessageType& t) { return TypeInfoImage("p", 0, 0).parserToJsonString(t); },
       R"({"picurl":"p","width":0,"height":0})", eNRMessageType_Image, nullptr},
      {"video", [](eNRMessageType& t) { return TypeInfoVideo("p", 1, 2, "m").parserToJsonString(t); },
       R"({"picurl":"p","width":2,"height":1,"mediaurl":"m"})", eNRMessageType_Video, nullptr},
      {"video without media", [](eNRMessageType& t) { return TypeInfoVideo("p", 1, 2, "").parserToJsonString(t); },
       "", eNRMessageType_Text,
       "virtual std::string TypeInfoVideo::parserToJsonString(eNRMessageType &)# typeinfovideo empty cannot parser"},
      {"link", [](eNRMessageType& t) { return TypeInfoLink("icon", "page").parserToJsonString(t); },
       R"({"url":"page","iconurl":"icon"})", eNRMessageType_Link, nullptr},
      {"link without icon", [](eNRMessageType& t) { return TypeInfoLink("", "page").parserToJsonString(t); }, "",
       eNRMessageType_Text,
       "virtual std::string TypeInfoLink::parserToJsonString(eNRMessageType &)# typeinfolink param empty cannot parser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, since the lines of earlier cases are still in the file.
    const size_t before = Log().size();
    eNRMessageType type = eNRMessageType_Text;
    const std::string text = c.make(type);
    EXPECT_EQ(type, c.type);
    const std::string lines = Log().substr(before);
    if (*c.json == '\0') {
      EXPECT_EQ(text, "");
      // Only refusal lines are counted, because destroying a part can add lines of its own.
      EXPECT_EQ(Count(lines, "cannot parser"), 1u);
      // `refusal` is null for the cases that succeed, so it may be used only in this branch.
      EXPECT_EQ(Count(lines, c.refusal), 1u) << lines;
    } else {
      EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(c.json));
      // This works because none of the cases has a space in its texts; a new case with one would
      // fail here although its JSON is compact.
      EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact: " << text;
      EXPECT_EQ(Count(lines, "cannot parser"), 0u);
    }
  }
  // The example's exact length: compact, nothing added.
  EXPECT_EQ(ButtonWebview("Play", "x").parserToJsonString().size(), 50u);
}

TEST_F(NRMessageParts, DestructionLogsEachLevelFromTheMostDerived) {
  // Held by pointer so that the test decides when the destructors run, between the two looks at
  // the log.
  auto video = std::make_unique<TypeInfoVideo>("p", 1, 2, "m");
  const size_t before = Log().size();
  video.reset();
  const std::string lines = Log().substr(before);
  const size_t video_at = lines.find("virtual TypeInfoVideo::~TypeInfoVideo()# ~TypeInfoVideo");
  const size_t image_at = lines.find("virtual TypeInfoImage::~TypeInfoImage()# ~TypeInfoImage");
  const size_t base_at = lines.find("virtual NRMessageTypeInfo::~NRMessageTypeInfo()# ~NRMessageTypeInfo");
  // npos is the largest value, so without these checks a missing line could pass the order
  // comparisons below.
  ASSERT_NE(video_at, std::string::npos) << lines;
  ASSERT_NE(image_at, std::string::npos) << lines;
  ASSERT_NE(base_at, std::string::npos) << lines;
  // C++ runs the destructor of the derived class first and then those of its bases: video, image,
  // base.
  EXPECT_LT(video_at, image_at);
  EXPECT_LT(image_at, base_at);
  // A link's own destructor writes nothing; only its base's line.
  auto link = std::make_unique<TypeInfoLink>("i", "u");
  const size_t mark = Log().size();
  link.reset();
  // Counts the marker that starts a log entry and not a particular text, so any extra line would
  // be noticed.
  EXPECT_EQ(Count(Log().substr(mark), "LogReportStart#"), 1u);
}

// The facade sends a refused part as no part: the message stays a text
// message and the request lacks that member.
class NatterPlayhall : public sdktest::SdkTest {};

TEST_F(NatterPlayhall, ARefusedPartIsLeftOutAndKeepsTheTextType) {
  // The empty last argument is the media address, which makes this part refuse to serialise, as in
  // the table above.
  TypeInfoVideo noMedia("p", 1, 2, "");
  ButtonWebview web("Play", "x");
  // The call still succeeds: the refused video becomes "(none)", the valid button goes along and
  // the type stays text.
  ASSERT_TRUE(Sdk()->LQSendMessageToNatterPlayhall("f", "t", "c", &noMedia, &web, nullptr));
  TypeInfoImage image("p", 80, 120);
  // The reverse case: the image is valid and sets the type, while the button without a button name
  // is dropped.
  ButtonRankView noName("R", "Week", "", "m");
  ASSERT_TRUE(Sdk()->LQSendMessageToNatterPlayhall("f", "t", "c", &image, &noName, nullptr));
  eNRMessageType ignored = eNRMessageType_Text;
  // Comparing the whole list also proves that the server received these two calls and nothing
  // else.
  EXPECT_EQ(server_.calls, (std::vector<std::string>{
                               "SendMessageToNRPlayhall f text (none) " + web.parserToJsonString(),
                               "SendMessageToNRPlayhall f image " + image.parserToJsonString(ignored) + " (none)"}));
}

}  // namespace
