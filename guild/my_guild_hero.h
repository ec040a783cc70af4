// The heroes panel of the player's guild (kind 3), so far: its tab and its
// container. The heroes list and the praises are not built yet.
#pragma once

#include <cstdint>

#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class Panel;
}  // namespace MYUI

namespace GamePlay {

class MyGuildHeroManager : public IMyGuildMutexPanel {
 public:
  void Init(MYUI::Control* window) override;
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs*) override {}
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kHeroes; }

 private:
  IMyGuildMutexPanelEvent* listener_ = nullptr;
  MYUI::Panel* panel_ = nullptr;
  MYUI::Button* tab_ = nullptr;
};

}  // namespace GamePlay
