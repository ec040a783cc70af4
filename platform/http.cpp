#include "platform/http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdlib>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/frame_driver.h"
#include "platform/http_head.h"
#include "platform/late_start.h"
#include "platform/log.h"
#include "platform/url_log.h"

namespace lb::http {
namespace {

// libcurl and the thirty-odd libraries it pulls in are loaded on the first
// transfer, not at start-up: the dynamic loader's share of the game's
// start-up was the largest piece the game itself could avoid.
struct Curl {
  CURLcode (*global_init)(long);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

template <typename F>
bool Resolve(void* lib, const char* name, F* out) {
  *out = reinterpret_cast<F>(dlsym(lib, name));
  if (*out == nullptr) LB_LOG("Http libcurl lacks %s", name);
  return *out != nullptr;
}

const Curl* LoadCurl() {
  static Curl curl;
  static const bool loaded = [] {
    const int64_t from = MonotonicMicros();
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    LB_FAIL_IF(lib == nullptr, false, "Http cannot load libcurl: %s", dlerror());
    bool ok = Resolve(lib, "curl_global_init", &curl.global_init) &&
              Resolve(lib, "curl_multi_init", &curl.multi_init) &&
              Resolve(lib, "curl_multi_add_handle", &curl.multi_add_handle) &&
              Resolve(lib, "curl_multi_remove_handle", &curl.multi_remove_handle) &&
              Resolve(lib, "curl_multi_perform", &curl.multi_perform) &&
              Resolve(lib, "curl_multi_info_read", &curl.multi_info_read) &&
              Resolve(lib, "curl_easy_init", &curl.easy_init) &&
              Resolve(lib, "curl_easy_setopt", &curl.easy_setopt) &&
              Resolve(lib, "curl_easy_getinfo", &curl.easy_getinfo) &&
              Resolve(lib, "curl_easy_cleanup", &curl.easy_cleanup) &&
              Resolve(lib, "curl_easy_strerror", &curl.easy_strerror) &&
              Resolve(lib, "curl_slist_append", &curl.slist_append) &&
              Resolve(lib, "curl_slist_free_all", &curl.slist_free_all);
    // Transfers run on the main thread only, so the global set-up cannot
    // race another thread's use of the library.
    if (ok) ok = curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) LB_LOG("Http libcurl could not be set up; no transfer will run");
    if (ok) LB_LOG("Http: libcurl loaded in %lld ms", static_cast<long long>((MonotonicMicros() - from) / 1000));
    return ok;
  }();
  return loaded ? &curl : nullptr;
}

// What the callbacks recorded, delivered by Pump in this order.
struct Transfer {
  int id = 0;
  CURL* handle = nullptr;
  Listener* listener = nullptr;
  curl_slist* headers = nullptr;
  Request request;
  size_t maxBody = 0;
  std::unique_ptr<HeadReader> head;
  size_t received = 0;
  bool responseSeen = false;   // recorded (a final head ended and was usable)
  bool responseTold = false;
  std::string pendingData;     // received since the last delivery
  bool done = false;
  CURLcode result = CURLE_OK;
  std::string abortReason;
  char errorText[CURL_ERROR_SIZE] = {};
};

struct State {
  // Transfers started before the first frame wait for it (their handles,
  // and libcurl itself, come with the first Pump after it).
  bool holdUntilFirstFrame = false;
  CURLM* multi = nullptr;
  int nextId = 1;
  std::map<int, std::unique_ptr<Transfer>> transfers;
};

// Never destroyed: objects that outlive main() (the SDKs' singletons) may
// cancel their transfers from their destructors, after the exit handlers
// would have destroyed a plain static. The system takes it back at exit.
State& S() {
  static State* state = new State();
  return *state;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (!t->head->Line(std::string_view(data, n))) {
    t->abortReason = t->head->Error();
    return 0;  // ends the transfer before any of its body is taken
  }
  if (t->head->Final()) t->responseSeen = true;
  return n;
}

// The first byte an open range of the request asks for ("Range: bytes=N-"),
// or -1.
int64_t RangeFrom(const std::vector<std::string>& headers) {
  for (const std::string& h : headers) {
    if (h.size() < 6) continue;
    std::string name = h.substr(0, 6);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "range:") continue;
    const std::string value = h.substr(6);
    const size_t eq = value.find("bytes=");
    if (eq == std::string::npos || value.empty() || value.back() != '-') return -1;
    int64_t from = -1;
    if (!ParseContentLength(std::string_view(value).substr(eq + 6, value.size() - eq - 7), &from)) return -1;
    return from;
  }
  return -1;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->received + n > t->maxBody) {
    t->abortReason = "the body is larger than " + std::to_string(t->maxBody) + " bytes";
    return 0;  // ends the transfer with a write error
  }
  const int64_t announced = t->head->Length();
  if (announced >= 0 && static_cast<int64_t>(t->received + n) > announced) {
    t->abortReason = "the body runs past its announced " + std::to_string(announced) + " bytes";
    return 0;
  }
  t->received += n;
  t->pendingData.append(data, n);
  return n;
}

