// The guild list (stage 60): the way into guilds for a player without one.
// The stage also takes the answer to the create popup's request, whichever
// stage is current, so a guild made is always announced. A player whose
// application takes them in (an open guild at once, or its leader later)
// goes on to their guild's screen (stage 61) when the guild is told.
#pragma once

#include "core/stage.h"

class GuildListUIImpl;
class GuildCreatUIImpl;

namespace GamePlay {

class GuildListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildList;
  // "Your application has been sent." waits this long for the guild that
  // an open guild tells at once, so a player let in sees their guild, not
  // that line.
  static constexpr int kAppliedBoxDelayMs = 400;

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
  // An application of this visit was taken: the player's guild (517) that
  // follows it moves the player there.
  bool applied_ = false;
  bool joined_ = false;  // told our guild: on to its screen at the next update
  // Until the application box shows; -1 when nothing waits.
  int appliedBoxInMs_ = -1;
};

}  // namespace GamePlay
