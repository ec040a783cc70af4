// KarvaneOAuth's open-API calls, its story share and its head-picture
// calls. Each call is one APIBase kept in apiRequests_ until its answer.
//
// [SECTION] the calls
// [SECTION] story share
// [SECTION] head picture
#include <algorithm>
#include <cmath>

#include "platform/app_info.h"
#include "platform/captions.h"
#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/notif.h"
#include "platform/timers.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/open_api.h"
#include "sdk/social1/rw_web_view_kit.h"

namespace {

using Json = nlohmann::json;

// One row holds what differs between the plain open-API calls. SendOpenApi reads the request side
// of it and OnOpenApiResponse the answer side, so a new call needs a row, an index and a public
// method but no code of its own.
struct OpenApiCall {
  const char* path;
  const char* httpMethod;
  bool converted;   // detail code and text rewritten from the answer's "ret"
  bool reportsUse;  // an API-use report after the send
  // A pointer to the delegate's method, called on whatever session delegate is set when the answer
  // comes, not on the one set at the send.
  void (KarvaneSessionDelegate::*deliver)(const APIResponse&);
};

// The values are row numbers in kCalls, so both lists must keep the same order: kAddShare is 3,
// and row 3, counted from 0, is "share/add_share".
enum CallIndex : size_t {
  kGetUserInfo,
  kGetListAlbum,
  kGetListPhoto,
  kAddShare,
  kUploadPic,
  kAddAlbum,
  kAddOneBlog,
  kCheckPageFans,
  kAddTopic,
  kGetVipInfo,
  kGetVipRichInfo,
  kMatchNickTips,
  kGetIntimateFriends,
  kCallCount
};

constexpr OpenApiCall kCalls[] = {
    {"user/get_simple_userinfo", "GET", false, false, &KarvaneSessionDelegate::getUserInfoResponse},
    {"photo/list_album", "GET", false, false, &KarvaneSessionDelegate::getListAlbumResponse},
    {"photo/list_photo", "GET", false, false, &KarvaneSessionDelegate::getListPhotoResponse},
    {"share/add_share", "POST", false, true, &KarvaneSessionDelegate::addShareResponse},
    {"photo/upload_pic", "POST", false, true, &KarvaneSessionDelegate::uploadPicResponse},
    {"photo/add_album", "POST", false, false, &KarvaneSessionDelegate::addAlbumResponse},
    {"blog/add_one_blog", "POST", false, false, &KarvaneSessionDelegate::addOneBlogResponse},
    {"user/check_page_fans", "GET", false, false, &KarvaneSessionDelegate::checkPageFansResponse},
    {"shuoshuo/add_topic", "POST", false, true, &KarvaneSessionDelegate::addTopicResponse},
    {"user/get_vip_info", "GET", true, false, &KarvaneSessionDelegate::getVipInfoResponse},
    {"user/get_vip_rich_info", "GET", true, false, &KarvaneSessionDelegate::getVipRichInfoResponse},
    {"friends/match_nick_tips_brume", "GET", true, false, &KarvaneSessionDelegate::matchNickTipsResponse},
    {"friends/get_intimate_friends_brume", "GET", true, false, &KarvaneSessionDelegate::getIntimateFriendsResponse},
};
// Catches a missing or extra row only. Two rows swapped would still compile and send the wrong
// path, so check the order by hand.
static_assert(sizeof(kCalls) / sizeof(kCalls[0]) == kCallCount, "one row a call");

constexpr const char* kStoryPath = "/open/mobile/sendstory/sdk_sendstory_v1.3.html";
// The story page's window title; its watch knows the window by it.
const std::string& StoryTitle() { return lb::CaptionText(lb::Caption::kShare); }
constexpr const char* kHeadpicPath = "user/set_user_face";
constexpr int kHeadpicTooLarge = 65536;
constexpr int kJpegQuality = 50;

// A string is taken as it is, since dump() would put it in quotes. Other values become their JSON
// text: the number 5 gives "5", true gives "true".
std::string TextOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The story page: the platform's web site, whose base the information
// file names.
std::string StoryPage() {
  // Trailing slashes go because kStoryPath starts with one. Without a base the result is empty,
  // which sendStory takes as a refusal.
  std::string base = lb::AppInfo::StringOr("LumoWebURL", "");
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base.empty() ? std::string() : base + kStoryPath;
}

}  // namespace

