// The Lumo SDK's shared tools, its error vocabulary and the result record
// of its open-API calls.
//
// Error texts are the SDK's own (Chinese) and go to the application as
// they stand; codes without a text never leave RWOpenSDKErrorUtil.
//
// Main thread only.
//
// [SECTION] errors of requests
// [SECTION] APIResponse
// [SECTION] RwApiTool
// [SECTION] RWOpenSDKErrorUtil
// [SECTION] PerformBlockAfterDelay
// [SECTION] URLExtend
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// [SECTION] errors of requests

// An error of a request: its domain, code and the dictionary that came
// with it (a server's answer, or nothing).
struct KarvaneError {
  // The SDK's own errors (a refused answer).
  static constexpr const char* kKarvaneDomain = "karvaneErrDomain";
  // Failures of the transfer itself, with the URL-loading codes (-1001
  // timed out, -1004 no connection, ...).
  static constexpr const char* kUrlLoadingDomain = "URLLoading";

  std::string domain;
  int code = 0;
  nlohmann::json userInfo;  // an object or null
  // The text a person reads: the transfer's reason, or the general text
  // of the domain and code.
  std::string description;

  std::string localizedDescription() const;
};

// [SECTION] APIResponse

class APIResponse {
 public:
  int detailRetCode = 0;  // an SDK error code, or 0
  int retCode = 0;        // 0 success, 1 failure (transfer or answer)
  int seq = 0;
  std::string errorMsg;
  nlohmann::json jsonResponse;  // the parsed answer, or null
  std::string message;          // the answer's body as text
  nlohmann::json userData;      // the caller's tag; never archived

  // The keyed archive: a binary property-list dictionary of the six
  // archived properties under their own names ("detailRetCode", "retCode",
  // "seq" as integers; "errorMsg", "message" as strings; "jsonResponse" as
  // it is, left out when there is none). Empty only for an answer no
  // property list can hold (nested too deep).
  std::vector<uint8_t> encodeWithCoder() const;
  // None for bytes that are not such a dictionary; a key that is missing or
  // of another kind reads as 0, empty or null.
  static std::optional<APIResponse> initWithCoder(const std::vector<uint8_t>& archive);
};

// [SECTION] RwApiTool

// Parameters in the order they are given.
using RwParams = std::vector<std::pair<std::string, std::string>>;

// One of the application's windows as the window moves see it: what it
// calls itself and its frame.
struct RwWindow {
  std::string description;  // the system's keyboard and alert windows begin "<UITextEffectsWindow" ...
  bool isWindow = true;     // false: some other view in the list, never moved
  double x = 0, y = 0, width = 0, height = 0;
};

class RwApiTool {
 public:
  // Moves every window of `windows` but those in `keep` (and the system's
  // keyboard and alert windows) one screen width right (out) or left (in).
  static void MoveAllWindowOutOfScreen(const std::vector<RwWindow*>& windows, const std::vector<const RwWindow*>& keep,
                                       bool animation, double screenWidth);
  static void MoveAllWindowIntoScreen(const std::vector<RwWindow*>& windows, const std::vector<const RwWindow*>& keep,
                                      bool animation, double screenWidth);
  // Nothing here animates windows: an animation of id 0 lands at once.
  static void MoveWindowAnimation(RwWindow* window, int animationId, double x, double y, double width, double height,
                                  double seconds);

  // `base` and the parameters as a query; the ASCII apostrophe and "@" are
  // left as they are. None for no base.
  static std::optional<std::string> GetURLWithParam(const std::optional<std::string>& base, const RwParams& params);
  // Whether the information file declares `scheme` among its URL types.
  static bool isRegistSchemeInfoPlistFile(const std::optional<std::string>& scheme);
  // "sdkv", "sdkp", "status_os", "status_machine", "status_version".
  static RwParams SDKInfo();
  // The information file's "karvaneSDKResource" dictionary (the SDK's
  // resource settings, such as "NavigationBar"); none when it is missing
  // or not a dictionary.
  static std::optional<nlohmann::json> getAppDefinePath();
  // The kernel's machine text, "i386" when it is empty.
  static std::string RWOSDKdeviceMachine();

  // The reversible token transform of the browser road: each character
  // XOR the repeating key, as lower-case hex (two digits at least).
  static std::optional<std::string> encryAccessToken(const std::optional<std::string>& token, const std::string& key);
  static std::optional<std::string> decodeAccessToken(const std::optional<std::string>& hex, const std::string& key);
  static int NSString16toNSNumber(const std::string& pair);
  // 16 lower-case hex digits from the system's random source: it guards
  // the token of the browser road, so it is never short or predictable.
  static std::string random16Str();
  // A process-wide counter as text, "1" first.
  static std::string seq();
};

// [SECTION] RWOpenSDKErrorUtil

// The SDK's error dictionary: "ret" (number), "msg" (text) and, when there
// is one, "RWOpenSDKErrorExtraInfoKey".
using RwErrorDict = nlohmann::json;

class RWOpenSDKErrorUtil {
 public:
  static std::optional<std::string> openSDKErrorMsgForErrorCode(int code);
  static RwErrorDict openSDKErrorWithCode(int code, const nlohmann::json& extraInfo = nullptr);
  static RwErrorDict openSDKErrorWithCommonServerCode(long long serverCode, const nlohmann::json& extraInfo = nullptr);
  static RwErrorDict openSDKErrorFromOSError(const KarvaneError& error);
  static int filterURLErrorCode(int urlErrorCode);
  // None when `error` is not an object.
  static std::optional<APIResponse> apiResponse(const nlohmann::json& error);
  static APIResponse apiResponseFromErrorCode(int code);
  // A server answer's "ret" becomes the response's detail code and text.
  static void apiResponseConvert(APIResponse& response);
};

// [SECTION] PerformBlockAfterDelay

// Runs `block` once on the main timers after `seconds` (0 or less: at their
// next run). The answer is the timer's id, for a receiver that goes away
// first to cancel it with lb::Timers::Main().Cancel.
int performBlockAfterDelay(std::function<void()> block, double seconds);

// [SECTION] URLExtend

struct URLExtend {
  // Without leading and trailing white space and line breaks.
  static std::string trim(const std::string& text);
  // Percent escapes decoded, then everything but letters, digits and
  // "-._~" escaped again (UTF-8). None when the escapes do not decode.
  static std::optional<std::string> stringByEncodeUrl(const std::string& text);
  // The pairs after the first `separator`: a piece splitting at "=" into
  // exactly two parts, the first not empty, both percent-decoded ("+"
  // stays); a later name replaces an earlier one; other pieces, and pairs
  // that do not decode, are skipped.
  static std::map<std::string, std::string> dictionaryByParseUrlFromSeparator(const std::string& text,
                                                                              const std::string& separator);
};
