// The login reward. Stage 26 is never entered: it drives the login reward
// popup over the main page. A login answer whose reward-taken bit is clear
// queues it first in the main page's popup queue; the claim's answer closes
// it a moment later (or shows the refusal), and the claim's time-out goes
// through the reconnect prompt and claims again once logged in.
#pragma once

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "screens/popup_queue.h"

class ActiveLoginUIImpl;

namespace GamePlay {

class ActiveLogin : public IStage, public ResponseTimeoutHandler, public IMutex {
 public:
  static constexpr int kStageId = StageId::kActiveLogin;
  static constexpr int kPopupPriority = 0;
  // How long the popup stays after a successful claim.
  static constexpr int kCloseDelayMs = 100;

  explicit ActiveLogin(Game* game);
  ~ActiveLogin() override;
  // The one login reward stage (the last constructed), or null.
  static ActiveLogin* GetInstance();

  void Enter() override {}
  void Leave() override {}
  // The main page's update: counts the close delay down.
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;

  void ShowPopup() override { SetPopupShown(true); }
  int GetPopupPriority() override { return kPopupPriority; }

  void SetPopupShown(bool shown);
  // The popup's days again while it is shown (the membership may have
  // changed with a user information).
  void RefreshPopup();
  // The main page's entry: the queue shows its first popup.
  void ShowQueuedPopup();

  ActiveLoginUIImpl* Popup() const { return popup_; }
  bool IsPopupShown() const;
  int CloseDelay() const { return closeDelay_; }

 private:
  void OnClaimAnswer(int result);

  ActiveLoginUIImpl* popup_ = nullptr;
  int closeDelay_ = -1;
  // This login's reward was granted to us: a refusal of a resent claim is
  // "taken already", no error.
  bool claimed_ = false;
};

}  // namespace GamePlay
