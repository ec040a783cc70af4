/*
 * Gives the SDK its common tools: archiving responses, shifting windows, building and parsing
 * queries, transforming tokens, making random names and translating error codes. Errors take one
 * path: a server or system code is mapped to an SDK code, openSDKErrorWithCode turns that into a
 * dictionary with "ret" and "msg", and apiResponse turns the dictionary into an APIResponse. The
 * counter behind seq is the one piece of state kept between calls; the information file is read
 * anew on each query.
 */
#include "sdk/social1/rw_api_tool.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstring>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/plist_file.h"
#include "platform/property_list.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/url_escape.h"

using Json = nlohmann::json;

// [SECTION] errors of requests

std::string KarvaneError::localizedDescription() const {
  // A description given with the error wins. The composed text is cut to fit the buffer when the
  // domain is long, and snprintf still terminates it.
  if (!description.empty()) return description;
  char text[160];
  std::snprintf(text, sizeof text, "The operation could not be completed. (%s error %d.)", domain.c_str(), code);
  return text;
}

// [SECTION] APIResponse

std::vector<uint8_t> APIResponse::encodeWithCoder() const {
  Json archive = Json::object();
  archive["detailRetCode"] = detailRetCode;
  archive["retCode"] = retCode;
  archive["seq"] = seq;
  archive["errorMsg"] = errorMsg;
  // A property list has no null, so a null response is left out; initWithCoder turns the missing
  // key back into null. If writing fails, the result is an empty vector.
  if (!jsonResponse.is_null()) archive["jsonResponse"] = jsonResponse;
  archive["message"] = message;
  return lb::PropertyList::WriteBinary(archive).value_or(std::vector<uint8_t>());
}

