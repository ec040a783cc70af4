#include "shell/my_lq_observer.h"

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/wakeup_record.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "social/share_log.h"

namespace {

void Message(int textId) { ShowMessageBox("", TableText(textId), TableText(TextId::kMessageOk)); }

int CurrentStage() { return gGame ? gGame->GetCurrentStageId() : GamePlay::StageId::kNone; }

std::string TokenValue(const LoginRet& ret, int32_t type) {
  const TokenRet* t = FindToken(ret, type);
  return t ? t->value : std::string();
}

}  // namespace

void MyLQObserver::OnLoginNotify(LoginRet& ret) {
  // The description is the SDK's wording of the result; tokens never go out.
  LB_LOG("LoginRet::%s", ret.desc.c_str());
  switch (ret.flag) {
    case eFlag_Succ:
      AcceptLogin(ret);
      break;
    case eFlag_LocalNoRecord:
      // The stored login could not be renewed or checked. It is forgotten
      // (the logout clears it) and the player is asked to log in again: a
      // login started from here would meet the same answer and start over,
      // without end.
      LB_LOG("MyLQObserver: the stored login of platform %d (started on %d) could not be renewed or checked: "
             "forgotten",
             ret.platform, loginPlatform);
      loginPlatform = 0;
      LogoutAll();
      Message(TextId::kStoredLoginExpired);
      break;
    case eFlag_LoginCancelled:
      LogoutAll();
      Message(TextId::kLoginCancelled);
      break;
    case eFlag_NRNotInstalled:
      Message(TextId::kRequestFailed);
      break;
    case eFlag_NRUserCancel:
    case eFlag_NRUserDeny:
      LogoutAll();
      Message(TextId::kNatterNotGranted);
      break;
    case eFlag_LoginFailed:
    case eFlag_NRLoginFailed: {
      // The sign-in server's failures (a refusal, an error status, a body
      // that does not read) are told apart from the platform app's own.
      LogoutAll();
      const bool server = ret.desc == kSdkServerFailureDesc;
      if (server && ret.platform == GamePlay::kPlatformLumo) Message(TextId::kLumoSignInFailed);
      else if (server && ret.platform == GamePlay::kPlatformPalaver) Message(TextId::kNatterSignInFailed);
      else if (ret.platform == GamePlay::kPlatformLumo || ret.platform == GamePlay::kPlatformPalaver)
        Message(TextId::kRequestFailed);
      break;
    }
    case eFlag_NRRefreshSucc:
      if (ret.platform != GamePlay::kPlatformPalaver) break;
      if (CurrentStage() == GamePlay::StageId::kLogin) {
        AcceptLogin(ret);
      } else if (const TokenRet* t = FindToken(ret, eToken_NRAccess)) {
        nrTokenExpiry = t->expiration;
        if (gGame) gGame->UpdateNatterToken(t->value);
      }
      break;
    case eFlag_NRRefreshFailed:
      if (CurrentStage() == GamePlay::StageId::kLogin) LogoutAll();
      break;
    case eFlag_GuestTokenExpired:
      break;
    case eFlag_GuestLoginFailed:
      Message(TextId::kSessionEnded);
      LogoutAll();
      break;
    case eFlag_GuestRegisterFailed:
      // Every road to this flag is an answer the SDK server did not give
      // (none, an error status, a body that does not read): the alert says
      // the sign-in server did not answer.
      ShowConfirmAlert(58, "", TableText(TextId::kGuestRegisterNoAnswer), TableText(TextId::kConfirmOk),
                       TableText(TextId::kConfirmCancel));
      LogoutAll();
      break;
    default:
      if (ret.flag >= 1) LogoutAll();
      break;
  }
  if (gGame) gGame->loginNotified = true;
}

void MyLQObserver::AcceptLogin(const LoginRet& ret) {
  std::string access, pay;
  switch (ret.platform) {
    case GamePlay::kPlatformPalaver:
      access = pay = TokenValue(ret, eToken_NRAccess);
      if (const TokenRet* t = FindToken(ret, eToken_NRAccess)) nrTokenExpiry = t->expiration;
      break;
    case GamePlay::kPlatformGuest:
      access = pay = TokenValue(ret, eToken_GuestAccess);
      break;
    case GamePlay::kPlatformLumo:
      access = TokenValue(ret, eToken_LumoAccess);
      pay = TokenValue(ret, eToken_LumoPay);
      break;
    default:
      break;
  }
  if (gGame == nullptr) return;
  // The game object refuses what its fields cannot hold; a size that does
  // not fit an int is passed as -1 so it is refused too.
  auto len = [](const std::string& s) { return s.size() > 0x7fffffff ? -1 : static_cast<int>(s.size()); };
  gGame->SetLoginIdentity(len(ret.open_id), ret.open_id.data(), len(access), access.data(), ret.platform, len(pay),
                          pay.data());
}

void MyLQObserver::OnShareNotify(ShareRet& ret) {
  LB_LOG("MyLQObserver: OnShareNotify flag=%d platform=%d desc=%zu bytes", ret.flag, ret.platform, ret.desc.size());
  ShareLog::GetInstance()->OnShareResult(ret.flag);
  if (ret.flag == eFlag_LumoNotInstalled) Message(TextId::kLumoNotInstalled);
  if (ret.flag == eFlag_NRNotInstalled) Message(TextId::kNatterNotInstalled);
}

void MyLQObserver::OnWakeupNotify(WakeupRet& ret) {
  // The open id comes from a URL anyone can hand the game: the log writes
  // it escaped, on a line of its own.
  LB_LOG("MyLQObserver::OnWakeupNotify.platform===%d oepnid=%s", ret.platform, ret.open_id.c_str());
  int length = ret.open_id.size() > 0x7fffffff ? 0x7fffffff : static_cast<int>(ret.open_id.size());
  GamePlay::WakeupRecord::GetInstance()->Set(ret.platform, length, ret.open_id.data());
}

void MyLQObserver::OnRelationNotify(RelationRet& ret) {
  LB_LOG("MyLQObserver: OnRelationNotify flag=%d persons=%zu desc=%zu bytes", ret.flag, ret.persons.size(),
         ret.desc.size());
}

void MyLQObserver::OnLocationNotify(RelationRet& ret) {
  LB_LOG("MyLQObserver: OnLocationNotify flag=%d persons=%zu desc=%zu bytes", ret.flag, ret.persons.size(),
         ret.desc.size());
}

void MyLQObserver::OnGetLocationNotify(LocationRet& ret) {
  LB_LOG("MyLQObserver: OnGetLocationNotify flag=%d latitude=%.6f longitude=%.6f desc=%zu bytes", ret.flag,
         ret.latitude, ret.longitude, ret.desc.size());
}

void MyLQObserver::OnFeedbackNotify(int flag, const std::string& desc) {
  LB_LOG("MyLQObserver: OnFeedbackNotify flag=%d desc=%zu bytes", flag, desc.size());
}

std::string MyLQObserver::OnExtCrashMessageNotify() {
  if (gGame == nullptr) return std::string();
  return "StageType=" + std::to_string(gGame->GetCurrentStageId());
}

void MyLQObserver::OnADButtonClick(const std::string& tag) {
  // The tag comes from the SDK's own configuration file.
  LB_LOG("MyLQObserver: ad button %s", tag.c_str());
  // Nothing here is paused by the window: every button gives the game back.
  LQPlatform::GetInstance()->LQClosePopup();
}
