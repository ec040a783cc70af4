#include "app/connection_flow.h"

#include <algorithm>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

constexpr int kAlertLoginRefused = 26;
constexpr int kAlertNotice = 36;
constexpr int kUnlockSound = 14;

GameServices& Services() { return Session::CurrentServices(); }

int CurrentStageId() { return gSession ? gSession->GetCurrentStageId() : StageId::kNone; }

// The stages before a login, which make their own connection.
bool BeforeLogin(int stage) {
  return stage == StageId::kLogin || stage == StageId::kStartUpLogo || stage == StageId::kLogo;
}

void ChangeTo(int stage) {
  if (Game* game = Game::GetInstance()) game->ChangeStage(stage);
}

std::string Text(int id) { return GameConfig::GetInstance()->GetTableText(id); }

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Messages the server sends unasked that move the player to a stage. A
// copy of one would enter the stage again and reset what it holds (a match
// started over), or take the player back there after they left it; the
// dispatcher drops it by the print of its bytes. The answers that move the
// player (the versus entry, a match's comparison) come once per request
// through the answer ledger instead.
struct MoveRow {
  int32_t message;
  int32_t stage;
};
constexpr MoveRow kStageMoves[] = {
    {SubId::kPvpMatchFoundNotify, StageId::kPvpState},
};

}  // namespace

ResponseTimeoutHandler* StageTimeoutOwner(int stageId) {
  return gSession ? dynamic_cast<ResponseTimeoutHandler*>(gSession->GetStage(stageId)) : nullptr;
}

ConnectionFlow* ConnectionFlow::GetInstance() {
  static ConnectionFlow instance;
  return &instance;
}

ConnectionFlow::~ConnectionFlow() { EventManager::GetInstance()->RemoveHandler(this); }

ReconProcess& ConnectionFlow::Recon() { return recon_ ? *recon_ : *ReconProcess::GetInstance(); }

// [SECTION] reports

void ConnectionFlow::LineLost() {
  if (Recon().IsReconnecting()) return;
  if (promptUp_ && Services().IsGameBoxShown()) return;  // the prompt on screen answers this loss too
  if (BeforeLogin(CurrentStageId())) {
    GameServices& s = Services();
    s.ShowSystemAlert(TextId::kSignInRefused, TextId::kConnectionLostOnLogin, TextId::kMessageOk);
    s.LogoutAll();
    s.HideLoading();
    return;
  }
  promptPending_ = true;
  promptShown_ = false;
}

// Before a login (or with no stage yet) the login stage's own connection
// answers for the line.
void ConnectionFlow::RequestOnClosedLine() {
  const int stage = CurrentStageId();
  if (stage == StageId::kNone || BeforeLogin(stage)) return;
  LineLost();
}

// The line is there again: a prompt still held back by a song is not
// needed any more.
void ConnectionFlow::LineBack() { promptPending_ = false; }

void ConnectionFlow::LoginAnswered(const LoginAnswerReport& answer) {
  if (answer.result == 0) return;
  if (CurrentStageId() == StageId::kLogin) Services().SetLoginVersionText(answer.serverVersion1, answer.serverVersion2);
  if (answer.result == ErrorId::kLoginRefused) {
    if (gSession) gSession->loginRefusedNotice = true;
  } else if (answer.result == ErrorId::kLoginNeedsUpdate) {
    ShowConfirmAlert(0, "", Text(TextId::kLoginOfferUpdate), Text(TextId::kGo), Text(TextId::kNotNow));
  } else {
    ShowAlertWithId(kAlertLoginRefused, "", GameConfig::GetInstance()->GetErrorText(answer.result),
                    Text(TextId::kMessageOk));
  }
}

void ConnectionFlow::LoginUnanswered() {
  if (gSession && CurrentStageId() != StageId::kLogin) ChangeTo(StageId::kLogin);
}