// The story page's window reports its navigations here; the result
// address never loads.
class KarvaneStoryWatch : public RWWebViewKitDelegate {
 public:
  // The login is held weakly, so a navigation reported after the login object has gone finds null
  // and is let through.
  explicit KarvaneStoryWatch(KarvaneOAuth* login) : login_(login) {}
  bool webViewKitShouldStartLoadWithRequest(RWWebViewKit* kit, const std::string& url, lb::WebNavigation) override {
    KarvaneOAuth* login = login_.get();
    // Only the login's current web window under the story title is watched. Other pages load as
    // usual, even if their addresses look like a result.
    if (login == nullptr || login->tcUiKit() == nullptr || kit != login->tcUiKit()->webViewKit() ||
        kit->webTitle().value_or("") != StoryTitle())
      return true;
    // The sense is turned round: catchStoryResult says true for an address it took, and false here
    // stops that address from loading.
    return !login->catchStoryResult(url);
  }
  void webViewKitDidFinishedWithError(RWWebViewKit*, const KarvaneError*) override {
    if (KarvaneOAuth* login = login_.get()) login->storyPageClosed();
  }

 private:
  KarvaneWeak<KarvaneOAuth> login_;
};

// [SECTION] the calls

int KarvaneOAuth::SendApi(const std::string& path, const std::string& httpMethod, KarvaneParams params,
                          APIBase::Selector selector, bool progress) {
  // Progress is reported to this object only when asked for; the two picture uploads ask for it.
  auto base = std::make_shared<APIBase>(this, std::move(selector), httpMethod, nullptr, progress ? this : nullptr);
  // Kept before the request is opened, so that an answer finds its entry under its sequence
  // number. The local pointer also keeps the call alive until its number is returned below.
  apiRequests_[std::to_string(base->seq())] = base;
  // The account road needs both uin and skey. With either one empty the call goes to the open-API
  // servers with the access token and open id instead.
  if (!uin_.empty() && !skey_.empty()) {
    base->openUrlBySkey(LumoServers::AccountApiBase() + "/" + path, skey_, uin_, appId_, std::move(params));
  } else {
    base->openUrl(LumoServers::OpenApiBase() + "/" + path, accessToken_, openId_, appId_, std::move(params));
  }
  return base->seq();
}

// Sends the call of one kCalls row. The row index travels in the selector, so that the answer
// finds the same row again.
int KarvaneOAuth::SendOpenApi(size_t call, KarvaneParams params) {
  const OpenApiCall& c = kCalls[call];
  APIBase::Selector selector = [this, call](const APIResponse& r) { OnOpenApiResponse(call, r); };
  // SetUserHeadpic clears userGetUserInfo_ just before it asks for the nickname itself. The mark
  // serves one call: it is set back here, and that answer goes to the head-picture screen, not to
  // the session delegate. The next getUserInfo is an ordinary one again.
  if (call == kGetUserInfo && !userGetUserInfo_) {
    userGetUserInfo_ = true;
    selector = [this](const APIResponse& r) { getUserInfoNotUserResponse(r); };
  }
  const int seq = SendApi(c.path, c.httpMethod, std::move(params), std::move(selector), call == kUploadPic);
  if (c.reportsUse) RWDataReport::zedaReportApi(c.path);
  return seq;
}

// The answer is taken by value because the conversion below rewrites it before delivery.
void KarvaneOAuth::OnOpenApiResponse(size_t call, APIResponse response) {
  deleteAPIRequestBySeq(std::to_string(response.seq));
  // The nickname is stored before the delegate is looked up, so it is remembered even when nobody
  // is there to hear the answer. A failed answer or one without a text nickname leaves the old
  // one.
  if (call == kGetUserInfo && response.retCode == 0 && response.jsonResponse.is_object()) {
    auto nick = response.jsonResponse.find("nickname");
    if (nick != response.jsonResponse.end() && nick->is_string())
      userNick_ = *stringByRWOSDKReplacingHtmlEscapes(nick->get<std::string>());
  }
  KarvaneSessionDelegate* session = sessionDelegate_.get();
  if (session == nullptr) return;
  // Only an answer that got through (retCode 0) is converted; a failed one keeps the codes it came
  // with.
  if (kCalls[call].converted && response.retCode == 0) RWOpenSDKErrorUtil::apiResponseConvert(response);
  (session->*kCalls[call].deliver)(response);
}

