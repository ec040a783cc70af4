#include "shop/active_login.h"

#include "app/native_alert.h"
#include "net/recon_process.h"

namespace GamePlay {

ActiveLogin::ActiveLogin(Game* game) : IStage(game) {}

void ActiveLogin::Enter() {}

void ActiveLogin::Leave() {}

void ActiveLogin::Update(int elapsedMs) { (void)elapsedMs; }

// The loading the claim raised goes down so the accept button answers
// again once the reconnect flow is through.
void ActiveLogin::OnResponseTimeout(int id, int code) {
  (void)id;
  (void)code;
  HideLoading();
  ReconProcess::GetInstance()->ShowReconnectPrompt(this);
}

}  // namespace GamePlay
