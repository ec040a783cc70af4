/*
 * Signs a stage up with the message dispatcher, noting each wanted id, and with the event manager.
 */
#include "app/stage.h"

#include "app/message_dispatcher.h"

namespace GamePlay {

void IStage::WantMessage(int msgId) {
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  m_msgIds.push_back(msgId);
}

void IStage::ListenToEvents() { EventManager::GetInstance()->AddHandler(this); }

}  // namespace GamePlay
