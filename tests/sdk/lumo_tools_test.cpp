// The Lumo SDK's tools: error codes and texts, the two escape sets, the
// token transform, random keys, the response archive, the scheme check, the
// window moves, the URL helpers and the delayed block.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/property_list.h"
#include "platform/timers.h"
#include "sdk/social1/karvane_request.h"
#include "sdk/social1/rw_api_tool.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

TEST(LumoErrors, ServerAndUrlCodesMapToTheSdkTexts) {
  // Several server codes fold into one SDK code: 100014 and 100030 both give 3, while 99999,
  // 100016 and 100032 give 8. The neighbours 100030, 100031 and 100032 give 3, 4 and 8, so the
  // mapping cannot be reduced to one numeric range.
  struct Case {
    long long serverCode;
    int sdkCode;
    const char* text;
  } cases[] = {{0, 0, "操作成功"},          {100014, 3, "请重新登录"},     {100030, 3, "请重新登录"},
               {100031, 4, "应用没有操作权限"}, {99999, 8, "传入参数有误"}, {100032, 8, "传入参数有误"},
               {100016, 8, "传入参数有误"}};
  for (const Case& c : cases) {
    const RwErrorDict e = RWOpenSDKErrorUtil::openSDKErrorWithCommonServerCode(c.serverCode);
    EXPECT_EQ(e["ret"], c.sdkCode) << c.serverCode;
    EXPECT_EQ(e["msg"], c.text) << c.serverCode;
    EXPECT_FALSE(e.contains("RWOpenSDKErrorExtraInfoKey"));
  }
  // -1009 and -1004 share one text, and -999 shows the fallback for a code in the right domain
  // that has no text of its own.
  struct UrlCase {
    int urlCode;
    const char* text;
  } urlCases[] = {{-1009, "网络异常或没有网络"}, {-1001, "连接超时"},   {-1004, "网络异常或没有网络"},
                  {-1002, "URL格式或协议错误"},  {-1103, "文件读写错误"}, {-1011, "服务器端错误"},
                  {-1202, "安全问题"},           {-1016, "解析数据出错"}, {-999, "未知错误"}};
  for (const UrlCase& c : urlCases) {
    KarvaneError error;
    // The domain decides whether the code is read as a URL loading code. The same -1009 under the
    // form error's domain, further down, gives ret 1 instead of the network text.
    error.domain = KarvaneError::kUrlLoadingDomain;
    error.code = c.urlCode;
    EXPECT_EQ(RWOpenSDKErrorUtil::openSDKErrorFromOSError(error)["msg"], c.text) << c.urlCode;
  }
  // Another domain is an unknown error whatever its code; its dictionary
  // rides along as the extra information.
  KarvaneError other = KarvaneRequest::formError(-1009, {{"error", "x"}});
  const RwErrorDict e = RWOpenSDKErrorUtil::openSDKErrorFromOSError(other);
  EXPECT_EQ(e["ret"], 1);
  EXPECT_EQ(e["RWOpenSDKErrorExtraInfoKey"]["error"], "x");
  // Codes without a text never leave as such.
  EXPECT_FALSE(RWOpenSDKErrorUtil::openSDKErrorMsgForErrorCode(-1));
  // The missing text makes the code itself change: -1 comes out as ret 1, the general unknown
  // error.
  EXPECT_EQ(RWOpenSDKErrorUtil::openSDKErrorWithCode(-1)["ret"], 1);
  EXPECT_EQ(RWOpenSDKErrorUtil::apiResponseFromErrorCode(65536).errorMsg, "设置头像图片过大, 需要小于(3264 * 2448)");
}

// The conversion works in place on the response. A numeric "ret" of 100014 becomes detailRetCode 3
// with its text, while the string "100014" leaves both fields as they were.
TEST(LumoErrors, ConvertTakesANumericRetOnly) {
  APIResponse r;
  r.jsonResponse = {{"ret", 100014}};
  RWOpenSDKErrorUtil::apiResponseConvert(r);
  EXPECT_EQ(r.detailRetCode, 3);
  EXPECT_EQ(r.errorMsg, "请重新登录");
  APIResponse text;
  text.jsonResponse = {{"ret", "100014"}};
  text.errorMsg = "kept";
  RWOpenSDKErrorUtil::apiResponseConvert(text);
  EXPECT_EQ(text.detailRetCode, 0);
  EXPECT_EQ(text.errorMsg, "kept");
  // Only an object can become a response. One without "ret" is still accepted, but gets the
  // unknown-error text and not its own "msg".
  EXPECT_FALSE(RWOpenSDKErrorUtil::apiResponse(nlohmann::json::array()));
  EXPECT_EQ(RWOpenSDKErrorUtil::apiResponse({{"msg", "x"}})->errorMsg, "未知错误");
}