// Only an archive that is no dictionary is refused. A missing field or one of the wrong type falls
// back to 0 or an empty text, so a partial response still comes through.
std::optional<APIResponse> APIResponse::initWithCoder(const std::vector<uint8_t>& archive) {
  std::optional<Json> read = lb::PropertyList::Read(archive);
  if (!read || !read->is_object()) {
    LB_LOG("APIResponse::initWithCoder: not an archived response (%zu bytes)", archive.size());
    return std::nullopt;
  }
  const Json& in = *read;
  auto integer = [&](const char* key) {
    // contains() must come first, because reading a missing key of a const Json with [] is
    // undefined.
    const Json v = in.contains(key) ? in[key] : Json();
    return v.is_number_integer() ? static_cast<int>(v.get<long long>()) : 0;
  };
  auto text = [&](const char* key) {
    const Json v = in.contains(key) ? in[key] : Json();
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  APIResponse r;
  r.detailRetCode = integer("detailRetCode");
  r.retCode = integer("retCode");
  r.seq = integer("seq");
  r.errorMsg = text("errorMsg");
  r.jsonResponse = in.contains("jsonResponse") ? in["jsonResponse"] : Json();
  r.message = text("message");
  return r;
}

// [SECTION] RwApiTool

namespace {

// Windows whose description starts with one of the two system class names stay where they are, as
// do null entries, entries that are not windows and those listed in `keep`. rfind with position 0
// tests the start of the text alone.
bool Skipped(const RwWindow* w, const std::vector<const RwWindow*>& keep) {
  if (w == nullptr || !w->isWindow) return true;
  if (w->description.rfind("<UITextEffectsWindow", 0) == 0) return true;
  if (w->description.rfind("<_UIAlertNormalizingOverlayWindow", 0) == 0) return true;
  for (const RwWindow* k : keep)
    if (k == w) return true;
  return false;
}

// Shifts by a distance and remembers nothing, so moving out and back restores the positions only
// if both calls get the same windows, `keep` list and width. A window at x 0 with width 320 goes
// to 320 and returns to 0.
void MoveAll(const std::vector<RwWindow*>& windows, const std::vector<const RwWindow*>& keep, bool animation,
             double dx) {
  for (RwWindow* w : windows) {
    if (Skipped(w, keep)) continue;
    if (animation) {
      RwApiTool::MoveWindowAnimation(w, 0, w->x + dx, w->y, w->width, w->height, 0.3);
    } else {
      w->x += dx;
    }
  }
}

// UTF-16 code units of UTF-8 text (the characters the token transform works on).
std::u16string Utf16(const std::string& utf8) {
  // A code point above 0xFFFF becomes a surrogate pair. For 0x1F600 the offset is 0xF600: its
  // upper bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give 0xDE00.
  std::u16string out;
  for (wchar_t c : ::Utf8ToWString(std::string_view(utf8))) {
    const uint32_t cp = static_cast<uint32_t>(c);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The strings of CFBundleURLSchemes of every dictionary of CFBundleURLTypes,
// read as a property list (a key given twice takes its last value).
std::vector<std::string> DeclaredSchemes() {
  // A missing or malformed level yields fewer schemes or none, not an error, so callers see an
  // undeclared scheme and an unreadable file alike.
  std::vector<std::string> schemes;
  const std::optional<Json> info = lb::ReadPlistFile(lb::AppInfo::PathOf(lb::AppInfo::kMainFile));
  if (!info || !info->is_object()) return schemes;
  const auto types = info->find("CFBundleURLTypes");
  if (types == info->end() || !types->is_array()) return schemes;
  for (const Json& t : *types) {
    if (!t.is_object()) continue;
    const auto list = t.find("CFBundleURLSchemes");
    if (list == t.end() || !list->is_array()) continue;
    for (const Json& s : *list)
      if (s.is_string()) schemes.push_back(s.get<std::string>());
  }
  return schemes;
}

}  // namespace

// None covers an unreadable information file, a missing "karvaneSDKResource" entry and one that is
// not a dictionary.
std::optional<nlohmann::json> RwApiTool::getAppDefinePath() {
  const std::optional<Json> info = lb::ReadPlistFile(lb::AppInfo::PathOf(lb::AppInfo::kMainFile));
  if (!info || !info->is_object()) return std::nullopt;
  const auto settings = info->find("karvaneSDKResource");
  if (settings == info->end() || !settings->is_object()) return std::nullopt;
  return *settings;
}

void RwApiTool::MoveAllWindowOutOfScreen(const std::vector<RwWindow*>& windows,
                                         const std::vector<const RwWindow*>& keep, bool animation,
                                         double screenWidth) {
  MoveAll(windows, keep, animation, screenWidth);
}

void RwApiTool::MoveAllWindowIntoScreen(const std::vector<RwWindow*>& windows,
                                        const std::vector<const RwWindow*>& keep, bool animation,
                                        double screenWidth) {
  MoveAll(windows, keep, animation, -screenWidth);
}

void RwApiTool::MoveWindowAnimation(RwWindow* window, int animationId, double x, double y, double width,
                                    double height, double seconds) {
  (void)seconds;
  // The window takes its final frame at once, whatever the duration. An id other than 0 changes
  // nothing.
  if (window == nullptr || animationId != 0) return;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
}

// The base "b" with a=1 and c=2 gives "b?a=1&c=2". The first pair is joined with "?" whatever the
// base holds, so the base must not have a query yet. Values are escaped but keys are not, so keys
// must already be fit for a URL.
std::optional<std::string> RwApiTool::GetURLWithParam(const std::optional<std::string>& base,
                                                      const RwParams& params) {
  if (!base) return std::nullopt;
  std::string url = *base;
  bool first = true;
  for (const auto& [key, value] : params) {
    url += first ? "?" : "&";
    first = false;
    url += key + "=" + lumourl::EscapeLoose(value);
  }
  return url;
}

// The comparison is exact, letter case included.
bool RwApiTool::isRegistSchemeInfoPlistFile(const std::optional<std::string>& scheme) {
  if (!scheme) return false;
  for (const std::string& s : DeclaredSchemes())
    if (s == *scheme) return true;
  return false;
}

RwParams RwApiTool::SDKInfo() {
  const std::string os = LumoServers::SystemVersion();
  // "status_version" is the leading whole number of the system version: "10.3.1" gives "10", and a
  // text that starts with no number gives "0".
  return {{"sdkv", "2.51"},
          {"sdkp", "i"},
          {"status_os", os},
          {"status_machine", RWOSDKdeviceMachine()},
          {"status_version", std::to_string(std::atoi(os.c_str()))}};
}

std::string RwApiTool::RWOSDKdeviceMachine() {
  const std::string machine = GetMachineName();
  return machine.empty() ? "i386" : machine;
}

// Each UTF-16 unit of the token is XORed with the key, which repeats when it is shorter, and
// written as hex: "A" (0x41) under the key "a" (0x61) gives "20". decodeAccessToken restores the
// token when token and key hold only units up to 0xFF, since larger ones need more than the two
// digits it reads.
std::optional<std::string> RwApiTool::encryAccessToken(const std::optional<std::string>& token,
                                                       const std::string& key) {
  if (!token || key.empty()) return std::nullopt;
  const std::u16string t = Utf16(*token), k = Utf16(key);
  if (k.empty()) return std::nullopt;
  std::string out;
  char digits[8];
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned x = static_cast<unsigned>(t[i] ^ k[i % k.size()]);
    // The leading zero keeps small results two digits wide; without it the pairs would shift on
    // decoding.
    std::snprintf(digits, sizeof digits, x <= 15 ? "0%x" : "%x", x);
    out += digits;
  }
  return out;
}

// The inverse of encryAccessToken: "20" under the key "a" is 0x20 ^ 0x61 = 0x41, so "A". An odd
// length is refused because the text is read in pairs, and an empty text decodes to an empty one.
std::optional<std::string> RwApiTool::decodeAccessToken(const std::optional<std::string>& hex,
                                                        const std::string& key) {
  if (!hex || key.empty() || hex->size() % 2 != 0) return std::nullopt;
  const std::u16string k = Utf16(key);
  if (k.empty()) return std::nullopt;
  std::string out;
  for (size_t i = 0; i + 1 < hex->size(); i += 2) {
    // Anything but hex digits is refused: the pair rule would read any
    // character as some digit and hand back garbage as a token.
    if (!IsHexDigit((*hex)[i]) || !IsHexDigit((*hex)[i + 1])) return std::nullopt;
    const int b = NSString16toNSNumber(hex->substr(i, 2));
    // i advances by two characters per unit, so i / 2 is the position in the token and picks the
    // same key unit as the encoding did.
    lb::AppendUtf8(out, static_cast<uint32_t>((b ^ k[(i / 2) % k.size()]) & 0xFF));
  }
  return out;
}

// The low four bits of '0' to '9' are their values, and adding 9 does the same for letters of
// either case: 'f' is 0x66, plus 9 is 0x6F, so 15. "7f" gives 7 * 16 + 15 = 127. Characters that
// are not hex digits still yield a number, so the caller has to check them first.
int RwApiTool::NSString16toNSNumber(const std::string& pair) {
  if (pair.size() != 2) return 0;
  auto digit = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return (v <= '9' ? v : v + 9) & 0x0F;
  };
  return digit(pair[0]) * 16 + digit(pair[1]);
}

std::string RwApiTool::random16Str() {
  uint8_t bytes[8];
  size_t got = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // from `got` until eight bytes are there. They make 16 hex characters.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The call does not fail once the pool is ready; should it, the
      // device file is the same source by another door.
      LB_LOG("RwApiTool::random16Str: getrandom failed, reading the random device");
      std::random_device device;
      // Starts at `got`, so bytes already received are kept.
      for (size_t i = got; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(device());
      break;
    }
    got += static_cast<size_t>(n);
  }
  std::string out;
  char digits[3];
  for (uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

// Counts "1", "2" and so on for the life of the process. The counter is not atomic, so calls
// belong on one thread.
std::string RwApiTool::seq() {
  static unsigned counter = 0;
  return std::to_string(++counter);
}

// [SECTION] RWOpenSDKErrorUtil

std::optional<std::string> RWOpenSDKErrorUtil::openSDKErrorMsgForErrorCode(int code) {
  // An unknown code gives none, not a general message; openSDKErrorWithCode relies on that to
  // recognise it.
  switch (code) {
    case -2: return "不支持的接口";
    case 0: return "操作成功";
    case 1: return "未知错误";
    case 2: return "用户取消";
    case 3: return "请重新登录";
    case 4: return "应用没有操作权限";
    case 5: return "网络异常或没有网络";
    case 6: return "URL格式或协议错误";
    case 7: return "解析数据出错";
    case 8: return "传入参数有误";
    case 9: return "连接超时";
    case 10: return "安全问题";
    case 11: return "文件读写错误";
    case 12: return "服务器端错误";
    case 13: return "页面错误";
    case 65536: return "设置头像图片过大, 需要小于(3264 * 2448)";
    default: return std::nullopt;
  }
}

RwErrorDict RWOpenSDKErrorUtil::openSDKErrorWithCode(int code, const Json& extraInfo) {
  std::optional<std::string> msg = openSDKErrorMsgForErrorCode(code);
  if (!msg) {
    // The code is replaced along with the message so that "ret" and "msg" agree: 42 comes out as
    // 1.
    code = 1;
    msg = openSDKErrorMsgForErrorCode(1);
  }
  Json error = {{"ret", code}, {"msg", *msg}};
  if (!extraInfo.is_null()) error["RWOpenSDKErrorExtraInfoKey"] = extraInfo;
  return error;
}

// Server codes do not reach the caller as they are: 100014 becomes 3, 100031 becomes 4, 0 stays 0,
// and a code not listed here counts as 8.
RwErrorDict RWOpenSDKErrorUtil::openSDKErrorWithCommonServerCode(long long serverCode, const Json& extraInfo) {
  int code = 8;
  switch (serverCode) {
    case 0: code = 0; break;
    case 100014: case 100015: case 100023: case 100024: case 100025: case 100026: case 100027: case 100030:
      code = 3;
      break;
    case 100031: code = 4; break;
    default: break;
  }
  return openSDKErrorWithCode(code, extraInfo);
}

RwErrorDict RWOpenSDKErrorUtil::openSDKErrorFromOSError(const KarvaneError& error) {
  // The numbers mean something only within the URL loading domain, so an error of another domain
  // becomes 1 whatever its code.
  const int code = error.domain == KarvaneError::kUrlLoadingDomain ? filterURLErrorCode(error.code) : 1;
  return openSDKErrorWithCode(code, error.userInfo);
}

// The bounds are inclusive and the groups do not overlap, so the order of the tests does not
// matter. For example, -1001 gives 9, -1009 gives 5, and a code in no group gives 1.
int RWOpenSDKErrorUtil::filterURLErrorCode(int c) {
  auto in = [c](int low, int high) { return c >= low && c <= high; };
  if (in(-3007, -3000) || in(-1103, -1100) || c == -1021 || c == -1008) return 11;
  if (c == -2000 || in(-1206, -1200) || c == -1013 || c == -1012) return 10;
  if (in(-1020, -1018) || c == -1009 || in(-1006, -1003)) return 5;
  if (in(-1017, -1015)) return 7;
  if (c == -1014 || c == -1011 || c == -1010 || c == -1007) return 12;
  if (c == -1002 || c == -1000) return 6;
  if (c == -1001) return 9;
  return 1;
}

std::optional<APIResponse> RWOpenSDKErrorUtil::apiResponse(const Json& error) {
  if (!error.is_object()) return std::nullopt;
  APIResponse r;
  const Json ret = error.contains("ret") ? error["ret"] : Json();
  if (ret.is_number()) {
    // A fractional "ret" loses its fraction. retCode is not set here and keeps its default.
    r.detailRetCode = ret.is_number_float() ? static_cast<int>(ret.get<double>()) : static_cast<int>(ret.get<long long>());
    r.errorMsg = error.contains("msg") && error["msg"].is_string() ? error["msg"].get<std::string>() : std::string();
  } else {
    r.detailRetCode = 1;
    r.errorMsg = "未知错误";
  }
  return r;
}

// openSDKErrorWithCode builds a dictionary for any code, so the optional has a value and can be
// read directly.
APIResponse RWOpenSDKErrorUtil::apiResponseFromErrorCode(int code) {
  return *apiResponse(openSDKErrorWithCode(code));
}

// Translates the server's own "ret" inside the response: 100030 sets detailRetCode to 3 with the
// matching message. retCode, seq and message stay as they are, and without a numeric "ret" nothing
// changes.
void RWOpenSDKErrorUtil::apiResponseConvert(APIResponse& response) {
  const Json& json = response.jsonResponse;
  if (!json.is_object() || !json.contains("ret") || !json["ret"].is_number()) return;
  const Json& ret = json["ret"];
  const long long code = ret.is_number_float() ? static_cast<long long>(ret.get<double>()) : ret.get<long long>();
  std::optional<APIResponse> converted = apiResponse(openSDKErrorWithCommonServerCode(code));
  response.detailRetCode = converted->detailRetCode;
  response.errorMsg = converted->errorMsg;
}

// [SECTION] PerformBlockAfterDelay

int performBlockAfterDelay(std::function<void()> block, double seconds) {
  // Zero, negative and not-a-number delays become 0, since the comparison fails for each of them;
  // 0.25 becomes 250 milliseconds.
  const double ms = seconds > 0 ? seconds * 1000.0 : 0.0;
  // A delay past a day is a caller's slip, not a wait.
  const int64_t delay = static_cast<int64_t>(std::llround(std::min(ms, 86400000.0)));
  return lb::Timers::Main().After(delay, [block = std::move(block)] {
    // Calling an empty std::function would throw, so an empty block lets the timer pass without
    // effect.
    if (block) block();
  });
}

// [SECTION] URLExtend

std::string URLExtend::trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  // A non-blank character exists at this point, so the search from the end finds one too: "  a b "
  // has them at 2 and 4 and gives the three characters "a b".
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

std::optional<std::string> URLExtend::stringByEncodeUrl(const std::string& text) {
  // Unescaping first keeps text that is already escaped from being escaped twice. None comes back
  // when it does not unescape.
  const std::optional<std::string> plain = lumourl::Unescape(text);
  if (!plain) return std::nullopt;
  return lumourl::EscapeStrict(*plain);
}

// "x?a=1&b=2&c&d=1=2" split at "?" gives a and b; "c" has no "=" and the last piece has two.
std::map<std::string, std::string> URLExtend::dictionaryByParseUrlFromSeparator(const std::string& text,
                                                                               const std::string& separator) {
  std::map<std::string, std::string> out;
  // find() would match an empty separator at position 0, so it is treated as not found and gives
  // an empty map.
  const size_t at = separator.empty() ? std::string::npos : text.find(separator);
  if (at == std::string::npos) return out;
  const std::string rest = text.substr(at + separator.size());
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t amp = rest.find('&', start);
    const std::string piece = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    const size_t eq = piece.find('=');
    if (eq != std::string::npos && eq > 0 && piece.find('=', eq + 1) == std::string::npos) {
      // Unescaped after the split, so an escaped "&" or "=" inside a value does not break the pair
      // apart. If either half fails to unescape, the pair is skipped.
      std::optional<std::string> name = lumourl::Unescape(piece.substr(0, eq));
      std::optional<std::string> value = lumourl::Unescape(piece.substr(eq + 1));
      if (name && value) out[*name] = *value;
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}
