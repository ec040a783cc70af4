/*
 * Shares a link through the browser and prepares a link's preview picture before the link is sent
 * again. LumoWebViewKit builds the share page's address from a message, opens it, and turns the
 * URL the browser comes back with into a response message. A LumoApiTask is posted to the main
 * timers, takes the one slot or queues, and makes its request under a time limit; answer, failure
 * and time-out all lead to resendShareMessage, which sends the link and frees the slot for the
 * next task. LumoApiCropImageToFill cuts the picture for the upload.
 */
#include "sdk/social1/lumo_web_share.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>

#include "platform/app_info.h"
#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/social1/lumo_api.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/rw_api_tool.h"

using Json = nlohmann::json;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns -1 for anything but a hex digit, which is how Unescape spots a malformed escape.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so decoded text is not decoded again: "%41" gives "A", but "%2541" gives
// "%41". A cut-off or malformed escape is copied as it stands, and "+" stays a plus.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() + 0 && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string GameScheme() { return "karvane" + LumoApiDatastore::instance()->appId; }

}  // namespace

// [SECTION] LumoWebViewKit

LumoWebViewKit* LumoWebViewKit::instance() {
  static LumoWebViewKit kit;
  return &kit;
}

std::optional<std::string> LumoWebViewKit::SharePageURL(const LumoApiMessage* message) {
  if (message == nullptr || message->object == nullptr) return std::nullopt;
  const LumoApiObject& o = *message->object;
  if (o.isExactly("LumoApiExtendObject")) return std::nullopt;
  const std::string page = lb::AppInfo::StringOr("LumoSharePageURL", "");
  LB_FAIL_IF(page.empty(), std::nullopt, "LumoWebViewKit: the information file names no share page");
  RwParams params = RwApiTool::SDKInfo();
  const auto* text = dynamic_cast<const LumoApiTextObject*>(&o);
  const std::string summary = text != nullptr ? text->text : o.description;
  // Lengths count UTF-16 units. A summary of 200 units goes out whole, while one of 201 is cut to
  // a prefix of 199; the title follows the same pattern with 40 and 39.
  params.emplace_back("summary",
                      LumoUtf16Length(summary) > kMaxSummary ? LumoUtf16Prefix(summary, kMaxSummary - 1) : summary);
  // A text object sends its text as the summary and has no title parameter.
  if (text == nullptr)
    params.emplace_back("title",
                        LumoUtf16Length(o.title) > kMaxTitle ? LumoUtf16Prefix(o.title, kMaxTitle - 1) : o.title);
  if (const auto* link = dynamic_cast<const LumoApiURLObject*>(&o)) {
    if (!link->url.empty()) params.emplace_back("targeturl", link->url);
    if (!link->previewImageURL.empty()) params.emplace_back("imageUrl", link->previewImageURL);
  }
  const std::string& appId = LumoApiDatastore::instance()->appId;
  if (!appId.empty()) params.emplace_back("appId", appId);
  params.emplace_back("page", "shareindex.html");
  params.emplace_back("style", "9");
  return RwApiTool::GetURLWithParam(page, params);
}

bool LumoWebViewKit::shareToFriend(const LumoApiMessage* message) {
  std::optional<std::string> url = SharePageURL(message);
  if (!url) return false;
  // The browser can come back only on a scheme the game declares.
  LB_FAIL_IF(!RwApiTool::isRegistSchemeInfoPlistFile(GameScheme()), false,
             "LumoWebViewKit::shareToFriend: the game declares no scheme %s", GameScheme().c_str());
  // Only a web page leaves the game this way.
  LB_FAIL_IF(!lb::UrlRouter::CanOpen(*url) || (lb::UrlRouter::SchemeOf(*url) != "http" &&
                                               lb::UrlRouter::SchemeOf(*url) != "https"),
             false, "LumoWebViewKit::shareToFriend: the share page cannot be opened");
  return lb::UrlRouter::Open(*url);
}

bool LumoWebViewKit::canHanleOpenUrlFromBrowser(const std::string& url) {
  if (url.empty() || LumoApiDatastore::instance()->appId.empty()) return false;
  if (lb::UrlRouter::SchemeOf(url) != Lower(GameScheme())) return false;
  const std::string host = LumoServers::WebHost();
  // An empty host has to be refused first, because find with an empty string matches every URL.
  return !host.empty() && url.find(host) != std::string::npos;
}