void ConnectionFlow::LoginWithoutPlatform() {
  GameServices& services = Services();
  services.HideLoading();
  CloseWaitBox();
  services.LogoutAll();
  services.ShowSystemAlert(TextId::kReconnectTitle, TextId::kRequestTimedOut, TextId::kBoxOk);
}

void ConnectionFlow::PlatformUnknown() {
  if (!gSession) return;
  gSession->Services().HideLoading();
  gSession->Logout();
  ChangeTo(StageId::kLogin);
}

// The floor result has a box of its own for what the play unlocked.
void ConnectionFlow::ChartUnlocked(bool newSong) {
  if (Game* game = Game::GetInstance(); !newSong && game) game->PlaySound(kUnlockSound);
  if (CurrentStageId() == StageId::kFloorSum) return;
  ShowMessageBox("", Text(TextId::kChartUnlocked), Text(TextId::kMessageOk));
}

// The records are in place before the main page is entered, so its screens
// read them on entry.
void ConnectionFlow::SongDataKept() {
  if (gSession) ChangeTo(StageId::kMainPage);
}

// Alerts stack and are answered newest first, so the links are taken from
// the back. Only a flow that showed a notice listens for the answers.
void ConnectionFlow::ServerNotice(const std::string& title, const std::string& message, const std::string& link) {
  EventManager::GetInstance()->AddHandler(this);
  NativeAlert::ShowWithType(kAlertNotice, title, message, NativeAlert::kTwoButtons);
  noticeLinks_.push_back(link);
}

// The link is server text: only web addresses are opened.
void ConnectionFlow::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || !gSession || gSession->currentAlertId != kAlertNotice) return;
  gSession->currentAlertId = 0;
  if (noticeLinks_.empty()) return;
  const std::string link = noticeLinks_.back();
  noticeLinks_.pop_back();
  if (link.empty()) return;
  if (!IsWebAddress(link)) {
    LB_LOG("ConnectionFlow::OnEvent refused to open a notice link that is not http or https");
    return;
  }
  Services().OpenSdkUrl(link);
}

int ConnectionFlow::StageMovedTo(int32_t keyId) const {
  for (const MoveRow& row : kStageMoves)
    if (row.message == keyId) return row.stage;
  return -1;
}

ResponseTimeoutHandler* ConnectionFlow::WaiterOf(PlayWaiter waiter) {
  return StageTimeoutOwner(waiter == PlayWaiter::kPaPa ? StageId::kPaPaGame : StageId::kGame);
}

void ConnectionFlow::Forget(const ResponseTimeoutHandler* handler) {
  std::erase(promptListeners_, handler);
  Recon().Forget(handler);
}

void ConnectionFlow::OnReconnectResult(int result) {
  if (result == kReconnectLoggedIn || result == kReconnectLoginRefused) CloseWaitBox();
  else ShowReconnectPrompt(this);
}

void ConnectionFlow::StartReconnect() {
  ShowReconnecting();
  Recon().ReqReconnect(this, ReconProcess::kReconnectLimitMs);
}

// [SECTION] prompt and boxes

// The prompt waits while a song is played in one of the two play stages;
// their item pages before the song are menus like any other.
void ConnectionFlow::Update(int elapsedMs) {
  if (elapsedMs > ReconProcess::kLongestStepMs) return;
  CheckPrompt();
}

void ConnectionFlow::CheckPrompt() {
  if (!promptPending_ || promptShown_) return;
  const int stage = CurrentStageId();
  // Logged out meanwhile: the login stage makes its own connection.
  if (BeforeLogin(stage)) {
    promptPending_ = false;
    return;
  }
  if (stage == StageId::kGame || stage == StageId::kPaPaGame) {
    ResponseTimeoutHandler* play = StageTimeoutOwner(stage);
    if (play == nullptr || play->HoldsReconnectPrompt()) return;
  }
  ShowReconnectPrompt(this);
  promptPending_ = false;
  promptShown_ = true;
  // The answers the screen in front waits for went with the line: their
  // time is up now, not seconds later, so the screen joins this prompt and
  // asks again after the Retry (a second prompt of its own would follow).
  Recon().ExpireAnswersOf(StageTimeoutOwner(stage));
}

