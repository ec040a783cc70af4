// The game SDK's facade: one instance for the process, the one door through
// which the game reaches the SDK. Every operation is called on the main
// thread; results that take time come back through the registered observer,
// on the main thread. The facade keeps the process-wide login state the
// rest of the SDK asks for: the observer, the current login platform and
// the permission mask handed to a platform's authorisation.
//
// Operations whose work belongs to parts of the SDK that are not built yet
// (the web view, notices, advertisements) keep their argument and
// permission checks, log that the feature is not built and answer as a
// refused request would.
//
// The operations are virtual so that tests can put a recording double in
// the facade's place (SetInstanceForTesting).
//
// [SECTION] set-up and information
// [SECTION] login
// [SECTION] shares through the platform apps
// [SECTION] shares and relations through the SDK server, location
// [SECTION] notices, advertisements, pages
// [SECTION] analytics events
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/game/lq_records.h"

class NRMessageTypeInfo;
class NRMessageButton;

// Told which advertisement button the player tapped.
class LQADObserver {
 public:
  virtual void OnADButtonClick(const std::string& tag) = 0;
  virtual ~LQADObserver() = default;
};

// Asked by the crash reporter while it saves a crash record: the
// observer's extra text goes with the report. Answers 1.
int ExtCrashMessage();

class LQPlatform {
 public:
  static constexpr const char* kVersion = "2.3.5i";
  static constexpr const char* kDefaultChannelId = "9528";
  static constexpr int kDefaultPaytokenLifetime = 172800;
  static constexpr size_t kFeteParamsLimit = 256;
  static constexpr int kInitialPermission = 0x00FFFFFF;

  // Made on first use (reads the stored platform, clears the per-run
  // defaults, sets up crash and analytics reporting, moves old guest
  // keychain items), never destroyed.
  static LQPlatform* GetInstance();
  // A double answers GetInstance while set; null restores the SDK's own.
  static void SetInstanceForTesting(LQPlatform* platform);
  // Tests: the next GetInstance makes the facade anew.
  static void ResetForTesting();

  virtual ~LQPlatform();

  // [SECTION] set-up and information

  // A non-null observer also creates the adapters and replays a wake-up
  // that arrived while no observer was set.
  virtual void LQSetObserver(LQPlatformObserver* observer);
  virtual LQPlatformObserver* LQGetObserver();
  virtual void LQSetADObserver(LQADObserver* observer);
  virtual LQADObserver* LQGetADObserver();
  virtual void LQEnableCrashReport(bool crashEnable, bool autoExceptionEnable);
  virtual void LQSetLogDisenabled(bool disabled);
  virtual void LQSetPermission(int mask);
  virtual std::string LQGetVersion();
  virtual std::string LQGetChannelId();
  // The middle part of a pf of at least three parts joined by "-".
  virtual std::string LQGetRegisterChannelId();
  virtual void LQLogPlatformSDKVersion();
  virtual int LQGetPhoneLumoVersion();
  virtual bool LQIsPlatformInstalled(int platform);
  virtual bool LQIsPlatformSupportApi(int platform);
  virtual int LQGetPaytokenExpiredTime();

  // [SECTION] login

  virtual void LQLogin(int platform);
  // Always 1. The stored login records stay.
  virtual int LQLogout();
  // Fills `ret` from the stored login of the current platform, checks its
  // tokens (which may set an expiry flag) and answers its platform (0 when
  // none).
  virtual int LQGetLoginRecord(LoginRet& ret);
  virtual void LQLoginWithLocalRecord();
  // After a wake-up of 3003: true switches to the account the URL handed
  // over once the SDK server has checked its tokens; false forgets it.
  virtual bool LQLoginWithUrlInfo(bool switchUser);
  virtual void LQRefreshNRToken();
  virtual std::string LQGetPf();
  virtual std::string LQGetPfKey();
  virtual std::string LQGetGuestID();
  virtual void LQResetGuestID();

  // [SECTION] shares through the platform apps