TEST(LumoUrls, TheTwoEscapeSetsDiffer) {
  struct Case {
    const char* value;
    const char* strict;  // query and form values of the requests
    const char* loose;   // URLTools and the page addresses
  } cases[] = {
      {"it's", "it%27s", "it's"},
      {"a@b", "a%40b", "a@b"},
      {"a b&c", "a%20b%26c", "a%20b%26c"},
      {"x=1+2/3?#[]", "x%3D1%2B2%2F3%3F%23%5B%5D", "x%3D1%2B2%2F3%3F%23%5B%5D"},
      {"中", "%E4%B8%AD", "%E4%B8%AD"},
      {"-._~", "-._~", "-._~"},
  };
  // Each value goes through both builders, so one row pins both escape sets. In these rows they
  // part only at the apostrophe and "@".
  for (const Case& c : cases) {
    EXPECT_EQ(KarvaneRequest::serializeURL("http://h/p", {{"v", std::string(c.value)}}), std::string("http://h/p?v=") + c.strict)
        << c.value;
    EXPECT_EQ(URLTools::GetURLWithParam(std::string("http://h/p"), {{"v", c.value}}), std::string("http://h/p?v=") + c.loose)
        << c.value;
  }
  // The request joins an existing query; URLTools always opens one.
  EXPECT_EQ(KarvaneRequest::serializeURL("http://h/p?x=1", {{"a", std::string("1")}, {"b", std::string("2")}}),
            "http://h/p?x=1&a=1&b=2");
  EXPECT_EQ(URLTools::GetURLWithParam(std::string("http://h/p?x=1"), {{"a", "1"}, {"b", "2"}}), "http://h/p?x=1?a=1&b=2");
  // With no parameters the request still appends its "?", whereas URLTools returns the address
  // unchanged.
  EXPECT_EQ(KarvaneRequest::serializeURL("http://h/p", {}), "http://h/p?");
  EXPECT_EQ(URLTools::GetURLWithParam(std::string("http://h/p"), {}), "http://h/p");
  EXPECT_FALSE(URLTools::GetURLWithParam(std::nullopt, {{"a", "1"}}));
}

TEST(LumoUrls, TrimReEscapeAndParameters) {
  // Only the two ends are trimmed, vertical tab and form feed included; the inner spaces and the
  // multi-byte characters stay.
  EXPECT_EQ(URLExtend::trim(" \t\r\n 分享 a b \n\v\f"), "分享 a b");
  EXPECT_EQ(URLExtend::trim(" \n\t "), "");
  struct Case {
    const char* text;
    const char* encoded;  // null: the escapes do not decode
  } cases[] = {
      {"a b", "a%20b"},
      {"a%20b", "a%20b"},               // an escape is not escaped twice
      {"it's@x", "it%27s%40x"},         // the apostrophe and "@" are escaped here
      {"%E4%B8%AD+1", "%E4%B8%AD%2B1"},  // "+" stays a plus, then is escaped
      {"!*();:&=$,/?#[]", "%21%2A%28%29%3B%3A%26%3D%24%2C%2F%3F%23%5B%5D"},
      {"100%", nullptr},
      {"%zz", nullptr},
      {"%ff", nullptr},  // not UTF-8
  };
  for (const Case& c : cases) {
    // The text is decoded first and escaped afterwards, so "a%20b" passes through "a b" and ends
    // as it began. A text whose escapes do not decode yields no value at all.
    const std::optional<std::string> got = URLExtend::stringByEncodeUrl(c.text);
    // The null check has to come first, because building a std::string from a null pointer is
    // undefined.
    if (c.encoded == nullptr) EXPECT_FALSE(got) << c.text;
    else EXPECT_EQ(got, std::string(c.encoded)) << c.text;
  }
  // The second "x" replaces the first and "y" is kept with an empty value. The pair without a name
  // and "z=a=b", with its second equals sign, are both dropped.
  EXPECT_EQ(URLExtend::dictionaryByParseUrlFromSeparator("k://h/p?x=1&y=&=3&z=a=b&x=2", "?"),
            (std::map<std::string, std::string>{{"x", "2"}, {"y", ""}}));
  // Parsing starts right after the given separator, so "?" is an ordinary character here and ends
  // up in the name "b?c". "e" is dropped because "%4" is a cut-off escape.
  EXPECT_EQ(URLExtend::dictionaryByParseUrlFromSeparator("a#b?c=1&d=%E4%B8%AD&e=%4", "#"),
            (std::map<std::string, std::string>{{"b?c", "1"}, {"d", "中"}}));
  EXPECT_TRUE(URLExtend::dictionaryByParseUrlFromSeparator("no separator=1", "?").empty());
}

