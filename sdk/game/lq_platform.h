// The game SDK's facade: one instance for the process. Every operation is
// called on the main thread and reports through the registered observer,
// on the main thread, never from inside the call that started it.
//
// The operations are virtual so that tests can put a recording double in
// the facade's place (SetInstanceForTesting).
#pragma once

#include <cstdint>
#include <string>

#include "sdk/game/lq_records.h"

class LQPlatform {
 public:
  static LQPlatform* GetInstance();
  // A double answers GetInstance while set; null restores the SDK's own.
  static void SetInstanceForTesting(LQPlatform* platform);

  virtual ~LQPlatform();

  // Also replays a wake-up that arrived while no observer was set.
  virtual void LQSetObserver(LQPlatformObserver* observer);
  virtual LQPlatformObserver* LQGetObserver();
  virtual void LQEnableCrashReport(bool crashReport, bool catchExceptions);
  virtual void LQSetLogDisenabled(bool disabled);
  // Fills `ret` from the stored login of the current platform and answers
  // its platform (0 when none).
  virtual int LQGetLoginRecord(LoginRet& ret);
  virtual void LQLogin(int platform);
  virtual void LQLoginWithLocalRecord();
  virtual void LQSetPermission(int mask);
  virtual void LQLogout();
  virtual bool LQIsPlatformInstalled(int platform);
  virtual void LQSendToPalaver(const char* title, const char* desc, const char* mediaTagName,
                               const unsigned char* imgData, int& imgLength, const char* messageExt);
  virtual void LQSendToLumo(int& scene, const char* title, const char* desc, const char* url,
                            const unsigned char* imgData, int& imgLength);
  virtual void LQSendToPalaverWithPhoto(int& scene, const char* mediaTagName, const unsigned char* imgData,
                                        int& imgLength);
  virtual void LQSendToLumoWithPhoto(int& scene, const unsigned char* imgData, int& imgLength);
  virtual void LQRefreshNRToken();
  virtual void LQOpenUrl(const char* url);
  virtual void LQShowNotice(int noticeType, const char* scene);
  virtual void LQResetGuestID();

  int Permission() const { return permission_; }
  bool CrashReportEnabled() const { return crashReport_; }

 protected:
  LQPlatform();

  // Delivers `ret` to the observer at the next main-thread timer run.
  void AnswerLoginLater(const LoginRet& ret);

 private:
  LQPlatformObserver* observer_ = nullptr;
  int permission_ = 0;
  bool crashReport_ = false;
  bool catchExceptions_ = false;
  bool logDisabled_ = false;
};
