/*
 * Fills a popup with two ways to praise a guild member and sends the one that is tapped. Init
 * writes the texts from the tables, Show stores the member's open id, and a release on either
 * praise button sends that id with the button's kind. Sending leaves the popup open: here only the
 * close button calls Hide, and the id stays until the next Show replaces it.
 */
#include "guild/guild_praise_ui.h"

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

const MYUI::ControlBinding<GuildPraiseUI> kBindings[] = {
    LB_BIND_CONTROL(GuildPraiseUI, ButtonPraise1), LB_BIND_CONTROL(GuildPraiseUI, LabelPrice1),
    LB_BIND_CONTROL(GuildPraiseUI, LabelTip1),     LB_BIND_CONTROL(GuildPraiseUI, LabelPraise1),
    LB_BIND_CONTROL(GuildPraiseUI, LabelPraiseDesc), LB_BIND_CONTROL(GuildPraiseUI, ButtonPraise0),
    LB_BIND_CONTROL(GuildPraiseUI, LabelPrice0),   LB_BIND_CONTROL(GuildPraiseUI, LabelTip0),
    LB_BIND_CONTROL(GuildPraiseUI, LabelActive0),  LB_BIND_CONTROL(GuildPraiseUI, LabelActiveDesc0),
    LB_BIND_CONTROL(GuildPraiseUI, ButtonClose),   LB_BIND_CONTROL(GuildPraiseUI, LabelTitle),
    LB_BIND_CONTROL(GuildPraiseUI, PicMask),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// The layout members start as null, so a label that was never bound is skipped.
void SetText(MYUI::Label* label, const std::string& utf8) {
  if (label) label->SetText(Utf8ToWString(utf8));
}

int32_t Param(int32_t id) { return GamePlay::TableHelper::GetInstance()->GetSysParam(id); }

// The limit text comes from a downloadable table: it takes one integer
// and nothing else, in the room the line has.
std::string LimitLine(int32_t limit) {
  std::string line = lb::FormatTextIfKinds(Config()->GetTableText(TextId::kGuildPraiseLimit), "d", {limit});
  // One byte of the room is kept for the end: 256 - 1 leaves 255 bytes for the text.
  lb::CutUtf8(line, GuildPraiseUIImpl::kTipBytes - 1);
  return line;
}

}  // namespace

void GuildPraiseUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildPraiseUI>> GuildPraiseUI::Bindings() { return kBindings; }

GuildPraiseUIImpl* GuildPraiseUI::Create() {
  return static_cast<GuildPraiseUIImpl*>(ScreenKit::CreateScreen<GuildPraiseUIImpl>("GuildPraise"));
}

GuildPraiseUIImpl* GuildPraiseUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildPraiseUIImpl();
}

void GuildPraiseUIImpl::Init() {
  SetText(LabelTitle, Config()->GetTableText(TextId::kGuildPraiseTitle));
  SetText(LabelPrice0, Config()->GetTableText(TextId::kGuildPraiseFree));
  // The plus sign belongs to the format, not to the parameter: a gain of 10 reads "+10".
  SetText(LabelActive0, lb::FormatText("+%d", {Param(kPlainGainParam)}));
  SetText(LabelActiveDesc0, Config()->GetTableText(TextId::kGuildPraiseGain));
  SetText(LabelTip0, LimitLine(Param(kPlainLimitParam)));
  SetText(LabelPrice1, lb::FormatText("%d", {Param(kGiftPriceParam)}));
  SetText(LabelPraise1, lb::FormatText("+%d", {Param(kGiftGainParam)}));
  SetText(LabelPraiseDesc, Config()->GetTableText(TextId::kGuildPraiseGain));
  SetText(LabelTip1, LimitLine(Param(kGiftLimitParam)));
}

void GuildPraiseUIImpl::Show(const std::string& openId) {
  // Praise reads this id when a button is released, so it must be set before the popup can be
  // touched.
  openId_ = openId;
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Over the screen that opened it, which may have been shown since.
  BringToFront();
}

void GuildPraiseUIImpl::Hide() {
  // Counterpart of the load in Show; like that load, it does not depend on whether the popup is
  // visible.
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void GuildPraiseUIImpl::Praise(int32_t kind) {
  // The indicator waits for an answer, so it only shows for a request
  // that went out.
  if (GamePlay::MessageManager::GetInstance()->SendGuildPraise(openId_.c_str(), kind)) {
    ShowLoading(false);
  } else {
    LB_LOG("GuildPraiseUIImpl::Praise...not connected, nothing sent\n");
  }
  // The sound answers the tap itself, so it plays whether or not the request went out.
  ScreenKit::PlayButtonSound();
}

void GuildPraiseUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  // Sender is known to be non-null here, so a button that was never bound cannot match it.
  MYUI::Control* s = args->Sender;
  if (s == ButtonPraise0) {
    Praise(kPlainPraise);
  } else if (s == ButtonPraise1) {
    Praise(kGiftPraise);
  } else if (s == ButtonClose) {
    Hide();
    ScreenKit::PlayButtonSound();
  }
}
