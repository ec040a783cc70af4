/*
 * Sends HTTP requests to a social service and turns the answers into one result for the caller.
 * APIBase gathers parameters and credentials and starts a KarvaneRequest, which builds the
 * address, headers and body and hands them to lb::http. The transfer's callbacks collect the
 * answer, OnDone has it decoded and parsed, and the delegate calls lead back to APIBase, which
 * wraps success and failure alike in an APIResponse for its selector. A request stays in the
 * Running() set from connect() until Finish() or cancel(), so it outlives its owner if need be.
 * Delegates are raw pointers, so an owner that goes first must detach itself with
 * setDelegate(nullptr).
 */
#include "sdk/social1/karvane_request.h"

#include <iconv.h>
#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/log.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "sdk/social1/lumo_sdk.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/url_escape.h"
#include "platform/url_log.h"

using Json = nlohmann::json;

namespace {

// Requests under way keep themselves here, so a report sent without a
// delegate (and without an owner) lives until its answer. The set is never
// destroyed: the SDK adapters live in statics too, and one closing at exit
// (an open head-picture screen reports its close) still sends through here
// after this file's statics would have gone.
std::set<std::shared_ptr<KarvaneRequest>>& Running() {
  static auto* running = new std::set<std::shared_ptr<KarvaneRequest>>();
  return *running;
}

// What a log line may show of an address: its secrets as their lengths.
std::string ForLog(const std::string& url) { return lb::UrlForLog(url); }

// Converts the whole text or nothing: a bad byte sequence, or a character cut off at the end,
// gives nullopt rather than a partial string.
std::optional<std::string> FromGb18030(const std::string& s) {
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    LB_LOG("KarvaneRequest: no GB 18030 converter on this system");
    return std::nullopt;
  }
  // Four output bytes per input byte is more than the conversion can need, so iconv does not run
  // out of room. Two input bytes get a buffer of 24; if they form one Chinese character it takes
  // 3, outLeft ends at 21, and the resize below cuts the string to 3.
  std::string out(s.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size();
  char* to = out.data();
  size_t outLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// How deep arrays and objects nest, strings skipped; stops counting once
// past `limit`.
int JsonDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped whatever it is, so an escaped quote does not
      // end the string and brackets behind it are still not counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // With a limit of 2, the text "[[[" returns 3 at its third bracket. The caller needs to know
      // only that the limit was passed, not by how much.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

// The manager must stay the first member: libjpeg knows only a pointer to it, and JpegFail casts
// that pointer back to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return, so this one jumps back to the setjmp in JpegOf.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

KarvaneError UrlError(int code, const char* description) {
  KarvaneError e;
  e.domain = KarvaneError::kUrlLoadingDomain;
  e.code = code;
  e.description = description;
  return e;
}

}  // namespace

// [SECTION] KarvaneRequest

std::shared_ptr<KarvaneRequest> KarvaneRequest::getRequestWithParams(KarvaneParams params,
                                                                     const std::string& httpMethod,
                                                                     KarvaneRequestDelegate* delegate,
                                                                     const std::string& url) {
  // Nothing is sent until connect(). The object has to be held by a shared_ptr from the start,
  // because connect(), cancel(), Finish() and OnDone() all call shared_from_this().
  std::shared_ptr<KarvaneRequest> r(new KarvaneRequest());
  r->params_ = std::move(params);
  r->httpMethod_ = httpMethod;
  r->delegate_ = delegate;
  r->url_ = url;
  return r;
}

std::string KarvaneRequest::serializeURL(const std::string& url, const KarvaneParams& params,
                                         const std::string& httpMethod) {
  (void)httpMethod;
  // Pictures and raw data cannot go in a query and are skipped. Names are written as given and
  // only values are escaped, so a name must already suit a query. With "/p?a=1" and b set to "2"
  // the result is "/p?a=1&b=2"; with "/p" it is "/p?b=2".
  std::string pairs;
  for (const auto& [name, value] : params) {
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) continue;
    if (!pairs.empty()) pairs += "&";
    pairs += name + "=" + lumourl::EscapeStrict(*text);
  }
  return url + (url.find('?') != std::string::npos ? "&" : "?") + pairs;
}

