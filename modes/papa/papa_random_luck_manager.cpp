#include "modes/papa/papa_random_luck_manager.h"

#include <vector>

#include "app/game.h"
#include "app/stage_id.h"
#include "app/message_dispatcher.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_391_417.h"
#include "net/recon_process.h"
#include "net/request_sources.h"
#include "platform/log.h"

namespace GamePlay {

PaPaRandomLuckManager* PaPaRandomLuckManager::GetInstance() {
  static PaPaRandomLuckManager* instance = new PaPaRandomLuckManager();
  return instance;
}

PaPaRandomLuckManager::PaPaRandomLuckManager() {
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

void PaPaRandomLuckManager::Begin(bool skillsBlocked) {
  (void)skillsBlocked;
  running_ = true;
  SendReportAndResult();
}

void PaPaRandomLuckManager::Resend() {
  if (running_) SendReportAndResult();
}

void PaPaRandomLuckManager::Update(int elapsedMs) { (void)elapsedMs; }

void PaPaRandomLuckManager::SendReportAndResult() {
  const PaPaPlayState* play = PaPaPlayState::GetInstance();
  std::vector<PaPaJudgementEntry> list;
  list.reserve(play->judgements.size());
  for (const PaPaJudgement& j : play->judgements) list.push_back({j.grade, j.randomMark, j.head});
  MessageManager* manager = MessageManager::GetInstance();
  for (size_t first = 0; first < list.size(); first += kReportPiece)
    manager->SendPaPaReport(list, static_cast<int>(first));
  manager->SendPaPaResult(0);
}

void PaPaRandomLuckManager::HanderMessage(const MessageRecord* record) {
  if (!running_ || record == nullptr || record->head.msgId != MsgId::kSubMessage) return;
  if (record->subId != SubId::kPaPaResultResponse) return;
  const PaPaResultResponse* a = record->Body<PaPaResultResponse>();
  if (a == nullptr) return;
  ReconProcess* recon = ReconProcess::GetInstance();
  recon->RemoveResponseTimeout(MessageManager::kPaPaResultTimeoutId, 0);
  recon->CloseWaitBox();
  running_ = false;
  MessageManager::GetInstance()->SetPaPaRecord(record);
  if (!gGame || gGame->GetCurrentStageId() != StageId::kPaPaGame) return;
  const bool inRoom = CurrentMatchView().IsMatchRunning();
  gGame->ChangeStage(inRoom ? StageId::kPvpState : StageId::kPaPaSummarize);
}

}  // namespace GamePlay
