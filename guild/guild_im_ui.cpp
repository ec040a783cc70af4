// [SECTION] index: bindings | showing | rows | input and the keyboard
#include "guild/guild_im_ui.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_im_stage.h"
#include "platform/clock.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window_kit.h"

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<GuildIMUI> kBindings[] = {
    LB_BIND_CONTROL(GuildIMUI, PanelGuildMsgBG), LB_BIND_CONTROL(GuildIMUI, BtnSend),
    LB_BIND_CONTROL(GuildIMUI, btnHome),         LB_BIND_CONTROL(GuildIMUI, EdtSendMsg),
    LB_BIND_CONTROL(GuildIMUI, PanelMain),       LB_BIND_CONTROL(GuildIMUI, LstMsg),
    LB_BIND_CONTROL(GuildIMUI, LblGuildName),
};

// The tablet kinds.
constexpr int kTabletType = 3, kRetinaTabletType = 4;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// The id is read with a bound: an id that fills the whole array without a terminator still ends at
// the array's size. Without a game the result is empty.
std::string OwnOpenId() {
  return gGame ? std::string(gGame->openId, strnlen(gGame->openId, sizeof gGame->openId)) : std::string();
}

// A null host gives null, so a lookup inside a panel needs no check of the panel first; the caller
// tests just the final pointer.
template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

// Sets a height within the control's bounds (0: none) and lays it out
// again when it changed.
void SetBoundedHeight(MYUI::Control* c, int32_t height) {
  if (c == nullptr) return;
  // The maximum is applied after the minimum, so it wins if the two contradict each other. With a
  // minimum of 200 and a maximum of 500, a height of 120 becomes 200 and one of 620 becomes 500.
  if (c->MinimumSize.height != 0) height = std::max(height, c->MinimumSize.height);
  if (c->MaximumSize.height != 0) height = std::min(height, c->MaximumSize.height);
  ScreenKit::SetControlHeight(c, height);
}

// The short side of the screen in points.
int32_t ShortSidePoints() {
  // On a 960x640 screen this is 640 / 2 = 320 points. Taking the smaller side gives the same
  // result whichever way round width and height are reported.
  return std::min(GetScreenWidth(), GetScreenHeight()) / GuildIMUIImpl::kPixelsPerPoint;
}

}  // namespace

// The base class loads first, then the controls are bound to the members. A control the layout
// lacks may stay null, which is why the methods below test the pointers before using them.
void GuildIMUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildIMUI>> GuildIMUI::Bindings() { return kBindings; }

GuildIMUIImpl* GuildIMUI::Create() {
  return static_cast<GuildIMUIImpl*>(ScreenKit::CreateScreen<GuildIMUIImpl>("GuildIM"));
}

GuildIMUIImpl* GuildIMUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildIMUIImpl();
}

GuildIMUIImpl::GuildIMUIImpl() { AddSpriteSet("GuildIM"); }

// [SECTION] showing

void GuildIMUIImpl::Init() {
  // Each early return skips the rest of the setup, so a layout without the list, the edit box or
  // PanelMain gets just the part above the missing control.
  if (LstMsg == nullptr) return;
  LstMsg->SetDragScrollX(false);
  LstMsg->SetDragScrollY(true);
  if (EdtSendMsg == nullptr) return;
  EdtSendMsg->SetOkButtonWidth(kOkButtonWidth);
  EdtSendMsg->SetOkButtonText(Config()->GetTableTextW(TextId::kGuildChatSend));
  EdtSendMsg->SetHintText(Config()->GetTableTextW(TextId::kGuildChatHint));
  if (BtnSend) BtnSend->SetText(Config()->GetTableTextW(TextId::kGuildChatSend));
  if (PanelMain == nullptr) return;
  // These are the heights without a keyboard. They must be read before OnKeyboardHeight first
  // changes the two controls, because OnInputEnd restores exactly these values.
  mainHeight_ = PanelMain->CurrentSize.height;
  listHeight_ = LstMsg->CurrentSize.height;
  if (LblGuildName) LblGuildName->SetText(L"");
}

