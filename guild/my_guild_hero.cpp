#include "guild/my_guild_hero.h"

#include "data/game_config.h"
#include "data/text_ids.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace GamePlay {

void MyGuildHeroManager::Init(MYUI::Control* window) {
  panel_ = window ? MYUI::ControlAs<MYUI::Panel>(window->FindControlByName("PanelHero")) : nullptr;
  tab_ = window ? MYUI::ControlAs<MYUI::Button>(window->FindControlByName("ButtonHero")) : nullptr;
  if (tab_) tab_->SetText(GameConfig::GetInstance()->GetTableTextW(TextId::kGuildHeroesTab));
}

void MyGuildHeroManager::Show() {
  ScreenKit::SetShown(panel_, true);
  if (tab_) tab_->SetEnabled(false);
}

void MyGuildHeroManager::Hide() {
  ScreenKit::SetShown(panel_, false);
  if (tab_) tab_->SetEnabled(true);
}

void MyGuildHeroManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args && tab_ && args->Sender == tab_ && listener_) listener_->SwitchTo(MyGuildPanelKind::kHeroes);
}

}  // namespace GamePlay
