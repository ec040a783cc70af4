/*
 * Switches a guild side panel between two looks: crown and notice caption for a picked guild, or
 * the hint line while there is none.
 */
#include "guild/guild_captain_panel.h"

#include "data/game_config.h"
#include "data/text_ids.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"

namespace GamePlay {

void ShowCaptainPanelParts(MYUI::Control* window, MYUI::Label* noticeCaption, bool picked) {
  if (window == nullptr) return;
  ScreenKit::SetShown(window->FindControlByName("picCrown"), picked);
  ScreenKit::SetShown(noticeCaption, picked);
  if (auto* hint = MYUI::ControlAs<MYUI::Label>(window->FindControlByName("lblPickHint"))) {
    // The text is set only when the line is about to show.
    if (!picked) hint->SetText(GameConfig::GetInstance()->GetTableTextW(TextId::kGuildRankPickHint));
    ScreenKit::SetShown(hint, !picked);
  }
}

}  // namespace GamePlay
