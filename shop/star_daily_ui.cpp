#include "shop/star_daily_ui.h"

#include "app/game.h"
#include "app/stage_id.h"
#include "data/text_ids.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using W = StarDailyUI;
const MYUI::ControlBinding<W> kBindings[] = {
    LB_BIND_CONTROL(W, ButtonClose),       LB_BIND_CONTROL(W, LabelTitle),        LB_BIND_CONTROL(W, ListBoxAdvActivity),
    LB_BIND_CONTROL(W, PictureRed),        LB_BIND_CONTROL(W, ButtonStarMall),    LB_BIND_CONTROL(W, MultiPictureStar0),
    LB_BIND_CONTROL(W, MultiPictureStar1), LB_BIND_CONTROL(W, MultiPictureStar2), LB_BIND_CONTROL(W, MultiPictureStar3),
    LB_BIND_CONTROL(W, MultiPictureStar4), LB_BIND_CONTROL(W, MultiPictureStar5), LB_BIND_CONTROL(W, MultiPictureStar6),
    LB_BIND_CONTROL(W, MultiPictureStar7), LB_BIND_CONTROL(W, MultiPictureStar8), LB_BIND_CONTROL(W, MultiPictureStar9),
    LB_BIND_CONTROL(W, LabelStarValue0),   LB_BIND_CONTROL(W, LabelStarValue1),   LB_BIND_CONTROL(W, LabelStarValue2),
    LB_BIND_CONTROL(W, LabelStarValue3),   LB_BIND_CONTROL(W, MultiPictureBox0),  LB_BIND_CONTROL(W, MultiPictureBox1),
    LB_BIND_CONTROL(W, MultiPictureBox2),  LB_BIND_CONTROL(W, MultiPictureBox3),  LB_BIND_CONTROL(W, LabelDailyStar),
    LB_BIND_CONTROL(W, PicMask),
};
static_assert(std::size(kBindings) == 25, "every member of the popup is bound");

}  // namespace

void StarDailyUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  ScreenKit::SetText(LabelTitle, TextId::kDailyStars);
  ScreenKit::SetText(ButtonStarMall, TextId::kStarDailyToMall);
}

std::span<const MYUI::ControlBinding<StarDailyUI>> StarDailyUI::Bindings() { return kBindings; }

StarDailyUIImpl* StarDailyUI::Create() {
  return static_cast<StarDailyUIImpl*>(ScreenKit::CreateScreen<StarDailyUIImpl>("StarDaily"));
}

StarDailyUIImpl* StarDailyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new StarDailyUIImpl();
}

StarDailyUIImpl::StarDailyUIImpl() { AddSpriteSet("Star"); }

void StarDailyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr) return;
  if (sender == ButtonClose) {
    ScreenKit::PlayBackSound();
    SetVisible(false);
  } else if (sender == ButtonStarMall) {
    ScreenKit::PlayButtonSound();
    SetVisible(false);
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kStarMall);
  }
}