// The transfer was given a raw pointer to this object as its listener, so it has to be cancelled
// before the memory goes.
KarvaneRequest::~KarvaneRequest() {
  StopStatusTimer();
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  if (transfer_ != 0) lb::http::Cancel(transfer_);
}

void KarvaneRequest::connect() {
  if (delegate_ != nullptr) delegate_->requestLoading(this);
  lb::http::Request http;
  // Only a GET carries the parameters in its address; a POST carries them in the body built below.
  http.url = httpMethod_ == "GET" ? serializeURL(url_, params_, httpMethod_) : url_;
  http.method = httpMethod_;
  http.headers.push_back(std::string("User-Agent: ") + kUserAgent);
  http.headers.push_back("Cache-Control: no-cache");
  auto textOf = [this](const char* key) -> std::string {
    auto it = params_.find(key);
    const std::string* s = it == params_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return s == nullptr ? std::string() : *s;
  };
  const std::string skey = textOf("skey"), uin = textOf("uin");
  // The session cookie needs both values; with one missing, no Cookie header is added. The two
  // stay among the parameters as well.
  if (!skey.empty() && !uin.empty())
    http.headers.push_back("Cookie: _uin=" + uin + ";_oskey=" + skey + ";uin=" + uin + ";skey=" + skey + ";");
  if (httpMethod_ == "POST") {
    bool files = false;
    // A single entry that is not text is enough to switch the whole body to multipart.
    for (const auto& entry : params_) files = files || !std::holds_alternative<std::string>(entry.second);
    if (files) {
      http.headers.push_back(std::string("Content-Type: multipart/form-data; boundary=") + kBoundary);
      http.body = generatePostBody();
    } else {
      http.body = generateOtherPostBody();
    }
  }
  http.idleTimeoutSeconds = kTimeoutSeconds;
  // Above our own cap, so an overlong answer reaches OnData and is cut
  // there with its own reason.
  http.maxBodyBytes = kMaxAnswerBytes * 2;
  // State from an earlier run is cleared before the transfer starts. With failure_ set to kOther,
  // a transfer that fails without calling OnFailure is still reported, as -1011.
  responseText_.clear();
  tooLong_ = false;
  failure_ = lb::http::Failure::kOther;
  transfer_ = lb::http::Start(http, this);
  loading_ = true;
  // This reference keeps the request alive without an owner. Finish() and cancel() drop it, so
  // each way a request can end must pass through one of them.
  Running().insert(shared_from_this());
  upTotalBytesWritten_ = upTotalBytesExpectedToWrite_ = uplastTotalBytesWritten_ = 0;
  StopStatusTimer();
  if (httpMethod_ == "POST" && transfer_ != 0) {
    // The timers hold weak pointers: a strong one would keep the request alive for as long as the
    // timer exists.
    std::weak_ptr<KarvaneRequest> self = shared_from_this();
    statusTimer_ = lb::Timers::Main().Every(kProgressIntervalMs, [self] {
      if (auto r = self.lock()) r->updateStatus();
    }, false);
  }
  if (transfer_ == 0) {
    LB_LOG("KarvaneRequest::connect: %s %s refused", httpMethod_.c_str(), ForLog(url_).c_str());
    std::weak_ptr<KarvaneRequest> self = shared_from_this();
    // The refusal is reported from a timer rather than from inside connect(), so the caller has
    // returned from its own call before the delegate hears of the failure.
    timer_ = lb::Timers::Main().After(0, [self] {
      if (auto r = self.lock()) {
        r->timer_ = 0;
        r->failWithError(UrlError(-1002, "unsupported URL"));
        r->Finish();
      }
    });
    return;
  }
  std::weak_ptr<KarvaneRequest> self = shared_from_this();
  // Limits the whole exchange, counted from its start. The idle timeout set above is separate, and
  // data that keeps trickling in does not extend this one.
  timer_ = lb::Timers::Main().After(int64_t{kTimeoutSeconds} * 1000, [self] {
    auto r = self.lock();
    if (!r || r->transfer_ == 0) return;
    r->timer_ = 0;
    lb::http::Cancel(r->transfer_);
    // With the id at 0, a late callback from the cancelled transfer no longer matches transfer_
    // and is ignored by the On... methods.
    r->transfer_ = 0;
    LB_LOG("KarvaneRequest: %s %s timed out after %d s", r->httpMethod_.c_str(), ForLog(r->url_).c_str(),
           kTimeoutSeconds);
    r->failWithError(UrlError(-1001, "The request timed out."));
    r->Finish();
  });
}

