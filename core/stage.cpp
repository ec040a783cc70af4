#include "core/stage.h"

#include "core/message_dispatcher.h"

namespace GamePlay {

// Both singletons are never destroyed, so a stage that goes at exit can
// still leave them.
IStage::~IStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

void IStage::WantMessage(int msgId) {
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  m_msgIds.push_back(msgId);
}

void IStage::ListenToEvents() { EventManager::GetInstance()->AddHandler(this); }

}  // namespace GamePlay
