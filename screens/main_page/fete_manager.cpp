#include "screens/main_page/fete_manager.h"

#include "app/shell_bridge.h"
#include "core/login_platform.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/log.h"
#include "screens/main_page/main_page_stage.h"

namespace GamePlay {

namespace {
// The row exists and its value is not 0 (a missing row offers nothing).
bool PageOffered() {
  const TableReader* reader = TableReader::GetInstance();
  return reader && reader->Find<SysParamRow>(FeteManager::kOfferedParam) &&
         TableHelper::GetInstance()->GetSysParam(FeteManager::kOfferedParam) != 0;
}
}  // namespace

FeteManager* FeteManager::GetInstance() {
  static FeteManager* instance = new FeteManager();
  return instance;
}

void FeteManager::RefreshIcon() {
  MainPageStage* stage = MainPageStage::GetInstance();
  if (stage == nullptr) return;
  const int32_t version = TableHelper::GetInstance()->GetSysParam(kVersionParam);
  if (PageOffered()) {
    stage->SetFeteIcon(true);
    stage->SetFeteNew(GameConfig::GetInstance()->GetFeteValue() < version);
  } else {
    stage->SetFeteIcon(false);
  }
}

std::string FeteManager::PageAddress() {
  const char* path = GetLoginPlatform() == kPlatformPalaver ? "/fete/gac/da_gcpalaver.html" : "/fete/gac/da_gclumo.html";
  return GameConfig::WebAddress(GameConfig::GetInstance()->GetFetePageHost(), path);
}

// Without a page to open the stored version and the marker stay, so the
// player is still told about the page.
void FeteManager::OpenPage() {
  const std::string address = PageAddress();
  if (address.empty()) {
    LB_LOG("FeteManager::OpenPage: no activity page host (FetePageHost) that is http or https");
    return;
  }
  OpenSdkUrl(address.c_str());
  const int32_t version = TableHelper::GetInstance()->GetSysParam(kVersionParam);
  GameConfig* config = GameConfig::GetInstance();
  if (config->GetFeteValue() < version) config->SetGameFeteVer(version);
  if (MainPageStage* stage = MainPageStage::GetInstance()) stage->SetFeteNew(false);
}

}  // namespace GamePlay
