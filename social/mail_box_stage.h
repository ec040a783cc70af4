// The mail box (stage 43): energy presents friends sent, system mails with
// prizes (mails of the mail table and prize mails the server describes)
// and friends' messages. The stage lives from start-up on and follows the
// mail answers whichever stage is current: it keeps the two counts the
// tabs show as badges and the friend messages, sends the mail requests and
// turns their answers into changes of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stage.h"
#include "net/protocol/subs_418_450.h"

class NewMessageBoxUIImpl;

namespace GamePlay {

class NewMessageBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kNewMessageBox;
  // The question a new-mail notice asks.
  static constexpr int32_t kNewMailAlert = 34;
  // The list kind of friend messages and how many the list holds.
  static constexpr uint8_t kFriendMessageKind = 7;
  static constexpr uint16_t kMaxFriendMessages = 30;

  explicit NewMessageBoxStage(Game* game);
  ~NewMessageBoxStage() override;
  static NewMessageBoxStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // The requests; each sends nothing while the connection is down, and
  // shows the loading indicator when it sends.
  void SendFetchMessageCount();
  void SendMessageAction(int32_t mailId);
  void SendFetchMessageList();

  // Null for a position outside the list.
  const MailEntryInfo* GetFriendMessage(int32_t index) const;
  int32_t FriendMessageCount() const { return static_cast<int32_t>(friendMessages_.size()); }

  int32_t EnergyCount() const { return energyCount_; }
  int32_t SystemCount() const { return systemCount_; }
  NewMessageBoxUIImpl* GetScreen() const { return screen_; }

 private:
  bool ScreenVisible() const;
  void ReleaseReceiveButtons();
  void RefreshBadges();
  // Counts never go below 0: an answer that lowers a count already at 0
  // (the wheel's reward arrives before its count request is answered)
  // must not hide the badge until the next count.
  static int32_t Lowered(int32_t count) { return count > 0 ? count - 1 : 0; }

  NewMessageBoxUIImpl* screen_ = nullptr;
  int32_t energyCount_ = 0;
  int32_t systemCount_ = 0;
  std::vector<MailEntryInfo> friendMessages_;
  // Mails and prize mails received by our own requests: a refusal of the
  // same one afterwards (a resend) says "taken already", no error.
  std::vector<int32_t> receivedMails_;
  std::vector<LongId> receivedPrizes_;
};

}  // namespace GamePlay