// The name is read from the guild store at each opening, so a guild changed since the last one
// shows its current name.
void GuildIMUIImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // The guild's own name: shown as it came, never a format.
  if (LblGuildName) LblGuildName->SetText(Utf8ToWString(GamePlay::GuildDataManager::GetInstance()->details.name));
}

// The rows go as well, so a later opening starts from an empty list and its messages have to be
// added again.
void GuildIMUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  ClearRows();
}

// [SECTION] rows

void GuildIMUIImpl::ClearRows() {
  if (LstMsg == nullptr) return;
  // Picture requests are cancelled while the rows are still in the list; after the removal there
  // would be no row left to find them by.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(LstMsg, 1);
  LstMsg->RemoveAllChildren(1);
  LstMsg->Invalidate();
}

void GuildIMUIImpl::AddRow(const std::string& timeText, const std::string& sender, const std::string& content,
                           bool failed) {
  if (gGame == nullptr || LstMsg == nullptr) return;
  // The oldest row goes before the new one is added, so the list doesn't pass the limit: with 50
  // rows present, the 51st message first drops the front row. Its picture request is cancelled
  // before the row itself is removed.
  if (LstMsg->Items.size() >= kMaxRows) {
    MYUI::Control* oldest = LstMsg->Items.front();
    GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(oldest, 1);
    LstMsg->RemoveChild(oldest, 1);
  }
  MYUI::Control* row = LstMsg->AddItem();
  if (row == nullptr) return;
  auto* sys = Find<MYUI::Panel>(row, "PanelSys");
  auto* left = Find<MYUI::Panel>(row, "PanelLeft");
  auto* right = Find<MYUI::Panel>(row, "PanelRight");
  if (sys == nullptr || left == nullptr || right == nullptr) {
    LB_LOG("GuildIMUIImpl::AddRow...a chat row lacks a panel\n");
    return;
  }
  // Senders and contents are the members' own words: shown as they came,
  // never a format.
  const std::wstring text = Utf8ToWString(content);
  // System lines take the middle panel and show no time, so timeText and failed have no effect on
  // them. This test comes before the comparison with the player's own id, so an empty id can't
  // turn a system line into an own bubble.
  if (sender.empty()) {
    sys->SetVisible(true);
    left->SetVisible(false);
    right->SetVisible(false);
    ScreenKit::SetShown(Find<MYUI::Label>(sys, "LblSysTime"), false);
    auto* msg = Find<MYUI::Label>(sys, "LblSysMsg");
    if (msg) {
      // AutoSize and the text must be set before PreferredSize is read, or the label would be
      // centred by the width of its earlier text. In a panel 600 wide, a text 200 wide starts at
      // (600 - 200) / 2 = 200.
      msg->AutoSize = true;
      msg->SetText(text);
      ScreenKit::SetControlX(msg, (sys->CurrentSize.width - msg->PreferredSize.width) / 2);
    }
  } else {
    // The sender's open id alone decides the side, and one panel of the three is left visible. The
    // control names differ by side too, so each lookup below picks its name by the same flag.
    const bool own = sender == OwnOpenId();
    MYUI::Panel* side = own ? right : left;
    sys->SetVisible(false);
    (own ? left : right)->SetVisible(false);
    side->SetVisible(true);
    auto* time = Find<MYUI::Label>(side, own ? "LblTimeRight" : "LblTimeLeft");
    if (time) {
      // A failed line shows the "not sent" text in place of its time. An empty time hides the
      // label instead of leaving a blank one.
      const std::wstring stamp =
          failed ? Config()->GetTableTextW(TextId::kGuildChatNotSent) : Utf8ToWString(timeText);
      time->SetText(stamp);
      time->SetVisible(!stamp.empty());
    }
    if (MYUI::Control* head = side->FindControlByName(own ? "PicPlayerIconRight" : "PicPlayerIconLeft"))
      GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(sender, head, 0);
    auto* msg = Find<MYUI::Label>(side, own ? "LblMsgRight" : "LblMsgLeft");
    if (msg) {
      msg->AutoSize = true;
      msg->SetText(text);
      // Own text is aligned to the right by its measured width: in a panel 800 wide, a text 300
      // wide starts at 800 - 300 - 120 = 380. The other members' texts keep the position the
      // layout gave them.
      if (own) ScreenKit::SetControlX(msg, side->CurrentSize.width - msg->PreferredSize.width - kOwnBubbleGap);
    }
    // This comes after SetHeadPicture, so a head that the new row has just asked for can be among
    // the pending ones.
    GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
  }
  // Scrolling comes last, when the new row has its content, so the newest message is the one in
  // view.
  LstMsg->ScrollToBottom();
}