TEST(LumoDelays, ABlockRunsOnceAfterItsDelayOnTheMainTimers) {
  int64_t now = 1000;
  // The fake clock counts milliseconds while the delays are given in seconds: 0.5 set at 1000
  // falls due at 1500.
  lb::Timers::Main().SetClock([&] { return now; });
  std::vector<int> ran;
  performBlockAfterDelay([&] { ran.push_back(1); }, 0.5);
  performBlockAfterDelay([&] { ran.push_back(2); }, 0);
  const int cancelled = performBlockAfterDelay([&] { ran.push_back(3); }, 0.2);
  lb::Timers::Main().Cancel(cancelled);
  lb::Timers::Main().Run();
  EXPECT_EQ(ran, std::vector<int>{2});
  // At 1499 the first block is still one millisecond short; the next step reaches 1500 and runs
  // it.
  now += 499;
  lb::Timers::Main().Run();
  EXPECT_EQ(ran, std::vector<int>{2});
  now += 1;
  lb::Timers::Main().Run();
  // Running again long after the due times shows that neither finished block repeats and that the
  // cancelled one stays away.
  now += 5000;
  lb::Timers::Main().Run();
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  // The main timers outlive this test and the clock reads a local variable, so the clock must be
  // taken out before the function returns.
  lb::Timers::Main().SetClock(nullptr);
  lb::Timers::Main().Clear();
}

TEST(LumoTokens, TheTransformRoundTripsAndRefusesBadInput) {
  const std::string key = "k3y!";
  // The longest token has 14 bytes against a key of 4, so the key has to repeat. The empty token
  // must still give a value, and the last one holds bytes outside ASCII.
  for (const char* token : {"", "A", "tok-0123456789", "\xc3\xa9t\xc3\xa9"}) {
    const std::optional<std::string> hex = RwApiTool::encryAccessToken(token, key);
    ASSERT_TRUE(hex) << token;
    EXPECT_EQ(hex->size() % 2, 0u) << token;
    EXPECT_EQ(RwApiTool::decodeAccessToken(hex, key), token);
  }
  // "k" XOR "k" is 0, written with its leading zero.
  EXPECT_EQ(RwApiTool::encryAccessToken(std::string("kx"), "k"), "0013");
  // The one-byte key serves both positions: 0x00 XOR 0x6b is "k" and 0x13 XOR 0x6b is "x".
  EXPECT_EQ(RwApiTool::decodeAccessToken(std::string("0013"), "k"), "kx");
  EXPECT_EQ(RwApiTool::decodeAccessToken(std::string("0A13"), "k"), "ax");  // upper-case digits too
  EXPECT_FALSE(RwApiTool::decodeAccessToken(std::string("001"), "k"));       // odd length
  EXPECT_FALSE(RwApiTool::decodeAccessToken(std::string("zz13"), "k"));      // not hex
  // An empty key is refused in both directions, since there is no byte to XOR with.
  EXPECT_FALSE(RwApiTool::decodeAccessToken(std::string("0013"), ""));
  EXPECT_FALSE(RwApiTool::encryAccessToken(std::string("kx"), ""));
  EXPECT_FALSE(RwApiTool::encryAccessToken(std::nullopt, "k"));
  // The helper reads exactly one pair of digits, 15 * 16 + 15 = 255 in either case. A lone digit
  // gives 0, which cannot be told from a real "00".
  EXPECT_EQ(RwApiTool::NSString16toNSNumber("fF"), 255);
  EXPECT_EQ(RwApiTool::NSString16toNSNumber("f"), 0);
}

TEST(LumoTokens, RandomKeysAreAlwaysSixteenHexDigits) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    // The length must hold even when the random value starts with zeros, so leading zeros have to
    // be written out.
    const std::string s = RwApiTool::random16Str();
    ASSERT_EQ(s.size(), 16u) << s;
    EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos) << s;
    seen.insert(s);
  }
  // Sixteen hex digits are 64 bits, so a repeat among 64 draws would point to a broken random
  // source, not to chance.
  EXPECT_EQ(seen.size(), 64u);
}