void KarvaneRequest::StopStatusTimer() {
  if (statusTimer_ != 0) lb::Timers::Main().Cancel(statusTimer_);
  statusTimer_ = 0;
}

void KarvaneRequest::updateStatus() {
  if (httpMethod_ != "POST") return;
  // What the transfer has sent so far stands for the connection's own
  // report of it; a finished transfer has nothing more to tell.
  int64_t sent = 0, total = 0;
  if (transfer_ != 0 && lb::http::UploadProgress(transfer_, &sent, &total)) {
    // The delegate takes int, so counts are capped at the largest one: a total of 3000000000 bytes
    // is reported as 2147483647.
    constexpr int64_t kMax = 0x7FFFFFFF;
    upTotalBytesWritten_ = static_cast<int>(std::min(sent, kMax));
    upTotalBytesExpectedToWrite_ = static_cast<int>(std::min(total, kMax));
  }
  if (upTotalBytesWritten_ == 0 || upTotalBytesExpectedToWrite_ == 0) return;
  // The delegate gets the bytes sent since the last report as well as the running total. If one
  // tick sees 40000 and the next 100000, the second reports 60000 written of 100000 so far. A tick
  // without progress reports 0.
  const int written = upTotalBytesWritten_ - uplastTotalBytesWritten_;
  uplastTotalBytesWritten_ = upTotalBytesWritten_;
  if (delegate_ != nullptr)
    delegate_->requestDidSendBodyData(this, written, upTotalBytesWritten_, upTotalBytesExpectedToWrite_);
}

// Ends the request without telling the delegate, neither of success nor of failure. Before
// connect() or after Finish() it does nothing.
void KarvaneRequest::cancel() {
  if (!loading_) return;
  StopStatusTimer();
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  timer_ = 0;
  if (transfer_ != 0) lb::http::Cancel(transfer_);
  transfer_ = 0;
  delegate_ = nullptr;
  // A cancelled request still counts as loading: it only stays silent.
  auto keep = shared_from_this();
  // The set may hold the last reference. The local copy puts off destruction until this method
  // returns.
  Running().erase(keep);
}

// The common end of a request that was answered, failed or timed out. It runs after the delegate
// call, and clears the ids so that neither the destructor nor a later cancel() touches a finished
// timer or transfer.
void KarvaneRequest::Finish() {
  StopStatusTimer();
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  timer_ = 0;
  transfer_ = 0;
  loading_ = false;
  responseText_.clear();
  // The owner may hold on to the request long after the answer, so the buffer's memory is given
  // back and not just emptied.
  responseText_.shrink_to_fit();
  auto keep = shared_from_this();
  Running().erase(keep);
}

