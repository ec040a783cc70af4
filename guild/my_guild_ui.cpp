// [SECTION] index: bindings | showing | touches and the notice
#include "guild/my_guild_ui.h"

#include <string>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/my_guild_panels.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace StageId = GamePlay::StageId;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<MyGuildUI> kBindings[] = {
    LB_BIND_CONTROL(MyGuildUI, BtnMsgTip),         LB_BIND_CONTROL(MyGuildUI, ButtonMsg),
    LB_BIND_CONTROL(MyGuildUI, ButtonBack),        LB_BIND_CONTROL(MyGuildUI, PanelHero),
    LB_BIND_CONTROL(MyGuildUI, LabelHeroTip),      LB_BIND_CONTROL(MyGuildUI, PanelApplyList),
    LB_BIND_CONTROL(MyGuildUI, PanelMember),       LB_BIND_CONTROL(MyGuildUI, ButtonHero),
    LB_BIND_CONTROL(MyGuildUI, ButtonApply),       LB_BIND_CONTROL(MyGuildUI, ButtonMember),
    LB_BIND_CONTROL(MyGuildUI, LabelAnnouncement), LB_BIND_CONTROL(MyGuildUI, EditBoxAnnoucement),
    LB_BIND_CONTROL(MyGuildUI, ButtonEdit),        LB_BIND_CONTROL(MyGuildUI, LabelAnnoucementTtile),
    LB_BIND_CONTROL(MyGuildUI, PictureBgSfx),      LB_BIND_CONTROL(MyGuildUI, PictureLightSfx),
};

// The one role that can merely read the notice; any other value gets the edit box and its button.
constexpr int32_t kMemberRole = 3;

const GamePlay::GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

}  // namespace

// The base class loads first, then the binding fills the control pointers listed in kBindings.
void MyGuildUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<MyGuildUI>> MyGuildUI::Bindings() { return kBindings; }

// The stage casts this result straight to MyGuildUIImpl, so the class made here must stay that one
// or derive from it.
MYUI::Window* MyGuildUI::Create() { return ScreenKit::CreateScreen<MyGuildUIImpl>("MyGuild"); }

MyGuildUIImpl* MyGuildUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MyGuildUIImpl();
}

MyGuildUIImpl::MyGuildUIImpl() { AddSpriteSet("MyGuild"); }

void MyGuildUIImpl::Init() {
  if (LabelAnnoucementTtile)
    LabelAnnoucementTtile->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kGuildNoticeCaption));
  // The mark starts hidden and appears when SetMsgTipVisible asks for it.
  ScreenKit::SetShown(BtnMsgTip, false);
}

// [SECTION] showing

void MyGuildUIImpl::Show() {
  // The role and notice are read at each Show, so a role that changes while the screen is open
  // does not swap label and box until Show runs again.
  const GamePlay::GuildDetailInfo& details = Details();
  // The notice is the guild's own words: shown as they came, never a format.
  const std::wstring notice = Utf8ToWString(details.notice);
  const bool member = details.role == kMemberRole;
  ScreenKit::SetShown(ButtonEdit, !member);
  ScreenKit::SetShown(EditBoxAnnoucement, !member);
  ScreenKit::SetShown(LabelAnnouncement, member);
  if (member) {
    if (LabelAnnouncement) LabelAnnouncement->SetText(notice);
  } else if (EditBoxAnnoucement) {
    EditBoxAnnoucement->SetOkButtonWidth(0);
    EditBoxAnnoucement->SetText(notice);
  }
  // Paired with ReleaseSpriteSets in Hide, so the sprites are held just while the screen is shown.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  ScreenKit::PlayLoopAnimation(PictureBgSfx);
  ScreenKit::PlayLoopAnimation(PictureLightSfx);
}

void MyGuildUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  for (MYUI::Control* sfx : {static_cast<MYUI::Control*>(PictureBgSfx), static_cast<MYUI::Control*>(PictureLightSfx)})
    if (sfx) sfx->SetLoopAnimPlaying(false);
}

// Puts the stored notice back over whatever was typed. The read-only label is left as it is.
void MyGuildUIImpl::RestoreNotice() {
  if (EditBoxAnnoucement) EditBoxAnnoucement->SetText(Utf8ToWString(Details().notice));
}

void MyGuildUIImpl::SetMsgTipVisible(bool visible) { ScreenKit::SetShown(BtnMsgTip, visible); }

// [SECTION] touches and the notice

void MyGuildUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr) return;
  // Forwarded before the sender is looked at, so the panels also get presses of the back and chat
  // buttons, and touches whose Sender is null; each panel has to cope with both.
  if (listener_) listener_->OnTouchUp(args);
  MYUI::Control* s = args->Sender;
  if (s == nullptr) return;
  if (s == ButtonBack) {
    gGame->ChangeStage(StageId::kMainPage);
  } else if (s == ButtonMsg) {
    gGame->ChangeStage(StageId::kGuildIM);
    // Opening the chat counts as having seen the new messages, so the mark goes out.
    ScreenKit::SetShown(BtnMsgTip, false);
  }
}

void MyGuildUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (listener_ && args) listener_->OnClick(args);
}

void MyGuildUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  if (listener_ && args) listener_->OnScrollY(args);
}

void MyGuildUIImpl::OnInputEnd(MYUI::UIEventArgs* args) {
  // The last test matters when the box is missing: a null Sender would then equal the null pointer
  // and pass the comparison.
  if (args == nullptr || args->Sender != EditBoxAnnoucement || EditBoxAnnoucement == nullptr) return;
  std::string text = WStringToUtf8(EditBoxAnnoucement->Text);
  // The request has room for so much; a character the limit would split
  // goes whole rather than leaving broken bytes on the server.
  lb::CutUtf8(text, kNoticeBytes);
  // Compared after the cut, so only what would be sent counts. If the stored notice already fills
  // kNoticeBytes and the player adds one letter at the end, the cut removes it, the texts match
  // and no request goes out.
  if (text == Details().notice) return;
  GamePlay::MessageManager* net = GamePlay::MessageManager::GetInstance();
  // Nothing is queued while the line is down, so there is nothing to wait
  // for either; the typed text stays for another try.
  if (!net->m_bConnected) {
    LB_LOG("MyGuildUIImpl::OnInputEnd...not connected, the notice stays unsent\n");
    return;
  }
  // The stored notice is not touched here, which is what lets RestoreNotice bring the old text
  // back if the change fails.
  net->SendGuildJoinSetting(0, 0, 1, text.c_str());
  ShowLoading(false);
}
