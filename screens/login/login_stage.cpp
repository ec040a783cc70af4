/*
 * Runs the login stage from entry to leaving. Enter opens and resets the window, starts the title
 * music and decides whether the operator's notices must be asked for first. Update then carries
 * the work forward frame by frame: the intro, the notices request, a login handed in ahead or the
 * stored one, and the time-out of a running request. Both kinds of login wait for
 * game->noticesFetched, which Enter clears and sets again at once when the logo did not precede
 * this entry. The server's answer arrives in HanderMessage.
 */
#include "screens/login/login_stage.h"

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "app/wakeup_record.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/guild_port.h"
#include "screens/kit/share_port.h"
#include "screens/login/login_ui.h"

namespace GamePlay {

namespace {
constexpr int kMobileData = 2;
constexpr const char* kBanner = "banner";
LoginStage* gLoginStage = nullptr;
}  // namespace

LoginStage* LoginStage::GetInstance() { return gLoginStage; }

LoginStage::LoginStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kUserInfoNotify);
  WantMessage(MsgId::kLoginResponse);
  ListenToEvents();
  gLoginStage = this;
}

// Takes the stage out of the dispatcher, the event manager and the download manager, so that none
// of them calls a deleted object; a banner download may still be running with this stage as its
// listener.
LoginStage::~LoginStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  if (gLoginStage == this) gLoginStage = nullptr;
  EventManager::GetInstance()->RemoveHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

// The cast holds because Enter fills window through LoginUI::Create, which builds a LoginUIImpl.
// The result is null while no window is open.
LoginUIImpl* LoginStage::GetWindow() const { return static_cast<LoginUIImpl*>(window); }

void LoginStage::Enter() {
  GameConfig* config = GameConfig::GetInstance();
  elapsed_ = 0;
  introSwitched_ = false;
  game->noticesFetched = false;  // the auto-login flag
  const bool created = window == nullptr;
  ScreenKit::EnterScreen(window, &LoginUI::Create);
  LoginUIImpl* screen = GetWindow();
  if (screen && created) screen->ShowVersion();
  if (screen) screen->Reset();
  // The tutorial book is a popup of the game here: opened after the
  // screen's reset, which closes every open popup. An identity handed in
  // ahead (the developer's login) skips it: nobody is there to turn its
  // pages, and the modal book would hold every later touch.
  if (!config->IsNoviceDone() && pendingOpenId_.empty()) ShowNovice();
  SoundManager::GetInstance()->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  SoundManager::GetInstance()->PlaySound(SoundManager::kMenuMusic);
  Shares().ClearShareRecords();
  Guild().ResetGuildData();
  // This has to follow Reset, which shows the expanded event panel again; with LoginTag 0 the
  // whole panel is then hidden.
  if (config->info.LoginTag != 0) DownloadBanner(kBanner);
  else if (screen) screen->HideEventPanel();
  // Copied before logoDone is cleared below. After the logo, postWanted_ is true and
  // noticesFetched stays false, so logins wait; on an entry without the logo, postWanted_ is false
  // and noticesFetched becomes true at once.
  postWanted_ = game->logoDone;
  if (game->logoDone) {
    game->logoDone = false;
    SendPostOnceTheLineStands();
  } else {
    game->noticesFetched = true;
  }
  const bool first = !entered_;
  entered_ = true;
  if (first) ShowSdkNotice(0, "11");
  else WakeupRecord::GetInstance()->Clear();
  MessageManager::GetInstance()->ClearSongList();
  if (first && GetReachabilityStatus() == kMobileData)
    ShowMessageAlert("", config->GetTableText(TextId::kMobileDataNotice), config->GetTableText(TextId::kMessageOk));
  // Without the logo before it, this entry can hand the identity over right here; otherwise the
  // call returns and Update tries again each frame.
  TakePendingIdentity();
}

// Called from Enter and from each Update. While the line is connecting, postWanted_ stays set and
// the next frame asks again; once the attempt has ended the wish is used up, whether or not the
// line stands.
void LoginStage::SendPostOnceTheLineStands() {
  if (!postWanted_) return;
  MessageManager* line = MessageManager::GetInstance();
  if (line->IsConnecting()) return;
  postWanted_ = false;
  if (line->m_bConnected) {
    line->SendFetchPost();
    return;
  }
  // Its attempt ended without a line: the loss it reported brings the
  // player the connection alert and this screen again.
  LB_LOG("LoginStage: the notify line did not connect; no notices are asked for");
}

void LoginStage::TakePendingIdentity() {
  // A login handed in ahead waits, as the automatic login does, until the
  // operator's notices have been shown and closed.
  if (pendingOpenId_.empty() || !game->noticesFetched) return;
  // The identity is moved into locals that live through the call below, which gets bare pointers
  // and lengths. A moved-from string has no guaranteed content, so pendingOpenId_ is cleared
  // explicitly: its being empty is what marks that nothing is pending.
  const std::string openId = std::move(pendingOpenId_), token = std::move(pendingToken_);
  pendingOpenId_.clear();
  game->SetLoginIdentity(static_cast<int>(openId.size()), openId.data(), static_cast<int>(token.size()),
                         token.data(), pendingPlatform_, 0, nullptr);
}

