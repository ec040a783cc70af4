// The main page (stage 25), the hub after login: it shows the main page
// screen and the top bar, keeps the mail badge counters, refreshes the
// page's server data at most once a minute, routes the answers that change
// what the page shows, and is the only stage during which the popup queue
// shows its popups. The very first entry after installation goes to the
// tutorial instead.
#pragma once

#include <cstdint>

#include "core/stage.h"

class MainPageUIImpl;

namespace GamePlay {

class MainPageStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMainPage;
  static constexpr uint32_t kRefreshIntervalMs = 60001;
  static constexpr int32_t kRankPageRows = 25;

  explicit MainPageStage(Game* game);
  ~MainPageStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // The one main page stage (its constructor sets it), or null.
  static MainPageStage* GetInstance();
  // Null until the first entry that reaches the main page.
  MainPageUIImpl* GetWindow() const;
  // Setters of other managers; nothing while the window does not exist.
  void SetWheelFortuneIcon(bool shown, bool ready);
  void SetFeteIcon(bool visible);
  void SetFeteNew(bool visible);
  // Asks for the next page of a rank list (1 friends, 2 all players) from
  // its row count on; nothing without a window, for a complete list or
  // for a guest.
  void RequestRankPage(int32_t tab);

  int32_t MailCount() const { return mailCount_; }
  int32_t PresentCount() const { return presentCount_; }
  uint32_t LastRefresh() const { return lastRefresh_; }

 private:
  bool IsWindowVisible() const;
  void UpdateMailBadge();
  void PeriodicRefresh();
  void ReloadRankLists();
  void HandleSubMessage(const MessageRecord* record);

  int32_t mailCount_ = 0;
  int32_t presentCount_ = 0;
  uint32_t lastRefresh_ = 0;
};

}  // namespace GamePlay