// One prompt at a time: a reconnect that fails, or a second lost
// connection, while it waits only adds who is to hear the retry. The
// prompt answers through its two buttons only; closed any other way it
// would leave the player without a connection and without a way back.
void ConnectionFlow::ShowReconnectPrompt(ResponseTimeoutHandler* listener) {
  Services().HideLoading();
  if (listener && std::find(promptListeners_.begin(), promptListeners_.end(), listener) == promptListeners_.end())
    promptListeners_.push_back(listener);
  if (promptUp_ && Services().IsGameBoxShown()) {
    LB_LOG("ConnectionFlow::ShowReconnectPrompt the prompt is up already");
    return;
  }
  GameBoxRequest box;
  box.titleText = TextId::kReconnectTitle;
  box.messageText = TextId::kSessionEnded;
  box.firstButtonText = TextId::kReconnectRetry;
  box.secondButtonText = TextId::kReconnectLogOut;
  box.closable = false;
  box.onAnswer = [this](int button) { OnPromptButton(button); };
  Services().ShowGameBox(box);
  waitBoxShown_ = true;
  promptUp_ = true;
  PauseGamingStages(true);
}

void ConnectionFlow::ShowReconnecting() {
  GameBoxRequest box;
  box.messageText = TextId::kReconnecting;
  ShowWaitBox(box);
}

void ConnectionFlow::ShowTimeoutBox(const std::string& text) {
  Services().HideLoading();
  GameBoxRequest box;
  box.message = text;
  ShowWaitBox(box);
  PauseGamingStages(true);
}

// A box without buttons whose closing tells the result stages.
void ConnectionFlow::ShowWaitBox(GameBoxRequest box) {
  promptUp_ = false;  // the box takes the prompt's place
  box.titleText = TextId::kReconnectTitle;
  box.onAnswer = [this](int) { OnBoxClosed(); };
  Services().ShowGameBox(box);
  waitBoxShown_ = true;
}

// The box hides itself before it answers, so it is no longer ours to
// close; a retry puts up the reconnecting box in its place.
void ConnectionFlow::OnPromptButton(int button) {
  waitBoxShown_ = false;
  promptUp_ = false;
  if (button == 2) Services().LogoutAll();
  else if (button == 1) NotifyRetry();
  PauseGamingStages(false);
}

void ConnectionFlow::OnBoxClosed() {
  waitBoxShown_ = false;
  PauseGamingStages(false);
}

void ConnectionFlow::NotifyRetry() {
  std::vector<ResponseTimeoutHandler*> asked;
  asked.swap(promptListeners_);
  for (ResponseTimeoutHandler* l : asked) l->StartReconnect();
}

void ConnectionFlow::CloseWaitBox() {
  if (!waitBoxShown_) return;
  waitBoxShown_ = false;
  promptUp_ = false;
  Services().HideGameBox();
  PauseGamingStages(false);
}

void ConnectionFlow::PauseGamingStages(bool opened) {
  if (!gSession || !gSession->CurrentStage()) return;
  const int stage = gSession->GetCurrentStageId();
  const bool toldOnOpen = stage == StageId::kSummarize || stage == StageId::kFloorSum ||
                          stage == StageId::kFloorGameOver || stage == StageId::kPaPaGameOver ||
                          stage == StageId::kPaPaSummarize || stage == StageId::kGameOver;
  const bool toldOnClose = stage == StageId::kSummarize || stage == StageId::kFloorSum ||
                           stage == StageId::kFloorGameOver || stage == StageId::kPaPaGameOver;
  if (opened ? !toldOnOpen : !toldOnClose) return;
  if (auto* hook = dynamic_cast<ResponseTimeoutHandler*>(gSession->CurrentStage())) hook->OnReconnectPopup(opened ? 0 : 1);
}

}  // namespace GamePlay