// [SECTION] input and the keyboard

void GuildIMUIImpl::SendInput() {
  if (EdtSendMsg == nullptr || gGame == nullptr) return;
  const std::string text = WStringToUtf8(EdtSendMsg->Text);
  // An empty box sends nothing and shows no message. The text isn't trimmed, so a line of spaces
  // does go out.
  if (text.empty()) return;
  // The cast gives null if the game has no such stage or the stage is of another type; the words
  // then stay in the box.
  auto* chat = dynamic_cast<GamePlay::GuildIMStage*>(gGame->GetStage(GamePlay::StageId::kGuildIM));
  if (chat == nullptr) return;
  // The line is stamped with the moment it was written: the game clock counts
  // from the login answer's time, which a server may leave at zero.
  const auto now = static_cast<int32_t>(lb::WallClockSeconds());
  if (!chat->SendChatMessage(now, OwnOpenId(), text)) {
    // Nothing went out: the words stay in the box for another try.
    ShowMessageBox("", Config()->GetTableText(TextId::kGuildChatOffline), Config()->GetTableText(TextId::kMessageOk));
    return;
  }
  // Both the box's text and its input text are cleared, and only once the stage has accepted the
  // line.
  EdtSendMsg->SetText(L"");
  EdtSendMsg->SetInputText(L"");
}

void GuildIMUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  if (args->Sender == btnHome) {
    ScreenKit::PlayButtonSound();
    if (gGame) gGame->ChangeStage(GamePlay::StageId::kMyGuild);
  } else if (args->Sender == BtnSend) {
    SendInput();
  }
}

// Input confirmed in the edit box sends the same way as BtnSend, then closes the bar. The bar
// closes even when sending failed; the unsent words are still in the box.
void GuildIMUIImpl::OnInputEvent(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender != EdtSendMsg) return;
  SendInput();
  if (EdtSendMsg) EdtSendMsg->CloseInputBar();
}

// The event's value carries the keyboard's height, which is handed on in points.
void GuildIMUIImpl::OnInputEvent2(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender != EdtSendMsg) return;
  OnKeyboardHeight(static_cast<int32_t>(args->Value));
}

// Fits the window into the space above the keyboard. With a short side of 320 points and a
// keyboard of 160, h is (320 - 160) * 2 = 320 pixels and the list gets 320 - 15 = 305, before
// either control's own bounds apply. The tablet kinds lose kTabletBar points first: a short side
// of 384 leaves 384 - 193 = 191.
void GuildIMUIImpl::OnKeyboardHeight(int32_t k) {
  int32_t s = ShortSidePoints();
  const int type = GetDeviceType();
  if (type == kTabletType || type == kRetinaTabletType) s -= kTabletBar;
  const int32_t h = (s - k) * kPixelsPerPoint;
  SetBoundedHeight(PanelMain, h);
  SetBoundedHeight(LstMsg, h - kListInset);
  if (LstMsg) LstMsg->ScrollToBottom();
  // The background moves by the opposite of PanelMain's offset: with PanelMain at y 80 it goes to
  // -80. The comparison skips the move when a repeated event finds it already there.
  if (PanelGuildMsgBG && PanelMain && PanelGuildMsgBG->Position.y != -PanelMain->Position.y)
    ScreenKit::SetControlY(PanelGuildMsgBG, -PanelMain->Position.y);
}

// Undoes OnKeyboardHeight with the heights that Init stored. The sender isn't checked, so the end
// of any input reported here restores the layout.
void GuildIMUIImpl::OnInputEnd(MYUI::UIEventArgs* args) {
  (void)args;
  if (PanelGuildMsgBG == nullptr) return;
  ScreenKit::SetControlY(PanelGuildMsgBG, 0);
  SetBoundedHeight(PanelMain, mainHeight_);
  SetBoundedHeight(LstMsg, listHeight_);
  if (LstMsg) LstMsg->ScrollToBottom();
}
