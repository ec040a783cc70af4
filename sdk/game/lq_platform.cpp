#include "sdk/game/lq_platform.h"

#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/timers.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/orvik_logger.h"

namespace {
LQPlatform* gTestInstance = nullptr;
}  // namespace

LQPlatform* LQPlatform::GetInstance() {
  if (gTestInstance != nullptr) return gTestInstance;
  static LQPlatform* instance = [] {
    OrvikLogf("%s*** ORVIK INSTANCE", "static LQPlatform *LQPlatform::GetInstance()");
    LQCommonMethods::registerBackgroundEvent();
    return new LQPlatform();
  }();
  return instance;
}

void LQPlatform::SetInstanceForTesting(LQPlatform* platform) { gTestInstance = platform; }

LQPlatform::LQPlatform() = default;
LQPlatform::~LQPlatform() = default;

void LQPlatform::LQSetObserver(LQPlatformObserver* observer) { observer_ = observer; }
LQPlatformObserver* LQPlatform::LQGetObserver() { return observer_; }

void LQPlatform::LQEnableCrashReport(bool crashReport, bool catchExceptions) {
  crashReport_ = crashReport;
  catchExceptions_ = catchExceptions;
}

void LQPlatform::LQSetLogDisenabled(bool disabled) {
  logDisabled_ = disabled;
  lb::Defaults::Standard().SetBool("orvikLogDisenabled", disabled);
  lb::Defaults::Standard().Synchronize();
}

int LQPlatform::LQGetLoginRecord(LoginRet& ret) {
  ret = LoginRet{};
  return ePlatform_None;
}

// No platform SDK answers yet: every login ends unset, as a login the
// player walked away from would, one frame later.
void LQPlatform::LQLogin(int platform) {
  LB_LOG("LQPlatform::LQLogin platform=%d: no login SDK is built, answered unset", platform);
  LoginRet ret;
  ret.platform = platform;
  AnswerLoginLater(ret);
}

void LQPlatform::LQLoginWithLocalRecord() {
  LoginRet ret;
  ret.flag = eFlag_LocalNoRecord;
  ret.desc = "授权失败";
  AnswerLoginLater(ret);
}

void LQPlatform::LQSetPermission(int mask) { permission_ = mask; }
void LQPlatform::LQLogout() {}

bool LQPlatform::LQIsPlatformInstalled(int platform) { return platform == ePlatform_Guest; }

void LQPlatform::LQSendToPalaver(const char*, const char*, const char*, const unsigned char*, int& imgLength,
                                 const char*) {
  LB_LOG("LQPlatform::LQSendToPalaver %d picture bytes: the NR share is not built", imgLength);
}
void LQPlatform::LQSendToLumo(int& scene, const char*, const char*, const char*, const unsigned char*,
                              int& imgLength) {
  LB_LOG("LQPlatform::LQSendToLumo scene=%d, %d picture bytes: the Lumo share is not built", scene, imgLength);
}
void LQPlatform::LQSendToPalaverWithPhoto(int& scene, const char*, const unsigned char*, int& imgLength) {
  LB_LOG("LQPlatform::LQSendToPalaverWithPhoto scene=%d, %d bytes: the NR share is not built", scene, imgLength);
}
void LQPlatform::LQSendToLumoWithPhoto(int& scene, const unsigned char*, int& imgLength) {
  LB_LOG("LQPlatform::LQSendToLumoWithPhoto scene=%d, %d bytes: the Lumo share is not built", scene, imgLength);
}
void LQPlatform::LQRefreshNRToken() { LB_LOG("LQPlatform::LQRefreshNRToken: no NR login is stored"); }
void LQPlatform::LQOpenUrl(const char* url) {
  if (url == nullptr) return;
  LB_LOG("LQPlatform::LQOpenUrl: the in-game web view is not built");
}
void LQPlatform::LQShowNotice(int noticeType, const char* scene) {
  LB_LOG("LQPlatform::LQShowNotice type=%d scene=%s: stored notices are not built", noticeType,
         scene ? scene : "");
}
void LQPlatform::LQResetGuestID() {}

void LQPlatform::AnswerLoginLater(const LoginRet& ret) {
  lb::Timers::Main().After(0, [ret] {
    LoginRet copy = ret;
    if (LQPlatformObserver* o = LQPlatform::GetInstance()->LQGetObserver()) o->OnLoginNotify(copy);
  });
}