// Answer to the nickname request made for the head-picture screen. Failures end here silently,
// since the player's application did not ask for this call; the screen then simply gets no
// nickname.
void KarvaneOAuth::getUserInfoNotUserResponse(const APIResponse& response) {
  deleteAPIRequestBySeq(std::to_string(response.seq));
  if (response.retCode != 0 || !response.jsonResponse.is_object()) return;
  auto nick = response.jsonResponse.find("nickname");
  if (nick == response.jsonResponse.end() || !nick->is_string()) return;
  userNick_ = *stringByRWOSDKReplacingHtmlEscapes(nick->get<std::string>());
  if (tcUiKit_) tcUiKit_->setViewControllerData(Json{{"nick", userNick_}});
}

// The guard comes before the send, so a refused call leaves no entry in apiRequests_ and no use
// report. YES means only that the call was handed on; success or failure comes with the answer.
#define LB_OPEN_API_CALL(NAME, INDEX)                                  \
  bool KarvaneOAuth::NAME() {                                          \
    if (!isSessionValid() || !isOpenIdValid()) return false;           \
    SendOpenApi(INDEX, {});                                            \
    return true;                                                       \
  }
// The same for calls with parameters. SendOpenApi takes them by value, so the caller's own set
// stays unchanged.
#define LB_OPEN_API_CALL_WITH(NAME, INDEX)                             \
  bool KarvaneOAuth::NAME(const KarvaneParams& params) {               \
    if (!isSessionValid() || !isOpenIdValid()) return false;           \
    SendOpenApi(INDEX, params);                                        \
    return true;                                                       \
  }

LB_OPEN_API_CALL(getUserInfo, kGetUserInfo)
LB_OPEN_API_CALL(getListAlbum, kGetListAlbum)
LB_OPEN_API_CALL_WITH(getListPhotoWithParams, kGetListPhoto)
LB_OPEN_API_CALL_WITH(addShareWithParams, kAddShare)
LB_OPEN_API_CALL_WITH(uploadPicWithParams, kUploadPic)
LB_OPEN_API_CALL_WITH(addAlbumWithParams, kAddAlbum)
LB_OPEN_API_CALL_WITH(addOneBlogWithParams, kAddOneBlog)
LB_OPEN_API_CALL_WITH(checkPageFansWithParams, kCheckPageFans)
LB_OPEN_API_CALL_WITH(addTopicWithParams, kAddTopic)
LB_OPEN_API_CALL(getVipInfo, kGetVipInfo)
LB_OPEN_API_CALL(getVipRichInfo, kGetVipRichInfo)
LB_OPEN_API_CALL_WITH(matchNickTips, kMatchNickTips)
LB_OPEN_API_CALL_WITH(getIntimateFriends, kGetIntimateFriends)

#undef LB_OPEN_API_CALL
#undef LB_OPEN_API_CALL_WITH

void KarvaneOAuth::deleteAPIRequestBySeq(const std::string& seq) {
  // An unknown number is ignored, for instance that of a call cancel() has already removed.
  auto it = apiRequests_.find(seq);
  if (it == apiRequests_.end()) return;
  // The answer is being delivered from inside the call: it goes once that
  // has returned.
  std::shared_ptr<APIBase> done = std::move(it->second);
  apiRequests_.erase(it);
  lb::Timers::Main().After(0, [done] {});
}

// Stops one call at most, the first match in the map's order. The keys are texts, so "10" comes
// before "9": of two calls with the same tag, the first one found need not be the older.
bool KarvaneOAuth::cancel(const Json& userData) {
  // A null tag never matches, so it cannot stop a call that was sent without one.
  if (userData.is_null()) return false;
  for (auto it = apiRequests_.begin(); it != apiRequests_.end(); ++it) {
    if (!it->second || it->second->userData() != userData) continue;
    it->second->cancel();
    apiRequests_.erase(it);
    return true;
  }
  return false;
}

// Passes on the progress of uploadPicWithParams and of the head-picture upload alike. The delegate
// gets the call's "userData" with it, by which it can tell uploads apart.
void KarvaneOAuth::apiBaseDidSendBodyData(APIBase* base, int bytesWritten, int totalWritten, int totalExpected) {
  if (KarvaneSessionDelegate* session = sessionDelegate_.get())
    session->karvaneOAuthDidSendBodyData(this, bytesWritten, totalWritten, totalExpected,
                                         base != nullptr ? base->userData() : Json());
}