std::shared_ptr<LumoApiMessage> LumoWebViewKit::messageWithBrowserUrl(const std::string& url) {
  if (!canHanleOpenUrlFromBrowser(url)) return nullptr;
  // The separator is the two characters "?#" together, not either of them, so a URL with a plain
  // "?" yields no pairs and is rejected by the action check below.
  const Json d = dictionaryByParseUrlFromSeparator(url, "?#");
  auto text = [&](const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (text("action") != "shareToLumo") return nullptr;
  auto result = std::make_shared<LumoApiResultObject>();
  const std::string outcome = text("result");
  if (outcome == "cancel") {
    result->error = "-4";
    result->errorDescription = "the user give up the current operation";
  } else if (outcome == "complete") {
    LB_LOG("LumoWebViewKit: share page response %s", text("response").substr(0, 512).c_str());
    // An empty or unreadable response becomes an empty object, so the result keeps the error
    // fields it was constructed with.
    const Json response = JSONValue(text("response")).value_or(Json::object());
    if (response.is_object()) {
      // The code may come as a string or a number. dump turns the number 0 into "0", but it would
      // put quotes around a string, so strings are taken directly.
      if (auto ret = response.find("ret"); ret != response.end())
        result->error = ret->is_string() ? ret->get<std::string>() : ret->dump();
      if (auto msg = response.find("msg"); msg != response.end() && msg->is_string())
        result->errorDescription = msg->get<std::string>();
    }
  } else {
    result->error = "-5";
    result->errorDescription = "unknown error";
  }
  return LumoApiMessage::messageWithObject(result, LumoApiMessage::kSendResponse);
}

std::optional<Json> LumoWebViewKit::JSONValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // The last argument turns exceptions off; bad text then comes back as a discarded value, checked
  // next.
  Json value = Json::parse(text, nullptr, false);
  LB_FAIL_IF(value.is_discarded(), std::nullopt, "-JSONValue failed. Error trace is: not JSON (%zu bytes)",
             text.size());
  return value;
}

Json LumoWebViewKit::dictionaryByParseUrlFromSeparator(const std::string& text, const std::string& separator) {
  Json out = Json::object();
  const size_t at = separator.empty() ? std::string::npos : text.find(separator);
  if (at == std::string::npos) return out;
  const std::string rest = text.substr(at + separator.size());
  size_t pieces = 0;
  // The bound is inclusive so that the last piece is handled when end equals the size; from then
  // becomes size + 1 and the loop stops. A trailing "&" just adds an empty piece, which is
  // skipped.
  for (size_t from = 0; from <= rest.size();) {
    size_t end = rest.find('&', from);
    if (end == std::string::npos) end = rest.size();
    const std::string piece = rest.substr(from, end - from);
    from = end + 1;
    if (++pieces > 64) break;  // a return holds a handful; more is not ours
    const size_t eq = piece.find('=');
    // The split happens before unescaping, so "%26" and "%3D" inside a value survive. "a=" is kept
    // with an empty value; "=b", "a" and "a=b=c" are dropped. If a key repeats, the last value
    // wins.
    if (eq == std::string::npos || eq == 0 || piece.find('=', eq + 1) != std::string::npos) continue;
    out[Unescape(piece.substr(0, eq))] = Unescape(piece.substr(eq + 1));
  }
  return out;
}

// [SECTION] LumoApiTask