// Builds the multipart body, text fields first and files after them. Sorting the entries
// beforehand also means the file name is known before the first file part is written, wherever
// "filename" stands among the parameters.
std::string KarvaneRequest::generatePostBody() const {
  const std::string b = kBoundary;
  std::string body = "--" + b + "\r\n";
  std::string fileName;
  std::vector<const KarvaneParams::value_type*> files;
  std::vector<const KarvaneParams::value_type*> texts;
  for (const auto& entry : params_) {
    if (const std::string* s = std::get_if<std::string>(&entry.second)) {
      // This entry is not sent as a field of its own; it names every file part, and "picture"
      // takes its place when it is absent or empty.
      if (entry.first == "filename") fileName = *s;
      else texts.push_back(&entry);
    } else {
      files.push_back(&entry);
    }
  }
  bool first = true;
  auto separate = [&] {
    // The opening boundary is already in the body, so the first part adds none. Each later part
    // first ends the one before it with a line break, which belongs to the boundary and not to the
    // data.
    if (!first) body += "\r\n--" + b + "\r\n";
    first = false;
  };
  for (const auto* t : texts) {
    separate();
    body += "Content-Disposition: form-data; name=\"" + t->first + "\"\r\n\r\n";
    body += std::get<std::string>(t->second);
  }
  for (const auto* f : files) {
    separate();
    body += "Content-Disposition: form-data; name=\"" + f->first + "\"; filename=\"" +
            (fileName.empty() ? std::string("picture") : fileName) + "\"\r\n";
    body += "Content-Type: image/jpeg\r\n\r\n";
    // A picture that JpegOf turns down yields no bytes, and its part is then sent with an empty
    // body.
    const KarvaneData bytes = std::holds_alternative<KarvanePicture>(f->second)
                                  ? JpegOf(std::get<KarvanePicture>(f->second))
                                  : std::get<KarvaneData>(f->second);
    body.append(bytes.begin(), bytes.end());
  }
  body += "\r\n--" + b + "--\r\n";
  return body;
}

std::string KarvaneRequest::generateOtherPostBody() const {
  std::string body;
  for (const auto& [name, value] : params_) {
    const std::string* text = std::get_if<std::string>(&value);
    // connect() comes here only when all entries are text. "filename" gets no special treatment
    // and goes out like any other field.
    if (text == nullptr) continue;
    if (!body.empty()) body += "&";
    body += name + "=" + lumourl::EscapeStrict(*text);
  }
  return body;
}

// UTF-8 is tried first and returned unchanged; GB 18030 is the fallback. Plain ASCII is valid in
// both and takes the first path. Nullopt means the bytes fit neither.
std::optional<std::string> KarvaneRequest::DecodeText(const std::string& body) {
  if (lb::IsUtf8(body)) return body;
  return FromGb18030(body);
}

KarvaneError KarvaneRequest::formError(int code, const Json& userInfo) {
  KarvaneError e;
  // The domain doubles as the sign that an error was set: handleResponseData tests it for being
  // non-empty and does not look at the code, which may be 0.
  e.domain = KarvaneError::kKarvaneDomain;
  e.code = code;
  e.userInfo = userInfo;
  return e;
}

// The result and the error are separate signals. An unreadable answer gives nullopt and leaves the
// error untouched, a reported error gives nullopt and fills it, and a bare error message fills it
// while the JSON is still returned. Callers must check the error first.
std::optional<Json> KarvaneRequest::parseJsonResponse(const std::string& body, KarvaneError* error) {
  std::optional<std::string> text = DecodeText(body);
  if (!text) {
    LB_LOG("KarvaneRequest::parseJsonResponse: an answer of %zu bytes is neither UTF-8 nor GB 18030", body.size());
    return std::nullopt;
  }
  // The bare word is not an object, so it is wrapped as {"result": "true"} for callers that expect
  // one.
  if (*text == "true") return Json{{"result", "true"}};
  if (*text == "false") {
    if (error != nullptr) *error = formError(kGenericErrorCode, {{"error_msg", "This operation can not be completed"}});
    return std::nullopt;
  }
  // Measured on the raw text before parsing, so an answer nested too deeply is dropped before any
  // tree is built for it.
  if (JsonDepth(*text, kMaxJsonDepth) > kMaxJsonDepth) {
    LB_LOG("KarvaneRequest::parseJsonResponse: an answer nested deeper than %d levels", kMaxJsonDepth);
    return std::nullopt;
  }
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  if (json.is_array()) return json;
  if (!json.is_object()) return std::nullopt;
  // The presence of the key decides, whatever its value, and it wins over "error_code" when both
  // are there.
  if (json.contains("error")) {
    if (error != nullptr) *error = formError(kGenericErrorCode, json);
    return std::nullopt;
  }
  if (json.contains("error_code")) {
    const Json& c = json["error_code"];
    long long code = 0;
    // The code may come as a number or as text: 102, 102.0 and "102" all give 102. Any other type
    // leaves 0, and the answer still counts as an error.
    if (c.is_number()) code = c.is_number_float() ? static_cast<long long>(c.get<double>()) : c.get<long long>();
    else if (c.is_string()) code = std::atoll(c.get<std::string>().c_str());
    if (error != nullptr) *error = formError(static_cast<int>(code), json);
    return std::nullopt;
  }
  if ((json.contains("error_msg") || json.contains("error_reason")) && error != nullptr)
    *error = formError(kGenericErrorCode, json);
  return json;
}

