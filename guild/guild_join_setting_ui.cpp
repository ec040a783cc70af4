/*
 * Lets the player pick one of three join rules and sends the pick to the server. Show copies the
 * stored rule into chosen_; touches then change just chosen_ and the marks, and OK sends the
 * choice if it differs from the stored one. Sending doesn't change the store: ApplyMode does that,
 * and belongs after the server's acceptance. Init sets the captions and has to run before the
 * popup is first shown.
 */
#include "guild/guild_join_setting_ui.h"

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

constexpr int kPickSound = 3;

const MYUI::ControlBinding<GuildJoinSettingUI> kBindings[] = {
    LB_BIND_CONTROL(GuildJoinSettingUI, PictureDenyAllBG), LB_BIND_CONTROL(GuildJoinSettingUI, PictureDenyAll),
    LB_BIND_CONTROL(GuildJoinSettingUI, PictureNoRuleBG),  LB_BIND_CONTROL(GuildJoinSettingUI, PictureNoRule),
    LB_BIND_CONTROL(GuildJoinSettingUI, PicturePermissBG), LB_BIND_CONTROL(GuildJoinSettingUI, PicturePermiss),
    LB_BIND_CONTROL(GuildJoinSettingUI, btnCancel),        LB_BIND_CONTROL(GuildJoinSettingUI, btnOK),
    LB_BIND_CONTROL(GuildJoinSettingUI, LabelNoRule),      LB_BIND_CONTROL(GuildJoinSettingUI, LabelPermiss),
    LB_BIND_CONTROL(GuildJoinSettingUI, LabelDeny),        LB_BIND_CONTROL(GuildJoinSettingUI, btnClose),
    LB_BIND_CONTROL(GuildJoinSettingUI, lblTitle),         LB_BIND_CONTROL(GuildJoinSettingUI, picMask),
};

void SetTextId(MYUI::Label* label, int32_t id) {
  if (label) label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(id));
}

// This is a reference into the guild store, not a copy: ApplyMode writes through it, and the
// comparison on OK sees the store's present value.
GamePlay::GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

}  // namespace

void GuildJoinSettingUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildJoinSettingUI>> GuildJoinSettingUI::Bindings() { return kBindings; }

GuildJoinSettingUIImpl* GuildJoinSettingUI::Create() {
  return static_cast<GuildJoinSettingUIImpl*>(ScreenKit::CreateScreen<GuildJoinSettingUIImpl>("GuildJoinSetting"));
}

GuildJoinSettingUIImpl* GuildJoinSettingUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildJoinSettingUIImpl();
}

GuildJoinSettingUIImpl::GuildJoinSettingUIImpl() { AddSpriteSet("GuildJoinSetting"); }

void GuildJoinSettingUIImpl::Init() {
  SetTextId(lblTitle, TextId::kGuildJoinSetting);
  SetTextId(LabelNoRule, TextId::kGuildJoinNoRule);
  SetTextId(LabelPermiss, TextId::kGuildJoinByPermission);
  SetTextId(LabelDeny, TextId::kGuildJoinDenyAll);
  SetTextId(btnCancel, TextId::kBoxCancel);
  SetTextId(btnOK, TextId::kBoxOk);
  // A touch on a rule's words reaches the row under them.
  for (MYUI::Label* words : {LabelNoRule, LabelPermiss, LabelDeny})
    if (words) words->SetCanPress(false);
}

void GuildJoinSettingUIImpl::Show() {
  chosen_ = Details().joinRule;
  // A stored 1, 2 or 3 marks its rule, and 0 or 4 clears all three marks. With 5 or more SetMode
  // is skipped, but chosen_ still holds the stored value, so OK without a pick counts as no
  // change.
  if (chosen_ < kFirstUnmarked) SetMode(chosen_);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Over the screen that opened it, which may have been shown since.
  BringToFront();
}

void GuildJoinSettingUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// Sets the marks only; chosen_ is the caller's to keep in step. Since each mark is compared with
// the same value, at most one of them shows.
void GuildJoinSettingUIImpl::SetMode(uint32_t rule) {
  ScreenKit::SetShown(PicturePermiss, rule == kByPermission);
  ScreenKit::SetShown(PictureNoRule, rule == kNoRule);
  ScreenKit::SetShown(PictureDenyAll, rule == kDenyAll);
}

// The cast loses nothing from a pick, as Choose is called with 1 to 3 only.
void GuildJoinSettingUIImpl::ApplyMode() { Details().joinRule = static_cast<uint8_t>(chosen_); }

// The sound comes before the comparison, so a touch on the rule already chosen is heard too,
// although nothing changes.
void GuildJoinSettingUIImpl::Choose(uint32_t rule) {
  SoundManager::GetInstance()->PlaySound(kPickSound);
  if (chosen_ == rule) return;
  chosen_ = rule;
  SetMode(rule);
}

void GuildJoinSettingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == btnCancel || s == btnClose) {
    // The pick isn't undone here; chosen_ keeps it until the next Show overwrites it with the
    // stored rule.
    Hide();
  } else if (s == PictureNoRule || s == PictureNoRuleBG) {
    // The mark and its background both count as the rule's row, so the touch works whether or not
    // the mark is showing.
    Choose(kNoRule);
  } else if (s == PicturePermiss || s == PicturePermissBG) {
    Choose(kByPermission);
  } else if (s == PictureDenyAll || s == PictureDenyAllBG) {
    Choose(kDenyAll);
  } else if (s == btnOK) {
    // An unchanged rule needs no request. With 2 stored, picking 3 and then 2 again ends here and
    // just closes the popup.
    if (chosen_ == Details().joinRule) {
      Hide();
      return;
    }
    GamePlay::MessageManager* net = GamePlay::MessageManager::GetInstance();
    // Nothing would be queued, so nothing would take the indicator down:
    // the popup stays open with the choice for another try.
    if (!net->m_bConnected) {
      LB_LOG("GuildJoinSettingUIImpl::OnTouchUp...not connected, the join rule stays unsent\n");
      return;
    }
    // The popup isn't hidden after sending: the choice has to stay in chosen_ for ApplyMode, and a
    // refusal leaves the player where another pick can be made.
    ShowLoading(false);
    net->SendGuildJoinSetting(1, static_cast<int>(chosen_), 0, "");
  }
}
