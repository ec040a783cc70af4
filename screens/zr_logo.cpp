/*
 * Fetches the settings file, reads it and starts the table update, then repeats this at an
 * interval. A download that ends, well or badly, goes through OnFinish to LoadGameConfig, which
 * works from the copy in the caches folder. The pending flag spans the whole chain: it is set when
 * the download is queued and cleared by a table event or by the time limit in PollGameConfig.
 */
#include "screens/zr_logo.h"

#include "app/event_manager.h"
#include "app/game.h"
#include "app/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace GamePlay {

namespace {
void ShowStartUpAlert(const char* textKey) {
  GameConfig* config = GameConfig::GetInstance();
  ShowAlertWithId(11, "", config->GetText(textKey), config->GetText("WifiAlertButton"));
}
}  // namespace

ZRLogo::ZRLogo(Game* game) : IStage(game) { ListenToEvents(); }

ZRLogo::~ZRLogo() {
  // Undoes both registrations, so neither manager calls a destroyed stage.
  EventManager::GetInstance()->RemoveHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

void ZRLogo::Enter() {
  // Without a network nothing is queued here, but PollGameConfig can still start a fetch later.
  if (GetReachabilityStatus() != 0)
    StartConfigDownload();
  else
    ShowStartUpAlert("NoNetwork");
}

void ZRLogo::Leave() {}

void ZRLogo::Update(int elapsedMs) { (void)elapsedMs; }

bool ZRLogo::CachesResFileExists(const std::string& name) {
  const std::string path = GetCachesResPath() + name;
  LB_LOG("%s", path.c_str());
  return lb::IsRegularFile(path);
}

void ZRLogo::StartConfigDownload() {
  GameConfig* config = GameConfig::GetInstance();
  DownloadManager::GetInstance()->AddRequest(config->GetHttpURL() + config->GetHttpVersionPath() + kConfigFile,
                                             kConfigFile, "res", this, 2, 2, 0, 0);
  // The end of the file download does not clear this; the table events do.
  pending_ = true;
}

void ZRLogo::LoadGameConfig() {
  if (!CachesResFileExists(kConfigFile)) {
    ShowStartUpAlert("GameCfgNotExist");
    return;
  }
  if (!GameConfig::GetInstance()->ReadGameInfo(GetCachesResPath() + kConfigFile)) {
    ShowStartUpAlert("GameCfgLoadError");
    return;
  }
  if (TableReader* tables = TableReader::GetInstance()) tables->StartUpdate();
  // LoadGameConfig runs after each fetch, but the notify connection is opened once per object.
  if (!notifyOpened_) {
    notifyOpened_ = true;
    MessageManager::GetInstance()->OpenNotifyConnectFerry();
  }
}

void ZRLogo::OnFinish(const std::string& name) {
  // Other file names are ignored.
  if (name == kConfigFile) LoadGameConfig();
}
void ZRLogo::OnError(const std::string& name) { OnFinish(name); }
void ZRLogo::OnFileError(const std::string& name) { OnFinish(name); }

void ZRLogo::OnEvent(int eventId) {
  if (eventId == GameEvent::kTablesLoaded || eventId == GameEvent::kTableDownloadFailed) pending_ = false;
}

void ZRLogo::PollGameConfig(int elapsedMs) {
  (void)elapsedMs;
  const uint32_t now = GetTimeMs();
  // The first call just starts the interval.
  if (!pollStarted_) {
    pollStarted_ = true;
    lastStart_ = now;
  }
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFF00 to 0x100 gives 512 ms.
  const uint32_t d = now - lastStart_;
  if (pending_) {
    if (d > kPendingLimitMs) pending_ = false;
    return;
  }
  const int32_t minutes = GameConfig::GetInstance()->GetCongfigRefreshDuration();
  const int stage = game ? game->GetCurrentStageId() : -1;
  // Compared in 64 bits, because 40000 minutes are 2,400,000,000 ms, beyond int32_t. In a play
  // stage lastStart_ is left alone, so a fetch that fell due there starts soon after leaving it.
  if (static_cast<int64_t>(minutes) * 60000 < static_cast<int64_t>(d) && stage != StageId::kGame &&
      stage != StageId::kPaPaGame) {
    StartConfigDownload();
    lastStart_ = now;
  }
}

}  // namespace GamePlay