void KarvaneRequest::handleResponseData(const std::string& body) {
  if (delegate_ != nullptr) delegate_->requestDidLoadRawResponse(this, body);
  // The delegate is tested again because the raw-response call above may have detached it.
  if (delegate_ == nullptr || !delegate_->takesOutcome()) return;
  KarvaneError error;
  error.code = 0;
  std::optional<Json> result = parseJsonResponse(body, &error);
  if (!error.domain.empty()) {
    failWithError(error);
    return;
  }
  // A null result tells the delegate that the answer arrived but could not be read as JSON. The
  // pointer is to a local and is valid only during this call.
  if (delegate_ != nullptr) delegate_->requestDidLoad(this, result ? &*result : nullptr, body);
}

void KarvaneRequest::failWithError(const KarvaneError& error) {
  if (delegate_ != nullptr) delegate_->requestDidFailWithError(this, error);
}

void KarvaneRequest::OnResponse(int transfer, const lb::http::Response& response) {
  // Each callback compares ids first, so a transfer that was cancelled or replaced cannot change
  // the current state.
  if (transfer != transfer_) return;
  responseText_.clear();
  if (delegate_ != nullptr) delegate_->requestDidReceiveResponse(this, response);
}

void KarvaneRequest::OnData(int transfer, const char* data, size_t size) {
  if (transfer != transfer_ || tooLong_) return;
  // The piece that would cross the limit is dropped whole and later ones are ignored. The transfer
  // runs on, and OnDone reports the overflow once it has ended.
  if (responseText_.size() + size > kMaxAnswerBytes) {
    tooLong_ = true;
    return;
  }
  responseText_.append(data, size);
}

void KarvaneRequest::OnFailure(int transfer, lb::http::Failure failure) {
  // Only stores the reason; OnDone turns it into an error, so this has to arrive before it.
  if (transfer == transfer_) failure_ = failure;
}

void KarvaneRequest::OnDone(int transfer, bool ok, const std::string& error) {
  if (transfer != transfer_) return;
  // The delegate may release its reference during the calls below, and Finish() drops the one in
  // the set. This copy keeps the object valid to the end of the method.
  auto keep = shared_from_this();
  // Cleared before the delegate is called, so a cancel() made from within a callback does not
  // reach for a transfer that has ended.
  transfer_ = 0;
  if (ok && tooLong_) {
    LB_LOG("KarvaneRequest: the answer of %s is over %zu bytes", ForLog(url_).c_str(), kMaxAnswerBytes);
    failWithError(UrlError(-1103, "The answer is too large."));
  } else if (ok) {
    const std::string body = std::move(responseText_);
    handleResponseData(body);
  } else {
    LB_LOG("KarvaneRequest: %s %s failed: %s", httpMethod_.c_str(), ForLog(url_).c_str(), error.c_str());
    switch (failure_) {
      case lb::http::Failure::kConnect: failWithError(UrlError(-1004, "Could not connect to the server.")); break;
      case lb::http::Failure::kTimeout: failWithError(UrlError(-1001, "The request timed out.")); break;
      case lb::http::Failure::kOther: failWithError(UrlError(-1011, "The server's answer could not be read.")); break;
    }
  }
  Finish();
}

