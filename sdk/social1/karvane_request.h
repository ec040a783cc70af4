// The Lumo SDK's open-API requests: one HTTP exchange (KarvaneRequest),
// one open-API call on top of it (APIBase) and the address helper of the
// share pages (URLTools).
//
// Exchanges run on platform/http, whose completions arrive on the main
// thread; a request's 60 s limit runs on the main timers, whose clock
// tests step. An answer is at most 1 MiB, text in UTF-8 or GB 18030, JSON
// nested at most 64 deep; anything else fails with one log line. No log
// line carries a parameter value, a cookie, a token or a session key.
//
// [SECTION] parameters
// [SECTION] KarvaneRequest
// [SECTION] APIBase
// [SECTION] URLTools
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "sdk/social1/rw_api_tool.h"

class KarvaneOAuth;

// [SECTION] parameters

// A picture to upload: RGBA pixels, sent as JPEG.
struct KarvanePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
using KarvaneData = std::vector<uint8_t>;
using KarvaneParam = std::variant<std::string, KarvanePicture, KarvaneData>;
// Enumerated in key order.
using KarvaneParams = std::map<std::string, KarvaneParam>;

// [SECTION] KarvaneRequest

class KarvaneRequest;

// Every method is optional.
class KarvaneRequestDelegate {
 public:
  virtual ~KarvaneRequestDelegate() = default;
  virtual void requestLoading(KarvaneRequest* request) { (void)request; }
  virtual void requestDidReceiveResponse(KarvaneRequest* request, const lb::http::Response& response) {
    (void)request;
    (void)response;
  }
  virtual void requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) {
    (void)request;
    (void)error;
  }
  // `result` is the parsed answer, or null when there is none (the raw
  // body then stands for it).
  virtual void requestDidLoad(KarvaneRequest* request, const nlohmann::json* result, const std::string& data) {
    (void)request;
    (void)result;
    (void)data;
  }
  virtual void requestDidLoadRawResponse(KarvaneRequest* request, const std::string& data) {
    (void)request;
    (void)data;
  }
  virtual void requestDidSendBodyData(KarvaneRequest* request, int bytesWritten, int totalWritten,
                                      int totalExpected) {
    (void)request;
    (void)bytesWritten;
    (void)totalWritten;
    (void)totalExpected;
  }
  // Whether it takes the outcome at all (didLoad or didFail); one that
  // does not hears only of the raw body.
  virtual bool takesOutcome() const { return true; }
};

class KarvaneRequest : public lb::http::Listener, public std::enable_shared_from_this<KarvaneRequest> {
 public:
  static constexpr const char* kBoundary = "od2ER5ioefd682HE14eh2n82n9M7rEu2nH85XQY1";
  static constexpr int kTimeoutSeconds = 60;
  static constexpr const char* kUserAgent = "KarvaneConnect";
  static constexpr int kGenericErrorCode = 10000;
  static constexpr size_t kMaxAnswerBytes = 1u << 20;
  static constexpr int kMaxJsonDepth = 64;
  static constexpr int kJpegQuality = 40;
  // How often a POST tells its delegate how much of its body went out.
  static constexpr int kProgressIntervalMs = 250;

  static std::shared_ptr<KarvaneRequest> getRequestWithParams(KarvaneParams params, const std::string& httpMethod,
                                                              KarvaneRequestDelegate* delegate,
                                                              const std::string& url);
  // The address with the string parameters as its query ("&" after an
  // existing "?"); pictures and data are left out.
  static std::string serializeURL(const std::string& url, const KarvaneParams& params,
                                  const std::string& httpMethod = "GET");

  ~KarvaneRequest() override;

  // Starts the exchange. The request keeps itself alive until it ends.
  void connect();
  bool loading() const { return loading_; }
  // Stops the exchange; nothing more is reported.
  void cancel();

  std::string generatePostBody() const;
  std::string generateOtherPostBody() const;
  // The answer read by the SDK's conventions: the result (none with
  // `error` set, or none when the text is not JSON at all).
  static std::optional<nlohmann::json> parseJsonResponse(const std::string& body, KarvaneError* error);
  static KarvaneError formError(int code, const nlohmann::json& userInfo);
  // The body as text: UTF-8, else GB 18030; none when it is neither.
  static std::optional<std::string> DecodeText(const std::string& body);
  // The picture as JPEG at the upload quality; empty for a picture whose
  // size does not match its pixels.
  static KarvaneData JpegOf(const KarvanePicture& picture);