// Made at first use and then kept for both the story page and the head-picture screen. Code that
// reads tcUiKit_ directly must allow for null, as no window may have been asked for yet.
RWUiKit* KarvaneOAuth::UiKit() {
  if (!tcUiKit_) tcUiKit_ = std::make_unique<RWUiKit>(appId_);
  return tcUiKit_.get();
}

// [SECTION] story share

bool KarvaneOAuth::checkSendStoryParam(const Json& story, const Json&) {
  // For a story that is not an object the iterator is only a placeholder. The test below asks
  // is_object() first and so never compares or reads it.
  const auto title = story.is_object() ? story.find("title") : Json::const_iterator();
  if (story.is_object() && title != story.end() && title->is_string() && !URLExtend::trim(title->get<std::string>()).empty())
    return true;
  lb::Notif::ShowAlert(lb::CaptionText(lb::Caption::kShareFailed), lb::CaptionText(lb::Caption::kTitleMissing),
                       lb::CaptionText(lb::Caption::kGotIt));
  return false;
}

// Everything that can refuse comes before storyPending_ is set, so NO means that no page was
// opened and no result is awaited. A missing title also shows an alert.
bool KarvaneOAuth::sendStory(const Json& story, const Json& friendList) {
  if (!isSessionValid() || !isOpenIdValid() || !checkSendStoryParam(story, friendList)) return false;
  const std::string page = StoryPage();
  // The page's address carries the access token.
  if (page.empty() || !LumoServers::IsSafeForCredentials(page)) {
    LB_LOG("KarvaneOAuth::sendStory: refused: the story page is not https (nor plain http to this machine)");
    return false;
  }
  std::vector<std::string> receivers;
  if (friendList.is_array()) {
    // Reported for any non-empty list, even one whose entries are all skipped below for not being
    // texts.
    if (!friendList.empty())
      RWDataReport::reportDataWithTime(0, std::string("10784"), appId_, static_cast<double>(OpenApi::Now()),
                                       std::nullopt);
    for (const Json& id : friendList)
      if (id.is_string()) receivers.push_back(id.get<std::string>());
  }
  RwParams params;
  for (auto it = story.begin(); it != story.end(); ++it) {
    // These names are filled in by the code below. A caller's entry of the same name is dropped,
    // so that it can neither double nor replace the login's own token, open id or app id.
    static const char* const kAdded[] = {"source", "platform", "access_token", "keytype", "openid",
                                         "oauth_consumer_key", "receiver"};
    if (std::find_if(std::begin(kAdded), std::end(kAdded), [&](const char* k) { return it.key() == k; }) !=
        std::end(kAdded))
      continue;
    const bool trimmed = it.key() == "title" || it.key() == "summary" || it.key() == "description";
    params.emplace_back(it.key(), trimmed ? URLExtend::trim(TextOf(*it)) : TextOf(*it));
  }
  std::string receiver;
  // Open ids "A" and "B" give "A,B". With no receivers the parameter is still sent, empty.
  for (size_t i = 0; i < receivers.size(); ++i) receiver += (i > 0 ? "," : "") + receivers[i];
  params.emplace_back("source", "4");
  params.emplace_back("platform", "iosfw");
  params.emplace_back("access_token", accessToken_);
  params.emplace_back("keytype", "21");
  params.emplace_back("openid", openId_);
  params.emplace_back("oauth_consumer_key", appId_);
  params.emplace_back("receiver", receiver);
  const std::optional<std::string> url = URLTools::GetURLWithParam(page, params);
  if (!url) return false;
  // Set before the window opens, so that even a result arriving with its first navigations counts
  // as awaited.
  storyPending_ = true;
  // One watch serves every story of this login. It belongs to the login object; the window only
  // gets a pointer to it.
  if (!storyWatch_) storyWatch_ = std::make_unique<KarvaneStoryWatch>(this);
  UiKit()->popWebViewWnd(*url, StoryTitle(), storyWatch_.get());
  RWDataReport::zedaReportApi("story");
  LB_LOG("KarvaneOAuth::sendStory: the story page opened (%zu receivers)", receivers.size());
  return true;
}

void KarvaneOAuth::storyPageClosed() { storyPending_ = false; }

