// The connection manager's life and wiring; its parts are in
// game_connection.cpp and request_builders.cpp / sub_builders.cpp.
#include "net/message_manager.h"

#include <cstring>

#include "core/game_services.h"
#include "core/message_dispatcher.h"
#include "core/session.h"
#include "net/connection_reports.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/log.h"

namespace GamePlay {

// [SECTION] lifecycle and wiring

MessageManager* MessageManager::GetInstance() {
  static MessageManager* instance = [] {
    auto* m = new MessageManager();
    m->Init();
    return m;
  }();
  return instance;
}

// The builders come last among the parts: the connection and the time-out
// owner they are handed are built by then.
MessageManager::MessageManager()
    : RequestBuilders(static_cast<GameConnection&>(*this), static_cast<ResponseTimeoutHandler&>(*this)) {}

MessageManager::~MessageManager() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
}

void MessageManager::Init() {
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  for (int32_t id :
       {MsgId::kLoginResponse, MsgId::kLogoutResponse, MsgId::kFetchSongListResponse, MsgId::kChartStateChangeNotify,
        MsgId::kOwnedSongLevelsNotify, MsgId::kFetchSongResponse, MsgId::kServerAlertNotify, MsgId::kSubMessage})
    m_msgIds.push_back(id);
  m_ownedLevels.clear();
  guildChatMarker = -1;
}

void MessageManager::OnResponseTimeout(int id, int code) {
  (void)code;
  if (id == kLoginTimeoutId) GetConnectionReports().LoginUnanswered();
  if (id == kCompareTimeoutId) WriteOffAnswers(SubId::kFetchPvpResultResponse);
}

}  // namespace GamePlay
