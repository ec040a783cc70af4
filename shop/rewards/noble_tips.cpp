/*
 * Binds and drives two popups built alike: a layout class whose OnLoaded fills its control
 * pointers from a binding table, and an Impl subclass that sets texts, shows, hides and answers
 * touches. Show puts the level into the pictures before it loads the sprites and makes the window
 * visible; Hide releases the sprites again. Show writes no button captions or fixed lines, so
 * SetTexts has to be called separately. Each OnTouchUp compares the sender with the bound buttons
 * and plays the click sound only for a button it knows.
 */
#include "shop/rewards/noble_tips.h"

#include <cmath>

#include "core/game_timer.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/text_format.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar_stage.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

const MYUI::ControlBinding<NobleOpenUI> kOpenBindings[] = {
    LB_BIND_CONTROL(NobleOpenUI, MPNobleText),
    LB_BIND_CONTROL(NobleOpenUI, ButtonClose),
    LB_BIND_CONTROL(NobleOpenUI, ButtonOK),
    LB_BIND_CONTROL(NobleOpenUI, LabelTip0),
    LB_BIND_CONTROL(NobleOpenUI, MPNobleIcon),
    LB_BIND_CONTROL(NobleOpenUI, PicMask),
};

const MYUI::ControlBinding<NobleExpireUI> kExpireBindings[] = {
    LB_BIND_CONTROL(NobleExpireUI, LabelTip2),
    LB_BIND_CONTROL(NobleExpireUI, MultiPicture1),
    LB_BIND_CONTROL(NobleExpireUI, ButtonClose),
    LB_BIND_CONTROL(NobleExpireUI, ButtonOK),
    LB_BIND_CONTROL(NobleExpireUI, LabelTip1),
    LB_BIND_CONTROL(NobleExpireUI, LabelTip0),
    LB_BIND_CONTROL(NobleExpireUI, MPNobleIcon),
    LB_BIND_CONTROL(NobleExpireUI, PicMask),
};

constexpr int32_t kTopUpTab = 3;

// The level serves directly as the picture's state number, with no offset or range check, so level
// 2 selects state 2. A null picture is skipped.
void SetLevel(MYUI::MultiPicture* picture, int32_t level) {
  if (picture) picture->SetState(static_cast<uint32_t>(level));
}

}  // namespace

// [SECTION] the opened tip

void NobleOpenUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<NobleOpenUI>> NobleOpenUI::Bindings() { return kOpenBindings; }

NobleOpenTipImpl* NobleOpenUI::Create() {
  return static_cast<NobleOpenTipImpl*>(ScreenKit::CreateScreen<NobleOpenTipImpl>("NobleOpen"));
}

// Hides the inherited Create of the same name. This one only sets the sprite roots and allocates
// the object, while NobleOpenUI::Create goes through ScreenKit with the layout's name.
NobleOpenTipImpl* NobleOpenTipImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new NobleOpenTipImpl();
}

NobleOpenTipImpl::NobleOpenTipImpl() { AddSpriteSet("Noble"); }

void NobleOpenTipImpl::SetTexts() {
  ScreenKit::SetText(ButtonOK, TextId::kNobleOpenSee);
  ScreenKit::SetText(LabelTip0, TextId::kNobleOpenLine);
}

void NobleOpenTipImpl::Show(int32_t level) {
  SetLevel(MPNobleIcon, level);
  SetLevel(MPNobleText, level);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void NobleOpenTipImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void NobleOpenTipImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  if (args->Sender == ButtonClose) {
    Hide();
  } else if (args->Sender == ButtonOK) {
    GamePlay::NobleUIManager::GetInstance()->ShowNobleUI();
  } else {
    return;
  }
  ScreenKit::PlayButtonSound();
}

// [SECTION] the expiry tip

void NobleExpireUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<NobleExpireUI>> NobleExpireUI::Bindings() { return kExpireBindings; }

NobleExpireTipImpl* NobleExpireUI::Create() {
  return static_cast<NobleExpireTipImpl*>(ScreenKit::CreateScreen<NobleExpireTipImpl>("NobleExpire"));
}

NobleExpireTipImpl* NobleExpireTipImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new NobleExpireTipImpl();
}

NobleExpireTipImpl::NobleExpireTipImpl() { AddSpriteSet("Noble"); }

void NobleExpireTipImpl::SetTexts() {
  ScreenKit::SetText(ButtonOK, TextId::kNobleExpireRenew);
  ScreenKit::SetText(LabelTip0, TextId::kNobleExpireHead);
  ScreenKit::SetText(LabelTip2, TextId::kNobleExpireTail);
}

// A day that has begun counts as a whole one: 86400 seconds give 1, 86401 give 2, and 0 gives 0.
// An integer division would drop the fraction that ceil needs.
int32_t NobleExpireTipImpl::DaysLeft(int32_t seconds) {
  // The seconds are taken as unsigned, as the level's time is never
  // negative once the manager has dropped spent levels.
  const float days = static_cast<float>(static_cast<uint32_t>(seconds)) / 86400.0f;
  return static_cast<int32_t>(std::ceil(days));
}

void NobleExpireTipImpl::Show(int32_t level) {
  SetLevel(MPNobleIcon, level);
  SetLevel(MultiPicture1, level);
  const int32_t seconds = GamePlay::NobleDataManager::GetInstance()->GetRemainingSeconds(level);
  if (LabelTip1) {
    const int32_t days = DaysLeft(seconds);
    // The same count feeds the number and TimeUnitWord, so the word is chosen for the number
    // shown.
    const std::string text = lb::FormatText("%d%s", {days, GamePlay::TimeUnitWord(TextId::kDays, days)});
    LabelTip1->SetTextA(text);
  }
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void NobleExpireTipImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void NobleExpireTipImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  if (args->Sender == ButtonClose) {
    Hide();
  } else if (args->Sender == ButtonOK) {
    // The tip is hidden and its sprites released before the top-up popup opens.
    Hide();
    GamePlay::TopBarStage::GetInstance()->OpenBuyGold(kTopUpTab);
  } else {
    // A touch elsewhere, PicMask included, leaves the tip open and makes no sound.
    return;
  }
  ScreenKit::PlayButtonSound();
}
