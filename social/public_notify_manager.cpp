#include "social/public_notify_manager.h"

#include "app/game.h"
#include "app/message_dispatcher.h"
#include "app/native_alert.h"
#include "app/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "platform/gaps.h"
#include "platform/log.h"
#include "screens/kit/screen_links.h"
#include "ui/window.h"

namespace GamePlay {

namespace {
constexpr int32_t kAutomaticSignUp = 1;
constexpr int kAutomaticKind = 1;
}  // namespace

PublicNotifyManager* PublicNotifyManager::GetInstance() {
  static PublicNotifyManager* instance = new PublicNotifyManager();
  return instance;
}

void PublicNotifyManager::Init() {
  if (!WantsMessage(static_cast<int32_t>(kSubMessageId))) m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

void PublicNotifyManager::Update(float elapsedMs) { (void)elapsedMs; }

MYUI::Window* PublicNotifyManager::GetWindow() {
  lb::LogNotBuilt("PublicNotifyManager::GetWindow", "the public notice popup");
  return nullptr;
}

void PublicNotifyManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (record->subId == SubId::kFetchRaceInfoResponse) OnRaceInformation(record);
}

void PublicNotifyManager::OnRaceInformation(const MessageRecord* record) {
  const auto* answer = record->Body<FetchRaceInfoResponse>();
  Game* game = Game::GetInstance();
  if (answer == nullptr || game == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  if (answer->result != 0) {
    // The race held before is not the one asked about: an error signs up
    // for nothing.
    if (game->GetCurrentStageId() != StageId::kMainPage) game->ChangeStage(StageId::kMainPage);
    ShowMessageBox("", config->GetErrorText(answer->result), config->GetTableText(TextId::kMessageOk));
    return;
  }
  game->raceDivision = answer->division;
  game->raceAccountFlag = answer->signUpState;
  game->raceId = static_cast<int32_t>(answer->raceId);
  game->raceDivisionKey = game->raceDivision + game->raceId * 10;
  game->raceDivisionIds.clear();
  const TableReader* tables = TableReader::GetInstance();
  const MatchRow* race = tables ? tables->Find<MatchRow>(game->raceDivisionKey) : nullptr;
  if (race == nullptr) {
    LB_LOG("PublicNotifyManager::HanderMessage...race key %d has no race row: the race screen is not opened",
           game->raceDivisionKey);
    return;
  }
  const int32_t rows = tables->Count<MatchRow>();
  for (int32_t i = 0; i < rows; ++i)
    if (const MatchRow* row = tables->Row<MatchRow>(i); row && row->raceId == race->raceId)
      game->raceDivisionIds.push_back(row->id);
  if (game->raceAccountFlag == 0 && race->signUpMode == kAutomaticSignUp)
    MessageManager::GetInstance()->SendRaceSignUp(game->raceId, kAutomaticKind);
  if (MYUI::Window* popup = Links().GetRaceNoticeWindow(); popup && popup->Visible) {
    popup->SetVisible(false);
    popup->ReleaseSpriteSets();
  }
  if (game->GetCurrentStageId() != StageId::kMusicRace) game->ChangeStage(StageId::kMusicRace);
}

}  // namespace GamePlay