bool KarvaneOAuth::catchStoryResult(const std::string& url) {
  const std::string scheme = "karvane" + appId_;
  // Case matters: the story page's own path has "sendstory" in small letters and so does not match
  // by itself. For app id 100 an address needs both "karvane100" and "sendStory"; any other is
  // left to load.
  if (url.find(scheme) == std::string::npos || url.find("sendStory") == std::string::npos) return false;
  // The mark is taken before the checks below, so each opened page delivers one result at most,
  // and a malformed result uses it up too.
  const bool pending = storyPending_;
  storyPending_ = false;
  // Closed once the page's own callback has returned: the page goes with
  // its window.
  KarvaneWeak<KarvaneOAuth> self(this);
  lb::Timers::Main().After(0, [self] {
    KarvaneOAuth* login = self.get();
    if (login != nullptr && login->tcUiKit_ && login->tcUiKit_->webViewKit())
      login->tcUiKit_->webViewKit()->doCloseWithNotAnimation();
  });
  if (!pending) {
    LB_LOG("KarvaneOAuth: a story result with no story page open; nothing delivered");
    return true;
  }
  const size_t q = url.find('?');
  // Counts parameters by their separators before anything is parsed: "?a=1&b=2" has one "&", which
  // makes 2. Without a "?" the count is 0.
  const size_t pairs = q == std::string::npos ? 0 : 1 + std::count(url.begin() + static_cast<long>(q), url.end(), '&');
  if (url.size() > OpenApi::kMaxUrlBytes || pairs > OpenApi::kMaxQueryPairs) {
    LB_LOG("KarvaneOAuth: a story result over %zu bytes or %zu parameters; nothing delivered", OpenApi::kMaxUrlBytes,
           OpenApi::kMaxQueryPairs);
    return true;
  }
  // The three tests are not exclusive, and the last match wins: an address holding both "success"
  // and "cancel" ends as a cancel.
  std::optional<APIResponse> result;
  if (url.find("success") != std::string::npos) {
    result = RWOpenSDKErrorUtil::apiResponseFromErrorCode(0);
    result->retCode = 0;
    result->detailRetCode = 0;
  }
  if (url.find("cancel") != std::string::npos) {
    result = RWOpenSDKErrorUtil::apiResponseFromErrorCode(2);
    result->retCode = 1;
  }
  if (url.find("fail") != std::string::npos) {
    result = RWOpenSDKErrorUtil::apiResponseFromErrorCode(12);
    result->retCode = 0;
  }
  if (!result) {
    LB_LOG("KarvaneOAuth: a story result without an outcome; nothing delivered");
    return true;
  }
  // The address's parameters become the answer's JSON, so the delegate reads a story result as it
  // reads any other answer.
  Json query = Json::object();
  for (const auto& [name, value] : OpenApi::dictionaryByParseUrlFromSeparator(url, "?")) query[name] = value;
  result->jsonResponse = std::move(query);
  LB_LOG("KarvaneOAuth: story result %d/%d", result->retCode, result->detailRetCode);
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->sendStoryResponse(*result);
  return true;
}

// [SECTION] head picture

bool KarvaneOAuth::setUserHeadpic(const KarvaneHeadpic& request) { return SetUserHeadpic(request, nullptr); }

bool KarvaneOAuth::setUserHeadpic(const KarvaneHeadpic& request, SetHeadImageViewController** controller) {
  return SetUserHeadpic(request, controller);
}

bool KarvaneOAuth::SetUserHeadpic(const KarvaneHeadpic& request, SetHeadImageViewController** controller) {
  if (!isSessionValid() || !isOpenIdValid()) return false;
  // The limit is on the pixel count, not on the sides: 3264 x 2448 is exactly 7990272 and passes,
  // and so does 8000 x 998. Widening before the multiplication keeps huge sides from overflowing
  // int.
  const bool usable = request.pic && request.pic->width > 0 && request.pic->height > 0 &&
                      static_cast<uint64_t>(request.pic->width) * static_cast<uint64_t>(request.pic->height) <=
                          kMaxHeadpicPixels;
  // YES here means answered, not shown: the delegate has the refusal before this returns, and
  // `controller` is left unwritten.
  if (!usable) {
    LB_LOG("KarvaneOAuth::setUserHeadpic: %s", request.pic ? "the picture is too large" : "no picture");
    APIResponse r;
    r.retCode = 1;
    r.errorMsg = "设置头像图片过大, 需要小于(3264 * 2448)";
    r.detailRetCode = kHeadpicTooLarge;
    if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->setUserHeadpicResponse(r);
    return true;
  }
  RWUiKit* kit = UiKit();
  if (userNick_.empty()) {
    // The session and open id were checked above, so getUserInfo does send, and SendOpenApi uses
    // up this mark at once. If the guard could fail in between, the mark would wait and divert a
    // later getUserInfo of the application.
    userGetUserInfo_ = false;
    getUserInfo();
  }
  // Without a stored nickname the screen starts with none; getUserInfoNotUserResponse hands it
  // over when the answer comes.
  const std::optional<std::string> nick = userNick_.empty() ? std::nullopt : std::optional<std::string>(userNick_);
  if (controller != nullptr) {
    *controller = kit->getHeadImageViewController(this, *request.pic, request.filename, nick);
  } else {
    kit->popSetHeadImageViewWnd(this, *request.pic, request.filename, nick);
  }
  return true;
}

