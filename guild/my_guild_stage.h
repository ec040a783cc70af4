// The player's guild (stage 61): the screen with the guild's notice and
// its panels. The stage builds the panel managers anew at every entry,
// forwards the screen's touches to them, switches the exclusive panels and
// polls the guild chat so the chat button can mark new messages.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/stage.h"
#include "guild/my_guild_panels.h"

class MyGuildUIImpl;

namespace GamePlay {

class MyGuildStage : public IStage, public IMyGuildUIEvent, public IMyGuildMutexPanelEvent {
 public:
  static constexpr int kStageId = StageId::kMyGuild;
  // Visible time between two polls of the guild chat.
  static constexpr int32_t kChatPollMs = 10000;

  explicit MyGuildStage(Game* game);
  ~MyGuildStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // Event 37: a change of the guild's settings failed, so the notice box
  // shows the stored notice again.
  void OnEvent(int eventId) override;

  void SetMsgTipVisible(bool visible);

  // IMyGuildUIEvent
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  // IMyGuildMutexPanelEvent
  void OnPanelUpdated() override {}
  void SwitchTo(int32_t kind) override;

  MyGuildUIImpl* Screen() const { return ui_; }
  IMyGuildMutexPanel* CurrentPanel() const { return current_; }
  IMyGuildBasicPanel* DetailPanel() const { return detail_.get(); }
  const std::vector<std::unique_ptr<IMyGuildMutexPanel>>& Panels() const { return panels_; }
  int32_t ChatPollClock() const { return chatClockMs_; }

 private:
  MyGuildUIImpl* ui_ = nullptr;
  std::vector<std::unique_ptr<IMyGuildMutexPanel>> panels_;
  IMyGuildMutexPanel* current_ = nullptr;
  std::unique_ptr<IMyGuildBasicPanel> detail_;
  int32_t chatClockMs_ = 0;
};

}  // namespace GamePlay
