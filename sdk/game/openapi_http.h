// The game SDK's client of its own server and of the push-statistics
// endpoint: one instance. Each request builder makes a tagged POST whose
// JSON body is enciphered under the body key, and every answer comes back
// to this instance on the main thread (the frame loop pumps the
// transfers), where it is routed by its tag to its parser or to the
// failure that tells the game.
//
// Rules of our own on top of the protocol: a request goes out only over
// https, or plain http to this machine (the body key is no secret); an
// answer over 1 MiB is a failure; no log line carries a token, a key, a
// request id or a code (their lengths instead).
//
// [SECTION] requests (openapi_http.cpp)
// [SECTION] login and token requests (openapi_http.cpp)
// [SECTION] uploads, push statistics, advertisements (openapi_http.cpp)
// [SECTION] relation, share, feedback and location requests (openapi_relations.cpp)
// [SECTION] routing (openapi_answers.cpp)
// [SECTION] login and token answers (openapi_answers.cpp)
// [SECTION] relation, share, location and feedback answers (openapi_answers.cpp)
// [SECTION] the notice answer (openapi_notices.cpp)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "sdk/game/lq_records.h"

// One request in flight: what was sent and what came back.
struct OrvikRequest {
  int tag = 0;
  std::optional<std::string> url;  // none: the address could not be made
  std::string body;                // enciphered
  std::vector<std::string> headers;
  int timeoutSeconds = 15;

  long status = 0;
  std::map<std::string, std::string> responseHeaders;  // lower-case names
  std::string responseBody;
  int errorCode = 0;  // of a failed request
  std::string error;
  // A token check made for a login handed over in a URL: its verdict goes
  // here instead of to the stored login.
  std::function<void(bool accepted)> urlVerdict;
};

class OpenApiHttp : public lb::http::Listener {
 public:
  // Failure codes of a request that got no answer.
  static constexpr int kErrorConnection = 1;
  static constexpr int kErrorTimeout = 2;
  static constexpr int kErrorUnbuildable = 5;  // no usable address
  static constexpr int kErrorOther = 6;        // a broken or oversized answer
  static constexpr size_t kMaxAnswerBytes = 1u << 20;
  static constexpr int kDefaultTimeoutSeconds = 15;
  static constexpr int64_t kRetryDelayMs = 3000;

  // Tags of the login and token requests.
  static constexpr int kTagRenewFirst = 6015;
  static constexpr int kTagRenewSecond = 6016;

  static OpenApiHttp* sharedInstance();
  // A double answers sharedInstance while set; null restores the client.
  static void SetInstanceForTesting(OpenApiHttp* client);

  ~OpenApiHttp() override;

  // [SECTION] requests
  // "appid", "channel", "offerid", "platform", "os"; nothing when the
  // platform has no application id.
  void setCommonRequestInfoOnDict(nlohmann::json& dict, int platform);
  OrvikRequest makeRequestWith(const std::string& path, int tag, int platform, const std::string& extInfo);
  // Serialises, enciphers and sends; the answer reaches requestFinished or
  // requestFailed on a later frame, never from inside this call.
  void sendQueryWithRequest(OrvikRequest request, const nlohmann::json& dict);
  void sendQueryWithRequest(OrvikRequest request, const std::vector<uint8_t>& data);

