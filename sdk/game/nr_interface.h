// The NR adapter: the authorisation asked of the NR app and the code it
// hands back, the NR app's replies (shares, authorisation) and requests
// (wake-ups), messages sent to the NR app, the stored NR login and a login
// read from a URL.
//
// The NR SDK reaches the NR app through URLs and pasteboards
// (sdk/social2): without the app an authorisation answers that the app is
// not installed and every share stops at the support check.
//
// Every authorisation carries a state of its own, kept while it is
// pending: a reply is taken only with that state, once; a late, repeated
// or foreign reply is refused with a log line. Codes are logged as
// lengths only.
#pragma once

#include <memory>
#include <string>

#include "platform/picture_codec.h"
#include "sdk/game/lq_interface.h"
#include "sdk/social2/nr_api.h"

class NRInterface : public LQInterfaceImpl, public NRApiDelegate {
 public:
  static constexpr const char* kAuthScope = "snsapi_userinfo,snsapi_friend,snsapi_message";
  // Hex digits of the state each authorisation carries.
  static constexpr size_t kAuthStateDigits = 16;
  static constexpr const char* kRecommendTag = "lqNRGameRecommend";
  // A thumbnail given as bytes must stay under this.
  static constexpr int kMaxThumbBytes = 32768;
  // A picture message must stay under this.
  static constexpr int kMaxPictureBytes = 10 * 1048576;
  static constexpr double kPictureThumbScale = 0.2;
  // The picture a picture message's thumbnail is made from: a photo at
  // most (a larger one goes without a thumbnail).
  static constexpr uint64_t kMaxPictureThumbSource = lb::picture::kMaxPhotoPixels;
  // 29 days: the refresh token's lifetime.
  static constexpr int64_t kRefreshTokenLifetime = 2505600;

  NRInterface();
  ~NRInterface() override;

  void doInit();
  void doAuth(int permission) override;
  bool doHandleOpenURL(const std::string& url) override;
  void saveLoginInfo(LoginRet* ret) override;
  void generateLoginInfoByUrl(LoginRet* ret, const std::string& url) override;

  // NRApiDelegate
  void onReq(const BaseReq& request) override;
  void onResp(const BaseResp& response) override;

  bool sendAppContent(int scene, const char* title, const char* desc, const char* url, const char* mediaTagName,
                      const unsigned char* imgData, int imgDataLen, const char* messageExt) override;
  bool sendShareUrlContent(int scene, const char* title, const char* desc, const char* url, const char* mediaTagName,
                           const unsigned char* imgData, int imgDataLen, const char* messageExt) override;
  // A picture with no bytes, or too large, is refused: false and a failed
  // share, never "sent".
  bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                        const char* messageExt, const char* messageAction) override;
  bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                        const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                        const char* mediaTagName, const char* messageExt) override;

  // True when the NR app is there and speaks the API; otherwise 2000 or
  // 2001 to the observer.
  bool checkNrSupportOrNot();
  void sendNrRequest(const std::shared_ptr<NRMediaMessage>& message, int scene);

  // The last URL handed over, for the NR app's requests.
  const std::string& OpenUrl() const { return openUrl_; }
  // The state of the pending authorisation; empty when none is.
  const std::string& PendingAuthState() const { return pendingState_; }

 private:
  // Title, description, tag, extension and a thumbnail given as bytes.
  static std::shared_ptr<NRMediaMessage> Message(const char* title, const char* desc, const char* mediaTagName,
                                                 const unsigned char* imgData, int imgDataLen,
                                                 const char* messageExt);

  // Whether `url` is an authorisation reply, and when it is, whether it
  // answers the pending authorisation (else it is refused, logged).
  bool IsAuthReply(const std::string& url) const;
  bool AcceptAuthReply(const std::string& url);

  std::string openUrl_;
  std::string pendingState_;
};