// The last part of the address's path, without query or fragment.
std::string LastPathPart(CURL* handle) {
  char* url = nullptr;
  LoadCurl()->easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url);
  std::string path = url ? url : "";
  size_t cut = path.find_first_of("?#");
  if (cut != std::string::npos) path.resize(cut);
  size_t scheme = path.find("://");
  if (scheme == std::string::npos) return {};
  size_t slash = path.find('/', scheme + 3);
  if (slash == std::string::npos) return {};
  return path.substr(path.rfind('/') + 1);
}

Failure FailureOf(CURLcode result, const std::string& abortReason) {
  if (!abortReason.empty()) return Failure::kOther;
  switch (result) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Failure::kConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return Failure::kTimeout;
    default:
      return Failure::kOther;
  }
}

void Drop(std::map<int, std::unique_ptr<Transfer>>::iterator it) {
  Transfer& t = *it->second;
  // A transfer still waiting for the first frame has no handle yet.
  if (t.handle != nullptr) {
    LoadCurl()->multi_remove_handle(S().multi, t.handle);
    LoadCurl()->easy_cleanup(t.handle);
    LoadCurl()->slist_free_all(t.headers);
  }
  S().transfers.erase(it);
}

bool Held() { return S().holdUntilFirstFrame && !LateStart::Main().FirstFrameShown(); }