  virtual void LQSendToPalaverWithUrl(int& scene, const char* title, const char* desc, const char* url,
                                      const char* mediaTagName, const unsigned char* imgData, int& imgDataLen,
                                      const char* messageExt);
  virtual void LQSendToPalaver(const char* title, const char* desc, const char* mediaTagName,
                               const unsigned char* imgData, int& imgDataLen, const char* messageExt);
  virtual void LQSendToPalaverWithPhoto(int& scene, const char* mediaTagName, const unsigned char* imgData,
                                        int& imgDataLen);
  virtual void LQSendToPalaverWithPhotoAndAction(int& scene, const char* mediaTagName, const unsigned char* imgData,
                                                 int& imgDataLen, const char* messageExt, const char* messageAction);
  virtual void LQSendToPalaverWithMusic(int& scene, const char* title, const char* desc, const char* musicUrl,
                                        const char* musicDataUrl, const char* mediaTagName,
                                        const unsigned char* imgData, int& imgDataLen, const char* messageExt);
  virtual void LQSendToLumo(int& scene, const char* title, const char* desc, const char* url,
                            const unsigned char* imgData, int& imgDataLen);
  virtual void LQSendToLumoWithPhoto(int& scene, const unsigned char* imgData, int& imgDataLen);
  virtual void LQSendToLumoWithMusic(int& scene, const char* title, const char* desc, const char* musicUrl,
                                     const char* musicDataUrl, const char* imgUrl);
  virtual void LQBindLumoGroup(const char* unionId, const char* appDisplayName, const char* zoneId,
                               const char* gameConsortium);
  virtual void LQAddGameFriendToLumo(const char* fopenid, const char* remark, const char* description);

  // [SECTION] shares and relations through the SDK server, location
  // Each answers whether the request went out.

  virtual bool LQSendToLumoGameFriend(int act, const char* fopenid, const char* title, const char* summary,
                                      const char* targetUrl, const char* imgUrl, const char* previewText,
                                      const char* gameTag, const char* extInfo);
  virtual bool LQSendToLumoGameFriendNoExt(int act, const char* fopenid, const char* title, const char* summary,
                                           const char* targetUrl, const char* imgUrl, const char* previewText,
                                           const char* gameTag);
  virtual bool LQSendToNRGameFriend(const char* fopenid, const char* title, const char* description,
                                    const char* mediaId, const char* messageExt, const char* mediaTagName,
                                    const char* extInfo);
  virtual bool LQSendToNRGameFriendNoExt(const char* fopenid, const char* title, const char* description,
                                         const char* mediaId, const char* messageExt, const char* mediaTagName);
  virtual bool LQSendMessageToNatterPlayhall(const char* fopenid, const char* title, const char* content,
                                             NRMessageTypeInfo* typeInfo, NRMessageButton* button,
                                             const char* extInfo);
  virtual bool LQRequestLumoMyInfo();
  virtual bool LQRequestLumoGameFriendsInfo();
  virtual bool LQRequestNRMyInfo();
  virtual bool LQRequestNRGameFriendsInfo();
  // Whether the feedback request went out.
  virtual bool LQFeedback(const char* text);
  virtual bool LQFeedbackForGame(const char* appId, const char* text);
  // Both start a locate and answer true; the results come through the
  // observer.
  virtual bool LQGetNearbyPersonInfo();
  virtual bool LQSetLocation();
  virtual bool LQClearLocation();

  // [SECTION] notices, advertisements, pages

  virtual void LQShowNotice(int noticeType, const char* scene);
  virtual void LQHideNotice();
  virtual std::vector<NoticeInfo> LQGetNoticeData(int noticeType, const char* scene);
  virtual void LQShowAD();
  virtual void LQClosePopup();
  virtual void LQOpenUrl(const char* url);
  virtual bool LQOpenFeteCenter(const char* params);

  // [SECTION] analytics events

  virtual void LQReportEvent(const char* name, std::vector<KVPair>& params, bool isRealTime);
  virtual void LQReportEventWithBody(const char* name, const char* body, bool isRealTime);

  // The platform of the current login (0 none): read at creation from the
  // stored "currentPlatformType", set by LQLogin, by every saved login and
  // by a failed one, cleared by LQLogout.
  int CurrentPlatform() const { return currentPlatform_; }
  void SetCurrentPlatform(int platform) { currentPlatform_ = platform; }
  int Permission() const { return permission_; }
  // The register channel the SDK server named in its last login answer.
  const std::string& RegisterChannelText() const { return registerChannel_; }
  void SetRegisterChannelId(const std::string& channel) { registerChannel_ = channel; }

 protected:
  // No side effects: a double is constructed through this.
  LQPlatform();

 private:
  // The creation steps that GetInstance runs once.
  void Create();

  int permission_ = kInitialPermission;
  std::string registerChannel_;
  LQPlatformObserver* observer_ = nullptr;
  LQADObserver* adObserver_ = nullptr;
  int currentPlatform_ = ePlatform_None;
};