std::optional<KarvaneData> KarvaneOAuth::HeadpicUploadData(const lb::picture::Rgba& image,
                                                          std::optional<std::vector<uint8_t>> png) {
  if (!png || png->empty()) return std::nullopt;
  // A PNG of exactly 102400 bytes still goes as it is; one byte more and the JPEG is sent instead.
  // The JPEG's own size is not checked.
  if (png->size() <= kMaxPngUploadBytes) return png;
  std::vector<uint8_t> jpeg;
  if (!lb::EncodeJpeg(image.pixels.data(), image.width, image.height, kJpegQuality, &jpeg) || jpeg.empty())
    return std::nullopt;
  return jpeg;
}

int KarvaneOAuth::didFinishedSetUserLocalPic(SetHeadImageViewController*, const lb::picture::Rgba& image,
                                             const std::string& fileName) {
  std::optional<KarvaneData> data = HeadpicUploadData(image, lb::picture::EncodePng(image));
  if (!data) {
    LB_LOG("KarvaneOAuth::didFinishedSetUserLocalPic: the picture does not encode; nothing sent");
    // No request was made, so no answer will follow for this picture; otherwise the result is the
    // number of the upload.
    return -1;
  }
  KarvaneParams params;
  params["picture"] = std::move(*data);
  params["filename"] = fileName.empty() ? std::string("lumoPic") : fileName;
  const int seq = SendApi(kHeadpicPath, "POST", std::move(params),
                          [this](const APIResponse& r) { setUserHeadpicResponse(r); }, true);
  RWDataReport::zedaReportApi(kHeadpicPath);
  return seq;
}

void KarvaneOAuth::setUserHeadpicResponse(const APIResponse& response) {
  deleteAPIRequestBySeq(std::to_string(response.seq));
  // The screen gets the answer as it came, while the delegate below gets a converted copy. The
  // screen is told first.
  if (tcUiKit_) tcUiKit_->setViewControllerResponse(&response);
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) {
    APIResponse delivered = response;
    if (delivered.retCode == 0) RWOpenSDKErrorUtil::apiResponseConvert(delivered);
    session->setUserHeadpicResponse(delivered);
  }
}

// The window is closed a little later, not from inside the screen's own call. A second cancel
// replaces the waiting timer, so there is one close and not two.
bool KarvaneOAuth::didCancelled(int) {
  if (closeTimer_ != 0) lb::Timers::Main().Cancel(closeTimer_);
  KarvaneWeak<KarvaneOAuth> self(this);
  closeTimer_ = lb::Timers::Main().After(100, [self] {
    if (KarvaneOAuth* login = self.get()) {
      // Cleared first, so that onTimerCloseTcWindow does not try to cancel the timer it is running
      // from.
      login->closeTimer_ = 0;
      login->onTimerCloseTcWindow();
    }
  });
  return true;
}

void KarvaneOAuth::onTimerCloseTcWindow() {
  // Does nothing when run from the timer; a direct call drops a close still waiting, which would
  // otherwise come a second time.
  if (closeTimer_ != 0) lb::Timers::Main().Cancel(closeTimer_);
  closeTimer_ = 0;
  if (!tcUiKit_) return;
  // The delegate hears of it before doClose, while the kit can still name the screen that is about
  // to go.
  if (KarvaneSessionDelegate* session = sessionDelegate_.get())
    session->karvaneOAuthDoCloseViewController(this, tcUiKit_->headImageViewController());
  tcUiKit_->doClose();
}
