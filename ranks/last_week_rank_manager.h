// Last week's rank and rewards: the server sends them (494) after a login;
// the manager keeps the record and waits its turn in the main page's popup
// queue (priority 3), then shows the popup, fetching the rewards' icons it
// does not have. The OK button, the mask or leaving the main page close it
// and let the queue go on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/msg_hander.h"
#include "net/protocol/subs_488_525.h"
#include "ranks/last_week_rank_ui.h"
#include "screens/popup_queue.h"

namespace GamePlay {

// The body of 494 as received, kept whole.
using LastWeekRankRecord = LastWeekRankNotify;

// A reward icon being downloaded, for one slot.
struct PendingRewardIcon {
  int32_t slot = 0;
  std::string name;
  std::string path;
  std::string container;
};

class LastWeekRankManager : public MsgHander,
                            public DownResultHandler,
                            public LastWeekRankUIImplEvent,
                            public IMutex {
 public:
  static constexpr int kPopupPriority = 3;

  static LastWeekRankManager* GetInstance();
  // Once at start-up: listens for 494 and fills the reward icon map; no
  // popup and no icon waiting.
  void Init();
  void Update(int elapsedMs);
  void HanderMessage(const MessageRecord* record) override;
  void ShowPopup() override;
  int GetPopupPriority() override { return kPopupPriority; }
  // Closes a shown popup and lets the queue go on; nothing otherwise.
  void ClosePopup();
  void OnClose() override { ClosePopup(); }
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  void FillPopup();
  void RequestRewardIcon(const std::string& container, const std::string& name, int32_t slot,
                         const std::string& folder);

  const LastWeekRankRecord& Record() const { return record_; }
  LastWeekRankUIImpl* PeekPopup() const { return popup_; }
  const std::map<std::string, std::vector<PendingRewardIcon>>& Pending() const { return pending_; }
  // The icon name of a reward type; empty for a type without one.
  std::string IconOfType(int32_t type) const;

 private:
  LastWeekRankManager();
  void DropPending(const std::string& fileName, const char* why);

  bool listening_ = false;
  LastWeekRankRecord record_;
  LastWeekRankUIImpl* popup_ = nullptr;
  std::map<int32_t, std::string> iconOfType_;
  // Slots waiting for an icon, by icon name: two slots may share one.
  std::map<std::string, std::vector<PendingRewardIcon>> pending_;
};

}  // namespace GamePlay
