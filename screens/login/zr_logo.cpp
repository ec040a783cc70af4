/*
 * Runs the start-up sequence: fetch the settings, read them, start the table update, decide on an
 * update prompt, go to the login stage. Download callbacks end in LoadGameConfig, and alert
 * answers arrive in OnEvent; neither changes the stage. That is left to Update, once DecideUpdate
 * or an answer to the prompt has set proceed_. The object listens from construction to
 * destruction, so alerts and PollGameConfig work outside its own stage too.
 */
#include "screens/login/zr_logo.h"

#include <cstdio>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/login/login_ui.h"

namespace GamePlay {

namespace {

// Carries the id kFatalAlert, by which OnEvent knows the answer and asks the game to exit with
// kFatalExitStatus.
void ShowFatalAlert(const char* textKey) {
  GameConfig* config = GameConfig::GetInstance();
  ShowAlertWithId(ZRLogo::kFatalAlert, "", config->GetText(textKey), config->GetText("WifiAlertButton"));
}

// Reachability counts the loopback as no network; a game whose server is on
// this machine (the local server, CI sandboxes) has one all the same.
bool NetworkReachable() { return IsServerReachable(GameConfig::GetInstance()->GetHttpURL()); }

// The update page, opened only as an http or https address.
void OpenUpdatePage() { OpenUrl(GameConfig::GetInstance()->info.IOSUpdateURL.c_str()); }

}  // namespace

ZRLogo::ZRLogo(Game* game) : IStage(game) { ListenToEvents(); }

// The event and download managers were given this object as a listener, so it is withdrawn from
// both before it goes.
ZRLogo::~ZRLogo() {
  EventManager::GetInstance()->RemoveHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

void ZRLogo::Enter() {
  PlayStartMovie();
  skipNextUpdate_ = true;
  elapsed_ = 0;
  if (NetworkReachable())
    StartConfigDownload();
  else
    ShowFatalAlert("NoNetwork");
}

void ZRLogo::Leave() { StopStartMovie(); }

void ZRLogo::Update(int elapsedMs) {
  // The first update after Enter adds nothing to elapsed_, so both waits below count from the
  // second one.
  if (skipNextUpdate_) {
    skipNextUpdate_ = false;
    return;
  }
  elapsed_ += elapsedMs;
  const TableReader* tables = TableReader::GetInstance();
  // The wait must be exceeded: at exactly 3,000 ms the check is left to a later frame. checkDone_
  // keeps an open prompt from being raised again on every update.
  if (elapsed_ > kCheckAfterMs && tables && tables->IsUpdateChecked() && !checkDone_) {
    checkDone_ = true;
    DecideUpdate();
  }
  // Stands after the check, so a decision that needs no prompt leaves the stage in this same
  // update.
  if (proceed_) {
    ShowFrame();
    game->logoDone = true;
    game->ChangeStage(StageId::kLogin);
    return;
  }
  if (!loginPrebuilt_ && elapsed_ > kPrebuildLoginAfterMs) {
    // Loads the login layout and its art while the logo shows; this copy
    // stays hidden.
    loginPrebuilt_ = true;
    LoginUI::Create();
  }
}

// Type 0 goes on, type 1 offers the update and type 2 insists on it. The prompt comes only when
// the client is older: client 11 against update 12 is asked, 12 against 12 goes on.
void ZRLogo::DecideUpdate() {
  GameConfig* config = GameConfig::GetInstance();
  const uint32_t client = static_cast<uint32_t>(config->GetVersionNumber());
  const uint32_t update = static_cast<uint32_t>(config->GetUpdateVersionNumber());
  switch (config->GetIOSUpdateType()) {
    case 0:
      proceed_ = true;
      break;
    case 1:
      if (client < update) ShowUpdatePrompt(false);
      else proceed_ = true;
      break;
    case 2:
      if (client >= update) proceed_ = true;
      else ShowUpdatePrompt(true);
      break;
    default:
      // Read as "no update": the stage would otherwise never leave.
      LB_LOG("ZRLogo::Update: IOSUpdateType %d is not 0, 1 or 2; no update prompt",
             config->GetIOSUpdateType());
      proceed_ = true;
      break;
  }
}

void ZRLogo::ShowUpdatePrompt(bool forced) {
  GameConfig* config = GameConfig::GetInstance();
  if (forced)
    ShowAlertWithId(kUpdatePromptAlert, "", config->GetText("ForceUpdateContent"), config->GetText("UpdateButtonYes"));
  else
    ShowConfirmAlert(kUpdatePromptAlert, "", config->GetText("UpdateContent"), config->GetText("UpdateButtonYes"),
                     config->GetText("UpdateButtonNo"));
}

bool ZRLogo::CachesResFileExists(const std::string& name) {
  const std::string path = GetCachesResPath() + name;
  LB_LOG("%s", path.c_str());
  return lb::IsRegularFile(path);
}

void ZRLogo::StartConfigDownload() {
  GameConfig* config = GameConfig::GetInstance();
  DownloadManager::GetInstance()->AddRequest(config->GetHttpURL() + config->GetHttpVersionPath() + kConfigFile,
                                             kFetchedConfigFile, "res", this, 2, 2, 0, 0);
  // Keeps PollGameConfig from queueing another fetch until a table event clears it or
  // kPendingLimitMs has passed.
  pending_ = true;
}

// Only settings that were read get to the end, where the table update starts, so a good refresh
// updates the tables again. The fetched file is tried first, and the kept copy is tried only while
// no settings have been loaded in this run.
void ZRLogo::LoadGameConfig() {
  GameConfig* config = GameConfig::GetInstance();
  const std::string fetched = GetCachesResPath() + kFetchedConfigFile;
  const std::string kept = GetCachesResPath() + kConfigFile;
  const bool wasFetched = lb::IsRegularFile(fetched);
  bool read = false;
  if (wasFetched) {
    read = config->ReadGameInfo(fetched);
    if (read) {
      // The new settings are already in use here, so a move that fails is only logged.
      if (std::rename(fetched.c_str(), kept.c_str()) != 0)
        LB_LOG("ZRLogo::LoadGameConfig: the fetched settings could not replace %s", kept.c_str());
    } else {
      LB_LOG("ZRLogo::LoadGameConfig: the fetched settings do not read; %s stays", kept.c_str());
      std::remove(fetched.c_str());
    }
  }
  if (!read && configLoaded_) {
    // A refresh that failed keeps the settings in use.
    LB_LOG("ZRLogo::LoadGameConfig: refresh failed, the current settings stay");
    return;
  }
  if (!read) {
    if (!CachesResFileExists(kConfigFile)) {
      // Tells a fetch that brought an unreadable file from one that brought no file.
      ShowFatalAlert(wasFetched ? "GameCfgLoadError" : "GameCfgNotExist");
      return;
    }
    if (!config->ReadGameInfo(kept)) {
      ShowFatalAlert("GameCfgLoadError");
      return;
    }
  }
  configLoaded_ = true;
  if (TableReader* tables = TableReader::GetInstance()) tables->StartUpdate();
  if (!notifyOpened_) {
    notifyOpened_ = true;
    MessageManager::GetInstance()->OpenNotifyConnectFerry();
  }
}

void ZRLogo::OnFinish(const std::string& name) {
  if (name == kFetchedConfigFile) LoadGameConfig();
}
// Failures take the same road as success, because LoadGameConfig goes by the files it finds and
// not by the outcome reported.
void ZRLogo::OnError(const std::string& name) { OnFinish(name); }
void ZRLogo::OnFileError(const std::string& name) { OnFinish(name); }

void ZRLogo::OnEvent(int eventId) {
  const int32_t alert = game ? game->currentAlertId : 0;
  const int32_t updateType = GameConfig::GetInstance()->GetIOSUpdateType();
  switch (eventId) {
    case GameEvent::kAppActive:
      if (game && game->GetCurrentStageId() == kStageId && NetworkReachable()) StartConfigDownload();
      break;
    case GameEvent::kAlertCancelled:
      if (alert != kUpdatePromptAlert) break;
      game->currentAlertId = 0;
      // Cancelling a forced prompt leaves proceed_ as it was, so it opens no way past the update.
      if (updateType != 2) proceed_ = true;
      break;
    case GameEvent::kAlertConfirmed:
      if (alert == kUpdatePromptAlert) {
        game->currentAlertId = 0;
        OpenUpdatePage();
        // A forced update asks again after the page was opened and holds the stage; an optional
        // one goes on to the login.
        if (updateType == 2) ShowUpdatePrompt(true);
        else proceed_ = true;
      } else if (alert == kOutdatedAlert) {
        game->currentAlertId = 0;
        OpenUpdatePage();
      } else if (alert == kFatalAlert) {
        game->currentAlertId = 0;
        game->RequestExit(kFatalExitStatus);
      }
      break;
    case GameEvent::kTablesLoaded:
    case GameEvent::kTableDownloadFailed:
      pending_ = false;
      break;
    default:
      break;
  }
}

void ZRLogo::PollGameConfig(int elapsedMs) {
  (void)elapsedMs;
  const uint32_t now = GetTimeMs();
  if (!pollStarted_) {
    pollStarted_ = true;
    lastStart_ = now;
  }
  // Unsigned subtraction stays right when the counter wraps: now 100 and lastStart_ 4,294,967,196
  // give 200.
  const uint32_t d = now - lastStart_;
  if (pending_) {
    if (d > kPendingLimitMs) pending_ = false;
    return;
  }
  const int32_t minutes = GameConfig::GetInstance()->GetCongfigRefreshDuration();
  const int stage = game ? game->GetCurrentStageId() : -1;
  // Compared in 64 bits, since 32 would overflow from 35,792 minutes on. A duration of 30 needs d
  // above 1,800,000 ms. In the play stages lastStart_ stays, so an overdue fetch starts soon after
  // they are left.
  if (static_cast<int64_t>(minutes) * 60000 < static_cast<int64_t>(d) && stage != StageId::kGame &&
      stage != StageId::kPaPaGame) {
    StartConfigDownload();
    lastStart_ = now;
  }
}

}  // namespace GamePlay