namespace {

// Holds the owning references: current is the running task, waiting the others in order of
// arrival. A posted task needs no other owner.
struct Slot {
  std::shared_ptr<LumoApiTask> current;
  std::deque<std::shared_ptr<LumoApiTask>> waiting;
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// Accepts a null message or object and answers false. A true answer is what permits the unchecked
// static_casts to LumoApiURLObject further down.
bool IsLinkWith(const LumoApiMessage* m, bool previewUrl) {
  const auto* link = m != nullptr ? dynamic_cast<const LumoApiURLObject*>(m->object.get()) : nullptr;
  return link != nullptr && (!previewUrl || !link->previewImageURL.empty());
}

}  // namespace

LumoApiTask::~LumoApiTask() {
  if (timeout_ != 0) lb::Timers::Main().Cancel(timeout_);
  if (request) {
    // The request is shared and may outlive the task, so its raw delegate pointer is cleared
    // before cancel can report anything back to a task being destroyed.
    request->setDelegate(nullptr);
    request->cancel();
  }
}

LumoApiTask* LumoApiTask::Current() { return TheSlot().current.get(); }
size_t LumoApiTask::WaitingCount() { return TheSlot().waiting.size(); }

void LumoApiTask::ResetForTesting() {
  TheSlot().waiting.clear();
  TheSlot().current.reset();
}

void LumoApiTask::postOnMainThread() {
  // The captured reference keeps the task alive until the timer runs. The task must already be
  // owned by a shared_ptr, or shared_from_this throws.
  std::shared_ptr<LumoApiTask> self = shared_from_this();
  lb::Timers::Main().After(0, [self] { self->internalMain(); });
}

void LumoApiTask::internalMain() {
  Slot& slot = TheSlot();
  if (slot.current != nullptr) {
    // Posting the task that already holds the slot has no effect; it is neither queued nor run a
    // second time.
    if (slot.current.get() != this) slot.waiting.push_back(shared_from_this());
    return;
  }
  slot.current = shared_from_this();
  main();
}

void LumoApiTask::Finish() {
  Slot& slot = TheSlot();
  if (slot.current.get() != this) return;
  std::shared_ptr<LumoApiTask> keep = std::move(slot.current);  // this lives to the end of the call
  if (!slot.waiting.empty()) {
    std::shared_ptr<LumoApiTask> next = std::move(slot.waiting.front());
    slot.waiting.pop_front();
    // The next task is posted, not run here, so the slot stays empty until the timer fires. If
    // another posted task takes it first, this one goes to the back of the queue.
    next->postOnMainThread();
  }
}

void LumoApiTask::dropRequest() {
  if (!request) return;
  request->setDelegate(nullptr);
  request->cancel();
  request.reset();
}

void LumoApiTask::Connect(KarvaneParams params, const std::string& method, const std::string& url) {
  dropRequest();
  request = KarvaneRequest::getRequestWithParams(std::move(params), method, this, url);
  request->connect();
  // Each connection gets a fresh time limit, so the timer of an earlier one must not fire into it.
  if (timeout_ != 0) lb::Timers::Main().Cancel(timeout_);
  // A weak reference, so a pending time-out does not keep a finished task alive for up to five
  // seconds.
  std::weak_ptr<LumoApiTask> weak = weak_from_this();
  timeout_ = lb::Timers::Main().After(kTimeoutMs, [weak] {
    if (std::shared_ptr<LumoApiTask> task = weak.lock()) task->onTimeout();
  });
}

void LumoApiTask::onTimeout() {
  // This timer has already fired; clearing its id keeps resendShareMessage from cancelling it. The
  // request is dropped next so that a late answer cannot reach the task.
  timeout_ = 0;
  dropRequest();
  LB_LOG("LumoApiTask: no answer in %lld ms; the share goes without its preview", static_cast<long long>(kTimeoutMs));
  resendShareMessage();
}

void LumoApiTask::resendShareMessage() {
  // The slot may hold the last reference, and Finish gives it up, so the task holds itself until
  // the end of the call.
  std::shared_ptr<LumoApiTask> keep = shared_from_this();
  if (timeout_ != 0) lb::Timers::Main().Cancel(timeout_);
  timeout_ = 0;
  if (IsLinkWith(urlMsg.get(), false)) {
    // The message is moved out before sending, so a second call, even one made from within
    // sendMessage, finds no link and sends nothing. The task is attached to the message just for
    // the send, since the message may outlive it.
    std::shared_ptr<LumoApiMessage> message = std::move(urlMsg);
    message->setAssociatedTask(this);
    LumoApi::sendMessage(message);
    message->setAssociatedTask(nullptr);
  }
  urlMsg.reset();
  dropRequest();
  Finish();
}

std::shared_ptr<LumoApiTaskDownloadURLObjectPreviewData> LumoApiTaskDownloadURLObjectPreviewData::initWithURLMessage(
    std::shared_ptr<LumoApiMessage> message) {
  return std::make_shared<LumoApiTaskDownloadURLObjectPreviewData>(std::move(message));
}

void LumoApiTaskDownloadURLObjectPreviewData::main() {
  // Without a preview address there is nothing to fetch, and the task ends without sending the
  // message.
  if (!IsLinkWith(urlMsg.get(), true)) {
    Finish();
    return;
  }
  Connect({}, "GET", static_cast<const LumoApiURLObject&>(*urlMsg->object).previewImageURL);
}

void LumoApiTaskDownloadURLObjectPreviewData::requestDidLoadRawResponse(KarvaneRequest*, const std::string& data) {
  std::shared_ptr<LumoApiTask> keep = shared_from_this();
  if (IsLinkWith(urlMsg.get(), false)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // Decoding only tests that the bytes are a picture within the pixel limit. The bytes are
    // stored as received, not the decoded pixels.
    if (lb::picture::Decode(bytes, data.size(), lb::picture::kMaxPhotoPixels)) {
      static_cast<LumoApiURLObject&>(*urlMsg->object).previewImageData.assign(bytes, bytes + data.size());
    } else {
      LB_LOG("LumoApiTask: the preview's %zu bytes are no picture; the share goes without it", data.size());
    }
  }
  resendShareMessage();
}

void LumoApiTaskDownloadURLObjectPreviewData::requestDidFailWithError(KarvaneRequest*, const KarvaneError& error) {
  LB_LOG("LumoApiTask: the preview could not be fetched (%s %d)", error.domain.c_str(), error.code);
  resendShareMessage();
}

std::shared_ptr<LumoApiTaskUploadURLObjectPreviewData> LumoApiTaskUploadURLObjectPreviewData::initWithURLMessage(
    std::shared_ptr<LumoApiMessage> message) {
  return std::make_shared<LumoApiTaskUploadURLObjectPreviewData>(std::move(message));
}

std::string LumoApiTaskUploadURLObjectPreviewData::UploadURL() {
  return LumoServers::OpenApiBase() + "/lumoconnectopen/upload_share_image";
}

// Decodes the preview, cuts it to at most 140 x 140, encodes it as JPEG and posts it as
// "share_image". A message that is no link or has no picture data ends the task without being
// sent.
void LumoApiTaskUploadURLObjectPreviewData::main() {
  const auto* link = urlMsg ? dynamic_cast<LumoApiURLObject*>(urlMsg->object.get()) : nullptr;
  if (link == nullptr || link->previewImageData.empty()) {
    Finish();
    return;
  }
  auto* object = static_cast<LumoApiURLObject*>(urlMsg->object.get());
  std::optional<lb::picture::Rgba> picture =
      lb::picture::Decode(object->previewImageData.data(), object->previewImageData.size(), lb::picture::kMaxPhotoPixels);
  std::optional<lb::picture::Rgba> cropped =
      picture ? LumoApiCropImageToFill(*picture, kSide, kSide) : std::optional<lb::picture::Rgba>();
  std::vector<uint8_t> jpeg;
  if (!cropped || !lb::EncodeJpeg(cropped->pixels.data(), cropped->width, cropped->height, kJpegQuality, &jpeg)) {
    // A picture that cannot be decoded, cut or encoded is removed, and the link is sent without it
    // at the next timer run; the task keeps the slot until then.
    object->previewImageData.clear();
    std::shared_ptr<LumoApiTask> self = shared_from_this();
    lb::Timers::Main().After(0, [self] { self->resendShareMessage(); });
    return;
  }
  KarvaneParams params;
  params["share_image"] = KarvaneData(std::move(jpeg));
  Connect(std::move(params), "POST", UploadURL());
}

void LumoApiTaskUploadURLObjectPreviewData::requestDidLoad(KarvaneRequest*, const Json* result, const std::string&) {
  std::shared_ptr<LumoApiTask> keep = shared_from_this();
  // Only a string at result.url replaces the preview address. With any other answer the link is
  // sent again with the address it had.
  if (result != nullptr && result->is_object() && IsLinkWith(urlMsg.get(), false)) {
    auto r = result->find("result");
    if (r != result->end() && r->is_object()) {
      auto url = r->find("url");
      if (url != r->end() && url->is_string())
        static_cast<LumoApiURLObject&>(*urlMsg->object).previewImageURL = url->get<std::string>();
    }
  }
  resendShareMessage();
}

void LumoApiTaskUploadURLObjectPreviewData::requestDidFailWithError(KarvaneRequest*, const KarvaneError& error) {
  LB_LOG("LumoApiTask: the preview could not be uploaded (%s %d)", error.domain.c_str(), error.code);
  resendShareMessage();
}

// [SECTION] LumoApiCropImageToFill

std::optional<lb::picture::Rgba> LumoApiCropImageToFill(const lb::picture::Rgba& picture, int maxWidth,
                                                        int maxHeight) {
  if (maxWidth < 0 || maxHeight < 0 || picture.width <= 0 || picture.height <= 0) return std::nullopt;
  const int w = picture.width, h = picture.height;
  // Pictures are never enlarged; one within both limits comes back unchanged.
  if (w <= maxWidth && h <= maxHeight) return picture;
  // The shorter side sets the scale. For 300 x 200 into 140 x 140, f = 140.01 / 200.01, about
  // 0.700015, giving 210 x 140. The added 0.01 lifts 200 * f to about 140.003, so the truncation
  // below cannot land on 139.
  const double f = w < h ? (maxWidth + 0.01) / (w + 0.01) : (maxHeight + 0.01) / (h + 0.01);
  // A narrow picture may need cropping only: 100 x 500 into 140 x 140 gives f above 1, so it stays
  // unscaled and its middle 100 x 140 is taken.
  const bool scaled = f < 1.0;
  const int sw = scaled ? static_cast<int>(w * f) : w;
  const int sh = scaled ? static_cast<int>(h * f) : h;
  // At least one pixel per side, even for a maximum of 0.
  const int cw = std::max(1, std::min(sw, maxWidth)), ch = std::max(1, std::min(sh, maxHeight));
  const double k = scaled ? f : 1.0;
  lb::picture::Rgba out;
  out.width = cw;
  out.height = ch;
  out.pixels.assign(static_cast<size_t>(cw) * ch * 4, 0);
  // Each canvas pixel averages the source pixels it covers, so a picture
  // brought down keeps its detail instead of skipping rows.
  const double left = (sw - cw) / 2.0, top = (sh - ch) / 2.0;
  for (int y = 0; y < ch; ++y) {
    // Maps a canvas row back to source rows, with the crop offset added before dividing by the
    // scale. In the 300 x 200 example left is 35 and top is 0, so canvas pixel (0, 0) covers
    // source columns 49 to 51 and rows 0 to 1, six pixels in all.
    const double sy0 = (top + y) / k, sy1 = (top + y + 1) / k;
    const int y0 = std::clamp(static_cast<int>(sy0), 0, h - 1);
    // ceil minus 1 makes the end inclusive, and the lower bound y0 ensures at least one row. The
    // clamps also keep rounding at the edges inside the picture.
    const int y1 = std::clamp(static_cast<int>(std::ceil(sy1)) - 1, y0, h - 1);
    for (int x = 0; x < cw; ++x) {
      const double sx0 = (left + x) / k, sx1 = (left + x + 1) / k;
      const int x0 = std::clamp(static_cast<int>(sx0), 0, w - 1);
      const int x1 = std::clamp(static_cast<int>(std::ceil(sx1)) - 1, x0, w - 1);
      uint32_t sum[4] = {0, 0, 0, 0};
      uint32_t n = 0;
      for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx, ++n)
          for (int c = 0; c < 4; ++c) sum[c] += picture.pixels[(static_cast<size_t>(yy) * w + xx) * 4 + c];
      // All four channels, alpha included, are averaged alike and rounded down.
      for (int c = 0; c < 4; ++c)
        out.pixels[(static_cast<size_t>(y) * cw + x) * 4 + c] = static_cast<uint8_t>(sum[c] / std::max(1u, n));
    }
  }
  return out;
}
