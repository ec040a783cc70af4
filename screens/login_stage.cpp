/*
 * Handles the server's login answer. The stage asks for message 102 when it is constructed and
 * unregisters when it is destroyed, not in Enter and Leave. An accepted answer leads straight to
 * the request for the song data.
 */
#include "screens/login_stage.h"

#include "app/game.h"
#include "app/game_services.h"
#include "app/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "platform/gaps.h"
#include "platform/log.h"

namespace GamePlay {

namespace {
constexpr int kLoginAnswer = 102;
}  // namespace

LoginStage::LoginStage(Game* game) : IStage(game) { WantMessage(kLoginAnswer); }

LoginStage::~LoginStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

void LoginStage::Enter() {}

void LoginStage::Leave() {}

void LoginStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void LoginStage::OnAppActive() { ++foregroundCount; }

void LoginStage::HanderMessage(const MessageRecord* record) {
  const LoginResponse* answer = record ? record->Body<LoginResponse>() : nullptr;
  // Without a record, or a body that gives a LoginResponse, the pending re-login is left as it is.
  if (!answer) return;
  LB_LOG("\n\nMsgID_Login_Response\n");
  // Cleared before the result is looked at, so a refused login ends the pending state too.
  if (game) game->SetReloginPending(false);
  if (answer->result != 0) {
    if (game) game->Services().HideLoading();
    lb::LogNotBuilt("LoginStage::HanderMessage", "the login screen's buttons");
    return;
  }
  MessageManager::GetInstance()->SendFetchSongsInfo();
}

void LoginStage::SetVersionText(int first, int second) {
  versionText_ = std::to_string(first) + "." + std::to_string(second);
  LB_LOG("LoginStage::SetVersionText %s", versionText_.c_str());
}

}  // namespace GamePlay