TEST(LumoResponse, TheArchiveKeepsEverythingButUserData) {
  APIResponse r;
  r.detailRetCode = 3;
  r.retCode = 1;
  r.seq = 1007;
  r.errorMsg = "请重新登录";
  r.jsonResponse = {{"ret", 100014}, {"list", {1, 2}}};
  r.message = "{\"ret\":100014}";
  r.userData = "tag";
  const std::optional<APIResponse> back = APIResponse::initWithCoder(r.encodeWithCoder());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->detailRetCode, 3);
  EXPECT_EQ(back->retCode, 1);
  EXPECT_EQ(back->seq, 1007);
  EXPECT_EQ(back->errorMsg, r.errorMsg);
  EXPECT_EQ(back->jsonResponse, r.jsonResponse);
  EXPECT_EQ(back->message, r.message);
  EXPECT_TRUE(back->userData.is_null());
  // Wrong kinds read as nothing; anything but a dictionary is refused.
  const std::vector<uint8_t> odd = *lb::PropertyList::WriteBinary({{"retCode", "1"}, {"seq", 5}});
  // The string "1" is not converted to a number: retCode falls back to 0 while seq from the same
  // archive is still read.
  EXPECT_EQ(APIResponse::initWithCoder(odd)->retCode, 0);
  EXPECT_EQ(APIResponse::initWithCoder(odd)->seq, 5);
  EXPECT_TRUE(APIResponse::initWithCoder(APIResponse().encodeWithCoder())->jsonResponse.is_null());
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(APIResponse::initWithCoder(*lb::PropertyList::WriteBinary(nlohmann::json::array({1}))));
  EXPECT_FALSE(APIResponse::initWithCoder({0x01, 0x02}));
}

TEST(LumoSchemes, OnlyDeclaredSchemesCount) {
  lbtest::TempDir dir;
  // Both folders are redirected into the temporary directory, so the scheme check reads the
  // property list written below.
  lbtest::ScopedFolders folders(dir.path() + "/bundle", dir.path() + "/data");
  // Only a dictionary entry whose CFBundleURLSchemes is an array counts. The bare string
  // "karvane1" and the single string "karvane2" are therefore both ignored.
  dir.Write("bundle/Info.xml",
            "<plist><dict><key>CFBundleURLTypes</key><array>"
            "<string>karvane1</string>"
            "<dict><key>CFBundleURLSchemes</key><string>karvane2</string></dict>"
            "<dict><key>CFBundleURLName</key><string>x</string><key>CFBundleURLSchemes</key>"
            "<array><string>other</string><string>karvane100000001</string></array></dict>"
            "</array></dict></plist>");
  EXPECT_TRUE(RwApiTool::isRegistSchemeInfoPlistFile(std::string("karvane100000001")));
  EXPECT_TRUE(RwApiTool::isRegistSchemeInfoPlistFile(std::string("other")));
  // The comparison is case-sensitive, and an empty scheme is refused like an undeclared one.
  for (const char* no : {"Karvane100000001", "karvane1", "karvane2", ""})
    EXPECT_FALSE(RwApiTool::isRegistSchemeInfoPlistFile(std::string(no))) << no;
  EXPECT_FALSE(RwApiTool::isRegistSchemeInfoPlistFile(std::nullopt));
}

TEST(LumoWindows, OnlyTheApplicationsOwnWindowsMove) {
  RwWindow app{"<UIWindow: 0x1>", true, 0, 0, 960, 640};
  RwWindow keyboard{"<UITextEffectsWindow: 0x2>", true, 0, 0, 960, 640};
  RwWindow alert{"<_UIAlertNormalizingOverlayWindow: 0x3>", true, 0, 0, 960, 640};
  RwWindow kept{"<UIWindow: 0x4>", true, 0, 0, 960, 640};
  RwWindow view{"<UIView: 0x5>", false, 0, 0, 10, 10};
  // The keyboard and alert windows carry the same flag and frame as the application's, so only
  // their description tells them apart. "kept" looks like an ordinary window and stays only
  // because it is in the exception list.
  const std::vector<RwWindow*> all = {&app, &keyboard, &alert, &kept, &view};
  for (bool animated : {false, true}) {
    RwApiTool::MoveAllWindowOutOfScreen(all, {&kept}, animated, 960);
    // The new position can be read at once in the animated pass too. Moving back to 0 lets the
    // second pass start from the same state.
    EXPECT_EQ(app.x, 960);
    for (const RwWindow* w : {&keyboard, &alert, &kept, &view}) EXPECT_EQ(w->x, 0) << w->description;
    RwApiTool::MoveAllWindowIntoScreen(all, {&kept}, animated, 960);
    EXPECT_EQ(app.x, 0);
  }
}

}  // namespace
