// The platform adapters' base and the entry of URLs.
//
// Each login platform has one adapter (NR, Lumo, guest) that authorises,
// shares and reads what its platform app hands back in a URL. They derive
// from LQInterfaceImpl, which owns the three instances, picks one by
// platform and supplies what they share: reading a wake-up URL, reading a
// login handed over inside a URL, reporting a new account's device
// information, and defaults for what a platform does not offer.
//
// A login handed over in a URL is never stored on the URL's word: it is
// parked, the SDK server checks its tokens, and only an accepted login is
// stored; the wake-up that brought it waits for that verdict and carries
// 3002/3004, or 3001 when the login was refused or could not be checked.
//
// Main thread only.
//
// [SECTION] LQInterfaceImpl
// [SECTION] LQInterface
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/game/lq_records.h"

// [SECTION] LQInterfaceImpl

class LQInterfaceImpl {
 public:
  // parseUrl's answer while the SDK server checks a URL login: the wake-up
  // waits for the verdict. Not a flag any record carries.
  static constexpr int kUrlLoginChecking = -3000;
  // A URL longer than this, or with more parameters, is refused.
  static constexpr size_t kMaxUrlBytes = 4096;
  static constexpr size_t kMaxUrlParameters = 64;

  virtual ~LQInterfaceImpl();

  // The platform application id the adapter works with.
  std::string appID;

  static void createAllInstance();
  // The adapter of 1, 2 or 5 (null for any other); records the platform as
  // the last one asked for.
  static LQInterfaceImpl* getLoginInstance(int platform);
  // The adapter of the stored login, or of the last asked platform while
  // none is stored.
  static LQInterfaceImpl* getLoginInstance();
  // False (flag -1) without an open id; otherwise the token check.
  static bool isRetCorrect(LoginRet* ret);
  // Once per account until "currentReportOpenId" is cleared.
  static void UploadDeviceInfo(const std::string& openId);
  static void doUploadDeviceInfo(const std::string& openId);

  // Fills tokens and keys from a URL's parameters: nothing here.
  virtual void generateLoginInfoByUrl(LoginRet* ret, const std::string& url);

  virtual void doAuth(int permission);
  // The wake-up reading; true.
  virtual bool doHandleOpenURL(const std::string& url);
  // The URL login compared with the stored one: the wake-up flag (0, 3001,
  // 3003) or kUrlLoginChecking.
  int parseUrl(const std::string& url);
  LoginRet getLoginInfoByUrl(const std::string& url);
  // Renews `stored` from `url` when both name the same account.
  static void updateLogin(LoginRet* stored, const LoginRet* url);
  // Asks for the account's advertisements and tells the SDK a login
  // succeeded; the adapters store the record first.
  virtual void saveLoginInfo(LoginRet* ret);
  // Whether the feedback request went out (its answer comes through
  // OnFeedbackNotify).
  virtual bool feedBack(const std::optional<std::string>& appId, const std::string& text);
  void setToken(int unused, int type, const char* value, int64_t expiration);
  void setOpenID(const char* openId);
  bool isGuest();
  // A share refused in guest mode (-7 to the observer): false.
  bool handleShareWhenGuest();

  // Shares a platform does not offer: refused in guest mode, otherwise
  // ignored.
  virtual bool sendAppContent(int scene, const char* title, const char* desc, const char* url,
                              const unsigned char* imgData, int imgDataLen);
  virtual bool sendAppContent(int scene, const char* title, const char* desc, const char* url,
                              const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                              const char* messageExt);
  virtual bool sendShareUrlContent(int scene, const char* title, const char* desc, const char* url,
                                   const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                                   const char* messageExt);
  virtual bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen);
  virtual bool sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                                const char* messageExt, const char* messageAction);
  virtual bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                const char* musicDataUrl, const char* imgUrl);
  virtual bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                const char* musicDataUrl, const unsigned char* imgData, int imgDataLen);
  virtual bool sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                                const char* mediaTagName, const char* messageExt);
  virtual void bindGroup(const char* gameConsortium, const char* unionId, const char* zoneId,
                         const char* appDisplayName);
  virtual void addFriend(const char* fopenid, const char* remark, const char* description, const char* subId);
  virtual bool joinGroup(const char* key);

  // Tests: `adapter` (not owned) answers for `platform` until reset; the
  // reset drops every adapter and the last asked platform.
  static void SetInstanceForTesting(int platform, LQInterfaceImpl* adapter);
  static void ResetForTesting();
  static int LastAskedPlatform();

  // The wake-up goes to the observer, or is parked for LQSetObserver when
  // none is registered (its open id under `codeKey`); one without an open
  // id is dropped.
  static void DeliverOrParkWakeup(const WakeupRet& wakeup, const char* codeKey = "LumoShareCode");

 protected:
  LQInterfaceImpl() = default;
  // A wake-up whose URL login the SDK server is checking (parseUrl
  // answered kUrlLoginChecking) waits for the verdict's flag.
  static void HoldWakeupForUrlLoginCheck(const WakeupRet& wakeup, const char* codeKey = "LumoShareCode");
  // A share result to the observer, when one is registered.
  static void NotifyShare(int platform, int flag, const char* desc = "");
  // `ret` to the observer at the next main-thread timer run.
  static void NotifyLoginLater(const LoginRet& ret);
};

// [SECTION] LQInterface

class LQInterface {
 public:
  // Every URL the application is opened with: picks the adapter that reads
  // it and answers what that adapter answers.
  static bool HandleOpenURL(const std::string& url);
};