void LoginStage::SetPendingIdentity(const std::string& openId, const std::string& token, int32_t platform) {
  pendingOpenId_ = openId;
  pendingToken_ = token;
  pendingPlatform_ = platform;
}

void LoginStage::DownloadBanner(const std::string& name) {
  GameConfig* config = GameConfig::GetInstance();
  DownloadManager::GetInstance()->AddRequest(config->GetHttpURL() + config->GetHttpVersionPath() + name + ".jpg",
                                             name + ".png", "res", this, 0, 2, 0, 0);
}

// Compares with the name the file is saved under (.png), not the .jpg that was requested. The
// window may already be gone when the download ends.
void LoginStage::OnFinish(const std::string& name) {
  if (name == std::string(kBanner) + ".png" && GetWindow()) GetWindow()->ShowBanner(name);
}

void LoginStage::Update(int elapsedMs) {
  LoginUIImpl* screen = GetWindow();
  if (screen) screen->Tick();
  if (elapsed_ == 0 && screen) screen->StartIntro();
  elapsed_ += elapsedMs;
  // The switch needs more than kIntroSwitchMs: with frames of 16 ms, 101 updates give 1616 and
  // nothing happens, and the 102nd gives 1632 and switches. The flag keeps it to one switch per
  // entry.
  if (elapsed_ > kIntroSwitchMs && !introSwitched_) {
    introSwitched_ = true;
    if (screen) screen->SwitchIntro();
  }
  SendPostOnceTheLineStands();
  TakePendingIdentity();
  if ((kBuildMode == 1 || kBuildMode == 3) && game->noticesFetched && !autoLoginDone_) {
    // Set before the attempt, and not reset by Enter, so a failed attempt is not repeated on the
    // next frame or the next entry.
    autoLoginDone_ = true;
    if (AutoLogin()) LB_LOG("LoginStage: the stored login is tried (once per start)");
  }
  const uint32_t limit = static_cast<uint32_t>(GameConfig::GetInstance()->GetLoginTimeOutDuration());
  // A loginRequestTime of 0 means that no request is running. The limit itself still passes: with
  // a limit of 10000, a request made at 5000 times out at 15001, not at 15000.
  if (game->loginRequestTime != 0 && GetTimeMs() - game->loginRequestTime > limit) {
    // The frame loop's loading time-out reports it on its next check.
    game->loadingShownTime = 1;
    // The front login control counts the time-out; the SDK's login that
    // never answered is ended with the game's logout.
    GameConfig::GetInstance()->RecordLoginTimeout(GetLoginPlatform());
    // Without this the branch would run again on the next frame and count the same time-out twice.
    game->loginRequestTime = 0;
    LogoutAll();
  }
}

void LoginStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kUserInfoNotify) {
    if (const auto* info = record->Body<UserInfoNotify>()) MessageManager::GetInstance()->SetUserInfo(*info);
    return;
  }
  if (record->head.msgId != MsgId::kLoginResponse) return;
  LB_LOG("\n\nMsgID_Login_Response\n");
  game->SetReloginPending(false);
  const LoginResponse* answer = record->Body<LoginResponse>();
  if (answer == nullptr) return;
  // Any result but 0 is a refusal. Showing the buttons alone would not last, since the window's
  // Tick derives them from game->loadingShownTime on each update.
  if (answer->result != 0) {
    HideLoading();
    if (GetWindow()) GetWindow()->ShowLoginButtons(true);
    return;
  }
  Shares().SendShareReport();
  MessageManager::GetInstance()->SendFetchSongsInfo();
  Floors().SetFloorRefetch(true);
}

void LoginStage::OnEvent(int eventId) {
  // The event does not say which alert was confirmed, so currentAlertId decides; it is cleared
  // before the logout so that a further confirmation does not log out again.
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kRefusedAlert) return;
  game->currentAlertId = 0;
  LogoutAll();
}

void LoginStage::SetVersionText(int32_t first, int32_t second) {
  if (GetWindow()) GetWindow()->SetVersionText(first, second);
}

// While the application was in the background a platform's app may have been installed or a lock
// may have run out, so both are read again, unless the login has already been notified.
void LoginStage::OnAppActive() {
  if (game->loginNotified) return;
  if (GetWindow()) GetWindow()->RefreshLoginButtons();
}

void LoginStage::Leave() {
  // Done before LeaveScreen, while the window is still there to be reset.
  if (GetWindow()) GetWindow()->ResetTimers();
  ScreenKit::LeaveScreen(window);
  if (game->playMode != kPlayNovice) MessageManager::GetInstance()->SendFetchSongList();
}

}  // namespace GamePlay
