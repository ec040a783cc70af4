// The guild list (stage 60): the way into guilds for a player without one.
// The stage also takes the answer to the create popup's request, whichever
// stage is current, so a guild made is always announced.
#pragma once

#include "app/stage.h"

class GuildListUIImpl;
class GuildCreatUIImpl;

namespace GamePlay {

class GuildListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildList;

  explicit GuildListStage(Game* game);
  ~GuildListStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  // 34 opens the create popup; 1 acts on the membership alerts.
  void OnEvent(int eventId) override;

  GuildListUIImpl* GetScreen() const { return screen_; }
  GuildCreatUIImpl* GetCreatePopup() const { return createPopup_; }

 private:
  bool ScreenShown() const;
  void OpenCreatePopup();
  void OnAlertConfirmed();

  GuildListUIImpl* screen_ = nullptr;        // made on the first entry
  GuildCreatUIImpl* createPopup_ = nullptr;  // made on the first opening
  bool active_ = false;
};

}  // namespace GamePlay
