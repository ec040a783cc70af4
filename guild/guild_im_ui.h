// The guild chat's window ("Tap/GuildIM.uilayout"): the message rows (own
// bubbles on the right, the other members' on the left, system lines
// centred), the input bar and the way back to the guild. The chat stage
// keeps the messages; the window only shows them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class Label;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

class GuildIMUIImpl;

// Layout class; members in binding order.
class GuildIMUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* PanelGuildMsgBG = nullptr;
  MYUI::Button* BtnSend = nullptr;
  MYUI::Button* btnHome = nullptr;
  MYUI::EditBox* EdtSendMsg = nullptr;
  MYUI::Panel* PanelMain = nullptr;
  MYUI::ListBoxAdv* LstMsg = nullptr;
  MYUI::Label* LblGuildName = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildIMUI>> Bindings();
  // The window, loaded, on the UI root and hidden.
  static GuildIMUIImpl* Create();
};

class GuildIMUIImpl : public GuildIMUI {
 public:
  // Rows kept at most; the oldest goes first.
  static constexpr size_t kMaxRows = 50;
  // An own bubble ends this far before the row's right edge (the head
  // picture stands there).
  static constexpr int32_t kOwnBubbleGap = 120;
  // The list stands this much shorter than its panel.
  static constexpr int32_t kListInset = 15;
  // Points the tablet kinds lose to the input bar.
  static constexpr int32_t kTabletBar = 193;
  // The keyboard's sizes come in the keyboard view's points, two design
  // pixels each on the 960x640 screen; the input bar is laid out in
  // design pixels.
  static constexpr int32_t kPixelsPerPoint = 2;
  // The input bar's OK button: 50 points wide, so its caption ("Send")
  // reads whole.
  static constexpr int32_t kOkButtonPoints = 50;
  static constexpr int32_t kOkButtonWidth = kOkButtonPoints * kPixelsPerPoint;

  static GuildIMUIImpl* Create();
  GuildIMUIImpl();

  void Init();
  void Show();
  void Hide();
  void ClearRows();
  // A row for one message; a sender of "" is a system line. `failed`
  // marks an own line the server refused.
  void AddRow(const std::string& timeText, const std::string& sender, const std::string& content,
              bool failed = false);
  void SendInput();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnInputEnd(MYUI::UIEventArgs* args) override;
  void OnInputEvent(MYUI::UIEventArgs* args) override;
  void OnInputEvent2(MYUI::UIEventArgs* args) override;
  // The layout above a keyboard k points high (0: none).
  void OnKeyboardHeight(int32_t k);

 private:
  int32_t mainHeight_ = 0;
  int32_t listHeight_ = 0;
};