  // [SECTION] login and token requests
  // The builders are virtual so that tests see which request the SDK chose
  // (tests/fakes).
  virtual void sendQueryLumoLoginInfo();
  virtual void sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>& code);
  virtual void sendQueryNRExpiredLoginInfo();
  // The same as a renewal of the stored login (tag 6015, or 6016 when
  // retried).
  virtual void updateNRTokenWithRefresh(int tag);
  virtual void sendUpdatePfAndPfKeyQuery();
  virtual bool sendGuestReg();
  // A registration instead when no guest id is stored.
  virtual bool sendGuestLogin();
  // Has the SDK server verify the stored login's tokens.
  virtual void checkOrvikToken();
  // The SDK server's verdict on a login handed over in a URL: accepted
  // when its token check answered "ret" 0.
  using UrlLoginVerdict = std::function<void(bool accepted)>;
  // The token check of the stored login, made for `login` instead. False
  // when the request cannot be sent: the login then counts as refused and
  // `verdict` is never called; otherwise it is called once, later.
  virtual bool checkUrlLoginToken(const LoginRet& login, UrlLoginVerdict verdict);

  // [SECTION] uploads, push statistics, advertisements
  void sendDeviceInfoWithDict(const nlohmann::json* dict);
  void sendPushDeviceInfoWithDict(const nlohmann::json* dict);
  virtual void cleanAPNSBadgeNumber(const nlohmann::json* dict);
  virtual void reportReceivedMsg(const nlohmann::json* dict);
  void queryAdvertiseData(const nlohmann::json* dict);

  // [SECTION] relation, share, feedback and location requests
  // Each answers whether the request went out; a refusal is logged. Texts
  // given as none are left out of the body. Virtual, so that tests see
  // which request the SDK chose.
  virtual bool sendRelationLumoProfileQuery();
  virtual bool sendRelationLumoFriendsQuery();
  virtual bool sendRelationNRProfileQuery();
  virtual bool sendRelationNRFriendsQuery();
  virtual bool sendShareToLumoQuery(const std::string& title, const std::string& summary, const std::string& picUrl,
                                    const std::string& targetUrl, const std::vector<std::string>& openids,
                                    const std::optional<std::string>& preview,
                                    const std::optional<std::string>& gameTag, int act,
                                    const std::optional<std::string>& extInfo);
  virtual bool sendShareToNRQuery(const std::string& title, const std::string& desc,
                                  const std::optional<std::string>& mediaTag, const std::string& fopenid,
                                  const std::string& mediaId, const std::optional<std::string>& messageExt,
                                  const std::optional<std::string>& extOrvikInfo);
  virtual bool SendMessageToNRPlayhall(const std::string& fopenid, const std::string& title,
                                       const std::string& content, const std::optional<std::string>& messageType,
                                       const std::optional<std::string>& typeInfo,
                                       const std::optional<std::string>& action,
                                       const std::optional<std::string>& extInfo);
  // The application id is not used: the stored login's platform names it.
  virtual bool sendFeedBack(const std::optional<std::string>& appId, const std::string& text);
  virtual bool sendNearbyFriendsQuery(const std::string& location);
  virtual bool sendSetLocationQuery(const std::string& locInfo);
  virtual bool clearLocationInfo();

  // [SECTION] routing
  void requestStarted(const OrvikRequest& request);
  void requestFinished(OrvikRequest& request);
  void requestFailed(const OrvikRequest& request);

  // [SECTION] login and token answers
  void setLumoInfoWith(const std::string& data);
  void setPalaverInfoWith(const std::string& data, int flag);
  void setCheckLumoTokenInfo(const std::string& data);
  void setCheckNRTokenInfo(const std::string& data);
  void updatePfPfkeyAndRegisiterChannel(const std::string& data);
  void parseGuestRegisterResultWithDict(const nlohmann::json& dict);
  void parseGuestLoginResultWithDict(const nlohmann::json& dict);
  void faileNotifyWithPlatform(int platform, int flag);
  static nlohmann::json getPermission(const nlohmann::json& answer);
  void setPermissionWithDict(const nlohmann::json& dict);
  void setRegisterChannelIdWithString(const std::optional<std::string>& channel);
  void setPlatform(int platform, const std::optional<std::string>& pf, const std::optional<std::string>& pfKey);
  void setPaytokenExpiredTime(int64_t seconds);

  // [SECTION] relation, share, location and feedback answers
  // Answers come from outside: a text over kMaxAnswerText bytes is read as
  // empty, a person that is not an object is skipped, and a list is cut
  // at kMaxPersons with a log line.
  static constexpr size_t kMaxAnswerText = 4096;
  static constexpr size_t kMaxPersons = 500;
  void parserRelationResultWithDict(const nlohmann::json& dict);
  void parserNRUserInfoInfoWithDict(const nlohmann::json& dict);
  void parserPersonInfoWithDict(const nlohmann::json& dict, RelationRet& ret);
  void parserNRUserInfoInfoWithDict(const nlohmann::json& dict, RelationRet& ret);
  void relationFailedCallBack();
  void parserLocationResultWithDict(const nlohmann::json& dict);
  void locationFailedCallBack(int flag, const std::string& desc);
  // `platform`: the share's (2 for Lumo, 1 for NR).
  void parserShareResultWithData(const std::string& data, int platform);
  void shareFailedCallBack(int platform);
  void parseFeedbackResultWithDict(const nlohmann::json& dict);
  void feedbackFailedCallBack(const std::string& desc);

  // [SECTION] the notice answer
  // An answer from outside: refused whole (nothing stored, one log line)
  // when it is no object, when any list in it holds more than
  // kMaxNoticeEntries entries, when any text is longer than
  // kMaxNoticeText bytes, or when "sendTime" is not a number.
  static constexpr size_t kMaxNoticeEntries = 200;
  static constexpr size_t kMaxNoticeText = 64u << 10;
  void parserMSGDataWithData(const std::string& data);
  void setMsgDataWithArray(const nlohmann::json& list, int64_t updateTime, const std::string& appId);
  void setInvalidMsgDataWithArray(const nlohmann::json& list);

  // A guest login the game asked for (LQLogin) waits for its pf answer:
  // one that fails reports 4002 instead of leaving the game waiting. A
  // token job's login again asks nothing of the game.
  void SetGuestLoginAskedByGame(bool asked) { guestLoginAsked_ = asked; }
  bool GuestLoginAskedByGame() const { return guestLoginAsked_; }

  // The start times of the NR renewals from the stored login (6015, 6016).
  int64_t RenewalStart(int tag) const;

  // Tests: the time-out of new requests (seconds).
  void SetTimeoutForTesting(int seconds) { timeoutSeconds_ = seconds; }
  size_t InFlight() const { return inFlight_.size(); }

  // lb::http::Listener
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnFailure(int transfer, lb::http::Failure failure) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

 protected:
  OpenApiHttp() = default;

 private:
  // The login record and its platform, as every builder reads it first.
  static int StoredLogin(LoginRet& ret);
  // A profile or friends query of `platform`'s logged-in player: open id
  // and access token, and the application id where the server wants one.
  bool SendRelationQuery(const char* name, const char* path, int tag, int platform, bool withAppId);
  // The failure of a request that never went out, told on a later frame.
  void FailLater(OrvikRequest request, int code, const std::string& why);
  // Timing report of the NR renewal (tags 6015, 6016).
  void ReportRenewalTime(int tag, int returnCode);
  // The guest request id: the guest key's hash in decimal; empty without a key.
  static std::string GuestReqid();
  // The token check of `ret` (6031 for NR, 6032 for Lumo) and its body;
  // none for another platform.
  std::optional<std::pair<OrvikRequest, nlohmann::json>> TokenCheck(const LoginRet& ret, int platform);
  // The answer of a stored login's token check: "ret" 0 delivers the stored
  // login, anything else fails it with -2.
  void CheckedTokenAnswer(const std::string& data, int platform, const char* name);

  std::map<int, OrvikRequest> inFlight_;
  int timeoutSeconds_ = kDefaultTimeoutSeconds;
  int64_t firstRenewalStart_ = 0;
  int64_t secondRenewalStart_ = 0;
  bool guestLoginAsked_ = false;
};