// Makes the transfer's libcurl handle and hands it to the multi handle;
// false with `error` set when libcurl cannot.
bool Open(Transfer& transfer, std::string* error) {
  const Request& request = transfer.request;
  const Curl* curl = LoadCurl();
  if (curl == nullptr) {
    *error = "no libcurl";
    return false;
  }
  State& s = S();
  if (s.multi == nullptr) s.multi = curl->multi_init();
  CURL* h = s.multi != nullptr ? curl->easy_init() : nullptr;
  if (h == nullptr) {
    *error = "libcurl has no handle";
    return false;
  }
  Transfer* t = &transfer;
  const long idle = request.idleTimeoutSeconds > 0 ? request.idleTimeoutSeconds : 60;
  curl->easy_setopt(h, CURLOPT_URL, t->request.url.c_str());
  curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl->easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, idle);
  curl->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
  if (request.wholeTimeoutSeconds > 0) curl->easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(request.wholeTimeoutSeconds));
  curl->easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl->easy_setopt(h, CURLOPT_HEADERDATA, t);
  curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl->easy_setopt(h, CURLOPT_WRITEDATA, t);
  curl->easy_setopt(h, CURLOPT_ERRORBUFFER, t->errorText);
  if (t->request.method == "POST") {
    curl->easy_setopt(h, CURLOPT_POST, 1L);
    curl->easy_setopt(h, CURLOPT_POSTFIELDS, t->request.body.data());
    curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
  } else if (t->request.method == "HEAD") {
    curl->easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    curl->easy_setopt(h, CURLOPT_HTTPGET, 1L);
  }
  curl_slist* headers = nullptr;
  for (const std::string& header : t->request.headers) headers = curl->slist_append(headers, header.c_str());
  // libcurl adds "Expect: 100-continue" to larger POSTs; the game's peers
  // answer at once.
  if (t->request.method == "POST") headers = curl->slist_append(headers, "Expect:");
  if (headers) curl->easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  if (curl->multi_add_handle(s.multi, h) != CURLM_OK) {
    curl->slist_free_all(headers);
    curl->easy_cleanup(h);
    *error = "libcurl refused the transfer";
    return false;
  }
  t->handle = h;
  t->headers = headers;
  return true;
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  auto starts = [&](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

std::string Response::Header(const std::string& name) const {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = headers.find(key);
  return it == headers.end() ? std::string() : it->second;
}

int Start(const Request& request, Listener* listener) {
  LB_FAIL_IF(listener == nullptr, 0, "Http::Start no listener for %s", request.url.c_str());
  LB_FAIL_IF(!IsHttpUrl(request.url), 0, "Http::Start refused %s: only http and https are fetched",
             request.url.c_str());
  State& s = S();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId;
  t->listener = listener;
  t->request = request;
  t->maxBody = request.maxBodyBytes;
  t->head = std::make_unique<HeadReader>(RangeFrom(request.headers), request.maxBodyBytes, request.followRedirects);
  if (!Held()) {
    std::string error;
    LB_FAIL_IF(!Open(*t, &error), 0, "Http::Start %s for %s", error.c_str(), request.url.c_str());
  }
  if (++s.nextId <= 0) s.nextId = 1;
  const int id = t->id;
  s.transfers.emplace(id, std::move(t));
  return id;
}

void HoldUntilFirstFrame(bool hold) { S().holdUntilFirstFrame = hold; }

void Cancel(int transfer) {
  auto it = S().transfers.find(transfer);
  if (it != S().transfers.end()) Drop(it);
}

bool IsRunning(int transfer) { return S().transfers.count(transfer) != 0; }

bool UploadProgress(int transfer, int64_t* sent, int64_t* total) {
  *sent = *total = 0;
  auto it = S().transfers.find(transfer);
  if (it == S().transfers.end()) return false;
  const Transfer& t = *it->second;
  if (t.request.method != "POST") return true;
  curl_off_t up = 0;
  if (t.handle != nullptr && LoadCurl()->easy_getinfo(t.handle, CURLINFO_SIZE_UPLOAD_T, &up) == CURLE_OK && up > 0) *sent = up;
  *total = static_cast<int64_t>(t.request.body.size());
  return true;
}

size_t RunningCount() { return S().transfers.size(); }

void Pump() {
  State& s = S();
  if (s.transfers.empty() || Held()) return;
  // Those that waited for the first frame start now, in the order given;
  // one that cannot start fails like any other.
  for (auto& [id, t] : s.transfers) {
    if (t->handle != nullptr || t->done) continue;
    std::string error;
    if (!Open(*t, &error)) {
      t->done = true;
      t->result = CURLE_FAILED_INIT;
      t->abortReason = error;
    }
  }
  if (s.multi != nullptr) {
    int running = 0;
    LoadCurl()->multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = LoadCurl()->multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (auto& [id, t] : s.transfers)
        if (t->handle == msg->easy_handle) {
          t->done = true;
          t->result = msg->data.result;
        }
    }
  }
  // Deliver by id, looking each transfer up again: a listener may have
  // cancelled it, or started others, in an earlier callback.
  std::vector<int> ids;
  for (auto& [id, t] : s.transfers) ids.push_back(id);
  for (int id : ids) {
    auto it = s.transfers.find(id);
    if (it == s.transfers.end()) continue;
    Transfer* t = it->second.get();
    if (t->responseSeen && !t->responseTold) {
      t->responseTold = true;
      Response response;
      response.status = t->head->Status();
      response.contentLength = t->head->Length();
      response.suggestedName = t->head->SuggestedName().empty() ? LastPathPart(t->handle) : t->head->SuggestedName();
      response.headers = t->head->Headers();
      t->listener->OnResponse(id, response);
      if (!IsRunning(id)) continue;
    }
    if (!t->pendingData.empty()) {
      std::string chunk;
      chunk.swap(t->pendingData);
      t->listener->OnData(id, chunk.data(), chunk.size());
      if (!IsRunning(id)) continue;
    }
    if (!t->done) continue;
    Listener* listener = t->listener;
    const bool ok = t->result == CURLE_OK;
    std::string error;
    if (!ok) {
      error = !t->abortReason.empty() ? t->abortReason
                                      : (t->errorText[0] ? t->errorText : LoadCurl()->easy_strerror(t->result));
      LB_LOG("Http::Pump %s failed: %s", UrlForLog(t->request.url).c_str(), error.c_str());
    }
    const Failure failure = FailureOf(t->result, t->abortReason);
    Drop(it);
    if (!ok) listener->OnFailure(id, failure);
    listener->OnDone(id, ok, error);
  }
}

}  // namespace lb::http