KarvaneData KarvaneRequest::JpegOf(const KarvanePicture& picture) {
  // The pixels must be exactly four bytes each: a 2x3 picture needs 24. The factors are widened
  // before multiplying so that large sides do not overflow int.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
    LB_LOG("KarvaneRequest::JpegOf: a %dx%d picture with %zu bytes of pixels is not sent", picture.width,
           picture.height, picture.rgba.size());
    return {};
  }
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Created before setjmp, so a jump back does not skip its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
  // Any libjpeg error after this point lands here with a nonzero value. The output buffer was
  // allocated by libjpeg's memory destination, so it is released with free here as on the normal
  // path.
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(out);
    LB_LOG("KarvaneRequest::JpegOf: the picture could not be encoded");
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also reset the
  // quality, so the quality follows.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint8_t* src = picture.rgba.data() + static_cast<size_t>(info.next_scanline) * picture.width * 4;
    // Copies red, green and blue and drops alpha. Pixel 5 moves from source bytes 20 to 22 to row
    // bytes 15 to 17. jpeg_write_scanlines advances next_scanline, which ends the loop.
    for (int x = 0; x < picture.width; ++x) std::memcpy(&row[x * 3], src + x * 4, 3);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  KarvaneData bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

// [SECTION] APIBase

namespace {
int gApiBaseSeq = 1000;
}  // namespace

// Increments before returning, so the first number handed out is 1001.
int APIBase::getApiBaseSeq() { return ++gApiBaseSeq; }

// The sequence number belongs to the object and not to the call: each response from this object
// carries the same one.
APIBase::APIBase(KarvaneOAuth* oauth, Selector selector, const std::string& httpMethod, Json userData,
                 APIBaseDelegate* delegate)
    : httpMethod_(httpMethod),
      oauth_(oauth),
      selector_(std::move(selector)),
      seq_(getApiBaseSeq()),
      delegate_(delegate),
      userData_(std::move(userData)) {}

// A request under way is detached and not cancelled: it can still finish through the Running()
// set, with nobody listening. Clearing the alive flag does the same for a refusal that Send has
// queued.
APIBase::~APIBase() {
  *alive_ = false;
  if (request_) {
    request_->StopStatusTimer();
    request_->setDelegate(nullptr);
  }
}

bool APIBase::openUrl(const std::string& url, const std::optional<std::string>& token,
                      const std::optional<std::string>& openid, const std::optional<std::string>& appid,
                      KarvaneParams params) {
  return Send(url, std::move(params), appid, {{"access_token", token}, {"openid", openid}});
}

bool APIBase::openUrlBySkey(const std::string& url, const std::optional<std::string>& skey,
                            const std::optional<std::string>& uin, const std::optional<std::string>& appid,
                            KarvaneParams params) {
  // Under these two names connect() also finds the values and adds the session cookie, which
  // openUrl's credentials do not bring about.
  return Send(url, std::move(params), appid, {{"skey", skey}, {"uin", uin}});
}