  // A POST's progress tick: the bytes sent since the last tick, the bytes
  // sent and the body's size, once both are known.
  void updateStatus();
  void StopStatusTimer();
  int upTotalBytesWritten() const { return upTotalBytesWritten_; }
  int upTotalBytesExpectedToWrite() const { return upTotalBytesExpectedToWrite_; }

  const std::string& url() const { return url_; }
  const std::string& httpMethod() const { return httpMethod_; }
  const KarvaneParams& params() const { return params_; }
  KarvaneRequestDelegate* delegate() const { return delegate_; }
  void setDelegate(KarvaneRequestDelegate* delegate) { delegate_ = delegate; }

  // lb::http::Listener
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;
  void OnFailure(int transfer, lb::http::Failure failure) override;

 private:
  KarvaneRequest() = default;
  void handleResponseData(const std::string& body);
  void failWithError(const KarvaneError& error);
  void Finish();

  KarvaneRequestDelegate* delegate_ = nullptr;
  std::string url_;
  std::string httpMethod_;
  KarvaneParams params_;
  bool loading_ = false;
  int transfer_ = 0;
  int timer_ = 0;
  int statusTimer_ = 0;
  int upTotalBytesWritten_ = 0;
  int upTotalBytesExpectedToWrite_ = 0;
  int uplastTotalBytesWritten_ = 0;
  std::string responseText_;
  bool tooLong_ = false;
  lb::http::Failure failure_ = lb::http::Failure::kOther;
};

// [SECTION] APIBase

class APIBaseDelegate {
 public:
  virtual ~APIBaseDelegate() = default;
  virtual void apiBaseDidSendBodyData(class APIBase* base, int bytesWritten, int totalWritten, int totalExpected) = 0;
};

class APIBase : public KarvaneRequestDelegate {
 public:
  // The target's method that takes the response.
  using Selector = std::function<void(const APIResponse&)>;

  // `oauth`: the login object when it is the target (it is then asked
  // about a missing permission), else null.
  APIBase(KarvaneOAuth* oauth, Selector selector, const std::string& httpMethod, nlohmann::json userData = nullptr,
          APIBaseDelegate* delegate = nullptr);
  ~APIBase() override;
  APIBase(const APIBase&) = delete;
  APIBase& operator=(const APIBase&) = delete;

  // One call with a token (each credential only when given). A "userData"
  // parameter becomes the call's user data. False when the address may not
  // carry credentials (the failure still reaches the target).
  bool openUrl(const std::string& url, const std::optional<std::string>& token,
               const std::optional<std::string>& openid, const std::optional<std::string>& appid,
               KarvaneParams params);
  // The same with a session key and account number.
  bool openUrlBySkey(const std::string& url, const std::optional<std::string>& skey,
                     const std::optional<std::string>& uin, const std::optional<std::string>& appid,
                     KarvaneParams params);
  void cancel();

  static std::optional<std::string> parsePermissionFromURL(const std::string& url);
  static int getApiBaseSeq();

  int seq() const { return seq_; }
  const std::string& httpMethod() const { return httpMethod_; }
  const nlohmann::json& userData() const { return userData_; }
  KarvaneRequest* request() const { return request_.get(); }

  // KarvaneRequestDelegate
  void requestDidLoad(KarvaneRequest* request, const nlohmann::json* result, const std::string& data) override;
  void requestDidFailWithError(KarvaneRequest* request, const KarvaneError& error) override;
  void requestDidSendBodyData(KarvaneRequest* request, int bytesWritten, int totalWritten,
                              int totalExpected) override;

 private:
  bool Send(const std::string& url, KarvaneParams params, const std::optional<std::string>& appid,
            const std::vector<std::pair<const char*, std::optional<std::string>>>& credentials);

  std::shared_ptr<KarvaneRequest> request_;
  std::string httpMethod_;
  KarvaneOAuth* oauth_;
  Selector selector_;
  int seq_;
  APIBaseDelegate* delegate_;
  nlohmann::json userData_;
  // Failures delivered later hold this to learn whether the call still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// [SECTION] URLTools

class URLTools {
 public:
  // "?" before the first pair (even after an existing query) and "&"
  // before the others; names as they are, values with "'" and "@" kept.
  static std::optional<std::string> GetURLWithParam(const std::optional<std::string>& url, const RwParams& params);
};