bool APIBase::Send(const std::string& url, KarvaneParams params, const std::optional<std::string>& appid,
                   const std::vector<std::pair<const char*, std::optional<std::string>>>& credentials) {
  auto user = params.find("userData");
  // This entry is the caller's own context. It is taken out before sending and handed back in the
  // APIResponse.
  if (user != params.end()) {
    if (const std::string* s = std::get_if<std::string>(&user->second)) userData_ = *s;
    params.erase(user);
  }
  // Later writes win: the SDK's values replace the caller's, then come the format, the app id and
  // the credentials. A credential without a value leaves an entry of that name as it was.
  for (auto& [key, value] : RwApiTool::SDKInfo()) params[key] = value;
  params["format"] = std::string("json");
  if (appid) params["oauth_consumer_key"] = *appid;
  for (const auto& [key, value] : credentials)
    if (value) params[key] = *value;
  // Only the newest request may answer. An earlier one still under way runs on without a delegate.
  if (request_) request_->setDelegate(nullptr);
  request_ = KarvaneRequest::getRequestWithParams(std::move(params), httpMethod_, this, url);
  if (!LumoServers::IsSafeForCredentials(url)) {
    // The app id and the tokens ride in the query: never over plain http
    // to another machine.
    LB_LOG("APIBase: refused %s: credentials go over https, or plain http to this machine only",
           ForLog(url).c_str());
    // The timer's id is not kept, so it cannot be cancelled. The callback checks this flag before
    // it touches the object, which may be gone by then. The caller gets false at once and the
    // failure through the selector later.
    std::weak_ptr<bool> alive = alive_;
    lb::Timers::Main().After(0, [this, alive] {
      auto a = alive.lock();
      if (a && *a) requestDidFailWithError(request_.get(), UrlError(-1022, "The address is not secure."));
    });
    return false;
  }
  request_->connect();
  return true;
}

void APIBase::cancel() {
  if (request_) request_->cancel();
}

// Takes the last path segment, after trimming slashes and white space at both ends:
// "/user/get_info/" gives "get_info". A text with no slash left inside gives nullopt, and a query
// would stay part of the segment.
std::optional<std::string> APIBase::parsePermissionFromURL(const std::string& url) {
  auto trimmed = [](char c) { return c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t begin = 0, end = url.size();
  while (begin < end && trimmed(url[begin])) ++begin;
  while (end > begin && trimmed(url[end - 1])) --end;
  if (begin == end) return std::nullopt;
  const std::string path = url.substr(begin, end - begin);
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return path.substr(slash + 1);
}

void APIBase::requestDidLoad(KarvaneRequest* request, const Json* result, const std::string& data) {
  APIResponse r;
  r.seq = seq_;
  r.message = KarvaneRequest::DecodeText(data).value_or("");
  r.userData = userData_;
  // Arrays, empty objects and unreadable answers all count as wrong content. A retCode of 0 says
  // only that a non-empty object came back; the server's own "ret" is left for the selector to
  // judge.
  if (result != nullptr && result->is_object() && !result->empty()) {
    r.retCode = 0;
    r.jsonResponse = *result;
  } else {
    r.retCode = 1;
    r.errorMsg = "服务器返回内容不正确";
  }
  if (oauth_ != nullptr && request != nullptr && r.jsonResponse.is_object()) {
    const std::optional<std::string> permission = parsePermissionFromURL(request->url());
    const Json ret = r.jsonResponse.contains("ret") ? r.jsonResponse["ret"] : Json();
    // For this "ret" value the OAuth object is asked about the permission named by the address. If
    // it answers false, the selector is not called for this response; no answer counts as true and
    // the response goes through.
    if (permission && ret.is_number() && ret == 100030 &&
        !oauth_->karvaneNeedPerformIncrAuth(nullptr, {*permission}).value_or(true)) {
      return;
    }
  }
  if (selector_) selector_(r);
}

// Failures reach the same selector as answers, so the caller tells them apart by retCode and
// errorMsg.
void APIBase::requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) {
  (void)request;
  APIResponse r;
  r.retCode = 1;
  r.errorMsg = error.localizedDescription();
  r.seq = seq_;
  r.userData = userData_;
  if (selector_) selector_(r);
}

void APIBase::requestDidSendBodyData(KarvaneRequest* request, int bytesWritten, int totalWritten,
                                     int totalExpected) {
  (void)request;
  // Passes this object on in place of the request, since the outer delegate deals with APIBase
  // alone.
  if (delegate_ != nullptr) delegate_->apiBaseDidSendBodyData(this, bytesWritten, totalWritten, totalExpected);
}

// [SECTION] URLTools

std::optional<std::string> URLTools::GetURLWithParam(const std::optional<std::string>& url, const RwParams& params) {
  return RwApiTool::GetURLWithParam(url, params);
}
